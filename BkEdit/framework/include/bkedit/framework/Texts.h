#pragma once
// Texts by number from the host's string services. The texts are named,
// texts::kName, or numbered, texts::Numbered(n), by the text catalog the
// build makes (platform/texts/catalog.tsv, docs/texts.md): a name or a number
// the catalog lacks does not compile, nor does a plain number where a text is
// meant (TextId). A text id names its service: texts:: are the string
// service's (TextId), server_texts:: the server string service's
// (ServerTextId), and each is shown only through its own service.

#include <cstdint>
#include <string>

#include "platform/texts/TextIds.h"

namespace bkedit {

namespace texts = platform::texts::tool;
using TextId = platform::texts::tool::TextId;
namespace server_texts = platform::texts::server;
using ServerTextId = platform::texts::server::TextId;

// The string service's text (run-time error 326 when it has none).
std::string GetString(TextId text);
// The same, under the short name of the sources that show many texts.
inline std::string T(TextId text) { return GetString(text); }

// A text of the server string service (remote server jobs). Its numbers mean
// other things than those of the main service, so a number it lacks never
// falls back there (run-time error 326).
std::string ServerText(ServerTextId text);

// The text of a number known only at run time: a form's tag, a list entry's
// data, a range of the catalog's numbers. Run-time error 326 when the catalog
// holds no text of that number.
TextId TextOfNumber(int32_t number);

}  // namespace bkedit
