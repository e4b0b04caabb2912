// The door of every write: no file is written but through a door, and a new
// dataset's name goes by the one name rule of the forms and the engine.

#include "platform/workspace/WriteDoor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <type_traits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "NewDatasets.h"
#include "TempFolder.h"
#include "platform/workspace/AtomicFile.h"
#include "platform/workspace/DoorLog.h"
#include "platform/workspace/Workspace.h"
#include "vmacnames/VmacNames.h"

using varnell::testing::NewCoverage;

namespace platform::workspace {
namespace write_door {

namespace fs = std::filesystem;

// A file is written only with a door: the atomic writer takes one, and no
// door is made but through its rules (docs/architecture.md, "Writing").
template <class... Args>
concept WritesAFile = requires(Args&&... args) { platform::workspace::WriteFileAtomically(std::forward<Args>(args)...); };
using Fill = std::function<void(const std::function<void(std::string_view)>&)>;
static_assert(!WritesAFile<const fs::path&, std::string_view>);
static_assert(!WritesAFile<const fs::path&, const Fill&>);
static_assert(WritesAFile<const WriteDoor&, const fs::path&, std::string_view>);
static_assert(WritesAFile<const WriteDoor&, const fs::path&, const Fill&>);
static_assert(!std::is_constructible_v<WriteDoor, WriteDoor::Kind, fs::path, std::string_view>);
// Nor is a dataset written by its format's writer without one.
template <class Dataset, class... Args>
concept WritesADataset = requires(const Dataset& dataset, Args&&... args) { dataset.Write(std::forward<Args>(args)...); };
template <class... Args>
concept MakesACoverage = requires(Args&&... args) { Coverage::Create(std::forward<Args>(args)...); };
static_assert(!MakesACoverage<const fs::path&>);
static_assert(!MakesACoverage<const fs::path&, const Extent&>);
static_assert(MakesACoverage<const WriteDoor&, const Extent&>);
// Each coverage writer, with the door given first when there is one.
template <class... Door>
concept WritesTable = requires(const Coverage& c, Door&&... d) { c.WriteTable(std::forward<Door>(d)..., "aat", Table{}); };
template <class... Door>
concept WritesExtent = requires(const Coverage& c, Door&&... d) { c.WriteExtent(std::forward<Door>(d)..., Extent{}); };
template <class... Door>
concept WritesArcs = requires(const Coverage& c, Door&&... d) { c.WriteArcs(std::forward<Door>(d)..., std::vector<Arc>{}); };
template <class... Door>
concept WritesArcRecords = requires(const Coverage& c, Door&&... d, std::function<void(const PointSink&)> points) {
  c.WriteArcs(std::forward<Door>(d)..., std::vector<ArcRecord>{}, points);
};
template <class... Door>
concept WritesLabels = requires(const Coverage& c, Door&&... d) { c.WriteLabels(std::forward<Door>(d)..., std::vector<Label>{}); };
template <class... Door>
concept WritesPolygons = requires(const Coverage& c, Door&&... d) {
  c.WritePolygons(std::forward<Door>(d)..., std::vector<Polygon>{});
};
template <class... Door>
concept WritesFlatPolygons = requires(const Coverage& c, Door&&... d) { c.WritePolygons(std::forward<Door>(d)..., FlatPolygons{}); };
template <class... Door>
concept WritesRegions = requires(const Coverage& c, Door&&... d) {
  c.WriteRegions(std::forward<Door>(d)..., "lakes", std::vector<Region>{});
};
template <class... Door>
concept WritesSettings = requires(const Coverage& c, Door&&... d) { c.WriteSettings(std::forward<Door>(d)..., CoverageSettings{}); };
static_assert(!WritesTable<> && !WritesExtent<> && !WritesArcs<> && !WritesArcRecords<> && !WritesLabels<> &&
              !WritesPolygons<> && !WritesFlatPolygons<> && !WritesRegions<> && !WritesSettings<>);
static_assert(WritesTable<const WriteDoor&> && WritesExtent<const WriteDoor&> && WritesArcs<const WriteDoor&> &&
              WritesArcRecords<const WriteDoor&> && WritesLabels<const WriteDoor&> && WritesPolygons<const WriteDoor&> &&
              WritesFlatPolygons<const WriteDoor&> && WritesRegions<const WriteDoor&> && WritesSettings<const WriteDoor&>);
// Nor are files copied into a dataset without one.
template <class... Args>
concept CopiesAFile = requires(Args&&... args) { platform::workspace::CopyFileAtomically(std::forward<Args>(args)...); };
template <class... Args>
concept CopiesADataset = requires(Args&&... args) { platform::workspace::CopyDatasetFiles(std::forward<Args>(args)...); };
static_assert(!CopiesAFile<const fs::path&, const fs::path&>);
static_assert(CopiesAFile<const WriteDoor&, const fs::path&, const fs::path&>);
static_assert(!CopiesADataset<const fs::path&, const fs::path&, std::string_view>);
static_assert(CopiesADataset<const fs::path&, const WriteDoor&, std::string_view>);
static_assert(!WritesADataset<Grid, const fs::path&>);
static_assert(!WritesADataset<Tin, const fs::path&>);
static_assert(WritesADataset<Grid, const WriteDoor&>);
static_assert(WritesADataset<Tin, const WriteDoor&>);
// So is a table's file, by its path or by its name.
template <class... Args>
concept WritesATable = requires(const Table& table, Args&&... args) { table.Write(std::forward<Args>(args)...); };
template <class... Args>
concept WritesANamedTable = requires(const Workspace& space, Args&&... args) { space.WriteInfoTable(std::forward<Args>(args)...); };
static_assert(!WritesATable<const fs::path&>);
static_assert(WritesATable<const WriteDoor&, const fs::path&>);
static_assert(!WritesANamedTable<std::string_view, const Table&>);
static_assert(WritesANamedTable<const WriteDoor&, std::string_view, const Table&>);

// Every entry name below a folder.
std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(folder)) out.push_back(e.path().lexically_relative(folder).string());
  return out;
}

