#pragma once
// The main menu: opens the erosion suite, the Flowshift module and the two
// utilities (copy a coverage, export an INFO table), and at Quit cleans the
// program's work tables out of the data directory and ends the program.

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Picture.h"

namespace tributa {

class Tributa_frm : public platform::ui::Form {
 public:
  Tributa_frm();

  platform::ui::CommandButton SP_Cmd{this, "SP_Cmd"};
  platform::ui::CommandButton Flow_Cmd{this, "Flow_Cmd"};
  platform::ui::CommandButton Copy_Cmd{this, "Copy_Cmd"};
  platform::ui::CommandButton Export_Cmd{this, "Export_Cmd"};
  platform::ui::CommandButton Quit_Cmd{this, "Quit_Cmd"};
  platform::ui::Label Label1{this, "Label1"};
  platform::ui::Label Label3{this, "Label3"};
  platform::ui::Label Label2{this, "Label2"};
  platform::ui::Label Label5{this, "Label5"};
  platform::ui::Label Label6{this, "Label6"};
  platform::ui::Image Image1{this, "Image1"};
  platform::ui::Line Line1{this, "Line1"};

  // A model page gives control back: the menu is usable again and in front.
  void TakeBackControl();

 protected:
  void Form_Load() override;

 private:
  void SP_Cmd_Click();
  void Flow_Cmd_Click();
  void Copy_Cmd_Click();
  void Export_Cmd_Click();
  void Quit_Cmd_Click();
};

// The commands of the clean-up at Quit for one data directory, given the
// INFO tables it holds: its own work tables and layers are deleted, nothing
// else.
std::vector<std::string> QuitCleanUpCommands(const std::string& dataDir,
                                             const std::vector<std::string>& infoTables);

// The flow model's per-year work tables "calc.tmp" and "calc<year>.tmp"
// (four digits; case does not count).
bool IsCalcWorkTable(std::string_view name);

// The work tables the clean-up finds in the listing of a data directory:
// those of IsCalcWorkTable, "dflow<year>.tmp" and "Accum<year>.tmp". With
// "pull.tmp", "dflow.tmp", "spf.tmp" and the clip's coverages "tmp_ACT" and
// "tmp_WS" these are what the clean-up deletes; nothing else is touched.
bool IsYearlyWorkTable(std::string_view name);

// Called before DataDir becomes `folder`: the directory left is kept in
// EarlierDataDirs, so that Quit cleans it too.
void NoteDataDirChange(const std::string& folder);

// Shows a form of a model by its name, modeless. A form that this build
// lacks is reported in a message box, and the result is false.
bool ShowModelForm(std::string_view name);

}  // namespace tributa
