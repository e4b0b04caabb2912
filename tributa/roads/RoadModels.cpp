/*
 * Helpers shared by the road-model pages: they close the wizard, describe the run, check the road
 * width, build table-manager command lines and read the interpreter's results back. Statistics are
 * written into work tables named through MakeWorkDataset, which is killed first when it already
 * exists. Results are then read either from two interpreter variables (ReadTotals) or by unloading
 * the table to a text file split with UnloadedValues (UnloadClassFile). Every step works on the
 * program-wide state (DataDir, CurCover, SumItem, RoadModel and the others), so the wizard must
 * have set these first. The name checks gather every dataset and item the run uses and compare a
 * chosen name against them.
 */
#include "roads/RoadModels.h"

#include <optional>

#include "platform/files/FileSystemObject.h"
#include "platform/files/TextFile.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "roads/ReadBack.h"
#include "roads/SPRE_frm.h"
#include "shell/DataFiles.h"
#include "shell/Gateway.h"
#include "shell/PageInput.h"
#include "shell/Globals.h"
#include "shell/Tell.h"
#include "shell/VaskCalls.h"
#include "shell/WorkNames.h"

namespace tributa {

using platform::rt::FormatNumber;
using platform::ui::Forms;

// Marks the run ended before any form goes. The erosion-suite menu is re-enabled and raised when
// it exists. The first road page is unloaded, and the calling model page is unloaded last.
void EndRoadWizard(platform::ui::Form& modelPage) {
  RoadRunEnded = true;
  try {
    platform::ui::Form& menu = Forms::GetByName("frmSplash_SP");
    menu.SetEnabled(true);
    menu.ZOrder();
  } catch (const platform::rt::RuntimeError&) {  // default: optional part
    // A build without the erosion-suite menu: the main menu stays.
  }
  if (Forms::IsLoaded<SPRE_frm>()) platform::ui::Unload(Forms::Get<SPRE_frm>());
  platform::ui::Unload(modelPage);
}

// A run without a watershed coverage reports the whole layer in place of WsName.
std::string RoadRunWatershed() { return WsCover.empty() ? std::string("none (the whole layer)") : WsName; }

// Example: CurCover "rds_ws", UnclippedCover "roads", WsName "Upper", WsCover "ws1" give "Road
// layer: rds_ws, copied from roads. Watershed: Upper (ws1)."; the "copied from" part appears only
// for a set UnclippedCover that differs from CurCover.
std::string RoadRunLine() {
  std::string line = "Road layer: " + CurCover;
  if (!UnclippedCover.empty() && UnclippedCover != CurCover) line += ", copied from " + UnclippedCover;
  line += ". Watershed: " + RoadRunWatershed();
  if (!WsCover.empty()) line += " (" + WsCover + ")";
  return line + ".";
}

void ShowRoadRunLine(platform::ui::Label& label) { label.SetCaption(RoadRunLine()); }

// Returns the user to the first road page when it is open; otherwise nothing happens.
void BackToRoadPage1() {
  if (platform::ui::Form* page = Forms::Find("SPRE_frm")) {
    page->SetEnabled(true);
    page->ZOrder();
  }
}

// Asks the interpreter for the items of "<DataDir>\<layerAndKind>" into a string list. A returned
// text reports damage and is told to the user, and the list comes back either way. A runtime error
// leaves the list empty.
std::vector<std::string> DataItems(const std::string& layerAndKind) {
  DispatchPtr items = NewStringList();
  std::optional<std::string> damaged;
  try {
    damaged = GetItem(DataDir + "\\" + layerAndKind, items);
  } catch (const platform::rt::RuntimeError&) {  // default: optional part
    // No interpreter: no items.
  }
  if (damaged) Tell(*damaged);
  return ListItems(items);
}

// Only a typed number above zero counts; the negated test also refuses a NaN. For example, "0"
// gives nothing and "2.5" gives 2.5.
std::optional<double> TypedRoadWidth(const std::string& text) {
  auto width = platform::rt::ReadTypedNumber(text);
  if (!width || !(*width > 0)) return std::nullopt;
  return width;
}

// Uses the same rules as TypedRoadWidth but names the reason: text that is no number, or a number
// not above zero.
std::optional<std::string> RoadWidthProblem(const std::string& text) {
  auto width = platform::rt::ReadTypedNumber(text);
  if (!width) return std::string("Please enter the road width in meters");
  if (!(*width > 0)) return "Please enter a road width of more than 0 meters: \"" + text + "\" is not used.";
  return std::nullopt;
}

bool TakeRoadWidth(const std::string& text) {
  if (auto why = RoadWidthProblem(text)) {
    platform::ui::MsgBox(*why, platform::ui::vbOKOnly, kProgramTitle);
    return false;
  }
  // RoadWidthProblem has just accepted this same text, so this second read cannot be empty.
  RoadWidth = *platform::rt::ReadTypedNumber(text);
  return true;
}

// junk2 and junk3 are deleted first, so values left from an earlier call are never read as this
// table's. `more` is placed straight before "quit", so it must be empty or end with a separator.
// The two texts come back unparsed.
TotalTexts ReadTotals(const std::string& table, const std::string& spField, const std::string& lengthField,
                      const std::string& more) {
  RunVmacCommand("&dv junk2 junk3");
  RunVmacCommand("tables; sel " + table + "; &sv junk2 = [show record 1 item " + spField +
                 "];&SV junk3 = [show record 1 item " + lengthField + "]; " + more + "quit; ");
  return {GetVariable("junk2"), GetVariable("junk3")};
}

// Builds table-manager lines that replace SumTable with statistics grouped by SumItem, summing
// length and spItem. The result is unloaded as "<SumTable>.txt" with the item columns sum-length
// and sum-<spItem>. Selecting the arcs is left out when the caller has selected them already.
std::vector<std::string> SummaryTableLines(const std::string& cover, const std::string& spItem, bool selectArcs) {
  std::vector<std::string> lines = {"&if [exists " + SumTable + " -info] &then; kill " + SumTable};
  if (selectArcs) lines.push_back("sel " + cover + ".aat");
  lines.push_back("statistics " + SumItem + " " + SumTable + "; sum length; sum " + spItem + "; end;");
  lines.push_back("sel " + SumTable);
  lines.push_back("unload " + SumTable + ".txt " + SumItem + " sum-length sum-" + spItem + " delimited init");
  return lines;
}

// Without a work-table name the totals stay empty, and the user has already been told. The
// statistics use no grouping item, so the table holds one record, which ReadTotals reads by item
// name.
TotalTexts SumArcTotals(const std::string& cover, const std::string& spItem) {
  const auto totals = MakeWorkDataset(DatasetKind::Table, work::kRoadTotals);
  if (!totals) return {};  // no totals, said
  const std::string& t = *totals;
  RunVmacCommand("&if [exists " + t + " -info] &then; killinfo " + t);
  RunVmacCommand("statistics " + cover + ".aat " + t + "; sum " + spItem + " ; sum length ; end;");
  return ReadTotals(t, "sum-" + spItem, "sum-length");
}

// The trimmed answer must equal ".TRUE."; any other answer, including an error message, counts as
// the item not existing.
bool ArcItemExists(const std::string& cover, const std::string& item) {
  const std::string answer = AssignAndRead("junk", "[iteminfo " + cover + " -line " + item + " -exists]");
  return platform::rt::StrComp(platform::rt::Trim(answer), ".TRUE.", true) == 0;
}


// Example: CurCover "rds", item "GRAD" and RoadLayerCount 2 give "rds.GRAD of road layer 2". An
// item of the same name from an earlier road layer is therefore not taken as made by this one.
std::string ArcItemKey(const std::string& item) {
  return CurCover + "." + item + " of road layer " + std::to_string(RoadLayerCount);
}

// Returns the listed items that already exist on CurCover. Those not noted as made this session
// are put to the user in one yes/no question, and No gives nothing. After that, every listed item
// is noted as made, whether it exists or not, so a later call does not ask again.
std::optional<std::vector<std::string>> ArcItemsToReplace(const std::vector<std::string>& items,
                                                          const std::string& purpose) {
  std::vector<std::string> held, foreign;
  for (const std::string& item : items) {
    if (!ArcItemExists(CurCover, item)) continue;
    held.push_back(item);
    if (!MadeInThisSession(DatasetKind::Item, ArcItemKey(item))) foreign.push_back(item);
  }
  if (!foreign.empty()) {
    const bool one = foreign.size() == 1;
    std::string names;
    // For example, {"A", "B"} becomes "A, B".
    for (std::size_t i = 0; i < foreign.size(); ++i) names += (i == 0 ? "" : ", ") + foreign[i];
    if (platform::ui::MsgBox("The layer " + CurCover + " has " + (one ? "an item " : "the items ") + names +
                                 " of its own, copied from the road layer. " + purpose + ": replace " +
                                 (one ? "it?" : "them?"),
                             platform::ui::vbYesNo + platform::ui::vbQuestion, kProgramTitle) != platform::ui::vbYes)
      return std::nullopt;
  }
  for (const std::string& item : items) NoteMadeDataset(DatasetKind::Item, ArcItemKey(item));
  return held;
}

// The same selection is applied twice. Arcs of positive length get sp / length (10 over 40 m gives
// 0.25), and zero-length arcs get kRoadNoData, so no division by zero happens. The asel before
// each pass restores the full set for the selection, and the last asel leaves every arc selected.
std::vector<std::string> PerMetreLines(const std::string& perMetre, const std::string& sp,
                                       const std::vector<std::string>& selection) {
  std::vector<std::string> lines = {"asel"};
  lines.insert(lines.end(), selection.begin(), selection.end());
  lines.push_back("resel length > 0");
  lines.push_back("calc " + perMetre + " = " + sp + " / length");
  lines.push_back("asel");
  lines.insert(lines.end(), selection.begin(), selection.end());
  lines.push_back("resel length = 0");
  lines.push_back("calc " + perMetre + " = " + kRoadNoData);
  lines.push_back("asel");
  return lines;
}

// For example, {"LENGTH", "SP"} gives FREQUENCY, SUM-LENGTH, SUM-SP, the items that the statistics
// command adds.
std::vector<std::string> StatisticsItems(const std::vector<std::string>& summed) {
  std::vector<std::string> items = {"FREQUENCY"};
  for (const std::string& item : summed) items.push_back("SUM-" + item);
  return items;
}

// The first made name that SameName matches yields the message; when none matches, nothing comes
// back.
std::optional<std::string> RoadItemProblem(const std::string& field, const std::string& item,
                                           const std::vector<std::string>& made) {
  for (const std::string& own : made) {
    if (!SameName(item, own)) continue;
    return field + ": \"" + item + "\" is named like the item " + own +
           " that this run makes beside it, so the run would take one for the other. Rename the item in " +
           UnclippedCover + ", or choose another field. Nothing was run.";
  }
  return std::nullopt;
}

std::optional<std::string> SummaryItemProblem(const std::string& sp) {
  // An empty SumItem means no summary field, so there is nothing for it to clash with.
  if (SumItem.empty()) return std::nullopt;
  return RoadItemProblem("Summary field", SumItem, StatisticsItems({"LENGTH", sp}));
}

// One dropitem line per item, in the order given; an empty list gives no lines.
std::vector<std::string> DropLines(const std::string& cover, const std::vector<std::string>& items) {
  std::vector<std::string> lines;
  for (const std::string& item : items) lines.push_back("dropitem " + cover + ".aat " + item);
  return lines;
}

bool MayReplaceSummaryTable(const std::string& table) {
  return MayReplaceDatasets(DatasetKind::Table, {table}, "This run writes its summary into it");
}

namespace {

// Has the table manager unload `item` (and more) of the selected table into
// "spclass.txt" and gives its lines; nothing when no file was written.
std::optional<std::vector<std::string>> UnloadClassFile(const std::string& table, const std::string& items) {
  // The old file is removed first so that lines from an earlier unload are never read as this
  // table's; when removing fails, nothing comes back.
  const std::string path = DataDir + "\\" + kClassFile;
  // An old file that may not go is not read for this table's lines.
  if (!RemoveOldDataFile(path)) return std::nullopt;
  try {
    platform::files::FileSystemObject fso;
    RunWithInput({"sel " + table, std::string("unload ") + kClassFile + " " + items + " delimited init", "q"},
                 "tables");
    // An unload that failed writes no file, so a missing file means no result.
    if (!fso.FileExists(path)) return std::nullopt;
    return platform::files::ReadLines(path);
  } catch (const platform::rt::RuntimeError&) {  // default: failure answer
    return std::nullopt;
  }
}

}  // namespace

// Arc length is summed per class value into a work table, and the class and sum-length columns are
// unloaded. Each line must give exactly two fields with a number second, otherwise the whole
// result is nothing, so a partial list never reaches the caller. Example: the line "3,1250.5"
// gives {"3", 1250.5}.
std::optional<std::vector<ClassLength>> ClassLengths(const std::string& cover, const std::string& classItem) {
  const auto table = MakeWorkDataset(DatasetKind::Table, work::kRoadClassLengths);
  if (!table) return std::nullopt;
  RunVmacCommand("&if [exists " + *table + " -info] &then; killinfo " + *table);
  RunVmacCommand("statistics " + cover + ".aat " + *table + " " + classItem + "; sum length; end;");
  auto lines = UnloadClassFile(*table, classItem + " sum-length");
  if (!lines) return std::nullopt;
  std::vector<ClassLength> classes;
  for (const std::string& line : *lines) {
    const std::vector<std::string> values = UnloadedValues(line);
    auto metres = values.size() == 2 ? platform::rt::ReadFileNumber(values[1]) : std::nullopt;
    if (!metres) return std::nullopt;
    classes.push_back({values[0], *metres});
  }
  return classes;
}

std::optional<std::vector<std::string>> TableValues(const std::string& table, const std::string& item) {
  auto lines = UnloadClassFile(table, item);
  if (!lines) return std::nullopt;
  std::vector<std::string> values;
  // Only the first field of each line is kept.
  for (const std::string& line : *lines) values.push_back(UnloadedValues(line)[0]);
  return values;
}

// Two numbers are compared as numbers, so "3" and "3.0" match. Other texts are compared after
// trimming on the right, so "paved " matches "paved" but " paved" does not.
bool SameClass(const std::string& a, const std::string& b) {
  auto x = platform::rt::ReadFileNumber(a);
  auto y = platform::rt::ReadFileNumber(b);
  if (x && y) return *x == *y;
  return platform::rt::RTrim(a) == platform::rt::RTrim(b);
}

// The total runs over all classes and the remainder over those without a rate. The first ten are
// named and the rest counted, so twelve give ten names and " and 2 more". Both lengths are rounded
// to two decimals.
std::string ClassesWithoutRateText(const std::string& classItem, const std::vector<ClassLength>& all,
                                   const std::vector<ClassLength>& without) {
  double total = 0;
  for (const ClassLength& c : all) total += c.metres;
  double left = 0;
  std::string names;
  constexpr std::size_t kNamed = 10;  // a box names no more; the rest are counted
  for (std::size_t i = 0; i < without.size(); ++i) {
    left += without[i].metres;
    if (i < kNamed) names += (i == 0 ? "\"" : ", \"") + without[i].value + "\"";
  }
  if (without.size() > kNamed) names += " and " + std::to_string(without.size() - kNamed) + " more";
  return "These classes of " + classItem + " have no rate: " + names + ". Their " +
         ShownNumber(platform::rt::Round(left, 2)) + " m of road (of " + ShownNumber(platform::rt::Round(total, 2)) +
         " m) get no sediment production in this run.";
}

void TellClassesWithoutRate(const std::string& classItem, const std::vector<ClassLength>& all,
                            const std::vector<ClassLength>& without) {
  // No box is shown when every class has a rate.
  if (without.empty()) return;
  platform::ui::MsgBox(ClassesWithoutRateText(classItem, all, without), platform::ui::vbOKOnly + platform::ui::vbExclamation,
                       kProgramTitle);
}

// Lists each dataset a name chosen for this run must not take, with the role that the message
// names. The clip work coverages join only with a watershed. Items follow RoadModel: length and
// gradient for PNW and SPRE_ENF, graded for SPRE_ENF only, class and rate for Variable, and the
// look-up table and its join item for Var_LUT.
std::vector<RunDataset> RoadRunDatasets(const std::string& roadCover, const std::string& copiedFrom) {
  std::vector<RunDataset> run = {{roadCover, "the road layer of this run"},
                                 {copiedFrom, "the road layer this run copied"},
                                 {WsCover, "the watershed coverage of this run"},
                                 {ElevGrid, "the elevation grid of this run"},
                                 {WorkDatasetName(DatasetKind::Layer, work::kShortenedRoads),
                                  "the work coverage of the road shortening"}};
  if (!WsCover.empty()) {
    run.push_back({WorkDatasetName(DatasetKind::Layer, work::kClipActivities), "a work coverage of the watershed clip"});
    run.push_back({WorkDatasetName(DatasetKind::Layer, work::kClipWatersheds), "a work coverage of the watershed clip"});
    run.push_back(
        {WorkDatasetName(DatasetKind::Layer, work::kClipEveryWatershed), "a work coverage of the watershed clip"});
  }
  for (const char* table : {work::kRoadTotals, work::kRoadClassSums, work::kRoadClassLengths})
    run.push_back({WorkDatasetName(DatasetKind::Table, table), "a work table of the road models", DatasetKind::Table});
  // The statistics table is named after the copied layer, so it joins only when a copy was made.
  if (!copiedFrom.empty())
    run.push_back({WorkDatasetName(DatasetKind::Table, work::RoadStatistics(copiedFrom)),
                   "a work table of the road models", DatasetKind::Table});
  const auto item = [&run](const std::string& name, const char* role) {
    run.push_back({name, role, DatasetKind::Item});
  };
  if (!SumItem.empty()) item(SumItem, "the summary field of this run");
  if (RoadModel == "PNW" || RoadModel == "SPRE_ENF") {
    item(LenItem, "the road length field of this run");
    item(GradItem, "the road gradient field of this run");
  }
  if (RoadModel == "SPRE_ENF") item(GradedItem, "the graded field of this run");
  if (RoadModel == "Variable") {
    item(ClassItem, "the rate class field of this run");
    item(RateItem, "the rate field of this run");
  }
  if (RoadModel == "Var_LUT") {
    run.push_back({LutTable, "the look-up table of this run", DatasetKind::Table});
    item(LutCoverItem, "the layer join field of this run");
  }
  for (RunDataset& own : OwnItems(roadCover)) run.push_back(std::move(own));
  return run;
}

std::optional<std::string> RoadNameProblem(const std::string& field, const std::string& name, DatasetKind kind,
                                           const std::string& roadCover, const std::string& copiedFrom) {
  // The run's datasets are checked first; a layer name is then also checked against each grid of
  // GridList.
  if (auto why = NameOfRunDataset(field, name, RoadRunDatasets(roadCover, copiedFrom), kind)) return why;
  if (kind != DatasetKind::Layer) return std::nullopt;
  std::vector<RunDataset> grids;
  for (const std::string& grid : ListItems(GridList)) grids.push_back({grid, "a grid of the data directory"});
  return NameOfRunDataset(field, name, grids);
}

void KillWorkTable(const std::string& table) {
  // Kills the table only when it exists, so a missing table raises no interpreter error.
  RunVmacCommand("&if [exists " + table + " -INFO] &then; killinfo " + table);
}

bool UseRoadDataWorkspace() {
  // Makes the data directory the workspace. When none is chosen, the user is sent back to step 1
  // and false comes back.
  if (UseDataDirWorkspace()) return true;
  platform::ui::MsgBox("Please choose the data directory first (step 1 of the road wizard).", platform::ui::vbOKOnly,
                       kProgramTitle);
  return false;
}

}  // namespace tributa
