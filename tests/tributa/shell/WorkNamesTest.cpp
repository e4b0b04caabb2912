// The one list of a run's work datasets: the names MakeWorkDataset gives
// beside a person's data, the run list in the data directory, and Quit (its
// button and the main window's close box) and a later start deleting only
// what the list names.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "CallerForms.h"
#include "ShellTestSupport.h"
#include "TestTables.h"
#include "platform/workspace/Workspace.h"
#include "shell/Nav_workspace_frm.h"
#include "shell/Tributa_frm.h"
#include "shell/WorkNames.h"

namespace tributa {
namespace {

namespace fs = std::filesystem;
namespace ws = platform::workspace;
using platform::ui::EndProgram;
using platform::ui::Forms;

class WorkNamesTest : public testing::DataDirTest {
 protected:
  fs::path Folder() const { return dir_ / "ws"; }
  // A person's INFO table of that name, one item and one record.
  void PersonsTable(const std::string& name) {
    ws::Table table;
    table.AddItem({"ID", 4, 5, 'B', 0});
    table.AddRecord({"7"});
    varnell::testing::WriteTable(ws::Workspace(Folder()), name, table);
  }
  std::string ListText() const {
    std::ifstream in(Folder() / kRunListFile);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

// A name a person's data holds, in any letter case and of any kind that
// would meet it, gives way to the first free numbered name, shortened to
// the kind's length; a free name is the model's own.
TEST_F(WorkNamesTest, APersonsNameGivesWayToANumberedOne) {
  struct Case {
    DatasetKind kind;
    const char* name;
    std::vector<const char*> folders;  // a person's coverages, grids, plain folders
    std::vector<const char*> tables;   // a person's INFO tables
    const char* used;
  };
  const std::vector<Case> cases = {
      {DatasetKind::Layer, "tmp_ACT", {}, {}, "tmp_ACT"},
      {DatasetKind::Layer, "tmp_ACT", {"TMP_ACT"}, {}, "tmp_ACT_1"},
      {DatasetKind::Layer, "tmp_ACT", {"Tmp_Act", "TMP_ACT_1"}, {}, "tmp_ACT_2"},
      // A stand-alone table of the name would become the new coverage's own.
      {DatasetKind::Layer, "tmp_WS", {}, {"TMP_WS.PAT"}, "tmp_WS_1"},
      {DatasetKind::Layer, "tmp_el", {"tmp_EL"}, {}, "tmp_el_1"},
      // Thirteen characters at most: the name is shortened before its number.
      {DatasetKind::Layer, "sp_THtmp_act", {"SP_THTMP_ACT"}, {}, "sp_THtmp_ac_1"},
      {DatasetKind::Table, "spf.tmp", {}, {"Spf.Tmp"}, "spf_1.tmp"},
      {DatasetKind::Table, "calc1999.tmp", {}, {"CALC1999.TMP"}, "calc1999_1.tmp"},
      // A layer's table is no stand-alone table of that name: a coverage
      // "spf" does not take "spf.tmp"...
      {DatasetKind::Table, "spf.tmp", {"spf"}, {}, "spf.tmp"},
      // ...but a numbered name whose layer part names a person's layer
      // would be written into that layer, so it is passed over.
      {DatasetKind::Table, "roads.stat", {"roads_1"}, {"ROADS.STAT"}, "roads_2.stat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    fs::remove_all(Folder());
    SetUp();
    for (const char* folder : c.folders) fs::create_directories(Folder() / folder);
    for (const char* table : c.tables) PersonsTable(table);
    EXPECT_EQ(MakeWorkDataset(c.kind, c.name), std::optional<std::string>(c.used));
    // Asked again, the run keeps its name; readers find it by the model's.
    EXPECT_EQ(MakeWorkDataset(c.kind, c.name), std::optional<std::string>(c.used));
    EXPECT_EQ(WorkDatasetName(c.kind, c.name), c.used);
    EXPECT_TRUE(IsRunWorkDataset(c.kind, c.used));
    EXPECT_TRUE(user_.Boxes().empty());
  }
}

TEST_F(WorkNamesTest, EachNameIsOnTheRunListBeforeItIsGiven) {
  fs::create_directories(Folder() / "TMP_ACT");
  ASSERT_TRUE(MakeWorkDataset(DatasetKind::Layer, "tmp_ACT"));
  ASSERT_TRUE(MakeWorkDataset(DatasetKind::Table, "spf.tmp"));
  EXPECT_EQ(ListText(), std::string(kRunListHeading) + "\nlayer\ttmp_ACT\ttmp_ACT_1\ntable\tspf.tmp\tspf.tmp\n");
  // Nothing is made yet: a name given is the run's even before its dataset
  // exists, and another model's name cannot take it.
  EXPECT_EQ(MakeWorkDataset(DatasetKind::Layer, "tmp_ACT_1"), std::optional<std::string>("tmp_ACT_1_1"));
  // Names not made by this run are the models' own names for a reader.
  EXPECT_EQ(WorkDatasetName(DatasetKind::Table, "pull.tmp"), "pull.tmp");
  EXPECT_FALSE(IsRunWorkDataset(DatasetKind::Layer, "TMP_ACT"));
}

// A file of the run list's name that is no run list is a person's: it is
// neither read nor written, and nothing runs.
TEST_F(WorkNamesTest, APersonsFileOfTheListsNameStopsTheRun) {
  { std::ofstream(Folder() / kRunListFile) << "my notes\n"; }
  user_.AnswerNextBox(platform::ui::vbOK, "tributa_run.txt is not a run list");
  EXPECT_EQ(MakeWorkDataset(DatasetKind::Table, "spf.tmp"), std::nullopt);
  ASSERT_EQ(Prompts().size(), 1u);
  EXPECT_NE(Prompts()[0].find("D:\\ws\\tributa_run.txt is not a run list of Tributa"), std::string::npos)
      << Prompts()[0];
  EXPECT_EQ(ListText(), "my notes\n");
  EXPECT_TRUE(Commands().empty());
}

class QuitTest : public WorkNamesTest {
 protected:
  void SetUp() override {
    WorkNamesTest::SetUp();
    testing::RegisterCallerForms();
  }
  Tributa_frm& Menu() {
    Tributa_frm& menu = Forms::Get<Tributa_frm>();
    menu.Show();
    return menu;
  }
};

// Quit after a Cancel and no run: a person's tables and layers named like
// work datasets are not touched, and nothing is sent.
TEST_F(QuitTest, QuitWithoutARunDeletesNothing) {
  for (const char* table : {"SPF.TMP", "calc1999.tmp", "dflow.tmp", "Accum2001.tmp"}) PersonsTable(table);
  fs::create_directories(Folder() / "TMP_ACT");
  Tributa_frm& menu = Menu();
  EXPECT_THROW(user_.Click(menu.Quit_Cmd), EndProgram);
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(ws::Workspace(Folder()).InfoTables().size(), 4u);
  EXPECT_TRUE(fs::exists(Folder() / "TMP_ACT"));
}

// Quit, by its button or by the main window's close box, deletes what the
// run list names, by the names the run used, in every data directory of
// the session, and then the list.
TEST_F(QuitTest, QuitAndTheCloseBoxDeleteWhatTheListNames) {
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "Quit");
    TearDown();
    fs::remove_all(Folder());
    fs::remove_all(dir_ / "old");
    SetUp();
    PersonsTable("SPF.TMP");
    ASSERT_TRUE(MakeWorkDataset(DatasetKind::Table, "spf.tmp"));
    ASSERT_TRUE(MakeWorkDataset(DatasetKind::Layer, "tmp_ACT"));
    // An earlier data directory of the session keeps its list too.
    fs::create_directories(dir_ / "old" / "info");
    DataDir = "D:\\old";
    ASSERT_TRUE(MakeWorkDataset(DatasetKind::Layer, "tmp_WS"));
    EarlierDataDirs = {"D:\\old"};
    DataDir = "D:\\ws";
    Tributa_frm& menu = Menu();
    if (closeBox) {
      EXPECT_THROW(user_.Close(menu), EndProgram);
    } else {
      EXPECT_THROW(user_.Click(menu.Quit_Cmd), EndProgram);
    }
    EXPECT_EQ(Commands(), (std::vector<std::string>{
                              "w D:\\old",
                              "&if [exists tmp_WS -cover] or [exists tmp_WS -grid] &then; kill tmp_WS all",
                              "w D:\\ws",
                              "&IF [Exists spf_1.tmp -INFO] &THEN;KILLINFO spf_1.tmp",
                              "&if [exists tmp_ACT -cover] or [exists tmp_ACT -grid] &then; kill tmp_ACT all",
                          }));
    EXPECT_FALSE(fs::exists(Folder() / kRunListFile));
    EXPECT_FALSE(fs::exists(dir_ / "old" / kRunListFile));
    EXPECT_TRUE(ws::Workspace(Folder()).HasInfoTable("SPF.TMP"));
  }
}

// A run list that this program does not keep was left by a run that ended
// without Quit: the data-directory dialog deletes what it names, and only
// that, before the folder is used.
TEST_F(QuitTest, ALaterStartDeletesWhatARunWithoutQuitLeft) {
  PersonsTable("SPF.TMP");
  {
    std::ofstream(Folder() / kRunListFile) << kRunListHeading << "\ntable\tspf.tmp\tspf_1.tmp\n"
                                           << "layer\ttmp_ACT\ttmp_ACT\n"
                                           << "table\tbad\tx y\n";  // no name: never sent
  }
  Nav_workspace_frm& dialog = Forms::Get<Nav_workspace_frm>();
  dialog.Show();
  dialog.SetTag("other");
  dialog.Dir1.SetPath(platform::files::ToWindows(Folder()));
  user_.Click(dialog.OK_cmd);
  const std::vector<std::string> sent = Commands();
  ASSERT_GE(sent.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(sent.begin(), sent.begin() + 3),
            (std::vector<std::string>{
                "w D:\\ws",
                "&IF [Exists spf_1.tmp -INFO] &THEN;KILLINFO spf_1.tmp",
                "&if [exists tmp_ACT -cover] or [exists tmp_ACT -grid] &then; kill tmp_ACT all",
            }));
  EXPECT_FALSE(fs::exists(Folder() / kRunListFile));
  EXPECT_TRUE(ws::Workspace(Folder()).HasInfoTable("SPF.TMP"));
  // The folder taken again in this session keeps this program's own list.
  ASSERT_TRUE(MakeWorkDataset(DatasetKind::Table, "spf.tmp"));
  const std::size_t before = Commands().size();
  dialog.Show();
  dialog.Dir1.SetPath(platform::files::ToWindows(Folder()));
  user_.Click(dialog.OK_cmd);
  for (std::size_t i = before; i < Commands().size(); ++i) EXPECT_EQ(Commands()[i].find("KILLINFO"), std::string::npos);
  EXPECT_TRUE(fs::exists(Folder() / kRunListFile));
}

// What can stand in the run list's place and not be read, and what the
// reader says of it. No read permission holds only for a program that is
// not the superuser, who reads every file.
struct Unreadable {
  const char* what;
  std::function<void(const fs::path&)> make;
  const char* why;
};

std::vector<Unreadable> UnreadableLists() {
  std::vector<Unreadable> kinds = {
      {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, "it is a folder, not a file"},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "it is a FIFO, not a file"},
      {"a link to nothing", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "gone.txt", p); },
       "No such file or directory"},
      {"a link to itself", [](const fs::path& p) { fs::create_symlink(p, p); }, "Too many levels of symbolic links"},
  };
  if (::geteuid() != 0) {
    kinds.push_back({"a file it may not read",
                     [](const fs::path& p) {
                       std::ofstream(p) << kRunListHeading << "\nlayer\ttmp_ACT\ttmp_ACT\n";
                       fs::permissions(p, fs::perms::owner_write);
                     },
                     "Permission denied"});
  }
  return kinds;
}

