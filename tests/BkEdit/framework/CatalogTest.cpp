/*
 * Tests the catalog helpers on names made from W: paths that lead to the fixture's root_: whether
 * a name matches a type word, whether a whole selection matches a semicolon-separated list of
 * words, the catalog and feature-table paths a name gives, the kind of a workspace factory, and
 * how input items are collected from a collection, an enumeration, a single name or the host's
 * selection. Each case depends on the datasets under root_'s work folder, and the file test writes
 * more files there before it asks. The last test saves the process's ToolCurrentlyRunning setting
 * and reads it back through IsToolRunning.
 */
#include "bkedit/framework/CatalogSelection.h"

#include <gtest/gtest.h>

#include <fstream>
#include <utility>
#include <vector>

#include "WorkspaceFixture.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "platform/host/Catalog.h"
#include "platform/host/Names.h"
#include "platform/rt/Error.h"

namespace bkedit {
namespace {

using platform::host::Collection;
using platform::host::IDatasetName;
using platform::host::IEnumName;
using platform::host::MakeCatalogObject;
using platform::host::MakeCollection;
using platform::host::MakeDatasetName;
using platform::host::MakeFileName;
using platform::host::MakeHostApplication;
using platform::host::MakeNameEnumeration;
using platform::host::MakeNameWrapper;
using platform::host::MakeSubstituteName;
using platform::host::MakeWorkspaceName;
using platform::host::NameForPath;
using platform::host::NamePath;
using platform::host::kCoverageWorkspaceFactory;
using platform::host::kRasterWorkspaceFactory;
using platform::host::kShapefileWorkspaceFactory;

class CatalogTest : public testing::WorkspaceFixture {
 protected:
  // Resolves a W: path through NameForPath; a path it cannot resolve fails the running test, and
  // the empty pointer is still returned, so the case goes on with a null name.
  Ptr<IDispatch> Name(const char* path) {
    auto name = NameForPath(path);
    EXPECT_TRUE(name) << path;
    return name;
  }
  // Adds each path's name, wrapped in a Variant, to a fresh Collection in the order given, as a
  // catalog selection would hold them.
  Ptr<Collection> Items(std::initializer_list<const char*> paths) {
    auto items = MakeCollection();
    for (const char* p : paths) items->Add(Variant(Name(p)));
    return items;
  }
};

// Type words match whatever their case, and a coverage's classes decide the narrow words: roads
// matches LINECOVERAGE and REGIONCOVERAGE but not POLYGONCOVERAGE, and lakes is the other way
// round.
TEST_F(CatalogTest, ObjectTypes) {
  struct {
    const char* path;
    const char* type;
    bool matches;
  } cases[] = {
      {"W:\\work\\roads", "COVERAGE", true},
      {"W:\\work\\roads", "coverage", true},
      {"W:\\work\\roads", "LINECOVERAGE", true},
      {"W:\\work\\roads", "POLYGONCOVERAGE", false},
      {"W:\\work\\roads", "REGIONCOVERAGE", true},
      {"W:\\work\\lakes", "POLYGONCOVERAGE", true},
      {"W:\\work\\lakes", "REGIONCOVERAGE", false},
      {"W:\\work\\sketch", "POLYGONCOVERAGE", false},  // the polygons have no topology
      {"W:\\work\\sketch", "NONTOPOPOLYGONCOVERAGE", true},
      {"W:\\work\\lakes", "NONTOPOPOLYGONCOVERAGE", true},
      {"W:\\work\\elev", "GRID", true},
      {"W:\\work\\elev", "COVERAGE", false},
      {"W:\\work\\roads", "GRID", false},
      {"W:\\work\\stats", "INFO", true},
      {"W:\\work\\stats", "INFOTABLE", true},
      {"W:\\work\\roads\\arc", "INFO", true},  // a coverage feature class
      {"W:\\work\\roads\\arc", "INFOTABLE", false},
      {"W:\\work\\roads\\arc", "COVERAGEFEATURECLASS", true},
      {"W:\\work", "FOLDER", true},
      {"W:\\work\\notes.txt", "FOLDER", false},
      {"W:\\work\\notes.txt", "TXT", true},
      {"W:\\work\\streets.shp", "SHAPEFILE", true},
      {"W:\\work\\streets.shp", "COVERAGE", false},
      {"W:\\work", "ACCESSDATABASE", false},  // a folder is no workspace name
  };
  for (const auto& c : cases)
    EXPECT_EQ(CatalogObjectMatchesType(Name(c.path), c.type), c.matches) << c.path << " " << c.type;

  // A workspace name built from a factory id alone, with no file behind it, still matches both its
  // own database word and the general ANYDATABASE.
  auto workspace = MakeWorkspaceName("W:\\x.mdb", "varnellDataSourcesGDB.MervoWorkspaceFactory");
  EXPECT_TRUE(CatalogObjectMatchesType(workspace, "MERVODATABASE"));
  EXPECT_TRUE(CatalogObjectMatchesType(workspace, "ANYDATABASE"));
}

// The types of one coverage asked one after another of one CoverageTypes
// (its classes listed once) answer as each asked alone; a path that is no
// coverage holds no class.
TEST_F(CatalogTest, CoverageTypesAskedInTurn) {
  struct {
    const char* path;
    // Each coverage's questions come in a fixed order, so a wrong answer after the first question
    // shows in the later ones.
    std::vector<std::pair<const char*, bool>> answers;  // asked in this order
  } cases[] = {
      {"W:\\work\\roads",
       {{"POLYGONCOVERAGE", false}, {"LINECOVERAGE", true}, {"REGIONCOVERAGE", true}, {"COVERAGE", true},
        {"NONTOPOPOLYGONCOVERAGE", false}, {"linecoverage", true}}},
      {"W:\\work\\lakes", {{"REGIONCOVERAGE", false}, {"POLYGONCOVERAGE", true}, {"NONTOPOPOLYGONCOVERAGE", true}}},
      {"W:\\work\\sketch", {{"NONTOPOPOLYGONCOVERAGE", true}, {"POLYGONCOVERAGE", false}}},
      {"W:\\work\\elev", {{"LINECOVERAGE", false}, {"POINTCOVERAGE", false}}},
      {"W:\\work\\nothing", {{"LINECOVERAGE", false}, {"NONTOPOLINECOVERAGE", false}}},
  };
  for (const auto& c : cases) {
    // One CoverageTypes answers every question for its path, and the free CoverageMatchesType is
    // asked next to it as the reference answer.
    CoverageTypes types(c.path);
    for (const auto& [type, matches] : c.answers) {
      EXPECT_EQ(types.Matches(type), matches) << c.path << " " << type;
      EXPECT_EQ(CoverageMatchesType(c.path, type), matches) << c.path << " " << type << " alone";
    }
  }
}

// Shapefiles, databases and DTED files are known by their files.
TEST_F(CatalogTest, DatasetsKnownByTheirFiles) {
  // root_ / "work" is the folder that W:\work names in the cases below.
  const auto work = root_ / "work";
  // Written in binary so the header bytes reach the file unchanged.
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(work / name, std::ios::binary) << bytes;
  };
  // A shapefile's main header: file code 9994 (big-endian), the shape type at byte 32 (little-endian).
  auto shapeHeader = [](unsigned char shapeType) {
    // 100 zero bytes, with only the file code and the shape type set; routes gets type 23 and
    // roads3 type 3, and only routes is expected to match SHAPEFILE_M.
    std::string header(100, '\0');
    header[2] = '\x27';
    header[3] = '\x0a';
    header[32] = static_cast<char>(shapeType);
    return header;
  };
  // The .SHX here is in upper case, and routes is still expected to count as a shapefile.
  for (const char* ext : {".shp", ".SHX", ".dbf"}) write(std::string("routes") + ext, shapeHeader(23));
  for (const char* ext : {".shp", ".shx", ".dbf"}) write(std::string("roads3") + ext, shapeHeader(3));
  write("lonely.shp", shapeHeader(23));  // no .shx and .dbf: just a file
  // parcels.mdb starts with fixed header bytes while notes.mdb holds only text, so ACCESSDATABASE
  // has to be decided by the file's content and not by its extension.
  write("parcels.mdb", std::string("\0\1\0\0Standard Jet DB\0", 20));
  write("notes.mdb", "a text file");
  // city.gdb holds a file named gdb while plain.gdb is empty: only city.gdb counts as a database,
  // and plain.gdb stays a folder.
  std::filesystem::create_directories(work / "city.gdb");
  write("city.gdb/gdb", "");
  std::filesystem::create_directories(work / "plain.gdb");
  // n45.dt1 begins with the UHL1 text and fake.dt1 does not, so DTED is also decided by the file's
  // content.
  write("n45.dt1", "UHL1 0100000W0450000N");
  write("fake.dt1", "elevation");

