#pragma once
// A POSIX locale with "," as decimal point for tests, compiled once at build
// time with localedef from tests/fixtures/locales/comma.src into the build
// tree (VARNELL_COMMA_LOCALE_DIR, tests/CMakeLists.txt), so that a program
// can be run in a comma locale on a system that has none: point LOCPATH at
// CommaLocaleFolder() and LC_ALL (or LANG) at kCommaLocaleName.

#include <gtest/gtest.h>
#include <locale.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace varnell::testing {

inline constexpr const char* kCommaLocaleName = "de_DE.UTF-8";

// The folder holding the compiled locale, or an empty path when the build
// could not make it; then the test asking fails here, saying why
// (scripts/setup installs what localedef needs).
inline std::filesystem::path CommaLocaleFolder() {
  static const bool made = std::filesystem::exists(std::filesystem::path(VARNELL_COMMA_LOCALE_DIR) /
                                                   kCommaLocaleName / "LC_NUMERIC");
  if (!made) {
    ADD_FAILURE() << "The comma locale was not made at " << VARNELL_COMMA_LOCALE_DIR << "/" << kCommaLocaleName
                  << " (the build compiles it with localedef from " << VARNELL_FIXTURES
                  << "/locales/comma.src: is localedef installed?)";
    return {};
  }
  return VARNELL_COMMA_LOCALE_DIR;
}

// The shell assignments that run a program in the comma locale; the C
// library keeps LOCPATH's search path for good, which the leak check is told
// (tests/fixtures/locales/lsan.supp). Empty when there is no such locale.
inline std::string CommaLocaleEnvironment() {
  const std::filesystem::path folder = CommaLocaleFolder();
  if (folder.empty()) return {};
  return "LOCPATH='" + folder.string() + "' LC_ALL=" + kCommaLocaleName + " LSAN_OPTIONS=suppressions='" +
         (std::filesystem::path(VARNELL_FIXTURES) / "locales" / "lsan.supp").string() + "'";
}

// Puts the C library's number format of this process into the comma locale
// for the object's lifetime, as a program does that takes its locale from
// the environment at start (a GUI toolkit does so); "C" again afterwards.
// Active() is false when there is no comma locale (the caller fails).
class CommaProcessLocale {
 public:
  CommaProcessLocale() {
    const std::filesystem::path folder = CommaLocaleFolder();
    if (folder.empty()) return;
#if defined(__SANITIZE_ADDRESS__)
    // The C library keeps the search path of LOCPATH for good.
    __lsan::ScopedDisabler libraryCache;
#endif
    ::setenv("LOCPATH", folder.c_str(), 1);
    active_ = ::setlocale(LC_NUMERIC, kCommaLocaleName) != nullptr;
  }
  ~CommaProcessLocale() {
    ::setlocale(LC_NUMERIC, "C");
    ::unsetenv("LOCPATH");
  }
  CommaProcessLocale(const CommaProcessLocale&) = delete;
  CommaProcessLocale& operator=(const CommaProcessLocale&) = delete;
  bool Active() const { return active_; }

 private:
  bool active_ = false;
};

}  // namespace varnell::testing
