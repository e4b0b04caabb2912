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

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../ToolFormTest.h"
#include "NewDatasets.h"
#include "TestTables.h"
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
#include "ScriptedEngine.h"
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
    ws::Table parcels;
    parcels.AddItem({"ID", 8, 8, 'I', 0});
    parcels.AddItem({"NAME", 20, 20, 'C', 0});
    parcels.AddItem({"CODE", 4, 4, 'C', 0, 1});
    varnell::testing::WriteTable(Data(), "parcels", parcels);
    WriteFile("parcels.txt", "12,Oak Street\r\n13,Elm Road\r\n");
  }
  ws::Workspace Data() const { return ws::Workspace(root_ / "data"); }
  void WriteFile(const std::string& name, const std::string& text) const {
    std::ofstream(root_ / "data" / name, std::ios::binary) << text;
  }

  BatchToolRoutines Routines() override {
    BatchToolRoutines r = LibraryRoutines();
    auto library = r;
    r.ExecuteTablesJob = [this, library](TablesJob& job) {
      jobs_.push_back(job);
      const int32_t status = library.ExecuteTablesJob(job);
      if (afterTables_) afterTables_();
      return status;
    };
    r.ExecuteToolJobEx = [this, library](ToolJob& job) {
      toolJobs_.push_back(job);
      return library.ExecuteToolJobEx(job);
    };
    r.BrowseDatasets = [this](const std::string& title, const std::string& types, bool multiple, long) {
      browsed_.push_back(title + "|" + types + "|" + (multiple ? "several" : "one"));
      return Names(browseChoice_);
    };
    return r;
  }

  // The redefine tool has only its toolbox interface; its form shows itself.
  void StartRedefine(std::function<void(ui::Form&)> act) {
    user_.OnModal("frmRedefineItems", std::move(act));
    auto tool = CreateToolLibraryClass("BkRedefineItem").As<platform::host::IToolboxTool>();
    ASSERT_TRUE(tool);
    tool->put_Modality(ui::vbModal);
    tool->ExecuteTool(Variant::Missing());
  }

  // The input lines queued for the table manager (read or not).
  std::vector<std::string> Pushed() const {
    std::vector<std::string> lines = engine_->ConsumedInput();
    for (const auto& l : engine_->PendingInput()) lines.push_back(l);
    return lines;
  }

  // Coverages of the workspace C:\data: a polygon coverage of two unit
  // squares side by side, a line coverage of one arc from (0,0) to (3,4), or
  // a point coverage of two labels at (1.5,2) and (4,-1); each with its
  // attribute table of standard items. Made in `folder` when one is given.
  enum class Cover { Polygons, Lines, Points };
  ws::Coverage MakeCoverage(const std::string& name, Cover kind, const fs::path& folder = {}) const {
    ws::Coverage cov = varnell::testing::NewCoverage((folder.empty() ? root_ / "data" : folder) / name);
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ws::Table table;
    if (kind == Cover::Lines) {
      for (const char* item : {"FNODE#", "TNODE#", "LPOLY#", "RPOLY#"}) table.AddItem({item, 4, 5, 'B', 0});
      table.AddItem({"LENGTH", 8, 18, 'F', 5});
      table.AddItem({upper + "#", 4, 5, 'B', 0});
      table.AddItem({upper + "-ID", 4, 5, 'B', 0});
      ws::Arc arc;
      arc.id = 1;
      arc.fromNode = 1;
      arc.toNode = 2;
      arc.points = {{0, 0}, {3, 4}};
      arc.length = 5;
      cov.WriteArcs(varnell::testing::InPlace(cov), {arc});
      table.AddRecord();
      table.SetNumber(0, 0, 1);
      table.SetNumber(0, 1, 2);
      table.SetNumber(0, 4, 5);
      table.SetNumber(0, 5, 1);
      table.SetNumber(0, 6, 1);
      cov.WriteTable(varnell::testing::InPlace(cov), "aat", table);
      return cov;
    }
    table.AddItem({"AREA", 8, 18, 'F', 5});
    table.AddItem({"PERIMETER", 8, 18, 'F', 5});
    table.AddItem({upper + "#", 4, 5, 'B', 0});
    table.AddItem({upper + "-ID", 4, 5, 'B', 0});
    for (int k = 1; k <= 2; ++k) {
      size_t r = table.AddRecord();
      table.SetNumber(r, 2, k);
      table.SetNumber(r, 3, k);
    }
    if (kind == Cover::Points) {
      cov.WriteLabels(varnell::testing::InPlace(cov), {{1, {1.5, 2}}, {2, {4, -1}}});
    } else {
      std::vector<ws::Polygon> polygons;
      for (int k = 0; k < 2; ++k) {
        ws::Polygon p;
        p.id = k + 1;
        p.area = 1;
        p.perimeter = 4;
        p.rings = {{{double(k), 0}, {double(k + 1), 0}, {double(k + 1), 1}, {double(k), 1}, {double(k), 0}}};
        polygons.push_back(p);
        table.SetNumber(static_cast<size_t>(k), 0, 1);
        table.SetNumber(static_cast<size_t>(k), 1, 4);
      }
      cov.WritePolygons(varnell::testing::InPlace(cov), polygons);
    }
    cov.WriteTable(varnell::testing::InPlace(cov), "pat", table);
    return cov;
  }
  // The command lines sent, without the precision line and directives.
  std::vector<std::string> ToolCommands() const {
    std::vector<std::string> lines;
    for (const auto& c : Commands())
      if (c.rfind("Precision ", 0) != 0) lines.push_back(c);
    return lines;
  }

  std::vector<TablesJob> jobs_;
  // Runs after each table job: what the table manager would have done to the tables.
  std::function<void()> afterTables_;
  std::vector<ToolJob> toolJobs_;
  std::vector<std::string> browsed_;
  std::vector<std::string> browseChoice_;
};

}  // namespace bkedit::testing
