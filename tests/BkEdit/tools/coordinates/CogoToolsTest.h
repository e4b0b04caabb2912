#pragma once
// A fresh host for each test of the transformation and COGO forms: the
// tool-form host with a workspace C:\data of small coverages, the library's
// own routines with the host's dataset browser played by the test, and the
// runs recorded on their way to the runner.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "../ToolFormTest.h"
#include "NewDatasets.h"
#include "TicTable.h"
#include "bkedit/framework/BatchToolForm.h"
#include "platform/ui/Backend.h"
#include "bkedit/framework/BatchToolFormServices.h"
#include "bkedit/framework/Runners.h"
#include "bkedit/framework/ToolClasses.h"
#include "platform/host/Collection.h"
#include "platform/host/Names.h"
#include "platform/host/ToolInterfaces.h"
#include "ScriptedEngine.h"
#include "platform/ui/Ui.h"
#include "platform/workspace/Workspace.h"

namespace bkedit::testing {

namespace fs = std::filesystem;
namespace ui = platform::ui;
namespace ws = platform::workspace;

class CogoToolsTest : public ToolFormTest {
 protected:
  CogoToolsTest() : ToolFormTest("bkedit-cogo") {}

  // --- The workspace C:\data.
  //   soils     polygons                    roads     lines; items PARCEL, CRV_ID, LOT_RVAL after the standard seven
  //   parcels   polygons and lines with the COGO items DISTANCE and ANGLE (a COGO coverage)
  //   plats     lines with the COGO items   trails    lines with the standard items only
  //   field     polygons with four tics     placed, placed2  lines whose four tics are those of field
  //                                           moved by x' = 2x - y + 1000, y' = 0.5x + 3y - 200
  //   links.txt a link file                 control   a link file without its extension (control.lnk)
  void MakeWorkspace() override {
    ws::Workspace::Create(root_ / "data");
    MakeCoverage("soils", true, false, {});
    MakeCoverage("roads", false, true, {"PARCEL", "CRV_ID", "LOT_RVAL"});
    MakeCoverage("parcels", true, true, {"DISTANCE", "ANGLE", "RADIUS"});
    MakeCoverage("plats", false, true, {"DISTANCE", "ANGLE"});
    MakeCoverage("trails", false, true, {});
    MakeCoverage("field", true, false, {});
    MakeCoverage("placed", false, true, {});
    MakeCoverage("placed2", false, true, {});
    for (const char* name : {"field", "soils"}) WriteTics(name, {{1, 0, 0}, {2, 20, 0}, {3, 20, 20}, {4, 0, 20}});
    for (const char* name : {"placed", "placed2"})
      WriteTics(name, {{1, 1000, -200}, {2, 1040, -190}, {3, 1020, -130}, {4, 980, -140}});
    std::ofstream(root_ / "data" / "links.txt") << "0 0 10 10\n";
    std::ofstream(root_ / "data" / "control.lnk") << "0 0 10 10\n";
  }
  fs::path Dir(const std::string& name) const { return root_ / "data" / name; }
  void WriteTics(const std::string& name, const std::vector<std::array<double, 3>>& tics) {
    varnell::testing::WriteTics(Dir(name), tics);
  }
  // A coverage with polygons and/or arcs; the arc table holds the standard
  // seven items and then the extra ones.
  void MakeCoverage(const std::string& name, bool polygons, bool arcs, const std::vector<std::string>& extra) {
    auto c = varnell::testing::NewCoverage(Dir(name));
    std::string upper;
    for (char ch : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (polygons) {
      ws::Polygon polygon;
      polygon.id = 1;
      polygon.rings = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}};
      c.WritePolygons(varnell::testing::InPlace(c), {polygon});
      ws::Table pat;
      for (const char* item : {"AREA", "PERIMETER"}) pat.AddItem({item, 8, 18, 'F', 5});
      pat.AddItem({upper + "#", 4, 5, 'B', 0});
      pat.AddItem({upper + "-ID", 4, 5, 'B', 0});
      pat.AddRecord();
      c.WriteTable(varnell::testing::InPlace(c), "pat", pat);
    }
    if (arcs) {
      ws::Arc arc;
      arc.id = 1;
      arc.points = {{0, 0}, {10, 0}};
      c.WriteArcs(varnell::testing::InPlace(c), {arc});
      ws::Table aat;
      for (const char* item : {"FNODE#", "TNODE#", "LPOLY#", "RPOLY#"}) aat.AddItem({item, 4, 5, 'B', 0});
      aat.AddItem({"LENGTH", 8, 18, 'F', 5});
      aat.AddItem({upper + "#", 4, 5, 'B', 0});
      aat.AddItem({upper + "-ID", 4, 5, 'B', 0});
      for (const std::string& item : extra) aat.AddItem({item, 8, 18, 'F', 5});
      aat.AddRecord();
      c.WriteTable(varnell::testing::InPlace(c), "aat", aat);
    }
  }

