#pragma once
// Late-bound calls, as a client makes them on an object reference.
// Arguments are in call order; pass Variant::Ref(x) for a by-reference
// argument and Variant::Missing() (or fewer arguments) for omitted optional
// ones. Failures arrive as platform::rt::RuntimeError.

#include <string_view>
#include <vector>

#include "platform/com/Interfaces.h"
#include "platform/com/Ptr.h"
#include "platform/com/Variant.h"

namespace platform::com {

// By dispatch id, as a method or property read. A null reference raises
// kObjectRequired.
Variant Call(const Ptr<IDispatch>& object, DispId id, std::vector<Variant> args = {});
// By member name; an unknown name raises kMethodNotSupported.
Variant Call(const Ptr<IDispatch>& object, std::string_view name, std::vector<Variant> args = {});
// Property write by name (CallKind::PropertyPut, or PropertyPutRef for an object).
void PutProperty(const Ptr<IDispatch>& object, std::string_view name, Variant value);

}  // namespace platform::com
