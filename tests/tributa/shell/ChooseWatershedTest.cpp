#include "CallerForms.h"
#include "ShellTestSupport.h"
#include "shell/Choose_WS_frm.h"
#include "shell/VaskCalls.h"
#include "shell/Wait_frm.h"

namespace tributa {
namespace {

using platform::interp::ListKind;
using platform::ui::Forms;
using platform::ui::vbOK;

class ChooseWatershedTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    testing::RegisterCallerForms();
    // The clip keeps its run list in the data directory: C: is the test's.
    platform::files::DriveMap map;
    map.SetDrive('C', dir_);
    platform::files::SetDriveMap(map);
    std::filesystem::create_directories(dir_ / "ws" / "info");
    DataDir = "C:\\ws";
    CurCover = "act";
    engine_->On("&dv .junk").Unset(".junk");
    FeatureTypes({{"wsheds", "POLYGONS"}, {"roads", "ARCS"}, {"wells", "POINTS"}, {"act", "POLYGONS"}});
    engine_->SetList(ListKind::Item, "C:\\ws\\wsheds -poly", {"AREA", "WS_ID"});
    engine_->SetList(ListKind::Unique, "C:\\ws\\wsheds -poly WS_ID", {"11", "12"});
    // The activities' own items: none the clip carries from the watersheds.
    engine_->SetList(ListKind::Item, "C:\\ws\\act -poly", {"AREA", "PERIMETER", "ACT#", "ACT-ID", "YEAR", "TYPE"});
    for (const char* kind : {" -poly", " -line"})
      engine_->SetList(ListKind::Item, std::string("C:\\ws\\act2") + kind, {"ACT2#", "ACT2-ID", "YEAR", "TYPE"});
    for (const char* cover : {"wsheds", "roads", "wells"}) ListAdd(CoverList, cover);
  }
  void TearDown() override {
    ShellTest::TearDown();
    platform::files::SetDriveMap(platform::files::DriveMap());
  }
  void FeatureTypes(const std::vector<std::pair<std::string, std::string>>& answers) {
    for (const auto& [cover, type] : answers) {
      engine_->On("&r *\\vmacs\\GetFeatureType.vmac C:\\ws " + cover).Set(".junk", type);
    }
  }
  Choose_WS_frm& Open(const std::string& tag) {
    platform::ui::Form& page = Forms::GetByName(tag == "flow" ? "flow_frm" : "SPRE_frm");
    page.Show();
    page.SetEnabled(false);
    Choose_WS_frm& chooser = Forms::Get<Choose_WS_frm>();
    chooser.SetTag(tag);
    chooser.Show();
    return chooser;
  }
  // The clip's choice: the coverage act2 of the feature type `type` to the
  // watershed `wsName` of wsheds by WS_ID.
  void ClipOfAct2(const std::string& type, const std::string& wsName) {
    engine_->On("&r *\\vmacs\\GetFeatureType.vmac C:\\ws act2").Set(".junk", type);
    WsCover = "wsheds";
    WsItem = "WS_ID";
    WsName = wsName;
    CurCover = "act2";
  }
  static std::string FeatureTest(const std::string& cover) {
    return Script() + "GetFeatureType.vmac C:\\ws " + cover;
  }
  const std::string kItemInfo = "&sv junk = [iteminfo C:\\ws\\wsheds.pat -info WS_ID -definition]";
};

