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

ScopedStringText::ScopedStringText(int32_t number, std::string text) : number_(number) {
  auto it = Replaced().find(number);
  if (it != Replaced().end()) previous_ = it->second;
  Replaced()[number] = std::move(text);
}

ScopedStringText::~ScopedStringText() {
  if (previous_)
    Replaced()[number_] = *previous_;
  else
    Replaced().erase(number_);
}

std::optional<std::string> StringService::Find(int32_t number) const {
  if (auto it = Replaced().find(number); it != Replaced().end()) return it->second;
  return Lookup(detail::ToolTexts(), number);
}
std::string StringService::GetString(int32_t number) const {
  if (auto text = Find(number)) return *text;
  throw platform::rt::ResourceNotFound(number, "StringService");
}
std::string ServerStringService::GetString(int32_t number) const {
  return Require(detail::ServerTexts(), number);
}
std::optional<std::string> ServerStringService::Find(int32_t number) const {
  return Lookup(detail::ServerTexts(), number);
}

}  // namespace platform::host
