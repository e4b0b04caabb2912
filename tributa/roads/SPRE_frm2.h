#pragma once
// The road preparation page, for the two models that need arc gradients
// (PNW and Eldorado): optionally shortens the working road layer's arcs to a
// maximum length, so that each piece gets its own gradient, then has the
// gradients computed from an elevation grid. Continue opens the model page.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Lists.h"

namespace tributa {

class SPRE_frm2 : public platform::ui::Form {
 public:
  SPRE_frm2();

  platform::ui::Label Label2{this, "Label2"};
  platform::ui::Label Label3{this, "Label3"};
  platform::ui::TextBox Length_txt{this, "Length_txt"};
  platform::ui::CommandButton Densifyarc_Cmd{this, "Densifyarc_Cmd"};
  platform::ui::Label Label1{this, "Label1"};
  platform::ui::ListBox Grid_List{this, "Grid_List"};
  platform::ui::CommandButton Calc_Grad_Cmd{this, "Calc_Grad_Cmd"};
  // What step 7 did, once it has run.
  platform::ui::Label Grad_Done_Lbl{this, "Grad_Done_Lbl"};
  platform::ui::CommandButton Calc_Cmd{this, "Calc_Cmd"};
  platform::ui::CommandButton Cancel_cmd{this, "Cancel_cmd"};
  // What the run works on: the road layer and the watershed.
  platform::ui::Label Run_lbl{this, "Run_lbl"};

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  void Grid_List_Click();
  void Densifyarc_Cmd_Click();
  void Calc_Grad_Cmd_Click();
  void Calc_Cmd_Click();
  void Cancel_cmd_Click();
  // Hides the progress window with both lines emptied and gives the page back.
  void Restore();
};

// The maximum arc length typed: a whole number from 25 to 32767 (rounded,
// halves to even), or nothing.
std::optional<int16_t> SegmentLength(const std::string& text);

}  // namespace tributa
