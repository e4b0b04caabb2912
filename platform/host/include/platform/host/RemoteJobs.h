#pragma once
// The host's remote geoprocessing objects: the job object a run is submitted
// through, the job-scheduling dialog and the password converter.
//
// A submitted job is written to the spool folder (VARNELL_JOB_SPOOL, else
// ~/.local/share/varnell/jobs) as "<request>.job" with the state "Queued"; no
// server runs it here. A request number whose job file is there already is
// skipped, so an earlier job is never replaced. The password reaches the job object in memory only and
// is never written to the spool.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Object.h"
#include "platform/ui/Ui.h"

namespace platform::host {

// Job object members by dispatch id.
enum GeoprocessingJobId : com::DispId {
  kJobServerName = 1,
  kJobServerInstance = 2,
  kJobUserLogin = 3,
  kJobPassword = 4,
  kJobServerType = 5,
  kJobSubmit = 8,
};
// The state of a job written to the spool, as its file and the job log
// (VaskServerJobs.bnk) name it: nothing here runs it, so it stays queued.
inline constexpr std::string_view kQueuedJobState = "Queued";
// Submit answers: 0 queued; -65 no server named in the connection.
inline constexpr int32_t kJobNoServer = -65;
inline constexpr int32_t kJobSpoolFailed = -100;

std::filesystem::path JobSpoolFolder();

// Appends text to a log kept in a folder others may reach (the documents
// folder): the file is made when missing, and a link planted in its place is
// refused rather than followed. False when the text was not written whole.
bool AppendToJobLog(const std::filesystem::path& file, std::string_view text);

class GeoprocessingJob : public com::Object {
 public:
  GeoprocessingJob();
  static const com::MemberTable& MemberList();
  // Writes the job to the spool folder; the request number comes back.
  int32_t Submit(const std::string& jobName, const std::string& executionTime,
                 const std::vector<std::string>& commands, int32_t& requestId);

  std::string serverName, serverInstance, userLogin, serverType;

 private:
  std::string password_;
};
com::Ptr<com::IDispatch> MakeGeoprocessingJob();

// The scheduling dialog: Show lets the user choose a time (empty: cancelled)
// and a server connection.
class frmScheduleJob : public ui::Form {
 public:
  frmScheduleJob();
  ui::Label lblExecutionTime{this, "lblExecutionTime"};
  ui::TextBox txtExecutionTime{this, "txtExecutionTime"};
  ui::Label lblConnection{this, "lblConnection"};
  ui::TextBox txtConnection{this, "txtConnection"};
  ui::CommandButton cmdOK{this, "cmdOK"};
  ui::CommandButton cmdCancel{this, "cmdCancel"};
  bool accepted = false;
};

class JobScheduleDialog : public com::Object {
 public:
  JobScheduleDialog();
  static const com::MemberTable& MemberList();
  void Show();
  std::string connection, executionTime;
};
com::Ptr<com::IDispatch> MakeJobScheduleDialog();

// Passwords in their storage form: encrypted with a key in a file only the
// user can read (VARNELL_KEYFILE, else ~/.config/varnell/server.key). Mem2Net
// gives the storage form; it makes the key file when there is none, and never
// replaces one. Net2Mem gives the password back ("" for an empty text, no
// password stored); it raises a RuntimeError naming the key file when the key
// file is missing or unusable, or when the text is no storage form of its key
// (stored with another key, or changed): a password is never guessed as "".
class PasswordConverter {
 public:
  static std::filesystem::path DefaultKeyFile();
  explicit PasswordConverter(std::filesystem::path keyFile = DefaultKeyFile());
  std::string Mem2Net(const std::string& password) const;
  std::string Net2Mem(const std::string& stored) const;

 private:
  std::filesystem::path keyFile_;
};

}  // namespace platform::host
