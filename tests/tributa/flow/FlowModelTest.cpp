// The flow model's command lines against the scripted engine.

#include "flow/FlowModel.h"

#include "FlowTestSupport.h"
#include "shell/VaskCalls.h"

namespace tributa {
namespace {

using platform::interp::ListKind;
using platform::ui::vbNo;
using platform::ui::vbOK;
using platform::ui::vbYes;

// Fixture for the flow model's command lines: each test sets the year range, the mode and the
// engine's answers, runs one entry point, and compares what the scripted engine received with the
// lines built by YearLines and OneTimeLines.
class FlowModelTest : public testing::FlowTest {
 protected:
  void SetUp() override {
    // The base SetUp starts the state record from its start values, so the cover name has to be
    // set after it or it would be reset.
    FlowTest::SetUp();
    // The expected lines name tmp_ACT.pat and tmp_ACT, so this cover name must match what the
    // helpers below write.
    CurCover = "tmp_ACT";
  }

  // The lines of one year with recovering activities, in order: the
  // commands and, for each queued run, its input.
  std::vector<std::string> YearLines(const std::string& yr, bool byShare) const {
    // Per year: copy calc.tmp, purge the rows not recovering in that year, read the count back
    // into junk, then compute share = 1 - years / hyd_rec, scale it by area_m2 / area_WS (percent)
    // or by square miles (absolute), times d_flow, summarise by watershed and merge into
    // results.tbl. The first ten lines end at "GetVariable: junk"; a year whose count is 0 stops
    // there.
    std::vector<std::string> lines = {
        "&if [exists calc" + yr + ".tmp -info] &then; killinfo calc" + yr + ".tmp",
        "&if [exists calc.tmp -info] &then; copyinfo calc.tmp calc" + yr +
            ".tmp; &Else; &type Error: calc.tmp does not exist ",
        "PushString: select calc" + yr + ".tmp",
        "PushString: calc yr_rec = " + yr + " - hyd_rec",
        "PushString: reselect YEAR lt yr_rec or YEAR gt " + yr,
        "PushString: purge; y; ",
        "PushString: &sv junk = [show number total]",
        "PushString: q",
        "tables",
        "GetVariable: junk",
        "PushString: select calc" + yr + ".tmp",
        "PushString: additem calc" + yr + ".tmp flow 8 9 f 4",
        "PushString: additem calc" + yr + ".tmp years 4 5 i",
        std::string("PushString: additem calc") + yr + (byShare ? ".tmp area_m2 8 20 f 4" : ".tmp area_m2 8 9 f 4"),
        "PushString: calc area_m2 = area",
        "PushString: calc area = area_m2 * 0.0000003861021989",
        "PushString: calc years = " + yr + " - YEAR",
        "PushString: calc flow = 1.0 - ( years / hyd_rec ) ",
        byShare ? "PushString: calc flow = flow * area_m2 / area_WS" : "PushString: calc flow = flow * area",
        "PushString: calc flow = flow * d_flow; q",
        "tables",
        "workspace D:\\ws\\; ",
        "&if [exists dflow" + yr + ".tmp -info] &then; killinfo dflow" + yr + ".tmp",
        "PushString: select calc" + yr + ".tmp",
        "PushString: &sv .junk = [show number total]",
        "PushString: &if %.junk% gt 0 &then; statistics WS_ID dflow" + yr + ".tmp ; sum area; sum flow; end; select dflow" +
            yr + ".tmp",
        "PushString: additem dflow" + yr + ".tmp year 4 5 i frequency  ; additem dflow" + yr +
            ".tmp unit 8 9 c; additem dflow" + yr + ".tmp comma 1 1 c",
        "PushString: calc year = " + yr,
        byShare ? "PushString: calc unit = 'pct'; q" : "PushString: calc unit = 'cfs/mi2'; q",
        "tables",
        "PushString: VASK",
        "PushString: SELECT DFLOW" + yr + ".TMP",
        "PushString: MERGE INTO RESULTS.TBL ON WS_ID,YEAR U",
        "PushString: Q STOP",
        "info",
    };
    return lines;
  }

