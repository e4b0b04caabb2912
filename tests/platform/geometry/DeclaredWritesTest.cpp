// Every command the engine registers, whatever registered it, declares what
// it writes (VmacEngine::Writes): the operands it makes, writes, changes or
// deletes, each a coverage, a grid, a dataset of any kind, an INFO table, a
// text file or a workspace. Each command that writes is run here with each
// operand it declares put on every kind of thing a workspace holds (nothing,
// a coverage, a grid, a TIN, a stack, an image, an INFO table, a coverage's
// table, a text file, each in other letters too, a place inside each kind of
// dataset and the info folder), held by another process and read-only; what
// it must do there is taken from its declaration and from the workspace's
// own description of each kind's files (FilesOfDataset): a new one is made
// only where nothing is, as its kind and with its kind's files alone; one is
// changed or deleted only when it is of the kind declared, and deleted
// whole; every door the command opens is at an operand it declares; every
// other byte of the workspace stays.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CoverageFixtures.h"
#include "FolderSnapshot.h"
#include "HeldElsewhere.h"
#include "NewDatasets.h"
#include "TempFolder.h"
#include "TestTables.h"
#include "VmacWorkspaceFixture.h"
#include "platform/interp/Engine.h"
#include "platform/interp/VmacEngine.h"
#include "platform/rt/Text.h"
#include "platform/workspace/DatasetUpdate.h"
#include "platform/workspace/DoorLog.h"
#include "vmacnames/VmacNames.h"

