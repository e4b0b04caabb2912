#include "hillslope/Enter_SP_rec_frm.h"

#include <cmath>

#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Dialogs.h"
#include "hillslope/SP_frm3.h"
#include "hillslope/TableText.h"
#include "roads/ReadBack.h"
#include "shell/Gateway.h"
#include "shell/Globals.h"
#include "shell/PageInput.h"

namespace tributa {

using platform::ui::Clipboard;
using platform::ui::Forms;
using platform::ui::MsgBox;
using platform::ui::vbOKOnly;

namespace {

constexpr int kCoverCol = 3;

// The land cover a text names: its name alone, or the name, a blank and the
// code as a cell shows it (any case).
const LandCover* LandCoverNamed(const std::string& text) {
  const std::string trimmed = platform::rt::Trim(text);
  for (const LandCover& cover : kLandCovers) {
    const std::string shown = std::string(cover.name) + " " + std::to_string(cover.code);
    if (platform::rt::StrComp(trimmed, cover.name, true) == 0 || platform::rt::StrComp(trimmed, shown, true) == 0) {
      return &cover;
    }
  }
  return nullptr;
}

}  // namespace

Enter_SP_rec_frm::Enter_SP_rec_frm() : Form("Enter_SP_rec_frm") {
  SetCaption("Enter the number of years to recovery.");
  MSFlexGrid1.SetCols(4);
  MSFlexGrid1.SetRows(2);
  MSFlexGrid1.SetFixedRows(1);
  MSFlexGrid1.SetFixedCols(1);
  SetWidth(8640);
  SetHeight(4920);
  Label1.SetWordWrap(true);
  Label1.Move(120, 120, 8280, 675);
  MSFlexGrid1.Move(120, 915, 8280, 2925);
  // Shown over a cell of the land-cover column when one is clicked.
  LULC_Combo.Move(6120, 1155, 2200, 315);
  In_TextBox.Move(2120, 1155, 2000, 240);
  OK_Cmd.Move(5610, 3960, 1335, 375);
  Cancel_cmd.Move(7065, 3960, 1335, 375);
  LULC_Combo.SetText("Select land use.");
  LULC_Combo.SetVisible(false);
  OK_Cmd.SetCaption("OK");
  Cancel_cmd.SetCaption("Close");
  Label1.SetCaption(
      "Double click and type to assign years to recovery or to assign an initial erosion rate for each category. "
      "In the third column, click the down arrow to view and click to select a land cover type. Hit 'Enter' to "
      "move to next row.");
  In_TextBox.SetVisible(false);

  MSFlexGrid1.KeyPress = [this](int& KeyAscii) { MSFlexGrid1_KeyPress(KeyAscii); };
  MSFlexGrid1.KeyUp = [this](int& KeyCode, int Shift) { MSFlexGrid1_KeyUp(KeyCode, Shift); };
  MSFlexGrid1.Click = [this] { MSFlexGrid1_Click(); };
  LULC_Combo.Click = [this] { LULC_Combo_Click(); };
  OK_Cmd.Click = [this] { OK_Cmd_Click(); };
  Cancel_cmd.Click = [this] { Cancel_cmd_Click(); };
}

void Enter_SP_rec_frm::Form_Load() {
  for (std::size_t i = 0; i < std::size(kLandCovers); ++i) LulcNames[i] = kLandCovers[i].name;
  const double widths[] = {2000, 2000, 2000, 2200};
  for (int c = 0; c < 4; ++c) MSFlexGrid1.SetColWidth(c, widths[c]);
  MSFlexGrid1.SetTextMatrix(0, 0, ClassItem);
  MSFlexGrid1.SetTextMatrix(0, 1, "Years to Recovery");
  MSFlexGrid1.SetTextMatrix(0, 2, "Begin SP Mg/ha yr");
  MSFlexGrid1.SetTextMatrix(0, 3, "Management or Cover");
  std::vector<ListedRecord> records = ParseListing(
      RunListing("&fullscreen &nopaging; list " + RecoveryTable + " " + ClassItem + " hyd_rec weight lulc"), 3);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    if (row >= MSFlexGrid1.Rows()) MSFlexGrid1.AddItem(" ");
    ShowListedRecord(MSFlexGrid1, row, records[i], 2);
    rows_.push_back({records[i].key, std::nullopt, {false, false}});
  }
  for (const LandCover& cover : kLandCovers) LULC_Combo.AddItem(cover.name);
  MSFlexGrid1.ZOrder(platform::ui::vbBringToFront);
  // The editor opens ready for typing into the first value cell.
  if (!rows_.empty()) {
    MSFlexGrid1.SetRow(1);
    MSFlexGrid1.SetCol(1);
  }
}

