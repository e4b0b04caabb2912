// A dataset is all of its files, and its files are written only where the
// workspace's rules let them be: the commands that copy, reselect, project,
// replace, kill and list a coverage with stand-alone tables; the read-only
// rule over every command that deletes or replaces; where new outputs may go;
// every command that writes a text file, against every dataset kind; and
// every writer against a held dataset, a read-only one, a place inside
// another and an existing output, every word the engine knows being a
// writer with such rows or one that writes nothing (a registered command
// declares which: DeclaredWritesTest).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "CoverageFixtures.h"
#include "FolderSnapshot.h"
#include "TestTables.h"
#include "HeldElsewhere.h"
#include "NewDatasets.h"
#include "TempFolder.h"
#include "VmacWorkspaceFixture.h"
#include "platform/files/Paths.h"
#include "platform/files/WholeFile.h"
#include "platform/geometry/VmacGeometry.h"
#include "platform/interp/Engine.h"
#include "platform/interp/VmacEngine.h"
#include "platform/rt/Text.h"
#include "platform/tables/Commands.h"
#include "platform/workspace/AtomicFile.h"
#include "platform/workspace/DatasetUpdate.h"

using varnell::testing::NewCoverage;

namespace geotest {
namespace {

using platform::interp::CommandResult;
using platform::interp::VmacEngine;
using varnell::testing::Joined;
using varnell::testing::Win;
using varnell::testing::WriteTics;

void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

// Every entry below a folder: a file's bytes and mode, a folder's mode.
std::map<std::string, std::string> Snapshot(const fs::path& folder) { return varnell::testing::FolderSnapshotWithModes(folder); }

// A table of n records of one item CODE (1, 2, ...).
ws::Table Codes(int n) {
  ws::Table t;
  t.AddItem({"CODE", 4, 5, 'B', 0});
  for (int k = 1; k <= n; ++k) t.SetNumber(t.AddRecord(), 0, k);
  return t;
}

const std::vector<std::array<double, 3>> kCorners = {{1, 0, 0}, {2, 20, 0}, {3, 20, 20}, {4, 0, 20}};

// A workspace with the line coverage "ln" (two arcs of length 10) whose arc
// table and a table "xcode" stand alone in the info folder, in UTM zone 10
// with four tics; "placed", a coverage of the same tics whose old arc table
// of 5 records stands alone; an INFO table "t" and a text file.
class DatasetFiles : public varnell::testing::VmacWorkspaceTest {
 protected:
  void SetUp() override {
    VmacWorkspaceTest::SetUp();
    if (HasFatalFailure()) return;
    // Every command library the programs load, as they load it: a command
    // an extension registers is run here too.
    ASSERT_FALSE(platform::interp::LoadVmacExtensions(engine).empty());
    MakeData();
  }
  void MakeData() {
    MakeLineCover(w / "ln", {{{0, 0}, {10, 0}}, {{0, 5}, {10, 5}}});
    fs::rename(w / "ln" / "aat.tdf", w / "info" / "ln.aat.tdf");
    varnell::testing::WriteTable(w / "info" / "ln.xcode.tdf", Codes(3));
    WriteTics(w / "ln", kCorners);
    WriteText(w / "ln" / "prj.tdf", "Projection UTM\nZone 10\nDatum WGS84\nUnits METERS\nParameters\n");
    NewCoverage(w / "placed");
    WriteTics(w / "placed", kCorners);
    varnell::testing::WriteTable(w / "info" / "placed.aat.tdf", Codes(5));
    varnell::testing::WriteTable(w / "info" / "t.tdf", Codes(2));
    WriteText(w / "note.txt", "keep\n");
  }
  // A grid "elev" and a TIN "surf", the datasets other than coverages.
  void NewGridAndTin() {
    varnell::testing::NewOneCellGrid(w / "elev");
    varnell::testing::NewThreeNodeTin(w / "surf");
  }
  // Every kind of dataset beside the coverages: a grid, a TIN, a stack and an image.
  void MakeEveryOtherKind() {
    NewGridAndTin();
    fs::create_directory(w / "stk1");
    WriteText(w / "stk1" / "stk.tdf", "elev\n");
    WriteText(w / "photo.img", "IMAGE 2 1 1\n1 2\n");
  }
};

const std::vector<std::string> kToFeet = {"OUTPUT", "PROJECTION UTM", "ZONE 10", "DATUM WGS84", "UNITS FEET", "PARAMETERS", "END"};

// Each command on "ln": its output holds every table of ln (the arc table
// with a record per arc kept, xcode as it was), and ln keeps its stand-alone
// tables unless it was deleted, when none of its files is left.
TEST_F(DatasetFiles, EveryCommandTakesACoveragesStandAloneTablesAlong) {
  struct Case {
    std::string line;
    std::vector<std::string> input;
    std::string out;  // the coverage made or replaced; empty for none
    size_t arcs;      // records of the output's arc table
    bool deletesIn;
  };
  const std::vector<Case> cases = {
      {"copy ln ln2", {}, "ln2", 2, false},
      {"reselect ln ln3 line", {"reselect LN-ID = 2; ;", "n; n; "}, "ln3", 1, false},
      {"project cover ln lnp", kToFeet, "lnp", 2, false},
      {"transform ln placed affine", {}, "placed", 2, false},
      {"kill ln all", {}, "", 0, true},
      {"kill ln", {}, "", 0, true},
  };
  const std::string aat = platform::files::ReadWholeFile(w / "info" / "ln.aat.tdf");
  const std::string xcode = platform::files::ReadWholeFile(w / "info" / "ln.xcode.tdf");
  const auto before = Snapshot(w.Folder());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Push(c.input);
    auto r = Run(c.line);
    ASSERT_EQ(r.severity, 0) << Joined(r);
    if (!c.out.empty()) {
      ASSERT_EQ(Run("&sv e = [exists " + c.out + " -line]").severity, 0);
      EXPECT_EQ(Var("e"), ".TRUE.");
      ws::Coverage out(w / c.out);
      ASSERT_TRUE(out.HasTable("aat"));
      EXPECT_EQ(out.ReadTable("aat").Records().size(), c.arcs);
      ASSERT_TRUE(out.HasTable("xcode"));
      EXPECT_EQ(out.ReadTable("xcode").Records(), Codes(3).Records());
    }
    if (c.deletesIn) {
      EXPECT_FALSE(fs::exists(w / "ln"));
      for (const auto& e : fs::directory_iterator(w / "info"))
        EXPECT_NE(platform::rt::LCase(e.path().filename().string()).rfind("ln.", 0), 0u) << e.path();
      ASSERT_EQ(Run("&sv a = [exists ln.aat -info]").severity, 0);
      EXPECT_EQ(Var("a"), ".FALSE.");
      // A new ln has its own arcs only: none of the killed one's records.
      WriteText(w / "gen.txt", "1\n0 0\n3 4\nEND\n2\n0 1\n6 9\nEND\n3\n1 1\n1 2\nEND\nEND\n");
      r = Run("generate ln; input gen.txt; lines; q");
      ASSERT_EQ(r.severity, 0) << Joined(r);
      ASSERT_EQ(Run("&describe ln").severity, 0);
      EXPECT_EQ(Var("DSC$ARCS"), "3");
      ASSERT_EQ(Run("&sv a = [exists ln.aat -info]").severity, 0);
      EXPECT_EQ(Var("a"), ".FALSE.");
    } else {
      EXPECT_EQ(platform::files::ReadWholeFile(w / "info" / "ln.aat.tdf"), aat);
      EXPECT_EQ(platform::files::ReadWholeFile(w / "info" / "ln.xcode.tdf"), xcode);
    }
    // The next case starts from the same workspace.
    for (const auto& e : fs::directory_iterator(w.Folder())) fs::remove_all(e.path());
    fs::create_directory(w / "info");
    MakeData();
    ASSERT_EQ(Snapshot(w.Folder()), before);
  }
}

// A command that copies its input into the output's staging folder and reads
// the copy names a damaged file at the input, where the user finds it, never
// at the staging folder's copy; no output is made or changed.
TEST_F(DatasetFiles, ADamagedFileIsNamedAtTheInputNotAtItsCopy) {
  WriteText(w / "ln" / "arc.geo", "garbage\n");
  const struct {
    std::string line;
    std::vector<std::string> input;
  } cases[] = {
      {"reselect ln ln3 line", {"reselect LN-ID = 2; ;", "n; n; "}},
      {"project cover ln lnp", kToFeet},
      {"transform ln placed affine", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    CommandResult r = WithInput(c.input, c.line);
    EXPECT_EQ(r.severity, 2);
    EXPECT_NE(Joined(r).find(Win(w / "ln" / "arc.geo") + ": line 1: expected ARCS"), std::string::npos) << Joined(r);
    EXPECT_EQ(Joined(r).find(".tmp-"), std::string::npos) << Joined(r);
  }
  EXPECT_FALSE(fs::exists(w / "ln3"));
  EXPECT_FALSE(fs::exists(w / "lnp"));
  EXPECT_FALSE(fs::exists(w / "placed" / "arc.geo"));
}

// Every command that copies files into its output (copy, project, transform,
// gridclip, and clip and clean, which take their input's projection) copies
// them through the output's door: each file copied is in the output once,
// byte for byte, whatever the case of its name in the input or in the output
// replaced; and the output is written as a new dataset is, every file of it
// writable, though the files copied were read-only.
TEST_F(DatasetFiles, EveryCommandThatCopiesGivesEachFileOnceWholeAndWritable) {
  constexpr auto kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  WriteTics(w / "placed", {{1, 100, 0}, {2, 120, 0}, {3, 120, 20}, {4, 100, 20}});
  WriteText(w / "placed" / "prj.tdf", "Projection UTM\nZone 11\nDatum WGS84\nUnits METERS\nParameters\n");
  NewGridAndTin();
  WriteText(w / "elev" / "prj.tdf", "Projection GEOGRAPHIC\nUnits DD\nParameters\n");
  MakePolygonCover(w / "pol", {{Box(-1, -1, 11, 11)}});
  const varnell::testing::TempFolder pristine("copies");
  fs::copy(w.Folder(), pristine.Path(), fs::copy_options::recursive);
  // Every file of a dataset named in capitals.
  auto capitals = [&](const std::string& dataset) {
    for (const auto& e : std::vector<fs::directory_entry>(fs::directory_iterator(w / dataset), {}))
      fs::rename(e.path(), w / dataset / platform::rt::UCase(e.path().filename().string()));
  };
  // The files (and folders) made read-only, for everyone.
  auto readOnly = [&](const std::vector<std::string>& paths) {
    return [&, paths] {
      for (const auto& p : paths) fs::permissions(w / p, kWrite, fs::perm_options::remove);
    };
  };
  const std::vector<std::string> lnFiles = {"ln/arc.geo", "ln/tic.tdf", "ln/bnd.tdf", "ln/prj.tdf", "info/ln.aat.tdf",
                                            "info/ln.xcode.tdf", "ln"};
  struct Case {
    std::string line;
    std::vector<std::string> input;
    std::function<void()> before;  // done to the workspace first
    std::string out;
    // A file of the output, and the file (in the workspace before the
    // command) whose bytes it has.
    std::vector<std::pair<std::string, std::string>> copied;
  };
  const std::vector<std::pair<std::string, std::string>> copyOfLn = {
      {"arc.geo", "ln/arc.geo"}, {"tic.tdf", "ln/tic.tdf"}, {"prj.tdf", "ln/prj.tdf"}, {"xcode.tdf", "info/ln.xcode.tdf"}};
  const std::vector<std::pair<std::string, std::string>> placedKept = {
      {"tic.tdf", "placed/tic.tdf"}, {"prj.tdf", "placed/prj.tdf"}, {"xcode.tdf", "info/ln.xcode.tdf"}};
  const std::vector<std::pair<std::string, std::string>> placedKeptInCapitals = {
      {"tic.tdf", "placed/TIC.TDF"}, {"prj.tdf", "placed/PRJ.TDF"}, {"xcode.tdf", "info/ln.xcode.tdf"}};
  const std::vector<Case> cases = {
      {"copy ln ln2", {}, [] {}, "ln2", copyOfLn},
      {"copy ln ln2", {}, readOnly(lnFiles), "ln2", copyOfLn},
      {"project cover ln lnp", kToFeet, [] {}, "lnp", {{"xcode.tdf", "info/ln.xcode.tdf"}}},
      {"project cover ln lnp", kToFeet, readOnly(lnFiles), "lnp", {{"xcode.tdf", "info/ln.xcode.tdf"}}},
      {"transform ln placed affine", {}, [] {}, "placed", placedKept},
      {"transform ln placed affine", {}, readOnly(lnFiles), "placed", placedKept},
      {"transform ln placed affine", {}, [&] { capitals("ln"); }, "placed", placedKept},
      {"transform ln placed affine", {}, [&] { capitals("placed"); }, "placed", placedKeptInCapitals},
      {"gridclip elev e2 cover pol", {}, [] {}, "e2", {{"prj.tdf", "elev/prj.tdf"}}},
      {"gridclip elev e2 cover pol", {}, readOnly({"elev/prj.tdf"}), "e2", {{"prj.tdf", "elev/prj.tdf"}}},
      {"clip ln pol lc line", {}, [] {}, "lc", {{"prj.tdf", "ln/prj.tdf"}}},
      {"clip ln pol lc line", {}, readOnly({"ln/prj.tdf"}), "lc", {{"prj.tdf", "ln/prj.tdf"}}},
      {"clean ln lnc", {}, readOnly({"ln/prj.tdf"}), "lnc", {{"prj.tdf", "ln/prj.tdf"}}},
  };
  for (size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.line + " (case " + std::to_string(k) + ")");
    for (const auto& e : fs::directory_iterator(w.Folder())) fs::remove_all(e.path());
    fs::copy(pristine.Path(), w.Folder(), fs::copy_options::recursive);
    c.before();
    std::map<std::string, std::string> expected;
    for (const auto& [file, source] : c.copied) expected[file] = platform::files::ReadWholeFile(w / source);
    Push(c.input);
    const auto r = Run(c.line);
    EXPECT_EQ(r.severity, 0) << Joined(r);
    std::map<std::string, std::vector<fs::path>> named;  // the output's files by their names in lower case
    EXPECT_NE(fs::status(w / c.out).permissions() & kWrite, fs::perms::none);
    for (const auto& e : fs::directory_iterator(w / c.out)) {
      named[platform::rt::LCase(e.path().filename().string())].push_back(e.path());
      EXPECT_NE(e.status().permissions() & kWrite, fs::perms::none) << e.path();
    }
    for (const auto& [file, bytes] : expected) {
      SCOPED_TRACE(file);
      EXPECT_EQ(named[file].size(), 1u);
      if (!named[file].empty()) {
        EXPECT_EQ(platform::files::ReadWholeFile(named[file].front()), bytes);
      }
    }
    for (const auto& e : fs::recursive_directory_iterator(w.Folder()))
      fs::permissions(e.path(), kWrite, fs::perm_options::add);
  }
}

// Dropping a coverage's geometry deletes its files through the coverage's
// door, found whatever the case of their names: none of them is left, and
// every other file of the coverage stays.
TEST_F(DatasetFiles, DroppedGeometryGoesWhateverTheCaseOfItsFiles) {
  MakePolygonCover(w / "pol", {{Box(-1, -1, 11, 11)}});
  struct Case {
    std::string line;
    std::string cover;
    std::set<std::string> gone;  // in lower case
  };
  const std::vector<Case> cases = {
      {"dropfeatures pol poly geometry", "pol", {"pal.geo", "lab.geo", "pat.tdf"}},
      {"dropfeatures ln line geometry", "ln", {"arc.geo"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::set<std::string> kept;
    for (const auto& e : std::vector<fs::directory_entry>(fs::directory_iterator(w / c.cover), {})) {
      const std::string name = e.path().filename().string();
      fs::rename(e.path(), w / c.cover / platform::rt::UCase(name));
      if (!c.gone.count(platform::rt::LCase(name))) kept.insert(platform::rt::UCase(name));
    }
    const auto r = Run(c.line);
    EXPECT_EQ(r.severity, 0) << Joined(r);
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(w / c.cover)) left.insert(e.path().filename().string());
    EXPECT_EQ(left, kept);
  }
}

// The table listing names each table once: a coverage's stand-alone table
// is one of its tables, not a second one.
TEST_F(DatasetFiles, TheTableListingNamesEachTableOnce) {
  ASSERT_EQ(Run("&sv l = [listfile * -info]").severity, 0);
  EXPECT_EQ(Var("l"), "ln.aat ln.bnd ln.tic ln.xcode placed.aat placed.bnd placed.tic t");
}

// A new coverage whose name stand-alone tables of the info folder already
// carry would take them for its own: refused, nothing made.
TEST_F(DatasetFiles, ANewCoverageNeverMeetsAnOldStandAloneTable) {
  varnell::testing::WriteTable(w / "info" / "gone.aat.tdf", Codes(1));
  const auto before = Snapshot(w.Folder());
  auto r = Run("copy ln gone");
  EXPECT_EQ(r.severity, 2);
  EXPECT_NE(Joined(r).find("gone.aat"), std::string::npos) << Joined(r);
  EXPECT_EQ(Snapshot(w.Folder()), before);
}

// A read-only dataset or file (a folder of mode 555, files of 444, a
// read-only workspace folder) is never deleted, replaced or changed, also for
// the superuser: every command that deletes, replaces or changes one leaves
// every byte. A coverage's stand-alone tables are its files.
TEST_F(DatasetFiles, ReadOnlyMeansReadOnlyForEveryCommandThatDeletesOrReplaces) {
  constexpr auto kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  struct Case {
    std::vector<std::string> readOnly;  // relative to the workspace; "." is the workspace folder
    std::string line;
  };
  const std::vector<Case> cases = {
      {{"ln"}, "kill ln all"},
      {{"ln/tic.tdf", "ln/bnd.tdf", "ln/arc.geo", "ln/prj.tdf"}, "kill ln"},
      {{"."}, "kill ln all"},
      {{"info/ln.aat.tdf"}, "kill ln"},
      {{"info/ln.aat.tdf"}, "dropfeatures ln line attributes"},
      // A coverage is all of its files: its stand-alone tables are read-only
      // with its folder, and one read-only file keeps the others too.
      {{"ln"}, "dropfeatures ln line attributes"},
      {{"ln/arc.geo"}, "dropfeatures ln line geometry"},
      {{"ln"}, "killinfo ln.aat"},
      {{"ln"}, "tables; sel ln.aat; calc LN-ID = 7; q"},
      {{"ln"}, "additem ln.aat ln.aat M 4 5 b"},
      {{"ln"}, "&sys del info\\ln.aat.tdf"},
      {{"ln"}, "&sys del info\\ln.*.tdf"},
      {{"placed"}, "transform ln placed affine"},
      {{"placed/tic.tdf"}, "transform ln placed affine"},
      {{"info/t.tdf"}, "killinfo t"},
      {{"info/t.tdf"}, "&sys del info\\t.tdf"},
      {{"info/t.tdf"}, "&sys del info\\*.tdf"},
      {{"info"}, "&sys del info\\t.tdf"},
      {{"note.txt"}, "&sys copy gen.txt note.txt"},
  };
  WriteText(w / "gen.txt", "other\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line + " on " + c.readOnly.front());
    for (const auto& p : c.readOnly) fs::permissions(w / p, kWrite, fs::perm_options::remove);
    const auto before = Snapshot(w.Folder());
    auto r = Run(c.line);
    const auto after = Snapshot(w.Folder());
    std::error_code gone;  // a file deleted after all has no permissions to give back
    for (const auto& p : c.readOnly) fs::permissions(w / p, kWrite, fs::perm_options::add, gone);
    EXPECT_EQ(r.severity, 2) << Joined(r);
    EXPECT_NE(Joined(r).find("read-only"), std::string::npos) << Joined(r);
    EXPECT_EQ(after, before);
    if (after != before) {  // the next case starts from the same workspace
      for (const auto& e : fs::directory_iterator(w.Folder())) fs::remove_all(e.path());
      fs::create_directory(w / "info");
      MakeData();
      WriteText(w / "gen.txt", "other\n");
    }
  }
}

// New datasets and tables go into a workspace only, never into a folder that
// is none, nor inside a dataset of any kind; a name too long for the
// workspace is refused saying so, naming no staging folder.
TEST_F(DatasetFiles, OutputsGoOnlyWhereTheWorkspaceRuleLetsThem) {
  NewGridAndTin();
  fs::create_directory(w / "surf" / "info");  // a TIN that looks like a workspace too
  WriteText(w / "gen.txt", "1\n0 0\n3 4\nEND\nEND\n");
  fs::create_directory(w / "plain");  // a folder that is no workspace
  const std::string plain = Win(w / "plain");
  const std::string name = fs::path(w.Folder()).filename().string();
  const std::string longName(300, 'c');
  struct Case {
    std::string line;
    std::string message;  // a part of it
  };
  const std::vector<Case> cases = {
      {"copy ln plain\\x", "Cannot make plain\\x: plain\\ is not a workspace"},
      {"copy ln " + plain + "\\x", "Cannot make " + plain + "\\x: " + plain + "\\ is not a workspace"},
      {"copy ln ln\\x", "Cannot make ln\\x: it would lie in coverage ln"},
      {"copy ln info\\x", "it would lie in the info folder of " + name},
      {"copy ln surf\\x", "it would lie in TIN surf"},
      {"copyinfo t surf\\t4", "it would lie in TIN surf"},
      {"copyinfo t elev\\t4", "it would lie in grid elev"},
      {"reselect ln plain\\x line", "is not a workspace"},
      {"buffer ln plain\\y # # 1", "Cannot make plain\\y: plain\\ is not a workspace"},
      {"project cover ln surf\\p", "Cannot make surf\\p: it would lie in TIN surf"},
      {"generate surf\\c; input gen.txt; lines; q", "it would lie in TIN surf"},
      {"generate " + longName + "; input gen.txt; lines; q", "the name is 300 bytes long; a name holds at most 220"},
  };
  const auto before = Snapshot(w.Folder());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 60));
    if (c.line.rfind("reselect", 0) == 0) Push({"reselect LN-ID = 2; ;", "n; n; "});
    auto r = Run(c.line);
    EXPECT_EQ(r.severity, 2);
    EXPECT_NE(Joined(r).find(c.message), std::string::npos) << Joined(r);
    EXPECT_EQ(Joined(r).find(".tmp-"), std::string::npos) << Joined(r);
    EXPECT_EQ(Snapshot(w.Folder()), before);
  }
}

