/*
 * Helpers for late-bound calls on an IDispatch reference. Each one raises kObjectRequired for a
 * Nothing reference. Where a member name is given, it is resolved to its dispatch id first, and an
 * unknown name raises kMethodNotSupported before anything is invoked.
 */
#include "platform/com/Call.h"

#include "platform/rt/Error.h"

namespace platform::com {

namespace rt = platform::rt;

namespace {

IDispatch& Require(const Ptr<IDispatch>& object) {
  if (!object) rt::Raise(rt::kObjectRequired);
  return *object;
}

DispId IdOf(IDispatch& object, std::string_view name) {
  DispId id = object.GetDispId(name);
  if (id == kDispIdUnknown) rt::Raise(rt::kMethodNotSupported);
  return id;
}

}  // namespace

Variant Call(const Ptr<IDispatch>& object, DispId id, std::vector<Variant> args) {
  // Method and PropertyGet are both asked for, so one call reaches either a method or a property
  // read with that id.
  return Require(object).Invoke(id, CallKind::Method | CallKind::PropertyGet, args);
}

Variant Call(const Ptr<IDispatch>& object, std::string_view name, std::vector<Variant> args) {
  IDispatch& target = Require(object);
  return target.Invoke(IdOf(target, name), CallKind::Method | CallKind::PropertyGet, args);
}

void PutProperty(const Ptr<IDispatch>& object, std::string_view name, Variant value) {
  IDispatch& target = Require(object);
  // An object value is assigned as a reference assignment and any other value as a plain one; the
  // callee's member table decides whether that kind exists.
  CallKind kind = value.IsObject() ? CallKind::PropertyPutRef : CallKind::PropertyPut;
  Variant args[] = {std::move(value)};
  target.Invoke(IdOf(target, name), kind, args);
}

}  // namespace platform::com
