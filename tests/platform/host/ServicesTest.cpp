#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The service's blocks of texts, to compare them with one another.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "TempFolder.h"
#include "platform/files/Paths.h"
#include "platform/host/Drawing.h"
#include "platform/host/HelpCalls.h"
#include "platform/host/LayoutMetrics.h"
#include "platform/host/RemoteJobs.h"
#include "platform/host/ResourceImages.h"
#include "platform/host/StringService.h"
#include "platform/rt/Error.h"
#include "platform/ui/ScriptedUser.h"

namespace platform::host {
namespace {

namespace tool = platform::texts::tool;
namespace server = platform::texts::server;

TEST(StringService, TextsByNumber) {
  StringService strings;
  EXPECT_EQ(strings.GetString(tool::Numbered(25005)), "<optional>");
  EXPECT_EQ(strings.GetString(tool::Numbered(25086)), "Settings");
  EXPECT_EQ(strings.GetString(tool::Numbered(25095)), "ToolCurrentlyRunning");
  EXPECT_EQ(strings.GetString(tool::Numbered(25085)), "AlwaysOnTop");
  EXPECT_EQ(strings.GetString(tool::Numbered(4102)), "Clean");
  EXPECT_FALSE(tool::Find(1));  // a number of Glossa's alone
  EXPECT_FALSE(strings.Find(tool::TextId{}));
  try {
    strings.GetString(tool::TextId{});
    FAIL();
  } catch (const platform::rt::RuntimeError& e) {
    EXPECT_EQ(e.number(), kResourceNotFound);
  }
}

TEST(StringService, ServerMessagesAreKeptApart) {
  StringService strings;
  ServerStringService server;
  EXPECT_EQ(server.GetString(server::Numbered(26000)), "Unable to send request to server.");
  EXPECT_FALSE(tool::Find(26000));
  // One number, two meanings.
  EXPECT_EQ(server.GetString(server::Numbered(26035)), "Nothing was submitted.");
  EXPECT_EQ(strings.GetString(tool::Numbered(26035)), "Invalid entry.");
  EXPECT_FALSE(server::Find(26013));
  EXPECT_FALSE(server.Find(server::TextId{}));
}

// The spool's request counter is written in place; a link planted there
// must not carry that write to the file it points at.
TEST(RemoteJobs, APlantedLinkInTheSpoolIsNotFollowed) {
  namespace fs = std::filesystem;
  const varnell::testing::TempFolder temp("host-spool");
  const fs::path& dir = temp.Path();
  fs::create_directories(dir / "spool");
  std::ofstream(dir / "victim.txt") << "kept";
  fs::create_symlink(dir / "victim.txt", dir / "spool" / "last-request");
  ::setenv("VARNELL_JOB_SPOOL", (dir / "spool").c_str(), 1);
  GeoprocessingJob job;
  job.serverName = "gis1";
  int32_t id = -1;
  EXPECT_EQ(job.Submit("Benchkit Job - Build", "", {"Build x poly"}, id), kJobSpoolFailed);
  EXPECT_EQ(id, 0);
  std::stringstream victim;
  victim << std::ifstream(dir / "victim.txt").rdbuf();
  EXPECT_EQ(victim.str(), "kept");
  EXPECT_FALSE(fs::exists(dir / "spool" / "1.job"));
  ::unsetenv("VARNELL_JOB_SPOOL");
}

// A spool whose counter is gone (cleared, or a folder an earlier run left)
// still holds job 1: the next job takes number 2 and job 1 stays as it was;
// a second run goes on from there.
TEST(RemoteJobs, AnEarlierJobKeepsItsNumber) {
  namespace fs = std::filesystem;
  const varnell::testing::TempFolder temp("host-spool-kept");
  const fs::path& dir = temp.Path();
  std::ofstream(dir / "1.job") << "earlier";
  ::setenv("VARNELL_JOB_SPOOL", dir.c_str(), 1);
  auto read = [](const fs::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
  };
  GeoprocessingJob job;
  job.serverName = "gis1";
  for (int32_t expected : {2, 3}) {
    int32_t id = -1;
    EXPECT_EQ(job.Submit("Benchkit Job - Build", "", {"Build x poly"}, id), 0);
    EXPECT_EQ(id, expected);
    EXPECT_EQ(read(dir / (std::to_string(expected) + ".job")).rfind("Request: " + std::to_string(expected) + "\r\n", 0), 0u);
  }
  EXPECT_EQ(read(dir / "1.job"), "earlier");
  ::unsetenv("VARNELL_JOB_SPOOL");
}

// The browse buttons' picture is a folder: a tab at the top left over the
// body, both yellow and outlined in black, on the grey the buttons draw as
// transparent.
TEST(ResourceImages, TheBrowsePictureIsAFolder) {
  const char* const design[16] = {
      "................", "................", "................", "..######........",
      "..#yyyy#........", ".##############.", ".#yyyyyyyyyyyy#.", ".#yyyyyyyyyyyy#.",
      ".#yyyyyyyyyyyy#.", ".#yyyyyyyyyyyy#.", ".#yyyyyyyyyyyy#.", ".#yyyyyyyyyyyy#.",
      ".#yyyyyyyyyyyy#.", ".##############.", "................", "................",
  };
  auto picture = platform::host::ResourceImages().LoadPicture(15020);
  const platform::host::Bitmap* bitmap = platform::host::FindBitmap(picture->Handle());
  ASSERT_NE(bitmap, nullptr);
  ASSERT_EQ(bitmap->width, 16);
  ASSERT_EQ(bitmap->height, 16);
  const uint32_t grey = platform::host::Rgb(192, 192, 192), black = platform::host::Rgb(0, 0, 0),
                 yellow = platform::host::Rgb(255, 255, 0);
  for (int y = 0; y < 16; ++y) {
    std::string row;
    for (int x = 0; x < 16; ++x) {
      const uint32_t p = bitmap->At(x, y);
      row += p == grey ? '.' : p == black ? '#' : p == yellow ? 'y' : '?';
    }
    EXPECT_EQ(row, design[y]) << "row " << y;
  }
}

TEST(LayoutMetrics, SharedAndDefinedNumbers) {
  LayoutMetrics metrics;
  // Each shared button, a left and a width, lies inside the 1215-twip button
  // frame with room on both sides: 60 + 1095 = 1155, the arrow 840 + 255 = 1095.
  for (int32_t left : {2, 4, 6, 8, 10}) {
    const int x = std::stoi(metrics.GetString(left));
    const int width = std::stoi(metrics.GetString(left + 1));
    EXPECT_GT(x, 0) << left;
    EXPECT_GT(width, 0) << left;
    EXPECT_LT(x + width, 1215) << left;
  }
  EXPECT_THROW(metrics.GetString(987654), platform::rt::RuntimeError);
  LayoutMetrics::Define(987654, 6375);
  EXPECT_EQ(metrics.GetString(987654), "6375");
}

TEST(HelpCalls, AreRecorded) {
  ClearHelpCalls();
  EXPECT_NE(WinHelp(0, "Benchkit.hlp", kHelpContext, 1080000), 0);
  auto calls = RecordedHelpCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].file, "Benchkit.hlp");
  EXPECT_EQ(calls[0].data, 1080000u);
}

