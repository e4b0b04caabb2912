#include <gtest/gtest.h>

#include <unistd.h>

#include <optional>

#include "TempTree.h"
#include "platform/files/Paths.h"
#include "platform/rt/Error.h"

namespace fs = std::filesystem;
using platform::files::AppPath;
using platform::files::BuildPath;
using platform::files::CurrentDriveMap;
using platform::files::DriveMap;
using platform::files::DriveMapError;
using platform::files::GetBaseName;
using platform::files::GetExtensionName;
using platform::files::GetFileName;
using platform::files::GetParentFolderName;
using platform::files::MatchesWildcard;
using platform::files::SetAppFolder;
using platform::files::SetDriveMap;
using platform::files::ToNative;
using platform::files::ToWindows;
using platform::files::WindowsForm;
using platform::files::testing::TempTree;

namespace {

class PathsTest : public TempTree {};

TEST_F(PathsTest, ToNativeFindsNamesWithoutRegardToCase) {
  fs::create_directories(c() / "Mixed" / "Case");
  struct Case {
    const char* windows;
    fs::path expected;
  } cases[] = {
      {R"(C:\Data\ROADS)", c() / "data" / "roads"},
      {R"(c:/DATA/roads/)", c() / "data" / "roads"},
      {R"(C:\mixed\CASE\New File.txt)", c() / "Mixed" / "Case" / "New File.txt"},  // missing leaf kept
      {R"(C:\nothere\Deeper)", c() / "nothere" / "Deeper"},
      {R"(C:\data\..\DATA\.\roads)", c() / "data" / "roads"},
      {R"(C:\..\..\data)", c() / "data"},  // never above the root
      {R"(C:\)", c()},
      {R"(C:data)", c() / "data"},
      {R"(\\SERVER\share\x.txt)", root_ / "share" / "x.txt"},
      {R"(//server/Share)", root_ / "share"},
      {"/etc/Passwd", "/etc/Passwd"},  // Linux paths are left alone
  };
  for (const auto& tc : cases) EXPECT_EQ(ToNative(tc.windows), tc.expected) << tc.windows;
}

TEST_F(PathsTest, RelativePathsResolveAgainstTheCurrentDirectory) {
  fs::path saved = fs::current_path();
  fs::current_path(c() / "data");
  EXPECT_EQ(ToNative(R"(ROADS\a.txt)"), c() / "data" / "roads" / "a.txt");
  EXPECT_EQ(ToNative(""), c() / "data");
  EXPECT_EQ(ToNative(R"(\data)"), c() / "data");  // root of the current drive
  fs::current_path(saved);
}

TEST_F(PathsTest, UnmappedDriveOrShareIsPathNotFound) {
  for (const char* path : {R"(Q:\x)", R"(\\other\share\x)", R"(\\server)"}) {
    try {
      ToNative(path);
      ADD_FAILURE() << path;
    } catch (const platform::rt::RuntimeError& e) {
      EXPECT_EQ(e.number(), platform::rt::kPathNotFound) << path;
    }
  }
}

TEST_F(PathsTest, ToWindowsUsesTheClosestRoot) {
  DriveMap map;  // C: is "/"
  map.SetDrive('D', root_ / "c" / "data");
  map.SetShare("Server", "Share", root_ / "share");
  SetDriveMap(map);
  EXPECT_EQ(ToWindows(root_ / "c" / "data" / "roads"), R"(D:\roads)");
  EXPECT_EQ(ToWindows(root_ / "c" / "data/"), R"(D:\)");
  EXPECT_EQ(ToWindows(root_ / "share" / "a" / "b.txt"), R"(\\Server\Share\a\b.txt)");
  EXPECT_EQ(ToWindows("/usr/lib"), R"(C:\usr\lib)");
  EXPECT_EQ(ToWindows("/"), R"(C:\)");

  SetDriveMap(DriveMap::parse("C=" + (root_ / "c").string()));
  EXPECT_EQ(ToWindows("/usr/lib"), "/usr/lib");  // held by no root: Linux form
  EXPECT_EQ(ToNative(ToWindows("/usr/lib")), fs::path("/usr/lib"));
  EXPECT_EQ(ToNative(ToWindows(c() / "data" / "roads")), c() / "data" / "roads");
}

// Every path a user or a program gives is shown and sent on in one form,
// the Windows form: never a Linux path with a "\" put before it.
TEST_F(PathsTest, APathIsShownInItsWindowsForm) {
  fs::path saved = fs::current_path();
  fs::current_path(c() / "data");
  const std::string share = (root_ / "share").string();
  struct Case {
    std::string given;
    std::optional<std::string> shown;
  } const cases[] = {
      {R"(C:\data\roads)", R"(C:\data\roads)"},
      {"C:/data/roads", R"(C:\data\roads)"},
      {R"(c:\DATA\Roads)", R"(c:\DATA\Roads)"},  // as typed: the interpreter finds it
      {R"(\\Server\Share\x)", R"(\\Server\Share\x)"},
      {"//Server/Share/x", R"(\\Server\Share\x)"},
      {R"(\data\roads)", R"(\data\roads)"},  // the root of the current drive
      {(c() / "data" / "roads").string(), R"(C:\data\roads)"},
      {(c() / "data" / ".." / "data" / "roads").string() + "/", R"(C:\data\roads)"},
      {c().string(), R"(C:\)"},
      {share + "/a/b.txt", R"(\\Server\Share\a\b.txt)"},
      {"roads", R"(C:\data\roads)"},  // relative: in the current folder
      {"/usr/lib", std::nullopt},     // on no drive
      {"", std::nullopt},
  };
  for (const Case& tc : cases) EXPECT_EQ(WindowsForm(tc.given), tc.shown) << tc.given;
  fs::current_path(saved);
}

// The map a caller took is its own: setting another (here, or on another
// thread) while the caller still reads it changes nothing under it.
TEST_F(PathsTest, TheDriveMapTakenStaysWhenAnotherIsSet) {
  const std::string c = "C=" + (root_ / "c").string() + ";";
  SetDriveMap(DriveMap::parse(c + "D=" + (root_ / "d").string()));
  const DriveMap& taken = CurrentDriveMap();
  SetDriveMap(DriveMap::parse(c + "E=" + (root_ / "e").string()));
  EXPECT_EQ(taken.Reverse(root_ / "d" / "x"), std::optional<std::string>(R"(D:\x)"));
  EXPECT_EQ(taken.Reverse(root_ / "e" / "x"), std::nullopt);
  EXPECT_EQ(CurrentDriveMap().Reverse(root_ / "e" / "x"), std::optional<std::string>(R"(E:\x)"));
}

TEST_F(PathsTest, AppPathIsTheExecutablesFolderInWindowsForm) {
  fs::path folder = fs::read_symlink("/proc/self/exe").parent_path();
  SetDriveMap(DriveMap());
  std::string expected = "C:" + folder.string();
  std::replace(expected.begin(), expected.end(), '/', '\\');
  EXPECT_EQ(AppPath(), expected);

  DriveMap map = DriveMap::Empty();
  map.SetDrive('E', folder.parent_path());
  SetDriveMap(map);
  EXPECT_EQ(AppPath(), "E:\\" + folder.filename().string());
  EXPECT_EQ(ToNative(AppPath()), folder);

  // A program installed in a folder of the test's own, then the executable's again.
  SetAppFolder(root_ / "program");
  EXPECT_EQ(ToNative(AppPath()), root_ / "program");
  SetAppFolder({});
  EXPECT_EQ(ToNative(AppPath()), folder);

  // C: mapped to a private folder: the program folder, on no drive, is a
  // share of its own, which reaches it and nothing beside it.
  SetDriveMap(DriveMap::parse("C=" + (root_ / "c").string()));
  SetAppFolder(root_ / "program");
  EXPECT_EQ(AppPath(), R"(\\varnell\program)");
  EXPECT_EQ(ToNative(AppPath() + R"(\vmacs\GetFeatureType.vmac)"), root_ / "program" / "vmacs" / "GetFeatureType.vmac");
  EXPECT_EQ(ToNative(AppPath() + R"(\..\c)"), root_ / "program" / "c");
  EXPECT_EQ(ToWindows(root_ / "c" / "data"), R"(C:\data)");
  SetAppFolder({});
}

TEST(DriveMapTest, ParsesDrivesAndShares) {
  DriveMap map = DriveMap::parse(R"( D:=/mnt/data/ ; \\Files\Pub=/srv/pub;e=/e;)");
  EXPECT_EQ(map.DriveRoot('c'), fs::path("/"));  // kept unless mapped
  EXPECT_EQ(map.DriveRoot('D'), fs::path("/mnt/data"));
  EXPECT_EQ(map.DriveRoot('E'), fs::path("/e"));
  EXPECT_EQ(map.ShareRoot("files", "PUB"), fs::path("/srv/pub"));
  EXPECT_FALSE(map.DriveRoot('F'));
  EXPECT_EQ(DriveMap::parse("C=/srv/c").DriveRoot('C'), fs::path("/srv/c"));

  for (const char* bad : {"C", "CD=/x", "C=relative", "C=", R"(\\server=/x)", R"(\\a\b\c=/x)", "1=/x"})
    EXPECT_THROW(DriveMap::parse(bad), DriveMapError) << bad;
}

// The root that holds a path is the deepest mapped root above it, a drive's
// or a share's; a path no root holds has none.
TEST(DriveMapTest, TheRootHoldingAPathIsTheDeepest) {
  DriveMap map = DriveMap::parse(R"(C=/srv/c;D=/srv/c/ws/info/d;\\gis\pub=/srv/c/ws/elev)");
  struct Case {
    const char* path;
    std::optional<fs::path> root;
  } cases[] = {
      {"/srv/c/ws/roads/arc.geo", fs::path("/srv/c")},
      {"/srv/c/ws/info/d/ws2/info", fs::path("/srv/c/ws/info/d")},
      {"/srv/c/ws/info/d", fs::path("/srv/c/ws/info/d")},
      {"/srv/c/ws/info/dd", fs::path("/srv/c")},  // a name that begins like the root is not below it
      {"/srv/c/ws/elev/x", fs::path("/srv/c/ws/elev")},
      {"/srv/other", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(map.RootHolding(c.path), c.root) << c.path;
  EXPECT_EQ(DriveMap().RootHolding("/anywhere/at/all"), fs::path("/"));
}

TEST(PathTextTest, SplitsWindowsPaths) {
  struct Case {
    const char* path;
    const char* parent;
    const char* file;
    const char* base;
    const char* ext;
  } cases[] = {
      {R"(C:\a\b\c.txt)", R"(C:\a\b)", "c.txt", "c", "txt"},
      {R"(C:\a\c.tar.gz)", R"(C:\a)", "c.tar.gz", "c.tar", "gz"},
      {R"(C:\a)", R"(C:\)", "a", "a", ""},
      {R"(C:\a\b\)", R"(C:\a)", "b", "b", ""},
      {R"(C:\)", "", "", "", ""},
      {"name", "", "name", "name", ""},
      {R"(\\srv\share\dir\f.e00)", R"(\\srv\share\dir)", "f.e00", "f", "e00"},
      {R"(\\srv\share\dir)", R"(\\srv\share)", "dir", "dir", ""},
      {"rel/x/y.z", "rel/x", "y.z", "y", "z"},
  };
  for (const auto& tc : cases) {
    EXPECT_EQ(GetParentFolderName(tc.path), tc.parent) << tc.path;
    EXPECT_EQ(GetFileName(tc.path), tc.file) << tc.path;
    EXPECT_EQ(GetBaseName(tc.path), tc.base) << tc.path;
    EXPECT_EQ(GetExtensionName(tc.path), tc.ext) << tc.path;
  }
  EXPECT_EQ(BuildPath(R"(C:\a)", "b"), R"(C:\a\b)");
  EXPECT_EQ(BuildPath(R"(C:\a\)", R"(\b)"), R"(C:\a\b)");
  EXPECT_EQ(BuildPath("C:", "b"), "C:b");
  EXPECT_EQ(BuildPath("", "b"), "b");
}

TEST(PathTextTest, MatchesWildcards) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.txt", "A.TXT", true},     {"*.txt", "a.txt.bak", false}, {"*.*", "noext", true},
      {"r?ads*", "Roads_x", true},  {"r?ads", "rds", false},       {"*a*b*", "xxaxxbxx", true},
      {"*a*b", "xxaxxbx", false},   {"exact", "EXACT", true},      {"", "", true},
  };
  for (const auto& tc : cases)
    EXPECT_EQ(MatchesWildcard(tc.pattern, tc.name), tc.match) << tc.pattern << " " << tc.name;
}

}  // namespace
