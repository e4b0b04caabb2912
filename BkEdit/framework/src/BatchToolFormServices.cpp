/*
 * Builds the table of routines that the batch tool form calls through Routines(), each entry a
 * lambda that forwards to a library function, sometimes adapting the arguments: grid and rows are
 * packed into a CellRange, a default check mode becomes strict, and absent feature classes become
 * an empty list. Routines() keeps one static table, built on its first call.
 * ScopedBatchToolRoutines puts another table in place for its lifetime and restores the previous
 * one when destroyed. NotYetAvailable throws a method-not-supported error that names a routine.
 */
#include "bkedit/framework/BatchToolFormServices.h"

#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/CoverageClasses.h"
#include "bkedit/framework/DataLocks.h"
#include "bkedit/framework/DatasetRequests.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/RunMessages.h"
#include "bkedit/framework/Runners.h"
#include "bkedit/framework/ScriptBlocks.h"
#include "bkedit/framework/Units.h"
#include "bkedit/framework/Validation.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "platform/host/DatasetBrowser.h"
#include "platform/rt/Error.h"

namespace bkedit {

// Never returns normally: it always throws a RuntimeError with kMethodNotSupported, the routine's
// name in the message and "BkEdit" as its source.
void NotYetAvailable(const char* routine) {
  throw platform::rt::RuntimeError(platform::rt::kMethodNotSupported,
                                   std::string(routine) + " is not part of this version of the tool library.",
                                   "BkEdit");
}

namespace {

// The names whose catalog type is one of the ";"-separated types.
Ptr<platform::host::Collection> KeepNamesOfTypes(const Ptr<IDispatch>& names, const std::string& types) {
  // A new collection is made up front, so the caller gets an empty collection, not null, when
  // nothing matches.
  auto kept = platform::host::MakeCollection();
  Ptr<platform::host::Collection> all;
  CollectInputItems(Variant(names), all);
  // When the names yield no collection at all, the empty result is returned.
  if (!all) return kept;
  for (const Variant& item : all->Items()) {
    Ptr<IDispatch> name = item.ObjectValue();
    // The types are tried in their listed order, and the first match adds the item and breaks out;
    // with types "A;B", an item of type A is added once and is never tested against B.
    for (const std::string& type : platform::rt::Split(types, ";")) {
      bool matches = false;
      try {
        matches = CatalogObjectMatchesType(name, type);
      } catch (const platform::rt::RuntimeError&) {  // default: not there
        // An item the catalog cannot test is not of that type.
      }
      // An item that no type matches, or whose test throws for every type, is left out.
      if (matches) {
        kept->Add(item);
        break;
      }
    }
  }
  return kept;
}

// Both runners take the same job fields in the same order, so releaseAfterRows only chooses which
// library runner is called.
int32_t ExecuteJob(ToolJob& job, bool releaseAfterRows) {
  auto runner = releaseAfterRows ? ExecuteToolJobEx : ExecuteToolJob;
  return runner(job.verb, *job.vask, job.messages, job.arguments, job.followUps, job.title, job.showLogOnSuccess,
                job.grid, job.locks, job.refreshWord, job.refreshType);
}

// The validators take one CellRange rather than loose grid, column and row arguments.
CellRange Cells(const Ptr<IDispatch>& grid, GridColumn column, int32_t firstRow, int32_t lastRow) {
  return CellRange{grid, column, firstRow, lastRow};
}

}  // namespace

BatchToolRoutines LibraryRoutines() {
  BatchToolRoutines r;
  r.ExecuteToolJob = [](ToolJob& job) { return ExecuteJob(job, false); };
  // Differs from the entry above only in passing releaseAfterRows as true.
  r.ExecuteToolJobEx = [](ToolJob& job) { return ExecuteJob(job, true); };
  r.ExecuteTablesJob = [](TablesJob& job) {
    return ExecuteTablesJob(job.verb, *job.vask, job.messages, job.workspaces, job.scripts, job.title,
                            job.showLogOnSuccess, job.grid, job.locks);
  };
  r.HandleToolError = [](platform::ui::Form& form, ToolErrorExit exit, ToolErrorKind kind) {
    HandleToolError(form, exit, kind);
  };
  r.BrowseForFile = [](bool save, ScriptFileKind kind) { return BrowseForFile(save, kind); };
  r.SaveToScript = [](const ScriptBlock& block) { SaveToScript(block); };
  r.LoadSavedScript = [](const std::string& file, const std::string& title) { return LoadSavedScript(file, title); };
  // This and LoadSavedFollowUps call the same LoadSavedScript overload; only the last flag
  // differs, true here and false for follow-ups.
  r.LoadSavedTables = [](const std::string& file, const std::string& title, TextList& rows,
                         std::optional<TextList>& scripts) { LoadSavedScript(file, title, rows, scripts, true, true); };
  r.LoadSavedFollowUps = [](const std::string& file, const std::string& title, TextList& rows,
                            std::optional<TextList>& followUps) {
    LoadSavedScript(file, title, rows, followUps, true, false);
  };
  r.BuildLockList = [](const Ptr<IDispatch>& grid, TextList& locks) { BuildLockList(grid, locks); };
  r.UpdateLockPaths = [](TextList& locks, const TextList& arguments, const std::string& search,
                         const std::string& replacement, int32_t word1, int32_t word2) {
    UpdateLockPaths(locks, arguments, search, replacement, word1, word2);
  };
  r.ValidateInputDatasetBox = [](platform::ui::TextBox& box, RequiredKind kind, const std::string& oldText,
                                 CheckMode access, long window) {
    return ValidateInputDatasetBox(box, kind, oldText, access, window);
  };
  r.ValidateInputDatasetCells = [](std::string& text, RequiredKind kind, const Ptr<IDispatch>& grid, GridColumn column,
                                   int32_t firstRow, int32_t lastRow, const std::string& oldText, CheckMode access,
                                   long window) {
    return ValidateInputDatasetCells(text, kind, Cells(grid, column, firstRow, lastRow), oldText, access, window);
  };
  r.ValidateOutputCoverageBox = [](platform::ui::TextBox& box, const std::string& oldText, CheckMode& mode) {
    // The mode is taken by reference, so after the call the caller sees Strict where it passed
    // Default.
    if (mode == CheckMode::Default) mode = CheckMode::Strict;
    return ValidateOutputCoverageBox(box, oldText, mode);
  };
  r.ValidateOutputCoverageCells = [](std::string& text, const Ptr<IDispatch>& grid, GridColumn column, int32_t firstRow,
                                     int32_t lastRow, const std::string& oldText, CheckMode mode) {
    return ValidateOutputCoverageCells(text, Cells(grid, column, firstRow, lastRow), oldText, mode);
  };
  r.ValidateToleranceBox = [](platform::ui::TextBox& box, const std::string& restore, ToleranceKind kind) {
    return ValidateToleranceBox(box, restore, kind);
  };
  r.ValidateToleranceCells = [](const std::string& text, const Ptr<IDispatch>& grid, GridColumn column,
                                int32_t firstRow, int32_t lastRow, const std::string& restore, ToleranceKind kind) {
    return ValidateToleranceCells(text, Cells(grid, column, firstRow, lastRow), restore, kind);
  };
  r.ResolveDefaultPath = [](const std::string& name, RememberedFolder folder) {
    return ResolveDefaultPath(name, folder);
  };
  r.GetCoverageTolerance = [](const std::string& path, StoredTolerance tolerance) {
    return GetCoverageTolerance(CoverageRef(path), tolerance);
  };
  r.GetDatasetUnits = [](Ptr<IDispatch>& vask, const std::string& path) { return GetDatasetUnits(vask, path); };
  r.DescribeTopologyPolygonsIs1 = [](const Ptr<IDispatch>& vask, const std::string& path) {
    return DescribeTopologyPolygonsIs1(vask, path);
  };
  r.GetCoverageFeatureClasses = [](const std::string& path, const std::string& word) {
    // A missing result is turned into an empty list, so callers never have to check for absence.
    return GetCoverageFeatureClasses(path, word).value_or(TextList{});
  };
  // The host's dataset browser, opened at the remembered input or output
  // folder (the current folder when none is kept) and showing the kinds the tool asks for, as this library tests them.
  r.BrowseDatasets = [](const std::string& title, const std::string& types, bool multiple,
                        long) -> Ptr<platform::host::Collection> {
    // The window handle is ignored, and the caller's multiple flag is passed through to the
    // browser.
    return platform::host::BrowseForDatasets({title, types, multiple, GetKeptInputPath(), CatalogObjectMatchesType});
  };
  r.BrowseSaveDataset = [](const std::string& title, const std::string& types, long) -> std::string {
    // The save browser is always single-choice and opens at the kept output path; the window
    // handle is ignored here too.
    return platform::host::BrowseForNewDataset({title, types, false, GetKeptOutputPath(), CatalogObjectMatchesType});
  };
  r.FilterNames = KeepNamesOfTypes;
  return r;
}

BatchToolRoutines& Routines() {
  // The table is built on the first call only; every later call returns the same object, so an
  // assignment through this reference changes what all callers see.
  static BatchToolRoutines routines = LibraryRoutines();
  return routines;
}

// previous_ copies the current table before it is replaced, and the destructor moves it back, so
// scopes that end in reverse order of creation restore each table in turn.
ScopedBatchToolRoutines::ScopedBatchToolRoutines(BatchToolRoutines routines) : previous_(Routines()) {
  Routines() = std::move(routines);
}

ScopedBatchToolRoutines::~ScopedBatchToolRoutines() { Routines() = std::move(previous_); }

}  // namespace bkedit
