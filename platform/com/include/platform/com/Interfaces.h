#pragma once
// The automation interfaces: abstract C++ classes shared by every library of
// one build (same compiler, same standard library), so that an object made by
// a server library loaded at run time is called through these virtual tables.
//
// Rules for all interfaces:
// - QueryInterface hands out a pointer to the interface asked for (as void*,
//   to be cast back to exactly that interface type) with one reference added.
// - AddRef/Release count references; the final Release destroys the object.
// - Invoke reports a failure by throwing platform::rt::RuntimeError (a
//   DispatchError for exceptions the object raises itself); nothing else
//   leaves it.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"

namespace platform::com {

class Variant;

// A member's dispatch id.
using DispId = int32_t;
inline constexpr DispId kDispIdUnknown = -1;

// How a member is called. Flags: a late-bound caller that cannot tell a method
// from a property read asks for Method | PropertyGet.
enum class CallKind : unsigned {
  Method = 1,
  PropertyGet = 2,
  PropertyPut = 4,      // the value to store is the last argument
  PropertyPutRef = 8,   // the same, storing an object reference
};
constexpr CallKind operator|(CallKind a, CallKind b) {
  return static_cast<CallKind>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasKind(CallKind set, CallKind kind) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(kind)) != 0;
}

class IUnknown {
 public:
  static constexpr Guid kIid{"{00000000-0000-0000-C000-000000000046}"};

  virtual HResult QueryInterface(const Guid& iid, void** out) noexcept = 0;
  virtual uint32_t AddRef() noexcept = 0;
  virtual uint32_t Release() noexcept = 0;

 protected:
  ~IUnknown() = default;
};

// Late binding: members reached by dispatch id or by name.
class IDispatch : public IUnknown {
 public:
  static constexpr Guid kIid{"{00020400-0000-0000-C000-000000000046}"};

  // The dispatch id of a member name, compared without regard to case;
  // kDispIdUnknown when the object has no such member.
  virtual DispId GetDispId(std::string_view name) = 0;

  // Calls member `id` as `kind` with the arguments in call order (first
  // argument first). A by-reference argument is a Variant::Ref to the
  // caller's variable, which the member may replace; an omitted optional
  // argument is Variant::Missing() (trailing ones may also be left out).
  // Returns the result (Empty for none).
  virtual Variant Invoke(DispId id, CallKind kind, std::span<Variant> args) = 0;

 protected:
  ~IDispatch() = default;
};

// Makes the instances of one class; handed out by a server's DllGetClassObject.
class IClassFactory : public IUnknown {
 public:
  static constexpr Guid kIid{"{00000001-0000-0000-C000-000000000046}"};

  // A new instance, asked for as interface `iid`. kNoInterface when the
  // class lacks it; kFail when the object could not be made.
  virtual HResult CreateInstance(const Guid& iid, void** out) noexcept = 0;
  // Keeps the server loaded (true) or lets it go (false).
  virtual HResult LockServer(bool lock) noexcept = 0;

 protected:
  ~IClassFactory() = default;
};

}  // namespace platform::com
