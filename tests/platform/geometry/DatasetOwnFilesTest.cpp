// A dataset is its own files, by the one description of each kind's files
// (FilesOfDataset): a command that copies a dataset takes those and nothing
// else its folder holds (a refused journal, another process's new file, a
// stray file or folder), and the table commands refuse the files that make a
// dataset what it is (a coverage's tics, extent and projection, a grid's
// cells and projection) as tables to delete, change or make, naming the
// dataset, for every kind alike.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <map>
#include <set>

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

}  // namespace
}  // namespace geotest::ownfiles
