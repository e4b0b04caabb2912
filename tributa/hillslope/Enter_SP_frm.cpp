#include "hillslope/Enter_SP_frm.h"

#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/ui/Dialogs.h"
#include "hillslope/SP_frm3.h"
#include "hillslope/TableText.h"
#include "shell/Gateway.h"
#include "shell/Globals.h"
#include "shell/PageInput.h"

namespace tributa {

using platform::ui::Forms;
using platform::ui::MsgBox;
using platform::ui::Screen;

Enter_SP_frm::Enter_SP_frm() : Form("Enter_SP_frm") {
  SetCaption("Enter Sediment Production Rates in Mg/ha yr");
  MSFlexGrid1.SetCols(3);
  MSFlexGrid1.SetRows(2);
  MSFlexGrid1.SetFixedRows(1);
  MSFlexGrid1.SetFixedCols(1);
  SetWidth(7095);
  SetHeight(4935);
  for (platform::ui::Label* label : {&Label1, &Label2}) label->SetWordWrap(true);
  // The grid's place is fixed: the edit box is placed over its cells.
  Label1.Move(120, 120, 6735, 675);
  MSFlexGrid1.Move(240, 840, 5160, 2925);
  In_TextBox.Move(1860, 1080, 1900, 240);
  In_TextBox.SetVisible(false);
  OK_Cmd.Move(5520, 840, 1335, 375);
  Cancel_cmd.Move(5520, 1335, 1335, 375);
  Label2.Move(240, 3885, 6615, 465);
  OK_Cmd.SetCaption("OK");
  Cancel_cmd.SetCaption("Cancel");
  // Cancel deletes the table: a text left in the box is not held up by the
  // check of the cell.
  Cancel_cmd.SetCausesValidation(false);
  Label1.SetCaption(
      "Double click and enter erosion weights and background sediment production rates for each type of "
      "controlling factor. Hit 'Enter' to move to next row.");
  Label2.SetCaption(
      "Note: Sediment production in areas without an initial rate will be calculated using the background "
      "erosion rate.");

  MSFlexGrid1.MouseUp = [this](int, int, double, double) { MSFlexGrid1_MouseUp(); };
  In_TextBox.GotFocus = [this] { In_TextBox_GotFocus(); };
  In_TextBox.Validate = [this](bool& Cancel) { In_TextBox_Validate(Cancel); };
  In_TextBox.LostFocus = [this] { In_TextBox_LostFocus(); };
  In_TextBox.KeyUp = [this](int& KeyCode, int Shift) { In_TextBox_KeyUp(KeyCode, Shift); };
  OK_Cmd.Click = [this] { OK_Cmd_Click(); };
  Cancel_cmd.Click = [this] { Cancel_cmd_Click(); };
}

void Enter_SP_frm::Form_Load() {
  MSFlexGrid1.SetColWidth(0, 1400);
  MSFlexGrid1.SetColWidth(1, 1900);
  MSFlexGrid1.SetColWidth(2, 1800);
  MSFlexGrid1.SetTextMatrix(0, 0, CtrlItem);
  MSFlexGrid1.SetTextMatrix(0, 1, "Background SP Mg/ha yr");
  MSFlexGrid1.SetTextMatrix(0, 2, "Erosion weight");
  std::vector<ListedRecord> records = ParseListing(
      RunListing("&fullscreen &nopaging; list " + RatesTable + " " + CtrlItem + " backgrd_sp begin_sp"), 2);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    if (row >= MSFlexGrid1.Rows()) MSFlexGrid1.AddItem(" ");
    ShowListedRecord(MSFlexGrid1, row, records[i], 2);
    keys_.push_back(records[i].key);
  }
  // The editor opens ready for typing: the edit box over the first value
  // cell, as a click there puts it.
  if (keys_.empty()) return;
  MSFlexGrid1.SetRow(1);
  MSFlexGrid1.SetCol(1);
  PlaceEditBox();
  In_TextBox.SetText("");
  In_TextBox.SetVisible(true);
  In_TextBox.ZOrder(platform::ui::vbBringToFront);
}

// Over the current cell: the grid's place on the form plus the cell's
// within the grid.
void Enter_SP_frm::PlaceEditBox() {
  In_TextBox.Move(MSFlexGrid1.LeftTwips() + MSFlexGrid1.CellLeft(), MSFlexGrid1.TopTwips() + MSFlexGrid1.CellTop(),
                  MSFlexGrid1.ColWidth(MSFlexGrid1.Col()), MSFlexGrid1.RowHeight(0));
}

void Enter_SP_frm::RecordEditedCell() {
  editedRow_ = MSFlexGrid1.Row();
  editedCol_ = static_cast<int16_t>(MSFlexGrid1.Col());
}

// The box comes over a value cell of a record; the class column is the
// key and is never edited.
void Enter_SP_frm::MSFlexGrid1_MouseUp() {
  if (keys_.empty() || MSFlexGrid1.Col() < 1 || MSFlexGrid1.Row() < 1) return;
  PlaceEditBox();
  In_TextBox.SetVisible(true);
  In_TextBox.SetText("");
  In_TextBox.ZOrder(platform::ui::vbBringToFront);
  RecordEditedCell();
  In_TextBox.SetFocus();
}

