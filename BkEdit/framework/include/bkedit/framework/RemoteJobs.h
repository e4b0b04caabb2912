#pragma once
// The remote branch of the runners: a run becomes one job for a
// geoprocessing server, submitted through the host's job object and logged in
// "VaskServerJobs.bnk" in the user's documents folder.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/Ptr.h"

namespace platform::ui {
class ComboBox;
}

namespace bkedit {

using TextList = std::vector<std::string>;

enum class RemoteCaller { GridRunner, TablesRunner, WizardRunner };

// Wraps the commands in the lock lines, converts drive paths to network
// paths, asks for the schedule and submits. 0 when the job was submitted
// (the request number is in Runner().requestId), 2 when not. The grid and
// tables runners' empty caption becomes the command word; commas of the
// caption become blanks.
int32_t SubmitRemoteJob(const platform::com::Ptr<platform::com::IDispatch>& vask, TextList commands,
                        const std::optional<TextList>& locks, std::string& caption, const std::string& commandWord,
                        RemoteCaller caller);
void ShowRemoteJobConfirmation(int32_t requestId);

// Replaces every "X:\" of the commands by the drive's network path, asked of
// the interpreter. False (with a message) when a drive has none.
bool ConvertCommandsToUnc(const platform::com::Ptr<platform::com::IDispatch>& vask, TextList& commands);
// Sets the connection's values on the job object; false when the connection
// has no "Server Name".
bool LoadServerConnection(const std::string& name, const platform::com::Ptr<platform::com::IDispatch>& job);
void ShowServerError(int32_t code);
// Appends the job's line to the job log; an empty execution time becomes now.
void LogServerJob(int32_t requestId, const std::string& caption, const std::string& connection,
                  std::string& executionTime);
// The job log file: VARNELL_JOB_LOG when set, else "VaskServerJobs.bnk" in
// the documents folder ("Personal" of the Shell Folders key), else in the
// home folder.
std::filesystem::path ServerJobLogFile();

// The password to and from the form kept in the registry's "Password".
std::string PasswordFromNetForm(const std::string& stored);
std::string PasswordToNetForm(const std::string& password);

void FillServerCombo(platform::ui::ComboBox& combo, const std::string& select = {});
void RemoveServerConnection(const std::string& name);

// The platform's general date form of a time.
std::string GeneralDate(std::time_t time);

}  // namespace bkedit