  // The steps run once per calculation. The existence check is answered "false" when results.tbl
  // is missing, and only then is the define run expected, so defineResults follows that answer.
  static std::vector<std::string> OneTimeLines(bool defineResults) {
    std::vector<std::string> lines = {"workspace D:\\ws",
                                      "&if ^ [exists results.tbl -info] &then; &type false; &else; &type true"};
    if (defineResults) {
      for (const char* l : {"define results.tbl", "WS_ID 4 5 B 0", "Frequency 4 5 b; Year 4 5 i",
                            "Sum-Area 8 18 f 3; Sum-Flow 8 18 f 2", "Unit 8 9 c; Comma 1 1 c; ; q"}) {
        lines.push_back(std::string("PushString: ") + l);
      }
      lines.push_back("tables");
    }
    // Always sent: pull the clipped activities' items into pull.tmp, drop rows with negative area,
    // then join the effects table dflow.tmp on TYPE into calc.tmp, which each year copies.
    for (const char* l : {"workspace D:\\ws\\; &if [exists pull.tmp -info] &then; killinfo pull.tmp",
                          "pullitems tmp_ACT.pat pull.tmp Area tmp_ACT-id area_WS YEAR TYPE WS_ID",
                          "PushString: select pull.tmp", "PushString: reselect area < 0", "PushString: purge; y; q",
                          "tables", "workspace D:\\ws\\; &if [exists calc.tmp -info] &then; killinfo calc.tmp",
                          "&if [exists pull.tmp -info] and [exists dflow.tmp -info] &then; joinitem pull.tmp dflow.tmp "
                          "calc.tmp TYPE"}) {
      lines.push_back(l);
    }
    return lines;
  }
};

// Four cases, one and two years in each mode. Two years shows that the year lines repeat in order
// after the one-time steps.
TEST_F(FlowModelTest, OneAndTwoYearsInBothModesSendTheDesignedLines) {
  struct Case {
    int begin, end;
    bool byPercent;
  };
  for (const Case& c : {Case{1995, 1995, true}, Case{1995, 1995, false}, Case{1995, 1996, true},
                        Case{1995, 1996, false}}) {
    SCOPED_TRACE(std::to_string(c.end - c.begin + 1) + (c.byPercent ? " years, percent" : " years, absolute"));
    // TearDown then SetUp gives each case a fresh engine log, user and state record; the first
    // pass also redoes the SetUp that gtest already ran.
    TearDown();
    SetUp();
    YearBegin = static_cast<int16_t>(c.begin);
    YearEnd = static_cast<int16_t>(c.end);
    ByPercent = c.byPercent;
    // Answering "false" means results.tbl is missing, so the define lines are expected.
    engine_->On("&if ^ [exists results.tbl -info] *").Message("false");
    // Every "tables" run sets junk to 3, so no year reads a zero count and each year sends all of
    // its lines.
    engine_->On("tables").Set("junk", "3");
    RunFlowModel();
    std::vector<std::string> expected = OneTimeLines(true);
    for (int yr = c.begin; yr <= c.end; ++yr) {
      auto year = YearLines(std::to_string(yr), c.byPercent);
      expected.insert(expected.end(), year.begin(), year.end());
    }
    EXPECT_EQ(Lines(), expected);
    // A full run leaves no year skipped, raises no box and restores the default mouse pointer.
    EXPECT_FALSE(SkipYear);
    EXPECT_TRUE(user_.Boxes().empty());
    EXPECT_EQ(platform::ui::Screen().MousePointer(), platform::ui::vbDefault);
  }
}

TEST_F(FlowModelTest, ExistingResultsTableIsKeptAndEmptyYearsAreSkipped) {
  YearBegin = 2001;
  YearEnd = 2002;
  ByPercent = true;
  // "true" means results.tbl exists: it is kept, so no define lines are expected.
  engine_->On("&if ^ [exists results.tbl -info] *").Message("true");
  // 2001 has nothing recovering, 2002 has one activity.
  engine_->On("tables").Set("junk", "0").Times(2);  // the pull run, then 2001's selection
  engine_->On("tables").Set("junk", "1");
  RunFlowModel();
  std::vector<std::string> expected = OneTimeLines(false);
  std::vector<std::string> skipped = YearLines("2001", true);
  // 2001 gets only its first ten lines: the copy, the selection and the read-back of junk that
  // found 0.
  expected.insert(expected.end(), skipped.begin(), skipped.begin() + 10);  // copy, selection, read-back
  auto year = YearLines("2002", true);
  expected.insert(expected.end(), year.begin(), year.end());
  EXPECT_EQ(Lines(), expected);
  EXPECT_FALSE(SkipYear);
}

// With the years reversed, the loop over years runs zero times. With no rule for the existence
// check, the expected lines hold no define run either.
TEST_F(FlowModelTest, BeginAfterEndRunsTheOneTimeStepsOnly) {
  YearBegin = 2000;
  YearEnd = 1999;
  RunFlowModel();
  EXPECT_EQ(Lines(), OneTimeLines(false));
}

// 40000 does not fit in 16 bits; two "info" lines mean both years were merged, so the count was
// read in full.
TEST_F(FlowModelTest, ACountBeyondSixteenBitsIsReadAndANonNumberStopsTheRun) {
  YearBegin = 1990;
  YearEnd = 1991;
  engine_->On("tables").Set("junk", "40000");
  RunFlowModel();
  const auto commands = Commands();
  EXPECT_EQ(std::count(commands.begin(), commands.end(), "info"), 2);
  EXPECT_TRUE(user_.Boxes().empty());

  TearDown();
  SetUp();
  YearBegin = 1990;
  YearEnd = 1991;
  // An empty junk is not a number: the run shows the box and sends nothing after the read-back.
  engine_->On("tables").Set("junk", "");
  user_.AnswerNextBox(vbOK, "The number of activities recovering in 1990 could not be read");
  RunFlowModel();
  // The run stops right after reading junk for 1990, and 1991 is never started.
  EXPECT_EQ(Lines().back(), "GetVariable: junk");
  EXPECT_EQ(platform::ui::Screen().MousePointer(), platform::ui::vbDefault);
  EXPECT_TRUE(user_.Pending().empty());
}

TEST_F(FlowModelTest, ActivityTableCommands) {
  // The effects table is a statistics run on TYPE summing area, then three items added in place,
  // with the output table given as both input and output of Additem: d_flow, hyd_rec and yr_rec.
  MakeActivityTable("D:\\ws\\tmp_act.pat", "D:\\ws\\dflow.tmp", "TYPE");
  EXPECT_EQ(Commands(), (std::vector<std::string>{
                            "&if [exists D:\\ws\\dflow.tmp -INFO] &then; killinfo D:\\ws\\dflow.tmp",
                            "Statistics D:\\ws\\tmp_act.pat D:\\ws\\dflow.tmp TYPE; Sum area; End",
                            "Additem D:\\ws\\dflow.tmp D:\\ws\\dflow.tmp d_flow 4 8 f 2",
                            "Additem D:\\ws\\dflow.tmp D:\\ws\\dflow.tmp hyd_rec 4 4 f 1",
                            "Additem D:\\ws\\dflow.tmp D:\\ws\\dflow.tmp yr_rec 4 6 f 1",
                        }));
}

TEST_F(FlowModelTest, EveryActivityTypeOfTheClipNeedsARecoveryPeriod) {
  // The types of the clipped activities, and the listing of the effect
  // rows whose recovery period is above 0.
  struct Case {
    std::vector<std::string> types;
    const char* answer;
    std::vector<std::string> listed;
    const char* box;  // "" when the run may go on
  };
  const Case cases[] = {
      {{"clear cut", "fire"}, "2", {"     1  clear cut", "     2  fire"}, ""},
      // Rows of types the clip does not hold do not matter.
      {{"fire"}, "2", {"     1  clear cut", "     2  fire"}, ""},
      {{}, "0", {}, ""},
      {{"clear cut", "fire"}, "1", {"     2  fire"}, "1 activity type has none (clear cut)"},
      // A type only the new clip holds has no row at all.
      {{"clear cut", "fire", "rx burn"}, "2", {"     1  clear cut", "     2  fire"}, "1 activity type has none (rx burn)"},
      {{"12", "7"}, "0", {}, "2 activity types have none (12, 7)"},
      {{"fire"}, "undefined variable", {}, "dflow.tmp could not be read"},
      // A blank type is named so; its row's recovery period is 0.
      {{"", "fire"}, "1", {"     2  fire"}, "1 activity type has none (the blank type)"},
      // Many types: the first five by name, then how many more.
      {{"t01", "t02", "t03", "t04", "t05", "t06", "t07", "t08", "t09", "t10", "t11", "t12"},
       "0",
       {},
       "12 activity types have none (t01, t02, t03, t04, t05 and 7 more): enter"},
      // A long type is cut after 32 bytes, at a character: "a" and fifteen
      // two-byte letters are 31 bytes, the 32nd would split the sixteenth.
      {{"a\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"},
       "0",
       {},
       "none (a\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9...)"},
  };
  // Each case starts fresh, and CurCover is set again because SetUp resets it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    TearDown();
    SetUp();
    CurCover = "tmp_ACT";
    // The unique TYPE values of the clipped polygons: the types the run needs recovery periods
    // for.
    engine_->SetList(ListKind::Unique, "D:\\ws\\tmp_ACT -poly TYPE", c.types);
    // The one "tables" run sets the count and prints the heading, then each listed row is added as
    // a further message.
    auto& rule = engine_->On("tables").Set("junk", c.answer).Message("Record  TYPE");
    for (const std::string& line : c.listed) rule.Message(line);
    // A box is queued only when the case expects one. The check must return true exactly when no
    // box is expected.
    if (*c.box) user_.AnswerNextBox(vbOK, c.box);
    EXPECT_EQ(RecoveryPeriodsAreSet(), *c.box == '\0');
    // Whatever the case, the same five lines are pushed before the run: select the effects table,
    // keep rows with hyd_rec above 0, count them, list TYPE, quit.
    EXPECT_EQ(testing::PushedBefore(*engine_, "tables"),
              (std::vector<std::string>{"select D:\\ws\\dflow.tmp", "reselect hyd_rec > 0",
                                        "&sv junk = [show number select]", "list TYPE", "q"}));
    // Pending empty means a queued box was really shown, not left unanswered.
    EXPECT_TRUE(user_.Pending().empty());
  }
}

TEST_F(FlowModelTest, AccumulationAsksBeforeReplacingAndMergesTheYearsWithRows) {
  YearBegin = 1995;
  YearEnd = 1996;
  ByPercent = false;
  // Without a data directory nothing is sent.
  DataDir = "";
  // Without a data directory the box comes first and the engine receives nothing.
  user_.AnswerNextBox(vbOK, "No data directory is chosen");
  EXPECT_FALSE(BuildAccumTable());
  EXPECT_TRUE(Commands().empty());
  DataDir = "D:\\ws";

  const std::string exists = "&if [exists accum.tbl -INFO] &then; &sv junk = true; &else; &sv junk = false";
  engine_->On(exists).Set("junk", "true");
  // Answering No to the replace question stops the build after the existence check.
  user_.AnswerNextBox(vbNo, "The table accum.tbl exists already");
  EXPECT_FALSE(BuildAccumTable());
  // The data directory is the workspace before any table is named.
  EXPECT_EQ(Commands(), (std::vector<std::string>{"workspace D:\\ws", exists}));

  // The log is cleared so the next Lines() holds only the third attempt.
  engine_->ClearLog();
  user_.AnswerNextBox(vbYes, "The table accum.tbl exists already");
  // 1995 has rows, 1996 none.
  engine_->On("tables").Set("junk", "true").Times(2);  // the define run, 1995's statistics
  // The scripted engine does not run "&sv" itself; this rule makes each year's reset really set
  // junk to false.
  engine_->On("&sv junk = false").Set("junk", "false");
  EXPECT_TRUE(BuildAccumTable());
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "workspace D:\\ws",
                         exists,
                         "GetVariable: junk",
                         "&if [exists accum.tbl -INFO] &then; killinfo accum.tbl",
                         "PushString: define accum.tbl",
                         "PushString: WS_ID 4 5 B 0",
                         "PushString: frequency 4 5 b",
                         "PushString: sum-sum-flow 8 18 f 2",
                         "PushString: year 4 5 i",
                         "PushString: unit 8 9 c ; comma 1 1 c; ; q",
                         "tables",
                         "&if [EXISTS Accum1995.tmp -info] &THEN; killinfo Accum1995.tmp",
                         "&sv junk = false",
                         "PushString: select results.tbl",
                         "PushString: reselect year = 1995",
                         "PushString: &if [show number select] > 0 &then; statistics WS_ID Accum1995.tmp; sum sum-flow; "
                         "end; ",
                         "PushString: &if [exists Accum1995.tmp -INFO] &then; &do;sel Accum1995.tmp; additem "
                         "Accum1995.tmp year 4 5 i; additem Accum1995.tmp unit 8 9 c; additem Accum1995.tmp comma 1 1 "
                         "c;  calc year = 1995; &sv junk = true; &end",
                         "PushString: q",
                         "tables",
                         "GetVariable: junk",
                         "PushString: sel Accum1995.tmp",
                         "PushString: calc unit = 'cfs/mi2';  q",
                         "tables",
                         "&if [EXISTS Accum1996.tmp -info] &THEN; killinfo Accum1996.tmp",
                         "&sv junk = false",
                         "PushString: select results.tbl",
                         "PushString: reselect year = 1996",
                         "PushString: &if [show number select] > 0 &then; statistics WS_ID Accum1996.tmp; sum sum-flow; "
                         "end; ",
                         "PushString: &if [exists Accum1996.tmp -INFO] &then; &do;sel Accum1996.tmp; additem "
                         "Accum1996.tmp year 4 5 i; additem Accum1996.tmp unit 8 9 c; additem Accum1996.tmp comma 1 1 "
                         "c;  calc year = 1996; &sv junk = true; &end",
                         "PushString: q",
                         "tables",
                         "GetVariable: junk",
                         "PushString: VASK",
                         "PushString: SELECT ACCUM1995.TMP",
                         "PushString: MERGE INTO ACCUM.TBL ON WS_ID,YEAR U",
                         "PushString: Q STOP",
                         "INFO",
                     }));
  // All queued answers were used, so both boxes were shown.
  EXPECT_TRUE(user_.Pending().empty());
}

