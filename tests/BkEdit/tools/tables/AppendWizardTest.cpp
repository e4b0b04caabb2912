// frmMapJoinWiz through its tool class: the five steps with their checks,
// the 500-coverage limit, the coordinate-system check, the class words and
// the command, a failed run followed by a second Finish, and an append of
// two line coverages on the Vmac engine.

#include <fstream>
#include <set>

#include "NewDatasets.h"
#include "TablesTest.h"
#include "platform/host/StringService.h"
#include "frmMapJoinWiz.h"

using varnell::testing::InPlace;
using varnell::testing::NewCoverage;

namespace bkedit::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class AppendWizardTest : public TablesTest {
 protected:
  void MakeWorkspace() override {
    TablesTest::MakeWorkspace();
    MakeCoverage("roads", Cover::Lines);
    MakeCoverage("trails", Cover::Lines);
    MakeCoverage("plots", Cover::Polygons);
    MakeCoverage("fields", Cover::Polygons);
  }
  static frmMapJoinWiz& Wizard(ui::Form& f) { return dynamic_cast<frmMapJoinWiz&>(f); }
  void Tick(frmMapJoinWiz& form, const std::string& entry) {
    user_.Choose(form.lstAppendOptions, entry);
    user_.Press(form.lstAppendOptions, ui::vbKeySpace);
  }
  void Projection(const std::string& cover, const std::string& zone) {
    std::ofstream(root_ / "data" / cover / "prj.tdf") << "Projection UTM\nZone " << zone << "\nUnits METERS\n";
  }
  void Next(frmMapJoinWiz& form) { user_.Click(form.cmdNav[kNavNext]); }
};

TEST_F(AppendWizardTest, FiveStepsToTheAppendCommand) {
  StartTool("BkAppendWizard", {"C:\\data\\roads"}, "frmMapJoinWiz", [&](ui::Form& f) {
    frmMapJoinWiz& form = Wizard(f);
    EXPECT_THAT(Entries(form.lstInCov), ElementsAre("C:\\data\\roads"));
    user_.AnswerNextBox(ui::vbOK);  // one coverage is not enough
    Next(form);
    EXPECT_EQ(form.CurrentStep(), 0);
    user_.SetText(form.txtInCov, "C:\\data\\ROADS");  // listed already: no word
    user_.Press(form.txtInCov, ui::vbKeyReturn);
    user_.SetText(form.txtInCov, "C:\\data\\trails");
    user_.Press(form.txtInCov, ui::vbKeyReturn);
    EXPECT_THAT(Entries(form.lstInCov), ElementsAre("C:\\data\\roads", "C:\\data\\trails"));
    EXPECT_EQ(form.txtInCov.Text(), "");
    Next(form);
    EXPECT_EQ(form.CurrentStep(), 1);
    EXPECT_THAT(Entries(form.lstAppendOptions), ElementsAre("Line"));
    user_.AnswerNextBox(ui::vbOK);  // nothing ticked
    Next(form);
    EXPECT_EQ(form.CurrentStep(), 1);
    Tick(form, "Line");
    Next(form);  // no polygons: the clip step is passed over
    EXPECT_EQ(form.CurrentStep(), 3);
    EXPECT_TRUE(form.cmdNav[kNavBack].Enabled());
    user_.SetText(form.txtOutCov, "C:\\data\\allroads");
    user_.Choose(form.cboIdOffset, "Tics and features");
    Next(form);
    EXPECT_EQ(form.CurrentStep(), 4);
    EXPECT_FALSE(form.cmdNav[kNavHelp].Enabled());
    EXPECT_TRUE(form.cmdNav[kNavFinish].Visible());
    EXPECT_THAT(form.CommandList(), ElementsAre("Append C:\\data\\allroads Line All"));
    EXPECT_THAT(form.AnswerList(), ElementsAre("C:\\data\\roads;C:\\data\\trails;end"));
    user_.Click(form.cmdNav[kNavFinish]);
  });
  EXPECT_EQ(user_.Boxes().size(), 2u);
  EXPECT_EQ(ui::Forms::Find("frmMapJoinWiz"), nullptr);
  EXPECT_EQ(Running(), "0");
  EXPECT_THAT(ToolCommands(), Contains("Append C:\\data\\allroads Line All"));
  EXPECT_THAT(Pushed(), ElementsAre("C:\\data\\roads", "C:\\data\\trails", "end"));
}

