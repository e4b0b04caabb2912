#pragma once
// Variant: the value that crosses the automation boundary, with the
// conversions of the run-time semantics (platform/rt), and Arguments, the
// view of a call's arguments a member handler works with.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "platform/com/Interfaces.h"
#include "platform/com/Ptr.h"

namespace platform::com {

enum class VarType {
  Empty,
  Null,
  Missing,  // an optional argument the caller left out
  Boolean,  // True is -1 as a number, False 0
  Integer,  // 16-bit
  Long,     // 32-bit
  Single,
  Double,
  String,
  Object,   // an object reference, possibly Nothing
};

class Variant {
 public:
  Variant() = default;  // Empty
  Variant(bool value) : value_(value) {}
  Variant(int16_t value) : value_(value) {}
  Variant(int32_t value) : value_(value) {}
  Variant(float value) : value_(value) {}
  Variant(double value) : value_(value) {}
  Variant(std::string value) : value_(std::move(value)) {}
  Variant(std::string_view value) : value_(std::string(value)) {}
  Variant(const char* value) : value_(std::string(value)) {}
  Variant(Ptr<IDispatch> object) : value_(std::move(object)) {}
  // Any object reference, held as its IDispatch.
  template <class T>
    requires(!std::is_same_v<T, IDispatch>)
  Variant(const Ptr<T>& object) : value_(Ptr<IDispatch>(detail::DispatchOf(object.get()))) {}
  Variant(std::nullptr_t) = delete;  // say Variant::Nothing() or Variant()

  static Variant Null() { return Variant(NullTag{}); }
  static Variant Missing() { return Variant(MissingTag{}); }
  static Variant Nothing() { return Variant(Ptr<IDispatch>()); }
  // A by-reference argument: the callee reads and may replace `variable`.
  // The variable must outlive the call.
  static Variant Ref(Variant& variable) { return Variant(&variable.Target()); }

  bool IsByRef() const { return std::holds_alternative<Variant*>(value_); }
  // The variable a by-reference variant points at, else this variant.
  Variant& Target() { return IsByRef() ? *std::get<Variant*>(value_) : *this; }
  const Variant& Target() const { return IsByRef() ? *std::get<Variant*>(value_) : *this; }

  // Type of the value (of the target for a by-reference variant).
  VarType Type() const;
  bool IsEmpty() const { return Type() == VarType::Empty; }
  bool IsNull() const { return Type() == VarType::Null; }
  bool IsMissing() const { return Type() == VarType::Missing; }
  bool IsObject() const { return Type() == VarType::Object; }
  bool IsNothing() const { return IsObject() && !ObjectValue(); }
  // "Empty", "Null", "Error" (missing), "Boolean", "Integer", "Long",
  // "Single", "Double", "String", "Nothing", or the object's class name
  // ("Object" when it is not one of ours).
  std::string TypeName() const;

  // Conversions with the run-time rules. Empty is 0, "" or False; Null raises
  // "Invalid use of Null" (94); a text that is not a number, an object or a
  // missing argument raises kTypeMismatch; out of range raises kOverflow.
  bool ToBool() const;
  int16_t ToInteger() const;  // halves to even
  int32_t ToLong() const;     // halves to even
  float ToSingle() const;
  double ToDouble() const;
  // Numbers in the general form with the locale's separator; Booleans "True"
  // and "False".
  std::string ToString() const;
  // The object reference; Empty gives Nothing; anything else kTypeMismatch.
  Ptr<IDispatch> ToObject() const;

  // The stored object reference without conversion (empty when not an object).
  Ptr<IDispatch> ObjectValue() const;

  // Same type and value (objects: same object). Not the language's "=".
  friend bool operator==(const Variant& a, const Variant& b);

 private:
  struct NullTag {
    bool operator==(const NullTag&) const = default;
  };
  struct MissingTag {
    bool operator==(const MissingTag&) const = default;
  };
  explicit Variant(NullTag tag) : value_(tag) {}
  explicit Variant(MissingTag tag) : value_(tag) {}
  explicit Variant(Variant* ref) : value_(ref) {}

  std::variant<std::monostate, NullTag, MissingTag, bool, int16_t, int32_t, float, double,
               std::string, Ptr<IDispatch>, Variant*>
      value_;
};

// A member handler's view of its arguments: by-reference arguments read
// through to the caller's variable; arguments past the end read as Missing.
class Arguments {
 public:
  explicit Arguments(std::span<Variant> args) : args_(args) {}

  size_t Count() const { return args_.size(); }
  // The argument's value (the caller's variable for a by-reference one).
  const Variant& operator[](size_t index) const;
  bool IsMissing(size_t index) const { return (*this)[index].IsMissing(); }
  bool IsByRef(size_t index) const { return index < args_.size() && args_[index].IsByRef(); }
  // Replaces a by-reference argument's variable; for a by-value argument only
  // the callee's copy changes. kInvalidCall past the end.
  void Set(size_t index, Variant value);

  // Converted values (see Variant). A missing argument raises
  // kArgumentNotOptional.
  std::string String(size_t index) const;
  int32_t Long(size_t index) const;
  int16_t Integer(size_t index) const;
  double Double(size_t index) const;
  float Single(size_t index) const;
  bool Bool(size_t index) const;
  Ptr<IDispatch> Object(size_t index) const;

 private:
  const Variant& Required(size_t index) const;
  std::span<Variant> args_;
};

}  // namespace platform::com
