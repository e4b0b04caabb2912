// Validators, dataset tests, coverage classes, items and units on a small
// workspace (W:\work, see WorkspaceFixture.h) with a fake interpreter object.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "ItemNameCases.h"
#include "NewDatasets.h"
#include "WorkspaceFixture.h"
#include "PosixLocale.h"
#include "bkedit/framework/CoverageClasses.h"
#include "bkedit/framework/DatasetRequests.h"
#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/GisItems.h"
#include "bkedit/framework/Texts.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "bkedit/framework/Units.h"
#include "bkedit/framework/Validation.h"
#include "platform/com/Object.h"
#include "platform/host/Collection.h"
#include "platform/host/GisData.h"
#include "platform/interp/Engine.h"
#include "ScriptedEngine.h"
#include "platform/rt/Error.h"
#include "platform/rt/Locale.h"
#include "platform/workspace/Workspace.h"
#include "platform/strings/VaskStrings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/ScriptedUser.h"

using varnell::testing::InPlace;
using varnell::testing::NewCoverage;

namespace bkedit {
namespace {

using platform::com::Arguments;
using platform::com::CallKind;
using platform::com::MemberTable;
using platform::com::Variant;
namespace ui = platform::ui;

// Command and GetVariable by name over an engine, as the interpreter server answers.
class FakeVask : public platform::com::Object {
 public:
  // The object is named "Vask" and dispatches by the member table below; it holds only a
  // reference, so the engine must outlive it.
  explicit FakeVask(platform::interp::Engine& engine) : Object("Vask", Members()), engine_(engine) {}
  static const MemberTable& Members() {
    using enum CallKind;
    static const MemberTable table = MemberTable::Of<FakeVask>({
        {13, "Command", Method, 2, 1,
         [](FakeVask& s, Arguments& args) -> Variant {
           // The second argument is optional: when it is present and is a string array, the
           // engine's messages are appended to it; the severity is returned as a 32-bit integer.
           auto result = s.engine_.Execute(args.String(0));
           if (args.Count() > 1 && !args.IsMissing(1))
             if (auto* list = platform::strings::StringArrayOf(args[1].ToObject().get()))
               for (auto& m : result.messages) list->push_back(m);
           return static_cast<int32_t>(result.severity);
         }},
        {11, "GetVariable", Method, 1, 0,
         [](FakeVask& s, Arguments& args) -> Variant {
           // An unknown variable comes back as the literal text "undefined variable", which
           // GetDefaultTolerance must recognise (see UnitsAndTolerances).
           return s.engine_.GetVariable(args.String(0)).value_or("undefined variable");
         }},
    });
    return table;
  }

 private:
  platform::interp::Engine& engine_;
};

// A batch grid that records its calls.
class FakeGrid : public platform::com::Object {
 public:
  FakeGrid() : Object("BatchGrid", Members()) {}
  static const MemberTable& Members() {
    using enum CallKind;
    static const MemberTable table = MemberTable::Of<FakeGrid>({
        {1, "SetCellValue", Method, 3, 0,
         [](FakeGrid& s, Arguments& a) -> Variant {
           // Records the row (argument 0) and the value (argument 2) and ignores the column, so a
           // cleared row shows as "Set 3 ".
           s.calls.push_back("Set " + std::to_string(a.Long(0)) + " " + a.String(2));
           return {};
         }},
        {2, "HighLightCells", Method, 4, 0,
         [](FakeGrid& s, Arguments& a) -> Variant {
           // Records the first and last rows (arguments 0 and 2) as a range, for example
           // "HighLight 3-5".
           s.calls.push_back("HighLight " + std::to_string(a.Long(0)) + "-" + std::to_string(a.Long(2)));
           return {};
         }},
    });
    return table;
  }
  std::vector<std::string> calls;
};

class ChecksTest : public testing::WorkspaceFixture {
 protected:
  // The fixture base is set up first so that the workspace and settings store exist before the
  // default settings are copied; the grid and Vask are made fresh for each test, so their call
  // logs start empty.
  void SetUp() override {
    WorkspaceFixture::SetUp();
    EnsureSettingsKeys();
    CopyDefaultSettings(GetProcessKey());
    grid_ = platform::com::Make<FakeGrid>();
    vask_ = platform::com::AsDispatch(platform::com::Make<FakeVask>(*engine_));
  }
  // The grid column of the checked cells.
  static constexpr GridColumn kCheckedColumn{2};
  // By default the cells cover rows 3 to 5, which is why a refusal in OutputCoverageCells expects
  // three Set calls and one highlight.
  CellRange Cells(int first = 3, int last = 5) {
    return {platform::com::AsDispatch(grid_), kCheckedColumn, first, last};
  }
  // A text box of a form on the screen, for the box forms of the checks.
  class frmChecks : public ui::Form {
   public:
    frmChecks() : Form("frmChecks") {}
    ui::TextBox txtPath{this, "txtPath"};
  };
  // The form is shown modeless so that the box validators run against a visible text box; TearDown
  // discards every form before the fixture goes away.
  ui::TextBox& ShownBox() {
    auto& form = ui::Forms::Get<frmChecks>();
    form.Show(ui::vbModeless);
    return form.txtPath;
  }
  void TearDown() override {
    ui::Forms::DiscardAll();
    WorkspaceFixture::TearDown();
  }

