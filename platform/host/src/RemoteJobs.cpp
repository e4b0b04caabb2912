/*
 * Spools geoprocessing jobs as numbered text files and keeps server passwords sealed under a key
 * file. GeoprocessingJob is a COM object whose property puts fill its server fields; its SubmitJob
 * method reads a command list, takes the next request number from NextRequestId and writes
 * "<id>.job" in JobSpoolFolder. JobScheduleDialog shows frmScheduleJob modally to edit an
 * execution time and a connection. PasswordConverter seals a password with libsodium's secretbox
 * under a key that KeyForStoring reads from the key file, or creates there when there is none.
 * Net2Mem opens it again with the key from ReadKey. Stored text is a prefix followed by the Base64
 * of nonce, MAC and ciphertext.
 */
#include "platform/host/RemoteJobs.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "platform/com/Call.h"
#include "platform/rt/Error.h"
#include "platform/rt/Fd.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Settings.h"
#include "platform/strings/VaskStrings.h"
#include "platform/workspace/WriteDoor.h"
#include "platform/workspace/Table.h"

namespace platform::host {

using com::Arguments;
using com::CallKind;
using com::Variant;

namespace {

std::filesystem::path HomeFolder() {
  const char* home = std::getenv("HOME");
  // An unset or empty HOME falls back to the system temp folder.
  return home && *home ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
}

// The next request number, kept in the spool folder under a file lock so that
// two processes never hand out the same number, nor one a job file holds. A
// link planted in its place is not followed: the write would land wherever it
// points.
int32_t NextRequestId(const std::filesystem::path& folder) {
  const auto file = folder / "last-request";
  const platform::rt::Fd fd(::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));  // writes: program state
  // 0 tells Submit that no number could be had.
  if (!fd) return 0;
  ::flock(fd.Get(), LOCK_EX);
  char buffer[32] = {};
  const auto n = ::pread(fd.Get(), buffer, sizeof buffer - 1, 0);  // bytes: under a lock
  // A missing, empty or unreadable counter counts as 0, so the first number is 1; a stored "41"
  // gives 42.
  int32_t id = n > 0 ? platform::rt::ReadWhole<int32_t>(buffer).value_or(0) : 0;
  ++id;
  // A number whose job file is there (the counter was lost, the file stayed)
  // is taken: that job is kept, and the new one goes on from it.
  auto taken = [&folder](int32_t number) {
    std::error_code error;
    const auto type = std::filesystem::symlink_status(folder / (std::to_string(number) + ".job"), error).type();
    // Anything under the name, even a dangling link, takes the number; an error while looking
    // gives none and leaves the number free.
    return type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::none;
  };
  while (taken(id)) ++id;
  const auto text = std::to_string(id);
  // Truncating before writing leaves only the new number in the file.
  bool written = ::ftruncate(fd.Get(), 0) == 0 &&
                 ::pwrite(fd.Get(), text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
  ::flock(fd.Get(), LOCK_UN);
  return written ? id : 0;
}

}  // namespace

std::filesystem::path JobSpoolFolder() {
  // VARNELL_JOB_SPOOL, when set, replaces the default folder under the home folder.
  if (auto folder = platform::rt::ReadSetting("VARNELL_JOB_SPOOL")) return *folder;
  return HomeFolder() / ".local" / "share" / "varnell" / "jobs";
}

bool AppendToJobLog(const std::filesystem::path& file, std::string_view text) {
  // Opened for appending, so each write lands at the file's end; a link in the file's place makes
  // the open fail.
  platform::rt::Fd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0666));  // writes: program state
  if (!fd) return false;
  bool written = true;
  while (written && !text.empty()) {
    const auto n = ::write(fd.Get(), text.data(), text.size());
    // A write interrupted by a signal is retried; a short write goes on with the rest, and a zero
    // or failed write ends the loop with false.
    if (n < 0 && errno == EINTR) continue;
    written = n > 0;
    if (written) text.remove_prefix(static_cast<size_t>(n));
  }
  // Close is done even after a failed write, and a failed close also gives false.
  return fd.Close() && written;
}

GeoprocessingJob::GeoprocessingJob() : Object("GeoprocessingJob", MemberList()) {}

