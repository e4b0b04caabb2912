// FrmRegionClean through its tool class and the scripted engine: the
// expressions built with the query builder and their answer lines, the
// numbers in a comma locale, ";" refused, the row a line coverage with arc
// attributes cannot run without a selection, and saved rows read back.

#include <fstream>

#include "FrmRegionClean.h"
#include "NewDatasets.h"
#include "RegionsTest.h"
#include "platform/rt/Locale.h"

using varnell::testing::InPlace;

namespace bkedit::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class RegionCleanTest : public RegionsTest {
 protected:
  static FrmRegionClean& Form(ui::Form& f) { return dynamic_cast<FrmRegionClean&>(f); }
  // parcels with arc attributes: its arcs may be selected by expressions.
  void GiveParcelsArcs() {
    ws::Coverage cov(Dir("parcels"));
    ws::Arc arc;
    arc.id = 1;
    arc.points = {{0, 0}, {2, 0}};
    cov.WriteArcs(InPlace(cov), {arc});
    ws::Table aat;
    aat.AddItem({"LENGTH", 8, 18, 'F', 5});
    aat.AddItem({"CLASS", 4, 5, 'B', 0});
    // There is one record: LENGTH 2, CLASS 1.
    aat.SetRecords({{"2", "1"}});
    cov.WriteTable(InPlace(cov), "aat", aat);
  }
  // The query builder: each expression added with its type.
  void BuildQuery(std::vector<std::pair<std::string, std::string>> expressions) {
    // The handler runs later, when the builder is shown modally. The expressions are captured by
    // value because BuildQuery has returned by then.
    user_.OnModal("frmQueryBuilder", [this, expressions](ui::Form& f) {
      auto& builder = dynamic_cast<platform::host::frmQueryBuilder&>(f);
      // The type is chosen before the text, and each pair is added with its own click on Add.
      for (const auto& [type, text] : expressions) {
        user_.Choose(builder.cboType, type);
        user_.Type(builder.txtExpression, text);
        user_.Click(builder.cmdAdd);
      }
      user_.Click(builder.cmdOK);
    });
  }
  std::vector<std::string> Runs() const {
    std::vector<std::string> runs;
    for (const auto& c : Commands())
      if (c.rfind("Regionclean", 0) == 0) runs.push_back(c);
    return runs;
  }
};

TEST_F(RegionCleanTest, AnswerTextsOfExpressionCells) {
  struct Case {
    const char* cell;
    const char* answer;
  } cases[] = {
      {"reselect LENGTH > 100;aselect CLASS = 2;",
       "reselect LENGTH > 100;[unquote ''];n;y;aselect CLASS = 2;[unquote ''];n;n"},
      {"nselect NAME = 'a;b';", "nselect NAME = 'a;[unquote ''];n;y;b';[unquote ''];n;n"},  // why ";" is refused
      {"C:\\data\\arcs.sel", ""},
      {"#;", ""},
      {"", ""},
  };
  // Each expression becomes its text, then "[unquote '']", then "n", then "y" if another
  // expression follows or "n" after the last one. With the two expressions of the first case, that
  // gives "n;y" and then "n;n". A selection file, "#;" and an empty cell each give an empty
  // answer. The second case shows a quoted ";" splitting the expression in two, which is why ";"
  // is refused.
  for (const Case& c : cases) EXPECT_EQ(FrmRegionClean::AnswerText(c.cell), c.answer) << c.cell;
  // ExpressionsOfAnswer turns the answer lines of the first case back into its cell text.
  EXPECT_EQ(FrmRegionClean::ExpressionsOfAnswer(cases[0].answer), cases[0].cell);
}

TEST_F(RegionCleanTest, OnlyTheSeparatorsOfNumbersAreConvertedInACommaLocale) {
  // A locale whose decimal separator is "," holds for this scope only.
  platform::rt::ScopedLocale comma({',', '.', 1031});
  // Only the free-standing number 1,5 becomes 1.5. The comma inside quotes and the one between
  // digits joined to the name AREA2 are kept.
  EXPECT_EQ(FrmRegionClean::AnswerText("reselect LENGTH > 1,5 AND NAME = 'Oak, north' AND AREA2,3 > 0;"),
            "reselect LENGTH > 1.5 AND NAME = 'Oak, north' AND AREA2,3 > 0;[unquote ''];n;n");
  // The other direction of conversion keeps the quoted 'v1.2' as it is.
  EXPECT_EQ(FrmRegionClean::ConvertNumberSeparators("reselect X = 0.25 AND Y = 'v1.2'", '.', ','),
            "reselect X = 0,25 AND Y = 'v1.2'");
}

