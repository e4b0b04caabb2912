// Registry files as editors and time leave them, under every program that
// reads the registry: each is loaded, or refused naming the file and the
// line, in bounded time (the run's limit) and size (a write keeps the file's
// size, give or take what the program registers), never a crash.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "TempFolder.h"
#include "platform/registry/Registry.h"

namespace fs = std::filesystem;
using testing::HasSubstr;
using varnell::testing::ProgramRun;
using varnell::testing::RunAll;

namespace {

class RegistryFilesTest : public testing::Test {
 protected:
  varnell::testing::TempFolder temp_{"registry-files"};
  fs::path root_ = temp_.Path();
};

struct Crafted {
  const char* name;
  std::string text;
  int refusedAtLine;          // 0: loaded
  std::string key;            // a key the file holds, there after the run
};

std::string Chain(int depth, const std::string& name) {
  std::string path;
  for (int i = 0; i < depth; ++i) path += "\\" + name;
  return path;
}

TEST_F(RegistryFilesTest, CraftedRegistriesAreLoadedOrRefusedNamingFileAndLine) {
  const std::string header = "VARNELL REGISTRY 1\n";
  std::string wide = header;
  for (int i = 0; i < 5000; ++i) wide += "[HKCU\\Software\\Wide\\k" + std::to_string(i) + "]\n\"v\"=dword:" + std::to_string(i) + "\n";
  const std::string longName(100, 'n');
  const std::vector<Crafted> files = {
      // 100 KB: one key 50,000 deep, where a registry holds 512.
      {"deep", header + "# a runaway\n[HKCU" + Chain(50000, "k") + "]\n", 3, ""},
      // As deep as a registry holds, with long names: its line is written once.
      {"deepest", header + "[HKCU" + Chain(512, longName) + "]\n", 0, "HKCU" + Chain(512, longName)},
      {"wide", wide, 0, "HKCU\\Software\\Wide\\k4999"},
      {"mark", "\xEF\xBB\xBF" + header + "[HKCU\\Software\\Saved]\n\"by\"=\"an editor\"\n", 0, "HKCU\\Software\\Saved"},
      {"crlf", "VARNELL REGISTRY 1\r\n[HKCU\\Software\\Dos]\r\n\"v\"=\"x\"\r\n", 0, "HKCU\\Software\\Dos"},
      {"huge", header + "[HKCU\\Software\\Huge]\n\"v\"=\"" + std::string(1 << 20, 'h') + "\"\n", 0,
       "HKCU\\Software\\Huge"},
  };
  struct Program {
    const char* name;
    std::vector<std::string> args;
    int refusedStatus;
  };
  const std::string lib = VARNELL_LIB_DIR;
  const std::vector<Program> programs = {
      {"reg", {"add", "HKCU\\Software\\Varnell", "/v", "x", "/d", "1"}, 1},
      {"regsvr", {lib + "/libvask.so"}, 5},
      {"benchkit", {"--list"}, 3},
      {"tributa", {"--play", "session.txt"}, 3},
  };
  std::vector<ProgramRun> runs;
  for (const Crafted& file : files) {
    for (const Program& program : programs) {
      const fs::path folder = root_ / (std::string(file.name) + "-" + program.name);
      fs::create_directories(folder);
      std::ofstream(folder / "registry.txt", std::ios::binary) << file.text;
      std::ofstream(folder / "session.txt") << "click frmSplash.Label7\nclick Tributa_frm.Quit_Cmd\n";
      ProgramRun run;
      run.program = program.name;
      run.args = program.args;
      run.environment = {{"VARNELL_REGISTRY", (folder / "registry.txt").string()}};
      run.folder = folder;
      runs.push_back(std::move(run));
    }
  }
  RunAll(runs, 6, 300);
  size_t i = 0;
  for (const Crafted& file : files) {
    for (const Program& program : programs) {
      const ProgramRun& run = runs[i++];
      SCOPED_TRACE(std::string(file.name) + " under " + program.name);
      const fs::path registry = run.folder / "registry.txt";
      if (file.refusedAtLine > 0) {
        EXPECT_EQ(run.status, program.refusedStatus) << run.err;
        EXPECT_THAT(run.err, HasSubstr(registry.string() + ":" + std::to_string(file.refusedAtLine) +
                                       ": a key 50000 keys deep below its hive, deeper than the 512 a registry holds"));
        std::ifstream in(registry, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), file.text) << "the file is kept";
      } else {
        EXPECT_EQ(run.status, 0) << run.err << run.out.substr(0, 2000);
        EXPECT_TRUE(platform::registry::Registry(registry).KeyExists(file.key));
        // What the program registers (the servers, the tools) is tens of KB; the file's own keys keep their
        // size, give or take their hive's long name ("HKCU" is written "HKEY_CURRENT_USER").
        EXPECT_LT(fs::file_size(registry), 2 * file.text.size() + (256 << 10));
      }
      EXPECT_FALSE(fs::exists(run.folder / "registry.txt.tmp"));
    }
  }
}

}  // namespace

namespace {

// What reg query prints of a registry shows every control byte escaped: a
// value or a value's name holding an escape sequence never reaches the
// terminal as one (a key name cannot hold a control character).
TEST_F(RegistryFilesTest, RegQueryEscapesControlBytes) {
  const fs::path registry = root_ / "registry.txt";
  {
    platform::registry::Registry reg(registry);
    reg.SetString("HKCU\\Software\\Shown", "title\x1B[2J", "\x1B]0;owned\x07red\x1B[31m\ttab\rcr");
    EXPECT_THROW(reg.CreateKey("HKCU\\Software\\Shown\\sub\x1B[1m"), platform::registry::RegistryError);
  }
  std::vector<ProgramRun> runs;
  for (std::vector<std::string> args : {std::vector<std::string>{"query", "HKCU\\Software\\Shown"},
                                        {"query", "HKCU\\Software\\Shown", "/s"},
                                        {"query", "HKCU\\Software\\Shown", "/v", "title\x1B[2J"}}) {
    ProgramRun run;
    run.program = "reg";
    run.args = args;
    run.environment = {{"VARNELL_REGISTRY", registry.string()}};
    run.folder = root_;
    runs.push_back(std::move(run));
  }
  RunAll(runs);
  for (const ProgramRun& run : runs) {
    SCOPED_TRACE(run.args.size());
    EXPECT_EQ(run.status, 0) << run.err;
    for (char c : run.out)
      EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << "a control byte " << int(c) << " in\n" << run.out;
    EXPECT_THAT(run.out, HasSubstr("    title\\x1B[2J    REG_SZ    \\x1B]0;owned\\x07red\\x1B[31m\\x09tab\\x0Dcr\n"));
  }
}

}  // namespace