// The thing in the list's place is left as it was (a folder with what it
// holds, a link where it pointed).
void ExpectLeft(const fs::path& list, const Unreadable& kind) {
  std::error_code ec;
  EXPECT_NE(fs::symlink_status(list, ec).type(), fs::file_type::not_found) << kind.what;
  if (std::string(kind.what) == "a folder") EXPECT_TRUE(fs::exists(list / "inside"));
}

// A run list that is there and cannot be read is no absence, wherever it is
// read: Quit, the main window's close box, the data-directory dialog of a
// later start, and a run in a folder this program does not keep a list of.
// Each says so in a box naming the file and why, deletes nothing and
// leaves the file as it is; a run does not start without its list.
TEST_F(QuitTest, AListThatCannotBeReadIsSaidAndNothingIsDeleted) {
  const std::string cannot = "Cannot read D:\\ws\\tributa_run.txt: ";
  for (const Unreadable& kind : UnreadableLists()) {
    for (const char* place : {"Quit", "close box", "dialog", "run"}) {
      SCOPED_TRACE(std::string(kind.what) + ", " + place);
      TearDown();
      fs::remove_all(Folder());
      SetUp();
      PersonsTable("SPF.TMP");
      const std::string where(place);
      if (where == "Quit" || where == "close box") {
        // A list this program keeps, damaged while the program runs.
        ASSERT_TRUE(MakeWorkDataset(DatasetKind::Layer, "tmp_ACT"));
        fs::remove(Folder() / kRunListFile);
      }
      kind.make(Folder() / kRunListFile);
      const std::size_t sent = Commands().size();
      for (int box = 0; box < (where == "dialog" ? 2 : 1); ++box) user_.AnswerNextBox(platform::ui::vbOK, kind.why);
      if (where == "Quit" || where == "close box") {
        Tributa_frm& menu = Menu();
        if (where == "Quit") {
          EXPECT_THROW(user_.Click(menu.Quit_Cmd), EndProgram);
        } else {
          EXPECT_THROW(user_.Close(menu), EndProgram);
        }
      } else if (where == "dialog") {
        Nav_workspace_frm& dialog = Forms::Get<Nav_workspace_frm>();
        dialog.Show();
        dialog.SetTag("other");
        dialog.Dir1.SetPath(platform::files::ToWindows(Folder()));
        user_.Click(dialog.OK_cmd);
        // The folder is taken, and a run in it waits for its list.
        EXPECT_EQ(DataDir, "D:\\ws");
        EXPECT_EQ(MakeWorkDataset(DatasetKind::Table, "spf.tmp"), std::nullopt);
      } else {
        EXPECT_EQ(MakeWorkDataset(DatasetKind::Table, "spf.tmp"), std::nullopt);
      }
      const std::vector<std::string> prompts = Prompts();
      ASSERT_EQ(prompts.size(), where == "dialog" ? 2u : 1u);
      for (std::size_t i = 0; i < prompts.size(); ++i) {
        EXPECT_EQ(prompts[i].rfind(cannot + kind.why + ".", 0), 0u) << prompts[i];
        const bool ran = where == "run" || (where == "dialog" && i == 1);
        EXPECT_NE(prompts[i].find(ran ? "nothing was run" : "nothing was deleted"), std::string::npos) << prompts[i];
      }
      for (std::size_t i = sent; i < Commands().size(); ++i) {
        EXPECT_EQ(Commands()[i].find("KILL"), std::string::npos) << Commands()[i];
        EXPECT_EQ(Commands()[i].find("kill"), std::string::npos) << Commands()[i];
      }
      ExpectLeft(Folder() / kRunListFile, kind);
      EXPECT_TRUE(ws::Workspace(Folder()).HasInfoTable("SPF.TMP"));
      std::error_code ec;
      fs::permissions(Folder() / kRunListFile, fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow,
                      ec);
    }
  }
}

