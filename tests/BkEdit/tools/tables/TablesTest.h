#pragma once
// A fresh host for each test of the INFO table tools: a private registry with
// the interpreter server and the tool library registered, this process's
// settings key, a workspace C:\data with the table "parcels" (ID I 8, NAME C 20
// and the redefined item CODE over the first four characters) and the text
// file C:\data\parcels.txt, the scripted engine behind the interpreter (or
// the Vmac engine) and the scripted user. The table runs are recorded on
// their way to the library's runner.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../ToolFormTest.h"
#include "bkedit/framework/BatchToolForm.h"
#include "bkedit/framework/BatchToolFormServices.h"
#include "bkedit/framework/Runners.h"
#include "bkedit/framework/ToolClasses.h"
#include "bkedit/framework/ToolTable.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "platform/com/Library.h"
#include "platform/files/Paths.h"
#include "platform/host/Collection.h"
#include "platform/host/Names.h"
#include "platform/host/ToolHost.h"
#include "platform/host/ToolInterfaces.h"
#include "platform/interp/Engine.h"
#include "platform/interp/ScriptedEngine.h"
#include "platform/registry/Registry.h"
#include "platform/strings/VaskStrings.h"
#include "platform/ui/Ui.h"
#include "platform/workspace/Workspace.h"

namespace bkedit::testing {

namespace fs = std::filesystem;
namespace ui = platform::ui;
namespace ws = platform::workspace;

class TablesTest : public ToolFormTest {
 protected:
  TablesTest() : ToolFormTest("bkedit-tables") {}

  void MakeWorkspace() override {
    ws::Workspace::Create(root_ / "data");
    ws::InfoTable parcels;
    parcels.AddItem({"ID", 8, 8, 'I', 0});
    parcels.AddItem({"NAME", 20, 20, 'C', 0});
    parcels.AddItem({"CODE", 4, 4, 'C', 0, 1});
    Data().WriteInfoTable("parcels", parcels);
    WriteFile("parcels.txt", "12,Oak Street\r\n13,Elm Road\r\n");
  }
  ws::Workspace Data() const { return ws::Workspace(root_ / "data"); }
  void WriteFile(const std::string& name, const std::string& text) const {
    std::ofstream(root_ / "data" / name, std::ios::binary) << text;
  }

  // The Vmac engine in place of the scripted one.
  void UseVmacEngine() {
    hook_.reset();
    hook_ = std::make_unique<platform::interp::ScopedEngine>(
        std::shared_ptr<platform::interp::Engine>(platform::interp::MakeEngine("vmac")));
  }

  BatchToolRoutines Routines() override {
    BatchToolRoutines r = LibraryRoutines();
    auto library = r;
    r.ExecuteTablesJob = [this, library](TablesJob& job) {
      jobs_.push_back(job);
      return library.ExecuteTablesJob(job);
    };
    r.BrowseDatasets = [this](const std::string& title, const std::string& types, bool multiple, long) {
      browsed_.push_back(title + "|" + types + "|" + (multiple ? "several" : "one"));
      auto names = platform::host::MakeCollection();
      for (const auto& p : browseChoice_) names->Add(platform::host::NameForPath(p));
      return names;
    };
    return r;
  }

  // A tool with a host interface starts modally, as the host starts it.
  void StartTool(const std::string& className, const std::vector<std::string>& inputs, const std::string& formName,
                 std::function<void(ui::Form&)> act) {
    user_.OnModal(formName, std::move(act));
    auto tool = CreateToolLibraryClass(className).As<platform::host::IBenchkitTool>();
    ASSERT_TRUE(tool);
    tool->put_Modality(ui::vbModal);
    Variant input = Variant::Missing();
    if (!inputs.empty()) {
      auto names = platform::host::MakeCollection();
      for (const auto& p : inputs) names->Add(platform::host::NameForPath(p));
      input = Variant(names);
    }
    tool->Execute(input);
  }
  // The redefine tool has only its toolbox interface; its form shows itself.
  void StartRedefine(std::function<void(ui::Form&)> act) {
    user_.OnModal("frmRedefineItems", std::move(act));
    auto tool = CreateToolLibraryClass("BkRedefineItem").As<platform::host::IToolboxTool>();
    ASSERT_TRUE(tool);
    tool->put_Modality(ui::vbModal);
    tool->ExecuteTool(Variant::Missing());
  }

  std::vector<std::string> Commands() const {
    std::vector<std::string> lines;
    for (const auto& c : engine_->Commands())
      if (c.rfind("&", 0) != 0) lines.push_back(c);
    return lines;
  }
  // The input lines queued for the table manager (read or not).
  std::vector<std::string> Pushed() const {
    std::vector<std::string> lines = engine_->ConsumedInput();
    for (const auto& l : engine_->PendingInput()) lines.push_back(l);
    return lines;
  }
  static std::string Running() { return GetToolSetting(GetProcessKey(), "Settings", "ToolCurrentlyRunning", "?"); }

  std::vector<TablesJob> jobs_;
  std::vector<std::string> browsed_;
  std::vector<std::string> browseChoice_;
};

}  // namespace bkedit::testing