// The door takes a new coverage's or grid's name exactly when the forms'
// check takes it, and refuses it for the reason that check gives. What each
// takes is worked out by hand: a letter, then letters, digits and "_";
// letters are A to Z only; at most 32 characters, 13 for a grid.
TEST(WriteDoor, ANewDatasetsNameGoesByTheFormsRule) {
  varnell::testing::TempFolder root("door");
  const fs::path ws = root / "ws";
  Workspace::Create(ws);
  struct Case {
    std::string name;
    bool coverage, grid;  // taken as a coverage's name, as a grid's
  };
  const std::vector<Case> cases = {
      {"roads", true, true},
      {"c_d2", true, true},
      {"c d", false, false},
      {"r;kill", false, false},
      {"o'brien", false, false},
      {"say\"hi\"", false, false},
      {"a[b]", false, false},
      {"abcdefghijklm", true, true},     // 13 characters
      {"abcdefghijklmn", false, false},  // 14: "ABCDEFGHIJKLMN-ID" is no item name
      {std::string(32, 'c'), false, false},
      {std::string(33, 'c'), false, false},
      {"r\xc3\xa9seau", false, false},  // "réseau"
      {"\xc3\x89T\xc3\x89", false, false},  // "ÉTÉ"
      {"9lives", false, false},
      {"_x", false, false},
      {"a.b", false, false},
      {"a-b", false, false},
  };
  const auto entries = Entries(ws);
  for (const Case& c : cases) {
    for (const DatasetKind kind : {DatasetKind::Coverage, DatasetKind::Grid}) {
      const bool grid = kind == DatasetKind::Grid;
      SCOPED_TRACE(std::string(grid ? "grid " : "coverage ") + c.name);
      const bool taken = grid ? c.grid : c.coverage;
      const auto forms = grid ? vmacnames::CheckGridName("Output", c.name) : vmacnames::CheckCoverName("Output", c.name);
      EXPECT_EQ(!forms.has_value(), taken) << forms.value_or("");
      std::string refused;
      try {
        (void)WriteDoor::NewDataset(ws / c.name, kind, c.name);
      } catch (const WorkspaceError& e) {
        refused = e.what();
      }
      EXPECT_EQ(refused.empty(), taken) << refused;
      if (!taken && forms) {
        // The forms say 'Output: "<name>" <why>.'; the door says
        // "Invalid <kind> name '<name>': it <why>".
        const std::string head = "Output: \"" + c.name + "\" ";
        ASSERT_EQ(forms->rfind(head, 0), 0u) << *forms;
        const std::string why = forms->substr(head.size(), forms->size() - head.size() - 1);
        EXPECT_EQ(refused.rfind(grid ? "Invalid grid name " : "Invalid coverage name ", 0), 0u) << refused;
        EXPECT_TRUE(refused.ends_with(": it " + why)) << refused << "\n" << *forms;
      }
      EXPECT_EQ(Entries(ws), entries);  // a door not used leaves nothing
    }
  }
  // A dataset that is replaced keeps the name it has (one another program
  // named).
  NewCoverage(ws / "cd");
  fs::rename(ws / "cd", ws / "c d");
  EXPECT_NO_THROW((void)WriteDoor::NewDataset(ws / "c d", DatasetKind::Coverage, "c d", true));
}