  struct {
    const char* path;
    const char* type;
    bool matches;
  } cases[] = {
      {"W:\\work\\routes.shp", "SHAPEFILE", true},
      {"W:\\work\\routes.shp", "SHAPEFILE_M", true},
      {"W:\\work\\roads3.shp", "SHAPEFILE", true},
      {"W:\\work\\roads3.shp", "SHAPEFILE_M", false},  // polylines without m values
      {"W:\\work\\streets.shp", "SHAPEFILE_M", false},  // no shapefile header
      {"W:\\work\\lonely.shp", "SHAPEFILE", false},
      {"W:\\work\\lonely.shp", "SHP", true},
      {"W:\\work\\parcels.mdb", "ACCESSDATABASE", true},
      {"W:\\work\\parcels.mdb", "MERVODATABASE", false},
      {"W:\\work\\parcels.mdb", "MERVO3DATABASE", false},
      {"W:\\work\\notes.mdb", "ACCESSDATABASE", false},  // no database inside
      {"W:\\work\\city.gdb", "MERVODATABASE", true},
      {"W:\\work\\city.gdb", "MERVO3DATABASE", true},
      {"W:\\work\\city.gdb", "FOLDER", false},
      {"W:\\work\\plain.gdb", "MERVO3DATABASE", false},
      {"W:\\work\\plain.gdb", "FOLDER", true},
      {"W:\\work\\n45.dt1", "DTED", true},
      {"W:\\work\\n45.dt1", "IMAGE", true},
      {"W:\\work\\n45.dt1", "GRID", false},
      {"W:\\work\\fake.dt1", "DTED", false},
      {"W:\\work\\elev", "DTED", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CatalogObjectMatchesType(Name(c.path), c.type), c.matches) << c.path << " " << c.type;
  // NamePath gives back the path of city.gdb as it was given.
  EXPECT_EQ(NamePath(Name("W:\\work\\city.gdb")), "W:\\work\\city.gdb");
  // A mixed selection passes when each item matches at least one of the listed words.
  EXPECT_TRUE(SelectionMatchesTypes(Items({"W:\\work\\routes.shp", "W:\\work\\n45.dt1"}), "SHAPEFILE_M;DTED"));
}

// A selection passes only when each of its items matches some listed word; an empty collection, a
// null collection, and a good name with Nothing beside it all fail.
TEST_F(CatalogTest, SelectionMatchesTypes) {
  EXPECT_TRUE(SelectionMatchesTypes(Items({"W:\\work\\roads", "W:\\work\\elev"}), "COVERAGE;GRID"));
  EXPECT_FALSE(SelectionMatchesTypes(Items({"W:\\work\\roads", "W:\\work\\streets.shp"}), "COVERAGE;GRID"));
  EXPECT_TRUE(SelectionMatchesTypes(
      Items({"W:\\work\\roads", "W:\\work\\sketch"}),
      "LINECOVERAGE;POLYGONCOVERAGE;NONTOPOLINECOVERAGE;NONTOPOPOLYGONCOVERAGE"));
  EXPECT_FALSE(SelectionMatchesTypes(MakeCollection(), "COVERAGE"));
  EXPECT_FALSE(SelectionMatchesTypes({}, "COVERAGE"));
  auto withNothing = Items({"W:\\work\\roads"});
  withNothing->Add(Variant::Nothing());
  EXPECT_FALSE(SelectionMatchesTypes(withNothing, "COVERAGE"));
}

// GetCatalogObjectPath upper-cases the drive letter, so w: becomes W:. GetFeatureTablePath maps a
// feature class to the table beside its coverage: arc to roads.aat, polygon to lakes.pat,
// region.lakes to roads.patlakes and tic to roads.tic. A coverage or INFO table keeps its own
// path, a shapefile drops .shp, and a folder gives an empty path.
TEST_F(CatalogTest, Paths) {
  struct {
    const char* path;
    const char* catalogPath;
    const char* tablePath;
  } cases[] = {
      {"w:\\work\\roads\\arc", "W:\\work\\roads\\arc", "W:\\work\\roads.aat"},
      {"W:\\work\\roads\\region.lakes", "W:\\work\\roads\\region.lakes", "W:\\work\\roads.patlakes"},
      {"W:\\work\\lakes\\polygon", "W:\\work\\lakes\\polygon", "W:\\work\\lakes.pat"},
      {"W:\\work\\roads\\tic", "W:\\work\\roads\\tic", "W:\\work\\roads.tic"},
      {"W:\\work\\roads", "W:\\work\\roads", "W:\\work\\roads"},
      {"W:\\work\\streets.shp", "W:\\work\\streets.shp", "W:\\work\\streets"},
      {"W:\\work\\stats", "W:\\work\\stats", "W:\\work\\stats"},
      {"W:\\work", "W:\\work", ""},
  };
  for (const auto& c : cases) {
    Ptr<IDispatch> name = Name(c.path);
    EXPECT_EQ(GetFeatureTablePath(name), c.tablePath) << c.path;
    EXPECT_EQ(GetCatalogObjectPath(name), c.catalogPath) << c.path;
  }
  Ptr<IDispatch> wrapped = MakeNameWrapper(Name("W:\\work\\roads"));
  EXPECT_EQ(GetCatalogObjectPath(wrapped), "W:\\work\\roads");
  EXPECT_TRUE(wrapped.As<IDatasetName>());  // the caller's object was replaced
  // A substitute name is looked through both for its path and for its type test.
  Ptr<IDispatch> substitute = MakeSubstituteName(Name("W:\\work\\elev"));
  EXPECT_EQ(GetCatalogObjectPath(substitute), "W:\\work\\elev");
  EXPECT_TRUE(CatalogObjectMatchesType(substitute, "GRID"));
  // An empty pointer gives an empty path and raises no error.
  Ptr<IDispatch> nothing;
  EXPECT_EQ(GetCatalogObjectPath(nothing), "");
  // Workspace and file-name paths get their drive letter upper-cased too.
  EXPECT_EQ(GetWorkspaceNamePath(MakeWorkspaceName("c:\\data", kCoverageWorkspaceFactory)), "C:\\data");
  EXPECT_EQ(GetFileNamePath(MakeFileName("c:\\a.txt")), "C:\\a.txt");
}

// Each factory id maps to one kind constant, and the same kind is returned when it is asked of a
// dataset name inside that workspace; the raster factory has no kind of its own and falls to
// kWorkspaceOther.
TEST_F(CatalogTest, WorkspaceKinds) {
  struct {
    const char* factory;
    int32_t kind;
  } cases[] = {
      {kCoverageWorkspaceFactory, kWorkspaceCoverage},
      {"varnellDataSourcesGDB.AccessWorkspaceFactory", kWorkspaceAccess},
      {"varnellDataSourcesGDB.MervoWorkspaceFactory", kWorkspaceMervo},
      {kShapefileWorkspaceFactory, kWorkspaceShapefile},
      {"varnellDataSourcesFile.PCCoverageWorkspaceFactory", kWorkspacePcCoverage},
      {"varnellDataSourcesFile.cadworkspacefactory", kWorkspaceCad},
      {"varnellDataSourcesFile.VpfWorkspaceFactory", kWorkspaceVpf},
      {"varnellDataSourcesFile.TAZLINWorkspaceFactory", kWorkspaceTazlin},
      {kRasterWorkspaceFactory, kWorkspaceOther},
  };
  for (const auto& c : cases) {
    auto workspace = MakeWorkspaceName("W:\\work", c.factory);
    EXPECT_EQ(GetWorkspaceFactoryKind(workspace), c.kind) << c.factory;
    EXPECT_EQ(GetWorkspaceFactoryKind(MakeDatasetName("x", 10, workspace)), c.kind) << c.factory;
  }
  // A file name has no workspace factory, so asking for its kind raises RuntimeError instead of
  // returning kWorkspaceOther.
  EXPECT_THROW(GetWorkspaceFactoryKind(MakeFileName("W:\\x")), platform::rt::RuntimeError);
}

// Takes a plain path string instead of a name object.
TEST_F(CatalogTest, CoverageMatchesType) {
  EXPECT_TRUE(CoverageMatchesType("W:\\work\\roads", "LINECOVERAGE"));
  EXPECT_FALSE(CoverageMatchesType("W:\\work\\roads", "POLYGONCOVERAGE"));
  EXPECT_TRUE(CoverageMatchesType("W:\\work\\lakes", "POLYGONCOVERAGE"));
  // A name is made without opening the coverage: a class test needs its classes.
  EXPECT_FALSE(CoverageMatchesType("W:\\work\\missing", "LINECOVERAGE"));
  // An empty path matches nothing, not even the general COVERAGE.
  EXPECT_FALSE(CoverageMatchesType("", "COVERAGE"));
}

TEST_F(CatalogTest, CollectInputItems) {
  auto given = Items({"W:\\work\\roads"});
  Ptr<Collection> out;
  EXPECT_EQ(CollectInputItems(Variant(given), out), 1);
  EXPECT_EQ(out.get(), given.get());  // the same Collection, no copy
  // Adding through out shows up in given's count, which proves the two share one object.
  out->Add(Variant(Name("W:\\work\\elev")));
  EXPECT_EQ(given->Count(), 2);

  Ptr<Collection> fromEnum;
  auto names = MakeNameEnumeration({Name("W:\\work\\roads"), Name("W:\\work\\lakes")});
  names.As<IEnumName>()->Next();  // walked from the start whatever its position
  EXPECT_EQ(CollectInputItems(Variant(names), fromEnum), 2);

  Ptr<Collection> single;
  // A single name becomes a collection holding one item.
  EXPECT_EQ(CollectInputItems(Variant(Name("W:\\work\\stats")), single), 1);
  Ptr<Collection> none;
  // A string is not taken as a name even when it is a valid path, and a missing argument likewise
  // gives zero items.
  EXPECT_EQ(CollectInputItems(Variant("W:\\work\\roads"), none), 0);
  EXPECT_EQ(CollectInputItems(Variant::Missing(), none), 0);
}

// With no host application, reading the selection raises RuntimeError. With one, the current
// location counts as one item while nothing is selected, a location whose name has an empty path
// counts as none, and an explicit selection of two gives two.
TEST_F(CatalogTest, SelectedCatalogItems) {
  auto items = MakeCollection();
  SetApplication({});
  EXPECT_THROW(GetSelectedCatalogItems(items), platform::rt::RuntimeError);

  auto app = MakeHostApplication();
  SetApplication(platform::com::AsDispatch(app));
  app->SetLocation(MakeCatalogObject("work", Name("W:\\work")));
  EXPECT_EQ(GetSelectedCatalogItems(items), 1);
  EXPECT_TRUE(SelectionMatchesTypes(items, "FOLDER"));

  app->SetLocation(MakeCatalogObject("Catalog", MakeFileName("")));
  EXPECT_EQ(GetSelectedCatalogItems(items), 0);

  app->Select({MakeCatalogObject("roads", Name("W:\\work\\roads")),
               MakeCatalogObject("elev", Name("W:\\work\\elev"))});
  EXPECT_EQ(GetSelectedCatalogItems(items), 2);
  EXPECT_TRUE(SelectionMatchesTypes(items, "COVERAGE;GRID"));
  // A null collection to fill gives zero and throws nothing.
  EXPECT_EQ(GetSelectedCatalogItems({}), 0);
  // Clears the application again so later tests start without one.
  SetApplication({});
}

TEST_F(CatalogTest, IsToolRunningReadsThisProcessesSetting) {
  EXPECT_FALSE(IsToolRunning());  // no process key: the default "0"
  // The settings keys and this process's copy of the defaults are made first, so the save below
  // has a key to write under.
  EnsureSettingsKeys();
  CopyDefaultSettings(GetProcessKey());
  // IsToolRunning is true after "1" is saved under this process's key and false again after "0".
  SaveToolSetting(GetProcessKey(), "Settings", "ToolCurrentlyRunning", "1");
  EXPECT_TRUE(IsToolRunning());
  SaveToolSetting(GetProcessKey(), "Settings", "ToolCurrentlyRunning", "0");
  EXPECT_FALSE(IsToolRunning());
}

}  // namespace
}  // namespace bkedit
