#include "platform/rt/Locale.h"

namespace platform::rt {
namespace {

Locale& Current() {
  static Locale locale;
  return locale;
}

}  // namespace

const Locale& CurrentLocale() { return Current(); }

void SetLocale(const Locale& locale) { Current() = locale; }

ScopedLocale::ScopedLocale(const Locale& locale) : saved_(CurrentLocale()) { SetLocale(locale); }

ScopedLocale::~ScopedLocale() { SetLocale(saved_); }

}  // namespace platform::rt