TEST_F(AppendWizardTest, ClassWordsOffsetWordsAndTheClip) {
  // Polygons and lines in both: Poly and Line give Net.
  for (const char* cover : {"plots", "fields"}) {
    ws::Coverage cov(root_ / "data" / cover);
    cov.WriteArcs(InPlace(cov), ws::Coverage(root_ / "data" / "roads").ReadArcs());
    ws::Table aat = MakeCoverage(std::string("a") + cover, Cover::Lines).ReadTable("aat");
    const std::string upper = cover == std::string("plots") ? "PLOTS" : "FIELDS";
    aat.RenameItem(5, upper + "#");
    aat.RenameItem(6, upper + "-ID");
    cov.WriteTable(InPlace(cov), "aat", aat);
  }
  StartTool("BkAppendWizard", {"C:\\data\\plots", "C:\\data\\fields"}, "frmMapJoinWiz", [&](ui::Form& f) {
    frmMapJoinWiz& form = Wizard(f);
    Next(form);
    EXPECT_THAT(Entries(form.lstAppendOptions), ElementsAre("Line", "Poly"));
    Tick(form, "Poly");
    Tick(form, "Line");
    EXPECT_FALSE(form.ClipStepSkipped());
    Next(form);
    EXPECT_EQ(form.CurrentStep(), 2);  // polygons: the clip step
    user_.SetText(form.txtClipCov, "C:\\data\\plots");
    Next(form);
    EXPECT_EQ(form.CurrentStep(), 3);
    EXPECT_EQ(form.chkTopology.Value(), 1);  // a clip needs Mapjoin
    EXPECT_FALSE(form.chkTopology.Enabled());
    user_.SetText(form.txtOutCov, "C:\\data\\merged");
    Next(form);
    EXPECT_THAT(form.CommandList(), ElementsAre("Mapjoin C:\\data\\merged Net None C:\\data\\plots"));
    for (int back = 0; back < 4; ++back) user_.Click(form.cmdNav[kNavBack]);  // 3, 2, 1, 0
    EXPECT_EQ(form.CurrentStep(), 0);
    user_.Check(form.chkNoTest, 1);  // all features: straight to the output
    Next(form);
    EXPECT_EQ(form.CurrentStep(), 3);
    Next(form);
    // The clip step was not passed over, so the clip stays in the command.
    EXPECT_THAT(form.CommandList(), ElementsAre("Mapjoin C:\\data\\merged NoTest None C:\\data\\plots"));
    user_.Click(form.cmdNav[kNavCancel]);
  });
}

TEST_F(AppendWizardTest, AFailedRunRunsAgainOnTheSecondFinish) {
  engine_->On("Append*").Fail("Append failed");
  StartTool("BkAppendWizard", {"C:\\data\\roads", "C:\\data\\trails"}, "frmMapJoinWiz", [&](ui::Form& f) {
    frmMapJoinWiz& form = Wizard(f);
    Next(form);
    Tick(form, "Line");
    Next(form);
    user_.SetText(form.txtOutCov, "C:\\data\\allroads");
    Next(form);
    for (int run = 0; run < 2; ++run) {
      user_.AnswerNextBox(ui::vbNo);  // the run log is offered
      user_.Click(form.cmdNav[kNavFinish]);
      EXPECT_TRUE(form.IsLoaded());
      EXPECT_EQ(form.CurrentStep(), 4);
    }
    user_.Click(form.cmdNav[kNavCancel]);
  });
  int appends = 0;
  for (const std::string& c : ToolCommands()) appends += c == "Append C:\\data\\allroads Line None";
  EXPECT_EQ(appends, 2);
}

TEST_F(AppendWizardTest, CoordinateSystemsMustAgree) {
  Projection("roads", "10");
  Projection("plots", "11");
  StartTool("BkAppendWizard", {"C:\\data\\roads"}, "frmMapJoinWiz", [&](ui::Form& f) {
    frmMapJoinWiz& form = Wizard(f);
    EXPECT_EQ(form.ReferenceSpatialReference(), "UTM Zone 10");
    user_.AnswerNextBox(ui::vbOK);
    user_.SetText(form.txtInCov, "C:\\data\\plots");
    user_.Press(form.txtInCov, ui::vbKeyReturn);
    EXPECT_THAT(Entries(form.lstInCov), ElementsAre("C:\\data\\roads"));
    // One without a coordinate system is taken when the user says so.
    user_.AnswerNextBox(ui::vbYes);
    user_.SetText(form.txtInCov, "C:\\data\\trails");
    user_.Press(form.txtInCov, ui::vbKeyReturn);
    EXPECT_THAT(Entries(form.lstInCov), ElementsAre("C:\\data\\roads", "C:\\data\\trails"));
    user_.Click(form.cmdNav[kNavCancel]);
  });
  ASSERT_GE(user_.Boxes().size(), 2u);
  EXPECT_THAT(user_.Boxes()[0].Prompt, HasSubstr("C:\\data\\plots"));
}

