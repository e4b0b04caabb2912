// A dataset is all of its files, and its files are written only where the
// workspace's rules let them be: the commands that copy, reselect, project,
// replace, kill and list a coverage with stand-alone tables; the read-only
// rule over every command that deletes or replaces; where new outputs may go;
// every command that writes a text file, against every dataset kind; and
// every writer against a held dataset, a read-only one, a place inside
// another and an existing output.

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <map>

#include "CoverageFixtures.h"
#include "HeldElsewhere.h"
#include "VmacWorkspaceFixture.h"
#include "platform/files/Paths.h"
#include "platform/files/WholeFile.h"
#include "platform/geometry/VmacGeometry.h"
#include "platform/interp/VmacEngine.h"
#include "platform/workspace/AtomicFile.h"
#include "platform/workspace/DatasetUpdate.h"

namespace {

using namespace geotest;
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
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    std::string mode = std::to_string(static_cast<int>(fs::symlink_status(e.path()).permissions()));
    std::string key = e.path().lexically_relative(folder).generic_string();
    out[key] = e.is_directory() ? "folder " + mode : mode + " " + platform::files::ReadWholeFile(e.path());
  }
  return out;
}

// A table of n records of one item CODE (1, 2, ...).
ws::InfoTable Codes(int n) {
  ws::InfoTable t;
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
    MakeData();
  }
  void MakeData() {
    MakeLineCover(w / "ln", {{{0, 0}, {10, 0}}, {{0, 5}, {10, 5}}});
    fs::rename(w / "ln" / "aat.tdf", w / "info" / "ln.aat.tdf");
    Codes(3).Write(w / "info" / "ln.xcode.tdf");
    WriteTics(w / "ln", kCorners);
    WriteText(w / "ln" / "prj.tdf", "Projection UTM\nZone 10\nDatum WGS84\nUnits METERS\nParameters\n");
    ws::Coverage::Create(w / "placed");
    WriteTics(w / "placed", kCorners);
    Codes(5).Write(w / "info" / "placed.aat.tdf");
    Codes(2).Write(w / "info" / "t.tdf");
    WriteText(w / "note.txt", "keep\n");
  }
  // A grid "elev" and a TIN "surf", the datasets other than coverages.
  void MakeGridAndTin() {
    ws::Grid g;
    g.ncols = g.nrows = 1;
    g.cells = {1};
    g.Write(w / "elev");
    ws::Tin tin;
    tin.nodes = {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}};
    tin.Write(w / "surf");
  }
  // Every kind of dataset beside the coverages: a grid, a TIN, a stack and an image.
  void MakeEveryOtherKind() {
    MakeGridAndTin();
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
      EXPECT_EQ(out.ReadTable("aat").records.size(), c.arcs);
      ASSERT_TRUE(out.HasTable("xcode"));
      EXPECT_EQ(out.ReadTable("xcode").records, Codes(3).records);
    }
    if (c.deletesIn) {
      EXPECT_FALSE(fs::exists(w / "ln"));
      for (const auto& e : fs::directory_iterator(w / "info"))
        EXPECT_NE(ws::LowerName(e.path().filename().string()).rfind("ln.", 0), 0u) << e.path();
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

// The table listing names each table once: a coverage's stand-alone table
// is one of its tables, not a second one.
TEST_F(DatasetFiles, TheTableListingNamesEachTableOnce) {
  ASSERT_EQ(Run("&sv l = [listfile * -info]").severity, 0);
  EXPECT_EQ(Var("l"), "ln.aat ln.bnd ln.tic ln.xcode placed.aat placed.bnd placed.tic t");
}

// A new coverage whose name stand-alone tables of the info folder already
// carry would take them for its own: refused, nothing made.
TEST_F(DatasetFiles, ANewCoverageNeverMeetsAnOldStandAloneTable) {
  Codes(1).Write(w / "info" / "gone.aat.tdf");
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
  MakeGridAndTin();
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

// One check for every file a command writes: no writer writes a dataset of
// any kind or a file inside one; every byte of the workspace stays.
TEST_F(DatasetFiles, NoTextWriterWritesADatasetOrAFileInsideOne) {
  MakeEveryOtherKind();
  WriteText(w / "p.txt", "500000 4000000\n");
  const std::vector<std::string> targets = {
      "ln\\nat.tdf", "ln\\tic.tdf", "ln",         "elev\\w001001.tdf", "elev\\x.txt", "elev",
      "surf\\tin.tdf", "surf\\x.txt", "photo.img", "info\\t.tdf",       "info\\x.txt", "stk1\\stk.tdf", "stk1\\x.txt",
  };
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
  };
  const auto before = Snapshot(w.Folder());
  for (const auto& writer : writers)
    for (const auto& target : targets) {
      SCOPED_TRACE(writer.name + " " + target);
      auto r = writer.write(target);
      EXPECT_EQ(r.severity, 2) << Joined(r);
      EXPECT_EQ(Snapshot(w.Folder()), before);
    }
}

// Every command that writes, replaces or deletes goes through the workspace's
// one door: against a dataset another holds, a read-only one, a place inside
// another dataset, and an output that exists, each is refused naming the
// reason or done whole, and every other byte of the workspace stays.
TEST_F(DatasetFiles, EveryWriterGoesThroughTheOneDoor) {
  constexpr auto kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  enum class Against { Held, ReadOnly, Inside, Existing };
  struct Case {
    Against against;
    std::string target;  // held, or made read-only (relative to the workspace; "." is the workspace)
    std::string line;
    std::string message;  // a part of the refusal; empty: done whole, and only `target` changed
  };
  const std::string held = "being updated by another process", readOnly = "read-only";
  const std::vector<Case> cases = {
      {Against::Held, "ln", "kill ln", held},
      {Against::Held, "ln", "killinfo ln.xcode", held},
      {Against::Held, "info", "killinfo t", held},
      {Against::Held, "info", "&sys del info\\t.tdf", held},
      {Against::Held, "info", "&sys del info\\*.tdf", held},
      {Against::Held, "ln", "&sys del info\\ln.xcode.tdf", held},
      {Against::Held, "info", "additem t t M 4 5 b", held},
      {Against::Held, "ln", "tables; sel ln.aat; calc LN-ID = 7; q", held},
      {Against::Held, "ln", "dropfeatures ln line attributes", held},
      {Against::Held, "ln", "build ln line", held},
      {Against::Held, "ln", "generalize ln ln 1", held},
      {Against::Held, "placed", "transform ln placed affine", held},
      // The table manager's writes: a table written back, made, deleted.
      {Against::Held, "info", "tables; sel t; calc CODE = 7; q", held},
      {Against::Held, "info", "tables; copy t t5; q", held},
      {Against::Held, "ln", "tables; copy t ln.xc2; q", held},
      {Against::Held, "info", "tables; kill t; q", held},
      {Against::ReadOnly, "ln", "build ln line", readOnly},
      {Against::ReadOnly, "ln", "generalize ln ln 1", readOnly},
      {Against::ReadOnly, "placed", "transform ln placed affine", readOnly},
      {Against::ReadOnly, ".", "killinfo t", readOnly},
      {Against::ReadOnly, ".", "&sys del info\\t.tdf", readOnly},
      {Against::ReadOnly, ".", "copy ln ln2", readOnly},
      {Against::ReadOnly, ".", "createworkspace inner", readOnly},
      {Against::ReadOnly, "note.txt", "&sys copy gen.txt note.txt", readOnly},
      {Against::ReadOnly, "note.txt", "&sys del note.txt", readOnly},
      {Against::ReadOnly, "info/t.tdf", "tables; sel t; calc CODE = 7; q", readOnly},
      {Against::ReadOnly, "info", "tables; copy t t5; q", readOnly},
      {Against::ReadOnly, "ln", "tables; copy t ln.xc2; q", readOnly},
      {Against::ReadOnly, "info/t.tdf", "tables; kill t; q", readOnly},
      {Against::Inside, "", "&sys copy gen.txt ln\\arc.geo", "it would lie in coverage ln"},
      {Against::Inside, "", "&sys copy gen.txt ln", "it would lie in coverage ln"},
      {Against::Inside, "", "&sys copy gen.txt elev\\w001001.tdf", "it would lie in grid elev"},
      {Against::Inside, "", "&sys copy gen.txt surf\\tin.tdf", "it would lie in TIN surf"},
      {Against::Inside, "", "&sys copy gen.txt stk1\\stk.tdf", "it would lie in stack stk1"},
      {Against::Inside, "", "&sys copy gen.txt photo.img", "it is image photo.img"},
      {Against::Inside, "", "&sys copy gen.txt info\\t.tdf", "it would lie in the info folder"},
      {Against::Inside, "", "&sys del ln\\arc.geo", "it is a file of coverage ln"},
      {Against::Inside, "", "&sys del elev\\*.tdf", "it is a file of grid elev"},
      {Against::Inside, "", "createworkspace ln\\inner", "it would lie in coverage ln"},
      {Against::Inside, "", "createworkspace placed", "it would lie in coverage placed"},
      {Against::Inside, "", "copy ln ln\\x", "it would lie in coverage ln"},
      {Against::Inside, "", "generate surf\\c; input gen.txt; lines; q", "it would lie in TIN surf"},
      {Against::Inside, "", "tables; copy t ln\\t5; q", "it would lie in coverage ln"},
      {Against::Inside, "", "tables; copy t surf\\t5; q", "it would lie in TIN surf"},
      {Against::Inside, "", "tables; sel t; unload ln\\x.txt CODE; q", "it would lie in coverage ln"},
      {Against::Existing, "", "copy ln placed", "already exists"},
      {Against::Existing, "", "copyinfo t ln.xcode", "already exists"},
      {Against::Existing, "", "generate placed; input gen.txt; lines; q", "already exists"},
      {Against::Existing, "", "ungenerate line ln note.txt", "already exists"},
      {Against::Existing, "placed", "transform ln placed affine", ""},
      {Against::Existing, "note.txt", "&sys copy gen.txt note.txt", ""},
      {Against::Existing, "", "tables; copy t ln.xcode; q", "already exists"},
      {Against::Existing, "", "tables; copy ln.xcode t; q", "already exists"},
      {Against::Existing, "t", "tables; sel t; calc CODE = 7; q", ""},
  };
  auto reset = [&] {
    for (const auto& e : fs::directory_iterator(w.Folder())) fs::remove_all(e.path());
    fs::create_directory(w / "info");
    MakeData();
    WriteText(w / "gen.txt", "1\n0 0\n3 4\nEND\nEND\n");
    MakeEveryOtherKind();
  };
  // The entries of a snapshot that are no part of `target`.
  auto others = [](std::map<std::string, std::string> all, const std::string& target) {
    std::erase_if(all, [&](const auto& e) {
      return e.first == target || e.first.rfind(target + "/", 0) == 0 || e.first.rfind("info/" + target + ".", 0) == 0;
    });
    return all;
  };
  ws::SetDatasetHoldWait(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line + " against " + std::to_string(static_cast<int>(c.against)) + " " + c.target);
    reset();
    const auto before = Snapshot(w.Folder());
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
