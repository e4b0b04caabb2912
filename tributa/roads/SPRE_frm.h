#pragma once
// Page 1 of the road sediment-production wizard: the data directory, an
// optional watershed, the road layer, the name of the new working layer and
// one of five road models. Continue makes the new layer (a copy of the road
// layer, clipped to the watershed when one is chosen), reports its total
// length and opens the chosen model's page.

#include <optional>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Lists.h"
#include "platform/ui/Picture.h"

namespace tributa {

class SPRE_frm : public platform::ui::Form {
 public:
  SPRE_frm();

  platform::ui::CommandButton Nav_cmd{this, "Nav_cmd"};
  platform::ui::CommandButton WS_cmd{this, "WS_cmd"};
  platform::ui::Label Label2{this, "Label2"};
  platform::ui::ListBox Cover_List{this, "Cover_List"};
  platform::ui::Label Label6{this, "Label6"};
  platform::ui::TextBox NewCov_txt{this, "NewCov_txt"};
  platform::ui::Label Label8{this, "Label8"};
  platform::ui::OptionButton Fixed_Option{this, "Fixed_Option"};
  platform::ui::OptionButton PNW_Option{this, "PNW_Option"};
  platform::ui::OptionButton SPRE_ENF_Option{this, "SPRE_ENF_Option"};
  platform::ui::OptionButton Var_Option{this, "Var_Option"};
  platform::ui::OptionButton Var_LUT_Option{this, "Var_LUT_Option"};
  platform::ui::Label Label3{this, "Label3"};
  platform::ui::Label Label7{this, "Label7"};
  platform::ui::Label Label4{this, "Label4"};
  platform::ui::Label Label5{this, "Label5"};
  platform::ui::Label Label1{this, "Label1"};
  platform::ui::Image Image1{this, "Image1"};
  platform::ui::CommandButton Calc_Cmd{this, "Calc_Cmd"};
  platform::ui::CommandButton Help_Cmd{this, "Help_Cmd"};
  platform::ui::CommandButton Cancel_cmd{this, "Cancel_cmd"};
  // The watershed chosen in step 2, or none.
  platform::ui::Label WS_lbl{this, "WS_lbl"};

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  void ShowWatershed();
  void Nav_cmd_Click();
  void WS_cmd_Click();
  void Cover_List_Click();
  void Calc_Cmd_Click();
  void Help_Cmd_Click();
  void Cancel_cmd_Click();
};

// The total road length in km as the page shows it: the metres read back
// from "junk2" as a single, divided by 1000 and rounded to one decimal. Text
// that is no number counts as 0.
float RoadLengthKm(const std::string& junk2);

// Why the new layer's name cannot be used, or nothing: it must be a coverage
// name the interpreter accepts and must not name, in any letter case, a
// dataset the run reads or writes (the road layer it is copied from, the
// watershed coverage, the elevation grid, the shortening's "tmp" and, with
// a watershed, the clip's "tmp_ACT" and "tmp_WS"), since the layer of that
// name is deleted before the copy. The reason names what the name is.
std::optional<std::string> NewLayerProblem(const std::string& newCover, const std::string& roadCover,
                                           bool clipped);

}  // namespace tributa