// The clip note and the ending of the message about a second coverage come
// from the service under numbers of their own.
TEST_F(AppendWizardTest, ItsNoteAndMessagesTakeTheirOwnTexts) {
  platform::host::ScopedStringText note(texts::Numbered(65), "Clip note");
  StartTool("BkAppendWizard", {"C:\\data\\roads"}, "frmMapJoinWiz", [&](ui::Form& f) {
    frmMapJoinWiz& form = Wizard(f);
    EXPECT_EQ(form.lblClipNote.Caption(), "Clip note");
    user_.AnswerNextBox(ui::vbOK,
                        "C:\\data\\plots has no feature class in common with C:\\data\\roads; it is not added.");
    user_.SetText(form.txtInCov, "C:\\data\\plots");
    user_.Press(form.txtInCov, ui::vbKeyReturn);
    EXPECT_THAT(Entries(form.lstInCov), ElementsAre("C:\\data\\roads"));
    user_.Click(form.cmdNav[kNavCancel]);
  });
}

TEST_F(AppendWizardTest, NoMoreThanFiveHundredCoverages) {
  // Each made alone in a folder beside the workspace, then moved in: a new
  // dataset looks through the folder it is made in, and 501 made one after
  // another in one folder took half the test's time.
  fs::create_directories(root_ / "made" / "info");
  for (int i = 0; i < 501; ++i) {
    const std::string name = "c" + std::to_string(i);
    MakeCoverage(name, Cover::Lines, root_ / "made");
    fs::rename(root_ / "made" / name, root_ / "data" / name);
  }
  std::vector<std::string> many;
  for (int i = 0; i < 501; ++i) many.push_back("C:\\data\\c" + std::to_string(i));
  user_.AnswerNextBox(ui::vbOK, "500");
  StartTool("BkAppendWizard", many, "frmMapJoinWiz", [&](ui::Form& f) {
    frmMapJoinWiz& form = Wizard(f);
    EXPECT_EQ(form.lstInCov.ListCount(), 0);  // a selection of 501 adds none
    user_.Click(form.cmdNav[kNavCancel]);
  });
  many.pop_back();
  StartTool("BkAppendWizard", many, "frmMapJoinWiz", [&](ui::Form& f) {
    frmMapJoinWiz& form = Wizard(f);
    EXPECT_EQ(form.lstInCov.ListCount(), 500);
    user_.AnswerNextBox(ui::vbOK, "500");
    user_.SetText(form.txtInCov, "C:\\data\\c500");
    user_.Press(form.txtInCov, ui::vbKeyReturn);
    EXPECT_EQ(form.lstInCov.ListCount(), 500);
    user_.Click(form.cmdNav[kNavCancel]);
  });
}

TEST_F(AppendWizardTest, AppendRunsOnTheVmacEngine) {
  UseVmacEngine();
  StartTool("BkAppendWizard", {"C:\\data\\roads", "C:\\data\\trails"}, "frmMapJoinWiz", [&](ui::Form& f) {
    frmMapJoinWiz& form = Wizard(f);
    Next(form);
    Tick(form, "Line");
    Next(form);
    user_.SetText(form.txtOutCov, "C:\\data\\allroads");
    user_.Choose(form.cboIdOffset, "Features only");
    Next(form);
    user_.Click(form.cmdNav[kNavFinish]);
  });
  EXPECT_TRUE(user_.Boxes().empty()) << user_.Boxes()[0].Prompt;
  ws::Table aat = ws::Coverage(root_ / "data" / "allroads").ReadTable("aat");
  ASSERT_EQ(aat.Records().size(), 2u);
  // User ids: roads' 1, then trails' 1 raised past it.
  EXPECT_EQ(*aat.Number(0, 6), 1);
  EXPECT_EQ(*aat.Number(1, 6), 2);
  EXPECT_EQ(*aat.Number(1, 4), 5);  // the arc from (0,0) to (3,4)
}

