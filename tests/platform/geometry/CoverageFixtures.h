#pragma once
// Small hand-made coverages for the geometry tests, written with the
// workspace library.

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "NewDatasets.h"
#include "TempFolder.h"
#include "TempWorkspace.h"
#include "TestTables.h"
#include "platform/geometry/CoverageGeometry.h"
#include "platform/rt/Text.h"
#include "platform/workspace/Workspace.h"

namespace geotest {

namespace fs = std::filesystem;
namespace ws = platform::workspace;
using Ring = std::vector<ws::Point>;
using Rings = std::vector<Ring>;

inline Ring Box(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}; }

// A fresh workspace folder, removed at the end of the test.
using varnell::testing::TempWorkspace;

// An extra attribute: its item and one value per feature.
struct Attribute {
  ws::Item item;
  std::vector<std::string> values;
};

// A polygon coverage: one polygon per entry, user ids 1, 2, ...
inline void MakePolygonCover(const fs::path& folder, const std::vector<Rings>& polygons, const std::vector<Attribute>& attributes = {}) {
  auto cov = varnell::testing::NewCoverage(folder);
  std::vector<ws::Polygon> out;
  auto pat = platform::geometry::NewPolygonTable(folder.filename().string());
  for (const auto& a : attributes) pat.AddItem(a.item);
  for (size_t k = 0; k < polygons.size(); ++k) {
    ws::Polygon p;
    p.id = static_cast<int>(k + 1);
    p.rings = polygons[k];
    out.push_back(p);
    size_t r = pat.AddRecord();
    pat.SetNumber(r, 2, static_cast<double>(k + 1));
    pat.SetNumber(r, 3, static_cast<double>(k + 1));
    for (size_t i = 0; i < attributes.size(); ++i) pat.SetValue(r, 4 + i, attributes[i].values.at(k));
  }
  cov.WritePolygons(varnell::testing::InPlace(cov), out);
  cov.WriteTable(varnell::testing::InPlace(cov), "pat", pat);
}

// A line coverage with its AAT (nodes left at 0; user ids 1, 2, ...).
inline void MakeLineCover(const fs::path& folder, const std::vector<Ring>& lines, const std::vector<Attribute>& attributes = {}) {
  auto cov = varnell::testing::NewCoverage(folder);
  std::vector<ws::Arc> arcs;
  auto aat = platform::geometry::NewArcTable(folder.filename().string());
  for (const auto& a : attributes) aat.AddItem(a.item);
  for (size_t k = 0; k < lines.size(); ++k) {
    ws::Arc a;
    a.id = static_cast<int>(k + 1);
    a.points = lines[k];
    a.length = ws::PathLength(a.points);
    arcs.push_back(a);
    size_t r = aat.AddRecord();
    aat.SetNumber(r, 4, a.length);
    aat.SetNumber(r, 5, static_cast<double>(k + 1));
    aat.SetNumber(r, 6, static_cast<double>(k + 1));
    for (size_t i = 0; i < attributes.size(); ++i) aat.SetValue(r, 7 + i, attributes[i].values.at(k));
  }
  cov.WriteArcs(varnell::testing::InPlace(cov), arcs);
  cov.WriteTable(varnell::testing::InPlace(cov), "aat", aat);
}

// The value of an item of a record, as stored.
inline std::string Value(const ws::Table& t, size_t record, const std::string& item) {
  int i = t.FindItem(item);
  if (i < 0) return "<no item " + item + ">";
  return t.Value(record, static_cast<size_t>(i));
}

inline double Number(const ws::Table& t, size_t record, const std::string& item) {
  int i = t.FindItem(item);
  return i < 0 ? -1e300 : t.Number(record, static_cast<size_t>(i)).value_or(-1e300);
}

// The names of a folder's entries, in lower case; none when it is absent.
inline std::set<std::string> Files(const fs::path& folder) {
  std::set<std::string> names;
  if (fs::is_directory(folder))
    for (const auto& e : fs::directory_iterator(folder)) names.insert(platform::rt::LCase(e.path().filename().string()));
  return names;
}

// The route system "main" of a coverage (route 7 over arc 1, measured from 0
// to `toMeasure`) and its stand-alone table "xcode" (CODE 42) in the info
// folder `info`.
inline void AddRouteSystemAndCodes(const ws::Coverage& cov, const fs::path& info, double toMeasure) {
  ws::Table rat;
  rat.AddItem({"MAIN#", 4, 5, 'B', 0});
  rat.AddItem({"MAIN-ID", 4, 5, 'B', 0});
  rat.AddRecord({"1", "7"});
  cov.WriteTable(varnell::testing::InPlace(cov), "ratmain", rat);
  ws::Table sec;
  for (const char* item : {"ROUTELINK#", "ARCLINK#", "F-MEAS", "T-MEAS"}) sec.AddItem({item, 4, 5, 'B', 0});
  sec.AddRecord({"1", "1", "0", std::to_string(static_cast<int>(toMeasure))});
  cov.WriteTable(varnell::testing::InPlace(cov), "secmain", sec);
  ws::Table xcode;
  xcode.AddItem({"CODE", 4, 5, 'B', 0});
  xcode.AddRecord({"42"});
  varnell::testing::WriteTable(info / (cov.Folder().filename().string() + ".xcode.tdf"), xcode);
}

}  // namespace geotest
