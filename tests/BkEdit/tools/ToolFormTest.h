#pragma once
// The host every tool-form test starts from: a private registry with the
// interpreter server and the tool library registered, this process's settings
// key with local processing, a folder C:\data that the fixture fills
// (MakeWorkspace), the scripted engine behind the interpreter, the scripted
// user, and the fixture's batch routines in place for the forms; and what the
// tool-form tests do with them: start a tool as the host does, read the
// command lines sent, play a benchkit session.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "TempFolder.h"
#include "bkedit/framework/BatchToolFormServices.h"
#include "bkedit/framework/ToolClasses.h"
#include "bkedit/framework/ToolTable.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "platform/com/Library.h"
#include "platform/files/Paths.h"
#include "platform/host/Collection.h"
#include "platform/ui/Backend.h"
#include "platform/host/Names.h"
#include "platform/host/ToolHost.h"
#include "platform/host/ToolInterfaces.h"
#include "platform/interp/Engine.h"
#include "ScriptedEngine.h"
#include "platform/registry/Registry.h"
#include "platform/strings/VaskStrings.h"
#include "platform/ui/Lists.h"
#include "platform/ui/Ui.h"

namespace bkedit::testing {

inline const std::filesystem::path kLibDir = VARNELL_LIB_DIR;

class ToolFormTest : public ::testing::Test {
 protected:
  explicit ToolFormTest(std::string prefix) : temp_(prefix), root_(temp_.Path()) {}

  void SetUp() override {
    std::filesystem::create_directories(root_ / "data");
    setenv("VARNELL_LOCKS", (root_ / "locks").c_str(), 1);
    auto map = platform::files::DriveMap::Empty();
    map.SetDrive('C', root_);
    platform::files::SetDriveMap(map);
    // Every test starts from a copy of one registry with the servers
    // registered (the same for all): registering them anew was most of a
    // short test's time.
    std::filesystem::copy_file(RegisteredRegistry(), root_ / "registry.txt");
    platform::registry::Registry::SetDefaultFile(root_ / "registry.txt");
    platform::strings::RegisterVaskStrings();
    platform::host::CreateProcessSettings();
    SaveToolSetting(GetProcessKey(), "VaskServer", "ProcessRemotely", "0");
    platform::ui::Forms::DiscardAll();
    engine_ = std::make_shared<platform::interp::ScriptedEngine>();
    hook_ = std::make_unique<platform::interp::ScopedEngine>(engine_);
    MakeWorkspace();
    routines_ = std::make_unique<ScopedBatchToolRoutines>(Routines());
  }

  void TearDown() override {
    platform::ui::Forms::DiscardAll();
    routines_.reset();
    hook_.reset();
    platform::files::SetDriveMap(platform::files::DriveMap());
  }

  // Runs benchkit on this test's registry (where the interpreter server
  // registered itself as the local workstation), drive C and lock folder, or
  // on the drive map and registry given, with further settings
  // ("NAME='value' ..."); its output and exit status.
  std::pair<std::string, int> RunBenchkit(const std::string& arguments, std::string drives = {},
                                          std::filesystem::path registry = {},
                                          const std::string& settings = {}) const {
    if (drives.empty()) drives = "C=" + root_.string();
    if (registry.empty()) registry = root_ / "registry.txt";
    std::string command = "VARNELL_REGISTRY='" + registry.string() + "' VARNELL_DRIVES='" + drives +
                          "' VARNELL_LOCKS='" + (root_ / "locks").string() + "' " + settings + " '" +
                          std::string(VARNELL_BIN_DIR) + "/benchkit' " + arguments + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {"popen failed", -1};
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    int status = pclose(pipe);
    return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
  }

  // benchkit plays a session file of the fixtures (tests/fixtures/bkedit/...)
  // on a tool started on an input dataset (none when input is empty).
  std::pair<std::string, int> PlaySession(const std::string& tool, const std::string& input,
                                          const std::string& session) const {
    return RunBenchkit("--run " + tool + (input.empty() ? "" : " --input '" + input + "'") + " --play '" +
                       std::string(VARNELL_FIXTURES) + "/bkedit/" + session + "'");
  }

