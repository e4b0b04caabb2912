#pragma once
// A fresh host for each test of the topology forms: a private registry with
// the interpreter server and the tool library registered, this process's
// settings key, a workspace C:\data of small coverages, the scripted engine
// behind the interpreter and the scripted user.
//
// The forms call the library's own runner, checks, locks and script blocks;
// only the host's dataset browser, which this host does not have yet, is
// played by the test. The runs are recorded on their way to the runner.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../ToolFormTest.h"
#include "NewDatasets.h"
#include "bkedit/framework/BatchToolForm.h"
#include "bkedit/framework/BatchToolFormServices.h"
#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/Runners.h"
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
#include "ScriptedEngine.h"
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

class TopologyTest : public ToolFormTest {
 protected:
  TopologyTest() : ToolFormTest("bkedit-topology") {}

  // --- The workspace C:\data.
  //   soils   polygons with topology      roads   lines with topology
  //   wells   points with topology        sites   points without topology
  //   mixed   lines and points            notes   annotation classes roads, towns
  //   brooks lines with node and elevation items
  //   lots polygons whose labels carry the user IDs 3, 17, 5
  void MakeWorkspace() override {
    ws::Workspace::Create(root_ / "data");
    ws::Table table;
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

    auto soils = varnell::testing::NewCoverage(Dir("soils"));
    soils.WriteArcs(varnell::testing::InPlace(soils), {arc});
    soils.WritePolygons(varnell::testing::InPlace(soils), {polygon});
    soils.WriteTable(varnell::testing::InPlace(soils), "pat", table);
    for (const char* n : {"roads", "mixed"}) {
      auto c = varnell::testing::NewCoverage(Dir(n));
      c.WriteArcs(varnell::testing::InPlace(c), {arc});
      c.WriteTable(varnell::testing::InPlace(c), "aat", table);
    }
    for (const char* n : {"wells", "mixed"}) {
      ws::Coverage c(Dir(n));
      if (!ws::Coverage::IsCoverage(Dir(n))) c = varnell::testing::NewCoverage(Dir(n));
      c.WriteLabels(varnell::testing::InPlace(c), {label});
      c.WriteTable(varnell::testing::InPlace(c), "pat", table);
    }
    auto sites = varnell::testing::NewCoverage(Dir("sites"));
    sites.WriteLabels(varnell::testing::InPlace(sites), {label});
    auto notes = varnell::testing::NewCoverage(Dir("notes"));
    notes.WriteArcs(varnell::testing::InPlace(notes), {arc});
    notes.WriteTable(varnell::testing::InPlace(notes), "aat", table);
    notes.WriteTable(varnell::testing::InPlace(notes), "tatroads", table);
    notes.WriteTable(varnell::testing::InPlace(notes), "tattowns", table);
    // brooks: lines whose AAT holds the node items and two elevation items.
    ws::Table nodes;
    for (const char* n : {"FNODE#", "TNODE#", "ELEVF", "ELEVT"}) nodes.AddItem({n, 4, 5, 'B', 0});
    nodes.AddRecord();
    auto brooks = varnell::testing::NewCoverage(Dir("brooks"));
    brooks.WriteArcs(varnell::testing::InPlace(brooks), {arc});
    brooks.WriteTable(varnell::testing::InPlace(brooks), "aat", nodes);
    // lots: polygons whose label points carry the user IDs 3, 17 and 5.
    ws::Table labels;
    labels.AddItem({"LOTS-ID", 4, 5, 'B', 0});
    for (const char* id : {"3", "17", "5"}) labels.SetValue(labels.AddRecord(), 0, id);
    auto lots = varnell::testing::NewCoverage(Dir("lots"));
    lots.WritePolygons(varnell::testing::InPlace(lots), {polygon});
    lots.WriteLabels(varnell::testing::InPlace(lots), {label});
    lots.WriteTable(varnell::testing::InPlace(lots), "pat", labels);
    SetTolerances("soils", "0.002", "0.5");
    SetTolerances("roads", "0.001", "0.25");
    engine_->SetVariable("prj$units", "METERS");
  }
  fs::path Dir(const std::string& name) const { return root_ / "data" / name; }
  void SetTolerances(const std::string& coverage, const std::string& fuzzy, const std::string& dangle) {
    ws::Coverage c(Dir(coverage));
    auto settings = c.ReadSettings();
    settings.Set("tolerance_fuzzy", fuzzy);
    settings.Set("tolerance_dangle", dangle);
    c.WriteSettings(varnell::testing::InPlace(c), settings);
  }

  // --- The library's routines, with the host's dataset browser (not part of
  // this host yet) played by the test, and the runs recorded.
  BatchToolRoutines Routines() override {
    BatchToolRoutines r = LibraryRoutines();
    auto library = r;
    r.ExecuteToolJob = [this, library](ToolJob& job) {
      jobs_.push_back(job);
      return library.ExecuteToolJob(job);
    };
    r.ExecuteToolJobEx = [this, library](ToolJob& job) {
      jobs_.push_back(job);
      return library.ExecuteToolJobEx(job);
    };
    r.BrowseDatasets = [this](const std::string& title, const std::string& types, bool multiple, long) {
      browsed_.push_back(title + "|" + types + "|" + (multiple ? "several" : "one"));
      return Names(browseChoice_);
    };
    return r;
  }

  std::vector<ToolJob> jobs_;
  std::vector<std::string> browsed_;
  std::vector<std::string> browseChoice_;
};

}  // namespace bkedit::testing
