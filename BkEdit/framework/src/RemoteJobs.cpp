/*
 * Submits command lists to a geoprocessing server as remote jobs and manages the stored server
 * connections. SubmitRemoteJob drives the path: it wraps commands in locks when given and rewrites
 * drive paths to network paths through the vask object. It then finds the selected connection,
 * optionally asks for an execution time, loads the connection into a new job object, submits it
 * and appends a line to the job log. Each connection's settings sit in their own section, where
 * "-99" stands for a value not stored, and the combo and removal helpers work on the
 * comma-separated server list.
 */
#include "bkedit/framework/RemoteJobs.h"

#include "bkedit/framework/DataLocks.h"
#include "bkedit/framework/Registry.h"
#include "bkedit/framework/Runners.h"
#include "bkedit/framework/Texts.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "platform/com/Call.h"
#include "platform/files/Paths.h"
#include "platform/host/RemoteJobs.h"
#include "platform/rt/Error.h"
#include "platform/rt/Settings.h"
#include "platform/ui/Ui.h"

namespace bkedit {

namespace {

using platform::com::Call;
using platform::com::Variant;
using platform::ui::ComboBox;
using platform::ui::MsgBox;
using platform::ui::vbExclamation;
using platform::ui::vbInformation;
using platform::ui::vbMsgBoxSetForeground;

// Connection Main, for instance, is read from section VaskServer-Main.
std::string ServerSection(const std::string& name) { return "VaskServer-" + name; }

std::string ServerSetting(const std::string& section, std::string_view name, std::string_view fallback) {
  return GetToolSetting(GetProcessKey(), section, name, fallback);
}

// The server string service's texts of the server's error codes; their
// numbers mean other things in the main string service.
namespace server_errors {
// The server's error codes and their two texts (ServerTextId{}: no second text).
struct ErrorTexts {
  int32_t code;
  ServerTextId first;
  ServerTextId second;
};
// ShowServerError looks codes up here; ServerTextId{} as the second text keeps the message to one
// line.
constexpr ErrorTexts kErrors[] = {
    {-9, server_texts::kServerTheGeoprocessingServerWasNot, server_texts::kServerCheckTheServerNameOf},
    {-10, server_texts::kServerTheGeoprocessingServerInstanceIs, server_texts::kServerCheckTheServerInstanceOf},
    {-12, server_texts::kServerTheServerRefusedTheUser, server_texts::kServerCheckTheUserLoginAnd},
    {-13, server_texts::kServerTheServerRefusedThePassword, server_texts::kServerEnterThePasswordOfThe},
    {-15, server_texts::kServerTheServerDoesNotRun, server_texts::kServerTheConnectionMustNameA},
    {-65, server_texts::kServerTheConnectionNamesNoGeoprocessing, ServerTextId{}},
    {-100, server_texts::kServerTheJobCouldNotBe, server_texts::kServerCheckThatTheJobFolder},
    {-101, server_texts::kServerTheServersJobQueueIs, server_texts::kServerTryAgainLater},
    {-102, server_texts::kServerTheJobHoldsNoCommands, server_texts::kServerNothingWasSubmitted},
    {-140, server_texts::kServerTheServerCannotReachA, server_texts::kServerDatasetsOfARemoteJob},
    {-230, server_texts::kServerTheExecutionTimeIsNot, server_texts::kServerGiveTheTimeAsMonth},
    {-231, server_texts::kServerTheExecutionTimeHasPassed, server_texts::kServerGiveATimeInThe},
    {-1100, server_texts::kServerTheConnectionToTheServer, server_texts::kServerTheJobMayNotHave},
    {-1102, server_texts::kServerTheServerDidNotAnswer, server_texts::kServerTryAgainLaterOrChoose},
};
}  // namespace server_errors

constexpr std::string_view kShellFolders =
    "\\HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

}  // namespace

// Month/day/year with a 12-hour clock: hour 0 shows as 12 AM and hour 13 as 1 PM, with minutes and
// seconds always two digits.
std::string GeneralDate(std::time_t time) {
  std::tm local{};
  localtime_r(&time, &local);
  const int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
  char text[64];
  std::snprintf(text, sizeof text, "%d/%d/%d %d:%02d:%02d %s", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900, hour, local.tm_min, local.tm_sec, local.tm_hour < 12 ? "AM" : "PM");
  return text;
}

bool ConvertCommandsToUnc(const platform::com::Ptr<platform::com::IDispatch>& vask, TextList& commands) {
  for (auto& command : commands) {
    for (size_t at; (at = command.find(":\\")) != std::string::npos;) {
      if (at == 0) break;  // no drive letter before it
      const char drive = command[at - 1];
      // The command asks the vask object for the drive's network path under .uncpath, and call 11
      // then reads that name back.
      SendCommand(vask, std::string("&s .uncpath [show convertdrive2unc ") + drive + ":\\]");
      const std::string answer = Call(vask, 11, {".uncpath"}).ToString();
      // Only a network path may take the drive's place; an empty answer or
      // "undefined variable" would corrupt the job.
      if (answer.rfind("\\\\", 0) != 0 || answer.find(":\\") != std::string::npos) {
        MsgBox(ServerText(server_texts::kServerUnableToSendRequestTo) + "\r\n" +
                   ServerText(server_texts::kServerMakeSureThatYourLocal),
               vbExclamation + vbMsgBoxSetForeground, ServerText(server_texts::kBenchkitWarning));
        // Commands already rewritten stay rewritten in the caller's list.
        return false;
      }
      // D:\data with the answer \\srv\share gives \\srv\share\data: the drive letter goes, and a
      // backslash is added only when the answer lacks one and text follows.
      std::string tail = command.substr(at + 2);
      if (!answer.empty() && answer.back() != '\\' && !tail.empty()) tail = "\\" + tail;
      command = command.substr(0, at - 1) + answer + tail;
    }
  }
  return true;
}

bool LoadServerConnection(const std::string& name, const platform::com::Ptr<platform::com::IDispatch>& job) {
  const auto section = ServerSection(name);
  const auto server = ServerSetting(section, "Server Name", "-99");
  // Only a missing server name fails; a missing instance or login is put as "-99".
  if (server == "-99") return false;
  auto put = [&](std::string_view member, const std::string& value) { platform::com::PutProperty(job, member, value); };
  put("ServerName", server);
  put("ServerInstance", ServerSetting(section, "Server Instance", "-99"));
  put("ServerType", "VASK");
  put("UserLogin", ServerSetting(section, "User Login", "-99"));
  // No stored password is an empty one; a stored one that cannot be read
  // raises (the caller refuses the job) rather than becoming "".
  const auto stored = ServerSetting(section, "Password", "-99");
  put("Password", stored == "-99" ? std::string() : PasswordFromNetForm(stored));
  return true;
}

void ShowServerError(int32_t code) {
  const server_errors::ErrorTexts* known = nullptr;
  // The last matching entry wins, and an unknown code leaves known null.
  for (const auto& entry : server_errors::kErrors) {
    if (entry.code == code) known = &entry;
  }
  std::string message;
  if (known) {
    message = ServerText(known->first);
    if (known->second.IsText()) message += "\r\n" + ServerText(known->second);
  } else {
    // An unlisted code: the one general message, with the code so that it
    // can be looked up.
    message = ServerText(server_texts::kServerTheGeoprocessingServerCouldNot) + "\r\nError code: " + std::to_string(code);
  }
  MsgBox(message, vbExclamation + vbMsgBoxSetForeground, "Geoprocessing server error");
}

std::filesystem::path ServerJobLogFile() {
  // The file the setting names (docs/settings.md), else the documents folder's.
  if (auto file = platform::rt::ReadSetting("VARNELL_JOB_LOG")) return *file;
  // The documents folder is the Personal value under the shell folders key; "0" or empty means
  // there is none.
  auto folder = GetRegistryValue(kShellFolders, "Personal", "0");
  if (folder == "0" || folder.empty()) {
    // No documents folder: the user's home folder, never a relative file.
    const char* home = std::getenv("HOME");
    // An unset or empty HOME gives the root folder.
    return std::filesystem::path(home && *home ? home : "/") / "VaskServerJobs.bnk";
  }
  if (folder.back() != '\\') folder += '\\';
  // A backslash is added when missing, and the joined path is converted to native form.
  return platform::files::ToNative(folder + "VaskServerJobs.bnk");
}

void LogServerJob(int32_t requestId, const std::string& caption, const std::string& connection,
                  std::string& executionTime) {
  // An empty time is filled with the current time, in the caller's string too, so that time is
  // what gets logged.
  if (executionTime.empty()) executionTime = GeneralDate(std::time(nullptr));
  std::string title = caption;
  // Commas become spaces because each log line holds comma-separated fields: id, title, time,
  // queued state, connection.
  for (auto& c : title) {
    if (c == ',') c = ' ';
  }
  // The job's state as its spool file names it. The documents folder is the
  // user's to share: a link in the log's place is not followed.
  platform::host::AppendToJobLog(ServerJobLogFile(), std::to_string(requestId) + "," + title + "," + executionTime +
                                                         "," + std::string(platform::host::kQueuedJobState) + "," +
                                                         connection + "\r\n");
}

// A new converter is made for each call, and any error it raises passes to the caller.
std::string PasswordFromNetForm(const std::string& stored) {
  return platform::host::PasswordConverter().Net2Mem(stored);
}

std::string PasswordToNetForm(const std::string& password) {
  return platform::host::PasswordConverter().Mem2Net(password);
}

// Returns 0 only after the server accepts the job and 2 otherwise. requestId is reset to 0 first,
// so it holds an id only after success. Every return of 2 except a cancelled schedule follows a
// message.
int32_t SubmitRemoteJob(const platform::com::Ptr<platform::com::IDispatch>& vask, TextList commands,
                        const std::optional<TextList>& locks, std::string& caption, const std::string& commandWord,
                        RemoteCaller caller) {
  auto& state = Runner();
  state.requestId = 0;
  // Locks are wrapped in first, so the lock commands pass through the drive rewrite too.
  if (locks) commands = WrapCommandsWithLocks(commands, *locks);
  if (!ConvertCommandsToUnc(vask, commands)) return 2;

  const auto processKey = GetProcessKey();
  std::string connection = GetToolSetting(processKey, kSectionServer, kSelectedServer, "-99");
  if (connection == "-99") {
    // Only the wording differs by caller.
    const char* first = caller == RemoteCaller::TablesRunner
                            ? "Error locating selected Geoprocessing server connection information."
                            : "Error locating the selected Geoprocessing server connection information.";
    MsgBox(std::string(first) + "\r\nSelect a server from the Remote Processing dialog and try again.",
           vbExclamation, GetString(texts::kBenchkitWarning));
    return 2;
  }
  std::string executionTime;
  // Scheduling is on unless it is stored as something other than "1". The dialog may change the
  // connection, and an empty time after Show counts as a cancel.
  if (GetToolSetting(processKey, kSectionServer, kScheduleJobs, "1") == "1") {
    auto dialog = platform::host::MakeJobScheduleDialog();
    platform::com::PutProperty(dialog, "VaskServerConnection", connection);
    Call(dialog, "Show");
    executionTime = Call(dialog, "ExecutionTime").ToString();
    connection = Call(dialog, "VaskServerConnection").ToString();
    if (executionTime.empty()) return 2;
  }
  auto job = platform::host::MakeGeoprocessingJob();
  bool loaded = false;
  try {
    loaded = LoadServerConnection(connection, job);
  } catch (const platform::rt::RuntimeError& error) {
    // There is no dialog here for the password: say where it is kept and
    // what reads it, so that the key file can be put back or the value stored
    // again (docs/host.md, "Server passwords").
    MsgBox(error.description() + "\r\nNothing was submitted. The password of the Geoprocessing server connection '" +
               connection + "' is kept encrypted in the value \"Password\" of the settings section \"" +
               ServerSection(connection) + "\" of this process, and is read with the key file " +
               platform::host::PasswordConverter::DefaultKeyFile().string() +
               ": put back the key file it was stored with, or store the password again with this one.",
           vbExclamation, GetString(texts::kBenchkitWarning));
    return 2;
  }
  if (!loaded) {
    MsgBox("The Geoprocessing server connection '" + connection +
               "' has no server name.\r\nSelect a server from the Remote Processing dialog and try again.",
           vbExclamation, GetString(texts::kBenchkitWarning));
    return 2;
  }
  auto list = NewMessageList();
  for (const auto& line : commands) AddMessage(list, line);
  // Time and request go by reference; request carries the new id back and is read only when code
  // is 0.
  Variant time(executionTime);
  Variant request(int32_t{0});
  const int32_t code = Call(job, platform::host::kJobSubmit,
                            {"Benchkit Job - " + caption, Variant::Ref(time), Variant(list), Variant::Ref(request)})
                           .ToLong();
  // Any nonzero code is shown through ShowServerError, and the job is then not logged.
  if (code != 0) {
    ShowServerError(code);
    return 2;
  }
  state.requestId = request.ToLong();
  // An empty caption falls back to commandWord except for the wizard runner, and the caller's
  // caption keeps this change.
  if (caller != RemoteCaller::WizardRunner && caption.empty()) caption = commandWord;
  for (auto& c : caption) {
    if (c == ',') c = ' ';
  }
  LogServerJob(state.requestId, caption, connection, executionTime);
  return 0;
}

void ShowRemoteJobConfirmation(int32_t requestId) {
  // Say what really happened: the job is a file in the spool folder, and
  // nothing here takes it from there.
  const auto file = platform::host::JobSpoolFolder() / (std::to_string(requestId) + ".job");
  // The path shown is the spool folder plus the request id and .job.
  MsgBox("Your job (request ID# " + std::to_string(requestId) + ") is queued: it was written to the spool file " +
             file.string() + ".\r\n" +
             "Nothing on this computer runs queued jobs: the job runs only if a geoprocessing server takes it "
             "from the spool folder, and no status or results of it are reported here.",
         vbInformation, "Remote Processing");
}

// A blank list leaves the combo empty, and each comma-separated field becomes an item, empty ones
// included. An empty select picks item 0, and a name not in the list sets no index.
void FillServerCombo(ComboBox& combo, const std::string& select) {
  combo.Clear();
  const auto list = GetToolSetting(GetProcessKey(), kSectionServer, kServerList, "");
  if (list.find_first_not_of(' ') == std::string::npos) return;
  size_t from = 0;
  for (;;) {
    const auto at = list.find(',', from);
    combo.AddItem(list.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  if (select.empty()) {
    combo.SetListIndex(0);
    return;
  }
  for (int i = 0; i < combo.ListCount(); ++i) {
    if (combo.List(i) == select) {
      combo.SetListIndex(i);
      return;
    }
  }
}

void RemoveServerConnection(const std::string& name) {
  const auto processKey = GetProcessKey();
  // The connection's section key is deleted, and the list is rewritten whether or not that key
  // existed.
  DeleteRegistryKey(std::string(kSettingsRoot) + processKey + "\\" + ServerSection(name));
  const auto list = GetToolSetting(processKey, kSectionServer, kServerList, "");
  std::string kept;
  size_t from = 0;
  for (;;) {
    const auto at = list.find(',', from);
    const auto entry = list.substr(from, at == std::string::npos ? std::string::npos : at - from);
    // Drops every entry equal to the name and every empty entry: removing B from A,B,,C saves A,C.
    if (entry != name && !entry.empty()) kept += (kept.empty() ? "" : ",") + entry;
    if (at == std::string::npos) break;
    from = at + 1;
  }
  SaveToolSetting(processKey, kSectionServer, kServerList, kept);
}

}  // namespace bkedit
