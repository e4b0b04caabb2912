#pragma once
// A fresh host for each test of the topology forms: a private registry with
// the interpreter server and the tool library registered, this process's
// settings key, a workspace C:\data of small coverages, the scripted engine
// behind the interpreter and the scripted user.
//
// The routines the forms call in the rest of the tool library that this
// version does not hold yet (runner, checks, script blocks, locks, the
// host's browser) are stand-ins here that do what those routines are
// described to do for the cases the tests use, and record their calls.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bkedit/framework/BatchToolForm.h"
#include "bkedit/framework/BatchToolFormServices.h"
#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/ToolClasses.h"
#include "bkedit/framework/ToolTable.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "platform/batchgrid/BatchGridObject.h"
#include "platform/com/Call.h"
#include "platform/com/Library.h"
#include "platform/files/Paths.h"
#include "platform/host/Collection.h"
#include "platform/host/Names.h"
#include "platform/host/ToolHost.h"
#include "platform/host/ToolInterfaces.h"
#include "platform/interp/ScriptedEngine.h"
#include "platform/registry/Registry.h"
#include "platform/rt/Locale.h"
#include "platform/rt/Numbers.h"
#include "platform/strings/VaskStrings.h"
#include "platform/ui/Ui.h"
#include "platform/workspace/Workspace.h"

namespace bkedit::testing {

namespace fs = std::filesystem;
namespace ui = platform::ui;
namespace ws = platform::workspace;
using platform::com::Call;

inline const fs::path kLibDir = VARNELL_LIB_DIR;

struct Tolerances {
  double fuzzy = 0;
  double dangle = 0;
};

class TopologyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    root_ = fs::temp_directory_path() / ("bkedit-topology-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(root_);
    fs::create_directories(root_ / "data");
    auto map = platform::files::DriveMap::Empty();
    map.SetDrive('C', root_);
    platform::files::SetDriveMap(map);
    platform::registry::Registry::SetDefaultFile(root_ / "registry.txt");
    auto& reg = platform::registry::Registry::Default();
    reg.CreateKey("HKEY_CURRENT_USER\\Software");
    reg.CreateKey("HKEY_LOCAL_MACHINE\\SOFTWARE");
    ASSERT_EQ(platform::com::ServerLibrary(kLibDir / "libvask.so").RegisterServer(), platform::com::kOk);
    platform::host::EnsureRegistered(*platform::com::Guid::Parse(kTypeLibraryId), kLibDir / "libBkEdit.so");
    platform::strings::RegisterVaskStrings();
    platform::host::CreateProcessSettings();
    SaveToolSetting(GetProcessKey(), "VaskServer", "ProcessRemotely", "0");
    ui::Forms::DiscardAll();
    engine_ = std::make_shared<platform::interp::ScriptedEngine>();
    hook_ = std::make_unique<platform::interp::ScopedEngine>(engine_);
    MakeWorkspace();
    routines_ = std::make_unique<ScopedBatchToolRoutines>(StandIns());
  }

