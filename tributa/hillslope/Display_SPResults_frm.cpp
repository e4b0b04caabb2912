#include "hillslope/Display_SPResults_frm.h"

#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/rt/Error.h"
#include "hillslope/SP_frm2.h"
#include "hillslope/TableText.h"
#include "shell/Export_frm.h"
#include "shell/DataFiles.h"
#include "shell/Gateway.h"
#include "shell/Globals.h"
#include "shell/PageInput.h"

namespace tributa {

using platform::ui::Forms;

namespace {

struct ResultColumn {
  const char* heading;
  double width;
  std::size_t field;  // of the unloaded line, from 0
};
constexpr ResultColumn kResultColumns[] = {
    {"Watershed", 1800, 11},      {"Year", 800, 10},
    {"Area (km2)", 1000, 12},     {"SP (total Mg/yr)", 1300, 8},
    {"Mean (Mg/ha yr)", 1300, 6}, {"Min (Mg/ha yr)", 1200, 3},
    {"Max (Mg/ha yr)", 1200, 4},  {"Std Dev (Mg/ha yr)", 1600, 7},
};

}  // namespace

Display_SPResults_frm::Display_SPResults_frm() : Form("Display_SPResults_frm") {
  SetCaption("Display Sediment Production (SP) Results");
  SetWidth(10860);
  SetHeight(5400);
  Label1.SetWordWrap(true);
  MSFlexGrid1.Move(120, 120, 10500, 3615);
  Label1.Move(120, 3855, 10500, 465);
  Export_Cmd.Move(7350, 4440, 1575, 375);
  Cancel_Cmd.Move(9045, 4440, 1575, 375);
  MSFlexGrid1.SetCols(8);
  MSFlexGrid1.SetRows(2);
  MSFlexGrid1.SetFixedRows(1);
  MSFlexGrid1.SetFixedCols(0);
  Export_Cmd.SetCaption("Export Table");
  Cancel_Cmd.SetCaption("Close");
  // A results window: Enter and Esc close it.
  Cancel_Cmd.SetDefault(true);
  Cancel_Cmd.SetCancel(true);
  Label1.SetCaption(
      "The last four columns represent the mean, minimum, maximum and standard deviation of sediment production "
      "rates by grid cell.");
  Export_Cmd.Click = [this] { Export_Cmd_Click(); };
  Cancel_Cmd.Click = [this] { Cancel_Cmd_Click(); };
}

void Display_SPResults_frm::Form_Load() {
  RunVmacCommand("workspace " + DataDir + "\\");
  for (int c = 0; c < 8; ++c) {
    MSFlexGrid1.SetColWidth(c, kResultColumns[c].width);
    MSFlexGrid1.SetTextMatrix(0, c, kResultColumns[c].heading);
  }
  if (FlagFire) ShowTable(FireSpTable);
  if (FlagTH) ShowTable(ThSpTable);
}

// One block: a title row naming the table, then a row per unloaded line.
// The old file goes first, so that a table the interpreter could not unload
// never shows an earlier run's results; one that may not go is not read.
void Display_SPResults_frm::ShowTable(const std::string& table) {
  const std::string file = DataDir + "\\" + table + ".txt";
  const bool removed = RemoveOldDataFile(file);
  if (removed)
    RunWithInput({"select " + table, "&sv junk = [show number total]", "unload " + table + ".txt delimited init", "q"},
                 "tables");
  MSFlexGrid1.AddItem("");
  int row = MSFlexGrid1.Rows() - 1;
  MSFlexGrid1.SetTextMatrix(row, 1, table);
  auto noResults = [this] {
    MSFlexGrid1.AddItem("");
    MSFlexGrid1.SetTextMatrix(MSFlexGrid1.Rows() - 1, 0, kNoResults);
  };
  if (!removed) return noResults();
  try {
    platform::files::TextStream in = platform::files::TextStream::Open(file, platform::files::IOMode::ForReading);
    while (!in.AtEndOfStream()) {
      const std::vector<std::string> fields = UnloadedFields(in.ReadLine());
      MSFlexGrid1.AddItem("");
      row = MSFlexGrid1.Rows() - 1;
      // The numbers as the user reads them (the locale's separator); the file keeps ".".
      for (int c = 0; c < 8; ++c) {
        MSFlexGrid1.SetTextMatrix(row, c, ShownNumber(FieldAt(fields, kResultColumns[c].field)));
      }
    }
  } catch (const platform::rt::RuntimeError&) {  // default: shown empty
    noResults();
  }
}

void Display_SPResults_frm::Export_Cmd_Click() {
  Export_frm& dialog = Forms::Get<Export_frm>();
  dialog.Show();
  dialog.SetTag("Display_SPResults_frm");
  dialog.Export_From_Txt.SetText("");
  dialog.Path_txt.SetText(DataDir);
}

void Display_SPResults_frm::Cancel_Cmd_Click() {
  platform::ui::Unload(*this);
  if (Forms::IsLoaded<SP_frm2>()) Forms::Get<SP_frm2>().ZOrder(platform::ui::vbBringToFront);
}

VARNELL_REGISTER_FORM(Display_SPResults_frm)

}  // namespace tributa
