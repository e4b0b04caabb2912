#pragma once
// The routines the batch tool form template calls in the rest of the tool
// library and in the host: the runners, the error exit, script blocks, data
// locks, the field and cell checks, the coverage readers and the host's
// dataset browser and name filter.
//
// Each is one slot of BatchToolRoutines. A slot holds the library's routine;
// a routine this version of the library does not have yet raises run-time
// error 438 naming it (NotYetAvailable), which the forms' error exits report.
// Tests and hosts may replace slots (ScopedBatchToolRoutines).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bkedit/framework/Codes.h"
#include "platform/batchgrid/GridColumn.h"
#include "platform/com/Ptr.h"
#include "platform/host/Collection.h"

namespace platform::ui {
class Form;
class TextBox;
}  // namespace platform::ui

namespace bkedit {

using platform::batchgrid::GridColumn;
using platform::com::IDispatch;
using platform::com::Ptr;
using TextList = std::vector<std::string>;

// What OK hands a runner: one command per argument string.
struct ToolJob {
  std::string verb;                   // sent before each argument string
  Ptr<IDispatch>* vask = nullptr;     // the form's interpreter; the runner may replace it
  Ptr<IDispatch> messages;            // the message list (VaskStrings)
  TextList arguments;                 // one per row
  std::optional<TextList> followUps;  // one per row, or none
  std::string title;                  // the form's caption
  bool showLogOnSuccess = false;
  Ptr<IDispatch> grid;                // the batch grid's automation face
  std::optional<TextList> locks;      // lock lines, or none
  int32_t refreshWord = 0;            // word of each argument string refreshed in the catalog
  int32_t refreshType = 0;            // its dataset type (platform/host/Names.h)
};

// What OK hands the table runner: per row a workspace and the table
// manager's answer script.
struct TablesJob {
  std::string verb;                   // "DEFINE", "Redefine", "Add from"
  Ptr<IDispatch>* vask = nullptr;
  Ptr<IDispatch> messages;
  TextList workspaces;                // one per row
  TextList scripts;                   // one per row
  std::string title;
  bool showLogOnSuccess = false;
  Ptr<IDispatch> grid;
  std::optional<TextList> locks;
};

// The runner that releases the data locks before the rows run
// (ExecuteToolJob), or after its progress window has closed (ExecuteToolJobEx),
// or the table runner (ExecuteTablesJob) of the INFO table tools.
enum class RunnerKind { ToolJob, ToolJobEx, TablesJob };

// A script block to save: the row lines begin with the tool name.
struct ScriptBlock {
  std::string file;
  std::string toolname;
  std::string title;
  TextList arguments;
  std::optional<TextList> followUps;
  bool tablesMode = false;
  bool workspaceMode = false;
  std::optional<TextList> relates;
};

struct BatchToolRoutines {
  // Runners: the run status (2 = nothing ran).
  std::function<int32_t(ToolJob&)> ExecuteToolJob;
  std::function<int32_t(ToolJob&)> ExecuteToolJobEx;
  std::function<int32_t(TablesJob&)> ExecuteTablesJob;
  // The common error exit of the forms (HandleToolError).
  std::function<void(platform::ui::Form& form, ToolErrorExit exit, ToolErrorKind kind)> HandleToolError;

  // Script files: the chosen path ("" when cancelled), a block written, and
  // the row lines of the blocks of a title read back.
  std::function<std::string(bool save, ScriptFileKind kind)> BrowseForFile;
  std::function<void(const ScriptBlock& block)> SaveToScript;
  std::function<TextList(const std::string& file, const std::string& title)> LoadSavedScript;
  // Tables blocks ("WORKSPACE <folder>", "TABLES", the script's lines): the
  // workspace lines and the scripts (each part followed by ";").
  std::function<void(const std::string& file, const std::string& title, TextList& workspaceLines,
                     std::optional<TextList>& scripts)>
      LoadSavedTables;
  // Blocks whose row lines are followed by their command's input lines: the
  // row lines and, per row, its input lines (each followed by ";").
  std::function<void(const std::string& file, const std::string& title, TextList& rowLines,
                     std::optional<TextList>& followUps)>
      LoadSavedFollowUps;