namespace geotest::declared {
namespace {

using platform::interp::CommandResult;
using platform::interp::VmacEngine;
using platform::interp::WrittenOperand;
using Act = WrittenOperand::Act;
using What = WrittenOperand::What;
using varnell::testing::FolderSnapshotWithModes;
using varnell::testing::Joined;

constexpr auto kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// What a name reaches in the workspace below.
enum class Thing { Nothing, Coverage, Grid, Tin, Stack, Image, Table, TextFile, Inside };

struct Place {
  std::string name;  // as the user gives it
  Thing thing;
  std::string inside = {};  // of a place inside a dataset: the refusal
};

// Where a new dataset, workspace or text file may be put, and what is there.
const std::vector<Place> kDatasetPlaces = {
    {"nw", Thing::Nothing},
    {"ln", Thing::Coverage},
    {"elev", Thing::Grid},
    {"surf", Thing::Tin},
    {"stk1", Thing::Stack},
    {"photo.img", Thing::Image},
    {"note.txt", Thing::TextFile},
    // The same in other letters: a name is one whatever its case.
    {"LN", Thing::Coverage},
    {"Surf", Thing::Tin},
    {"NOTE.TXT", Thing::TextFile},
    {"ln\\nw", Thing::Inside, "it would lie in coverage ln"},
    {"elev\\nw", Thing::Inside, "it would lie in grid elev"},
    {"surf\\nw", Thing::Inside, "it would lie in TIN surf"},
    {"stk1\\nw", Thing::Inside, "it would lie in stack stk1"},
    {"info\\nw", Thing::Inside, "it would lie in the info folder"},
};
// Where an INFO table may be put: an INFO table's name reaches no dataset.
const std::vector<Place> kTablePlaces = {
    {"nw", Thing::Nothing},
    {"t", Thing::Table},
    {"ln.xcode", Thing::Table},
    {"T", Thing::Table},
    {"LN.XCode", Thing::Table},
    {"ln\\nw", Thing::Inside, "it would lie in coverage ln"},
    {"surf\\nw", Thing::Inside, "it would lie in TIN surf"},
    {"elev\\nw", Thing::Inside, "it would lie in grid elev"},
};

// The entries (relative to the workspace) that a dataset, file or table of
// that name owns: its folder or file and what lies below, and a dataset's
// stand-alone tables; a table its file.
bool Owns(const std::string& name, What what, const std::string& entry) {
  const std::string lower = platform::rt::LCase(name);
  if (what == What::Table) {
    const auto dot = lower.find('.');
    if (dot == std::string::npos) return entry == "info/" + lower + ".tdf";
    return entry == "info/" + lower + ".tdf" || entry == lower.substr(0, dot) + "/" + lower.substr(dot + 1) + ".tdf";
  }
  return entry == lower || entry.rfind(lower + "/", 0) == 0 || entry.rfind("info/" + lower + ".", 0) == 0;
}

// The kinds a folder is, by the workspace's own tests.
std::set<std::string> KindsOf(const fs::path& folder) {
  std::set<std::string> kinds;
  if (ws::Coverage::IsCoverage(folder)) kinds.insert("coverage");
  if (ws::Grid::IsGrid(folder)) kinds.insert("grid");
  if (ws::Tin::IsTin(folder)) kinds.insert("TIN");
  if (fs::exists(folder / "stk.tdf")) kinds.insert("stack");
  if (ws::Workspace::IsWorkspace(folder)) kinds.insert("workspace");
  return kinds;
}

const char* NameOf(What what) {
  switch (what) {
    case What::Coverage: return "coverage";
    case What::Grid: return "grid";
    case What::Dataset: return "dataset";
    case What::Table: return "table";
    case What::TextFile: return "text file";
    case What::Workspace: return "workspace";
  }
  return "?";
}

bool OfKind(Thing thing, What what) {
  switch (what) {
    case What::Coverage: return thing == Thing::Coverage;
    case What::Grid: return thing == Thing::Grid;
    case What::Dataset:
      return thing == Thing::Coverage || thing == Thing::Grid || thing == Thing::Tin || thing == Thing::Stack ||
             thing == Thing::Image;
    case What::Table: return thing == Thing::Table;
    case What::TextFile: return thing == Thing::TextFile;
    case What::Workspace: return false;
  }
  return false;
}

// A command line's words before its first ";" (the rest is its dialogue).
std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line.substr(0, line.find(';')));
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The line with its argument (from 0, after the command word) given as value.
std::string WithArgument(const std::string& line, size_t argument, const std::string& value) {
  std::vector<std::string> words = Words(line);
  words.at(argument + 1) = value;
  std::string out;
  for (const auto& word : words) out += (out.empty() ? "" : " ") + word;
  const auto semicolon = line.find(';');
  return semicolon == std::string::npos ? out : out + line.substr(semicolon);
}

struct BaseLine {
  std::string line;
  std::vector<std::string> input = {};  // lines for the dialogue it opens
};

const std::vector<std::string> kToFeet = {"OUTPUT", "PROJECTION UTM", "ZONE 10", "DATUM WGS84", "UNITS FEET", "PARAMETERS", "END"};
const std::vector<std::string> kUtmToFeet = {"INPUT",  "PROJECTION UTM", "ZONE 10",     "DATUM WGS84", "UNITS METERS",
                                             "PARAMETERS", "OUTPUT",     "PROJECTION UTM", "ZONE 10", "DATUM WGS84",
                                             "UNITS FEET", "PARAMETERS", "END"};

// A line that runs each command that writes, over the workspace below, as
// it is done: a command takes inputs of its own, which no declaration
// gives. Every operand the command declares with those words is then put on
// every place above. A form whose operands differ (a new output or the
// input in place, a coverage or a grid) has a line of its own.
const std::vector<BaseLine> kBaseLines = {
    {"additem t t5 M 4 5 b"},
    {"additem t M 4 5 b"},
    {"dropitem ln.xcode x2 CODE"},
    {"dropitem ln.xcode ln.xcode CODE"},
    {"joinitem t ln.xcode j CODE"},
    {"joinitem t ln.xcode t CODE"},
    {"pullitems t t5 CODE"},
    {"statistics t t5", {"sum CODE", "end"}},
    {"copyinfo t t4"},
    {"copy ln ln2"},
    {"kill ln"},
    {"kill ln all"},
    {"killinfo t"},
    {"reselect ln ln3 line", {"reselect LN-ID = 2; ;", "n; n; "}},
    {"listoutput lo.txt init"},
    {"createworkspace inner"},
    {"clip ln pol lc line"},
    {"intersect ln pol lc line"},
    {"buffer ln lb # # 1"},
    {"dissolve pol pd #all"},
    {"append la line none", {"ln", "ln", "end"}},
    {"project cover ln lnp", kToFeet},
    {"project grid elev e3", kToFeet},
    {"project file p.txt p2.txt", kUtmToFeet},
    {"ungenerate line ln u.txt"},
    {"generate g2; input gen.txt; lines; q"},
    {"gridclip elev e2 cover pol"},
    {"generalize ln g 1"},
    {"generalize ln ln 1"},
    {"clean ln lnc"},
    {"clean ln"},
    {"transform ln placed affine"},
    {"build ln line"},
    {"renode ln"},
    {"dropfeatures ln line attributes"},
    {"arcgradient ln elev"},
    {"addxy pts point"},
    {"createlabels pol"},
    {"centroidlabels pol"},
};

// A table of n records of one item CODE (1, 2, ...).
ws::Table Codes(int n) {
  ws::Table t;
  t.AddItem({"CODE", 4, 5, 'B', 0});
  for (int k = 1; k <= n; ++k) t.SetNumber(t.AddRecord(), 0, k);
  return t;
}

// A workspace with one of each kind of thing: the line coverage "ln" (two
// arcs, in UTM zone 10, its arc table and the table xcode stand-alone in
// the info folder), "placed" of the same tics, the polygon coverage "pol",
// the point coverage "pts", the grid "elev" (its projection ln's), the TIN
// "surf", the stack "stk1", the image "photo.img", the INFO table "t", the
// text file "note.txt", and the input files of generate and project file.
class DeclaredWrites : public varnell::testing::VmacWorkspaceTest {
 protected:
  void SetUp() override {
    VmacWorkspaceTest::SetUp();
    if (HasFatalFailure()) return;
    // Every command library the programs load, as they load it.
    ASSERT_FALSE(platform::interp::LoadVmacExtensions(engine).empty());
    const std::vector<std::array<double, 3>> corners = {{1, 0, 0}, {2, 20, 0}, {3, 20, 20}, {4, 0, 20}};
    const char prj[] = "Projection UTM\nZone 10\nDatum WGS84\nUnits METERS\nParameters\n";
    MakeLineCover(w / "ln", {{{0, 0}, {10, 0}}, {{0, 5}, {10, 5}}});
    fs::rename(w / "ln" / "aat.tdf", w / "info" / "ln.aat.tdf");
    varnell::testing::WriteTable(w / "info" / "ln.xcode.tdf", Codes(3));
    varnell::testing::WriteTics(w / "ln", corners);
    WriteText(w / "ln" / "prj.tdf", prj);
    varnell::testing::NewCoverage(w / "placed");
    varnell::testing::WriteTics(w / "placed", corners);
    MakePolygonCover(w / "pol", {{Box(-1, -1, 11, 11)}});
    ws::Coverage pts = varnell::testing::NewCoverage(w / "pts");
    pts.WriteLabels(varnell::testing::InPlace(pts), {{1, {3, 4}}});
    ws::Table pat = platform::geometry::NewPolygonTable("pts");
    pat.AddRecord({"0", "0", "1", "1"});
    pts.WriteTable(varnell::testing::InPlace(pts), "pat", pat);
    varnell::testing::NewOneCellGrid(w / "elev");
    WriteText(w / "elev" / "prj.tdf", prj);
    varnell::testing::NewThreeNodeTin(w / "surf");
    fs::create_directory(w / "stk1");
    WriteText(w / "stk1" / "stk.tdf", "elev\n");
    WriteText(w / "photo.img", "IMAGE 2 1 1\n1 2\n");
    varnell::testing::WriteTable(w / "info" / "t.tdf", Codes(2));
    WriteText(w / "note.txt", "keep\n");
    WriteText(w / "gen.txt", "1\n0 0\n3 4\nEND\nEND\n");
    WriteText(w / "p.txt", "500000 4000000\n");
    fs::copy(w.Folder(), pristine_.Path(), fs::copy_options::recursive);
    platform::workspace::SetDoorLogListener([this](const platform::workspace::DoorLogEntry& e) { doors_.push_back(e); });
  }
  void TearDown() override {
    platform::workspace::SetDoorLogListener({});
    ws::SetDatasetHoldWait(120);
  }
  // The workspace as SetUp made it; the listing file closed.
  void Reset() {
    Run("listoutput screen");
    fs::permissions(w.Folder(), kWrite, fs::perm_options::add);
    for (const auto& e : fs::recursive_directory_iterator(w.Folder())) fs::permissions(e.path(), kWrite, fs::perm_options::add);
    for (const auto& e : fs::directory_iterator(w.Folder())) fs::remove_all(e.path());
    fs::copy(pristine_.Path(), w.Folder(), fs::copy_options::recursive);
    doors_.clear();
  }
  CommandResult RunLine(const BaseLine& base, const std::string& line) {
    Push(base.input);
    CommandResult r = Run(line);
    while (engine.NextInput()) {
    }
    return r;
  }

