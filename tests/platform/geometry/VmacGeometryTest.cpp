// The geometry commands as the Vmac engine runs them, and the two scripts of
// the program's vmacs folder that stand on them.

#include "platform/geometry/VmacGeometry.h"
#include "TestTables.h"

#include <gtest/gtest.h>

#include <functional>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "CoverageFixtures.h"
#include "NewDatasets.h"
#include "VmacWorkspaceFixture.h"
#include "platform/files/Paths.h"
#include "platform/files/WholeFile.h"
#include "platform/interp/VmacEngine.h"

using varnell::testing::InPlace;
using varnell::testing::NewGrid;

namespace geotest {
namespace {

using platform::interp::CommandResult;
using platform::interp::VmacEngine;
using varnell::testing::Joined;
using varnell::testing::Win;

// A test's own file, written as it is (no command writes it).
void PutText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

class VmacGeometry : public varnell::testing::VmacWorkspaceTest {
 protected:
  void SetUp() override {
    VmacWorkspaceTest::SetUp();
    if (HasFatalFailure()) return;
    MakePolygonCover(w / "act", {{Box(0, 0, 10, 10)}, {Box(10, 0, 20, 10)}}, {{ws::Item{"TYPE", 8, 8, 'C', 0}, {"fire", "harvest"}}});
    MakePolygonCover(w / "ws", {{Box(0, 0, 15, 10)}, {Box(15, 0, 30, 10)}}, {{ws::Item{"WS_NAME", 8, 8, 'C', 0}, {"North", "South"}}});
    MakeLineCover(w / "roads", {{{-5, 5}, {25, 5}}});
  }
};

TEST_F(VmacGeometry, CommandsAnswerWithTheirSeverity) {
  struct Case {
    std::string line;
    int severity;
    std::string fragment;  // of the messages
  };
  std::vector<Case> cases = {
      {"Intersect act ws tmp_act poly # join", 0, ""},
      {"intersect ACT WS tmp_act poly # join", 2, "tmp_act already exists"},
      {"Intersect roads ws tmp_line line # join", 0, ""},
      {"clip roads ws clipped line", 0, ""},
      {"buffer roads zone # # 10  # line round full", 0, ""},
      {"Intersect nothing ws out1 poly # join", 2, "Coverage nothing does not exist"},
      {"Intersect act ws out2 line # join", 2, "act has no arcs"},
      {"Intersect act ws out3 point # join", 2, "INTERSECT of the feature class POINT is not performed by this interpreter"},
      {"Intersect act ws out4 poly 0.5 join", 2, "fuzzy tolerance (0.5) is not performed"},
      {"buffer roads z2 # # 10 # line flat full", 2, "BUFFER with FLAT ends is not performed"},
      {"buffer roads z3 # # ten # line round full", 2, "not a number"},
      {"clean act", 2, "act has no arcs"},
      {"clean roads # # # point", 2, "Unknown feature class point"},
      {"Centerline roads cl 10 0", 2, "CENTERLINE is not performed by this interpreter"},
      {"gridclip elev elevclip box 0 0 10 10", 2, "GRIDCLIP BOX is not performed by this interpreter"},
      {"gridclip elev elevclip BOX", 2, "GRIDCLIP BOX is not performed by this interpreter"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = Run(c.line);
    EXPECT_EQ(r.severity, c.severity) << Joined(r);
    if (!c.fragment.empty()) {
      EXPECT_NE(Joined(r).find(c.fragment), std::string::npos) << Joined(r);
    }
  }
  auto pat = ws::Coverage(w / "tmp_act").ReadTable("pat");
  ASSERT_EQ(pat.Records().size(), 3u);
  EXPECT_EQ(Value(pat, 2, "TYPE"), "harvest");
  EXPECT_EQ(Value(pat, 2, "WS_NAME"), "South");
  EXPECT_NEAR(Number(ws::Coverage(w / "clipped").ReadTable("aat"), 0, "LENGTH"), 25, 1e-9);
  for (const char* never : {"out1", "out2", "out3", "out4", "z2", "z3"}) EXPECT_FALSE(fs::exists(w / never)) << never;
}

TEST_F(VmacGeometry, GenerateBuildRenodeAndUngenerateAsTheArcDensifierSendsThem) {
  PutText(w / "gen_rds_ws.txt", "1\r\n0 0\r\n100  0\r\nEND\r\n2\r\n100  0\r\n100  50\r\nEND\r\nEND\r\n");
  std::string dir = Win(w.Folder());
  for (const std::string& line : {"generate RdTmp; input " + dir + "\\gen_rds_ws.txt;lines; q;", std::string("build RdTmp lines"),
                                  std::string("renode RdTmp"), "ungenerate line RdTmp " + dir + "\\ungen_rds_ws.txt # fixed"}) {
    auto r = Run(line);
    EXPECT_EQ(r.severity, 0) << line << "\n" << Joined(r);
  }
  EXPECT_EQ(platform::files::ReadWholeFile(w / "ungen_rds_ws.txt"), "1\r\n0   0\r\n100   0\r\nEND\r\n2\r\n100   0\r\n100   50\r\nEND\r\nEND\r\n");
  auto aat = ws::Coverage(w / "RdTmp").ReadTable("aat");
  ASSERT_EQ(aat.Records().size(), 2u);
  EXPECT_EQ(Value(aat, 1, "RDTMP#"), "2");
  EXPECT_EQ(Value(aat, 0, "TNODE#"), Value(aat, 1, "FNODE#"));

  // The input lines may come queued, as the table manager's do.
  engine.PushString("input " + dir + "\\gen_rds_ws.txt");
  engine.PushString("lines");
  engine.PushString("quit");
  EXPECT_EQ(Run("generate queued").severity, 0);
  EXPECT_EQ(ws::Coverage(w / "queued").ReadArcs().size(), 2u);

  // A malformed file: severity 2 with the line, and no coverage.
  PutText(w / "bad.txt", "1\r\n0 0\r\nnot a vertex\r\nEND\r\nEND\r\n");
  auto r = Run("generate badcov; input " + dir + "\\bad.txt; lines; q");
  EXPECT_EQ(r.severity, 2);
  EXPECT_NE(Joined(r).find("line 3"), std::string::npos) << Joined(r);
  EXPECT_FALSE(fs::exists(w / "badcov"));
  EXPECT_EQ(Run("generate act; input x; lines; q").severity, 2);  // the name is taken
}

// A number goes out in plain decimals, zero as "0", in a message or a
// variable as in a file: the shifts of a projection file, and a vertex
// read as "-0" written back in the coverage's arcs and by ungenerate alike.
TEST_F(VmacGeometry, NumbersGoOutInPlainDecimals) {
  PutText(w / "roads" / "prj.tdf", "Projection    UTM\nUnits         METERS\nXshift        1.5e3\nYshift        0.0\n");
  ASSERT_EQ(Run("&describe roads").severity, 0);
  EXPECT_EQ(Var("PRJ$XSHIFT"), "1500");
  EXPECT_EQ(Var("PRJ$YSHIFT"), "0");

  PutText(w / "zero.txt", "1\r\n-0 -0.0\r\n12.5 -0\r\nEND\r\nEND\r\n");
  const std::string dir = Win(w.Folder());
  for (const std::string& line : {"generate zl; input " + dir + "\\zero.txt; lines; q", "ungenerate line zl " + dir + "\\zl.txt # fixed"}) {
    auto r = Run(line);
    ASSERT_EQ(r.severity, 0) << line << "\n" << Joined(r);
  }
  EXPECT_EQ(platform::files::ReadWholeFile(w / "zl.txt"), "1\r\n0   0\r\n12.5   0\r\nEND\r\nEND\r\n");
  const std::string arcs = platform::files::ReadWholeFile(w / "zl" / "arc.geo");
  EXPECT_NE(arcs.find("\n0 0\n12.5 0\n"), std::string::npos) << arcs;
  EXPECT_EQ(arcs.find("-0"), std::string::npos) << arcs;
}

#ifdef GEOMETRY_WITH_TABLES
// Every file of the workspace and its bytes.
std::map<std::string, std::string> AllFiles(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) out[fs::relative(e.path(), folder).string()] = platform::files::ReadWholeFile(e.path());
  return out;
}

// A command line and a fragment of the messages it must give.
struct Refusal {
  std::string line;
  std::string fragment;
};

// Each line is refused at severity 2 with its fragment among the messages,
// and leaves every byte of the workspace in folder as it was.
template <class RunLine>
void ExpectEachRefusedChangingNothing(const fs::path& folder, const std::vector<Refusal>& cases, RunLine run) {
  const auto before = AllFiles(folder);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = run(c.line);
    EXPECT_EQ(r.severity, 2) << Joined(r);
    EXPECT_NE(Joined(r).find(c.fragment), std::string::npos) << Joined(r);
    EXPECT_EQ(AllFiles(folder), before);
  }
}

// Each command that writes a file or a dataset, against an output that
// exists: a file that must not exist, a dataset's own file (an INFO table's,
// a coverage's arc.geo), or a dataset. Each is refused at severity 2 and
// leaves every byte of the workspace as it was.
// A data file that an editor saved with a UTF-8 byte-order mark reads as
// the same file without it, whichever command reads it.
TEST_F(VmacGeometry, DataFilesReadAsTheSameWithoutTheirByteOrderMark) {
  const std::string bom = "\xEF\xBB\xBF";
  ws::Workspace space(w.Folder());
  auto table = [&](const std::string& name, std::vector<ws::Item> items) {
    ws::Table t(std::move(items));
    varnell::testing::WriteTable(space, name, t);
  };
  table("names", {{"NAME", 8, 8, 'C', 0}, {"H", 4, 5, 'I', 0}});
  table("heights", {{"H", 4, 5, 'I', 0}, {"NAME", 8, 8, 'C', 0}});
  const std::vector<std::string> toGeographic = {"OUTPUT", "PROJECTION GEOGRAPHIC", "UNITS DD", "DATUM WGS84",
                                                 "PARAMETERS", "END"};
  const std::string prj = "Projection GEOGRAPHIC\nUnits DD\nDatum WGS84\nParameters\n";
  struct Case {
    std::vector<std::pair<std::string, std::string>> files;  // name, content
    std::string line;
    std::vector<std::string> queued;
    std::function<void()> check;
  };
  const std::vector<Case> cases{
      {{{"a.txt", bom + "Willow,9\r\n"}}, "tables; sel names; add from a.txt; q", {},
       [&] { EXPECT_EQ(space.ReadInfoTable("names").Records(), (std::vector<std::vector<std::string>>{{"Willow", "9"}})); }},
      {{{"b.txt", bom + "9,Willow\r\n"}}, "tables; sel heights; add from b.txt; q", {},
       [&] { EXPECT_EQ(space.ReadInfoTable("heights").Records(), (std::vector<std::vector<std::string>>{{"9", "Willow"}})); }},
      {{{"g.txt", bom + "7\r\n0 0\r\n10 0\r\nEND\r\nEND\r\n"}}, "generate gen; input " + Win(w / "g.txt") + "; lines; q", {},
       [&] {
         auto arcs = ws::Coverage(w / "gen").ReadArcs();
         ASSERT_EQ(arcs.size(), 1u);
         EXPECT_EQ(arcs[0].id, 7);
       }},
      {{{"p.txt", "-123 45\n"}, {"p.txt.prj", bom + prj}}, "project file p.txt p2.txt", toGeographic,
       [&] { EXPECT_TRUE(fs::exists(w / "p2.txt")); }},
      {{{"q.txt", bom + "-123 45\n"}, {"q.txt.prj", prj}}, "project file q.txt q2.txt", toGeographic,
       [&] { EXPECT_TRUE(fs::exists(w / "q2.txt")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    for (const auto& [name, content] : c.files) PutText(w / name, content);
    for (const auto& q : c.queued) engine.PushString(q);
    auto r = Run(c.line);
    EXPECT_EQ(r.severity, 0) << Joined(r);
    c.check();
  }
}

TEST_F(VmacGeometry, EveryCommandThatWritesAFileOrDatasetRefusesAnExistingOutput) {
  ws::Table t({{"N", 4, 5, 'B', 0, 0}});
  t.SetRecords({{"5"}});
  varnell::testing::WriteTable(ws::Workspace(w.Folder()), "t", t);
  varnell::testing::WriteTable(ws::Workspace(w.Folder()), "t2", t);
  std::ofstream(w / "notes.txt", std::ios::binary) << "kept\r\n";
  const std::vector<Refusal> cases = {
      {"ungenerate line roads notes.txt", "notes.txt already exists"},
      {"ungenerate line roads NOTES.TXT", "NOTES.TXT already exists"},
      {"ungenerate line roads info\\t.tdf", "it would lie in the info folder"},
      {"ungenerate line roads roads\\arc.geo", "it would lie in coverage roads"},
      {"ungenerate line roads act", "it is a folder"},
      {"tables; sel t; unload info\\t2.tdf init; q", "it would lie in the info folder"},
      {"tables; sel t; unload roads\\aat.tdf; q", "it would lie in coverage roads"},
      {"listoutput roads\\arc.geo init", "it would lie in coverage roads"},
      {"tables; listoutput info\\t.tdf init; q", "it would lie in the info folder"},
      {"&sv n = [listunique t -info N info\\t2.tdf]", "it would lie in the info folder"},
      {"&sv u = [open roads\\lab.geo s -write]", "it would lie in coverage roads"},
      {"copy act roads", "already exists"},
      {"clip roads act ws line", "already exists"},
      {"intersect act ws roads", "already exists"},
      {"buffer roads act # # 10", "already exists"},
      {"generate roads; q", "already exists"},
      {"copyinfo t t2", "already exists"},
      {"pullitems t t2 N", "already exists"},
      {"statistics t t2; sum N; end; n; n", "already exists"},
      {"additem t t2 M 4 5 b", "already exists"},
  };
  ExpectEachRefusedChangingNothing(w.Folder(), cases, [&](const std::string& line) { return Run(line); });
}

// A table marked read-only (mode 444) and a coverage whose folder is
// read-only (555) are left as they are by every update, also when the user
// is the superuser (as the tests run here): refused at severity 2.
TEST_F(VmacGeometry, ReadOnlyTablesAndCoveragesAreRefusedAlsoForTheSuperuser) {
  ws::Table t({{"N", 4, 5, 'B', 0, 0}});
  t.SetRecords({{"5"}});
  varnell::testing::WriteTable(ws::Workspace(w.Folder()), "t", t);
  MakeLineCover(w / "frame", {{{0, 0}, {4, 0}}, {{4, 0}, {10, 0}, {10, 10}, {4, 10}}, {{4, 10}, {0, 10}, {0, 0}}, {{4, 0}, {4, 10}}});
  fs::permissions(w / "info" / "t.tdf", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const auto folderMode = fs::status(w / "frame").permissions();
  fs::permissions(w / "frame", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
  const std::vector<Refusal> cases = {
      {"tables; sel t; calc N = N + 1; q", "read-only"},
      {"additem t t M 4 5 b", "read-only"},
      {"build frame poly", "read-only"},
      {"build frame line", "read-only"},
      {"clean frame frame 1 0.001 poly", "read-only"},
      {"additem frame.aat frame.aat M 4 5 b", "read-only"},
      {"tables; sel frame.aat; calc LENGTH = 1; q", "read-only"},
  };
  ExpectEachRefusedChangingNothing(w.Folder(), cases, [&](const std::string& line) { return Run(line); });
  EXPECT_EQ(fs::status(w / "info" / "t.tdf").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(w / "frame", folderMode);
}

// After a write that failed, what the table manager shows is what the file
// holds, not the values it could not write.
TEST_F(VmacGeometry, AfterAFailedWriteTheTableShowsWhatItsFileHolds) {
  ws::Table t({{"N", 4, 5, 'B', 0, 0}});
  t.SetRecords({{"5"}});
  varnell::testing::WriteTable(ws::Workspace(w.Folder()), "t", t);
  fs::permissions(w / "info" / "t.tdf", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The directive with a bracket function writes the changed table first:
  // that write fails and ends the command.
  engine.PushString("sel t");
  engine.PushString("calc N = 7");
  engine.PushString("&sv x = [exists t -info]");
  engine.PushString("q");
  auto r = Run("tables");
  EXPECT_EQ(r.severity, 2) << Joined(r);
  ASSERT_EQ(Run("tables; sel t; &sv a = [show record 1 item N]; q").severity, 0);
  EXPECT_EQ(engine.GetVariable("a").value_or(""), "5");
  ASSERT_EQ(Run("tables; sel t; calc N = 8; q").severity, 2);
  ASSERT_EQ(Run("tables; sel t; &sv b = [show record 1 item N]; q").severity, 0);
  EXPECT_EQ(engine.GetVariable("b").value_or(""), "5");
  fs::permissions(w / "info" / "t.tdf", fs::perms::owner_write, fs::perm_options::add);
}

// Names starting with "." are the workspace's own (staging folders and
// temporaries, removed as leftovers): a user's dataset or table of such a
// name is refused, and nothing of that name is made.
TEST_F(VmacGeometry, DatasetAndTableNamesStartingWithADotAreRefused) {
  ws::Table t({{"N", 4, 5, 'B', 0, 0}});
  t.SetRecords({{"5"}});
  varnell::testing::WriteTable(ws::Workspace(w.Folder()), "t", t);
  for (const std::string line : {"copy act .cv.tmp-999999-1", "copy act .act", "clip roads act .x line",
                                 "buffer roads .zone # # 10", "generate .g; q", "copyinfo t .t",
                                 "additem t .t M 4 5 b", "pullitems t .p N", "tables; sel .t; q"}) {
    SCOPED_TRACE(line);
    auto r = Run(line);
    EXPECT_EQ(r.severity, 2) << Joined(r);
    EXPECT_NE(Joined(r).find("names starting with \".\" are the workspace's own"), std::string::npos) << Joined(r);
  }
  for (const auto& folder : {w.Folder(), w / "info"})
    for (const auto& e : fs::directory_iterator(folder)) EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
  // A staging folder is no dataset to the functions either.
  fs::copy(w / "act", w / ".act.tmp-999999-1", fs::copy_options::recursive);
  ASSERT_EQ(Run("&sv c = [exists .act.tmp-999999-1 -cover]").severity, 0);
  EXPECT_EQ(engine.GetVariable("c").value_or(""), ".FALSE.");
}

// A coverage's tables are found by one rule everywhere: a stand-alone
// "<cov>.<ext>" of the info folder first, else the coverage's own. Here the
// arc table of "lines" is only stand-alone, and "both" has one of each.
TEST_F(VmacGeometry, StandAloneAttributeTablesAreTheCoveragesForEveryCommandAndFunction) {
  MakeLineCover(w / "lines", {{{0, 0}, {4, 0}}});
  fs::rename(w / "lines" / "aat.tdf", w / "info" / "lines.aat.tdf");
  MakeLineCover(w / "both", {{{0, 0}, {4, 0}}});
  fs::copy_file(w / "both" / "aat.tdf", w / "info" / "both.aat.tdf");
  ASSERT_EQ(Run("&sv e = [exists lines -line]; &sv n = [exists lines -info]").severity, 0);
  EXPECT_EQ(engine.GetVariable("e").value_or(""), ".TRUE.");
  ASSERT_EQ(Run("&sv t = [exists lines.aat -info]").severity, 0);
  EXPECT_EQ(engine.GetVariable("t").value_or(""), ".TRUE.");
  for (const std::string cover : {"lines", "both"}) {
    SCOPED_TRACE(cover);
    auto r = Run("dropfeatures " + cover + " line attributes");
    ASSERT_EQ(r.severity, 0) << Joined(r);
    EXPECT_FALSE(fs::exists(w / "info" / (cover + ".aat.tdf")));
    EXPECT_FALSE(fs::exists(w / cover / "aat.tdf"));
    ASSERT_EQ(Run("&sv e = [exists " + cover + " -line]; &sv t = [exists " + cover + ".aat -info]").severity, 0);
    EXPECT_EQ(engine.GetVariable("e").value_or(""), ".FALSE.");
    EXPECT_EQ(engine.GetVariable("t").value_or(""), ".FALSE.");
  }
}

// killinfo of a table it may not delete says why, and leaves it.
TEST_F(VmacGeometry, KillinfoOfATableItMayNotDeleteSaysWhy) {
  ws::Table t({{"N", 4, 5, 'B', 0, 0}});
  t.SetRecords({{"5"}});
  varnell::testing::WriteTable(ws::Workspace(w.Folder()), "t", t);
  const auto mode = fs::status(w / "info").permissions();
  fs::permissions(w / "info", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);
  auto r = Run("killinfo t");
  fs::permissions(w / "info", mode);
  EXPECT_EQ(r.severity, 2);
  EXPECT_EQ(Joined(r), "Cannot delete t: its folder info is read-only\n");
  EXPECT_TRUE(fs::exists(w / "info" / "t.tdf"));
  fs::permissions(w / "info" / "t.tdf", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  r = Run("killinfo t");
  EXPECT_EQ(Joined(r), "Cannot delete t: it is read-only\n");
  EXPECT_TRUE(fs::exists(w / "info" / "t.tdf"));
  EXPECT_EQ(Joined(Run("killinfo gone")), "Table gone does not exist\n");
}

class ProgramScripts : public VmacGeometry {
 protected:
  std::string Script(const std::string& name) { return "&r " + Win(fs::path(GEOMETRY_VMACS_DIR) / name); }
};

// A word that a reader or a command echoes in its error is shown at most 40
// characters long, cut with "...", and with a NUL (any control byte) escaped
// rather than ending it: a coverage's arc file (&describe), generate's input
// and add from's records.
TEST_F(VmacGeometry, EchoedWordsAreCutAndShowControlBytesEscaped) {
  const std::string dir = Win(w.Folder());
  const std::string huge = std::string(2'000'000, '7') + "x";
  const std::string first40(40, '7');
  ws::Table t({{"N", 4, 5, 'B', 0, 0}});
  varnell::testing::WriteTable(ws::Workspace(w.Folder()), "t", t);
  struct Case {
    std::string token;   // the offending word
    std::string shown;   // as the message shows it
    std::string asItem;  // why an item of that name is refused
  };
  const Case tokens[] = {
      {huge, first40 + "...", "unknown type letter X"},
      {std::string("2\0", 2), "2\\x00", "the name holds a control character"},
  };
  for (const Case& c : tokens) {
    SCOPED_TRACE(c.shown);
    MakeLineCover(w / "bad", {{{0, 0}, {50, 0}}});
    PutText(w / "bad" / "arc.geo", "ARCS 1\nARC 1 " + c.token + " 2 0 0 50 2\n0 0\n50 0\n");
    PutText(w / "gen.txt", c.token + "\r\n0 0\r\n1 1\r\nEND\r\nEND\r\n");
    PutText(w / "add.txt", c.token + "\n");
    PutText(w / "info" / "badtab.tdf", "INFO 1\nITEMS 1\n" + c.token + " 4 5 X 0\nRECORDS 0\n");
    const Refusal cases[] = {
        // A word longer than any of a geometry file's is refused by its length, unread further.
        {"&describe bad", c.token.size() > 4096 ? "arc.geo: line 2: a word of more than 4096 bytes, which no such file holds\n"
                                                : "arc.geo: line 2: expected a whole number, found " + c.shown + "\n"},
        {"generate gen; input " + dir + "\\gen.txt; lines; q", "expected an arc id, found '" + c.shown + "'"},
        {"tables; sel t; add from " + dir + "\\add.txt; q", "takes a number, not '" + c.shown + "'"},
        {"tables; sel badtab; q", "Item " + c.shown + ": " + c.asItem},
    };
    for (const Refusal& r : cases) {
      SCOPED_TRACE(r.line);
      auto result = Run(r.line);
      EXPECT_EQ(result.severity, 2);
      EXPECT_NE(Joined(result).find(r.fragment), std::string::npos) << Joined(result).substr(0, 300);
      EXPECT_LT(Joined(result).size(), 1000u);
    }
    fs::remove_all(w / "bad");
  }
}

TEST_F(ProgramScripts, ClipToWatershedClipsPolygonsLinesAndGridsToOneOrAllWatersheds) {
  ws::Grid g;  // cell centres at x = 4, 12 and 20
  g.cellSize = 8;
  g.ncols = 3;
  g.nrows = 1;
  g.cells = {1, 2, 3};
  NewGrid(w / "elev", g);
  std::string dir = Win(w.Folder());
  struct Case {
    std::string args;
    std::function<void()> check;
  };
  std::vector<Case> cases = {
      {"act sp_ftmp_act ws WS_NAME tmp_clipws tmp_clipln tmp_clipall sp_tmp_ws 'South'",
       [&] {
         auto pat = ws::Coverage(w / "sp_ftmp_act").ReadTable("pat");
         ASSERT_EQ(pat.Records().size(), 1u);
         EXPECT_NEAR(Number(pat, 0, "AREA"), 50, 1e-9);
         EXPECT_EQ(Value(pat, 0, "TYPE"), "harvest");
       }},
      {"act all_act ws WS_NAME tmp_clipws tmp_clipln tmp_clipall sp_tmp_ws 'All'",
       [&] {
         auto pat = ws::Coverage(w / "all_act").ReadTable("pat");
         EXPECT_EQ(pat.Records().size(), 2u);  // the harvest square stays whole
         EXPECT_NEAR(Number(pat, 1, "AREA"), 100, 1e-9);
       }},
      {"roads tmp_str ws WS_NAME tmp_clipws tmp_clipln tmp_clipall sp_tmp_ws 'North'",
       [&] { EXPECT_NEAR(Number(ws::Coverage(w / "tmp_str").ReadTable("aat"), 0, "LENGTH"), 15, 1e-9); }},
      {"elev tmp_el ws WS_NAME tmp_clipws tmp_clipln tmp_clipall sp_tmp_ws 'North'",
       [&] {
         auto clipped = ws::Grid::Read(w / "tmp_el");
         EXPECT_EQ(clipped.cells, (std::vector<std::optional<double>>{1, 2}));
       }},
      // A second run replaces the output, a grid as well as a coverage.
      {"elev tmp_el ws WS_NAME tmp_clipws tmp_clipln tmp_clipall sp_tmp_ws 'South'",
       [&] { EXPECT_EQ(ws::Grid::Read(w / "tmp_el").cells, (std::vector<std::optional<double>>{3})); }},
      {"act sp_ftmp_act ws WS_NAME tmp_clipws tmp_clipln tmp_clipall sp_tmp_ws 'North'",
       [&] { EXPECT_EQ(Value(ws::Coverage(w / "sp_ftmp_act").ReadTable("pat"), 0, "TYPE"), "fire"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    auto r = Run(Script("clip_to_watershed") + " " + dir + " " + c.args);
    EXPECT_EQ(r.severity, 0) << Joined(r);
    c.check();
    EXPECT_FALSE(fs::exists(w / "tmp_clipws"));
  }
  auto r = Run(Script("clip_to_watershed") + " " + dir + " missing out ws WS_NAME tmp_clipws tmp_clipln tmp_clipall sp_tmp_ws 'North'");
  EXPECT_EQ(r.severity, 2);
  EXPECT_NE(Joined(r).find("missing is no polygon or line coverage and no grid"), std::string::npos) << Joined(r);
}

// A watershed name with blanks stays one quoted value from the script's
// arguments to its selection.
TEST_F(ProgramScripts, ClipToWatershedTakesANameWithBlanks) {
  ASSERT_EQ(Run("tables; sel ws.pat; reselect WS_NAME = 'South'; calc WS_NAME = 'S Fork'; q").severity, 0);
  std::string dir = Win(w.Folder());
  auto r = Run(Script("clip_to_watershed") + " " + dir + " act south_act ws WS_NAME tmp_clipws tmp_clipln tmp_clipall sp_tmp_ws 'S Fork'");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  auto pat = ws::Coverage(w / "south_act").ReadTable("pat");
  ASSERT_EQ(pat.Records().size(), 1u);
  EXPECT_EQ(Value(pat, 0, "TYPE"), "harvest");
  EXPECT_NEAR(Number(pat, 0, "AREA"), 50, 1e-9);
  r = Run(Script("clip_to_watershed") + " " + dir + " act all_act ws WS_NAME tmp_clipws tmp_clipln tmp_clipall sp_tmp_ws 'All'");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  EXPECT_EQ(ws::Coverage(w / "all_act").ReadTable("pat").Records().size(), 2u);
  EXPECT_FALSE(fs::exists(w / "tmp_clipws"));
}

// The clip leaves the chosen watersheds behind as sp_tmp_ws, the layer that
// the hillslope run and the delivery step name; a later clip that takes
// sp_tmp_ws itself as the watershed layer keeps it. The fixture's "South"
// is the box 15..30 x 0..10: 150 square units.
TEST_F(ProgramScripts, ClipToWatershedLeavesTheChosenWatershedsAsSpTmpWs) {
  ASSERT_EQ(Run("build ws poly").severity, 0);  // the fixture's areas
  std::string dir = Win(w.Folder());
  auto areas = [&] {
    auto pat = ws::Coverage(w / "sp_tmp_ws").ReadTable("pat");
    std::vector<std::pair<std::string, double>> found;
    for (std::size_t r = 0; r < pat.Records().size(); ++r) {
      if (Number(pat, r, "AREA") > 0) found.emplace_back(Value(pat, r, "WS_NAME"), Number(pat, r, "AREA"));
    }
    return found;
  };
  auto r = Run(Script("clip_to_watershed") + " " + dir + " act south_act ws WS_NAME tmp_clipws tmp_clipln tmp_clipall sp_tmp_ws 'South'");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  EXPECT_EQ(areas(), (std::vector<std::pair<std::string, double>>{{"South", 150}}));
  r = Run(Script("clip_to_watershed") + " " + dir + " act all_act ws WS_NAME tmp_clipws tmp_clipln tmp_clipall sp_tmp_ws 'All'");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  EXPECT_EQ(areas(), (std::vector<std::pair<std::string, double>>{{"North", 150}, {"South", 150}}));
  r = Run(Script("clip_to_watershed") + " " + dir + " roads north_roads sp_tmp_ws WS_NAME tmp_clipws tmp_clipln tmp_clipall sp_tmp_ws 'North'");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  EXPECT_EQ(areas(), (std::vector<std::pair<std::string, double>>{{"North", 150}}));
  EXPECT_NEAR(Number(ws::Coverage(w / "north_roads").ReadTable("aat"), 0, "LENGTH"), 15, 1e-9);
  EXPECT_FALSE(fs::exists(w / "tmp_clipws"));
  // The two work coverages go by the names given: a coverage of another
  // under the usual name (a person's tmp_clipws, sp_tmp_ws) is left as it is.
  ASSERT_EQ(Run("copy ws tmp_clipws").severity, 0);
  auto bytes = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::string persons = bytes(w / "tmp_clipws" / "pat.tdf");
  r = Run(Script("clip_to_watershed") + " " + dir + " act south_act ws WS_NAME clip_1 clipln_1 clipall_1 kept_1 'South'");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  EXPECT_EQ(areas(), (std::vector<std::pair<std::string, double>>{{"North", 150}}));
  EXPECT_TRUE(ws::Coverage::IsCoverage(w / "kept_1"));
  EXPECT_FALSE(fs::exists(w / "clip_1"));
  EXPECT_EQ(bytes(w / "tmp_clipws" / "pat.tdf"), persons);
}

// A stream on the divide two watersheds share is counted in one of them:
// in the one whose polygon comes first in the watershed coverage, in a clip
// to one watershed as in the clip to all, so the clips of each watershed
// add up to the clip of all. The pieces keep the items and user-IDs a clip
// gives them, numbered from 1. The fixture's North is 0..15 x 0..10, South
// 15..30 x 0..10.
TEST_F(ProgramScripts, ClipToWatershedCountsAStreamOnADivideOnce) {
  // Arc 1 lies on the divide x = 15, from y = 2 to 8: 6 long. Arc 2 crosses
  // it along y = 5 from x = 5 to 25: 10 on either side. Their user-IDs are
  // 10 and 20; the layer's own AREA item stays the layer's.
  MakeLineCover(w / "streams", {{{15, 2}, {15, 8}}, {{5, 5}, {25, 5}}},
                {{ws::Item{"NAME", 8, 8, 'C', 0}, {"divide", "across"}}, {ws::Item{"AREA", 4, 12, 'F', 3}, {"1.5", "2.5"}}});
  ASSERT_EQ(Run("tables; sel streams.aat; calc streams-ID = streams# * 10; q").severity, 0);
  // The same watersheds with South first.
  MakePolygonCover(w / "ws2", {{Box(15, 0, 30, 10)}, {Box(0, 0, 15, 10)}},
                   {{ws::Item{"WS_NAME", 8, 8, 'C', 0}, {"South", "North"}}});
  // Each piece as "NAME user-ID LENGTH AREA".
  const std::string divide = "divide 10 6 1.5", west = "across 20 10 2.5", east = west, across = "across 20 20 2.5";
  struct Case {
    std::string cover, watershed;
    std::vector<std::string> pieces;
  };
  const std::vector<Case> cases = {
      {"ws", "North", {divide, west}}, {"ws", "South", {east}},          {"ws", "All", {divide, across}},
      {"ws2", "North", {west}},        {"ws2", "South", {divide, east}}, {"ws2", "All", {divide, across}},
  };
  const std::vector<std::string> items = {"FNODE#", "TNODE#", "LPOLY#", "RPOLY#", "LENGTH", "OUT#", "OUT-ID", "NAME", "AREA"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cover + " " + c.watershed);
    auto r = Run(Script("clip_to_watershed") + " " + Win(w.Folder()) + " streams out " + c.cover + " WS_NAME tmp_clipws tmp_clipln tmp_clipall sp_tmp_ws '" + c.watershed + "'");
    ASSERT_EQ(r.severity, 0) << Joined(r);
    auto aat = ws::Coverage(w / "out").ReadTable("aat");
    std::vector<std::string> names;
    for (const auto& item : aat.Items()) names.push_back(item.name);
    EXPECT_EQ(names, items);
    std::vector<std::string> pieces;
    for (size_t k = 0; k < aat.Records().size(); ++k) {
      std::string name = Value(aat, k, "NAME");
      name.erase(name.find_last_not_of(' ') + 1);
      std::ostringstream piece;
      piece << name << " "
            << Number(aat, k, "OUT-ID") << " " << std::round(Number(aat, k, "LENGTH") * 1e6) / 1e6 << " "
            << Number(aat, k, "AREA");
      pieces.push_back(piece.str());
      // Numbered from 1 as the arcs are, as the stream division reads them.
      EXPECT_EQ(Number(aat, k, "OUT#"), static_cast<double>(k + 1));
    }
    std::vector<int> arcs;
    for (const auto& arc : ws::Coverage(w / "out").ReadArcs()) arcs.push_back(arc.id);
    EXPECT_EQ(arcs.size(), c.pieces.size());
    for (size_t k = 0; k < arcs.size(); ++k) EXPECT_EQ(arcs[k], static_cast<int>(k + 1));
    EXPECT_EQ(pieces, c.pieces);
    for (const char* work : {"tmp_clipws", "tmp_clipln", "tmp_clipall"}) EXPECT_FALSE(fs::exists(w / work)) << work;
  }
}

// A watershed no stream reaches gets an empty stream layer; a layer, output
// or watershed coverage named like a work coverage of the clip, and a layer
// holding the clip's key item, are refused before anything is deleted.
TEST_F(ProgramScripts, ClipToWatershedOfLinesWithoutPiecesOrOnItsWorkNames) {
  MakeLineCover(w / "brook", {{{2, 2}, {8, 2}}});
  const std::string dir = Win(w.Folder());
  auto r = Run(Script("clip_to_watershed") + " " + dir + " brook out ws WS_NAME tmp_clipws tmp_clipln tmp_clipall sp_tmp_ws 'South'");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  EXPECT_EQ(ws::Coverage(w / "out").ReadTable("aat").Records().size(), 0u);
  MakeLineCover(w / "keyed", {{{2, 2}, {8, 2}}}, {{ws::Item{"CLIP_KEY", 4, 8, 'B', 0}, {"7"}}});
  MakeLineCover(w / "tmp_clipall", {{{2, 2}, {8, 2}}});
  MakePolygonCover(w / "Tmp_ClipLn", {{Box(0, 0, 15, 10)}}, {{ws::Item{"WS_NAME", 8, 8, 'C', 0}, {"North"}}});
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"tmp_clipall out ws", "tmp_clipall is a work coverage"},
      {"brook TMP_CLIPWS ws", "tmp_clipws is a work coverage"},
      {"brook out Tmp_ClipLn", "tmp_clipln is a work coverage"},
      {"keyed out ws", "keyed holds the item clip_key, which the clip to one watershed makes"},
  };
  for (const auto& [args, message] : refused) {
    SCOPED_TRACE(args);
    r = Run(Script("clip_to_watershed") + " " + dir + " " + args + " WS_NAME tmp_clipws tmp_clipln tmp_clipall sp_tmp_ws 'North'");
    EXPECT_EQ(r.severity, 2);
    EXPECT_NE(Joined(r).find(message), std::string::npos) << Joined(r);
    EXPECT_EQ(ws::Coverage(w / "tmp_clipall").ReadArcs().size(), 1u);
    EXPECT_EQ(ws::Coverage(w / "Tmp_ClipLn").ReadPolygons().size(), 1u);
  }
}

// A grid cell whose centre lies on the divide two watersheds share is kept
// in the clip of each: the clip keeps every cell whose centre lies in the
// watershed, its boundary included. Cells of 10 from x = 0: centres at 5,
// 15 and 25, the middle one on the divide x = 15.
TEST_F(ProgramScripts, ClipToWatershedKeepsAGridCellCentredOnADivideInBoth) {
  ws::Grid g;
  g.cellSize = 10;
  g.ncols = 3;
  g.nrows = 1;
  g.cells = {1, 2, 3};
  NewGrid(w / "elev", g);
  const std::vector<std::pair<std::string, std::vector<std::optional<double>>>> cases = {
      {"North", {1, 2}}, {"South", {2, 3}}, {"All", {1, 2, 3}}};
  for (const auto& [watershed, cells] : cases) {
    SCOPED_TRACE(watershed);
    auto r = Run(Script("clip_to_watershed") + " " + Win(w.Folder()) + " elev out_el ws WS_NAME tmp_clipws tmp_clipln tmp_clipall sp_tmp_ws '" + watershed + "'");
    ASSERT_EQ(r.severity, 0) << Joined(r);
    EXPECT_EQ(ws::Grid::Read(w / "out_el").cells, cells);
  }
}

TEST_F(ProgramScripts, WatershedClipOfTheActivitiesCarriesTheWatershedArea) {
  ASSERT_EQ(Run("build ws poly").severity, 0);  // the fixture's areas
  // The command sequence of the activity clip with one watershed chosen.
  engine.PushString("reselect WS_NAME = 'South'; ;");
  engine.PushString("n; n; ");
  ASSERT_EQ(Run("reselect ws tmp_WS").severity, 0);
  engine.PushString("select tmp_WS.pat");
  engine.PushString("additem tmp_WS.pat area_WS 4 12 f 3");
  engine.PushString("calc area_WS = area; q");
  ASSERT_EQ(Run("tables").severity, 0);
  auto r = Run("Intersect act tmp_WS tmp_ACT poly # join");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  auto pat = ws::Coverage(w / "tmp_ACT").ReadTable("pat");
  ASSERT_EQ(pat.Records().size(), 1u);
  EXPECT_EQ(Value(pat, 0, "TYPE"), "harvest");
  EXPECT_EQ(Value(pat, 0, "WS_NAME"), "South");
  EXPECT_NEAR(Number(pat, 0, "AREA"), 50, 1e-9);
  EXPECT_NEAR(Number(pat, 0, "AREA_WS"), 150, 1e-9);
}

TEST_F(ProgramScripts, ReselectKeepsPolygonOneAsAPolygonAndTheOutsideAsZero) {
  // Boundary arcs of the two watersheds: North (polygon 1) left, South (2) right.
  ws::Coverage(w / "ws").WriteArcs(InPlace(w / "ws"), {{1, 1, 2, 0, 1, 35, {{15, 0}, {0, 0}, {0, 10}, {15, 10}}},
                                    {2, 2, 1, 2, 1, 10, {{15, 10}, {15, 0}}},
                                    {3, 1, 2, 0, 2, 35, {{15, 0}, {30, 0}, {30, 10}, {15, 10}}}});
  struct Case {
    std::string name;
    int polygon;                 // the one polygon left
    std::vector<int> arcs;       // the arcs that bound it
    std::vector<double> areas;   // of the intersect with the activities
  };
  const std::vector<Case> cases = {{"North", 1, {1, 2}, {100, 50}}, {"South", 2, {2, 3}, {50}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out = "tmp_" + c.name;
    engine.PushString("reselect WS_NAME = '" + c.name + "'; ;");
    engine.PushString("n; n; ");
    ASSERT_EQ(Run("reselect ws " + out + " poly").severity, 0);
    ws::Coverage cov(w / out);
    auto polygons = cov.ReadPolygons();
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].id, c.polygon);
    std::vector<int> arcs;
    for (const auto& a : cov.ReadArcs()) {
      arcs.push_back(a.id);
      for (int side : {a.leftPolygon, a.rightPolygon}) EXPECT_TRUE(side == c.polygon || side == 0) << a.id;
    }
    EXPECT_EQ(arcs, c.arcs);
    ASSERT_EQ(Run("&describe " + out).severity, 0);
    EXPECT_EQ(engine.Variable("DSC$POLYGONS"), "1");
    auto r = Run("Intersect act " + out + " " + out + "_act poly # join");
    ASSERT_EQ(r.severity, 0) << Joined(r);
    auto pat = ws::Coverage(w / (out + "_act")).ReadTable("pat");
    ASSERT_EQ(pat.Records().size(), c.areas.size());
    for (size_t k = 0; k < c.areas.size(); ++k) {
      EXPECT_NEAR(Number(pat, k, "AREA"), c.areas[k], 1e-9) << k;
      EXPECT_EQ(Value(pat, k, "WS_NAME"), c.name);
    }
  }
}

// A polygon reselect's arc table holds a record for each arc left and no
// other, each with the polygons on its sides as the arcs give them.
TEST_F(VmacGeometry, ReselectOfPolygonsKeepsTheArcTableWithItsArcs) {
  // North (polygon 1) and South (2); arc 2 between them, arcs 1 and 3 outside.
  ws::Coverage cov(w / "ws");
  cov.WriteArcs(InPlace(cov), {{1, 1, 2, 0, 1, 35, {{15, 0}, {0, 0}, {0, 10}, {15, 10}}},
                 {2, 2, 1, 2, 1, 10, {{15, 10}, {15, 0}}},
                 {3, 1, 2, 0, 2, 35, {{15, 0}, {30, 0}, {30, 10}, {15, 10}}}});
  auto aat = platform::geometry::NewArcTable("ws");
  aat.AddItem(ws::Item{"KIND", 4, 5, 'B', 0});
  const std::vector<std::vector<std::string>> rows = {{"1", "2", "0", "1", "35", "1", "1", "7"},
                                                      {"2", "1", "2", "1", "10", "2", "2", "8"},
                                                      {"1", "2", "0", "2", "35", "3", "3", "9"}};
  for (const auto& row : rows) {
    size_t r = aat.AddRecord();
    for (size_t i = 0; i < row.size(); ++i) aat.SetValue(r, i, row[i]);
  }
  cov.WriteTable(InPlace(cov), "aat", aat);
  struct Case {
    std::string name;
    // ARCS#, LPOLY#, RPOLY#, KIND of each record of the output's arc table
    std::vector<std::vector<double>> records;
  };
  const std::vector<Case> cases = {{"North", {{1, 0, 1, 7}, {2, 0, 1, 8}}}, {"South", {{2, 2, 0, 8}, {3, 0, 2, 9}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = "lres_" + c.name;
    Push({"reselect WS_NAME = '" + c.name + "'; ;", "n; n; "});
    auto r = Run("reselect ws " + out + " poly");
    ASSERT_EQ(r.severity, 0) << Joined(r);
    ws::Coverage res(w / out);
    auto table = res.ReadTable("aat");
    std::vector<std::vector<double>> found;
    for (size_t k = 0; k < table.Records().size(); ++k)
      found.push_back({Number(table, k, out + "#"), Number(table, k, "LPOLY#"), Number(table, k, "RPOLY#"), Number(table, k, "KIND")});
    EXPECT_EQ(found, c.records);
    std::vector<std::vector<double>> arcs;
    for (const auto& a : res.ReadArcs()) arcs.push_back({double(a.id), double(a.leftPolygon), double(a.rightPolygon)});
    ASSERT_EQ(arcs.size(), found.size());
    for (size_t k = 0; k < arcs.size(); ++k) EXPECT_EQ(arcs[k], std::vector<double>(found[k].begin(), found[k].begin() + 3)) << k;
  }
}

// A failed line drops its rest, the "listoutput screen" in it too: the
// listings go back to the messages rather than into the file.
TEST_F(VmacGeometry, AFailedLineSendsListingsBackToTheMessages) {
  ws::Table t1({{"A", 4, 5, 'B', 0, 0}});
  t1.SetRecords({{"1"}, {"2"}});
  varnell::testing::WriteTable(ws::Workspace(w.Folder()), "t1", t1);
  struct Case {
    std::vector<std::string> lines;  // the last one fails
    std::string file, text;          // the listing file and what it holds after
  };
  const Case cases[] = {
      // A statement of the manager fails.
      {{"listoutput lo3.txt init; listoutput note a; items nosuch; listoutput screen"}, "lo3.txt", "a\r\n"},
      {{"tables; listoutput lo4.txt init; listoutput note b; items nosuch; listoutput screen; q"}, "lo4.txt", "b\r\n"},
      // A command fails as a whole.
      {{"listoutput lo5.txt init", "copyinfo nosuch t2; listoutput screen"}, "lo5.txt", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.back());
    for (size_t k = 0; k + 1 < c.lines.size(); ++k) ASSERT_EQ(Run(c.lines[k]).severity, 0);
    EXPECT_EQ(Run(c.lines.back()).severity, 2);
    auto r = Run("list t1");
    EXPECT_EQ(r.severity, 0) << Joined(r);
    EXPECT_NE(Joined(r).find("     2      2"), std::string::npos) << Joined(r);
    EXPECT_EQ(platform::files::ReadWholeFile(w / c.file), c.text);
  }
}

// A message says what is wrong with the name the user gave: a link that
// leads nowhere, a folder taken for a file, a coverage taken for a text file.
TEST_F(VmacGeometry, MessagesSayWhatTheNameIs) {
  fs::create_symlink(w / "nowhere", w / "lnkdangle");
  ws::Table t1({{"A", 4, 5, 'B', 0, 0}});
  t1.SetRecords({{"1"}});
  varnell::testing::WriteTable(ws::Workspace(w.Folder()), "t1", t1);
  PutText(w / "one.txt", "1\r\n0 0\r\n1 1\r\nEND\r\nEND\r\n");
  struct Case {
    std::string line;
    std::vector<std::string> fragments;  // of the message
  };
  const std::vector<std::string> dangling = {"lnkdangle is a link to ", "nowhere, which does not exist"};
  const Case cases[] = {
      {"copy roads lnkdangle", dangling},
      {"generate lnkdangle; input " + Win(w / "one.txt") + "; lines; q", dangling},
      {"buffer roads lnkdangle # # 10 # line round full", dangling},
      {"&sys copy roads rv", {"&sys copy: roads is a folder, not a file"}},
      {"&sys del roads", {"&sys del: roads is a folder, not a file"}},
      {"tables; sel t1; unload roads; q", {"Cannot write roads: it is a folder (coverage roads)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = Run(c.line);
    EXPECT_EQ(r.severity, 2);
    for (const auto& fragment : c.fragments) EXPECT_NE(Joined(r).find(fragment), std::string::npos) << Joined(r);
  }
  EXPECT_TRUE(fs::is_symlink(w / "lnkdangle"));
  EXPECT_FALSE(fs::exists(w / "rv"));
  EXPECT_TRUE(ws::Coverage::IsCoverage(w / "roads"));
}

TEST_F(ProgramScripts, GradientGivesEachArcItsSlope) {
  ws::Grid g;
  g.cellSize = 10;
  g.ncols = 3;
  g.nrows = 1;
  g.isInteger = false;
  g.cells = {100, 105, std::nullopt};
  NewGrid(w / "dem", g);
  MakeLineCover(w / "rds", {{{5, 5}, {15, 5}}, {{15, 5}, {5, 5}}, {{5, 5}, {25, 5}}});
  auto r = Run(Script("gradient") + " " + Win(w.Folder()) + " rds dem");
  EXPECT_EQ(r.severity, 0) << Joined(r);
  auto aat = ws::Coverage(w / "rds").ReadTable("aat");
  EXPECT_NEAR(Number(aat, 0, "GRADIENT"), 0.5, 1e-9);
  EXPECT_NEAR(Number(aat, 1, "GRADIENT"), 0.5, 1e-9);
  EXPECT_EQ(Number(aat, 2, "GRADIENT"), -999);
}
#endif

}  // namespace
}  // namespace geotest
