#include "flow/EffectEditor.h"

#include <algorithm>
#include <optional>

#include "platform/rt/Error.h"
#include "platform/rt/Locale.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/ui/Dialogs.h"
#include "flow/DFlow_Refs_frm.h"
#include "flow/FlowModel.h"
#include "flow/flow_frm.h"
#include "shell/Gateway.h"
#include "shell/Globals.h"
#include "shell/PageInput.h"
#include "shell/WorkNames.h"
#include "vmacnames/VmacNames.h"

namespace tributa {

using platform::ui::Forms;
using platform::ui::MsgBox;
using platform::ui::Screen;

EffectEditor::EffectEditor(std::string name, bool percent) : Form(std::move(name)), percent_(percent) {
  SetWidth(7335);
  SetHeight(6295);
  Label1.Move(120, 120, 6975, 645);
  // The edit box is laid over a cell at the cell's place + (580, 940): the
  // grid's cells start there, inside its one-pixel border.
  MSFlexGrid1.Move(565, 925, 6515, 2775);
  In_TextBox.Move(580, 940, 1900, 240);
  Label2.Move(120, 3820, 6975, 450);
  Label3.Move(120, 4330, 6975, 450);
  for (platform::ui::Label* label : {&Label1, &Label2, &Label3}) label->SetWordWrap(true);
  View_Cmd.Move(120, 4900, 5340, 375);
  OK_cmd.Move(4545, 5395, 1215, 375);
  Cancel_cmd.Move(5880, 5395, 1215, 375);
  MSFlexGrid1.SetCols(3);
  MSFlexGrid1.SetRows(2);
  MSFlexGrid1.SetFixedRows(1);
  MSFlexGrid1.SetFixedCols(1);
  In_TextBox.SetVisible(false);
  OK_cmd.SetCaption("OK");
  Cancel_cmd.SetCaption("Cancel");
  View_Cmd.SetCaption("View results from published studies in the database");
  // Cancel leaves without writing: a value it finds in the box is dropped,
  // not held up by the check of the cell.
  Cancel_cmd.SetCausesValidation(false);

  MSFlexGrid1.MouseUp = [this](int, int, double, double) { MSFlexGrid1_MouseUp(); };
  In_TextBox.GotFocus = [this] { In_TextBox_GotFocus(); };
  In_TextBox.KeyUp = [this](int& KeyCode, int Shift) { In_TextBox_KeyUp(KeyCode, Shift); };
  In_TextBox.Validate = [this](bool& Cancel) { In_TextBox_Validate(Cancel); };
  In_TextBox.LostFocus = [this] { In_TextBox_LostFocus(); };
  OK_cmd.Click = [this] { OK_cmd_Click(); };
  Cancel_cmd.Click = [this] { Cancel_cmd_Click(); };
  View_Cmd.Click = [this] { View_Cmd_Click(); };
}

Activity_frm::Activity_frm() : EffectEditor("Activity_frm", true) {
  SetCaption("Assign percent change in flow and years to hydrologic recovery.");
  Label1.SetCaption(
      "Double Click and type values in the empty columns next to each activity to assign a percent change in flow "
      "and years to hydrologic recovery. Use 'Enter' to move down a row.");
}

Abs_Activity_frm::Abs_Activity_frm() : EffectEditor("Abs_Activity_frm", false) {
  SetCaption("Assign absolute change in flow and years to hydrologic recovery.");
  Label1.SetCaption(
      "Double click on each box and type a value in the empty columns next to each activity to assign an absolute "
      "change in flow in cfs/mi2 and years to hydrologic recovery. Use 'Enter' to move down a row.");
}

void EffectEditor::Form_Load() {
  Screen().SetMousePointer(platform::ui::vbHourglass);
  MSFlexGrid1.SetColWidth(0, 1900);
  MSFlexGrid1.SetColWidth(1, 2000);
  MSFlexGrid1.SetColWidth(2, 2300);
  EffectHints hints = HintsFor(FlowPercentile);
  Label2.SetCaption(hints.median);
  Label3.SetCaption(hints.recovery);
  MSFlexGrid1.SetRow(0);
  MSFlexGrid1.SetTextMatrix(0, 0, "Activity Type");
  MSFlexGrid1.SetTextMatrix(0, 1, percent_ ? "Percent Change in Flow" : "Change in Flow cfs/mi2");
  MSFlexGrid1.SetTextMatrix(0, 2, "Years to Hydrologic Recovery");
  MakeEffectTable();
  tableItem_ = ClassItem;
  tableClip_ = ClipCount;
  FillFromTable();
  ReadyFirstCell();
  Screen().SetMousePointer(platform::ui::vbDefault);
}

// Shown again after Cancel hid it: the table may have been made anew by the
// other twin, or for another activity field or another clip of the
// activities, since the grid was filled. A table made for another field or
// clip is made anew from the clip of now, so that it holds every activity
// type the run will meet.
void EffectEditor::Form_Activate() {
  if (!rebuildOnShow_) return;
  rebuildOnShow_ = false;
  Screen().SetMousePointer(platform::ui::vbHourglass);
  EffectHints hints = HintsFor(FlowPercentile);
  Label2.SetCaption(hints.median);
  Label3.SetCaption(hints.recovery);
  if (tableItem_ != ClassItem || tableClip_ != ClipCount) {
    MakeEffectTable();
    tableItem_ = ClassItem;
    tableClip_ = ClipCount;
  }
  FillFromTable();
  ReadyFirstCell();
  Screen().SetMousePointer(platform::ui::vbDefault);
}

// The activity-effect table, made from the clipped activities under the
// name the run list gives it; without a name nothing is made (the box has
// said why) and the grid stays empty.
void EffectEditor::MakeEffectTable() {
  const auto effects = MakeWorkDataset(DatasetKind::Table, work::kFlowEffects);
  if (!effects) return;
  MakeActivityTable(DataDir + "\\" + WorkDatasetName(DatasetKind::Layer, work::kClipActivities) + ".pat", DataDir + "\\" + *effects, ClassItem, percent_);
}

std::string EffectEditor::EffectTable() const { return WorkDatasetName(DatasetKind::Table, work::kFlowEffects); }

// The editor opens ready for typing: the edit box over the first value cell,
// as a click there puts it, so that what a person types goes into that cell.
void EffectEditor::ReadyFirstCell() {
  if (MSFlexGrid1.Rows() < 2) {
    In_TextBox.SetVisible(false);
    return;
  }
  MSFlexGrid1.SetRow(1);
  MSFlexGrid1.SetCol(1);
  PlaceEditBox();
  In_TextBox.SetText("");
  In_TextBox.SetVisible(true);
  In_TextBox.ZOrder(platform::ui::vbBringToFront);
}

void EffectEditor::FillFromTable() {
  std::vector<EffectRow> rows =
      ParseEffectListing(RunListing("&fullscreen &nopaging; list " + DataDir + "\\" + EffectTable() + " " + ClassItem +
                                    " d_flow hyd_rec"));
  MSFlexGrid1.SetRows(2);
  for (int c = 0; c < 3; ++c) MSFlexGrid1.SetTextMatrix(1, c, "");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    if (row >= MSFlexGrid1.Rows()) MSFlexGrid1.AddItem("");
    // A value shows once it is given: a row left alone is empty, not a
    // 0 the user could take for one typed.
    MSFlexGrid1.SetTextMatrix(row, 0, rows[i].type);
    MSFlexGrid1.SetTextMatrix(row, 1, GivenEffectValue(rows[i].type, 1));
    MSFlexGrid1.SetTextMatrix(row, 2, GivenEffectValue(rows[i].type, 2));
  }
}

