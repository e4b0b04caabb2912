/*
 * Looks up text resources by id: GetString and ServerText read the host's string services, and
 * TextOfNumber turns a number into its TextId or throws ResourceNotFound.
 */
#include "bkedit/framework/Texts.h"

#include "platform/host/StringService.h"
#include "platform/rt/Error.h"

namespace bkedit {

std::string GetString(TextId text) { return platform::host::StringService().GetString(text); }

std::string ServerText(ServerTextId text) { return platform::host::ServerStringService().GetString(text); }

TextId TextOfNumber(int32_t number) {
  if (const auto text = texts::Find(number)) return *text;
  throw platform::rt::ResourceNotFound(number);
}

}  // namespace bkedit
