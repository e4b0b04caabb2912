#pragma once
// A fresh host for each test of the generalization forms (the shared tool
// form host), over a workspace C:\data of small coverages, with the scripted
// engine behind the interpreter. The runs are recorded on their way to the
// library's runner; the host's dataset browser is played by the test.
//
//   stands   polygons; PAT items AREA, PERIMETER, STANDS#, STANDS-ID, KIND, WS_ID
//   roads    arcs; AAT: the 7 standard items and ROUTE
//   streams  arcs; AAT: the 7 standard items only
//   both     polygons and arcs, each with its table
//   wells    points only
//   bldg     a building coverage: region subclass BLDGSIM with BDS-GROUP
//   wsnames  INFO table WS_ID, WSNAME, AREA_HA

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../ToolFormTest.h"
#include "NewDatasets.h"
#include "TestTables.h"
#include "bkedit/framework/BatchToolForm.h"
#include "bkedit/framework/Runners.h"
#include "platform/host/Collection.h"
#include "platform/host/Names.h"
#include "platform/host/ToolInterfaces.h"
#include "platform/workspace/Workspace.h"

namespace bkedit::testing {

namespace fs = std::filesystem;
namespace ui = platform::ui;
namespace ws = platform::workspace;

class GeneralizeTest : public ToolFormTest {
 protected:
  GeneralizeTest() : ToolFormTest("bkedit-generalize") {}

  void MakeWorkspace() override {
    ws::Workspace::Create(root_ / "data");
    ws::Arc arc;
    arc.id = 1;
    arc.points = {{0, 0}, {10, 0}};
    ws::Polygon polygon;
    polygon.id = 1;
    polygon.rings = {{{0, 0}, {1, 0}, {1, 1}, {0, 0}}};
    ws::Label label;
    label.id = 1;
    label.point = {1, 1};
    auto table = [](std::vector<std::string> names) {
      ws::Table t;
      for (const auto& n : names) t.AddItem({n, 4, 5, 'B', 0});
      return t;
    };
    const std::vector<std::string> arcItems = {"FNODE#", "TNODE#", "LPOLY#", "RPOLY#", "LENGTH"};

    auto stands = varnell::testing::NewCoverage(Dir("stands"));
    stands.WritePolygons(varnell::testing::InPlace(stands), {polygon});
    stands.WriteTable(varnell::testing::InPlace(stands), "pat", table({"AREA", "PERIMETER", "STANDS#", "STANDS-ID", "KIND", "WS_ID"}));
    for (const char* name : {"roads", "streams"}) {
      auto c = varnell::testing::NewCoverage(Dir(name));
      c.WriteArcs(varnell::testing::InPlace(c), {arc});
      auto items = arcItems;
      items.push_back(std::string(name) == "roads" ? "ROADS#" : "STREAMS#");
      items.push_back(std::string(name) == "roads" ? "ROADS-ID" : "STREAMS-ID");
      if (std::string(name) == "roads") items.push_back("ROUTE");
      c.WriteTable(varnell::testing::InPlace(c), "aat", table(items));
    }
    // A line coverage whose arc table holds no polygon items, and an item of its own.
    auto lanes = varnell::testing::NewCoverage(Dir("lanes"));
    lanes.WriteArcs(varnell::testing::InPlace(lanes), {arc});
    lanes.WriteTable(varnell::testing::InPlace(lanes), "aat", table({"FNODE#", "TNODE#", "LENGTH", "LANES#", "LANES-ID", "SPEED"}));
    auto both = varnell::testing::NewCoverage(Dir("both"));
    both.WriteArcs(varnell::testing::InPlace(both), {arc});
    both.WritePolygons(varnell::testing::InPlace(both), {polygon});
    both.WriteTable(varnell::testing::InPlace(both), "aat", table({"FNODE#", "TNODE#", "LPOLY#", "RPOLY#", "LENGTH", "BOTH#", "BOTH-ID"}));
    both.WriteTable(varnell::testing::InPlace(both), "pat", table({"AREA", "PERIMETER", "BOTH#", "BOTH-ID", "ZONE"}));
    auto wells = varnell::testing::NewCoverage(Dir("wells"));
    wells.WriteLabels(varnell::testing::InPlace(wells), {label});
    wells.WriteTable(varnell::testing::InPlace(wells), "pat", table({"AREA", "PERIMETER", "WELLS#", "WELLS-ID"}));
    auto bldg = varnell::testing::NewCoverage(Dir("bldg"));
    bldg.WriteArcs(varnell::testing::InPlace(bldg), {arc});
    bldg.WritePolygons(varnell::testing::InPlace(bldg), {polygon});
    bldg.WriteTable(varnell::testing::InPlace(bldg), "pat", table({"AREA", "PERIMETER", "BLDG#", "BLDG-ID"}));
    bldg.WriteTable(varnell::testing::InPlace(bldg), "patbldgsim", table({"AREA", "PERIMETER", "BLDGSIM#", "BLDGSIM-ID", "BDS-GROUP"}));
    ws::Table names = table({"WS_ID"});
    names.AddItem({"WSNAME", 12, 12, 'C', 0});
    names.AddItem({"AREA_HA", 8, 12, 'F', 2});
    varnell::testing::WriteTable(ws::Workspace(root_ / "data"), "wsnames", names);
    engine_->SetVariable("prj$units", "METERS");
  }
  fs::path Dir(const std::string& name) const { return root_ / "data" / name; }

  // The interpreter holds the relate "names" from WS_ID to the table wsnames,
  // and the stands polygons hold WS_ID.
  void HoldRelate() {
    engine_->On("&set .toolbox_request [show relates]").Set(".toolbox_request", "names");
    engine_->On("&set .toolbox_request [show relate names]")
        .Set(".toolbox_request", "C:\\data\\wsnames info WS_ID WS_ID linear rw");
    engine_->On("&set .toolbox_request [iteminfo C:\\data\\stands -poly WS_ID -exists]")
        .Set(".toolbox_request", ".TRUE.");
  }

  BatchToolRoutines Routines() override {
    BatchToolRoutines r = LibraryRoutines();
    auto library = r;
    r.ExecuteToolJobEx = [this, library](ToolJob& job) {
      jobs_.push_back(job);
      return library.ExecuteToolJobEx(job);
    };
    r.BrowseDatasets = [this](const std::string&, const std::string&, bool, long) { return Names(browseChoice_); };
    r.BrowseForFile = [this](bool, ScriptFileKind) { return scriptFile_; };
    return r;
  }

  std::string ReadScript() const {
    std::ifstream in(root_ / "data" / "saved.vmac", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  std::vector<ToolJob> jobs_;
  std::vector<std::string> browseChoice_;
  std::string scriptFile_ = "C:\\data\\saved.vmac";
};

}  // namespace bkedit::testing
