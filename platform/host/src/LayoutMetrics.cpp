#include "platform/host/LayoutMetrics.h"

#include <map>
#include <mutex>

#include "platform/host/StringService.h"
#include "platform/rt/Error.h"

namespace platform::host {

namespace {

std::mutex mutex;

std::map<int32_t, int32_t>& Sizes() {
  // The shared button row: left, then width, of cmdOK, cmdCancel, cmdHelp,
  // picArrow and cmdBatch.
  static std::map<int32_t, int32_t> sizes = {
      {2, 3840}, {3, 1095}, {4, 5040}, {5, 1095}, {6, 6240},
      {7, 1095}, {8, 1200}, {9, 255},  {10, 120}, {11, 1035},
  };
  return sizes;
}

}  // namespace

std::string LayoutMetrics::GetString(int32_t number) const {
  std::lock_guard lock(mutex);
  auto it = Sizes().find(number);
  if (it == Sizes().end())
    throw platform::rt::ResourceNotFound(number, "LayoutMetrics");
  return std::to_string(it->second);
}

void LayoutMetrics::Define(int32_t number, int32_t twips) {
  std::lock_guard lock(mutex);
  Sizes()[number] = twips;
}

}  // namespace platform::host
