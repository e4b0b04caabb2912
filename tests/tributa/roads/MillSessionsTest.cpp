// The road wizard played through tributa --play on W:\mill (three
// watersheds, one of them "Mill, Upper", an accented one, classes with a
// point and a blank; MillSessionSupport.h), from another folder. Every
// number is worked out here from the layout.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "MillSessionSupport.h"
#include "TestTables.h"
#include "PosixLocale.h"
#include "platform/interp/Engine.h"
#include "platform/workspace/Table.h"
#include "platform/workspace/Workspace.h"

namespace tributa {
namespace {

namespace fs = std::filesystem;
namespace ws = platform::workspace;

class RoadMillSessions : public testing::MillSessionTest {
 protected:
  std::vector<std::string> Items(const std::string& cover) const {
    const ws::Table t = ws::Coverage(Mill() / cover).ReadTable("aat");
    std::vector<std::string> items;
    for (const auto& item : t.Items()) items.push_back(item.name);
    return items;
  }
  std::vector<std::string> Column(const std::string& cover, const char* kind, const char* item) const {
    const ws::Table t = ws::Coverage(Mill() / cover).ReadTable(kind);
    std::vector<std::string> values;
    const int i = t.FindItem(item);
    if (i < 0) return {std::string("(no item ") + item + ")"};
    for (std::size_t r = 0; r < t.Records().size(); ++r) values.push_back(t.Value(r, static_cast<std::size_t>(i)));
    return values;
  }
  bool HasArcItem(const std::string& cover, const char* item) const {
    return ws::Coverage(Mill() / cover).ReadTable("aat").FindItem(item) >= 0;
  }
  // The road preparation page: the gradients of the copy from elev.
  static std::string Gradients() {
    return "choose SPRE_frm2.Grid_List elev\nclick SPRE_frm2.Calc_Grad_Cmd\nclick SPRE_frm2.Calc_Cmd\n";
  }
};

// Page 1 refuses, in any letter case, a new layer named like a dataset the
// run reads or writes, and says why; the watershed polygons stay.
TEST_F(RoadMillSessions, NewLayerNamedLikeADatasetOfTheRunIsRefused) {
  std::string session = RoadPage1() + AllSheds() + "click SPRE_frm.PNW_Option\n";
  const std::pair<const char*, const char*> cases[] = {
      {"Sheds", "New layer: \"Sheds\" is the watershed coverage of this run."},
      {"RDS", "New layer: \"RDS\" is the road layer of this run."},
      {"Tmp_ws", "New layer: \"Tmp_ws\" is a work coverage of the watershed clip."},
  };
  for (const auto& [name, why] : cases) {
    session += std::string("type SPRE_frm.NewCov_txt ") + name +
               "\nanswer OK\nclick SPRE_frm.Calc_Cmd\nexpect-box " + why + "\n";
  }
  ASSERT_EQ(Play(session), 0) << out_;
  EXPECT_TRUE(ws::Coverage::IsCoverage(Mill() / "sheds"));
  std::vector<std::string> names = Column("sheds", "pat", "WS_NAME");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Mill, Upper", "Rd Fork", "Élan Creek"})) << out_;
  EXPECT_EQ(Column("rds", "aat", "CLASS"), (std::vector<std::string>{"Rd.12Axy", "Ruta B"}));
  EXPECT_EQ(out_.find("Finished Reselecting"), std::string::npos) << out_;
}

// Every name box of every road page refuses, in any letter case and with
// the reason, each name of what the run reads or writes: the layers and
// grids, their attribute tables, the look-up table, the work tables, and
// the items the run reads or the layer holds for itself. Nothing of the
// user's data changes, and no refused name reaches the layer.
TEST_F(RoadMillSessions, EveryNameBoxRefusesTheDatasetsOfTheRun) {
  WriteRates();
  ASSERT_TRUE(fs::exists(Mill() / "info" / "rates.tdf"));
  const auto before = Snapshot({"rds", "sheds", "elev", "acts", "info/rates.tdf"});
  const std::string prep = Gradients();
  struct Page {
    std::string open;    // from the splash to the page, names ready
    std::string box;     // the name box
    std::string run;     // the button that takes it
    std::vector<std::pair<std::string, std::string>> cases;  // name, the box's reason
  };
  const std::vector<Page> pages = {
      {RoadPage1() + AllSheds() + "click SPRE_frm.PNW_Option\n",
       "SPRE_frm.NewCov_txt",
       "SPRE_frm.Calc_Cmd",
       {{"Sheds", "New layer: \"Sheds\" is the watershed coverage of this run."},
        {"RDS", "New layer: \"RDS\" is the road layer of this run."},
        {"Tmp_ws", "New layer: \"Tmp_ws\" is a work coverage of the watershed clip."},
        {"TMP", "New layer: \"TMP\" is the work coverage of the road shortening."},
        {"ELEV", "New layer: \"ELEV\" is a grid of the data directory."}}},
      {RoadModelPage("", "rdsn", "PNW_Option") + prep + "choose SPRE_PNW_frm.Sum_item_List CLASS\n",
       "SPRE_PNW_frm.PNW_item_txt",
       "SPRE_PNW_frm.Calc_cmd",
       {{"length", "SP field: \"length\" is "},
        {"Class", "SP field: \"Class\" is the summary field of this run."},
        {"fnode#", "SP field: \"fnode#\""}}},
      {RoadModelPage("", "rdsn2", "PNW_Option") + prep + "choose SPRE_PNW_frm.Sum_item_List CLASS\n",
       "SPRE_PNW_frm.SPpnw_txt",
       "SPRE_PNW_frm.Calc_cmd",
       {{"RDS.AAT", "Summary table: \"RDS.AAT\" is the attribute table of the road layer this run copied."},
        {"rdsn2.aat", "Summary table: \"rdsn2.aat\" is the attribute table of the road layer of this run."},
        {"sheds.pat", "Summary table: \"sheds.pat\" names the attribute table of a layer"},
        {"SPF.tmp", "Summary table: \"SPF.tmp\" is a work table of the road models."},
        {"rds.stat", "Summary table: \"rds.stat\" is a work table of the road models."}}},
      {RoadModelPage("", "rdsf", "Fixed_Option") +
           "type SPRE_Fixed_frm.Text2 1\nchoose SPRE_Fixed_frm.Item_list CLASS\n",
       "SPRE_Fixed_frm.Text3",
       "SPRE_Fixed_frm.Calc_Cmd",
       {{"LENGTH", "SP field: \"LENGTH\" is an item the layer rdsf holds for itself."},
        {"class", "SP field: \"class\" is the summary field of this run."},
        {"tmp_", "Summary table: \"tmp_tbl\" is a work table of the road models."}}},
      {RoadModelPage("", "rdsv", "Var_Option") +
           "choose SPRE_Var_frm.Item_List CLASS\nclick SPRE_Var_frm.Assign_VarSPRE_Cmd\n"
           "click SPRE_Assign_VarRates_frm.OK_cmd\n",
       "SPRE_Var_frm.Text3",
       "SPRE_Var_frm.Calculate_cmd",
       {{"aat", "Summary table: \"rdsv.aat\" is the attribute table of the road layer of this run."},
        {"CLASS", "SP field: \"CLASS\" is the rate class field of this run."}}},
      {RoadModelPage("", "rdsl", "Var_LUT_Option") +
           "choose SPRE_Var_LUT_frm.Table_list rates\nchoose SPRE_Var_LUT_frm.Table_item_list CLASS\n"
           "choose SPRE_Var_LUT_frm.Table_SPRate_List SED\nchoose SPRE_Var_LUT_frm.Cover_item_list CLASS\n",
       "SPRE_Var_LUT_frm.SPfixed_txt",
       "SPRE_Var_LUT_frm.Calc_Cmd",
       {{"RATES", "Summary table: \"RATES\" is the look-up table of this run."},
        {"rdsl.AAT", "Summary table: \"rdsl.AAT\" is the attribute table of the road layer of this run."}}},
  };
  for (const Page& page : pages) {
    std::string session = page.open;
    for (const auto& [name, why] : page.cases) {
      session += "type " + page.box + " " + name + "\nanswer OK\nclick " + page.run + "\nexpect-box " + why + "\n";
    }
    ASSERT_EQ(Play(session), 0) << page.box << "\n" << out_;
    EXPECT_EQ(out_.find("Severity"), std::string::npos) << page.box << "\n" << out_;
    EXPECT_EQ(out_.find("Total SP"), std::string::npos) << page.box << "\n" << out_;
  }
  const auto after = Snapshot({"rds", "sheds", "elev", "acts", "info/rates.tdf"});
  for (const auto& [file, content] : before) {
    const auto now = after.find(file);
    EXPECT_TRUE(now != after.end() && now->second == content) << file;
  }
  // Page 1's length goes into the work table "rds.stat", which the
  // interpreter keeps beside the layer's own tables: it is deleted once
  // read, so nothing is added to the user's layers.
  for (const auto& [file, content] : after) EXPECT_TRUE(before.count(file)) << file;
  EXPECT_EQ(Column("rdsf", "aat", "LENGTH"), (std::vector<std::string>{"600.00000", "80.00000"}));
  for (const char* layer : {"rdsn", "rdsn2", "rdsf", "rdsv", "rdsl"}) {
    for (const std::string& item : Items(layer)) {
      EXPECT_EQ(item.find("KG_MYR"), std::string::npos) << layer << " " << item;
      EXPECT_NE(item, "PNW") << layer;
    }
  }
}

// The Eldorado totals hold for any road layer: with a watershed and
// without one (no AREA on the arcs). SE 1000, width 3, graded 1, gradient
// 0.1 along road 1 and 0 along road 2:
//   SP = -356 + 3.3 x G x 3 x L + 106 + 0.6 x 1000 = 350 + 9.9 x G x L
//   without a watershed: road 1, 600 m: 350 + 594 = 944; road 2, 80 m: 350;
//     1294 kg: 1.3 Mg.
//   with every watershed: road 1 in pieces of 100, 200 and 300 m: 449, 548,
//     647; road 2: 350; 1994 kg: 2 Mg.
//   680 m of road: 0.7 km both times.
TEST_F(RoadMillSessions, EldoradoTotalsWithAndWithoutAWatershed) {
  const std::tuple<std::string, std::string, std::string> runs[] = {{"", "1.3", "rdse"}, {AllSheds(), "2", "rdse2"}};
  for (const auto& [watershed, mg, layer] : runs) {
    const std::string session = RoadModelPage(watershed, layer, "SPRE_ENF_Option") + Gradients() +
                                "type SPRE_ENF_frm.SE_Txt 1000\n"
                                "answer OK\n"
                                "click SPRE_ENF_frm.Calc_Cmd\n"
                                "expect-box processed here is: " + mg + "\n" +
                                (watershed.empty() ? "" : "click SPRE_Display_SN_Results.Close_cmd\n");
    ASSERT_EQ(Play(session), 0) << out_;
    EXPECT_NE(out_.find("processed here is: " + mg + "\nThe length of roads (km) is: 0.7\n"), std::string::npos)
        << out_;
    EXPECT_EQ(out_.find("Severity"), std::string::npos) << out_;
  }
}

// A storm erosivity or a rate the 4-byte sediment items cannot hold, and a
// negative storm erosivity, are refused when their box is left and again at
// Calculate; no run starts.
TEST_F(RoadMillSessions, ValuesTheSedimentItemsCannotHoldAreRefusedWhereTyped) {
  const std::string eldorado = "click SPRE_frm.SPRE_ENF_Option\nanswer OK\nclick SPRE_frm.Calc_Cmd\n" + Gradients();
  const std::string fixed = "click SPRE_frm.Fixed_Option\nanswer OK\nclick SPRE_frm.Calc_Cmd\n";
  struct Case {
    std::string page, box, value, run, why;
  };
  const std::string se = "Storm erosivity SE (MJ mm ha-1 hr-1): ";
  const std::string converter = "Storm erosivity to convert (hundreds of foot tonf inch per acre hour): ";
  const Case cases[] = {
      {eldorado, "SPRE_ENF_frm.SE_Txt", "1e308", "SPRE_ENF_frm.Calc_Cmd",
       se + "\"1e308\" is more than the table can hold (a 4-byte number, at most 3.4E+38)."},
      {eldorado, "SPRE_ENF_frm.SE_Txt", "-1", "SPRE_ENF_frm.Calc_Cmd",
       se + "\"-1\" is below 0; a storm erosivity is 0 or more."},
      {eldorado, "SPRE_ENF_frm.Text1", "-1", "SPRE_ENF_frm.Calc_Cmd",
       converter + "\"-1\" is below 0; a storm erosivity is 0 or more."},
      {eldorado, "SPRE_ENF_frm.Text1", "1e39", "SPRE_ENF_frm.Calc_Cmd",
       converter + "\"1e39\" is more than the table can hold"},
      {fixed, "SPRE_Fixed_frm.Text2", "1e39", "SPRE_Fixed_frm.Calc_Cmd",
       "Sediment production rate (kg/m2/yr): \"1e39\" is more than the table can hold"},
  };
  int run = 0;
  for (const Case& c : cases) {
    // One box when the box is left for the button, one at Calculate.
    const std::string layer = "rdsx" + std::to_string(++run);
    const std::string session = RoadPage1() + "type SPRE_frm.NewCov_txt " + layer + "\n" + c.page + "type " + c.box + " " +
                                c.value + "\nanswer OK\nanswer OK\nclick " + c.run + "\n";
    ASSERT_EQ(Play(session), 0) << c.box << " " << c.value << "\n" << out_;
    EXPECT_NE(out_.find(c.why), std::string::npos) << out_;
    EXPECT_EQ(out_.find("calculations are complete"), std::string::npos) << out_;
    EXPECT_EQ(out_.find("Total SP"), std::string::npos) << out_;
    EXPECT_FALSE(HasArcItem(layer, "sn_sp")) << out_;
  }
}

// A line coverage without arcs cannot be a road layer: the road list leaves
// it out and says why, once, when the data directory is chosen.
TEST_F(RoadMillSessions, RoadListSaysWhyALayerWithoutArcsIsLeftOut) {
  std::ofstream(Mill() / "none.gen") << "END\n";
  Run({"w W:\\mill", "generate nords; input W:\\mill\\none.gen; lines; quit", "build nords lines"});
  std::string session = RoadPage1();
  const std::string ok = "click Nav_workspace_frm.OK_cmd\n";
  session.replace(session.find(ok), ok.size(),
                  "answer OK\n" + ok +
                      "expect-box These coverages hold no arcs (no features at all), so they are not offered as road "
                      "layers: nords.\n");
  session += "list SPRE_frm.Cover_List\n";
  ASSERT_EQ(Play(session), 0) << out_;
  EXPECT_NE(out_.find("rds\n"), std::string::npos) << out_;
  EXPECT_EQ(out_.find("nords\n"), std::string::npos) << out_;
}

// The summary field takes the items the page lists, "<layer>-ID" and
// "<layer>#" too. PNW, a = 717: road 1 climbs 0.1 over 600 m: 717 x 600 x
// 0.01 = 4302 kg; road 2 is flat: 0. Fixed rate 1 kg/m2, width 3: 1800 and
// 240 kg.
TEST_F(RoadMillSessions, SummaryFieldTakesTheLayersOwnItems) {
  const std::string pnw = RoadModelPage("", "rdsp", "PNW_Option") + Gradients() +
                          "choose SPRE_PNW_frm.Sum_item_List RDSP-ID\nclick SPRE_PNW_frm.Calc_cmd\n"
                          "print SPRE_Display_frm.MSFlexGrid1\nclick SPRE_Display_frm.Close_cmd\n";
  ASSERT_EQ(Play(pnw), 0) << out_;
  EXPECT_NE(out_.find("1\t600\t4302.00\n2\t80\t0.00\n"), std::string::npos) << out_;
  const std::string fixed = RoadModelPage("", "rdsf", "Fixed_Option") +
                            "type SPRE_Fixed_frm.Text2 1\n"
                            "choose SPRE_Fixed_frm.Item_list RDSF#\nclick SPRE_Fixed_frm.Calc_Cmd\n"
                            "print SPRE_Display_frm.MSFlexGrid1\nclick SPRE_Display_frm.Close_cmd\n";
  ASSERT_EQ(Play(fixed), 0) << out_;
  EXPECT_NE(out_.find("1\t600\t1800"), std::string::npos) << out_;
  EXPECT_NE(out_.find("2\t80\t240"), std::string::npos) << out_;
}

// After Back from a model page, page 1 acts on what it shows: the road layer
// highlighted (clicked again or not) is the one copied, and its name is not
// the earlier run's output. The rate editor opened on the first run's layer
// gave that layer its rate item; the layers copied after Back come from
// rds and lack it. 600 + 80 m of road: 0.7 km.
TEST_F(RoadMillSessions, Page1AfterBackActsOnWhatItShows) {
  const std::string session = RoadModelPage("", "rdsa", "Var_Option") +
                              "choose SPRE_Var_frm.Item_List CLASS\n"
                              "click SPRE_Var_frm.Assign_VarSPRE_Cmd\n"
                              "click SPRE_Assign_VarRates_frm.OK_cmd\n"
                              "click SPRE_Var_frm.Back_Cmd\n"
                              // the same name again, the layer clicked as it is highlighted
                              "choose SPRE_frm.Cover_List rds\n"
                              "answer OK\n"
                              "click SPRE_frm.Calc_Cmd\n"
                              "expect-box Length of roads (km): 0.7\n"
                              "click SPRE_Var_frm.Back_Cmd\n"
                              // a new name, nothing clicked
                              "type SPRE_frm.NewCov_txt rdsb\n"
                              "answer OK\n"
                              "click SPRE_frm.Calc_Cmd\n"
                              "expect-box Length of roads (km): 0.7\n"
                              "click SPRE_Var_frm.Back_Cmd\n";
  ASSERT_EQ(Play(session), 0) << out_;
  EXPECT_EQ(out_.find("Please name a new data layer"), std::string::npos) << out_;
  EXPECT_FALSE(HasArcItem("rdsa", "rds_rate")) << out_;
  EXPECT_FALSE(HasArcItem("rdsb", "rds_rate")) << out_;
  EXPECT_FALSE(HasArcItem("rdsb", "rda_rate")) << out_;
  EXPECT_EQ(Column("rdsb", "aat", "CLASS"), (std::vector<std::string>{"Rd.12Axy", "Ruta B"}));
}

// After a run the wizard opened again lists the road layers of the folder
// chosen before, the run's new layer among them, with no new choice of the
// folder; the look-up table list offers the tables there are after page 1's
// Continue: the variable-rate run's summary table "rdsv.SPvar" went with the
// layer rdsv it replaced, and the statistics tables are no user's tables.
TEST_F(RoadMillSessions, ListsAfterARunShowWhatTheFolderHolds) {
  WriteRates();
  const std::string session = RoadModelPage("", "rdsv", "Var_Option") +
                              "choose SPRE_Var_frm.Item_List CLASS\n"
                              "click SPRE_Var_frm.Assign_VarSPRE_Cmd\nclick SPRE_Assign_VarRates_frm.OK_cmd\n"
                              "answer OK\nclick SPRE_Var_frm.Calculate_cmd\nexpect-box Total length (km) = 1\n"
                              "click Tributa_frm.SP_Cmd\nclick frmSplash_SP.SPRE_Cmd\nlist SPRE_frm.Cover_List\n"
                              "choose SPRE_frm.Cover_List rds\ntype SPRE_frm.NewCov_txt rdsv\n"
                              "click SPRE_frm.Var_LUT_Option\nanswer OK\nclick SPRE_frm.Calc_Cmd\n"
                              "list SPRE_Var_LUT_frm.Table_list\n";
  ASSERT_EQ(Play(session), 0) << out_;
  EXPECT_NE(out_.find("SPRE_frm.Cover_List:\nrds\nrdsv\n"), std::string::npos)
      << out_;
  const std::string tables = out_.substr(out_.find("SPRE_Var_LUT_frm.Table_list:\n"));
  EXPECT_NE(tables.find("\nrates\n"), std::string::npos) << out_;
  for (const char* gone : {"spvar", "SPvar", "SPVAR", ".stat", ".STAT"})
    EXPECT_EQ(tables.find(gone), std::string::npos) << gone << "\n" << out_;
}

// The Eldorado page on every watershed of sheds. "1000,5" in the converter
// box is no number: it is refused when the box is left and at Calculate,
// and no run starts; "100" then converts to SE 1702. Gradient 0.1 on road
// 1, 0 on road 2, width 3, graded 1:
//   SP = -356 + 3.3 x G x 3 x L + 106 + 0.6 x 1702 (1021.2)
//   Mill, Upper: road 1, 100 m: 870.2; road 2, 80 m: 771.2; 1641.4 -> 1641
//   Élan Creek: 200 m: 969.2 -> 969;   Rd Fork: 300 m: 1068.2 -> 1068
//   3678.8 kg: 3.7 Mg; 680 m: 0.7 km.
// The per-watershed window keeps "Mill, Upper" in one cell.
TEST_F(RoadMillSessions, EldoradoConverterRefusesATextThatIsNoNumber) {
  const std::string session = RoadModelPage(AllSheds(), "rdsws", "SPRE_ENF_Option") + Gradients() +
                              "type SPRE_ENF_frm.Text1 1000,5\n"
                              "answer OK\n"
                              "answer OK\n"
                              "click SPRE_ENF_frm.Calc_Cmd\n"
                              "expect-box \"1000,5\" is not a number\n"
                              "type SPRE_ENF_frm.Text1 100\n"
                              "print SPRE_ENF_frm.SE_Txt\n"
                              "answer OK\n"
                              "click SPRE_ENF_frm.Calc_Cmd\n"
                              "expect-box processed here is: 3.7\n"
                              "print SPRE_Display_SN_Results.MSFlexGrid1\n"
                              "click SPRE_Display_SN_Results.Close_cmd\n";
  ASSERT_EQ(Play(session), 0) << out_;
  EXPECT_NE(out_.find("SPRE_ENF_frm.SE_Txt:\n1702\n"), std::string::npos) << out_;
  EXPECT_NE(out_.find("The length of roads (km) is: 0.7"), std::string::npos) << out_;
  EXPECT_NE(out_.find("SPRE_Display_SN_Results.MSFlexGrid1:\nWatershed\tSP (kg/yr)\nMill, Upper\t1641\n"
                      "Rd Fork\t1068\nÉlan Creek\t969\n"),
            std::string::npos)
      << out_;
}

// The rate editor refuses "1,5" (no number in the "." locale) with a box and
// keeps the cell; 1.5 typed over it is written.
TEST_F(RoadMillSessions, RateEditorSaysWhyItRefusesATextAndKeepsTheCell) {
  const std::string editor = "SPRE_Assign_VarRates_frm";
  const std::string session = RoadModelPage("", "rdsv", "Var_Option") +
                              "choose SPRE_Var_frm.Item_List CLASS\n"
                              "click SPRE_Var_frm.Assign_VarSPRE_Cmd\n"
                              "cell " +
                              editor +
                              ".MSFlexGrid1 1 1 1,5\n"
                              "answer OK\n"
                              "key " +
                              editor +
                              ".In_Textbox Enter\n"
                              "expect-box SP rate of Rd.12Axy: \"1,5\" is not a number\n"
                              "print " +
                              editor +
                              ".In_Textbox\n"
                              "set " +
                              editor +
                              ".In_Textbox 1.5\n"
                              "key " +
                              editor +
                              ".In_Textbox Enter\n"
                              "print " +
                              editor +
                              ".MSFlexGrid1\n"
                              "click " +
                              editor + ".OK_cmd\n";
  ASSERT_EQ(Play(session), 0) << out_;
  EXPECT_NE(out_.find(editor + ".In_Textbox:\n1,5\n"), std::string::npos) << out_;
  EXPECT_NE(out_.find("Rd.12Axy\t1.5\nRuta B\t0\n"), std::string::npos) << out_;
  EXPECT_EQ(Column("rdsv", "aat", "rds_rate"), (std::vector<std::string>{"1.50000", "0.00000"})) << out_;
}

// A negative PNW coefficient is refused when its box is left and at
// Calculate; nothing is computed.
TEST_F(RoadMillSessions, NegativePnwCoefficientIsRefused) {
  const std::string session = RoadModelPage("", "rdsp", "PNW_Option") + Gradients() +
                              "type SPRE_PNW_frm.PNW_Param_txt -0.01\n"
                              "answer OK\n"
                              "answer OK\n"
                              "click SPRE_PNW_frm.Calc_cmd\n"
                              "expect-box Please enter a coefficient a of 0 or more: \"-0.01\" is not used.\n";
  ASSERT_EQ(Play(session), 0) << out_;
  EXPECT_EQ(out_.find("Total SP"), std::string::npos) << out_;
  EXPECT_FALSE(HasArcItem("rdsp", "PNW")) << out_;
}


// In a "," locale the numbers a person reads carry ",": page 1's length,
// the totals and the grid. PNW, a = 717, no shortening: road 1 climbs 60 m
// over 600 m (0.1): 717 x 600 x 0.01 = 4302 kg; road 2 is flat: 0. 4.302 Mg
// shows 4,3 (two decimals, the zero dropped); 680 m: 0,68 km (0,7 on page 1).
TEST_F(RoadMillSessions, ACommaLocaleShowsTheResultsWithItsSeparator) {
  const std::string comma = varnell::testing::CommaLocaleEnvironment();
  if (comma.empty()) GTEST_SKIP() << "localedef could not make a comma locale";
  const std::string session = RoadModelPage("", "rdsc", "PNW_Option") +
                              "expect-box Length of roads (km): 0,7\n"
                              "choose SPRE_frm2.Grid_List elev\n"
                              "click SPRE_frm2.Calc_Grad_Cmd\n"
                              "click SPRE_frm2.Calc_Cmd\n"
                              "choose SPRE_PNW_frm.Sum_item_List CLASS\n"
                              "click SPRE_PNW_frm.Calc_cmd\n"
                              "print SPRE_Display_frm.SP_Total_txt\n"
                              "print SPRE_Display_frm.Total_Length_txt\n"
                              "print SPRE_Display_frm.MSFlexGrid1\n"
                              "click SPRE_Display_frm.Close_cmd\n";
  ASSERT_EQ(Play(session, comma), 0) << out_;
  EXPECT_NE(out_.find("SPRE_Display_frm.SP_Total_txt:\n4,3\n"), std::string::npos) << out_;
  EXPECT_NE(out_.find("SPRE_Display_frm.Total_Length_txt:\n0,68\n"), std::string::npos) << out_;
  EXPECT_NE(out_.find("Rd.12Axy\t600\t4302,00\nRuta B\t80\t0,00\n"), std::string::npos) << out_;
}

}  // namespace
}  // namespace tributa