TEST_F(ChooseWatershedTest, FlowChoiceReadsTheDefinitionAndClipsTheActivities) {
  Choose_WS_frm& chooser = Open("flow");
  EXPECT_EQ(testing::Entries(chooser.Cover_list), (std::vector<std::string>{"wsheds"}));
  EXPECT_FALSE(chooser.OK_cmd.Enabled());

  user_.Choose(chooser.Cover_list, "wsheds");
  // AREA is the area of each piece after the clip, not the watershed's: the
  // list offers what the choice takes.
  EXPECT_EQ(testing::Entries(chooser.Item_List), (std::vector<std::string>{"WS_ID"}));
  user_.Choose(chooser.Item_List, "WS_ID");
  EXPECT_EQ(testing::Entries(chooser.WS_List), (std::vector<std::string>{"11", "12"}));
  user_.Choose(chooser.WS_List, "12");

  engine_->ClearLog();
  engine_->On(kItemInfo).Set("junk", "4,5,B,0");
  user_.Click(chooser.OK_cmd);

  EXPECT_EQ(Commands(), (std::vector<std::string>{
                            kItemInfo,
                            // the layer's items are read before anything is made
                            "&dv .junk",
                            FeatureTest("act"),
                            "workspace C:\\ws\\",
                            "&if [exists tmp_WS -cover] &then; kill tmp_WS all",
                            "&if [exists tmp_ACT -cover] &then; kill tmp_ACT all",
                            "reselect wsheds tmp_WS",
                            "tables",
                            "Intersect act tmp_WS tmp_ACT poly # join",
                        }));
  EXPECT_EQ(testing::PushedBefore(*engine_, "tables"), (std::vector<std::string>{"select tmp_WS.pat",
                                                                "additem tmp_WS.pat area_WS 4 12 f 3",
                                                                "calc area_WS = area; q"}));
  EXPECT_EQ(testing::PushedBefore(*engine_, "reselect wsheds tmp_WS"),
            (std::vector<std::string>{"reselect WS_ID = '12'; ;", "n; n; "}));

  EXPECT_EQ(WsCover, "wsheds");
  EXPECT_EQ(WsItem, "WS_ID");
  EXPECT_EQ(WsName, "12");
  EXPECT_EQ(WsItemWidth, 4);
  EXPECT_EQ(WsItemOutWidth, 5);
  EXPECT_EQ(WsItemType, "B");
  EXPECT_EQ(WsItemDecimals, 0);
  EXPECT_EQ(UnclippedCover, "act");
  EXPECT_EQ(CurCover, "tmp_ACT");
  EXPECT_FALSE(Forms::IsLoaded<Choose_WS_frm>());
  EXPECT_TRUE(Forms::Find("flow_frm")->Enabled());
  Wait_frm& wait = Forms::Get<Wait_frm>();
  EXPECT_FALSE(wait.Visible());
  EXPECT_EQ(wait.Msg_txt.Text(), " ");
  EXPECT_EQ(wait.Msg_Txt2.Text(), " ");
  EXPECT_TRUE(user_.Boxes().empty());
}

TEST_F(ChooseWatershedTest, RoadChoiceReturnsWithoutClipping) {
  Choose_WS_frm& chooser = Open("SPRE");
  CurCover = "act";  // the road page's load empties it
  user_.Choose(chooser.Cover_list, "wsheds");
  user_.Choose(chooser.Item_List, "WS_ID");
  engine_->On(kItemInfo).Set("junk", "4,5,B,0");
  engine_->ClearLog();
  user_.Click(chooser.OK_cmd);  // no value chosen: all watersheds
  EXPECT_EQ(WsName, "All");
  EXPECT_EQ(Commands(), (std::vector<std::string>{kItemInfo}));
  EXPECT_EQ(CurCover, "act");
  EXPECT_TRUE(Forms::Find("SPRE_frm")->Enabled());
}

TEST_F(ChooseWatershedTest, ClipSendsTheDesignedLinesForEachChoice) {
  struct Case {
    std::string wsName;
    std::string type;
    std::string select;     // the reselect or copy line
    std::string intersect;  // "" when none is sent
  };
  const Case cases[] = {
      {"All", "ARCS", "copy wsheds tmp_WS", "Intersect act2 tmp_WS tmp_ACT line # join"},
      {"12", "POLYGONS", "reselect wsheds tmp_WS", "Intersect act2 tmp_WS tmp_ACT poly # join"},
      {"12", "POINTS", "reselect wsheds tmp_WS", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wsName + " " + c.type);
    TearDown();
    SetUp();
    ClipOfAct2(c.type, c.wsName);
    EXPECT_TRUE(ClipActivitiesToWatershed());
    std::vector<std::string> expected = {"&dv .junk",
                                         FeatureTest("act2"),
                                         "workspace C:\\ws\\",
                                         "&if [exists tmp_WS -cover] &then; kill tmp_WS all",
                                         "&if [exists tmp_ACT -cover] &then; kill tmp_ACT all",
                                         c.select,
                                         "tables"};
    if (!c.intersect.empty()) expected.push_back(c.intersect);
    EXPECT_EQ(Commands(), expected);
    EXPECT_EQ(CurCover, "tmp_ACT");
    EXPECT_EQ(UnclippedCover, "act2");
  }
}

// Roads clipped to one watershed are those the clip to every watershed
// gives it: every watershed into tmp_WS, the roads intersected with them,
// the chosen one's kept, and tmp_WS made the chosen watershed again.
TEST_F(ChooseWatershedTest, LinesOfOneWatershedAreTakenFromThoseOfEvery) {
  ClipOfAct2("ARCS", "12");
  EXPECT_TRUE(ClipActivitiesToWatershed());
  EXPECT_EQ(Commands(), (std::vector<std::string>{"&dv .junk",
                                                  FeatureTest("act2"),
                                                  "workspace C:\\ws\\",
                                                  "&if [exists tmp_WS -cover] &then; kill tmp_WS all",
                                                  "&if [exists tmp_ACT -cover] &then; kill tmp_ACT all",
                                                  "copy wsheds tmp_WS",
                                                  "tables",
                                                  "&if [exists tmp_ACTALL -cover] &then; kill tmp_ACTALL all",
                                                  "Intersect act2 tmp_WS tmp_ACTALL line # join",
                                                  "reselect tmp_ACTALL tmp_ACT line",
                                                  "&if [exists tmp_ACTALL -cover] &then; kill tmp_ACTALL all",
                                                  "&if [exists tmp_WS -cover] &then; kill tmp_WS all",
                                                  "reselect wsheds tmp_WS",
                                                  "tables"}));
  EXPECT_EQ(testing::PushedBefore(*engine_, "reselect tmp_ACTALL tmp_ACT line"),
            (std::vector<std::string>{"reselect WS_ID = '12'; ;", "n; n; "}));
  EXPECT_EQ(testing::PushedBefore(*engine_, "reselect wsheds tmp_WS"),
            (std::vector<std::string>{"reselect WS_ID = '12'; ;", "n; n; "}));
  EXPECT_EQ(CurCover, "tmp_ACT");
  EXPECT_EQ(UnclippedCover, "act2");
}

