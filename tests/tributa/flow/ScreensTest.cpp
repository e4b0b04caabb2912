// The results and cumulative displays, the reference screens and the help
// viewer.

#include <fstream>

#include "FlowTestSupport.h"
#include "GridCells.h"
#include "platform/rt/Text.h"
#include "flow/Acc_frm.h"
#include "flow/DFlow_Refs_frm.h"
#include "flow/Display_Results_frm.h"
#include "flow/FlowHelp_Frm.h"
#include "flow/Flow_frm2.h"
#include "flow/EffectEditor.h"
#include "flow/flow_frm.h"
#include "shell/Export_frm.h"

namespace tributa {
namespace {

using varnell::testing::GridRow;

using platform::ui::Forms;
using platform::ui::vbNo;
using platform::ui::vbOK;
using platform::ui::vbYes;

class ScreensTest : public testing::FlowTest {
 protected:
  // The unload of a table writes this file (header line and records).
  void Unloads(const std::string& file, const std::string& content) {
    engine_->On("tables").WriteFile("D:\\ws\\" + file, content);
  }
};

TEST_F(ScreensTest, ResultsDisplayUnloadsTheTableAndShowsTheFile) {
  Unloads("results.tbl.txt",
          "WS_ID, Year, Area, Flow, Unit\r\n11,1995,0.386,12.50,pct,\r\n12,1995,1.000,3.00,pct,\r\n");
  Display_Results_frm& display = Forms::Get<Display_Results_frm>();
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "workspace D:\\ws\\; ",
                         "&s file_unit = [open results.tbl.txt openstatus -write]; &s record = 'WS_ID, Year, Area, "
                         "Flow, Unit'; &sv junk = [WRITE %file_unit% %record%]; &sv junk = [close -ALL]",
                         "PushString: select results.tbl",
                         "PushString: &sv junk = [show number total]",
                         "PushString: unload results.tbl.txt WS_ID year sum-area sum-flow unit comma delimited",
                         "PushString: q",
                         "tables",
                     }));
  const auto& grid = display.MSFlexGrid1;
  ASSERT_EQ(grid.Rows(), 3);  // the header and two records, no empty row after them
  EXPECT_EQ(GridRow(grid, 0),
            (std::vector<std::string>{"WS_ID", "Year", "Activity Area (mi2)", "Change in Flow", "Units"}));
  EXPECT_EQ(GridRow(grid, 1), (std::vector<std::string>{"11", "1995", "0.386", "12.50", "pct"}));
  EXPECT_EQ(GridRow(grid, 2).back(), "pct");  // the last row is the last record's
  EXPECT_EQ(grid.RowHeight(0), 800);
  EXPECT_EQ(display.Export_lbl.Caption(), "results.tbl was exported to results.tbl.txt");
}

TEST_F(ScreensTest, EmptyOrMissingResultsGiveTheHeaderAndOneEmptyRow) {
  Unloads("results.tbl.txt", "WS_ID, Year, Area, Flow, Unit\r\n");
  EXPECT_EQ(Forms::Get<Display_Results_frm>().MSFlexGrid1.Rows(), 2);
  TearDown();
  SetUp();
  EXPECT_EQ(Forms::Get<Display_Results_frm>().MSFlexGrid1.Rows(), 2);  // no file at all
  EXPECT_TRUE(user_.Boxes().empty());
}