namespace tributa {
namespace {

// ---------------------------------------------------------------- a zero-length arc

// Eldorado with the converter on a layer holding an arc of length 0, which
// build keeps with LENGTH 0: the run ends, every other arc gets its
// sediment per metre, and the arc of length 0 gets the no-data value -999
// (its gradient is -999 too, so it gets no sediment). rdz, on W:\mill:
//   arc 1 (0,50)-(100,50): 100 m, z 0 to 10 (z = x / 10 by cells of 50 m), G 0.1
//   arc 2 (150,50)-(150,50): 0 m
//   arc 3 (200,50)-(400,50): 200 m, z 20 to 40, G 0.1
// 100 typed into the converter: SE 1702. Width 3, graded 1:
//   SP = -356 + 3.3 x G x 3 x L + 106 + 0.6 x 1702 = 771.2 + 9.9 x G x L
//   arc 1: 771.2 + 99 = 870.2 kg, 8.702 a metre; arc 3: 771.2 + 198 =
//   969.2 kg, 4.846 a metre; 1839.4 kg: 1.8 Mg; 300 m: 0.3 km.
// Shortened to 100 m first, arc 3 is two pieces of 100 m, G 0.1 each: three
// arcs of 870.2 kg, 8.702 a metre, and the arc of length 0; 2610.6 kg: 2.6
// Mg.
TEST_F(RoadMillSessions, EldoradoOnALayerWithAZeroLengthArc) {
  std::ofstream(Mill() / "rdz.gen") << "1\n0 50\n100 50\nEND\n2\n150 50\n150 50\nEND\n3\n200 50\n400 50\nEND\nEND\n";
  Run({"w W:\\mill", "generate rdz; input W:\\mill\\rdz.gen; lines; quit", "build rdz lines"});
  ASSERT_EQ(Column("rdz", "aat", "LENGTH").size(), 3u);
  struct Run {
    const char* layer;
    const char* shorten;  // the preparation page's steps before the gradients
    const char* mg;
    std::vector<std::pair<double, double>> arcs;  // length, SP; a length of 0 gets no SP and -999 a metre
  };
  const Run runs[] = {
      {"rdz1", "", "1.8", {{100, 870.2}, {0, 0}, {200, 969.2}}},
      {"rdz2", "click SPRE_frm2.Densifyarc_Cmd\n", "2.6", {{100, 870.2}, {0, 0}, {100, 870.2}, {100, 870.2}}},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.layer);
    const std::string session = RoadPage1() + "choose SPRE_frm.Cover_List rdz\ntype SPRE_frm.NewCov_txt " + run.layer +
                                "\nclick SPRE_frm.SPRE_ENF_Option\nanswer OK\nclick SPRE_frm.Calc_Cmd\n" + run.shorten +
                                Gradients() +
                                "type SPRE_ENF_frm.Text1 100\n"
                                "answer OK\n"
                                "click SPRE_ENF_frm.Calc_Cmd\n"
                                "expect-box processed here is: " + run.mg + "\n";
    ASSERT_EQ(Play(session), 0) << out_;
    EXPECT_NE(out_.find("processed here is: " + std::string(run.mg) + "\nThe length of roads (km) is: 0.3\n"),
              std::string::npos)
        << out_;
    EXPECT_EQ(out_.find("Severity"), std::string::npos) << out_;
    EXPECT_EQ(out_.find("division"), std::string::npos) << out_;
    const std::vector<std::string> lengths = Column(run.layer, "aat", "LENGTH");
    const std::vector<std::string> sp = Column(run.layer, "aat", "sn_sp");
    const std::vector<std::string> perMetre = Column(run.layer, "aat", "sn_spkg_myr");
    ASSERT_EQ(lengths.size(), run.arcs.size());
    ASSERT_EQ(sp.size(), run.arcs.size());
    ASSERT_EQ(perMetre.size(), run.arcs.size());
    // Each arc as worked out above, whatever the order of the records.
    std::vector<std::pair<double, double>> expected = run.arcs, found;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
      const double length = std::stod(lengths[i]);
      const double kg = std::stod(sp[i]);
      const double kgPerMetre = std::stod(perMetre[i]);
      found.emplace_back(std::round(length), std::round(kg * 10) / 10);
      if (length == 0) {
        EXPECT_EQ(kgPerMetre, -999);
      } else {
        // 8.702 or 4.846, as the 4-byte items hold them.
        EXPECT_NEAR(kgPerMetre, kg / length, 1e-4);
        EXPECT_TRUE(std::abs(kgPerMetre - 8.702) < 1e-4 || std::abs(kgPerMetre - 4.846) < 1e-4) << kgPerMetre;
      }
    }
    std::sort(expected.begin(), expected.end());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
  }
}

}  // namespace
}  // namespace tributa