// A table that cannot be read while a coverage is copied is named as the
// user knows it, never by the staging folder's file.
TEST_F(DatasetFiles, CopyNamesTheDatasetAsTheUserGaveIt) {
  WriteText(w / "ln" / "nat.tdf", "INFO 1\nITEMS two\n");
  auto r = Run("copy ln ln2");
  EXPECT_EQ(r.severity, 2);
  const std::string m = Joined(r);
  EXPECT_EQ(m.rfind("Coverage ln cannot be copied to ln2: table ln.nat", 0), 0u) << m;
  EXPECT_EQ(m.find(".tmp-"), std::string::npos) << m;
  EXPECT_FALSE(fs::exists(w / "ln2"));
}

// The drive map while it lives: W: the workspace alone (and the engine's
// current workspace W:\), so that what lies outside it is on no mapped drive.
class OnlyTheWorkspaceMapped {
 public:
  OnlyTheWorkspaceMapped(VmacEngine& engine, const fs::path& workspace) : engine_(engine) {
    auto map = platform::files::DriveMap::Empty();
    map.SetDrive('W', workspace);
    platform::files::SetDriveMap(map);
    EXPECT_EQ(engine_.Execute("workspace W:\\").severity, 0);
    back_ = Win(workspace);
  }
  ~OnlyTheWorkspaceMapped() {
    platform::files::SetDriveMap(platform::files::DriveMap());
    engine_.Execute("workspace " + back_);
  }
  OnlyTheWorkspaceMapped(const OnlyTheWorkspaceMapped&) = delete;
  OnlyTheWorkspaceMapped& operator=(const OnlyTheWorkspaceMapped&) = delete;