// A door lets its writers write only the files of its place: a text file's
// door that file, a changed dataset's door the files of its folder and its
// stand-alone tables, a new dataset's door its staging folder; a deleting
// door none. A file it does not reach is refused and not made, by the atomic
// writer, the table writers and the copying writer alike; and a dataset's
// file is deleted only through the door changing or making that dataset.
TEST(WriteDoor, WritesOnlyTheFilesOfItsPlace) {
  varnell::testing::TempFolder root("door");
  const fs::path ws = root / "ws";
  Workspace::Create(ws);
  NewCoverage(ws / "c");
  const WriteDoor text = WriteDoor::TextFile(ws / "a.txt", "a.txt", true);
  const WriteDoor change = WriteDoor::Change(ws / "c", "c");
  const WriteDoor fresh = WriteDoor::NewDataset(ws / "n", DatasetKind::Coverage, "n");
  fs::create_directory(fresh.Folder());
  const WriteDoor table = WriteDoor::NewTable(ws / "t", "t");
  struct Case {
    const WriteDoor* door;
    fs::path file;
    bool reached;
  };
  const std::vector<Case> cases = {
      {&text, ws / "a.txt", true},
      {&text, ws / "b.txt", false},
      {&text, ws / "c" / "a.txt", false},
      {&change, ws / "c" / "arc.geo", true},
      {&change, ws / "info" / "c.aat.tdf", true},
      {&change, ws / "info" / "t.tdf", false},
      {&change, ws / "a.txt", false},
      {&fresh, fresh.Folder() / "arc.geo", true},
      {&fresh, ws / "c" / "lab.geo", false},
      {&table, ws / "info" / "t.tdf", true},
      {&table, ws / "info" / "u.tdf", false},
      {&table, ws / "c" / "pat.tdf", false},
  };
  const Table codes({{"CODE", 4, 5, 'B', 0, 0}});
  {
    std::ofstream source(root / "source.txt", std::ios::binary);
    source << "copied\n";
  }
  using Writer = std::function<void(const WriteDoor&, const fs::path&)>;
  const std::vector<std::pair<std::string, Writer>> writers = {
      {"atomic", [](const WriteDoor& door, const fs::path& file) { WriteFileAtomically(door, file, "x"); }},
      {"table", [&](const WriteDoor& door, const fs::path& file) { codes.Write(door, file); }},
      {"copy", [&](const WriteDoor& door, const fs::path& file) { CopyFileAtomically(door, root / "source.txt", file); }},
  };
  for (const auto& [writer, write] : writers) {
    for (const Case& c : cases) {
      SCOPED_TRACE(writer + " " + c.file.string());
      fs::remove(c.file);
      if (c.reached) {
        EXPECT_NO_THROW(write(*c.door, c.file));
        EXPECT_TRUE(fs::exists(c.file));
      } else {
        EXPECT_THROW(write(*c.door, c.file), WorkspaceError);
        EXPECT_FALSE(fs::exists(c.file));
      }
    }
  }
  // A file of a dataset is deleted only through the door that changes or
  // makes that dataset, and only a file it reaches.
  for (const Case& c : cases) {
    SCOPED_TRACE("delete " + c.file.string());
    const bool made = !fs::exists(c.file);
    std::ofstream(c.file) << "x";
    const bool deletes = c.reached && (c.door == &change || c.door == &fresh);
    if (deletes)
      EXPECT_NO_THROW(DeleteDatasetFile(*c.door, c.file));
    else
      EXPECT_THROW(DeleteDatasetFile(*c.door, c.file), WorkspaceError);
    EXPECT_EQ(fs::exists(c.file), !deletes);
    if (made) fs::remove(c.file);
  }
  // A table by its name: the new table's door writes that table only.
  EXPECT_NO_THROW(Workspace(ws).WriteInfoTable(table, "T", codes));
  EXPECT_THROW(Workspace(ws).WriteInfoTable(table, "u", codes), WorkspaceError);
  EXPECT_FALSE(fs::exists(ws / "info" / "u.tdf"));
  EXPECT_EQ(Workspace(ws).ReadInfoTable("t").Items().at(0).name, "CODE");
  fs::remove(ws / "c" / "arc.geo");
  const WriteDoor gone = WriteDoor::Delete(ws / "c", "c");
  EXPECT_THROW(WriteFileAtomically(gone, ws / "c" / "arc.geo", "x"), WorkspaceError);
  EXPECT_THROW(CopyFileAtomically(gone, root / "source.txt", ws / "c" / "arc.geo"), WorkspaceError);
  EXPECT_FALSE(fs::exists(ws / "c" / "arc.geo"));
}

