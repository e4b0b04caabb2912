// The road wizard played through tributa --play on W:\mill (three
// watersheds, one of them "Mill, Upper", an accented one, classes with a
// point and a blank; MillSessionSupport.h), from another folder. Every
// number is worked out here from the layout.

#include <algorithm>

#include "MillSessionSupport.h"
#include "PosixLocale.h"
#include "platform/workspace/InfoTable.h"
#include "platform/workspace/Workspace.h"

namespace tributa {
namespace {

namespace fs = std::filesystem;
namespace ws = platform::workspace;

class RoadMillSessions : public testing::MillSessionTest {
 protected:
  std::vector<std::string> Column(const std::string& cover, const char* kind, const char* item) const {
    const ws::InfoTable t = ws::Coverage(Mill() / cover).ReadTable(kind);
    std::vector<std::string> values;
    const int i = t.FindItem(item);
    if (i < 0) return {std::string("(no item ") + item + ")"};
    for (std::size_t r = 0; r < t.records.size(); ++r) values.push_back(t.Value(r, static_cast<std::size_t>(i)));
    return values;
  }
  bool HasArcItem(const std::string& cover, const char* item) const {
    return ws::Coverage(Mill() / cover).ReadTable("aat").FindItem(item) >= 0;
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

// After Back from a model page, page 1 acts on what it shows: the road layer
// highlighted (clicked again or not) is the one copied, and its name is not
// the earlier run's output. The rate editor opened on the first run's layer
// gave that layer its rate item; the layers copied after Back come from
// rds and lack it. 600 + 80 m of road: 0.7 km.
TEST_F(RoadMillSessions, Page1AfterBackActsOnWhatItShows) {
  const std::string session = RoadPage1() +
                              "type SPRE_frm.NewCov_txt rdsa\n"
                              "click SPRE_frm.Var_Option\n"
                              "answer OK\n"
                              "click SPRE_frm.Calc_Cmd\n"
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
  const std::string session = RoadPage1() + AllSheds() +
                              "type SPRE_frm.NewCov_txt rdsws\n"
                              "click SPRE_frm.SPRE_ENF_Option\n"
                              "answer OK\n"
                              "click SPRE_frm.Calc_Cmd\n"
                              "choose SPRE_frm2.Grid_List elev\n"
                              "click SPRE_frm2.Calc_Grad_Cmd\n"
                              "click SPRE_frm2.Calc_Cmd\n"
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
  const std::string session = RoadPage1() +
                              "type SPRE_frm.NewCov_txt rdsv\n"
                              "click SPRE_frm.Var_Option\n"
                              "answer OK\n"
                              "click SPRE_frm.Calc_Cmd\n"
                              "choose SPRE_Var_frm.Item_List CLASS\n"
                              "click SPRE_Var_frm.Assign_VarSPRE_Cmd\n"
                              "cell " + editor + ".MSFlexGrid1 1 1 1,5\n"
                              "answer OK\n"
                              "key " + editor + ".In_Textbox Enter\n"
                              "expect-box SP rate of Rd.12Axy: \"1,5\" is not a number\n"
                              "print " + editor + ".In_Textbox\n"
                              "set " + editor + ".In_Textbox 1.5\n"
                              "key " + editor + ".In_Textbox Enter\n"
                              "print " + editor + ".MSFlexGrid1\n"
                              "click " + editor + ".OK_cmd\n";
  ASSERT_EQ(Play(session), 0) << out_;
  EXPECT_NE(out_.find(editor + ".In_Textbox:\n1,5\n"), std::string::npos) << out_;
  EXPECT_NE(out_.find("Rd.12Axy\t1.5\nRuta B\t0\n"), std::string::npos) << out_;
  EXPECT_EQ(Column("rdsv", "aat", "rds_rate"), (std::vector<std::string>{"1.50000", "0.00000"})) << out_;
}

// A negative PNW coefficient is refused when its box is left and at
// Calculate; nothing is computed.
TEST_F(RoadMillSessions, NegativePnwCoefficientIsRefused) {
  const std::string session = RoadPage1() +
                              "type SPRE_frm.NewCov_txt rdsp\n"
                              "click SPRE_frm.PNW_Option\n"
                              "answer OK\n"
                              "click SPRE_frm.Calc_Cmd\n"
                              "choose SPRE_frm2.Grid_List elev\n"
                              "click SPRE_frm2.Calc_Grad_Cmd\n"
                              "click SPRE_frm2.Calc_Cmd\n"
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
  const std::string session = RoadPage1() +
                              "type SPRE_frm.NewCov_txt rdsc\n"
                              "click SPRE_frm.PNW_Option\n"
                              "answer OK\n"
                              "click SPRE_frm.Calc_Cmd\n"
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
