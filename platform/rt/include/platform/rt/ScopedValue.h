#pragma once
// A variable set for the length of a scope: the value it had comes back when
// the scope ends, by return or by an exception. The one way a form or the
// engine holds a flag ("moving", "busy") or a state while it works:
//
//   rt::ScopedValue moving(moving_, true);
//
// A scope inside another that sets the same variable gives back the outer
// scope's value, not a fixed one.

#include <utility>

namespace platform::rt {

template <class T>
class [[nodiscard]] ScopedValue {
 public:
  ScopedValue(T& variable, T value) : variable_(variable), saved_(std::exchange(variable, std::move(value))) {}
  ~ScopedValue() { variable_ = std::move(saved_); }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;

 private:
  T& variable_;
  T saved_;
};

}  // namespace platform::rt