// The edit box lies over the current cell.
void EffectEditor::PlaceEditBox() {
  const double rowHeight = MSFlexGrid1.RowHeight(0);
  In_TextBox.Move(MSFlexGrid1.CellLeft() + 580, 4 * rowHeight + MSFlexGrid1.CellTop() - 20,
                  MSFlexGrid1.ColWidth(MSFlexGrid1.Col()) - 10, percent_ ? rowHeight : rowHeight - 150);
}

void EffectEditor::MSFlexGrid1_MouseUp() {
  PlaceEditBox();
  In_TextBox.SetVisible(true);
  In_TextBox.SetText("");
  In_TextBox.ZOrder(platform::ui::vbBringToFront);
  In_TextBox_GotFocus();
  In_TextBox.SetFocus();
}

void EffectEditor::In_TextBox_GotFocus() {
  editedRow_ = MSFlexGrid1.Row();
  editedCol_ = static_cast<int16_t>(MSFlexGrid1.Col());
  MSFlexGrid1.SetCol(0);
  classValue_ = MSFlexGrid1.Text();
  MSFlexGrid1.SetCol(editedCol_);
}

void EffectEditor::In_TextBox_KeyUp(int& KeyCode, int /*Shift*/) {
  Screen().SetMousePointer(platform::ui::vbHourglass);
  // A text that cannot be written keeps the box on its cell.
  if (KeyCode == platform::ui::vbKeyReturn && EntryIsWritable()) {
    In_TextBox_LostFocus();
    const int lastRow = MSFlexGrid1.Rows() - 1;
    const int lastCol = MSFlexGrid1.Cols() - 1;
    const int row = MSFlexGrid1.Row();
    const int col = MSFlexGrid1.Col();
    if (row == lastRow && col == lastCol) {
      In_TextBox.SetText("");  // written already
      OK_cmd.SetFocus();
      In_TextBox.SetVisible(false);
    } else {
      if (row == lastRow) {
        // Down the next column from the first row of data.
        MSFlexGrid1.SetCol(col + 1);
        MSFlexGrid1.SetRow(MSFlexGrid1.FixedRows());
      } else {
        MSFlexGrid1.SetRow(row + 1);
      }
      PlaceEditBox();
      editedRow_ = MSFlexGrid1.Row();
      editedCol_ = static_cast<int16_t>(MSFlexGrid1.Col());
      In_TextBox.SetVisible(true);
      In_TextBox.SetText("");
      In_TextBox_GotFocus();
      In_TextBox.SetFocus();
    }
  }
  Screen().SetMousePointer(platform::ui::vbDefault);
}