TEST_F(RegionCleanTest, ExpressionsFromTheQueryBuilderBecomeTheRowsAnswerLines) {
  GiveParcelsArcs();
  StartTool("BkCleanRegions", {"C:\\data\\parcels"}, "FrmRegionClean", [&](ui::Form& f) {
    FrmRegionClean& form = Form(f);
    EXPECT_TRUE(form.ArcSelectionAvailable());
    EXPECT_TRUE(form.optBuild.Value());
    // "Subset" is written as reselect and "Add where" as aselect in the expression cell, column 4.
    BuildQuery({{"Subset", "LENGTH > 100"}, {"Add where", "CLASS = 2"}});
    user_.Click(form.cmdNewExp);
    EXPECT_EQ(form.lvwExpression.ListItems().Count(), 2);
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(4)), "reselect LENGTH > 100;aselect CLASS = 2;");
    // Input and output are the same coverage, so OK first asks to confirm cleaning in place.
    user_.AnswerNextBox(ui::vbYes, "These coverages will be changed in place:\r\nC:\\data\\parcels\r\n"
                                   "Clean them all the same?");
    user_.Click(form.cmdOK);
  });
  // The command ends with "#" for the selection. The expressions travel as the job's follow-up
  // answer lines.
  EXPECT_THAT(Runs(), ElementsAre("Regionclean C:\\data\\parcels C:\\data\\parcels #"));
  ASSERT_EQ(jobs_.size(), 1u);
  ASSERT_TRUE(jobs_[0].followUps.has_value());
  EXPECT_THAT(*jobs_[0].followUps,
              ElementsAre("reselect LENGTH > 100;[unquote ''];n;y;aselect CLASS = 2;[unquote ''];n;n"));
  // Cleaning in place takes a schema write lock, not the plain write lock of the region tools.
  EXPECT_THAT(*jobs_[0].locks, ElementsAre("LOCKMANAGER C:\\data\\parcels SET SCHEMAWRITE"));
}

// The option shown chosen is one that applies: until an input with arcs
// makes the query available, all arcs (never the greyed query option), and
// the query once the input has arcs.
TEST_F(RegionCleanTest, TheChosenArcSelectionIsNeverAGreyedOption) {
  // An option counts only if it is both chosen and greyed while its frame is enabled.
  auto greyedAndChosen = [](FrmRegionClean& form) {
    std::vector<std::string> found;
    for (ui::OptionButton* o : {&form.optBuild, &form.optSelect, &form.optAllArcs})
      if (o->Value() && !o->Enabled() && form.fraselect.Enabled()) found.push_back(o->Name());
    return found;
  };
  // With no input, no coverage has arcs, so all arcs are chosen.
  StartTool("BkCleanRegions", {}, "FrmRegionClean", [&](ui::Form& f) {
    FrmRegionClean& form = Form(f);
    EXPECT_TRUE(form.optAllArcs.Value());
    EXPECT_EQ(greyedAndChosen(form), std::vector<std::string>{});
    user_.Click(form.cmdCancel);
  });
  GiveParcelsArcs();
  // Once parcels has arc attributes, the query option is chosen.
  StartTool("BkCleanRegions", {"C:\\data\\parcels"}, "FrmRegionClean", [&](ui::Form& f) {
    FrmRegionClean& form = Form(f);
    EXPECT_TRUE(form.optBuild.Value());
    EXPECT_EQ(greyedAndChosen(form), std::vector<std::string>{});
    user_.Click(form.cmdCancel);
  });
}

TEST_F(RegionCleanTest, ASemicolonInAnExpressionIsRefused) {
  GiveParcelsArcs();
  StartTool("BkCleanRegions", {"C:\\data\\parcels"}, "FrmRegionClean", [&](ui::Form& f) {
    FrmRegionClean& form = Form(f);
    user_.OnModal("frmQueryBuilder", [this](ui::Form& b) {
      auto& builder = dynamic_cast<platform::host::frmQueryBuilder&>(b);
      user_.Type(builder.txtExpression, "NAME = 'a;b'");
      user_.AnswerNextBox(ui::vbOK);
      user_.Click(builder.cmdAdd);
      // The builder refuses the quoted semicolon, so no expression is added.
      EXPECT_EQ(builder.Expressions.Count(), 0);
      user_.Click(builder.cmdOK);
    });
    user_.Click(form.cmdNewExp);
    // Typed into the grid, a part that is no selection is refused at OK.
    user_.Click(form.cmdBatch);
    user_.AnswerNextBox(ui::vbOK);
    // The cell's second part is no selection expression; the box that refuses it names that part.
    EditCell(form.ctlBatch1, 1, 4, "reselect CLASS = 2;kill C:\\data\\soils;");
    ASSERT_NE(user_.LastBox(), nullptr);
    EXPECT_THAT(user_.LastBox()->Prompt, HasSubstr("kill"));
    user_.Click(form.cmdCancel);
  });
  EXPECT_TRUE(Runs().empty());
}

