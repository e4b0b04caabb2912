#pragma once
// The user's locale as the conversions see it. It is a setting that the
// program takes once at start from the environment (UseEnvironmentLocale)
// or a test injects; the conversions never read the process locale.

#include <string>

namespace platform::rt {

struct Locale {
  char decimalSeparator = '.';
  char thousandsSeparator = ',';
  int localeId = 1033;
};

// The process-wide locale; "." / "," / 1033 until SetLocale changes it.
// Set it at start-up (or in a test), not while other threads convert.
const Locale& CurrentLocale();
void SetLocale(const Locale& locale);

// The number format of the user's environment. VARNELL_DECIMAL_SEPARATOR
// ("." or ",") decides when it is set (another value is named on the
// standard error and then passed over); otherwise the POSIX locale named by
// the first of LC_ALL, LC_NUMERIC and LANG that is set and not empty gives
// its decimal point and thousands separator. A locale the system does not
// have, or none at all, gives the default ("." and ",").
Locale EnvironmentLocale();

// The number format of a POSIX locale name ("de_DE.UTF-8", "C"); the
// default when the system does not have that locale.
Locale PosixLocale(const std::string& name);

// Makes EnvironmentLocale the process-wide locale. Programs call it once at
// start; a library that a program may have loaded without doing so calls
// UseEnvironmentLocaleUnlessSet, which leaves a locale set earlier (by the
// program or a test) alone.
void UseEnvironmentLocale();
void UseEnvironmentLocaleUnlessSet();

// Sets a locale for the lifetime of the object and restores the previous one.
class ScopedLocale {
 public:
  explicit ScopedLocale(const Locale& locale);
  ~ScopedLocale();
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

 private:
  Locale saved_;
};

}  // namespace platform::rt