void Enter_SP_frm::In_TextBox_GotFocus() { RecordEditedCell(); }

// A rate or a weight below 0 would give negative sediment.
bool Enter_SP_frm::EntryIsWritable() {
  const std::string text = In_TextBox.Text();
  if (text.empty()) return true;
  const std::optional<double> value = platform::rt::ReadTypedNumber(text);
  if (!value) {
    MsgBox("The value you have entered is not numeric, please try again.", platform::ui::vbOKOnly, kProgramTitle);
    return false;
  }
  if (*value < 0) {
    MsgBox(editedCol_ == 2 ? "Please enter an erosion weight of 0 or more."
                           : "Please enter a rate of 0 or more (Mg/ha yr).",
           platform::ui::vbOKOnly, kProgramTitle);
    return false;
  }
  if (auto why = TableValueFitProblem(text, *value)) {
    MsgBox(*why, platform::ui::vbOKOnly, kProgramTitle);
    return false;
  }
  return true;
}

// Leaving the box for the grid or OK: a text that is no number is shown to
// the user, and the box keeps the focus.
void Enter_SP_frm::In_TextBox_Validate(bool& Cancel) {
  if (!EntryIsWritable()) Cancel = true;
}

bool Enter_SP_frm::WriteEntry() {
  const std::string text = In_TextBox.Text();
  const std::optional<double> value = platform::rt::ReadTypedNumber(text);
  if (!value || *value < 0) return true;
  if (editedRow_ < 1 || editedRow_ > static_cast<int32_t>(keys_.size())) return true;
  std::string why;
  const std::string key = SelectionValue(keys_[editedRow_ - 1], &why);
  if (key.empty()) {
    MsgBox(why, platform::ui::vbOKOnly, kProgramTitle);
    return false;
  }
  // The number goes into the command in the interpreter's form, whatever
  // the user's decimal separator.
  const std::string number = platform::rt::FormatNumber(*value);
  RunVmacCommand("workspace " + DataDir);
  std::vector<std::string> lines = {"Select " + RatesTable, "reselect " + CtrlItem + " = " + key};
  if (editedCol_ == 1) lines.push_back("calc backgrd_sp = " + number);
  if (editedCol_ == 2) lines.push_back("calc begin_sp = " + number);
  lines.push_back("q");
  if (RunWithInput(lines, "tables") != 0) return false;
  // Written once: the box is emptied, so that leaving it writes nothing more.
  MSFlexGrid1.SetRow(editedRow_);
  MSFlexGrid1.SetCol(editedCol_);
  MSFlexGrid1.SetTextMatrix(editedRow_, editedCol_, text);
  In_TextBox.SetText("");
  return true;
}

void Enter_SP_frm::In_TextBox_LostFocus() {
  Screen().SetMousePointer(platform::ui::vbHourglass);
  WriteEntry();
  Screen().SetMousePointer(platform::ui::vbDefault);
}

// Enter writes the cell and goes down its column; from the last row to the
// first record row of the next column; from the last cell to OK. A text that
// is refused, or a write the interpreter did not take, keeps the box on its
// cell.
void Enter_SP_frm::In_TextBox_KeyUp(int& KeyCode, int /*Shift*/) {
  Screen().SetMousePointer(platform::ui::vbHourglass);
  if (KeyCode == platform::ui::vbKeyReturn && EntryIsWritable() && WriteEntry()) {
    const int lastRow = MSFlexGrid1.Rows() - 1;
    const int lastCol = MSFlexGrid1.Cols() - 1;
    if (editedRow_ >= lastRow && editedCol_ >= lastCol) {
      In_TextBox.SetText("");
      OK_Cmd.SetFocus();
      In_TextBox.SetVisible(false);
    } else {
      if (editedRow_ >= lastRow) {
        MSFlexGrid1.SetCol(editedCol_ + 1);
        MSFlexGrid1.SetRow(MSFlexGrid1.FixedRows());
      } else {
        MSFlexGrid1.SetCol(editedCol_);
        MSFlexGrid1.SetRow(editedRow_ + 1);
      }
      PlaceEditBox();
      In_TextBox.SetVisible(true);
      In_TextBox.SetText("");
      RecordEditedCell();
      In_TextBox.SetFocus();
    }
  }
  Screen().SetMousePointer(platform::ui::vbDefault);
}

void Enter_SP_frm::ReturnToPage3() {
  SP_frm3& page = Forms::Get<SP_frm3>();
  page.SetEnabled(true);
  page.ZOrder(platform::ui::vbBringToFront);
}

void Enter_SP_frm::OK_Cmd_Click() {
  ReturnToPage3();
  platform::ui::Unload(*this);
}

void Enter_SP_frm::Cancel_cmd_Click() {
  RunVmacCommand("&IF [EXISTS " + RatesTable + " -INFO] &THEN; killinfo " + RatesTable);
  ReturnToPage3();
  platform::ui::Unload(*this);
}

// The close box is Cancel.
void Enter_SP_frm::Form_QueryUnload(int& Cancel, int UnloadMode) {
  if (UnloadMode != platform::ui::vbFormControlMenu) return;
  Cancel = 1;
  Cancel_cmd_Click();
}

VARNELL_REGISTER_FORM(Enter_SP_frm)

}  // namespace tributa