  void TearDown() override {
    ui::Forms::DiscardAll();
    routines_.reset();
    hook_.reset();
    platform::files::SetDriveMap(platform::files::DriveMap());
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // --- The workspace C:\data.
  //   soils   polygons with topology      roads   lines with topology
  //   wells   points with topology        sites   points without topology
  //   mixed   lines and points            notes   annotation classes roads, towns
  void MakeWorkspace() {
    ws::Workspace::Create(root_ / "data");
    ws::InfoTable table;
    table.AddItem({"ID", 4, 5, 'B', 0});
    ws::Arc arc;
    arc.id = 1;
    arc.points = {{0, 0}, {10, 0}};
    ws::Polygon polygon;
    polygon.id = 1;
    polygon.rings = {{{0, 0}, {1, 0}, {1, 1}, {0, 0}}};
    ws::Label label;
    label.id = 1;
    label.point = {1, 1};

    auto soils = ws::Coverage::Create(Dir("soils"));
    soils.WriteArcs({arc});
    soils.WritePolygons({polygon});
    soils.WriteTable("pat", table);
    for (const char* n : {"roads", "mixed"}) {
      auto c = ws::Coverage::Create(Dir(n));
      c.WriteArcs({arc});
      c.WriteTable("aat", table);
    }
    for (const char* n : {"wells", "mixed"}) {
      ws::Coverage c(Dir(n));
      if (!ws::Coverage::IsCoverage(Dir(n))) c = ws::Coverage::Create(Dir(n));
      c.WriteLabels({label});
      c.WriteTable("pat", table);
    }
    auto sites = ws::Coverage::Create(Dir("sites"));
    sites.WriteLabels({label});
    auto notes = ws::Coverage::Create(Dir("notes"));
    notes.WriteArcs({arc});
    notes.WriteTable("aat", table);
    notes.WriteTable("tatroads", table);
    notes.WriteTable("tattowns", table);
    tolerances_["C:\\data\\soils"] = {0.002, 0.5};
    tolerances_["C:\\data\\roads"] = {0.001, 0.25};
  }
  fs::path Dir(const std::string& name) const { return root_ / "data" / name; }

  // --- Catalog names of paths, as the host hands them over.
  static Ptr<platform::host::Collection> Names(const std::vector<std::string>& paths) {
    auto names = platform::host::MakeCollection();
    for (const auto& p : paths) names->Add(platform::host::NameForPath(p));
    return names;
  }

  // --- The stand-ins.
  BatchToolRoutines StandIns() {
    BatchToolRoutines r = LibraryRoutines();
    auto run = [this](ToolJob& job) -> int32_t {
      jobs_.push_back(job);
      int32_t status = 0;
      for (const std::string& args : job.arguments) {
        Call(job.messages, platform::strings::kDispIdClear);
        int32_t severity =
            Call(*job.vask, 13, {Variant(job.verb + " " + args), Variant(job.messages)}).ToLong();
        if (severity != 0) status = severity;
        int32_t n = Call(job.messages, platform::strings::kDispIdCount).ToLong();
        for (int32_t i = 0; i < n; ++i)
          messages_.push_back(Call(job.messages, platform::strings::kDispIdItem, {i}).ToString());
      }
      return status;
    };
    r.ExecuteToolJob = run;
    r.ExecuteToolJobEx = run;
    r.HandleToolError = [this](ui::Form& form, int32_t mode, int32_t kind) {
      errors_.push_back(std::to_string(mode) + "," + std::to_string(kind));
      if (mode == 2) ui::Unload(form);
    };
    r.BrowseForFile = [this](bool save, int32_t) {
      browsed_.push_back(save ? "save" : "open");
      return scriptFile_;
    };
    r.SaveToScript = [this](const ScriptBlock& b) {
      std::ofstream out(platform::files::ToNative(b.file));
      out << "/* Begin: " << b.title << "\n";
      for (const auto& a : b.arguments) out << b.toolname << " " << a << "\n";
      out << "/* End: " << b.title << "\n";
    };
    r.LoadSavedScript = [](const std::string& file, const std::string& title) {
      std::ifstream in(platform::files::ToNative(file));
      TextList lines;
      bool inside = false;
      for (std::string line; std::getline(in, line);) {
        if (line == "/* Begin: " + title) inside = true;
        else if (line == "/* End: " + title) inside = false;
        else if (inside) lines.push_back(line);
      }
      return lines;
    };
    r.BuildLockList = [](const Ptr<IDispatch>& grid, TextList& locks) {
      std::string all = Call(grid, "ColLocks").ToString();
      int32_t columns = Call(grid, "ColCount").ToLong();
      for (int32_t k = 1; k <= columns; ++k) {
        std::string flag = ListItem(all, k, "\r\n");
        if (flag != "sw" && flag != "r" && flag != "w") continue;
        std::string type = flag == "sw" ? "SCHEMAWRITE" : flag == "r" ? "READ" : "WRITE";
        for (const auto& v : platform::batchgrid::TextsOf(Call(grid, "ReturnCmdsCollection", {k, k, "\r\n"}).ToObject())) {
          if (v == "#") break;
          std::string line = "LOCKMANAGER " + v + " SET " + type;
          if (std::find(locks.begin(), locks.end(), line) == locks.end()) locks.push_back(line);
        }
      }
    };
    r.UpdateLockPaths = [this](TextList& locks, const TextList& args, const std::string& search,
                               const std::string& replacement, int32_t w1, int32_t w2) {
      lockRewrites_.push_back(search + ">" + replacement + " " + std::to_string(w1) + "," + std::to_string(w2));
      for (auto& line : locks) {
        std::string path = ListItem(line, 2, " ");
        bool inPlace = false;
        for (const auto& a : args) inPlace = inPlace || (ListItem(a, w1, " ") == path && ListItem(a, w2, " ") == path);
        if (!inPlace) {
          auto at = line.find(search);
          if (at != std::string::npos) line.replace(at, search.size(), replacement);
        }
      }
    };
    r.ResolveDefaultPath = [](const std::string& name, int32_t mode) {
      std::string folder = mode == 1 ? GetInputPath() : GetOutputPath();
      return folder + (folder.back() == '\\' ? "" : "\\") + name;
    };
    r.ValidateInputDatasetBox = [this](ui::TextBox& box, int32_t, const std::string& old, int32_t, long) {
      std::string text = box.Text();
      if (text.empty() || text == old) return false;
      if (IsCoverage(text)) {
        std::string parent = GetParentPath(text);
        SaveInputPath(parent);
        return true;
      }
      BatchToolFormWarn(text + " is not a valid coverage.");
      box.SetText(old);
      return false;
    };
    r.ValidateInputDatasetCells = [this](std::string& text, int32_t, const Ptr<IDispatch>& grid, int32_t col,
                                         int32_t r1, int32_t r2, const std::string& old, int32_t, long) {
      if (text == old) return false;
      if (!text.empty() && IsCoverage(text)) return true;
      if (!text.empty()) BatchToolFormWarn(text + " is not a valid coverage.");
      for (int32_t r = r1; r <= r2; ++r) Call(grid, "SetCellValue", {r, col, old});
      Call(grid, "HighLightCells", {r1, col, r2, col});
      return false;
    };
    r.ValidateOutputCoverageBox = [this](ui::TextBox& box, const std::string& old, int32_t& mode) {
      std::string text = box.Text();
      if (text.empty() || text == old) return false;
      if (mode == 2 && FolderExists(text)) {
        BatchToolFormWarn(text + " already exists.");
        box.SetText(old);
        return false;
      }
      return true;
    };
    r.ValidateOutputCoverageCells = [this](std::string& text, const Ptr<IDispatch>& grid, int32_t col, int32_t r1,
                                           int32_t r2, const std::string& old, int32_t mode) {
      if (text == old) return false;
      if (mode == 2 && FolderExists(text)) {
        BatchToolFormWarn(text + " already exists.");
        for (int32_t r = r1; r <= r2; ++r) Call(grid, "SetCellValue", {r, col, old});
        return false;
      }
      return true;
    };
    auto toleranceOk = [](const std::string& text, int32_t kind) {
      if (!platform::rt::IsNumeric(text) || text.find(' ') != std::string::npos) return false;
      double v = platform::rt::CDbl(text);
      return kind == 1 ? v > 0 : v >= 0;
    };
    r.ValidateToleranceBox = [this, toleranceOk](ui::TextBox& box, const std::string& restore, int32_t kind) {
      std::string text = box.Text();
      if (text == restore) return true;
      if (text.empty()) {
        box.SetText(restore);
        return true;
      }
      if (toleranceOk(text, kind)) return true;
      BatchToolFormWarn("Invalid tolerance value.");
      box.SetText(restore);
      return false;
    };
    r.ValidateToleranceCells = [this, toleranceOk](const std::string& text, const Ptr<IDispatch>& grid, int32_t col,
                                                   int32_t r1, int32_t r2, const std::string& restore, int32_t kind) {
      if (text == restore) return true;
      if (toleranceOk(text, kind)) return true;
      BatchToolFormWarn("Invalid tolerance value.");
      for (int32_t r = r1; r <= r2; ++r) Call(grid, "SetCellValue", {r, col, restore});
      return false;
    };
    r.GetCoverageTolerance = [this](const std::string& path, int32_t kind) {
      auto it = tolerances_.find(path);
      if (it == tolerances_.end()) return 0.0;
      return kind == 1 ? it->second.fuzzy : it->second.dangle;
    };
    r.GetDatasetUnits = [](Ptr<IDispatch>&, const std::string& path) { return path.empty() ? "" : "m"; };
    r.DescribeTopologyPolygonsIs1 = [](const Ptr<IDispatch>&, const std::string&) { return false; };
    r.GetCoverageFeatureClasses = [](const std::string& path, const std::string& word) {
      TextList names;
      for (const char* sub : {"roads", "towns"})
        if (CoverageMatchesType(path, "ANNOTATIONCOVERAGE")) names.push_back(word + "." + sub);
      return names;
    };
    r.BrowseDatasets = [this](const std::string&, const std::string&, bool, long) { return Names(browseChoice_); };
    return r;
  }

  static bool IsCoverage(const std::string& path) {
    return FolderExists(path) && CoverageMatchesType(path, "COVERAGE");
  }
  static void BatchToolFormWarn(const std::string& text) {
    ui::MsgBox(text, ui::vbExclamation + ui::vbMsgBoxSetForeground, "Benchkit Warning");
  }

  // The tool class starts modally on input datasets, as the host starts it;
  // act plays the form.
  void StartTool(const std::string& className, const std::vector<std::string>& inputs,
                 const std::string& formName, std::function<void(ui::Form&)> act) {
    user_.OnModal(formName, std::move(act));
    auto tool = CreateToolLibraryClass(className).As<platform::host::IBenchkitTool>();
    ASSERT_TRUE(tool);
    tool->put_Modality(ui::vbModal);
    tool->Execute(inputs.empty() ? Variant::Missing() : Variant(Names(inputs)));
  }

  std::vector<std::string> Commands() const { return engine_->Commands(); }
  static std::string Running() { return GetToolSetting(GetProcessKey(), "Settings", "ToolCurrentlyRunning", "?"); }

  fs::path root_;
  ui::ScriptedUser user_;
  std::shared_ptr<platform::interp::ScriptedEngine> engine_;
  std::unique_ptr<platform::interp::ScopedEngine> hook_;
  std::unique_ptr<ScopedBatchToolRoutines> routines_;
  std::map<std::string, Tolerances> tolerances_;
  std::vector<ToolJob> jobs_;
  std::vector<std::string> messages_, errors_, browsed_, lockRewrites_;
  std::vector<std::string> browseChoice_;
  std::string scriptFile_ = "C:\\data\\clean.vmac";
};

inline std::string Join(const TextList& list, const char* separator = "|") {
  std::string out;
  for (std::size_t i = 0; i < list.size(); ++i) out += (i ? separator : "") + list[i];
  return out;
}

}  // namespace bkedit::testing
