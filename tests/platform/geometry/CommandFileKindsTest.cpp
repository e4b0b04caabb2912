// What each command that writes a dataset from another takes of its input's
// files, as docs/commands.md says it ("What a command takes of its input's
// files"): the test reads that table itself, so a new row is run here without
// anyone listing it again. Every command of it runs on the embedded engine
// over an input that holds every kind of file (arcs, polygons with a hole and
// an island, labels, nodes and their table, a region subclass, a route
// system, a stand-alone table, the projection, tics, and beside them a stray
// file and a journal the engine refuses): the output holds exactly the files
// its row names, or the command is refused naming each kind it cannot carry
// and nothing is written; the input is left as it was, byte for byte.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "CoverageFixtures.h"
#include "FolderSnapshot.h"
#include "TestTables.h"
#include "VmacWorkspaceFixture.h"
#include "platform/files/WholeFile.h"
#include "platform/rt/Text.h"

namespace geotest::filekinds {
namespace {

using varnell::testing::FolderSnapshot;
using varnell::testing::InPlace;
using varnell::testing::Joined;
using varnell::testing::WriteTics;

// A row of the table: its command words (one row may name several), and what
// it carries, recomputes and drops or refuses.
struct Row {
  std::vector<std::string> commands;
  std::string carries, recomputes, drops;
};

std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  for (size_t k = 1; k < line.size(); ++k) {
    if (line[k] != '|') {
      cell += line[k];
      continue;
    }
    while (!cell.empty() && cell.front() == ' ') cell.erase(0, 1);
    while (!cell.empty() && cell.back() == ' ') cell.pop_back();
    cells.push_back(cell);
    cell.clear();
  }
  return cells;
}

std::vector<Row> RowsOfTheDoc() {
  std::istringstream doc(platform::files::ReadWholeFile(GEOMETRY_COMMANDS_DOC));
  std::vector<Row> rows;
  bool in = false, header = true;
  for (std::string line; std::getline(doc, line);) {
    if (line.starts_with("## ")) in = line == "## What a command takes of its input's files";
    if (!in || !line.starts_with("|")) continue;
    if (header || line.starts_with("|---")) {
      header = false;
      continue;
    }
    auto cells = Cells(line);
    if (cells.size() != 4) {
      ADD_FAILURE() << "a row of other than four cells: " << line;
      continue;
    }
    Row row{{}, cells[1], cells[2], cells[3]};
    for (size_t at = 0;;) {
      size_t comma = cells[0].find(", ", at);
      row.commands.push_back(cells[0].substr(at, comma == std::string::npos ? comma : comma - at));
      if (comma == std::string::npos) break;
      at = comma + 2;
    }
    rows.push_back(row);
  }
  return rows;
}

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

ws::Table Ids(const std::string& cover) {
  ws::Table t;
  t.AddItem({platform::rt::UCase(cover) + "#", 4, 5, 'B', 0});
  t.AddItem({platform::rt::UCase(cover) + "-ID", 4, 5, 'B', 0});
  return t;
}

const char kUtm11[] = "Projection UTM\nZone 11\nDatum WGS84\nUnits METERS\nParameters\n";
const std::vector<std::string> kToUtm12 = {"OUTPUT", "PROJECTION UTM", "ZONE 12", "DATUM WGS84", "UNITS METERS", "PARAMETERS", "END"};
const std::vector<std::string> kToFeet = {"OUTPUT", "PROJECTION UTM", "ZONE 11", "DATUM WGS84", "UNITS FEET", "PARAMETERS", "END"};

// The coverage "all", in UTM zone 11: polygon 1 the square O
// (512000,4178000)-(512400,4178400) less its hole H
// (512100,4178100)-(512300,4178300), polygon 2 the island I
// (512150,4178150)-(512250,4178250) in the hole; an arc round each ring, a
// node on each, a label in each polygon; region subclass water (region 1 is
// polygon 1, region 2 the island), route system main, the stand-alone table
// xcode, tics at O's corners, its projection; beside them a note and a
// journal naming a table of no dataset, which the engine refuses. The grid
// "lc" (2 by 2 cells of 10 m) has its VAT, projection, a note and such a
// journal. "west" clips lc; "placed" is where transform puts all.
const Ring kO = Box(512000, 4178000, 512400, 4178400), kH = Box(512100, 4178100, 512300, 4178300),
           kI = Box(512150, 4178150, 512250, 4178250);

class CommandFileKinds : public varnell::testing::VmacWorkspaceTest {
 protected:
  void SetUp() override {
    VmacWorkspaceTest::SetUp();
    if (HasFatalFailure()) return;
    const fs::path all = w / "all";
    MakePolygonCover(all, {{kO, kH}, {kI}});
    ws::Coverage cov(all);
    std::vector<ws::Arc> arcs;
    auto aat = platform::geometry::NewArcTable("all");
    int id = 0;
    for (const Ring& ring : {kO, kH, kI}) {
      ws::Arc a;
      a.id = ++id;
      a.fromNode = a.toNode = id;
      a.points = ring;
      a.length = ws::PathLength(ring);
      arcs.push_back(a);
      size_t r = aat.AddRecord();
      aat.SetNumber(r, 4, a.length);
      aat.SetNumber(r, 5, id);
      aat.SetNumber(r, 6, id);
    }
    cov.WriteArcs(InPlace(cov), arcs);
    cov.WriteTable(InPlace(cov), "aat", aat);
    cov.WriteLabels(InPlace(cov), {{1, {512050, 4178050}}, {2, {512200, 4178200}}});
    ws::Table nat = Ids("all");
    for (int k = 1; k <= 3; ++k) nat.AddRecord({std::to_string(k), std::to_string(k)});
    cov.WriteTable(InPlace(cov), "nat", nat);
    cov.WriteRegions(InPlace(cov), "water", {{1, {{kO, kH}}}, {2, {{kI}}}});
    ws::Table water = Ids("water");
    water.AddRecord({"1", "1"});
    water.AddRecord({"2", "2"});
    cov.WriteTable(InPlace(cov), "patwater", water);
    AddRouteSystemAndCodes(cov, w / "info", 1600);
    WriteTics(all, {{1, 512000, 4178000}, {2, 512400, 4178000}, {3, 512400, 4178400}, {4, 512000, 4178400}});
    WriteText(all / "prj.tdf", kUtm11);
    cov.WriteExtent(InPlace(cov), {512000, 4178000, 512400, 4178400});

    ws::Grid g;
    g.cellSize = 10;
    g.xmin = 512000;
    g.ymin = 4178000;
    g.ncols = g.nrows = 2;
    g.cells = {1, 2, 2, 2};
    varnell::testing::NewGrid(w / "lc", g);
    WriteText(w / "lc" / "prj.tdf", kUtm11);
    ws::Table vat;
    vat.AddItem({"VALUE", 4, 10, 'B', 0});
    vat.AddItem({"COUNT", 4, 10, 'B', 0});
    vat.AddRecord({"1", "1"});
    vat.AddRecord({"2", "3"});
    varnell::testing::WriteTable(w / "lc" / "vat.tdf", vat);

    for (const char* dataset : {"all", "lc"}) {
      WriteText(w / dataset / "notes.txt", "mine\n");
      WriteText(w / dataset / ".update", "UPDATE 1 1\n../info/tab1.tdf\n");
    }
    MakePolygonCover(w / "west", {{Box(512000, 4178000, 512010, 4178020)}});
    MakeLineCover(w / "placed", {{{0, 0}, {1, 1}}});
    WriteTics(w / "placed", {{1, 0, 0}, {2, 800, 0}, {3, 800, 800}, {4, 0, 800}});
  }
};

// How each command of the table is run: its input, its line and what it
// reads, and the dataset it writes.
struct HowRun {
  std::string input;
  std::string line;
  std::vector<std::string> stdinLines;
  std::string out;
};

const std::map<std::string, HowRun> kRuns = {
    {"copy", {"all", "copy all out", {}, "out"}},
    // The island alone.
    {"reselect", {"all", "reselect all out poly", {"reselect ALL-ID = 2; ;", "n; n; "}, "out"}},
    {"project cover", {"all", "project cover all out", kToUtm12, "out"}},
    {"transform", {"all", "transform all placed affine", {}, "placed"}},
    {"project grid", {"lc", "project grid lc out # nearest 98.425", kToFeet, "out"}},
    {"gridclip", {"lc", "gridclip lc out cover west", {}, "out"}},
    {"clean into a new coverage", {"all", "clean all out # # poly", {}, "out"}},
    {"kill", {"all", "kill all", {}, ""}},
};

// The kinds of the input a refusal may name: as the doc's row names them,
// and as the message names all's.
const std::vector<std::pair<std::string, std::string>> kNamedKinds = {
    {"a node table", "its node table"},
    {"a region subclass", "region subclass water"},
    {"a route system", "route system main"},
};

TEST_F(CommandFileKinds, EveryCommandOfTheDocTakesTheFilesItsRowNames) {
  const auto rows = RowsOfTheDoc();
  ASSERT_GE(rows.size(), 6u) << "the doc's table was not found";
  const std::set<std::string> leftBeside = {".update", "notes.txt"};
  const fs::path pristine = w.Folder().parent_path() / (w.Folder().filename().string() + "-pristine");
  fs::copy(w.Folder(), pristine, fs::copy_options::recursive);
  for (const Row& row : rows)
    for (const std::string& command : row.commands) {
      SCOPED_TRACE(command);
      auto how = kRuns.find(command);
      if (how == kRuns.end()) {
        ADD_FAILURE() << "docs/commands.md names \"" << command << "\", which this test does not know how to run";
        continue;
      }
      const HowRun& run = how->second;
      for (const auto& e : fs::directory_iterator(w.Folder())) fs::remove_all(e.path());
      fs::copy(pristine, w.Folder(), fs::copy_options::recursive);
      const fs::path in = w / run.input;
      const auto inputBefore = FolderSnapshot(in);
      const auto infoBefore = FolderSnapshot(w / "info");
      const auto workspaceBefore = FolderSnapshot(w.Folder());
      // The input's own files, and its whole: with its stand-alone tables.
      std::set<std::string> own, whole;
      for (const auto& f : Files(in))
        if (!leftBeside.count(f)) own.insert(f);
      whole = own;
      for (const auto& f : Files(w / "info"))
        if (f.starts_with(run.input + ".")) whole.insert(f.substr(run.input.size() + 1));
      SCOPED_TRACE(run.line);
      Push(run.stdinLines);
      auto r = Run(run.line);
      if (row.carries == "—" && r.severity == 2) {
        // A journal the engine refuses holds a deletion back, nothing
        // deleted: whose update it was is not known. Without it the dataset goes.
        EXPECT_NE(Joined(r).find("the journal " + run.input + "/.update names"), std::string::npos) << Joined(r);
        EXPECT_EQ(FolderSnapshot(w.Folder()), workspaceBefore);
        fs::remove(in / ".update");
        r = Run(run.line);
      }
      if (row.drops.starts_with("refuses")) {
        EXPECT_EQ(r.severity, 2) << Joined(r);
        EXPECT_NE(Joined(r).find("Cannot " + run.line.substr(0, run.line.find(' ')) + " " + run.input + " into " +
                                 run.out + ": it holds"),
                  std::string::npos)
            << Joined(r);
        for (const auto& [phrase, named] : kNamedKinds) {
          if (row.drops.find(phrase) != std::string::npos) {
            EXPECT_NE(Joined(r).find(named), std::string::npos) << named << "\n" << Joined(r);
          }
        }
        EXPECT_EQ(FolderSnapshot(w.Folder()), workspaceBefore);
        continue;
      }
      // The refused journal is said, at severity 1, and the command goes on.
      EXPECT_LT(r.severity, 2) << Joined(r);
      if (r.severity >= 2) continue;
      if (row.carries == "—") {
        // Gone whole: the folder with whatever else it holds, and its stand-alone tables.
        EXPECT_FALSE(fs::exists(in));
        for (const auto& f : Files(w / "info")) EXPECT_FALSE(f.starts_with(run.input + ".")) << f;
        continue;
      }
      std::set<std::string> expected;
      if (row.carries.starts_with("every file")) {
        expected = whole;
        // transform keeps the projection of the coverage it writes into (placed has none).
        if (command == "transform") expected.erase("prj.tdf");
      } else if (row.carries == "every table") {
        expected = whole;  // a grid's files are its cells and tables
      } else {
        ADD_FAILURE() << "a row this test cannot read: carries \"" << row.carries << "\"";
      }
      EXPECT_EQ(Files(w / run.out), expected);
      EXPECT_EQ(FolderSnapshot(in), inputBefore);
      EXPECT_EQ(FolderSnapshot(w / "info"), infoBefore);
      if (run.input != "all") continue;
      // Every feature table names its ids by the output's name.
      ws::Coverage out(w / run.out);
      const std::string name = platform::rt::UCase(run.out);
      for (const char* table : {"aat", "pat", "nat"})
        if (expected.count(std::string(table) + ".tdf")) {
          ws::Table t = out.ReadTable(table);
          EXPECT_GE(t.FindItem(name + "#"), 0) << table;
          EXPECT_GE(t.FindItem(name + "-ID"), 0) << table;
        }
      if (command == "copy") {
        ws::Extent e = out.ReadExtent();
        EXPECT_EQ(std::vector<double>({e.xmin, e.ymin, e.xmax, e.ymax}),
                  std::vector<double>({512000, 4178000, 512400, 4178400}));
      }
      if (command == "reselect") {
        // The island alone: its extent, one polygon record with its id.
        ws::Extent e = out.ReadExtent();
        EXPECT_EQ(std::vector<double>({e.xmin, e.ymin, e.xmax, e.ymax}),
                  std::vector<double>({512150, 4178150, 512250, 4178250}));
        ws::Table pat = out.ReadTable("pat");
        EXPECT_EQ(pat.Records().size(), 1u);
        if (!pat.Records().empty()) {
          EXPECT_EQ(Number(pat, 0, "OUT-ID"), 2);
        }
      }
    }
  fs::remove_all(pristine);
}

}  // namespace
}  // namespace geotest::filekinds
