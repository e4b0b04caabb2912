// The delivery menu against the scripted engine: the hillslope report's
// exact command lines and its cells read back from the saved workbook, the
// refusals that stop it, and the stream division.

#include <fstream>

#include "DeliveryTestSupport.h"
#include "delivery/SDRoads_frm.h"
#include "delivery/frmSplash_sed.h"
#include "hillslope/ParameterFiles.h"

namespace tributa {
namespace {

using platform::ui::Forms;
using platform::ui::vbOK;
using platform::ui::vbYes;
using testing::PushedBefore;

// Adds to the delivery fixture a menu opened after a saved hillslope run and a stub for the
// summing script's result file; each test clicks one menu button, then checks the commands the
// scripted engine logged, the boxes the scripted user answered and what was left on disk.
class DeliveryMenu : public testing::DeliveryTest {
 protected:
  // The menu as the erosion-suite menu shows it: its load reads the
  // delivery parameter file of a hillslope run (every layer found).
  frmSplash_sed& Menu() {
    // The hillslope run is saved before the menu form is made, because the menu's load reads the
    // delivery parameter file; with every layer found the menu comes up enabled, which the next
    // line checks.
    SaveHillslopeRunForDelivery();
    frmSplash_sed& menu = Forms::Get<frmSplash_sed>();
    EXPECT_TRUE(menu.Enabled());
    menu.Show();
    // The log is cleared after Show so that Commands() in each test holds only what the clicked
    // button sent, not what the load sent.
    engine_->ClearLog();
    return menu;
  }