  varnell::testing::TempFolder pristine_{"declared"};
  std::vector<platform::workspace::DoorLogEntry> doors_;
};

// The operand at that argument the command declares for the line.
std::optional<WrittenOperand> OperandAt(const VmacEngine& engine, const std::string& line, size_t argument) {
  const std::vector<std::string> words = Words(line);
  const auto declared = engine.Writes(words.at(0), std::vector<std::string>(words.begin() + 1, words.end()));
  if (!declared) return std::nullopt;
  for (const auto& operand : *declared)
    if (operand.argument == argument) return operand;
  return std::nullopt;
}

// The operand `name` is what the command declares, after it was done:
// a coverage or a grid of that kind alone, with the files its kind's
// description names alone (FilesOfDataset finds no stray), each table
// where a reader finds it and read as a table; a workspace; a table read as
// one; a text file; gone whole when deleted.
void ExpectWritten(const fs::path& workspace, const WrittenOperand& operand, const std::string& name,
                   const std::map<std::string, std::string>& after) {
  const fs::path target = workspace / platform::rt::LCase(name);
  SCOPED_TRACE(std::string(NameOf(operand.what)) + " " + name);
  const bool owned = std::any_of(after.begin(), after.end(), [&](const auto& e) { return Owns(name, operand.what, e.first); });
  if (operand.act == Act::Deletes) {
    EXPECT_FALSE(owned) << "left of what was deleted";
    return;
  }
  EXPECT_TRUE(owned) << "nothing of it is there";
  switch (operand.what) {
    case What::Coverage:
    case What::Grid: {
      EXPECT_EQ(KindsOf(target), std::set<std::string>{NameOf(operand.what)});
      const ws::DatasetFiles files = ws::FilesOfDataset(target);
      EXPECT_EQ(files.strays, std::vector<fs::path>()) << "files no description of its kind names";
      for (const auto& table : files.tables) EXPECT_NO_THROW(ws::Table::Read(table.file)) << table.file;
      if (operand.what == What::Grid) EXPECT_NO_THROW(ws::Grid::Read(target));
      if (operand.what == What::Coverage) EXPECT_NO_THROW(ws::Coverage(target).ReadArcs());
      break;
    }
    case What::Workspace:
      EXPECT_EQ(KindsOf(target), std::set<std::string>{"workspace"});
      break;
    case What::TextFile:
      EXPECT_TRUE(fs::is_regular_file(target));
      break;
    case What::Table:
      for (const auto& entry : after)
        if (Owns(name, What::Table, entry.first)) EXPECT_NO_THROW(ws::Table::Read(workspace / entry.first)) << entry.first;
      break;
    case What::Dataset:
      break;
  }
}

// Every command the programs' engine registers declares what it writes,
// whatever registered it; one that writes with some words has a line here,
// and every line's command writes.
TEST_F(DeclaredWrites, EveryRegisteredCommandDeclaresWhatItWrites) {
  const std::unique_ptr<platform::interp::Engine> made = platform::interp::MakeEngine("vmac");
  const auto* programs = dynamic_cast<const VmacEngine*>(made.get());
  ASSERT_NE(programs, nullptr);
  std::set<std::string> lined;
  for (const auto& base : kBaseLines) {
    const std::vector<std::string> words = Words(base.line);
    lined.insert(words.at(0));
    const auto declared = programs->Writes(words.at(0), std::vector<std::string>(words.begin() + 1, words.end()));
    EXPECT_TRUE(declared && !declared->empty()) << base.line << ": its command declares it writes nothing";
  }
  // Words enough for every form of every command (in, out, item, width, ...).
  const std::vector<std::string> probe = {"a1", "a2", "a3", "4", "5", "b"};
  const std::vector<std::string> words = programs->CommandWords();
  ASSERT_GT(words.size(), 40u);
  for (const auto& word : words) {
    const auto declared = programs->Writes(word, probe);
    if (!declared) {
      ADD_FAILURE() << word << " declares nothing of what it writes: register it with a WritesTest (WritesNothing "
                    << "when it writes nothing in a workspace)";
      continue;
    }
    if (!declared->empty())
      EXPECT_TRUE(lined.count(word)) << word << " writes a " << NameOf(declared->front().what)
                                     << ": give it a line in kBaseLines that runs it";
  }
}

// Each line as it is: done, every door it opens is at an operand it
// declares, and each operand is what it declares (ExpectWritten); nothing
// else changed.
TEST_F(DeclaredWrites, EachLineWritesItsDeclaredOperandsAndNothingElse) {
  for (const auto& base : kBaseLines) {
    SCOPED_TRACE(base.line);
    Reset();
    const std::vector<std::string> words = Words(base.line);
    const auto declared = engine.Writes(words.at(0), std::vector<std::string>(words.begin() + 1, words.end()));
    ASSERT_TRUE(declared && !declared->empty());
    const auto before = FolderSnapshotWithModes(w.Folder());
    const CommandResult r = RunLine(base, base.line);
    EXPECT_LT(r.severity, 2) << Joined(r);
    const auto after = FolderSnapshotWithModes(w.Folder());
    auto others = [&](std::map<std::string, std::string> all) {
      std::erase_if(all, [&](const auto& e) {
        return std::any_of(declared->begin(), declared->end(), [&](const WrittenOperand& o) {
          return Owns(words.at(o.argument + 1), o.what, e.first);
        });
      });
      return all;
    };
    EXPECT_EQ(others(after), others(before)) << "an entry no declared operand owns changed";
    EXPECT_FALSE(doors_.empty()) << "no door opened";
    for (const auto& door : doors_) {
      const std::string entry = door.path.lexically_relative(w.Folder()).generic_string();
      EXPECT_TRUE(std::any_of(declared->begin(), declared->end(), [&](const WrittenOperand& o) {
        return Owns(words.at(o.argument + 1), o.what, entry) ||
               (o.what == What::Table && platform::rt::LCase(entry) == platform::rt::LCase(words.at(o.argument + 1)));
      })) << "a door at " << entry << " (" << door.act << " " << door.what << "), which no declared operand names";
    }
    for (const auto& operand : *declared) ExpectWritten(w.Folder(), operand, words.at(operand.argument + 1), after);
  }
}

// What a command must do with an operand it declares on each place, held
// by another process and read-only: the refusal (a part of it; empty: any
// refusal), or nullopt when it is done.
struct Case {
  std::string name;  // the place, as the command is given it
  std::optional<std::string> refusal;
  std::string held, readOnly = {};  // what is held or made read-only first (relative to the workspace)
};

// The words of a dataset's kind in the messages ("it is image photo.img").
std::string Noun(Thing thing) {
  switch (thing) {
    case Thing::Coverage: return "coverage";
    case Thing::Grid: return "grid";
    case Thing::Tin: return "TIN";
    case Thing::Stack: return "stack";
    case Thing::Image: return "image";
    default: return "";
  }
}

// Why a new one cannot be made where something is: a name the one name rule
// refuses, as it words it; over a dataset, naming the dataset (a text file
// or a workspace would be it or hold it); else, it exists.
std::string MakerRefusal(What what, const Place& place) {
  if (what == What::Coverage || what == What::Grid)
    if (auto why = vmacnames::NewNameProblem(what == What::Grid ? vmacnames::NameKind::Grid : vmacnames::NameKind::Coverage,
                                             place.name))
      return *why;
  if ((what == What::TextFile || what == What::Workspace) && !Noun(place.thing).empty())
    return place.thing == Thing::Image && what == What::Workspace ? place.name + " is a file"
                                                                 : Noun(place.thing) + " " + place.name;
  if (what == What::Workspace) return place.name + " is a file";
  return place.name + " already exists";
}

std::vector<Case> CasesOf(const WrittenOperand& operand, const std::string& own) {
  const std::string held = "being updated by another process", readOnly = "read-only";
  std::vector<Case> cases;
  if (operand.what == What::Table && operand.act == Act::Changes) {
    // Its input, changed in place: no other place to put it on.
    const auto dot = own.find('.');
    const std::string holder = dot == std::string::npos ? "info" : own.substr(0, dot);
    cases.push_back({own, held, holder});
    cases.push_back({own, readOnly, "", "info/" + own + ".tdf"});
    return cases;
  }
  for (const Place& place : operand.what == What::Table ? kTablePlaces : kDatasetPlaces) {
    if (place.thing == Thing::Inside) {
      // Nothing is there to change or delete.
      const bool made = operand.act == Act::Makes || operand.act == Act::Writes;
      cases.push_back({place.name, made ? place.inside : "", ""});
      continue;
    }
    const bool ofKind = OfKind(place.thing, operand.what);
    const std::optional<std::string> refused = MakerRefusal(operand.what, place);
    switch (operand.act) {
      case Act::Makes:
        cases.push_back({place.name, place.thing == Thing::Nothing ? std::nullopt : refused, ""});
        break;
      case Act::Writes:
        cases.push_back({place.name, place.thing == Thing::Nothing || ofKind ? std::nullopt : refused, ""});
        break;
      case Act::Changes:
        // One of its kind is the line's own (its inputs are for that one).
        if (!ofKind) cases.push_back({place.name, "", ""});
        break;
      case Act::Deletes:
        cases.push_back({place.name, ofKind ? std::nullopt : std::optional<std::string>(""), ""});
        break;
    }
  }
  // Held by another process, read-only.
  const bool table = operand.what == What::Table;
  switch (operand.act) {
    case Act::Makes:
      if (table) cases.push_back({own, held, "info"});
      cases.push_back({own, readOnly, "", table ? "info" : "."});
      break;
    case Act::Writes:
      cases.push_back({"note.txt", readOnly, "", "note.txt"});
      break;
    case Act::Changes:
      cases.push_back({own, held, own});
      cases.push_back({own, readOnly, "", own});
      break;
    case Act::Deletes:
      if (table) {
        cases.push_back({"t", held, "info"});
        cases.push_back({"t", readOnly, "", "info/t.tdf"});
        cases.push_back({"ln.xcode", held, "ln"});
        cases.push_back({"ln.xcode", readOnly, "", "ln"});
      } else {
        for (const std::string dataset : {"ln", "elev", "surf", "stk1"}) {
          cases.push_back({dataset, held, dataset});
          cases.push_back({dataset, readOnly, "", dataset});
        }
      }
      break;
  }
  return cases;
}

// Every line with each operand it declares put on every place: done where
// its declaration says, as ExpectWritten says it; else refused, naming why
// where that is the place's own (inside a dataset, one that exists, a name
// the rule refuses, held, read-only), and nothing changed.
TEST_F(DeclaredWrites, EveryOperandOnEveryKindOfPlace) {
  ws::SetDatasetHoldWait(0);
  size_t run = 0;
  for (const auto& base : kBaseLines) {
    const std::vector<std::string> baseWords = Words(base.line);
    const auto declared = engine.Writes(baseWords.at(0), std::vector<std::string>(baseWords.begin() + 1, baseWords.end()));
    ASSERT_TRUE(declared && !declared->empty()) << base.line;
    for (const auto& operand : *declared)
      for (const Case& c : CasesOf(operand, baseWords.at(operand.argument + 1))) {
        const std::string line = WithArgument(base.line, operand.argument, c.name);
        // The operand as the command declares it with these words; another
        // form (the output named as the input: in place) is a line of its own.
        const auto now = OperandAt(engine, line, operand.argument);
        if (!now || now->act != operand.act || now->what != operand.what) continue;
        SCOPED_TRACE(line + (c.held.empty() ? "" : ", " + c.held + " held") +
                     (c.readOnly.empty() ? "" : ", " + c.readOnly + " read-only"));
        Reset();
        ++run;
        if (!c.readOnly.empty()) fs::permissions(w / c.readOnly, kWrite, fs::perm_options::remove);
        const auto before = FolderSnapshotWithModes(w.Folder());
        CommandResult r;
        if (!c.held.empty()) {
          varnell::testing::HeldElsewhere other(w / c.held);
          r = RunLine(base, line);
        } else {
          r = RunLine(base, line);
        }
        const auto after = FolderSnapshotWithModes(w.Folder());
        if (c.refusal) {
          EXPECT_EQ(r.severity, 2) << Joined(r);
          // A dataset is named as given or as it is: either letters.
          EXPECT_NE(platform::rt::LCase(Joined(r)).find(platform::rt::LCase(*c.refusal)), std::string::npos) << Joined(r);
          EXPECT_EQ(after, before);
          continue;
        }
        EXPECT_LT(r.severity, 2) << Joined(r);
        auto others = [&](std::map<std::string, std::string> all) {
          std::erase_if(all, [&](const auto& e) { return Owns(c.name, operand.what, e.first); });
          return all;
        };
        EXPECT_EQ(others(after), others(before)) << "an entry the operand does not own changed";
        ExpectWritten(w.Folder(), operand, c.name, after);
      }
  }
  EXPECT_GT(run, 300u);
}

}  // namespace
}  // namespace geotest::declared
