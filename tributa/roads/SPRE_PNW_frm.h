#pragma once
// The PNW road model: for every arc with a gradient, sediment production in
// kg/yr is a coefficient times the arc's length times the square of its
// gradient. The page writes it and a per-metre value into two new items of
// the road layer's arc table, totals both over the layer, optionally
// summarises them by an item into a table and a text file, and shows the
// results. Its Calculate and Cancel end the road wizard.

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Lists.h"

namespace tributa {

class SPRE_PNW_frm : public platform::ui::Form {
 public:
  SPRE_PNW_frm();

  platform::ui::Label Label1{this, "Label1"};
  platform::ui::ListBox Length_List{this, "Length_List"};
  platform::ui::ListBox Gradient_List{this, "Gradient_List"};
  platform::ui::Label Label3{this, "Label3"};
  platform::ui::ListBox Sum_item_List{this, "Sum_item_List"};
  platform::ui::Label Label2{this, "Label2"};
  platform::ui::TextBox PNW_Param_txt{this, "PNW_Param_txt"};
  platform::ui::Label Label4{this, "Label4"};
  platform::ui::TextBox PNW_item_txt{this, "PNW_item_txt"};
  platform::ui::Label Label7{this, "Label7"};
  platform::ui::TextBox SPpnw_txt{this, "SPpnw_txt"};
  platform::ui::CommandButton Calc_cmd{this, "Calc_cmd"};
  platform::ui::CommandButton Cancel_cmd{this, "Cancel_cmd"};
  // What the run works on: the road layer and the watershed.
  platform::ui::Label Run_lbl{this, "Run_lbl"};

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  void PNW_item_txt_LostFocus();
  void SPpnw_txt_LostFocus();
  void Calc_cmd_Click();
  void Cancel_cmd_Click();
  // Gives the page back after a run or a refused one.
  void Restore();
};

// The title of the PNW result windows.
extern const char* const kPnwTitle;

// The model run's table-manager lines after the drops of the items the
// layer has, queued before "tables"; the coefficient is written from its
// value.
std::vector<std::string> PnwModelLines(double coefficient);

// The totals as shown: sediment production in Mg/yr from the kg read back,
// whole above 10, else two decimals; length in km from the metres, one
// decimal above 10, else two.
double TotalSpMg(double kg);
double TotalLengthKm(double metres);

// Why the run cannot start (a name the interpreter would not accept, a
// coefficient that is refused), or nothing.
std::optional<std::string> PnwRunProblem(const std::string& coefficient);

// Why the typed coefficient a is refused (no number, or below 0), or
// nothing; said when its box is left and again at Calculate.
std::optional<std::string> CoefficientProblem(const std::string& coefficient);

}  // namespace tributa