  // Sum_StrSD leaves the result file, as the script would.
  void ResultFile(const std::string& content) {
    // Times(1) lets the rule answer a single run of Sum_StrSD, so a test that clicks again must
    // call ResultFile again with the content of that run.
    engine_->On("&r *Sum_StrSD *").Times(1).WriteFile("D:\\ws\\streams.tbl", content);
  }
};

// Four watersheds a year over three years: twelve lines.
std::string TwelveLines() {
  std::string text = "'North',3,1200.5,10.2,4.1\r\n";
  for (int i = 2; i <= 12; ++i) {
    text += "ws" + std::to_string(i) + "," + std::to_string(i) + "," + std::to_string(i * 1000) + ".4," +
            std::to_string(i) + ".5,0\r\n";
  }
  return text;
}

// The "tables" read-back answers 4 watersheds, so the twelve lines fall into three years of four
// rows: year 2000 at A6, 2001 at A10 and 2002 at A14, with the year only on the first row of each
// block.
TEST_F(DeliveryMenu, HillslopeReportIsSavedWithItsCellsAndRanges) {
  frmSplash_sed& menu = Menu();
  ResultFile(TwelveLines());
  engine_->On("tables").Times(1).Set("junk", "4");
  user_.AnswerNextBox(vbOK, "The report is saved as D:\\ws\\hillslope_sediment_delivery.xlsx.");
  user_.Click(menu.SDHillslope_cmd);

  // Script() is the prefix that runs an installed script, so the list below compares the whole
  // command lines.
  const std::string vmacs = Script();
  EXPECT_EQ(Commands(), (std::vector<std::string>{
                            vmacs + "create_climate_sd_table D:\\ws\\ " + platform::files::AppPath() +
                                "\\textfiles\\climates\\  lulc.txt",
                            vmacs + "hill_sed_del " + platform::files::AppPath() + "\\vmacs D:\\ws parameter_file.txt",
                            "&if [exists D:\\ws\\streams.tbl -file] &then; &sys del D:\\ws\\streams.tbl",
                            vmacs + "Sum_StrSD D:\\ws streams 2000 2002 WS_ID",
                            "&dv junk",
                            "tables",
                        }));
  // The stream count comes from the table named after the stream cover and the first year, 2000.
  EXPECT_EQ(PushedBefore(*engine_, "tables"),
            (std::vector<std::string>{"select streams2000.tbl", "&sv junk = [show number total]", "q"}));
  // Whatever the outcome, the wait form must be gone once the button returns.
  EXPECT_EQ(Forms::Find("Wait_frm"), nullptr);

  auto sheet = Report("hillslope_sediment_delivery.xlsx");
  EXPECT_EQ(sheet.name, "Hillslope sediment delivery");
  const std::pair<const char*, const char*> texts[] = {
      {"A1", "Total Sediment delivered to streams"}, {"E3", "Fine textured material "},
      {"G3", "Coarse textured material "},           {"C4", "Number of"},
      {"E4", "(clay and silt loams) Mg/yr"},          {"G4", "(sandy loam) Mg/yr"},
      {"A5", "Year"},                                 {"B5", "Watershed"},
      {"C5", "stream arcs"},                          {"D5", "Length (m)"},
      {"E5", "Total"},                                {"F5", ""},
      {"G5", "Total"},                                {"B6", "North"},  // quotes removed
      {"A6", "2000"},                                 {"A10", "2001"},
      {"A14", "2002"},                                {"B17", "ws12"},
  };
  // F is skipped by the data: E and G take the fine and coarse totals, so F6 stays empty.
  for (const auto& [cell, text] : texts) EXPECT_EQ(sheet.Text(cell), text) << cell;
  for (const char* cell : {"A7", "A9", "A11", "A13", "A15", "A17", "A18", "B18", "F6"}) {
    EXPECT_EQ(sheet.Text(cell), "") << cell;
  }
  // The numbers of the first line, as numbers.
  EXPECT_EQ(sheet.cells.at("C6").Number(), 3);
  EXPECT_EQ(sheet.cells.at("D6").Number(), 1200.5);
  EXPECT_EQ(sheet.cells.at("E6").Number(), 10.2);
  EXPECT_EQ(sheet.cells.at("G6").Number(), 4.1);
  EXPECT_EQ(sheet.cells.at("D17").Number(), 12000.4);
  // Heading row centred; "#,##0" on D6:G18, one row beyond the data.
  for (const char* cell : {"A5", "D5", "G5"}) EXPECT_EQ(sheet.cells.at(cell).align, "center") << cell;
  // The number format reaches row 18, one past the last data row 17, and stops there: D19 is never
  // written.
  for (const char* cell : {"D6", "G6", "E12", "D18", "G18"}) EXPECT_EQ(sheet.cells.at(cell).format, "#,##0") << cell;
  EXPECT_EQ(sheet.cells.count("D19"), 0u);
  // The arc count in C is left without the "#,##0" format.
  EXPECT_EQ(sheet.cells.at("C6").format, "");
  // The columns were fitted before the data came: A to the title (35
  // characters), E to "(clay and silt loams) Mg/yr" (27).
  EXPECT_DOUBLE_EQ(sheet.widths.at(1), 35.71);
  EXPECT_DOUBLE_EQ(sheet.widths.at(5), 27.71);

  // A second run replaces the report.
  engine_->ClearLog();
  // Three lines with one watershed a year: each row is its own year, so A7 reads 2001, and B17
  // being empty shows the earlier report was replaced, not written over.
  ResultFile("'South',1,10,1,2\r\n'South',1,10,1,2\r\n'South',1,10,1,2\r\n");
  // No Times here, so this rule answers every later "tables".
  engine_->On("tables").Set("junk", "1");
  user_.AnswerNextBox(vbOK, "The report is saved as");
  user_.Click(menu.SDHillslope_cmd);
  sheet = Report("hillslope_sediment_delivery.xlsx");
  EXPECT_EQ(sheet.Text("B6"), "South");
  EXPECT_EQ(sheet.Text("A7"), "2001");
  EXPECT_EQ(sheet.Text("B17"), "");
}

TEST_F(DeliveryMenu, HillslopeFailuresStopWithAMessageAndNoReport) {
  frmSplash_sed& menu = Menu();
  struct Case {
    const char* count;  // nullptr: "junk" left unset
    bool file;
    const char* says;
  };
  // A count that is unset, zero, fractional or no number is refused with its raw text in
  // parentheses; a good count with no result file is refused for the file.
  const Case cases[] = {
      {nullptr, true, "could not be read from the table streams2000.tbl (\"undefined variable\")"},
      {"0", true, "(\"0\")"},
      {"2.5", true, "(\"2.5\")"},
      {"four", true, "(\"four\")"},
      {"4", false, "The result file D:\\ws\\streams.tbl is missing, so no report is made."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    // Each case gets a fresh scripted engine, and MainVask and VaskMsgList are released, so no
    // rule or variable from an earlier case can answer this one.
    hook_.reset();
    engine_ = std::make_shared<platform::interp::ScriptedEngine>();
    hook_ = std::make_unique<platform::interp::ScopedEngine>(engine_);
    MainVask.Release();
    VaskMsgList.Release();
    // An earlier case may have left streams.tbl, so it is removed before the case that needs it
    // missing.
    std::filesystem::remove(dir_ / "ws" / "streams.tbl");
    if (c.file) ResultFile(TwelveLines());
    if (c.count != nullptr) engine_->On("tables").Set("junk", c.count);
    user_.AnswerNextBox(vbOK, c.says);
    user_.Click(menu.SDHillslope_cmd);
    // After any refusal there is no workbook, no wait form and the default mouse pointer.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "ws" / "hillslope_sediment_delivery.xlsx"));
    EXPECT_EQ(Forms::Find("Wait_frm"), nullptr);
    EXPECT_EQ(platform::ui::Screen().MousePointer(), platform::ui::vbDefault);
  }
}

// The program folder as the build lays it out, with placeholders for the
// model scripts: the hillslope delivery says once which scripts are missing
// and where, and sends nothing. (The road delivery first finds its zone
// width, which needs no script: DeliveryEndToEnd.)
TEST_F(DeliveryMenu, WithoutTheModelScriptsEachDeliveryRunIsToldOnceAndSendsNothing) {
  frmSplash_sed& menu = Menu();
  // An empty app folder gives the program folder as the build lays it out, with placeholder
  // scripts in its vmacs folder.
  platform::files::SetAppFolder({});
  const std::string folder = platform::files::AppPath() + "\\vmacs: ";
  struct Case {
    platform::ui::CommandButton& button;
    std::string says;
  };
  // The one box names each of the three placeholders and the folder, once.
  const Case cases[] = {
      {menu.SDHillslope_cmd,
       "The hillslope delivery model scripts are not installed in " + folder +
           "create_climate_sd_table.vmac is a placeholder, hill_sed_del.vmac is a placeholder and Sum_StrSD.vmac is "
           "a placeholder. Install the model's create_climate_sd_table.vmac, hill_sed_del.vmac and Sum_StrSD.vmac "
           "in that folder to run it. Nothing was run."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    engine_->ClearLog();
    user_.ClearBoxes();
    user_.AnswerNextBox(vbOK, c.says);
    user_.Click(c.button);
    EXPECT_TRUE(user_.Pending().empty());
    // Exactly one prompt and no command at all: the check for placeholders comes before anything
    // is sent.
    EXPECT_EQ(Prompts(), std::vector<std::string>{c.says});
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(Forms::Find("Wait_frm"), nullptr);
  }
}

TEST_F(DeliveryMenu, StreamCountTableNameLosesItsBlanks) {
  frmSplash_sed& menu = Menu();
  // "my streams" loses its blank, so the count table is "mystreams2000.tbl"; no rule sets "junk",
  // so the read fails with that name.
  StreamCover = "my streams";  // as a failed earlier step might leave it
  user_.AnswerNextBox(vbOK, "could not be read from the table mystreams2000.tbl");
  user_.Click(menu.SDHillslope_cmd);
  EXPECT_EQ(PushedBefore(*engine_, "tables"),
            (std::vector<std::string>{"select mystreams2000.tbl", "&sv junk = [show number total]", "q"}));
}

TEST_F(DeliveryMenu, StreamDivisionReplacesTheStreamsOnlyOnceTheDividedOnesExist) {
  frmSplash_sed& menu = Menu();
  // The stubs stand in for the files the division reads back; "streams100" exists, so the
  // replacement goes ahead at the default 100 m.
  engine_->On("ungenerate *").WriteFile("D:\\ws\\ungen_rds_ws.txt", "1\r\n0   0\r\n250   0\r\nEND\r\nEND\r\n");
  engine_->On("tables; sel streams.aat; *").WriteFile("D:\\ws\\unload.txt", "1,1\r\n");
  engine_->On("&if [exists streams100 -arc] *").Set("junk", "true");
  engine_->On("&if [exists spre_join_file.txt -info] *").Set("junk", "false");  // no table of that name
  user_.AnswerNextBox(vbOK, "Stream layer arcs are shortened to 100m");
  user_.Click(menu.DivideStreams_Cmd);
  auto commands = Commands();
  ASSERT_GE(commands.size(), 4u);
  // The last four lines keep the order that matters: the divided coverage is checked first, and
  // only then is streams killed and replaced by a copy of streams100 without its old id items.
  EXPECT_EQ(std::vector<std::string>(commands.end() - 4, commands.end()),
            (std::vector<std::string>{
                "&if [exists streams100 -arc] &then; &sv junk = true; &else &sv junk = false",
                "&if [exists streams -arc] or [exists streams -grid] &then; kill streams all",
                "dropitem streams100.aat streams100.aat streams# streams-id",
                "copy streams100 streams",
            }));
  EXPECT_NE(std::find_if(commands.begin(), commands.end(),
                         [](const std::string& c) { return c.rfind("generate streams100; input ", 0) == 0; }),
            commands.end());
  EXPECT_EQ(StreamCover, "streams");
  EXPECT_EQ(CurCover, "streams");
  EXPECT_EQ(MaxSegLen, 100);
  EXPECT_EQ(Forms::Find("Wait_frm"), nullptr);

  // When the divided coverage was not made, the user's streams stay.
  engine_->ClearLog();
  // At 50 m the divided coverage is reported missing, so neither kill nor copy may appear and
  // StreamCover stays "streams".
  menu.length_text.SetText("50");
  engine_->On("&if [exists streams50 -arc] *").Set("junk", "false");
  user_.AnswerNextBox(vbOK, "The divided stream coverage streams50 could not be made; streams is left as it was.");
  user_.Click(menu.DivideStreams_Cmd);
  for (const std::string& command : Commands()) {
    EXPECT_EQ(command.find("kill streams "), std::string::npos) << command;
    EXPECT_EQ(command.find("copy "), std::string::npos) << command;
  }
  EXPECT_EQ(StreamCover, "streams");
}

TEST_F(DeliveryMenu, StreamDivisionRefusesLengthsBeforeAnyCommand) {
  frmSplash_sed& menu = Menu();
  // Empty text has its own message; zero, negative, fractional, text, too large or comma-grouped
  // values are refused by range; "12.5" passes as a number but would make the coverage name
  // "streams12.5".
  const std::pair<const char*, const char*> cases[] = {
      {"", "Please enter a maximum value for stream segment lengths."},
      {"0", "a whole number of metres from 1 to 32767"},
      {"-5", "a whole number of metres from 1 to 32767"},
      {"0.4", "a whole number of metres from 1 to 32767"},
      {"abc", "a whole number of metres from 1 to 32767"},
      {"40000", "a whole number of metres from 1 to 32767"},
      {"1,5", "a whole number of metres from 1 to 32767"},  // not 15
      {"12.5", "Divided stream coverage"},  // "streams12.5" is no coverage name
  };
  for (const auto& [text, says] : cases) {
    SCOPED_TRACE(text);
    menu.length_text.SetText(text);
    user_.AnswerNextBox(vbOK, says);
    user_.Click(menu.DivideStreams_Cmd);
    // Each refusal comes before any command and leaves the stream cover as it was.
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(StreamCover, "streams");
  }
}

TEST_F(DeliveryMenu, RoadButtonWritesTheLabelsAndHelpOpensTheDocument) {
  frmSplash_sed& menu = Menu();
  // The program folder holds no help document in this build: the box says
  // where it goes, naming the folder once.
  user_.AnswerNextBox(vbOK, "SILTRA.doc is not installed");
  // The help document is opened read-only even though it is not installed, and the box then says
  // where it goes.
  user_.Click(menu.Help_cmd);
  ASSERT_EQ(platform::office::OpenedDocuments().size(), 1u);
  EXPECT_EQ(platform::office::OpenedDocuments()[0].path, platform::files::AppPath() + "\\documentation\\SILTRA.doc");
  // Its sentences are lines of their own, each ended by CR LF.
  EXPECT_EQ(user_.Boxes().back().Prompt, "The help document SILTRA.doc is not installed.\r\nPut it in the folder " +
                                             platform::files::AppPath() + "\\documentation to open it from here.");
  EXPECT_TRUE(platform::office::OpenedDocuments()[0].readOnly);

  // With both covers empty the road form's labels ask for a selection; opening that form unloads
  // the menu.
  StreamCover = "";
  RoadCover = "";
  user_.Click(menu.SDRoads_cmd);
  EXPECT_EQ(Forms::Find("frmSplash_sed"), nullptr);
  SDRoads_frm& form = Forms::Get<SDRoads_frm>();
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(form.Pathname_lbl.Caption(), "1. The data directory is: D:\\ws");
  EXPECT_EQ(form.WS_Cover_lbl.Caption(), "2. The clipped watershed cover is: wsheds");
  EXPECT_EQ(form.Stream_lbl.Caption(), "3. Select a stream coverage.");
  EXPECT_EQ(form.Label2.Caption(), "4. Select a road layer.");

  platform::ui::Unload(form);
  // With covers set, the reopened menu opens a road form whose labels name them.
  StreamCover = "streams";
  RoadCover = "roads";
  frmSplash_sed& again = Forms::Get<frmSplash_sed>();
  again.Show();
  user_.Click(again.SDRoads_cmd);
  SDRoads_frm& shown = Forms::Get<SDRoads_frm>();
  EXPECT_EQ(shown.Stream_lbl.Caption(), "3. The clipped stream cover is: streams");
  EXPECT_EQ(shown.Label2.Caption(), "4. The clipped road coverage is: roads");
}

}  // namespace
}  // namespace tributa
