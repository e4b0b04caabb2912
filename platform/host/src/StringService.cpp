/*
 * Looks up numbered texts. Tool texts come first from an override map that a ScopedStringText
 * fills while it lives, then from the built-in ToolTexts table; server texts come from ServerTexts
 * alone. Find returns nothing for an unknown number, and GetString throws ResourceNotFound.
 */
#include "platform/host/StringService.h"

#include <map>

#include "StringServiceTexts.h"
#include "platform/rt/Error.h"

namespace platform::host {

namespace {

std::optional<std::string> Lookup(const std::map<int, std::string_view>& table, int32_t number) {
  auto it = table.find(number);
  if (it == table.end()) return std::nullopt;
  return std::string(it->second);
}

std::string Require(const std::map<int, std::string_view>& table, int32_t number) {
  if (auto text = Lookup(table, number)) return *text;
  throw platform::rt::ResourceNotFound(number, "StringService");
}

std::map<int32_t, std::string>& Replaced() {
  static std::map<int32_t, std::string> texts;
  return texts;
}

}  // namespace

// Saving the earlier override lets scopes nest: if A sets 5 to x and B then sets 5 to y, B's
// destructor puts x back and A's erases 5, provided the two end in reverse order.
ScopedStringText::ScopedStringText(platform::texts::tool::TextId id, std::string text) : number_(id.Number()) {
  auto it = Replaced().find(number_);
  if (it != Replaced().end()) previous_ = it->second;
  Replaced()[number_] = std::move(text);
}

ScopedStringText::~ScopedStringText() {
  if (previous_)
    Replaced()[number_] = *previous_;
  else
    Replaced().erase(number_);
}

std::optional<std::string> StringService::Find(platform::texts::tool::TextId text) const {
  if (auto it = Replaced().find(text.Number()); it != Replaced().end()) return it->second;
  return Lookup(detail::ToolTexts(), text.Number());
}
std::string StringService::GetString(platform::texts::tool::TextId text) const {
  if (auto found = Find(text)) return *found;
  throw platform::rt::ResourceNotFound(text.Number(), "StringService");
}
std::string ServerStringService::GetString(platform::texts::server::TextId text) const {
  return Require(detail::ServerTexts(), text.Number());
}
std::optional<std::string> ServerStringService::Find(platform::texts::server::TextId text) const {
  return Lookup(detail::ServerTexts(), text.Number());
}

}  // namespace platform::host
