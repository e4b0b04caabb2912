/*
 * Shows two reference tables read from text files in the program folder. DFlow_Refs_frm fills a
 * 17-column grid of studies and opens Refs_frm for the full citations, disabling itself until
 * Refs_frm's unload enables it again. Both grids are filled by ReadTableFile, line by line from
 * row 1. DFlow_Refs_frm is only hidden by its Close and its close box, so it stays loaded for
 * Refs_frm to find.
 */
#include "flow/DFlow_Refs_frm.h"

#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/rt/Error.h"
#include "platform/ui/Dialogs.h"
#include "flow/FlowModel.h"
#include "shell/Globals.h"

namespace tributa {

using platform::ui::Forms;

bool ReadTableFile(platform::ui::MSFlexGrid& grid, const std::string& windowsPath, int fields, char separator,
                   double rowHeight) {
  using platform::files::TextStream;
  try {
    TextStream in = TextStream::Open(windowsPath, platform::files::IOMode::ForReading);
    // k starts at 1 because row 0 holds the titles, and it grows only for written lines, so
    // skipped empty lines leave no gaps.
    for (int k = 1; !in.AtEndOfStream();) {
      std::string line = in.ReadLine();
      if (line.empty()) continue;  // an empty line is no entry (a file's last line break)
      if (rowHeight > 0) grid.SetRowHeight(k, rowHeight);
      std::vector<std::string> cells = CommaFields(line, fields, separator);
      for (int j = 0; j < fields; ++j) grid.SetTextMatrix(k, j, cells[j]);
      // Each written line adds the row the next one goes into: the grid starts with rows 0 and 1,
      // so a 3-line file fills rows 1 to 3 and leaves row 4 empty.
      grid.AddItem("");
      ++k;
    }
    return true;
  } catch (const platform::rt::RuntimeError& e) {
    // Rows already written before a read error stay in the grid; the caller gets false after the
    // message.
    platform::ui::MsgBox("The file " + windowsPath + " could not be read (" + e.description() + ").",
                         platform::ui::vbOKOnly + platform::ui::vbExclamation, kProgramTitle);
    return false;
  }
}

DFlow_Refs_frm::DFlow_Refs_frm() : Form("DFlow_Refs_frm") {
  SetWidth(12360);
  SetHeight(6675);
  // The 17 columns are wider than the window: the grid scrolls past its two
  // fixed columns.
  MSFlexGrid1.Move(120, 120, 12000, 5535);
  Refs_Cmd.Move(4530, 5775, 3735, 375);
  Close_Cmd.Move(8385, 5775, 3735, 375);
  SetCaption("Data from paired watershed studies.");
  MSFlexGrid1.SetCols(17);
  MSFlexGrid1.SetRows(2);
  MSFlexGrid1.SetFixedRows(1);
  MSFlexGrid1.SetFixedCols(2);
  Refs_Cmd.SetCaption("Complete References by Study Number");
  Close_Cmd.SetCaption("Close");
  Note_Lbl.Move(120, 5745, 4290, 450);
  Note_Lbl.SetWordWrap(true);
  Note_Lbl.SetVisible(false);
  Refs_Cmd.Click = [this] { Refs_Cmd_Click(); };
  Close_Cmd.Click = [this] { Hide(); };
}

void DFlow_Refs_frm::Form_Load() {
  struct Column {
    const char* title;
    double width;
  };
  // Titles and widths share one table indexed by grid column, so the two loops below stay in step.
  static constexpr Column kColumns[17] = {
      {"Study Number", 800},
      {"Location", 1500},
      {"Basin Name", 1400},
      {"Area (mi2)", 600},
      {"Vegetation", 1500},
      {"Annual Precip. (mm)", 700},
      {"Percent Veg Removed", 800},
      {"Harvest Type", 1000},
      {"1st Pct or Low FLow %", 900},
      {"1st Pct or Low FLow cfs/mi2", 1000},
      {"1st Pct or Low FLow L s/ha", 900},
      {"50th Pct or Median Flow %", 1000},
      {"50th Pct or Median Flow cfs/mi2", 1000},
      {"50th Pct or Median Flow L s/ha", 1000},
      {"99th Pct or High Flow %", 900},
      {"99th Pct or High Flow cfs/mi2", 1000},
      {"99th Pct or High Flow L s/ha", 900},
  };
  for (int c = 0; c < 17; ++c) MSFlexGrid1.SetColWidth(c, kColumns[c].width);
  MSFlexGrid1.SetRowHeight(0, 800);
  for (int c = 0; c < 17; ++c) MSFlexGrid1.SetTextMatrix(0, c, kColumns[c].title);
  const std::string file = platform::files::AppPath() + "\\textfiles\\DFlow_Refs.txt";
  ReadTableFile(MSFlexGrid1, file, 17, ',', 0);
  // A table without studies says why, and where they go.
  if (MSFlexGrid1.TextMatrix(1, 0).empty()) {
    Note_Lbl.SetCaption("No studies installed: the table goes in the program's textfiles\\DFlow_Refs.txt.");
    Note_Lbl.SetVisible(true);
  }
}

// The close box hides the screen, as Close does.
void DFlow_Refs_frm::Form_QueryUnload(int& Cancel, int UnloadMode) {
  if (UnloadMode != platform::ui::vbFormControlMenu) return;
  Cancel = 1;
  Hide();
}

void DFlow_Refs_frm::Refs_Cmd_Click() {
  Forms::Get<Refs_frm>().Show();
  // The study table stays disabled until Refs_frm's Form_Unload enables it again.
  SetEnabled(false);
}

Refs_frm::Refs_frm() : Form("Refs_frm") {
  SetWidth(9900);
  SetHeight(7515);
  MSFlexGrid1.Move(120, 120, 9540, 6375);
  Label1.Move(120, 6675, 6600, 255);
  Close_Cmd.Move(8445, 6615, 1215, 375);
  SetCaption("References");
  MSFlexGrid1.SetCols(3);
  MSFlexGrid1.SetRows(2);
  MSFlexGrid1.SetFixedRows(1);
  MSFlexGrid1.SetFixedCols(1);
  Label1.SetCaption("(Row Heights are adjustable by clicking and dragging on lines.)");
  // A citation longer than its column wraps onto the lines of its row.
  MSFlexGrid1.SetWordWrap(true);
  Close_Cmd.SetCaption("Close");
  Close_Cmd.Click = [this] { platform::ui::Unload(*this); };
}

void Refs_frm::Form_Load() {
  MSFlexGrid1.SetColWidth(0, 500);
  MSFlexGrid1.SetColWidth(1, 2700);
  MSFlexGrid1.SetColWidth(2, 6000);
  MSFlexGrid1.SetTextMatrix(0, 0, "Study");
  MSFlexGrid1.SetTextMatrix(0, 1, "Authors and Years");
  MSFlexGrid1.SetTextMatrix(0, 2, "Full Citations");
  // Fields end with '!', so commas inside a citation stay in its field; each data row is 3000
  // twips high to hold the wrapped citation.
  ReadTableFile(MSFlexGrid1, platform::files::AppPath() + "\\textfiles\\refs.txt", 3, '!', 3000);
}

// However it closes (its Close or its close box), the study table is usable
// again.
void Refs_frm::Form_Unload(int& /*Cancel*/) {
  // Returns when the study table is no longer loaded, so Get is not asked for it.
  if (!Forms::IsLoaded<DFlow_Refs_frm>()) return;
  DFlow_Refs_frm& studies = Forms::Get<DFlow_Refs_frm>();
  studies.SetEnabled(true);
  try {
    // SetFocus may throw when the form cannot take the focus; the catch keeps the unload going.
    studies.SetFocus();
  } catch (const platform::rt::RuntimeError&) {  // default: refused by a control
    // A form that cannot take the focus now is only enabled.
  }
}

VARNELL_REGISTER_FORM(DFlow_Refs_frm)
VARNELL_REGISTER_FORM(Refs_frm)

}  // namespace tributa