const com::MemberTable& GeoprocessingJob::MemberList() {
  using enum CallKind;
  // Built once on first use and shared by every GeoprocessingJob; the server fields have only
  // PropertyPut entries, so COM callers can set them but not read them.
  static const com::MemberTable table = com::MemberTable::Of<GeoprocessingJob>({
      {kJobServerName, "ServerName", PropertyPut, 1, 0,
       [](GeoprocessingJob& self, Arguments& args) -> Variant {
         self.serverName = args.String(0);
         return {};
       }},
      {kJobServerInstance, "ServerInstance", PropertyPut, 1, 0,
       [](GeoprocessingJob& self, Arguments& args) -> Variant {
         self.serverInstance = args.String(0);
         return {};
       }},
      {kJobUserLogin, "UserLogin", PropertyPut, 1, 0,
       [](GeoprocessingJob& self, Arguments& args) -> Variant {
         self.userLogin = args.String(0);
         return {};
       }},
      {kJobPassword, "Password", PropertyPut, 1, 0,
       [](GeoprocessingJob& self, Arguments& args) -> Variant {
         self.password_ = args.String(0);
         return {};
       }},
      {kJobServerType, "ServerType", PropertyPut, 1, 0,
       [](GeoprocessingJob& self, Arguments& args) -> Variant {
         self.serverType = args.String(0);
         return {};
       }},
      {kJobSubmit, "SubmitJob", Method, 4, 0,
       [](GeoprocessingJob& self, Arguments& args) -> Variant {
         std::vector<std::string> commands;
         // When argument 2 holds an object, it is read as a collection through its Count and Item
         // dispatch IDs, asking items 0 to Count-1; with no object there are no commands.
         if (auto list = args.Object(2)) {
           const int32_t count = com::Call(list, platform::strings::kDispIdCount).ToLong();
           for (int32_t i = 0; i < count; ++i) {
             commands.push_back(com::Call(list, platform::strings::kDispIdItem, {i}).ToString());
           }
         }
         int32_t request = 0;
         const int32_t code = self.Submit(args.String(0), args.String(1), commands, request);
         // Argument 3 goes back to the caller holding the request number, which stays 0 on
         // failure.
         args.Set(3, request);
         return code;
       }},
  });
  return table;
}

int32_t GeoprocessingJob::Submit(const std::string& jobName, const std::string& executionTime,
                                 const std::vector<std::string>& commands, int32_t& requestId) {
  requestId = 0;
  // An empty server name, or "-99", stops before any file is written.
  if (serverName.empty() || serverName == "-99") return kJobNoServer;
  const auto folder = JobSpoolFolder();
  // Only a folder made here is closed to others: a folder the user named
  // keeps the mode it has.
  std::error_code error;
  // Errors creating the folder are not reported here; they show up as kJobSpoolFailed when the
  // counter or job file cannot be written.
  if (std::filesystem::create_directories(folder, error)) ::chmod(folder.c_str(), 0700);  // writes: program state
  const int32_t id = NextRequestId(folder);
  if (id <= 0) return kJobSpoolFailed;
  // Each field is one CRLF-ended line; an empty execution time is written as "now", and the
  // commands follow "Commands:", one per line.
  std::string out = "Request: " + std::to_string(id) + "\r\n" + "Name: " + jobName + "\r\n" + "Server: " + serverName +
                    "\r\n" + "Instance: " + serverInstance + "\r\n" + "Type: " + serverType + "\r\n" + "Login: " + userLogin +
                    "\r\n" + "Execution time: " + (executionTime.empty() ? "now" : executionTime) + "\r\n" +
                    "State: " + std::string(kQueuedJobState) + "\r\n" + "Commands:\r\n";
  for (const auto& command : commands) out += command + "\r\n";
  // Whole or not at all: whatever reads the spool never sees half a job.
  try {
    const auto job = folder / (std::to_string(id) + ".job");
    workspace::WriteDoor::TextFile(job, job.filename().string(), true).WriteText(out);
  } catch (const workspace::WorkspaceError&) {  // default: failure answer
    // requestId stays 0, so the caller gets no number for a job that was not written.
    return kJobSpoolFailed;
  }
  // The id is handed out only after the job file is written.
  requestId = id;
  return 0;
}

com::Ptr<com::IDispatch> MakeGeoprocessingJob() { return com::AsDispatch(com::Make<GeoprocessingJob>()); }

