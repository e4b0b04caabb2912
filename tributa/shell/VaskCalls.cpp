#include "shell/VaskCalls.h"

#include "platform/com/Call.h"
#include "platform/com/Creation.h"
#include "shell/Globals.h"

namespace tributa {

using platform::com::Call;
using platform::com::Variant;

std::string GetVariable(std::string_view name) {
  return Call(MainVask, kVaskGetVariable, {Variant(name)}).ToString();
}

void PushString(std::string_view line) { Call(MainVask, kVaskPushString, {Variant(line)}); }

int32_t Command(std::string_view line, const DispatchPtr& output) {
  return Call(MainVask, kVaskCommand, {Variant(line), Variant(output)}).ToLong();
}

void GetCover(std::string_view arguments, const DispatchPtr& list) {
  Call(MainVask, kVaskGetCover, {Variant(arguments), Variant(list)});
}

void GetFile(std::string_view arguments, const DispatchPtr& list) {
  Call(MainVask, kVaskGetFile, {Variant(arguments), Variant(list)});
}

void GetGrid(std::string_view arguments, const DispatchPtr& list) {
  Call(MainVask, kVaskGetGrid, {Variant(arguments), Variant(list)});
}

namespace {

// Why an empty list of a layer's table could not be made: `check`, a
// command that reads what the list read, fails with the reason when the
// table is there and cannot be read; nothing when it runs (the layer, table
// or item is not there, or the list is empty).
std::optional<std::string> WhyListEmpty(const DispatchPtr& list, int32_t before, const std::string& check,
                                        const std::string& what) {
  if (ListCount(list) != before) return std::nullopt;
  DispatchPtr messages = NewStringList();
  if (Command(check, messages) < 2) return std::nullopt;
  std::string why;
  for (const std::string& message : ListItems(messages)) why += (why.empty() ? "" : " ") + message;
  return what + " cannot be listed: " + why;
}

// The layer of a list's arguments: its first word.
std::string LayerOf(std::string_view arguments) { return std::string(arguments.substr(0, arguments.find(' '))); }

}  // namespace

std::optional<std::string> GetItem(std::string_view arguments, const DispatchPtr& list) {
  const int32_t before = ListCount(list);
  Call(MainVask, kVaskGetItem, {Variant(arguments), Variant(list)});
  // Any item name: the table is read before the item is looked for.
  return WhyListEmpty(list, before, "&if [iteminfo " + std::string(arguments) + " ID -exists] &then;",
                      "The items of " + LayerOf(arguments));
}

std::optional<std::string> GetUnique(std::string_view arguments, const DispatchPtr& list) {
  const int32_t before = ListCount(list);
  Call(MainVask, kVaskGetUnique, {Variant(arguments), Variant(list)});
  const std::string words(arguments);
  return WhyListEmpty(list, before,
                      "&if [iteminfo " + words + " -exists] &then; &type [listunique " + words + "]",
                      "The values of " + words.substr(words.rfind(' ') + 1) + " in " + LayerOf(arguments));
}

DispatchPtr NewStringList() { return platform::com::CreateObject(kVaskStringsClassId); }

int32_t ListCount(const DispatchPtr& list) { return Call(list, kListCount).ToLong(); }

std::string ListItem(const DispatchPtr& list, int32_t index) {
  return Call(list, kListItem, {Variant(index)}).ToString();
}

void ListAdd(const DispatchPtr& list, std::string_view text) { Call(list, kListAdd, {Variant(text)}); }

void ListClear(const DispatchPtr& list) { Call(list, kListClear); }

std::vector<std::string> ListItems(const DispatchPtr& list) {
  std::vector<std::string> items;
  int32_t count = ListCount(list);
  for (int32_t i = 0; i < count; ++i) items.push_back(ListItem(list, i));
  return items;
}

}  // namespace tributa
