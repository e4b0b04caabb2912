#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>
#include <functional>
#include <set>
#include <optional>

#include "TempRegistry.h"
#include "platform/registry/Registry.h"
#include "platform/rt/Error.h"

using platform::registry::RaiseRuntimeError;
using platform::registry::Registry;
using platform::registry::RegistryError;
using platform::registry::SetWriteLockWait;
using platform::registry::Value;
namespace fs = std::filesystem;
using platform::registry::testing::TempRegistry;

namespace {

class RegistryTest : public TempRegistry {};

// "\k\k..." : a chain of `depth` keys below a hive.
std::string Chain(int depth) {
  std::string path;
  for (int i = 0; i < depth; ++i) path += "\\k";
  return path;
}

constexpr const char* kBench = R"(HKEY_CURRENT_USER\Software\Varnell\Benchkit)";

TEST_F(RegistryTest, KeysAndValuesCompareWithoutRegardToCase) {
  Registry reg(file_);
  EXPECT_FALSE(reg.KeyExists(kBench));
  EXPECT_TRUE(reg.KeyExists("HKLM"));  // a hive always exists
  reg.SetString(kBench, "SourceDir", "C:\\x");
  reg.SetDword(R"(\hkcu\software\VARNELL\benchkit\)", "Count", 42);
  reg.SetString(kBench, "", "default");
  reg.SetString(R"(HKCU\Software\Varnell\Benchkit)", "SOURCEDIR", "C:\\y");  // replaces, keeps the name

  EXPECT_TRUE(reg.KeyExists(R"(HKCU\SOFTWARE\varnell)"));
  EXPECT_EQ(reg.GetString(kBench, "sourcedir"), "C:\\y");
  EXPECT_EQ(reg.GetValue(kBench, "count"), Value(uint32_t{42}));
  EXPECT_EQ(reg.GetString(kBench, "count"), "42");
  EXPECT_EQ(reg.GetString(kBench, ""), "default");
  EXPECT_FALSE(reg.GetValue(kBench, "missing"));
  EXPECT_FALSE(reg.GetValue(R"(HKCU\nokey)", "x"));
  EXPECT_EQ(reg.ValueNames(kBench), (std::vector<std::string>{"SourceDir", "Count", ""}));
  EXPECT_EQ(reg.CanonicalKey(R"(hkcu\software\varnell\BENCHKIT)"), kBench);

  reg.CreateKey(R"(HKCU\Software\Varnell\Benchkit\b)");
  reg.CreateKey(R"(HKCU\Software\Varnell\Benchkit\A\deep\er)");
  reg.CreateKey(R"(HKCU\Software\Varnell\Benchkit\C)");
  EXPECT_EQ(reg.SubKeys(kBench), (std::vector<std::string>{"A", "b", "C"}));
  EXPECT_TRUE(reg.SubKeys(R"(HKCR\none)").empty());

  EXPECT_TRUE(reg.DeleteValue(kBench, "COUNT"));
  EXPECT_FALSE(reg.DeleteValue(kBench, "COUNT"));
  EXPECT_TRUE(reg.DeleteKey(R"(HKCU\Software\Varnell\Benchkit\a)"));
  EXPECT_FALSE(reg.KeyExists(R"(HKCU\Software\Varnell\Benchkit\A\deep)"));
  EXPECT_FALSE(reg.DeleteKey(R"(HKCU\Software\Varnell\Benchkit\a)"));
  EXPECT_EQ(reg.SubKeys(kBench), (std::vector<std::string>{"b", "C"}));
}

// Every letter folds, not only ASCII ones: Ñ and ñ, Σ and σ (and the final
// ς), Д and д, the Kelvin sign and k name the same key or value. Bytes that
// are no UTF-8 compare as they are.
TEST_F(RegistryTest, NamesFoldEveryLetterNotOnlyAscii) {
  Registry reg(file_);
  reg.SetString(R"(HKCU\Software\Ñu Key)", "Ωmega", "one");
  struct Case {
    const char* key;
    const char* value;
  };
  const Case same[] = {
      {R"(hkcu\software\ñu key)", "ωmega"},
      {R"(HKCU\SOFTWARE\ÑU KEY)", "ΩMEGA"},
  };
  for (const Case& c : same) {
    EXPECT_TRUE(reg.KeyExists(c.key)) << c.key;
    EXPECT_EQ(reg.GetString(c.key, c.value), "one") << c.key;
  }
  reg.SetString(R"(hkcu\software\ñu key)", "ωMEGA", "two");  // the same value again
  EXPECT_EQ(reg.SubKeys(R"(HKCU\Software)"), (std::vector<std::string>{"Ñu Key"}));
  EXPECT_EQ(reg.ValueNames(R"(HKCU\Software\Ñu Key)"), (std::vector<std::string>{"Ωmega"}));
  EXPECT_EQ(reg.GetString(R"(HKCU\Software\Ñu Key)", "Ωmega"), "two");

  reg.CreateKey(R"(HKCU\Software\ΣΟΦΟΣ)");
  reg.CreateKey(R"(HKCU\Software\ДОМ)");
  reg.CreateKey("HKCU\\Software\\\u212A");  // KELVIN SIGN
  EXPECT_TRUE(reg.KeyExists(R"(HKCU\Software\σοφος)"));
  EXPECT_TRUE(reg.KeyExists(R"(HKCU\Software\σοφοσ)"));
  EXPECT_TRUE(reg.KeyExists(R"(HKCU\Software\дом)"));
  EXPECT_TRUE(reg.KeyExists(R"(HKCU\Software\k)"));
  // Not letters, or not UTF-8: only the same bytes match.
  reg.CreateKey("HKCU\\Software\\x\xC3");
  EXPECT_TRUE(reg.KeyExists("HKCU\\Software\\X\xC3"));
  EXPECT_FALSE(reg.KeyExists("HKCU\\Software\\x\xE3"));
  EXPECT_FALSE(reg.KeyExists(R"(HKCU\Software\ñu keys)"));
}

// A key line names the same key as another in any case, by a long or a short
// hive name, after lines of other keys or of its own: its values join the
// key's, which keeps the name it was first written with.
TEST_F(RegistryTest, AKeyNamedAgainInTheFileIsTheSameKey) {
  Put("VARNELL REGISTRY 1\n"
      "[HKCU\\Software\\Tools]\n\"a\"=\"1\"\n"
      "[HKCU\\Software\\Tools\\Sub]\n\"b\"=\"2\"\n"
      "[HKCU\\Software\\tools\\SUB\\Deeper]\n\"c\"=\"3\"\n"
      "[HKLM\\Software\\Tools]\n\"d\"=\"4\"\n"
      "[hkey_current_user\\SOFTWARE\\Tools\\sub]\n\"B\"=\"5\"\n\"e\"=\"6\"\n"
      "[HKCU\\\\Software\\Tools\\]\n\"A\"=\"7\"\n"
      "[HKCU\\Software\\Other]\n");
  Registry reg(file_);
  EXPECT_EQ(reg.SubKeys(R"(HKCU\Software)"), (std::vector<std::string>{"Other", "Tools"}));
  EXPECT_EQ(reg.SubKeys(R"(HKCU\Software\Tools)"), (std::vector<std::string>{"Sub"}));
  EXPECT_EQ(reg.CanonicalKey(R"(hkcu\software\tools\sub\deeper)"), R"(HKEY_CURRENT_USER\Software\Tools\Sub\Deeper)");
  EXPECT_EQ(reg.ValueNames(R"(HKCU\Software\Tools)"), (std::vector<std::string>{"a"}));
  EXPECT_EQ(reg.GetString(R"(HKCU\Software\Tools)", "a"), "7");
  EXPECT_EQ(reg.ValueNames(R"(HKCU\Software\Tools\Sub)"), (std::vector<std::string>{"b", "e"}));
  EXPECT_EQ(reg.GetString(R"(HKCU\Software\Tools\Sub)", "b"), "5");
  EXPECT_EQ(reg.GetString(R"(HKCU\Software\Tools\Sub\Deeper)", "c"), "3");
  EXPECT_EQ(reg.SubKeys(R"(HKLM\Software\Tools)"), (std::vector<std::string>{}));
  EXPECT_EQ(reg.ValueNames(R"(HKLM\Software\Tools)"), (std::vector<std::string>{"d"}));
  EXPECT_FALSE(reg.GetValue(R"(HKLM\Software\Tools)", "a"));
}

// A key of many values finds each of them without regard to case, as a key
// of a few does, and keeps them in the order they were made, through removals
// and a restart.
TEST_F(RegistryTest, AKeyOfManyValuesKeepsTheirNamesAndOrder) {
  const std::string key = R"(HKCU\Software\Many)";
  std::vector<std::string> names;
  {
    Registry reg(file_);
    for (int i = 0; i < 40; ++i) {
      names.push_back(i == 20 ? "Ωmega" : "Value" + std::to_string(i));
      reg.SetString(key, names.back(), std::to_string(i));
      EXPECT_EQ(reg.GetString(key, "VALUE0"), "0") << i;
      EXPECT_EQ(reg.GetString(key, i == 20 ? "ωMEGA" : "value" + std::to_string(i)), std::to_string(i));
    }
    EXPECT_EQ(reg.ValueNames(key), names);
    EXPECT_TRUE(reg.DeleteValue(key, "VALUE3"));
    EXPECT_FALSE(reg.DeleteValue(key, "value3"));
    EXPECT_TRUE(reg.DeleteValue(key, "ωmega"));
    reg.SetString(key, "VALUE3", "again");
    reg.SetString(key, "value39", "changed");
  }
  names.erase(names.begin() + 20);
  names.erase(names.begin() + 3);
  names.push_back("VALUE3");
  Registry reopened(file_);
  EXPECT_EQ(reopened.ValueNames(key), names);
  EXPECT_EQ(reopened.GetString(key, "value3"), "again");
  EXPECT_EQ(reopened.GetString(key, "Value4"), "4");
  EXPECT_EQ(reopened.GetString(key, "VALUE21"), "21");
  EXPECT_EQ(reopened.GetString(key, "Value39"), "changed");
  EXPECT_FALSE(reopened.GetValue(key, "Ωmega"));
  EXPECT_EQ(reopened.StoredValueName(key, "VALUE39"), "Value39");
}

TEST_F(RegistryTest, RefusesKeysThatNameNoHive) {
  Registry reg(file_);
  for (const char* bad : {"", "\\", "HKEY_NOWHERE\\x", "Software\\Varnell", "HKCU\\a\nb"})
    EXPECT_THROW(reg.KeyExists(bad), RegistryError) << bad;
  EXPECT_THROW(reg.DeleteKey("HKEY_LOCAL_MACHINE"), RegistryError);
  EXPECT_THROW(reg.DeleteKey("HKEY_LOCAL_MACHINE"), platform::rt::Error);
  try {
    RaiseRuntimeError(RegistryError("broken"));
  } catch (const platform::rt::RuntimeError& e) {
    EXPECT_EQ(e.number(), platform::rt::kPathFileAccessError);
    EXPECT_EQ(e.description(), "broken");
  }
}

TEST_F(RegistryTest, ValuesSurviveARestartAndAnyTextRoundTrips) {
  const std::vector<std::string> texts = {
      "",
      "plain",
      R"(C:\Program Files\x "quoted" \n not a newline)",
      "line\r\nbreak\ttab",
      std::string("nul\0byte\x01\x7f", 10),
      "UTF-8 \xc3\xa9\xe2\x82\xac and a stray \xff byte",
      "  leading and trailing blanks  ",
      "@=dword:1 [HKCU\\x]",
  };
  {
    Registry reg(file_);
    for (size_t i = 0; i < texts.size(); ++i) {
      reg.SetString(R"(HKCR\CLSID\{16F99912-974E-11D0-89E5-080009A874FA})", texts[i] + "#" + std::to_string(i),
                    texts[i]);
    }
    reg.SetDword(R"(HKLM\SOFTWARE\n)", "max", 0xFFFFFFFFu);
    reg.SetDword(R"(HKLM\SOFTWARE\n)", "zero", 0);
    reg.CreateKey(R"(HKLM\SOFTWARE\empty key [1])");
  }
  Registry reopened(file_);
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(reopened.GetString(R"(hkcr\clsid\{16f99912-974e-11d0-89e5-080009a874fa})",
                                 texts[i] + "#" + std::to_string(i)),
              texts[i])
        << i;
  }
  EXPECT_EQ(reopened.GetValue(R"(HKLM\SOFTWARE\n)", "max"), Value(0xFFFFFFFFu));
  EXPECT_EQ(reopened.GetValue(R"(HKLM\SOFTWARE\n)", "zero"), Value(uint32_t{0}));
  EXPECT_TRUE(reopened.KeyExists(R"(HKLM\SOFTWARE\empty key [1])"));
}

