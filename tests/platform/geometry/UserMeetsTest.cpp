// What a user meets: kill takes every dataset kind [exists] knows, an output
// is judged before its input is read, [open] says 100 for a file it cannot
// open, a failed &describe leaves no variable of it, and the messages say
// what happened.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "CoverageFixtures.h"
#include "NewDatasets.h"
#include "TestTables.h"
#include "VmacWorkspaceFixture.h"

namespace geotest {
namespace user_meets {

using platform::interp::CommandResult;
using varnell::testing::Joined;
using varnell::testing::Win;

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

class UserMeets : public varnell::testing::VmacWorkspaceTest {
 protected:
  void SetUp() override {
    VmacWorkspaceTest::SetUp();
    if (HasFatalFailure()) return;
    MakeLineCover(w / "ln", {{{0, 0}, {10, 0}}});
    varnell::testing::NewOneCellGrid(w / "elev");
    varnell::testing::NewThreeNodeTin(w / "surf");
    fs::create_directory(w / "stk");
    WriteText(w / "stk" / "stk.tdf", "elev\nelev\n");
    WriteText(w / "photo.img", "IMAGE 2 1 1\n1 2\n");
    ws::Table t;
    t.AddItem(ws::Item{"ID", 4, 5, 'B', 0});
    t.SetRecords({{"1"}, {"2"}});
    varnell::testing::WriteTable(ws::Workspace(w.Folder()), "t", t);
    varnell::testing::WriteTable(ws::Workspace(w.Folder()), "t2", t);
    WriteText(w / "info" / "dmg.tdf", "INFO 1\nITEMS 1\nID 4 5 B 0\nRECORDS 3\n1\n");
  }
};

// kill deletes a dataset of every kind [exists] knows, each with all of its
// files, and &describe describes a stack.
TEST_F(UserMeets, KillTakesEveryKindExistsKnows) {
  ASSERT_EQ(Run("&describe stk").severity, 0);
  EXPECT_EQ(Var("DSC$TYPE"), "STACK");
  EXPECT_EQ(Var("STK$NBANDS"), "2");
  const struct {
    const char* name;
    const char* option;
    const char* file;
  } kinds[] = {{"ln", "-cover", "ln"}, {"elev", "-grid", "elev"}, {"surf", "-tin", "surf"},
               {"stk", "-stack", "stk"}, {"photo.img", "-image", "photo.img"}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.name);
    ASSERT_EQ(Run(std::string("&sv e = [exists ") + k.name + " " + k.option + "]").severity, 0);
    EXPECT_EQ(Var("e"), ".TRUE.");
    CommandResult r = Run(std::string("kill ") + k.name);
    EXPECT_EQ(r.severity, 0) << Joined(r);
    ASSERT_EQ(Run(std::string("&sv e = [exists ") + k.name + " " + k.option + "]").severity, 0);
    EXPECT_EQ(Var("e"), ".FALSE.");
    EXPECT_FALSE(fs::exists(w / k.file));
  }
  CommandResult r = Run("kill note");
  EXPECT_EQ(r.severity, 2);
  EXPECT_NE(Joined(r).find("Coverage, grid, TIN, stack or image note does not exist"), std::string::npos) << Joined(r);
  // An INFO table is no dataset kill takes.
  EXPECT_EQ(Run("kill t").severity, 2);
  EXPECT_TRUE(ws::Workspace(w.Folder()).HasInfoTable("t"));
}

// The output is judged before the input is read: an output that exists, or
// a name no table may have, is what the user hears of, where the input
// cannot be read (dmg says RECORDS 3 and holds one) or has no projection.
TEST_F(UserMeets, TheOutputIsJudgedBeforeTheInputIsRead) {
  const struct {
    std::string line;
    std::vector<std::string> input;
    std::string message;
  } cases[] = {
      {"copyinfo dmg t", {}, "Table t already exists"},
      {"copyinfo dmg 'a b'", {}, "Invalid table name 'a b'"},
      {"additem dmg t NEW 4 5 B", {}, "Table t already exists"},
      {"additem dmg 'a b' NEW 4 5 B", {}, "Invalid table name 'a b'"},
      {"dropitem dmg t ID", {}, "Table t already exists"},
      {"joinitem dmg t2 t ID", {}, "Table t already exists"},
      {"joinitem dmg t2 'a b' ID", {}, "Invalid table name 'a b'"},
      {"pullitems dmg 'a b' ID", {}, "Invalid table name 'a b'"},
      {"statistics dmg 'a b'", {"sum ID", "end", "n", "n"}, "Invalid table name 'a b'"},
      {"tables; copy dmg t; q", {}, "Table t already exists"},
      {"tables; copy dmg a$b; q", {}, "Invalid table name 'a$b'"},
      {"project grid elev ln", {"OUTPUT", "PROJECTION UTM", "ZONE 10", "DATUM WGS84", "UNITS FEET", "PARAMETERS", "END"},
       "ln already exists"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    CommandResult r = WithInput(c.input, c.line);
    EXPECT_EQ(r.severity, 2);
    EXPECT_NE(Joined(r).find(c.message), std::string::npos) << Joined(r);
    EXPECT_EQ(Joined(r).find("cannot be read"), std::string::npos) << Joined(r);
    EXPECT_EQ(Joined(r).find("projection file"), std::string::npos) << Joined(r);
  }
  // In place, and with an output that may be made, the input is read and
  // its fault told.
  CommandResult r = Run("additem dmg dmg NEW 4 5 B");
  EXPECT_NE(Joined(r).find("dmg"), std::string::npos) << Joined(r);
  EXPECT_EQ(r.severity, 2);
  EXPECT_FALSE(ws::Workspace(w.Folder()).HasInfoTable("copy1"));
  EXPECT_EQ(Run("copyinfo dmg copy1").severity, 2);
  EXPECT_FALSE(ws::Workspace(w.Folder()).HasInfoTable("copy1"));
}

// [open] gives status 100 for a file it cannot open to write: a read-only
// file, a new file in a read-only folder; a dataset's file stays refused.
TEST_F(UserMeets, OpenSaysOneHundredForAFileItCannotOpen) {
  WriteText(w / "ro.txt", "kept\n");
  fs::permissions(w / "ro.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::create_directory(w / "locked");
  const struct {
    std::string line;
    int severity;
    std::string status;
  } cases[] = {
      {"&sv u = [open ro.txt st -append]", 0, "100"},
      {"&sv u = [open ro.txt st -write]", 0, "100"},
      {"&sv u = [open locked\\new.txt st -write]", 0, "100"},
      {"&sv u = [open nothere.txt st -read]", 0, "100"},
      {"&sv u = [open fine.txt st -write]", 0, "0"},
      {"&sv u = [open ln\\lab.txt st -write]", 2, "?"},
  };
  fs::permissions(w / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    engine.DeleteVariable("st");
    CommandResult r = Run(c.line);
    EXPECT_EQ(r.severity, c.severity) << Joined(r);
    EXPECT_EQ(Var("st"), c.status);
  }
  fs::permissions(w / "locked", fs::perms::owner_all);
  EXPECT_FALSE(fs::exists(w / "locked" / "new.txt"));
  std::ifstream kept(w / "ro.txt");
  std::string line;
  std::getline(kept, line);
  EXPECT_EQ(line, "kept");
}

// A describe that fails part way (arc.geo damaged after the boundary was
// read) leaves none of its variables, nor those of the describe before it.
TEST_F(UserMeets, AFailedDescribeLeavesNoVariable) {
  ASSERT_EQ(Run("&describe elev").severity, 0);
  ASSERT_EQ(Var("DSC$TYPE"), "GRID");
  WriteText(w / "ln" / "arc.geo", "ARCS 1\nARC 1 1 2 0 0 10 2\n0 0\n");
  CommandResult r = Run("&describe ln");
  EXPECT_EQ(r.severity, 2) << Joined(r);
  for (const char* name : {"DSC$TYPE", "DSC$XMIN", "DSC$XMAX", "DSC$YMAX", "GRD$NCOLS", "DSC$PAT_BYTES"}) {
    EXPECT_EQ(Var(name), "?") << name;
  }
}

// The messages say what happened, in the engine's own terms.
TEST_F(UserMeets, TheMessagesSayWhatHappened) {
  CommandResult r = Run("&sv x = [calc -8 ** (1 / 3)]");
  EXPECT_EQ(r.severity, 2);
  EXPECT_NE(Joined(r).find("-8 ** 0.333333333333333 has no real value: a negative number to a power that is no whole "
                           "number"),
            std::string::npos)
      << Joined(r);
  ASSERT_EQ(Run("&sv x = [calc 2 ** 10]").severity, 0);
  EXPECT_EQ(Var("x"), "1024");
  ASSERT_EQ(Run("&sv x = [calc -8 ** 2]").severity, 0);
  EXPECT_EQ(Var("x"), "64");
  // A number as it is written: 15 significant digits, as every number the
  // engine writes.
  for (const auto& [given, written] : std::vector<std::pair<std::string, std::string>>{
           {"1.23456789012345678", "1.23456789012346"}, {"1e3", "1000"}, {"007", "7"}, {"abc", "abc"}}) {
    SCOPED_TRACE(given);
    ASSERT_EQ(Run("&sv x = [calc " + given + "]").severity, 0);
    EXPECT_EQ(Var("x"), written);
  }
  // A line [read] gives with a control character: the function and the
  // place in its line are named, not a place in the statement.
  WriteText(w / "ctl.txt", std::string("abcdefg\x01h\n", 10));
  r = Run("&sv u = [open ctl.txt st -read]; &sv line = [read %u% st]");
  EXPECT_EQ(r.severity, 2);
  EXPECT_NE(Joined(r).find("[read] gave a text holding a control character (code 1 at its position 8), which a "
                           "statement cannot hold"),
            std::string::npos)
      << Joined(r);
}

}  // namespace user_meets
}  // namespace geotest
