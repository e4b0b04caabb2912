#include <gtest/gtest.h>

#include "RuntimeErrorNumber.h"
#include "TempTree.h"
#include "platform/files/FileSystemObject.h"
#include "platform/rt/Error.h"

namespace fs = std::filesystem;
using namespace platform::files;
using platform::files::testing::TempTree;

namespace {

using varnell::testing::ErrorNumberOf;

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
  fs::path saved = fs::current_path();
  fs::current_path(c());
  for (const auto& tc : cases) {
    EXPECT_EQ(fso.FileExists(tc.path), tc.file) << tc.path;
    EXPECT_EQ(fso.FolderExists(tc.path), tc.folder) << tc.path;
  }
  fs::current_path(saved);
}

TEST_F(FileSystemObjectTest, ReadOnlyAttributeOfFilesAndFolders) {
  File file = fso.GetFile(R"(c:\data\C.TXT)");
  EXPECT_EQ(file.Path(), ToWindows(c() / "data" / "c.txt"));
  EXPECT_EQ(file.Attributes() & kReadOnly, 0);
  file.SetAttributes(kReadOnly);
  EXPECT_EQ(fso.GetFile(R"(C:\data\c.txt)").Attributes(), kReadOnly);
  EXPECT_EQ(ErrorNumberOf([&] { fso.OpenTextFile(R"(C:\data\c.txt)", IOMode::ForAppending); }),
            platform::rt::kPermissionDenied);
  file.SetAttributes(kNormal);
  EXPECT_EQ(file.Attributes(), kNormal);

  Folder folder = fso.GetFolder(R"(C:\Data\Roads)");
  EXPECT_EQ(folder.Attributes(), kDirectory);
  folder.SetAttributes(kReadOnly);
  EXPECT_EQ(fso.GetFolder(R"(C:\data\roads)").Attributes(), kDirectory | kReadOnly);
  folder.SetAttributes(kNormal);

  EXPECT_EQ(ErrorNumberOf([&] { fso.GetFile(R"(C:\data\roads)"); }), platform::rt::kFileNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { fso.GetFolder(R"(C:\data\c.txt)"); }), platform::rt::kPathNotFound);
}

TEST_F(FileSystemObjectTest, TextStreamsThroughTheObject) {
  fso.CreateTextFile(R"(C:\data\new.txt)").WriteLine("x");
  EXPECT_EQ(ErrorNumberOf([&] { fso.CreateTextFile(R"(C:\data\NEW.txt)", false); }), platform::rt::kFileAlreadyExists);
  fso.OpenTextFile(R"(C:\data\New.txt)", IOMode::ForAppending, true).WriteLine("y");
  TextStream in = fso.GetFile(R"(C:\data\new.txt)").OpenAsTextStream();
  EXPECT_EQ(in.ReadLine(), "x");
  EXPECT_EQ(in.ReadLine(), "y");
  EXPECT_TRUE(in.AtEndOfStream());
}

TEST_F(FileSystemObjectTest, CopiesFiles) {
  fso.CopyFile(R"(C:\data\C.txt)", R"(C:\data\roads\)");
  EXPECT_EQ(Get("data/roads/c.txt"), "c");
  fso.CopyFile(R"(C:\data\prj.tdf)", R"(C:\DATA\ROADS)");  // an existing folder
  EXPECT_EQ(Get("data/roads/Prj.tdf"), "p");
  fso.CopyFile(R"(C:\data\a.tmp)", R"(C:\data\roads\c.txt)");  // overwrites by default
  EXPECT_EQ(Get("data/roads/c.txt"), "a");
  fso.CopyFile(R"(C:\data\*.TMP)", R"(C:\data\roads)");
  EXPECT_EQ(Get("data/roads/B.Tmp"), "b");

  fso.GetFile(R"(C:\data\roads\c.txt)").SetAttributes(kReadOnly);
  struct Case {
    const char* source;
    const char* destination;
    bool overwrite;
    platform::rt::ErrorNumber error;
  } cases[] = {
      {R"(C:\data\c.txt)", R"(C:\data\roads\c.txt)", false, platform::rt::kFileAlreadyExists},
      {R"(C:\data\c.txt)", R"(C:\data\roads\c.txt)", true, platform::rt::kPermissionDenied},
      {R"(C:\data\c.txt)", R"(C:\data\c.txt)", true, platform::rt::kPermissionDenied},
      {R"(C:\data\none.txt)", R"(C:\data\roads\)", true, platform::rt::kFileNotFound},
      {R"(C:\nofolder\c.txt)", R"(C:\data\roads\)", true, platform::rt::kPathNotFound},
      {R"(C:\data\*.none)", R"(C:\data\roads\)", true, platform::rt::kFileNotFound},
      {R"(C:\data\c.txt)", R"(C:\nofolder\c.txt)", true, platform::rt::kPathNotFound},
      {R"(C:\data\*.tmp)", R"(C:\nofolder)", true, platform::rt::kPathNotFound},
  };
  for (const auto& tc : cases)
    EXPECT_EQ(ErrorNumberOf([&] { fso.CopyFile(tc.source, tc.destination, tc.overwrite); }), tc.error)
        << tc.source << " -> " << tc.destination;
  EXPECT_EQ(Get("data/roads/c.txt"), "a");
  EXPECT_EQ(Get("data/c.txt"), "c");
}

TEST_F(FileSystemObjectTest, DeletesWithWildcards) {
  fso.GetFile(R"(C:\data\a.tmp)").SetAttributes(kReadOnly);
  EXPECT_EQ(ErrorNumberOf([&] { fso.DeleteFile(R"(C:\data\*.tmp)"); }), platform::rt::kPermissionDenied);
  EXPECT_TRUE(fso.FileExists(R"(C:\data\B.tmp)"));  // a refusal deletes nothing

  fso.DeleteFile(R"(C:\Data\*.TMP)", true);
  EXPECT_EQ(fso.ListDirectory(R"(C:\data\*.*)"), (std::vector<std::string>{"c.txt", "Prj.tdf"}));
  EXPECT_EQ(ErrorNumberOf([&] { fso.DeleteFile(R"(C:\data\*.tmp)"); }), platform::rt::kFileNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { fso.DeleteFile(R"(C:\data\roads)"); }), platform::rt::kFileNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { fso.DeleteFile(R"(C:\nofolder\*.x)"); }), platform::rt::kPathNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { fso.DeleteFile(R"(C:\nofolder\x.txt)"); }), platform::rt::kPathNotFound);
  fso.DeleteFile(R"(C:\data\C.TXT)");
  EXPECT_FALSE(fso.FileExists(R"(C:\data\c.txt)"));
}

TEST_F(FileSystemObjectTest, ListsAFolderWithAWildcard) {
  EXPECT_EQ(fso.ListDirectory(R"(C:\DATA\*.tmp)"), (std::vector<std::string>{"a.tmp", "B.Tmp"}));
  EXPECT_EQ(fso.ListDirectory(R"(C:\data\)", true),
            (std::vector<std::string>{"a.tmp", "B.Tmp", "c.txt", "Prj.tdf", "roads"}));
  EXPECT_EQ(fso.ListDirectory(R"(C:\data\prj.tdf)"), std::vector<std::string>{"Prj.tdf"});
  EXPECT_TRUE(fso.ListDirectory(R"(C:\missing\*.*)").empty());
  EXPECT_EQ(fso.GetBaseName(R"(C:\data\c.txt)"), "c");
  EXPECT_EQ(fso.GetParentFolderName(R"(C:\data\c.txt)"), R"(C:\data)");
}

}  // namespace