TEST_F(RegistryTest, EveryReadSeesTheFilesCurrentContent) {
  Registry a(file_), b(file_);
  a.SetString(kBench, "x", "1");
  EXPECT_EQ(b.GetString(kBench, "x"), "1");
  b.SetString(kBench, "x", "2");
  b.DeleteKey(R"(HKCU\Software\Varnell\Benchkit)");
  EXPECT_FALSE(a.KeyExists(kBench));
  Put("VARNELL REGISTRY 1\n[HKCU\\Edited]\r\n  \"by hand\" = dword:0x10  \n");
  EXPECT_EQ(a.GetValue(R"(HKEY_CURRENT_USER\edited)", "BY HAND"), Value(uint32_t{16}));
}

TEST_F(RegistryTest, AMalformedFileIsReportedWithPathAndLineAndKept) {
  struct Case {
    std::string text;
    int line;
  } cases[] = {
      {"something else\n", 1},
      {"VARNELL REGISTRY 1\n\"x\"=\"value before key\"\n", 2},
      {"VARNELL REGISTRY 1\n# note\n[HKCU\\x\n", 3},
      {"VARNELL REGISTRY 1\n[HKEY_NOWHERE\\x]\n", 2},
      {"VARNELL REGISTRY 1\n[HKCU\\x]\n\"a\"=\"bad \\q escape\"\n", 3},
      {"VARNELL REGISTRY 1\n[HKCU\\x]\n\"a\"=\"unterminated\n", 3},
      {"VARNELL REGISTRY 1\n[HKCU\\x]\n\"a\"=dword:4294967296\n", 3},
      {"VARNELL REGISTRY 1\n[HKCU\\x]\n\"a\"=dword:\n", 3},
      {"VARNELL REGISTRY 1\n[HKCU\\x]\n\"a\"=\"v\" extra\n", 3},
      {"VARNELL REGISTRY 1\n[HKCU\\x]\n\"a\" \"v\"\n", 3},
      {"VARNELL REGISTRY 1\n[HKCU\\x]\na=\"v\"\n", 3},
      // A key deeper than a registry holds (an editor's or a program's runaway).
      {"VARNELL REGISTRY 1\n[HKCU\\x]\n\n[HKCU" + Chain(513) + "]\n", 4},
      // A control character in a key's name, after keys of the line before.
      {"VARNELL REGISTRY 1\n[HKCU\\x\\a]\n[HKCU\\x\\a\\b\x01]\n", 3},
  };
  for (const auto& tc : cases) {
    Put(tc.text);
    Registry reg(file_);
    try {
      reg.GetValue(R"(HKCU\x)", "a");
      ADD_FAILURE() << tc.text;
    } catch (const RegistryError& e) {
      EXPECT_EQ(e.file(), file_);
      EXPECT_EQ(e.line(), tc.line) << tc.text;
      EXPECT_NE(std::string(e.what()).find(file_.string() + ":" + std::to_string(tc.line) + ": "),
                std::string::npos)
          << e.what();
    }
    EXPECT_THROW(reg.SetString(R"(HKCU\x)", "a", "new"), RegistryError);
    EXPECT_EQ(Get(), tc.text);  // never reset
  }
  Put("");  // an empty file is an empty registry
  EXPECT_FALSE(Registry(file_).KeyExists(R"(HKCU\x)"));
}