// A help file that is not installed is said so with the folders it was
// looked for in, as drive paths (the program's folder on drive B:), never
// the machine's paths: the current folder, on no drive, is not named.
TEST(HelpCalls, AMissingHelpFileNamesTheFoldersAsDrivePaths) {
  const std::filesystem::path program = HelpFolders().front();
  platform::files::DriveMap map = platform::files::DriveMap::Empty();
  map.SetDrive('B', program.parent_path());
  platform::files::SetDriveMap(map);
  platform::ui::ScriptedUser user;
  const std::string folders = "It was looked for in:\r\nB:\\" + program.filename().string() + "\r\nB:\\" +
                              program.filename().string() + "\\help";
  user.AnswerNextBox(platform::ui::vbOK, "The help file Nothing.hlp is not installed. " + folders);
  HelpCall call;
  call.file = "Nothing.hlp";
  call.command = kHelpContext;
  call.data = 5;
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(program.parent_path().parent_path());
  ShowHelpOnScreen(call);
  std::filesystem::current_path(here);
  platform::files::SetDriveMap(platform::files::DriveMap());
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_EQ(user.Boxes()[0].Prompt.substr(0, user.Boxes()[0].Prompt.find("\r\n\r\n")),
            "The help file Nothing.hlp is not installed. " + folders);
}

}  // namespace
}  // namespace platform::host
