// Road-to-stream delivery on the Vmac engine: the zone-width search buffers
// hand-made streams, clips hand-made roads to each zone and reads their
// length back, until the roads inside reach the connected length. Every
// expected number is worked out here from the arcs.

#include <fstream>

#include "DeliveryTestSupport.h"
#include "platform/interp/Engine.h"
#include "platform/workspace/Workspace.h"
#include "delivery/SDRoads_frm.h"

namespace tributa {
namespace {

namespace ws = platform::workspace;
using platform::ui::Forms;
using platform::ui::vbOK;

// One stream along y = 0 from x = 0 to 1000. Two roads: 11 crosses it at
// x = 500 from y = -100 to 100 (200 m); 12 runs beside it at y = 45 from
// x = 200 to 400 (200 m). Inside a zone of width w the first has 2w metres
// (w up to 100), the second all 200 m once w reaches 45.
constexpr const char* kStreams = "1\n0 0\n1000 0\nEND\nEND\n";
constexpr const char* kRoads = "11\n500 -100\n500 100\nEND\n12\n200 45\n400 45\nEND\nEND\n";

class DeliveryEndToEnd : public testing::DeliveryTest {
 protected:
  void SetUp() override {
    DeliveryTest::SetUp();
    hook_.reset();
    engine_.reset();
    vmac_ = std::shared_ptr<platform::interp::Engine>(platform::interp::MakeEngine("vmac"));
    hook_ = std::make_unique<platform::interp::ScopedEngine>(vmac_);
    std::ofstream(dir_ / "ws" / "streams.txt") << kStreams;
    std::ofstream(dir_ / "ws" / "roads.txt") << kRoads;
    for (const char* line :
         {"w D:\\ws", "generate streams; input D:\\ws\\streams.txt; lines; q;", "build streams lines",
          "generate roads; input D:\\ws\\roads.txt; lines; q;", "build roads lines",
          // The user's own data whose names begin like the zone objects.
          "copy roads RdBuffalo", "statistics roads.aat RdLmine; sum length;;n;n;"}) {
      auto result = vmac_->Execute(line);
      ASSERT_EQ(result.severity, 0) << line << ": " << (result.messages.empty() ? "" : result.messages[0]);
    }
    StreamCover = "streams";
    WsName = "All";
    WsItem = "WS";
    // The installed delivery script stands in for the model: it fails, so
    // that the run's handling of a failed script shows.
    std::ofstream(ProgramFolder() / "vmacs" / "sed_del_rds.vmac")
        << "/* sed_del_rds: a stand-in of the model script that fails.\n"
           "&return &error The stand-in of sed_del_rds leaves no result\n";
  }

  double SumLength(const std::string& table) const {
    ws::Table t = ws::Workspace(dir_ / "ws").ReadInfoTable(table);
    const int item = t.FindItem("SUM-LENGTH");
    if (item < 0 || t.Records().empty()) return -1;
    return std::stod(t.Shown(0, static_cast<std::size_t>(item)));
  }

