#pragma once
// The variable-rate road model: the user gives each class of an item of the
// road layer a rate in kg per square metre (SPRE_Assign_VarRates_frm, which
// writes the rates into the rate item at once), and one road width. The
// page then writes each arc's sediment production (length x width x rate)
// and the same per metre, totals both over the layer and, with a summary
// field, per class.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Lists.h"

namespace tributa {

class SPRE_Var_frm : public platform::ui::Form {
 public:
  SPRE_Var_frm();

  platform::ui::Label Label2{this, "Label2"};
  platform::ui::TextBox Text1{this, "Text1"};
  platform::ui::Label Label6{this, "Label6"};
  platform::ui::ListBox Item_List{this, "Item_List"};
  platform::ui::CommandButton Assign_VarSPRE_Cmd{this, "Assign_VarSPRE_Cmd"};
  platform::ui::Label Label4{this, "Label4"};
  platform::ui::TextBox Text3{this, "Text3"};
  platform::ui::Label Label5{this, "Label5"};
  platform::ui::ListBox Sum_Item_List{this, "Sum_Item_List"};
  platform::ui::Label Label3{this, "Label3"};
  platform::ui::CommandButton Calculate_cmd{this, "Calculate_cmd"};
  platform::ui::CommandButton Help_Cmd{this, "Help_Cmd"};
  platform::ui::CommandButton Back_Cmd{this, "Back_Cmd"};
  platform::ui::CommandButton Cancel_cmd{this, "Cancel_cmd"};
  // What the run works on: the road layer and the watershed.
  platform::ui::Label Run_lbl{this, "Run_lbl"};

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
  void Text3_LostFocus();
  void Assign_VarSPRE_Cmd_Click();
  void Calculate_cmd_Click();
};

// The rate editor: one grid row per class listed in "SPVar.txt", the class
// in column 0, its rate in column 1. A rate is written into the rate item of
// the class's arcs when the edit box loses the focus; Cancel (or the close
// box) writes back the rates the editor found when it opened.
class SPRE_Assign_VarRates_frm : public platform::ui::Form {
 public:
  SPRE_Assign_VarRates_frm();

  platform::ui::MSFlexGrid MSFlexGrid1{this, "MSFlexGrid1"};
  platform::ui::TextBox In_Textbox{this, "In_Textbox"};
  platform::ui::Label Label1{this, "Label1"};
  platform::ui::CommandButton OK_cmd{this, "OK_cmd"};
  platform::ui::CommandButton Cancel_Cmd{this, "Cancel_Cmd"};
  platform::ui::CommandButton Help_cmd{this, "Help_cmd"};

  int EditRow = 0;
  int EditCol = 0;
  std::string EditClassValue;

 protected:
  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;

 private:
  void In_Textbox_GotFocus();
  // Writes the rate typed for the edited class; false, writing nothing,
  // when the text is refused (RefusedRate).
  bool WriteRate();
  // Why a typed rate is refused (no number in the user's locale, or below
  // 0), or nothing; blanks are nothing typed.
  std::optional<std::string> RefusedRate(const std::string& text) const;
  void In_Textbox_Validate(bool& Cancel);
  void In_Textbox_KeyUp(int& KeyCode, int Shift);
  void MSFlexGrid1_MouseUp();
  void PlaceEditBox();
  // Writes back the rates found at opening into the classes written since.
  void Revert();
  // Writes the rate into the arcs of the class; false when refused.
  bool SendRate(const std::string& classValue, double rate);
  // The rates found at opening, by grid row, and the rows written since.
  std::map<int, std::string> found_;
  std::map<int, bool> written_;
};

// The rate item of a road layer: its first three characters and "_rate".
std::string RateItemOf(const std::string& cover);

// Why `classItem` cannot be the rate class field of a run on `cover`: it is
// the rate item, which the rate editor writes. Nothing otherwise.
std::optional<std::string> ClassItemProblem(const std::string& classItem, const std::string& cover);

// The work file into which the editor unloads the classes' rates.
inline constexpr const char* kRatesFile = "SPVarRates.txt";

// Sets RateItem to the rate item of the road layer and makes it when this
// run has not made it for this copy of the layer: an item of that name
// the layer holds already is the user's, replaced (dropped and added
// anew, rates 0) only when the user answers Yes. False, after a box, when
// the rates cannot be given. The data directory must be the workspace.
bool TakeRateItem();
// The classes of the class field, as the listing writes them.
inline constexpr const char* kClassListFile = "SPVar.txt";

// The rate of each class in an unload of class and rate ("a,0.50000",
// "\"x, y\",2.00000"): the first record of a class counts.
std::map<std::string, std::string> RatesByClass(const std::vector<std::string>& lines);

// The variable-rate run's table-manager lines, before "tables".
std::vector<std::string> VarModelLines(double width);

}  // namespace tributa
