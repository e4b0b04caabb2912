#pragma once
// A fresh program for each test: a private registry with the interpreter
// server registered, the scripted engine behind the interpreter API, the
// scripted user as the backend, no forms loaded and the state record at its
// start values.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "TempFolder.h"
#include "VaskLibrary.h"
#include "platform/com/Library.h"
#include "platform/files/Paths.h"
#include "ScriptedEngine.h"
#include "platform/registry/Registry.h"
#include "platform/strings/VaskStrings.h"
#include "platform/ui/Ui.h"
#include "hillslope/ParameterFiles.h"
#include "shell/Globals.h"
#include "shell/VmacScripts.h"

namespace tributa::testing {

using varnell::testing::kVaskLibrary;

// The lines pushed right before the command (the input it consumed).
inline std::vector<std::string> PushedBefore(const platform::interp::ScriptedEngine& engine,
                                             const std::string& command) {
  const auto& log = engine.Log();
  std::vector<std::string> pushed;
  for (const std::string& entry : log) {
    if (entry.rfind("PushString: ", 0) == 0) {
      pushed.push_back(entry.substr(12));
    } else if (entry == "Execute: " + command) {
      return pushed;
    } else if (entry.rfind("Execute: ", 0) == 0) {
      pushed.clear();
    }
  }
  return {"(not sent: " + command + ")"};
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::registry::Registry::SetDefaultFile(dir_ / "registry.txt");
    if (RegisterVask()) {
      ASSERT_EQ(platform::com::ServerLibrary(kVaskLibrary).RegisterServer(), platform::com::kOk);
    }
    platform::strings::RegisterVaskStrings();
    platform::ui::Forms::DiscardAll();
    ResetGlobals();
    engine_ = std::make_shared<platform::interp::ScriptedEngine>();
    hook_ = std::make_unique<platform::interp::ScopedEngine>(engine_);
    user_.ClearBoxes();
  }

  void TearDown() override {
    platform::ui::Forms::DiscardAll();
    ResetGlobals();  // releases MainVask while the engine hook still stands
    hook_.reset();
    platform::files::SetAppFolder({});
    std::error_code ec;
    std::filesystem::remove_all(ProgramFolder(), ec);
  }

  // The program installed with its model scripts, in a folder of the
  // test's own beside dir_ (App.Path): its folders are the build's, but in
  // "vmacs" each shipped placeholder is replaced by a stand-in of the model
  // script, which the scripted engine answers for (the embedded engine runs
  // it and gets no result).
  void InstallModelScripts() {
    namespace fs = std::filesystem;
    const fs::path built = VARNELL_BIN_DIR, program = ProgramFolder();
    fs::remove_all(program);
    fs::create_directories(program / "vmacs");
    for (const char* folder : {"textfiles", "images", "data", "documentation"}) {
      if (fs::exists(built / folder)) fs::create_directory_symlink(built / folder, program / folder);
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(built / "vmacs")) {
      std::ifstream in(entry.path());
      std::string first;
      std::getline(in, first);
      const fs::path target = program / "vmacs" / entry.path().filename();
      if (first.rfind(kPlaceholderMarker, 0) != 0) {
        fs::create_symlink(entry.path(), target);
      } else {
        std::ofstream(target) << "/* " << entry.path().stem().string()
                              << ": stands in for the installed model script; the scripted engine answers"
                                 " for it.\n&return\n";
      }
    }
    platform::files::SetAppFolder(program);
  }

  std::filesystem::path ProgramFolder() const { return dir_.string() + "-program"; }

  // Tests of a program whose server is missing say false.
  virtual bool RegisterVask() const { return true; }

  // The command lines sent, in order.
  std::vector<std::string> Commands() const { return engine_->Commands(); }

  // The log with "Execute: " dropped, so that commands read as sent.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const std::string& entry : engine_->Log()) {
      lines.push_back(entry.rfind("Execute: ", 0) == 0 ? entry.substr(9) : entry);
    }
    return lines;
  }

  // The prompts of the message boxes shown so far, in order.
  std::vector<std::string> Prompts() const {
    std::vector<std::string> prompts;
    for (const auto& box : user_.Boxes()) prompts.push_back(box.Prompt);
    return prompts;
  }

  // The entries of a list or combo box, in order.
  static std::vector<std::string> Entries(const platform::ui::ListControl& list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list.ListCount(); ++i) entries.push_back(list.List(i));
    return entries;
  }

  // "&r <App.Path>\vmacs\" as the lines begin.
  static std::string Script() { return "&r " + platform::files::AppPath() + "\\vmacs\\"; }

  varnell::testing::TempFolder temp_{"tributa-shell"};
  std::filesystem::path dir_ = temp_.Path();
  std::shared_ptr<platform::interp::ScriptedEngine> engine_;
  std::unique_ptr<platform::interp::ScopedEngine> hook_;
  platform::ui::ScriptedUser user_;
};

// The models' tests: a fresh program whose data directory is "D:\ws", D:
// being the test's folder.
class DataDirTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    platform::files::DriveMap map;
    map.SetDrive('D', dir_);
    platform::files::SetDriveMap(map);
    std::filesystem::create_directories(dir_ / "ws" / "info");
    DataDir = "D:\\ws";
  }
  void TearDown() override {
    ShellTest::TearDown();
    platform::files::SetDriveMap(platform::files::DriveMap());
  }

  // What the delivery menu's load reads: the delivery parameter file of a
  // hillslope run whose layers all exist.
  void SaveHillslopeRunForDelivery() {
    WsCover = "wsheds";
    WsItem = "WS_ID";
    WsName = "All";
    StreamCover = "streams";
    ClimateName = "";
    ElevGrid = "elev";
    SoilGrid = "soil";
    YearBegin = 2000;
    YearEnd = 2002;
    CellSize = 10;
    FireActCover = ThActCover = FireCtrlCover = ThCtrlCover = "None";
    EXPECT_TRUE(SaveDeliveryParameterFile("frmSplash_sed"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "ws" / "parameter_file.txt")) << DataDir;
    engine_->On("&if [exists *&else &sv junk = false ").Set("junk", "true");
  }
};

}  // namespace tributa::testing
