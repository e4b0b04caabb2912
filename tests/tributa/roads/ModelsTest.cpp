// The Eldorado, fixed-rate, variable-rate and look-up-table road models
// against the scripted engine: the exact command lines, the refusals, and
// the read-backs that stop a run. Expected totals are worked out by hand.

#include <filesystem>
#include <fstream>

#include <algorithm>

#include "FlowTestSupport.h"
#include "GridCells.h"
#include "platform/files/Paths.h"
#include "roads/RoadModels.h"
#include "roads/RoadResults.h"
#include "roads/SPRE_ENF_frm.h"
#include "roads/SPRE_PNW_frm.h"
#include "roads/SPRE_Fixed_frm.h"
#include "roads/SPRE_Var_LUT_frm.h"
#include "roads/SPRE_Var_frm.h"
#include "roads/SPRE_frm.h"
#include "shell/Tributa_frm.h"
#include "shell/VaskCalls.h"

namespace tributa {
namespace {

using varnell::testing::GridRow;

using platform::interp::ListKind;
using platform::ui::Forms;
using platform::ui::vbOK;
using platform::ui::vbYes;
using testing::PushedBefore;

class RoadModels : public testing::FlowTest {
 protected:
  // The look-up table page with the table RATES joined on SURF, SED its
  // rate, "sedsum" the summary table.
  SPRE_Var_LUT_frm& LutPage() {
    SPRE_Var_LUT_frm& page = Open<SPRE_Var_LUT_frm>();
    LutTable = "RATES";
    LutTableItem = "SURF";
    LutCoverItem = "SURF";
    RoadSpItem = platform::com::Variant(std::string("SED"));
    SumTable = "sedsum";
    return page;
  }
  void SetUp() override {
    FlowTest::SetUp();
    CurCover = "roads2";
    UnclippedCover = "roads";
    WsCover = "wsheds";  // roads2 is clipped to every watershed of wsheds
    WsName = "All";
    WsItem = "WS_ID";
    engine_->SetList(ListKind::Item, "D:\\ws\\roads2 -line",
                     {"FNODE#", "TNODE#", "LENGTH", "ROADS2#", "GRADIENT", "GRADED", "AREA", "WS_ID", "SURF"});
    engine_->SetList(ListKind::Item, "D:\\ws\\roads2 -arc",
                     {"FNODE#", "TNODE#", "LENGTH", "ROADS2#", "GRADIENT", "SURF", "WS_ID"});
    Forms::Get<Tributa_frm>().Show();
  }

  template <class F>
  F& Open() {
    F& page = Forms::Get<F>();
    page.Show();
    return page;
  }