TEST_F(ChooseWatershedTest, ShortItemDefinitionKeepsTheChooserOpen) {
  Choose_WS_frm& chooser = Open("flow");
  user_.Choose(chooser.Cover_list, "wsheds");
  user_.Choose(chooser.Item_List, "WS_ID");
  WsItemWidth = 7;
  engine_->ClearLog();
  // No rule: the interpreter holds no "junk".
  user_.AnswerNextBox(vbOK, "could not be read (the interpreter answered \"undefined variable\")");
  user_.Click(chooser.OK_cmd);
  EXPECT_EQ(Commands(), (std::vector<std::string>{kItemInfo}));
  EXPECT_TRUE(chooser.Visible());
  EXPECT_EQ(WsItemWidth, 7);
  EXPECT_EQ(CurCover, "act");
}

TEST_F(ChooseWatershedTest, ItemDefinitionFields) {
  struct Case {
    const char* answer;
    bool ok;
  };
  const Case cases[] = {{"4,12,F,3", true}, {"4,5,B", false}, {"undefined variable", false},
                        {"x,5,B,0", false}, {"4,5,B,", false}, {"", false}};
  for (const Case& c : cases) {
    WsItemWidth = 0;
    EXPECT_EQ(ParseWsItemDefinition(c.answer), c.ok) << c.answer;
    EXPECT_EQ(WsItemWidth, c.ok ? 4 : 0) << c.answer;
  }
  EXPECT_EQ(WsItemOutWidth, 12);
  EXPECT_EQ(WsItemType, "F");
  EXPECT_EQ(WsItemDecimals, 3);
}

TEST_F(ChooseWatershedTest, MissingItemAndUnsafeValueAreRefused) {
  Choose_WS_frm& chooser = Open("flow");
  user_.Choose(chooser.Cover_list, "wsheds");
  chooser.OK_cmd.SetEnabled(true);
  user_.AnswerNextBox(vbOK, "Choose an identifying field in your watershed coverage.");
  user_.Click(chooser.OK_cmd);
  EXPECT_EQ(WsName, "All");
  EXPECT_TRUE(chooser.Visible());

  // A value goes into the clip in the quotes it does not hold: blanks and
  // one kind of quote are fine, both kinds are not, and a refused value is
  // not kept.
  engine_->SetList(ListKind::Unique, "C:\\ws\\wsheds -poly WS_ID",
                   {"Deer Creek", "O'Hara Creek", "O'Hara \"Cr\""});
  user_.Choose(chooser.Item_List, "WS_ID");
  user_.Choose(chooser.WS_List, "Deer Creek");
  EXPECT_EQ(WsName, "Deer Creek");
  user_.Choose(chooser.WS_List, "O'Hara Creek");
  EXPECT_EQ(WsName, "O'Hara Creek");
  user_.AnswerNextBox(vbOK, "Watershed: \"O'Hara \"Cr\"\" holds both quotes");
  user_.Choose(chooser.WS_List, "O'Hara \"Cr\"");
  EXPECT_EQ(WsName, "");
  EXPECT_TRUE(user_.Pending().empty());

  user_.Choose(chooser.WS_List, "Deer Creek");
  engine_->ClearLog();
  engine_->On(kItemInfo).Set("junk", "4,5,B,0");
  user_.Click(chooser.OK_cmd);
  EXPECT_EQ(testing::PushedBefore(*engine_, "reselect wsheds tmp_WS"),
            (std::vector<std::string>{"reselect WS_ID = 'Deer Creek'; ;", "n; n; "}));
  EXPECT_FALSE(Forms::IsLoaded<Choose_WS_frm>());
}

