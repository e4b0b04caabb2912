// Page 2 of the hillslope wizard against the scripted engine: the choices,
// the lines Continue sends, and how it prepares page 3.

#include <algorithm>
#include <functional>

#include "HillslopeTestSupport.h"
#include "hillslope/SP_frm.h"
#include "hillslope/SP_frm2.h"
#include "hillslope/SP_frm3.h"
#include "shell/Tributa_frm.h"
#include "shell/Wait_frm.h"

namespace tributa {
namespace {

using platform::interp::ListKind;
using platform::ui::Forms;
using platform::ui::vbOK;

class Page2Test : public testing::HillslopeTest {
 protected:
  void SetUp() override {
    HillslopeTest::SetUp();
    WsCover = "wsheds";
    WsItem = "WS_NAME";
    WsName = "Alder Creek";
    for (const char* dir : {"D:\\ws", "D:\\ws2"}) {
      const std::string d = dir;
      engine_->SetList(ListKind::Item, d + "\\fires -poly", {"AREA", "FIRE_YR", "SEV"});
      engine_->SetList(ListKind::Item, d + "\\harvest -poly", {"AREA", "TH_YR", "TH_TYPE"});
      engine_->SetList(ListKind::Item, d + "\\geology -poly", {"AREA", "CF"});
      engine_->SetList(ListKind::Item, d + "\\soils -poly", {"AREA", "SOIL_CF"});
      engine_->SetList(ListKind::Item, d + "\\wsheds -poly", {"AREA", "WSHEDS#", "WSHEDS-ID", "WS_NAME"});
      engine_->SetList(ListKind::Item, d + "\\streams -line", {"LENGTH", "STREAMS#", "STREAMS-ID"});
    }
  }

  // The interpreter answers the definition of a year item with its type.
  void YearType(const std::string& cover, const std::string& item, const std::string& type) {
    const std::string definition = "4,5," + type + ",0";
    engine_->On("&sv junk = [Iteminfo *\\" + cover + " -poly " + item + " -DEFINITION]").Set("junk", definition);
    engine_->On("&sv junk = [AFTER " + definition + " ,]").Set("junk", "5," + type + ",0");
    engine_->On("&sv junk = [AFTER 5," + type + ",0 ,]").Set("junk", type + ",0");
    engine_->On("&sv junk = [BEFORE " + type + ",0 ,]").Set("junk", type);
  }
  // Both year items whole numbers; every activity layer has years; the
  // clipped copies exist.
  void Answers() {
    engine_->On("&dv junk").Unset("junk");
    YearType("fires", "FIRE_YR", "B");
    YearType("harvest", "TH_YR", "I");
    engine_->On("tables").Set("totalrecs", "3").Set("yr_recs", "1");
    engine_->On("&if [exists tmp_* &then; &sv junk = true; &else &sv junk = false ").Set("junk", "true");
  }

  SP_frm2& Page() {
    SP_frm2& page = Forms::Get<SP_frm2>();
    page.Show();
    if (page.Fire_combo.ListCount() == 0) {
      for (platform::ui::ComboBox* list : {&page.Fire_combo, &page.FireCFCover_List, &page.TH_Combo,
                                           &page.THCFCover_List}) {
        for (const char* cover : {"None", "fires", "harvest", "geology", "soils"}) list->AddItem(cover);
      }
      page.Elev_Combo.AddItem("elev");
      page.Soil_Combo.AddItem("elev");
      page.Stream_Combo.AddItem("streams");
      page.Stream_Combo.AddItem("tmp_str");
    }
    return page;
  }

  // The fire and harvest steps as a person takes them; cf: the control
  // coverage, "" to leave the list alone.
  void Fire(SP_frm2& page, const std::string& cf = "geology") {
    user_.Choose(page.Fire_combo, "fires");
    user_.Choose(page.Fire_Yr_Item_Combo, "FIRE_YR");
    user_.Choose(page.Fire_Sev_Item_Combo, "SEV");
    if (!cf.empty()) user_.Choose(page.FireCFCover_List, cf);
    if (cf == "geology") user_.Choose(page.FireCF_Item_List, "CF");
  }
  void Harvest(SP_frm2& page, const std::string& cf = "") {
    user_.Choose(page.TH_Combo, "harvest");
    user_.Choose(page.TH_Yr_Item_Combo, "TH_YR");
    user_.Choose(page.TH_Act_Item_Combo, "TH_TYPE");
    if (!cf.empty()) user_.Choose(page.THCFCover_List, cf);
    if (cf == "soils") user_.Choose(page.THCF_Item_List, "SOIL_CF");
  }
  void Layers(SP_frm2& page) {
    user_.Choose(page.Elev_Combo, "elev");
    user_.Choose(page.Stream_Combo, "streams");
  }

