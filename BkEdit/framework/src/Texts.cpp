#include "bkedit/framework/Texts.h"

#include "platform/host/StringService.h"

namespace bkedit {

std::string GetString(int32_t number) { return platform::host::StringService().GetString(number); }

}  // namespace bkedit
