// frmCreateLabels and frmCentroidLabels through the host stand-in and the
// scripted engine: command lines and locks, the highest label user ID shown
// (and a value that cannot be read said so), the ID base check, the label
// position options, and their script blocks.

#include <fstream>

#include "NewDatasets.h"
#include "TopologyTest.h"
#include "platform/files/WholeFile.h"
#include "frmCentroidLabels.h"
#include "frmCreateLabels.h"

using varnell::testing::InPlace;
using varnell::testing::NewCoverage;

namespace bkedit::testing {
namespace {

using ::testing::ElementsAre;

class LabelsTest : public TopologyTest {
 protected:
  // A polygon coverage with a polygon per user ID, numbered from 1 in the
  // item <NAME>#; the first `labelled` polygons have a label point.
  void LabelledCover(const std::string& name, const std::vector<const char*>& ids, const char* item,
                     std::size_t labelled = 1000) {
    auto c = NewCoverage(Dir(name));
    std::vector<ws::Polygon> polygons;
    std::vector<ws::Label> labels;
    ws::Table pat;
    std::string number = name + "#";
    for (char& ch : number) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    pat.AddItem({number, 4, 5, 'B', 0});
    pat.AddItem({item, 8, 12, 'F', 2});
    for (std::size_t k = 0; k < ids.size(); ++k) {
      const int n = static_cast<int>(k) + 1;
      ws::Polygon polygon;
      polygon.id = n;
      polygon.rings = {{{2.0 * n, 0}, {2.0 * n + 1, 0}, {2.0 * n + 1, 1}, {2.0 * n, 0}}};
      polygons.push_back(polygon);
      if (k < labelled) labels.push_back({n, {2.0 * n + 0.7, 0.2}});
      const std::size_t r = pat.AddRecord();
      pat.SetValue(r, 0, std::to_string(n));
      pat.SetValue(r, 1, ids[k]);
    }
    c.WritePolygons(InPlace(c), polygons);
    if (!labels.empty()) c.WriteLabels(InPlace(c), labels);
    c.WriteTable(InPlace(c), "pat", pat);
  }
};

TEST_F(LabelsTest, CreateLabelsShowsTheHighestLabelIdAndSendsTheIdBase) {
  StartTool("BkCreatePolygonLabels", {"C:\\data\\lots"}, "frmCreateLabels", [&](ui::Form& f) {
    auto& form = dynamic_cast<frmCreateLabels&>(f);
    EXPECT_EQ(form.lblHighestLblUserID.Caption(), "Highest existing User-ID: 17");
    user_.SetText(form.txtIDBase, "17");
    user_.Click(form.cmdOK);
  });
  EXPECT_THAT(Commands(), ElementsAre("Precision Single Highest", "CreateLabels C:\\data\\lots 17"));
  ASSERT_EQ(jobs_.size(), 1u);
  EXPECT_EQ(jobs_[0].title, "Create Polygon Labels");
  EXPECT_THAT(*jobs_[0].locks, ElementsAre("LOCKMANAGER C:\\data\\lots SET SCHEMAWRITE"));
}

// The highest value over the label points, from 0: a polygon without one
// does not count, whatever its record holds; a table, item or value that
// cannot be read gives nothing, never a false 0.
TEST_F(LabelsTest, TheHighestLabelIdIsReadOrSaidToBeUnreadable) {
  LabelledCover("below", {"-4", "-9"}, "BELOW-ID");
  LabelledCover("none", {}, "NONE-ID");
  LabelledCover("halves", {"2.5", "7.5"}, "HALVES-ID");
  LabelledCover("noitem", {"4"}, "OTHER-ID");
  LabelledCover("partly", {"5", "99", "3"}, "PARTLY-ID", 1);  // 99 and 3 have no label point
  LabelledCover("bare", {"12", "40"}, "BARE-ID", 0);          // no label point at all
  struct Case {
    const char* coverage;
    std::optional<long> highest;
  } cases[] = {
      {"lots", 17}, {"below", 0}, {"none", 0}, {"halves", 8}, {"partly", 5}, {"bare", 0},
      {"soils", 0},               // no label records
      {"noitem", std::nullopt},   // no item NOITEM-ID
      {"roads", std::nullopt},    // no label points at all
      {"nothing", std::nullopt},  // no such coverage
  };
  frmCreateLabels& form = ui::Forms::Get<frmCreateLabels>();
  for (const Case& c : cases) {
    std::string path = std::string("C:\\data\\") + c.coverage;
    EXPECT_EQ(form.GetHighestPolyLblUserID(path, std::string(c.coverage) + "-id", 0), c.highest) << c.coverage;
  }
  ui::Unload(form);
  StartTool("BkCreatePolygonLabels", {"C:\\data\\noitem"}, "frmCreateLabels", [&](ui::Form& f) {
    auto& shown = dynamic_cast<frmCreateLabels&>(f);
    EXPECT_EQ(shown.lblHighestLblUserID.Caption(), "Highest existing User-ID: (could not be read)");
    user_.Click(shown.cmdCancel);
  });
}

TEST_F(LabelsTest, AnIdBaseOfLettersIsReplacedByZeroAndAnEmptyOneIsSentAsItIs) {
  StartTool("BkCreatePolygonLabels", {"C:\\data\\lots"}, "frmCreateLabels", [&](ui::Form& f) {
    auto& form = dynamic_cast<frmCreateLabels&>(f);
    user_.AnswerNextBox(ui::vbOK, "abc: The ID base must be a whole number");
    user_.SetText(form.txtIDBase, "abc");
    user_.Type(form.txtIDBase, "\n");
    EXPECT_EQ(form.txtIDBase.Text(), "0");
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(2)), "0");
    user_.Click(form.cmdBatch);
    user_.AnswerNextBox(ui::vbOK, "x1: The ID base must be a whole number");
    user_.TypeIntoCell(form.ctlBatch1, 1, 2, "x1\n");
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(2)), "0");
    user_.TypeIntoCell(form.ctlBatch1, 1, 2, "250\n");
    user_.Click(form.cmdOK);
  });
  EXPECT_THAT(Commands(), ElementsAre("Precision Single Highest", "CreateLabels C:\\data\\lots 250"));
}

