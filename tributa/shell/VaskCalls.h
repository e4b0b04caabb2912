#pragma once
// Late-bound calls on the program's interpreter object and on string lists,
// by dispatch id, as every part of the program makes them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Interfaces.h"
#include "platform/com/Ptr.h"

namespace tributa {

using DispatchPtr = platform::com::Ptr<platform::com::IDispatch>;

// Dispatch ids of the interpreter object's members that the program calls.
enum VaskMember : platform::com::DispId {
  kVaskGetCover = 2,
  kVaskGetFile = 3,
  kVaskGetGrid = 4,
  kVaskGetItem = 5,
  kVaskGetUnique = 10,
  kVaskGetVariable = 11,
  kVaskPushString = 12,
  kVaskCommand = 13,
};

// Dispatch ids of the string list.
enum StringListMember : platform::com::DispId {
  kListCount = 1,
  kListItem = 3,
  kListAdd = 4,
  kListClear = 5,
};

// On MainVask, created on first use.
std::string GetVariable(std::string_view name);  // "undefined variable" when not held
void PushString(std::string_view line);
// Runs a command without the gateway: its severity, its messages appended to
// `output`. Used where no severity box may be shown.
int32_t Command(std::string_view line, const DispatchPtr& output);
// The list methods append to `list`; they never clear it.
void GetCover(std::string_view arguments, const DispatchPtr& list);
void GetFile(std::string_view arguments, const DispatchPtr& list);
void GetGrid(std::string_view arguments, const DispatchPtr& list);
// The items of a layer's attribute table ("<folder>\<layer> -poly|-arc|-line")
// and the values of one of them ("... <item>"). The interpreter object's list
// methods say nothing when no list is made, so a list that comes back empty
// is asked about once more, by a command whose messages say why: a table
// that is there and cannot be read gives the reason, naming it ("The items
// of D:\ws\wsheds cannot be listed: <why>"), for the caller to tell; a layer,
// table or item that is not there lists nothing, and the answer is empty.
[[nodiscard]] std::optional<std::string> GetItem(std::string_view arguments, const DispatchPtr& list);
[[nodiscard]] std::optional<std::string> GetUnique(std::string_view arguments, const DispatchPtr& list);

// A new, empty string list.
DispatchPtr NewStringList();
int32_t ListCount(const DispatchPtr& list);
// Item by zero-based index; a run-time error when the list has no such item.
std::string ListItem(const DispatchPtr& list, int32_t index);
void ListAdd(const DispatchPtr& list, std::string_view text);
void ListClear(const DispatchPtr& list);
// Every item, item 0 first.
std::vector<std::string> ListItems(const DispatchPtr& list);

}  // namespace tributa
