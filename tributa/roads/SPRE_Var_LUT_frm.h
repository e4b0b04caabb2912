#pragma once
// The look-up-table road model: a user's INFO table gives a sediment
// production value per category of a join field; the page joins it to the
// road layer's arc table by that field, which must have the same name and
// definition in both, and totals the joined values over the layer and,
// with a summary field, per class into a table the user names.

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Lists.h"

namespace tributa {

class SPRE_Var_LUT_frm : public platform::ui::Form {
 public:
  SPRE_Var_LUT_frm();

  platform::ui::Label Label2{this, "Label2"};
  platform::ui::Label Label1{this, "Label1"};
  platform::ui::Label Label4{this, "Label4"};
  platform::ui::ListBox Table_list{this, "Table_list"};
  platform::ui::ListBox table_list_junk{this, "table_list_junk"};
  platform::ui::Label Label5{this, "Label5"};
  platform::ui::ListBox Table_item_list{this, "Table_item_list"};
  platform::ui::Label Label8{this, "Label8"};
  platform::ui::ListBox Table_SPRate_List{this, "Table_SPRate_List"};
  platform::ui::Label Label3{this, "Label3"};
  platform::ui::ListBox Cover_item_list{this, "Cover_item_list"};
  platform::ui::Label Label6{this, "Label6"};
  platform::ui::ListBox Sum_Item_List{this, "Sum_Item_List"};
  platform::ui::Label Label7{this, "Label7"};
  platform::ui::TextBox SPfixed_txt{this, "SPfixed_txt"};
  platform::ui::CommandButton Calc_Cmd{this, "Calc_Cmd"};
  platform::ui::CommandButton Back_Cmd{this, "Back_Cmd"};
  platform::ui::CommandButton Cancel_cmd{this, "Cancel_cmd"};
  // What the run works on: the road layer and the watershed.
  platform::ui::Label Run_lbl{this, "Run_lbl"};

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  void Table_list_Click();
  void Table_SPRate_List_Click();
  void SPfixed_txt_LostFocus();
  void Calc_Cmd_Click();
};

// Whether an INFO table may be offered as a look-up table: attribute,
// boundary, tic and statistics tables of coverages and grids are not.
bool IsLookUpCandidate(const std::string& table);

// Whether the item is one that every arc table of the layer holds for
// itself (FNODE#, TNODE#, LPOLY#, RPOLY#, LENGTH, <cover>#, <cover>-ID), in
// any letter case.
bool IsArcTableOwnItem(const std::string& cover, const std::string& item);

// The totals of a run from the read-backs: kg cut three digits after the
// point, in Mg; metres cut at the point, in km. Nothing for a read-back
// that is no number.
std::optional<double> LutTotalMg(const std::string& junk2);
std::optional<double> LutTotalKm(const std::string& junk3);

}  // namespace tributa