// What editors and time do to the file: a byte-order mark before the first
// line and CR LF line ends are read as the file; a chain of keys as deep as a
// registry holds is written as one line (each key once), so a write keeps the
// file's size; a key deeper than that is refused, by a call as in the file.
TEST_F(RegistryTest, AFileAsEditorsAndTimeLeaveItReadsAndWritesInItsSize) {
  Put("\xEF\xBB\xBFVARNELL REGISTRY 1\r\n[HKCU\\Saved]\r\n\"by\"=\"an editor\"\r\n");
  EXPECT_EQ(Registry(file_).GetString(R"(HKCU\Saved)", "by"), "an editor");
  Registry(file_).SetString(R"(HKCU\Saved)", "again", "1");
  EXPECT_EQ(Get().rfind("VARNELL REGISTRY 1\n", 0), 0u) << "written back without the mark";
  EXPECT_EQ(Registry(file_).GetString(R"(HKCU\Saved)", "by"), "an editor");

  const std::string deepest = "HKCU" + Chain(512);
  Put("VARNELL REGISTRY 1\n[" + deepest + "]\n");
  const uintmax_t before = fs::file_size(file_);
  Registry(file_).SetString(R"(HKCU\x)", "v", "1");
  EXPECT_TRUE(Registry(file_).KeyExists(deepest));
  EXPECT_TRUE(Registry(file_).KeyExists("HKCU" + Chain(300)));
  // The chain's line, the new key's lines and the heading: a few hundred bytes more, not a line a key.
  EXPECT_LT(fs::file_size(file_), before + 200) << Get().substr(0, 400);

  Registry reg(file_);
  EXPECT_THROW(reg.SetString(deepest + "\\k", "v", "1"), RegistryError);
  EXPECT_THROW(reg.CreateKey(deepest + "\\k"), RegistryError);
  EXPECT_FALSE(reg.KeyExists(R"(HKCU\x\y)"));
}

