#pragma once
// The Eldorado road model: for every arc with a gradient, sediment
// production in kg/yr from a regression on gradient, road surface area,
// grading and the annual storm erosivity; negative values become 0. The page
// writes it and a per-metre value into the road layer's arc table, reports
// the totals and, with all watersheds kept, shows the totals by watershed
// (SPRE_Display_SN_Results).

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Lists.h"

namespace tributa {

// Why a storm erosivity typed into `field` is refused: no number, below 0
// (negative energy), or more than the 4-byte item the sediment lands in
// holds. Nothing for a value the run may take.
std::optional<std::string> ErosivityProblem(const std::string& field, const std::string& text);

class SPRE_ENF_frm : public platform::ui::Form {
 public:
  SPRE_ENF_frm();

  platform::ui::Label Label4{this, "Label4"};
  platform::ui::ListBox Gradient_List{this, "Gradient_List"};
  platform::ui::Label Label5{this, "Label5"};
  platform::ui::ListBox Length_List{this, "Length_List"};
  platform::ui::Label Label6{this, "Label6"};
  platform::ui::ListBox Graded_List{this, "Graded_List"};
  platform::ui::Label Label2{this, "Label2"};
  platform::ui::TextBox Width_Txt{this, "Width_Txt"};
  platform::ui::Label Label10{this, "Label10"};
  platform::ui::TextBox Text1{this, "Text1"};
  platform::ui::Label Label9{this, "Label9"};
  platform::ui::Label Label11{this, "Label11"};
  platform::ui::TextBox SE_Txt{this, "SE_Txt"};
  platform::ui::Label Label3{this, "Label3"};
  platform::ui::Label Label7{this, "Label7"};
  platform::ui::Label Label8{this, "Label8"};
  platform::ui::Label Label12{this, "Label12"};
  platform::ui::CommandButton View_SE_Cmd{this, "View_SE_Cmd"};
  platform::ui::CommandButton Calc_Cmd{this, "Calc_Cmd"};
  platform::ui::CommandButton Cancel_cmd{this, "Cancel_cmd"};
  // What the run works on: the road layer and the watershed.
  platform::ui::Label Run_lbl{this, "Run_lbl"};

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  void Graded_List_Click();
  void Width_Txt_LostFocus();
  void Text1_Change();
  // Says why the box's storm erosivity is refused (ErosivityProblem) and
  // gives true, or gives false.
  bool RefuseNoNumber(platform::ui::TextBox& box, const char* field);
  void SE_Txt_Change();
  void Calc_Cmd_Click();
  // Gives the page back after a refused or failed run.
  void Restore();
  // True while one box of the converter pair writes the other: the write
  // does not convert back.
  bool converting_ = false;
};

// The results by watershed: "<UnclippedCover>.wsstat" unloaded into
// "<UnclippedCover>_spsn.txt", one grid row per watershed.
class SPRE_Display_SN_Results : public platform::ui::Form {
 public:
  SPRE_Display_SN_Results();

  platform::ui::Label Label1{this, "Label1"};
  platform::ui::MSFlexGrid MSFlexGrid1{this, "MSFlexGrid1"};
  platform::ui::CommandButton Close_cmd{this, "Close_cmd"};

 protected:
  void Form_Load() override;
};

// Megajoule millimetres per hectare and hour in one hundred foot tonf inch
// per acre and hour.
inline constexpr double kErosivityFactor = 17.02;

// The model run's table-manager lines after the drops, queued before
// "tables"; width and storm erosivity written from their values.
std::vector<std::string> EnfModelLines(double width, double stormEnergy);

// Why the run cannot start (a name the interpreter would not accept), or
// nothing.
std::optional<std::string> EnfRunProblem();

// One line of the watershed summary as the grid shows it: the watershed
// value as written and the SP sum as a single rounded to a whole number
// (halves to even); a sum that is no number is shown as written.
std::array<std::string, 2> WatershedRow(const std::string& line);

}  // namespace tributa
