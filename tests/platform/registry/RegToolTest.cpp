/*
 * These tests run the built reg program as a child process against the fixture's registry file,
 * then check its exit code, its standard output and error, and the file as Registry reads it. Reg
 * starts the tool with an environment naming that file, sends its output to files in the test
 * folder, waits for it to end and reads them back. The cases cover adding, querying and deleting,
 * names matched without regard to case but shown as stored, and failures that leave the file
 * unchanged.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "TempRegistry.h"
#include "platform/registry/Registry.h"

using platform::registry::Registry;
using platform::registry::Value;
using platform::registry::testing::TempRegistry;

namespace {

// code is the tool's exit status, or -1 when it could not be started or did not exit normally.
struct Result {
  int code;
  std::string out, err;
};

class RegToolTest : public TempRegistry {
 protected:
  // Runs the reg tool on the test's registry file.
  Result Reg(std::vector<std::string> args) {
    std::string program = std::string(VARNELL_BIN_DIR) + "/reg";
    std::string outFile = (dir_ / "out").string(), errFile = (dir_ / "err").string();
    // argv[0] is the program path; the strings live in args, taken by value, so they outlive the
    // spawn.
    std::vector<char*> argv{program.data()};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string env = "VARNELL_REGISTRY=" + file_.string();
    // The sanitizer settings of the test run reach the tool too.
    const char* options = std::getenv("ASAN_OPTIONS");
    std::string asan = "ASAN_OPTIONS=" + std::string(options ? options : "");
    // The child gets only these two variables, so nothing else from the test's environment reaches
    // it.
    char* envp[] = {env.data(), asan.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Each call truncates out and err, so a Result holds only that run's output.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp);
    posix_spawn_file_actions_destroy(&actions);
    // A nonzero rc means no child was made, so there is nothing to wait for.
    if (rc != 0) return {-1, "", "cannot start " + program};
    int status = 0;
    waitpid(pid, &status, 0);
    auto slurp = [](const std::string& f) {
      std::ifstream in(f, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    };
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(outFile), slurp(errFile)};
  }
};

TEST_F(RegToolTest, AddsQueriesAndDeletes) {
  const std::string key = R"(HKCU\Software\Varnell\Benchkit)";
  EXPECT_EQ(Reg({"add", key, "/v", "Name", "/d", R"(C:\a "b")"}).code, 0);
  // The operation name is matched without regard to case; "0x2A" is read as hex, so 42 is stored.
  EXPECT_EQ(Reg({"ADD", key, "/v", "Count", "/t", "REG_DWORD", "/d", "0x2A", "/f"}).code, 0);
  // /ve sets the key's unnamed default value.
  EXPECT_EQ(Reg({"add", key + R"(\Default)", "/ve", "/d", "dv"}).code, 0);
  EXPECT_EQ(Reg({"add", R"(HKLM\SOFTWARE\Empty)"}).code, 0);

  Registry reg(file_);
  EXPECT_EQ(reg.GetString(key, "name"), R"(C:\a "b")");
  EXPECT_EQ(reg.GetValue(key, "count"), Value(uint32_t{42}));
  EXPECT_TRUE(reg.KeyExists(R"(HKLM\SOFTWARE\Empty)"));

  Result q = Reg({"query", R"(hkcu\software\varnell\benchkit)"});
  EXPECT_EQ(q.code, 0);
  // The key is printed with its long hive name and stored case, its values follow, then each
  // subkey as its own heading; the DWORD prints as lowercase hex.
  EXPECT_EQ(q.out,
            "\nHKEY_CURRENT_USER\\Software\\Varnell\\Benchkit\n"
            "    Name    REG_SZ    C:\\a \"b\"\n"
            "    Count    REG_DWORD    0x2a\n"
            "\nHKEY_CURRENT_USER\\Software\\Varnell\\Benchkit\\Default\n\n");
  Result one = Reg({"query", key + R"(\default)", "/ve"});
  EXPECT_EQ(one.out, "\nHKEY_CURRENT_USER\\Software\\Varnell\\Benchkit\\Default\n    (Default)    REG_SZ    dv\n\n");
  Result all = Reg({"query", "HKCU", "/s"});
  EXPECT_NE(all.out.find("Benchkit\\Default\n    (Default)    REG_SZ    dv\n"), std::string::npos) << all.out;

  EXPECT_EQ(Reg({"delete", key, "/v", "COUNT", "/f"}).code, 0);
  // reg was opened before the tool ran, yet its reads see the tool's change.
  EXPECT_FALSE(reg.GetValue(key, "Count"));
  // Deleting HKCU\Software removes the whole subtree below it too.
  EXPECT_EQ(Reg({"delete", R"(HKCU\Software)"}).code, 0);
  EXPECT_FALSE(reg.KeyExists(key));
}

// A value asked for in another case is shown by its stored name, non-ASCII
// letters as much as ASCII ones.
TEST_F(RegToolTest, QueryShowsTheValueByItsStoredName) {
  const std::string key = R"(HKCU\Software\Varnell)";
  Registry reg(file_);
  reg.SetString(key, "Ärger", "a");
  reg.SetString(key, "Count", "b");
  reg.SetString(key, "Größe", "c");
  const struct {
    const char* typed;
    const char* line;
  } cases[] = {
      {"äRGER", "    Ärger    REG_SZ    a\n"},
      {"ÄRGER", "    Ärger    REG_SZ    a\n"},
      {"count", "    Count    REG_SZ    b\n"},
      {"GRÖßE", "    Größe    REG_SZ    c\n"},
  };
  for (const auto& c : cases) {
    Result r = Reg({"query", key, "/v", c.typed});
    EXPECT_EQ(r.code, 0) << c.typed << " " << r.err;
    EXPECT_EQ(r.out, "\nHKEY_CURRENT_USER\\Software\\Varnell\n" + std::string(c.line) + "\n") << c.typed;
  }
}

TEST_F(RegToolTest, ReportsBadInputWithoutChangingTheFile) {
  // A known value gives the file content to compare against after each failing call.
  Registry(file_).SetString(R"(HKCU\x)", "keep", "1");
  const std::string before = Get();
  struct Case {
    std::vector<std::string> args;
    // 1 marks a missing key or value, a bad datum or a key outside any hive; 2 marks a usage error
    // or an unsupported type.
    int code;
    const char* message;
  } cases[] = {
      {{"query", R"(HKCU\none)"}, 1, "unable to find"},
      {{"query", R"(HKCU\x)", "/v", "none"}, 1, "unable to find"},
      {{"delete", R"(HKCU\none)"}, 1, "unable to find"},
      {{"delete", R"(HKCU\x)", "/v", "none"}, 1, "unable to find"},
      {{"add", R"(HKCU\x)", "/v", "n", "/t", "REG_DWORD", "/d", "-1"}, 1, "not a 32-bit"},
      {{"add", R"(HKCU\x)", "/v", "n", "/t", "REG_BINARY", "/d", "00"}, 2, "unsupported type"},
      {{"add", R"(Software\x)", "/v", "n"}, 1, "not a registry key"},
      {{"delete", "HKCU"}, 1, "hive"},
      {{"query"}, 2, "usage"},
      {{"copy", "HKCU"}, 2, "unknown operation"},
      {{"add", R"(HKCU\x)", "/v"}, 2, "needs a value"},
  };
  for (const auto& tc : cases) {
    Result r = Reg(tc.args);
    EXPECT_EQ(r.code, tc.code) << tc.args[0] << " " << r.err;
    EXPECT_NE(r.err.find(tc.message), std::string::npos) << r.err;
  }
  // None of the failing calls changed the file.
  EXPECT_EQ(Get(), before);

  Put("VARNELL REGISTRY 1\n[HKCU\\x]\nbroken\n");
  Result r = Reg({"query", "HKCU"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find(file_.string() + ":3:"), std::string::npos) << r.err;
}

}  // namespace