namespace tributa {
namespace {

// ---------------------------------------------------------------- what the pages say the run works on

// Page 1 says which watershed its Continue clips the road layer to, and
// every page after it says what the run works on: the new layer, the layer
// it was copied from and the watershed, at once after Back and a Continue
// with another choice. The result box names the watershed, "none (the whole
// layer)" without one.
TEST_F(RoadMillSessions, EveryRoadPageSaysWhichLayerAndWatershedTheRunWorksOn) {
  const std::string session =
      RoadPage1() + "print SPRE_frm.WS_lbl\n" + Watershed("SPRE_frm", "Mill, Upper") + "print SPRE_frm.WS_lbl\n" +
      "type SPRE_frm.NewCov_txt rdsf\nclick SPRE_frm.Fixed_Option\nanswer OK\nclick SPRE_frm.Calc_Cmd\n"
      "print SPRE_Fixed_frm.Run_lbl\nclick SPRE_Fixed_frm.Back_Cmd\n"
      // The chooser cancelled: no watershed, the whole layer.
      "click SPRE_frm.WS_cmd\nclick Choose_WS_frm.Cancel_cmd\nprint SPRE_frm.WS_lbl\n"
      "answer OK\nclick SPRE_frm.Calc_Cmd\nprint SPRE_Fixed_frm.Run_lbl\nclick SPRE_Fixed_frm.Back_Cmd\n" +
      AllSheds() + "type SPRE_frm.NewCov_txt rdsp\nclick SPRE_frm.PNW_Option\nanswer OK\nclick SPRE_frm.Calc_Cmd\n"
      "print SPRE_frm2.Run_lbl\n" + Gradients() + "print SPRE_PNW_frm.Run_lbl\n";
  ASSERT_EQ(Play(session), 0) << out_;
  const std::string shown[] = {
      "SPRE_frm.WS_lbl:\nWatershed: none (the whole layer)\n",
      "SPRE_frm.WS_lbl:\nWatershed: Mill, Upper (sheds)\n",
      "SPRE_Fixed_frm.Run_lbl:\nRoad layer: rdsf, copied from rds. Watershed: Mill, Upper (sheds).\n",
      "SPRE_frm.WS_lbl:\nWatershed: none (the whole layer)\n",
      "SPRE_Fixed_frm.Run_lbl:\nRoad layer: rdsf, copied from rds. Watershed: none (the whole layer).\n",
      "SPRE_frm2.Run_lbl:\nRoad layer: rdsp, copied from rds. Watershed: All (sheds).\n",
      "SPRE_PNW_frm.Run_lbl:\nRoad layer: rdsp, copied from rds. Watershed: All (sheds).\n",
  };
  std::size_t at = 0;
  for (const std::string& line : shown) {
    const std::size_t found = out_.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\n" << out_;
    at = found + line.size();
  }

  // The fixed rate over the whole layer names no watershed of an earlier
  // choice. 680 m, width 3, rate 1: 2040 kg.
  ASSERT_EQ(Play(RoadPage1() + "type SPRE_frm.NewCov_txt rdsw\nclick SPRE_frm.Fixed_Option\nanswer OK\n"
                 "click SPRE_frm.Calc_Cmd\ntype SPRE_Fixed_frm.Text2 1\nanswer OK\nclick SPRE_Fixed_frm.Calc_Cmd\n"
                 "expect-box Watershed: none (the whole layer)\n"),
            0)
      << out_;
  EXPECT_NE(out_.find("Watershed: none (the whole layer)\nTotal SP (Mg/yr) = 2.04\n"), std::string::npos) << out_;
}

}  // namespace
}  // namespace tributa
