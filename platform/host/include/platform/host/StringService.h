#pragma once
// The host's string services: texts by number for the tool library.
//
// StringService holds the captions and messages of the tool library (tool
// names, descriptions, tree folders, search words, warnings, setting names).
// ServerStringService holds the messages of remote server jobs; its numbers
// overlap those of StringService, so the two tables are kept apart.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/rt/Error.h"

namespace platform::host {

using platform::rt::kResourceNotFound;

class StringService {
 public:
  // The text of the number; run-time error 326 when the service has none.
  std::string GetString(int32_t number) const;
  std::optional<std::string> Find(int32_t number) const;
};

// Gives a number another text while it lives, as a translated service
// would (tests of the forms' wording); the previous text comes back after.
class ScopedStringText {
 public:
  ScopedStringText(int32_t number, std::string text);
  ~ScopedStringText();
  ScopedStringText(const ScopedStringText&) = delete;
  ScopedStringText& operator=(const ScopedStringText&) = delete;

 private:
  int32_t number_;
  std::optional<std::string> previous_;
};

class ServerStringService {
 public:
  std::string GetString(int32_t number) const;
  std::optional<std::string> Find(int32_t number) const;
};

}  // namespace platform::host