  // Lock lines from the grid's collocks, and their rewriting.
  std::function<void(const Ptr<IDispatch>& grid, TextList& locks)> BuildLockList;
  std::function<void(TextList& locks, const TextList& arguments, const std::string& search,
                     const std::string& replacement, int32_t word1, int32_t word2)>
      UpdateLockPaths;

  // Field checks (the box) and their twins on the grid's cells.
  std::function<bool(platform::ui::TextBox& box, RequiredKind kind, const std::string& oldText, CheckMode access,
                     long window)>
      ValidateInputDatasetBox;
  std::function<bool(std::string& text, RequiredKind kind, const Ptr<IDispatch>& grid, GridColumn column,
                     int32_t firstRow, int32_t lastRow, const std::string& oldText, CheckMode access, long window)>
      ValidateInputDatasetCells;
  // The output box check turns a Default mode into Strict in the caller's variable.
  std::function<bool(platform::ui::TextBox& box, const std::string& oldText, CheckMode& mode)>
      ValidateOutputCoverageBox;
  std::function<bool(std::string& text, const Ptr<IDispatch>& grid, GridColumn column, int32_t firstRow,
                     int32_t lastRow, const std::string& oldText, CheckMode mode)>
      ValidateOutputCoverageCells;
  std::function<bool(platform::ui::TextBox& box, const std::string& restore, ToleranceKind kind)>
      ValidateToleranceBox;
  std::function<bool(const std::string& text, const Ptr<IDispatch>& grid, GridColumn column, int32_t firstRow,
                     int32_t lastRow, const std::string& restore, ToleranceKind kind)>
      ValidateToleranceCells;
  // A bare name made a path in the remembered input or output folder.
  std::function<std::string(const std::string& name, RememberedFolder folder)> ResolveDefaultPath;

  // Coverage readers.
  std::function<double(const std::string& path, StoredTolerance tolerance)> GetCoverageTolerance;
  std::function<std::string(Ptr<IDispatch>& vask, const std::string& path)> GetDatasetUnits;
  std::function<bool(const Ptr<IDispatch>& vask, const std::string& path)> DescribeTopologyPolygonsIs1;
  // Feature class names of a coverage that hold the word, as the word and
  // the rest of the name ("annotation" gives "annotation.roads" ...).
  std::function<TextList(const std::string& path, const std::string& word)> GetCoverageFeatureClasses;

  // The host's dataset browser (open: the chosen names; save: the typed
  // name) and name filter (the names of the given catalog types).
  std::function<Ptr<platform::host::Collection>(const std::string& title, const std::string& types,
                                                bool multiple, long owner)>
      BrowseDatasets;
  std::function<std::string(const std::string& title, const std::string& types, long owner)> BrowseSaveDataset;
  std::function<Ptr<platform::host::Collection>(const Ptr<IDispatch>& names, const std::string& types)>
      FilterNames;
};

// The routines in use (the library's own unless replaced).
BatchToolRoutines& Routines();
// The library's own routines.
BatchToolRoutines LibraryRoutines();

// Raises run-time error 438: "<routine> is not part of this version of the
// tool library."
[[noreturn]] void NotYetAvailable(const char* routine);

// Replaces the routines for its lifetime, then puts the previous ones back.
class ScopedBatchToolRoutines {
 public:
  explicit ScopedBatchToolRoutines(BatchToolRoutines routines);
  ~ScopedBatchToolRoutines();
  ScopedBatchToolRoutines(const ScopedBatchToolRoutines&) = delete;
  ScopedBatchToolRoutines& operator=(const ScopedBatchToolRoutines&) = delete;

 private:
  BatchToolRoutines previous_;
};

}  // namespace bkedit