// The format writers of datasets, and the copy of a dataset, take a door too
// and write only where it reaches: into a new dataset's staging folder,
// published whole, or the dataset it changes. Through a door of another
// place they make nothing.
TEST(WriteDoor, TheFormatWritersWriteOnlyWhereTheirDoorReaches) {
  varnell::testing::TempFolder root("door");
  const fs::path ws = root / "ws";
  Workspace::Create(ws);
  fs::create_directory(ws / "c");
  Grid grid;
  grid.ncols = 2;
  grid.nrows = 1;
  grid.cells = {1.0, std::nullopt};
  Tin tin;
  tin.nodes = {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}};
  NewCoverage(ws / "src");
  struct Writer {
    std::string file;
    DatasetKind kind;  // of the new dataset it writes
    std::function<void(const WriteDoor&)> write;
  };
  const std::vector<Writer> writers = {
      {"w001001.tdf", DatasetKind::Grid, [&](const WriteDoor& door) { grid.Write(door); }},
      {"tin.tdf", DatasetKind::Tin, [&](const WriteDoor& door) { tin.Write(door); }},
      {"tic.tdf", DatasetKind::Coverage, [&](const WriteDoor& door) { CopyDatasetFiles(ws / "src", door, "src"); }},
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.file);
    // A text file's door: neither the file nor a folder of that name is made.
    EXPECT_THROW(w.write(WriteDoor::TextFile(ws / "a.txt", "a.txt", true)), WorkspaceError);
    EXPECT_FALSE(fs::exists(ws / "a.txt"));
    // A deleting door reaches nothing.
    EXPECT_THROW(w.write(WriteDoor::Delete(ws / "c", "c")), WorkspaceError);
    EXPECT_FALSE(fs::exists(ws / "c" / w.file));
    // The new dataset's own door: staged, then in place.
    WriteDoor door = WriteDoor::NewDataset(ws / "made", w.kind, "made");
    w.write(door);
    EXPECT_FALSE(fs::exists(ws / "made"));
    door.Publish();
    EXPECT_TRUE(fs::exists(ws / "made" / w.file));
    fs::remove_all(ws / "made");
  }
}

