#pragma once
// The host of the region tool tests: the topology tests' host and workspace
// C:\data, with a polygon coverage of region subclasses added:
//
//   parcels: four unit squares A (0,0)-(1,1), B (1,0)-(2,1), C (0,1)-(1,2),
//   D (1,1)-(2,2); its polygon attribute table holds the outside polygon
//   first (area -4). Region subclasses:
//     zones  A+C and B+D          areas 2, 2   (no overlap)
//     over   A+B+C+D twice        areas 4, 4   (overlap by area)
//     single B                    area 1
//     three  A, B and C           areas 1, 1, 1 (polygon A meets all three)
//   blocks: the squares A and B without an outside polygon (as the
//   interpreter writes coverages), region subclass halves A, B.

#include <string>
#include <vector>

#include "../topology/TopologyTest.h"
#include "NewDatasets.h"
#include "platform/rt/Error.h"
#include "platform/rt/Text.h"

namespace bkedit::testing {

class RegionsTest : public TopologyTest {
 protected:
  using Ring = std::vector<ws::Point>;
  static Ring Square(double x, double y) { return {{x, y}, {x, y + 1}, {x + 1, y + 1}, {x + 1, y}, {x, y}}; }

  void MakeWorkspace() override {
    TopologyTest::MakeWorkspace();
    const Ring a = Square(0, 0), b = Square(1, 0), c = Square(0, 1), d = Square(1, 1);
    MakePolygons("parcels", {a, b, c, d}, true);
    AddRegions("parcels", "zones", {{a, c}, {b, d}});
    AddRegions("parcels", "over", {{a, b, c, d}, {a, b, c, d}});
    AddRegions("parcels", "single", {{b}});
    AddRegions("parcels", "three", {{a}, {b}, {c}});
    MakePolygons("blocks", {a, b}, false);
    AddRegions("blocks", "halves", {{a}, {b}});
    MakeStreams();
    // The interpreter's answers about them.
    for (const char* sub : {"ZONES", "OVER", "SINGLE", "THREE"})
      engine_->On(std::string("&set .toolbox_request [exists C:\\data\\parcels -Region.") + sub + "]")
          .Set(".toolbox_request", ".TRUE.");
    engine_->On("&set .toolbox_request [exists C:\\data -workspace]").Set(".toolbox_request", ".TRUE.");
  }

  // Types a cell's text and Enter; a click on another row first shows that
  // row in the dialog, so the cell is clicked again before typing.
  void EditCell(platform::batchgrid::ctlBatch& grid, int row, int column, const std::string& text) {
    user_.ClickCell(grid, row, column);
    user_.TypeIntoCell(grid, row, column, text + "\n");
  }

  // streams: a line coverage of two arcs whose arc attribute table holds
  // FNODE# TNODE# LPOLY# RPOLY# LENGTH STREAMS# STREAMS-ID NAME CLASS FLOW;
  // route system "main" with items MAIN# MAIN-ID RIVER.
  void MakeStreams() {
    auto cov = varnell::testing::NewCoverage(Dir("streams"), {0, 0, 10, 10});
    ws::Arc first, second;
    first.id = 1;
    first.points = {{0, 0}, {5, 0}};
    second.id = 2;
    second.points = {{5, 0}, {10, 0}};
    cov.WriteArcs(varnell::testing::InPlace(cov), {first, second});
    ws::Table aat;
    for (const char* n : {"FNODE#", "TNODE#", "LPOLY#", "RPOLY#"}) aat.AddItem({n, 4, 5, 'B', 0});
    aat.AddItem({"LENGTH", 8, 18, 'F', 5});
    aat.AddItem({"STREAMS#", 4, 5, 'B', 0});
    aat.AddItem({"STREAMS-ID", 4, 5, 'B', 0});
    aat.AddItem({"NAME", 20, 20, 'C', 0});
    aat.AddItem({"CLASS", 4, 5, 'B', 0});
    aat.AddItem({"FLOW", 8, 18, 'F', 3});
    aat.SetRecords({{"1", "2", "0", "0", "5", "1", "1", "Alder Creek", "2", "1.5"},
                   {"2", "3", "0", "0", "5", "2", "2", "Alder Creek", "2", "2.5"}});
    cov.WriteTable(varnell::testing::InPlace(cov), "aat", aat);
    ws::Table rat;
    rat.AddItem({"MAIN#", 4, 5, 'B', 0});
    rat.AddItem({"MAIN-ID", 4, 5, 'B', 0});
    rat.AddItem({"RIVER", 20, 20, 'C', 0});
    cov.WriteTable(varnell::testing::InPlace(cov), "ratmain", rat);
    engine_->On("&set .toolbox_request [exists C:\\data\\streams -route.main]").Set(".toolbox_request", ".TRUE.");
  }

  // An attribute table of the polygon items AREA, PERIMETER, <NAME>#, <NAME>-ID.
  static ws::Table PolygonItems(const std::string& name) {
    const std::string upper = platform::rt::UCase(name);
    ws::Table table;
    table.AddItem({"AREA", 8, 18, 'F', 5});
    table.AddItem({"PERIMETER", 8, 18, 'F', 5});
    table.AddItem({upper + "#", 4, 5, 'B', 0});
    table.AddItem({upper + "-ID", 4, 5, 'B', 0});
    return table;
  }

  // A polygon coverage of unit squares (PAT items AREA, PERIMETER, <COV>#,
  // <COV>-ID), with or without the outside polygon as its first record.
  void MakePolygons(const std::string& name, const std::vector<Ring>& squares, bool outside) {
    auto cov = varnell::testing::NewCoverage(Dir(name), {0, 0, 2, 2});
    ws::Table pat = PolygonItems(name);
    std::vector<ws::Polygon> polygons;
    int id = 0;
    if (outside) pat.AddRecord({std::to_string(-static_cast<double>(squares.size())), "8", "1", "0"});
    if (outside) ++id;
    for (const Ring& r : squares) {
      ws::Polygon p;
      p.id = ++id;
      p.area = 1;
      p.perimeter = 4;
      p.rings = {r};
      polygons.push_back(p);
      pat.AddRecord({"1", "4", std::to_string(id), std::to_string(id)});
    }
    cov.WritePolygons(varnell::testing::InPlace(cov), polygons);
    cov.WriteTable(varnell::testing::InPlace(cov), "pat", pat);
  }

  // A region subclass: each region a list of squares; the attribute table
  // holds AREA, PERIMETER, <SUB>#, <SUB>-ID.
  void AddRegions(const std::string& coverage, const std::string& subclass, const std::vector<std::vector<Ring>>& regions) {
    ws::Coverage cov(Dir(coverage));
    ws::Table table = PolygonItems(subclass);
    std::vector<ws::Region> kept;
    int id = 0;
    for (const auto& squares : regions) {
      ws::Region region;
      region.id = ++id;
      for (const Ring& r : squares) region.polygons.push_back({r});
      kept.push_back(region);
      table.AddRecord({std::to_string(squares.size()), "0", std::to_string(id), std::to_string(id)});
    }
    cov.WriteRegions(varnell::testing::InPlace(cov), subclass, kept);
    cov.WriteTable(varnell::testing::InPlace(cov), "pat" + subclass, table);
  }
};

}  // namespace bkedit::testing
