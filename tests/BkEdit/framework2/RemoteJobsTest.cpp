/*
 * Tests remote job submission end to end. The fixture maps drive H to dir_, saves a connection
 * "gis1" with a stored password and points the documents folder at H:\, so the key file, spool
 * folder and job log all land under dir_. The tests then check the password's storage form and the
 * key file's mode, the job file and log line a submission writes, the stops (result 2) when a
 * drive has no network path or the connection names no server, and the box shown for each server
 * error code. ScriptedUser gives the answer to each message box in turn and keeps every box for
 * the checks.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "RunFixture.h"
#include "bkedit/framework/RemoteJobs.h"
#include "platform/files/Paths.h"
#include "platform/host/RemoteJobs.h"

namespace bkedit::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using platform::ui::ScriptedUser;

// Reads in binary, so the \r\n line ends of job and log files reach the checks as written.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class RemoteJobsTest : public RunFixture {
 protected:
  // The drive map goes in first, so the Personal folder "H:\" set below resolves to dir_, where
  // VaskServerJobs.bnk is read back.
  void SetUp() override {
    RunFixture::SetUp();
    auto map = platform::files::CurrentDriveMap();
    map.SetDrive('H', dir_);
    platform::files::SetDriveMap(map);
    const auto pk = GetProcessKey();
    SaveToolSetting(pk, kSectionServer, kProcessRemotely, "1");
    SaveToolSetting(pk, kSectionServer, kSelectedServer, "gis1");
    SaveToolSetting(pk, kSectionServer, kScheduleJobs, "0");
    // The section name joins "VaskServer-" to the selected server, "gis1"; a connection named
    // otherwise finds no section.
    SaveToolSetting(pk, "VaskServer-gis1", "Server Name", "gisserver");
    SaveToolSetting(pk, "VaskServer-gis1", "Server Instance", "main");
    SaveToolSetting(pk, "VaskServer-gis1", "User Login", "ann");
    // Saved in its storage form, which also makes the key file under dir_/key that the password
    // test inspects.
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
  EXPECT_EQ(PasswordFromNetForm("s3cret-Pa55"), "");  // clear text is no storage form
  EXPECT_THAT(ReadAll(file_), Not(HasSubstr(kPassword)));
  // Masking with perms::all keeps only the permission bits: the key file must be readable and
  // writable by its owner alone.
  EXPECT_EQ(std::filesystem::status(dir_ / "key" / "server.key").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(RemoteJobsTest, SubmissionWritesTheJobAndTheLogLine) {
  engine_->On("&s .uncpath [show convertdrive2unc C:\\]").Set(".uncpath", "\\\\host\\c");
  ScriptedUser user;
  // Request id 1 names the spool file 1.job and opens the log line.
  user.AnswerNextBox(platform::ui::vbOK, "request ID# 1");
  std::string caption = "Clean, fast";
  // The one lock line is wrapped around the commands: its SET line before the precision line and
  // the command, its CLEAR line after.
  const int32_t result = ExecuteToolJobEx("Clean", vask_, messages_, {"C:\\d\\a C:\\d\\b"}, std::nullopt, caption,
                                          false, {}, TextList{"LOCKMANAGER C:\\d\\a SET READ"}, 0, 0);
  ASSERT_EQ(result, 0);
  const auto job = ReadAll(dir_ / "spool" / "1.job");
  EXPECT_THAT(job, HasSubstr("State: Queued"));
  EXPECT_THAT(job, HasSubstr("LOCKMANAGER \\\\host\\c\\d\\a SET READ\r\nPrecision Single Highest\r\n"
                             "Clean \\\\host\\c\\d\\a \\\\host\\c\\d\\b\r\nLOCKMANAGER \\\\host\\c\\d\\a CLEAR READ"));
  EXPECT_THAT(job, Not(HasSubstr(kPassword)));
  const auto log = ReadAll(dir_ / "VaskServerJobs.bnk");
  // The caption's comma becomes a space in the comma-separated log, so "Clean, fast" is logged as
  // "Clean  fast" with two spaces.
  EXPECT_THAT(log, ::testing::StartsWith("1,Clean  fast,"));
  EXPECT_THAT(log, HasSubstr(",Scheduled,gis1\r\n"));
  EXPECT_THAT(log + ReadAll(file_), Not(HasSubstr(kPassword)));
}

TEST_F(RemoteJobsTest, ADriveWithoutNetworkPathStopsTheJob) {
  // None of these answers is a network path: an empty one, an error text, and the drive left as it
  // was. Each must stop the job before any spool file is written.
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
  // No "VaskServer-gone" section exists, so the connection has no server name.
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
    // Only the first line of the prompt must match exactly; the rest need only hold the hint. A
    // case with no hint must have no line break at all.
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
