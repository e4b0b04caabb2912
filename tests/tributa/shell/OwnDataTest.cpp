// The own-data guide (docs/own-data.md) as a newcomer follows it: its shell
// block run as written, from the repository's folder, with only "build/"
// pointed at this build; then what it made, checked against the numbers the
// guide works out by hand. A second run of the session gives the same.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TempFolder.h"
#include "platform/workspace/Workspace.h"

namespace {

namespace fs = std::filesystem;
namespace ws = platform::workspace;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

std::vector<std::string> Column(const ws::Table& table, const char* item) {
  std::vector<std::string> values;
  const int i = table.FindItem(item);
  if (i < 0) return {std::string("(no item ") + item + ")"};
  for (std::size_t r = 0; r < table.Records().size(); ++r) values.push_back(table.Shown(r, static_cast<std::size_t>(i)));
  return values;
}

class OwnDataGuide : public ::testing::Test {
 protected:
  // Runs shell lines from the repository's folder with HOME at the test's
  // folder and no display; the exit status, the output in out_.
  int Shell(std::string lines) {
    ReplaceAll(lines, "build/bin/", std::string(VARNELL_BIN_DIR) + "/");
    ReplaceAll(lines, "build/lib/", std::string(VARNELL_LIB_DIR) + "/");
    std::ofstream(home_ / "steps.sh") << "set -e\n" << lines;
    std::string command = "cd '" + std::string(VARNELL_SOURCE_DIR) + "' && env -u DISPLAY -u WAYLAND_DISPLAY " +
                          "-u QT_QPA_PLATFORM -u VARNELL_ENGINE -u VARNELL_DRIVES -u VARNELL_REGISTRY HOME='" +
                          home_.string() + "' bash '" + (home_ / "steps.sh").string() + "' >'" +
                          (home_ / "out.txt").string() + "' 2>&1";
    int status = std::system(command.c_str());
    out_ = ReadFile(home_ / "out.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  varnell::testing::TempFolder temp_{"owndata"};
  fs::path home_ = temp_.Path();
  std::string out_;
};

TEST_F(OwnDataGuide, ItsCommandsMakeTheDataAndTheRoadModelRunsOnIt) {
  const fs::path source(VARNELL_SOURCE_DIR);
  const std::string guide = ReadFile(source / "docs" / "own-data.md");
  const std::size_t open = guide.find("```sh\n");
  ASSERT_NE(open, std::string::npos) << "the guide has no shell block";
  const std::size_t close = guide.find("```\n", open + 6);
  ASSERT_NE(close, std::string::npos);
  const std::string steps = guide.substr(open + 6, close - open - 6);

  // The guide shows the example files as they are.
  for (const char* file : {"sheds.gen", "roads.gen", "build.vmac", "w001001.tdf"}) {
    std::string content = ReadFile(source / "examples" / "owndata" / file);
    ASSERT_FALSE(content.empty()) << file;
    EXPECT_NE(guide.find("```\n" + content + "```\n"), std::string::npos) << file << " is not shown as it is";
  }

  ASSERT_EQ(Shell(steps), 0) << out_;
  // Roads 1 and 2 of West Fork: 717 x 50 x 0.08^2 + 717 x 80 x 0.05^2 =
  // 229.44 + 143.40 = 372.84 kg/yr, 0.37 Mg/yr; 130 m, 0.13 km.
  EXPECT_NE(out_.find("Watershed: West Fork\nTotal SP (Mg/yr) = 0.37\nTotal length (km) = 0.13\n"),
            std::string::npos)
      << out_;

  const fs::path mine = home_ / "varnell" / "mine";
  ws::Table pat = ws::Coverage(mine / "sheds").ReadTable("pat");
  EXPECT_EQ(Column(pat, "AREA"), (std::vector<std::string>{"10000.00000", "20000.00000"}));
  EXPECT_EQ(Column(pat, "WS_NAME"), (std::vector<std::string>{"West Fork", "East Fork"}));
  EXPECT_EQ(Column(pat, "SHEDS-ID"), (std::vector<std::string>{"101", "102"}));
  ws::Table aat = ws::Coverage(mine / "westroads").ReadTable("aat");
  EXPECT_EQ(Column(aat, "LENGTH"), (std::vector<std::string>{"50.00000", "80.00000"}));
  EXPECT_EQ(Column(aat, "GRADIENT"), (std::vector<std::string>{"0.0800", "0.0500"}));
  EXPECT_EQ(Column(aat, "PNW"), (std::vector<std::string>{"229.44", "143.40"}));

  // The session a second time, on the data directory it has used: it stops
  // at the question whether to replace westroads, made by the first run, and
  // plays through with the line the guide gives for it.
  const std::size_t export_ = steps.find("export ");
  const std::string env = steps.substr(export_, steps.find('\n', export_) - export_ + 1);
  EXPECT_EQ(Shell(env + "build/bin/tributa --play examples/owndata/roads.session\n"), 1) << out_;
  EXPECT_NE(out_.find("The layer westroads exists already in W:\\mine."), std::string::npos) << out_;
  std::string again = ReadFile(source / "examples" / "owndata" / "roads.session");
  const std::string continueLines = "answer OK\nclick SPRE_frm.Calc_Cmd\n";
  ASSERT_NE(guide.find("`answer Yes`\nbefore the lines `answer OK` and `click SPRE_frm.Calc_Cmd`"), std::string::npos);
  ASSERT_NE(again.find(continueLines), std::string::npos);
  again.insert(again.find(continueLines), "answer Yes\n");
  std::ofstream(home_ / "again.session") << again;
  ASSERT_EQ(Shell(env + "build/bin/tributa --play \"$HOME/again.session\"\n"), 0) << out_;
  EXPECT_NE(out_.find("Total SP (Mg/yr) = 0.37\nTotal length (km) = 0.13\n"), std::string::npos) << out_;

  // And started from a folder inside the mapped drive (the data directory
  // itself), where the folder list opens there and not at the drive's root.
  ASSERT_EQ(Shell(env + "session=\"$HOME/again.session\"\n"
                        "cd \"$HOME/varnell/mine\"\n"
                        "build/bin/tributa --play \"$session\"\n"),
            0)
      << out_;
  EXPECT_NE(out_.find("Total SP (Mg/yr) = 0.37\nTotal length (km) = 0.13\n"), std::string::npos) << out_;
}

// The example sessions play the same from any folder, also from a folder on
// the drive they use (where the folder list of the data-directory dialog
// opens): tributa started in W:\<example> on a fresh copy of the examples.
TEST_F(OwnDataGuide, TheExampleSessionsPlayFromAFolderOnTheirDrive) {
  const struct {
    const char* session;
    const char* folder;  // the example's workspace, where the program is started
  } cases[] = {
      {"flowshift.session", "flowshed"},
      {"hillslope.session", "hillslope"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.session);
    const fs::path drive = home_ / c.folder / "drive";
    fs::create_directories(drive);
    fs::copy(fs::path(VARNELL_SOURCE_DIR) / "examples", drive, fs::copy_options::recursive);
    const std::string lines = "export VARNELL_DRIVES='W=" + drive.string() + "' VARNELL_REGISTRY='" +
                              (home_ / c.folder / "registry.txt").string() + "'\n" + "cd '" +
                              (drive / c.folder).string() + "'\n" + "build/bin/tributa --play '" +
                              (fs::path(VARNELL_SOURCE_DIR) / "examples" / c.session).string() + "'\n";
    EXPECT_EQ(Shell(lines), 0) << out_;
  }
}

// docs/flowshift.md says how the example session plays a second time on the
// same copy: the lines it names make it play through, and without them it
// stops at the first of the three questions.
TEST_F(OwnDataGuide, TheFlowshiftExamplePlaysAgainAsItsPageSays) {
  const fs::path source(VARNELL_SOURCE_DIR);
  const std::string page = ReadFile(source / "docs" / "flowshift.md");
  ASSERT_NE(page.find("add two\nlines `answer Yes` before `click Flow_frm2.Calc_cmd` and one before\n"
                      "`click Display_Results_frm.Accumulate_Cmd`"),
            std::string::npos);
  const fs::path drive = home_ / "drive";
  fs::create_directories(drive);
  fs::copy(source / "examples", drive, fs::copy_options::recursive);
  const std::string env = "export VARNELL_DRIVES='W=" + drive.string() + "' VARNELL_REGISTRY='" +
                          (home_ / "registry.txt").string() + "'\n";
  const std::string example = (source / "examples" / "flowshift.session").string();
  ASSERT_EQ(Shell(env + "build/bin/tributa --play '" + example + "'\n"), 0) << out_;
  const std::string first = out_;
  EXPECT_EQ(Shell(env + "build/bin/tributa --play '" + example + "'\n"), 1) << out_;
  EXPECT_NE(out_.find("The files W:\\flowshed\\results.tbl.txt and W:\\flowshed\\accum.tbl.txt exist already."),
            std::string::npos)
      << out_;
  std::string again = ReadFile(source / "examples" / "flowshift.session");
  for (const auto& [line, answers] : {std::pair<std::string, std::string>{"click Flow_frm2.Calc_cmd\n", "answer Yes\nanswer Yes\n"},
                                      {"click Display_Results_frm.Accumulate_Cmd\n", "answer Yes\n"}}) {
    ASSERT_NE(again.find(line), std::string::npos) << line;
    again.insert(again.find(line), answers);
  }
  std::ofstream(home_ / "again.session") << again;
  ASSERT_EQ(Shell(env + "build/bin/tributa --play \"$HOME/again.session\"\n"), 0) << out_;
  EXPECT_NE(out_.find("The table results.tbl exists already"), std::string::npos) << out_;
  EXPECT_NE(out_.find("The table accum.tbl exists already"), std::string::npos) << out_;
  // The same tables as the first run.
  const std::size_t grid = first.find("Display_Results_frm.MSFlexGrid1:");
  ASSERT_NE(grid, std::string::npos) << first;
  EXPECT_NE(out_.find(first.substr(grid, first.find("Acc_frm.MSFlexGrid1:", grid) - grid)), std::string::npos)
      << out_;
}

}  // namespace