TEST_F(RegionCleanTest, ALineCoverageWithArcAttributesNeedsASelection) {
  GiveParcelsArcs();
  StartTool("BkCleanRegions", {"C:\\data\\parcels"}, "FrmRegionClean", [&](ui::Form& f) {
    FrmRegionClean& form = Form(f);
    // The query option is chosen but nothing was built, so OK shows an information box and runs
    // nothing.
    user_.AnswerNextBox(ui::vbOK);
    user_.Click(form.cmdOK);
    EXPECT_EQ(user_.LastBox()->Icon, ui::vbInformation);
    user_.Click(form.cmdCancel);
  });
  EXPECT_TRUE(Runs().empty());
}

TEST_F(RegionCleanTest, ACoverageWithoutArcAttributesRunsWithAllArcsAndAnEmptyAnswer) {
  // This box is raised while the form loads, so it is answered before StartTool.
  user_.AnswerNextBox(ui::vbOK);  // its arcs cannot be selected by expressions
  StartTool("BkCleanRegions", {"C:\\data\\parcels"}, "FrmRegionClean", [&](ui::Form& f) {
    FrmRegionClean& form = Form(f);
    EXPECT_FALSE(form.ArcSelectionAvailable());
    EXPECT_TRUE(form.optAllArcs.Value());
    user_.AnswerNextBox(ui::vbYes, "Clean them all the same?");
    user_.Click(form.cmdOK);
  });
  EXPECT_THAT(Runs(), ElementsAre("Regionclean C:\\data\\parcels C:\\data\\parcels #"));
  ASSERT_EQ(jobs_.size(), 1u);
  // All arcs run with a single empty answer line.
  EXPECT_THAT(*jobs_[0].followUps, ElementsAre(""));
}

TEST_F(RegionCleanTest, SavedRowsWithTheirAnswerLinesLoadBack) {
  GiveParcelsArcs();
  StartTool("BkCleanRegions", {"C:\\data\\parcels"}, "FrmRegionClean", [&](ui::Form& f) {
    FrmRegionClean& form = Form(f);
    // "Switch" is written as nselect.
    BuildQuery({{"Subset", "LENGTH > 100"}, {"Switch", "CLASS = 2"}});
    user_.Click(form.cmdNewExp);
    user_.Click(form.cmdBatch);
    // The save asks for a file name and then shows a box. Both answers are queued before Ctrl+S.
    user_.ChooseNextFile("C:\\data\\clean.vmac").AnswerNextBox(ui::vbOK);
    user_.Press(form.ctlBatch1, 'S', ui::vbCtrlMask);
    user_.Press(form.ctlBatch1, 'R', ui::vbCtrlMask);
    user_.ChooseNextFile("C:\\data\\clean.vmac");
    user_.Press(form.ctlBatch1, 'O', ui::vbCtrlMask);
    // Joined with "|", the row is input, output, an empty third cell, and the expressions. The
    // reopened file also refills the expression list.
    EXPECT_EQ(Join(form.ctlBatch1.GetRowValues(1)),
              "C:\\data\\parcels|C:\\data\\parcels||reselect LENGTH > 100;nselect CLASS = 2;");
    EXPECT_EQ(form.lvwExpression.ListItems().Count(), 2);
    user_.Click(form.cmdCancel);
  });
  std::ifstream in(root_ / "data" / "clean.vmac");
  TextList lines;
  // Each answer part is on its own line in the saved file. A trailing \r is cut off before
  // comparing.
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.find('\r')));
  EXPECT_THAT(lines, ::testing::Contains("reselect LENGTH > 100"));
  EXPECT_THAT(lines, ::testing::Contains("[unquote '']"));
}

}  // namespace
}  // namespace bkedit::testing