TEST_F(RegistryTest, TheDefaultRegistryFollowsTheSetting) {
  Registry::SetDefaultFile(file_);
  Registry::Default().SetString(kBench, "v", "1");
  EXPECT_EQ(Registry(file_).GetString(kBench, "v"), "1");
  Registry::SetDefaultFile(dir_ / "other.txt");
  EXPECT_FALSE(Registry::Default().KeyExists(kBench));
  EXPECT_EQ(Registry::Default().file(), dir_ / "other.txt");

  auto saved = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  auto restore = [](const char* name, const std::optional<std::string>& v) {
    v ? ::setenv(name, v->c_str(), 1) : ::unsetenv(name);
  };
  auto registry = saved("VARNELL_REGISTRY"), xdg = saved("XDG_CONFIG_HOME"), home = saved("HOME");
  ::setenv("VARNELL_REGISTRY", "/some/where.txt", 1);
  EXPECT_EQ(Registry::DefaultFilePath(), "/some/where.txt");
  ::unsetenv("VARNELL_REGISTRY");
  ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(Registry::DefaultFilePath(), "/cfg/varnell/registry.txt");
  ::unsetenv("XDG_CONFIG_HOME");
  ::setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(Registry::DefaultFilePath(), "/home/someone/.config/varnell/registry.txt");
  restore("VARNELL_REGISTRY", registry);
  restore("XDG_CONFIG_HOME", xdg);
  restore("HOME", home);
}

