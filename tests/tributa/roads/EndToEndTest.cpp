// The road wizard on the Vmac engine: a road layer made by hand is shortened
// (generate, build, join of the old records), given gradients from an
// elevation grid and run through the PNW model. Every expected number is
// worked out here from the arcs and the grid.

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "FlowTestSupport.h"
#include "TestTables.h"
#include "GridCells.h"
#include "NewDatasets.h"
#include "platform/interp/Engine.h"
#include "platform/rt/Locale.h"
#include "platform/workspace/Workspace.h"
#include "roads/RoadResults.h"
#include "roads/SPRE_ENF_frm.h"
#include "roads/SPRE_Fixed_frm.h"
#include "roads/SPRE_Var_LUT_frm.h"
#include "roads/SPRE_Var_frm.h"
#include "shell/VaskCalls.h"
#include "shell/Choose_WS_frm.h"
#include "roads/SPRE_PNW_frm.h"
#include "roads/SPRE_frm.h"
#include "roads/SPRE_frm2.h"
#include "shell/Tributa_frm.h"

using varnell::testing::InPlace;
using varnell::testing::NewCoverage;
using varnell::testing::NewGrid;

namespace tributa {
namespace {

using varnell::testing::GridRow;

namespace fs = std::filesystem;
namespace ws = platform::workspace;
using platform::ui::Forms;

// Four roads (user ids 11 to 14): 250 m along y = 0; two 60 m segments
// along y = 100; 50 m up x = 0; 50 m off the elevation grid.
constexpr const char* kRoads =
    "11\n0 0\n250 0\nEND\n"
    "12\n0 100\n60 100\n120 100\nEND\n"
    "13\n0 200\n0 250\nEND\n"
    "14\n400 0\n450 0\nEND\n"
    "END\n";

class RoadsEndToEnd : public testing::FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    hook_.reset();
    engine_.reset();
    vmac_ = std::shared_ptr<platform::interp::Engine>(platform::interp::MakeEngine("vmac"));
    hook_ = std::make_unique<platform::interp::ScopedEngine>(vmac_);
    std::ofstream(dir_ / "ws" / "in.txt") << kRoads;
    // Elevation rises 5 m a 50 m column eastwards: cells of 50 m from
    // (-25, -25), seven by seven; z = 5 x column.
    ws::Grid elev;
    elev.cellSize = 50;
    elev.xmin = -25;
    elev.ymin = -25;
    elev.ncols = 7;
    elev.nrows = 7;
    for (int r = 0; r < 7; ++r) {
      for (int c = 0; c < 7; ++c) elev.cells.push_back(5.0 * c);
    }
    NewGrid(dir_ / "ws" / "elev", elev);
    for (const char* line : {"w D:\\ws", "generate roads; input D:\\ws\\in.txt; lines; q;", "build roads lines",
                             "tables; sel roads.aat; additem roads.aat CLASS 4 5 b; calc CLASS = roads-id * 10; "
                             "additem roads.aat SURF 8 8 c; resel roads-id = 12; calc SURF = 'pav ed'; q"}) {
      auto result = vmac_->Execute(line);
      ASSERT_EQ(result.severity, 0) << line << ": " << (result.messages.empty() ? "" : result.messages[0]);
    }
    DataDir = "D:\\ws";
  }

  void TearDown() override {
    FlowTest::TearDown();
    if (!elsewhere_.empty()) fs::remove_all(elsewhere_);
  }

  ws::Table Aat() const { return ws::Coverage(dir_ / "ws" / "roads").ReadTable("aat"); }

  // A workspace outside the data directory, as drive E:, holding copies of
  // the data directory's layers named; MoveWorkspaceElsewhere makes it the
  // interpreter's workspace, as a start there or a step elsewhere would.
  const fs::path& Elsewhere(const std::vector<std::string>& layers) {
    elsewhere_ = dir_.string() + "-elsewhere";
    fs::remove_all(elsewhere_);
    fs::create_directories(elsewhere_ / "info");
    for (const std::string& layer : layers) {
      fs::copy(dir_ / "ws" / "roads", elsewhere_ / layer, fs::copy_options::recursive);
    }
    platform::files::DriveMap drives;
    drives.SetDrive('D', dir_);
    drives.SetDrive('E', elsewhere_);
    platform::files::SetDriveMap(drives);
    return elsewhere_;
  }
  void MoveWorkspaceElsewhere() { ASSERT_EQ(vmac_->Execute("w E:\\").severity, 0); }

  static std::vector<std::string> Column(const ws::Table& t, const char* item) {
    std::vector<std::string> values;
    const int i = t.FindItem(item);
    if (i < 0) return {std::string("(no item ") + item + ")"};
    for (std::size_t r = 0; r < t.Records().size(); ++r) values.push_back(t.Shown(r, static_cast<std::size_t>(i)));
    return values;
  }

  void Shorten(const char* length) {
    CurCover = "roads";
    SPRE_frm2& page = Forms::Get<SPRE_frm2>();
    page.Show();
    page.Length_txt.SetText(length);
    user_.Click(page.Densifyarc_Cmd);
  }

  // What the results window shows when the next run opens it: the totals,
  // the note under them and the grid's rows from `firstRow`, each row's cells
  // joined by `between`. The window is closed again.
  struct Results {
    std::string sp, length, note;
    std::vector<std::string> rows;
  };
  void OnResults(Results& shown, int firstRow, const std::string& between = " ") {
    user_.OnModal("SPRE_Display_frm", [this, &shown, firstRow, between](platform::ui::Form& f) {
      auto& display = static_cast<SPRE_Display_frm&>(f);
      shown.sp = display.SP_Total_txt.Text();
      shown.length = display.Total_Length_txt.Text();
      shown.note = display.Label3.Caption();
      const auto& grid = display.MSFlexGrid1;
      for (int r = firstRow; r < grid.Rows(); ++r) {
        shown.rows.push_back(grid.TextMatrix(r, 0) + between + grid.TextMatrix(r, 1) + between +
                             grid.TextMatrix(r, 2));
      }
      user_.Click(display.Close_cmd);
    });
  }

  std::shared_ptr<platform::interp::Engine> vmac_;
  fs::path elsewhere_;
};