  std::shared_ptr<platform::interp::Engine> vmac_;
};

TEST_F(DeliveryEndToEnd, ZoneWidthSearchOnHandMadeRoadsAndStreams) {
  // A result file of an earlier run, which this run must not report.
  std::ofstream(dir_ / "ws" / "rds_sed.tbl") << "'Old',1,999\r\n";
  SDRoads_frm& form = Forms::Get<SDRoads_frm>();
  form.Show();
  form.Cover_list.AddItem("roads");
  user_.Choose(form.Cover_list, "roads");
  user_.Choose(form.Item_list, "LENGTH");
  user_.Choose(form.CalcBuffer_opt, form.CalcBuffer_opt.Caption());
  user_.Focus(form.AnnPrecip_txt);
  user_.SetText(form.AnnPrecip_txt, "1000");

  // 400 m of road, 26.15093716 % connected: 104.60374864 m. The zones of
  // 20, 30 and 40 m hold 40, 60 and 80 m; the 50 m zone 100 + 200 = 300 m.
  user_.AnswerNextBox(vbOK, "BufferRoadLength (m) = 300 , ConnectedRoadLength (m)= 105 , BufferWidth (m) = 50");
  // The delivery script fails: the gateway shows its failure, and the run
  // stops without a report.
  user_.AnswerNextBox(vbOK, "Severity = 2:  " + Script() + "sed_del_rds.vmac D:\\ws RdBuff50 streams LENGTH WS");
  user_.AnswerNextBox(vbOK, "The stand-in of sed_del_rds leaves no result");
  user_.AnswerNextBox(vbOK, "The delivery script left no result file D:\\ws\\rds_sed.tbl");
  user_.Click(form.CreateBuffer_cmd);
  EXPECT_TRUE(user_.Pending().empty());

  EXPECT_EQ(BufferWidth, 50);
  EXPECT_EQ(RoadCover, "RdBuff50");
  EXPECT_DOUBLE_EQ(SumLength("totalrdlength"), 400);
  const std::pair<int, double> zones[] = {{20, 40}, {30, 60}, {40, 80}, {50, 300}};
  ws::Workspace workspace(dir_ / "ws");
  for (const auto& [width, length] : zones) {
    SCOPED_TRACE(width);
    EXPECT_DOUBLE_EQ(SumLength("RdL" + std::to_string(width)), length);
    EXPECT_TRUE(workspace.FindCoverage("StrBuff" + std::to_string(width)));
    EXPECT_TRUE(workspace.FindCoverage("RdBuff" + std::to_string(width)));
  }
  EXPECT_FALSE(workspace.FindCoverage("StrBuff60"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "ws" / "rds_sed.tbl"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "ws" / "road_sediment_delivery.xlsx"));
  // The user's data with like names are untouched.
  EXPECT_TRUE(workspace.FindCoverage("RdBuffalo"));
  EXPECT_DOUBLE_EQ(SumLength("RdLmine"), 400);

  // A second run with 2500 mm: 53.41353526 % of 400 m is 213.65414104 m,
  // first reached by the 50 m zone again; the run starts from the roads
  // (not from RdBuff50) and replaces the zone objects it makes.
  user_.Focus(form.AnnPrecip_txt);
  user_.SetText(form.AnnPrecip_txt, "2500");
  user_.AnswerNextBox(vbOK, "BufferRoadLength (m) = 300 , ConnectedRoadLength (m)= 214 , BufferWidth (m) = 50");
  user_.AnswerNextBox(vbOK, "Severity = 2:  ");
  user_.AnswerNextBox(vbOK, "The stand-in of sed_del_rds leaves no result");
  user_.AnswerNextBox(vbOK, "no result file");
  user_.Click(form.CreateBuffer_cmd);
  EXPECT_TRUE(user_.Pending().empty());
  EXPECT_DOUBLE_EQ(SumLength("totalrdlength"), 400);
  EXPECT_DOUBLE_EQ(SumLength("RdL50"), 300);
}

// Without the delivery script (a placeholder in its place) the zone width
// is still found and shown, as in ZoneWidthSearchOnHandMadeRoadsAndStreams;
// then one box says the script is not installed, and nothing more runs.
TEST_F(DeliveryEndToEnd, ZoneWidthIsFoundBeforeTheMissingScriptIsTold) {
  std::ofstream(ProgramFolder() / "vmacs" / "sed_del_rds.vmac") << "/* PLACEHOLDER: the model's script goes here.\n";
  std::ofstream(dir_ / "ws" / "rds_sed.tbl") << "'Old',1,999\r\n";
  SDRoads_frm& form = Forms::Get<SDRoads_frm>();
  form.Show();
  form.Cover_list.AddItem("roads");
  user_.Choose(form.Cover_list, "roads");
  user_.Choose(form.Item_list, "LENGTH");
  user_.Choose(form.CalcBuffer_opt, form.CalcBuffer_opt.Caption());
  user_.Focus(form.AnnPrecip_txt);
  user_.SetText(form.AnnPrecip_txt, "1000");
  user_.AnswerNextBox(vbOK, "BufferRoadLength (m) = 300 , ConnectedRoadLength (m)= 105 , BufferWidth (m) = 50");
  user_.AnswerNextBox(vbOK, "The road delivery model scripts are not installed in ");
  user_.Click(form.CreateBuffer_cmd);
  EXPECT_TRUE(user_.Pending().empty());
  ASSERT_EQ(user_.Boxes().size(), 2u);
  EXPECT_NE(user_.Boxes()[1].Prompt.find("sed_del_rds.vmac is a placeholder"), std::string::npos);
  EXPECT_EQ(BufferWidth, 50);
  EXPECT_DOUBLE_EQ(SumLength("RdL50"), 300);
  // The delivery did not run: the earlier result file is where it was.
  EXPECT_TRUE(std::filesystem::exists(dir_ / "ws" / "rds_sed.tbl"));
}

// Roads beside the stream at 25, 75 and 135 m (200 m each, well inside the
// stream's ends): the length inside the zone is 0 at 20 m, 200 m from 30 to
// 70 m, 400 m from 80 m. With 2000 mm, 0.0181750654 * 2000 + 7.97587176 =
// 44.32600256 % of 600 m is 265.956 m connected: the search must pass the
// plateau and stop at 80 m, not at 40 m where the length first stood still.
TEST_F(DeliveryEndToEnd, ZoneWidthSearchPassesPlateausOfRoadsBesideTheStream) {
  std::ofstream(dir_ / "ws" / "side.txt")
      << "21\n100 25\n300 25\nEND\n22\n400 75\n600 75\nEND\n23\n700 -135\n900 -135\nEND\nEND\n";
  for (const char* line : {"generate sideroads; input D:\\ws\\side.txt; lines; q;", "build sideroads lines"}) {
    auto result = vmac_->Execute(line);
    ASSERT_EQ(result.severity, 0) << line << ": " << (result.messages.empty() ? "" : result.messages[0]);
  }
  SDRoads_frm& form = Forms::Get<SDRoads_frm>();
  form.Show();
  form.Cover_list.AddItem("sideroads");
  user_.Choose(form.Cover_list, "sideroads");
  user_.Choose(form.Item_list, "LENGTH");
  user_.Choose(form.CalcBuffer_opt, form.CalcBuffer_opt.Caption());
  user_.Focus(form.AnnPrecip_txt);
  user_.SetText(form.AnnPrecip_txt, "2000");
  user_.AnswerNextBox(vbOK, "BufferRoadLength (m) = 400 , ConnectedRoadLength (m)= 266 , BufferWidth (m) = 80");
  user_.AnswerNextBox(vbOK, "Severity = 2:  ");
  user_.AnswerNextBox(vbOK, "The stand-in of sed_del_rds leaves no result");
  user_.AnswerNextBox(vbOK, "no result file");
  user_.Click(form.CreateBuffer_cmd);
  EXPECT_TRUE(user_.Pending().empty());
  EXPECT_EQ(BufferWidth, 80);
  EXPECT_EQ(RoadCover, "RdBuff80");
  const std::pair<int, double> zones[] = {{20, 0}, {30, 200}, {40, 200}, {70, 200}, {80, 400}};
  for (const auto& [width, length] : zones) {
    SCOPED_TRACE(width);
    EXPECT_NEAR(SumLength("RdL" + std::to_string(width)), length, 1e-6);
  }
}

}  // namespace
}  // namespace tributa