TEST_F(LabelsTest, CentroidLabelsSendsThePositionAndRefusesALineCoverageFromTheHost) {
  user_.AnswerNextBox(ui::vbOK, "C:\\data\\roads is not a valid polygon coverage.");
  StartTool("BkCentroidLabels", {"C:\\data\\lots", "C:\\data\\roads", "C:\\data\\soils"}, "frmCentroidLabels",
            [&](ui::Form& f) {
              auto& form = dynamic_cast<frmCentroidLabels&>(f);
              EXPECT_EQ(form.ctlBatch1.Rows(), 3);  // roads got no row
              user_.ClickCell(form.ctlBatch1, 1, 2);
              user_.Choose(form.optPosition[1], "Force labels inside the polygon");
              EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(2)), "Inside");
              user_.ClickCell(form.ctlBatch1, 2, 2);  // another row: the dialog shows it and takes the focus
              user_.TypeIntoCell(form.ctlBatch1, 2, 2, "Centre\n");
              EXPECT_TRUE(form.optPosition[1].Value());  // any text but Outside shows as Inside
              user_.Click(form.cmdOK);
            });
  ASSERT_GE(user_.Boxes().size(), 1u);
  EXPECT_EQ(user_.Boxes()[0].Prompt, "C:\\data\\roads is not a valid polygon coverage.");
  EXPECT_THAT(Commands(), ElementsAre("Precision Single Highest", "CentroidLabels C:\\data\\lots Inside",
                                      "CentroidLabels C:\\data\\soils Centre"));
  ASSERT_EQ(jobs_.size(), 1u);
  EXPECT_THAT(*jobs_[0].locks, ElementsAre("LOCKMANAGER C:\\data\\lots SET WRITE", "LOCKMANAGER C:\\data\\soils SET WRITE"));
}