// What a run that ended without Quit left and the later start's clean-up
// could not delete stays on the list when a run in the folder adds to it:
// the list is read, never written over as if there were none.
TEST_F(QuitTest, ARunKeepsWhatAnEarlierRunLeftOnTheList) {
  fs::create_directories(Folder() / "tmp_ACT");  // not deleted: the engine here deletes nothing
  { std::ofstream(Folder() / kRunListFile) << kRunListHeading << "\nlayer\ttmp_ACT\ttmp_ACT\n"; }
  Nav_workspace_frm& dialog = Forms::Get<Nav_workspace_frm>();
  dialog.Show();
  dialog.SetTag("other");
  dialog.Dir1.SetPath(platform::files::ToWindows(Folder()));
  user_.Click(dialog.OK_cmd);
  EXPECT_EQ(ListText(), std::string(kRunListHeading) + "\nlayer\ttmp_ACT\ttmp_ACT\n");
  // The run takes the earlier run's name for its own work layer, and the
  // list keeps it beside the new one.
  EXPECT_EQ(MakeWorkDataset(DatasetKind::Layer, "tmp_ACT"), std::optional<std::string>("tmp_ACT"));
  EXPECT_TRUE(IsRunWorkDataset(DatasetKind::Layer, "tmp_ACT"));
  EXPECT_EQ(WorkDatasetName(DatasetKind::Layer, "tmp_ACT"), "tmp_ACT");
  ASSERT_TRUE(MakeWorkDataset(DatasetKind::Table, "spf.tmp"));
  EXPECT_EQ(ListText(), std::string(kRunListHeading) + "\nlayer\ttmp_ACT\ttmp_ACT\ntable\tspf.tmp\tspf.tmp\n");
  EXPECT_TRUE(IsRunWorkDataset(DatasetKind::Layer, "TMP_ACT"));
  EXPECT_TRUE(user_.Boxes().empty());
}

}  // namespace
}  // namespace tributa