  // Catalog names of paths, as the host hands them over.
  static platform::com::Ptr<platform::host::Collection> Names(const std::vector<std::string>& paths) {
    auto names = platform::host::MakeCollection();
    for (const auto& p : paths) names->Add(platform::host::NameForPath(p));
    return names;
  }

  // The tool class starts modally on input datasets, as the host starts it;
  // act plays the form.
  void StartTool(const std::string& className, const std::vector<std::string>& inputs, const std::string& formName,
                 std::function<void(platform::ui::Form&)> act) {
    user_.OnModal(formName, std::move(act));
    auto tool = CreateToolLibraryClass(className).As<platform::host::IBenchkitTool>();
    ASSERT_TRUE(tool);
    tool->put_Modality(platform::ui::vbModal);
    try {
      tool->Execute(inputs.empty() ? platform::com::Variant::Missing() : platform::com::Variant(Names(inputs)));
    } catch (...) {
      // The test framework names no text for the scripted user's signal.
      std::cerr << "the scripted user's last signal: " << platform::ui::ScriptedUserSignal::Last() << std::endl;
      throw;
    }
  }

  // The command lines sent, without the interpreter requests of the checks ("&...").
  std::vector<std::string> Commands() const {
    std::vector<std::string> lines;
    for (const auto& c : engine_->Commands())
      if (c.rfind("&", 0) != 0) lines.push_back(c);
    return lines;
  }

  // The Vmac engine in place of the scripted one.
  void UseVmacEngine() {
    hook_.reset();
    hook_ = std::make_unique<platform::interp::ScopedEngine>(
        std::shared_ptr<platform::interp::Engine>(platform::interp::MakeEngine("vmac")));
  }

  // The running mark the forms keep in the settings.
  static std::string Running() { return GetToolSetting(GetProcessKey(), "Settings", "ToolCurrentlyRunning", "?"); }

  // The entries of a list or combo box.
  static std::vector<std::string> Entries(const platform::ui::ListControl& list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list.ListCount(); ++i) entries.push_back(list.List(i));
    return entries;
  }

  // The texts of a list joined by a separator.
  static std::string Join(const std::vector<std::string>& list, const char* separator = "|") {
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) out += (i ? separator : "") + list[i];
    return out;
  }

  // A registry, made once a process, with the interpreter server and the
  // tool library registered from the build, as a host's first run leaves it.
  static const std::filesystem::path& RegisteredRegistry() {
    static const varnell::testing::TempFolder folder("bkedit-registered");
    static const std::filesystem::path file = [] {
      const std::filesystem::path made = folder.Path() / "registry.txt";
      platform::registry::Registry::SetDefaultFile(made);
      auto& reg = platform::registry::Registry::Default();
      reg.CreateKey("HKEY_CURRENT_USER\\Software");
      reg.CreateKey("HKEY_LOCAL_MACHINE\\SOFTWARE");
      if (platform::com::ServerLibrary(kLibDir / "libvask.so").RegisterServer() != platform::com::kOk)
        throw std::runtime_error("the interpreter server does not register");
      platform::host::EnsureRegistered(*platform::com::Guid::Parse(kTypeLibraryId), kLibDir / "libBkEdit.so");
      return made;
    }();
    return file;
  }

  virtual void MakeWorkspace() = 0;
  virtual BatchToolRoutines Routines() = 0;

  varnell::testing::TempFolder temp_;
  std::filesystem::path root_;
  platform::ui::ScriptedUser user_;
  std::shared_ptr<platform::interp::ScriptedEngine> engine_;
  std::unique_ptr<platform::interp::ScopedEngine> hook_;
  std::unique_ptr<ScopedBatchToolRoutines> routines_;
};

}  // namespace bkedit::testing
