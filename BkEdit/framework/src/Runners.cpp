/*
 * Runs tool commands through a command object, either as a remote job or locally. Remote mode
 * builds a command list, submits it and shows a confirmation. A local run follows a fixed order:
 * take the dataset locks, fill the shared Runner() state, send the precision clause, show a modal
 * processing window, release the locks, refresh the catalog, sync the host workspace, then show
 * the messages. ExecuteTablesJob runs its local rows one by one in this code, with no window. A
 * return of 2 also means nothing ran, either because the remote mode read -1 or because the user
 * refused to wait for a lock. The helpers at the end wrap the command object's dispatch calls and
 * the message lists.
 */
#include "bkedit/framework/Runners.h"

#include <algorithm>
#include <memory>

#include "bkedit/framework/DataLocks.h"
#include "bkedit/framework/RemoteJobs.h"
#include "bkedit/framework/RunMessages.h"
#include "bkedit/framework/Texts.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "bkedit/framework/frmProcessing.h"
#include "platform/com/Call.h"
#include "platform/com/Creation.h"
#include "platform/files/FileSystemObject.h"
#include "platform/host/LockService.h"
#include "platform/rt/Error.h"
#include "platform/strings/VaskStrings.h"

namespace bkedit {

namespace {

using platform::com::Call;
using platform::com::Variant;
namespace strings = platform::strings;


// Only the exact text "1" counts as remote; any other value is local.
bool RemoteModeSet() { return GetToolSetting(GetProcessKey(), kSectionServer, kProcessRemotely, "0") == "1"; }

// The lock service of a local run, when the run has a lock list.
struct RunLocks {
  // A reference to the caller's list, so the caller's list must outlive this object.
  const std::optional<TextList>& locks;
  std::unique_ptr<platform::host::DatasetLockService> service;