TEST_F(FlowModelTest, HintTextsPerFlowLevel) {
  struct Case {
    int16_t percentile;
    const char* median;
    const char* recovery;
  };
  const Case cases[] = {
      {1, "The median values for low flow from the paired watershed studies are 59% and 0.005cfs/mi2.",
       "Estimated hydrologic recovery period for low flow is 5 to 20 years"},
      {50, "The median values for median flow from the paired watershed studies are 22% and 0.02cfs/mi2.", ""},
      {99, "The median values for high flow from the paired watershed studies are 12% and 0.19cfs/mi2.",
       "Estimated hydrologic recovery period for high flow is 1/3 to 1/2 of rotation age"},
      {-1, "", ""},
  };
  for (const Case& c : cases) {
    // Percentile 1 is low flow, 50 median flow with no recovery hint, and 99 high flow; -1 gets
    // empty texts.
    EffectHints hints = HintsFor(c.percentile);
    EXPECT_EQ(hints.median, c.median) << c.percentile;
    EXPECT_EQ(hints.recovery, c.recovery) << c.percentile;
  }
}

TEST_F(FlowModelTest, ListingAndCommaFields) {
  // The heading line is skipped. Types may hold spaces ("clear cut") and changes may be negative;
  // the record number column is dropped.
  auto rows = ParseEffectListing({"Record  TYPE          D_FLOW HYD_REC", "     1  fire            0.00  0.0",
                                  "     2  12              5.50 12.0", "    10  clear cut      -1.25  3.5"});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].type, "fire");
  EXPECT_EQ(rows[1].type, "12");  // a value holding its record number's digits stays whole
  EXPECT_EQ(rows[1].change, "5.50");
  EXPECT_EQ(rows[1].recovery, "12.0");
  EXPECT_EQ(rows[2].type, "clear cut");
  EXPECT_EQ(rows[2].change, "-1.25");
  // A listing with only its heading gives no rows.
  EXPECT_TRUE(ParseEffectListing({"Record  TYPE          D_FLOW HYD_REC"}).empty());

  // CommaFields returns exactly the count asked for: extra trailing fields are dropped, and a
  // short line is padded with empty fields.
  EXPECT_EQ(CommaFields("11,1995,0.386,12.50,pct,,", 5),
            (std::vector<std::string>{"11", "1995", "0.386", "12.50", "pct"}));
  EXPECT_EQ(CommaFields("a,b", 4), (std::vector<std::string>{"a", "b", "", ""}));
  // The third argument replaces the comma as the separator.
  EXPECT_EQ(CommaFields("12!Authors 1999!Citation text!", 3, '!'),
            (std::vector<std::string>{"12", "Authors 1999", "Citation text"}));
}

