#include <gmock/gmock.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "RunFixture.h"
#include "bkedit/framework/RemoteJobs.h"
#include "platform/files/Paths.h"
#include "platform/host/RemoteJobs.h"
#include "platform/rt/Error.h"

namespace bkedit::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using platform::ui::ScriptedUser;

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class RemoteJobsTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    auto map = platform::files::CurrentDriveMap();
    map.SetDrive('H', dir_);
    platform::files::SetDriveMap(map);
    const auto pk = GetProcessKey();
    SaveToolSetting(pk, kSectionServer, kProcessRemotely, "1");
    SaveToolSetting(pk, kSectionServer, kSelectedServer, "gis1");
    SaveToolSetting(pk, kSectionServer, kScheduleJobs, "0");
    SaveToolSetting(pk, "VaskServer-gis1", "Server Name", "gisserver");
    SaveToolSetting(pk, "VaskServer-gis1", "Server Instance", "main");
    SaveToolSetting(pk, "VaskServer-gis1", "User Login", "ann");
    SaveToolSetting(pk, "VaskServer-gis1", "Password", PasswordToNetForm(kPassword));
    Reg().CreateKey("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
    Reg().SetString("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                    "Personal", "H:\\");
  }
  static constexpr const char* kPassword = "s3cret-Pa55";
};

