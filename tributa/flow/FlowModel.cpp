#include "flow/FlowModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "shell/Gateway.h"
#include "shell/Globals.h"
#include "shell/PageInput.h"
#include "shell/TextChecks.h"
#include "shell/VaskCalls.h"
#include "shell/WorkNames.h"
#include "vmacnames/VmacNames.h"

namespace tributa {

using platform::ui::MsgBox;
using platform::ui::Screen;

namespace {

std::string Digits(int year) { return std::to_string(year); }

// The name under which the run made the work table the model calls `name`.
std::string Work(const std::string& name) { return WorkDatasetName(DatasetKind::Table, name); }

// "<name> <width> <output width> <type> <decimals>" of the watershed item.
std::string WsItemDefinition() {
  return WsItem + " " + std::to_string(WsItemWidth) + " " + std::to_string(WsItemOutWidth) + " " + WsItemType +
         " " + std::to_string(WsItemDecimals);
}

// A count read back from the interpreter, as a wide whole number; nothing
// when the text is no whole number.
std::optional<int64_t> WholeCount(const std::string& text) {
  if (!platform::rt::IsNumeric(text)) return std::nullopt;
  double value = platform::rt::CDbl(text);
  if (value != std::floor(value) || std::fabs(value) > 9.0e15) return std::nullopt;
  return static_cast<int64_t>(value);
}

// The first message of the last command, or "" when it left none.
std::string FirstMessage() {
  try {
    return ListItem(VaskMsgList, 0);
  } catch (const platform::rt::RuntimeError&) {  // default: no value
    return {};
  }
}

}  // namespace

void RunFlowModel() {
  Screen().SetMousePointer(platform::ui::vbHourglass);
  SkipYear = false;
  EnsureResultsTable();
  PullActivityItems();
  JoinActivityEffects();
  const int first = YearBegin;
  const int last = YearEnd;
  for (int yr = first; yr <= last; ++yr) {
    int16_t year = static_cast<int16_t>(yr);
    CopyYearTable(year);
    if (!SelectRecoveringActivities(year)) break;
    if (SkipYear) {
      SkipYear = false;
      continue;
    }
    if (ByPercent) {
      CalcYearFlowByShare(year);
    } else {
      CalcYearFlowByArea(year);
    }
    SummarizeYearFlow(year);
    MergeYearResults(year);
  }
  Screen().SetMousePointer(platform::ui::vbDefault);
}

void EnsureResultsTable() {
  // The results table is named by a bare name: in the data directory, and
  // never in whatever folder the interpreter was left in.
  UseDataDirWorkspace();
  RunVmacCommand("&if ^ [exists " + FlowResultsTbl + " -info] &then; &type false; &else; &type true");
  // Only a table that is missing is defined: later runs merge into it.
  if (FirstMessage() != "false") return;
  RunWithInput({"define " + FlowResultsTbl, WsItemDefinition(), "Frequency 4 5 b; Year 4 5 i",
                "Sum-Area 8 18 f 3; Sum-Flow 8 18 f 2", "Unit 8 9 c; Comma 1 1 c; ; q"},
               "tables");
}

std::optional<std::string> FlowItemProblem(const std::string& field, const std::string& item, bool summarised) {
  std::vector<const char*> items(std::begin(work::kFlowItems), std::end(work::kFlowItems));
  if (summarised) items.insert(items.end(), std::begin(work::kFlowSummaryItems), std::end(work::kFlowSummaryItems));
  for (const char* own : items) {
    if (!SameName(item, own)) continue;
    return field + ": \"" + item + "\" is named like the item " + own +
           " that the Flowshift run makes in its work tables, so the run would take one for the other. Rename the "
           "item in " + UnclippedCover + ", or choose another field. Nothing was run.";
  }
  return std::nullopt;
}

bool TakeFlowWorkNames() {
  std::vector<std::string> names = {work::kFlowPulled, work::kFlowJoined};
  for (int yr = YearBegin; yr <= YearEnd; ++yr) {
    names.push_back(work::FlowYear(yr));
    names.push_back(work::FlowChange(yr));
  }
  return MakeWorkDatasets(DatasetKind::Table, names).has_value();
}

void PullActivityItems() {
  const std::string pull = Work(work::kFlowPulled);
  RunVmacCommand("workspace " + DataDir + "\\; &if [exists " + pull + " -info] &then; killinfo " + pull);
  RunVmacCommand("pullitems " + CurCover + ".pat " + pull + " Area " + CurCover + "-id area_WS " + ActYearItem + " " +
                 ClassItem + " " + WsItem);
  RunWithInput({"select " + pull, "reselect area < 0", "purge; y; q"}, "tables");
}

void JoinActivityEffects() {
  const std::string pull = Work(work::kFlowPulled), effects = Work(work::kFlowEffects);
  const std::string joined = Work(work::kFlowJoined);
  RunVmacCommand("workspace " + DataDir + "\\; &if [exists " + joined + " -info] &then; killinfo " + joined);
  RunVmacCommand("&if [exists " + pull + " -info] and [exists " + effects + " -info] &then; joinitem " + pull + " " +
                 effects + " " + joined + " " + ClassItem);
}

void CopyYearTable(int16_t& year) {
  const std::string table = Work(work::FlowYear(year));
  const std::string joined = Work(work::kFlowJoined);
  RunVmacCommand("&if [exists " + table + " -info] &then; killinfo " + table);
  RunVmacCommand("&if [exists " + joined + " -info] &then; copyinfo " + joined + " " + table +
                 "; &Else; &type Error: " + joined + " does not exist ");
}

bool SelectRecoveringActivities(int16_t year) {
  const std::string yr = Digits(year);
  RunWithInput({"select " + Work(work::FlowYear(year)), "calc yr_rec = " + yr + " - hyd_rec",
                "reselect " + ActYearItem + " lt yr_rec or " + ActYearItem + " gt " + yr, "purge; y; ",
                "&sv junk = [show number total]", "q"},
               "tables");
  const std::string answer = GetVariable("junk");
  std::optional<int64_t> count = WholeCount(answer);
  if (!count) {
    Screen().SetMousePointer(platform::ui::vbDefault);
    MsgBox("The number of activities recovering in " + yr + " could not be read (the interpreter answered \"" +
               answer + "\"). The calculation stops.",
           platform::ui::vbOKOnly + platform::ui::vbExclamation, kProgramTitle);
    return false;
  }
  if (*count == 0) SkipYear = true;
  return true;
}

namespace {

// The lines both calculations queue; they differ in the output width of
// area_m2 and in the weight of the change.
void CalcYearFlow(int16_t year, bool byShare) {
  const std::string yr = Digits(year);
  const std::string table = Work(work::FlowYear(year));
  RunWithInput({"select " + table, "additem " + table + " flow 8 9 f 4", "additem " + table + " years 4 5 i",
                byShare ? "additem " + table + " area_m2 8 20 f 4" : "additem " + table + " area_m2 8 9 f 4",
                "calc area_m2 = area", "calc area = area_m2 * 0.0000003861021989",
                "calc years = " + yr + " - " + ActYearItem, "calc flow = 1.0 - ( years / hyd_rec ) ",
                byShare ? "calc flow = flow * area_m2 / area_WS" : "calc flow = flow * area",
                "calc flow = flow * d_flow; q"},
               "tables");
}

}  // namespace

void CalcYearFlowByArea(int16_t year) { CalcYearFlow(year, false); }

void CalcYearFlowByShare(int16_t year) { CalcYearFlow(year, true); }

void SummarizeYearFlow(int16_t year) {
  const std::string yr = Digits(year);
  const std::string out = Work(work::FlowChange(year));
  RunVmacCommand("workspace " + DataDir + "\\; ");
  RunVmacCommand("&if [exists " + out + " -info] &then; killinfo " + out);
  RunWithInput({"select " + Work(work::FlowYear(year)), "&sv .junk = [show number total]",
                "&if %.junk% gt 0 &then; statistics " + WsItem + " " + out + " ; sum area; sum flow; end; select " + out,
                "additem " + out + " year 4 5 i frequency  ; additem " + out + " unit 8 9 c; additem " + out +
                    " comma 1 1 c",
                "calc year = " + yr, ByPercent ? "calc unit = 'pct'; q" : "calc unit = 'cfs/mi2'; q"},
               "tables");
}

void MergeYearResults(int16_t year) {
  RunWithInput({"VASK", "SELECT " + platform::rt::UCase(Work(work::FlowChange(year))),
                "MERGE INTO " + platform::rt::UCase(FlowResultsTbl) + " ON " + WsItem + ",YEAR U", "Q STOP"},
               "info");
}

namespace {

// The values given since the activity-effect table was made (the
// program-wide EffectsGiven).
std::map<std::string, std::array<std::string, 2>>& GivenEffects() { return EffectsGiven; }

}  // namespace

void NoteEffectValue(const std::string& type, int column, const std::string& text, bool percent) {
  if (column != 1 && column != 2) return;
  if (GivenEffects().empty()) {
    EffectsGivenItem = ClassItem;
    EffectsGivenByPercent = percent;
  }
  GivenEffects()[platform::rt::Trim(type)][static_cast<std::size_t>(column - 1)] = text;
}

std::string GivenEffectValue(const std::string& type, int column) {
  if (column != 1 && column != 2) return {};
  auto found = GivenEffects().find(platform::rt::Trim(type));
  return found == GivenEffects().end() ? std::string() : found->second[static_cast<std::size_t>(column - 1)];
}

void MakeActivityTable(const std::string& table, const std::string& out, const std::string& item, bool percent) {
  // A table made anew (another watershed clipped) keeps the values given
  // for an activity type it still holds, when they were given for the same
  // activity field and kind of change; the others go with the old table.
  std::map<std::string, std::array<std::string, 2>> kept;
  if (EffectsGivenItem == item && EffectsGivenByPercent == percent) kept.swap(GivenEffects());
  GivenEffects().clear();
  RunVmacCommand("&if [exists " + out + " -INFO] &then; killinfo " + out);
  RunVmacCommand("Statistics " + table + " " + out + " " + item + "; Sum area; End");
  RunVmacCommand("Additem " + out + " " + out + " d_flow 4 8 f 2");
  RunVmacCommand("Additem " + out + " " + out + " hyd_rec 4 4 f 1");
  RunVmacCommand("Additem " + out + " " + out + " yr_rec 4 6 f 1");
  if (kept.empty()) return;
  for (const EffectRow& row :
       ParseEffectListing(RunListing("&fullscreen &nopaging; list " + out + " " + item + " d_flow hyd_rec"))) {
    const auto given = kept.find(platform::rt::Trim(row.type));
    const vmacnames::Literal type = vmacnames::QuotedLiteral("Activity type", row.type);
    if (given == kept.end() || type.why) continue;
    std::vector<std::string> lines = {"Select " + out, "reselect " + item + " = " + type.text};
    for (int column : {1, 2}) {
      const std::string& text = given->second[static_cast<std::size_t>(column - 1)];
      const std::optional<double> number = platform::rt::ReadTypedNumber(text);
      if (!number) continue;
      lines.push_back(std::string(column == 1 ? "calc d_flow = " : "calc hyd_rec = ") +
                      platform::rt::FormatNumber(*number));
    }
    lines.push_back("q");
    const int32_t severity = RunWithInput(lines, "tables");
    if (severity != 0 && severity != 1) continue;
    for (int column : {1, 2}) {
      const std::string& text = given->second[static_cast<std::size_t>(column - 1)];
      if (!text.empty()) NoteEffectValue(row.type, column, text, percent);
    }
  }
}

namespace {

// The values of the class item in a listing of the table manager: every
// record line ("     3  clear cut") gives the text after its record number.
std::vector<std::string> ListedValues(const std::vector<std::string>& lines) {
  std::vector<std::string> values;
  for (const std::string& line : lines) {
    const std::string text = platform::rt::Trim(line);
    const std::size_t digits = text.find_first_not_of("0123456789");
    if (text.empty() || digits == 0) continue;                       // the heading
    if (digits == std::string::npos) {
      values.emplace_back();  // a blank value
    } else if (text[digits] == ' ') {
      values.push_back(platform::rt::Trim(text.substr(digits)));
    }
  }
  return values;
}

// An activity type as a message names it: a blank one as "the blank type", a long
// one cut (at a character) with "...".
std::string TypeName(const std::string& type) {
  constexpr std::size_t kLongest = 32;
  if (type.empty()) return "the blank type";
  if (type.size() <= kLongest) return type;
  std::size_t cut = kLongest;
  while (cut > 0 && (static_cast<unsigned char>(type[cut]) & 0xC0) == 0x80) --cut;
  return type.substr(0, cut) + "...";
}

// The first few types by name, then how many more: the box stays short
// however many types there are.
std::string NamedTypes(const std::vector<std::string>& types) {
  constexpr std::size_t kNamed = 5;
  std::vector<std::string> names;
  for (std::size_t i = 0; i < types.size() && i < kNamed; ++i) names.push_back(TypeName(types[i]));
  std::string text = platform::rt::Join(names, ", ");
  if (types.size() > kNamed) text += " and " + std::to_string(types.size() - kNamed) + " more";
  return text;
}

}  // namespace

bool RecoveryPeriodsAreSet() {
  // The activity types the run will meet: those of the clipped activities,
  // whatever clip the effect table was made from.
  DispatchPtr typeList = NewStringList();
  if (auto why = GetUnique(DataDir + "\\" + CurCover + " -poly " + ClassItem, typeList)) {
    MsgBox(*why, platform::ui::vbOKOnly + platform::ui::vbExclamation, kProgramTitle);
    return false;
  }
  const std::vector<std::string> types = ListItems(typeList);
  // The types whose effect row has a recovery period above 0.
  RunWithInput({"select " + DataDir + "\\" + Work(work::kFlowEffects), "reselect hyd_rec > 0", "&sv junk = [show number select]",
                "list " + ClassItem, "q"},
               "tables");
  const std::vector<std::string> set = ListedValues(ListItems(VaskMsgList));
  const std::string answer = GetVariable("junk");
  std::string text;
  if (!WholeCount(answer)) {
    text = "The activity-effect table " + Work(work::kFlowEffects) + " could not be read. Choose the type of calculation on page 1 "
           "and enter the changes in flow and years to hydrologic recovery.";
  } else {
    std::vector<std::string> missing;
    for (const std::string& type : types) {
      const std::string value = platform::rt::Trim(type);
      if (std::find(set.begin(), set.end(), value) == set.end()) missing.push_back(value);
    }
    if (missing.empty()) return true;
    text = "Every activity type needs years to hydrologic recovery above 0. " + std::to_string(missing.size()) +
           (missing.size() == 1 ? " activity type has" : " activity types have") + " none (" +
           NamedTypes(missing) + "): enter them in the activity-effect table on page 1.";
  }
  MsgBox(text, platform::ui::vbOKOnly + platform::ui::vbExclamation, kProgramTitle);
  return false;
}

bool BuildAccumTable() {
  // The tables are named by bare names: in the data directory, whatever
  // folder the interpreter was left in (the export dialog makes the folder
  // typed into it the workspace).
  if (!UseDataDirWorkspace()) {
    MsgBox("No data directory is chosen: the cumulative table cannot be built.", platform::ui::vbOKOnly,
           kProgramTitle);
    return false;
  }
  RunVmacCommand("&if [exists " + FlowAccumTbl + " -INFO] &then; &sv junk = true; &else; &sv junk = false");
  if (GetVariable("junk") == "true" &&
      MsgBox("The table " + FlowAccumTbl + " exists already. Replace it with the cumulative changes in flow of " +
                 FlowResultsTbl + "?",
             platform::ui::vbYesNo + platform::ui::vbQuestion, kProgramTitle) != platform::ui::vbYes) {
    return false;
  }
  std::vector<std::string> yearTables;
  for (int yr = YearBegin; yr <= YearEnd; ++yr) yearTables.push_back(work::FlowAccumulated(yr));
  if (!MakeWorkDatasets(DatasetKind::Table, yearTables)) return false;
  RunVmacCommand("&if [exists " + FlowAccumTbl + " -INFO] &then; killinfo " + FlowAccumTbl);
  RunWithInput({"define " + FlowAccumTbl, WsItemDefinition(), "frequency 4 5 b", "sum-sum-flow 8 18 f 2",
                "year 4 5 i", "unit 8 9 c ; comma 1 1 c; ; q"},
               "tables");

  const int first = YearBegin;
  const int last = YearEnd;
  std::vector<int> made;  // the years whose work table was made
  for (int yr = first; yr <= last; ++yr) {
    const std::string table = Work(work::FlowAccumulated(yr));
    RunVmacCommand("&if [EXISTS " + table + " -info] &THEN; killinfo " + table);
    // "junk" becomes true in this run only when the year's table is made.
    RunVmacCommand("&sv junk = false");
    RunWithInput({"select " + FlowResultsTbl, "reselect year = " + Digits(yr),
                  "&if [show number select] > 0 &then; statistics " + WsItem + " " + table + "; sum sum-flow; end; ",
                  "&if [exists " + table + " -INFO] &then; &do;sel " + table + "; additem " + table +
                      " year 4 5 i; additem " + table + " unit 8 9 c; additem " + table + " comma 1 1 c;  calc year = " +
                      Digits(yr) + "; &sv junk = true; &end",
                  "q"},
                 "tables");
    if (GetVariable("junk") != "true") continue;
    made.push_back(yr);
    RunWithInput({"sel " + table, ByPercent ? "calc unit = 'pct';  q" : "calc unit = 'cfs/mi2';  q"}, "tables");
  }
  // A year without rows has no table to merge.
  for (int yr : made) {
    RunWithInput({"VASK", "SELECT " + platform::rt::UCase(Work(work::FlowAccumulated(yr))),
                  "MERGE INTO " + platform::rt::UCase(FlowAccumTbl) + " ON " + WsItem + ",YEAR U", "Q STOP"},
                 "INFO");
  }
  return true;
}

EffectHints HintsFor(int16_t flowPercentile) {
  struct Level {
    int16_t percentile;
    const char* level;
    const char* percent;
    const char* rate;
    const char* recovery;
  };
  static constexpr Level kLevels[] = {
      {1, "low", "59", "0.005", "5 to 20 years"},
      {50, "median", "22", "0.02", ""},
      {99, "high", "12", "0.19", "1/3 to 1/2 of rotation age"},
  };
  for (const Level& l : kLevels) {
    if (l.percentile != flowPercentile) continue;
    EffectHints hints;
    hints.median = std::string("The median values for ") + l.level + " flow from the paired watershed studies are " +
                   l.percent + "% and " + l.rate + "cfs/mi2.";
    if (*l.recovery != '\0') {
      hints.recovery = std::string("Estimated hydrologic recovery period for ") + l.level + " flow is " + l.recovery;
    }
    return hints;
  }
  return {};
}

namespace {

std::vector<std::string> SpaceSeparatedWords(const std::string& text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

}  // namespace

std::vector<EffectRow> ParseEffectListing(const std::vector<std::string>& lines) {
  std::vector<EffectRow> rows;
  for (const std::string& line : lines) {
    std::string text = platform::rt::Trim(line);
    std::vector<std::string> words = SpaceSeparatedWords(text);
    // A record line starts with its record number; the heading does not.
    if (words.size() < 3 || !AllDigits(words[0])) continue;
    EffectRow row;
    row.recovery = words[words.size() - 1];
    row.change = words[words.size() - 2];
    // The class value is what stands between the record number and the two
    // values, blanks inside it kept.
    std::size_t from = words[0].size();
    std::size_t to = text.rfind(row.change, text.size() - row.recovery.size() - 1);
    row.type = platform::rt::Trim(text.substr(from, to - from));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::string> CommaFields(const std::string& line, int count, char separator) {
  std::vector<std::string> fields;
  std::string rest = line;
  for (int j = 0; j < count; ++j) {
    std::size_t at = rest.find(separator);
    if (at == std::string::npos) {
      fields.push_back(rest);
      rest.clear();
    } else {
      fields.push_back(rest.substr(0, at));
      rest = rest.substr(at + 1);
    }
  }
  return fields;
}

}  // namespace tributa