std::optional<std::string> EffectEditor::RefusedEntry(const std::string& text) const {
  if (platform::rt::Trim(text).empty()) return std::nullopt;  // nothing typed: nothing is written
  const std::string field = MSFlexGrid1.TextMatrix(0, editedCol_);
  const std::optional<double> number = platform::rt::ReadTypedNumber(text);
  // A number whose exponent takes it beyond what a double holds ("1e400")
  // is a number all the same: too large, as "1e308" is.
  const std::string trimmed = platform::rt::Trim(text);
  const std::size_t e = trimmed.find_first_of("eE");
  if (!number && e != std::string::npos && e > 0 && platform::rt::ReadTypedNumber(trimmed.substr(0, e))) {
    std::string exponent = trimmed.substr(e + 1);
    const bool negative = !exponent.empty() && exponent[0] == '-';
    if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+')) exponent.erase(0, 1);
    if (!exponent.empty() && exponent.find_first_not_of("0123456789") == std::string::npos) {
      if (negative)
        return field + ": \"" + text +
               "\" is too near 0: the table would hold 0. Type 0, or a number of at least 1.4E-45 either way.";
      return field + ": \"" + text + "\" is too large. The table holds numbers from -3.4E+38 to 3.4E+38.";
    }
  }
  if (!number) {
    return field + ": \"" + text + "\" is not a number. Type digits, with \"" +
           std::string(1, platform::rt::CurrentLocale().decimalSeparator) +
           "\" before the decimals and no group separators.";
  }
  // The cell shows what the table holds: a number its 4-byte item cannot
  // hold is refused here, not left to the table manager.
  switch (EffectValueFit(*number)) {
    case EffectFit::TooLarge:
      return field + ": \"" + text + "\" is too large. The table holds numbers from -3.4E+38 to 3.4E+38.";
    case EffectFit::TooSmall:
      return field + ": \"" + text +
             "\" is too near 0: the table would hold 0. Type 0, or a number of at least 1.4E-45 either way.";
    case EffectFit::Fits:
      break;
  }
  if (editedCol_ == 2 && *number <= 0) {
    return "Years to hydrologic recovery must be above 0: \"" + text + "\" is not written.";
  }
  return std::nullopt;
}

