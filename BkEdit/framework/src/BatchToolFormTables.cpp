// The batch template's INFO table tools: their tables locked by kind, one
// table-manager script per row, and their rows saved and loaded.

#include "bkedit/framework/BatchToolForm.h"

#include <algorithm>
#include <set>

#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/Localization.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/Runners.h"
#include "bkedit/framework/Texts.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "platform/com/Creation.h"
#include "platform/host/LayoutMetrics.h"
#include "platform/host/ResourceImages.h"
#include "platform/host/StringService.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/strings/VaskStrings.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Dialogs.h"
#include "vmacnames/VmacNames.h"

namespace bkedit {

namespace ui = platform::ui;
using platform::rt::RuntimeError;

// Gathers the upper-cased names in every locked INFO-table column, then rewrites each lock line
// whose second word names one of those tables so the path points into the "info" folder beside it.
// If GetParentPath gives C:\\data and GetLeafName gives roads, "LOCKMANAGER C:\\data\\roads SET x"
// becomes "LOCKMANAGER C:\\data\\info\\roads SET x".
void BatchToolForm::LockTablesByKind(TextList& locks) {
  std::set<std::string> tables;
  // Bounded by both the grid's and the spec's column counts, so the loop never asks for a spec
  // column that does not exist.
  const int columns = std::min(ctlBatch1.colcount(), static_cast<int>(spec_.columns.size()));
  for (int number = 1; number <= columns; ++number) {
    const GridColumn column = ColumnAt(number);
    const BatchColumn& c = *ColumnRow(column);
    if (c.word != ColumnWord::InfoTable || c.lock == ColumnLock::None) continue;
    // Rows 1 to RowCount()-1, the same range SaveTablesRows takes for the whole grid.
    for (int row = 1; row < ctlBatch1.RowCount(); ++row) {
      const std::string table = platform::rt::Trim(ctlBatch1.GetCell(row, column));
      // Upper-cased so that the match against lock paths ignores case; the set drops duplicate
      // tables, and empty and "#" cells are skipped.
      if (!table.empty() && table != "#") tables.insert(platform::rt::UCase(table));
    }
  }
  // With no locked table the lock lines stay as BuildLockList made them.
  if (tables.empty()) return;
  for (std::string& line : locks) {
    // "LOCKMANAGER <path> SET <type>": a feature table's line names its
    // coverage, which no table cell holds as it is.
    const std::size_t first = line.find(' ');
    // The second space is searched only when a first was found; otherwise npos is carried on.
    const std::size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
    // A line with fewer than two spaces has no path word and is left unchanged.
    if (second == std::string::npos) continue;
    const std::string path = line.substr(first + 1, second - first - 1);
    if (!tables.count(platform::rt::UCase(path))) continue;
    const std::string folder = GetParentPath(path);
    const std::string place =
        folder + (folder.empty() || folder.back() == '\\' ? "" : "\\") + "info\\" + GetLeafName(path);
    // Keeps the text up to and including the first space and from the second space on, so only the
    // path word is replaced.
    line = line.substr(0, first + 1) + place + line.substr(second);
  }
}

// --- The INFO table tools: one table-manager script per row.

std::optional<std::vector<TextList>> BatchToolForm::RowsToRun(int firstRow, int lastRow) {
  // Every cell is trimmed, so comparisons with tablesDone_ and the required-column checks ignore
  // surrounding spaces.
  std::vector<TextList> rows;
  for (int row = firstRow; row <= lastRow; ++row) {
    TextList cells = ctlBatch1.GetRowValues(row);
    for (std::string& cell : cells) cell = platform::rt::Trim(cell);
    rows.push_back(std::move(cells));
  }
  return rows;
}

// The rows are not used here; the job already carries the workspaces and scripts.
int32_t BatchToolForm::RunTables(TablesJob& job, const std::vector<TextList>&) {
  return Routines().ExecuteTablesJob(job);
}

void BatchToolForm::RunTablesRows(int firstRow, int lastRow) {
  auto rows = RowsToRun(firstRow, lastRow);
  if (!rows) return;
  std::vector<int> gridRows;
  // gridRows[i] is the grid row of (*rows)[i], and both lists are kept in step whenever rows are
  // dropped.
  for (int row = firstRow; row <= lastRow; ++row) gridRows.push_back(row);
  // A row that already ran without an error and is unchanged since (say
  // after a later row failed and was mended) would add or define its table
  // a second time: it runs again only when the user says so.
  std::string done;
  // done collects the matching grid rows as text, e.g. " 3 5", for the question shown to the user.
  for (std::size_t i = 0; i < rows->size(); ++i) {
    auto it = tablesDone_.find(gridRows[i]);
    if (it != tablesDone_.end() && it->second == (*rows)[i]) done += " " + std::to_string(gridRows[i]);
  }
  bool skipped = false;
  if (!done.empty()) {
    ui::Screen().SetMousePointer(ui::vbDefault);
    const int answer =
        ui::MsgBox(Text(texts::kTheseRowsRanWithoutAnLabel) + done + "\r\n" + Text(texts::kRunThemAgainYesRuns),
                   ui::vbYesNoCancel + ui::vbQuestion + ui::vbMsgBoxSetForeground, Text(texts::kWarningTitle));
    // Cancel, or the form being unloaded while the dialog was open, ends the run.
    if (answer == ui::vbCancel || !IsLoaded()) return;
    // No drops the rows already done; skipped then changes how a failure is marked.
    if (answer == ui::vbNo) {
      std::vector<TextList> kept;
      std::vector<int> keptRows;
      for (std::size_t i = 0; i < rows->size(); ++i) {
        auto it = tablesDone_.find(gridRows[i]);
        if (it != tablesDone_.end() && it->second == (*rows)[i]) continue;
        kept.push_back((*rows)[i]);
        keptRows.push_back(gridRows[i]);
      }
      skipped = true;
      *rows = std::move(kept);
      gridRows = std::move(keptRows);
      // When every row was already done there is nothing left to run.
      if (rows->empty()) return;
    }
  }
  TablesJob job;
  for (std::size_t i = 0; i < rows->size(); ++i) {
    // A row without a script stops the whole run: it is selected and shown so it can be mended.
    auto script = TableRowScript((*rows)[i]);
    if (!IsLoaded()) return;
    if (!script) {
      ui::Screen().SetMousePointer(ui::vbDefault);
      int row = gridRows[i];
      ctlBatch1.SelectRow(row);
      ShowRow(ctlBatch1.GetRowValues(row), false);
      return;
    }
    job.workspaces.push_back(script->workspace);
    job.scripts.push_back(script->script);
  }
  // The table tools lock on every run, local or remote.
  if (!ctlBatch1.collocks().empty()) {
    // Starts from an empty list that BuildLockList fills; no lock list is built when the grid has
    // no lock columns.
    job.locks = TextList{};
    Routines().BuildLockList(ctlBatch1.Object(), *job.locks);
    LockTablesByKind(*job.locks);
  }
  // The messages object is created on the first run and reused afterwards.
  if (!messages_) messages_ = platform::com::CreateObject(platform::strings::kVaskStringsClassId.ToString());
  job.verb = spec_.verb;
  job.vask = &vask_;
  job.messages = messages_;
  job.title = Caption();
  job.showLogOnSuccess = spec_.showLogOnSuccess;
  // With rows left out the runner's row numbers are not the grid's: the
  // failed row is marked here.
  job.grid = skipped ? Ptr<IDispatch>() : ctlBatch1.Object();
  int32_t status = RunTables(job, *rows);
  ui::Screen().SetMousePointer(ui::vbDefault);
  if (!IsLoaded()) return;
  // The runner's succeeded rows are 1-based positions in the job: with grid rows 2 and 4 kept,
  // runner row 2 records grid row 4.
  for (int32_t row : Runner().succeededRows)
    if (row >= 1 && row <= static_cast<int32_t>(gridRows.size()))
      tablesDone_[gridRows[row - 1]] = (*rows)[row - 1];
  const int32_t failed = Runner().failedRow;
  // Only when rows were left out is the failed row highlighted here; otherwise the runner had the
  // grid and marked it itself.
  if (skipped && status == 2 && failed >= 1 && failed <= static_cast<int32_t>(gridRows.size()))
    ctlBatch1.HighLightRow(gridRows[failed - 1]);
  // Status 0 or 1 closes the form; 2 or more keeps it open.
  if (status < 2) ui::Unload(*this);
}

// In the batch view every row is saved, otherwise only the current row. Every row must pass the
// word checks, have all required columns filled and give a script before a file name is asked for.
void BatchToolForm::SaveTablesRows() {
  if (!batchView_) OnBeforeRowsRead();
  if (!IsLoaded()) return;
  const int first = batchView_ ? 1 : ctlBatch1.CurrentRow();
  const int last = batchView_ ? ctlBatch1.RowCount() - 1 : first;
  auto rows = RowsToRun(first, last);
  if (!rows || !CheckWords(first, last)) return;
  TextList workspaces, scripts;
  for (std::size_t i = 0; i < rows->size(); ++i) {
    bool complete = true;
    for (std::size_t k = 0; k < spec_.columns.size() && k < (*rows)[i].size(); ++k)
      complete = complete && !(spec_.columns[k].required && (*rows)[i][k].empty());
    auto script = complete ? TableRowScript((*rows)[i]) : std::nullopt;
    if (!IsLoaded()) return;
    if (!script) {
      // Nothing is saved while a row is incomplete or refused.
      int row = first + static_cast<int>(i);
      ctlBatch1.SelectRow(row);
      ShowRow(ctlBatch1.GetRowValues(row), false);
      if (!complete) Warn("Row " + std::to_string(row) + " is not complete: nothing was saved.");
      return;
    }
    workspaces.push_back(script->workspace);
    scripts.push_back(script->script);
  }
  std::string file = Routines().BrowseForFile(true, ScriptFileKind::Script);
  // An empty file name ends without saving anything.
  if (file.empty()) return;
  ScriptBlock block;
  block.file = file;
  block.toolname = ctlBatch1.toolname();
  block.title = Caption();
  block.arguments = std::move(workspaces);
  block.followUps = std::move(scripts);
  block.tablesMode = true;
  block.workspaceMode = true;
  Routines().SaveToScript(block);
}

// Each saved row line must have its own follow-up entry; lists of different lengths are refused
// before any row is placed.
void BatchToolForm::LoadFollowUpRows(const std::string& file) {
  TextList lines;
  std::optional<TextList> followUps;
  Routines().LoadSavedFollowUps(file, Caption(), lines, followUps);
  const std::string notFormat = Text(texts::kNotBenchkitFormat);
  if (lines.empty() || !followUps || followUps->size() != lines.size()) {
    Warn(notFormat);
    return;
  }
  // Validation starts at row 1 when the grid has two rows, otherwise at RowCount()-1, so rows
  // already in the grid are not checked again.
  const int start = ctlBatch1.RowCount() == 2 ? 1 : ctlBatch1.RowCount() - 1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto cells = CellsFromSavedRow(lines[i], (*followUps)[i]);
    if (!IsLoaded()) return;
    if (!cells) continue;  // a row without its input lines is passed over
    if (cells->empty()) {  // a row line not in the tool's format ends the load
      Warn(notFormat);
      break;
    }
    // If a row cannot be placed, loading stops without validating the rows already placed.
    if (!PlaceLoadedRow(*cells)) return;
  }
  ValidateAllRows(start);
}

// Every workspace needs the script at the same position; a workspace without one stops the load
// with the format warning.
void BatchToolForm::LoadTablesRows(const std::string& file) {
  if (!batchView_) OnBeforeRowsRead();
  if (!IsLoaded()) return;
  TextList workspaces;
  std::optional<TextList> scripts;
  Routines().LoadSavedTables(file, Caption(), workspaces, scripts);
  const std::string notFormat = Text(texts::kNotBenchkitFormat);
  if (workspaces.empty() || !scripts || scripts->empty()) {
    Warn(notFormat);
    return;
  }
  const int start = ctlBatch1.RowCount() == 2 ? 1 : ctlBatch1.RowCount() - 1;
  for (std::size_t i = 0; i < workspaces.size(); ++i) {
    // Workspaces beyond the last script give no cells, which ends the load; rows placed before
    // that are still validated.
    auto cells = i < scripts->size() ? CellsFromSavedRow(workspaces[i], (*scripts)[i]) : std::nullopt;
    if (!IsLoaded()) return;
    if (!cells) {
      Warn(notFormat);
      break;
    }
    if (!PlaceLoadedRow(*cells)) return;
  }
  ValidateAllRows(start);
}

}  // namespace bkedit
