// The files the program writes or deletes in the data directory itself (not
// through an interpreter command) go through the workspace's door: each
// writer against a read-only file, a data directory inside a dataset or in
// an info folder, and an existing file, refused with the reason or done
// whole, every other byte of the workspace kept. (A text file is held by
// nothing: no writer meets a held one.)

#include <filesystem>
#include <functional>
#include <map>

#include "NewDatasets.h"
#include "ShellTestSupport.h"
#include "delivery/DeliveryReport.h"
#include "hillslope/ParameterFiles.h"
#include "platform/files/WholeFile.h"
#include "platform/office/Excel.h"
#include "platform/rt/Error.h"
#include "shell/WorkNames.h"
#include "platform/rt/Text.h"
#include "platform/workspace/Workspace.h"
#include "roads/ArcDensifier.h"
#include "shell/DataFiles.h"

namespace tributa {
namespace {

namespace fs = std::filesystem;
using platform::ui::vbOK;

class DataFilesTest : public testing::DataDirTest {
 protected:
  // Every entry below the test's folder: a file's mode and bytes, a folder's mode.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir_ / "ws"))
      out[e.path().lexically_relative(dir_).generic_string()] =
          std::to_string(static_cast<int>(e.status().permissions())) + " " +
          (e.is_regular_file() ? platform::files::ReadWholeFile(e.path()) : std::string());
    return out;
  }
  static void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
};

TEST_F(DataFilesTest, EveryWriterOfTheProgramGoesThroughTheDoor) {
  platform::office::RegisterExcel();
  varnell::testing::NewCoverage(dir_ / "ws" / "wsheds");
  WsCover = "wsheds";
  CurCover = "roads";
  RoadCover = "rds2";
  DensifyKind = "Roads";
  MaxSegLen = 100;
  struct Writer {
    const char* name;
    std::vector<std::string> files;  // what it writes or deletes in the data directory
    std::function<std::string()> run;  // "" when done, else why not
  };
  auto box = [this](bool done) {
    if (done) return std::string();
    return Prompts().empty() ? std::string("refused without a box") : Prompts().back();
  };
  const std::vector<Writer> writers = {
      {"hillslope parameters", {"parameter_file_sp.txt"}, [&] { return box(SaveHillslopeParameterFile()); }},
      {"delivery parameters", {"parameter_file.txt"}, [&] { return box(SaveDeliveryParameterFile("SP_frm3")); }},
      {"shortened arcs", {"gen_rds_ws.txt", "spre_join_file.txt"}, [&] { return box(DensifyArcs()); }},
      {"old results", {"old.txt"}, [&] { return box(RemoveOldDataFile(DataDir + "\\old.txt")); }},
      {"spreadsheet report", {"report.xlsx"},
       [&] {
         try {
           platform::com::Ptr<platform::com::IDispatch> app;
           SpreadsheetReport report(app);
           report.Begin("Report");
           report.Cell(1, 1, "Alder");
           report.Save("report.xlsx");
           report.Quit();
           return std::string();
         } catch (const platform::rt::RuntimeError& e) {
           return e.description();
         }
       }},
  };
  struct Case {
    const char* name;
    std::string folder;  // the data directory, below the test's folder
    bool readOnly;       // the writer's files there are made read-only
    std::string why;     // a part of the refusal; empty: done whole
  };
  const std::vector<Case> cases = {
      {"existing files", "ws", false, ""},
      {"read-only files", "ws", true, "read-only"},
      {"inside a coverage", "ws/wsheds", false, "coverage wsheds"},
      {"in the info folder", "ws/info", false, "info folder"},
  };
  for (const Writer& writer : writers)
    for (const Case& c : cases) {
      // A file of the info folder that is no table goes as &sys del lets it.
      const bool deletesInInfo = writer.files.front() == "old.txt" && c.folder == "ws/info";
      SCOPED_TRACE(std::string(writer.name) + ", " + c.name);
      const fs::path folder = dir_ / c.folder;
      DataDir = "D:\\" + platform::rt::Replace(c.folder, "/", "\\");
      // The densifier's input, as the interpreter's ungenerate and unload leave it.
      Write(folder / "ungen_rds_ws.txt", "1\n0   0\n20   0\nEND\nEND\n");
      Write(folder / "unload.txt", "1,A\n");
      for (const std::string& file : writer.files) {
        Write(folder / file, "old\r\n");
        if (c.readOnly) fs::permissions(folder / file, fs::perms::owner_read);
      }
      const auto before = Snapshot();
      user_.ClearBoxes();
      // The densifier's work files are someone else's to this session: the
      // user lets it write them.
      WrittenFiles.clear();
      if (writer.files.front() == std::string("gen_rds_ws.txt")) user_.AnswerNextBox(platform::ui::vbYes, "exist already");
      // So are the parameter files of another.
      if (writer.files.front().rfind("parameter_file", 0) == 0) user_.AnswerNextBox(platform::ui::vbYes, "exists already");
      if (!c.why.empty() && !deletesInInfo && writer.files.front() != "report.xlsx") user_.AnswerNextBox(vbOK, c.why);
      const std::string why = writer.run();
      const auto after = Snapshot();
      EXPECT_TRUE(user_.Pending().empty());
      if (c.why.empty() || deletesInInfo) {
        EXPECT_EQ(why, "");
        auto kept = after, keptBefore = before;
        for (const std::string& file : writer.files) {
          const std::string key = fs::path(c.folder + "/" + file).generic_string();
          EXPECT_NE(after.count(key) ? after.at(key) : "", before.at(key)) << file;
          kept.erase(key);
          keptBefore.erase(key);
        }
        // The densifier's join table is a work table of the run: its name
        // is written in the run list first.
        if (writer.files.front() == std::string("gen_rds_ws.txt"))
          EXPECT_EQ(kept.erase(fs::path(c.folder + "/" + kRunListFile).generic_string()), 1u);
        EXPECT_EQ(kept, keptBefore);
        if (writer.files.front() == "gen_rds_ws.txt") {  // the arc as the walk writes it, 20 m: not cut
          EXPECT_EQ(platform::files::ReadWholeFile(folder / "gen_rds_ws.txt"), "1\r\n0 0\r\n20  0\r\nEND\r\nEND\r\n");
          EXPECT_EQ(platform::files::ReadWholeFile(folder / "spre_join_file.txt"), "1,1,A\r\n");
        }
      } else {
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_EQ(after, before);
      }
      for (const std::string& file : writer.files)
        if (fs::exists(folder / file)) fs::permissions(folder / file, fs::perms::owner_read | fs::perms::owner_write);
    }
}

}  // namespace
}  // namespace tributa
