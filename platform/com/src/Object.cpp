/*
 * Base dispatch object for servers. An Object keeps a class name, a MemberTable shared by all
 * instances of its class, and an optional ServerModule whose lock count it raises for its whole
 * lifetime. GetDispId resolves names without regard to case. Invoke finds the member for the
 * requested call kinds, checks the argument count and the required arguments, then runs the
 * handler. Reference counting deletes the object when its count falls to zero.
 */
#include "platform/com/Object.h"

#include <exception>

#include "ClassNames.h"
#include "platform/com/DispatchError.h"
#include "platform/com/Server.h"
#include "platform/rt/Error.h"
#include "platform/rt/Text.h"

namespace platform::com {

namespace rt = platform::rt;

// Kinds are tried in the fixed order Method, PropertyGet, PropertyPut, PropertyPutRef. For
// Method|PropertyGet, a method with the same id is found before a property read.
const Member* MemberTable::Find(DispId id, CallKind kinds) const {
  for (CallKind kind : {CallKind::Method, CallKind::PropertyGet, CallKind::PropertyPut,
                        CallKind::PropertyPutRef}) {
    if (!HasKind(kinds, kind)) continue;
    for (const Member& member : members_) {
      if (member.id == id && HasKind(member.kind, kind)) return &member;
    }
  }
  return nullptr;
}

// The first member whose name matches wins; an unknown name gives kDispIdUnknown.
DispId MemberTable::IdOf(std::string_view name) const {
  for (const Member& member : members_) {
    if (rt::SameText(member.name, name)) return member.id;
  }
  return kDispIdUnknown;
}

std::string MemberTable::NameOf(DispId id) const {
  for (const Member& member : members_) {
    if (member.id == id) return member.name;
  }
  // An unknown id gives an empty name.
  return {};
}

Object::Object(std::string className, const MemberTable& members, ServerModule* module)
    : className_(std::move(className)), members_(&members), module_(module) {
  if (module_) module_->Lock();
}

Object::~Object() {
  if (module_) module_->Unlock();
}

HResult Object::QueryInterface(const Guid& iid, void** out) noexcept {
  if (!out) return kPointer;
  void* found = FindInterface(iid);
  if (!found) {
    *out = nullptr;
    return kNoInterface;
  }
  AddRef();
  *out = found;
  return kOk;
}

void* Object::FindInterface(const Guid& iid) noexcept {
  // The IUnknown pointer is taken through IDispatch, so both identifiers return the same address.
  if (iid == IUnknown::kIid) return static_cast<IUnknown*>(static_cast<IDispatch*>(this));
  if (iid == IDispatch::kIid) return static_cast<IDispatch*>(this);
  return nullptr;
}

uint32_t Object::AddRef() noexcept { return ++refs_; }

uint32_t Object::Release() noexcept {
  uint32_t left = --refs_;
  // After delete, no member may be touched, which is why the local count is returned.
  if (left == 0) delete this;
  return left;
}

DispId Object::GetDispId(std::string_view name) { return members_->IdOf(name); }

Variant Object::Invoke(DispId id, CallKind kind, std::span<Variant> args) {
  const Member* member = members_->Find(id, kind);
  if (!member) rt::Raise(rt::kMethodNotSupported, className_);
  const int count = static_cast<int>(args.size());
  // Worked example: with params 3 and optional 1, counts 2 and 3 pass, while 1 and 4 raise
  // kWrongArgumentCount.
  if (count > member->params || count < member->params - member->optional) {
    throw rt::RuntimeError(rt::kWrongArgumentCount,
                           "Wrong number of arguments or invalid property assignment",
                           className_);
  }
  // Only the leading required positions are checked; trailing optional positions may be Missing.
  for (int i = 0; i < member->params - member->optional; ++i) {
    if (args[i].IsMissing()) {
      throw rt::RuntimeError(rt::kArgumentNotOptional, "Argument not optional", className_);
    }
  }
  // The handler may drop the caller's last reference; keep the object alive.
  Ptr<IDispatch> self(static_cast<IDispatch*>(this));
  Arguments arguments(args);
  try {
    return member->handler(*this, arguments);
  } catch (const rt::RuntimeError&) {
    throw;
  } catch (const std::exception&) {  // boundary: server entry
    throw DispatchError(0, rt::DescribeCurrentException(), className_);
  }
}

// dynamic_cast gives null for interfaces whose objects do not derive from Object.
Object* ObjectOf(IUnknown* unknown) { return unknown ? dynamic_cast<Object*>(unknown) : nullptr; }

Object* ObjectOf(IDispatch* dispatch) {
  return dispatch ? dynamic_cast<Object*>(dispatch) : nullptr;
}

std::string RuntimeClassName(IDispatch* dispatch) {
  const Object* object = ObjectOf(dispatch);
  // An empty name marks an object that is not an Object.
  return object ? object->ClassName() : std::string();
}

}  // namespace platform::com