// Every test program runs in a home folder of its own (tests/support/TestHome.h):
// the default registry, and the lock folder beside the session's, lie in the
// temporary folder, never among the files of the person running the tests.
TEST(TestProgramHome, TheDefaultRegistryAndLockFolderAreTheTestProgramsOwn) {
  const char* named = std::getenv("VARNELL_REGISTRY");
  const std::string saved = named ? named : "";
  ::unsetenv("VARNELL_REGISTRY");
  const std::string file = Registry::DefaultFilePath().string();
  if (named) ::setenv("VARNELL_REGISTRY", saved.c_str(), 1);
  const std::string own = (fs::temp_directory_path() / "varnell-home-").string();
  EXPECT_EQ(file.rfind(own, 0), 0u) << file;
  EXPECT_EQ(file.substr(file.size() - 34), "/home/.config/varnell/registry.txt");
  const passwd* person = ::getpwuid(::getuid());
  ASSERT_NE(person, nullptr);
  EXPECT_NE(file, std::string(person->pw_dir) + "/.config/varnell/registry.txt");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  ASSERT_NE(runtime, nullptr);
  EXPECT_EQ(std::string(runtime).rfind(own, 0), 0u) << runtime;
}

// Runs `body` in a child process; returns the child's id.
template <typename Body>
pid_t Spawn(Body body) {
  pid_t pid = ::fork();
  if (pid == 0) {
    int rc = 0;
    try {
      body();
    } catch (...) {
      rc = 1;
    }
    ::_exit(rc);
  }
  return pid;
}