frmScheduleJob::frmScheduleJob() : Form("frmScheduleJob") {
  SetCaption("Schedule job");
  SetWidth(4800);
  SetHeight(1980);
  lblExecutionTime.SetCaption("Execution &time:");
  lblExecutionTime.Move(120, 150, 1440, 255);
  txtExecutionTime.Move(1620, 120, 2940, 315);
  lblConnection.SetCaption("&Connection:");
  lblConnection.Move(120, 570, 1440, 255);
  txtConnection.Move(1620, 540, 2940, 315);
  cmdOK.Move(2250, 1020, 1095, 375);
  cmdCancel.Move(3465, 1020, 1095, 375);
  cmdOK.SetCaption("OK");
  cmdOK.SetDefault(true);
  cmdCancel.SetCaption("Cancel");
  cmdCancel.SetCancel(true);
  // accepted tells JobScheduleDialog::Show which button hid the form.
  cmdOK.Click = [this] {
    accepted = true;
    Hide();
  };
  cmdCancel.Click = [this] {
    accepted = false;
    Hide();
  };
}
VARNELL_REGISTER_FORM(frmScheduleJob)

JobScheduleDialog::JobScheduleDialog() : Object("JobScheduleDialog", MemberList()) {}

const com::MemberTable& JobScheduleDialog::MemberList() {
  using enum CallKind;
  // Each of DISPIDs 1 and 2 has a get entry and a put entry under one name, 1 for the connection
  // and 2 for the time; DISPID 3 is the Show method.
  static const com::MemberTable table = com::MemberTable::Of<JobScheduleDialog>({
      {1, "VaskServerConnection", PropertyGet, 0, 0,
       [](JobScheduleDialog& self, Arguments&) -> Variant { return self.connection; }},
      {1, "VaskServerConnection", PropertyPut, 1, 0,
       [](JobScheduleDialog& self, Arguments& args) -> Variant {
         self.connection = args.String(0);
         return {};
       }},
      {2, "ExecutionTime", PropertyGet, 0, 0,
       [](JobScheduleDialog& self, Arguments&) -> Variant { return self.executionTime; }},
      {2, "ExecutionTime", PropertyPut, 1, 0,
       [](JobScheduleDialog& self, Arguments& args) -> Variant {
         self.executionTime = args.String(0);
         return {};
       }},
      {3, "Show", Method, 0, 0,
       [](JobScheduleDialog& self, Arguments&) -> Variant {
         self.Show();
         return {};
       }},
  });
  return table;
}

void JobScheduleDialog::Show() {
  ui::FormRef<frmScheduleJob> form;
  form->txtConnection.SetText(connection);
  form->txtExecutionTime.SetText(executionTime);
  form->Show(ui::vbModal);
  // On OK both texts are taken back; on Cancel the execution time is cleared and the connection
  // kept, so a caller reading ExecutionTime sees an empty time.
  if (form->accepted) {
    executionTime = form->txtExecutionTime.Text();
    connection = form->txtConnection.Text();
  } else {
    executionTime.clear();
  }
  ui::Unload(*form);
}

com::Ptr<com::IDispatch> MakeJobScheduleDialog() { return com::AsDispatch(com::Make<JobScheduleDialog>()); }

namespace {

constexpr const char* kStoragePrefix = "sb1:";

[[noreturn]] void KeyError(platform::rt::ErrorNumber number, const std::filesystem::path& file, const std::string& what) {
  throw platform::rt::RuntimeError(number, "The server password key file " + file.string() + " " + what,
                                   "PasswordConverter");
}

// Reads the key of an existing key file; a key file that others may read is refused.
std::vector<unsigned char> ReadKey(const std::filesystem::path& file) {
  // Sized to the secretbox key length; the file must hold at least that many bytes, and any bytes
  // past them are not read.
  std::vector<unsigned char> key(crypto_secretbox_KEYBYTES);
  struct stat info{};
  // A stat failure other than a missing file is reported as permission denied.
  if (::stat(file.c_str(), &info) != 0) {
    if (errno == ENOENT) KeyError(platform::rt::kFileNotFound, file, "is missing.");
    KeyError(platform::rt::kPermissionDenied, file, "cannot be read.");
  }
  // Any group or other permission bit, or an owner other than the current user, refuses the file:
  // mode 0600 passes, 0640 does not.
  if ((info.st_mode & 077) != 0 || info.st_uid != ::getuid())
    KeyError(platform::rt::kPermissionDenied, file, "may be read by others; it is not used.");
  std::ifstream in(file, std::ios::binary);  // bytes: binary
  in.read(reinterpret_cast<char*>(key.data()), static_cast<std::streamsize>(key.size()));
  // A file shorter than the key, e.g. 10 bytes, fails here.
  if (!in.is_open() || in.gcount() != static_cast<std::streamsize>(key.size()))
    KeyError(platform::rt::kInputPastEnd, file, "does not hold a key.");
  return key;
}

// The key to store a new password with: the key file's, or a new key when
// there is no key file. An existing key file is never replaced: the file is
// created exclusively, so that two processes making one agree on the first.
std::vector<unsigned char> KeyForStoring(const std::filesystem::path& file) {
  struct stat info{};
  // When the file exists, or stat failed for a reason other than absence, the key is read and not
  // made, so an existing key file is not overwritten.
  if (::stat(file.c_str(), &info) == 0 || errno != ENOENT) return ReadKey(file);
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);  // writes: program state
  platform::rt::Fd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));  // writes: program state
  if (!fd) {
    // EEXIST means the file appeared after the stat, so it is read like any existing key file.
    if (errno == EEXIST) return ReadKey(file);
    KeyError(platform::rt::kPathNotFound, file, "cannot be created.");
  }
  std::vector<unsigned char> key(crypto_secretbox_KEYBYTES);
  // A fresh random key; fsync puts it on disk before it seals anything.
  randombytes_buf(key.data(), key.size());
  const bool written =
      ::write(fd.Get(), key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd.Get()) == 0;
  // The descriptor is closed before the unlink or the return.
  fd.Reset();
  if (!written) {
    // Ours, made just now: no half-written key stays behind.
    ::unlink(file.c_str());  // writes: program state
    KeyError(platform::rt::kDeviceIOError, file, "cannot be written.");
  }
  return key;
}

