// The program as a person runs it from the command line: tributa --play with
// a session file, over the embedded interpreter and a copy of a small
// workspace.

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "ShellTestSupport.h"
#include "platform/com/VaskIds.h"
#include "platform/interp/Engine.h"
#include "platform/registry/Registry.h"

namespace tributa {
namespace {

namespace fs = std::filesystem;

class PlayTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    fs::copy(fs::path(VARNELL_FIXTURES) / "tributa" / "ws", dir_ / "ws", fs::copy_options::recursive);
    ws_ = platform::files::ToWindows(dir_ / "ws");
  }

  // Runs the program (the build's unless named) on the session; its exit
  // status, output in out_.
  int Play(const std::string& session, const std::string& environment = "", const fs::path& program = {}) {
    std::ofstream(dir_ / "session.txt") << session;
    std::string command = environment + " VARNELL_REGISTRY='" + (dir_ / "registry.txt").string() + "' VARNELL_ENGINE=vmac '" +
                          (program.empty() ? fs::path(VARNELL_BIN_DIR) / "tributa" : program).string() + "' --play '" +
                          (dir_ / "session.txt").string() + "' >'" + (dir_ / "out.txt").string() + "' 2>&1";
    int status = std::system(command.c_str());
    std::ifstream in(dir_ / "out.txt");
    std::stringstream text;
    text << in.rdbuf();
    out_ = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The embedded interpreter copies coverages: the command library that
  // holds copy (platform/tables) is built beside it and loads. A library
  // that does not load fails here, with the loader's reason.
  static void ExpectTheInterpreterCopies() {
    auto engine = platform::interp::MakeEngine("vmac");
    auto result = engine->Execute("copy");
    for (const std::string& m : result.messages) EXPECT_EQ(m.find("Unknown command"), std::string::npos) << m;
  }

  std::string ws_;
  std::string out_;
};

TEST_F(PlayTest, SplashMenuCopyAndQuit) {
  ExpectTheInterpreterCopies();
  std::string session =
      "# splash, menu, three copies, quit\n"
      "click frmSplash.Label7\n"
      "expect frmSplash unloaded\n"
      "expect Tributa_frm visible\n"
      "click Tributa_frm.Copy_Cmd\n"
      "expect Copy_frm visible\n"
      // A name with a blank is refused before any command is sent.
      "type Copy_frm.Copy_path_from_txt " + ws_ + "\\old roads\n"
      "type Copy_frm.Copy_Path_To_txt " + ws_ + "\\roads2\n"
      "answer OK\n"
      "click Copy_frm.OK_Cmd\n"
      "expect-box holds a blank\n"
      "expect Copy_frm visible\n"
      // Onto a coverage that exists: nothing is copied.
      "set Copy_frm.Copy_path_from_txt \n"
      "type Copy_frm.Copy_path_from_txt " + ws_ + "\\roads\n"
      "set Copy_frm.Copy_Path_To_txt \n"
      "type Copy_frm.Copy_Path_To_txt " + ws_ + "\\wsheds\n"
      "answer OK\n"
      "click Copy_frm.OK_Cmd\n"
      "expect-box Coverage already exists: " + ws_ + "\\wsheds\n"
      "expect Copy_frm hidden\n"
      "click Tributa_frm.Copy_Cmd\n"
      "set Copy_frm.Copy_Path_To_txt \n"
      "type Copy_frm.Copy_Path_To_txt " + ws_ + "\\roads2\n";
  // The copy itself: reported as copied only when the coverage is there.
  session += "answer OK\nclick Copy_frm.OK_Cmd\nexpect-box Coverage is copied to: " + ws_ + "\\roads2\n";
  session += "click Tributa_frm.Quit_Cmd\n";

  ASSERT_EQ(Play(session), 0) << out_;
  EXPECT_NE(out_.find("Copy From: \"" + ws_ + "\\old roads\" has the coverage name \"old roads\": it holds a blank"),
            std::string::npos)
      << out_;
  EXPECT_NE(out_.find("Coverage already exists: " + ws_ + "\\wsheds"), std::string::npos) << out_;
  EXPECT_TRUE(fs::is_directory(dir_ / "ws" / "roads2"));
}

// A copy or an export that cannot be written: the interpreter's message
// names the paths as the user typed them (a drive path, never the folder it
// stands for) and says why, once.
TEST_F(PlayTest, FailedCopyAndExportNameThePathsAsTypedAndSayWhy) {
  ExpectTheInterpreterCopies();
  std::ofstream(dir_ / "file") << "not a folder\n";
  fs::create_directories(dir_ / "ws" / "adir.csv");
  auto copy = [](const std::string& to) {
    return "click Tributa_frm.Copy_Cmd\n"
           "set Copy_frm.Copy_path_from_txt \n"
           "type Copy_frm.Copy_path_from_txt W:\\ws\\roads\n"
           "set Copy_frm.Copy_Path_To_txt \n"
           "type Copy_frm.Copy_Path_To_txt " + to + "\n"
           "answer OK\nanswer OK\nanswer OK\n"
           "click Copy_frm.OK_Cmd\n"
           "expect-box Coverage was not copied to: " + to + "\n";
  };
  const std::string session = "click frmSplash.Label7\n" + copy("W:\\rot\\roads2") + copy("W:\\file\\roads3") +
                              "click Tributa_frm.Export_Cmd\n"
                              "type Export_frm.Export_From_Txt calcium\n"
                              "type Export_frm.Export_To_Txt W:\\rot\\o.csv\n"
                              "type Export_frm.Path_txt W:\\ws\n"
                              "answer OK\nanswer OK\nanswer OK\n"
                              "click Export_frm.OK_Cmd\n"
                              "expect-box Table was not exported to: W:\\rot\\o.csv\n"
                              // A folder where the file to append to should be.
                              "click Tributa_frm.Export_Cmd\n"
                              "set Export_frm.Export_To_Txt W:\\ws\\adir.csv\n"
                              "answer OK\nanswer OK\nanswer OK\n"
                              "click Export_frm.OK_Cmd\n"
                              "expect-box Table was not exported to: W:\\ws\\adir.csv\n"
                              "click Tributa_frm.Quit_Cmd\n";
  ASSERT_EQ(Play(session, "VARNELL_DRIVES='W=" + dir_.string() + "'"), 0) << out_;
  const std::string message = "Vask returns the following message: ";
  for (const char* said :
       {"Cannot make W:\\rot\\roads2: the folder W:\\rot does not exist",
        "Cannot make W:\\file\\roads3: W:\\file is not a folder",
        "Cannot write the file W:\\rot\\o.csv: the folder W:\\rot does not exist",
        "Cannot write W:\\ws\\adir.csv: it is a folder"}) {
    EXPECT_NE(out_.find(message + said + " -> OK\n"), std::string::npos) << said << "\n" << out_;
  }
  EXPECT_EQ(out_.find(dir_.string()), std::string::npos) << out_;
  EXPECT_FALSE(fs::exists(dir_ / "rot"));
}

// An export to a folder that is no workspace, after an export from another
// one: the failed workspace change stops it, so nothing is written into the
// workspace the interpreter is still in and no table is reported created.
TEST_F(PlayTest, AnExportToAFolderThatIsNoWorkspaceWritesNothing) {
  const std::string session =
      "click frmSplash.Label7\n"
      "click Tributa_frm.Export_Cmd\n"
      "type Export_frm.Path_txt W:\\ws\n"
      "type Export_frm.Export_From_Txt calcium\n"
      "type Export_frm.Export_To_Txt x8.txt\n"
      "answer OK\n"
      "click Export_frm.OK_Cmd\n"
      "expect-box Table Created: x8.txt\n"
      "click Tributa_frm.Export_Cmd\n"
      "type Export_frm.Path_txt W:\\nosuch\n"
      "type Export_frm.Export_To_Txt x9.txt\n"
      "answer OK\nanswer OK\n"
      "click Export_frm.OK_Cmd\n"
      "expect-box W:\\nosuch is not a workspace\n"
      "expect Export_frm visible\n"
      "click Export_frm.Cancel_Cmd\n"
      "click Tributa_frm.Quit_Cmd\n";
  ASSERT_EQ(Play(session, "VARNELL_DRIVES='W=" + dir_.string() + "'"), 0) << out_;
  EXPECT_TRUE(fs::exists(dir_ / "ws" / "x8.txt"));
  EXPECT_FALSE(fs::exists(dir_ / "ws" / "x9.txt"));
  EXPECT_FALSE(fs::exists(dir_ / "nosuch"));
  EXPECT_EQ(out_.find("Table Created: x9.txt"), std::string::npos) << out_;
  EXPECT_EQ(out_.find("x9.txt\""), std::string::npos) << out_;
}

TEST_F(PlayTest, ALineThatCannotBePlayedStopsTheRun) {
  EXPECT_EQ(Play("click frmSplash.Label7\nclick Tributa_frm.No_Such_Cmd\n"), 1);
  EXPECT_NE(out_.find("session.txt:2:"), std::string::npos) << out_;
}

// Every window of the program closed by its close box leaves the program as
// its Cancel (or Close) does: the menu, or the page that opened it, is
// usable again, and Quit ends the program. (The windows that need a run's
// results are reached only through the pages below; each has its Cancel.)
TEST_F(PlayTest, EveryWindowClosedByItsBoxLeavesTheProgramUsable) {
  fs::copy(fs::path(VARNELL_FIXTURES).parent_path().parent_path() / "examples" / "flowshed", dir_ / "flowshed",
           fs::copy_options::recursive);
  const std::string drives = "VARNELL_DRIVES='W=" + dir_.string() + "'";
  const std::string flow = "click Tributa_frm.Flow_Cmd\nclick frmSplash_flow.Continue_Cmd\n";
  const std::string folder =
      "click flow_frm.Nav_cmd\nchoose Nav_workspace_frm.Drive1 w:\nchoose Nav_workspace_frm.Dir1 flowshed\n"
      "click Nav_workspace_frm.OK_cmd\n";
  const std::string splash = "click Tributa_frm.SP_Cmd\n";
  struct Case {
    const char* form;
    std::string open;  // from the menu to the window
    std::string back;  // from what the close leaves to the menu
  } cases[] = {
      {"Copy_frm", "click Tributa_frm.Copy_Cmd\n", ""},
      {"frmSplash_flow", "click Tributa_frm.Flow_Cmd\n", ""},
      {"flow_frm", flow, ""},
      {"Nav_workspace_frm", flow + "click flow_frm.Nav_cmd\n", "close flow_frm\n"},
      {"Choose_WS_frm",
       flow + folder + "choose flow_frm.Cover_List acts\nchoose flow_frm.Item_List YEAR\nclick flow_frm.WS_cmd\n",
       "close flow_frm\n"},
      {"frmSplash_SP", splash, ""},
      {"SP_frm", splash + "click frmSplash_SP.HSP_Cmd\n", ""},
      {"SPRE_frm", splash + "click frmSplash_SP.SPRE_Cmd\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    const std::string session = "click frmSplash.Label7\n" + c.open + "expect " + c.form + " visible\nclose " +
                                c.form + "\n" + c.back + "click Tributa_frm.Quit_Cmd\n";
    EXPECT_EQ(Play(session, drives), 0) << session << out_;
  }
}

// The data-directory dialog a page opens is the page's: cancelled with the
// page, it goes too, and is never left behind with an OK that would fill a
// page no longer shown. (On the screen it stays in front of its page:
// platform_ui_qt_wm_tests.)
TEST_F(PlayTest, ThePagesDataDirectoryDialogClosesWithThePage) {
  struct Case {
    const char* page;
    std::string open;
  } cases[] = {
      {"flow_frm", "click Tributa_frm.Flow_Cmd\nclick frmSplash_flow.Continue_Cmd\n"},
      {"SP_frm", "click Tributa_frm.SP_Cmd\nclick frmSplash_SP.HSP_Cmd\n"},
      {"SPRE_frm", "click Tributa_frm.SP_Cmd\nclick frmSplash_SP.SPRE_Cmd\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    const std::string page = c.page;
    const std::string session = "click frmSplash.Label7\n" + c.open + "click " + page +
                                ".Nav_cmd\nexpect Nav_workspace_frm visible\nclick " + page +
                                ".Cancel_cmd\nexpect Nav_workspace_frm hidden\nclick Tributa_frm.Quit_Cmd\n";
    EXPECT_EQ(Play(session, ""), 0) << session << out_;
  }
}

// Without a session the program opens on the screen; with no screen there
// it says so.
TEST_F(PlayTest, WithoutASessionTheProgramSaysHowToRunIt) {
  std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                        (fs::path(VARNELL_BIN_DIR) / "tributa").string() + "' >/dev/null 2>&1";
  int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
}

// A registry that cannot be read (a file that is no registry, a folder)
// stops the program before its splash with the file and what is wrong with
// it, and an error status; no abort.
TEST_F(PlayTest, AnUnreadableRegistryIsNamedAndEndsTheProgram) {
  std::ofstream(dir_ / "bad.txt") << "this is no registry\n";
  fs::create_directories(dir_ / "folder");
  std::ofstream(dir_ / "session.txt") << "click frmSplash.Label7\n";
  for (const fs::path& registry : {dir_ / "bad.txt", dir_ / "folder"}) {
    std::string command = "VARNELL_REGISTRY='" + registry.string() + "' VARNELL_ENGINE=vmac '" +
                          (fs::path(VARNELL_BIN_DIR) / "tributa").string() + "' --play '" +
                          (dir_ / "session.txt").string() + "' >'" + (dir_ / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(dir_ / "out.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << registry << ": " << text.str();
    // A folder is a wrong setting, refused as every setting is; a file is read, and found no registry.
    const std::string said = registry == dir_ / "folder" ? "tributa: VARNELL_REGISTRY='" + registry.string() + "': names a folder"
                                                         : "tributa: the registry " + registry.string();
    EXPECT_NE(text.str().find(said), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find("terminate called"), std::string::npos) << text.str();
  }
}

// A registry whose interpreter server is a library that is no longer there
// (a build moved or removed): the program registers the server built beside
// it again, and the interpreter answers (the copy is made and reported).
TEST_F(PlayTest, AServerRegisteredAtAPathThatIsGoneIsRegisteredAgain) {
  std::string registry;
  {
    std::ifstream in(dir_ / "registry.txt");
    std::stringstream text;
    text << in.rdbuf();
    registry = text.str();
  }
  const std::string library = varnell::testing::kVaskLibrary.string();
  const std::size_t at = registry.find(library);
  ASSERT_NE(at, std::string::npos) << registry;
  registry.replace(at, library.size(), "/nowhere/lib/libvask.so");
  std::ofstream(dir_ / "registry.txt", std::ios::trunc) << registry;
  const std::string session = "click frmSplash.Label7\nclick Tributa_frm.Copy_Cmd\n"
                              "type Copy_frm.Copy_path_from_txt " + ws_ + "\\roads\n"
                              "type Copy_frm.Copy_Path_To_txt " + ws_ + "\\roads2\n"
                              "answer OK\nclick Copy_frm.OK_Cmd\nexpect-box Coverage is copied to: " + ws_ +
                              "\\roads2\nclick Tributa_frm.Quit_Cmd\n";
  ASSERT_EQ(Play(session), 0) << out_;
  EXPECT_EQ(out_.find("can't create object"), std::string::npos) << out_;
  std::ifstream in(dir_ / "registry.txt");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str().find("/nowhere/"), std::string::npos) << text.str();
}

// Each value the registration writes for the class the program creates,
// and its type library's key, removed in turn (as a registration stopped
// half way, or a hand, leaves it): the program registers the server again,
// so the value is back and the interpreter answers (the copy is made).
TEST_F(PlayTest, ARegistrationLackingAValueIsMadeWholeAgain) {
  const std::string cls = std::string("HKEY_CLASSES_ROOT\\CLSID\\") + platform::com::kVaskClassIdText;
  const std::string progId = std::string("HKEY_CLASSES_ROOT\\") + platform::com::kVaskProgId;
  const std::string library = std::string("HKEY_CLASSES_ROOT\\TypeLib\\") + platform::com::kVaskLibraryIdText;
  struct Case {
    std::string key;
    std::optional<std::string> value;  // a value of the key; the whole key when none
  };
  const Case cases[] = {
      {cls, ""},
      {cls + "\\InprocServer32", std::nullopt},
      {cls + "\\InprocServer32", "ThreadingModel"},
      {cls + "\\ProgID", std::nullopt},
      {cls + "\\TypeLib", std::nullopt},
      {progId, ""},
      {progId + "\\CLSID", std::nullopt},
      {library, std::nullopt},
  };
  // A key with everything below it.
  const std::function<void(platform::registry::Registry&, const std::string&)> removeTree =
      [&](platform::registry::Registry& registry, const std::string& key) {
        for (const std::string& sub : registry.SubKeys(key)) removeTree(registry, key + "\\" + sub);
        ASSERT_TRUE(registry.DeleteKey(key)) << key;
      };
  int copy = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + (c.value ? " value \"" + *c.value + "\"" : ""));
    {
      platform::registry::Registry registry(dir_ / "registry.txt");
      if (c.value) {
        ASSERT_TRUE(registry.DeleteValue(c.key, *c.value));
      } else {
        removeTree(registry, c.key);
      }
    }
    const std::string to = ws_ + "\\copy" + std::to_string(++copy);
    ASSERT_EQ(Play("click frmSplash.Label7\nclick Tributa_frm.Copy_Cmd\ntype Copy_frm.Copy_path_from_txt " + ws_ +
                   "\\roads\ntype Copy_frm.Copy_Path_To_txt " + to +
                   "\nanswer OK\nclick Copy_frm.OK_Cmd\n"
                   "expect-box Coverage is copied to: " +
                   to + "\nclick Tributa_frm.Quit_Cmd\n"),
              0)
        << out_;
    platform::registry::Registry registry(dir_ / "registry.txt");
    if (c.value) {
      EXPECT_TRUE(registry.GetString(c.key, *c.value)) << out_;
    } else {
      EXPECT_TRUE(registry.KeyExists(c.key)) << out_;
    }
  }
}

// A program with no server library beside it (a copy elsewhere) cannot
// make a registration that lacks a value whole: it names the value and what
// to run, and ends with status 3; the registry stays as it was.
TEST_F(PlayTest, ARegistrationLackingAValueWithNoLibraryToRegisterSaysWhatToRun) {
  const fs::path program = dir_ / "elsewhere" / "bin" / "tributa";
  fs::create_directories(program.parent_path());
  fs::copy_file(fs::path(VARNELL_BIN_DIR) / "tributa", program);
  const std::string key = std::string("HKEY_CLASSES_ROOT\\CLSID\\") + platform::com::kVaskClassIdText + "\\InprocServer32";
  {
    platform::registry::Registry registry(dir_ / "registry.txt");
    ASSERT_TRUE(registry.DeleteValue(key, "ThreadingModel"));
  }
  EXPECT_EQ(Play("click frmSplash.Label7\nclick Tributa_frm.Quit_Cmd\n", "", program), 3) << out_;
  EXPECT_NE(out_.find("lacks " + key +
                      " value ThreadingModel of the interpreter server's registration. Register the server of your "
                      "build: regsvr <build>/lib/libvask.so"),
            std::string::npos)
      << out_;
  EXPECT_FALSE(platform::registry::Registry(dir_ / "registry.txt").GetString(key, "ThreadingModel"));
}

// C: mapped to a private folder, the data on W: (as docs/settings.md shows
// the drive map): the program folder lies on no drive, yet the program runs
// its own scripts there (GetFeatureType, when the data directory's coverages
// are listed), through the share the program folder becomes.
TEST_F(PlayTest, WithCMappedToAPrivateFolderTheProgramReachesItsOwnFolder) {
  fs::copy(fs::path(VARNELL_FIXTURES).parent_path().parent_path() / "examples" / "flowshed", dir_ / "flowshed",
           fs::copy_options::recursive);
  fs::create_directories(dir_ / "private");
  const std::string drives = "VARNELL_DRIVES='C=" + (dir_ / "private").string() + ";W=" + dir_.string() + "'";
  EXPECT_EQ(Play("click frmSplash.Label7\nclick Tributa_frm.Flow_Cmd\nclick frmSplash_flow.Continue_Cmd\n"
                 "click flow_frm.Nav_cmd\nchoose Nav_workspace_frm.Drive1 w:\nchoose Nav_workspace_frm.Dir1 W:\\\n"
                 "choose Nav_workspace_frm.Dir1 flowshed\nclick Nav_workspace_frm.OK_cmd\n"
                 "choose flow_frm.Cover_List acts\nchoose flow_frm.Item_List YEAR\nclose flow_frm\n"
                 "click Tributa_frm.Quit_Cmd\n",
                 drives),
            0)
      << out_;
  EXPECT_EQ(out_.find("GetFeatureType"), std::string::npos) << out_;
}

// A fresh registry and no server library beside the program: the program
// says so at its start, with what to run, and ends with status 3 before the
// session plays (not half way through it, where the interpreter is first
// needed); nothing is written.
TEST_F(PlayTest, AFreshRegistryWithNoLibraryToRegisterSaysWhatToRunAtTheStart) {
  const fs::path program = dir_ / "elsewhere" / "bin" / "tributa";
  fs::create_directories(program.parent_path());
  fs::copy_file(fs::path(VARNELL_BIN_DIR) / "tributa", program);
  fs::remove(dir_ / "registry.txt");
  EXPECT_EQ(Play("print started\nclick frmSplash.Label7\nclick Tributa_frm.Quit_Cmd\n", "", program), 3) << out_;
  EXPECT_NE(out_.find("tributa: the registry " + (dir_ / "registry.txt").string() +
                      " has no interpreter server registered, and there is none beside the program (" +
                      (dir_ / "elsewhere" / "lib" / "libvask.so").string() +
                      "). Register the server of your build: regsvr <build>/lib/libvask.so"),
            std::string::npos)
      << out_;
  EXPECT_EQ(out_.find("started"), std::string::npos) << out_;
  EXPECT_FALSE(fs::exists(dir_ / "registry.txt"));
}

}  // namespace
}  // namespace tributa