int ExitCode(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNothing) {
  constexpr int kWrites = 60;
  auto writer = [&](std::string prefix) {
    return [this, prefix] {
      Registry reg(file_);
      for (int i = 0; i < kWrites; ++i) {
        reg.SetString(R"(HKCU\Shared)", prefix + std::to_string(i), prefix);
        reg.SetDword(R"(HKCU\Shared\)" + prefix, "n", static_cast<uint32_t>(i));
      }
    };
  };
  pid_t a = Spawn(writer("a"));
  pid_t b = Spawn(writer("b"));
  ASSERT_EQ(ExitCode(a), 0);
  ASSERT_EQ(ExitCode(b), 0);
  Registry reg(file_);
  EXPECT_EQ(reg.ValueNames(R"(HKCU\Shared)").size(), 2u * kWrites);
  for (int i = 0; i < kWrites; ++i) {
    EXPECT_EQ(reg.GetString(R"(HKCU\Shared)", "a" + std::to_string(i)), "a");
    EXPECT_EQ(reg.GetString(R"(HKCU\Shared)", "b" + std::to_string(i)), "b");
  }
  EXPECT_EQ(reg.GetValue(R"(HKCU\Shared\a)", "n"), Value(uint32_t{kWrites - 1}));
  EXPECT_EQ(reg.GetValue(R"(HKCU\Shared\b)", "n"), Value(uint32_t{kWrites - 1}));
}

TEST_F(RegistryTest, AWriterKilledMidWriteLeavesTheLastGoodFile) {
  Registry(file_).SetString(R"(HKCU\Big)", "first", "kept");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = Spawn([&] {
    Registry reg(file_);
    const std::string big(20000, 'x');  // slow enough writes to be cut in the middle
    for (int i = 0;; ++i) {
      reg.SetString(R"(HKCU\Big)", "v" + std::to_string(i % 50), big + std::to_string(i));
      if (i == 5) (void)!::write(ready[1], "r", 1);
    }
  });
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ::usleep(20000);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);

  Registry reg(file_);
  EXPECT_EQ(reg.GetString(R"(HKCU\Big)", "first"), "kept");
  EXPECT_GE(reg.ValueNames(R"(HKCU\Big)").size(), 6u);
  reg.SetString(R"(HKCU\Big)", "after", "ok");  // the lock died with the writer
  EXPECT_EQ(Registry(file_).GetString(R"(HKCU\Big)", "after"), "ok");
}

struct stat StatOf(const std::filesystem::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

std::set<std::string> NamesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

TEST_F(RegistryTest, AWriteKeepsTheFilesModeAndOwner) {
  const mode_t oldMask = ::umask(022);
  for (mode_t mode : {0600, 0660, 0640, 0604}) {
    Put("VARNELL REGISTRY 1\n");
    ASSERT_EQ(::chmod(file_.c_str(), mode), 0);
    // Root may hand the file to another user; it must stay theirs.
    const bool root = ::geteuid() == 0;
    if (root) {
      ASSERT_EQ(::chown(file_.c_str(), 4242, 4343), 0);
    }
    Registry(file_).SetString(R"(HKCU\x)", "a", "1");
    const struct stat st = StatOf(file_);
    EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
    if (root) {
      EXPECT_EQ(st.st_uid, 4242u);
      EXPECT_EQ(st.st_gid, 4343u);
    }
    EXPECT_EQ(Registry(file_).GetString(R"(HKCU\x)", "a"), "1");
  }
  // A new file gets the usual mode of new files.
  std::filesystem::remove(file_);
  Registry(file_).SetString(R"(HKCU\x)", "a", "1");
  EXPECT_EQ(StatOf(file_).st_mode & 07777, 0644u);
  ::umask(oldMask);
}

TEST_F(RegistryTest, AWriteThroughALinkChangesTheLinkedFile) {
  const auto real = dir_ / "real" / "registry.txt";
  std::filesystem::create_directories(real.parent_path());
  std::ofstream(real, std::ios::binary) << "VARNELL REGISTRY 1\n";
  std::filesystem::create_directories(file_.parent_path());
  std::filesystem::create_symlink("../real/registry.txt", file_);  // relative to the link's folder

  Registry(file_).SetString(R"(HKCU\x)", "a", "through");
  Registry(file_).SetDword(R"(HKCU\x)", "n", 7);
  EXPECT_TRUE(std::filesystem::is_symlink(file_));
  EXPECT_EQ(Registry(real).GetString(R"(HKCU\x)", "a"), "through");
  EXPECT_EQ(Registry(file_).GetValue(R"(HKCU\x)", "n"), Value(uint32_t{7}));
  EXPECT_EQ(NamesIn(file_.parent_path()), std::set<std::string>{"registry.txt"});
}

// A link to a missing file in the lock file's place is never followed to
// make a lock: the write is refused with the reason, the file left as it was.
TEST_F(RegistryTest, ALockFileLinkedToNothingRefusesTheWrite) {
  Registry(file_).SetString(R"(HKCU\x)", "a", "1");
  const std::string before = Get();
  std::filesystem::path lock = file_;
  lock += ".lock";
  std::filesystem::remove(lock);
  std::filesystem::create_symlink(dir_ / "missing" / "lock", lock);
  Registry reg(file_);
  try {
    reg.SetString(R"(HKCU\x)", "a", "2");
    ADD_FAILURE() << "written";
  } catch (const RegistryError& e) {
    EXPECT_EQ(std::string(e.what()), lock.string() + ": cannot open the lock file: it is a link to a missing file");
  }
  EXPECT_EQ(Get(), before);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));
  EXPECT_EQ(reg.GetString(R"(HKCU\x)", "a"), "1");
}

