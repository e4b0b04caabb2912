// The road wizard's pages against the scripted engine: the exact command
// lines, the refusals, and the read-backs that stop a page.

#include <fstream>

#include "FlowTestSupport.h"
#include "GridCells.h"
#include "TestTables.h"
#include "roads/ArcDensifier.h"
#include "roads/RoadResults.h"
#include "roads/SPRE_PNW_frm.h"
#include "roads/SPRE_frm.h"
#include "roads/SPRE_frm2.h"
#include "shell/Tributa_frm.h"
#include "shell/WorkNames.h"

namespace tributa {
namespace {

using varnell::testing::GridRow;

using platform::interp::ListKind;
using testing::PushedBefore;
using platform::ui::Forms;
using platform::ui::vbOK;
using platform::ui::vbYes;

class RoadPages : public testing::FlowTest {
 protected:
  SPRE_frm& Page1() {
    Forms::Get<Tributa_frm>().Show();
    SPRE_frm& page = Forms::Get<SPRE_frm>();
    page.Show();
    return page;
  }
  // The shortening of roads2 into tmp, arcs of 100 m at most: the engine
  // leaves one 250 m arc and its attributes in the work files.
  void ShortenRoads2() {
    CurCover = "roads2";
    RoadCover = "tmp";
    DensifyKind = "Roads";
    MaxSegLen = 100;
    engine_->On("ungenerate *").WriteFile("D:\\ws\\ungen_rds_ws.txt", "1\r\n0   0\r\n250   0\r\nEND\r\nEND\r\n");
    engine_->On("tables; sel roads2.aat; *").WriteFile("D:\\ws\\unload.txt", "1,1\r\n");
    // The items the unload writes, in the table's order.
    engine_->SetList(ListKind::Item, "D:\\ws\\roads2 -line", {"ROADS2#", "ROADS2-ID"});
  }
};

TEST_F(RoadPages, Page1CopiesTheRoadLayerAndReportsItsLength) {
  WsName = "12";  // from an earlier visit: the page's load forgets it
  WsCover = "wsheds";
  SPRE_frm& page = Page1();
  EXPECT_EQ(WsName, "");
  EXPECT_EQ(WsCover, "");
  page.Cover_List.AddItem("roads");
  user_.Choose(page.Cover_List, "roads");
  user_.Type(page.NewCov_txt, "roads2");
  user_.Choose(page.PNW_Option, page.PNW_Option.Caption());
  engine_->On("Tables").Set("junk2", "12345.6");
  user_.AnswerNextBox(vbOK, "Finished Reselecting Watershed: none (the whole layer)\nLength of roads (km): 12.3");
  user_.Click(page.Calc_Cmd);
  EXPECT_EQ(Commands(), (std::vector<std::string>{
                            "workspace D:\\ws",
                            // a layer and a table of the names the run makes: none
                            "&if [exists roads2 -cover] or [exists roads2 -grid] &then; &sv junk = true; &else; &sv "
                            "junk = false",
                            "&if [exists roads2 -cover] &then kill roads2 all;copy roads roads2",
                            "&if [exists roads.stat -INFO] &then; killinfo roads.stat",
                            "statistics roads2.aat roads.stat; sum length; end; n; n;",
                            "&if ^ [exists roads.stat -INFO] &then; &SV junk2 = 0 ",
                            "Tables",
                            "&if [exists roads.stat -INFO] &then; killinfo roads.stat",  // read: deleted
                        }));
  EXPECT_EQ(PushedBefore(*engine_, "Tables"),
            (std::vector<std::string>{"sel roads.stat;", "&sv junk2 = [SHOW record 1 item sum-length]", "q"}));
  EXPECT_EQ(CurCover, "roads2");
  EXPECT_EQ(UnclippedCover, "roads");
  EXPECT_FALSE(page.Enabled());
  EXPECT_TRUE(Forms::Find("SPRE_frm2")->Visible());
}

TEST_F(RoadPages, Page1LengthBelow50MetresStops) {
  SPRE_frm& page = Page1();
  CurCover = "roads";
  user_.Type(page.NewCov_txt, "short");
  engine_->On("Tables").Set("junk2", "49.9");
  user_.AnswerNextBox(vbOK, "Length of roads (km): 0");
  // The run stops, and says why.
  user_.AnswerNextBox(vbOK, "The layer short holds only 49.9 m of road (less than 0.05 km), so no model can run on it. "
                            "Choose another road layer.");
  user_.Click(page.Calc_Cmd);
  EXPECT_TRUE(page.Enabled());
  EXPECT_EQ(Forms::Find("SPRE_frm2"), nullptr);
}

TEST_F(RoadPages, Page1RefusesNewNamesThatWouldDeleteTheRoadLayer) {
  SPRE_frm& page = Page1();
  struct Case {
    const char* name;
    const char* says;
  };
  const Case cases[] = {
      {"", "Please name a new data layer"},
      {"roads", "Please name a new data layer"},
      {"ROADS", "Please name a new data layer"},  // the interpreter finds names without regard to case
      {"my roads", "New layer"},
      {"x;kill", "New layer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurCover = "roads";
    page.NewCov_txt.SetText(c.name);
    user_.AnswerNextBox(vbOK, c.says);
    user_.Click(page.Calc_Cmd);
  }
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(CurCover, "roads");
}

// A new layer name whose stand-alone INFO table is there already (a
// summary "VRALL.spvar" of an earlier layer "vrall") is refused where it is
// typed, in any letter case: the new layer would take that table for its
// own. Nothing is sent.
TEST_F(RoadPages, Page1RefusesANewLayerWhoseTableIsThere) {
  {
    platform::workspace::Table table;
    table.AddItem({"ID", 4, 5, 'B', 0});
    table.AddRecord({"7"});
    varnell::testing::WriteTable(platform::workspace::Workspace(dir_ / "ws"), "VRALL.spvar", table);
  }
  SPRE_frm& page = Page1();
  CurCover = "roads";
  page.NewCov_txt.SetText("vrall");
  user_.AnswerNextBox(vbOK, "New layer: \"vrall\" would take the INFO table VRALL.spvar of the data directory for a "
                            "table of its own. Please name a new data layer");
  user_.Click(page.Calc_Cmd);
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(CurCover, "roads");
  EXPECT_TRUE(platform::workspace::Workspace(dir_ / "ws").HasInfoTable("VRALL.spvar"));
}

TEST_F(RoadPages, PreparationPageRefusesShortLengths) {
  CurCover = "roads2";
  SPRE_frm2& page = Forms::Get<SPRE_frm2>();
  page.Show();
  for (const char* text : {"24", "0", "-5", "abc", "40000"}) {
    SCOPED_TRACE(text);
    page.Length_txt.SetText(text);
    user_.AnswerNextBox(vbOK, "Please enter a valid road segment length.");
    user_.Click(page.Densifyarc_Cmd);
    EXPECT_TRUE(page.Enabled());
  }
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(SegmentLength("25"), 25);
  EXPECT_EQ(SegmentLength("24.5"), std::nullopt);  // 24, the even neighbour
  EXPECT_EQ(SegmentLength("25.5"), 26);
}

// The interpreter wrote the arc and record files but made no "tmp": the
// road layer must stay.
TEST_F(RoadPages, PreparationPageKeepsTheLayerWithoutAShortenedOne) {
  CurCover = "roads2";
  engine_->On("ungenerate *").WriteFile("D:\\ws\\ungen_rds_ws.txt", "1\r\n0   0\r\n250   0\r\nEND\r\nEND\r\n");
  engine_->On("tables; sel roads2.aat; *").WriteFile("D:\\ws\\unload.txt", "1,1\r\n");
  engine_->On("&if [exists tmp -cover] &then; &sv junk = true; &else; &sv junk = false").Set("junk", "false");
  SPRE_frm2& page = Forms::Get<SPRE_frm2>();
  page.Show();
  user_.AnswerNextBox(vbOK, "roads2 is left as it was");
  user_.Click(page.Densifyarc_Cmd);
  for (const std::string& command : Commands()) {
    EXPECT_EQ(command.find("kill roads2"), std::string::npos) << command;
    EXPECT_EQ(command.find("copy tmp"), std::string::npos) << command;
  }
  EXPECT_EQ(CurCover, "roads2");
  EXPECT_EQ(RoadCover, "roads2");
}

// The join table is a work table of the run: beside a person's INFO table
// of its name, in another letter case, it takes one of its own, and the
// person's is neither asked about nor deleted; the arcs' attributes still
// come from the join file spre_join_file.txt.
TEST_F(RoadPages, TheJoinTableTakesANameOfItsOwnBesideAPersons) {
  platform::workspace::Table mine;
  mine.AddItem({"ID", 4, 5, 'B', 0});
  mine.AddRecord({"7"});
  varnell::testing::WriteTable(platform::workspace::Workspace(dir_ / "ws"), "Spre_Join_File.TXT", mine);
  ShortenRoads2();
  ASSERT_TRUE(DensifyArcs());
  RejoinArcAttributes();
  EXPECT_TRUE(user_.Boxes().empty());
  const auto commands = Commands();
  EXPECT_EQ(std::vector<std::string>(commands.end() - 3, commands.end()),
            (std::vector<std::string>{"&if [Exists spre_join_file_1.txt -info] &then; killinfo spre_join_file_1.txt",
                                      "tables", "joinitem tmp.aat spre_join_file_1.txt tmp.aat tmp# "}));
  EXPECT_EQ(PushedBefore(*engine_, "tables"),
            (std::vector<std::string>{"copy roads2.aat spre_join_file_1.txt nodata",
                                      "additem spre_join_file_1.txt tmp# 4 5 b # $recno", "sel spre_join_file_1.txt",
                                      "add from spre_join_file.txt", "q"}));
}

// A layer holding an item named like the shortened layer's own ("tmp#",
// "TMP-ID": the shortening's join item and its number), in any letter
// case, is refused naming both before anything is written or deleted; any
// other item is the layer's and goes through.
TEST_F(RoadPages, ALayerHoldingTheJoinItemIsRefusedBeforeTheShortening) {
  ShortenRoads2();
  struct Case {
    std::vector<std::string> items;
    const char* clash;  // the item refused, or none
  };
  const Case cases[] = {{{"LENGTH", "Tmp#"}, "Tmp#"}, {{"tmp-id", "CLASS"}, "tmp-id"}, {{"TMP_WS#", "TMPID"}, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items[1]);
    engine_->SetList(platform::interp::ListKind::Item, "D:\\ws\\roads2 -line", c.items);
    EXPECT_EQ(OutputItemClash("roads2", "-line", "tmp", "").has_value(), c.clash != nullptr);
    if (!c.clash) continue;
    engine_->ClearLog();
    user_.AnswerNextBox(vbOK, "The layer roads2 has an item " + std::string(c.clash) + " of its own, and tmp" +
                                  (c.clash[3] == '#' ? "#" : "-ID") + " is an item of tmp, the layer this run makes of it");
    EXPECT_FALSE(DensifyArcs());
    EXPECT_TRUE(user_.Pending().empty());
    EXPECT_TRUE(Commands().empty());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "ws" / kRunListFile));
  }
}

TEST_F(RoadPages, DensifyCommandsAndRejoin) {
  ShortenRoads2();
  ASSERT_TRUE(DensifyArcs());
  RejoinArcAttributes();
  EXPECT_EQ(Commands(), (std::vector<std::string>{
                            "w D:\\ws",
                            "&if [exists D:\\ws\\ungen_rds_ws.txt ] &then; &sys del D:\\ws\\ungen_rds_ws.txt",
                            "&if [exists D:\\ws\\gen_rds_ws.txt ] &then; &sys del D:\\ws\\gen_rds_ws.txt",
                            "&if [exists D:\\ws\\spre_join_file.txt ] &then; &sys del D:\\ws\\spre_join_file.txt",
                            "&if [exists D:\\ws\\unload.txt ] &then; &sys del D:\\ws\\unload.txt",
                            "ungenerate line roads2 D:\\ws\\ungen_rds_ws.txt # fixed",
                            "tables; sel roads2.aat; unload D:\\ws\\unload.txt init; q",
                            "&if [exists tmp -cover] or [exists tmp -grid] &then; kill tmp all",
                            "generate tmp; input D:\\ws\\gen_rds_ws.txt;lines; q;",
                            "build tmp lines",
                            "renode tmp",
                            "&if [Exists spre_join_file.txt -info] &then; killinfo spre_join_file.txt",
                            "tables",
                            "joinitem tmp.aat spre_join_file.txt tmp.aat tmp# ",
                        }));
  EXPECT_EQ(PushedBefore(*engine_, "tables"),
            (std::vector<std::string>{"copy roads2.aat spre_join_file.txt nodata",
                                      "additem spre_join_file.txt tmp# 4 5 b # $recno", "sel spre_join_file.txt",
                                      "add from spre_join_file.txt", "q"}));
  EXPECT_EQ(CurCover, "tmp");

  // Below 1 the walk would never end: refused before any command.
  engine_->ClearLog();
  MaxSegLen = 0;
  user_.AnswerNextBox(vbOK, "1 or more");
  EXPECT_FALSE(DensifyArcs());
  EXPECT_TRUE(Commands().empty());
}

class PnwPage : public RoadPages {
 protected:
  SPRE_PNW_frm& Open() {
    CurCover = "roads2";
    UnclippedCover = "roads";
    WsCover = "wsheds";  // roads2 is clipped to every watershed of wsheds
    WsName = "All";
    engine_->SetList(ListKind::Item, "D:\\ws\\roads2 -line",
                     {"FNODE#", "TNODE#", "LPOLY#", "RPOLY#", "LENGTH", "ROADS2#", "ROADS2-ID", "GRADIENT", "WS"});
    Forms::Get<Tributa_frm>().Show();
    SPRE_PNW_frm& page = Forms::Get<SPRE_PNW_frm>();
    page.Show();
    return page;
  }
};

TEST_F(PnwPage, ExactCommandLinesAndTheSummary) {
  SPRE_PNW_frm& page = Open();
  EXPECT_EQ(LenItem, "LENGTH");
  EXPECT_EQ(GradItem, "GRADIENT");
  EXPECT_EQ(page.PNW_Param_txt.Text(), "717");
  user_.Choose(page.Sum_item_List, "WS");
  page.PNW_Param_txt.SetText("7.5e2");  // sent as its value
  engine_->On("tables; sel spf.tmp; *").Set("junk2", "7456").Set("junk3", "12340");
  // A second run: the layer has both items of the first.
  engine_->On("&sv junk = [iteminfo roads2 -line * -exists]").Set("junk", ".TRUE.");
  std::ofstream(dir_ / "ws" / "SPpnw.txt") << "1,1234.5678,98.7654\r\n";
  user_.AnswerNextBox(vbYes, "The file D:\\ws\\SPpnw.txt exists already.");
  user_.AnswerNextBox(vbYes, "The layer roads2 has the items PNW, PNWKG_MYR of its own");
  user_.OnModal("SPRE_Display_frm", [&](platform::ui::Form& f) {
    auto& display = static_cast<SPRE_Display_frm&>(f);
    EXPECT_EQ(display.SP_Total_txt.Text(), "7.46");
    EXPECT_EQ(display.Total_Length_txt.Text(), "12.3");
    EXPECT_EQ(display.Label3.Caption(), "These results are also available in the text file: SPpnw.txt");
    EXPECT_EQ(GridRow(display.MSFlexGrid1, 1), (std::vector<std::string>{"1", "1235", "98.77"}));
    user_.Click(display.Close_cmd);
  });
  user_.Click(page.Calc_cmd);

  EXPECT_EQ(Commands(), (std::vector<std::string>{
                            "workspace D:\\ws",
                            "&if [exists SPpnw -info] &then; &sv junk = true; &else; &sv junk = false",
                            "&sv junk = [iteminfo roads2 -line PNW -exists]",
                            "&sv junk = [iteminfo roads2 -line PNWKG_MYR -exists]",
                            "tables",
                            "&if [exists spf.tmp -info] &then; killinfo spf.tmp",
                            "statistics roads2.aat spf.tmp; sum PNW ; sum length ; end;",
                            "&dv junk2 junk3",
                            "tables; sel spf.tmp; &sv junk2 = [show record 1 item sum-PNW];&SV junk3 = [show "
                            "record 1 item sum-length]; quit; ",
                            "tables",
                        }));
  const auto& log = engine_->Log();
  std::vector<std::string> pushed;
  for (const std::string& entry : log) {
    if (entry.rfind("PushString: ", 0) == 0) pushed.push_back(entry.substr(12));
  }
  EXPECT_EQ(pushed, (std::vector<std::string>{
                        "dropitem roads2.aat PNW",
                        "dropitem roads2.aat PNWKG_MYR",
                        "additem roads2.aat PNW 4 16 f 2",
                        "additem roads2.aat PNWKG_MYR 4 16 f 3",
                        "sel roads2.aat",
                        "resel GRADIENT ne -999",
                        "calc PNW = GRADIENT * GRADIENT * LENGTH * 750",
                        "asel",
                        "resel GRADIENT ne -999",
                        "resel length > 0",
                        "calc PNWKG_MYR = PNW / length",
                        "asel",
                        "resel GRADIENT ne -999",
                        "resel length = 0",
                        "calc PNWKG_MYR = -999",
                        "asel",
                        "q",
                        "&if [exists SPpnw -info] &then; kill SPpnw",
                        "sel roads2.aat",
                        "statistics WS SPpnw; sum length; sum PNW; end;",
                        "sel SPpnw",
                        "unload SPpnw.txt WS sum-length sum-PNW delimited init",
                        "q",
                    }));
  EXPECT_EQ(CurCover, "roads");
  EXPECT_EQ(RoadSpItem.ToString(), "PNW");  // for the delivery step
  EXPECT_EQ(Forms::Find("SPRE_PNW_frm"), nullptr);
}

TEST_F(PnwPage, WithoutSummaryOneBoxNamesTheWatershed) {
  SPRE_PNW_frm& page = Open();
  page.PNW_item_txt.SetText("");
  user_.Type(page.PNW_item_txt, "SED");
  engine_->On("tables; sel spf.tmp; *").Set("junk2", "123400").Set("junk3", "3456");
  user_.OnModal("SUm_Results_frm", [&](platform::ui::Form& f) {
    auto& box = static_cast<SUm_Results_frm&>(f);
    EXPECT_EQ(box.Label1.Caption(), std::string(kPnwTitle) +
                                        "\nWatershed: All\nTotal SP (Mg/yr) = 123\nTotal length (km) = 3.46");
    user_.Click(box.Close_cmd);
  });
  user_.Click(page.Calc_cmd);
  EXPECT_EQ(PnwSpPerMetreItem, "SEDKG_MYR");
  EXPECT_EQ(Commands().back(), "tables");
}

TEST_F(PnwPage, RefusesUncheckedTextAndStaleTotals) {
  SPRE_PNW_frm& page = Open();
  // A coefficient or an item name that would change the command is refused.
  for (const char* coefficient : {"717; kill roads all", "abc", ""}) {
    page.PNW_Param_txt.SetText(coefficient);
    user_.AnswerNextBox(vbOK, "Coefficient a");
    user_.Click(page.Calc_cmd);
  }
  page.PNW_Param_txt.SetText("717");
  page.PNW_item_txt.SetText("");
  user_.Type(page.PNW_item_txt, "P;Q");
  user_.AnswerNextBox(vbOK, "SP field");
  user_.Click(page.Calc_cmd);
  EXPECT_TRUE(Commands().empty());

  // A failed statistics run leaves junk2 and junk3 unset: the totals of an
  // earlier run are not shown.
  page.PNW_item_txt.SetText("");
  user_.Type(page.PNW_item_txt, "PNW");
  StatisticsFailAfterEarlierTotals("PNW", "7456", "12340");
  user_.Click(page.Calc_cmd);
  EXPECT_TRUE(page.Enabled());
  EXPECT_TRUE(user_.Pending().empty());
  EXPECT_EQ(Commands().back(), "tables; sel spf.tmp; &sv junk2 = [show record 1 item sum-PNW];&SV junk3 = [show "
                               "record 1 item sum-length]; quit; ");
}

}  // namespace
}  // namespace tributa
