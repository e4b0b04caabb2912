#pragma once
// The recovery-table editor of page 3 (steps 19a, 19b): one grid row per
// activity type, with its years to recovery (hyd_rec), its initial sediment
// production rate (weight, Mg/ha/yr) and its land cover (lulc), chosen by
// name from a drop-down box. The user types into the value cells; OK checks
// every row and writes them all into RecoveryTable, and marks the recovery
// step done only when every write was taken.
//
// The type column is the key of each row and cannot be edited; the land
// cover of a row is kept as its code, so the cell's text never reaches a
// command.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Lists.h"

namespace tributa {

// The land covers in the order the box lists them, with their codes.
struct LandCover {
  const char* name;
  int16_t code;
};
inline constexpr LandCover kLandCovers[] = {
    {"20yearforest", 1},  {"5yearforest", 11},     {"shrub", 12},           {"tallgrass", 13},
    {"shortgrass", 14},   {"lowseverityfire", 15}, {"highseverityfire", 17},
};
// The code of a row whose land cover was never chosen ("20yearforest").
inline constexpr int16_t kDefaultLandCoverCode = 1;

class Enter_SP_rec_frm : public platform::ui::Form {
 public:
  Enter_SP_rec_frm();

  platform::ui::MSFlexGrid MSFlexGrid1{this, "MSFlexGrid1"};
  platform::ui::ComboBox LULC_Combo{this, "LULC_Combo"};
  platform::ui::CommandButton OK_Cmd{this, "OK_Cmd"};
  platform::ui::CommandButton Cancel_cmd{this, "Cancel_cmd"};
  platform::ui::Label Label1{this, "Label1"};
  platform::ui::TextBox In_TextBox{this, "In_TextBox"};

 protected:
  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;

 private:
  void MSFlexGrid1_KeyPress(int& KeyAscii);
  void MSFlexGrid1_KeyUp(int& KeyCode, int Shift);
  void MSFlexGrid1_Click();
  void LULC_Combo_Click();
  void OK_Cmd_Click();
  void Cancel_cmd_Click();

  // A record row of the grid (not the heading, not the empty row of a table
  // without records).
  bool IsRecordRow(int row) const;
  void PlaceLandCoverBox();
  // Sets the land cover of a row: its cell shows the name and the code.
  void SetLandCover(int row, const LandCover& cover);
  void ClearCell(int row, int col);
  void PasteIntoCell(int row, int col, const std::string& text);
  // The number a value cell holds: a listed value in the interpreter's form,
  // a typed one in the user's locale. Nothing when it is no number.
  std::optional<double> CellNumber(int row, int col) const;
  // Every row's values are numbers; otherwise says which is not, makes that
  // cell current and gives false.
  bool RowsAreNumbers();
  void ReturnToPage3();

  struct Row {
    std::string key;                     // the activity type as listed
    std::optional<int16_t> code;         // the land cover chosen
    bool typed[2] = {false, false};      // columns 1 and 2 edited by the user
  };
  std::vector<Row> rows_;  // row 1 first
  int comboRow_ = 0;       // the row the land-cover box stands on
};

}  // namespace tributa