TEST_F(LabelsTest, SavedLabelRowsLoadBack) {
  struct Case {
    const char* tool;
    const char* form;
    const char* saved;
    const char* row;
  } cases[] = {
      {"BkCreatePolygonLabels", "frmCreateLabels", "CREATELABELS C:\\data\\lots 0\r\n", "C:\\data\\lots|0"},
      {"BkCentroidLabels", "frmCentroidLabels", "CENTROIDLABELS C:\\data\\lots Outside\r\n", "C:\\data\\lots|Outside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    const std::string script = std::string("C:\\data\\") + c.form + ".vmac";
    StartTool(c.tool, {"C:\\data\\lots"}, c.form, [&](ui::Form& f) {
      auto& form = dynamic_cast<BatchToolForm&>(f);
      user_.Click(form.cmdBatch);
      user_.ChooseNextFile(script).AnswerNextBox(ui::vbOK);
      user_.Press(form.ctlBatch1, 'S', ui::vbCtrlMask);
      user_.Press(form.ctlBatch1, 'R', ui::vbCtrlMask);
      user_.ChooseNextFile(script);
      user_.Press(form.ctlBatch1, 'O', ui::vbCtrlMask);
      EXPECT_EQ(Join(form.ctlBatch1.GetRowValues(1)), c.row);
      user_.Click(form.cmdCancel);
    });
    std::ifstream in(root_ / "data" / (std::string(c.form) + ".vmac"));
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_THAT(all, ::testing::HasSubstr(c.saved));
  }
}

// The dataset test every tool uses sees a coverage as the engine does: a
// polygon attribute table that stands alone in the info folder is the
// coverage's own, and a table the table manager cannot read (cut short) is
// refused where the coverage is named, in one box with the reason, before
// the tool reads or carries it.
TEST_F(LabelsTest, EveryToolTakesAStandAloneTableAndRefusesADamagedOne) {
  LabelledCover("alone", {"3", "5"}, "LOT_ID");
  const fs::path own = Dir("alone") / "pat.tdf";
  fs::rename(own, root_ / "data" / "info" / "alone.pat.tdf");
  LabelledCover("cut", {"3", "5"}, "LOT_ID");
  const std::string whole = platform::files::ReadWholeFile(Dir("cut") / "pat.tdf");
  std::ofstream(Dir("cut") / "pat.tdf", std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() - 9);
  struct Tool {
    const char* tool;
    const char* form;
  };
  const Tool tools[] = {{"BkCreatePolygonLabels", "frmCreateLabels"},
                        {"BkCentroidLabels", "frmCentroidLabels"},
                        {"BkUpdateIDs", "frmIDEdit"},
                        {"BkDissolve", "frmDissolve"}};
  for (const Tool& t : tools) {
    SCOPED_TRACE(t.form);
    user_.ClearBoxes();
    StartTool(t.tool, {}, t.form, [&](ui::Form& f) {
      auto& form = dynamic_cast<BatchToolForm&>(f);
      user_.Click(form.cmdBatch);
      user_.TypeIntoCell(form.ctlBatch1, 1, 1, "C:\\data\\alone\n");
      EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(1)), "C:\\data\\alone");
      EXPECT_TRUE(user_.Boxes().empty());
      user_.AnswerNextBox(ui::vbOK, "Table C:\\data\\cut.pat cannot be read");
      user_.TypeIntoCell(form.ctlBatch1, 1, 1, "C:\\data\\cut\n");
      EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(1)), "");
      EXPECT_EQ(user_.Boxes().size(), 1u);
      user_.Click(form.cmdCancel);
    });
  }
  EXPECT_TRUE(Commands().empty());
}

}  // namespace
}  // namespace bkedit::testing