TEST_F(RoadsEndToEnd, ShorteningKeepsEveryArcsRecord) {
  Shorten("100");
  ws::Table aat = Aat();
  // 250 m: 100, 100, 50; 60 + 60: 100 (cut 40 m into the second), 20; the
  // short ones whole. Each piece carries its source road's record.
  EXPECT_EQ(Column(aat, "LENGTH"),
            (std::vector<std::string>{"100.00000", "100.00000", "50.00000", "100.00000", "20.00000", "50.00000",
                                      "50.00000"}));
  EXPECT_EQ(Column(aat, "CLASS"), (std::vector<std::string>{"110", "110", "110", "120", "120", "130", "140"}));
  EXPECT_EQ(Column(aat, "SURF"), (std::vector<std::string>{"", "", "", "pav ed", "pav ed", "", ""}));
  EXPECT_EQ(Column(aat, "ROADS#"), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
  EXPECT_LT(aat.FindItem("TMP#"), 0);
  EXPECT_EQ(CurCover, "roads");

  // A second shortening cuts the layer again.
  Shorten("40");
  aat = Aat();
  EXPECT_EQ(Column(aat, "LENGTH"),
            (std::vector<std::string>{"40.00000", "40.00000", "20.00000", "40.00000", "40.00000", "20.00000",
                                      "40.00000", "10.00000", "40.00000", "40.00000", "20.00000", "20.00000",
                                      "40.00000", "10.00000", "40.00000", "10.00000"}));
  EXPECT_EQ(Column(aat, "CLASS")[9], "120");
  EXPECT_EQ(Column(aat, "SURF")[11], "pav ed");
}

// The arc table's records reordered (unloaded, purged and added back with
// roads 13 and 14 first): every piece still carries its own road's record,
// found by the arc's number, as in ShorteningKeepsEveryArcsRecord.
TEST_F(RoadsEndToEnd, ShorteningFindsTheRecordsOfAReorderedTable) {
  ASSERT_EQ(vmac_->Execute("tables; sel roads.aat; resel roads-id > 12; unload D:\\ws\\hi.txt init; asel; "
                           "resel roads-id <= 12; unload D:\\ws\\lo.txt init; asel; purge; y; "
                           "add from D:\\ws\\hi.txt; add from D:\\ws\\lo.txt; q")
                .severity,
            0);
  ASSERT_EQ(Column(Aat(), "ROADS#"), (std::vector<std::string>{"3", "4", "1", "2"}));
  Shorten("100");
  const ws::Table aat = Aat();
  EXPECT_EQ(Column(aat, "LENGTH"),
            (std::vector<std::string>{"100.00000", "100.00000", "50.00000", "100.00000", "20.00000", "50.00000",
                                      "50.00000"}));
  EXPECT_EQ(Column(aat, "CLASS"), (std::vector<std::string>{"110", "110", "110", "120", "120", "130", "140"}));
  EXPECT_EQ(Column(aat, "SURF"), (std::vector<std::string>{"", "", "", "pav ed", "pav ed", "", ""}));
  EXPECT_EQ(Column(aat, "ROADS-ID"), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
}

TEST_F(RoadsEndToEnd, PnwModelOnTheShortenedLayer) {
  Shorten("100");
  ElevGrid = "elev";
  SPRE_frm2& prep = Forms::Get<SPRE_frm2>();
  EXPECT_FALSE(prep.Grad_Done_Lbl.Visible());
  user_.Click(prep.Calc_Grad_Cmd);
  // The step says what it did.
  EXPECT_TRUE(prep.Grad_Done_Lbl.Visible());
  EXPECT_EQ(prep.Grad_Done_Lbl.Caption(), "7. Done: the arcs of " + CurCover + " have their gradients (GRADIENT).");
  RoadModel = "PNW";
  UnclippedCover = "roads";
  WsName = "All";
  Forms::Get<Tributa_frm>().Show();
  user_.Click(prep.Calc_Cmd);
  SPRE_PNW_frm& page = Forms::Get<SPRE_PNW_frm>();
  ASSERT_TRUE(page.Visible());
  EXPECT_EQ(GradItem, "GRADIENT");
  user_.Choose(page.Sum_item_List, "CLASS");

  // Gradients 0.1 on the three pieces of road 11 and the first of road 12,
  // 0 on the rest, -999 off the grid. SP = 717 x 0.01 x length: 717, 717,
  // 358.5, 717: 2509.5 kg, 2.51 Mg; 470 m of road, 0.47 km.
  Results shown;
  OnResults(shown, 0);
  // The first run drops no item (the layer has none of them yet), so no
  // warning comes.
  user_.Click(page.Calc_cmd);
  EXPECT_TRUE(user_.Pending().empty());
  EXPECT_EQ(shown.sp, "2.51");
  EXPECT_EQ(shown.length, "0.47");
  EXPECT_EQ(shown.rows, (std::vector<std::string>{"CLASS Length (m) Sediment production (Kg/yr)", "110 250 1792.50",
                                            "120 120 717.00", "130 50 0.00", "140 50 0.00"}));
  ws::Table aat = Aat();
  EXPECT_EQ(Column(aat, "PNW"),
            (std::vector<std::string>{"717.00", "717.00", "358.50", "717.00", "0.00", "0.00", "0.00"}));
  EXPECT_EQ(Column(aat, "PNWKG_MYR"),
            (std::vector<std::string>{"7.170", "7.170", "7.170", "7.170", "0.000", "0.000", "0.000"}));
  EXPECT_EQ(Column(aat, "GRADIENT")[6], "-999.0000");
  EXPECT_EQ(CurCover, "roads");
}

// The Eldorado model on roads clipped to two watersheds, which brings each
// arc its watershed's AREA for the "mean area" of the totals.
// Watershed 1: (-10,-10)-(110,60), 120 x 70 = 8400 m2; watershed 2:
// (-10,60)-(150,130), 160 x 70 = 11200 m2. Road A (0,0)-(100,0) and road B
// (0,40)-(50,40) lie in 1, road C (0,100)-(20,100) in 2.
TEST_F(RoadsEndToEnd, EldoradoModelOnRoadsClippedToWatersheds) {
  std::ofstream(dir_ / "ws" / "rds.txt") << "1\n0 0\n100 0\nEND\n2\n0 40\n50 40\nEND\n3\n0 100\n20 100\nEND\nEND\n";
  for (const char* line : {"generate rds; input D:\\ws\\rds.txt; lines; q;", "build rds lines",
                           "tables; sel rds.aat; additem rds.aat GRADIENT 8 12 f 4; calc GRADIENT = 0.1; "
                           "resel rds-id = 2; calc GRADIENT = -999; asel; resel rds-id = 3; calc GRADIENT = 0; q"}) {
    auto result = vmac_->Execute(line);
    ASSERT_EQ(result.severity, 0) << line << ": " << (result.messages.empty() ? "" : result.messages[0]);
  }
  {
    auto sheds = NewCoverage(dir_ / "ws" / "sheds");
    auto box = [](double x0, double y0, double x1, double y1) {
      return std::vector<ws::Point>{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    };
    sheds.WritePolygons(InPlace(sheds), {ws::Polygon{1, 8400, 380, {box(-10, -10, 110, 60)}},
                         ws::Polygon{2, 11200, 460, {box(-10, 60, 150, 130)}}});
    ws::Table pat;
    pat.AddItem(ws::Item{"AREA", 8, 18, 'F', 5});
    pat.AddItem(ws::Item{"PERIMETER", 8, 18, 'F', 5});
    pat.AddItem(ws::Item{"SHEDS#", 4, 5, 'B', 0});
    pat.AddItem(ws::Item{"SHEDS-ID", 4, 5, 'B', 0});
    pat.AddItem(ws::Item{"WS_ID", 4, 5, 'B', 0});
    for (int k = 1; k <= 2; ++k) {
      const std::size_t r = pat.AddRecord();
      pat.SetNumber(r, 0, k == 1 ? 8400 : 11200);
      pat.SetNumber(r, 1, k == 1 ? 380 : 460);
      pat.SetNumber(r, 2, k);
      pat.SetNumber(r, 3, k);
      pat.SetNumber(r, 4, k);
    }
    sheds.WriteTable(InPlace(sheds), "pat", pat);
  }
  CurCover = "rds";
  WsCover = "sheds";
  WsItem = "WS_ID";
  WsName = "All";
  ASSERT_TRUE(ClipActivitiesToWatershed());
  ASSERT_EQ(CurCover, "tmp_ACT");
  ASSERT_EQ(UnclippedCover, "rds");
  ws::Table clipped = ws::Coverage(dir_ / "ws" / "tmp_ACT").ReadTable("aat");
  EXPECT_EQ(Column(clipped, "AREA"), (std::vector<std::string>{"8400.00000", "8400.00000", "11200.00000"}));

  // S 0.1, W 3, L 100, G 1, SE 1000: -356 + 99 + 106 + 600 = 449 kg, 4.49
  // a metre. B has no gradient: 0. C: -356 + 0 + 106 + 600 = 350, 17.5 a
  // metre. 799 kg: 0.8 Mg; 170 m: 0.2 km. The first run drops nothing, so
  // no warning comes.
  Forms::Get<Tributa_frm>().Show();
  SPRE_ENF_frm* page = &Forms::Get<SPRE_ENF_frm>();
  page->Show();
  page->SE_Txt.SetText("1000");
  // The interpreter's workspace is another folder with a tmp_ACT of its
  // own: the run and its watershed results work in the data directory all
  // the same.
  const fs::path elsewhere = Elsewhere({"tmp_ACT"});
  MoveWorkspaceElsewhere();
  user_.AnswerNextBox(platform::ui::vbOK,
                      "is: 0.8\nThe length of roads (km) is: 0.2\nSpatial data is available in coverage: tmp_ACT");
  user_.Click(page->Calc_Cmd);
  EXPECT_TRUE(user_.Pending().empty());
  ws::Table aat = ws::Coverage(dir_ / "ws" / "tmp_ACT").ReadTable("aat");
  EXPECT_EQ(Column(aat, "sn_sp"), (std::vector<std::string>{"449.00000", "0.00000", "350.00000"}));
  EXPECT_EQ(Column(aat, "sn_spkg_myr"), (std::vector<std::string>{"4.49000", "0.00000", "17.50000"}));
  // The totals' work table is deleted once read: nothing is left beside
  // the road layer's own tables.
  EXPECT_FALSE(fs::exists(dir_ / "ws" / "rds" / "stat.tdf"));

  // By watershed: 1 holds 449 + 0, 2 holds 350.
  auto* results = static_cast<SPRE_Display_SN_Results*>(Forms::Find("SPRE_Display_SN_Results"));
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(GridRow(results->MSFlexGrid1, 1), (std::vector<std::string>{"1", "449"}));
  EXPECT_EQ(GridRow(results->MSFlexGrid1, 2), (std::vector<std::string>{"2", "350"}));
  user_.Click(results->Close_cmd);
  EXPECT_TRUE(fs::exists(dir_ / "ws" / "rds_spsn.txt"));
  // Mean area by watershed: 1 holds two arcs of 8400 m2, 2 one of 11200.
  {
    std::ifstream in(dir_ / "ws" / "rds_spsn.txt");
    std::string line;
    std::vector<std::string> meanAreas;
    while (std::getline(in, line)) meanAreas.push_back(line.substr(line.rfind(',') + 1));
    ASSERT_EQ(meanAreas.size(), 2u);
    EXPECT_NEAR(std::stod(meanAreas[0]), 8400, 1e-3);
    EXPECT_NEAR(std::stod(meanAreas[1]), 11200, 1e-3);
  }
  EXPECT_FALSE(fs::exists(dir_ / "ws" / "rds" / "wsstat.tdf"));
  EXPECT_FALSE(fs::exists(elsewhere / "rds_spsn.txt"));
  EXPECT_LT(ws::Coverage(elsewhere / "tmp_ACT").ReadTable("aat").FindItem("sn_sp"), 0);

  // A second run, ungraded, SE 100: A gives -356 + 99 + 60 = -197 and C
  // -356 + 60 = -296, both stored as 0; the items of the first run are
  // dropped and made again.
  WsName = "1";
  page = &Forms::Get<SPRE_ENF_frm>();
  page->Show();
  user_.Choose(page->Graded_List, "0");
  page->SE_Txt.SetText("100");
  user_.AnswerNextBox(platform::ui::vbOK, "is: 0\nThe length of roads (km) is: 0.2\n");
  user_.Click(page->Calc_Cmd);
  EXPECT_TRUE(user_.Pending().empty());
  aat = ws::Coverage(dir_ / "ws" / "tmp_ACT").ReadTable("aat");
  EXPECT_EQ(Column(aat, "sn_sp"), (std::vector<std::string>{"0.00000", "0.00000", "0.00000"}));
  EXPECT_EQ(Column(aat, "sn_spkg_myr"), (std::vector<std::string>{"0.00000", "0.00000", "0.00000"}));
}

// The fixed-rate model on the four roads (250, 120, 50 and 50 m; CLASS
// 110 to 140): width 3, rate 0.5 kg/m2: 1.5 kg a metre, 375, 180, 75 and
// 75 kg; 705 kg in all, 0.705 Mg shown as 0.7 (two decimals, halves to
// even); 470 m, 0.47 km.
TEST_F(RoadsEndToEnd, FixedRateModel) {
  CurCover = "roads";
  WsName = "All";
  Forms::Get<Tributa_frm>().Show();
  SPRE_Fixed_frm& page = Forms::Get<SPRE_Fixed_frm>();
  page.Show();
  user_.Type(page.Text2, "0.5");
  user_.Choose(page.Item_list, "CLASS");
  Results shown;
  OnResults(shown, 1);
  user_.Click(page.Calc_Cmd);
  EXPECT_TRUE(user_.Pending().empty());
  EXPECT_EQ(shown.sp, "0.7");
  EXPECT_EQ(shown.length, "0.47");
  EXPECT_EQ(shown.rows, (std::vector<std::string>{"110 250 375.00", "120 120 180.00", "130 50 75.00", "140 50 75.00"}));
  ws::Table aat = Aat();
  EXPECT_EQ(Column(aat, "SPfixed"), (std::vector<std::string>{"375.00000", "180.00000", "75.00000", "75.00000"}));
  EXPECT_EQ(Column(aat, "SPfixedKG_MYR"), (std::vector<std::string>{"1.500", "1.500", "1.500", "1.500"}));
}

// A zero-length arc, which build keeps with LENGTH 0, stops no model: the
// fixed rate gives each other arc its per-metre value and the zero-length
// arc the no-data value -999. Rate 0.5, width 3: arc 1 100 m, 150 kg, 1.5
// a metre; arc 2 0 m, 0 kg; arc 3 50 m, 75 kg, 1.5 a metre.
TEST_F(RoadsEndToEnd, FixedRateWithAZeroLengthArc) {
  std::ofstream(dir_ / "ws" / "rdz.txt") << "1\n0 0\n100 0\nEND\n2\n200 0\n200 0\nEND\n3\n300 0\n350 0\nEND\nEND\n";
  for (const char* line : {"generate rdz; input D:\\ws\\rdz.txt; lines; q;", "build rdz lines"}) {
    auto result = vmac_->Execute(line);
    ASSERT_EQ(result.severity, 0) << line << ": " << (result.messages.empty() ? "" : result.messages[0]);
  }
  ASSERT_EQ(Column(ws::Coverage(dir_ / "ws" / "rdz").ReadTable("aat"), "LENGTH"),
            (std::vector<std::string>{"100.00000", "0.00000", "50.00000"}));
  CurCover = "rdz";
  WsName = "All";
  Forms::Get<Tributa_frm>().Show();
  SPRE_Fixed_frm& page = Forms::Get<SPRE_Fixed_frm>();
  page.Show();
  user_.Type(page.Text2, "0.5");
  user_.Choose(page.Item_list, "RDZ-ID");
  Results shown;
  OnResults(shown, 1);
  user_.Click(page.Calc_Cmd);
  EXPECT_TRUE(user_.Pending().empty());
  for (const auto& box : user_.Boxes()) EXPECT_EQ(box.Prompt.find("division"), std::string::npos) << box.Prompt;
  ws::Table aat = ws::Coverage(dir_ / "ws" / "rdz").ReadTable("aat");
  EXPECT_EQ(Column(aat, "SPfixed"), (std::vector<std::string>{"150.00000", "0.00000", "75.00000"}));
  EXPECT_EQ(Column(aat, "SPfixedKG_MYR"), (std::vector<std::string>{"1.500", "-999.000", "1.500"}));
}

// The results grid shows class values as the table holds them: the same
// run by SURF, road 12 being "Rd.12Axy" and road 13 "a, b.5" (a comma, which
// the unload quotes): 11 and 14 (blank) 300 m, 450 kg; 12 120 m, 180 kg;
// 13 50 m, 75 kg.
TEST_F(RoadsEndToEnd, ResultsGridShowsClassValuesWhole) {
  ASSERT_EQ(vmac_->Execute("tables; sel roads.aat; resel roads-id = 12; calc SURF = 'Rd.12Axy'; asel; "
                           "resel roads-id = 13; calc SURF = 'a, b.5'; q")
                .severity,
            0);
  CurCover = "roads";
  WsName = "All";
  Forms::Get<Tributa_frm>().Show();
  SPRE_Fixed_frm& page = Forms::Get<SPRE_Fixed_frm>();
  page.Show();
  user_.Type(page.Text2, "0.5");
  user_.Choose(page.Item_list, "SURF");
  Results shown;
  OnResults(shown, 1, "|");
  user_.Click(page.Calc_Cmd);
  EXPECT_TRUE(user_.Pending().empty());
  EXPECT_EQ(shown.rows, (std::vector<std::string>{"|300|450.00", "Rd.12Axy|120|180.00", "a, b.5|50|75.00"}));
}

// The variable-rate model on the four roads by CLASS: rates 0.5 (110), 2
// (120) and 0.1 (140) given in the editor, 130 left at 0; width 4:
// 250 x 4 x 0.5 = 500, 120 x 4 x 2 = 960, 0, 50 x 4 x 0.1 = 20 kg; 1480 kg,
// 1 Mg whole; 470 m, 0 km whole.
TEST_F(RoadsEndToEnd, VariableRateModelAndItsEditor) {
  CurCover = "roads";
  WsName = "All";
  Forms::Get<Tributa_frm>().Show();
  SPRE_Var_frm& page = Forms::Get<SPRE_Var_frm>();
  page.Show();
  page.Text1.SetText("");
  user_.Type(page.Text1, "4");
  user_.Choose(page.Item_List, "CLASS");
  auto assign = [&](const std::vector<std::pair<int, const char*>>& rates, bool cancel) {
    user_.OnModal("SPRE_Assign_VarRates_frm", [&](platform::ui::Form& f) {
      auto& editor = static_cast<SPRE_Assign_VarRates_frm&>(f);
      for (const auto& [row, rate] : rates) {
        user_.ClickCell(editor.MSFlexGrid1, row, 1);
        user_.Type(editor.In_Textbox, rate);
        user_.ClickCell(editor.MSFlexGrid1, row, 0);
      }
      user_.Click(cancel ? editor.Cancel_Cmd : editor.OK_cmd);
    });
    user_.Click(page.Assign_VarSPRE_Cmd);
  };
  assign({{1, "0.5"}, {2, "2"}, {4, "0.1"}}, false);
  EXPECT_EQ(Column(Aat(), "roa_rate"), (std::vector<std::string>{"0.50000", "2.00000", "0.00000", "0.10000"}));
  // A second opening shows them; its changes are put back by Cancel.
  user_.OnModal("SPRE_Assign_VarRates_frm", [&](platform::ui::Form& f) {
    auto& editor = static_cast<SPRE_Assign_VarRates_frm&>(f);
    EXPECT_EQ(GridRow(editor.MSFlexGrid1, 2), (std::vector<std::string>{"120", "2"}));
    EXPECT_EQ(GridRow(editor.MSFlexGrid1, 3), (std::vector<std::string>{"130", "0"}));
    user_.ClickCell(editor.MSFlexGrid1, 2, 1);
    user_.Type(editor.In_Textbox, "9");
    user_.ClickCell(editor.MSFlexGrid1, 2, 0);
    EXPECT_EQ(Column(Aat(), "roa_rate")[1], "9.00000");
    user_.Click(editor.Cancel_Cmd);
  });
  user_.Click(page.Assign_VarSPRE_Cmd);
  EXPECT_EQ(Column(Aat(), "roa_rate"), (std::vector<std::string>{"0.50000", "2.00000", "0.00000", "0.10000"}));

  user_.AnswerNextBox(platform::ui::vbOK,
                      "Results of variable rate sediment production model.\nWatershed: none (the whole "
                      "layer)\nTotal SP (Mg/yr) = 1\nTotal length (km) = 0");
  user_.Click(page.Calculate_cmd);
  EXPECT_TRUE(user_.Pending().empty());
  ws::Table aat = Aat();
  EXPECT_EQ(Column(aat, "SPvar"), (std::vector<std::string>{"500.00000", "960.00000", "0.00000", "20.00000"}));
  EXPECT_EQ(Column(aat, "SPvarKG_MYR"), (std::vector<std::string>{"2.00000", "8.00000", "0.00000", "0.40000"}));
}

// In a "," locale the rate editor shows a rate as it was typed, with the
// comma ("0,8", never "0.8"), when it has written it and when it opens again
// on the rates the table holds; the table gets 0.8.
TEST_F(RoadsEndToEnd, TheRateEditorShowsRatesWithTheLocalesSeparator) {
  platform::rt::ScopedLocale comma(platform::rt::Locale{',', '.', 1031});
  CurCover = "roads";
  WsName = "All";
  Forms::Get<Tributa_frm>().Show();
  SPRE_Var_frm& page = Forms::Get<SPRE_Var_frm>();
  page.Show();
  user_.Choose(page.Item_List, "CLASS");
  user_.OnModal("SPRE_Assign_VarRates_frm", [&](platform::ui::Form& f) {
    auto& editor = static_cast<SPRE_Assign_VarRates_frm&>(f);
    user_.ClickCell(editor.MSFlexGrid1, 1, 1);
    user_.Type(editor.In_Textbox, "0,8");
    user_.ClickCell(editor.MSFlexGrid1, 1, 0);
    EXPECT_EQ(GridRow(editor.MSFlexGrid1, 1), (std::vector<std::string>{"110", "0,8"}));
    user_.Click(editor.OK_cmd);
  });
  user_.Click(page.Assign_VarSPRE_Cmd);
  EXPECT_EQ(Column(Aat(), "roa_rate")[0], "0.80000");
  user_.OnModal("SPRE_Assign_VarRates_frm", [&](platform::ui::Form& f) {
    auto& editor = static_cast<SPRE_Assign_VarRates_frm&>(f);
    EXPECT_EQ(GridRow(editor.MSFlexGrid1, 1), (std::vector<std::string>{"110", "0,8"}));
    // Cancel puts back what the table held when the editor opened.
    user_.ClickCell(editor.MSFlexGrid1, 1, 1);
    user_.Type(editor.In_Textbox, "3");
    user_.ClickCell(editor.MSFlexGrid1, 1, 0);
    user_.Click(editor.Cancel_Cmd);
  });
  user_.Click(page.Assign_VarSPRE_Cmd);
  EXPECT_EQ(Column(Aat(), "roa_rate")[0], "0.80000");
  EXPECT_TRUE(user_.Pending().empty());
}

// The variable-rate model by SURF, road 13 being "O'Brien": the editor
// writes its rate in the other quotes, but cannot write one for the blank
// class (roads 11 and 14), so before the run the user is told that this
// class, 250 + 50 = 300 m of the 470 m, has no rate. Width 3: "pav ed" (road
// 12, 120 m) at 2 kg/m2: 720 kg; O'Brien (road 13, 50 m) at 1 kg/m2: 150 kg;
// 870 kg, 1 Mg whole; 470 m, 0 km whole.
TEST_F(RoadsEndToEnd, VariableRateTellsWhichClassesHaveNoRate) {
  ASSERT_EQ(vmac_->Execute("tables; sel roads.aat; resel roads-id = 13; calc SURF = \"O'Brien\"; q").severity, 0);
  ASSERT_EQ(Column(Aat(), "SURF"), (std::vector<std::string>{"", "pav ed", "O'Brien", ""}));
  CurCover = "roads";
  WsName = "All";
  Forms::Get<Tributa_frm>().Show();
  SPRE_Var_frm& page = Forms::Get<SPRE_Var_frm>();
  page.Show();
  user_.Choose(page.Item_List, "SURF");
  user_.OnModal("SPRE_Assign_VarRates_frm", [&](platform::ui::Form& f) {
    auto& editor = static_cast<SPRE_Assign_VarRates_frm&>(f);
    for (int row = 1; row < editor.MSFlexGrid1.Rows(); ++row) {
      const std::string surface = editor.MSFlexGrid1.TextMatrix(row, 0);
      if (surface != "pav ed" && surface != "O'Brien") continue;
      user_.ClickCell(editor.MSFlexGrid1, row, 1);
      user_.Type(editor.In_Textbox, surface == "pav ed" ? "2" : "1");
      user_.ClickCell(editor.MSFlexGrid1, row, 0);
    }
    user_.Click(editor.OK_cmd);
  });
  user_.Click(page.Assign_VarSPRE_Cmd);
  user_.AnswerNextBox(platform::ui::vbOK,
                      "These classes of SURF have no rate: \"\". Their 300 m of road (of 470 m) get no "
                      "sediment production in this run.");
  user_.AnswerNextBox(platform::ui::vbOK, "Total SP (Mg/yr) = 1\nTotal length (km) = 0");
  user_.Click(page.Calculate_cmd);
  EXPECT_TRUE(user_.Pending().empty());
  EXPECT_EQ(Column(Aat(), "SPvar"), (std::vector<std::string>{"0.00000", "720.00000", "150.00000", "0.00000"}));
}

// The look-up-table model: RATES gives each CLASS a sediment production in
// kg (110: 1000.5, 120: 20.25, 130: 0); class 140 has no row and gets 0,
// which the user is told before the run: road 14, 50 m of the 470 m.
// 1020.75 kg: 1.02075 Mg in the display, 470 m: 0.47 km; by SURF the blank
// class holds 1000.5 (roads 11, 13, 14) and "pav ed" 20.25.
TEST_F(RoadsEndToEnd, LookUpTableModel) {
  {
    ws::Table rates;
    rates.AddItem(ws::Item{"CLASS", 4, 5, 'B', 0});
    rates.AddItem(ws::Item{"SED", 4, 10, 'F', 2});
    for (auto [cls, sed] : std::vector<std::pair<int, double>>{{110, 1000.5}, {120, 20.25}, {130, 0}}) {
      const std::size_t r = rates.AddRecord();
      rates.SetNumber(r, 0, cls);
      rates.SetNumber(r, 1, sed);
    }
    varnell::testing::WriteTable(ws::Workspace(dir_ / "ws"), "RATES", rates);
  }
  CurCover = "roads";
  GetFile(DataDir + "\\* -INFO", InfoFileList);
  Forms::Get<Tributa_frm>().Show();
  SPRE_Var_LUT_frm& page = Forms::Get<SPRE_Var_LUT_frm>();
  page.Show();
  user_.Choose(page.Table_list, "RATES");
  user_.Choose(page.Table_item_list, "CLASS");
  user_.Choose(page.Table_SPRate_List, "SED");  // a number: no message
  user_.Choose(page.Cover_item_list, "CLASS");
  user_.Choose(page.Sum_Item_List, "SURF");
  user_.Type(page.SPfixed_txt, "sedsum");
  user_.AnswerNextBox(platform::ui::vbOK,
                      "These classes of CLASS have no rate: \"140\". Their 50 m of road (of 470 m) get no sediment "
                      "production in this run.");
  user_.AnswerNextBox(platform::ui::vbOK, "Table is joined to cover.");
  Results shown;
  OnResults(shown, 1, "|");
  user_.Click(page.Calc_Cmd);
  EXPECT_TRUE(user_.Pending().empty());
  EXPECT_EQ(shown.sp, "1.02075");
  EXPECT_EQ(shown.length, "0.47");
  EXPECT_EQ(shown.note, "These results are also available in the text file: sedsum.txt");
  EXPECT_EQ(Column(Aat(), "SED"), (std::vector<std::string>{"1000.50", "20.25", "0.00", "0.00"}));
  EXPECT_EQ(shown.rows, (std::vector<std::string>{"|350|1000.50", "pav ed|120|20.25"}));

  // A second run on the joined layer with a changed table (110: 2000, 140
  // now 5) gives the new values: 2000 + 20.25 + 0 + 5 = 2025.25 kg, 2.02525
  // Mg shown as 2 in the box (no summary field), 470 m as 0.5 km. Every
  // class has a row now: no word about rates.
  {
    ws::Table rates = ws::Workspace(dir_ / "ws").ReadInfoTable("RATES");
    rates.SetNumber(0, 1, 2000);
    const std::size_t r = rates.AddRecord();
    rates.SetNumber(r, 0, 140);
    rates.SetNumber(r, 1, 5);
    varnell::testing::WriteTable(ws::Workspace(dir_ / "ws"), "RATES", rates);
  }
  Forms::Get<Tributa_frm>().Show();
  SPRE_Var_LUT_frm& again = Forms::Get<SPRE_Var_LUT_frm>();
  again.Show();
  user_.Choose(again.Table_list, "RATES");
  user_.Choose(again.Table_item_list, "CLASS");
  user_.Choose(again.Table_SPRate_List, "SED");
  user_.Choose(again.Cover_item_list, "CLASS");
  user_.Type(again.SPfixed_txt, "sedsum2");
  user_.AnswerNextBox(platform::ui::vbOK, "Table is joined to cover.");
  user_.AnswerNextBox(platform::ui::vbOK, "Total SP (Mg/yr) = 2; Total length (km) = 0.5");
  user_.Click(again.Calc_Cmd);
  EXPECT_TRUE(user_.Pending().empty());
  EXPECT_EQ(Column(Aat(), "SED"), (std::vector<std::string>{"2000.00", "20.25", "0.00", "5.00"}));
}

// Numbers typed with a group separator are no numbers: "1,5" in the "."
// locale is refused by the fixed rate's rate box, the variable-rate editor
// and the PNW coefficient ("1000,5"), and nothing is written; the same
// values typed with "." give the worked-out results.
TEST_F(RoadsEndToEnd, TypedNumbersWithAGroupSeparatorAreRefused) {
  CurCover = "roads";
  UnclippedCover = "roads";
  WsName = "All";
  Forms::Get<Tributa_frm>().Show();

  // Fixed rate, width 2: refused, then 1.5: 250, 120, 50, 50 m x 2 x 1.5 =
  // 750, 360, 150, 150 kg; 1410 kg: 1.41 Mg; 470 m: 0.47 km.
  SPRE_Fixed_frm* fixed = &Forms::Get<SPRE_Fixed_frm>();
  fixed->Show();
  fixed->Text1.SetText("");
  user_.Type(fixed->Text1, "2");
  user_.Type(fixed->Text2, "1,5");
  user_.AnswerNextBox(platform::ui::vbOK, "Please enter the road SP in kg/meters squared");
  user_.AnswerNextBox(platform::ui::vbOK, "Please enter a sediment production rate in kg/m2.");
  user_.Click(fixed->Calc_Cmd);
  EXPECT_TRUE(user_.Pending().empty());
  EXPECT_LT(Aat().FindItem("SPfixed"), 0);
  fixed->Text2.SetText("");
  user_.Type(fixed->Text2, "1.5");
  user_.AnswerNextBox(platform::ui::vbOK,
                      "Watershed: none (the whole layer)\nTotal SP (Mg/yr) = 1.41\nTotal length (km) = 0.47");
  user_.Click(fixed->Calc_Cmd);
  EXPECT_TRUE(user_.Pending().empty());
  EXPECT_EQ(Column(Aat(), "SPfixed"), (std::vector<std::string>{"750.00000", "360.00000", "150.00000", "150.00000"}));

  // The variable-rate editor: "1,5" for class 110 is refused with a box
  // and writes nothing, "2.5" for 120 is written.
  SPRE_Var_frm& var = Forms::Get<SPRE_Var_frm>();
  var.Show();
  user_.Choose(var.Item_List, "CLASS");
  user_.OnModal("SPRE_Assign_VarRates_frm", [&](platform::ui::Form& f) {
    auto& editor = static_cast<SPRE_Assign_VarRates_frm&>(f);
    for (const auto& [row, rate] : std::vector<std::pair<int, const char*>>{{1, "1,5"}, {2, "2.5"}}) {
      user_.ClickCell(editor.MSFlexGrid1, row, 1);
      user_.Type(editor.In_Textbox, rate);
      if (row == 1) user_.AnswerNextBox(platform::ui::vbOK, "SP rate of 110: \"1,5\" is not a number");
      user_.ClickCell(editor.MSFlexGrid1, row, 0);
      if (row == 1) editor.In_Textbox.SetText("");  // the refused text kept its cell
    }
    EXPECT_EQ(editor.MSFlexGrid1.TextMatrix(1, 1), "0");
    EXPECT_EQ(editor.MSFlexGrid1.TextMatrix(2, 1), "2.5");
    user_.Click(editor.OK_cmd);
  });
  user_.Click(var.Assign_VarSPRE_Cmd);
  EXPECT_EQ(Column(Aat(), "roa_rate"), (std::vector<std::string>{"0.00000", "2.50000", "0.00000", "0.00000"}));
  user_.Click(var.Cancel_cmd);

  // The PNW coefficient, every road at gradient 0.1: "1000,5" is refused
  // before anything is sent; 1000.5 x 0.01 x 470 m = 4702.35 kg, 4.70 Mg.
  ASSERT_EQ(vmac_->Execute("tables; sel roads.aat; additem roads.aat GRADIENT 8 12 f 4; calc GRADIENT = 0.1; q")
                .severity,
            0);
  SPRE_PNW_frm* pnw = &Forms::Get<SPRE_PNW_frm>();
  pnw->Show();
  pnw->PNW_Param_txt.SetText("1000,5");
  user_.AnswerNextBox(platform::ui::vbOK, "Coefficient a: \"1000,5\" is not a number.");
  user_.Click(pnw->Calc_cmd);
  EXPECT_TRUE(user_.Pending().empty());
  EXPECT_LT(Aat().FindItem("PNW"), 0);
  pnw->PNW_Param_txt.SetText("1000.5");
  std::string shown;
  user_.OnModal("SUm_Results_frm", [&](platform::ui::Form& f) {
    auto& box = static_cast<SUm_Results_frm&>(f);
    shown = box.Label1.Caption();
    user_.Click(box.Close_cmd);
  });
  user_.Click(pnw->Calc_cmd);
  EXPECT_TRUE(user_.Pending().empty());
  EXPECT_NE(shown.find("Total SP (Mg/yr) = 4.7\nTotal length (km) = 0.47"), std::string::npos) << shown;
  EXPECT_EQ(Column(Aat(), "PNW"), (std::vector<std::string>{"2501.25", "1200.60", "500.25", "500.25"}));
}

// In a comma locale "1,5" is the number one and a half, and "1.5" is none.
TEST_F(RoadsEndToEnd, TypedNumbersInACommaLocale) {
  platform::rt::ScopedLocale comma(platform::rt::Locale{',', '.', 1031});
  CurCover = "roads";
  WsName = "All";
  Forms::Get<Tributa_frm>().Show();
  SPRE_Fixed_frm& page = Forms::Get<SPRE_Fixed_frm>();
  page.Show();
  page.Text1.SetText("");
  user_.Type(page.Text1, "2,0");
  user_.Type(page.Text2, "1.5");
  user_.AnswerNextBox(platform::ui::vbOK, "Please enter the road SP in kg/meters squared");
  user_.AnswerNextBox(platform::ui::vbOK, "Please enter a sediment production rate in kg/m2.");
  user_.Click(page.Calc_Cmd);
  page.Text2.SetText("");
  user_.Type(page.Text2, "1,5");
  // The commands carry ".", the box the user's ",": 1410 kg, 1,41 Mg.
  user_.AnswerNextBox(platform::ui::vbOK, "Total SP (Mg/yr) = 1,41");
  user_.Click(page.Calc_Cmd);
  EXPECT_TRUE(user_.Pending().empty());
  EXPECT_EQ(Column(Aat(), "SPfixed"), (std::vector<std::string>{"750.00000", "360.00000", "150.00000", "150.00000"}));
}

// A road width of 0 or below is refused by every page that takes one, when
// its box is left and again at Calculate, and nothing is written.
TEST_F(RoadsEndToEnd, RoadWidthsOfZeroOrBelowAreRefused) {
  CurCover = "roads";
  WsName = "All";
  ASSERT_EQ(vmac_->Execute("tables; sel roads.aat; additem roads.aat GRADIENT 8 12 f 4; calc GRADIENT = 0.1; "
                           "additem roads.aat GRADED 4 5 b; q")
                .severity,
            0);
  Forms::Get<Tributa_frm>().Show();
  for (const char* width : {"0", "-3", "-0.5"}) {
    SCOPED_TRACE(width);
    const std::string refused = "Please enter a road width of more than 0 meters";

    SPRE_Fixed_frm& fixed = Forms::Get<SPRE_Fixed_frm>();
    fixed.Show();
    fixed.Text1.SetText("");
    user_.Type(fixed.Text1, width);
    user_.AnswerNextBox(platform::ui::vbOK, refused);  // leaving the box
    user_.Type(fixed.Text2, "0.5");
    user_.AnswerNextBox(platform::ui::vbOK, refused);  // Calculate
    user_.Click(fixed.Calc_Cmd);
    EXPECT_TRUE(user_.Pending().empty());
    // The focus is back in the width box: leaving it tells again.
    user_.AnswerNextBox(platform::ui::vbOK, refused);
    user_.Click(fixed.Cancel_cmd);

    SPRE_Var_frm& var = Forms::Get<SPRE_Var_frm>();
    var.Show();
    var.Text1.SetText("");
    user_.Type(var.Text1, width);
    user_.AnswerNextBox(platform::ui::vbOK, refused);
    user_.Choose(var.Item_List, "CLASS");
    user_.OnModal("SPRE_Assign_VarRates_frm", [&](platform::ui::Form& f) {
      auto& editor = static_cast<SPRE_Assign_VarRates_frm&>(f);
      for (int row = 1; row <= 4; ++row) {
        user_.ClickCell(editor.MSFlexGrid1, row, 1);
        user_.Type(editor.In_Textbox, "1");
        user_.ClickCell(editor.MSFlexGrid1, row, 0);
      }
      user_.Click(editor.OK_cmd);
    });
    user_.Click(var.Assign_VarSPRE_Cmd);
    user_.AnswerNextBox(platform::ui::vbOK, refused);
    user_.Click(var.Calculate_cmd);
    EXPECT_TRUE(user_.Pending().empty());
    user_.AnswerNextBox(platform::ui::vbOK, refused);
    user_.Click(var.Cancel_cmd);

    SPRE_ENF_frm& enf = Forms::Get<SPRE_ENF_frm>();
    enf.Show();
    enf.Width_Txt.SetText("");
    user_.Type(enf.Width_Txt, width);
    enf.SE_Txt.SetText("1000");
    user_.AnswerNextBox(platform::ui::vbOK, refused);
    user_.Click(enf.Calc_Cmd);
    EXPECT_TRUE(user_.Pending().empty());
    user_.Click(enf.Cancel_cmd);

    const ws::Table aat = Aat();
    for (const char* item : {"SPfixed", "SPvar", "sn_sp"}) EXPECT_LT(aat.FindItem(item), 0) << item;
  }
}

// The interpreter's workspace is another folder, outside the data
// directory, holding layers named like the data directory's ("roads" and
// "tmp"), as after a start there or a step elsewhere that left it so. The
// rate editor, the fixed-rate run and the shortening each make the data
// directory the workspace before their table lines: the data directory's
// layer gets the rates, the run's items and the shorter arcs, and the other
// folder's layers are untouched.
TEST_F(RoadsEndToEnd, RoadPagesWorkInTheDataDirectoryWhereverTheWorkspaceIs) {
  const fs::path elsewhere = Elsewhere({"roads", "tmp"});
  auto awayFromTheDataDirectory = [&] { MoveWorkspaceElsewhere(); };
  CurCover = "roads";
  WsName = "All";
  Forms::Get<Tributa_frm>().Show();

  // Rate editor: 110 at 0.5.
  SPRE_Var_frm& var = Forms::Get<SPRE_Var_frm>();
  var.Show();
  user_.Choose(var.Item_List, "CLASS");
  awayFromTheDataDirectory();
  user_.OnModal("SPRE_Assign_VarRates_frm", [&](platform::ui::Form& f) {
    auto& editor = static_cast<SPRE_Assign_VarRates_frm&>(f);
    EXPECT_EQ(GridRow(editor.MSFlexGrid1, 1), (std::vector<std::string>{"110", "0"}));
    awayFromTheDataDirectory();
    user_.ClickCell(editor.MSFlexGrid1, 1, 1);
    user_.Type(editor.In_Textbox, "0.5");
    user_.ClickCell(editor.MSFlexGrid1, 1, 0);
    user_.Click(editor.OK_cmd);
  });
  user_.Click(var.Assign_VarSPRE_Cmd);
  EXPECT_TRUE(user_.Pending().empty());
  EXPECT_EQ(Column(Aat(), "roa_rate"), (std::vector<std::string>{"0.50000", "0.00000", "0.00000", "0.00000"}));
  EXPECT_TRUE(fs::exists(dir_ / "ws" / "SPVarRates.txt"));
  user_.Click(var.Cancel_cmd);

  // Fixed rate, width 3 and 0.5 kg/m2: 1.5 kg a metre, 375 kg on road 11.
  SPRE_Fixed_frm& fixed = Forms::Get<SPRE_Fixed_frm>();
  fixed.Show();
  user_.Type(fixed.Text2, "0.5");
  awayFromTheDataDirectory();
  user_.AnswerNextBox(platform::ui::vbOK, "Total SP (Mg/yr) = 0.7");
  user_.Click(fixed.Calc_Cmd);
  EXPECT_TRUE(user_.Pending().empty());
  EXPECT_EQ(Column(Aat(), "SPfixed")[0], "375.00000");

  // Shortening to 100 m: seven pieces in the data directory's layer.
  awayFromTheDataDirectory();
  Shorten("100");
  EXPECT_EQ(Aat().Records().size(), 7u);

  // The other folder's layers are as they were.
  EXPECT_TRUE(ws::Coverage::IsCoverage(elsewhere / "tmp"));
  const ws::Table other = ws::Coverage(elsewhere / "roads").ReadTable("aat");
  EXPECT_EQ(other.Records().size(), 4u);
  for (const char* item : {"roa_rate", "SPfixed"}) EXPECT_LT(other.FindItem(item), 0) << item;
  EXPECT_FALSE(fs::exists(elsewhere / "SPVarRates.txt"));
}

// Page 1 replaces a coverage of the new name: "&if … &then kill roads2
// all;copy roads roads2" kills only under the condition and copies in any
// case, on the first run (no roads2) and on the second (roads2 of one arc).
TEST_F(RoadsEndToEnd, Page1ReplacesALayerOfTheNewName) {
  std::ofstream(dir_ / "ws" / "one.txt") << "1\n0 0\n10 0\nEND\nEND\n";
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    if (run == 1) {
      ASSERT_EQ(vmac_->Execute("generate roads2; input D:\\ws\\one.txt; lines; q;").severity, 0);
      ASSERT_EQ(vmac_->Execute("build roads2 lines").severity, 0);
    }
    Forms::Get<Tributa_frm>().Show();
    SPRE_frm& page = Forms::Get<SPRE_frm>();
    page.Show();
    page.Cover_List.AddItem("roads");
    user_.Choose(page.Cover_List, "roads");
    user_.Type(page.NewCov_txt, "roads2");
    // 470 m of road in all.
    user_.AnswerNextBox(platform::ui::vbOK,
                        "Finished Reselecting Watershed: none (the whole layer)\nLength of roads (km): 0.5");
    user_.AnswerNextBox(platform::ui::vbOK, "Click on a model option.");
    user_.Click(page.Calc_Cmd);
    EXPECT_TRUE(user_.Pending().empty());
    EXPECT_EQ(Column(ws::Coverage(dir_ / "ws" / "roads2").ReadTable("aat"), "CLASS"),
              (std::vector<std::string>{"110", "120", "130", "140"}));
    EXPECT_EQ(CurCover, "roads2");
    EXPECT_EQ(UnclippedCover, "roads");
    platform::ui::Unload(page);
    if (run == 0) {
      ASSERT_EQ(vmac_->Execute("kill roads2 all").severity, 0);
    }
  }
}

// The whole wizard as a person runs it: tributa --play from the main menu,
// on the same layer, the program's own interpreter being the Vmac engine,
// started from another folder that holds layers named like the run's ("tmp",
// "roads2"): they are left as they were.
TEST_F(RoadsEndToEnd, PlayedSession) {
  const fs::path start = dir_.string() + "-start";
  fs::remove_all(start);
  fs::create_directories(start / "info");
  struct Remove {
    fs::path path;
    ~Remove() { fs::remove_all(path); }
  } remove{start};
  fs::copy(dir_ / "ws" / "roads", start / "tmp", fs::copy_options::recursive);
  fs::copy(dir_ / "ws" / "roads", start / "roads2", fs::copy_options::recursive);
  const std::string session =
      "click frmSplash.Label7\n"
      "click Tributa_frm.SP_Cmd\n"
      "click frmSplash_SP.SPRE_Cmd\n"
      "click SPRE_frm.Nav_cmd\n"
      "choose Nav_workspace_frm.Drive1 d:\n"
      "choose Nav_workspace_frm.Dir1 ws\n"
      "click Nav_workspace_frm.OK_cmd\n"
      "choose SPRE_frm.Cover_List roads\n"
      "type SPRE_frm.NewCov_txt roads2\n"
      "click SPRE_frm.PNW_Option\n"
      "answer OK\n"
      "click SPRE_frm.Calc_Cmd\n"
      "set SPRE_frm2.Length_txt 100\n"
      "click SPRE_frm2.Densifyarc_Cmd\n"
      "choose SPRE_frm2.Grid_List elev\n"
      "click SPRE_frm2.Calc_Grad_Cmd\n"
      "click SPRE_frm2.Calc_Cmd\n"
      "choose SPRE_PNW_frm.Sum_item_List CLASS\n"
      "click SPRE_PNW_frm.Calc_cmd\n"
      "print SPRE_Display_frm.SP_Total_txt\n"
      "print SPRE_Display_frm.Total_Length_txt\n"
      "print SPRE_Display_frm.MSFlexGrid1\n"
      "click SPRE_Display_frm.Close_cmd\n"
      "click Tributa_frm.Quit_Cmd\n";
  std::ofstream(dir_ / "session.txt") << session;
  // The program runs in its own process: the fixture's engine lets go of
  // the workspace first.
  hook_.reset();
  vmac_.reset();
  const std::string command = "cd '" + start.string() + "' && VARNELL_REGISTRY='" + (dir_ / "registry.txt").string() +
                              "' VARNELL_ENGINE=vmac VARNELL_DRIVES='D=" + dir_.string() + "' '" +
                              (fs::path(VARNELL_BIN_DIR) / "tributa").string() + "' --play '" +
                              (dir_ / "session.txt").string() + "' >'" + (dir_ / "out.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(dir_ / "out.txt");
  std::stringstream text;
  text << in.rdbuf();
  const std::string out = text.str();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;

  // 470 m of road: 0.5 km on page 1; then the totals and rows worked out
  // in PnwModelOnTheShortenedLayer.
  EXPECT_NE(out.find("Length of roads (km): 0.5"), std::string::npos) << out;
  EXPECT_EQ(out.find("Severity = 1:"), std::string::npos) << out;
  EXPECT_NE(out.find("SPRE_Display_frm.SP_Total_txt:\n2.51\n"), std::string::npos) << out;
  EXPECT_NE(out.find("SPRE_Display_frm.Total_Length_txt:\n0.47\n"), std::string::npos) << out;
  EXPECT_NE(out.find("SPRE_Display_frm.MSFlexGrid1:\nCLASS\tLength (m)\tSediment production (Kg/yr)\n"
                     "110\t250\t1792.50\n120\t120\t717.00\n130\t50\t0.00\n140\t50\t0.00\n"),
            std::string::npos)
      << out;
  // The road layer as chosen is untouched; the new layer holds the pieces.
  EXPECT_EQ(ws::Coverage(dir_ / "ws" / "roads").ReadTable("aat").Records().size(), 4u);
  ws::Table aat = ws::Coverage(dir_ / "ws" / "roads2").ReadTable("aat");
  EXPECT_EQ(Column(aat, "PNW"),
            (std::vector<std::string>{"717.00", "717.00", "358.50", "717.00", "0.00", "0.00", "0.00"}));
  // The start folder's layers are untouched.
  EXPECT_TRUE(ws::Coverage::IsCoverage(start / "tmp"));
  const ws::Table other = ws::Coverage(start / "roads2").ReadTable("aat");
  EXPECT_EQ(other.Records().size(), 4u);
  EXPECT_LT(other.FindItem("PNW"), 0);
  EXPECT_LT(other.FindItem("GRADIENT"), 0);
}

}  // namespace
}  // namespace tributa
