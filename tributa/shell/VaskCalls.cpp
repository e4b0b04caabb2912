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

void GetItem(std::string_view arguments, const DispatchPtr& list) {
  Call(MainVask, kVaskGetItem, {Variant(arguments), Variant(list)});
}

void GetUnique(std::string_view arguments, const DispatchPtr& list) {
  Call(MainVask, kVaskGetUnique, {Variant(arguments), Variant(list)});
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
