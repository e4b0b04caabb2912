/*
 * Shows the combined sediment production table AggSpName in a grid. The constructor lays out the
 * grid and three labels; Form_Load names the result files, deletes the old unloaded text file, has
 * the interpreter unload the table into it and write the item listing to the columns file, then
 * reads each line into one grid row. kCombinedColumns gives each column's heading, width, source
 * field and rounding. The grid has 7 columns, or 8 with a road layer. When the old file cannot be
 * removed, or reading fails, a "No results" row is shown.
 */
#include "hillslope/Display_AggSP_frm.h"

#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/rt/Error.h"
#include "hillslope/Display_SPResults_frm.h"
#include "hillslope/SP_frm3.h"
#include "hillslope/TableText.h"
#include "shell/DataFiles.h"
#include "shell/Gateway.h"
#include "shell/Globals.h"
#include "shell/PageInput.h"
#include "shell/VaskCalls.h"

namespace tributa {

using platform::ui::Forms;

namespace {

// One grid column: its heading text, its width as passed to SetColWidth, the field index in the
// split line it shows, and its rounding.
struct CombinedColumn {
  const char* heading;
  double width;
  std::size_t field;  // of the unloaded line, from 0
  int decimals;       // -1: shown as it stands
};
// The last column only with a road layer.
constexpr CombinedColumn kCombinedColumns[] = {
    {"Watershed", 1900, 11, -1},
    {"Year", 700, 10, -1},
    {"Area \n(km2)", 700, 12, 0},
    {"Mean \n(Mg/ha/yr)", 900, 6, 2},
    {"Min \n(Mg/ha/yr)", 900, 3, 2},
    {"Max \n(Mg/ha/yr)", 900, 4, 2},
    {"Hillslope SP \n(total Mg/yr)", 1200, 8, 0},
    {"Total SP with roads (Mg/yr)", 1200, 13, 0},
};

}  // namespace

Display_AggSP_frm::Display_AggSP_frm() : Form("Display_AggSP_frm") {
  SetCaption("Combined Sediment Production Table");
  SetWidth(9060);
  SetHeight(6570);
  for (platform::ui::Label* label : {&Table_info_lbl, &Table_info2_lbl, &Grid_info_lbl}) label->SetWordWrap(true);
  // Under the grid, the three labels that name the files of the results;
  // each has room for a long data directory.
  MSFlexGrid1.Move(120, 120, 8700, 3615);
  Table_info_lbl.Move(120, 3855, 8700, 465);
  Table_info2_lbl.Move(120, 4440, 8700, 465);
  Grid_info_lbl.Move(120, 5025, 8700, 465);
  Cancel_Cmd.Move(7485, 5610, 1335, 375);
  MSFlexGrid1.SetCols(8);
  MSFlexGrid1.SetRows(2);
  MSFlexGrid1.SetFixedRows(1);
  MSFlexGrid1.SetFixedCols(0);
  Table_info_lbl.SetCaption("Table info");
  Table_info2_lbl.SetCaption("Col headings");
  Grid_info_lbl.SetCaption("Grid info");
  Cancel_Cmd.SetCaption("Close");
  // A results window: Enter and Esc close it.
  Cancel_Cmd.SetDefault(true);
  Cancel_Cmd.SetCancel(true);
  Cancel_Cmd.Click = [this] { Cancel_Cmd_Click(); };
}

void Display_AggSP_frm::Form_Load() {
  const std::string tableFile = AggSpName + "_tbl.txt";
  const std::string colsFile = AggSpName + "_cols.txt";
  Table_info_lbl.SetCaption("A more detailed table of results can be found in text format at " + DataDir + "\\" +
                            tableFile);
  Table_info2_lbl.SetCaption("Column headings for the data table are listed in " + colsFile);
  Grid_info_lbl.SetCaption("Yearly hillslope sediment production grids can be found at " + DataDir + "\\" +
                           AggSpName + "yyyy");
  // An empty RoadCover is stored back into the global as "#", the no-road mark, so later code sees
  // "#" rather than an empty name.
  if (RoadCover.empty()) RoadCover = "#";
  const bool roads = RoadCover != "#";
  // Example: with RoadCover "#", cols is 7, so the eighth entry (road total) is neither sized nor
  // filled, and the 8-column grid from the constructor shrinks to 7.
  const int cols = roads ? 8 : 7;
  MSFlexGrid1.SetCols(cols);
  // The workspace is the data directory, so the bare colsFile and table names in the commands
  // below resolve there.
  RunVmacCommand("workspace " + DataDir + "\\");
  for (int c = 0; c < cols; ++c) MSFlexGrid1.SetColWidth(c, kCombinedColumns[c].width);

  // The old file goes first, so that a table the interpreter could not
  // unload never shows an earlier run's results; one that may not go is not
  // read.
  const std::string file = DataDir + "\\" + tableFile;
  // When the old file cannot go, the unload below is skipped and only "No results" is shown.
  const bool removed = RemoveOldDataFile(file);
  if (removed)
    RunWithInput({"select " + AggSpName, "&sv junk = [show number total]", "unload " + file + " delimited init", "q"},
                 "tables");
  // When colsFile does not exist yet, the program's data\test.txt is copied under that name before
  // listoutput writes to it.
  RunVmacCommand("&if [exists " + colsFile + "  -file] &then; ; &else; &sys copy " + platform::files::AppPath() +
                 "\\data\\test.txt " + colsFile);
  for (const std::string& line :
       {"listoutput note These are the column headings for data table " + tableFile,
        std::string("listoutput note All values are given in Mg/ha/yr except sediment production totals (Mg/yr)"),
        "items " + AggSpName, std::string("listoutput screen")}) {
    PushString(line);
  }
  RunVmacCommand("listoutput " + colsFile + " init");

  // A taller header row, so the headings split by "\n" show on two lines.
  MSFlexGrid1.SetRowHeight(0, 600);
  for (int c = 0; c < cols; ++c) MSFlexGrid1.SetTextMatrix(0, c, kCombinedColumns[c].heading);
  // Adds one row with kNoResults in the first column.
  auto noResults = [this] {
    MSFlexGrid1.AddItem("");
    MSFlexGrid1.SetTextMatrix(MSFlexGrid1.Rows() - 1, 0, kNoResults);
  };
  if (!removed) {
    noResults();
  } else {
    try {
      platform::files::TextStream in = platform::files::TextStream::Open(file, platform::files::IOMode::ForReading);
      while (!in.AtEndOfStream()) {
        const std::vector<std::string> fields = UnloadedFields(in.ReadLine());
        MSFlexGrid1.AddItem("");
        const int row = MSFlexGrid1.Rows() - 1;
        for (int c = 0; c < cols; ++c) {
          const std::string field = FieldAt(fields, kCombinedColumns[c].field);
          // The numbers as the user reads them (the locale's separator); the file keeps ".".
          MSFlexGrid1.SetTextMatrix(row, c,
                                    kCombinedColumns[c].decimals < 0
                                        ? field
                                        : ShownNumber(RoundedField(field, kCombinedColumns[c].decimals)));
        }
      }
    } catch (const platform::rt::RuntimeError&) {  // default: shown empty
      // Rows read before a failure stay in the grid; the "No results" row is added after them.
      noResults();
    }
  }
  platform::ui::Screen().SetMousePointer(platform::ui::vbDefault);
}

void Display_AggSP_frm::Cancel_Cmd_Click() {
  platform::ui::Unload(*this);
  // IsLoaded is checked first, so page 3 is only brought forward when it is loaded.
  if (Forms::IsLoaded<SP_frm3>()) Forms::Get<SP_frm3>().ZOrder(platform::ui::vbBringToFront);
}

VARNELL_REGISTER_FORM(Display_AggSP_frm)

}  // namespace tributa