bool EffectEditor::EntryIsWritable() {
  std::optional<std::string> why = RefusedEntry(In_TextBox.Text());
  if (!why) return true;
  MsgBox(*why, platform::ui::vbOKOnly, kProgramTitle);
  return false;
}

// Leaving the box for the grid, OK or the reference button: a text that
// cannot be written is shown to the user, and the box keeps the focus.
void EffectEditor::In_TextBox_Validate(bool& Cancel) {
  if (!EntryIsWritable()) Cancel = true;
}

// The write-back: a number typed into the box goes into the activity type's
// record of "dflow.tmp" at once, and into the cell. A text that cannot be
// written reaches here only when the box is left without the check (Cancel):
// it is dropped.
void EffectEditor::In_TextBox_LostFocus() {
  Screen().SetMousePointer(platform::ui::vbHourglass);
  SetEnabled(false);
  const std::string text = In_TextBox.Text();
  if (!platform::rt::Trim(text).empty() && !RefusedEntry(text)) {
    // A blank activity type is a value like any other: it goes in as ''.
    vmacnames::Literal type{"''", std::nullopt};
    if (!classValue_.empty()) type = vmacnames::QuotedLiteral("Activity type", classValue_);
    if (type.why) {
      MsgBox(*type.why, platform::ui::vbOKOnly, kProgramTitle);
    } else {
      // The number goes into the command in the general number form, so
      // that a locale's separators never reach the interpreter.
      const std::string number = platform::rt::FormatNumber(*platform::rt::ReadTypedNumber(text));
      RunVmacCommand("workspace " + DataDir);
      std::vector<std::string> lines = {"Select " + EffectTable(), "reselect " + ClassItem + " = " + type.text};
      if (editedCol_ == 1) lines.push_back("calc d_flow = " + number);
      if (editedCol_ == 2) lines.push_back("calc hyd_rec = " + number);
      lines.push_back("q");
      // The cell shows the value only when the table took it; the
      // gateway has shown why it did not.
      const int32_t severity = RunWithInput(lines, "tables");
      if (severity == 0 || severity == 1) {
        NoteEffectValue(classValue_, editedCol_, text, percent_);
        MSFlexGrid1.SetRow(editedRow_);
        MSFlexGrid1.SetCol(editedCol_);
        MSFlexGrid1.SetTextMatrix(editedRow_, editedCol_, text);
      }
    }
  }
  Screen().SetMousePointer(platform::ui::vbDefault);
  SetEnabled(true);
}

void EffectEditor::ReturnToPage1() {
  flow_frm& page = Forms::Get<flow_frm>();
  page.SetEnabled(true);
  page.Show();
  page.ZOrder(platform::ui::vbBringToFront);
}

void EffectEditor::OK_cmd_Click() {
  platform::ui::Unload(*this);
  flow_frm& page = Forms::Get<flow_frm>();
  page.SetEnabled(true);
  page.ZOrder(platform::ui::vbBringToFront);
  page.Continue_cmd.SetEnabled(true);
  try {
    page.Continue_cmd.SetFocus();
  } catch (const platform::rt::RuntimeError&) {  // default: refused by a control
    // Page 1 is not shown.
  }
}

void EffectEditor::Cancel_cmd_Click() {
  ReturnToPage1();
  if (percent_) {
    Hide();
    rebuildOnShow_ = true;
  } else {
    platform::ui::Unload(*this);
  }
}

// The close box does what Cancel does, so page 1 is never left disabled.
void EffectEditor::Form_QueryUnload(int& Cancel, int UnloadMode) {
  if (UnloadMode != platform::ui::vbFormControlMenu) return;
  if (percent_) {
    Cancel = 1;
    Cancel_cmd_Click();
  } else {
    ReturnToPage1();
  }
}

void EffectEditor::View_Cmd_Click() { Forms::Get<DFlow_Refs_frm>().Show(); }

VARNELL_REGISTER_FORM(Activity_frm)
VARNELL_REGISTER_FORM(Abs_Activity_frm)

}  // namespace tributa
