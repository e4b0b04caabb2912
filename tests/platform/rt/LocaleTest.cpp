// The user's number format as the programs take it from the environment.

#include "platform/rt/Locale.h"
#include "platform/rt/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "PosixLocale.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
// newlocale keeps the search path LOCPATH gives it for good (the same lines
// as tests/fixtures/locales/lsan.supp, for the programs the tests start).
// Only what the C library allocates there is let pass: anything our own code
// leaves behind still fails the run. The names match with and without the
// C library's leading underscores (as each runtime's symbolizer names them).
extern "C" const char* __lsan_default_suppressions() { return "leak:argz_add_sep\nleak:argz_create_sep\n"; }
#endif

namespace platform::rt {
namespace {

// Sets the variables a case names and clears the others the locale reads;
// puts back what the process had.
class Environment {
 public:
  explicit Environment(const std::map<std::string, std::string>& values) {
    for (const char* name : {"VARNELL_DECIMAL_SEPARATOR", "LC_ALL", "LC_NUMERIC", "LANG", "LOCPATH"}) {
      const char* value = std::getenv(name);
      saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
      ::unsetenv(name);
    }
    for (const auto& [name, value] : values) ::setenv(name.c_str(), value.c_str(), 1);
  }
  ~Environment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(LocaleTest, TakenFromTheEnvironment) {
  const std::string comma = varnell::testing::kCommaLocaleName;
  const std::string folder = varnell::testing::CommaLocaleFolder().string();
  struct Case {
    std::map<std::string, std::string> environment;
    char decimal;
    char thousands;
    bool refused = false;  // a separator the programs cannot follow is refused, naming the setting
  };
  const Case cases[] = {
      {{}, '.', ','},
      {{{"LC_ALL", "C"}}, '.', ','},
      {{{"LANG", "xx_NOWHERE.UTF-8"}}, '.', ','},  // a locale the system does not have
      {{{"VARNELL_DECIMAL_SEPARATOR", ","}}, ',', '.'},
      {{{"VARNELL_DECIMAL_SEPARATOR", "."}, {"LC_ALL", comma}, {"LOCPATH", folder}}, '.', ','},
      {{{"LC_ALL", comma}, {"LOCPATH", folder}}, ',', '.'},
      {{{"LANG", comma}, {"LOCPATH", folder}}, ',', '.'},
      {{{"LC_ALL", ""}, {"LC_NUMERIC", comma}, {"LANG", "C"}, {"LOCPATH", folder}}, ',', '.'},
      {{{"LC_ALL", "C"}, {"LC_NUMERIC", comma}, {"LOCPATH", folder}}, '.', ','},  // LC_ALL comes first
      {{{"VARNELL_DECIMAL_SEPARATOR", ";"}}, '.', ',', true},
      {{{"VARNELL_DECIMAL_SEPARATOR", ";"}, {"LC_ALL", comma}, {"LOCPATH", folder}}, ',', '.', true},
      {{{"VARNELL_DECIMAL_SEPARATOR", ""}}, '.', ','},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const auto& [name, value] : c.environment) trace += name + "=" + value + " ";
    SCOPED_TRACE(trace);
    if (folder.empty() && c.environment.count("LOCPATH")) continue;  // no localedef here
    Environment environment(c.environment);
    if (c.refused) {
      try {
        EnvironmentLocale();
        ADD_FAILURE() << "a separator that is none was taken";
      } catch (const SettingError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("VARNELL_DECIMAL_SEPARATOR=';': is not a decimal separator; ", 0), 0u)
            << e.what();
      }
      continue;
    }
    ::testing::internal::CaptureStderr();
    const Locale locale = EnvironmentLocale();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(locale.decimalSeparator, c.decimal);
    EXPECT_EQ(locale.thousandsSeparator, c.thousands);
  }
#if defined(__SANITIZE_ADDRESS__)
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "reading the locale leaked";
#endif
  if (folder.empty()) GTEST_FAIL() << "localedef could not make a comma locale (scripts/setup installs the locales package it needs)";
}

TEST(LocaleTest, ALibraryLeavesTheProgramsLocaleAlone) {
  Environment environment(std::map<std::string, std::string>{{"VARNELL_DECIMAL_SEPARATOR", "."}});
  ScopedLocale scoped({',', '.', 1031});
  UseEnvironmentLocaleUnlessSet();
  EXPECT_EQ(CurrentLocale().decimalSeparator, ',');
  UseEnvironmentLocale();
  EXPECT_EQ(CurrentLocale().decimalSeparator, '.');
}

}  // namespace
}  // namespace platform::rt
