#include "platform/host/LayoutMetrics.h"

#include <map>
#include <mutex>

#include "platform/host/StringService.h"
#include "platform/rt/Error.h"

namespace platform::host {

namespace {

std::mutex metricsMutex;

std::map<int32_t, int32_t>& Sizes() {
  // The shared buttons: left, then width, of cmdOK, cmdCancel, cmdHelp,
  // picArrow and cmdBatch within the tool forms' button frame, where they
  // stand one above the other (the frame is 1215 twips wide).
  static std::map<int32_t, int32_t> sizes = {
      {2, 60}, {3, 1095}, {4, 60},  {5, 1095}, {6, 60},
      {7, 1095}, {8, 840}, {9, 255}, {10, 60}, {11, 1095},
  };
  return sizes;
}

}  // namespace

std::string LayoutMetrics::GetString(int32_t number) const {
  std::lock_guard lock(metricsMutex);
  auto it = Sizes().find(number);
  if (it == Sizes().end())
    throw platform::rt::ResourceNotFound(number, "LayoutMetrics");
  return std::to_string(it->second);
}

void LayoutMetrics::Define(int32_t number, int32_t twips) {
  std::lock_guard lock(metricsMutex);
  Sizes()[number] = twips;
}

}  // namespace platform::host