TEST_F(ScreensTest, AccumulateBuildsAndShowsTheCumulativeTable) {
  YearBegin = 1995;
  YearEnd = 1995;
  engine_->On("&if [exists accum.tbl -INFO] *").Set("junk", "false");
  Unloads("accum.tbl.txt", "WS_ID, Year, Area, Flow, Unit\r\n11,1995,15.50,pct,\r\n");
  Flow_frm2& page2 = Forms::Get<Flow_frm2>();
  page2.Show();
  user_.SetText(page2.Yr_SimBegin_txt, "1995");
  user_.SetText(page2.Yr_SimEnd_txt, "1995");
  user_.Click(page2.Display_Results_Cmd);
  Display_Results_frm& display = Forms::Get<Display_Results_frm>();
  EXPECT_TRUE(display.Visible());
  EXPECT_EQ(display.ActiveControl(), &display.Cancel_Cmd);

  user_.Click(display.Accumulate_Cmd);
  ASSERT_TRUE(Forms::IsLoaded<Acc_frm>());
  Acc_frm& accumulated = Forms::Get<Acc_frm>();
  EXPECT_TRUE(accumulated.Visible());
  EXPECT_EQ(GridRow(accumulated.MSFlexGrid1, 0),
            (std::vector<std::string>{"WS_ID", "Year", "Sum Change in Flow", "Unit"}));
  EXPECT_EQ(GridRow(accumulated.MSFlexGrid1, 1), (std::vector<std::string>{"11", "1995", "15.50", "pct"}));
  EXPECT_EQ(accumulated.MSFlexGrid1.Rows(), 2);
  EXPECT_EQ(accumulated.Export_lbl.Caption(), "accum.tbl was exported to accum.tbl.txt");
  EXPECT_TRUE(display.Accumulate_Cmd.Enabled());  // the load of Acc_frm enables it again
  const auto commands = Commands();
  EXPECT_NE(std::find(commands.begin(), commands.end(), "&if [exists accum.tbl -INFO] &then; killinfo accum.tbl"),
            commands.end());

  // Export opens the shell's dialog on the cumulative table.
  user_.Click(accumulated.Export_Cmd);
  Export_frm& dialog = Forms::Get<Export_frm>();
  EXPECT_EQ(dialog.Tag(), "Acc_frm");
  EXPECT_EQ(dialog.Export_From_Txt.Text(), "accum.tbl");
  EXPECT_EQ(dialog.Path_txt.Text(), "D:\\ws");
  user_.Click(dialog.Cancel_Cmd);

  user_.Click(accumulated.Cancel_Cmd);
  EXPECT_FALSE(Forms::IsLoaded<Acc_frm>());
  user_.Click(display.Cancel_Cmd);
  EXPECT_FALSE(Forms::IsLoaded<Display_Results_frm>());
}

TEST_F(ScreensTest, AnExistingCumulativeTableIsKeptWhenTheUserSaysNo) {
  engine_->On("&if [exists accum.tbl -INFO] *").Set("junk", "true");
  Display_Results_frm& display = Forms::Get<Display_Results_frm>();
  display.Show();
  engine_->ClearLog();
  user_.AnswerNextBox(vbNo, "The table accum.tbl exists already. Replace it");
  user_.Click(display.Accumulate_Cmd);
  EXPECT_FALSE(Forms::IsLoaded<Acc_frm>());
  EXPECT_TRUE(display.Accumulate_Cmd.Enabled());
  EXPECT_EQ(Commands().size(), 2u);  // the workspace and the test
  EXPECT_TRUE(user_.Pending().empty());
}

TEST_F(ScreensTest, StudyTableAndReferenceList) {
  // The editors' button opens the study table of the program folder. The
  // program ships it, and the reference list, without entries: the screens
  // show their titles over one empty row, and no box; the study table says
  // in a note why it is empty and where the studies go.
  Forms::Get<Activity_frm>().Show();
  user_.Click(Forms::Get<Activity_frm>().View_Cmd);
  DFlow_Refs_frm& studies = Forms::Get<DFlow_Refs_frm>();
  EXPECT_TRUE(studies.Visible());
  const auto& grid = studies.MSFlexGrid1;
  EXPECT_EQ(grid.Cols(), 17);
  EXPECT_EQ(grid.TextMatrix(0, 8), "1st Pct or Low FLow %");
  EXPECT_EQ(grid.TextMatrix(0, 16), "99th Pct or High Flow L s/ha");
  EXPECT_EQ(grid.Rows(), 2);
  for (int c = 0; c < 17; ++c) EXPECT_EQ(grid.TextMatrix(1, c), "") << c;
  EXPECT_TRUE(studies.Note_Lbl.Visible());
  EXPECT_EQ(studies.Note_Lbl.Caption(), "No studies installed: the table goes in the program's textfiles\\DFlow_Refs.txt.");

  user_.Click(studies.Refs_Cmd);
  EXPECT_FALSE(studies.Enabled());
  Refs_frm& refs = Forms::Get<Refs_frm>();
  EXPECT_EQ(refs.MSFlexGrid1.TextMatrix(0, 2), "Full Citations");
  EXPECT_EQ(refs.MSFlexGrid1.Rows(), 2);
  EXPECT_EQ(GridRow(refs.MSFlexGrid1, 1), (std::vector<std::string>{"", "", ""}));
  EXPECT_TRUE(user_.Boxes().empty());
  // Its close box leaves the study table usable, as its Close does.
  user_.Close(refs);
  EXPECT_FALSE(Forms::IsLoaded<Refs_frm>());
  EXPECT_TRUE(studies.Enabled());
  user_.Click(studies.Refs_Cmd);
  user_.Click(Forms::Get<Refs_frm>().Close_Cmd);
  EXPECT_TRUE(studies.Enabled());

  // Closing the study table hides it, by its button or its close box.
  user_.Close(studies);
  EXPECT_TRUE(Forms::IsLoaded<DFlow_Refs_frm>());
  EXPECT_FALSE(studies.Visible());
}