 private:
  VmacEngine& engine_;
  std::string back_;
};

// One check for every file a command writes: no writer writes a dataset of
// any kind or a file inside one, nor one reached through a link (a symbolic
// link to a file of each kind of dataset, a folder linked from outside the
// mapped drives); every byte of the workspace and of the folder outside
// stays. Another name of a file of each kind (a hard link) is replaced whole
// by every writer that writes it, never written in place: the dataset's
// file keeps every byte.
TEST_F(DatasetFiles, NoTextWriterWritesADatasetOrAFileInsideOne) {
  MakeEveryOtherKind();
  WriteText(w / "p.txt", "500000 4000000\n");
  std::vector<std::string> targets = {
      "ln\\nat.tdf", "ln\\tic.tdf", "ln",         "elev\\w001001.tdf", "elev\\x.txt", "elev",
      "surf\\tin.tdf", "surf\\x.txt", "photo.img", "info\\t.tdf",       "info\\x.txt", "stk1\\stk.tdf", "stk1\\x.txt",
  };
  const std::vector<std::pair<std::string, fs::path>> datasetFiles = {
      {"coverage", fs::path("ln") / "arc.geo"}, {"grid", fs::path("elev") / "w001001.tdf"}, {"TIN", fs::path("surf") / "tin.tdf"},
      {"stack", fs::path("stk1") / "stk.tdf"},  {"image", "photo.img"},                     {"table", fs::path("info") / "t.tdf"},
  };
  for (const auto& [kind, file] : datasetFiles) {
    fs::create_symlink(file, w / ("s-" + kind + ".txt"));
    targets.push_back("s-" + kind + ".txt");
  }
  const varnell::testing::TempFolder outside("outside");
  WriteText(outside.Path() / "secret.txt", "secret\n");
  fs::create_directory_symlink(outside.Path(), w / "out");
  targets.push_back("out\\x.txt");
  targets.push_back("out\\secret.txt");
  const OnlyTheWorkspaceMapped drives(engine, w.Folder());
  const std::vector<std::string> utmToFeet = {"INPUT", "PROJECTION UTM", "ZONE 10", "DATUM WGS84", "UNITS METERS", "PARAMETERS",
                                              "OUTPUT", "PROJECTION UTM", "ZONE 10", "DATUM WGS84", "UNITS FEET", "PARAMETERS", "END"};
  struct Writer {
    std::string name;
    std::function<CommandResult(const std::string&)> write;
  };
  const std::vector<Writer> writers = {
      {"project file",
       [&](const std::string& t) {
         Push(utmToFeet);
         return Run("project file p.txt " + t);
       }},
      {"ungenerate", [&](const std::string& t) { return Run("ungenerate line ln " + t); }},
      {"unload",
       [&](const std::string& t) {
         Push({"sel t", "unload " + t + " CODE init", "q"});
         return Run("tables");
       }},
      {"listoutput", [&](const std::string& t) { return Run("listoutput " + t + " init"); }},
      {"[open -write]", [&](const std::string& t) { return Run("&sv u = [open " + t + " s -write]"); }},
      {"[open -append]", [&](const std::string& t) { return Run("&sv u = [open " + t + " s -append]"); }},
      {"[listunique]", [&](const std::string& t) { return Run("&sv n = [listunique t -info CODE " + t + "]"); }},
      {"&sys copy", [&](const std::string& t) { return Run("&sys copy p.txt " + t); }},
  };
  const auto before = Snapshot(w.Folder());
  const auto outsideBefore = Snapshot(outside.Path());
  for (const auto& writer : writers)
    for (const auto& target : targets) {
      SCOPED_TRACE(writer.name + " " + target);
      auto r = writer.write(target);
      EXPECT_EQ(r.severity, 2) << Joined(r);
      EXPECT_EQ(Snapshot(w.Folder()), before);
      EXPECT_EQ(Snapshot(outside.Path()), outsideBefore);
    }
  for (const auto& writer : writers)
    for (const auto& [kind, file] : datasetFiles) {
      const std::string name = "h-" + kind + ".txt";
      SCOPED_TRACE(writer.name + " " + name);
      fs::create_hard_link(w / file, w / name);
      auto others = Snapshot(w.Folder());
      others.erase(name);
      writer.write(name);
      auto after = Snapshot(w.Folder());
      after.erase(name);
      EXPECT_EQ(after, others);
      Run("listoutput screen; &sv c = [close -all]");
      fs::remove(w / name);
    }
  // Each says why, naming what the link reaches.
  const std::vector<std::pair<std::string, std::string>> said = {
      {"listoutput s-coverage.txt init", "Cannot write s-coverage.txt: it is a link to W:\\ln\\arc.geo, and that would lie in coverage ln"},
      {"listoutput out\\x.txt init", "which lies on no mapped drive"},
      {"&sys del out\\secret.txt", "which lies on no mapped drive"},
  };
  for (const auto& [line, message] : said) {
    const auto r = Run(line);
    EXPECT_EQ(r.severity, 2) << line;
    EXPECT_NE(Joined(r).find(message), std::string::npos) << line << ": " << Joined(r);
  }
  EXPECT_EQ(Snapshot(outside.Path()), outsideBefore);
}