bool Enter_SP_rec_frm::IsRecordRow(int row) const { return row >= 1 && row <= static_cast<int>(rows_.size()); }

// Typing edits the value cells; in the land-cover column a key opens the
// box. The type column is the row's key and takes no keys.
void Enter_SP_rec_frm::MSFlexGrid1_KeyPress(int& KeyAscii) {
  const int key = KeyAscii;
  KeyAscii = 0;
  const int row = MSFlexGrid1.Row();
  const int col = MSFlexGrid1.Col();
  if (!IsRecordRow(row) || col < 1) return;
  if (col == kCoverCol) {
    // A character or Enter opens the box; the control characters of the
    // clipboard keys (Ctrl+C, Ctrl+V, Ctrl+X) leave the focus on the grid.
    if (key > 31 || key == platform::ui::vbKeyReturn) PlaceLandCoverBox();
    return;
  }
  std::string text = MSFlexGrid1.TextMatrix(row, col);
  if (key == platform::ui::vbKeyReturn) {
    MSFlexGrid1.SetCol(col + 1);
    return;
  }
  if (key == platform::ui::vbKeyBack) {
    if (platform::rt::Trim(text).empty()) return;
    text.pop_back();
  } else if (key > 31) {
    text += static_cast<char>(key);
  } else {
    return;
  }
  MSFlexGrid1.SetTextMatrix(row, col, text);
  rows_[row - 1].typed[col - 1] = true;
}

// Ctrl+C, Ctrl+V and Ctrl+X copy, paste and cut the current cell's text;
// Delete empties the cell. The type column can only be copied.
void Enter_SP_rec_frm::MSFlexGrid1_KeyUp(int& KeyCode, int Shift) {
  const int row = MSFlexGrid1.Row();
  const int col = MSFlexGrid1.Col();
  if (Shift == platform::ui::vbCtrlMask &&
      (KeyCode == platform::ui::vbKeyC || KeyCode == platform::ui::vbKeyV || KeyCode == platform::ui::vbKeyX)) {
    if (KeyCode != platform::ui::vbKeyV) {
      Clipboard::Clear();
      Clipboard::SetText(MSFlexGrid1.TextMatrix(row, col));
    }
    if (KeyCode == platform::ui::vbKeyV) PasteIntoCell(row, col, Clipboard::GetText());
    if (KeyCode == platform::ui::vbKeyX) ClearCell(row, col);
    KeyCode = 0;
    return;
  }
  if (KeyCode == platform::ui::vbKeyDelete) ClearCell(row, col);
}

void Enter_SP_rec_frm::ClearCell(int row, int col) {
  if (!IsRecordRow(row) || col < 1) return;
  MSFlexGrid1.SetTextMatrix(row, col, "");
  if (col == kCoverCol) {
    rows_[row - 1].code.reset();
  } else {
    rows_[row - 1].typed[col - 1] = true;
  }
}

// A value cell takes any text, checked at OK; the land-cover cell only the
// name of a land cover.
void Enter_SP_rec_frm::PasteIntoCell(int row, int col, const std::string& text) {
  if (!IsRecordRow(row) || col < 1) return;
  if (col == kCoverCol) {
    if (const LandCover* cover = LandCoverNamed(text)) {
      SetLandCover(row, *cover);
    } else {
      MsgBox("\"" + text + "\" is not a land cover: choose one from the list.", vbOKOnly, kProgramTitle);
    }
    return;
  }
  MSFlexGrid1.SetTextMatrix(row, col, text);
  rows_[row - 1].typed[col - 1] = true;
}

void Enter_SP_rec_frm::PlaceLandCoverBox() {
  comboRow_ = MSFlexGrid1.Row();
  LULC_Combo.Move(MSFlexGrid1.LeftTwips() + MSFlexGrid1.CellLeft(), MSFlexGrid1.TopTwips() + MSFlexGrid1.CellTop(),
                  MSFlexGrid1.CellWidth(), LULC_Combo.HeightTwips());
  LULC_Combo.ZOrder(platform::ui::vbBringToFront);
  LULC_Combo.SetVisible(true);
  LULC_Combo.SetFocus();
}

void Enter_SP_rec_frm::MSFlexGrid1_Click() {
  if (MSFlexGrid1.Col() == kCoverCol && IsRecordRow(MSFlexGrid1.Row())) PlaceLandCoverBox();
}

void Enter_SP_rec_frm::SetLandCover(int row, const LandCover& cover) {
  rows_[row - 1].code = cover.code;
  MSFlexGrid1.SetTextMatrix(row, kCoverCol, std::string(cover.name) + " " + std::to_string(cover.code));
}

