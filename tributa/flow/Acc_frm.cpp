#include "flow/Acc_frm.h"

#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "flow/Display_Results_frm.h"
#include "flow/Flow_frm2.h"
#include "shell/Export_frm.h"
#include "shell/Gateway.h"
#include "shell/Globals.h"
#include "shell/PageInput.h"
#include "vmacnames/VmacNames.h"

namespace tributa {

using platform::ui::Forms;

Acc_frm::Acc_frm() : Form("Acc_frm") {
  SetWidth(6600);
  SetHeight(4965);
  MSFlexGrid1.Move(120, 120, 6240, 3255);
  Export_lbl.Move(120, 3495, 6240, 450);
  Export_lbl.SetWordWrap(true);
  Export_Cmd.Move(3330, 4065, 1455, 375);
  Cancel_Cmd.Move(4905, 4065, 1455, 375);
  SetCaption("Cumulative changes in flow.");
  MSFlexGrid1.SetCols(4);
  MSFlexGrid1.SetRows(2);
  MSFlexGrid1.SetFixedRows(1);
  MSFlexGrid1.SetFixedCols(0);
  Export_Cmd.SetCaption("Export Table");
  Cancel_Cmd.SetCaption("Close");
  // A results window: Enter and Esc close it.
  Cancel_Cmd.SetDefault(true);
  Cancel_Cmd.SetCancel(true);
  Export_Cmd.Click = [this] { Export_Cmd_Click(); };
  Cancel_Cmd.Click = [this] { Cancel_Cmd_Click(); };
}

namespace {

// A year box of page 2 as a year; the year kept when the box holds no plain
// number in the user's locale, or none that fits.
void TakeYear(const std::string& text, int16_t& year) {
  const std::optional<double> typed = platform::rt::ReadTypedNumber(text);
  if (!typed) return;
  try {
    year = platform::rt::CInt(*typed);
  } catch (const platform::rt::RuntimeError&) {  // default: no value
    // A year out of range: the year kept (above).
  }
}

}  // namespace

void Acc_frm::Form_Load() {
  Export_lbl.SetCaption(FlowAccumTbl + " was exported to " + FlowAccumTbl + ".txt");
  Flow_frm2& page2 = Forms::Get<Flow_frm2>();
  TakeYear(page2.Yr_SimBegin_txt.Text(), YearBegin);
  TakeYear(page2.Yr_SimEnd_txt.Text(), YearEnd);
  RunVmacCommand("workspace " + DataDir + "\\; ");
  // The columns fit beside the grid's vertical scroll bar (255 twips) and
  // frame: 5400 of its 6240 twips, the sum's heading whole in its column.
  const double widths[] = {1800, 700, 2000, 900};
  for (int c = 0; c < 4; ++c) MSFlexGrid1.SetColWidth(c, widths[c]);
  const std::string file = FlowAccumTbl + ".txt";
  RunVmacCommand(WriteHeaderCommand(file));
  // The table is named from page 2 again; a name the interpreter would not
  // take is never sent.
  if (!vmacnames::CheckInfoTableName("Cumulative table", page2.Accum_tbl_Text.Text())) {
    FlowAccumTbl = page2.Accum_tbl_Text.Text();
  }
  RunWithInput({"select " + FlowAccumTbl, "&sv junk = [show number total]",
                "unload " + file + " " + WsItem + " year sum-sum-flow unit comma delimited", "q"},
               "tables");
  const char* titles[] = {nullptr, "Year", "Sum Change in Flow", "Unit"};
  MSFlexGrid1.SetTextMatrix(0, 0, WsItem);
  for (int c = 1; c < 4; ++c) MSFlexGrid1.SetTextMatrix(0, c, titles[c]);
  ReadIntoGrid(MSFlexGrid1, DataDir + "\\" + file, 4);
  if (Forms::IsLoaded<Display_Results_frm>()) Forms::Get<Display_Results_frm>().Accumulate_Cmd.SetEnabled(true);
}

void Acc_frm::Export_Cmd_Click() {
  Export_frm& dialog = Forms::Get<Export_frm>();
  dialog.Show();
  dialog.SetTag("Acc_frm");
  dialog.Export_From_Txt.SetText(FlowAccumTbl);
  dialog.Path_txt.SetText(DataDir);
}

void Acc_frm::Cancel_Cmd_Click() {
  platform::ui::Unload(*this);
  if (Forms::IsLoaded<Display_Results_frm>()) {
    Forms::Get<Display_Results_frm>().ZOrder(platform::ui::vbBringToFront);
  }
}

VARNELL_REGISTER_FORM(Acc_frm)

}  // namespace tributa