TEST_F(RemoteJobsTest, PasswordRoundTripsAndIsNeverStoredInTheClear) {
  const auto stored = PasswordToNetForm(kPassword);
  EXPECT_EQ(PasswordFromNetForm(stored), kPassword);
  EXPECT_NE(stored, PasswordToNetForm(kPassword));  // a fresh nonce every time
  EXPECT_EQ(PasswordFromNetForm(""), "");  // no password stored
  EXPECT_THAT(ReadAll(file_), Not(HasSubstr(kPassword)));
  EXPECT_EQ(std::filesystem::status(dir_ / "key" / "server.key").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A stored password that cannot be read stops the job with a message naming
// the key file; the job is never submitted with an empty password, and no key
// file is made or replaced on the way.
TEST_F(RemoteJobsTest, AStoredPasswordThatCannotBeReadStopsTheJob) {
  const auto keyFile = dir_ / "key" / "server.key";
  const auto pk = GetProcessKey();
  const std::string stored = GetToolSetting(pk, "VaskServer-gis1", "Password", "");
  std::string tampered = stored;
  tampered[8] = tampered[8] == 'A' ? 'B' : 'A';
  const std::string otherKey(32, 'k');
  struct Case {
    const char* name;
    std::string password;                         // the stored value
    std::function<void()> keyFileChange;          // done to the key file before the run
    const char* fragment;
  } cases[] = {
      {"key file missing", stored, [&] { std::filesystem::remove(keyFile); }, "is missing"},
      {"another key", stored,
       [&] {
         std::filesystem::remove(keyFile);
         std::ofstream(keyFile, std::ios::binary) << otherKey;
         std::filesystem::permissions(keyFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
       },
       "stored with another key"},
      {"changed value", tampered, [] {}, "stored with another key, or changed"},
      {"clear text", kPassword, [] {}, "stored with another key, or changed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveToolSetting(pk, "VaskServer-gis1", "Password", c.password);
    c.keyFileChange();
    const bool hadKey = std::filesystem::exists(keyFile);
    const std::string key = hadKey ? ReadAll(keyFile) : "";
    ScriptedUser user;
    user.AnswerNextBox(platform::ui::vbOK, keyFile.string());
    std::string caption = "Build";
    EXPECT_EQ(ExecuteToolJob("Build", vask_, messages_, {"x poly"}, std::nullopt, caption, false, {}, std::nullopt, 0,
                             0),
              2);
    ASSERT_FALSE(user.Boxes().empty());
    EXPECT_THAT(user.Boxes().back().Prompt, HasSubstr(c.fragment));
    EXPECT_THAT(user.Boxes().back().Prompt, HasSubstr("Nothing was submitted"));
    // Where the password is kept here; no dialog that this system lacks.
    EXPECT_THAT(user.Boxes().back().Prompt,
                HasSubstr("is kept encrypted in the value \"Password\" of the settings section \"VaskServer-gis1\""));
    EXPECT_THAT(user.Boxes().back().Prompt, Not(HasSubstr("Remote Processing")));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "spool" / "1.job"));
    EXPECT_EQ(std::filesystem::exists(keyFile), hadKey);
    if (hadKey) {
      EXPECT_EQ(ReadAll(keyFile), key);
    }
  }
}

// A key is made only to store a password when there is no key file; an
// existing key file is used as it is, whatever the process.
TEST_F(RemoteJobsTest, StoringAPasswordNeverReplacesTheKeyFile) {
  const auto keyFile = dir_ / "key" / "server.key";
  const std::string key = ReadAll(keyFile);  // made by the fixture's stored password
  ASSERT_EQ(key.size(), 32u);
  const auto stored = PasswordToNetForm("second");
  EXPECT_EQ(ReadAll(keyFile), key);
  EXPECT_EQ(PasswordFromNetForm(stored), "second");

  // A key file that does not hold a key is refused, not replaced.
  std::filesystem::resize_file(keyFile, 5);
  EXPECT_THROW(PasswordToNetForm("third"), platform::rt::RuntimeError);
  EXPECT_EQ(std::filesystem::file_size(keyFile), 5u);

  // Reading without a key file makes none.
  std::filesystem::remove(keyFile);
  EXPECT_THROW(PasswordFromNetForm(stored), platform::rt::RuntimeError);
  EXPECT_FALSE(std::filesystem::exists(keyFile));
}

// The spool folder a user named keeps its mode; one made here is closed to
// others. A job file of an earlier run is kept, the new job taking the next
// number, even when the counter does not know that file.
TEST_F(RemoteJobsTest, TheSpoolFolderKeepsItsModeAndEarlierJobFiles) {
  namespace fs = std::filesystem;
  const fs::perms open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                         fs::perms::others_read | fs::perms::others_exec;
  engine_->On("&s .uncpath*").Set(".uncpath", "\\\\host\\c");
  for (bool made : {false, true}) {
    SCOPED_TRACE(made ? "made here" : "named by the user");
    fs::remove_all(dir_ / "spool");
    if (!made) {
      fs::create_directories(dir_ / "spool");
      fs::permissions(dir_ / "spool", open);
      // A job file of an earlier run, linked elsewhere, and no counter.
      std::ofstream(dir_ / "spool" / "kept.txt") << "earlier";
      fs::create_hard_link(dir_ / "spool" / "kept.txt", dir_ / "spool" / "1.job");
    }
    ScriptedUser user;
    user.AnswerNextBox(platform::ui::vbOK, made ? "request ID# 1" : "request ID# 2");
    std::string caption = "Build";
    ASSERT_EQ(ExecuteToolJob("Build", vask_, messages_, {"C:\\d\\a poly"}, std::nullopt, caption, false, {},
                             std::nullopt, 0, 0),
              0);
    EXPECT_EQ(fs::status(dir_ / "spool").permissions() & fs::perms::all, made ? fs::perms::owner_all : open);
    EXPECT_THAT(ReadAll(dir_ / "spool" / (made ? "1.job" : "2.job")), HasSubstr("Build \\\\host\\c\\d\\a poly"));
    if (!made) {
      EXPECT_EQ(ReadAll(dir_ / "spool" / "1.job"), "earlier");
      EXPECT_EQ(ReadAll(dir_ / "spool" / "kept.txt"), "earlier");
    }
  }
}

TEST_F(RemoteJobsTest, SubmissionWritesTheJobAndTheLogLine) {
  engine_->On("&s .uncpath [show convertdrive2unc C:\\]").Set(".uncpath", "\\\\host\\c");
  ScriptedUser user;
  user.AnswerNextBox(platform::ui::vbOK, "request ID# 1");
  std::string caption = "Clean, fast";
  const int32_t result = ExecuteToolJobEx("Clean", vask_, messages_, {"C:\\d\\a C:\\d\\b"}, std::nullopt, caption,
                                          false, {}, TextList{"LOCKMANAGER C:\\d\\a SET READ"}, 0, 0);
  ASSERT_EQ(result, 0);
  // The box says where the job went and that nothing here runs it.
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_THAT(user.Boxes()[0].Prompt, HasSubstr("is queued: it was written to the spool file " +
                                                (dir_ / "spool" / "1.job").string() + "."));
  EXPECT_THAT(user.Boxes()[0].Prompt, HasSubstr("Nothing on this computer runs queued jobs"));
  EXPECT_THAT(user.Boxes()[0].Prompt, Not(HasSubstr("being processed")));
  const auto job = ReadAll(dir_ / "spool" / "1.job");
  EXPECT_THAT(job, HasSubstr("State: Queued"));
  EXPECT_THAT(job, HasSubstr("LOCKMANAGER \\\\host\\c\\d\\a SET READ\r\nPrecision Single Highest\r\n"
                             "Clean \\\\host\\c\\d\\a \\\\host\\c\\d\\b\r\nLOCKMANAGER \\\\host\\c\\d\\a CLEAR READ"));
  EXPECT_THAT(job, Not(HasSubstr(kPassword)));
  const auto log = ReadAll(dir_ / "VaskServerJobs.bnk");
  EXPECT_THAT(log, ::testing::StartsWith("1,Clean  fast,"));
  EXPECT_THAT(log, HasSubstr(",Queued,gis1\r\n"));
  EXPECT_THAT(log + ReadAll(file_), Not(HasSubstr(kPassword)));
}

// The log lies in the documents folder: a link planted in its place, to a
// file or to none yet, is not followed and nothing is written through it.
TEST_F(RemoteJobsTest, ALinkInPlaceOfTheJobLogIsNotFollowed) {
  namespace fs = std::filesystem;
  for (bool targetExists : {true, false}) {
    const auto target = dir_ / "elsewhere.txt";
    fs::remove(target);
    fs::remove(dir_ / "VaskServerJobs.bnk");
    if (targetExists) std::ofstream(target) << "kept";
    fs::create_symlink(target, dir_ / "VaskServerJobs.bnk");
    std::string time = "1/2/2026 3:04:05 AM";
    LogServerJob(7, "Build", "gis1", time);
    EXPECT_EQ(fs::exists(target), targetExists) << targetExists;
    if (targetExists) {
      EXPECT_EQ(ReadAll(target), "kept");
    }
    EXPECT_TRUE(fs::is_symlink(dir_ / "VaskServerJobs.bnk"));
  }
  // A log of its own is made, and a second job's line follows the first.
  fs::remove(dir_ / "VaskServerJobs.bnk");
  for (int32_t id : {7, 8}) {
    std::string time = "1/2/2026 3:04:05 AM";
    LogServerJob(id, "Build, fast", "gis1", time);
  }
  EXPECT_EQ(ReadAll(dir_ / "VaskServerJobs.bnk"),
            "7,Build  fast,1/2/2026 3:04:05 AM,Queued,gis1\r\n8,Build  fast,1/2/2026 3:04:05 AM,Queued,gis1\r\n");
}

// The job log is the file VARNELL_JOB_LOG names, where it is set; its line
// gives the job's state as the spool file does.
TEST_F(RemoteJobsTest, TheJobLogIsTheFileTheSettingNames) {
  namespace fs = std::filesystem;
  const fs::path named = dir_ / "logs" / "jobs.txt";
  fs::create_directories(named.parent_path());
  setenv("VARNELL_JOB_LOG", named.c_str(), 1);
  EXPECT_EQ(ServerJobLogFile(), named);
  std::string time = "1/2/2026 3:04:05 AM";
  LogServerJob(9, "Dissolve", "gis1", time);
  unsetenv("VARNELL_JOB_LOG");
  EXPECT_EQ(ReadAll(named), "9,Dissolve,1/2/2026 3:04:05 AM,Queued,gis1\r\n");
  EXPECT_FALSE(fs::exists(dir_ / "VaskServerJobs.bnk"));
  EXPECT_EQ(ServerJobLogFile(), dir_ / "VaskServerJobs.bnk");  // the documents folder's, unset
}

TEST_F(RemoteJobsTest, ADriveWithoutNetworkPathStopsTheJob) {
  for (const char* answer : {"", "undefined variable", "C:\\"}) {
    engine_->On("&s .uncpath*").Set(".uncpath", answer);
    ScriptedUser user;
    user.AnswerNextBox(platform::ui::vbOK, "Unable to send request");
    std::string caption = "Build";
    EXPECT_EQ(ExecuteToolJob("Build", vask_, messages_, {"C:\\d\\a poly"}, std::nullopt, caption, false, {},
                             std::nullopt, 0, 0),
              2)
        << answer;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "spool" / "1.job"));
  }
}