// The choice goes to the row the box was placed on.
void Enter_SP_rec_frm::LULC_Combo_Click() {
  const int index = LULC_Combo.ListIndex();
  if (index < 0 || index >= static_cast<int>(std::size(kLandCovers)) || !IsRecordRow(comboRow_)) return;
  SetLandCover(comboRow_, kLandCovers[index]);
}

std::optional<double> Enter_SP_rec_frm::CellNumber(int row, int col) const {
  const std::string& text = MSFlexGrid1.TextMatrix(row, col);
  if (!rows_[row - 1].typed[col - 1]) return ListedCellNumber(text);
  return platform::rt::ReadTypedNumber(text);
}

// Years to recovery go into a whole-number item of three digits, the rate
// is a rate: neither may be below 0, and the years must be whole (2.5 would
// be stored as 2).
bool Enter_SP_rec_frm::RowsAreNumbers() {
  for (int row = 1; row <= static_cast<int>(rows_.size()); ++row) {
    for (int col = 1; col <= 2; ++col) {
      const std::optional<double> value = CellNumber(row, col);
      std::string why;
      if (!value) {
        why = "is not a number.";
      } else if (col == 1 && (*value < 0 || *value > 999 || *value != std::floor(*value))) {
        why = "Please enter a whole number of years of 0 or more (at most 999).";
      } else if (col == 2 && *value < 0) {
        why = "Please enter a rate of 0 or more (Mg/ha yr).";
      } else if (auto fit = col == 2 ? TableValueFitProblem(MSFlexGrid1.TextMatrix(row, col), *value)
                                     : std::nullopt) {
        MsgBox(MSFlexGrid1.TextMatrix(0, col) + " of " + rows_[row - 1].key + ": " + *fit + " Nothing was written.",
               vbOKOnly, kProgramTitle);
        MSFlexGrid1.SetRow(row);
        MSFlexGrid1.SetCol(col);
        return false;
      } else {
        continue;
      }
      MsgBox(MSFlexGrid1.TextMatrix(0, col) + " of " + rows_[row - 1].key + ": \"" +
                 MSFlexGrid1.TextMatrix(row, col) + "\" " + why + " Nothing was written.",
             vbOKOnly, kProgramTitle);
      MSFlexGrid1.SetRow(row);
      MSFlexGrid1.SetCol(col);
      return false;
    }
  }
  return true;
}

void Enter_SP_rec_frm::ReturnToPage3() {
  SP_frm3& page = Forms::Get<SP_frm3>();
  page.SetEnabled(true);
  page.ZOrder(platform::ui::vbBringToFront);
}

// Every row is written, each value in the interpreter's number form; the
// step counts as done only when the interpreter took every row.
void Enter_SP_rec_frm::OK_Cmd_Click() {
  if (!RowsAreNumbers()) return;
  bool allTaken = true;
  for (int row = 1; row <= static_cast<int>(rows_.size()); ++row) {
    std::string why;
    const std::string key = SelectionValue(rows_[row - 1].key, &why);
    if (key.empty()) {
      MsgBox(why, vbOKOnly, kProgramTitle);
      allTaken = false;
      continue;
    }
    RunVmacCommand("workspace " + DataDir);
    const int16_t code = rows_[row - 1].code.value_or(kDefaultLandCoverCode);
    const std::vector<std::string> lines = {"Select " + RecoveryTable,
                                            "reselect " + ClassItem + " = " + key,
                                            "calc hyd_rec = " + platform::rt::FormatNumber(*CellNumber(row, 1)),
                                            "calc weight = " + platform::rt::FormatNumber(*CellNumber(row, 2)),
                                            "calc lulc = " + std::to_string(code),
                                            "q"};
    if (RunWithInput(lines, "tables") != 0) allTaken = false;
  }
  if (allTaken) RecoveryEntered = true;
  ReturnToPage3();
  platform::ui::Unload(*this);
}

void Enter_SP_rec_frm::Cancel_cmd_Click() {
  RunVmacCommand("&IF [EXISTS " + RecoveryTable + " -INFO] &THEN; killinfo " + RecoveryTable);
  ReturnToPage3();
  platform::ui::Unload(*this);
}

// The close box is Close.
void Enter_SP_rec_frm::Form_QueryUnload(int& Cancel, int UnloadMode) {
  if (UnloadMode != platform::ui::vbFormControlMenu) return;
  Cancel = 1;
  Cancel_cmd_Click();
}

VARNELL_REGISTER_FORM(Enter_SP_rec_frm)

}  // namespace tributa