// A file written line by line (the listing file, a file opened for writing)
// takes its lines only while its name gives the file its door opened: once
// the file is deleted, or its name is made a link into a dataset, a line is
// refused saying why, and nothing else is written.
TEST_F(DatasetFiles, ALineGoesOnlyToTheFileItsDoorOpened) {
  struct Writer {
    std::string name, open, line;
  };
  const std::vector<Writer> writers = {
      {"listoutput", "listoutput lo.txt init", "listoutput note more"},
      {"table manager", "tables; listoutput lo.txt init; q", "tables; listoutput note more; q"},
      {"[open -append]", "&sv u = [open lo.txt s -append]", "&sv w = [write %u% more]"},
      {"[open -write]", "&sv u = [open lo.txt s -write]", "&sv w = [write %u% more]"},
  };
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"deleted", [&] { fs::remove(w / "lo.txt"); }},
      {"a link into ln", [&] {
         fs::remove(w / "lo.txt");
         fs::create_symlink(fs::path("ln") / "arc.geo", w / "lo.txt");
       }},
  };
  for (const auto& writer : writers)
    for (const auto& [how, change] : changes) {
      SCOPED_TRACE(writer.name + ", " + how);
      ASSERT_EQ(Run(writer.open).severity, 0);
      change();
      const auto before = Snapshot(w.Folder());
      const auto r = Run(writer.line);
      EXPECT_EQ(r.severity, 2) << Joined(r);
      EXPECT_NE(Joined(r).find("Cannot write lo.txt: it was deleted or replaced since it was opened"), std::string::npos)
          << Joined(r);
      EXPECT_EQ(Snapshot(w.Folder()), before);
      ASSERT_EQ(Run("listoutput screen; &sv c = [close -all]").severity, 0);
      fs::remove(w / "lo.txt");
    }
}

