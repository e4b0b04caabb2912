// Registration of the server with the regsvr tool into a private registry,
// and unregistration with every key tree the server's classes gathered.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

#include "TempFolder.h"
#include "VaskLibrary.h"
#include "platform/com/Call.h"
#include "platform/com/Creation.h"
#include "platform/com/Library.h"
#include "platform/registry/Registry.h"

namespace {

namespace com = platform::com;
using platform::registry::Registry;

using varnell::testing::kVaskLibrary;
const std::filesystem::path kRegsvr = std::filesystem::path(VARNELL_BIN_DIR) / "regsvr";
const std::filesystem::path kAutomate = std::filesystem::path(VARNELL_BIN_DIR) / "automate";

class RegistrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = dir_ / "registry.txt";
    Registry::SetDefaultFile(file_);
  }

  // Runs regsvr on the server library against the private registry.
  int Regsvr(const std::string& options) const {
    const std::string command = "VARNELL_REGISTRY='" + file_.string() + "' '" + kRegsvr.string() + "' " + options +
                                " '" + kVaskLibrary.string() + "' >/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  varnell::testing::TempFolder temp_{"vask-registration"};
  std::filesystem::path dir_ = temp_.Path();
  std::filesystem::path file_;
};

TEST_F(RegistrationTest, RegsvrWritesTheServersKeysAndUnregisterRemovesThemAll) {
  ASSERT_EQ(Regsvr(""), 0);
  Registry registry(file_);
  const std::string vask = "HKCR\\CLSID\\{16F99912-974E-11D0-89E5-080009A874FA}";
  const std::string i18n = "HKCR\\CLSID\\{E60F85D4-3ABC-4940-A8F5-478DFCC6EC74}";
  const std::string library = std::filesystem::weakly_canonical(kVaskLibrary).string();
  EXPECT_EQ(registry.GetString(vask + "\\InprocServer32", ""), library);
  EXPECT_EQ(registry.GetString(vask + "\\ProgID", ""), "Varnell.Vask");
  EXPECT_EQ(registry.GetString("HKCR\\Varnell.Vask\\CLSID", ""),
            "{16F99912-974E-11D0-89E5-080009A874FA}");
  EXPECT_EQ(registry.GetString(i18n + "\\InprocServer32", ""), library);
  EXPECT_EQ(registry.GetString(i18n + "\\ProgID", ""), "vask.BNKi18nInit");
  EXPECT_EQ(registry.GetString("HKCR\\vask.BNKi18nInit\\CLSID", ""),
            "{E60F85D4-3ABC-4940-A8F5-478DFCC6EC74}");
  const std::string typeLib = "HKCR\\TypeLib\\{16F99910-974E-11D0-89E5-080009A874FA}\\1.0";
  EXPECT_EQ(registry.GetString(typeLib, ""), "Varnell Vask automation server");
  EXPECT_EQ(registry.GetString(typeLib + "\\409\\win32", ""), library);
  EXPECT_EQ(registry.GetString("HKCR\\Interface\\{16F99911-974E-11D0-89E5-080009A874FA}", ""),
            "IVask");
  EXPECT_EQ(registry.GetString("HKCR\\Interface\\{9422FB7B-744E-4DDF-AF3F-424B06E4B19D}", ""),
            "IBNKi18nInit");

  // A class key that gathered nested keys goes with all of them.
  registry.CreateKey(vask + "\\Implemented Categories\\{X}\\deeper\\deepest");
  ASSERT_EQ(Regsvr("-u"), 0);
  for (const char* key : {"HKCR\\CLSID\\{16F99912-974E-11D0-89E5-080009A874FA}",
                          "HKCR\\CLSID\\{E60F85D4-3ABC-4940-A8F5-478DFCC6EC74}",
                          "HKCR\\Varnell.Vask", "HKCR\\vask.BNKi18nInit",
                          "HKCR\\TypeLib\\{16F99910-974E-11D0-89E5-080009A874FA}",
                          "HKCR\\Interface\\{16F99911-974E-11D0-89E5-080009A874FA}",
                          "HKCR\\Interface\\{9422FB7B-744E-4DDF-AF3F-424B06E4B19D}"}) {
    EXPECT_FALSE(registry.KeyExists(key)) << key;
  }
  // A second unregistration finds nothing to remove and succeeds.
  EXPECT_EQ(Regsvr("-u"), 0);
}

// The interpreter the server embeds becomes the local workstation, as its
// installer would make it; another installation that exists is left alone.
// A registry file that does not read fails the registration with the
// registry's own reason (its file and line), not a code alone; the file is
// left as it was.
TEST_F(RegistrationTest, RegsvrOnAMalformedRegistrySaysWhy) {
  const std::string broken = "VARNELL REGISTRY 1\n[HKCU\\x]\nbroken\n";
  std::ofstream(file_) << broken;
  const std::filesystem::path err = dir_ / "err.txt";
  const std::string command = "VARNELL_REGISTRY='" + file_.string() + "' '" + kRegsvr.string() + "' '" +
                              kVaskLibrary.string() + "' >/dev/null 2>'" + err.string() + "'";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 5) << status;
  std::ifstream in(err);
  const std::string said((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(said.find("failed with code"), std::string::npos) << said;
  EXPECT_NE(said.find(file_.string() + ":3:"), std::string::npos) << said;
  std::ifstream after(file_);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), broken);
}

