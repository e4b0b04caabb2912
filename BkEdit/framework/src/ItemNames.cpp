#include "bkedit/framework/ItemNames.h"

#include "TextUtil.h"
#include "platform/rt/Utf8.h"

namespace bkedit {

namespace {

// The length of the UTF-8 character that starts at text[at]; a byte that
// starts none counts as a character of its own.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
  const std::size_t length = platform::rt::Utf8Sequence(text, at);
  return length == 0 ? 1 : length;
}

char32_t Decode(std::string_view c) {
  char32_t code = static_cast<unsigned char>(c[0]);
  platform::rt::Utf8Sequence(c, 0, &code);
  return code;
}

std::string Encode(char32_t code) {
  std::string out;
  platform::rt::AppendUtf8(code, out);
  return out;
}

// The capital of a small letter of the Latin, Greek and Cyrillic alphabets
// (one letter for one: "ß" has no capital of its own and stays); any other
// character is returned as it is.
char32_t Capital(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if ((c >= 0xe0 && c <= 0xfe && c != 0xf7)) return c - 0x20;                     // à..þ
  if (c == 0xff) return 0x178;                                                   // ÿ
  if (c == 0x131) return U'I';                                                   // dotless i
  if (c == 0x17f) return U'S';                                                   // long s
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14a && c <= 0x177)) return c & ~char32_t{1};  // even capital, odd small
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17e)) return c % 2 == 0 ? c - 1 : c;  // odd capital
  if (c >= 0x3b1 && c <= 0x3c9 && c != 0x3c2) return c - 0x20;                  // α..ω
  if (c == 0x3c2) return 0x3a3;                                                  // final sigma
  if (c == 0x3ac) return 0x386;
  if (c >= 0x3ad && c <= 0x3af) return c - 0x25;
  if (c == 0x3cc) return 0x38c;
  if (c == 0x3cd || c == 0x3ce) return c - 0x3f;
  if (c >= 0x430 && c <= 0x44f) return c - 0x20;                                // а..я
  if (c >= 0x450 && c <= 0x45f) return c - 0x50;                                // ѐ..џ
  return c;
}

}  // namespace

std::string MakeValidItemName(std::string_view text) {
  std::string name(text);
  for (char& c : name)
    if (c == '=' || c == ',' || c == '%' || c == ' ') c = '_';
  // Only the first character is looked at.
  static constexpr std::string_view kBadFirst = "1234567890/'-*+";
  if (!name.empty() && kBadFirst.find(name[0]) != std::string_view::npos) name[0] = '_';
  // At most as many characters (not bytes) as the ruler has, each whole and
  // in upper case: "größenklasse_ab" keeps all fifteen.
  static constexpr std::string_view kRuler = "A234567890123456";
  std::string out;
  std::size_t at = 0;
  for (std::size_t count = 0; at < name.size() && count < kRuler.size(); ++count) {
    const std::size_t length = CharacterLength(name, at);
    const std::string_view character = std::string_view(name).substr(at, length);
    out += length == 1 ? detail::UCase(character) : Encode(Capital(Decode(character)));
    at += length;
  }
  return out;
}

std::size_t ItemNameLength(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at += CharacterLength(text, at)) ++count;
  return count;
}

std::string ItemNameUpper(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = CharacterLength(text, at);
    const std::string_view character = text.substr(at, length);
    out += length == 1 ? detail::UCase(character) : Encode(Capital(Decode(character)));
    at += length;
  }
  return out;
}

}  // namespace bkedit

// --- The field checker.

#include "bkedit/framework/GisItems.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/TextOps.h"
#include "platform/host/GisTables.h"
#include "platform/host/Names.h"
#include "platform/rt/Error.h"

namespace bkedit {

using platform::com::IDispatch;
using platform::com::Ptr;
using namespace platform::host;

namespace {

// Renames field `itemName` to `newName` in `fields`, checks that one field and answers.
std::string CheckRenamedField(const Ptr<IDispatch>& fields, std::string_view itemName,
                              std::string_view newName, const Ptr<IDispatch>& workspace,
                              int32_t& errorCode) {
  auto collection = fields.As<IFields>();
  if (!collection)
    throw platform::rt::RuntimeError(platform::rt::kObjectRequired, "The table could not be opened.",
                                     "CheckNewItemName");
  int32_t index = collection->FindField(itemName);
  collection->get_Field(index).As<IField>()->put_Name(std::string(newName));
  auto checker = MakeFieldChecker().As<IFieldChecker>();
  checker->putref_ValidateWorkspace(workspace);
  Ptr<IDispatch> fixed;
  auto errors = checker->ValidateField(index, fields, fixed);
  if (errors.empty()) return std::string(newName);
  errorCode = errors.front().code;
  return fixed.As<IFields>()->get_Field(index).As<IField>()->get_Name();
}

}  // namespace

bool ValidateFieldSet(const Ptr<IDispatch>& fields, Ptr<IDispatch>& fixed, const Ptr<IDispatch>& workspace) {
  auto checker = MakeFieldChecker().As<IFieldChecker>();
  checker->putref_ValidateWorkspace(workspace);
  return !checker->Validate(fields, fixed).empty();
}

std::string CheckNewItemName(std::string_view path, std::string_view classWord, std::string_view itemName,
                             std::string_view newName, int32_t& errorCode, long windowHandle) {
  return CheckRenamedField(OpenFeatureTable(path, classWord, windowHandle), itemName, newName, {}, errorCode);
}

std::string CheckNewFileItemName(std::string_view path, std::string_view itemName, std::string_view newName,
                                 int32_t& errorCode, long) {
  std::string folder = GetParentPath(path);
  size_t start = folder.size() == 3 ? folder.size() : folder.size() + 1;
  std::string table = StripExtension(start < path.size() ? path.substr(start) : std::string_view());
  auto files = OpenWorkspaceFromFile(folder, kTableFileWorkspaceFactory).As<IWorkspace>();
  auto fields = files->OpenTable(table).As<ITable>()->get_Fields();
  // Judged by the rules of INFO items.
  auto coverage = OpenWorkspaceFromFile(folder, kCoverageWorkspaceFactory);
  return CheckRenamedField(fields, itemName, newName, coverage, errorCode);
}

}  // namespace bkedit
