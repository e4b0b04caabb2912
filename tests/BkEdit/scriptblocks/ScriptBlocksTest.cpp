// Script blocks written and read back, the append/overwrite question.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "NewDatasets.h"
#include "RegistryFixture.h"
#include "TempFolder.h"
#include "bkedit/framework/ScriptBlocks.h"
#include "bkedit/framework/frmFileExists.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/files/WholeFile.h"
#include "platform/rt/Error.h"
#include "platform/ui/Ui.h"
#include "platform/workspace/Workspace.h"

using varnell::testing::NewCoverage;

namespace bkedit {
namespace {

using platform::ui::CommandButton;
using platform::ui::Form;
using platform::ui::Forms;
using platform::ui::OptionButton;
using platform::ui::ScriptedUser;
using platform::ui::vbOK;

class ScriptBlocksTest : public testing::RegistryFixture {
 protected:
  void SetUp() override {
    RegistryFixture::SetUp();
    auto map = platform::files::DriveMap::Empty();
    map.SetDrive('W', root_);
    platform::files::SetDriveMap(map);
    // Each test starts from append as the kept choice, since a cancelled question changes it to
    // overwrite.
    SetKeptSaveOperation(kSaveAppend);
  }
  void TearDown() override {
    Forms::DiscardAll();
    platform::files::SetDriveMap(platform::files::DriveMap());
    RegistryFixture::TearDown();
  }
  varnell::testing::TempFolder temp_{"bkedit-sb"};
  std::filesystem::path root_ = temp_.Path();
  // The W: name of root_/rows.vmac.
  const std::string file_ = "W:\\rows.vmac";
};

// One save-then-load case: rows and scripts as given to SaveToScript, and what LoadSavedScript
// should give back.
struct RoundTrip {
  const char* name;
  std::string command;
  bool tables, workspace;
  TextList rows, scripts, expectedRows, expectedScripts;
};

TEST_F(ScriptBlocksTest, EveryModeLoadsBackIntoTheSameRows) {
  // On the way through the file, the command word comes back upper-case, and each row gets it and
  // a blank in front: just the blank when the word is empty, or WORKSPACE with the workspace flag.
  // Scripts are split at semicolons, with empty parts dropped, blanks trimmed and a semicolon
  // after each part; an empty script stays empty.
  const RoundTrip cases[] = {
      {"plain", "clean", false, false, {"W:\\a W:\\b 0.1", "W:\\c # #"}, {},
       {"CLEAN W:\\a W:\\b 0.1", "CLEAN W:\\c # #"}, {}},
      {"tables: script lines naming the command or the end line stay in the script", "copyitems", true, false,
       {"W:\\t1 A B", "W:\\t2 C D"},
       {"sel W:\\t1;;COPYITEMS again;  /* End: Tool", "COPYITEMSX;calc x = 1"},
       {"COPYITEMS W:\\t1 A B", "COPYITEMS W:\\t2 C D"},
       {"sel W:\\t1;COPYITEMS again;/* End: Tool;", "COPYITEMSX;calc x = 1;"}},
      {"tables with workspace: a script line naming WORKSPACE stays", "", true, true,
       {"W:\\info1", "W:\\info2"},
       {"define t;WORKSPACE W:\\x;TABLES;Precision kept", ""},
       {"WORKSPACE W:\\info1", "WORKSPACE W:\\info2"},
       {"define t;WORKSPACE W:\\x;TABLES;Precision kept;", ""}},
      {"wizard: empty command word, parts with leading blanks", "", true, false,
       {"W:\\in W:\\out", "W:\\in2 W:\\out2"},
       {"a; b;  c", "Precision here"},
       {" W:\\in W:\\out", " W:\\in2 W:\\out2"},
       {"a;b;c;", "Precision here;"}},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case saves into a new file.
    std::filesystem::remove(root_ / "rows.vmac");
    ScriptedUser user;
    // The save ends with a box whose prompt holds saved; each scripted answer must be used, as the
    // Pending check at the end shows.
    user.AnswerNextBox(vbOK, "saved");
    SaveToScript(file_, c.command, "Tool", c.rows, c.tables ? std::optional<TextList>(c.scripts) : std::nullopt,
                 c.tables, c.workspace, std::nullopt);
    TextList rows;
    std::optional<TextList> scripts;
    // Rows and scripts are output parameters.
    LoadSavedScript(file_, "Tool", rows, scripts, c.tables, c.workspace);
    EXPECT_EQ(rows, c.expectedRows);
    if (c.tables) {
      ASSERT_TRUE(scripts.has_value());
      EXPECT_EQ(*scripts, c.expectedScripts);
    }
    EXPECT_TRUE(user.Pending().empty());
  }
}

TEST_F(ScriptBlocksTest, HandWrittenBlockWithRelatesLoads) {
  // Only the Dissolve command line comes back: the Relates section, the two header comments and
  // the precision line are not rows, and the Other block after the end line is not part of the
  // result.
  std::ofstream(root_ / "hand.vmac") << "&echo &off\r\n"
                                        "/* Relates Begin\r\n"
                                        "relate add owners W:\\owners info id id linear rw\r\n"
                                        "/* Relates End\r\n"
                                        "/* Begin: Dissolve\r\n"
                                        "/* BAT script created with Benchkit for tool: Dissolve\r\n"
                                        "/* Editing this file may make it unreadable to the Benchkit\r\n"
                                        " Precision Single Highest\r\n"
                                        "DISSOLVE W:\\a W:\\b owners:name\r\n"
                                        "/* End: Dissolve\r\n"
                                        "/* Begin: Other\r\n"
                                        "OTHER x\r\n";
  EXPECT_EQ(LoadSavedScript("W:\\hand.vmac", "Dissolve"), TextList{"DISSOLVE W:\\a W:\\b owners:name"});
}

TEST_F(ScriptBlocksTest, AppendGivesTwoBlocksOverwriteOneCancelNothing) {
  ScriptedUser user;
  user.AnswerNextBox(vbOK, "saved");
  // The first save makes the file, here with one relate line, so later saves meet an existing
  // file.
  SaveToScript(file_, "clean", "Clean", {"W:\\a"}, std::nullopt, false, false, TextList{"relate line"});
  // Queues a handler for the next frmFileExists question; option and button are copied into it
  // because it runs after answer has returned. The append caption must name the file.
  const auto answer = [&](OptionButton frmFileExists::*option, CommandButton frmFileExists::*button) {
    user.OnModal("frmFileExists", [&, option, button](Form& f) {
      auto& ask = static_cast<frmFileExists&>(f);
      EXPECT_NE(ask.OptAppend.Caption().find(file_), std::string::npos);
      user.Click(ask.*option);
      user.Click(ask.*button);
    });
  };
  answer(&frmFileExists::OptAppend, &frmFileExists::cmdOK);
  user.AnswerNextBox(vbOK, "appended");
  // Append adds a second Clean block, and loading gives the rows of both in order.
  SaveToScript(file_, "clean", "Clean", {"W:\\b"}, std::nullopt, false);
  EXPECT_EQ(LoadSavedScript(file_, "Clean"), (TextList{"CLEAN W:\\a", "CLEAN W:\\b"}));

  // Cancel writes nothing, so two rows remain, and the kept choice becomes overwrite.
  answer(&frmFileExists::OptAppend, &frmFileExists::cmdCancel);
  // A box still follows the cancelled question.
  user.AnswerNextBox(vbOK);
  SaveToScript(file_, "clean", "Clean", {"W:\\c"}, std::nullopt, false);
  EXPECT_EQ(LoadSavedScript(file_, "Clean").size(), 2u);
  EXPECT_EQ(KeptSaveOperation(), kSaveOverwrite);

  answer(&frmFileExists::optOverWrite, &frmFileExists::cmdOK);
  user.AnswerNextBox(vbOK, "saved");
  SaveToScript(file_, "clean", "Clean", {"W:\\d"}, std::nullopt, false);
  // Overwrite leaves a single block with only the new row.
  EXPECT_EQ(LoadSavedScript(file_, "Clean"), TextList{"CLEAN W:\\d"});
  EXPECT_TRUE(user.Pending().empty());
}

// Overwriting puts a whole new file in place of the old one (a rename), so a
// failed write cannot leave half a file: another name of the old file keeps
// its text. A read-only file is refused as before, and kept.
TEST_F(ScriptBlocksTest, OverwriteReplacesTheFileWholeAndRefusesAReadOnlyFile) {
  ScriptedUser user;
  user.AnswerNextBox(vbOK, "saved");
  SaveToScript(file_, "clean", "Clean", {"W:\\a"}, std::nullopt, false);
  // A second name for the same file; had overwrite rewritten it in place, other.vmac would read
  // CLEAN W:\d too.
  std::filesystem::create_hard_link(root_ / "rows.vmac", root_ / "other.vmac");
  const auto overwrite = [&] {
    user.OnModal("frmFileExists", [&](Form& f) {
      auto& ask = static_cast<frmFileExists&>(f);
      user.Click(ask.optOverWrite);
      user.Click(ask.cmdOK);
    });
  };
  overwrite();
  user.AnswerNextBox(vbOK, "saved");
  SaveToScript(file_, "clean", "Clean", {"W:\\d"}, std::nullopt, false);
  EXPECT_EQ(LoadSavedScript(file_, "Clean"), TextList{"CLEAN W:\\d"});
  EXPECT_EQ(LoadSavedScript("W:\\other.vmac", "Clean"), TextList{"CLEAN W:\\a"});

  // Owner read only, so the next overwrite is refused after the question is answered.
  std::filesystem::permissions(root_ / "rows.vmac", std::filesystem::perms::owner_read);
  overwrite();
  try {
    SaveToScript(file_, "clean", "Clean", {"W:\\e"}, std::nullopt, false);
    ADD_FAILURE() << "a read-only file was overwritten";
  } catch (const platform::rt::RuntimeError& error) {
    EXPECT_EQ(error.number(), platform::rt::kPermissionDenied);
  }
  // The refused save left the last written row.
  EXPECT_EQ(LoadSavedScript(file_, "Clean"), TextList{"CLEAN W:\\d"});
  EXPECT_TRUE(user.Pending().empty());
}

// The block file is written through the workspace's door of a text file: a
// file inside a dataset or an info folder, or a read-only one, is refused
// with the reason (error 70), appended to or overwritten, and keeps its text.
TEST_F(ScriptBlocksTest, TheBlockFileIsWrittenOnlyWhereATextFileMayBe) {
  namespace fs = std::filesystem;
  // Creating the workspace also gives it the info folder that the second case writes into.
  platform::workspace::Workspace::Create(root_ / "ws");
  NewCoverage(root_ / "ws" / "cov");
  struct Case {
    std::string path;
    fs::path file;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"W:\\ws\\cov\\rows.vmac", root_ / "ws" / "cov" / "rows.vmac", "it would lie in coverage cov"},
      {"W:\\ws\\info\\rows.vmac", root_ / "ws" / "info" / "rows.vmac", "it would lie in the info folder of ws"},
      {"W:\\ro.vmac", root_ / "ro.vmac", "it is read-only"},
  };
  const std::string kept = "/* kept\r\n";
  // Binary, so the CR LF stays as written and the whole-file compare below is exact.
  for (const Case& c : cases) std::ofstream(c.file, std::ios::binary) << kept;
  fs::permissions(root_ / "ro.vmac", fs::perms::owner_read);
  ScriptedUser user;
  for (const Case& c : cases) {
    // Each path is tried once with append and once with overwrite.
    for (auto option : {&frmFileExists::OptAppend, &frmFileExists::optOverWrite}) {
      SCOPED_TRACE(c.path + (option == &frmFileExists::OptAppend ? " append" : " overwrite"));
      // The question is answered with the option picked and OK, so the refusal comes from the
      // write, not from a cancel.
      user.OnModal("frmFileExists", [&, option](Form& f) {
        auto& ask = static_cast<frmFileExists&>(f);
        user.Click(ask.*option);
        user.Click(ask.cmdOK);
      });
      try {
        SaveToScript(c.path, "clean", "Clean", {"W:\\a"}, std::nullopt, false);
        ADD_FAILURE() << "the block was written";
      } catch (const platform::rt::RuntimeError& error) {
        EXPECT_EQ(error.number(), platform::rt::kPermissionDenied);
        // The description must give the reason, such as it would lie in coverage cov.
        EXPECT_NE(error.description().find(c.reason), std::string::npos) << error.description();
      }
      EXPECT_EQ(platform::files::ReadWholeFile(c.file), kept);
    }
  }
  EXPECT_TRUE(user.Pending().empty());
}

TEST_F(ScriptBlocksTest, DamagedOrMissingFilesWarn) {
  // A Begin line with no End line, which the load rejects.
  std::ofstream(root_ / "bad.vmac") << "/* Begin: Clean\r\n/* written in another language Clean\r\n";
  ScriptedUser user;
  // Answers are used in order: the damaged file's box holds valid, and the missing file's box
  // holds does not exist.
  user.AnswerNextBox(vbOK, "valid").AnswerNextBox(vbOK, "does not exist");
  EXPECT_TRUE(LoadSavedScript("W:\\bad.vmac", "Clean").empty());
  EXPECT_TRUE(LoadSavedScript("W:\\none.vmac", "Clean").empty());
  EXPECT_TRUE(user.Pending().empty());
}

TEST_F(ScriptBlocksTest, BrowseReturnsTheChoiceAndEmptyOnCancel) {
  ScriptedUser user;
  // Queued in order: the first browse gets the path, the second a cancel.
  user.ChooseNextFile("W:\\scripts\\x.vmac").CancelNextFile();
  std::filesystem::create_directories(root_ / "scripts");
  EXPECT_EQ(BrowseForFile(true, ScriptFileKind::Script), "W:\\scripts\\x.vmac");
  // A cancelled browse gives an empty string.
  EXPECT_EQ(BrowseForFile(false, ScriptFileKind::Script), "");
  EXPECT_TRUE(user.Pending().empty());
}

}  // namespace
}  // namespace bkedit