TEST_F(ChooseWatershedTest, RefusedCoverageAndFieldAreNotKept) {
  engine_->SetList(ListKind::Item, "C:\\ws\\wsheds -poly", {"AREA", "WS-ID"});
  Choose_WS_frm& chooser = Open("flow");
  WsCover = "old";
  WsItem = "OLD_ID";
  chooser.Cover_list.AddItem("ws;x");
  user_.AnswerNextBox(vbOK, "Watershed coverage: \"ws;x\" holds \";\"");
  user_.Choose(chooser.Cover_list, "ws;x");
  EXPECT_EQ(WsCover, "");
  user_.Choose(chooser.Cover_list, "wsheds");
  // The list offers neither: what it offers is what the choice takes.
  EXPECT_EQ(testing::Entries(chooser.Item_List), std::vector<std::string>{});
  chooser.Item_List.AddItem("WS-ID");
  user_.AnswerNextBox(vbOK, "Watershed field: \"WS-ID\" holds \"-\"");
  user_.Choose(chooser.Item_List, "WS-ID");
  EXPECT_EQ(WsItem, "");
  EXPECT_TRUE(user_.Pending().empty());
}

// A watershed layer whose attribute table is there and cannot be read lists
// no items, and the list methods say nothing: the chooser asks once more and
// tells the person why, naming the table, instead of offering an empty list
// as if the layer had no items. The same for its values; a layer whose
// table is simply empty lists nothing without a box.
TEST_F(ChooseWatershedTest, ADamagedTableIsToldNotListedAsEmpty) {
  const std::string why = "C:\\ws\\wsheds\\pat.tdf, line 1: not an INFO table (first line \"INFO 1\")";
  engine_->SetList(ListKind::Item, "C:\\ws\\wsheds -poly", {});
  engine_->SetList(ListKind::Unique, "C:\\ws\\wsheds -poly WS_ID", {});
  engine_->On("&if [iteminfo C:\\ws\\wsheds -poly ID -exists] &then;").Fail(why).Times(1);
  Choose_WS_frm& chooser = Open("flow");
  user_.AnswerNextBox(vbOK, "cannot be listed");
  user_.Choose(chooser.Cover_list, "wsheds");
  ASSERT_EQ(Prompts().size(), 1u);
  EXPECT_EQ(Prompts()[0], "The items of C:\\ws\\wsheds cannot be listed: " + why);
  EXPECT_EQ(testing::Entries(chooser.Item_List), std::vector<std::string>{});
  // Read again, it is whole and has no items: nothing to tell.
  user_.Choose(chooser.Cover_list, "wsheds");
  EXPECT_EQ(Prompts().size(), 1u);
  // The values of the watershed field.
  engine_->On("&if [iteminfo C:\\ws\\wsheds -poly WS_ID -exists] &then; &type [listunique C:\\ws\\wsheds -poly WS_ID]")
      .Fail(why);
  chooser.Item_List.AddItem("WS_ID");
  user_.AnswerNextBox(vbOK, "cannot be listed");
  user_.Choose(chooser.Item_List, "WS_ID");
  ASSERT_EQ(Prompts().size(), 2u);
  EXPECT_EQ(Prompts()[1], "The values of WS_ID in C:\\ws\\wsheds cannot be listed: " + why);
  EXPECT_TRUE(user_.Pending().empty());
}

// The watershed step run again: the coverage chosen before is clipped, not
// the last clip (which the step deletes before it would read it).
TEST_F(ChooseWatershedTest, ClipAgainStartsFromTheCoverageAsChosen) {
  ClipOfAct2("POLYGONS", "All");
  ASSERT_TRUE(ClipActivitiesToWatershed());
  EXPECT_EQ(ClipCount, 1);
  WsName = "Alder Creek";
  engine_->ClearLog();
  ASSERT_TRUE(ClipActivitiesToWatershed());
  EXPECT_EQ(Commands().back(), "Intersect act2 tmp_WS tmp_ACT poly # join");
  EXPECT_EQ(testing::PushedBefore(*engine_, "reselect wsheds tmp_WS"),
            (std::vector<std::string>{"reselect WS_ID = 'Alder Creek'; ;", "n; n; "}));
  EXPECT_EQ(UnclippedCover, "act2");
  EXPECT_EQ(CurCover, "tmp_ACT");
  EXPECT_EQ(ClipCount, 2);
}

TEST_F(ChooseWatershedTest, CancelForgetsTheCoverageOnly) {
  Choose_WS_frm& chooser = Open("flow");
  user_.Choose(chooser.Cover_list, "wsheds");
  user_.Choose(chooser.Item_List, "WS_ID");
  user_.Choose(chooser.WS_List, "11");
  user_.Click(chooser.Cancel_cmd);
  EXPECT_EQ(WsCover, "");
  EXPECT_EQ(WsItem, "WS_ID");
  EXPECT_EQ(WsName, "11");
  EXPECT_FALSE(chooser.Visible());
  EXPECT_TRUE(Forms::Find("flow_frm")->Enabled());
}

}  // namespace
}  // namespace tributa