// Every file below a folder with its bytes.
std::map<std::string, std::string> Files(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    std::string bytes;
    if (e.is_regular_file()) {
      std::ifstream in(e.path(), std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    out[e.path().lexically_relative(folder).string()] = bytes;
  }
  return out;
}

// A folder is made only where its door reaches: in a new dataset's staging
// folder, or a new workspace's folder and its info folder; never through a
// door that changes or deletes a dataset, nor a text file's.
TEST(WriteDoor, AFolderIsMadeOnlyWhereItsDoorReaches) {
  varnell::testing::TempFolder root("door");
  const fs::path ws = root / "ws";
  Workspace::Create(ws);
  NewCoverage(ws / "c");
  const WriteDoor fresh = WriteDoor::NewDataset(ws / "n", DatasetKind::Coverage, "n");
  const WriteDoor space = WriteDoor::NewWorkspace(root / "w2", "w2");
  const WriteDoor change = WriteDoor::Change(ws / "c", "c");
  const WriteDoor text = WriteDoor::TextFile(ws / "a.txt", "a.txt", true);
  struct Case {
    const WriteDoor* door;
    fs::path folder;
    bool made;
  };
  const std::vector<Case> cases = {
      {&fresh, fresh.Folder(), true},        {&fresh, fresh.Folder() / "sub" / "deeper", true},
      {&fresh, ws / "m", false},             {&fresh, ws / "c" / "sub", false},
      {&space, root / "w2" / "info", true},  {&space, root / "w2" / "other", false},
      {&change, ws / "c" / "sub", false},    {&text, ws / "a.txt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder.string());
    if (c.made)
      EXPECT_NO_THROW(MakeFolder(*c.door, c.folder));
    else
      EXPECT_THROW(MakeFolder(*c.door, c.folder), WorkspaceError);
    EXPECT_EQ(fs::is_directory(c.folder), c.made);
  }
  // A workspace is made through its door, which refuses what its rules refuse.
  EXPECT_TRUE(Workspace::IsWorkspace(root / "w2"));
  EXPECT_THROW(WriteDoor::NewWorkspace(root / "w2", "w2"), WorkspaceError);
  EXPECT_THROW(Workspace::Create(ws / "c" / "inner"), WorkspaceError);
  EXPECT_FALSE(fs::exists(ws / "c" / "inner"));
}

// A whole dataset is written only through the door of a new dataset of its
// own kind: a grid never into a coverage, new or changed, nor a coverage
// made under a grid's name rule. Through any other door each writer refuses
// and every byte of the workspace stays as it was.
TEST(WriteDoor, AWholeDatasetIsWrittenOnlyThroughTheDoorOfItsKind) {
  varnell::testing::TempFolder root("door");
  const fs::path ws = root / "ws";
  Workspace::Create(ws);
  NewCoverage(ws / "c");
  Grid grid;
  grid.ncols = grid.nrows = 1;
  grid.cells = {1.0};
  varnell::testing::NewGrid(ws / "g", grid);
  Tin tin;
  tin.nodes = {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}};
  varnell::testing::NewTin(ws / "t", tin);
  struct Writer {
    std::string name;
    DatasetKind kind;  // of the new dataset it writes
    std::function<void(const WriteDoor&)> write;
  };
  const std::vector<Writer> writers = {
      {"grid", DatasetKind::Grid, [&](const WriteDoor& door) { grid.Write(door); }},
      {"TIN", DatasetKind::Tin, [&](const WriteDoor& door) { tin.Write(door); }},
      {"coverage", DatasetKind::Coverage, [&](const WriteDoor& door) { (void)Coverage::Create(door); }},
      {"copy of c", DatasetKind::Coverage, [&](const WriteDoor& door) { CopyDatasetFiles(ws / "c", door, "c"); }},
      {"copy of g", DatasetKind::Grid, [&](const WriteDoor& door) { CopyDatasetFiles(ws / "g", door, "g"); }},
      {"copy of t", DatasetKind::Tin, [&](const WriteDoor& door) { CopyDatasetFiles(ws / "t", door, "t"); }},
  };
  struct Door {
    std::string name;
    std::optional<DatasetKind> made;  // the kind of a new dataset's door
    std::function<WriteDoor()> open;
  };
  const std::vector<Door> doors = {
      {"new coverage", DatasetKind::Coverage, [&] { return WriteDoor::NewDataset(ws / "n", DatasetKind::Coverage, "n"); }},
      {"new grid", DatasetKind::Grid, [&] { return WriteDoor::NewDataset(ws / "n", DatasetKind::Grid, "n"); }},
      {"new TIN", DatasetKind::Tin, [&] { return WriteDoor::NewDataset(ws / "n", DatasetKind::Tin, "n"); }},
      {"change of c", std::nullopt, [&] { return WriteDoor::Change(ws / "c", "c"); }},
      {"change of g", std::nullopt, [&] { return WriteDoor::Change(ws / "g", "g"); }},
      {"change of t", std::nullopt, [&] { return WriteDoor::Change(ws / "t", "t"); }},
  };
  for (const Writer& w : writers)
    for (const Door& d : doors) {
      SCOPED_TRACE(w.name + " through the door of a " + d.name);
      WriteDoor door = d.open();
      const auto before = Files(ws);  // with the name a new dataset's door holds
      if (d.made == w.kind) {
        EXPECT_NO_THROW(w.write(door));
        door.Publish();
        EXPECT_TRUE(fs::is_directory(ws / "n"));
        fs::remove_all(ws / "n");
      } else {
        EXPECT_THROW(w.write(door), WorkspaceError);
        EXPECT_EQ(Files(ws), before);
      }
    }
}

// A coverage's writers write its files through its own door only (a new
// coverage's, or one changing it); through a text file's door, a door
// deleting it or one changing another coverage they refuse and every byte of
// the workspace stays as it was. A coverage is made only through a new
// dataset's door.
TEST(WriteDoor, ACoveragesWritersWriteOnlyThroughItsDoor) {
  varnell::testing::TempFolder root("door");
  const fs::path ws = root / "ws";
  Workspace::Create(ws);
  const Coverage c = NewCoverage(ws / "c");
  NewCoverage(ws / "d");
  Grid grid;
  grid.ncols = grid.nrows = 1;
  grid.cells = {1.0};
  varnell::testing::NewGrid(ws / "g", grid);
  Tin tin;
  tin.nodes = {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}};
  varnell::testing::NewTin(ws / "t", tin);
  Table table;
  table.AddItem({"ID", 4, 5, 'B', 0});
  const std::vector<Arc> arcs = {{1, 1, 2, 0, 0, 1, {{0, 0}, {1, 0}}}};
  const std::vector<ArcRecord> records = {{1, 1, 2, 0, 0, 2, 1}};
  const std::vector<Point> points = {{0, 0}, {1, 0}};
  const std::vector<Polygon> polygons = {{1, 0.5, 3.4, {{{0, 0}, {1, 0}, {0, 1}, {0, 0}}}}};
  const FlatPolygons flat{{{1, 1, 0.5, 3.4}}, {4}, {{0, 0}, {1, 0}, {0, 1}, {0, 0}}};
  CoverageSettings settings;
  settings.Set("clean", "1");
  struct Writer {
    std::string file;
    std::function<void(const Coverage&, const WriteDoor&)> write;
  };
  const std::vector<Writer> writers = {
      {"aat.tdf", [&](const Coverage& cov, const WriteDoor& door) { cov.WriteTable(door, "aat", table); }},
      {"bnd.tdf", [&](const Coverage& cov, const WriteDoor& door) { cov.WriteExtent(door, {0, 0, 1, 1}); }},
      {"arc.geo", [&](const Coverage& cov, const WriteDoor& door) { cov.WriteArcs(door, arcs); }},
      {"arc.geo", [&](const Coverage& cov, const WriteDoor& door) { cov.WriteArcs(door, arcs, GeometryForm::Compact); }},
      {"arc.geo",
       [&](const Coverage& cov, const WriteDoor& door) {
         cov.WriteArcs(door, records, [&](const PointSink& sink) { sink(points.data(), points.size()); });
       }},
      {"lab.geo", [&](const Coverage& cov, const WriteDoor& door) { cov.WriteLabels(door, {{1, {0.2, 0.2}}}); }},
      {"pal.geo", [&](const Coverage& cov, const WriteDoor& door) { cov.WritePolygons(door, polygons); }},
      {"pal.geo", [&](const Coverage& cov, const WriteDoor& door) { cov.WritePolygons(door, flat); }},
      {"reglakes.geo", [&](const Coverage& cov, const WriteDoor& door) { cov.WriteRegions(door, "lakes", {{1, {polygons[0].rings}}}); }},
      {"cov.txt", [&](const Coverage& cov, const WriteDoor& door) { cov.WriteSettings(door, settings); }},
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.file);
    const auto before = Files(ws);
    EXPECT_THROW(w.write(c, WriteDoor::TextFile(ws / "a.txt", "a.txt", true)), WorkspaceError);
    EXPECT_THROW(w.write(c, WriteDoor::Delete(ws / "c", "c")), WorkspaceError);
    EXPECT_THROW(w.write(c, WriteDoor::Change(ws / "d", "d")), WorkspaceError);
    // Nor into a grid or a TIN through the door that changes it, nor into a
    // new grid or TIN: a coverage's files go only to a coverage.
    for (const char* other : {"g", "t"}) {
      EXPECT_THROW(w.write(Coverage(ws / other), WriteDoor::Change(ws / other, other)), WorkspaceError) << other;
      for (const DatasetKind kind : {DatasetKind::Grid, DatasetKind::Tin}) {
        const WriteDoor made = WriteDoor::NewDataset(ws / "n", kind, "n");
        fs::create_directory(made.Folder());
        EXPECT_THROW(w.write(Coverage(made.Folder()), made), WorkspaceError);
        EXPECT_FALSE(fs::exists(made.Folder() / w.file));
      }
    }
    EXPECT_EQ(Files(ws), before);
    w.write(c, WriteDoor::Change(ws / "c", "c"));
    EXPECT_TRUE(fs::exists(ws / "c" / w.file));
  }
  const auto before = Files(ws);
  EXPECT_THROW(Coverage::Create(WriteDoor::Change(ws / "d", "d")), WorkspaceError);
  EXPECT_THROW(Coverage::Create(WriteDoor::TextFile(ws / "e", "e", false)), WorkspaceError);
  EXPECT_EQ(Files(ws), before);
}