TEST_F(RegistryTest, ARefusedFileIsLeftAsItWasWithNothingBesideIt) {
  const std::string good = "VARNELL REGISTRY 1\n[HKEY_CURRENT_USER\\x]\n\"a\"=\"1\"\n[HKEY_CURRENT_USER\\x\\y]\n";
  using Write = std::function<void(Registry&)>;
  const Write writes[] = {
      [](Registry& r) { r.SetString(R"(HKCU\x)", "a", "2"); },
      [](Registry& r) { r.SetDword(R"(HKCU\x)", "b", 2); },
      [](Registry& r) { r.CreateKey(R"(HKCU\z)"); },
      [](Registry& r) { r.DeleteKey(R"(HKCU\x\y)"); },
      [](Registry& r) { r.DeleteValue(R"(HKCU\x)", "a"); },
  };
  struct Case {
    const char* what;
    std::string text;
    mode_t mode;
  } cases[] = {
      {"foreign", "not a registry\n", 0644},
      {"read-only", good, 0444},
      {"read-only for its owner", good, 0464},
  };
  for (const auto& tc : cases) {
    for (const auto& write : writes) {
      std::filesystem::remove_all(file_.parent_path());
      Put(tc.text);
      ASSERT_EQ(::chmod(file_.c_str(), tc.mode), 0);
      Registry reg(file_);
      EXPECT_THROW(write(reg), RegistryError) << tc.what;
      EXPECT_EQ(Get(), tc.text) << tc.what;
      EXPECT_EQ(StatOf(file_).st_mode & 07777, tc.mode) << tc.what;
      EXPECT_EQ(NamesIn(file_.parent_path()), std::set<std::string>{"registry.txt"}) << tc.what;
    }
  }
  // Once writable again, it is written.
  ASSERT_EQ(::chmod(file_.c_str(), 0644), 0);
  Registry(file_).SetString(R"(HKCU\x)", "a", "2");
  EXPECT_EQ(Registry(file_).GetString(R"(HKCU\x)", "a"), "2");
}

}  // namespace

namespace {

// A writer that stopped holding the lock keeps another waiting only a while:
// the write is then refused naming the registry file, and the file is as it was.
TEST_F(RegistryTest, AWriteWaitsABoundedTimeForAnotherWriter) {
  Put("VARNELL REGISTRY 1\n[HKEY_CURRENT_USER\\Software\\Varnell]\n\"a\"=\"1\"\n");
  const std::string before = Get();
  fs::path lockFile = file_;
  lockFile += ".lock";
  int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  // The stopped writer goes once the write has given up, or at the latest
  // after a few seconds (a write that waited for ever would then go on).
  std::promise<void> writeEnded;
  std::thread stopped([fd, ended = writeEnded.get_future()] {
    ended.wait_for(std::chrono::seconds(3));
    ::close(fd);
  });
  SetWriteLockWait(0.5);
  Registry reg(file_);
  std::string message;
  try {
    reg.SetString("HKCU\\Software\\Varnell", "a", "2");
  } catch (const RegistryError& e) {
    message = e.what();
  }
  writeEnded.set_value();
  SetWriteLockWait(10);
  stopped.join();
  EXPECT_EQ(message.rfind(file_.string() + ": ", 0), 0u) << message;
  EXPECT_NE(message.find("another process"), std::string::npos) << message;
  EXPECT_EQ(Get(), before);
  // Once it is gone, the write goes through.
  reg.SetString("HKCU\\Software\\Varnell", "a", "2");
  EXPECT_EQ(reg.GetString("HKCU\\Software\\Varnell", "a"), "2");
}

}  // namespace

