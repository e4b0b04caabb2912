#pragma once
// The runners: they send a tool's rows to the interpreter, locally through the
// modal progress window, or as one remote job, and afterwards offer the run
// log. One run at a time; the state of the run is kept in RunnerState.
//
// Run status: 0 when every command succeeded, else the highest severity of
// the failed commands (2 for an interpreter that did not start). 2 also means
// that nothing ran (no processing mode, refused locks, refused remote job).
// A tool form closes when the result is below 2.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/Interfaces.h"
#include "platform/com/Ptr.h"

namespace bkedit {

using platform::com::IDispatch;
using platform::com::Ptr;
using TextList = std::vector<std::string>;

// The state of the current run, shared with the progress and message windows.
struct RunnerState {
  int32_t rowCount = 0;
  TextList arguments;               // grid runners: one argument string per row;
                                    // wizard runner: the commands
  std::string commandWord;
  std::optional<TextList> followUps;  // grid runners: one input line per row;
                                      // wizard runner: the pre-lines
  float step = 0;
  float percentComplete = 0;
  int32_t lastSeverity = 0;
  int32_t runStatus = 0;
  int32_t failedRow = 0;
  TextList runLog;
  std::vector<int32_t> succeededRows;  // the tables runner: the rows (from 1) that ran without an error
  Ptr<IDispatch> wizardMessages;    // the wizard run's message list
  int32_t requestId = 0;            // the last remote job's request number
};
RunnerState& Runner();

// The severity a failed command counts with: -1 (no interpreter) is an error.
int32_t EffectiveSeverity(int32_t severity);

// "Precision Single " or "Precision Double " and the derived precision word,
// from "PrecisionNew" and "PrecisionDerived" of this process's settings.
std::string GetPrecisionClause();

// The grid runners. ExecuteToolJob releases the data locks right after the
// precision line, ExecuteToolJobEx after the rows have run. An empty caption
// becomes the command word (also in the caller's variable).
int32_t ExecuteToolJob(const std::string& commandWord, Ptr<IDispatch> vask, Ptr<IDispatch> messages,
                       const TextList& arguments, const std::optional<TextList>& followUps,
                       std::string& caption, bool showSuccess, Ptr<IDispatch> grid,
                       const std::optional<TextList>& locks, int32_t refreshWord, int32_t refreshType);
int32_t ExecuteToolJobEx(const std::string& commandWord, Ptr<IDispatch> vask, Ptr<IDispatch> messages,
                         const TextList& arguments, const std::optional<TextList>& followUps,
                         std::string& caption, bool showSuccess, Ptr<IDispatch> grid,
                         const std::optional<TextList>& locks, int32_t refreshWord, int32_t refreshType);

// The INFO-table tools: per row make the workspace current, queue the row's
// table-manager script and start the table manager. Every row runs, whatever
// the rows before it did; with more than one row the log gives each row's
// outcome ("Row: n succeeded:" / "Row: n failed:") and its messages, and the
// runner state keeps the rows that succeeded and the last row of the worst
// severity. Result: the highest severity of the run (2 when nothing ran).
int32_t ExecuteTablesJob(const std::string& commandWord, Ptr<IDispatch> vask, Ptr<IDispatch> messages,
                         const TextList& workspaces, const std::optional<TextList>& scripts,
                         std::string& caption, bool showSuccess, Ptr<IDispatch> grid,
                         const std::optional<TextList>& locks);

// The wizards: complete commands, each after its ";"-separated pre-lines;
// the first error stops the run. Result: the highest severity of the run.
int32_t ExecuteWizardJob(Ptr<IDispatch> vask, const TextList& commands, const std::optional<TextList>& preLines,
                         std::string& caption, bool showSuccess, const std::optional<TextList>& locks,
                         int32_t refreshWord, int32_t refreshType);

// What a run tells the host application afterwards: the datasets to refresh in
// its catalog, and the output folder. Without a running host application
// (RunnerHost unset) nothing is told.
struct RunnerHost {
  // Refreshes the catalog object of the path and type code; false when the
  // catalog has no such object.
  std::function<bool(const std::string& path, int32_t typeCode)> RefreshCatalogObject;
  // Receives the remembered output folder.
  std::function<void(const std::string& folder)> SetWorkspace;
};
RunnerHost& CurrentRunnerHost();

// Refreshes, for each argument string, the dataset named by its word at the
// refresh word's position (from 1); errors end the refresh quietly.
void RefreshCatalog(const TextList& arguments, int32_t refreshWord, int32_t refreshType);
// Hands the remembered output folder to the host application; errors ignored.
void SyncHostWorkspace();

// Sends a line through Command; the messages go to the list when there is one.
int32_t SendCommand(const Ptr<IDispatch>& vask, const std::string& line, const Ptr<IDispatch>& messages = {});
void PushLine(const Ptr<IDispatch>& vask, const std::string& line);
// The items of a message list, and a new empty one.
TextList MessageItems(const Ptr<IDispatch>& messages, int32_t limit = -1);
void ClearMessages(const Ptr<IDispatch>& messages);
void AddMessage(const Ptr<IDispatch>& messages, const std::string& text);
Ptr<IDispatch> NewMessageList();

}  // namespace bkedit
