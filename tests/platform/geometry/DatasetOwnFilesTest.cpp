// A dataset is its own files, by the one description of each kind's files
// (FilesOfDataset): a command that copies a dataset takes those and nothing
// else its folder holds (a refused journal, another process's new file, a
// stray file or folder), and the table commands refuse the files that make a
// dataset what it is (a coverage's tics, extent and projection, a grid's
// cells and projection) as tables to delete, change or make, naming the
// dataset, for every kind alike.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "CoverageFixtures.h"
#include "FolderSnapshot.h"
#include "NewDatasets.h"
#include "TestTables.h"
#include "VmacWorkspaceFixture.h"
#include "platform/files/WholeFile.h"
#include "platform/rt/Text.h"

namespace geotest::ownfiles {
namespace {

using varnell::testing::FolderSnapshot;
using varnell::testing::Joined;
using varnell::testing::WriteTics;

void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

// The names of the entries of a folder, in lower case.
std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out.insert(platform::rt::LCase(e.path().filename().string()));
  return out;
}


const std::vector<std::array<double, 3>> kCorners = {{1, 0, 0}, {2, 20, 0}, {3, 20, 20}, {4, 0, 20}};

// The line coverage "ln" (two arcs) with tics and a projection, and beside
// its files what a power cut, another process and a person leave in its
// folder: a journal the engine refuses (it names a table of no dataset), a
// new file of a running process's update ("aat.tdf.update-1": process 1
// runs), a backup of a file, a note and a folder.
class DatasetOwnFiles : public varnell::testing::VmacWorkspaceTest {
 protected:
  void SetUp() override {
    VmacWorkspaceTest::SetUp();
    if (HasFatalFailure()) return;
    MakeLn();
  }
  void MakeLn() {
    MakeLineCover(w / "ln", {{{0, 0}, {10, 0}}, {{0, 5}, {10, 5}}});
    WriteTics(w / "ln", kCorners);
    WriteText(w / "ln" / "prj.tdf", "Projection UTM\nZone 10\nDatum WGS84\nUnits METERS\nParameters\n");
    WriteText(w / "ln" / ".update", "UPDATE 1 1\n../info/tab1.tdf\n");
    WriteText(w / "ln" / "aat.tdf.update-1", "half written\n");
    WriteText(w / "ln" / "arc.geo.bak", "ARCS 1\n");
    WriteText(w / "ln" / "notes.txt", "mine\n");
    fs::create_directory(w / "ln" / "old");
    WriteText(w / "ln" / "old" / "arc.geo", "ARCS 1\n");
  }
};

const std::set<std::string> kLineFiles = {"aat.tdf", "arc.geo", "bnd.tdf", "prj.tdf", "tic.tdf"};

// The copy holds the coverage's files and nothing else; it is named by its
// own name in every message, never by its staging folder; it can be built
// and killed as any coverage; the input keeps every entry it had.
TEST_F(DatasetOwnFiles, ACopyTakesTheDatasetsFilesAndNothingElse) {
  const struct {
    std::string line;
    std::vector<std::string> input;
    std::string out;
  } cases[] = {
      {"copy ln ln2", {}, "ln2"},
      {"reselect ln ln3 line", {"reselect LN-ID = 2; ;", "n; n; "}, "ln3"},
  };
  const auto before = FolderSnapshot(w / "ln");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = WithInput(c.input, c.line);
    ASSERT_LT(r.severity, 2) << Joined(r);
    EXPECT_EQ(Joined(r).find(".tmp-"), std::string::npos) << Joined(r);
    EXPECT_EQ(Entries(w / c.out), kLineFiles);
    // The copy's projection and tics are the input's, byte for byte.
    for (const char* file : {"prj.tdf", "tic.tdf"})
      EXPECT_EQ(platform::files::ReadWholeFile(w / c.out / file), platform::files::ReadWholeFile(w / "ln" / file)) << file;
    r = Run("build " + c.out + " line");
    EXPECT_EQ(r.severity, 0) << Joined(r);
    r = Run("kill " + c.out);
    EXPECT_EQ(r.severity, 0) << Joined(r);
    EXPECT_FALSE(fs::exists(w / c.out));
  }
  EXPECT_EQ(FolderSnapshot(w / "ln"), before);
}