void InitSodium() {
  // sodium_init returns a negative value on failure and may be called again once it has succeeded,
  // so both converters call it before each use.
  if (sodium_init() < 0) platform::rt::Raise(platform::rt::kInvalidCall, "PasswordConverter");
}

}  // namespace

std::filesystem::path PasswordConverter::DefaultKeyFile() {
  // VARNELL_KEYFILE, when set, replaces the default path.
  if (auto file = platform::rt::ReadSetting("VARNELL_KEYFILE")) return *file;
  return HomeFolder() / ".config" / "varnell" / "server.key";
}

PasswordConverter::PasswordConverter(std::filesystem::path keyFile) : keyFile_(std::move(keyFile)) {}

std::string PasswordConverter::Mem2Net(const std::string& password) const {
  InitSodium();
  const auto key = KeyForStoring(keyFile_);
  // The box is laid out as nonce, then MAC, then ciphertext: a 5-byte password takes 24 + 16 + 5 =
  // 45 bytes.
  std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + password.size());
  randombytes_buf(box.data(), crypto_secretbox_NONCEBYTES);
  // The nonce at the start of the box seals the password into the space right after it.
  crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(password.data()), password.size(), box.data(),
                        key.data());
  // The encoded length counts a terminating NUL, which the resize drops: 45 bytes give 60 Base64
  // characters plus the NUL.
  std::string text(sodium_base64_encoded_len(box.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), box.data(), box.size(), sodium_base64_VARIANT_ORIGINAL);
  text.resize(std::char_traits<char>::length(text.c_str()));
  return kStoragePrefix + text;
}

std::string PasswordConverter::Net2Mem(const std::string& stored) const {
  // An empty stored text opens to an empty password without touching the key file.
  if (stored.empty()) return {};  // no password stored
  InitSodium();
  auto unreadable = [&] {
    throw platform::rt::RuntimeError(platform::rt::kInvalidCall,
                                     "The stored server password cannot be read with the key file " +
                                         keyFile_.string() + ": it was stored with another key, or changed.",
                                     "PasswordConverter");
  };
  // Text that does not start with the prefix is refused before the key file is read.
  if (stored.rfind(kStoragePrefix, 0) != 0) unreadable();
  const auto key = ReadKey(keyFile_);
  // Four characters is the length of kStoragePrefix.
  const std::string text = stored.substr(4);
  // Base64 decodes to fewer bytes than its text has characters, so the text's size is room enough.
  std::vector<unsigned char> box(text.size());
  size_t length = 0;
  if (sodium_base642bin(box.data(), box.size(), text.data(), text.size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      length < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
    unreadable();
  }
  // The password's length is the decoded length less nonce and MAC: 45 bytes give 5.
  std::string password(length - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
  // Opening fails with a wrong key or with changed bytes, and both give the same error.
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(password.data()),
                                 box.data() + crypto_secretbox_NONCEBYTES, length - crypto_secretbox_NONCEBYTES,
                                 box.data(), key.data()) != 0) {
    unreadable();
  }
  return password;
}

}  // namespace platform::host