  // Lines queued with PushString, in order, over the whole run.
  std::vector<std::string> Pushed() const {
    std::vector<std::string> pushed;
    for (const std::string& entry : engine_->Log()) {
      if (entry.rfind("PushString: ", 0) == 0) pushed.push_back(entry.substr(12));
    }
    return pushed;
  }
};

// ---------------------------------------------------------------- Eldorado

TEST_F(RoadModels, EldoradoExactCommandLinesAndTheWatershedResults) {
  SPRE_ENF_frm& page = Open<SPRE_ENF_frm>();
  // The entries shown selected are the ones the run takes, "1" included.
  EXPECT_EQ(page.Graded_List.Text(), "1");
  EXPECT_EQ(GradedItem, "1");
  EXPECT_EQ(LenItem, "LENGTH");
  EXPECT_EQ(GradItem, "GRADIENT");
  page.Width_Txt.SetText("");
  user_.Type(page.Width_Txt, "4.5");
  page.SE_Txt.SetText("");
  user_.Type(page.SE_Txt, "1000");
  // An earlier run left sn_sp but not sn_spkg_myr.
  engine_->On("&sv junk = [iteminfo roads2 -line sn_sp -exists]").Set("junk", ".TRUE.");
  engine_->On("&sv junk = [iteminfo roads2 -line sn_spkg_myr -exists]").Set("junk", ".FALSE.");
  engine_->On("*-line AREA -exists*").Set("junk", ".TRUE.");
  engine_->On("Tables").Set("junk", "12345.6").Set("junk2", "98765.4");
  engine_->On("&if ^ [exists roads.wsstat -INFO] *").Set("junk", "1");
  std::ofstream(dir_ / "ws" / "roads_spsn.txt") << "1,1234.5,100,150\r\n2,1235.5,200,150\r\nAlder Cr,7,1,1\r\n";
  // The results window writes that file: the user says it may.
  user_.AnswerNextBox(vbYes, "The file D:\\ws\\roads_spsn.txt exists already.");
  // The layer's own sn_sp, copied with it, is replaced when the user says so.
  user_.AnswerNextBox(vbYes, "The layer roads2 has an item sn_sp of its own, copied from the road layer. This run "
                             "writes the sediment production into it: replace it?");
  // 12345.6 kg: 12.3 Mg; 98765.4 m as a single / 1000: 98.8 km.
  user_.AnswerNextBox(vbOK,
                      "Road sediment production calculations are complete. \nThe total sediment(Mg) produced from "
                      "roads processed here is: 12.3\nThe length of roads (km) is: 98.8\nSpatial data is available in "
                      "coverage: roads2");
  user_.Click(page.Calc_Cmd);

  EXPECT_EQ(Commands(), (std::vector<std::string>{
                            "workspace D:\\ws",
                            "&sv junk = [iteminfo roads2 -line sn_sp -exists]",
                            "&sv junk = [iteminfo roads2 -line sn_spkg_myr -exists]",
                            "tables",
                            "&sv junk = [iteminfo roads2 -line AREA -exists]",
                            "&if [exists roads.stat -INFO] &then; killinfo roads.stat",
                            "statistics roads2.aat roads.stat;sum sn_sp; sum length; mean area; end; n; n;",
                            "&dv junk junk2",
                            "Tables",
                            "&if [exists roads.stat -INFO] &then; killinfo roads.stat",  // read: deleted
                            "&if [exists roads.wsstat -INFO] &then; killinfo roads.wsstat",
                            "statistics roads2.aat roads.wsstat WS_ID; sum sn_sp; sum length; mean area; end; n; n;",
                            "&if ^ [exists roads.wsstat -INFO] &then; &sv junk = 0; &else &SV junk = 1 ",
                            "workspace D:\\ws",  // the watershed results' unload
                            "tables",
                            "&if [exists roads.wsstat -INFO] &then; killinfo roads.wsstat",
                        }));
  const std::vector<std::string> pushed = Pushed();
  ASSERT_EQ(pushed.size(), 23u);
  EXPECT_EQ(std::vector<std::string>(pushed.begin(), pushed.begin() + 16), (std::vector<std::string>{
                       "dropitem roads2.aat sn_sp",
                       "additem roads2.aat sn_sp 4 14 f 5",
                       "additem roads2.aat sn_spkg_myr 4 14 f 5",
                       "sel roads2.aat",
                       "reselect GRADIENT ge 0",
                       "calc sn_sp = -356 + 3.3 * GRADIENT * 4.5 * LENGTH + 106 * 1 + 0.6 * 1000",
                       "aselect; resel sn_sp < 0",
                       "calc sn_sp = 0",
                       "asel",
                       "resel length > 0",
                       "calc sn_spkg_myr = sn_sp / length",
                       "asel",
                       "resel length = 0",
                       "calc sn_spkg_myr = -999",
                       "asel",
                       "q",
                   }));
  EXPECT_EQ(std::vector<std::string>(pushed.begin() + 16, pushed.end()),
            (std::vector<std::string>{"sel roads.stat;", "&sv junk = [SHOW record 1 item sum-sn_sp]",
                                      "&sv junk2 = [SHOW record 1 item sum-length]", "q", "select roads.wsstat",
                                      "unload roads_spsn.txt WS_ID sum-sn_sp sum-length mean-area delimited init",
                                      "q"}));
  EXPECT_EQ(SumItem, "WS_ID");
  EXPECT_EQ(RoadWidth, 4.5);
  EXPECT_EQ(Forms::Find("SPRE_ENF_frm"), nullptr);

  // The results window: sums as singles, whole, halves to even.
  auto* results = static_cast<SPRE_Display_SN_Results*>(Forms::Find("SPRE_Display_SN_Results"));
  ASSERT_NE(results, nullptr);
  EXPECT_TRUE(results->Visible());
  EXPECT_EQ(results->Label1.Caption(), "This table was exported to the text file : roads_spsn.txt");
  EXPECT_EQ(results->MSFlexGrid1.Rows(), 4);
  EXPECT_EQ(GridRow(results->MSFlexGrid1, 0), (std::vector<std::string>{"Watershed", "SP (kg/yr)"}));
  EXPECT_EQ(GridRow(results->MSFlexGrid1, 1), (std::vector<std::string>{"1", "1234"}));
  EXPECT_EQ(GridRow(results->MSFlexGrid1, 2), (std::vector<std::string>{"2", "1236"}));
  EXPECT_EQ(GridRow(results->MSFlexGrid1, 3), (std::vector<std::string>{"Alder Cr", "7"}));
}

TEST_F(RoadModels, EldoradoWithOneWatershedShowsTheBoxOnly) {
  WsName = "12";
  SPRE_ENF_frm& page = Open<SPRE_ENF_frm>();
  page.SE_Txt.SetText("");
  user_.Type(page.SE_Txt, "600");
  engine_->On("Tables").Set("junk", "1000").Set("junk2", "250");
  user_.AnswerNextBox(vbOK, "produced from roads processed here is: 1\nThe length of roads (km) is: 0.2\n");
  user_.Click(page.Calc_Cmd);
  EXPECT_EQ(Commands().back(), "&if [exists roads.stat -INFO] &then; killinfo roads.stat");
  EXPECT_EQ(Forms::Find("SPRE_Display_SN_Results"), nullptr);
  EXPECT_TRUE(user_.Pending().empty());
  EXPECT_EQ(RoadSpItem.ToString(), "sn_sp");  // for the delivery step
}

TEST_F(RoadModels, EldoradoRefusals) {
  SPRE_ENF_frm& page = Open<SPRE_ENF_frm>();
  struct Case {
    const char* width;
    const char* energy;
    const char* says;
  };
  const Case cases[] = {
      {"abc", "1000", "Please enter a road width value."},
      {"3", " ", "Please enter a value for storm energy"},
      {"3", "", "Please enter a value for storm energy"},
      {"3", "1000; kill roads2 all", "Please enter a value for storm energy"},  // once sent as typed
      {"3", "abc", "Please enter a value for storm energy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.energy);
    // The focus leaves the box while it holds a number: a text that is none
    // is refused when its box is left too.
    page.SE_Txt.SetText("1000");
    user_.Focus(page.Calc_Cmd);
    page.Width_Txt.SetText(c.width);
    page.SE_Txt.SetText(c.energy);
    user_.AnswerNextBox(vbOK, c.says);
    user_.Click(page.Calc_Cmd);
  }
  page.Width_Txt.SetText("3");
  page.SE_Txt.SetText("1000");
  GradItem = "GRAD IENT";
  user_.AnswerNextBox(vbOK, "Road gradient field");
  user_.Click(page.Calc_Cmd);
  GradItem = " ";
  user_.AnswerNextBox(vbOK, " Choose a road gradient field, road length field or a graded field.");
  user_.Click(page.Calc_Cmd);
  EXPECT_TRUE(Commands().empty());
  EXPECT_TRUE(page.Enabled());
}

// The statistics of the totals fail: the run says so rather than report
// totals of 0.
TEST_F(RoadModels, EldoradoFailedStatisticsIsAFailureNotZero) {
  SPRE_ENF_frm& page = Open<SPRE_ENF_frm>();
  page.SE_Txt.SetText("1000");
  engine_->SetVariable("junk", "449");
  engine_->SetVariable("junk2", "100");
  engine_->On("statistics *").Fail("Item area not found");
  engine_->On("&dv junk junk2").Unset("junk").Unset("junk2");
  user_.AnswerNextBox(vbOK, "Severity = 2:  statistics");
  user_.AnswerNextBox(vbOK, "Item area not found");
  user_.AnswerNextBox(vbOK, "The totals of the run could not be read");
  user_.Click(page.Calc_Cmd);
  EXPECT_TRUE(user_.Pending().empty());
  EXPECT_TRUE(page.Enabled());
  EXPECT_TRUE(page.Visible());
  for (const auto& box : user_.Boxes()) EXPECT_EQ(box.Prompt.find("calculations are complete"), std::string::npos);
  EXPECT_EQ(Commands().back(), "&if [exists roads.stat -INFO] &then; killinfo roads.stat");
  EXPECT_TRUE(RoadSpItem.IsEmpty());  // no item was made
}

TEST_F(RoadModels, EldoradoGradedFieldTest) {
  SPRE_ENF_frm& page = Open<SPRE_ENF_frm>();
  EXPECT_TRUE(Commands().empty());  // the constants need no test
  engine_->On("tables").Set("junk", "2");
  user_.AnswerNextBox(vbOK, "Please choose a graded item with values of one or zero only.");
  user_.Choose(page.Graded_List, "GRADED");
  EXPECT_EQ(GradedItem, "GRADED");  // kept: the test only warns
  EXPECT_EQ(PushedBefore(*engine_, "tables"),
            (std::vector<std::string>{"select roads2.aat", "reselect GRADED ne 0 and GRADED ne 1",
                                      "&sv junk = [show number select]; q;"}));
}

// The converter pair opens as one (neither box holds a value) and writes
// the other box once; the box written does not convert back, so no box is
// rewritten in turn.
TEST_F(RoadModels, EldoradoConverterPair) {
  SPRE_ENF_frm& page = Open<SPRE_ENF_frm>();
  EXPECT_EQ(page.Text1.Text(), "");
  EXPECT_EQ(page.SE_Txt.Text(), " ");
  user_.Type(page.Text1, "2");
  EXPECT_EQ(page.SE_Txt.Text(), "34.04");
  EXPECT_EQ(page.Text1.Text(), "2");
  page.SE_Txt.SetText("170.2");
  EXPECT_EQ(page.Text1.Text(), "10");
  EXPECT_EQ(page.SE_Txt.Text(), "170.2");
  page.Text1.SetText("abc");  // no number: nothing written
  EXPECT_EQ(page.SE_Txt.Text(), "170.2");
  page.SE_Txt.SetText("1");  // 1 / 17.02 in 15 digits
  EXPECT_EQ(page.Text1.Text(), "0.0587544065804935");
  EXPECT_EQ(page.SE_Txt.Text(), "1");
}

TEST_F(RoadModels, WatershedRows) {
  struct Case {
    const char* line;
    std::array<std::string, 2> row;
  };
  const Case cases[] = {
      {"1,1234.5,10,2", {"1", "1234"}},
      {"2,1235.5,10,2", {"2", "1236"}},
      {"3,0.4,1,1", {"3", "0"}},
      {"Upper Fork,12.5,1,1", {"Upper Fork", "12"}},
      {"x,junk,1,1", {"x", "junk"}},
      {"lonely", {"lonely", "lonely"}},  // no comma: the line stays the field
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(WatershedRow(c.line), c.row);
  }
}

// ---------------------------------------------------------------- fixed rate

TEST_F(RoadModels, FixedRateExactCommandLinesAndTheResultBox) {
  SPRE_Fixed_frm& page = Open<SPRE_Fixed_frm>();
  user_.Type(page.Text2, "0.5");
  page.Text3.SetText("");
  user_.Type(page.Text3, "SPfixedroads1");
  user_.Choose(page.Item_list, "SURF");
  engine_->On("tables; sel spf.tmp; *").Set("junk2", "12345.678").Set("junk3", "9876");
  std::ofstream(dir_ / "ws" / "SPfixedroatbl.txt") << "paved,300.5,450.25\r\n";
  user_.AnswerNextBox(vbYes, "The file D:\\ws\\SPfixedroatbl.txt exists already.");
  user_.OnModal("SPRE_Display_frm", [&](platform::ui::Form& f) {
    auto& display = static_cast<SPRE_Display_frm&>(f);
    EXPECT_EQ(display.Caption(), "Results: sediment production by fixed rate.");
    EXPECT_EQ(display.SP_Total_txt.Text(), "12");
    EXPECT_EQ(display.Total_Length_txt.Text(), "9.88");
    EXPECT_EQ(display.Label3.Caption(), "These results are also available in the text file: SPfixedroatbl.txt");
    user_.Click(display.Close_cmd);
  });
  user_.Click(page.Calc_Cmd);
  EXPECT_EQ(Commands(),
            (std::vector<std::string>{
                "workspace D:\\ws",
                "&if [exists SPfixedroatbl -info] &then; &sv junk = true; &else; &sv junk = false",
                "&sv junk = [iteminfo roads2 -line SPfixedroa -exists]",
                "&sv junk = [iteminfo roads2 -line SPfixedroaKG_MYR -exists]",
                "tables",
                "&if [exists spf.tmp -info] &then; killinfo spf.tmp",
                "statistics roads2.aat spf.tmp; sum SPfixedroa ; sum length ; end;",
                "&dv junk2 junk3",
                "tables; sel spf.tmp; &sv junk2 = [show record 1 item sum-SPfixedroa];&SV junk3 = [show record 1 "
                "item sum-length]; quit; ",
            }));
  EXPECT_EQ(Pushed(), (std::vector<std::string>{
                          "additem roads2.aat SPfixedroa 4 10 f 5",
                          "additem roads2.aat SPfixedroaKG_MYR 4 16 f 3",
                          "sel roads2.aat",
                          "calc SPfixedroa = length * 3 * 0.5",
                          "asel",
                          "resel length > 0",
                          "calc SPfixedroaKG_MYR = SPfixedroa / length",
                          "asel",
                          "resel length = 0",
                          "calc SPfixedroaKG_MYR = -999",
                          "asel",
                          "&if [exists SPfixedroatbl -info] &then; kill SPfixedroatbl",
                          "statistics SURF SPfixedroatbl; sum length; sum SPfixedroa; end;",
                          "sel SPfixedroatbl",
                          "unload SPfixedroatbl.txt SURF sum-length sum-SPfixedroa delimited init",
                          "quit",
                      }));
  EXPECT_EQ(RoadSpPerMetreItem, "SPfixedroaKG_MYR");
  EXPECT_EQ(SumTable, "SPfixedroatbl");
  EXPECT_EQ(Forms::Find("SPRE_Fixed_frm"), nullptr);
}

TEST_F(RoadModels, FixedRateWithoutSummaryNamesTheWatershed) {
  SPRE_Fixed_frm& page = Open<SPRE_Fixed_frm>();
  user_.Type(page.Text2, "2");
  engine_->On("tables; sel spf.tmp; *").Set("junk2", "8765.4321").Set("junk3", "12345");
  user_.AnswerNextBox(vbOK, "Watershed: All\nTotal SP (Mg/yr) = 8.77\nTotal length (km) = 12");
  user_.Click(page.Calc_Cmd);
  EXPECT_TRUE(user_.Pending().empty());
  EXPECT_EQ(Pushed().back(), "quit");
}

TEST_F(RoadModels, FixedRateRefusesRatesOfZeroOrBelowAndStaleTotals) {
  SPRE_Fixed_frm& page = Open<SPRE_Fixed_frm>();
  for (const char* rate : {"0", "-0.5"}) {
    SCOPED_TRACE(rate);
    page.Text2.SetText("");
    user_.Type(page.Text2, rate);
    user_.AnswerNextBox(vbOK, "Please enter a sediment production rate in kg/m2.");
    user_.Click(page.Calc_Cmd);
  }
  page.Text2.SetText("");
  user_.Type(page.Text2, "x");
  user_.AnswerNextBox(vbOK, "Please enter the road SP in kg/meters squared");
  user_.AnswerNextBox(vbOK, "Please enter a sediment production rate in kg/m2.");
  user_.Click(page.Calc_Cmd);  // the last accepted rate, -0.5, is still refused
  page.Text2.SetText("1");
  page.Text3.SetText("");
  user_.Type(page.Text3, "SP'x");
  user_.AnswerNextBox(vbOK, "SP field");
  user_.Click(page.Calc_Cmd);
  EXPECT_TRUE(Commands().empty());

  page.Text3.SetText("");
  user_.Type(page.Text3, "SPF");
  StatisticsFailAfterEarlierTotals("SPF", "1000", "1000");
  user_.Click(page.Calc_Cmd);
  EXPECT_TRUE(user_.Pending().empty());
  EXPECT_TRUE(page.Visible());
}

TEST_F(RoadModels, PublishedRatesTableFromTheProgramFolder) {
  const auto fields = StudyFields("Idaho,heavy 8%,rill,2.5,Study A,");
  EXPECT_EQ(fields, (std::array<std::string, 5>{"Idaho", "heavy 8%", "rill", "2.5", "Study A"}));
  EXPECT_EQ(StudyFields("only two,fields"), (std::array<std::string, 5>{"only two", "", "", "", ""}));

  SPRE_Fixed_frm& page = Open<SPRE_Fixed_frm>();
  user_.Click(page.Help_cmd);
  auto* help = static_cast<SPRE_Fixed_Help_Frm*>(Forms::Find("SPRE_Fixed_Help_Frm"));
  ASSERT_NE(help, nullptr);
  ASSERT_TRUE(help->Visible());
  EXPECT_EQ(GridRow(help->MSFlexGrid1, 0), (std::vector<std::string>{"Location", "Traffic & Slope", "Erosion Rate",
                                                                     "Sed. Prod. (kg/m2 yr)", "Reference"}));
  // The shipped file: one line per study, and an empty row after the last.
  std::ifstream in(std::filesystem::path(platform::files::ToNative(platform::files::AppPath())) / "textfiles" /
                   "roaderosion.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(help->MSFlexGrid1.Rows(), static_cast<int>(lines.size()) + 2);
  const auto first = StudyFields(lines[0]);
  EXPECT_EQ(GridRow(help->MSFlexGrid1, 1), std::vector<std::string>(first.begin(), first.end()));
  EXPECT_EQ(GridRow(help->MSFlexGrid1, static_cast<int>(lines.size()) + 1), std::vector<std::string>(5, ""));

  // Shown modeless, a modal request (the rate editor's Help) brings it to
  // the front instead of failing; Close only hides it.
  ShowPublishedRates(platform::ui::vbModal);
  EXPECT_TRUE(help->Visible());
  user_.Click(help->Close_cmd);
  EXPECT_FALSE(help->Visible());
  EXPECT_EQ(Forms::Find("SPRE_Fixed_Help_Frm"), help);
}

// From the rate editor the published rates are modal; their reference list
// closes back to them without trying to show them again.
TEST_F(RoadModels, ReferencesCloseBackToModalPublishedRates) {
  user_.OnModal("SPRE_Fixed_Help_Frm", [&](platform::ui::Form& f) {
    auto& help = static_cast<SPRE_Fixed_Help_Frm&>(f);
    user_.Click(help.Get_Refs_Cmd);
    auto* refs = static_cast<Rd_Erosion_Refs_frm*>(Forms::Find("Rd_Erosion_Refs_frm"));
    ASSERT_NE(refs, nullptr);
    user_.Click(refs->Close_Cmd);
    EXPECT_FALSE(refs->Visible());
    EXPECT_TRUE(help.Enabled());
    user_.Click(help.Close_cmd);
  });
  ShowPublishedRates(platform::ui::vbModal);
  EXPECT_TRUE(user_.Boxes().empty());
}

// The published rates closed while their reference list is open (by their
// Close, or their window gone from the screen, which closes them so) stay
// closed when the list closes.
TEST_F(RoadModels, PublishedRatesClosedMeanwhileStayClosedWhenTheReferencesClose) {
  ShowPublishedRates(platform::ui::vbModeless);
  auto& help = Forms::Get<SPRE_Fixed_Help_Frm>();
  user_.Click(help.Get_Refs_Cmd);
  auto& refs = Forms::Get<Rd_Erosion_Refs_frm>();
  user_.Close(help);
  EXPECT_FALSE(help.Visible());
  user_.Click(refs.Close_Cmd);
  EXPECT_FALSE(Forms::Find("SPRE_Fixed_Help_Frm") && Forms::Find("SPRE_Fixed_Help_Frm")->Visible());
  EXPECT_TRUE(user_.Boxes().empty());
}

// ---------------------------------------------------------------- variable rate

class VariableRate : public RoadModels {
 protected:
  // The listing of the class item's values: its count and its file.
  void Classes(const char* count, const char* file) {
    engine_->On("&sv junk = [listunique roads2 -line SURF SPVar.txt]")
        .Set("junk", count)
        .WriteFile("D:\\ws\\SPVar.txt", file);
  }
  SPRE_Var_frm& Page() {
    SPRE_Var_frm& page = Open<SPRE_Var_frm>();
    user_.Choose(page.Item_List, "SURF");
    return page;
  }
};

TEST_F(VariableRate, EditorKeepsEarlierRatesAndWritesEachRate) {
  Classes("3", "paved\r\ngravel\r\nnative dirt\r\n");
  SPRE_Var_frm& page = Page();
  EXPECT_FALSE(page.Calculate_cmd.Enabled());
  // An earlier opening left rates: they are kept and shown.
  NoteMadeDataset(DatasetKind::Item, ArcItemKey("roa_rate"));
  engine_->On("&sv junk = [iteminfo roads2 -line roa_rate -exists]").Set("junk", ".TRUE.");
  engine_->On("tables")
      .WriteFile("D:\\ws\\SPVarRates.txt", "gravel,0.50000\r\npaved,0.10000\r\ngravel,0.50000\r\n")
      .Times(1);
  user_.OnModal("SPRE_Assign_VarRates_frm", [&](platform::ui::Form& f) {
    auto& editor = static_cast<SPRE_Assign_VarRates_frm&>(f);
    EXPECT_EQ(RateItem, "roa_rate");
    EXPECT_EQ(GridRow(editor.MSFlexGrid1, 0), (std::vector<std::string>{"SURF", "SP rate (kg/m2)"}));
    EXPECT_EQ(GridRow(editor.MSFlexGrid1, 1), (std::vector<std::string>{"paved", "0.1"}));
    EXPECT_EQ(GridRow(editor.MSFlexGrid1, 2), (std::vector<std::string>{"gravel", "0.5"}));
    EXPECT_EQ(GridRow(editor.MSFlexGrid1, 3), (std::vector<std::string>{"native dirt", ""}));
    EXPECT_EQ(Commands(), (std::vector<std::string>{"workspace D:\\ws", "&dv junk",
                                                    "&sv junk = [listunique roads2 -line SURF SPVar.txt]",
                                                    "workspace D:\\ws",
                                                    "&sv junk = [iteminfo roads2 -line roa_rate -exists]", "tables"}));
    engine_->ClearLog();
    // The edit box sits over row 1, column 1; Enter writes and moves down.
    EXPECT_EQ(editor.MSFlexGrid1.Row(), 1);
    user_.ClickCell(editor.MSFlexGrid1, 3, 1);
    user_.Type(editor.In_Textbox, "1.25e0");
    user_.Press(editor.In_Textbox, platform::ui::vbKeyReturn);
    EXPECT_EQ(GridRow(editor.MSFlexGrid1, 3), (std::vector<std::string>{"native dirt", "1.25"}));
    EXPECT_EQ(Commands(), (std::vector<std::string>{"workspace D:\\ws", "tables"}));
    EXPECT_EQ(PushedBefore(*engine_, "tables"),
              (std::vector<std::string>{"Select roads2.aat", "reselect SURF = 'native dirt'", "calc roa_rate = 1.25",
                                        "q"}));
    // Enter on the last row ends the editing at OK.
    EXPECT_FALSE(editor.In_Textbox.Visible());
    EXPECT_EQ(f.ActiveControl(), &editor.OK_cmd);
    user_.Click(editor.OK_cmd);
  });
  user_.Click(page.Assign_VarSPRE_Cmd);
  EXPECT_TRUE(page.Calculate_cmd.Enabled());
}

TEST_F(VariableRate, EditorCancelPutsBackWhatWasThereAndRefusesQuotes) {
  Classes("3", "paved\r\nO'Brien\r\na%b\r\n");
  SPRE_Var_frm& page = Page();
  engine_->On("tables")
      .WriteFile("D:\\ws\\SPVarRates.txt", "paved,0.20000\r\nO'Brien,0.00000\r\na%b,0.00000\r\n")
      .Times(1);
  user_.OnModal("SPRE_Assign_VarRates_frm", [&](platform::ui::Form& f) {
    auto& editor = static_cast<SPRE_Assign_VarRates_frm&>(f);
    // The item is new: it is added, not dropped.
    EXPECT_EQ(Commands()[2], "additem roads2.aat roads2.aat roa_rate 4 10 f 5");
    engine_->ClearLog();
    user_.ClickCell(editor.MSFlexGrid1, 1, 1);
    user_.Type(editor.In_Textbox, "0.75");
    // A class value holding a quote goes in the other quotes.
    user_.ClickCell(editor.MSFlexGrid1, 2, 1);
    user_.Type(editor.In_Textbox, "0.3");
    // One holding "%" would have a variable put in its place: refused.
    user_.ClickCell(editor.MSFlexGrid1, 3, 1);
    user_.Type(editor.In_Textbox, "0.4");
    user_.AnswerNextBox(vbOK, "Class value: \"a%b\" holds \"%\"");
    user_.ClickCell(editor.MSFlexGrid1, 1, 0);
    EXPECT_EQ(editor.MSFlexGrid1.TextMatrix(2, 1), "0.3");
    EXPECT_EQ(editor.MSFlexGrid1.TextMatrix(3, 1), "0");
    // A negative rate is refused; text that is no number is dropped by
    // Cancel.
    user_.ClickCell(editor.MSFlexGrid1, 1, 1);
    user_.Type(editor.In_Textbox, "-1");
    user_.AnswerNextBox(vbOK, "0 or more");
    user_.ClickCell(editor.MSFlexGrid1, 1, 0);  // refused: the box keeps its cell and text
    EXPECT_EQ(editor.In_Textbox.Text(), "-1");
    editor.In_Textbox.SetText("");
    user_.ClickCell(editor.MSFlexGrid1, 1, 1);
    user_.Type(editor.In_Textbox, "abc");
    user_.Click(editor.Cancel_Cmd);
  });
  user_.Click(page.Assign_VarSPRE_Cmd);
  EXPECT_TRUE(user_.Pending().empty());
  // 0.75 written to paved and 0.3 to O'Brien, then Cancel writes back
  // their 0.2 and 0.
  EXPECT_EQ(Commands(), (std::vector<std::string>{"workspace D:\\ws", "tables", "workspace D:\\ws", "tables",
                                                  "workspace D:\\ws", "tables", "workspace D:\\ws", "tables"}));
  EXPECT_EQ(Pushed(),
            (std::vector<std::string>{"Select roads2.aat", "reselect SURF = 'paved'", "calc roa_rate = 0.75", "q",
                                      "Select roads2.aat", "reselect SURF = \"O'Brien\"", "calc roa_rate = 0.3", "q",
                                      "Select roads2.aat", "reselect SURF = 'paved'", "calc roa_rate = 0.2", "q",
                                      "Select roads2.aat", "reselect SURF = \"O'Brien\"", "calc roa_rate = 0", "q"}));
  EXPECT_TRUE(page.Calculate_cmd.Enabled());
}

TEST_F(VariableRate, ExactCommandLinesWithAndWithoutSummary) {
  SPRE_Var_frm& page = Page();
  RateItem = "roa_rate";
  page.Calculate_cmd.SetEnabled(true);
  page.Text1.SetText("");
  user_.Type(page.Text1, "4.5");
  user_.Choose(page.Sum_Item_List, "WS_ID");
  engine_->On("tables; sel roads2.SPvar; *").Set("junk2", "2500").Set("junk3", "1499.9");
  std::ofstream(dir_ / "ws" / "roads2.SPvar.txt") << "1,100,300\r\n";
  user_.AnswerNextBox(vbYes, "The file D:\\ws\\roads2.SPvar.txt exists already.");
  user_.OnModal("SPRE_Display_frm", [&](platform::ui::Form& f) {
    auto& display = static_cast<SPRE_Display_frm&>(f);
    EXPECT_EQ(display.SP_Total_txt.Text(), "2");  // 2.5 Mg, halves to even
    EXPECT_EQ(display.Total_Length_txt.Text(), "1");
    EXPECT_EQ(display.Label3.Caption(), "These results are also available in the text file: roads2.SPvar.txt");
    user_.Click(display.Close_cmd);
  });
  user_.Click(page.Calculate_cmd);
  EXPECT_EQ(Commands(),
            (std::vector<std::string>{
                "workspace D:\\ws",
                "&if [exists roads2.SPvar -info] &then; &sv junk = true; &else; &sv junk = false",
                // the length of each rate class
                "&sv junk = [iteminfo roads2 -line SPvar -exists]",
                "&sv junk = [iteminfo roads2 -line SPvarKG_MYR -exists]",
                "&if [exists spclass.tmp -info] &then; killinfo spclass.tmp",
                "statistics roads2.aat spclass.tmp SURF; sum length; end;",
                "tables",
                "tables",
                "&if [exists tmp_tbl -info] &then; killinfo tmp_tbl",
                "statistics roads2.aat tmp_tbl WS_ID; sum length; sum SPvar; end;",
                "&if [exists roads2.SPvar -info] &then; killinfo roads2.SPvar",
                "statistics tmp_tbl roads2.SPvar; sum sum-SPvar ; sum sum-length ; end;",
                "&dv junk2 junk3",
                "tables; sel roads2.SPvar; &sv junk2 = [show record 1 item sum-sum-SPvar];&SV junk3 = [show record 1 "
                "item sum-sum-length]; sel tmp_tbl ; unload roads2.SPvar.txt WS_ID sum-length sum-SPvar delimited "
                "init ; quit; ",
            }));
  EXPECT_EQ(Pushed(), (std::vector<std::string>{"sel spclass.tmp", "unload spclass.txt SURF sum-length delimited init",
                                                "q", "additem roads2.aat SPvar 4 10 f 5",
                                                "additem roads2.aat SPvarKG_MYR 4 10 f 5", "sel roads2.aat",
                                                "calc SPvar = length * 4.5 * roa_rate",
                                                "asel",
                                                "resel length > 0",
                                                "calc SPvarKG_MYR = SPvar / length",
                                                "asel",
                                                "resel length = 0",
                                                "calc SPvarKG_MYR = -999",
                                                "asel", "quit"}));
}

TEST_F(VariableRate, WithoutSummaryAndAfterAFailedListing) {
  SPRE_Var_frm& page = Page();
  // A failed listing: the editor is not opened on an old class list.
  Classes("-1", "paved\r\n");  // a file of an earlier listing
  user_.AnswerNextBox(vbOK, "could not create file(-1), or empty file (0). Error = -1");
  user_.Click(page.Assign_VarSPRE_Cmd);
  EXPECT_FALSE(page.Calculate_cmd.Enabled());

  RateItem = "roa_rate";
  page.Calculate_cmd.SetEnabled(true);
  engine_->ClearLog();
  engine_->On("tables; sel roads2.SPvar; *").Set("junk2", "499").Set("junk3", "500");
  user_.AnswerNextBox(vbOK,
                      "Results of variable rate sediment production model.\nWatershed: All\nTotal SP (Mg/yr) = "
                      "0\nTotal length (km) = 0");
  user_.Click(page.Calculate_cmd);
  EXPECT_EQ(Commands().back(),
            "tables; sel roads2.SPvar; &sv junk2 = [show record 1 item sum-SPvar];&SV junk3 = [show record 1 item "
            "sum-length]; unload roads2.SPvar.txt delimited init ; quit; ");
  EXPECT_EQ(Commands()[8], "&if [exists roads2.SPvar.txt -file] &then; &sys del roads2.SPvar.txt");
}

// A failed statistics run leaves the read-backs of the run before; they
// are dropped first, so the run stops rather than show those totals.
TEST_F(VariableRate, FailedStatisticsShowNoEarlierTotals) {
  SPRE_Var_frm& page = Page();
  RateItem = "roa_rate";
  page.Calculate_cmd.SetEnabled(true);
  engine_->On("statistics roads2.aat spclass.tmp *");  // the class lengths are read
  StatisticsFailAfterEarlierTotals("roa_rate", "2500", "1500");
  user_.Click(page.Calculate_cmd);
  EXPECT_TRUE(user_.Pending().empty());
  EXPECT_TRUE(page.Visible());
}

TEST(RatesByClass, FirstRecordOfEachClassAndQuotedValues) {
  EXPECT_EQ(RatesByClass({"a,0.50000", "a,0.70000", "\"x, y\",2.00000", "\"say \"\"hi\"\"\",1", "nocomma"}),
            (std::map<std::string, std::string>{{"a", "0.50000"}, {"x, y", "2.00000"}, {"say \"hi\"", "1"}}));
  EXPECT_EQ(RateItemOf("rd"), "rd_rate");
  EXPECT_EQ(RateItemOf("roads2"), "roa_rate");
}

// ---------------------------------------------------------------- look-up table

TEST_F(RoadModels, LookUpTableJoinAndTotals) {
  engine_->SetList(ListKind::File, "D:\\ws\\* -INFO", {"ROADS2.AAT", "RATES", "elev.vat", "WS.PAT", "SURF.LUT"});
  engine_->SetList(ListKind::Item, "D:\\ws\\RATES -INFO", {"SURF", "SED"});
  // The data-directory dialog fills the list of INFO tables; here directly.
  GetFile("D:\\ws\\* -INFO", InfoFileList);
  SPRE_Var_LUT_frm& page = Open<SPRE_Var_LUT_frm>();
  std::vector<std::string> offered;
  for (int i = 0; i < page.Table_list.ListCount(); ++i) offered.push_back(page.Table_list.List(i));
  EXPECT_EQ(page.table_list_junk.ListCount(), 5);
  EXPECT_EQ(offered, (std::vector<std::string>{"RATES", "SURF.LUT"}));

  user_.Choose(page.Table_list, "RATES");
  user_.Choose(page.Table_item_list, "SURF");
  engine_->On("&SV Junk = [iteminfo RATES -INFO SED -DEFINITION]").Set("Junk", "4,8,C,0");
  user_.AnswerNextBox(vbOK, "Please choose a SP rate field containing numeric data.");
  user_.Choose(page.Table_SPRate_List, "SED");
  engine_->On("&SV Junk = [iteminfo RATES -INFO SED -DEFINITION]").Set("Junk", "4,12,F,3");
  user_.Choose(page.Table_SPRate_List, "SED");
  user_.Choose(page.Cover_item_list, "SURF");
  user_.Type(page.SPfixed_txt, "sedsum");
  engine_->ClearLog();
  engine_->On("&SV Junk = [iteminfo RATES -INFO SURF -DEFINITION]").Set("Junk", "8,8,C,0");
  engine_->On("&SV Junk = [iteminfo roads2 -line SURF -DEFINITION]").Set("Junk", "8,8,C,0");
  engine_->On("tables; sel spf.tmp; *").Set("junk2", "12345.6789").Set("junk3", "12345.9");
  user_.AnswerNextBox(vbOK, "Table is joined to cover.");
  user_.AnswerNextBox(vbOK, "Total SP (Mg/yr) = 12.3; Total length (km) = 12.3");
  user_.Click(page.Calc_Cmd);
  EXPECT_TRUE(user_.Pending().empty());
  EXPECT_EQ(Commands(), (std::vector<std::string>{
                            "workspace D:\\ws",
                            "&dv Junk",
                            "&SV Junk = [iteminfo RATES -INFO SURF -DEFINITION]",
                            "&dv Junk",
                            "&SV Junk = [iteminfo roads2 -line SURF -DEFINITION]",
                            // the table's item SED is dropped when the layer has it
                            "&sv junk = [iteminfo roads2 -line SED -exists]",
                            // the length of each class (not read here: no file)
                            "&if [exists spclass.tmp -info] &then; killinfo spclass.tmp",
                            "statistics roads2.aat spclass.tmp SURF; sum length; end;",
                            "tables",
                            "joinitem roads2.aat RATES roads2.aat SURF",
                            "tables",
                            "&if [exists spf.tmp -info] &then; killinfo spf.tmp",
                            "statistics roads2.aat spf.tmp; sum SED ; sum length ; end;",
                            "&dv junk2 junk3",
                            "tables; sel spf.tmp; &sv junk2 = [show record 1 item sum-SED];&SV junk3 = [show record "
                            "1 item sum-length]; quit; ",
                        }));
  // Without a summary field only "quit" reaches the table manager after the
  // class lengths' unload.
  EXPECT_EQ(Pushed(), (std::vector<std::string>{"sel spclass.tmp", "unload spclass.txt SURF sum-length delimited init",
                                                "q", "quit"}));
  EXPECT_EQ(*LutTotalMg("12345.6789"), 12.345678);
  EXPECT_EQ(*LutTotalKm("12345.9"), 12.345);
  EXPECT_FALSE(LutTotalMg("undefined variable"));
}

TEST_F(RoadModels, LookUpTableMismatchStopsTheRun) {
  SPRE_Var_LUT_frm& page = LutPage();
  engine_->On("&SV Junk = [iteminfo RATES -INFO SURF -DEFINITION]").Set("Junk", "8,8,C,0");
  engine_->On("&SV Junk = [iteminfo roads2 -line SURF -DEFINITION]").Set("Junk", "12,12,C,0").Times(1);
  user_.AnswerNextBox(vbOK, "Table and Cover join items do not match: SURF 8,8,C,0 and SURF 12,12,C,0");
  user_.Click(page.Calc_Cmd);
  EXPECT_EQ(Commands().back(), "&SV Junk = [iteminfo roads2 -line SURF -DEFINITION]");
  EXPECT_TRUE(page.Visible());

  // Joined, but the statistics fail: the earlier run's totals are not shown.
  engine_->On("&SV Junk = [iteminfo roads2 -line SURF -DEFINITION]").Set("Junk", "8,8,C,0");
  engine_->SetVariable("junk2", "5000");
  engine_->SetVariable("junk3", "5000");
  engine_->On("statistics roads2.aat spclass.tmp *");  // the class lengths are read
  engine_->On("statistics *").Fail("Item SED not found");
  engine_->On("&dv junk2 junk3").Unset("junk2").Unset("junk3");
  user_.AnswerNextBox(vbOK, "Table is joined to cover.");
  user_.AnswerNextBox(vbOK, "Severity = 2:  statistics");
  user_.AnswerNextBox(vbOK, "Item SED not found");
  user_.AnswerNextBox(vbOK, "The totals of the run could not be read");
  user_.Click(page.Calc_Cmd);
  EXPECT_TRUE(user_.Pending().empty());
  EXPECT_TRUE(page.Visible());

  // Missing selections: nothing is sent.
  engine_->ClearLog();
  SumTable.clear();
  user_.AnswerNextBox(vbOK, "Input data missing");
  user_.Click(page.Calc_Cmd);
  EXPECT_TRUE(Commands().empty());
  for (const char* table : {"roads.AAT", "x.pat", "g.VAT", "c.BND", "c.TIC", "s.STA"}) EXPECT_FALSE(IsLookUpCandidate(table));
  EXPECT_TRUE(IsLookUpCandidate("RATES"));
}

// The box on classes without a rate: lengths summed by hand; from the
// eleventh class on they are counted, not named.
TEST(ClassesWithoutRate, NamesTheClassesAndTheLengthLeftOut) {
  const std::vector<ClassLength> all = {{"", 300}, {"O'Brien", 50.25}, {"paved", 120}};
  EXPECT_EQ(ClassesWithoutRateText("SURF", all, {all[0], all[1]}),
            "These classes of SURF have no rate: \"\", \"O'Brien\". Their 350.25 m of road (of 470.25 m) get no "
            "sediment production in this run.");
  std::vector<ClassLength> many;
  for (int k = 1; k <= 12; ++k) many.push_back({std::to_string(k), 10});
  EXPECT_EQ(ClassesWithoutRateText("CLASS", many, many),
            "These classes of CLASS have no rate: \"1\", \"2\", \"3\", \"4\", \"5\", \"6\", \"7\", \"8\", \"9\", "
            "\"10\" and 2 more. Their 120 m of road (of 120 m) get no sediment production in this run.");
}

// A look-up table's items other than the join item are dropped from the
// layer before the join, except those every arc table holds for itself: a
// table with one of those stops the run before anything is dropped.
TEST_F(RoadModels, LookUpTableNeverDropsTheArcTablesOwnItems) {
  for (const char* own : {"FNODE#", "tnode#", "LPOLY#", "RPOLY#", "Length", "ROADS2#", "roads2-id"}) {
    EXPECT_TRUE(IsArcTableOwnItem("roads2", own)) << own;
  }
  for (const char* other : {"SED", "CLASS", "ROADS#", "roads-ID", "LENGTH2"}) {
    EXPECT_FALSE(IsArcTableOwnItem("roads2", other)) << other;
  }
  SPRE_Var_LUT_frm& page = LutPage();
  engine_->On("&SV Junk = [iteminfo * -DEFINITION]").Set("Junk", "8,8,C,0");
  engine_->SetList(ListKind::Item, "D:\\ws\\RATES -INFO", {"SURF", "SED", "LENGTH"});
  user_.AnswerNextBox(vbOK, "The look-up table has the item LENGTH, which every arc table holds for itself");
  user_.Click(page.Calc_Cmd);
  EXPECT_TRUE(user_.Pending().empty());
  for (const std::string& command : Commands()) {
    EXPECT_EQ(command.find("dropitem"), std::string::npos) << command;
    EXPECT_EQ(command.find("joinitem"), std::string::npos) << command;
  }
  EXPECT_TRUE(page.Visible());
}

// A look-up table the engine's own statistics made (FREQUENCY, SUM-LENGTH
// beside the class and the rate) is joined: names the engine makes are
// names the page takes.
TEST_F(RoadModels, LookUpTableOfTheEnginesStatisticsIsJoined) {
  SPRE_Var_LUT_frm& page = LutPage();
  engine_->On("&SV Junk = [iteminfo * -DEFINITION]").Set("Junk", "8,8,C,0");
  engine_->SetList(ListKind::Item, "D:\\ws\\RATES -INFO", {"SURF", "FREQUENCY", "SUM-LENGTH", "SED"});
  engine_->On("tables; sel spf.tmp; *").Set("junk2", "2000").Set("junk3", "1000");
  user_.AnswerNextBox(vbOK, "Table is joined to cover.");
  user_.AnswerNextBox(vbOK, "Total SP (Mg/yr) = 2");
  user_.Click(page.Calc_Cmd);
  EXPECT_TRUE(user_.Pending().empty());
  const auto commands = Commands();
  EXPECT_NE(std::find(commands.begin(), commands.end(), "&sv junk = [iteminfo roads2 -line SUM-LENGTH -exists]"),
            commands.end());
  EXPECT_NE(std::find(commands.begin(), commands.end(), "joinitem roads2.aat RATES roads2.aat SURF"), commands.end());
}

}  // namespace
}  // namespace tributa

namespace tributa {
namespace {

// ---------------------------------------------------------------- a person's items named like the run's

// A person's item that a road run reads, named in another letter case like
// an item the run makes beside it (in the road layer, or in a statistics
// table by it), is refused at Calculate with a box naming both, before
// anything is sent: the run would take one for the other, or the
// statistics would fail on the pair.
TEST_F(VariableRate, APersonsItemNamedLikeAnItemTheRunMakesIsRefused) {
  struct Case {
    const char* model;   // "ENF", "PNW", "Fixed", "Var", "LUT"
    const char* list;    // the list the item is chosen in ("" for the watershed field)
    const char* item;    // the person's item
    const char* field;   // the field the box names
    const char* own;     // the run's item the box names
  };
  const Case cases[] = {
      {"ENF", "Gradient_List", "Sn_Sp", "Road gradient field", "sn_sp"},
      {"ENF", "Gradient_List", "SN_SPKG_MYR", "Road gradient field", "sn_spkg_myr"},
      {"ENF", "Length_List", "sN_sP", "Road length field", "sn_sp"},
      {"ENF", "Length_List", "Sn_SpKg_Myr", "Road length field", "sn_spkg_myr"},
      {"ENF", "Graded_List", "SN_SP", "Graded field", "sn_sp"},
      {"ENF", "Graded_List", "sn_SPkg_myr", "Graded field", "sn_spkg_myr"},
      // (the watershed chooser, the class and the join field lists take no
      // item holding "-": SUM-LENGTH and the like never come this far)
      {"ENF", "", "Frequency", "Watershed field", "FREQUENCY"},
      {"ENF", "", "Sn_sp", "Watershed field", "sn_sp"},
      {"ENF", "", "SN_SPKG_myr", "Watershed field", "sn_spkg_myr"},
      {"PNW", "Sum_item_List", "frequency", "Summary field", "FREQUENCY"},
      {"PNW", "Sum_item_List", "Sum-length", "Summary field", "SUM-LENGTH"},
      {"PNW", "Sum_item_List", "sum-pnw", "Summary field", "SUM-PNW"},
      {"Fixed", "Item_list", "Frequency", "Summary field", "FREQUENCY"},
      {"Fixed", "Item_list", "SUM-length", "Summary field", "SUM-LENGTH"},
      {"Fixed", "Item_list", "Sum-SPFIXED", "Summary field", "SUM-SPfixed"},
      {"Var", "Item_List", "frequency", "Rate class field", "FREQUENCY"},
      {"Var", "Sum_Item_List", "FREQUENCY", "Summary field", "FREQUENCY"},
      {"Var", "Sum_Item_List", "sum-LENGTH", "Summary field", "SUM-LENGTH"},
      {"Var", "Sum_Item_List", "Sum-spvar", "Summary field", "SUM-SPvar"},
      {"LUT", "Cover_item_list", "Frequency", "Layer join field", "FREQUENCY"},
      {"LUT", "Sum_Item_List", "frequency", "Summary field", "FREQUENCY"},
      {"LUT", "Sum_Item_List", "SUM-Length", "Summary field", "SUM-LENGTH"},
      {"LUT", "Sum_Item_List", "Sum-Sed", "Summary field", "SUM-SED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + c.item);
    TearDown();
    SetUp();
    engine_->SetList(ListKind::Item, "D:\\ws\\roads2 -line",
                     {"FNODE#", "TNODE#", "LENGTH", "ROADS2#", "GRADIENT", "GRADED", "AREA", "WS_ID", "SURF", c.item});
    engine_->SetList(ListKind::Item, "D:\\ws\\roads2 -arc",
                     {"FNODE#", "TNODE#", "LENGTH", "ROADS2#", "GRADIENT", "SURF", "WS_ID", c.item});
    const std::string model = c.model;
    platform::ui::Form* page = nullptr;
    platform::ui::CommandButton* calculate = nullptr;
    if (model == "ENF") {
      SPRE_ENF_frm& enf = Open<SPRE_ENF_frm>();
      enf.SE_Txt.SetText("1000");
      page = &enf;
      calculate = &enf.Calc_Cmd;
    } else if (model == "PNW") {
      SPRE_PNW_frm& pnw = Open<SPRE_PNW_frm>();
      user_.Choose(pnw.Length_List, "LENGTH");
      user_.Choose(pnw.Gradient_List, "GRADIENT");
      page = &pnw;
      calculate = &pnw.Calc_cmd;
    } else if (model == "Fixed") {
      SPRE_Fixed_frm& fixed = Open<SPRE_Fixed_frm>();
      user_.Type(fixed.Text2, "0.5");
      page = &fixed;
      calculate = &fixed.Calc_Cmd;
    } else if (model == "Var") {
      SPRE_Var_frm& var = Page();
      RateItem = "roa_rate";
      var.Calculate_cmd.SetEnabled(true);
      page = &var;
      calculate = &var.Calculate_cmd;
    } else {
      SPRE_Var_LUT_frm& lut = LutPage();
      page = &lut;
      calculate = &lut.Calc_Cmd;
    }
    if (*c.list == '\0') {
      WsItem = c.item;  // the watershed chooser's field
    } else {
      auto* list = dynamic_cast<platform::ui::ListBox*>(page->FindControl(c.list));
      ASSERT_NE(list, nullptr) << c.list;
      user_.Choose(*list, c.item);
      if (model == "LUT" && std::string(c.list) == "Cover_item_list") LutCoverItem = c.item;
    }
    user_.Focus(*calculate);
    engine_->ClearLog();
    user_.AnswerNextBox(vbOK, std::string(c.field) + ": \"" + c.item + "\" is named like the item " + c.own +
                                  " that this run makes beside it, so the run would take one for the other.");
    user_.Click(*calculate);
    EXPECT_TRUE(user_.Pending().empty());
    EXPECT_TRUE(Commands().empty());
  }
}

}  // namespace
}  // namespace tributa
