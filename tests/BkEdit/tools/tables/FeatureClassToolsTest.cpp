// frmAddxy and frmDropFeatures through their tool classes: the classes a
// coverage offers, the option rules of the delete form, their command lines
// and locks, and both commands end to end on the Vmac engine.

#include "TablesTest.h"
#include "frmAddxy.h"
#include "frmDropFeatures.h"

namespace bkedit::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class FeatureClassToolsTest : public TablesTest {
 protected:
  void MakeWorkspace() override {
    TablesTest::MakeWorkspace();
    MakeCoverage("pts", Cover::Points);
    MakeCoverage("lines", Cover::Lines);
    // Polygons with an arc attribute table beside them.
    ws::Coverage plots = MakeCoverage("plots", Cover::Polygons);
    plots.WriteTable("aat", MakeCoverage("tmp", Cover::Lines).ReadTable("aat"));
    fs::remove_all(root_ / "data" / "tmp");
    MakeCoverage("fields", Cover::Polygons);
  }
  // Starts the delete tool as the host does: it has only its toolbox interface.
  void StartDelete(const std::vector<std::string>& inputs, std::function<void(ui::Form&)> act) {
    user_.OnModal("frmDropFeatures", std::move(act));
    auto tool = CreateToolLibraryClass("BkDeleteFeatureClass").As<platform::host::IToolboxTool>();
    ASSERT_TRUE(tool);
    tool->put_Modality(ui::vbModal);
    auto names = platform::host::MakeCollection();
    for (const auto& p : inputs) names->Add(platform::host::NameForPath(p));
    tool->ExecuteTool(inputs.empty() ? Variant::Missing() : Variant(names));
  }
};

TEST_F(FeatureClassToolsTest, AddXYOffersPointsAndNodesAndSendsTheClass) {
  StartTool("BkAddXY", {"C:\\data\\pts"}, "frmAddxy", [&](ui::Form& f) {
    frmAddxy& form = dynamic_cast<frmAddxy&>(f);
    EXPECT_THAT(Entries(form.cboFeatureClass), ElementsAre("Point"));
    // A polygon coverage has neither points nor nodes.
    user_.SetText(form.txtInCov, "C:\\data\\fields");
    user_.AnswerNextBox(ui::vbOK);
    user_.Press(form.txtInCov, ui::vbKeyReturn);
    EXPECT_EQ(user_.Boxes().size(), 1u);
    user_.SetText(form.txtInCov, "C:\\data\\pts");
    user_.Press(form.txtInCov, ui::vbKeyReturn);
    EXPECT_EQ(form.cboFeatureClass.Text(), "Point");
    user_.Click(form.cmdOK);
  });
  ASSERT_EQ(toolJobs_.size(), 1u);
  EXPECT_EQ(toolJobs_[0].verb, "ADDXY");
  EXPECT_THAT(toolJobs_[0].arguments, ElementsAre("C:\\data\\pts Point"));
  EXPECT_THAT(*toolJobs_[0].locks, ElementsAre("LOCKMANAGER C:\\data\\pts SET SCHEMAWRITE"));
  EXPECT_THAT(ToolCommands(), Contains("ADDXY C:\\data\\pts Point"));
}

TEST_F(FeatureClassToolsTest, AddXYRunsOnTheVmacEngineAndWarnsBeforeASecondRun) {
  UseVmacEngine();
  for (int run = 0; run < 2; ++run) {
    StartTool("BkAddXY", {"C:\\data\\pts"}, "frmAddxy", [&](ui::Form& f) {
      if (run == 1) {
        EXPECT_EQ(user_.Boxes().size(), 1u);  // the items are there already
      }
      user_.Click(dynamic_cast<frmAddxy&>(f).cmdOK);
    });
    if (run == 0) {
      EXPECT_TRUE(user_.Boxes().empty()) << user_.Boxes()[0].Prompt;
      user_.AnswerNextBox(ui::vbOK, "X-COORD");
    }
  }
  ws::InfoTable pat = ws::Coverage(root_ / "data" / "pts").ReadTable("pat");
  ASSERT_EQ(pat.items.size(), 6u);
  EXPECT_EQ(pat.items[4].name, "X-COORD");
  EXPECT_EQ(*pat.Number(0, 4), 1.5);
  EXPECT_EQ(*pat.Number(0, 5), 2);
  EXPECT_EQ(*pat.Number(1, 4), 4);
  EXPECT_EQ(*pat.Number(1, 5), -1);
}

