#pragma once
// The fixed-rate road model: every arc produces its length x the road width
// x one rate in kg per square metre and year. The page writes that and a
// per-metre value into the road layer's arc table, totals both over the
// layer and, with a summary field, per class. SPRE_Fixed_Help_Frm shows the
// rates that published studies found, from "textfiles\roaderosion.txt".

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Lists.h"

namespace tributa {

class SPRE_Fixed_frm : public platform::ui::Form {
 public:
  SPRE_Fixed_frm();

  platform::ui::Label Label1{this, "Label1"};
  platform::ui::Label Label2{this, "Label2"};
  platform::ui::TextBox Text1{this, "Text1"};
  platform::ui::Label Label3{this, "Label3"};
  platform::ui::TextBox Text2{this, "Text2"};
  platform::ui::Label Label4{this, "Label4"};
  platform::ui::TextBox Text3{this, "Text3"};
  platform::ui::Label Label5{this, "Label5"};
  platform::ui::ListBox Item_list{this, "Item_list"};
  platform::ui::CommandButton Help_cmd{this, "Help_cmd"};
  platform::ui::CommandButton Back_Cmd{this, "Back_Cmd"};
  platform::ui::CommandButton Calc_Cmd{this, "Calc_Cmd"};
  platform::ui::CommandButton Cancel_cmd{this, "Cancel_cmd"};
  // What the run works on: the road layer and the watershed.
  platform::ui::Label Run_lbl{this, "Run_lbl"};

  // The rate in kg/m2 yr taken from Text2; 0 until a number is typed.
  double FixedRate = 0;

 protected:
  void Form_Load() override;
  // Shown again after Back and page 1's Continue, which made the road layer
  // anew (another watershed, layer or name): the page fills itself for it
  // and forgets what it took from the earlier one.
  void Form_Activate() override;

 private:
  void FillForLayer();
  int32_t layerCount_ = -1;  // RoadLayerCount the page was filled for
  void Text1_LostFocus();
  void Text2_LostFocus();
  void Text3_LostFocus();
  void Back_Cmd_Click();
  void Calc_Cmd_Click();
};

class SPRE_Fixed_Help_Frm : public platform::ui::Form {
 public:
  SPRE_Fixed_Help_Frm();

  platform::ui::MSFlexGrid MSFlexGrid1{this, "MSFlexGrid1"};
  platform::ui::CommandButton Get_Refs_Cmd{this, "Get_Refs_Cmd"};
  platform::ui::CommandButton Close_cmd{this, "Close_cmd"};

 protected:
  void Form_Load() override;
};

// Shows the published rates, modal or modeless; when the window is already
// shown (modeless, from a model page) it is brought to the front instead.
void ShowPublishedRates(int modal, platform::ui::Form* owner = nullptr);

// The caption of the model pages' Help buttons.
extern const char* const kRatesHelpCaption;

// The fixed-rate run's table-manager lines, before "tables".
std::vector<std::string> FixedModelLines(double width, double rate);

// The totals as shown: kg read back cut two digits after the point, in Mg;
// metres in km; either whole above 10, else two decimals. Nothing for a
// read-back that is no number.
std::optional<double> FixedTotalMg(const std::string& junk2);
std::optional<double> FixedTotalKm(const std::string& junk3);

// One study of the published-rates file: five fields, each ended by a
// comma; fields a short line lacks are empty.
std::array<std::string, 5> StudyFields(const std::string& line);

}  // namespace tributa