// What a writer is run against: a dataset another process holds, a read-only
// one, a place inside another dataset, an output that exists.
enum class Against { Held, ReadOnly, Inside, Existing };

struct WriterRow {
  Against against;
  std::string target;   // held, or made read-only (relative to the workspace; "." is the workspace)
  std::string line;
  std::string message;  // a part of the refusal; empty: done whole, and only `target` changed
  std::vector<std::string> input = {};  // lines for the dialogue the command opens
};

// The word a row runs: its line's first word; for the table manager
// ("tables; sel t; calc ...; q") "tables " and its last statement other than
// q (the lines after it that are no statement are its input).
std::string WordOf(const std::string& line) {
  auto first = [](const std::string& text) {
    const auto from = text.find_first_not_of(' ');
    if (from == std::string::npos) return std::string();
    return platform::rt::LCase(text.substr(from, text.find_first_of(" ;", from) - from));
  };
  const std::string word = first(line);
  if (word != "tables") return word;
  const auto& statements = platform::tables::TableStatementWords();
  std::string statement;
  for (size_t at = line.find(';'); at != std::string::npos; at = line.find(';', at + 1))
    if (const std::string w = first(line.substr(at + 1));
        w != "q" && std::find(statements.begin(), statements.end(), w) != statements.end())
      statement = w;
  return "tables " + statement;
}