  explicit RunLocks(const std::optional<TextList>& l) : locks(l) {}
  // False when the user refused to wait for a lock.
  bool Acquire() {
    if (!locks) return true;
    service = std::make_unique<platform::host::DatasetLockService>();
    service->BeginOperation();
    // When a lock is refused, the operation is ended and the service dropped, so Release later
    // does nothing.
    if (AcquireDatasetLocks(*locks, *service)) return true;
    service->EndOperation();
    service.reset();
    return false;
  }
  // Resetting the service makes a second Release harmless. RunToolCommand calls it twice when it
  // releases early.
  void Release() {
    if (!service) return;
    ReleaseDatasetLocks(*locks, *service);
    service->EndOperation();
    service.reset();
  }
};

// Returns the 1-based n-th word, splitting on single blanks. For "a b c", n=2 gives "b" and n=4
// gives "". Two blanks in a row give an empty word, and an n below 1 gives "".
std::string WordAt(const std::string& text, int32_t n) {
  int32_t index = 1;
  size_t from = 0;
  for (;;) {
    const auto at = text.find(' ', from);
    if (index == n) return text.substr(from, at == std::string::npos ? std::string::npos : at - from);
    if (at == std::string::npos) return {};
    from = at + 1;
    ++index;
  }
}

void ShowRemoteConfirmation() {
  const auto& state = Runner();
  // Confirms only when remote mode is set and the job got a request number above 0.
  if (RemoteModeSet() && state.requestId > 0) ShowRemoteJobConfirmation(state.requestId);
}

int32_t RunToolCommand(bool releaseEarly, const std::string& commandWord, Ptr<IDispatch> vask, Ptr<IDispatch> messages,
                       const TextList& arguments, const std::optional<TextList>& followUps, std::string& caption,
                       bool showSuccess, Ptr<IDispatch> grid, const std::optional<TextList>& locks, int32_t refreshWord,
                       int32_t refreshType) {
  ClearMessages(messages);
  auto& state = Runner();
  const int32_t mode = GetProcessRemotely();
  // A mode of -1 runs nothing and reports 2.
  if (mode == -1) return 2;
  if (mode == 1) {
    // The precision clause comes first. After it, each argument gets a "word argument" line and,
    // when follow-ups are given, its follow-up or an empty line. So arguments ["x","y"] with
    // follow-ups ["f"] give [clause, "W x", "f", "W y", ""].
    TextList commands{GetPrecisionClause()};
    for (size_t i = 0; i < arguments.size(); ++i) {
      commands.push_back(commandWord + " " + arguments[i]);
      if (followUps) commands.push_back(i < followUps->size() ? (*followUps)[i] : std::string());
    }
    state.runStatus = SubmitRemoteJob(vask, commands, locks, caption, commandWord, RemoteCaller::GridRunner);
    // An empty caption becomes the command word. The caller sees this, because caption is passed
    // by reference.
    if (caption.empty()) caption = commandWord;
    ShowRemoteConfirmation();
    return state.runStatus;
  }

  state.failedRow = 1;
  state.runStatus = 0;
  state.runLog.clear();
  RunLocks runLocks(locks);
  // A refused lock returns 2 before any state or window is touched.
  if (!runLocks.Acquire()) return 2;

  platform::ui::FormRef<frmProcessing> window;
  // When locks are held through the run, the message appears before the precision clause is sent.
  // It is set again below either way.
  if (!releaseEarly) window->SetMessage(GetString(texts::kProcessingRequest));
  window->Varnellstring = messages;
  window->VaskObj = vask;
  state.rowCount = static_cast<int32_t>(arguments.size());
  if (state.rowCount > 1) window->SetShowProgressBar(true);
  state.arguments = arguments;
  state.commandWord = commandWord;
  // Progress step per row, such as 25 for 4 rows. Zero rows give 0, which avoids a division by
  // zero.
  state.step = state.rowCount > 0 ? 100.0f / static_cast<float>(state.rowCount) : 0.0f;
  state.percentComplete = 0;

  state.lastSeverity = SendCommand(vask, GetPrecisionClause(), messages);
  // An early release frees the locks right after the precision clause, before the window runs. The
  // Release after Show then does nothing.
  if (releaseEarly) runLocks.Release();
  window->SetMessage(GetString(texts::kProcessingRequest));
  state.followUps = followUps;
  window->Show(platform::ui::vbModal);
  runLocks.Release();

  // A refresh word of 0 skips the catalog refresh.
  if (refreshWord != 0) RefreshCatalog(arguments, refreshWord, refreshType);
  SyncHostWorkspace();
  if (window.IsLoaded()) platform::ui::Unload(*window);

  if (caption.empty()) caption = commandWord;
  if (!RemoteModeSet()) {
    // Messages are shown only when remote mode is not set. The failed row reaches the grid only
    // when a grid is given.
    ShowBatchMessages(caption, RunStatus{state.runStatus}, state.runLog, showSuccess, grid, grid ? state.failedRow : 0);
  }
  return state.runStatus;
}

}  // namespace

// One function-local state for the whole process, created on first use and shared by every run.
RunnerState& Runner() {
  static RunnerState state;
  return state;
}

RunnerHost& CurrentRunnerHost() {
  static RunnerHost host;
  return host;
}

// A severity of -1 counts as 2; every other value is kept as it is.
int32_t EffectiveSeverity(int32_t severity) { return severity == -1 ? 2 : severity; }

std::string GetPrecisionClause() {
  const auto key = GetProcessKey();
  // Any setting other than "Single" gives Double. The derived part is added only when it is one of
  // the four known words. For example, "Double" with "Lowest" gives "Precision Double Lowest", and
  // an unknown derived value leaves the trailing blank.
  std::string line = GetToolSetting(key, kSectionSettings, kPrecisionNew, "Single") == "Single"
                         ? "Precision Single "
                         : "Precision Double ";
  const auto derived = GetToolSetting(key, kSectionSettings, kPrecisionDerived, "Highest");
  if (derived == "Highest" || derived == "Lowest" || derived == "Single" || derived == "Double") line += derived;
  return line;
}

int32_t ExecuteToolJob(const std::string& commandWord, Ptr<IDispatch> vask, Ptr<IDispatch> messages,
                       const TextList& arguments, const std::optional<TextList>& followUps, std::string& caption,
                       bool showSuccess, Ptr<IDispatch> grid, const std::optional<TextList>& locks,
                       int32_t refreshWord, int32_t refreshType) {
  // Releases the locks early, right after the precision clause.
  return RunToolCommand(true, commandWord, std::move(vask), std::move(messages), arguments, followUps, caption,
                        showSuccess, std::move(grid), locks, refreshWord, refreshType);
}

int32_t ExecuteToolJobEx(const std::string& commandWord, Ptr<IDispatch> vask, Ptr<IDispatch> messages,
                         const TextList& arguments, const std::optional<TextList>& followUps, std::string& caption,
                         bool showSuccess, Ptr<IDispatch> grid, const std::optional<TextList>& locks,
                         int32_t refreshWord, int32_t refreshType) {
  // Keeps the locks until the processing window closes.
  return RunToolCommand(false, commandWord, std::move(vask), std::move(messages), arguments, followUps, caption,
                        showSuccess, std::move(grid), locks, refreshWord, refreshType);
}

int32_t ExecuteTablesJob(const std::string& commandWord, Ptr<IDispatch> vask, Ptr<IDispatch> messages,
                         const TextList& workspaces, const std::optional<TextList>& scripts, std::string& caption,
                         bool showSuccess, Ptr<IDispatch> grid, const std::optional<TextList>& locks) {
  const int32_t mode = GetProcessRemotely();
  if (mode == -1) return 2;
  platform::files::FileSystemObject fso;
  // A workspace counts as existing when it has an "info" subfolder.
  auto hasInfo = [&](const std::string& workspace) { return fso.FolderExists(workspace + "\\info"); };
  auto& state = Runner();
  state.succeededRows.clear();
  state.failedRow = 0;
  if (mode == 1) {
    TextList commands;
    for (size_t i = 0; i < workspaces.size(); ++i) {
      const auto& ws = workspaces[i];
      if (scripts) {
        // With scripts, a workspace without an info folder is created first. Without scripts, it
        // is created only when no folder or file has that name.
        if (!hasInfo(ws)) commands.push_back("CREATEWORKSPACE  " + ws);
        commands.push_back("Workspace  " + ws);
        commands.push_back("tables ");
        commands.push_back(i < scripts->size() ? (*scripts)[i] : std::string());
      } else {
        if (!fso.FolderExists(ws) && !fso.FileExists(ws)) commands.push_back("CREATEWORKSPACE  " + ws);
        commands.push_back("Workspace  " + ws);
        commands.push_back(commandWord + " " + ws);
      }
    }
    state.runStatus = SubmitRemoteJob(vask, commands, locks, caption, commandWord, RemoteCaller::TablesRunner);
    if (caption.empty()) caption = commandWord;
    ShowRemoteConfirmation();
    return state.runStatus;
  }

  ClearMessages(messages);
  RunLocks runLocks(locks);
  if (!runLocks.Acquire()) return 2;
  int32_t status = 0;
  int32_t stoppedRow = 0;
  // Row headings and blank separators are added only when there is more than one row.
  const bool several = workspaces.size() > 1;
  const Ptr<IDispatch> rowMessages = NewMessageList();
  for (size_t i = 0; i < workspaces.size(); ++i) {
    const auto& ws = workspaces[i];
    const int32_t row = static_cast<int32_t>(i) + 1;
    ClearMessages(rowMessages);
    int32_t severity = 0;
    if (scripts) {
      // A workspace is a folder with an "info" folder.
      if (!hasInfo(ws)) SendCommand(vask, "createworkspace " + ws, rowMessages);
      // A severity of 2 from the workspace command skips both the script and the tables command
      // for that row.
      severity = EffectiveSeverity(SendCommand(vask, "workspace " + ws, rowMessages));
      if (severity != 2) PushLine(vask, i < scripts->size() ? (*scripts)[i] : std::string());
    }
    if (severity != 2) severity = std::max(severity, EffectiveSeverity(SendCommand(vask, "tables ", rowMessages)));
    // The run keeps its worst severity; the failed row is the last row that had it.
    if (severity != 0 && severity >= status) stoppedRow = row;
    status = std::max(status, severity);
    if (severity == 0) state.succeededRows.push_back(row);
    if (several) AddMessage(messages, "Row: " + std::to_string(row) + (severity != 0 ? " failed:" : " succeeded:"));
    for (const auto& message : MessageItems(rowMessages)) AddMessage(messages, message);
    if (several) AddMessage(messages, "");
  }
  // Stays 0 when every row succeeded.
  state.failedRow = stoppedRow;
  state.lastSeverity = status;
  runLocks.Release();
  SyncHostWorkspace();
  if (caption.empty()) caption = commandWord;
  if (!RemoteModeSet()) ShowBatchMessagesEx(caption, RunStatus{status}, messages, showSuccess, grid, grid ? stoppedRow : 0);
  return status;
}

int32_t ExecuteWizardJob(Ptr<IDispatch> vask, const TextList& commands, const std::optional<TextList>& preLines,
                         std::string& caption, bool showSuccess, const std::optional<TextList>& locks,
                         int32_t refreshWord, int32_t refreshType) {
  const int32_t mode = GetProcessRemotely();
  if (mode == -1) return 2;
  auto& state = Runner();
  if (mode == 1) {
    TextList lines{GetPrecisionClause()};
    for (size_t i = 0; i < commands.size(); ++i) {
      lines.push_back(commands[i]);
      // A pre-line follows its command only when it exists and is not empty.
      if (preLines && i < preLines->size() && !(*preLines)[i].empty()) lines.push_back((*preLines)[i]);
    }
    // Wizard jobs are submitted with an empty command word.
    state.runStatus = SubmitRemoteJob(vask, lines, locks, caption, std::string(), RemoteCaller::WizardRunner);
    ShowRemoteConfirmation();
    return state.runStatus;
  }

  state.wizardMessages = NewMessageList();
  RunLocks runLocks(locks);
  if (!runLocks.Acquire()) return 2;
  platform::ui::FormRef<frmProcessingWizard> window;
  window->Varnellstring = state.wizardMessages;
  window->VaskObj = vask;
  state.rowCount = static_cast<int32_t>(commands.size());
  if (state.rowCount > 1) window->SetShowProgressBar(true);
  state.arguments = commands;
  state.step = state.rowCount > 0 ? 100.0f / static_cast<float>(state.rowCount) : 0.0f;
  state.percentComplete = 0;
  state.runStatus = 0;
  state.lastSeverity = SendCommand(vask, GetPrecisionClause(), state.wizardMessages);
  window->SetMessage(GetString(texts::kProcessingRequest));
  state.followUps = preLines;
  window->Show(platform::ui::vbModal);
  runLocks.Release();
  if (refreshWord != 0) RefreshCatalog(commands, refreshWord, refreshType);
  SyncHostWorkspace();
  if (window.IsLoaded()) platform::ui::Unload(*window);
  // A wizard run passes no grid, so no row is ever highlighted.
  if (!RemoteModeSet()) ShowBatchMessagesEx(caption, RunStatus{state.runStatus}, state.wizardMessages, showSuccess, {}, 0);
  return state.runStatus;
}

void RefreshCatalog(const TextList& arguments, int32_t refreshWord, int32_t refreshType) {
  auto& host = CurrentRunnerHost();
  // Does nothing when the host has no refresh handler.
  if (!host.RefreshCatalogObject) return;
  try {
    for (const auto& args : arguments) {
      // Each argument line's refreshWord-th word is the path to refresh, and empty words are
      // skipped. The first error ends the rest of the loop.
      const auto path = WordAt(args, refreshWord);
      if (!path.empty()) host.RefreshCatalogObject(path, refreshType);
    }
  } catch (const platform::rt::Error&) {  // default: catalog
    // A catalog that fails ends the refresh quietly.
  }
}

void SyncHostWorkspace() {
  auto& host = CurrentRunnerHost();
  if (!host.SetWorkspace) return;
  try {
    // Points the host at the output path after each run.
    host.SetWorkspace(GetOutputPath());
  } catch (const platform::rt::Error&) {  // default: catalog
    // The host keeps its workspace; the run's output is in place all the same.
  }
}

int32_t SendCommand(const Ptr<IDispatch>& vask, const std::string& line, const Ptr<IDispatch>& messages) {
  // Calls dispatch member 13 with a copy of the line. The message list is added only when one is
  // given. The result, as a long, is the severity the runners read.
  if (messages) return Call(vask, 13, {ProcessingWindow::CopyText(line), Variant(messages)}).ToLong();
  return Call(vask, 13, {ProcessingWindow::CopyText(line)}).ToLong();
}

void PushLine(const Ptr<IDispatch>& vask, const std::string& line) {
  // Dispatch member 12 takes the line, and its result is not used.
  Call(vask, 12, {ProcessingWindow::CopyText(line)});
}

TextList MessageItems(const Ptr<IDispatch>& messages, int32_t limit) {
  TextList items;
  if (!messages) return items;
  int32_t count = Call(messages, strings::kDispIdCount).ToLong();
  // A negative limit means no cap. The count is read once, before the loop.
  if (limit >= 0) count = std::min(count, limit);
  for (int32_t i = 0; i < count; ++i) items.push_back(Call(messages, strings::kDispIdItem, {i}).ToString());
  return items;
}

void ClearMessages(const Ptr<IDispatch>& messages) {
  // A null list is left alone.
  if (messages) Call(messages, strings::kDispIdClear);
}

void AddMessage(const Ptr<IDispatch>& messages, const std::string& text) {
  Call(messages, strings::kDispIdAdd, {text});
}

Ptr<IDispatch> NewMessageList() {
  // A new, empty message list, handed out through its dispatch interface.
  return platform::com::AsDispatch(platform::com::Make<strings::VaskStrings>());
}

}  // namespace bkedit
