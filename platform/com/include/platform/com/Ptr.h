#pragma once
// Ptr<T>: an owning reference to an automation object (T is an interface or
// an implementation class). Copying adds a reference, destruction releases it.

#include <cstddef>
#include <type_traits>
#include <utility>

#include "platform/com/Interfaces.h"

namespace platform::com {

class Object;

namespace detail {
// The IUnknown of an object. An implementation class may reach IUnknown by
// several paths (one per interface it implements); Object's path is the one.
template <class T>
IUnknown* UnknownOf(T* p) {
  if (p == nullptr) return nullptr;
  if constexpr (std::is_base_of_v<Object, T> && !std::is_same_v<Object, T>) {
    return UnknownOf(static_cast<Object*>(p));
  } else {
    return static_cast<IUnknown*>(p);
  }
}
// The IDispatch of an object (Object's, for an implementation class).
template <class T>
IDispatch* DispatchOf(T* p) {
  if (p == nullptr) return nullptr;
  if constexpr (std::is_base_of_v<Object, T> && !std::is_same_v<Object, T>) {
    return DispatchOf(static_cast<Object*>(p));
  } else {
    return static_cast<IDispatch*>(p);
  }
}
}  // namespace detail

template <class T>
class Ptr {
 public:
  Ptr() = default;
  Ptr(std::nullptr_t) {}
  // Adds a reference to p.
  explicit Ptr(T* p) : p_(p) { AddRefIf(); }
  // Takes over a reference the caller already holds (from QueryInterface or
  // CreateInstance).
  static Ptr Adopt(T* p) {
    Ptr result;
    result.p_ = p;
    return result;
  }

  Ptr(const Ptr& other) : p_(other.p_) { AddRefIf(); }
  Ptr(Ptr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ptr(const Ptr<U>& other) : p_(other.get()) {
    AddRefIf();
  }
  ~Ptr() { reset(); }

  Ptr& operator=(Ptr other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }

  void reset() {
    if (T* p = std::exchange(p_, nullptr)) detail::UnknownOf(p)->Release();
  }
  // Gives up the reference without releasing it.
  T* detach() { return std::exchange(p_, nullptr); }

  // QueryInterface for interface U (which declares its kIid); empty when the
  // object lacks it.
  template <class U>
  Ptr<U> As() const {
    if (!p_) return {};
    void* out = nullptr;
    if (detail::UnknownOf(p_)->QueryInterface(U::kIid, &out) != kOk || !out) return {};
    return Ptr<U>::Adopt(static_cast<U*>(out));
  }

  // Same object: compares the IUnknown each hands out, as identity requires.
  template <class U>
  bool SameObject(const Ptr<U>& other) const {
    return As<IUnknown>().get() == other.template As<IUnknown>().get();
  }

  friend bool operator==(const Ptr& a, const Ptr& b) { return a.p_ == b.p_; }
  friend bool operator==(const Ptr& a, std::nullptr_t) { return a.p_ == nullptr; }

 private:
  void AddRefIf() {
    if (p_) detail::UnknownOf(p_)->AddRef();
  }
  T* p_ = nullptr;
};

}  // namespace platform::com
