// What a run reads stays as it was, items and files too, over every model
// played on W:\mill (MillSessionSupport.h): a table joined into the working
// layer, an item the rate editor writes, a name refused before any button
// sends it, a new layer named like the workspace's INFO folder, text files
// and coverages that exist already, the work tables a run makes beside the
// user's layer, and the hillslope results named against each other.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "MillSessionSupport.h"
#include "TestTables.h"
#include "platform/rt/Text.h"
#include "platform/workspace/Table.h"
#include "platform/workspace/Workspace.h"
#include "shell/RunHold.h"

namespace tributa {
namespace {

namespace fs = std::filesystem;
namespace ws = platform::workspace;

class RunInputs : public testing::MillSessionTest {
 protected:
  // Whether W:\mill holds the path, in any letter case (the interpreter
  // finds names so).
  bool Holds(const std::string& path) const {
    fs::path at = Mill();
    for (const auto& part : fs::path(path)) {
      bool found = false;
      if (fs::is_directory(at)) {
        for (const auto& entry : fs::directory_iterator(at)) {
          if (platform::rt::LCase(entry.path().filename().string()) == platform::rt::LCase(part.string())) {
            at = entry.path();
            found = true;
            break;
          }
        }
      }
      if (!found) return false;
    }
    return true;
  }

  std::vector<std::string> Column(const std::string& cover, const char* item) const {
    const ws::Table t = ws::Coverage(Mill() / cover).ReadTable("aat");
    std::vector<std::string> values;
    const int i = t.FindItem(item);
    if (i < 0) return {std::string("(no item ") + item + ")"};
    for (std::size_t r = 0; r < t.Records().size(); ++r) values.push_back(t.Value(r, static_cast<std::size_t>(i)));
    return values;
  }