// A person's item the run reads, named like an item the run makes in a
// work table that holds it, in any letter case, is refused naming both:
// the year item "YEARS" beside each year's YEARS, the watershed item "UNIT"
// beside the summaries' UNIT. The summaries hold only the watershed item.
TEST(FlowItems, APersonsItemNamedLikeAWorkItemIsRefused) {
  struct Case {
    const char* field;
    const char* item;
    bool summarised;
    const char* clash;  // nullptr: taken
  };
  // The clash is reported in upper case whatever case was typed. YEAR for the year field, UNIT for
  // the activity field and WS_ID for the watershed field are allowed, because no work table
  // holding that item makes an item of that name.
  const Case cases[] = {
      {"Activity year field", "YEARS", false, "YEARS"}, {"Activity year field", "years", false, "YEARS"},
      {"Activity field", "Hyd_Rec", false, "HYD_REC"},   {"Activity field", "flow", false, "FLOW"},
      {"Watershed field", "UNIT", true, "UNIT"},         {"Watershed field", "Year", true, "YEAR"},
      {"Watershed field", "d_flow", true, "D_FLOW"},     {"Activity year field", "YEAR", false, nullptr},
      {"Activity field", "UNIT", false, nullptr},        {"Activity field", "TYPE", false, nullptr},
      {"Watershed field", "WS_ID", true, nullptr},
  };
  // The unclipped cover's name appears in the refusal text. It is a global, so it is cleared at
  // the end.
  UnclippedCover = "acts";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // summarised marks the watershed field, the only person's item the summary tables hold, so it
    // is checked against the summaries' items such as UNIT and YEAR.
    const auto why = FlowItemProblem(c.field, c.item, c.summarised);
    if (!c.clash) {
      EXPECT_EQ(why, std::nullopt);
      continue;
    }
    ASSERT_TRUE(why);
    EXPECT_EQ(*why, std::string(c.field) + ": \"" + c.item + "\" is named like the item " + c.clash +
                        " that the Flowshift run makes in its work tables, so the run would take one for the other. "
                        "Rename the item in acts, or choose another field. Nothing was run.");
  }
  UnclippedCover.clear();
}

}  // namespace
}  // namespace tributa