// A coverage whose arc attribute table stands alone in the info folder
// (riv4), and one with a table of its own beside a stand-alone one (rivers),
// are line coverages to the wizard as to the engine: both are taken, their
// common class is Line, and the engine appends their two arcs.
TEST_F(AppendWizardTest, CoveragesWithStandAloneTablesShareTheirClassOnTheVmacEngine) {
  UseVmacEngine();
  MakeCoverage("riv4", Cover::Lines);
  fs::rename(root_ / "data" / "riv4" / "aat.tdf", root_ / "data" / "info" / "riv4.aat.tdf");
  MakeCoverage("rivers", Cover::Lines);
  fs::copy_file(root_ / "data" / "rivers" / "aat.tdf", root_ / "data" / "info" / "rivers.aat.tdf");
  ASSERT_TRUE(ws::Coverage(root_ / "data" / "riv4").HasTable("aat"));
  StartTool("BkAppendWizard", {}, "frmMapJoinWiz", [&](ui::Form& f) {
    frmMapJoinWiz& form = Wizard(f);
    for (const char* typed : {"C:\\data\\riv4", "C:\\data\\rivers"}) {
      user_.SetText(form.txtInCov, typed);
      user_.Press(form.txtInCov, ui::vbKeyReturn);
    }
    EXPECT_THAT(Entries(form.lstInCov), ElementsAre("C:\\data\\riv4", "C:\\data\\rivers"));
    Next(form);
    EXPECT_THAT(Entries(form.lstAppendOptions), ElementsAre("Line"));
    Tick(form, "Line");
    Next(form);
    user_.SetText(form.txtOutCov, "C:\\data\\allrivers");
    Next(form);
    user_.Click(form.cmdNav[kNavFinish]);
  });
  EXPECT_TRUE(user_.Boxes().empty()) << user_.Boxes()[0].Prompt;
  EXPECT_EQ(ws::Coverage(root_ / "data" / "allrivers").ReadTable("aat").Records().size(), 2u);
}

// A coverage added beside one with regions that has none is no refusal:
// the box says what follows from it (no region subclass is offered), as
// information, not as a warning that it was refused.
TEST_F(AppendWizardTest, ACoverageWithoutTheFirstsRegionsIsSaidAsWhatIsOffered) {
  fs::copy(fs::path(VARNELL_FIXTURES) / "workspace" / "ws1" / "soils", root_ / "data" / "soils");
  StartTool("BkAppendWizard", {"C:\\data\\soils"}, "frmMapJoinWiz", [&](ui::Form& f) {
    frmMapJoinWiz& form = Wizard(f);
    for (int k = 0; k < 3; ++k) user_.AnswerNextBox(ui::vbOK);
    user_.SetText(form.txtInCov, "C:\\data\\plots");
    user_.Press(form.txtInCov, ui::vbKeyReturn);
    user_.Click(form.cmdNav[kNavCancel]);
  });
  // soils holds a route system and regions; plots neither.
  ASSERT_GE(user_.Boxes().size(), 2u);
  EXPECT_EQ(user_.Boxes()[0].Prompt, "C:\\data\\plots has no routes, so no route subclass is offered to append.");
  EXPECT_EQ(user_.Boxes()[1].Prompt, "C:\\data\\plots has no regions, so no region subclass is offered to append.");
  EXPECT_EQ(user_.Boxes()[0].Icon, ui::vbInformation);
  EXPECT_EQ(user_.Boxes()[1].Icon, ui::vbInformation);
}