  // Created when the fixture is constructed, before SetUp hands it to FakeVask by reference; tests
  // script its answers with On(...).
  std::shared_ptr<platform::interp::ScriptedEngine> engine_ = std::make_shared<platform::interp::ScriptedEngine>();
  platform::com::Ptr<FakeGrid> grid_;
  VaskRef vask_;
  ui::ScriptedUser user_;
};

TEST_F(ChecksTest, OutputCoverageCells) {
  struct {
    std::string entry;
    CheckMode mode;
    bool accepted;
    std::string message;  // a fragment of the one box shown, or "" for none
  } cases[] = {
      {"W:\\work\\newcov", CheckMode::Strict, true, ""},
      // The name and the place by the engine's rules, in its words.
      {"W:\\work\\averylongcovname", CheckMode::Strict, false, "Invalid coverage name 'averylongcovname': it "},
      {"W:\\work\\\\roads", CheckMode::Strict, false, "Path W:\\work\\\\" + GetString(texts::Numbered(23704))},
      {"W:\\work\\roads", CheckMode::Strict, false, "A coverage named W:\\work\\roads"},
      {"W:\\work\\elev", CheckMode::Strict, false, "A grid named "},
      {"W:\\work\\roads", CheckMode::Lenient, true, ""},
      {"W:\\work\\roads\\inner", CheckMode::Strict, false,
       "Cannot make W:\\work\\roads\\inner: it would lie in coverage roads"},
      {"W:\\work\\2roads", CheckMode::Strict, false, "Invalid coverage name '2roads': it "},
      {"W:\\work\\road-s", CheckMode::Strict, false, "Invalid coverage name 'road-s': it "},
      {"W:\\nowhere\\roads", CheckMode::Strict, false, "Path W:\\nowhere\\roads"},
      // A Linux path is refused as one, not completed and refused for its length.
      {"/home/me/averylongcovname", CheckMode::Strict, false, "Path: \"/home/me/averylongcovname\" is a Linux path"},
      {"/tmp/roads", CheckMode::Strict, false, "Path: \"/tmp/roads\" is a Linux path"},
  };
  for (const auto& c : cases) {
    user_.ClearBoxes();
    grid_->calls.clear();
    // One box is queued only when a refusal is expected; a box that was not queued would make the
    // box count check below fail.
    if (!c.message.empty()) user_.AnswerNextBox(ui::vbOK, c.message);
    // Surrounding blanks are added to show that the validator trims the entry in place, as checked
    // on the next line.
    std::string text = "  " + c.entry + " ";
    EXPECT_EQ(ValidateOutputCoverageCells(text, Cells(), "", c.mode), c.accepted) << c.entry;
    EXPECT_EQ(text, c.entry);
    EXPECT_EQ(user_.Boxes().size(), c.message.empty() ? 0u : 1u) << c.entry;
    if (!c.accepted) {
      // Each refusal blanks every row of the range and then highlights it, in that order.
      EXPECT_EQ(grid_->calls, (std::vector<std::string>{"Set 3 ", "Set 4 ", "Set 5 ", "HighLight 3-5"})) << c.entry;
    }
  }
  // After all the cases, including refused ones under other folders, the output path still reads
  // W:\work.
  EXPECT_EQ(GetOutputPath(), "W:\\work");
}

TEST_F(ChecksTest, BareNameIsCompletedAndExistingTableRefusedInCells) {
  std::string work = "W:\\work";
  // With an output path saved, a bare table name is completed into that folder, so "newtab"
  // becomes "W:\work\newtab".
  SaveOutputPath(work);
  std::string text = "newtab";
  EXPECT_TRUE(ValidateOutputTableCells(text, Cells(1, 1), "", CheckMode::Strict, false));
  EXPECT_EQ(text, "W:\\work\\newtab");
  // An existing table is refused by the cells form too, and a leaf of 33
  // characters, as the box refuses it; 14 and 32 characters pass both forms.
  for (std::string entry : {"W:\\work\\stats", "W:\\work\\t23456789012345678901234567890123"}) {
    // The existing table and the 33-character leaf each expect their own message.
    user_.AnswerNextBox(ui::vbOK, entry == "W:\\work\\stats" ? GetString(texts::Numbered(26027)) : "Invalid table name 't2345");
    EXPECT_FALSE(ValidateOutputTableCells(entry, Cells(1, 1), "", CheckMode::Strict, false));
  }
  // "fourteenchars1" has 14 characters and "t" plus 31 digits has 32; both are accepted by the
  // cells form and by the box form.
  for (std::string entry : {"W:\\work\\fourteenchars1", "W:\\work\\t2345678901234567890123456789012"}) {
    EXPECT_TRUE(ValidateOutputTableCells(entry, Cells(1, 1), "", CheckMode::Strict, false)) << entry;
    ui::TextBox& box = ShownBox();
    box.SetText(entry);
    EXPECT_TRUE(ValidateOutputTableBox(box, "", CheckMode::Strict, 0, false)) << entry;
  }
  std::string stats = "W:\\work\\stats";
  // Lenient mode accepts an existing table without a box, so the total stays at the two refusals
  // from the first loop.
  EXPECT_TRUE(ValidateOutputTableCells(stats, Cells(1, 1), "", CheckMode::Lenient, false));
  EXPECT_EQ(user_.Boxes().size(), 2u);
}

TEST_F(ChecksTest, FileExtensionsOfAnyLength) {
  std::ofstream(root_ / "work" / "model.vmac") << "x";
  // Extensions are matched without regard to case and by their full length: "mac" is not taken as
  // a match for ".vmac".
  EXPECT_TRUE(FileExists("W:\\work\\model.vmac", "vmac"));
  EXPECT_TRUE(FileExists("W:\\work\\MODEL.VMAC", "Vmac"));
  EXPECT_FALSE(FileExists("W:\\work\\model.vmac", "mac"));
  std::string entry = "W:\\work\\model.vmac";
  EXPECT_TRUE(ValidateInputFileCells(entry, Cells(1, 1), "", CheckMode::Lenient, "vmac"));
  entry = "W:\\work\\notes.txt";
  // The refusal message ends with the extension that was asked for.
  user_.AnswerNextBox(ui::vbOK, GetString(texts::Numbered(26024)) + "dat");
  EXPECT_FALSE(ValidateInputFileCells(entry, Cells(1, 1), "", CheckMode::Lenient, "dat"));
}

TEST_F(ChecksTest, InputDatasetKinds) {
  struct {
    std::string entry;
    RequiredKind kind;
    bool accepted;
  } cases[] = {{"W:\\work\\roads", RequiredKind::Coverage, true},
               {"W:\\work\\lakes", RequiredKind::Line, false},
               {"W:\\work\\elev", RequiredKind::Grid, true},
               {"W:\\work\\roads", RequiredKind::Grid, false},
               {"W:\\work\\elev", RequiredKind::CoverageOrGrid, true},
               {"W:\\work\\missing", RequiredKind::Coverage, false}};
  for (const auto& c : cases) {
    // Each refusal's message is built from the entry, a fixed text and the word for the required
    // kind.
    if (!c.accepted) user_.AnswerNextBox(ui::vbOK, c.entry + GetString(texts::Numbered(26011)) + InputKindWord(c.kind, true));
    std::string text = c.entry;
    EXPECT_EQ(ValidateInputDatasetCells(text, c.kind, Cells(1, 1), "", CheckMode::Lenient, 0), c.accepted)
        << c.entry << " " << CodeOf(c.kind);
  }
}

// A folder with a letter beyond A to Z is refused where the path is typed,
// by the output and the input checks, boxes and cells alike, in words that
// name the letter; the field goes back to what it held.
TEST_F(ChecksTest, AFolderWithALetterBeyondAToZIsRefusedWhereItIsTyped) {
  namespace ws = platform::workspace;
  ws::Workspace::Create(root_ / "b\xc3\xb6" "den");
  auto flur = NewCoverage(root_ / "b\xc3\xb6" "den" / "flur");
  const std::string input = "W:\\b\xc3\xb6" "den\\flur", output = "W:\\b\xc3\xb6" "den\\neu";
  const std::string why = GetString(texts::Numbered(26035)) + "\r\nFolder: \"W:\\b\xc3\xb6" "den\" holds \"\xc3\xb6\", a character "
                          "other than the plain letters A to Z, which a path cannot hold.";
  ui::TextBox& box = ShownBox();
  // Five validator calls follow, each expected to show the same box, so five answers are queued in
  // advance.
  for (int k = 0; k < 5; ++k) user_.AnswerNextBox(ui::vbOK, why);
  box.SetText(output);
  EXPECT_FALSE(ValidateOutputCoverageBox(box, "W:\\work\\old", CheckMode::Strict));
  // A refused box is reset to the previous value passed in, not to the typed text.
  EXPECT_EQ(box.Text(), "W:\\work\\old");
  std::string cell = output;
  EXPECT_FALSE(ValidateOutputCoverageCells(cell, Cells(1, 1), "", CheckMode::Strict));
  box.SetText(output);
  EXPECT_FALSE(ValidateOutputTableBox(box, "", CheckMode::Strict, 0, false));
  box.SetText(input);
  EXPECT_FALSE(ValidateInputDatasetBox(box, RequiredKind::Coverage, "", CheckMode::Lenient, 0));
  cell = input;
  EXPECT_FALSE(ValidateInputDatasetCells(cell, RequiredKind::Coverage, Cells(1, 1), "", CheckMode::Lenient, 0));
  EXPECT_EQ(user_.Boxes().size(), 5u);
  // Checking empty() first keeps back() from being called on an empty list if no box was shown.
  EXPECT_TRUE(user_.Boxes().empty() || user_.Boxes().back().Prompt == why);
}

TEST_F(ChecksTest, FeatureAttributeTableSplitsTheLastElementOnly) {
  // The folder "my.data" exists, so its dot could be mistaken for a table extension unless only
  // the last path element is split.
  std::filesystem::create_directories(root_ / "my.data");
  EXPECT_TRUE(IsFeatureAttributeTable("W:\\work\\roads.aat"));
  // A subclass name after "pat" still counts as a feature attribute table.
  EXPECT_TRUE(IsFeatureAttributeTable("W:\\work\\lakes.patlanduse"));
  EXPECT_FALSE(IsFeatureAttributeTable("W:\\work\\stats"));
  EXPECT_FALSE(IsFeatureAttributeTable("W:\\my.data\\roads.pat"));
}

TEST_F(ChecksTest, TolerancesByKind) {
  struct {
    ToleranceKind kind;
    std::string value;
    bool accepted;
    std::string message;
  } cases[] = {
      {ToleranceKind::Fuzzy, "0", false, "Fuzzy tolerance must have a value greater than 0."},
      {ToleranceKind::Dangle, "0", true, ""},
      {ToleranceKind::Weed, "-1", false, "Weed tolerance must have a value greater than or equal to 0."},
      // A number outside the list (as a cast from a stored number gives) takes 0 or more.
      {static_cast<ToleranceKind>(9), "0", true, ""},
      {ToleranceKind::Fuzzy, "1 5", false, GetString(texts::Numbered(26009))},
      {ToleranceKind::Proximal, "abc", false, GetString(texts::Numbered(26008))},
      // A thousands separator is no part of a number typed into a field.
      {ToleranceKind::Fuzzy, "1,5", false, GetString(texts::Numbered(26008))},
      {ToleranceKind::Dangle, "1,000.5", false, GetString(texts::Numbered(26008))},
  };
  for (const auto& c : cases) {
    // Every refused value expects exactly one box with that case's message.
    if (!c.accepted) user_.AnswerNextBox(ui::vbOK, c.message);
    EXPECT_EQ(ValidateToleranceCells(c.value, Cells(1, 1), "0.001", c.kind), c.accepted)
        << CodeOf(c.kind) << " " << c.value;
  }
  // Under this comma locale, "0,5" is accepted and "1.000,5" is still refused, as in the cases
  // above.
  platform::rt::ScopedLocale comma({',', '.', 1031});
  EXPECT_TRUE(ValidateToleranceCells("0,5", Cells(1, 1), "", ToleranceKind::Fuzzy));
  user_.AnswerNextBox(ui::vbOK, GetString(texts::Numbered(26008)));
  EXPECT_FALSE(ValidateToleranceCells("1.000,5", Cells(1, 1), "", ToleranceKind::Fuzzy));
  user_.AnswerNextBox(ui::vbOK, GetString(texts::Numbered(26017)));
  // Both z-factor refusals also run under the comma locale, each with its own message.
  EXPECT_FALSE(ValidateZFactorCells("0", Cells(1, 1), "1"));
  user_.AnswerNextBox(ui::vbOK, GetString(texts::Numbered(26016)));
  EXPECT_FALSE(ValidateZFactorCells("1.5", Cells(1, 1), "1"));
}

// The item validators take and refuse the names every form does (the one
// table of item names; the forms' own run is in the table tools' tests).
TEST_F(ChecksTest, TheItemValidatorsGoByTheOneItemNameRule) {
  // Every case of the shared item-name table runs through the cells validator; each refused name
  // expects exactly one box, whatever its prompt says.
  for (const auto& c : varnell::testing::kItemNameCases) {
    std::string item = c.name;
    user_.ClearBoxes();
    if (!c.taken) user_.AnswerNextBox(ui::vbOK);
    EXPECT_EQ(ValidateItemCells(vask_, item, "W:\\work\\stats", Cells(1, 1), "", CheckMode::Lenient), c.taken)
        << c.name;
    EXPECT_EQ(user_.Boxes().size(), c.taken ? 0u : 1u) << c.name;
  }
}

TEST_F(ChecksTest, ItemsAndSubclassesAskTheInterpreterSafely) {
  // The engine unsets the request variable on "&dv" and sets it to ".TRUE." for the ITEMINFO
  // query, so "ID" reads as existing and Strict mode refuses it.
  engine_->On("&dv .toolbox_request").Unset(".toolbox_request");
  engine_->On("&set .toolbox_request [ITEMINFO W:\\work\\stats -Info ID -exists]").Set(".toolbox_request", ".TRUE.");
  std::string item = "ID";
  user_.AnswerNextBox(ui::vbOK, GetString(texts::Numbered(26029)));
  EXPECT_FALSE(ValidateItemCells(vask_, item, "W:\\work\\stats", Cells(1, 1), "", CheckMode::Strict));
  // A name that would change the command is refused before anything is sent.
  engine_->ClearLog();
  item = "A];&sys";
  user_.AnswerNextBox(ui::vbOK);
  EXPECT_FALSE(ValidateItemCells(vask_, item, "W:\\work\\stats", Cells(1, 1), "", CheckMode::Strict));
  EXPECT_TRUE(engine_->Commands().empty());
  // A 17-character item name is refused with its length message.
  item = "seventeen_chars_x";
  user_.AnswerNextBox(ui::vbOK, GetString(texts::Numbered(26031)));
  EXPECT_FALSE(ValidateItemCells(vask_, item, "W:\\work\\stats", Cells(1, 1), "", CheckMode::Lenient));

  std::string sub = "region.soils";
  // The prefix "REGION." is matched regardless of case and stripped from the field, leaving
  // "soils"; the command carries the subclass as typed after the prefix.
  EXPECT_TRUE(ValidateSubclassCells(vask_, sub, "W:\\work\\lakes", Cells(1, 1), CheckMode::Strict, "REGION."));
  EXPECT_EQ(sub, "soils");
  EXPECT_EQ(engine_->Commands().back(), "&set .toolbox_request [exists W:\\work\\lakes -Region.soils]");
  sub = "fifteencharssub";
  user_.AnswerNextBox(ui::vbOK, GetString(texts::Numbered(26022)));
  // A 15-character subclass is refused even with no coverage given.
  EXPECT_FALSE(ValidateSubclassCells(vask_, sub, "", Cells(1, 1), CheckMode::Strict, "REGION."));
}

TEST_F(ChecksTest, InterpreterRequestsClearTheVariableAndHeedTheSeverity) {
  engine_->On("&set .toolbox_request [exists W:\\work\\lakes -clean]").Set(".toolbox_request", ".TRUE.");
  EXPECT_TRUE(CoverageIsClean(vask_, "W:\\work\\lakes"));
  // Each request first deletes the variable and then sets it, so a later read cannot return an
  // earlier answer.
  EXPECT_EQ(engine_->Commands(), (std::vector<std::string>{"&dv .toolbox_request",
                                                           "&set .toolbox_request [exists W:\\work\\lakes -clean]"}));
  // A failing request does not read the answer of the one before.
  engine_->On("&dv .toolbox_request").Unset(".toolbox_request");
  // This command fails, and the variable was deleted just before, so the answer reads as false
  // rather than as a stale ".TRUE.".
  engine_->On("&set .toolbox_request [exists W:\\work\\roads -tic]").Fail("no such coverage");
  EXPECT_FALSE(CoverageHasTics(vask_, "W:\\work\\roads"));
  engine_->ClearLog();
  EXPECT_FALSE(RouteSubclassExists(vask_, "W:\\work\\roads", ""));
  EXPECT_EQ(engine_->Commands().back(), "&set .toolbox_request [exists W:\\work\\roads -route]");
  // An item name holding "]" and ";" gives false.
  EXPECT_FALSE(InfoItemExists(vask_, "W:\\work\\roads.aat", "x]; &sys rm"));
  // A null Vask reference gives false.
  EXPECT_FALSE(CoverageIsClean({}, "W:\\work\\lakes"));
}

TEST_F(ChecksTest, CoverageFeatureClasses) {
  std::string first;
  ui::ScriptedUser& user = user_;
  (void)user;
  // roads holds two of the listed classes, and the first one found in the list's order is "Line".
  EXPECT_EQ(IdentifyCovFCs(std::string("W:\\work\\roads"), nullptr, "Poly;Line;Net;Region", true, first), 2);
  EXPECT_EQ(first, "Line");
  // The arcs of lakes have no attribute table, so no topology: only Poly.
  EXPECT_EQ(IdentifyCovFCs(std::string("W:\\work\\lakes"), nullptr, "Poly;Line;Net;Region", true, first), 1);
  EXPECT_EQ(first, "Poly");
  // A list of just "Poly" finds none in sketch, while "preliminarypoly" finds one.
  EXPECT_EQ(IdentifyCovFCs(std::string("W:\\work\\sketch"), nullptr, "Poly", true, first), 0);
  EXPECT_EQ(IdentifyCovFCs(std::string("W:\\work\\sketch"), nullptr, "preliminarypoly", true, first), 1);
  EXPECT_EQ(IdentifyCovFCs(std::string("  "), nullptr, "Poly", true, first), 0);
  // Arcs and polygons, both with topology: the net entry follows them.
  platform::workspace::Table arcItems;
  arcItems.AddItem({"ID", 4, 5, 'B', 0});
  // Writing an arc attribute table gives the arcs of lakes topology, so three classes are found
  // from then on.
  platform::workspace::Coverage(root_ / "work" / "lakes").WriteTable(InPlace(root_ / "work" / "lakes"), "aat", arcItems);
  // The first class reported follows the order of the list that is passed in: "Net" here and
  // "Poly" in the next call.
  EXPECT_EQ(IdentifyCovFCs(std::string("W:\\work\\lakes"), nullptr, "Net;Poly;Line", true, first), 3);
  EXPECT_EQ(first, "Net");
  EXPECT_EQ(IdentifyCovFCs(std::string("W:\\work\\lakes"), nullptr, "Poly;Line;Net;Region", true, first), 3);
  EXPECT_EQ(first, "Poly");
  // A reference that is no dataset name: the warning, titled as the help button.
  user_.AnswerNextBox(ui::vbOK, "Invalid input to IdentifyCovFCs");
  // A collection object is not a dataset name, so the call returns 0 after a warning box titled
  // "Help".
  EXPECT_EQ(IdentifyCovFCs(platform::com::Ptr<platform::com::IDispatch>(platform::host::MakeCollection()), nullptr,
                           "Poly", true, first),
            0);
  EXPECT_EQ(user_.LastBox()->Title, "Help");
  // Subclass names come back with their class prefix, for example "region.lakes".
  auto regions = GetCoverageFeatureClasses("W:\\work\\roads", "region");
  ASSERT_TRUE(regions);
  EXPECT_EQ(*regions, std::vector<std::string>{"region.lakes"});
  std::vector<std::string> list{"A"};
  // The split parts are appended after what the list already holds.
  SplitToCollection("COVERAGE;INFO", list);
  EXPECT_EQ(list, (std::vector<std::string>{"A", "COVERAGE", "INFO"}));
}

TEST_F(ChecksTest, UnitsAndTolerances) {
  // Digits are cut, not rounded: 12.34567 with 2 decimals gives 12.34; with 0 the separator stays
  // ("12."); a shorter or separator-free number is returned unchanged.
  EXPECT_EQ(TruncateDecimals("12.34567", ".", 2), "12.34");
  EXPECT_EQ(TruncateDecimals("12.34567", ".", 0), "12.");
  EXPECT_EQ(TruncateDecimals("12.3", ".", 2), "12.3");
  EXPECT_EQ(TruncateDecimals("1234", ".", 2), "1234");
  struct {
    int from, to;
    double factor;
  } factors[] = {{23609, 23608, 0.3048}, {23616, 23608, 0.9144}, {23614, 23611, 1609344}, {23613, 23608, 1},
                 {23608, 23608, 1}};
  for (const auto& f : factors)
    EXPECT_DOUBLE_EQ(GetUnitConversionFactor(GetString(TextOfNumber(f.from)), GetString(TextOfNumber(f.to))), f.factor) << f.from << " " << f.to;
  EXPECT_TRUE(IsKnownUnitName(GetString(texts::Numbered(23608)), GetString(texts::Numbered(23616))));
  EXPECT_FALSE(IsKnownUnitName(GetString(texts::Numbered(23608)), GetString(texts::Numbered(23613))));
  struct {
    std::string units, name;
  } names[] = {{"NO", GetString(texts::Numbered(23606))}, {"DD", GetString(texts::Numbered(23607))},  {"Meters", GetString(texts::Numbered(23608))},
               {"FEET", GetString(texts::Numbered(23609))}, {"39.37", GetString(texts::Numbered(23613))}, {"2.5", "2.5" + GetString(texts::Numbered(23617))},
               {"100", GetString(texts::Numbered(23610))},  {"junk", ""}};
  // A plain number gives that number followed by a suffix text; an unknown unit gives "".
  for (const auto& n : names) EXPECT_EQ(UnitsNameOf(n.units), n.name) << n.units;

  // The variables are undefined, so FakeVask answers "undefined variable" and no tolerance can be
  // derived.
  EXPECT_EQ(GetDefaultTolerance(vask_, "W:\\work\\missing"), std::nullopt);  // "undefined variable"
  engine_->On("&describe W:\\work\\big")
      .Set("DSC$XMIN", "0").Set("DSC$XMAX", "5000").Set("DSC$YMIN", "0").Set("DSC$YMAX", "20000");
  // The extent is 5000 wide and 20000 high, and the larger side divided by 10000 gives 2.
  EXPECT_EQ(GetDefaultTolerance(vask_, "W:\\work\\big"), 2.0);
  {
    // The interpreter writes "." whatever the process locale: (20000.5 - 0.5) / 10000 = 2.
    varnell::testing::CommaProcessLocale process;
    engine_->On("&describe W:\\work\\half")
        .Set("DSC$XMIN", "0.5").Set("DSC$XMAX", "10.5").Set("DSC$YMIN", "0.5").Set("DSC$YMAX", "20000.5");
    // The comma process locale may not be available on the host; the check runs only when it is.
    if (process.Active()) {
      EXPECT_EQ(GetDefaultTolerance(vask_, "W:\\work\\half"), 2.0);
    }
  }
  engine_->On("&describe W:\\work\\dem").Set("PRJ$UNITS", "METERS").Set("PRJ$ZUNITS", "FEET");
  // The z-factor command fails, yet the expected "0.3048" appears only in its message, so
  // GetZFactor reads the factor from that message.
  engine_->On("GETZFACTOR FEET METERS").Fail("Converting feet to meters by z_factor of 0.3048");
  EXPECT_EQ(GetZFactor(vask_, "W:\\work\\dem", "1"), "0.3048");
}

TEST_F(ChecksTest, ItemsAndTables) {
  namespace ws = platform::workspace;
  ws::Table table;
  table.AddItem({"ID", 4, 5, 'B', 0});
  table.AddItem({"NAME", 10, 10, 'C', 0});
  table.AddItem({"AREA", 8, 12, 'F', 3});
  // NAME is left unset in both records; only ID and AREA get values.
  for (auto [id, area] : {std::pair{"1", "-2.500"}, {"2", "7.000"}}) {
    size_t r = table.AddRecord();
    table.SetValue(r, 0, id);
    table.SetValue(r, 2, area);
  }
  ws::Coverage(root_ / "work" / "lakes").WriteTable(InPlace(root_ / "work" / "lakes"), "pat", table);
  EXPECT_EQ(GetFeatureItemNames("W:\\work\\lakes", "POLY"), (std::vector<std::string>{"ID", "NAME", "AREA"}));
  // Only the 'B' and 'F' items, ID and AREA, count as numeric; the 'C' item NAME does not.
  EXPECT_EQ(GetNumericFeatureItemNames("W:\\work\\lakes", "poly"), (std::vector<std::string>{"ID", "AREA"}));
  EXPECT_EQ(GetTableItemNames("W:\\work\\stats"), std::vector<std::string>{"ID"});
  EXPECT_EQ(GetFeatureCount("W:\\work\\lakes", "POLY"), 2);
  EXPECT_EQ(GetItemValues("W:\\work\\lakes", "POLY", "AREA"), (std::vector<std::string>{"-2.500", "7.000"}));
  EXPECT_EQ(GetFeatureItemNames("W:\\work\\nothing", "POLY"), std::nullopt);
  EXPECT_TRUE(HasValueBelow("W:\\work\\lakes", "POLY", "AREA", "0", "LINE"));
  EXPECT_FALSE(HasValueBelow("W:\\work\\lakes", "POLY", "AREA", "0", "POLY"));  // absolute values
  {
    platform::rt::ScopedLocale comma({',', '.', 1031});
    // In the comma locale "2,6" reads as 2.6, and |-2.5| = 2.5 is below it.
    EXPECT_TRUE(HasValueBelow("W:\\work\\lakes", "POLY", "AREA", "2,6", "POLY"));
    // The table keeps "." in a comma process locale too: |-2.5| and 7 are not below 2.4.
    varnell::testing::CommaProcessLocale process;
    if (process.Active()) {
      EXPECT_FALSE(HasValueBelow("W:\\work\\lakes", "POLY", "AREA", "2,4", "POLY"));
    }
  }
  auto sorted = platform::host::gis::SortTable(
      platform::host::gis::CoverageWorkspace::Open("W:\\work").OpenTable("lakes:polygon"), nullptr, "AREA", false);
  // With the last argument false, the first row holds the largest AREA, 7.000.
  EXPECT_EQ(sorted.NextRow()->Value(sorted.FindField("AREA")), "7.000");
}

// Each stored tolerance is read under its own name: the numbers handed to
// the GIS library are the ones it reads them by.
TEST_F(ChecksTest, StoredTolerancesAreReadByTheirNames) {
  const struct {
    StoredTolerance tolerance;
    const char* setting;
    const char* value;
    double expected;
  } cases[] = {
      {StoredTolerance::Fuzzy, "tolerance_fuzzy", "0.5", 0.5},
      {StoredTolerance::TicMatch, "tolerance_tic_match", "0.25", 0.25},
      {StoredTolerance::Edit, "tolerance_edit", "2", 2},
      {StoredTolerance::Dangle, "tolerance_dangle", "0.125", 0.125},
      {StoredTolerance::NodeSnap, "tolerance_node_snap", "3", 3},
      {StoredTolerance::Weed, "tolerance_weed", "4.5", 4.5},
      {StoredTolerance::Grain, "tolerance_grain", "6", 6},
      {StoredTolerance::Snap, "tolerance_snap", "7.75", 7.75},
  };
  platform::workspace::CoverageSettings settings;
  // Each setting gets a different value, so reading a tolerance under the wrong name would produce
  // a mismatch.
  for (const auto& c : cases) settings.Set(c.setting, c.value);
  platform::workspace::Coverage(root_ / "work" / "lakes").WriteSettings(InPlace(root_ / "work" / "lakes"), settings);
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(GetCoverageTolerance(std::string("W:\\work\\lakes"), c.tolerance), c.expected) << c.setting;
  // An empty path gives 0.
  EXPECT_DOUBLE_EQ(GetCoverageTolerance(std::string(), StoredTolerance::Dangle), 0);
}

// The GIS library and the Vmac engine read the same workspace alike.
TEST_F(ChecksTest, LibraryAndVmacEngineAgree) {
  // The real Vmac engine replaces the scripted one, so its answers are compared with the GIS
  // library's readings of the same files.
  auto engine = platform::interp::MakeEngine("vmac");
  ASSERT_TRUE(engine);
  auto vask = platform::com::AsDispatch(platform::com::Make<FakeVask>(*engine));
  namespace ws = platform::workspace;
  auto roads = ws::Coverage(root_ / "work" / "roads");
  // An extent of 10..5010 by 20..20020 is 5000 wide and 20000 high, so the default tolerance is
  // 20000 / 10000 = 2 and the width step is 50.
  roads.WriteExtent(InPlace(roads), {10, 20, 5010, 20020});
  platform::workspace::CoverageSettings settings;
  settings.Set("topology_polygons", "2");
  settings.Set("tolerance_fuzzy", "0.5");
  ws::Coverage(root_ / "work" / "lakes").WriteSettings(InPlace(root_ / "work" / "lakes"), settings);

  auto coverage = platform::host::gis::CoverageWorkspace::Open("W:\\work").OpenCoverage("roads");
  EXPECT_EQ(GetDefaultTolerance(vask, "W:\\work\\roads"),
            std::max(coverage.XMax() - coverage.XMin(), coverage.YMax() - coverage.YMin()) / 10000);
  EXPECT_DOUBLE_EQ(GetCoverageWidthStep("W:\\work\\roads"), 50);
  EXPECT_TRUE(DescribeTopologyPolygonsIs2(vask, "W:\\work\\lakes"));
  EXPECT_DOUBLE_EQ(GetSmallerFuzzyTolerance("W:\\work\\lakes", ""), 0.5);
  // The engine's answer must match the library's reading of whether roads.aat exists.
  EXPECT_EQ(GetRecordLengthItem(vask, "W:\\work\\roads", 3), InfoTableExists("W:\\work\\roads.aat"));
  EXPECT_TRUE(GetRecordLengthItem(vask, "W:\\work\\roads", 3));
  EXPECT_FALSE(GetRecordLengthItem(vask, "W:\\work\\missing", 3));
  EXPECT_EQ(InfoItemExists(vask, "W:\\work\\roads.aat", "ID"), InfoTableHasField("W:\\work\\roads.aat", "ID"));
  EXPECT_TRUE(InfoItemExists(vask, "W:\\work\\roads.aat", "ID"));
  EXPECT_FALSE(InfoItemExists(vask, "W:\\work\\roads.aat", "NOPE"));
  EXPECT_EQ(IsCoverageDataset("W:\\work\\roads"), true);
  EXPECT_TRUE(CoverageHasFeatureClass("W:\\work\\roads", "line"));
  EXPECT_FALSE(IsGridDataset("W:\\work\\roads"));
  EXPECT_TRUE(IsRasterDataset("W:\\work\\elev"));
  EXPECT_EQ(GetRasterValueKind("W:\\work\\elev"), 1);
}

// A table that is not there gives each reader's default; a damaged one is no
// absence: its error reaches the caller, and no form takes a damaged table
// for one without the item or the values asked for.
TEST_F(ChecksTest, AMissingTableIsADefaultADamagedOneItsError) {
  using Read = std::function<void(const std::string&)>;
  const std::vector<std::pair<const char*, Read>> readers = {
      {"InfoTableHasField", [](const std::string& c) { (void)InfoTableHasField(c + ".pat", "AREA"); }},
      {"GetFeatureItemNames", [](const std::string& c) { (void)GetFeatureItemNames(c, "POLY"); }},
      {"GetItemValues", [](const std::string& c) { (void)GetItemValues(c, "POLY", "AREA"); }},
      {"HasValueBelow", [](const std::string& c) { (void)HasValueBelow(c, "POLY", "AREA", "0", "LINE"); }},
      {"OpenFeatureTable", [](const std::string& c) { (void)OpenFeatureTable(c, "POLY", 0); }},
  };
  // A missing table gives each reader's default result rather than an error.
  EXPECT_FALSE(InfoTableHasField("W:\\work\\nothing.pat", "AREA"));
  EXPECT_FALSE(InfoTableExists("W:\\work\\nothing.pat"));
  EXPECT_EQ(GetFeatureItemNames("W:\\work\\nothing", "POLY"), std::nullopt);
  EXPECT_EQ(GetItemValues("W:\\work\\nothing", "POLY", "AREA"), std::nullopt);
  EXPECT_FALSE(HasValueBelow("W:\\work\\nothing", "POLY", "AREA", "0", "LINE"));
  EXPECT_FALSE(static_cast<bool>(OpenFeatureTable("W:\\work\\nothing", "POLY", 0)));
  // A path that names no folder (nothing typed yet, a bare name, the table of
  // an empty coverage box) names no table or dataset either.
  for (const std::string path : {"", "   ", "lakes", ".aat", "lakes.pat"}) {
    EXPECT_EQ(GetTableItemNames(path), std::nullopt) << path;
    EXPECT_EQ(GetFeatureItemNames(path, "POLY"), std::nullopt) << path;
    EXPECT_EQ(GetFeatureTableFields(path, "POLY"), std::nullopt) << path;
    EXPECT_EQ(GetItemValues(path, "POLY", "AREA"), std::nullopt) << path;
    EXPECT_FALSE(InfoTableExists(path)) << path;
    EXPECT_FALSE(InfoTableHasField(path, "AREA")) << path;
    EXPECT_FALSE(IsCoverageDataset(path)) << path;
    EXPECT_FALSE(IsTinDataset(path)) << path;
    EXPECT_FALSE(IsRasterDataset(path)) << path;
    EXPECT_FALSE(CoverageHasFeatureClass(path, "POLY")) << path;
    EXPECT_FALSE(IsCogoCoverage(path)) << path;
  }
  // An item the table does not hold has no values.
  EXPECT_EQ(GetItemValues("W:\\work\\lakes", "POLY", "NOSUCH"), std::nullopt);
  EXPECT_FALSE(HasValueBelow("W:\\work\\lakes", "POLY", "NOSUCH", "0", "LINE"));

  const auto file = platform::workspace::Workspace(root_ / "work").FindInfoTable("lakes.pat");
  ASSERT_TRUE(file);
  // Cutting the table file to 7 bytes damages it without removing it.
  std::filesystem::resize_file(*file, 7);
  // Every reader must throw rather than report an empty or missing table.
  for (const auto& [name, read] : readers) EXPECT_THROW(read("W:\\work\\lakes"), platform::rt::Error) << name;
  EXPECT_TRUE(InfoTableExists("W:\\work\\lakes.pat"));  // it is there, damaged
}

}  // namespace
}  // namespace bkedit