// The door log tells each door once its rules let it open, a new dataset's
// once it is published: a run's every dataset, table and file made, changed
// or deleted. A door its rules refuse, and a new dataset never published,
// are not told.
TEST(WriteDoor, TheLogTellsEveryDoorThatOpened) {
  varnell::testing::TempFolder root("door");
  const fs::path ws = root / "ws";
  std::vector<std::string> told;
  SetDoorLogListener([&](const DoorLogEntry& e) { told.push_back(DoorLogLine(e)); });
  Workspace::Create(ws);
  NewCoverage(ws / "c");
  WriteDoor::NewTable(ws / "T.x", "T.x").WriteText("");
  WriteDoor::TextFile(ws / "a.txt", "a.txt", true).WriteText("a");
  { const WriteDoor change = WriteDoor::Change(ws / "c", "c"); }
  { const WriteDoor unpublished = WriteDoor::NewDataset(ws / "n", DatasetKind::Grid, "n"); }
  EXPECT_THROW(WriteDoor::TextFile(ws / "a.txt", "a.txt", false), WorkspaceError);
  WriteDoor::DatasetFile(ws / "info" / "T.x.tdf", "T.x", "delete").Remove();
  WriteDoor::DeleteFile(ws / "a.txt", "a.txt").Remove();
  DeleteDataset(WriteDoor::Delete(ws / "c", "c"));
  SetDoorLogListener({});
  const std::vector<std::string> expected = {
      "made\tworkspace\t" + ws.string(),
      "made\tcoverage\t" + (ws / "c").string(),
      "made\ttable\t" + (ws / "T.x").string(),
      "written\tfile\t" + (ws / "a.txt").string(),
      "changed\tcoverage\t" + (ws / "c").string(),
      "deleted\tfile\t" + (ws / "info" / "T.x.tdf").string(),
      "deleted\tfile\t" + (ws / "a.txt").string(),
      "deleted\tcoverage\t" + (ws / "c").string(),
  };
  EXPECT_EQ(told, expected);
}