TEST_F(ScreensTest, TableFileLayoutAndAMissingFile) {
  // A user's own list; an empty line (the file's last line break) is no entry.
  std::ofstream(dir_ / "refs.txt") << "12!Authors 1999!Citation text!\r\n7!Short!\r\n\r\n";
  platform::ui::MSFlexGrid& grid = Forms::Get<Refs_frm>().MSFlexGrid1;
  grid.SetRows(2);
  ASSERT_TRUE(ReadTableFile(grid, "D:\\refs.txt", 3, '!', 3000));
  EXPECT_EQ(GridRow(grid, 1), (std::vector<std::string>{"12", "Authors 1999", "Citation text"}));
  EXPECT_EQ(GridRow(grid, 2), (std::vector<std::string>{"7", "Short", ""}));
  EXPECT_EQ(grid.RowHeight(2), 3000);
  EXPECT_EQ(grid.Rows(), 4);

  grid.SetRows(2);
  user_.AnswerNextBox(vbOK, "The file D:\\missing.txt could not be read");
  EXPECT_FALSE(ReadTableFile(grid, "D:\\missing.txt", 3, '!', 3000));
  EXPECT_EQ(grid.Rows(), 2);
  EXPECT_TRUE(user_.Pending().empty());
}

TEST_F(ScreensTest, HelpViewerTopics) {
  flow_frm& page1 = Forms::Get<flow_frm>();
  page1.Show();
  user_.Click(page1.Help_Cmd);
  FlowHelp_Frm& help = Forms::Get<FlowHelp_Frm>();
  EXPECT_NE(help.RichTextBox1.Text().find("Flowshift help"), std::string::npos);
  user_.Click(help.FS_Alg_Cmd);
  EXPECT_NE(help.RichTextBox1.Text().find("0.0000003861021989"), std::string::npos);
  // From page 1 the open viewer keeps its topic.
  user_.Click(page1.Help_Cmd);
  EXPECT_NE(help.RichTextBox1.Text().find("FS Algorithm"), std::string::npos);

  // A missing text is reported; the topic shown stays and the others work.
  user_.AnswerNextBox(vbOK, "could not be read");
  help.ShowTopic("no_such_topic.rtf");
  EXPECT_NE(help.RichTextBox1.Text().find("FS Algorithm"), std::string::npos);
  user_.Click(help.FS_Data_Cmd);
  EXPECT_NE(help.RichTextBox1.Text().find("Spatial Data Requirements"), std::string::npos);

  // From page 2 it starts again at the welcome text.
  Flow_frm2& page2 = Forms::Get<Flow_frm2>();
  page2.Show();
  user_.Click(page2.Help_Cmd);
  EXPECT_NE(help.RichTextBox1.Text().find("Flowshift help"), std::string::npos);
  user_.Click(help.Close_Cmd);
  EXPECT_FALSE(Forms::IsLoaded<FlowHelp_Frm>());
  EXPECT_TRUE(user_.Pending().empty());
}

// The instructions tell a person to open a cell of the effect table as both
// editors' own texts do: with a double click.
TEST_F(ScreensTest, InstructionsAndEditorsOpenATableCellAlike) {
  FlowHelp_Frm& help = Forms::Get<FlowHelp_Frm>();
  help.Show();
  user_.Click(help.FS_Inst_Cmd);
  const std::string instructions = help.RichTextBox1.Text();
  EXPECT_NE(instructions.find("double-click a cell and type"), std::string::npos) << instructions;
  EXPECT_EQ(instructions.find(" click a cell"), std::string::npos) << instructions;
  const Activity_frm percent;
  const Abs_Activity_frm absolute;
  for (const EffectEditor* editor : {static_cast<const EffectEditor*>(&percent), static_cast<const EffectEditor*>(&absolute)}) {
    const std::string label = editor->Label1.Caption();
    EXPECT_EQ(platform::rt::LCase(label.substr(0, 12)), "double click") << label;
  }
}

}  // namespace
}  // namespace tributa
