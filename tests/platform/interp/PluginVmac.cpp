// A command library for the extension test: registers "plugged".
#include "platform/interp/VmacEngine.h"

extern "C" void VarnellVmacExtension(platform::interp::VmacEngine* engine) {
  engine->RegisterCommand("plugged", [](platform::interp::VmacEngine& e, const platform::interp::CommandCall& call) {
    e.Message("plugged " + call.rest);
  });
}