namespace {

// A batch's changes reach the file together at Commit, or not at all: until
// then the file (another reader) is as it was, while the batch's own thread
// sees them. A change another process makes meanwhile is kept, and a batch
// that changes nothing writes nothing; a read-only file refuses a batch as it
// refuses every write.
TEST_F(RegistryTest, ABatchReachesTheFileWholeAtCommitOrNotAtAll) {
  Put("VARNELL REGISTRY 1\n[HKEY_CURRENT_USER\\Keep]\n\"a\"=\"1\"\n");
  const std::string before = Get();
  Registry reg(file_);

  {  // ended without Commit (an error on the way): nothing written, nothing kept in memory
    Registry::Batch batch(reg);
    reg.SetString(R"(HKCU\Lib\A)", "", "x");
    EXPECT_EQ(reg.GetString(R"(HKCU\Lib\A)", ""), "x");
  }
  EXPECT_EQ(Get(), before);
  EXPECT_FALSE(reg.KeyExists(R"(HKCU\Lib)"));

  {  // an inner batch that ends without Commit fails the outer one
    Registry::Batch outer(reg);
    reg.SetString(R"(HKCU\Lib\A)", "", "x");
    {
      Registry::Batch inner(reg);
      reg.SetString(R"(HKCU\Lib\B)", "", "y");
    }
    EXPECT_THROW(outer.Commit(), RegistryError);
  }
  EXPECT_EQ(Get(), before);

  {
    Registry::Batch batch(reg);
    EXPECT_EQ(reg.GetString(R"(HKCU\Keep)", "a"), "1");
    Registry(file_).SetString(R"(HKCU\Keep)", "other", "2");  // another writer, after the batch read the file
    reg.SetString(R"(HKCU\Lib\A)", "", "x");
    reg.SetDword(R"(HKCU\Lib\B)", "n", 2);
    EXPECT_TRUE(reg.DeleteValue(R"(HKCU\Keep)", "a"));
    EXPECT_EQ(reg.GetString(R"(HKCU\Lib\A)", ""), "x");
    EXPECT_EQ(reg.GetString(R"(HKCU\Keep)", "other"), "2");
    Registry reader(file_);
    EXPECT_FALSE(reader.KeyExists(R"(HKCU\Lib)"));
    EXPECT_EQ(reader.GetString(R"(HKCU\Keep)", "a"), "1");
    Registry::Batch inner(reg);
    reg.CreateKey(R"(HKCU\Lib\C)");
    inner.Commit();
    EXPECT_FALSE(reader.KeyExists(R"(HKCU\Lib\C)"));
    batch.Commit();
  }
  Registry after(file_);
  EXPECT_EQ(after.GetString(R"(HKCU\Lib\A)", ""), "x");
  EXPECT_EQ(after.GetValue(R"(HKCU\Lib\B)", "n"), Value(uint32_t{2}));
  EXPECT_TRUE(after.KeyExists(R"(HKCU\Lib\C)"));
  EXPECT_FALSE(after.GetString(R"(HKCU\Keep)", "a"));
  EXPECT_EQ(after.GetString(R"(HKCU\Keep)", "other"), "2");

  const std::string written = Get();
  struct stat old {};
  ASSERT_EQ(::stat(file_.c_str(), &old), 0);
  {
    Registry::Batch batch(reg);
    reg.SetString(R"(HKCU\Lib\A)", "", "x");
    EXPECT_FALSE(reg.DeleteKey(R"(HKCU\Nothing)"));
    batch.Commit();
  }
  struct stat now {};
  ASSERT_EQ(::stat(file_.c_str(), &now), 0);
  EXPECT_EQ(now.st_ino, old.st_ino);  // not replaced: nothing was written
  ASSERT_EQ(::chmod(file_.c_str(), 0444), 0);
  for (const char* value : {"x", "changed"}) {
    Registry::Batch batch(reg);
    EXPECT_THROW(reg.SetString(R"(HKCU\Lib\A)", "", value), RegistryError);
    EXPECT_THROW(batch.Commit(), RegistryError);
  }
  EXPECT_EQ(Get(), written);
  EXPECT_FALSE(fs::exists(file_.string() + ".tmp"));
  ASSERT_EQ(::chmod(file_.c_str(), 0644), 0);
}

}  // namespace
