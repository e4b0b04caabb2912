#include "platform/com/Variant.h"

#include "platform/com/Object.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"

namespace platform::com {

namespace rt = platform::rt;

namespace {

[[noreturn]] void RaiseInvalidUseOfNull() {
  throw rt::RuntimeError(rt::kInvalidUseOfNull, "Invalid use of Null");
}

[[noreturn]] void RaiseTypeMismatch() { rt::Raise(rt::kTypeMismatch); }

}  // namespace

// The case numbers follow the order of value_'s alternatives, and every index from 9 up is an
// object. Reordering those alternatives means changing this switch.
VarType Variant::Type() const {
  const Variant& target = Target();
  switch (target.value_.index()) {
    case 0: return VarType::Empty;
    case 1: return VarType::Null;
    case 2: return VarType::Missing;
    case 3: return VarType::Boolean;
    case 4: return VarType::Integer;
    case 5: return VarType::Long;
    case 6: return VarType::Single;
    case 7: return VarType::Double;
    case 8: return VarType::String;
    default: return VarType::Object;
  }
}

// Missing shows as "Error". An object shows as "Nothing" when its pointer is null, else as its
// runtime class name, or "Object" when that name is empty.
std::string Variant::TypeName() const {
  switch (Type()) {
    case VarType::Empty: return "Empty";
    case VarType::Null: return "Null";
    case VarType::Missing: return "Error";
    case VarType::Boolean: return "Boolean";
    case VarType::Integer: return "Integer";
    case VarType::Long: return "Long";
    case VarType::Single: return "Single";
    case VarType::Double: return "Double";
    case VarType::String: return "String";
    case VarType::Object: break;
  }
  Ptr<IDispatch> object = ObjectValue();
  if (!object) return "Nothing";
  std::string name = RuntimeClassName(object.get());
  return name.empty() ? "Object" : name;
}

// Numbers are true when nonzero, and strings go through rt::CBool. Missing and Object reach the
// default case and raise a type mismatch.
bool Variant::ToBool() const {
  const Variant& v = Target();
  switch (Type()) {
    case VarType::Empty: return false;
    // Both raise helpers are [[noreturn]], so no case falls through into the next.
    case VarType::Null: RaiseInvalidUseOfNull();
    case VarType::Boolean: return std::get<bool>(v.value_);
    case VarType::Integer: return std::get<int16_t>(v.value_) != 0;
    case VarType::Long: return std::get<int32_t>(v.value_) != 0;
    case VarType::Single: return std::get<float>(v.value_) != 0;
    case VarType::Double: return std::get<double>(v.value_) != 0;
    case VarType::String: return rt::CBool(std::get<std::string>(v.value_));
    default: RaiseTypeMismatch();
  }
}

double Variant::ToDouble() const {
  const Variant& v = Target();
  switch (Type()) {
    case VarType::Empty: return 0;
    case VarType::Null: RaiseInvalidUseOfNull();
    // True converts to -1, false to 0.
    case VarType::Boolean: return std::get<bool>(v.value_) ? -1 : 0;
    case VarType::Integer: return std::get<int16_t>(v.value_);
    case VarType::Long: return std::get<int32_t>(v.value_);
    case VarType::Single: return std::get<float>(v.value_);
    case VarType::Double: return std::get<double>(v.value_);
    case VarType::String: return rt::CDbl(std::get<std::string>(v.value_));
    default: RaiseTypeMismatch();
  }
}

int16_t Variant::ToInteger() const {
  const Variant& v = Target();
  switch (Type()) {
    case VarType::Integer: return std::get<int16_t>(v.value_);
    case VarType::String: return rt::CInt(std::string_view(std::get<std::string>(v.value_)));
    default: return rt::CInt(ToDouble());
  }
}

int32_t Variant::ToLong() const {
  const Variant& v = Target();
  switch (Type()) {
    case VarType::Long: return std::get<int32_t>(v.value_);
    case VarType::String: return rt::CLng(std::string_view(std::get<std::string>(v.value_)));
    default: return rt::CLng(ToDouble());
  }
}

float Variant::ToSingle() const {
  const Variant& v = Target();
  switch (Type()) {
    case VarType::Single: return std::get<float>(v.value_);
    case VarType::String: return rt::CSng(std::string_view(std::get<std::string>(v.value_)));
    default: return rt::CSng(ToDouble());
  }
}

// Whole numbers use std::to_string, and Single and Double use rt::CStr. Booleans give "True" or
// "False".
std::string Variant::ToString() const {
  const Variant& v = Target();
  switch (Type()) {
    case VarType::Empty: return {};
    case VarType::Null: RaiseInvalidUseOfNull();
    case VarType::Boolean: return std::get<bool>(v.value_) ? "True" : "False";
    case VarType::Integer: return std::to_string(std::get<int16_t>(v.value_));
    case VarType::Long: return std::to_string(std::get<int32_t>(v.value_));
    case VarType::Single: return rt::CStr(std::get<float>(v.value_));
    case VarType::Double: return rt::CStr(std::get<double>(v.value_));
    case VarType::String: return std::get<std::string>(v.value_);
    default: RaiseTypeMismatch();
  }
}

// Empty gives a null pointer. Every other non-object kind, Null included, raises a type mismatch.
Ptr<IDispatch> Variant::ToObject() const {
  switch (Type()) {
    case VarType::Object: return ObjectValue();
    case VarType::Empty: return {};
    default: RaiseTypeMismatch();
  }
}

// A null pointer when the target holds no object.
Ptr<IDispatch> Variant::ObjectValue() const {
  const Variant& v = Target();
  if (const auto* object = std::get_if<Ptr<IDispatch>>(&v.value_)) return *object;
  return {};
}

// Kinds must match, so Integer 1 and Long 1 compare unequal. Two null objects are equal, one null
// object is unequal, and otherwise SameObject decides. Other kinds compare their stored values.
bool operator==(const Variant& a, const Variant& b) {
  const Variant& x = a.Target();
  const Variant& y = b.Target();
  if (x.value_.index() != y.value_.index()) return false;
  if (x.IsObject()) {
    Ptr<IDispatch> p = x.ObjectValue();
    Ptr<IDispatch> q = y.ObjectValue();
    if (!p || !q) return !p && !q;
    return p.SameObject(q);
  }
  return x.value_ == y.value_;
}

const Variant& Arguments::operator[](size_t index) const {
  // One shared Missing value, so reading an absent trailing argument needs no storage.
  static const Variant missing = Variant::Missing();
  return index < args_.size() ? args_[index].Target() : missing;
}

void Arguments::Set(size_t index, Variant value) {
  if (index >= args_.size()) rt::Raise(rt::kInvalidCall);
  // Copying value's target stores the current value that value refers to, not the reference.
  Variant copy = value.Target();  // never store a reference in the caller's variable
  // Writing through args_[index].Target() updates whatever that argument slot refers to.
  args_[index].Target() = std::move(copy);
}

// Out-of-range indexes read as Missing too, so they also raise "Argument not optional".
const Variant& Arguments::Required(size_t index) const {
  const Variant& value = (*this)[index];
  if (value.IsMissing()) throw rt::RuntimeError(rt::kArgumentNotOptional, "Argument not optional");
  return value;
}

// Each typed getter checks presence before converting, so a missing argument reports "Argument not
// optional" rather than a conversion error.
std::string Arguments::String(size_t index) const { return Required(index).ToString(); }
int32_t Arguments::Long(size_t index) const { return Required(index).ToLong(); }
int16_t Arguments::Integer(size_t index) const { return Required(index).ToInteger(); }
double Arguments::Double(size_t index) const { return Required(index).ToDouble(); }
float Arguments::Single(size_t index) const { return Required(index).ToSingle(); }
bool Arguments::Bool(size_t index) const { return Required(index).ToBool(); }
Ptr<IDispatch> Arguments::Object(size_t index) const { return Required(index).ToObject(); }

}  // namespace platform::com