  // The hillslope wizard on every watershed of sheds to page 3, ready for
  // Calc: the fires and the harvests both from acts (YEAR, TYPE), the fires
  // weighted by the watersheds' WS_ID, the elevation grid elev, the stream
  // layer rds; the tables taken as made, the years 2000 to 2001.
  static std::string HillslopeCalc() {
    return "click frmSplash.Label7\nclick Tributa_frm.SP_Cmd\nclick frmSplash_SP.HSP_Cmd\n" + ChooseFolder("SP_frm") +
           "choose SP_frm.Cover_List3 sheds\nchoose SP_frm.WS_Item_List WS_NAME\nclick SP_frm.Continue_Cmd\n"
           "choose SP_frm2.Fire_combo acts\nchoose SP_frm2.Fire_Yr_Item_Combo YEAR\n"
           "choose SP_frm2.Fire_Sev_Item_Combo TYPE\nchoose SP_frm2.FireCFCover_List sheds\n"
           "choose SP_frm2.FireCF_Item_List WS_ID\nchoose SP_frm2.TH_Combo acts\n"
           "choose SP_frm2.TH_Yr_Item_Combo YEAR\nchoose SP_frm2.TH_Act_Item_Combo TYPE\n"
           "choose SP_frm2.THCFCover_List None\nchoose SP_frm2.Elev_Combo elev\nchoose SP_frm2.Stream_Combo rds\n"
           "click SP_frm2.Continue_Cmd\nexpect SP_frm3 visible\n"
           "click SP_frm3.Enter_Fire_SPAmounts_Cmd\nclick Enter_SP_frm.OK_Cmd\n"
           "click SP_frm3.Enter_Fire_Rec\nclick Enter_SP_rec_frm.OK_Cmd\n"
           "click SP_frm3.Enter_TH_Rec\nclick Enter_SP_rec_frm.OK_Cmd\n"
           "type SP_frm3.Yr_SimBegin_txt 2000\ntype SP_frm3.Yr_SimEnd_Txt 2001\n";
  }
};

TEST_F(RunInputs, NoRunChangesWhatItReads) {
  struct Case {
    std::string what;
    std::function<void()> setUp;       // the user's data beyond the layout
    std::string session;               // ends with the box that says why
    std::vector<std::string> kept;     // files of W:\mill that stay as they were
    std::vector<std::string> absent;   // nor are these made
    std::function<void()> check;       // the items of the working layer
  };
  const std::vector<Case> cases = {
      {"a new layer named like the INFO folder, refused before the clip",
       nullptr,
       RoadPage1() + AllSheds() +
           "type SPRE_frm.NewCov_txt INFO\nclick SPRE_frm.PNW_Option\nanswer OK\nclick SPRE_frm.Calc_Cmd\n"
           "expect-box New layer: \"INFO\" is the folder of the data directory's INFO tables; no layer can take "
           "its name.\n",
       {"sheds", "rds"},
       {"tmp_act", "tmp_ws"},
       nullptr},
      {"a look-up table holding the summary field",
       [this] {
         ws::Table lut;
         lut.AddItem(ws::Item{"CLASS", 10, 10, 'C', 0});
         lut.AddItem(ws::Item{"SED", 4, 10, 'F', 2});
         lut.AddItem(ws::Item{"WS_NAME", 16, 16, 'C', 0});
         for (const char* cls : {"Rd.12Axy", "Ruta B"}) {
           const std::size_t r = lut.AddRecord();
           lut.SetValue(r, 0, cls);
           lut.SetNumber(r, 1, 2.5);
           lut.SetValue(r, 2, "zzz");
         }
         varnell::testing::WriteTable(ws::Workspace(Mill()), "lut", lut);
       },
       RoadModelPage(AllSheds(), "rdsl", "Var_LUT_Option") +
           "choose SPRE_Var_LUT_frm.Table_list lut\nchoose SPRE_Var_LUT_frm.Table_item_list CLASS\n"
           "choose SPRE_Var_LUT_frm.Table_SPRate_List SED\nchoose SPRE_Var_LUT_frm.Cover_item_list CLASS\n"
           "choose SPRE_Var_LUT_frm.Sum_Item_List WS_NAME\ntype SPRE_Var_LUT_frm.SPfixed_txt wssum\n"
           "answer OK\nclick SPRE_Var_LUT_frm.Calc_Cmd\n"
           "expect-box The look-up table has the item WS_NAME, which is the summary field of this run: rename it "
           "in lut to join the table.\n",
       {"info/lut.tdf", "rds", "sheds"},
       {"info/wssum.tdf", "wssum.txt"},
       [this] {
         // Road 1 crosses the three watersheds, road 2 lies in the first.
         std::vector<std::string> names = Column("rdsl", "WS_NAME");
         std::sort(names.begin(), names.end());
         EXPECT_EQ(names, (std::vector<std::string>{"Mill, Upper", "Mill, Upper", "Rd Fork", "Élan Creek"}));
         EXPECT_EQ(Column("rdsl", "SED"), std::vector<std::string>{"(no item SED)"});
       }},
      {"a class field named like the rate item the editor writes",
       [] {
         auto vmac = platform::interp::MakeEngine("vmac");
         for (const char* line : {"w W:\\mill", "additem rds.aat rds.aat RDS_RATE 8 8 c",
                                  "tables; sel rds.aat; calc RDS_RATE = 'gravel'; q"}) {
           ASSERT_EQ(vmac->Execute(line).severity, 0) << line;
         }
       },
       RoadModelPage("", "rdsv", "Var_Option") +
           "answer OK\nchoose SPRE_Var_frm.Item_List RDS_RATE\n"
           "expect-box Rate class field: \"RDS_RATE\" is the rate field of this run, which the rate editor writes "
           "the rates into: choose another class field, or rename that item.\n"
           "expect SPRE_Assign_VarRates_frm unloaded\n",
       {"rds"},
       {"SPVar.txt"},
       [this] { EXPECT_EQ(Column("rdsv", "RDS_RATE"), (std::vector<std::string>{"gravel", "gravel"})); }},
      {"Flowshift's results name refused by Calculate, then by Display",
       nullptr,
       FlowPage2() +
           "type Flow_frm2.Result_Tbl_Txt acts.pat\nanswer OK\nclick Flow_frm2.Calc_cmd\n"
           "expect-box Results table: \"acts.pat\" is the attribute table of the activity layer this run clipped.\n"
           "answer OK\nclick Flow_frm2.Display_Results_Cmd\n"
           "expect-box Results table: \"acts.pat\" is the attribute table of the activity layer this run clipped.\n"
           "expect Display_Results_frm unloaded\n",
       {"acts", "sheds"},
       {"acts.pat.txt", "accum.tbl.txt"},
       nullptr},
      {"Flowshift's results file that exists already",
       [this] { std::ofstream(Mill() / "results.tbl.txt") << "my notes\r\n"; },
       FlowPage2() +
           "type Flow_frm2.Yr_SimEnd_txt 2001\nanswer No\nclick Flow_frm2.Calc_cmd\n"
           "expect-box The file W:\\mill\\results.tbl.txt exists already.\n",
       {"results.tbl.txt", "acts"},
       {"info/results.tbl.tdf"},
       nullptr},
      {"a road summary's text file that exists already",
       [this] { std::ofstream(Mill() / "sedtbl.txt") << "my notes\r\n"; },
       RoadModelPage("", "rdsf", "Fixed_Option") +
           "type SPRE_Fixed_frm.Text2 1\ntype SPRE_Fixed_frm.Text3 sed\nchoose SPRE_Fixed_frm.Item_list CLASS\n"
           "answer No\nclick SPRE_Fixed_frm.Calc_Cmd\nexpect-box The file W:\\mill\\sedtbl.txt exists already.\n"
           "expect SPRE_Fixed_frm visible\n",
       {"sedtbl.txt", "rds"},
       {"info/sedtbl.tdf"},
       [this] { EXPECT_EQ(Column("rdsf", "sed"), std::vector<std::string>{"(no item sed)"}); }},
      {"Eldorado's work tables beside the road layer",
       nullptr,
       RoadModelPage(AllSheds(), "rdse", "SPRE_ENF_Option") +
           "choose SPRE_frm2.Grid_List elev\nclick SPRE_frm2.Calc_Grad_Cmd\nclick SPRE_frm2.Calc_Cmd\n"
           "type SPRE_ENF_frm.SE_Txt 1000\nanswer OK\nclick SPRE_ENF_frm.Calc_Cmd\n"
           "expect-box processed here is: 2\nclick SPRE_Display_SN_Results.Close_cmd\n",
       {"sheds"},
       {"rds/stat.tdf", "rds/wsstat.tdf"},
       nullptr},
      {"hillslope result names against each other: the combined result's, which the run always makes, and the "
       "other kind's",
       nullptr,
       HillslopeCalc() +
           "type SP_frm3.Fire_Result_Txt hillsp\nanswer OK\nclick SP_frm3.Calc_Cmd\n"
           "expect-box Fire result name: \"hillsp\" is the combined result name of this run.\n"
           "type SP_frm3.Fire_Result_Txt FireSP\ntype SP_frm3.TH_Result_txt HILLSP\nanswer OK\n"
           "click SP_frm3.Calc_Cmd\nexpect-box Harvest result name: \"HILLSP\" is the combined result name of this run.\n"
           "type SP_frm3.TH_Result_txt firesp\nanswer OK\nclick SP_frm3.Calc_Cmd\n"
           "expect-box Harvest result name: \"firesp\" is the fire result name of this run.\n",
       {"acts", "sheds", "rds", "elev"},
       {"hillsp", "firesp", "parameter_file.txt"},
       nullptr},
      // A coverage of the divided streams' name, in another letter case, is
      // a person's: the division makes its own under a name of the run's.
      {"the stream division's coverage that exists already",
       [this] { fs::copy(Mill() / "rds", Mill() / "TMP_STR40", fs::copy_options::recursive); },
       HillslopeCalc() +
           "answer OK\nclick SP_frm3.Calc_Cmd\nexpect-box scripts are not installed\nclick SP_frm3.Cancel_cmd\n"
           "click frmSplash_SP.SD_cmd\nclick Nav_workspace_frm.OK_cmd\ntype frmSplash_sed.length_text 40\n"
           "answer OK\nclick frmSplash_sed.DivideStreams_Cmd\n"
           "expect-box Stream layer arcs are shortened to 40m\n",
       {"TMP_STR40", "rds"},
       {},
       [this] { EXPECT_TRUE(fs::exists(Mill() / "tmp_str40_1")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.setUp) c.setUp();
    const auto before = Snapshot(c.kept);
    ASSERT_EQ(Play(c.session), 0) << out_;
    EXPECT_EQ(out_.find("Severity"), std::string::npos) << out_;
    EXPECT_EQ(Snapshot(c.kept), before);
    for (const std::string& path : c.absent) EXPECT_FALSE(Holds(path)) << path;
    if (c.check) c.check();
  }
}

// Values holding an apostrophe work as values with blanks and commas do, in
// every model: the watershed "Élan Creek" (x 100..300) renamed "O'Brien Cr",
// the activity type "fire" renamed "Bob's fire", the road class "Ruta B"
// renamed "O'Hara Rd".
//   The road wizard clips road 1 to O'Brien Cr's 200 m.
//   Flowshift, effects typed on every watershed (the types in order: Bob's
//   fire 20 % over 4 years, clear cut 40 % over 2), then O'Brien Cr chosen:
//   the fire's effects are kept, and it covers 6,000 of 20,000 m2: 0.3 x 20
//   = 6.00 in 2001, three quarters of it, 4.50, in 2002.
//   Variable rate, width 3: O'Hara Rd (road 2, 80 m) at 0.5 kg/m2: 120 kg;
//   Rd.12Axy (road 1, 600 m) at 2 kg/m2: 3600 kg.
TEST_F(RunInputs, ValuesWithAnApostropheAreQuotedForTheCommands) {
  auto vmac = platform::interp::MakeEngine("vmac");
  for (const char* line : {"w W:\\mill", "tables; sel sheds.pat; resel WS_ID = 2; calc WS_NAME = \"O'Brien Cr\"; q",
                           "tables; sel acts.pat; resel TYPE = 'fire'; calc TYPE = \"Bob's fire\"; q",
                           "tables; sel rds.aat; resel CLASS = 'Ruta B'; calc CLASS = \"O'Hara Rd\"; q"})
    ASSERT_EQ(vmac->Execute(line).severity, 0) << line;
  std::string flow = FlowPage2();
  flow = flow.substr(0, flow.find("click flow_frm.Continue_cmd"));
  const std::string rates = "SPRE_Assign_VarRates_frm";
  const std::pair<std::string, std::vector<std::string>> runs[] = {
      {RoadModelPage(Watershed("SPRE_frm", "O'Brien Cr"), "rdso", "Fixed_Option") +
           "expect-box Finished Reselecting Watershed: O'Brien Cr\n",
       {"Finished Reselecting Watershed: O'Brien Cr\nLength of roads (km): 0.2"}},
      {flow + Watershed("flow_frm", "O'Brien Cr") +
           "click flow_frm.By_Activity\n"
           "choose Choose_Activity_Field_frm.Act_Item_List TYPE\nclick Choose_Activity_Field_frm.OK_cmd\n"
           "print Activity_frm.MSFlexGrid1\nclick Activity_frm.OK_cmd\nclick flow_frm.Continue_cmd\n"
           "type Flow_frm2.Yr_SimBegin_txt 2000\ntype Flow_frm2.Yr_SimEnd_txt 2002\nclick Flow_frm2.Calc_cmd\n"
           "click Flow_frm2.Display_Results_Cmd\nprint Display_Results_frm.MSFlexGrid1\n",
       {"Activity_frm.MSFlexGrid1:\nActivity Type\tPercent Change in Flow\tYears to Hydrologic Recovery\n"
        "Bob's fire\t20\t4\n",
        "O'Brien Cr\t2001\t0.002\t6.00\tpct\nO'Brien Cr\t2002\t0.002\t4.50\tpct\n"}},
      {RoadModelPage("", "rdsv", "Var_Option") +
           "choose SPRE_Var_frm.Item_List CLASS\n"
           "click SPRE_Var_frm.Assign_VarSPRE_Cmd\ncell " +
           rates + ".MSFlexGrid1 1 1 0.5\nkey " + rates + ".In_Textbox Enter\ntype " + rates + ".In_Textbox 2\nkey " +
           rates + ".In_Textbox Enter\nclick " + rates +
           ".OK_cmd\nchoose SPRE_Var_frm.Sum_Item_List CLASS\nclick SPRE_Var_frm.Calculate_cmd\n"
           "print SPRE_Display_frm.MSFlexGrid1\nclick SPRE_Display_frm.Close_cmd\n",
       {"O'Hara Rd\t80\t120.00\nRd.12Axy\t600\t3600.00\n"}},
  };
  // A refused value's box, which no line answers, stops the run.
  for (const auto& [session, shown] : runs) {
    ASSERT_EQ(Play(session), 0) << out_;
    for (const std::string& text : shown) EXPECT_NE(out_.find(text), std::string::npos) << text << "\n" << out_;
    EXPECT_EQ(out_.find("Severity"), std::string::npos) << out_;
  }
}

// Two programs run Flowshift in one folder at once: the second waits at the
// data-directory dialog until the first has ended, and both give the whole
// results (MillSessionsTest.cpp of Flowshift works them out: Mill, Upper
// 10.00 % in 2000 and 7.50 % in 2001, Élan Creek 12.00 % in 2001). The two
// meet (VARNELL_RUN_BARRIER): the first to hold the folder goes on only once
// the second has asked for it, so their runs would overlap without the hold.
TEST_F(RunInputs, TwoRunsInOneFolderTakeTurns) {
  // Each run its own results table: only the work datasets are shared.
  for (int n : {1, 2}) {
    std::ofstream(dir_ / ("flow" + std::to_string(n) + ".session"))
        << FlowPage2() << "type Flow_frm2.Yr_SimEnd_txt 2001\ntype Flow_frm2.Result_Tbl_Txt run" << n
        << ".tbl\nclick Flow_frm2.Calc_cmd\nclick Flow_frm2.Display_Results_Cmd\n"
           "print Display_Results_frm.MSFlexGrid1\nclick Display_Results_frm.Cancel_Cmd\n"
           "click Flow_frm2.Cancel_cmd\nclick Tributa_frm.Quit_Cmd\n";
  }
  const auto run = [this](int n) {
    const std::string out = (dir_ / ("out" + std::to_string(n) + ".txt")).string();
    return "(cd '" + (dir_ / "start").string() +
           "' && DISPLAY= WAYLAND_DISPLAY= VARNELL_RUN_WAIT=600 VARNELL_RUN_BARRIER='" + (dir_ / "meet").string() +
           "' VARNELL_REGISTRY='" + (dir_ / "registry.txt").string() +
           "' VARNELL_ENGINE=vmac VARNELL_DRIVES='W=" + dir_.string() + "' '" +
           (fs::path(VARNELL_BIN_DIR) / "tributa").string() + "' --play '" +
           (dir_ / ("flow" + std::to_string(n) + ".session")).string() + "' >'" + out + "' 2>&1; echo $? >'" + out +
           ".status')";
  };
  // The registry gets the interpreter server on the first run: once here,
  // so that the two runs find it there.
  ASSERT_EQ(Play("click frmSplash.Label7\nclick Tributa_frm.Quit_Cmd\n"), 0) << out_;
  ASSERT_EQ(std::system((run(1) + " & " + run(2) + " & wait").c_str()), 0);
  for (int n : {1, 2}) {
    std::ifstream status(dir_ / ("out" + std::to_string(n) + ".txt.status"));
    std::ifstream in(dir_ / ("out" + std::to_string(n) + ".txt"));
    std::stringstream out;
    out << in.rdbuf();
    int code = -1;
    status >> code;
    EXPECT_EQ(code, 0) << out.str();
    for (const char* row : {"Mill, Upper\t2000\t0.002\t10.00\tpct\n", "Mill, Upper\t2001\t0.002\t7.50\tpct\n",
                            "Élan Creek\t2001\t0.002\t12.00\tpct\n"}) {
      EXPECT_NE(out.str().find(row), std::string::npos) << row << "\n" << out.str();
    }
    EXPECT_EQ(out.str().find("Severity"), std::string::npos) << out.str();
  }
}

// While another program holds the folder, the data-directory dialog says
// so (at once with no wait) and stays open; no data directory is taken.
TEST_F(RunInputs, AFolderHeldByAnotherRunIsRefusedWithABox) {
  const std::string hold = RunHoldFile("W:\\mill");
  ASSERT_FALSE(hold.empty());
  std::filesystem::create_directories(std::filesystem::path(hold).parent_path());
  const int fd = ::open(hold.c_str(), O_RDWR | O_CREAT, 0666);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  const int status = Play(
      "click frmSplash.Label7\nclick Tributa_frm.SP_Cmd\nclick frmSplash_SP.SPRE_Cmd\nclick SPRE_frm.Nav_cmd\n"
      "choose Nav_workspace_frm.Drive1 w:\nchoose Nav_workspace_frm.Dir1 ..\nchoose Nav_workspace_frm.Dir1 mill\n"
      "answer OK\nclick Nav_workspace_frm.OK_cmd\n"
      "expect-box Another run of Tributa is using the folder \n"
      "expect Nav_workspace_frm visible\n",
      "VARNELL_RUN_WAIT=0");
  ::close(fd);
  ASSERT_EQ(status, 0) << out_;
  EXPECT_NE(out_.find("mill. The models' work datasets have fixed names"), std::string::npos) << out_;
  EXPECT_EQ(out_.find("rds"), std::string::npos) << out_;  // no list was filled
}

// The hold is taken in the lock folder every program uses, by its rules
// (docs/settings.md): a default folder that is a link into a folder open
// to everyone gets nothing (the run goes on without a hold), and a
// relative XDG_RUNTIME_DIR is no runtime folder: the temporary folder's
// default holds it, and nothing is made in the current directory.
TEST_F(RunInputs, TheHoldKeepsTheLockFolderRules) {
  const fs::path open = dir_ / "open";
  fs::create_directories(open);
  ASSERT_EQ(::chmod(open.c_str(), 01777), 0);
  fs::create_directories(dir_ / "run");
  fs::create_directory_symlink(open, dir_ / "run" / "varnell-locks");
  fs::create_directories(dir_ / "tmp");
  const std::string session = "click frmSplash.Label7\nclick Tributa_frm.SP_Cmd\nclick frmSplash_SP.SPRE_Cmd\n" +
                              ChooseFolder("SPRE_frm") + "expect SPRE_frm visible\n";
  const std::string settings = "VARNELL_LOCKS= TMPDIR='" + (dir_ / "tmp").string() + "' XDG_RUNTIME_DIR=";
  ASSERT_EQ(Play(session, settings + "'" + (dir_ / "run").string() + "'"), 0) << out_;
  EXPECT_TRUE(fs::is_empty(open));
  EXPECT_FALSE(fs::exists(dir_ / "tmp" / ("varnell-locks-" + std::to_string(::geteuid()))));

  ASSERT_EQ(Play(session, settings + "run"), 0) << out_;
  EXPECT_FALSE(fs::exists(dir_ / "start" / "run"));
  const fs::path locks = dir_ / "tmp" / ("varnell-locks-" + std::to_string(::geteuid()));
  ASSERT_TRUE(fs::is_directory(locks));
  EXPECT_EQ(fs::status(locks).permissions(), fs::perms::owner_all);
  EXPECT_FALSE(fs::is_empty(locks));  // the hold's file
  EXPECT_TRUE(fs::is_empty(open));
}

}  // namespace
}  // namespace tributa
