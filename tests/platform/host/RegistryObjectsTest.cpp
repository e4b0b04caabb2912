/*
 * Tests RegistryKey and RegistryChanges over a registry kept in a text file in a temporary folder;
 * SetUp points the default registry at that file and makes HKEY_CURRENT_USER\Software\Varnell.
 * Keys are opened case-insensitively, with or without a leading backslash or with the HKCU short
 * form, and report the spelling they were stored with. Values come back in the order they were
 * added, and a handle to a removed key throws on writes. Changes made while a RegistryChanges is
 * alive are seen by reads at once but reach the file only at Commit.
 */
#include "platform/host/RegistryObjects.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TempFolder.h"
#include "platform/registry/Registry.h"
#include "platform/rt/Error.h"

namespace platform::host {
namespace {

class RegistryObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::registry::Registry::SetDefaultFile(file_);
    platform::registry::Registry::Default().CreateKey("HKEY_CURRENT_USER\\Software\\Varnell");
  }
  varnell::testing::TempFolder temp_{"host-registry"};
  std::filesystem::path file_ = temp_ / "registry.txt";
};

TEST_F(RegistryObjectsTest, KeysValuesAndSubkeys) {
  // Lower case and a leading backslash still open the key; Name and FullPath give the stored
  // spelling.
  auto key = RegistryKey::Open("\\HKEY_CURRENT_USER\\software\\varnell");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->Name(), "Varnell");
  EXPECT_EQ(key->FullPath(), "\\HKEY_CURRENT_USER\\Software\\Varnell");
  EXPECT_EQ(key->Parent()->FullPath(), "\\HKEY_CURRENT_USER\\Software");

  RegistryKey child = key->AddSubKey("Benchkit");
  child.AddValue("Input Path", "C:\\work");
  // The third argument sets the type; the data is still given and read back as the text "7".
  child.AddValue("Count", "7", kRegDword);
  auto values = child.Values();
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].name, "Input Path");
  EXPECT_EQ(values[0].data, "C:\\work");
  EXPECT_EQ(values[1].type, kRegDword);
  EXPECT_EQ(values[1].data, "7");
  EXPECT_EQ(key->SubKeyNames(), std::vector<std::string>{"Benchkit"});

  // A second removal of the same value returns false rather than failing.
  EXPECT_TRUE(child.RemoveValue("input path"));
  EXPECT_FALSE(child.RemoveValue("input path"));
  // Subkeys are removed case-insensitively, and the earlier child handle then reports that its key
  // is gone.
  EXPECT_TRUE(key->RemoveSubKey("BENCHKIT"));
  EXPECT_FALSE(child.Exists());
  EXPECT_FALSE(RegistryKey::Open("HKCU\\Software\\Varnell\\Benchkit"));
}

TEST_F(RegistryObjectsTest, WritesToAVanishedKeyFail) {
  auto key = RegistryKey::Open("HKCU\\Software\\Varnell");
  RegistryKey child = key->AddSubKey("Gone");
  key->RemoveSubKey("Gone");
  // Writing through a handle to a removed key throws rather than making the key again, as the Open
  // below confirms.
  EXPECT_THROW(child.AddValue("x", "1"), platform::rt::RuntimeError);
  EXPECT_THROW(child.AddSubKey("y"), platform::rt::RuntimeError);
  EXPECT_FALSE(RegistryKey::Open("HKCU\\Software\\Varnell\\Gone"));
  // An unknown hive gives an empty result, not an exception.
  EXPECT_FALSE(RegistryKey::Open("NOHIVE\\x"));
}

std::string FileText(const std::filesystem::path& file) {
  // Read as binary so the file is compared byte for byte, line endings included.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(RegistryObjectsTest, ChangesReachTheFileTogetherAtCommitAndNotAtAllWithout) {
  const std::string before = FileText(file_);
  {
    // The scope closes without Commit, so neither the new key nor its value reaches the file or
    // stays readable afterwards.
    RegistryChanges changes;
    RegistryKey child = RegistryKey::Open("HKCU\\Software\\Varnell")->AddSubKey("Dropped");
    child.AddValue("x", "1");
    EXPECT_EQ(child.Values().size(), 1u);  // seen by this thread's reads
    EXPECT_EQ(FileText(file_), before);
  }
  EXPECT_EQ(FileText(file_), before);
  EXPECT_FALSE(RegistryKey::Open("HKCU\\Software\\Varnell\\Dropped"));

  RegistryChanges changes;
  RegistryKey child = RegistryKey::Open("HKCU\\Software\\Varnell")->AddSubKey("Kept");
  child.AddValue("x", "1");
  child.RemoveValue("x");
  child.AddValue("x", "2");
  EXPECT_EQ(FileText(file_), before);
  // Only Commit writes. The add, remove and add of x are written as the single final value "2"
  // under the Kept section, below the file's header.
  changes.Commit();
  // The key above is made again by its subkey's line.
  EXPECT_EQ(FileText(file_),
            "VARNELL REGISTRY 1\n"
            "# Keys in [brackets]; values \"name\"=\"text\" or \"name\"=dword:NUMBER; @ is the default value.\n"
            "\n[HKEY_CURRENT_USER\\Software\\Varnell\\Kept]\n\"x\"=\"2\"\n");
}

}  // namespace
}  // namespace platform::host