TEST_F(RemoteJobsTest, AConnectionWithoutServerStopsTheJob) {
  SaveToolSetting(GetProcessKey(), kSectionServer, kSelectedServer, "gone");
  ScriptedUser user;
  user.AnswerNextBox(platform::ui::vbOK, "no server name");
  std::string caption = "Build";
  EXPECT_EQ(ExecuteToolJob("Build", vask_, messages_, {"x poly"}, std::nullopt, caption, false, {}, std::nullopt,
                           0, 0),
            2);
}

TEST_F(RemoteJobsTest, ServerErrorsShowTheServerTexts) {
  struct Case {
    int32_t code;
    const char* first;
    const char* second;  // nullptr: one line
  };
  const Case cases[] = {
      {-9, "The Geoprocessing server was not found.", "Check the server name of the connection"},
      {-10, "The Geoprocessing server instance is not available.", "Check the server instance"},
      {-12, "The server refused the user login.", "Check the user login"},
      {-13, "The server refused the password.", "Enter the password"},
      {-15, "The server does not run jobs of this type.", "must name a Vask server"},
      {-65, "The connection names no Geoprocessing server.", nullptr},
      {-100, "The job could not be queued.", "Check that the job folder exists"},
      {-101, "The server's job queue is full.", "Try again later."},
      {-102, "The job holds no commands.", "Nothing was submitted."},
      {-140, "The server cannot reach a dataset of the job.", "shared network paths"},
      {-230, "The execution time is not valid.", "month/day/year"},
      {-231, "The execution time has passed.", "Give a time in the future."},
      {-1100, "The connection to the server was lost while the job was sent.", "may not have been queued"},
      {-1102, "The server did not answer in time.", "choose another server"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ScriptedUser user;
    user.AnswerNextBox(platform::ui::vbOK);
    ShowServerError(c.code);
    ASSERT_EQ(user.Boxes().size(), 1u);
    const auto& box = user.Boxes()[0];
    EXPECT_EQ(box.Title, "Geoprocessing server error");
    EXPECT_EQ(box.Icon, platform::ui::vbExclamation);
    const auto lines = box.Prompt.find("\r\n");
    EXPECT_EQ(box.Prompt.substr(0, lines), c.first);
    if (c.second) {
      ASSERT_NE(lines, std::string::npos);
      EXPECT_THAT(box.Prompt.substr(lines + 2), HasSubstr(c.second));
    } else {
      EXPECT_EQ(lines, std::string::npos);
    }
  }
  // Any other code: the general message, with the code.
  for (int32_t code : {-7, 1, -99999}) {
    ScriptedUser user;
    user.AnswerNextBox(platform::ui::vbOK);
    ShowServerError(code);
    ASSERT_EQ(user.Boxes().size(), 1u);
    EXPECT_EQ(user.Boxes()[0].Prompt,
              "The Geoprocessing server could not take the job.\r\nError code: " + std::to_string(code));
  }
}

}  // namespace
}  // namespace bkedit::testing