// Without a listener the lines go to the file VARNELL_DOOR_LOG names,
// appended; unset, nothing is logged anywhere.
TEST(WriteDoor, TheLogIsTheSettingsFileWhenSet) {
  varnell::testing::TempFolder root("door");
  const fs::path log = root / "doors.log";
  std::ofstream(log) << "earlier\n";
  ::setenv("VARNELL_DOOR_LOG", log.string().c_str(), 1);
  WriteDoor::TextFile(root / "a.txt", "a.txt", true).WriteText("a");
  ::unsetenv("VARNELL_DOOR_LOG");
  WriteDoor::TextFile(root / "b.txt", "b.txt", true).WriteText("b");
  std::ifstream in(log);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "earlier\nwritten\tfile\t" + (root / "a.txt").string() + "\n");
}

// The real place a door judges is the library's weakly canonical path, for
// every kind of path: there, a name not there in a real or a linked folder,
// a link that leads nowhere, a folder not there, "." and "..", relative.
TEST(WriteDoor, ThePlaceAPathReachesIsTheLibrarysWeaklyCanonicalPath) {
  varnell::testing::TempFolder root("reach");
  fs::create_directories(root / "real" / "sub");
  fs::create_directory_symlink(root / "real", root / "link");
  fs::create_symlink(root / "nowhere", root / "real" / "dangling");
  std::ofstream(root / "real" / "file.txt") << "x";
  struct Here {
    fs::path was = fs::current_path();
    ~Here() { fs::current_path(was); }
  } here;
  fs::current_path(root);
  for (const fs::path& path :
       {root / "real" / "file.txt", root / "real" / "new.txt", root / "link" / "new.txt", root / "link" / "sub" / "new",
        root / "real" / "dangling", root / "gone" / "new.txt", root / "link" / "sub" / "..", root / "link" / "sub" / ".",
        root / "link" / "sub" / "", root / "link" / ".." / "real" / "new", fs::path("link") / "new.txt",
        fs::path("new.txt"), fs::path("real/file.txt/new")}) {
    std::error_code ours, library;
    const fs::path expected = fs::weakly_canonical(path, library);
    EXPECT_EQ(WeaklyCanonical(path, ours), expected) << path;
    EXPECT_EQ(bool(ours), bool(library)) << path;
  }
}

}  // namespace write_door

}  // namespace platform::workspace