  // The items of a coverage about to be clipped, read for a clash with the
  // output's own (OutputItemClash).
  static std::string ItemsRead(const std::string& layer, const char* kind, const std::string& dir = "D:\\ws") {
    return "GetList 7: " + dir + "\\" + layer + " " + kind;
  }
  // Continue reads the watershed layer's items for each of the clip's four
  // work layers.
  static std::vector<std::string> WatershedItemsRead(const std::string& dir = "D:\\ws") {
    return std::vector<std::string>(4, ItemsRead("wsheds", "-poly", dir));
  }
  static std::string Clip(const std::string& layer, const std::string& output, const std::string& dir = "D:\\ws",
                          const std::string& ws = "'Alder Creek'") {
    return Script() + "clip_to_watershed " + dir + " " + layer + " " + output + " wsheds WS_NAME tmp_clipws tmp_clipln tmp_clipall sp_tmp_ws " +
           ws;
  }
  static std::vector<std::string> TypeTest(const std::string& cover, const std::string& item, const std::string& t,
                                           const std::string& dir = "D:\\ws") {
    return {"&dv junk",
            "&sv junk = [Iteminfo " + dir + "\\" + cover + " -poly " + item + " -DEFINITION]",
            "GetVariable: junk",
            "&sv junk = [AFTER 4,5," + t + ",0 ,]",
            "GetVariable: junk",
            "&sv junk = [AFTER 5," + t + ",0 ,]",
            "GetVariable: junk",
            "&sv junk = [BEFORE " + t + ",0 ,]",
            "GetVariable: junk"};
  }
  static std::vector<std::string> YearValues(const std::string& layer, const std::string& item) {
    return {"&dv totalrecs yr_recs",
            "PushString: sel " + layer + ".pat",
            "PushString: &sv totalrecs = [show number total]",
            "PushString: resel " + item + " le 0",
            "PushString: &sv yr_recs = [show number select]; asel;",
            "PushString: q;",
            "tables",
            "GetVariable: totalrecs",
            "GetVariable: yr_recs"};
  }
  // Page 3 loads: no work table of this run is there to delete yet.
  static std::vector<std::string> Page3Load() { return {"workspace D:\\ws"}; }
  static std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  }
  bool AnyClip() const {
    const auto commands = Commands();
    return std::any_of(commands.begin(), commands.end(),
                       [](const std::string& c) { return c.find("clip_to_watershed") != std::string::npos; });
  }
};

// The lines of Continue, for each combination of kinds. Page 3 is loaded by
// its first reference — the fire control coverage's choice, or else the
// enabling of a recovery step — and its load (the four deletions) runs
// before anything is written into it, once.
TEST_F(Page2Test, ContinueSendsTheChecksClipsAndYearTestsOfTheKindsInUse) {
  struct Case {
    const char* name;
    bool fire, harvest;
    std::vector<std::string> lines;  // from Continue on
  };
  const std::vector<Case> cases = {
      {"fire with its control coverage", true, false,
       Join({TypeTest("fires", "FIRE_YR", "B"),
             WatershedItemsRead(), {ItemsRead("streams", "-line"), Clip("streams", "tmp_str"), Clip("elev", "tmp_el"), ItemsRead("fires", "-poly"), Clip("fires", "sp_Ftmp_act")},
             YearValues("sp_Ftmp_act", "FIRE_YR"), {ItemsRead("geology", "-poly"), Clip("geology", "sp_tmp_Fcf")}})},
      {"harvest without one", false, true,
       Join({TypeTest("harvest", "TH_YR", "I"),
             WatershedItemsRead(), {ItemsRead("streams", "-line"), Clip("streams", "tmp_str"), Clip("elev", "tmp_el"), ItemsRead("harvest", "-poly"), Clip("harvest", "sp_THtmp_act")},
             YearValues("sp_THtmp_act", "TH_YR"), Page3Load()})},
      {"both, harvest first", true, true,
       Join({TypeTest("fires", "FIRE_YR", "B"), TypeTest("harvest", "TH_YR", "I"),
             WatershedItemsRead(), {ItemsRead("streams", "-line"), Clip("streams", "tmp_str"), Clip("elev", "tmp_el"), ItemsRead("harvest", "-poly"), Clip("harvest", "sp_THtmp_act")},
             YearValues("sp_THtmp_act", "TH_YR"), {ItemsRead("fires", "-poly"), Clip("fires", "sp_Ftmp_act")},
             YearValues("sp_Ftmp_act", "FIRE_YR"), {ItemsRead("geology", "-poly"), Clip("geology", "sp_tmp_Fcf")}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Answers();
    SP_frm2& page = Page();
    if (c.fire) Fire(page);
    if (c.harvest) Harvest(page);
    Layers(page);
    RecoveryEntered = true;  // set by page 3's editor, had it been loaded already
    engine_->ClearLog();
    user_.Click(page.Continue_Cmd);

    EXPECT_EQ(Lines(), c.lines);
    EXPECT_TRUE(user_.Boxes().empty());
    EXPECT_EQ(FlagFire, c.fire);
    EXPECT_EQ(FlagFireCF, c.fire);
    EXPECT_EQ(FlagTH, c.harvest);
    EXPECT_FALSE(FlagTHCF);
    EXPECT_EQ(RecoveryEntered, c.fire);  // cleared where Continue loaded page 3, not again elsewhere
    EXPECT_EQ(StreamCover, "tmp_str");
    EXPECT_EQ(ElevGrid, "tmp_el");
    EXPECT_EQ(FireActCover, c.fire ? "fires" : "None");
    // A kind without a control-factor layer has the control item "None".
    EXPECT_EQ(ThCtrlItem, "None");
    EXPECT_EQ(FireCtrlItem, c.fire ? "CF" : "None");

    EXPECT_FALSE(page.Visible());
    EXPECT_FALSE(Forms::IsLoaded<Wait_frm>());
    SP_frm3& page3 = Forms::Get<SP_frm3>();
    EXPECT_TRUE(page3.Visible());
    EXPECT_EQ(page3.Backgrd_rate_txt.Text(), "0.1");
    EXPECT_EQ(page3.Enter_Fire_SPAmounts_Cmd.Enabled(), c.fire);
    EXPECT_FALSE(page3.Enter_TH_SPAmounts_Cmd.Enabled());
    EXPECT_EQ(page3.Enter_Fire_Rec.Enabled(), c.fire);
    EXPECT_EQ(page3.Enter_TH_Rec.Enabled(), c.harvest);
    EXPECT_EQ(page3.Fire_Result_Txt.Text(), c.fire ? "FireSP" : "");
    EXPECT_EQ(page3.TH_Result_txt.Text(), c.harvest ? "THSP" : "");
  }
}

// Choosing a control coverage loads page 3 (its load deletes the work
// tables) and enables its rate step; "None" disables it again. The load
// runs once: nothing later deletes the tables again.
TEST_F(Page2Test, ControlCoverChoiceLoadsPage3OnceBeforeWritingIntoIt) {
  Answers();
  SP_frm2& page = Page();
  user_.Choose(page.Fire_combo, "fires");
  RecoveryEntered = true;
  engine_->ClearLog();
  user_.Choose(page.FireCFCover_List, "geology");
  EXPECT_EQ(Lines(), Join({Page3Load(), {"GetList 7: D:\\ws\\geology -poly"}}));
  EXPECT_FALSE(RecoveryEntered);
  EXPECT_EQ(FireCtrlItem, "");  // fire: empty until an item is chosen
  ASSERT_TRUE(Forms::IsLoaded<SP_frm3>());
  EXPECT_FALSE(Forms::Get<SP_frm3>().Visible());
  EXPECT_TRUE(Forms::Get<SP_frm3>().Enter_Fire_SPAmounts_Cmd.Enabled());
  EXPECT_EQ(Entries(page.FireCF_Item_List), (std::vector<std::string>{"AREA", "CF"}));

  user_.Choose(page.THCFCover_List, "soils");
  EXPECT_EQ(ThCtrlItem, "None");  // harvest: "None" until an item is chosen
  user_.Choose(page.FireCFCover_List, "None");
  EXPECT_EQ(FireCtrlItem, "None");
  EXPECT_FALSE(Forms::Get<SP_frm3>().Enter_Fire_SPAmounts_Cmd.Enabled());
  EXPECT_TRUE(Forms::Get<SP_frm3>().Enter_TH_SPAmounts_Cmd.Enabled());

  RecoveryEntered = true;
  Fire(page, "");
  Layers(page);
  user_.Choose(page.THCFCover_List, "None");
  user_.Click(page.Continue_Cmd);
  EXPECT_TRUE(Forms::Get<SP_frm3>().Visible());
  EXPECT_TRUE(RecoveryEntered);
  const auto commands = Commands();
  EXPECT_EQ(std::count(commands.begin(), commands.end(), Page3Load()[0]), 1);
}

// Continue refuses, before it clips anything: a missing choice of a kind in
// use (each kind on its own, not by the pair), a missing stream or
// elevation layer, a year item that is no whole number, a name the
// interpreter would not take.
TEST_F(Page2Test, ContinueRefusesBeforeClippingAnything) {
  struct Case {
    const char* name;
    std::function<void(SP_frm2&)> setUp;
    std::string prompt;
  };
  auto full = [&](SP_frm2& p) {
    Fire(p);
    Harvest(p);
    Layers(p);
  };
  const std::vector<Case> cases = {
      {"no activity coverage",
       [&](SP_frm2& p) {
         Layers(p);
         FireActCover.clear();
         ThActCover.clear();
       },
       "Please select a/an Activity coverage"},
      {"only the elevation grid and the stream layer: both activity layers None",
       [&](SP_frm2& p) { Layers(p); },
       "Please select a/an Activity type field"},
      {"fire without its type; harvest has one",
       [&](SP_frm2& p) {
         full(p);
         FireTypeItem.clear();  // as a parameter file may leave it
       },
       "Please select a/an Activity type field"},
      {"harvest without its year; fire has one",
       [&](SP_frm2& p) {
         full(p);
         ThYearItem.clear();
       },
       "Please select a/an Activity year field"},
      {"fire control coverage without its item",
       [&](SP_frm2& p) {
         full(p);
         user_.Choose(p.FireCFCover_List, "soils");
       },
       "Please select a/an Control coverage field"},
      {"harvest control coverage, item left at None",
       [&](SP_frm2& p) {
         full(p);
         user_.Choose(p.THCFCover_List, "soils");
       },
       "Please select a/an Control coverage field"},
      {"stream layer None",
       [&](SP_frm2& p) {
         Fire(p);
         user_.Choose(p.Elev_Combo, "elev");
       },
       "Please select a/an Stream Cover"},
      {"elevation grid None",
       [&](SP_frm2& p) {
         Fire(p);
         user_.Choose(p.Stream_Combo, "streams");
       },
       "Please select a/an Elevation grid"},
      {"year item of characters",
       [&](SP_frm2& p) {
         YearType("soils", "SOIL_CF", "C");
         full(p);
         user_.Choose(p.TH_Combo, "soils");
         user_.AnswerNextBox(vbOK, "you chose: C");  // the warning of the choice itself
         user_.Choose(p.TH_Yr_Item_Combo, "SOIL_CF");
         user_.Choose(p.TH_Act_Item_Combo, "AREA");
       },
       "Year field must be integer (B or I), you chose: C\r\n(Harvest year field SOIL_CF)"},
      {"year item whose definition cannot be read",
       [&](SP_frm2& p) {
         full(p);
         FireYearItem = "GONE";  // as a parameter file may leave it
       },
       "Year field must be integer (B or I), you chose: \r\n(Fire year field GONE)"},
      {"watershed holding both quotes",
       [&](SP_frm2& p) {
         full(p);
         WsName = "Bear's \"Den\"";
       },
       "holds both quotes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Answers();
    SP_frm2& page = Page();
    c.setUp(page);
    user_.ClearBoxes();
    user_.AnswerNextBox(vbOK, c.prompt);
    user_.Click(page.Continue_Cmd);
    EXPECT_EQ(user_.Boxes().size(), 1u);
    EXPECT_FALSE(AnyClip());
    EXPECT_TRUE(page.Visible());
    EXPECT_FALSE(Forms::IsLoaded<SP_frm3>() && Forms::Get<SP_frm3>().Visible());
    EXPECT_FALSE(Forms::IsLoaded<Wait_frm>());
    EXPECT_TRUE(user_.Pending().empty());
  }
}

// The clipped stream and elevation layers are clipped again when the
// watershed or the data directory changed since; otherwise Continue only
// tests that they are still there.
TEST_F(Page2Test, SecondContinueClipsAgainForAnotherWatershed) {
  struct Case {
    const char* name;
    std::function<void()> change;
    std::vector<std::string> layerLines;
  };
  const std::string exists = " &then; &sv junk = true; &else &sv junk = false ";
  const std::vector<Case> cases = {
      // Each bare name is looked for with the data directory the workspace.
      {"nothing changed", [] {},
       Join({WatershedItemsRead(),
             {"workspace D:\\ws", "&if [exists tmp_str -arc]" + exists, "GetVariable: junk", "workspace D:\\ws",
              "&if [exists tmp_el -grid]" + exists, "GetVariable: junk"}})},
      {"another watershed", [] { WsName = "Birch Creek"; },
       Join({WatershedItemsRead(),
             {ItemsRead("streams", "-line"), Clip("streams", "tmp_str", "D:\\ws", "'Birch Creek'"),
              Clip("elev", "tmp_el", "D:\\ws", "'Birch Creek'")}})},
      {"all watersheds", [] { WsName = "All"; },
       Join({WatershedItemsRead(),
             {ItemsRead("streams", "-line"), Clip("streams", "tmp_str", "D:\\ws", "'All'"),
              Clip("elev", "tmp_el", "D:\\ws", "'All'")}})},
      {"another data directory", [] { DataDir = "D:\\ws2"; },
       Join({WatershedItemsRead("D:\\ws2"),
             {ItemsRead("streams", "-line", "D:\\ws2"), Clip("streams", "tmp_str", "D:\\ws2"),
              Clip("elev", "tmp_el", "D:\\ws2")}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    std::filesystem::create_directories(dir_ / "ws2" / "info");
    Answers();
    SP_frm2& page = Page();
    Fire(page, "None");
    Layers(page);
    user_.Click(page.Continue_Cmd);
    ASSERT_TRUE(Forms::Get<SP_frm3>().Visible());
    user_.Click(Forms::Get<SP_frm3>().Back_Cmd);
    ASSERT_TRUE(page.Visible());

    c.change();
    engine_->ClearLog();
    user_.Click(page.Continue_Cmd);
    const std::vector<std::string> lines = Lines();
    ASSERT_GE(lines.size(), 9u + c.layerLines.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 9, lines.begin() + 9 + c.layerLines.size()), c.layerLines);
    EXPECT_EQ(StreamCover, "tmp_str");
    EXPECT_EQ(ElevGrid, "tmp_el");
    EXPECT_TRUE(Forms::Get<SP_frm3>().Visible());
  }
}

// Back from page 3 and Continue again: page 3's rates and recovery tables
// stay for the same choices, and are given again for another watershed,
// type field or control layer (their classes are those of the choices they
// were made for).
TEST_F(Page2Test, BackAndAnotherChoiceAsksForPage3sTablesAgain) {
  struct Case {
    const char* name;
    std::function<void(SP_frm2&)> change;
    bool forgotten;
  };
  const std::vector<Case> cases = {
      {"nothing changed", [](SP_frm2&) {}, false},
      {"another type field", [this](SP_frm2& page) { user_.Choose(page.Fire_Sev_Item_Combo, "AREA"); }, true},
      {"another control layer",
       [this](SP_frm2& page) {
         user_.Choose(page.FireCFCover_List, "soils");
         user_.Choose(page.FireCF_Item_List, "SOIL_CF");
       },
       true},
      {"another watershed", [](SP_frm2&) { WsName = "Birch Creek"; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Answers();
    SP_frm2& page = Page();
    Fire(page);
    Layers(page);
    user_.Click(page.Continue_Cmd);
    ASSERT_TRUE(Forms::Get<SP_frm3>().Visible());
    RecoveryEntered = true;  // the years to recovery given, in the table step 19a made
    ASSERT_TRUE(MakeWorkDataset(DatasetKind::Table, work::kFireRecovery));
    user_.Click(Forms::Get<SP_frm3>().Back_Cmd);
    c.change(page);
    engine_->ClearLog();
    user_.Click(page.Continue_Cmd);
    ASSERT_TRUE(Forms::Get<SP_frm3>().Visible());
    EXPECT_EQ(RecoveryEntered, !c.forgotten);
    const auto commands = Commands();
    const bool killed = std::find(commands.begin(), commands.end(),
                                  "&if [exists sp_Firetmp_hyd -info] &then; killinfo sp_Firetmp_hyd") != commands.end();
    EXPECT_EQ(killed, c.forgotten);
  }
}

// The control-field list offers what its choice takes: an item name, so
// not the layer's own numbers (<cover>#, <cover>-ID), which the clip
// renames and the choice would refuse.
TEST_F(Page2Test, ControlFieldListOffersWhatItsChoiceTakes) {
  engine_->SetList(ListKind::Item, "D:\\ws\\geo2 -poly", {"AREA", "GEO2#", "GEO2-ID", "CF"});
  SP_frm2& page = Page();
  page.FireCFCover_List.AddItem("geo2");
  user_.Choose(page.FireCFCover_List, "geo2");
  EXPECT_EQ(Entries(page.FireCF_Item_List), (std::vector<std::string>{"AREA", "CF"}));
  EXPECT_TRUE(user_.Boxes().empty());
}

TEST_F(Page2Test, MissingClipOrYearsStopContinue) {
  // A clipped stream layer that is gone (named by a parameter file, say).
  engine_->On("&if [exists tmp_str -arc] &then; &sv junk = true; &else &sv junk = false ").Set("junk", "false");
  Answers();
  SP_frm2& page = Page();
  Fire(page);
  Layers(page);
  StreamCover = "tmp_str";
  user_.AnswerNextBox(vbOK, "Please select a/an Stream_Cover, tmp_str does not exist");
  user_.Click(page.Continue_Cmd);
  EXPECT_FALSE(AnyClip());

  // Harvest without years (0 and 0: no polygon at all): the warning, and
  // nothing after the harvest's test.
  TearDown();
  SetUp();
  engine_->On("tables").Set("totalrecs", "0").Set("yr_recs", "0");
  Answers();
  SP_frm2& third = Page();
  Fire(third);
  Harvest(third);
  Layers(third);
  engine_->ClearLog();
  user_.AnswerNextBox(vbOK);
  user_.Click(third.Continue_Cmd);
  EXPECT_EQ(Prompts(), std::vector<std::string>{"Warning: Your data for timber harvest for this watershed does not "
                                                "contain any year values. \nSediment production values can not "
                                                "be calculated."});
  const auto commands = Commands();
  EXPECT_EQ(commands.back(), "tables");
  EXPECT_TRUE(FlagTH);
  EXPECT_TRUE(third.Visible());
  EXPECT_FALSE(Forms::Get<SP_frm3>().Visible());
}

TEST_F(Page2Test, CancelAndBack) {
  Answers();
  SP_frm2& page = Page();
  Fire(page);  // loads page 3 as well
  Forms::Get<SP_frm>();
  Forms::Get<Tributa_frm>().SetEnabled(false);
  user_.Click(page.Back_Cmd);
  EXPECT_TRUE(Forms::Get<SP_frm>().Visible());
  EXPECT_FALSE(Forms::Get<SP_frm2>().Visible());

  Forms::Get<SP_frm2>().Show();
  user_.Click(Forms::Get<SP_frm2>().Cancel_cmd);
  EXPECT_FALSE(Forms::IsLoaded<SP_frm2>());
  EXPECT_FALSE(Forms::IsLoaded<SP_frm>());
  EXPECT_FALSE(Forms::IsLoaded<SP_frm3>());
  EXPECT_TRUE(Forms::Get<Tributa_frm>().Enabled());
  // A new start: the layers are unused again, the items kept.
  FireActCover = "fires";
  Forms::Get<SP_frm2>();
  EXPECT_EQ(FireActCover, "None");
  EXPECT_EQ(FireYearItem, "FIRE_YR");
}

}  // namespace
}  // namespace tributa
