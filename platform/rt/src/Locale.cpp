/*
 * Keeps one process-wide Locale, the decimal and thousands separators that the number conversions
 * read through CurrentLocale. The Locale comes from a setting or the POSIX locale variables, or
 * else keeps its defaults. WasSet records whether a locale has been chosen, so that
 * UseEnvironmentLocaleUnlessSet leaves an earlier choice alone. ScopedLocale puts a locale in
 * place for a scope and restores the old one.
 */
#include "platform/rt/Locale.h"

#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "platform/rt/Shown.h"
#include "platform/rt/Settings.h"

namespace platform::rt {
namespace {

// A function-local static is built on first use, so the Locale exists even for callers running
// during static initialisation.
Locale& Current() {
  static Locale locale;
  return locale;
}

bool& WasSet() {
  static bool set = false;
  return set;
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

const Locale& CurrentLocale() { return Current(); }

void SetLocale(const Locale& locale) {
  Current() = locale;
  WasSet() = true;
}

Locale PosixLocale(const std::string& name) {
  Locale locale;
  // Only the numeric category is loaded. A name the system does not know gives back Locale's
  // defaults unchanged.
  locale_t posix = newlocale(LC_NUMERIC_MASK, name.c_str(), static_cast<locale_t>(0));
  if (posix == static_cast<locale_t>(0)) return locale;
  const char* point = nl_langinfo_l(RADIXCHAR, posix);
  const char* group = nl_langinfo_l(THOUSEP, posix);
  // A multi-byte decimal separator is passed over, because a Locale holds a single char.
  if (point != nullptr && std::strlen(point) == 1) locale.decimalSeparator = point[0];
  // A locale without a one-byte group separator (none, or a narrow blank in
  // UTF-8) gets the usual partner of its decimal separator.
  if (group != nullptr && std::strlen(group) == 1 && group[0] != locale.decimalSeparator) {
    locale.thousandsSeparator = group[0];
  } else {
    locale.thousandsSeparator = locale.decimalSeparator == ',' ? '.' : ',';
  }
  freelocale(posix);
  return locale;
}

Locale EnvironmentLocale() {
  // A separator the programs cannot follow is refused (SettingError), not passed over.
  const std::string separator = ReadSetting("VARNELL_DECIMAL_SEPARATOR").value_or("");
  // Only "." or "," is taken here, and the other of the two becomes the thousands separator.
  if (separator == "." || separator == ",") {
    Locale locale;
    locale.decimalSeparator = separator[0];
    locale.thousandsSeparator = separator == "," ? '.' : ',';
    return locale;
  }
  // The variables are checked in POSIX precedence order. The first non-empty one decides, even
  // when PosixLocale cannot load it.
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const std::string name = Environment(variable);
    if (!name.empty()) return PosixLocale(name);
  }
  return Locale();
}

void UseEnvironmentLocale() { SetLocale(EnvironmentLocale()); }

void UseEnvironmentLocaleUnlessSet() {
  if (!WasSet()) UseEnvironmentLocale();
}

// saved_ is taken before SetLocale, so the destructor restores the locale that was in force
// before; nested scopes must end in reverse order. The restore also marks the locale as set.
ScopedLocale::ScopedLocale(const Locale& locale) : saved_(CurrentLocale()) { SetLocale(locale); }

ScopedLocale::~ScopedLocale() { SetLocale(saved_); }

}  // namespace platform::rt