  // --- Catalog names of paths, as the host hands them over.
  static Ptr<platform::host::Collection> Names(const std::vector<std::string>& paths) {
    auto names = platform::host::MakeCollection();
    for (const auto& p : paths) names->Add(platform::host::NameForPath(p));
    return names;
  }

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
    r.BrowseForFile = [this](bool save, ScriptFileKind) { return save ? saveFile_ : loadFile_; };
    return r;
  }

  // The tool class starts modally on input datasets, as the host starts it;
  // act plays the form.
  void StartTool(const std::string& className, const std::vector<std::string>& inputs,
                 const std::string& formName, std::function<void(ui::Form&)> act) {
    user_.OnModal(formName, std::move(act));
    auto tool = CreateToolLibraryClass(className).As<platform::host::IBenchkitTool>();
    ASSERT_TRUE(tool);
    tool->put_Modality(ui::vbModal);
    try {
      tool->Execute(inputs.empty() ? Variant::Missing() : Variant(Names(inputs)));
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
  // The lines of a saved file.
  std::vector<std::string> FileLines(const fs::path& file) const {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
  // The row lines of a saved block: those that begin with the word.
  std::vector<std::string> SavedRows(const std::string& word) const {
    std::vector<std::string> rows;
    for (const std::string& line : FileLines(root_ / "saved.vmac"))
      if (line.rfind(word + " ", 0) == 0) rows.push_back(line);
    return rows;
  }
  void SaveTo() { saveFile_ = "C:\\saved.vmac"; }
  void LoadFrom() { loadFile_ = "C:\\saved.vmac"; }
  static std::string Row(ctlBatch& grid, int row, const char* separator = "|") {
    std::string out;
    auto cells = grid.GetRowValues(row);
    for (std::size_t i = 0; i < cells.size(); ++i) out += (i ? separator : "") + cells[i];
    return out;
  }

  // Runs benchkit on this test's registry and drive C:, with further
  // arguments; its output and exit status.
  std::pair<std::string, int> Benchkit(const std::string& arguments) {
    std::string command = "VARNELL_REGISTRY='" + (root_ / "registry.txt").string() + "' VARNELL_DRIVES='C=" +
                          root_.string() + "' VARNELL_LOCKS='" + (root_ / "locks").string() + "' '" +
                          std::string(VARNELL_BIN_DIR) + "/benchkit' " + arguments + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {"popen failed", -1};
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    int status = pclose(pipe);
    return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
  }

  std::vector<ToolJob> jobs_;
  std::vector<std::string> browsed_;
  std::vector<std::string> browseChoice_;
  std::string saveFile_, loadFile_;
};

inline std::string Join(const TextList& list, const char* separator = "|") {
  std::string out;
  for (std::size_t i = 0; i < list.size(); ++i) out += (i ? separator : "") + list[i];
  return out;
}

}  // namespace bkedit::testing
