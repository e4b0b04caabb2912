/*
 * Tests FileSystemObject against a TempTree, where C: is mapped into a private folder that holds
 * data\roads. SetUp adds four files whose names mix upper and lower case. The tests pass Windows
 * paths spelled in other cases and expect each one to find the real entry. They also check that
 * file modes decide attributes, that two ways of opening a file read the same lines, and how
 * wildcard listings are matched and sorted.
 */
#include <gtest/gtest.h>

#include "RuntimeErrorNumber.h"
#include "TempTree.h"
#include "platform/files/FileSystemObject.h"
#include "platform/rt/Error.h"

namespace fs = std::filesystem;
using platform::files::File;
using platform::files::FileSystemObject;
using platform::files::Folder;
using platform::files::TextStream;
using platform::files::ToWindows;
using platform::files::kDirectory;
using platform::files::kNormal;
using platform::files::kReadOnly;
using platform::files::testing::TempTree;

namespace {

using varnell::testing::ErrorNumberOf;

// TempTree::SetUp has to run first, because it maps C: and creates data and roads before Put
// writes below them.
class FileSystemObjectTest : public TempTree {
 protected:
  void SetUp() override {
    TempTree::SetUp();
    Put("data/a.tmp", "a");
    Put("data/B.Tmp", "b");
    Put("data/c.txt", "c");
    Put("data/Prj.tdf", "p");
  }
  FileSystemObject fso;
};

// Q: is not mapped, so it answers false instead of throwing. c.txt\x is not found because c.txt is
// a file. The empty path is the current folder, which is why the current directory is set to c()
// below.
TEST_F(FileSystemObjectTest, TellsFilesFromFolders) {
  struct Case {
    const char* path;
    bool file;
    bool folder;
  } cases[] = {
      {R"(C:\DATA\prj.TDF)", true, false}, {R"(C:\data\roads)", false, true},
      {R"(C:\)", false, true},             {R"(C:\data\nothing)", false, false},
      {R"(C:\data\c.txt\x)", false, false}, {R"(Q:\data)", false, false},
      {R"(\\server\share)", false, true},   {"", false, true},
  };
  // The old directory is put back after the loop; EXPECT failures do not stop the test, so that
  // line is always reached.
  fs::path saved = fs::current_path();
  fs::current_path(c());
  for (const auto& tc : cases) {
    EXPECT_EQ(fso.FileExists(tc.path), tc.file) << tc.path;
    EXPECT_EQ(fso.FolderExists(tc.path), tc.folder) << tc.path;
  }
  fs::current_path(saved);
}

// A file or folder no one may write is read-only, whoever runs the program.
TEST_F(FileSystemObjectTest, ReadOnlyAttributeOfFilesAndFolders) {
  // Looked up as C.TXT, the file still reports its path with the spelling it has on disk.
  File file = fso.GetFile(R"(c:\data\C.TXT)");
  EXPECT_EQ(file.Path(), ToWindows(c() / "data" / "c.txt"));
  EXPECT_EQ(file.Attributes(), kNormal);
  // Once no one may write the file, kNormal turns into kReadOnly.
  fs::permissions(c() / "data" / "c.txt", fs::perms::owner_read | fs::perms::group_read);
  EXPECT_EQ(fso.GetFile(R"(C:\data\c.txt)").Attributes(), kReadOnly);

  Folder folder = fso.GetFolder(R"(C:\Data\Roads)");
  EXPECT_EQ(folder.Attributes(), kDirectory);
  fs::permissions(c() / "data" / "roads", fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(fso.GetFolder(R"(C:\data\roads)").Attributes(), kDirectory | kReadOnly);
  fs::permissions(c() / "data" / "roads", fs::perms::owner_all);

  // Asking for the wrong kind of entry fails: a folder asked for as a file gives kFileNotFound,
  // and a file asked for as a folder gives kPathNotFound.
  EXPECT_EQ(ErrorNumberOf([&] { fso.GetFile(R"(C:\data\roads)"); }), platform::rt::kFileNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { fso.GetFolder(R"(C:\data\c.txt)"); }), platform::rt::kPathNotFound);
}

TEST_F(FileSystemObjectTest, TextStreamsThroughTheObject) {
  Put("data/new.txt", "x\r\ny\n");
  auto expectLines = [](TextStream in) {
    EXPECT_EQ(in.ReadLine(), "x");
    EXPECT_EQ(in.ReadLine(), "y");
    EXPECT_TRUE(in.AtEndOfStream());
  };
  expectLines(fso.GetFile(R"(C:\data\NEW.txt)").OpenAsTextStream());
  expectLines(fso.OpenTextFile(R"(C:\Data\new.TXT)"));
}

TEST_F(FileSystemObjectTest, ListsAFolderWithAWildcard) {
  // Names are matched without regard to case. The expected order a, B, c, P, roads sorts without
  // regard to case too; sorting by bytes would put B and P first.
  EXPECT_EQ(fso.ListDirectory(R"(C:\DATA\*.tmp)"), (std::vector<std::string>{"a.tmp", "B.Tmp"}));
  EXPECT_EQ(fso.ListDirectory(R"(C:\data\)", true),
            (std::vector<std::string>{"a.tmp", "B.Tmp", "c.txt", "Prj.tdf", "roads"}));
  EXPECT_EQ(fso.ListDirectory(R"(C:\data\prj.tdf)"), std::vector<std::string>{"Prj.tdf"});
  // A folder that does not exist gives an empty list, not an error.
  EXPECT_TRUE(fso.ListDirectory(R"(C:\missing\*.*)").empty());
  EXPECT_EQ(fso.GetBaseName(R"(C:\data\c.txt)"), "c");
  EXPECT_EQ(fso.GetParentFolderName(R"(C:\data\c.txt)"), R"(C:\data)");
}

}  // namespace
