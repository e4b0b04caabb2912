#pragma once
// The Flowshift calculation: year by year, the change in peak flow that the
// harvest and fire activities cause in each watershed. Every selection and
// every piece of arithmetic is a command of the interpreter; the procedures
// here only build those lines from the program-wide state and send them
// through the gateway (RunVmacCommand, queued lines with PushString).
//
// Tables made in the data directory: "pull.tmp", "calc.tmp",
// "calc<year>.tmp", "dflow<year>.tmp" and the results table FlowResultsTbl;
// the activity-effect table "dflow.tmp" (MakeActivityTable); the cumulative
// table FlowAccumTbl with its "Accum<year>.tmp" work tables
// (BuildAccumTable).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tributa {

// The whole run: the one-time steps, then the years YearBegin to YearEnd.
// A year in which no activity is recovering adds nothing. The run stops,
// with a message, only when the number of recovering activities of a year
// cannot be read back.
void RunFlowModel();

// Why a person's item that the run reads (the activity year, activity or
// watershed field, `field` naming it) cannot be taken: it is named like an
// item the run makes in the work tables that hold it (work::kFlowItems;
// with `summarised`, the watershed item, work::kFlowSummaryItems too), in
// any letter case, so the run would read one for the other. Nothing when
// it may.
std::optional<std::string> FlowItemProblem(const std::string& field, const std::string& item, bool summarised = false);

// Takes the names of the run's work tables (shell/WorkNames.h): the pulled
// and joined tables and the tables of each year YearBegin to YearEnd. False,
// after the box that says why, when one cannot be taken: nothing is run.
bool TakeFlowWorkNames();

// The steps of a run, in the order RunFlowModel calls them.
void EnsureResultsTable();
void PullActivityItems();
void JoinActivityEffects();
void CopyYearTable(int16_t& year);
// Keeps the activities of "calc<year>.tmp" that are still recovering and
// sets SkipYear when none is left. False, after a message, when the count
// that the interpreter answers is no number.
bool SelectRecoveringActivities(int16_t year);
void CalcYearFlowByArea(int16_t year);
void CalcYearFlowByShare(int16_t year);
void SummarizeYearFlow(int16_t year);
void MergeYearResults(int16_t year);

// The activity-effect table `out`: one record per value of `item` in the
// attribute table `table`, with the items d_flow, hyd_rec and yr_rec. The
// values given to the table it replaces for the same item and kind of
// change (`percent`: the percent editor's) are written into the records of the same activity
// type, so a watershed chosen anew keeps them.
void MakeActivityTable(const std::string& table, const std::string& out, const std::string& item,
                       bool percent = true);

// Whether a number typed for the activity-effect table fits its 4-byte
// floating-point items (d_flow, hyd_rec), as the command carries it (the
// general number form): up to about 3.4E+38 either way, and, unless 0, not
// so near 0 that the item would hold 0.
enum class EffectFit { Fits, TooLarge, TooSmall };
EffectFit EffectValueFit(double value);

// The values given to the activity-effect table since MakeActivityTable
// last made it, as the user typed them: per activity type (blank included),
// column 1 the change in flow, column 2 the years to recovery. A value not
// given since reads "".
// `percent`: given in the percent editor, not the absolute one.
void NoteEffectValue(const std::string& type, int column, const std::string& text, bool percent = true);
std::string GivenEffectValue(const std::string& type, int column);

// Whether every activity type of the clipped activities (the values of
// ClassItem in CurCover) has a row in "dflow.tmp" with a recovery period
// above 0 years; otherwise tells the user which types have none and answers
// false. A type without a row counts as one without a recovery period: the
// table may have been made from an earlier clip.
bool RecoveryPeriodsAreSet();

// Sums the change in flow per watershed and year of the results table into
// the cumulative table FlowAccumTbl, in the data directory. An existing
// table of that name is replaced only when the user agrees; false when the
// user keeps it, or when no data directory is chosen.
bool BuildAccumTable();

// The two hint texts of the effect editors for a flow level (FlowPercentile).
struct EffectHints {
  std::string median;    // Label2
  std::string recovery;  // Label3
};
EffectHints HintsFor(int16_t flowPercentile);

// One record of the activity-effect table as the interpreter lists it.
struct EffectRow {
  std::string type;      // the activity type (class value)
  std::string change;    // d_flow as listed
  std::string recovery;  // hyd_rec as listed
};
// Reads the listing of "<ClassItem> d_flow hyd_rec": the heading line is
// passed over, every record line gives a row (the record number at its
// head removed, the last two fields the values, the class value between).
std::vector<EffectRow> ParseEffectListing(const std::vector<std::string>& lines);

// The fields of a comma-delimited line, each the text before the next comma
// of what is left; the rest after the last comma is not a field. Missing
// fields are empty.
std::vector<std::string> CommaFields(const std::string& line, int count, char separator = ',');

}  // namespace tributa