// Every command that writes, replaces or deletes, against each case that
// applies to it (kWriters below says which for the directives and
// statements; a registered command's rows are also taken from what it
// declares, DeclaredWritesTest); `workspace` is the workspace as the
// engine's user writes it.
std::vector<WriterRow> WriterRows(const std::string& workspace) {
  using enum Against;
  const std::string held = "being updated by another process", readOnly = "read-only", inTin = "it would lie in TIN surf";
  const std::vector<std::string> reselect = {"reselect LN-ID = 2; ;", "n; n; "};
  const std::vector<std::string> statistics = {"sum CODE", "end"};
  const std::vector<std::string> appended = {"ln", "ln", "end"};
  return {
      // The table commands.
      {Held, "info", "additem t t M 4 5 b", held},
      {ReadOnly, "info/t.tdf", "additem t t M 4 5 b", readOnly},
      {Inside, "", "additem t surf\\t5 M 4 5 b", inTin},
      {Existing, "", "additem t ln.xcode M 4 5 b", "already exists"},
      {Held, "ln", "dropitem ln.xcode ln.xcode CODE", held},
      {ReadOnly, "ln", "dropitem ln.xcode ln.xcode CODE", readOnly},
      {Inside, "", "dropitem ln.xcode surf\\a2 CODE", inTin},
      {Existing, "", "dropitem ln.xcode t CODE", "already exists"},
      {Held, "info", "joinitem t ln.xcode t CODE", held},
      {ReadOnly, "info/t.tdf", "joinitem t ln.xcode t CODE", readOnly},
      {Inside, "", "joinitem t ln.xcode surf\\j CODE", inTin},
      {Existing, "", "joinitem t ln.xcode placed.aat CODE", "already exists"},
      {Held, "info", "pullitems t t5 CODE", held},
      {ReadOnly, "info", "pullitems t t5 CODE", readOnly},
      {Inside, "", "pullitems t surf\\t5 CODE", inTin},
      {Existing, "", "pullitems t ln.xcode CODE", "already exists"},
      {Held, "info", "statistics t t5", held, statistics},
      {ReadOnly, "info", "statistics t t5", readOnly, statistics},
      {Inside, "", "statistics t surf\\t5", inTin, statistics},
      {Existing, "", "statistics t ln.xcode", "already exists", statistics},
      {Held, "info", "copyinfo t t4", held},
      {ReadOnly, "info", "copyinfo t t4", readOnly},
      {Inside, "", "copyinfo t surf\\t4", inTin},
      {Existing, "", "copyinfo t ln.xcode", "already exists"},
      {ReadOnly, ".", "copy ln ln2", readOnly},
      {Inside, "", "copy ln ln\\x", "it would lie in coverage ln"},
      {Existing, "", "copy ln placed", "already exists"},
      {Held, "ln", "kill ln", held},
      {ReadOnly, "ln", "kill ln all", readOnly},
      {Held, "elev", "kill elev", held},
      {ReadOnly, "elev", "kill elev", readOnly},
      {Held, "surf", "kill surf", held},
      {ReadOnly, "surf", "kill surf", readOnly},
      {Held, "ln", "killinfo ln.xcode", held},
      {Held, "info", "killinfo t", held},
      {ReadOnly, ".", "killinfo t", readOnly},
      {ReadOnly, ".", "reselect ln ln3 line", readOnly, reselect},
      {Inside, "", "reselect ln surf\\x line", inTin, reselect},
      {Existing, "", "reselect ln placed line", "already exists", reselect},
      {ReadOnly, "note.txt", "listoutput note.txt init", readOnly},
      {Inside, "", "listoutput ln\\x.txt init", "it would lie in coverage ln"},
      {Existing, "note.txt", "listoutput note.txt init", ""},
      {ReadOnly, "note.txt", "tables; listoutput note.txt; q", readOnly},
      {Inside, "", "tables; listoutput elev\\x.txt; q", "it would lie in grid elev"},
      {Existing, "note.txt", "tables; listoutput note.txt; listoutput note added; q", ""},
      // The workspace.
      {ReadOnly, ".", "createworkspace inner", readOnly},
      {Inside, "", "createworkspace ln\\inner", "it would lie in coverage ln"},
      {Inside, "", "createworkspace placed", "it would lie in coverage placed"},
      {Existing, "", "createworkspace " + workspace, "already exists"},
      // The geometry commands.
      {ReadOnly, ".", "clip ln pol lc line", readOnly},
      {Inside, "", "clip ln pol surf\\lc line", inTin},
      {Existing, "", "clip ln pol placed line", "already exists"},
      {ReadOnly, ".", "intersect ln pol lc line", readOnly},
      {Inside, "", "intersect ln pol surf\\lc line", inTin},
      {Existing, "", "intersect ln pol placed line", "already exists"},
      {ReadOnly, ".", "buffer ln lb # # 1", readOnly},
      {Inside, "", "buffer ln surf\\lb # # 1", inTin},
      {Existing, "", "buffer ln placed # # 1", "already exists"},
      {ReadOnly, ".", "dissolve pol pd #all", readOnly},
      {Inside, "", "dissolve pol surf\\pd #all", inTin},
      {Existing, "", "dissolve pol placed #all", "already exists"},
      {ReadOnly, ".", "append la line none", readOnly, appended},
      {Inside, "", "append surf\\la line none", inTin, appended},
      {Existing, "", "append placed line none", "already exists", appended},
      // Refused for its output before it reads its inputs (placed has no arcs).
      {ReadOnly, ".", "append ax line none", readOnly, {"placed", "placed", "end"}},
      {ReadOnly, ".", "project cover ln lnp", readOnly, kToFeet},
      {Inside, "", "project cover ln surf\\p", inTin, kToFeet},
      {Existing, "", "project cover ln placed", "already exists", kToFeet},
      {ReadOnly, ".", "project grid elev e3", readOnly, kToFeet},
      {Inside, "", "project grid elev surf\\e3", inTin, kToFeet},
      {Existing, "", "project grid elev placed", "already exists", kToFeet},
      {ReadOnly, ".", "ungenerate line ln u.txt", readOnly},
      {Inside, "", "ungenerate line ln surf\\u.txt", inTin},
      {Existing, "", "ungenerate line ln note.txt", "already exists"},
      {ReadOnly, ".", "generate g2; input gen.txt; lines; q", readOnly},
      {Inside, "", "generate surf\\c; input gen.txt; lines; q", inTin},
      {Existing, "", "generate placed; input gen.txt; lines; q", "already exists"},
      {ReadOnly, ".", "gridclip elev e2 cover pol", readOnly},
      {Inside, "", "gridclip elev surf\\e2 cover pol", inTin},
      {Existing, "", "gridclip elev placed cover pol", "already exists"},
      {Held, "ln", "generalize ln ln 1", held},
      {ReadOnly, "ln", "generalize ln ln 1", readOnly},
      {Inside, "", "generalize ln surf\\g 1", inTin},
      {Existing, "", "generalize ln placed 1", "already exists"},
      {Held, "ln", "clean ln", held},
      {ReadOnly, "ln", "clean ln", readOnly},
      {Inside, "", "clean ln surf\\c", inTin},
      {Existing, "", "clean ln placed", "already exists"},
      // A new output is refused before any work: each of these would fail
      // in its work (ln has no polygons, placed no arcs, no item NOSUCH, no
      // file nosuch.txt), but says first that its output cannot be made;
      // append's row is with append's above.
      {ReadOnly, ".", "gridclip elev gc cover ln", readOnly},
      {ReadOnly, ".", "clip ln ln cx line", readOnly},
      {ReadOnly, ".", "intersect ln ln ix line", readOnly},
      {ReadOnly, ".", "buffer placed bx # # 1", readOnly},
      {ReadOnly, ".", "dissolve ln dx NOSUCH line", readOnly},
      {ReadOnly, ".", "clean placed cx", readOnly},
      {ReadOnly, ".", "generalize placed gx 1", readOnly},
      {ReadOnly, ".", "generate gx; input nosuch.txt; lines; q", readOnly},
      {Held, "placed", "transform ln placed affine", held},
      {ReadOnly, "placed", "transform ln placed affine", readOnly},
      {Existing, "placed", "transform ln placed affine", ""},
      {Held, "ln", "build ln line", held},
      {ReadOnly, "ln", "build ln line", readOnly},
      {Held, "ln", "renode ln", held},
      {ReadOnly, "ln", "renode ln", readOnly},
      {Held, "ln", "dropfeatures ln line attributes", held},
      {ReadOnly, "ln", "dropfeatures ln line attributes", readOnly},
      {Held, "ln", "arcgradient ln elev", held},
      {ReadOnly, "ln", "arcgradient ln elev", readOnly},
      {Held, "pol", "addxy pol point", held},
      {ReadOnly, "pol", "addxy pol point", readOnly},
      {Held, "pol", "createlabels pol", held},
      {ReadOnly, "pol", "createlabels pol", readOnly},
      {Held, "pol", "centroidlabels pol", held},
      {ReadOnly, "pol", "centroidlabels pol", readOnly},
      // The interpreter's own: &sys.
      {Held, "info", "&sys del info\\t.tdf", held},
      {Held, "info", "&sys del info\\*.tdf", held},
      {Held, "ln", "&sys del info\\ln.xcode.tdf", held},
      {ReadOnly, ".", "&sys del info\\t.tdf", readOnly},
      {ReadOnly, "note.txt", "&sys del note.txt", readOnly},
      {ReadOnly, "note.txt", "&sys copy gen.txt note.txt", readOnly},
      {Inside, "", "&sys copy gen.txt ln\\arc.geo", "it would lie in coverage ln"},
      {Inside, "", "&sys copy gen.txt ln", "it would lie in coverage ln"},
      {Inside, "", "&sys copy gen.txt elev\\w001001.tdf", "it would lie in grid elev"},
      {Inside, "", "&sys copy gen.txt surf\\tin.tdf", "it would lie in TIN surf"},
      {Inside, "", "&sys copy gen.txt stk1\\stk.tdf", "it would lie in stack stk1"},
      {Inside, "", "&sys copy gen.txt photo.img", "it is image photo.img"},
      {Inside, "", "&sys copy gen.txt info\\t.tdf", "it would lie in the info folder"},
      {Inside, "", "&sys del ln\\arc.geo", "it is a file of coverage ln"},
      {Inside, "", "&sys del elev\\*.tdf", "it is a file of grid elev"},
      {Existing, "note.txt", "&sys copy gen.txt note.txt", ""},
      // The table manager's statements: a table written back, made, deleted.
      {Held, "info", "tables; sel t; calc CODE = 7; q", held},
      {Held, "ln", "tables; sel ln.aat; calc LN-ID = 7; q", held},
      {ReadOnly, "info/t.tdf", "tables; sel t; calc CODE = 7; q", readOnly},
      {Existing, "t", "tables; sel t; calc CODE = 7; q", ""},
      {Held, "info", "tables; copy t t5; q", held},
      {Held, "ln", "tables; copy t ln.xc2; q", held},
      {ReadOnly, "info", "tables; copy t t5; q", readOnly},
      {ReadOnly, "ln", "tables; copy t ln.xc2; q", readOnly},
      {Inside, "", "tables; copy t ln\\t5; q", "it would lie in coverage ln"},
      {Inside, "", "tables; copy t surf\\t5; q", inTin},
      {Existing, "", "tables; copy t ln.xcode; q", "already exists"},
      {Existing, "", "tables; copy ln.xcode t; q", "already exists"},
      {Held, "info", "tables; kill t; q", held},
      {ReadOnly, "info/t.tdf", "tables; kill t; q", readOnly},
      {ReadOnly, "note.txt", "tables; sel t; unload note.txt CODE init; q", readOnly},
      {Inside, "", "tables; sel t; unload ln\\x.txt CODE; q", "it would lie in coverage ln"},
      {Existing, "note.txt", "tables; sel t; unload note.txt CODE init; q", ""},
      {Held, "info", "tables; sel t; additem CODE2 4 5 b; q", held},
      {ReadOnly, "info/t.tdf", "tables; sel t; additem CODE2 4 5 b; q", readOnly},
      {Held, "ln", "tables; dropitem ln.xcode CODE; q", held},
      {ReadOnly, "ln", "tables; dropitem ln.xcode CODE; q", readOnly},
      {Held, "info", "tables; sel t; redefine; 1 C2 2 2 c; ; q", held},
      {ReadOnly, "info/t.tdf", "tables; sel t; redefine; 1 C2 2 2 c; ; q", readOnly},
      {Held, "info", "tables; sel t; add from add.txt; q", held},
      {ReadOnly, "info/t.tdf", "tables; sel t; add from add.txt; q", readOnly},
      {Held, "info", "tables; sel t; resel CODE = 1; purge; y; q", held},
      {ReadOnly, "info/t.tdf", "tables; sel t; resel CODE = 1; purge; y; q", readOnly},
      {Held, "info", "tables; sel ln.xcode; merge into t on CODE; q", held},
      {ReadOnly, "info/t.tdf", "tables; sel ln.xcode; merge into t on CODE; q", readOnly},
      {Held, "info", "tables; define t6; X 4 5 b; ; q", held},
      {ReadOnly, "info", "tables; define t6; X 4 5 b; ; q", readOnly},
      {Inside, "", "tables; define surf\\t6; X 4 5 b; ; q", inTin},
      {Existing, "", "tables; define ln.xcode; X 4 5 b; ; q", "already exists"},
      {Held, "info", "tables; sel t; statistics t7; sum CODE; end; q", held},
      {ReadOnly, "info", "tables; sel t; statistics t7; sum CODE; end; q", readOnly},
      {Inside, "", "tables; sel t; statistics surf\\t7; sum CODE; end; q", inTin},
      {Existing, "", "tables; sel t; statistics ln.xcode; sum CODE; end; q", "already exists"},
      {Existing, "", "tables; sel t; stat ln.xcode; sum CODE; end; q", "already exists"},
      {Held, "info", "tables; killinfo t; q", held},
      {Inside, "", "&system copy gen.txt ln\\arc.geo", "it would lie in coverage ln"},
  };
}

