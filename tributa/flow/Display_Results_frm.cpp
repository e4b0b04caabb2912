/*
 * Shows the flow results table. Form_Load has the interpreter write a header line to
 * <FlowResultsTbl>.txt in the data directory and unload the table's records to it, then reads that
 * file back into a five-column grid. WriteHeaderCommand and ReadIntoGrid are also used by Acc_frm
 * for the cumulative table. Accumulate Effects builds that table under the wait form and shows
 * Acc_frm, whose load enables the button again.
 */
#include "flow/Display_Results_frm.h"

#include "platform/files/TextFile.h"
#include "platform/rt/Error.h"
#include "flow/Acc_frm.h"
#include "flow/FlowModel.h"
#include "flow/flow_frm.h"
#include "roads/ReadBack.h"
#include "shell/Gateway.h"
#include "shell/Globals.h"
#include "shell/PageInput.h"
#include "shell/Wait_frm.h"

namespace tributa {

using platform::ui::Forms;

Display_Results_frm::Display_Results_frm() : Form("Display_Results_frm") {
  SetWidth(6300);
  SetHeight(5730);
  MSFlexGrid1.Move(120, 120, 5940, 3255);
  Label1.Move(120, 3495, 5940, 645);
  Export_lbl.Move(120, 4260, 5940, 450);
  Label1.SetWordWrap(true);
  Export_lbl.SetWordWrap(true);
  Accumulate_Cmd.Move(1890, 4830, 2055, 375);
  Cancel_Cmd.Move(4005, 4830, 2055, 375);
  SetCaption(" Results Table");
  MSFlexGrid1.SetCols(5);
  MSFlexGrid1.SetRows(2);
  MSFlexGrid1.SetFixedRows(1);
  MSFlexGrid1.SetFixedCols(0);
  Label1.SetCaption(
      "If no records appear for a certain year, it is because there has been no activity during that year and "
      "previous activities have attained hydrologic recovery.");
  Accumulate_Cmd.SetCaption("Accumulate Effects");
  Cancel_Cmd.SetCaption("Close");
  // A results window: Enter and Esc close it.
  Cancel_Cmd.SetDefault(true);
  Cancel_Cmd.SetCancel(true);
  Accumulate_Cmd.Click = [this] { Accumulate_Cmd_Click(); };
  Cancel_Cmd.Click = [this] { Cancel_Cmd_Click(); };
}

// One interpreter line opens the file for writing, writes "<WsItem>, Year, Area, Flow, Unit", and
// closes all files; ReadIntoGrid skips the file's first line.
std::string WriteHeaderCommand(const std::string& file) {
  return "&s file_unit = [open " + file + " openstatus -write]; &s record = '" + WsItem +
         ", Year, Area, Flow, Unit'; &sv junk = [WRITE %file_unit% %record%]; &sv junk = [close -ALL]";
}

void ReadIntoGrid(platform::ui::MSFlexGrid& grid, const std::string& windowsPath, int fields) {
  using platform::files::TextStream;
  try {
    TextStream in = TextStream::Open(windowsPath, platform::files::IOMode::ForReading);
    // The first line is skipped, and data rows start at 1 under the titles.
    if (!in.AtEndOfStream()) in.ReadLine();
    int i = 1;
    for (; !in.AtEndOfStream(); ++i) {
      // Split outside quotes: a watershed name may hold commas.
      std::vector<std::string> cells = UnloadedValues(in.ReadLine());
      // Short lines are padded with empty cells and long ones cut, so cells[j] exists for each
      // column.
      cells.resize(static_cast<std::size_t>(fields));
      if (i >= grid.Rows()) grid.AddItem("");
      grid.SetRow(i);
      // The numbers as the user reads them; the file keeps ".".
      for (int j = 0; j < fields; ++j) {
        // The flat index is row times columns plus column: row 2, column 3 of a 5-column grid is
        // 13. Only the first column is shown as read, without ShownNumber.
        grid.SetTextArray(i * grid.Cols() + j, j == 0 ? cells[j] : ShownNumber(cells[j]));
      }
    }
    // The grid ends with the last row read: no empty row after it.
    if (i > 1) grid.SetRows(i);
  } catch (const platform::rt::RuntimeError&) {  // default: told later
    // No file: the interpreter's boxes have told why; the grid stays empty.
  }
}

void Display_Results_frm::Form_Load() {
  Export_lbl.SetCaption(FlowResultsTbl + " was exported to " + FlowResultsTbl + ".txt");
  RunVmacCommand("workspace " + DataDir + "\\; ");
  MSFlexGrid1.SetRowHeight(0, 800);
  const double widths[] = {1600, 700, 1000, 1600, 700};
  for (int c = 0; c < 5; ++c) MSFlexGrid1.SetColWidth(c, widths[c]);
  RunVmacCommand(WriteHeaderCommand(FlowResultsTbl + ".txt"));
  RunWithInput({"select " + FlowResultsTbl, "&sv junk = [show number total]",
                "unload " + FlowResultsTbl + ".txt " + WsItem + " year sum-area sum-flow unit comma delimited", "q"},
               "tables");
  const char* titles[] = {nullptr, "Year", "Activity Area (mi2)", "Change in Flow", "Units"};
  MSFlexGrid1.SetTextMatrix(0, 0, WsItem);
  for (int c = 1; c < 5; ++c) MSFlexGrid1.SetTextMatrix(0, c, titles[c]);
  ReadIntoGrid(MSFlexGrid1, DataDir + "\\" + FlowResultsTbl + ".txt", 5);
}

void Display_Results_frm::Accumulate_Cmd_Click() {
  // The button stays disabled while the table is built, so a second click cannot start another
  // build.
  Accumulate_Cmd.SetEnabled(false);
  Wait_frm& wait = Forms::Get<Wait_frm>();
  wait.Show();
  wait.Msg_txt.SetText("Calculating Cumulative Change in Flow");
  if (BuildAccumTable()) {
    Acc_frm& accumulated = Forms::Get<Acc_frm>();
    accumulated.Show();
    accumulated.ZOrder(platform::ui::vbBringToFront);
  } else {
    Accumulate_Cmd.SetEnabled(true);  // the user kept the table: nothing was built
  }
  // The wait form is hidden rather than unloaded, and its message is cleared for its next use.
  wait.Hide();
  wait.Msg_txt.SetText("");
}

void Display_Results_frm::Cancel_Cmd_Click() {
  // flow_frm is brought to the front before this form unloads, so focus goes back to it.
  Forms::Get<flow_frm>().ZOrder(platform::ui::vbBringToFront);
  platform::ui::Unload(*this);
}

VARNELL_REGISTER_FORM(Display_Results_frm)

}  // namespace tributa
