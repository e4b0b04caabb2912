#include "platform/interp/Engine.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/interp/ScriptedEngine.h"
#include "platform/interp/VmacEngine.h"

namespace platform::interp {

std::unique_ptr<Engine> MakeEngine(std::string_view name) {
  std::string key(name);
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (key == "scripted") return std::make_unique<ScriptedEngine>();
  if (key.empty() || key == "vmac") return std::make_unique<VmacEngine>();
  return nullptr;
}

}  // namespace platform::interp