TEST_F(RegistrationTest, RegistrationMakesTheEmbeddedInterpreterTheLocalWorkstation) {
  const std::string key = "HKLM\\SOFTWARE\\Varnell\\Tessaly\\Workstation\\8.0";
  const std::string install = std::filesystem::weakly_canonical(kVaskLibrary).parent_path().parent_path().string();
  ASSERT_EQ(Regsvr(""), 0);
  EXPECT_EQ(Registry(file_).GetString(key, "SourceDir"), install);
  ASSERT_EQ(Regsvr("-u"), 0);
  EXPECT_EQ(Registry(file_).GetString(key, "SourceDir"), std::nullopt);

  struct Case {
    std::string other;  // "SourceDir" before registering
    bool kept;
  } cases[] = {{dir_.string(), true}, {(dir_ / "gone").string(), false}, {"Q:\\tessaly", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.other);
    Registry(file_).SetString(key, "SourceDir", c.other);
    ASSERT_EQ(Regsvr(""), 0);
    EXPECT_EQ(Registry(file_).GetString(key, "SourceDir"), c.kept ? c.other : install);
    ASSERT_EQ(Regsvr("-u"), 0);
    EXPECT_EQ(Registry(file_).GetString(key, "SourceDir"), c.kept ? std::optional<std::string>(c.other) : std::nullopt);
  }
}

TEST_F(RegistrationTest, ClassesAreCreatableByProgIdAndClassIdAfterRegistration) {
  ASSERT_EQ(Regsvr(""), 0);
  auto byProgId = com::CreateObject("Varnell.Vask");
  auto byClassId = com::CreateObject("{16F99912-974E-11D0-89E5-080009A874FA}");
  EXPECT_EQ(com::RuntimeClassName(byProgId.get()), "Vask");
  EXPECT_EQ(com::RuntimeClassName(byClassId.get()), "Vask");
  EXPECT_FALSE(byProgId.SameObject(byClassId));
  void* ivask = nullptr;
  ASSERT_EQ(byProgId->QueryInterface(com::Guid("{16F99911-974E-11D0-89E5-080009A874FA}"), &ivask),
            com::kOk);
  static_cast<com::IDispatch*>(ivask)->Release();

  auto i18n = com::CreateObject("Vask.BNKi18nInit");
  EXPECT_EQ(com::RuntimeClassName(i18n.get()), "BNKi18nInit");
  EXPECT_EQ(i18n->GetDispId("Command"), com::kDispIdUnknown);
}

// Another process that only knows the registry: the automate tool loads the
// library (and the strings library with it) and calls by member name.
TEST_F(RegistrationTest, AnotherProcessCreatesAndCallsTheServer) {
  ASSERT_EQ(Regsvr(""), 0);
  const std::filesystem::path out = dir_ / "out.txt";
  const std::string command = "VARNELL_REGISTRY='" + file_.string() +
                              "' VARNELL_ENGINE=vmac timeout 120 '" + kAutomate.string() +
                              "' Varnell.Vask Command '&sv junk = 12' -- GetVariable junk > '" +
                              out.string() + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::ifstream in(out);
  std::string severity, value;
  std::getline(in, severity);
  std::getline(in, value);
  EXPECT_EQ(severity, "0");
  EXPECT_EQ(value, "12");
}

// A console host checks its settings at its start: an engine that names none
// stops automate there, naming the setting and what it may hold, before it
// creates an object (an interpreter that does not start in a console host
// that did not check: VaskTest). The tests' scripted engine is none of a
// program's.
TEST_F(RegistrationTest, ConsoleHostRefusesAnEngineThatNamesNoneAtItsStart) {
  ASSERT_EQ(Regsvr(""), 0);
  const std::filesystem::path out = dir_ / "out.txt";
  const std::filesystem::path err = dir_ / "err.txt";
  const std::string command = "VARNELL_REGISTRY='" + file_.string() + "' VARNELL_ENGINE=scripted timeout 120 '" +
                              kAutomate.string() + "' Varnell.Vask Command 'w C:\\ws' -- GetVariable junk > '" +
                              out.string() + "' 2> '" + err.string() + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  std::ifstream in(out);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "");
  std::ifstream console(err);
  std::string line;
  std::getline(console, line);
  EXPECT_EQ(line, "automate: VARNELL_ENGINE='scripted': names no interpreter engine; set it to vmac (the default), or "
                  "unset it");
}

TEST_F(RegistrationTest, ModuleStaysLoadedOnceAnObjectHasExisted) {
  ASSERT_EQ(Regsvr(""), 0);
  com::CreateObject("Varnell.Vask").reset();
  com::ServerLibrary library(kVaskLibrary);
  EXPECT_EQ(library.CanUnloadNow(), com::kFalse);
}

}  // namespace
