#include "platform/host/StringService.h"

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

}  // namespace

std::optional<std::string> StringService::Find(int32_t number) const {
  if (auto text = Lookup(detail::ToolTexts(), number)) return text;
  if (auto text = Lookup(detail::ProjectionToolTexts(), number)) return text;
  if (auto text = Lookup(detail::GeneralizeToolTexts(), number)) return text;
  return Lookup(detail::RegionToolTexts(), number);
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