// killinfo, dropitem, additem and the table manager refuse a dataset's own
// structure as a table, naming the dataset; a coverage and a grid answer
// alike, and nothing changes. The coverage's own attribute tables stay
// tables.
TEST_F(DatasetOwnFiles, TheTableCommandsRefuseADatasetsStructure) {
  ws::Grid g;
  g.ncols = g.nrows = 1;
  g.cells = {1};
  varnell::testing::NewGrid(w / "g", g);
  WriteText(w / "g" / "prj.tdf", "Projection GEOGRAPHIC\nUnits DD\nParameters\n");
  fs::remove(w / "ln" / ".update");  // the journal would refuse every change of ln
  struct Case {
    std::string line;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"killinfo ln.prj", "Cannot delete ln.prj: it is the projection of coverage ln, part of the coverage itself"},
      {"killinfo LN.TIC", "Cannot delete LN.TIC: it is the tics of coverage ln, part of the coverage itself"},
      {"killinfo ln.bnd", "Cannot delete ln.bnd: it is the extent of coverage ln, part of the coverage itself"},
      {"killinfo g.prj", "Cannot delete g.prj: it is the projection of grid g, part of the grid itself"},
      {"killinfo g.w001001", "Cannot delete g.w001001: it is the cells of grid g, part of the grid itself"},
      {"dropitem ln.bnd ln.bnd XMIN", "Cannot change ln.bnd: it is the extent of coverage ln"},
      {"additem ln.tic ln.tic NOTE 4 5 b", "Cannot change ln.tic: it is the tics of coverage ln"},
      {"additem ln.aat ln.prj NOTE 4 5 b", "it is the projection of coverage ln"},
      {"copyinfo ln.aat g.prj", "Cannot make g.prj: it is the projection of grid g, part of the grid itself"},
      {"tables; sel ln.tic; calc XTIC = 7; q", "Cannot change ln.tic: it is the tics of coverage ln"},
      {"tables; kill ln.bnd; q", "Cannot delete ln.bnd: it is the extent of coverage ln"},
  };
  const auto before = FolderSnapshot(w.Folder());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = Run(c.line);
    EXPECT_GE(r.severity, 1) << Joined(r);
    EXPECT_NE(Joined(r).find(c.message), std::string::npos) << Joined(r);
    EXPECT_EQ(FolderSnapshot(w.Folder()), before);
    ASSERT_EQ(Run("&describe ln").severity, 0);
    EXPECT_EQ(Var("DSC$ARCS"), "2");
  }
  // Reading them goes on, and an attribute table is still a table.
  auto r = Run("tables; sel ln.tic; list; q");
  EXPECT_EQ(r.severity, 0) << Joined(r);
  r = Run("additem ln.aat ln.aat NOTE 4 5 b");
  EXPECT_EQ(r.severity, 0) << Joined(r);
  EXPECT_GE(ws::Coverage(w / "ln").ReadTable("aat").FindItem("NOTE"), 0);
}

