#pragma once
// The host's string services: texts by number for the tool library.
//
// StringService holds the captions and messages of the tool library (tool
// names, descriptions, tree folders, search words, warnings, setting names).
// ServerStringService holds the messages of remote server jobs; its numbers
// overlap those of StringService, so the two tables are kept apart. Each
// takes only its own service's text ids (platform/texts/TextIds.h): a number
// read at run time becomes one through texts::tool::Find or
// texts::server::Find.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/rt/Error.h"
#include "platform/texts/TextIds.h"

namespace platform::host {

using platform::rt::kResourceNotFound;

class StringService {
 public:
  // The text; run-time error 326 for TextId{}, no text.
  std::string GetString(platform::texts::tool::TextId text) const;
  std::optional<std::string> Find(platform::texts::tool::TextId text) const;
};

// Gives a number another text while it lives, as a translated service
// would (tests of the forms' wording); the previous text comes back after.
class ScopedStringText {
 public:
  ScopedStringText(platform::texts::tool::TextId id, std::string text);
  ~ScopedStringText();
  ScopedStringText(const ScopedStringText&) = delete;
  ScopedStringText& operator=(const ScopedStringText&) = delete;

 private:
  int32_t number_;
  std::optional<std::string> previous_;
};

class ServerStringService {
 public:
  // The text; run-time error 326 for TextId{}, no text.
  std::string GetString(platform::texts::server::TextId text) const;
  std::optional<std::string> Find(platform::texts::server::TextId text) const;
};

}  // namespace platform::host