// Each word the engine knows either writes nothing or is a writer with rows
// against each case that applies to it. A registered command declares which
// where it is registered (VmacEngine::Writes), and DeclaredWritesTest takes
// its rows from the declaration; the directives ("&sys") and the table
// manager's statements ("tables calc") are listed here: writing nothing
// (kWritesNothing) or writers (kWriters) with their rows. A command refused
// by this interpreter (kRefused) declares it writes nothing.
const std::vector<std::string> kRefused = {
    "addcogoatt", "adjust",      "arccogo",      "arcroute",       "buildingsimplify", "centerline", "createcogo",
    "eliminate",  "erase",       "findconflicts", "identity",      "lotarea",          "mapjoin",    "measureroute",
    "polyregion", "projectcopy", "projectdefine", "regionclass",   "regionclean",      "regiondissolve", "regionpoly",
    "regionquery", "regionselect", "split",      "thiessen",       "union",            "update"};
const std::vector<std::pair<std::vector<std::string>, std::string>> kWritesNothing = {
    {{"&workspace", "&wo"}, "sets the engine's current workspace"},
    {{"tables list"}, "lists to the screen or to the file listoutput opened (a writer)"},
    {{"&severity", "&fullscreen", "&nopaging", "&echo", "&messages"}, "a setting"},
    {{"&r", "&run"}, "runs a script, whose lines are words of their own"},
    {{"&if", "&do", "&else", "&end", "&args", "&return"}, "the flow of a script"},
    {{"&sv", "&s", "&set", "&setvar", "&dv", "&delvar"}, "variables"},
    {{"&type", "&ty", "&describe", "&desc", "tables show", "tables items"}, "messages"},
    {{"tables q", "tables quit", "tables stop", "tables exit"}, "ends the session (its tables are written by the statements that changed them)"},
    {{"tables sel", "tables select", "tables resel", "tables reselect", "tables asel", "tables aselect", "tables nsel",
      "tables nselect"},
     "selects records"},
};

struct Writer {
  std::string word;
  std::vector<Against> applies;
  std::string why;  // why a case does not apply
};
// A dataset changed in place or deleted has no new place and exists; a
// text file is held by nothing.
const std::string kInPlace = "changes or deletes what exists: no new place";
const std::vector<Writer> kWriters = [] {
  using enum Against;
  const std::vector<Against> all = {Held, ReadOnly, Inside, Existing}, made = {ReadOnly, Inside, Existing},
                             changed = {Held, ReadOnly};
  return std::vector<Writer>{
      {"&sys", all, ""},
      {"tables calc", changed, kInPlace},
      {"tables copy", all, ""},
      {"tables kill", changed, kInPlace},
      {"tables unload", made, "writes a text file, which nothing holds"},
      {"tables listoutput", made, "writes a text file, which nothing holds"},
      {"tables additem", changed, kInPlace},
      {"tables dropitem", changed, kInPlace},
      {"tables redefine", changed, kInPlace},
      {"tables add", changed, kInPlace},
      {"tables purge", changed, kInPlace},
      {"tables merge", changed, kInPlace},
      {"tables define", all, ""},
      {"tables statistics", all, ""},
      // A second name of a writer: one row shows it the same.
      {"tables killinfo", {Held}, "the same statement as kill"},
      {"tables stat", {Existing}, "the same statement as statistics"},
      {"&system", {Inside}, "the same directive as &sys"},
  };
}();

