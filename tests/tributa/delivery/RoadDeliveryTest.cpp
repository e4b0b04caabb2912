// Road-to-stream delivery against the scripted engine: the connected-road
// equation, the zone-width search and where it stops, the exact command
// lines of both methods, the report read back from the saved workbook, and
// the refusals.

#include <fstream>

#include "DeliveryTestSupport.h"
#include "delivery/RoadDelivery.h"
#include "delivery/SDRoads_frm.h"
#include "shell/Wait_frm.h"

namespace tributa {
namespace {

using platform::interp::ListKind;
using platform::ui::Forms;
using platform::ui::vbOK;

TEST(ConnectedRoadPercent, LineAndCap) {
  // 0.0181750654 x P + 7.97587176, worked by hand; the cap is reached at
  // (100 - 7.97587176) / 0.0181750654 = 5063.2228... mm.
  const std::pair<double, double> cases[] = {
      {0, 7.97587176}, {1000, 26.15093716}, {2500, 53.41353526}, {5063, 99.9962278802},
      {5064, 100},     {20000, 100},
  };
  for (const auto& [precip, percent] : cases) EXPECT_NEAR(ConnectedRoadPercent(precip), percent, 1e-9) << precip;
  EXPECT_LT(ConnectedRoadPercent(5063.2), 100);
}

class RoadDelivery : public testing::DeliveryTest {
 protected:
  void SetUp() override {
    DeliveryTest::SetUp();
    StreamCover = "streams";
    WsItem = "WS_ID";
    for (const char* kind : {" -arc", " -line"})
      engine_->SetList(ListKind::Item, std::string("D:\\ws\\roads") + kind, {"LENGTH", "PNWKG_MYR"});
  }

  SDRoads_frm& Form() {
    SDRoads_frm& form = Forms::Get<SDRoads_frm>();
    form.Show();
    if (form.Cover_list.ListCount() == 0) form.Cover_list.AddItem("roads");
    return form;
  }

  // Answers the "tables" read-backs in order.
  void Lengths(std::initializer_list<const char*> values) {
    for (const char* value : values) engine_->On("tables").Times(1).Set("junk", value);
  }

  // The lines of one width of the search.
  static std::vector<std::string> Zone(const std::string& roads, int w) {
    const std::string s = std::to_string(w);
    return {"&if [exists StrBuff" + s + " -cover] &then; kill StrBuff" + s + " all",
            "&if [exists RdBuff" + s + " -cover] &then; kill RdBuff" + s + " all",
            "&if [exists RdL" + s + " -info]  &then;   killinfo RdL" + s,
            "buffer streams StrBuff" + s + " # # " + s + " # line round full",
            "clip " + roads + " StrBuff" + s + " RdBuff" + s + " line",
            "statistics RdBuff" + s + ".aat RdL" + s + "; sum length;;n;n;",
            "&dv junk",
            "tables"};
  }
  static std::vector<std::string> Total(const std::string& roads) {
    return {"&if [exists totalrdlength -info] &then; killinfo totalrdlength",
            "statistics " + roads + ".aat totalrdlength; sum length;;n;n;", "&dv junk", "tables"};
  }

  // The lines pushed before the last "tables".
  std::vector<std::string> LastPushed() const {
    std::vector<std::string> pushed, last;
    for (const std::string& entry : engine_->Log()) {
      if (entry.rfind("PushString: ", 0) == 0) {
        pushed.push_back(entry.substr(12));
      } else if (entry == "Execute: tables") {
        last = pushed;
        pushed.clear();
      }
    }
    return last;
  }