// Every reader opens by one rule: a FIFO or a device in a file's place (a
// coverage's arc.geo, an INFO table, a script, a file to copy, add from or
// generate from, a file opened for reading) is refused at once, saying what
// it is, never waited on, read without end or called missing; a file whose
// head is no text of its kind is refused by its first bytes, never read whole.
TEST_F(DatasetOwnFiles, EveryReaderRefusesWhatIsNoFileAtOnce) {
  fs::remove(w / "ln" / ".update");
  varnell::testing::WriteTable(w / "info" / "t.tdf", [] {
    ws::Table t;
    t.AddItem({"CODE", 4, 5, 'B', 0});
    return t;
  }());
  for (const std::string what : {"FIFO", "device"}) {
    SCOPED_TRACE(what);
    const std::string why = "it is a " + what + ", not a file";
    auto place = [&](const fs::path& file) {
      fs::remove(file);
      if (what == "FIFO") ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
      else fs::create_symlink("/dev/zero", file);
    };
    place(w / "in.txt");
    place(w / "info" / "tp.tdf");
    fs::copy_file(w / "ln" / "arc.geo", w / "arc.keep", fs::copy_options::overwrite_existing);
    place(w / "ln" / "arc.geo");
    const struct {
      std::string line;
      std::string message;
    } cases[] = {
        {"&describe ln", "arc.geo: " + why},
        {"copy ln ln2", "arc.geo: " + why},
        {"&r in.txt", "Script in.txt cannot be read: " + why},
        {"&sys copy in.txt out.txt", "in.txt cannot be read: " + why},
        {"tables; sel tp; q", "Table tp cannot be read: " + why},
        {"tables; sel t; add from in.txt; q", "in.txt: " + why},
        {"generate g2; input in.txt; lines; q", why},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.line);
      auto r = Run(c.line);
      EXPECT_EQ(r.severity, 2) << Joined(r);
      EXPECT_NE(Joined(r).find(c.message), std::string::npos) << Joined(r);
      EXPECT_EQ(Joined(r).find("does not exist"), std::string::npos) << Joined(r);
    }
    EXPECT_FALSE(fs::exists(w / "ln2"));
    EXPECT_FALSE(fs::exists(w / "g2"));
    EXPECT_FALSE(fs::exists(w / "out.txt"));
    ASSERT_EQ(Run("&sv ok = [open in.txt st -read]").severity, 0);
    EXPECT_EQ(Var("st"), "100");
    fs::remove(w / "ln" / "arc.geo");
    fs::rename(w / "arc.keep", w / "ln" / "arc.geo");
  }
  // A sparse gigabyte of zeros in arc.geo's place is refused by its head.
  {
    std::ofstream(w / "ln" / "arc.geo", std::ios::binary | std::ios::trunc).close();
    fs::resize_file(w / "ln" / "arc.geo", std::uintmax_t{1} << 30);
    auto r = Run("&describe ln");
    EXPECT_EQ(r.severity, 2) << Joined(r);
    EXPECT_NE(Joined(r).find("arc.geo: line 1: a word of more than 4096 bytes, which no such file holds"), std::string::npos)
        << Joined(r);
  }
}