// Nodes built on the Vmac engine are a node class the tool offers, and its
// run fills their coordinates: the arc (0,0)-(3,4) has node 1 at (0,0) and
// node 2 at (3,4).
TEST_F(FeatureClassToolsTest, AddXYFillsTheNodesThatBuildMadeOnTheVmacEngine) {
  UseVmacEngine();
  auto built = platform::interp::MakeEngine("vmac")->Execute("Build C:\\data\\lines Node");
  ASSERT_EQ(built.severity, 0) << Join(built.messages);
  StartTool("BkAddXY", {"C:\\data\\lines"}, "frmAddxy", [&](ui::Form& f) {
    frmAddxy& form = dynamic_cast<frmAddxy&>(f);
    EXPECT_THAT(Entries(form.cboFeatureClass), ElementsAre("Node"));
    user_.Click(form.cmdOK);
  });
  EXPECT_TRUE(user_.Boxes().empty()) << user_.Boxes()[0].Prompt;
  ws::InfoTable nat = ws::Coverage(root_ / "data" / "lines").ReadTable("nat");
  ASSERT_EQ(nat.records.size(), 2u);
  ASSERT_EQ(nat.items.size(), 5u);
  EXPECT_EQ(nat.items[3].name, "X-COORD");
  EXPECT_EQ(*nat.Number(0, 3), 0);
  EXPECT_EQ(*nat.Number(0, 4), 0);
  EXPECT_EQ(*nat.Number(1, 3), 3);
  EXPECT_EQ(*nat.Number(1, 4), 4);
}

TEST_F(FeatureClassToolsTest, DeleteOptionsFollowWhatTheCoverageHolds) {
  StartDelete({"C:\\data\\plots"}, [&](ui::Form& f) {
    frmDropFeatures& form = dynamic_cast<frmDropFeatures&>(f);
    EXPECT_EQ(Running(), "1");  // where the tool classes look
    EXPECT_THAT(Entries(form.cboFeatures), ElementsAre("Polygon", "Line"));
    // Polygons beside an arc table, and lines beside polygons: attributes only.
    EXPECT_FALSE(form.optApplies[1].Enabled());
    user_.Choose(form.cboFeatures, "Line");
    EXPECT_FALSE(form.optApplies[1].Enabled());
    EXPECT_TRUE(form.optApplies[0].Value());
    // A coverage of lines alone may lose them altogether.
    user_.SetText(form.txtInCov, "C:\\data\\lines");
    user_.Press(form.txtInCov, ui::vbKeyReturn);
    EXPECT_THAT(Entries(form.cboFeatures), ElementsAre("Line"));
    user_.Choose(form.cboFeatures, "Line");
    EXPECT_TRUE(form.optApplies[1].Enabled());
    user_.Choose(form.optApplies[1], "Attributes and geometry");
    EXPECT_EQ(form.ctlBatch1.GetCell(1, 3), "Attributes and geometry");
    user_.Click(form.cmdOK);
  });
  EXPECT_EQ(Running(), "0");
  ASSERT_EQ(toolJobs_.size(), 1u);
  EXPECT_THAT(toolJobs_[0].arguments, ElementsAre("C:\\data\\lines Line Geometry"));
  EXPECT_THAT(*toolJobs_[0].locks, ElementsAre("LOCKMANAGER C:\\data\\lines SET SCHEMAWRITE"));
}

TEST_F(FeatureClassToolsTest, OnlyTheClassWordOfTheLinksEntryIsRewritten) {
  // A coverage named like the links entry, holding links.
  ws::Coverage links = MakeCoverage("Links", Cover::Lines);
  ws::InfoTable lnk;
  lnk.AddItem({"LINK#", 4, 5, 'B', 0});
  links.WriteTable("lnk", lnk);
  StartDelete({"C:\\data\\Links"}, [&](ui::Form& f) {
    frmDropFeatures& form = dynamic_cast<frmDropFeatures&>(f);
    user_.Choose(form.cboFeatures, "Links");
    EXPECT_TRUE(form.optApplies[1].Value());  // links go with their geometry
    EXPECT_FALSE(form.optApplies[0].Enabled());
    user_.Click(form.cmdOK);
  });
  ASSERT_EQ(toolJobs_.size(), 1u);
  EXPECT_THAT(toolJobs_[0].arguments, ElementsAre("C:\\data\\Links Link Geometry"));
}

TEST_F(FeatureClassToolsTest, ARowWhoseClassTheCoverageLacksGetsItsFirstClass) {
  StartDelete({}, [&](ui::Form& f) {
    frmDropFeatures& form = dynamic_cast<frmDropFeatures&>(f);
    user_.Click(form.cmdBatch);
    form.ctlBatch1.SetCell(1, 1, "C:\\data\\lines");
    form.ctlBatch1.SetCell(1, 2, "Polygon");
    user_.Click(form.cmdOK);
  });
  ASSERT_EQ(toolJobs_.size(), 1u);
  EXPECT_THAT(toolJobs_[0].arguments, ElementsAre("C:\\data\\lines Line Attributes"));
}

TEST_F(FeatureClassToolsTest, DropFeaturesRunsOnTheVmacEngine) {
  UseVmacEngine();
  StartDelete({"C:\\data\\fields"}, [&](ui::Form& f) {
    frmDropFeatures& form = dynamic_cast<frmDropFeatures&>(f);
    EXPECT_TRUE(form.optApplies[1].Enabled());
    user_.Choose(form.optApplies[1], "Attributes and geometry");
    user_.Click(form.cmdOK);
  });
  EXPECT_TRUE(user_.Boxes().empty()) << user_.Boxes()[0].Prompt;
  ws::Coverage fields(root_ / "data" / "fields");
  EXPECT_FALSE(fields.HasPolygons());
  EXPECT_FALSE(fields.HasTable("pat"));
}

}  // namespace
}  // namespace bkedit::testing