  void ExpectEndState(SDRoads_frm& form) {
    EXPECT_TRUE(form.Enabled());
    EXPECT_EQ(platform::ui::Screen().MousePointer(), platform::ui::vbDefault);
    if (platform::ui::Form* wait = Forms::Find("Wait_frm")) {
      EXPECT_FALSE(wait->Visible());
      EXPECT_EQ(static_cast<Wait_frm*>(wait)->Msg_txt.Text(), "");
      EXPECT_EQ(static_cast<Wait_frm*>(wait)->Msg_Txt2.Text(), "");
    }
  }
};

TEST_F(RoadDelivery, CalculatedWidthThenLaterRunsStartFromTheUsersRoads) {
  WsName = "12";
  SDRoads_frm& form = Form();
  user_.Choose(form.Cover_list, "roads");
  EXPECT_EQ((std::vector<std::string>{form.Item_list.List(0), form.Item_list.List(1)}),
            (std::vector<std::string>{"LENGTH", "PNWKG_MYR"}));
  user_.Choose(form.Item_list, "PNWKG_MYR");
  user_.Choose(form.CalcBuffer_opt, form.CalcBuffer_opt.Caption());
  user_.Focus(form.AnnPrecip_txt);
  user_.SetText(form.AnnPrecip_txt, "1000");
  // 1000 m of road, 26.15093716 % connected: 261.5093716 m. The 20 m zone
  // holds 200 m, the 30 m zone 300 m.
  Lengths({"1000", "200", "300"});
  engine_->On("&r *sed_del_rds*").Set(".sed_all", "123456.7");
  user_.AnswerNextBox(vbOK, "BufferRoadLength (m) = 300 , ConnectedRoadLength (m)= 262 , BufferWidth (m) = 30");
  user_.AnswerNextBox(vbOK,
                      "Total sediment (Mg) delivered from roads to streams = 123\n\rRoads Coverage is RdBuff30\n\r"
                      "Stream coverage with field containing sediment is streams and sum-");
  user_.Click(form.CreateBuffer_cmd);
  EXPECT_EQ(AnnPrecip, 1000);

  std::vector<std::string> expected = Total("roads");
  for (int w : {20, 30}) {
    auto zone = Zone("roads", w);
    expected.insert(expected.end(), zone.begin(), zone.end());
  }
  // No road model has run: the item is passed as omitted.
  expected.push_back("&dv .sed_all");
  expected.push_back(Script() + "sed_del_rds.vmac D:\\ws RdBuff30 streams # PNWKG_MYR");
  EXPECT_EQ(Commands(), expected);
  EXPECT_EQ(LastPushed(), (std::vector<std::string>{"select RdL30", "&sv junk = [show record 1 item sum-length]; q"}));
  EXPECT_EQ(BufferWidth, 30);
  EXPECT_EQ(RoadCover, "RdBuff30");
  EXPECT_DOUBLE_EQ(RoadSedDelivered.ToDouble(), 123.4567);
  ExpectEndState(form);

  // Reopened, nothing selected in the list: the run works on the roads
  // again, not on the buffered ones nor on an empty name.
  user_.Click(form.Cancel_cmd);
  SDRoads_frm& again = Form();
  EXPECT_EQ(again.BufferMethod(), "");
  EXPECT_EQ(again.AnnPrecip_txt.Text(), "0");
  user_.Choose(again.CalcBuffer_opt, again.CalcBuffer_opt.Caption());
  engine_->ClearLog();
  Lengths({"1000", "200", "300"});
  user_.AnswerNextBox(vbOK, "BufferWidth (m) = 30");
  user_.AnswerNextBox(vbOK, "Roads Coverage is RdBuff30");
  user_.Click(again.CreateBuffer_cmd);
  EXPECT_EQ(Commands()[1], "statistics roads.aat totalrdlength; sum length;;n;n;");
  EXPECT_EQ(Commands()[8], "clip roads StrBuff20 RdBuff20 line");

  // An estimated run of another width: the roads again, not RdBuff30.
  engine_->ClearLog();
  user_.Choose(again.EstimateBuffer_opt, again.EstimateBuffer_opt.Caption());
  user_.SetText(again.BWidth_txt, "45");
  Lengths({"2500"});
  RoadSpItem = platform::com::Variant("PNW");
  user_.AnswerNextBox(vbOK, "Roads Coverage is RdBuff45\n\rStream coverage with field containing sediment is "
                            "streams and sum-PNW");
  user_.Click(again.CreateBuffer_cmd);
  EXPECT_EQ(Commands(), (std::vector<std::string>{
                            "&if [exists StrBuff45 -cover] &then; kill StrBuff45 all",
                            "&if [exists RdBuff45 -cover] &then; kill RdBuff45 all",
                            "&if [exists RdL45 -info]  &then;   killinfo RdL45",
                            "buffer streams StrBuff45 # # 45  # line round full",
                            "clip roads StrBuff45 RdBuff45 line",
                            "statistics RdBuff45.aat RdL45 ; sum length;;n;n;",
                            "&dv junk",
                            "tables",
                            "&dv .sed_all",
                            Script() + "sed_del_rds.vmac D:\\ws RdBuff45 streams PNW PNWKG_MYR",
                        }));
  EXPECT_EQ(LastPushed(), (std::vector<std::string>{"select RdL45", "&sv junk = [show record 1 item sum-length]; q;"}));
  EXPECT_EQ(BufferedFromCover, "roads");
  ExpectEndState(again);
}

TEST_F(RoadDelivery, SearchStopsAndSaysWhy) {
  struct Case {
    const char* what;
    double precip;
    std::vector<const char*> lengths;  // total first; the last one answers every further width
    int width;
    const char* says;
    bool found;
  };
  const Case cases[] = {
      {"first zone is enough", 1000, {"1000", "261.6"}, 20,
       "BufferRoadLength (m) = 262 , ConnectedRoadLength (m)= 262 , BufferWidth (m) = 20", true},
      // A length that stands still (roads beside the stream at different
      // distances) is no end: the search goes on until 300 >= 261.6.
      {"plateau passed", 1000, {"1000", "0", "100", "100", "100", "300"}, 60,
       "BufferRoadLength (m) = 300 , ConnectedRoadLength (m)= 262 , BufferWidth (m) = 60", true},
      {"plateau to the cap", 1000, {"1000", "100"}, 1000,
       "No delivery zone up to 1000 m wide holds the connected road length: the 1000 m zone holds 100 m of road, "
       "and 262 m are connected. The delivery is not calculated.",
       false},
      // 100 % connected: 500 m; the clipped pieces add up to a hair less.
      {"every road inside", 6000, {"500", "499.995"}, 20,
       "BufferRoadLength (m) = 500 , ConnectedRoadLength (m)= 500 , BufferWidth (m) = 20\r\nEvery road lies inside "
       "this zone.",
       true},
      {"capped", 1000, {"1000", "0"}, 1000,
       "No delivery zone up to 1000 m wide holds the connected road length: the 1000 m zone holds 0 m of road, and "
       "262 m are connected. The delivery is not calculated.",
       false},
      {"zone length unreadable", 1000, {"1000", "undefined variable"}, 20,
       "The length of the roads inside the 20 m delivery zone could not be read", false},
      {"total unreadable", 1000, {"junk"}, 0, "The total length of the roads in roads could not be read", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hook_.reset();
    engine_ = std::make_shared<platform::interp::ScriptedEngine>();
    hook_ = std::make_unique<platform::interp::ScopedEngine>(engine_);
    MainVask.Release();
    VaskMsgList.Release();
    RoadCover = "roads";
    AnnPrecip = c.precip;
    BufferWidth = 0;
    for (std::size_t i = 0; i < c.lengths.size(); ++i) {
      auto& rule = engine_->On("tables");
      if (i + 1 < c.lengths.size()) rule.Times(1);
      rule.Set("junk", c.lengths[i]);
    }
    user_.AnswerNextBox(vbOK, c.says);
    EXPECT_EQ(CalcZoneWidth(), c.found);
    EXPECT_EQ(BufferWidth, c.width);
    if (c.width > 0) {
      // The last zone made is the width reached, and none beyond it.
      const std::string made = "buffer streams StrBuff" + std::to_string(c.width) + " # # ";
      const std::string next = "buffer streams StrBuff" + std::to_string(c.width + 10) + " # # ";
      auto commands = Commands();
      EXPECT_NE(std::find_if(commands.begin(), commands.end(),
                             [&](const std::string& s) { return s.rfind(made, 0) == 0; }),
                commands.end());
      EXPECT_EQ(std::find_if(commands.begin(), commands.end(),
                             [&](const std::string& s) { return s.rfind(next, 0) == 0; }),
                commands.end());
    }
    // Only names of this run are deleted, never by pattern.
    for (const std::string& command : Commands()) EXPECT_EQ(command.find('*'), std::string::npos) << command;
  }
}

TEST_F(RoadDelivery, AllWatershedsReportIsSavedWithItsCellsAndRanges) {
  WsName = "All";
  RoadCover = "RdBuff30";
  RoadSpPerMetreItem = "PNWKG_MYR";
  engine_->On("&r *sed_del_rds*").WriteFile(
      "D:\\ws\\rds_sed.tbl", "'North',3,1234.5\r\n'South',2,0\r\n'East West',10,98765.4\r\n4,1,12\r\nshort,2\r\n");
  user_.AnswerNextBox(vbOK, "The report is saved as D:\\ws\\road_sediment_delivery.xlsx.");
  ASSERT_TRUE(RunRoadSedDelivery());
  EXPECT_EQ(Commands(), (std::vector<std::string>{
                            "&if [exists D:\\ws\\rds_sed.tbl -file] &then; &sys del D:\\ws\\rds_sed.tbl",
                            Script() + "sed_del_rds.vmac D:\\ws RdBuff30 streams PNWKG_MYR WS_ID",
                        }));
  EXPECT_FALSE(XlApp);  // quit and let go

  auto sheet = Report("road_sediment_delivery.xlsx");
  EXPECT_EQ(sheet.name, "Road sediment delivery");
  const std::pair<const char*, const char*> texts[] = {
      {"A1", "Total road sediment delivered to streams (kg)"},
      {"A3", "Watershed"},
      {"B2", "Number of"},
      {"B3", "stream arcs"},
      {"C2", "Sediment"},
      {"C3", " delivered(kg)"},
      {"A4", "North"},
      {"A5", "South"},
      {"A6", "East West"},
      {"A8", "short"},
      {"C8", "2"},  // a short line repeats its last field
      {"D4", ""},
  };
  for (const auto& [cell, text] : texts) EXPECT_EQ(sheet.Text(cell), text) << cell;
  EXPECT_EQ(sheet.cells.at("B4").Number(), 3);
  EXPECT_EQ(sheet.cells.at("C4").Number(), 1234.5);
  EXPECT_EQ(sheet.cells.at("C6").Number(), 98765.4);
  EXPECT_TRUE(sheet.cells.at("A7").number);  // a numeric watershed is a number
  // Headings A2:D3 centred; "#,##0" on b4:c9, one row beyond the five lines.
  for (const char* cell : {"A2", "A3", "C3", "D2", "D3"}) EXPECT_EQ(sheet.cells.at(cell).align, "center") << cell;
  for (const char* cell : {"B4", "C4", "C8", "B9", "C9"}) EXPECT_EQ(sheet.cells.at(cell).format, "#,##0") << cell;
  EXPECT_EQ(sheet.cells.count("B10"), 0u);
  EXPECT_EQ(sheet.cells.at("A4").format, "");
  // Fitted after the data: A to the title (45 characters), C to
  // " delivered(kg)" (14), B to "stream arcs" (11); D keeps the standard.
  EXPECT_DOUBLE_EQ(sheet.widths.at(1), 45.71);
  EXPECT_DOUBLE_EQ(sheet.widths.at(2), 11.71);
  EXPECT_DOUBLE_EQ(sheet.widths.at(3), 14.71);
  EXPECT_DOUBLE_EQ(sheet.widths.at(4), 8.43);
}

TEST_F(RoadDelivery, MissingResultsStopWithAMessage) {
  RoadCover = "RdBuff30";
  RoadSpPerMetreItem = "PNWKG_MYR";
  WsName = "All";
  // The scripted script writes no result file.
  user_.AnswerNextBox(vbOK, "The delivery script left no result file D:\\ws\\rds_sed.tbl");
  EXPECT_FALSE(RunRoadSedDelivery());
  EXPECT_FALSE(std::filesystem::exists(dir_ / "ws" / "road_sediment_delivery.xlsx"));
  EXPECT_FALSE(XlApp);

  // One watershed: ".sed_all" is emptied first, so a failed script is seen.
  WsName = "12";
  engine_->ClearLog();
  user_.AnswerNextBox(vbOK, "The delivered sediment could not be read (.sed_all: undefined variable).");
  EXPECT_FALSE(RunRoadSedDelivery());
  EXPECT_EQ(Commands()[0], "&dv .sed_all");
}

TEST_F(RoadDelivery, RefusalsEndTheRunBeforeAnyCommand) {
  struct Case {
    const char* stream;
    const char* road;
    const char* item;
    const char* method;  // "", "Calculate" or "Estimate"
    double precip;
    const char* width;
    const char* says;
  };
  const Case cases[] = {
      {"", "roads", "PNWKG_MYR", "Estimate", 0, "20", "Please click on a stream layer"},
      {"123", "roads", "PNWKG_MYR", "Estimate", 0, "20", "Please click on a stream layer"},
      {"streams", "42", "PNWKG_MYR", "Estimate", 0, "20", "Please click on a road layer"},
      {"streams", "roads", "", "Estimate", 0, "20", "Please click on a road sediment field"},
      {"streams", "roads", "PNWKG_MYR", "", 0, "20", "Please select a stream buffer method"},
      {"streams", "roads", "PNWKG_MYR", "Calculate", 0, "20", "Is your annual precipitation really equal to zero?!"},
      {"streams", "roads", "PNWKG_MYR", "Calculate", -5, "20",
       "Please enter a value for average annual precipitation in mm"},
      {"streams", "roads", "PNWKG_MYR", "Estimate", 0, "abc", "Please enter a positive numeric value for the stream buffer."},
      {"streams", "roads", "PNWKG_MYR", "Estimate", 0, "0", "Please enter a positive numeric value for the stream buffer."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    Forms::DiscardAll();
    StreamCover = c.stream;
    RoadCover = c.road;
    RoadSpPerMetreItem = c.item;
    AnnPrecip = c.precip;
    SDRoads_frm& form = Form();
    if (std::string(c.method) == "Calculate") user_.Choose(form.CalcBuffer_opt, form.CalcBuffer_opt.Caption());
    if (std::string(c.method) == "Estimate") user_.Choose(form.EstimateBuffer_opt, form.EstimateBuffer_opt.Caption());
    form.BWidth_txt.SetText(c.width);
    engine_->ClearLog();
    user_.AnswerNextBox(vbOK, c.says);
    user_.Click(form.CreateBuffer_cmd);
    EXPECT_TRUE(Commands().empty());
    ExpectEndState(form);
  }
}

// A run with 2 mm, then "abc" typed over it: the box is refused on leaving
// it, and Calculate refuses too instead of running again with the 2 mm the
// box no longer shows. A good value runs again.
TEST_F(RoadDelivery, CalculateWaitsForAGoodPrecipitation) {
  WsName = "12";
  SDRoads_frm& form = Form();
  user_.Choose(form.Cover_list, "roads");
  user_.Choose(form.Item_list, "PNWKG_MYR");
  user_.Choose(form.CalcBuffer_opt, form.CalcBuffer_opt.Caption());
  const std::string refused = "Please enter a positive numeric value for annual precipitation.";
  auto run = [&](const char* precip, bool runs) {
    SCOPED_TRACE(precip);
    engine_->ClearLog();
    user_.TypeOver(form.AnnPrecip_txt, precip);
    if (!runs) {
      user_.AnswerNextBox(vbOK, refused);  // leaving the box
      user_.AnswerNextBox(vbOK, refused);  // Calculate
    } else {
      // All roads inside the first zone: the search ends at 20 m.
      Lengths({"1000", "1000"});
      engine_->On("&r *sed_del_rds*").Set(".sed_all", "5");
      user_.AnswerNextBox(vbOK, "BufferWidth (m) = 20");
      user_.AnswerNextBox(vbOK, "Total sediment (Mg) delivered from roads to streams = 0");
    }
    user_.Click(form.CreateBuffer_cmd);
    EXPECT_EQ(Commands().empty(), !runs);
    EXPECT_TRUE(user_.Pending().empty());
    ExpectEndState(form);
  };
  run("2", true);
  EXPECT_EQ(AnnPrecip, 2);
  run("abc", false);
  EXPECT_EQ(form.AnnPrecip_txt.Text(), "abc");
  run("abc", false);
  run("3", true);
  EXPECT_EQ(AnnPrecip, 3);
}

TEST_F(RoadDelivery, LeavingTheBoxesChecksThem) {
  SDRoads_frm& form = Form();
  EXPECT_FALSE(form.BWidth_txt.Enabled());
  user_.Choose(form.EstimateBuffer_opt, form.EstimateBuffer_opt.Caption());
  EXPECT_TRUE(form.BWidth_txt.Enabled());
  // Text that is no number leaves the value; 0 or less is kept all the same.
  // A group separator is no decimal one: "1200,5" in the "." locale is
  // refused, never read as 12005.
  const std::tuple<const char*, double, bool> precip[] = {
      {"1200.5", 1200.5, false}, {"x", 1200.5, true}, {"1200,5", 1200.5, true}, {"-3", -3, true}};
  for (const auto& [text, value, box] : precip) {
    SCOPED_TRACE(text);
    user_.Focus(form.AnnPrecip_txt);
    user_.SetText(form.AnnPrecip_txt, text);
    if (box) user_.AnswerNextBox(vbOK, "Please enter a positive numeric value for annual precipitation.");
    user_.Focus(form.BWidth_txt);
    EXPECT_EQ(AnnPrecip, value);
  }
  // Widths round halves to even.
  user_.SetText(form.BWidth_txt, "22.5");
  user_.Focus(form.AnnPrecip_txt);
  EXPECT_EQ(BufferWidth, 22);
  user_.SetText(form.AnnPrecip_txt, "1200.5");
  user_.Focus(form.BWidth_txt);
  user_.SetText(form.BWidth_txt, "2,5");  // not 25
  user_.AnswerNextBox(vbOK, "Please enter a positive numeric value for the stream buffer.");
  user_.Focus(form.AnnPrecip_txt);
  EXPECT_EQ(BufferWidth, 22);
  user_.Focus(form.BWidth_txt);
  user_.SetText(form.BWidth_txt, "-4");
  user_.AnswerNextBox(vbOK, "Please enter a positive numeric value for the stream buffer.");
  user_.Focus(form.AnnPrecip_txt);
  EXPECT_EQ(BufferWidth, -4);
}

}  // namespace
}  // namespace tributa
