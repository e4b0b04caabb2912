// Flowshift played through tributa --play on W:\mill (MillSessionSupport.h),
// from another folder: a watershed whose name holds a comma, runs into a
// results table that exists, and Quit after a change of data directory.
//
// Percent change, clear cut 20 % over 4 years, fire 40 % over 2 years:
//   Mill, Upper: the clear cut of 2000 covers 5,000 of 10,000 m2: 0.5 x 20 = 10
//     at full share; 2000: 10.00, 2001: 7.50, 2002: 5.00, 2003: 2.50.
//   Élan Creek: the fire of 2001 covers 6,000 of 20,000 m2: 0.3 x 40 = 12;
//     2001: 12.00, 2002: 6.00, 2003: 0.00 (share 0, still counted).
// Areas in square miles: 5,000 m2 x 0.0000003861021989 = 0.0019 -> 0.002,
// 6,000 m2 -> 0.0023 -> 0.002.

#include <fstream>

#include "MillSessionSupport.h"
#include "platform/rt/Text.h"
#include "platform/workspace/Table.h"

namespace tributa {
namespace {

namespace fs = std::filesystem;
using platform::workspace::Table;

namespace millSession {

std::string Show() {
  return "click Flow_frm2.Display_Results_Cmd\n"
         "print Display_Results_frm.MSFlexGrid1\n"
         "click Display_Results_frm.Accumulate_Cmd\n"
         "print Acc_frm.MSFlexGrid1\n"
         "click Acc_frm.Cancel_Cmd\n"
         "click Display_Results_frm.Cancel_Cmd\n";
}

}  // namespace millSession

class FlowMillSessions : public testing::MillSessionTest {
 protected:
  Table ReadTable(const std::string& name) const { return Table::Read(Mill() / "info" / (name + ".tdf")); }
};

// The results and cumulative grids keep "Mill, Upper" in one cell: the
// rows read as the table holds them, the unit in its column, and no empty
// row after the last.
TEST_F(FlowMillSessions, AWatershedNameWithACommaStaysInOneCell) {
  ASSERT_EQ(Play(FlowPage2() + "type Flow_frm2.Yr_SimEnd_txt 2003\nclick Flow_frm2.Calc_cmd\n" + millSession::Show()),
            0)
      << out_;
  for (const char* row : {"Mill, Upper\t2000\t0.002\t10.00\tpct\n", "Mill, Upper\t2001\t0.002\t7.50\tpct\n",
                          "Mill, Upper\t2003\t0.002\t2.50\tpct\n", "Élan Creek\t2001\t0.002\t12.00\tpct\n",
                          "Élan Creek\t2003\t0.002\t0.00\tpct\n"}) {
    EXPECT_NE(out_.find(row), std::string::npos) << row << "\n" << out_;
  }
  // The cumulative grid: watershed, year, sum, unit.
  for (const char* row : {"Mill, Upper\t2000\t10.00\tpct\n", "Mill, Upper\t2002\t5.00\tpct\n",
                          "Élan Creek\t2002\t6.00\tpct\n"}) {
    EXPECT_NE(out_.find(row), std::string::npos) << row << "\n" << out_;
  }
  EXPECT_EQ(ReadTable("results.tbl").Records().size(), 7u) << out_;
  // Each grid ends with its last row, not with an empty one.
  EXPECT_EQ(out_.find("\t\t\t\n"), std::string::npos) << out_;
}

// A second Calculate into the results table that exists asks first: No
// keeps the merge (the rows of 2002 and 2003 of the first run stay), Yes
// empties the table, so the run over 2000 and 2001 shows only its own rows.
TEST_F(FlowMillSessions, CalculateIntoAResultsTableThatExistsAsksFirst) {
  ASSERT_EQ(Play(FlowPage2() +
                 "type Flow_frm2.Yr_SimEnd_txt 2003\n"
                 "click Flow_frm2.Calc_cmd\n"
                 "type Flow_frm2.Yr_SimEnd_txt 2001\n"
                 "answer No\n"
                 "click Flow_frm2.Calc_cmd\n"
                 "expect-box The table results.tbl exists already\n"
                 "print Flow_frm2.Yr_SimEnd_txt\n" +
                 "answer Yes\n"
                 "click Flow_frm2.Calc_cmd\n" +
                 millSession::Show()),
            0)
      << out_;
  // Mill, Upper 2000 and 2001, Élan Creek 2001.
  EXPECT_EQ(ReadTable("results.tbl").Records().size(), 3u) << out_;
  EXPECT_NE(out_.find("Mill, Upper\t2001\t0.002\t7.50\tpct\nÉlan Creek\t2001\t0.002\t12.00\tpct\n"
                      "Acc_frm.MSFlexGrid1:\n"),
            std::string::npos)
      << out_;
  EXPECT_EQ(out_.find("\t2002\t"), std::string::npos) << out_;
  EXPECT_EQ(out_.find("\t2003\t"), std::string::npos) << out_;
}

// Quit after a run in W:\mill and a change to another data directory: the
// work tables and layers go from both, and nothing else does.
TEST_F(FlowMillSessions, QuitCleansEveryDataDirectoryOfTheSession) {
  fs::copy(Mill(), dir_ / "other", fs::copy_options::recursive);
  ASSERT_EQ(Play(FlowPage2() + "type Flow_frm2.Yr_SimEnd_txt 2003\nclick Flow_frm2.Calc_cmd\n" + millSession::Show() +
                 "click Flow_frm2.Cancel_cmd\n" +
                 // the road wizard's page 1 in another data directory
                 "click Tributa_frm.SP_Cmd\n"
                 "click frmSplash_SP.SPRE_Cmd\n"
                 "click SPRE_frm.Nav_cmd\n"
                 "choose Nav_workspace_frm.Drive1 w:\n"
                 "choose Nav_workspace_frm.Dir1 W:\\\n"
                 "choose Nav_workspace_frm.Dir1 other\n"
                 "click Nav_workspace_frm.OK_cmd\n"
                 "click SPRE_frm.Cancel_cmd\n"
                 "click Tributa_frm.Quit_Cmd\n"),
            0)
      << out_;
  const fs::path info = Mill() / "info";
  for (const char* gone : {"calc2000.tmp", "calc2003.tmp", "dflow2001.tmp", "Accum2002.tmp", "pull.tmp",
                           "dflow.tmp"}) {
    EXPECT_FALSE(fs::exists(info / (std::string(gone) + ".tdf"))) << gone;
  }
  EXPECT_FALSE(fs::exists(Mill() / "tmp_ACT")) << out_;
  EXPECT_FALSE(fs::exists(Mill() / "tmp_WS")) << out_;
  for (const char* kept : {"results.tbl", "accum.tbl"}) {
    EXPECT_TRUE(fs::exists(info / (std::string(kept) + ".tdf"))) << kept;
  }
  for (const char* kept : {"sheds", "acts", "rds", "elev"}) EXPECT_TRUE(fs::exists(Mill() / kept)) << kept;
}

// The results and cumulative tables refuse, in any letter case and with
// the reason, the tables of what the run reads or writes: the attribute
// tables of the activity layer (as chosen and clipped) and of the
// watersheds, the run's work tables, and the results table for the
// cumulative one. The activities and watersheds stay as they were.
TEST_F(FlowMillSessions, ResultTablesRefuseTheTablesOfTheRun) {
  const auto before = Snapshot({"acts", "sheds"});
  const std::pair<std::string, std::string> cases[] = {
      {"Result_Tbl_Txt acts.pat", "Results table: \"acts.pat\" is the attribute table of the activity layer this run clipped."},
      {"Result_Tbl_Txt TMP_ACT.PAT", "Results table: \"TMP_ACT.PAT\" is the attribute table of the activity layer of this run."},
      {"Result_Tbl_Txt Sheds.pat", "Results table: \"Sheds.pat\" is the attribute table of the watershed coverage of this run."},
      {"Result_Tbl_Txt calc.TMP", "Results table: \"calc.TMP\" is a work table of the Flowshift run."},
      {"Result_Tbl_Txt acts.aat", "Results table: \"acts.aat\" is the attribute table of the activity layer this run clipped."},
      {"Accum_tbl_Text RESULTS1", "Cumulative table: \"RESULTS1\" is the results table of this run."},
  };
  std::string session = FlowPage2() + "type Flow_frm2.Yr_SimEnd_txt 2003\n";
  for (const auto& [box, why] : cases) {
    if (box.rfind("Accum", 0) == 0) session += "type Flow_frm2.Result_Tbl_Txt results1\n";
    session += "type Flow_frm2." + box + "\nanswer OK\nclick Flow_frm2.Calc_cmd\nexpect-box " + why + "\n";
  }
  ASSERT_EQ(Play(session), 0) << out_;
  EXPECT_EQ(out_.find("exists already"), std::string::npos) << out_;
  EXPECT_TRUE(Snapshot({"acts", "sheds"}) == before);
}

// Another watershed chosen after the effects were typed keeps them for the
// activity types it holds: Mill, Upper alone holds the clear cut of 2000
// (20 % over 4 years), shown again and run: 10.00 in 2000, 7.50 in 2001
// (MillSessionsTest's heading works them out); the fire is not there.
TEST_F(FlowMillSessions, AnotherWatershedKeepsTheEffectsTyped) {
  std::string session = FlowPage2();
  session = session.substr(0, session.find("click flow_frm.Continue_cmd"));
  session += Watershed("flow_frm", "Mill, Upper") +
             "click flow_frm.By_Activity\nchoose Choose_Activity_Field_frm.Act_Item_List TYPE\n"
             "click Choose_Activity_Field_frm.OK_cmd\nprint Activity_frm.MSFlexGrid1\nclick Activity_frm.OK_cmd\n"
             "click flow_frm.Continue_cmd\ntype Flow_frm2.Yr_SimBegin_txt 2000\ntype Flow_frm2.Yr_SimEnd_txt 2001\n"
             "click Flow_frm2.Calc_cmd\nclick Flow_frm2.Display_Results_Cmd\nprint Display_Results_frm.MSFlexGrid1\n";
  ASSERT_EQ(Play(session), 0) << out_;
  EXPECT_NE(out_.find("clear cut\t20\t4\n"), std::string::npos) << out_;
  EXPECT_EQ(out_.find("fire\t"), std::string::npos) << out_;
  for (const char* row : {"Mill, Upper\t2000\t0.002\t10.00\tpct\n", "Mill, Upper\t2001\t0.002\t7.50\tpct\n"}) {
    EXPECT_NE(out_.find(row), std::string::npos) << row << "\n" << out_;
  }
  // The unloaded rows keep the Comma item blank, as the table defines it.
  std::ifstream unloaded(Mill() / "results.tbl.txt");
  std::string line;
  std::getline(unloaded, line);  // the heading
  int rows = 0;
  while (std::getline(unloaded, line)) {
    ++rows;
    const std::string last = platform::rt::Trim(line.substr(line.rfind(',') + 1));
    EXPECT_TRUE(last.empty() || last == "\r") << line;
    EXPECT_NE(line.find(",pct,"), std::string::npos) << line;
  }
  EXPECT_EQ(rows, 2);
}

}  // namespace
}  // namespace tributa