// Two polygon coverages whose attribute tables hold other user items are
// appended as the engine appends them, filling the first one's items by
// name: the wizard offers their polygons, and the output's table holds
// OWNER and CODE of "west" (two unit squares), and CODE of "east" (one unit
// square at x 5 to 6) with OWNER blank. Mapjoin, which the engine does not
// perform, is not offered, nor the clip coverage that needs it.
TEST_F(AppendWizardTest, PolygonsWithOtherUserItemsAreAppendedByItemName) {
  UseVmacEngine();
  auto withItems = [&](const std::string& name, const std::vector<ws::Item>& items,
                       const std::vector<std::vector<std::string>>& values, double shift) {
    ws::Coverage cov = MakeCoverage(name, Cover::Polygons);
    ws::Table pat = cov.ReadTable("pat");
    for (const ws::Item& item : items) pat.AddItem(item);
    for (size_t r = 0; r < values.size(); ++r)
      for (size_t i = 0; i < items.size(); ++i) pat.SetValue(r, 4 + i, values[r][i]);
    cov.WriteTable(InPlace(cov), "pat", pat);
    std::vector<ws::Polygon> polygons = cov.ReadPolygons();
    for (ws::Polygon& p : polygons)
      for (auto& ring : p.rings)
        for (ws::Point& v : ring) v.x += shift;
    cov.WritePolygons(InPlace(cov), polygons);
  };
  withItems("west", {{"OWNER", 10, 10, 'C', 0}, {"CODE", 4, 5, 'B', 0}}, {{"Ames", "7"}, {"Bode", "8"}}, 0);
  withItems("east", {{"CODE", 4, 5, 'B', 0}, {"NOTE", 10, 10, 'C', 0}}, {{"9", "wet"}, {"10", "dry"}}, 5);
  ws::Table eastPat = ws::Coverage(root_ / "data" / "east").ReadTable("pat");
  eastPat.SetRecords({eastPat.Records()[0]});
  eastPat.Write(InPlace(root_ / "data" / "east"), root_ / "data" / "east" / "pat.tdf");
  std::vector<ws::Polygon> eastPolygons = ws::Coverage(root_ / "data" / "east").ReadPolygons();
  eastPolygons.resize(1);
  ws::Coverage(root_ / "data" / "east").WritePolygons(InPlace(root_ / "data" / "east"), eastPolygons);

  StartTool("BkAppendWizard", {"C:\\data\\west", "C:\\data\\east"}, "frmMapJoinWiz", [&](ui::Form& f) {
    frmMapJoinWiz& form = Wizard(f);
    EXPECT_FALSE(form.chkTopology.Enabled());
    EXPECT_FALSE(form.txtClipCov.Enabled());
    Next(form);
    EXPECT_THAT(Entries(form.lstAppendOptions), ElementsAre("Poly"));
    Tick(form, "Poly");
    Next(form);
    user_.SetText(form.txtOutCov, "C:\\data\\both");
    Next(form);
    EXPECT_EQ(form.chkTopology.Value(), 0);
    user_.Click(form.cmdNav[kNavFinish]);
  });
  EXPECT_TRUE(user_.Boxes().empty()) << user_.Boxes()[0].Prompt;
  const ws::Table pat = ws::Coverage(root_ / "data" / "both").ReadTable("pat");
  std::vector<std::string> names;
  for (const ws::Item& item : pat.Items()) names.push_back(item.name);
  EXPECT_THAT(names, ElementsAre("AREA", "PERIMETER", "BOTH#", "BOTH-ID", "OWNER", "CODE"));
  ASSERT_EQ(pat.Records().size(), 3u);
  for (size_t r = 0; r < pat.Records().size(); ++r) EXPECT_NEAR(*pat.Number(r, 0), 1, 1e-9);
  std::multiset<std::string> owners;
  for (size_t r = 0; r < pat.Records().size(); ++r) owners.insert(pat.Value(r, 4) + "/" + pat.Value(r, 5));
  EXPECT_EQ(owners, (std::multiset<std::string>{"Ames/7", "Bode/8", "/9"}));
}

// A name the command's input cannot take is refused as it is added, its
// field named once; a coverage without features is refused for what it is.
TEST_F(AppendWizardTest, UnusableCoveragesAreRefusedWhenTheyAreAdded) {
  UseVmacEngine();
  fs::create_directories(root_ / "w;s");
  fs::copy(root_ / "data" / "trails", root_ / "w;s" / "trails", fs::copy_options::recursive);
  NewCoverage(root_ / "data" / "empty");
  StartTool("BkAppendWizard", {"C:\\data\\roads"}, "frmMapJoinWiz", [&](ui::Form& f) {
    frmMapJoinWiz& form = Wizard(f);
    for (const char* typed : {"C:\\w;s\\trails", "C:\\data\\empty"}) {
      user_.AnswerNextBox(ui::vbOK);
      user_.SetText(form.txtInCov, typed);
      user_.Press(form.txtInCov, ui::vbKeyReturn);
      EXPECT_THAT(Entries(form.lstInCov), ElementsAre("C:\\data\\roads")) << typed;
      EXPECT_EQ(form.txtInCov.Text(), "");
    }
    user_.Click(form.cmdNav[kNavCancel]);
  });
  ASSERT_EQ(user_.Boxes().size(), 2u);
  EXPECT_EQ(user_.Boxes()[0].Prompt,
            "Coverages to be appended: \"C:\\w;s\\trails\" holds \";\", which a path cannot hold.");
  EXPECT_EQ(user_.Boxes()[1].Prompt, "C:\\data\\empty holds no features: there is nothing to append from it.");
}

}  // namespace
}  // namespace bkedit::testing
