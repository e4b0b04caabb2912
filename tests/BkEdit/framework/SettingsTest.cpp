/*
 * Exercises the per-process settings under a private registry. Reads fall back to defaults when no
 * process key exists, saves round-trip once the key has been copied from the template, remembered
 * folders are checked, and process keys are purged. RegistryOpsTest covers the lower-level value
 * and key calls with their 0/1 return codes. It also checks that a locked or damaged registry
 * raises errors instead of acting as a missing value.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "RegistryFixture.h"
#include "platform/rt/Error.h"
#include "bkedit/framework/Registry.h"
#include "bkedit/framework/ToolboxStatus.h"

namespace bkedit {
namespace {

// Paths here start with a backslash and name the full root, while the fixture's Reg() calls take
// them without one.
const std::string kRoot = "\\HKEY_CURRENT_USER\\Software\\Varnell\\Benchkit\\";

class SettingsTest : public testing::RegistryFixture {
 protected:
  // The host's part: the template and this process's key.
  void MakeProcessKey() {
    EnsureSettingsKeys();
    CopyDefaultSettings(GetProcessKey());
  }
  // Full path of this process's Settings key, used to check the registry directly.
  std::string Settings() { return kRoot + GetProcessKey() + "\\Settings"; }
};

// Without MakeProcessKey, no key exists for this process.
TEST_F(SettingsTest, DefaultsWithoutAProcessKey) {
  const std::string pk = GetProcessKey();
  struct {
    std::string_view section, name, fallback;
  } cases[] = {
      {kSectionSettings, kToolCurrentlyRunning, "0"}, {kSectionSettings, kAlwaysOnTop, "0"},
      {kSectionSettings, kPrecisionNew, "Single"},    {kSectionSettings, kPrecisionDerived, "Highest"},
      {kSectionServer, kProcessRemotely, "-1"},       {kSectionServer, kSelectedServer, "-99"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetToolSetting(pk, c.section, c.name, c.fallback), c.fallback) << c.name;
  EXPECT_EQ(GetInputPath(), "C:\\");
  EXPECT_EQ(GetOutputPath(), "C:\\");
  EXPECT_FALSE(GetToolRunningFlag(pk));

  // Writes under a missing process key are lost.
  SaveToolSetting(pk, "Settings", "ToolLeft", "120");
  // The lost write does not create the process key.
  EXPECT_FALSE(Reg().KeyExists(kRoot + pk));
  EXPECT_EQ(GetToolSetting(pk, "Settings", "ToolLeft", "0"), "0");
}

TEST_F(SettingsTest, RoundTripUnderTheProcessKey) {
  MakeProcessKey();
  const std::string pk = GetProcessKey();
  EXPECT_TRUE(Reg().KeyExists(Settings()));
  EXPECT_TRUE(Reg().KeyExists(kRoot + "Default\\My Tools"));

  SaveToolSetting(pk, "Settings", "PrecisionNew", "Double");
  // Saving under an existing name replaces its value, and a read matches the name regardless of
  // case ("precisionnew").
  SaveToolSetting(pk, "Settings", "PrecisionNew", "Single");  // replaces, no second value
  EXPECT_EQ(Reg().ValueNames(Settings()), std::vector<std::string>{"PrecisionNew"});
  EXPECT_EQ(GetToolSetting(pk, "Settings", "precisionnew", "x"), "Single");

  // A section that does not exist yet is made under the existing process key.
  SaveToolSetting(pk, "VaskServer", "ProcessRemotely", "1");
  EXPECT_EQ(GetToolSetting(pk, "VaskServer", "ProcessRemotely", "-1"), "1");

  // The flag is stored as "1" or "0" under ToolCurrentlyRunning.
  SetToolRunningFlag(pk, true);
  EXPECT_TRUE(GetToolRunningFlag(pk));
  EXPECT_EQ(GetToolSetting(pk, "Settings", "ToolCurrentlyRunning", ""), "1");
  SetToolRunningFlag(pk, false);
  EXPECT_FALSE(GetToolRunningFlag(pk));
}

TEST_F(SettingsTest, RememberedFolders) {
  MakeProcessKey();
  std::string out = "c:\\work\\out";
  // SaveOutputPath upper-cases the drive letter in its argument as well as in the stored value.
  SaveOutputPath(out);
  EXPECT_EQ(out, "C:\\work\\out");
  EXPECT_EQ(GetOutputPath(), "C:\\work\\out");

  // A blank stored input path reads back as the default "C:\\".
  SaveToolSetting(GetProcessKey(), "Settings", "Input Path", "   ");
  EXPECT_EQ(GetInputPath(), "C:\\");

  std::string catalog = "c:\\Program Files\\varnell\\folioscope\\x";
  // This first path is not stored; the second one is, with its drive letter capitalised.
  SaveInputPathUnlessCatalog(catalog);
  EXPECT_EQ(GetInputPath(), "C:\\");
  std::string data = "d:\\data";
  SaveInputPathUnlessCatalog(data);
  EXPECT_EQ(GetInputPath(), "D:\\data");
}

TEST_F(SettingsTest, SettingConversions) {
  // Any non-zero number counts as true and non-numeric text as false.
  EXPECT_TRUE(SettingAsBool("1"));
  EXPECT_TRUE(SettingAsBool("2"));
  EXPECT_FALSE(SettingAsBool("0"));
  EXPECT_FALSE(SettingAsBool("junk"));
  EXPECT_EQ(SettingAsNumber("-1"), -1.0);
}

TEST_F(SettingsTest, ProcessKeysArePurgedButTheTemplateStays) {
  MakeProcessKey();
  CopyDefaultSettings("99999");
  EXPECT_TRUE(Reg().KeyExists(kRoot + "99999\\Settings"));
  // Returns 0 when the key was deleted and 1 when it was already gone.
  EXPECT_EQ(DeleteProcessSettings("99999"), 0);
  EXPECT_EQ(DeleteProcessSettings("99999"), 1);
  // Removes this process's key while the Default template stays.
  PurgeProcessSettings();
  EXPECT_FALSE(Reg().KeyExists(kRoot + GetProcessKey()));
  EXPECT_TRUE(Reg().KeyExists(kRoot + "Default\\Settings"));
}

class RegistryOpsTest : public testing::RegistryFixture {};

TEST_F(RegistryOpsTest, ValueOperations) {
  const std::string key = "\\HKEY_CURRENT_USER\\Software\\T";
  // The calls return 0 on success and 1 when the key or value is absent.
  EXPECT_EQ(AddRegistryValue(key, "a", "1"), 1);  // no such key
  EXPECT_EQ(CreateRegistryKey("\\HKEY_CURRENT_USER\\Software", "T"), 0);
  EXPECT_EQ(AddRegistryValue(key, "Server Name", "alpha"), 0);
  // Value names are matched regardless of case.
  EXPECT_EQ(GetRegistryValue(key, "SERVER NAME", "none"), "alpha");
  EXPECT_EQ(GetRegistryValue(key, "missing", "none"), "none");
  // "name" finds "Server Name", while "port" matches no value and returns 1.
  EXPECT_EQ(SetRegistryValueMatching(key, "name", "beta"), 0);
  EXPECT_EQ(SetRegistryValueMatching(key, "port", "1"), 1);
  EXPECT_EQ(GetRegistryValue(key, "Server Name", ""), "beta");
  // Renames the value and keeps its data; once the old name is gone, the call returns 1.
  EXPECT_EQ(ReplaceRegistryValue(key, "Server Name", "Host"), 0);
  EXPECT_EQ(GetRegistryValue(key, "Host", ""), "beta");
  EXPECT_EQ(ReplaceRegistryValue(key, "Server Name", "Other"), 1);  // nothing to delete
  EXPECT_EQ(DeleteRegistryValue(key, "host"), 0);
  EXPECT_EQ(DeleteRegistryValue(key, "host"), 1);
  EXPECT_EQ(DeleteRegistryKey(key), 0);
  EXPECT_EQ(DeleteRegistryKey(key), 1);
}

// Reg() accepts the HKCU short form. Copying into a subkey of the source does not copy the new
// copy into itself, as the last check shows.
TEST_F(RegistryOpsTest, CopyKeepsTypesAndSubkeys) {
  Reg().SetString("HKCU\\Software\\S", "text", "x");
  Reg().SetDword("HKCU\\Software\\S", "number", 7);
  Reg().SetString("HKCU\\Software\\S\\Sub\\Deep", "v", "y");
  CopyRegistryKey("\\HKEY_CURRENT_USER\\Software\\S", "\\HKEY_CURRENT_USER\\Software\\S\\Copy");
  EXPECT_EQ(Reg().GetString("HKCU\\Software\\S\\Copy", "text"), "x");
  EXPECT_EQ(Reg().GetValue("HKCU\\Software\\S\\Copy", "number"), platform::registry::Value(7u));
  EXPECT_EQ(Reg().GetString("HKCU\\Software\\S\\Copy\\Sub\\Deep", "v"), "y");
  EXPECT_FALSE(Reg().KeyExists("HKCU\\Software\\S\\Copy\\Copy"));
}

// A key or value that is not there is a default read, or 1 from a write; a
// registry that cannot be read (a damaged file) or written (another process
// holds its lock) is no absence: every read and write raises its error, and
// no tool takes a setting it did not get, nor a refused write for a done one.
TEST_F(RegistryOpsTest, ARegistryThatCannotBeReadOrWrittenIsNoDefault) {
  const std::string key = "\\HKEY_CURRENT_USER\\Software\\T";
  ASSERT_EQ(CreateRegistryKey("\\HKEY_CURRENT_USER\\Software", "T"), 0);
  ASSERT_EQ(AddRegistryValue(key, "a", "1"), 0);
  // Absences: a path that names no key, a missing key or value.
  EXPECT_EQ(GetRegistryValue("\\HKEY_NOWHERE\\T", "a", "none"), "none");
  EXPECT_EQ(AddRegistryValue("\\HKEY_NOWHERE\\T", "a", "1"), 1);
  EXPECT_EQ(GetRegistryValue(key + "\\Missing", "a", "none"), "none");
  EXPECT_EQ(GetToolSetting("99999", "Settings", "x", "none"), "none");

  const std::string pk = GetProcessKey();
  EnsureSettingsKeys();
  CopyDefaultSettings(pk);
  using Call = std::function<void()>;
  // Each call is wrapped so the same loop can check that every one of them throws.
  const std::vector<std::pair<const char*, Call>> reads = {
      {"GetRegistryValue", [&] { (void)GetRegistryValue(key, "a", "none"); }},
      {"GetToolSetting", [&] { (void)GetToolSetting(pk, "Settings", "x", "none"); }},
      {"GetToolRunningFlag", [&] { (void)GetToolRunningFlag(pk); }},
  };
  const std::vector<std::pair<const char*, Call>> writes = {
      {"AddRegistryValue", [&] { (void)AddRegistryValue(key, "b", "2"); }},
      {"DeleteRegistryValue", [&] { (void)DeleteRegistryValue(key, "a"); }},
      {"CreateRegistryKey", [&] { (void)CreateRegistryKey(key, "Sub"); }},
      {"SaveToolSetting", [&] { SaveToolSetting(pk, "Settings", "x", "1"); }},
      {"SetToolRunningFlag", [&] { SetToolRunningFlag(pk, true); }},
  };
  // Another process holds the writers' lock past the wait.
  std::filesystem::path lockFile = file_;
  lockFile += ".lock";
  // An exclusive flock on the file beside the registry's is the lock the registry's writers wait
  // for.
  const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  // Shortens the writers' wait so each write gives up quickly. The wait is set back to 10 before
  // the lock is released.
  platform::registry::SetWriteLockWait(0.1);
  for (const auto& [name, write] : writes) EXPECT_THROW(write(), platform::rt::Error) << name;
  platform::registry::SetWriteLockWait(10);
  ::close(fd);
  // The refused writes changed nothing: "a" survived the refused delete and "b" was never added.
  EXPECT_EQ(GetRegistryValue(key, "a", "none"), "1");
  EXPECT_EQ(GetRegistryValue(key, "b", "none"), "none");
  // The file is damaged.
  std::ofstream(file_, std::ios::binary | std::ios::trunc) << "VARNELL REGISTRY 1\n[HKEY_CURRENT_USER\\Software\n";
  for (const auto& [name, read] : reads) EXPECT_THROW(read(), platform::rt::Error) << name;
}

}  // namespace
}  // namespace bkedit