// A person can always get rid of a dataset: kill takes its folder with
// whatever it holds besides its own files — a journal the engine refused
// (whose lines it never follows: the table it names stays), a damaged one,
// the new files of updates, stray files and folders — and its stand-alone
// tables, and says what it took besides its own files. Only an update of
// another machine's writer, which may be running still, holds it back,
// nothing deleted.
TEST_F(DatasetOwnFiles, KillTakesTheDatasetWithWhatItsFolderHoldsAndSaysWhat) {
  ws::Table codes;
  codes.AddItem({"CODE", 4, 5, 'B', 0});
  codes.SetNumber(codes.AddRecord(), 0, 1);
  const std::string others = ".update, aat.tdf.update-1, arc.geo.bak, notes.txt, old";
  struct Case {
    const char* what;
    std::string journal;                   // .update's text; the fixture's refused one when empty
    std::vector<std::string> beside;       // more entries put into ln
    int severity;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"a refused journal", "", {}, 1,
       {"The journal ln/.update names ../info/tab1.tdf, no file of ln: it is refused",
        "ln was deleted with what its folder held besides its own files: " + others}},
      {"a damaged journal", "\x01garbage", {}, 1,
       {"ln was deleted with what its folder held besides its own files: " + others}},
      {"another machine's update", "", {"pat.tdf.update-4711@0badf00d"}, 2,
       {"Cannot delete ln: the update ln/pat.tdf.update-4711@0badf00d is of process 4711 on",
        "which this machine cannot see: it is left alone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!fs::exists(w / "ln")) MakeLn();
    if (!c.journal.empty()) WriteText(w / "ln" / ".update", c.journal);
    for (const auto& entry : c.beside) WriteText(w / "ln" / entry, "x\n");
    // Put as a person would: the refused journal holds back every write of ln.
    WriteText(w / "info" / "ln.xcode.tdf", codes.Format());
    WriteText(w / "info" / "tab1.tdf", codes.Format());
    const auto before = FolderSnapshot(w.Folder());
    auto r = Run("kill ln");
    EXPECT_EQ(r.severity, c.severity) << Joined(r);
    for (const auto& text : c.said) EXPECT_NE(Joined(r).find(text), std::string::npos) << text << "\n" << Joined(r);
    if (c.severity == 2) {
      EXPECT_EQ(FolderSnapshot(w.Folder()), before);
      for (const auto& entry : c.beside) fs::remove(w / "ln" / entry);
      continue;
    }
    EXPECT_FALSE(fs::exists(w / "ln"));
    EXPECT_FALSE(fs::exists(w / "info" / "ln.xcode.tdf"));
    EXPECT_TRUE(fs::exists(w / "info" / "tab1.tdf"));
    // The name takes a new dataset.
    MakeLineCover(w / "ln", {{{0, 0}, {1, 1}}});
    EXPECT_EQ(Run("build ln line").severity, 0);
    fs::remove_all(w / "ln");
  }
}

// A switched journal that a power cut left empty or garbled is said at
// severity 1, naming it: while a running process's new file is beside it, it
// is refused with the remedy, and a command that would write the dataset is
// refused with that reason, the dataset left as it was; once no writer that
// may be running has anything left there, it is settled as the other
// leftovers are (removed, saying so), and updates go on.
TEST_F(DatasetOwnFiles, ADamagedJournalIsNamedWithItsRemedyAndSettledOnceItsWriterIsGone) {
  for (const std::string text : {"", "\x01\x02garbage\n"}) {
    SCOPED_TRACE(text.empty() ? "empty" : "garbage");
    const std::string damage = text.empty() ? "it is empty" : "its first line is no journal's";
    WriteText(w / "ln" / ".update", text);
    WriteText(w / "ln" / "aat.tdf.update-1", "half written\n");  // process 1 runs
    const auto before = FolderSnapshot(w / "ln");
    auto r = Run("&describe ln");
    EXPECT_EQ(r.severity, 1) << Joined(r);
    EXPECT_NE(Joined(r).find("The journal ln/.update is damaged (" + damage +
                             "): it is refused, and nothing it lists is done; once no process is updating ln, remove it by hand"),
              std::string::npos)
        << Joined(r);
    r = Run("additem ln.aat ln.aat NOTE 4 5 b");
    EXPECT_EQ(r.severity, 2) << Joined(r);
    EXPECT_NE(Joined(r).find("The journal ln/.update is damaged"), std::string::npos) << Joined(r);
    EXPECT_EQ(FolderSnapshot(w / "ln"), before);
    // The running writer's file gone, the journal is settled.
    fs::remove(w / "ln" / "aat.tdf.update-1");
    r = Run("&describe ln");
    EXPECT_EQ(r.severity, 1) << Joined(r);
    EXPECT_NE(Joined(r).find("The journal ln/.update was damaged (" + damage + ") and no update it could name is left: it is removed"),
              std::string::npos)
        << Joined(r);
    EXPECT_FALSE(fs::exists(w / "ln" / ".update"));
    r = Run("additem ln.aat ln.aat NOTE" + std::to_string(text.size()) + " 4 5 b");
    EXPECT_EQ(r.severity, 0) << Joined(r);
  }
}

// clean into a new coverage carries every kind of file of its input: the
// tables that hang on no feature (its own and its stand-alone ones) go along
// as they are; what hangs on the old features and cannot be carried (the
// node table, a region subclass, a route system) refuses the clean before
// any work, naming each, and no output is made.
TEST_F(DatasetOwnFiles, CleanIntoANewCoverageCarriesEveryKindOrRefuses) {
  fs::remove(w / "ln" / ".update");
  ws::Table codes;
  codes.AddItem({"CODE", 4, 5, 'B', 0});
  for (int k = 1; k <= 3; ++k) codes.SetNumber(codes.AddRecord(), 0, k);
  varnell::testing::WriteTable(w / "info" / "ln.xcode.tdf", codes);
  varnell::testing::WriteTable(w / "ln" / "stat.tdf", codes);
  auto r = Run("clean ln lnc # # line");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  const std::set<std::string> entries = Entries(w / "lnc");
  for (const char* file : {"aat.tdf", "arc.geo", "bnd.tdf", "tic.tdf", "prj.tdf", "xcode.tdf", "stat.tdf"})
    EXPECT_TRUE(entries.count(file)) << file;
  EXPECT_FALSE(entries.count("notes.txt"));
  for (const char* table : {"xcode", "stat"}) EXPECT_EQ(ws::Coverage(w / "lnc").ReadTable(table).Records(), codes.Records()) << table;
  struct Case {
    std::vector<std::string> files;  // put into ln
    std::string named;
  };
  const std::vector<Case> cases = {
      {{"nat.tdf"}, "its node table"},
      {{"patlakes.tdf", "reglakes.geo"}, "region subclass lakes"},
      {{"ratbus.tdf", "secbus.tdf"}, "route system bus"},
      // A line clean makes no points: a PAT without them is a person's items.
      {{"pat.tdf"}, "its PAT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    for (const auto& file : c.files)
      if (file.ends_with(".tdf")) varnell::testing::WriteTable(w / "ln" / file, codes);
      else WriteText(w / "ln" / file, "REGIONS 1\n");
    r = Run("clean ln lnd # # line");
    EXPECT_EQ(r.severity, 2) << Joined(r);
    EXPECT_NE(Joined(r).find("Cannot clean ln into lnd: it holds " + c.named +
                             ", which clean does not carry into a new coverage"),
              std::string::npos)
        << Joined(r);
    EXPECT_FALSE(fs::exists(w / "lnd"));
    for (const auto& file : c.files) fs::remove(w / "ln" / file);
  }
}

// clean in place numbers arcs, nodes and polygons anew: the node table
// follows its nodes by their points, and each region is made anew of the new
// polygons that lie in it and measured by them, in the same update. The
// squares A (0,0)-(10,10) and B (20,0)-(30,10) and the line x = 4 across A
// give the polygons A-left (area 40, perimeter 28), A-right (60, 32) and B
// (100, 40); region 1 was A, region 2 A and B. A route system, whose
// sections name arcs by number, refuses the clean in place as into a new
// coverage, nothing changed.
TEST_F(DatasetOwnFiles, CleanInPlaceTakesTheNodeTableAndTheRegionsAlong) {
  const fs::path lots = w / "lots";
  auto cov = varnell::testing::NewCoverage(lots);
  const Ring a = Box(0, 0, 10, 10), b = Box(20, 0, 30, 10), cut = {{4, 0}, {4, 10}};
  std::vector<ws::Arc> arcs;
  const std::vector<std::pair<Ring, std::pair<int, int>>> lines = {{a, {1, 1}}, {b, {2, 2}}, {cut, {3, 4}}};
  for (const auto& [points, nodes] : lines) {
    ws::Arc arc;
    arc.id = static_cast<int>(arcs.size() + 1);
    arc.points = points;
    arc.fromNode = nodes.first;
    arc.toNode = nodes.second;
    arc.length = ws::PathLength(points);
    arcs.push_back(arc);
  }
  cov.WriteArcs(varnell::testing::InPlace(cov), arcs);
  ws::Table nat;
  nat.AddItem({"LOTS#", 4, 5, 'B', 0});
  nat.AddItem({"LOTS-ID", 4, 5, 'B', 0});
  nat.AddItem({"NAME", 8, 8, 'C', 0});
  for (const char* r : {"1 11 corner", "2 12 east", "3 13 south", "4 14 north"}) {
    std::istringstream in(r);
    std::string number, id, name;
    in >> number >> id >> name;
    nat.AddRecord({number, id, name});
  }
  cov.WriteTable(varnell::testing::InPlace(cov), "nat", nat);
  cov.WriteRegions(varnell::testing::InPlace(cov), "zone", {{1, {{a}}}, {2, {{a}, {b}}}});
  ws::Table zone;
  zone.AddItem({"AREA", 8, 18, 'F', 5});
  zone.AddItem({"PERIMETER", 8, 18, 'F', 5});
  zone.AddItem({"ZONE#", 4, 5, 'B', 0});
  zone.AddItem({"ZONE-ID", 4, 5, 'B', 0});
  zone.AddRecord({"0", "0", "1", "21"});
  zone.AddRecord({"0", "0", "2", "22"});
  cov.WriteTable(varnell::testing::InPlace(cov), "patzone", zone);

  // A route system refuses it, naming it, and leaves every file as it was.
  ws::Table codes;
  codes.AddItem({"CODE", 4, 5, 'B', 0});
  varnell::testing::WriteTable(lots / "ratbus.tdf", codes);
  varnell::testing::WriteTable(lots / "secbus.tdf", codes);
  const auto before = FolderSnapshot(lots);
  auto r = Run("clean lots lots # # poly");
  EXPECT_EQ(r.severity, 2) << Joined(r);
  EXPECT_NE(Joined(r).find("Cannot clean lots in place: it holds route system bus, whose sections name arcs by the "
                           "numbers clean gives anew; drop them first"),
            std::string::npos)
      << Joined(r);
  EXPECT_EQ(FolderSnapshot(lots), before);
  fs::remove(lots / "ratbus.tdf");
  fs::remove(lots / "secbus.tdf");

  r = Run("clean lots lots # # poly");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  // Each node's record by the point of its node: the one of the old node there.
  const std::map<std::pair<double, double>, std::pair<std::string, double>> byPoint = {
      {{0, 0}, {"corner", 11}}, {{20, 0}, {"east", 12}}, {{4, 0}, {"south", 13}}, {{4, 10}, {"north", 14}}};
  std::map<int, std::pair<double, double>> pointOf;
  for (const ws::Arc& arc : cov.ReadArcs()) {
    pointOf[arc.fromNode] = {arc.points.front().x, arc.points.front().y};
    pointOf[arc.toNode] = {arc.points.back().x, arc.points.back().y};
  }
  ASSERT_EQ(pointOf.size(), 4u);
  const ws::Table after = cov.ReadTable("nat");
  ASSERT_EQ(after.Rows(), 4u);
  for (size_t k = 0; k < after.Rows(); ++k) {
    const int number = static_cast<int>(Number(after, k, "LOTS#"));
    ASSERT_TRUE(pointOf.count(number)) << number;
    const auto& [name, id] = byPoint.at(pointOf.at(number));
    EXPECT_EQ(Value(after, k, "NAME"), name) << number;
    EXPECT_EQ(Number(after, k, "LOTS-ID"), id) << number;
  }
  // The regions, of the new polygons, measured by them.
  const auto regions = cov.ReadRegions("zone");
  ASSERT_EQ(regions.size(), 2u);
  EXPECT_EQ(regions[0].polygons.size(), 2u);
  EXPECT_EQ(regions[1].polygons.size(), 3u);
  const ws::Table measured = cov.ReadTable("patzone");
  const double expected[2][3] = {{100, 28 + 32, 21}, {200, 28 + 32 + 40, 22}};
  for (size_t k = 0; k < 2; ++k) {
    EXPECT_NEAR(Number(measured, k, "AREA"), expected[k][0], 1e-9) << k;
    EXPECT_NEAR(Number(measured, k, "PERIMETER"), expected[k][1], 1e-9) << k;
    EXPECT_EQ(Number(measured, k, "ZONE-ID"), expected[k][2]) << k;
  }
  // Region 1's polygons are A's two pieces: 40 and 60.
  std::multiset<long> areas;
  for (const auto& rings : regions[0].polygons) {
    double twice = 0;
    for (size_t i = 0; i + 1 < rings[0].size(); ++i)
      twice += rings[0][i].x * rings[0][i + 1].y - rings[0][i + 1].x * rings[0][i].y;
    areas.insert(std::lround(std::abs(twice) / 2));
  }
  EXPECT_EQ(areas, (std::multiset<long>{40, 60}));
}

}  // namespace
}  // namespace geotest::ownfiles
