#pragma once
// The user's locale as the conversions see it. It is a setting that the
// program or a test injects; nothing here reads the process environment.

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
