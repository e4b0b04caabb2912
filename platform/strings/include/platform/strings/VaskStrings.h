#pragma once
// VaskStrings: the string list that carries lists and interpreter messages
// between the automation server and its clients. Clients create it by its
// class identifier and call it late-bound:
//   1 count, 3 item (index from 0), 4 add (text), 5 clear.
// Its run-time class name is "CAutoStringArray"; the server recognises a list
// by that name and appends to its array directly (StringArrayOf).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/Guid.h"
#include "platform/com/Object.h"

namespace platform::strings {

// The class id as text (what CreateObject takes), and as a Guid.
inline constexpr const char kVaskStringsClassIdText[] = "{E2871A71-807A-11D0-89E2-080009A874FA}";
inline constexpr com::Guid kVaskStringsClassId{kVaskStringsClassIdText};
inline constexpr com::Guid kVaskStringsInterfaceId{"{E2871A70-807A-11D0-89E2-080009A874FA}"};
inline constexpr const char* kVaskStringsClassName = "CAutoStringArray";

// Dispatch ids of the members.
enum VaskStringsDispId : com::DispId {
  kDispIdCount = 1,
  kDispIdItem = 3,
  kDispIdAdd = 4,
  kDispIdClear = 5,
};

class VaskStrings : public com::Object {
 public:
  VaskStrings();

  int32_t Count() const;
  // The item at `index` (from 0); any other index raises an automation error
  // (DispatchError, run-time error 440) and changes nothing.
  const std::string& Item(int32_t index) const;
  void Add(std::string text);
  void Clear();

  // The items, in the order they were appended; the server appends here.
  std::vector<std::string>& Strings() { return strings_; }
  const std::vector<std::string>& Strings() const { return strings_; }

  static const com::MemberTable& Members();

 protected:
  void* FindInterface(const com::Guid& iid) noexcept override;

 private:
  std::vector<std::string> strings_;
};

// The string array of a list behind a dispatch reference, when the object's
// run-time class is exactly "CAutoStringArray" and it is a VaskStrings;
// nullptr for Nothing or any other object.
std::vector<std::string>* StringArrayOf(com::IDispatch* list);

// Makes VaskStrings creatable by its class identifier in this process;
// calling it again is harmless. The server vask does it when it makes its
// first object. The library is also an in-process server: registered with
// regsvr, any process can create the list by its class identifier.
void RegisterVaskStrings();

}  // namespace platform::strings