// Every word the program's engine registers, whatever registered it (the
// engine itself, or a command library it loads as an extension, as a new
// command is added), declares whether it writes (DeclaredWritesTest takes
// a writer's rows from what it declares); every directive and statement is
// a writer or writes nothing; every listed writer has a row against each
// case that applies, and every row's word is a writer's: a new command or
// statement that writes fails here until it says so.
TEST_F(DatasetFiles, EveryWordIsAWriterWithRowsOrWritesNothing) {
  auto writes = [](const std::string& word) {
    return std::any_of(kWriters.begin(), kWriters.end(), [&](const Writer& v) { return v.word == word; });
  };
  auto quiet = [](const std::string& word) {
    return std::any_of(kWritesNothing.begin(), kWritesNothing.end(),
                       [&](const auto& e) { return std::find(e.first.begin(), e.first.end(), word) != e.first.end(); });
  };
  // The words of the engine as the programs make it, its command libraries
  // loaded as extensions; the rows run on this test's engine, which knows
  // every one of them.
  const std::unique_ptr<platform::interp::Engine> made = platform::interp::MakeEngine("vmac");
  const auto* programs = dynamic_cast<const VmacEngine*>(made.get());
  ASSERT_NE(programs, nullptr);
  std::vector<std::string> words = programs->CommandWords();
  ASSERT_GT(words.size(), 40u);
  std::vector<std::string> known = engine.CommandWords(), registered = words;
  std::sort(known.begin(), known.end());
  std::sort(registered.begin(), registered.end());
  EXPECT_EQ(known, registered) << "the rows run on an engine that knows the program engine's words";
  // Words enough for every form of every command (in, out, item, width, ...).
  const std::vector<std::string> probe = {"a1", "a2", "a3", "4", "5", "b"};
  std::set<std::string> declaredWriters;
  for (const auto& word : words) {
    const auto declared = programs->Writes(word, probe);
    if (!declared) {
      ADD_FAILURE() << word << " declares nothing of what it writes where it is registered";
      continue;
    }
    if (!declared->empty()) declaredWriters.insert(word);
    const bool refused = std::find(kRefused.begin(), kRefused.end(), word) != kRefused.end();
    if (refused) EXPECT_TRUE(declared->empty()) << word << " is refused, and declares it writes";
    EXPECT_FALSE(quiet(word) || writes(word)) << word << " is declared where it is registered: no entry here";
  }
  std::vector<std::string> listed;
  for (const auto& d : VmacEngine::DirectiveWords()) listed.push_back(d);
  for (const auto& t : platform::tables::TableStatementWords()) listed.push_back("tables " + t);
  for (const auto& word : listed)
    EXPECT_EQ(quiet(word) + writes(word), 1) << word << " is known: list it as a writer with rows, or as writing nothing";
  // A refused word is refused however it is called.
  for (const auto& word : kRefused) {
    auto r = Run(word);
    EXPECT_NE(Joined(r).find("is not performed by this interpreter"), std::string::npos) << word << ": " << Joined(r);
  }
  // The lists of directives and statements are the ones the engine and the
  // session go by: each is performed (a bare one may be refused, but never
  // as unknown).
  for (const auto& t : platform::tables::TableStatementWords()) {
    auto r = Run("tables; " + t + "; q");
    EXPECT_EQ(Joined(r).find("Unknown statement"), std::string::npos) << t << ": " << Joined(r);
  }
  for (const auto& d : VmacEngine::DirectiveWords()) {
    auto r = Run(d);
    EXPECT_EQ(Joined(r).find("Unknown directive"), std::string::npos) << d << ": " << Joined(r);
  }
  std::map<std::string, std::set<Against>> covered;
  for (const auto& row : WriterRows("W:\\")) covered[WordOf(row.line)].insert(row.against);
  for (const auto& writer : kWriters) {
    SCOPED_TRACE(writer.word);
    for (Against a : writer.applies) EXPECT_TRUE(covered[writer.word].count(a)) << "no row against " << static_cast<int>(a);
    EXPECT_EQ(writer.applies.size() == 4, writer.why.empty()) << "say why a case does not apply, and only then";
  }
  for (const auto& entry : covered) {
    const auto& word = entry.first;  // a variable of its own: clang 14 captures no structured binding
    EXPECT_TRUE(declaredWriters.count(word) ||
                std::any_of(kWriters.begin(), kWriters.end(), [&](const Writer& v) { return v.word == word; }))
        << "rows of " << word << ", which is no writer";
  }
}

// Every command that writes, replaces or deletes goes through the workspace's
// one door: against a dataset another holds, a read-only one, a place inside
// another dataset, and an output that exists, each is refused naming the
// reason or done whole, and every other byte of the workspace stays.
TEST_F(DatasetFiles, EveryWriterGoesThroughTheOneDoor) {
  constexpr auto kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  // Each case starts from a copy of the same workspace, made once.
  WriteText(w / "gen.txt", "1\n0 0\n3 4\nEND\nEND\n");
  MakeEveryOtherKind();
  MakePolygonCover(w / "pol", {{Box(-1, -1, 11, 11)}});
  fs::copy_file(w / "ln" / "prj.tdf", w / "elev" / "prj.tdf");
  WriteText(w / "add.txt", "4\n");
  const varnell::testing::TempFolder pristine("writers");
  fs::copy(w.Folder(), pristine.Path(), fs::copy_options::recursive);
  auto reset = [&] {
    for (const auto& e : fs::directory_iterator(w.Folder())) fs::remove_all(e.path());
    fs::copy(pristine.Path(), w.Folder(), fs::copy_options::recursive);
  };
  // The entries of a snapshot that are no part of `target`.
  auto others = [](std::map<std::string, std::string> all, const std::string& target) {
    std::erase_if(all, [&](const auto& e) {
      return e.first == target || e.first.rfind(target + "/", 0) == 0 || e.first.rfind("info/" + target + ".", 0) == 0;
    });
    return all;
  };
  ws::SetDatasetHoldWait(0);
  for (const auto& c : WriterRows(Win(w.Folder()))) {
    SCOPED_TRACE(c.line + " against " + std::to_string(static_cast<int>(c.against)) + " " + c.target);
    reset();
    const auto before = Snapshot(w.Folder());
    Push(c.input);
    CommandResult r;
    if (c.against == Against::Held) {
      varnell::testing::HeldElsewhere other(w / c.target);
      r = Run(c.line);
    } else if (c.against == Against::ReadOnly) {
      const auto mode = fs::status(w / c.target).permissions();
      fs::permissions(w / c.target, kWrite, fs::perm_options::remove);
      r = Run(c.line);
      fs::permissions(w / c.target, mode);
    } else {
      r = Run(c.line);
    }
    const auto after = Snapshot(w.Folder());
    if (c.message.empty()) {
      EXPECT_EQ(r.severity, 0) << Joined(r);
      EXPECT_EQ(others(after, c.target), others(before, c.target));
      EXPECT_NE(after, before);
    } else {
      EXPECT_EQ(r.severity, 2) << Joined(r);
      EXPECT_NE(Joined(r).find(c.message), std::string::npos) << Joined(r);
      EXPECT_EQ(after, before);
    }
  }
  ws::SetDatasetHoldWait(120);
  // Done whole: the copy is the file copied.
  reset();
  ASSERT_EQ(Run("&sys copy gen.txt note.txt").severity, 0);
  EXPECT_EQ(platform::files::ReadWholeFile(w / "note.txt"), "1\n0 0\n3 4\nEND\nEND\n");
}

}  // namespace
}  // namespace geotest
