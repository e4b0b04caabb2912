// A run changes, replaces or deletes only what it made itself, or what the
// user named and confirmed: played through tributa --play on W:\mill
// (MillSessionSupport.h) as a person runs it. Every number is worked out
// here from the layout.
//
// W:\mill: watersheds x 0..100 "Mill, Upper", 100..300 "Élan Creek",
// 300..600 "Rd Fork"; road 1 along y = 50 from x 0 to 600 (CLASS
// "Rd.12Axy"), road 2 along x = 50 (80 m, CLASS "Ruta B"), both in rds.

#include <map>

#include "MillSessionSupport.h"
#include "TestTables.h"
#include "platform/interp/Engine.h"
#include "platform/rt/Text.h"
#include "platform/workspace/Table.h"
#include "platform/workspace/Workspace.h"

namespace tributa {
namespace {

namespace fs = std::filesystem;
namespace ws = platform::workspace;

class RunOwnsSessions : public testing::MillSessionTest {
 protected:
  // A copy of rds with an item of its own, every arc holding `value`.
  void RoadsWith(const std::string& layer, const std::string& item, const std::string& definition,
                 const std::string& value) {
    Run({"w W:\\mill", "copy rds " + layer, "additem " + layer + ".aat " + layer + ".aat " + item + " " + definition,
         "tables; sel " + layer + ".aat; calc " + item + " = " + value + "; q"});
  }
  std::vector<std::string> Column(const std::string& cover, const char* kind, const char* item) const {
    const ws::Table t = ws::Coverage(Mill() / cover).ReadTable(kind);
    std::vector<std::string> values;
    const int i = t.FindItem(item);
    if (i < 0) return {std::string("(no item ") + item + ")"};
    for (std::size_t r = 0; r < t.Records().size(); ++r) values.push_back(t.Value(r, static_cast<std::size_t>(i)));
    return values;
  }
  // Page 1 of the road wizard on `roads` after `watershed`, copied to
  // `layer` for `model`; the length box is answered.
  std::string Continue(const std::string& roads, const std::string& watershed, const std::string& layer,
                       const std::string& model) {
    return "choose SPRE_frm.Cover_List " + roads + "\n" + watershed + "type SPRE_frm.NewCov_txt " + layer +
           "\nclick SPRE_frm." + model + "\nanswer OK\nclick SPRE_frm.Calc_Cmd\n";
  }
  static std::string Gradients() {
    return "choose SPRE_frm2.Grid_List elev\nclick SPRE_frm2.Calc_Grad_Cmd\nclick SPRE_frm2.Calc_Cmd\n";
  }
  // The files of `datasets` as `before` holds them, byte for byte.
  void ExpectKept(const std::map<std::string, std::string>& before, const std::vector<std::string>& datasets) {
    const auto after = Snapshot(datasets);
    std::size_t files = 0;
    for (const auto& [file, content] : before) {
      bool of = false;
      for (const std::string& dataset : datasets) of = of || file == dataset || file.rfind(dataset + "/", 0) == 0;
      if (!of) continue;
      ++files;
      const auto now = after.find(file);
      EXPECT_TRUE(now != after.end() && now->second == content) << file << " changed";
    }
    EXPECT_EQ(after.size(), files);
  }
};

// ---------------------------------------------------------------- carried items

// The clip to the watershed gives the layer the watershed's items; a layer
// holding an item of one of the names the runs read as the watershed's
// would keep its own values (one row "mine" for every watershed). Every
// road model and Flowshift clip through the one step, which refuses such a
// layer before anything is made, naming the item; the layer is kept byte
// for byte and no layer of the run is made.
TEST_F(RunOwnsSessions, ALayerHoldingAWatershedItemIsRefusedBeforeTheClip) {
  RoadsWith("rdsw", "WS_NAME", "10 10 c", "'mine'");
  RoadsWith("rdsa", "AREA_WS", "4 12 f 3", "5");
  RoadsWith("rdsi", "TMP_WS-ID", "4 5 b", "9");
  Run({"w W:\\mill", "copy acts actw", "additem actw.pat actw.pat WS_NAME 16 16 c",
       "tables; sel actw.pat; calc WS_NAME = 'mine'; q"});
  const std::vector<std::string> mine = {"rdsw", "rdsa", "rdsi", "actw", "sheds"};
  const auto before = Snapshot(mine);
  struct Case {
    const char* layer;
    const char* model;
    const char* item;
    const char* role;
  };
  const Case cases[] = {
      {"rdsw", "Fixed_Option", "WS_NAME", "WS_NAME is the watershed field of sheds"},
      {"rdsw", "SPRE_ENF_Option", "WS_NAME", "WS_NAME is the watershed field of sheds"},
      {"rdsa", "PNW_Option", "AREA_WS", "area_WS is the item the clip gives each watershed's area in"},
      {"rdsi", "Var_Option", "TMP_WS-ID", "tmp_WS-ID is an item the clip gives each watershed's number in"},
      {"rdsi", "Var_LUT_Option", "TMP_WS-ID", "tmp_WS-ID is an item the clip gives each watershed's number in"},
  };
  std::string session = RoadPage1();
  for (const Case& c : cases) {
    session += Continue(c.layer, AllSheds(), "rdsout", c.model) + "expect-box The layer " + c.layer +
               " has an item " + c.item + " of its own, and " + c.role +
               ": the clip to the watershed would keep the layer's values and lose the watershed's.\n";
  }
  ASSERT_EQ(Play(session), 0) << out_;
  EXPECT_EQ(out_.find("Length of roads"), std::string::npos) << out_;
  EXPECT_FALSE(fs::exists(Mill() / "rdsout"));
  EXPECT_FALSE(fs::exists(Mill() / "tmp_ACT"));

  // Flowshift: the chooser stays open for another choice.
  ASSERT_EQ(Play("click frmSplash.Label7\nclick Tributa_frm.Flow_Cmd\nclick frmSplash_flow.Continue_Cmd\n" +
                 ChooseFolder("flow_frm") + "choose flow_frm.Cover_List actw\nchoose flow_frm.Item_List YEAR\n" +
                 "answer OK\n" + Watershed("flow_frm") +
                 "expect-box The layer actw has an item WS_NAME of its own, and WS_NAME is the watershed field of "
                 "sheds\nexpect Choose_WS_frm visible\nclick Choose_WS_frm.Cancel_cmd\n"),
            0)
      << out_;
  EXPECT_FALSE(fs::exists(Mill() / "tmp_ACT"));
  ExpectKept(before, mine);
}

// A layer holding items named like the watershed coverage's own ("SHEDS#",
// "SHEDS-ID") is clipped: the clip names the watershed's anew (tmp_WS#), so
// the runs read the watershed's values and the layer's items come through
// as they are. Fixed rate 1 kg/m2, width 3, by WS_NAME: Mill, Upper 100 m
// of road 1 and 80 m of road 2: 180 m, 540 kg; Élan Creek 200 m, 600 kg;
// Rd Fork 300 m, 900 kg. Eldorado (SE 1000, width 3, graded 1; gradient 0.1
// along road 1, 0 along road 2): SP = 350 + 9.9 x G x L, Mill, Upper 449 +
// 350 = 799, Élan Creek 548, Rd Fork 647.
TEST_F(RunOwnsSessions, TheWatershedsValuesAreTheOnesUsedBesideTheLayersOwn) {
  RoadsWith("rdss", "SHEDS-ID", "4 5 b", "7");
  Run({"w W:\\mill", "additem rdss.aat rdss.aat SHEDS# 4 5 b", "tables; sel rdss.aat; calc SHEDS# = 8; q"});
  ASSERT_EQ(Play(RoadPage1() + Continue("rdss", AllSheds(), "rdsf", "Fixed_Option") +
                 "type SPRE_Fixed_frm.Text2 1\nchoose SPRE_Fixed_frm.Item_list WS_NAME\n"
                 "click SPRE_Fixed_frm.Calc_Cmd\nprint SPRE_Display_frm.MSFlexGrid1\n"
                 "click SPRE_Display_frm.Close_cmd\n"),
            0)
      << out_;
  for (const char* row : {"Mill, Upper\t180\t540", "Élan Creek\t200\t600", "Rd Fork\t300\t900"})
    EXPECT_NE(out_.find(row), std::string::npos) << row << "\n" << out_;
  EXPECT_EQ(Column("rdsf", "aat", "SHEDS-ID"), (std::vector<std::string>{"7", "7", "7", "7"}));
  EXPECT_EQ(Column("rdsf", "aat", "SHEDS#"), (std::vector<std::string>{"8", "8", "8", "8"}));

  ASSERT_EQ(Play(RoadPage1() + Continue("rdss", AllSheds(), "rdse", "SPRE_ENF_Option") + Gradients() +
                 "type SPRE_ENF_frm.SE_Txt 1000\nanswer OK\nclick SPRE_ENF_frm.Calc_Cmd\n"
                 "print SPRE_Display_SN_Results.MSFlexGrid1\nclick SPRE_Display_SN_Results.Close_cmd\n"),
            0)
      << out_;
  for (const char* row : {"Mill, Upper\t799\n", "Élan Creek\t548\n", "Rd Fork\t647\n"})
    EXPECT_NE(out_.find(row), std::string::npos) << row << "\n" << out_;
}

// Flowshift on activities holding SHEDS-ID: the rows per watershed and year
// as the clip gives them the watershed's names (clear cut of 2000 on 5,000
// of Mill, Upper's 10,000 m2, 20 % over 4 years: 10.00, 7.50; the fire of
// 2001 on 6,000 of Élan Creek's 20,000 m2, 40 % over 2 years: 12.00).
TEST_F(RunOwnsSessions, FlowshiftReadsTheWatershedsValuesBesideTheLayersOwn) {
  fs::copy(Mill(), dir_ / "mill2", fs::copy_options::recursive);
  Run({"w W:\\mill2", "additem acts.pat acts.pat SHEDS-ID 4 5 b", "tables; sel acts.pat; calc SHEDS-ID = 7; q"});
  ASSERT_EQ(Play(FlowPage2("mill2") +
                 "type Flow_frm2.Yr_SimEnd_txt 2001\nclick Flow_frm2.Calc_cmd\nclick Flow_frm2.Display_Results_Cmd\n"
                 "print Display_Results_frm.MSFlexGrid1\nclick Display_Results_frm.Cancel_Cmd\n"),
            0)
      << out_;
  EXPECT_NE(out_.find("Mill, Upper\t2000\t0.002\t10.00\tpct\nMill, Upper\t2001\t0.002\t7.50\tpct\n"
                      "Élan Creek\t2001\t0.002\t12.00\tpct\n"),
            std::string::npos)
      << out_;
}

// ---------------------------------------------------------------- names the run derives

// Every name a road run derives — the new layer, the statistics and
// summary tables, the items it writes, the work files and the shortening's
// work layer — met in a data directory that already holds one of that name
// which the run did not make: the run asks first, and No leaves the data
// directory byte for byte as it was. A work dataset's name (the road
// length's table, Eldorado's tables by watershed, the shortened roads) is
// not asked for: the run takes a name of its own beside the person's.
TEST_F(RunOwnsSessions, EveryDerivedNameOfAnotherIsAskedFirst) {
  // The user's own data under the names the runs derive.
  for (const char* file : {"unload.txt", "gen_rds_ws.txt", "ungen_rds_ws.txt", "spre_join_file.txt", "SPVar.txt",
                           "SPVarRates.txt", "spclass.txt"}) {
    std::ofstream(Mill() / file) << "mine\r\n";
  }
  RoadsWith("rdsn", "sn_sp", "4 14 f 5", "5");
  RoadsWith("newroads", "new_rate", "4 10 f 5", "9.9");
  RoadsWith("rdsg", "GRADED", "4 5 b", "1");
  // A table "<layer>.stat" lies in the layer's folder, beside its own.
  Run({"w W:\\mill", "copy rds rdst", "copy rds rdsw", "copyinfo sheds.pat rdst.stat",
       "copyinfo sheds.pat rdsw.wsstat", "copyinfo sheds.pat SPfixedtbl", "copy acts tmp"});
  {
    ws::Table lut;
    lut.AddItem(ws::Item{"CLASS", 10, 10, 'C', 0});
    lut.AddItem(ws::Item{"SED", 4, 10, 'F', 2});
    lut.AddItem(ws::Item{"GRADED", 4, 5, 'B', 0});
    for (const char* cls : {"Rd.12Axy", "Ruta B"}) {
      const std::size_t r = lut.AddRecord();
      lut.SetValue(r, 0, cls);
      lut.SetNumber(r, 1, 2.5);
      lut.SetNumber(r, 2, 7);
    }
    varnell::testing::WriteTable(ws::Workspace(Mill()), "lut", lut);
  }
  const auto before = Snapshot({"unload.txt", "gen_rds_ws.txt", "ungen_rds_ws.txt", "spre_join_file.txt", "SPVar.txt",
                                "SPVarRates.txt", "spclass.txt", "info/SPfixedtbl.tdf", "info/lut.tdf", "tmp", "acts",
                                "rds", "rdst", "rdsw", "rdsn", "newroads", "rdsg", "sheds"});
  const std::string no = "answer No\n";
  struct Step {
    const char* what;
    std::string session;
    std::vector<std::string> kept;  // what the step was told to keep, as it was before
  };
  const std::vector<Step> steps = {
      {"a new layer named like a coverage, the road length's table",
       RoadPage1() + "choose SPRE_frm.Cover_List rdst\ntype SPRE_frm.NewCov_txt acts\nclick SPRE_frm.Fixed_Option\n" +
           no +
           "click SPRE_frm.Calc_Cmd\nexpect-box The layer acts exists already in W:\\mill. This run copies the road "
           "layer into it: replace it?\n" +
           // The road length's work table takes a name of the run's own.
           "type SPRE_frm.NewCov_txt rdsx\nanswer OK\n"
           "click SPRE_frm.Calc_Cmd\nexpect-box Length of roads (km): 0.7\n",
       {"acts", "rdst"}},
      {"Eldorado's table of every watershed",
       RoadPage1() + Continue("rdsw", AllSheds(), "rdse1", "SPRE_ENF_Option") + Gradients() +
           "type SPRE_ENF_frm.SE_Txt 1000\nanswer OK\n"
           "click SPRE_ENF_frm.Calc_Cmd\nexpect-box Road sediment production calculations are complete.\n"
           "click SPRE_Display_SN_Results.Close_cmd\n",
       {"rdsw"}},
      {"Eldorado's items",
       RoadPage1() + Continue("rdsn", "", "rdse", "SPRE_ENF_Option") + Gradients() +
           "type SPRE_ENF_frm.SE_Txt 1000\n" + no +
           "click SPRE_ENF_frm.Calc_Cmd\nexpect-box The layer rdse has an item sn_sp of its own, copied from the "
           "road layer. This run writes the sediment production into it: replace it?\n",
       {"rdsn"}},
      {"the shortening's work files and layer",
       RoadPage1() + Continue("rds", "", "rdsp", "PNW_Option") + no +
           "click SPRE_frm2.Densifyarc_Cmd\nexpect-box The files W:\\mill\\ungen_rds_ws.txt, W:\\mill\\gen_rds_ws.txt, "
           "W:\\mill\\spre_join_file.txt and W:\\mill\\unload.txt exist already.\n" +
           "answer Yes\nclick SPRE_frm2.Densifyarc_Cmd\n",
       {"tmp"}},
      {"the fixed rate's summary table",
       RoadPage1() + Continue("rds", "", "rdsf", "Fixed_Option") +
           "type SPRE_Fixed_frm.Text2 1\nchoose SPRE_Fixed_frm.Item_list CLASS\n" + no +
           "click SPRE_Fixed_frm.Calc_Cmd\nexpect-box The INFO table SPfixedtbl exists already in W:\\mill.\n",
       {"info/SPfixedtbl.tdf"}},
      {"the variable rate's listing and rates files",
       RoadPage1() + Continue("rds", "", "rdsv", "Var_Option") + "choose SPRE_Var_frm.Item_List CLASS\n" + no +
           "click SPRE_Var_frm.Assign_VarSPRE_Cmd\nexpect-box The files W:\\mill\\SPVar.txt and "
           "W:\\mill\\SPVarRates.txt exist already.\n",
       {"SPVar.txt", "SPVarRates.txt"}},
      {"the variable rate's class lengths file",
       RoadPage1() + Continue("rds", "", "rdsv2", "Var_Option") + "choose SPRE_Var_frm.Item_List CLASS\n" +
           "answer Yes\nclick SPRE_Var_frm.Assign_VarSPRE_Cmd\nclick SPRE_Assign_VarRates_frm.OK_cmd\n" + no +
           "click SPRE_Var_frm.Calculate_cmd\nexpect-box The file W:\\mill\\spclass.txt exists already.\n",
       {"spclass.txt"}},
      {"the variable rate's rate item",
       RoadPage1() + Continue("newroads", "", "newroads2", "Var_Option") + "choose SPRE_Var_frm.Item_List CLASS\n" +
           "answer Yes\n" + no +
           "click SPRE_Var_frm.Assign_VarSPRE_Cmd\nexpect-box The layer newroads2 has an item new_rate of its own, "
           "copied from the road layer. This run writes the rates you give into it: replace it?\n",
       {"newroads"}},
      {"the look-up table's items",
       RoadPage1() + Continue("rdsg", "", "rdsl", "Var_LUT_Option") +
           "choose SPRE_Var_LUT_frm.Table_list lut\nchoose SPRE_Var_LUT_frm.Table_item_list CLASS\n"
           "choose SPRE_Var_LUT_frm.Table_SPRate_List SED\nchoose SPRE_Var_LUT_frm.Cover_item_list CLASS\n"
           "type SPRE_Var_LUT_frm.SPfixed_txt lutsum\n" + "answer Yes\n" + no +
           "click SPRE_Var_LUT_frm.Calc_Cmd\nexpect-box The layer rdsl has an item GRADED of its own, copied from "
           "the road layer. The join of the look-up table lut replaces the layer's values with the table's: replace "
           "it?\n",
       {"rdsg", "info/lut.tdf"}},
  };
  for (const Step& step : steps) {
    ASSERT_EQ(Play(step.session), 0) << step.what << "\n" << out_;
    EXPECT_EQ(out_.find("Severity"), std::string::npos) << step.what << "\n" << out_;
    SCOPED_TRACE(step.what);
    ExpectKept(before, step.kept);
  }
  ExpectKept(before, {"rds", "sheds"});
  // The copies the runs made keep the values they were copied with.
  EXPECT_EQ(Column("newroads2", "aat", "new_rate"), (std::vector<std::string>{"9.90000", "9.90000"}));
  EXPECT_EQ(Column("rdsl", "aat", "GRADED"), (std::vector<std::string>{"1", "1"}));
  EXPECT_EQ(Column("rdse", "aat", "sn_sp"), (std::vector<std::string>{"5.00000", "5.00000"}));
}

// Names are compared as the engine compares them, every letter folded: an
// SP field "ärt" beside the summary field "ÄRT" is that field, refused, and
// the run's drop of its SP field never reaches it.
TEST_F(RunOwnsSessions, NamesAreComparedByTheEnginesFold) {
  RoadsWith("rdsu", "ÄRT", "10 10 c", "'x'");
  ASSERT_EQ(Play(RoadPage1() + Continue("rdsu", "", "rdsu2", "PNW_Option") + Gradients() +
                 "choose SPRE_PNW_frm.Sum_item_List ÄRT\ntype SPRE_PNW_frm.PNW_item_txt ärt\nanswer OK\n"
                 "click SPRE_PNW_frm.Calc_cmd\nexpect-box SP field: \"ärt\" is the summary field of this run.\n"),
            0)
      << out_;
  EXPECT_EQ(Column("rdsu2", "aat", "ÄRT"), (std::vector<std::string>{"x", "x"}));
}

// A road layer whose name is too long for the names made from it (28
// characters: "<layer>.stat" would be 33, "<LAYER>-ID" 31) — one made before
// the engine refused such names — is not offered where the road layer is
// chosen, and the user is told why; it is never sent.
TEST_F(RunOwnsSessions, ARoadLayerWhoseDerivedNamesCannotBeIsNotOffered) {
  const std::string name = "rds_with_a_name_of_28_chars_";
  ASSERT_EQ(name.size(), 28u);
  fs::copy(Mill() / "rds", Mill() / name);
  std::string session = RoadPage1();
  const std::string ok = "click Nav_workspace_frm.OK_cmd\n";
  session.replace(session.find(ok), ok.size(),
                  "answer OK\n" + ok + "expect-box These coverages are left out, since the interpreter does not accept "
                                       "their names:\n");
  session.replace(session.find("choose SPRE_frm.Cover_List rds\n"), std::string("choose SPRE_frm.Cover_List rds\n").size(),
                  "list SPRE_frm.Cover_List\n");
  ASSERT_EQ(Play(session), 0) << out_;
  EXPECT_NE(out_.find(name + "\" is longer than 13 characters"), std::string::npos) << out_;
  EXPECT_NE(out_.find("SPRE_frm.Cover_List:\n"), std::string::npos) << out_;
  EXPECT_EQ(out_.find(name + "\n"), std::string::npos) << out_;
  EXPECT_EQ(out_.find("Length of roads"), std::string::npos) << out_;
}

// ---------------------------------------------------------------- Back, and what a page remembers

// The variable-rate page after Back and another watershed: the rates were
// given to the layer made before, so Calculate waits for the rates of the
// new one, never a run on the earlier rate item. Given again for "Rd Fork"
// (road 1, 300 m of class Rd.12Axy, rate 10 kg/m2, width 3): 9,000 kg, 9
// Mg; 0.3 km, shown as 0.
TEST_F(RunOwnsSessions, VariableRateAfterBackAndAnotherWatershedAsksForTheRatesAgain) {
  const std::string first = RoadPage1() + Continue("rds", Watershed("SPRE_frm", "Mill, Upper"), "rdsv", "Var_Option") +
                            "choose SPRE_Var_frm.Item_List CLASS\nclick SPRE_Var_frm.Assign_VarSPRE_Cmd\n"
                            "cell SPRE_Assign_VarRates_frm.MSFlexGrid1 1 1 10\n"
                            "key SPRE_Assign_VarRates_frm.In_TextBox Enter\n"
                            "click SPRE_Assign_VarRates_frm.OK_cmd\nclick SPRE_Var_frm.Back_Cmd\n" +
                            Watershed("SPRE_frm", "Rd Fork") +
                            "type SPRE_frm.NewCov_txt rdsv2\nanswer OK\nclick SPRE_frm.Calc_Cmd\n";
  EXPECT_EQ(Play(first + "click SPRE_Var_frm.Calculate_cmd\n"), 1) << out_;
  EXPECT_NE(out_.find("SPRE_Var_frm.Calculate_cmd is disabled"), std::string::npos) << out_;
  EXPECT_EQ(out_.find("Severity"), std::string::npos) << out_;

  // The listing of the session before is another's to this one: asked once.
  ASSERT_EQ(Play(RoadPage1() + Continue("rds", Watershed("SPRE_frm", "Mill, Upper"), "rdsw1", "Var_Option") +
                 "choose SPRE_Var_frm.Item_List CLASS\nanswer Yes\nclick SPRE_Var_frm.Assign_VarSPRE_Cmd\n"
                 "click SPRE_Assign_VarRates_frm.OK_cmd\nclick SPRE_Var_frm.Back_Cmd\n" +
                 Watershed("SPRE_frm", "Rd Fork") +
                 "type SPRE_frm.NewCov_txt rdsw2\nanswer OK\nclick SPRE_frm.Calc_Cmd\n"
                 "choose SPRE_Var_frm.Item_List CLASS\nclick SPRE_Var_frm.Assign_VarSPRE_Cmd\n"
                 "cell SPRE_Assign_VarRates_frm.MSFlexGrid1 1 1 10\n"
                 "key SPRE_Assign_VarRates_frm.In_TextBox Enter\n"
                 "click SPRE_Assign_VarRates_frm.OK_cmd\nanswer OK\nclick SPRE_Var_frm.Calculate_cmd\n"),
            0)
      << out_;
  EXPECT_NE(out_.find("Watershed: Rd Fork\nTotal SP (Mg/yr) = 9\nTotal length (km) = 0"), std::string::npos) << out_;
  EXPECT_EQ(out_.find("Severity"), std::string::npos) << out_;
}

// The fixed-rate page after Back and another road layer lists the new
// layer's fields, and its summary field is the new layer's, never one
// taken from the layer before.
TEST_F(RunOwnsSessions, FixedRateAfterBackListsTheNewLayersFields) {
  RoadsWith("rdsk", "SURF", "8 8 c", "'paved'");
  ASSERT_EQ(Play(RoadPage1() + Continue("rds", "", "rdsf1", "Fixed_Option") +
                 "choose SPRE_Fixed_frm.Item_list CLASS\nclick SPRE_Fixed_frm.Back_Cmd\n" +
                 Continue("rdsk", "", "rdsf2", "Fixed_Option") +
                 "list SPRE_Fixed_frm.Item_list\ntype SPRE_Fixed_frm.Text2 1\nanswer OK\n"
                 "click SPRE_Fixed_frm.Calc_Cmd\n"),
            0)
      << out_;
  EXPECT_NE(out_.find("SPRE_Fixed_frm.Item_list:\nFNODE#\n"), std::string::npos) << out_;
  EXPECT_NE(out_.find("\nSURF\n"), std::string::npos) << out_;
  // No summary field chosen for rdsf2: the totals in one box, 680 m x 3 x 1.
  EXPECT_NE(out_.find("Total SP (Mg/yr) = 2.04\nTotal length (km) = 0.68"), std::string::npos) << out_;
}

// "All" stands for every watershed: a watershed of that name is refused
// when chosen, where it was taken for all of them.
TEST_F(RunOwnsSessions, AWatershedNamedAllIsNotTakenForEveryWatershed) {
  Run({"w W:\\mill", "copy sheds shedsa", "tables; sel shedsa.pat; resel area > 29000; calc WS_NAME = 'All'; q"});
  ASSERT_EQ(Play(RoadPage1() +
                 "click SPRE_frm.WS_cmd\nchoose Choose_WS_frm.Cover_list shedsa\nchoose Choose_WS_frm.Item_List WS_NAME\n"
                 "answer OK\nchoose Choose_WS_frm.WS_List All\nexpect-box Watershed: \"All\" stands for every "
                 "watershed in this program, so a watershed of that name cannot be chosen on its own.\n"
                 "click Choose_WS_frm.Cancel_cmd\n"),
            0)
      << out_;
}

// A watershed without roads, or with less than 0.05 km, stops the run at
// page 1 with the reason. A road of 20 m in Rd Fork.
TEST_F(RunOwnsSessions, AWatershedWithoutRoadsSaysWhyTheRunStops) {
  std::ofstream(Mill() / "short.gen") << "1\n350 50\n370 50\nEND\nEND\n";
  Run({"w W:\\mill", "generate shortrd; input W:\\mill\\short.gen; lines; quit", "build shortrd lines"});
  ASSERT_EQ(Play(RoadPage1() + "choose SPRE_frm.Cover_List shortrd\n" + Watershed("SPRE_frm", "Élan Creek") +
                 "type SPRE_frm.NewCov_txt rdsz\nclick SPRE_frm.Fixed_Option\nanswer OK\nanswer OK\n"
                 "click SPRE_frm.Calc_Cmd\nexpect-box The layer rdsz holds no road inside the watershed \"Élan Creek\", "
                 "so no model can run on it. Choose another watershed or road layer.\n" +
                 Watershed("SPRE_frm", "Rd Fork") +
                 "answer OK\nanswer OK\nclick SPRE_frm.Calc_Cmd\nexpect-box The layer rdsz holds only 20 m of road "
                 "(less than 0.05 km) inside the watershed \"Rd Fork\", so no model can run on it.\n"),
            0)
      << out_;
}


// ---------------------------------------------------------------- a road on a divide

// A road on the boundary two watersheds share is counted once: in the run
// of all watersheds it belongs to the watershed whose polygon comes first
// in sheds, and the run of one watershed takes exactly the roads the run of
// all gives it, so the runs of the three add up to the run of all. Road 1
// along y = 50: 100 m in Mill, Upper, 200 m in Élan Creek, 300 m in Rd
// Fork; road 2 along x = 50: 80 m in Mill, Upper; road 3 on the divide
// x = 100 from y 10 to 90: 80 m; road 4 on the divide x = 300 from y 20 to
// 60 (40 m), then 100 m along y = 60 into Rd Fork. 900 m in all.
TEST_F(RunOwnsSessions, ARoadOnADivideIsCountedOnceAndTheWatershedsAddUpToAll) {
  std::ofstream(Mill() / "divide.gen") << "1\n0 50\n600 50\nEND\n2\n50 10\n50 90\nEND\n3\n100 10\n100 90\nEND\n"
                                          "4\n300 20\n300 60\n400 60\nEND\nEND\n";
  Run({"w W:\\mill", "generate rdv; input W:\\mill\\divide.gen; lines; quit", "build rdv lines"});
  // Which of two neighbours comes first in sheds: the order of its records.
  const std::vector<std::string> order = Column("sheds", "pat", "WS_NAME");
  const auto first = [&order](const std::string& a, const std::string& b) {
    for (const std::string& name : order) {
      if (platform::rt::RTrim(name) == a) return true;
      if (platform::rt::RTrim(name) == b) return false;
    }
    return false;
  };
  const double mill = 100 + 80 + (first("Mill, Upper", "Élan Creek") ? 80 : 0);
  const double elan = 200 + (first("Élan Creek", "Mill, Upper") ? 80 : 0) + (first("Élan Creek", "Rd Fork") ? 40 : 0);
  const double fork = 300 + 100 + (first("Rd Fork", "Élan Creek") ? 40 : 0);
  ASSERT_EQ(mill + elan + fork, 900);

  std::string session = RoadPage1();
  const std::pair<const char*, const char*> runs[] = {
      {"Mill, Upper", "rdvm"}, {"Élan Creek", "rdve"}, {"Rd Fork", "rdvf"}, {"", "rdva"}};
  for (const auto& [shed, layer] : runs) {
    session += Continue("rdv", Watershed("SPRE_frm", shed), layer, "Fixed_Option") + "click SPRE_Fixed_frm.Back_Cmd\n";
  }
  ASSERT_EQ(Play(session), 0) << out_;

  const auto metres = [this](const std::string& layer, const std::string& shed) {
    const std::vector<std::string> lengths = Column(layer, "aat", "LENGTH");
    const std::vector<std::string> names = Column(layer, "aat", "WS_NAME");
    double sum = 0;
    for (std::size_t i = 0; i < lengths.size() && i < names.size(); ++i) {
      if (shed.empty() || platform::rt::RTrim(names[i]) == shed) sum += std::stod(lengths[i]);
    }
    return sum;
  };
  EXPECT_NEAR(metres("rdvm", ""), mill, 1e-6);
  EXPECT_NEAR(metres("rdve", ""), elan, 1e-6);
  EXPECT_NEAR(metres("rdvf", ""), fork, 1e-6);
  EXPECT_NEAR(metres("rdva", ""), 900, 1e-6);
  EXPECT_NEAR(metres("rdva", "Mill, Upper"), mill, 1e-6);
  EXPECT_NEAR(metres("rdva", "Élan Creek"), elan, 1e-6);
  EXPECT_NEAR(metres("rdva", "Rd Fork"), fork, 1e-6);
  // Each single run holds its own watershed's roads only.
  for (const auto& [shed, layer] : runs) {
    if (*shed == '\0') continue;
    for (const std::string& name : Column(layer, "aat", "WS_NAME")) EXPECT_EQ(platform::rt::RTrim(name), shed);
  }
  // The clip's work coverage of every watershed's roads is gone, and the
  // watershed work coverage holds the last chosen one (every one).
  EXPECT_FALSE(fs::exists(Mill() / "tmp_actall"));
  EXPECT_FALSE(fs::exists(Mill() / "tmp_ACTALL"));
}

}  // namespace
}  // namespace tributa
