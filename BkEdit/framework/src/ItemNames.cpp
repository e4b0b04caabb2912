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
  std::size_t at = 0;
  for (std::size_t count = 0; at < name.size() && count < kRuler.size(); ++count) at += CharacterLength(name, at);
  return ItemNameUpper(std::string_view(name).substr(0, at));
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
using platform::host::IField;
using platform::host::IFieldChecker;
using platform::host::IFields;
using platform::host::ITable;
using platform::host::IWorkspace;
using platform::host::MakeFieldChecker;
using platform::host::OpenWorkspaceFromFile;
using platform::host::kCoverageWorkspaceFactory;
using platform::host::kTableFileWorkspaceFactory;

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
