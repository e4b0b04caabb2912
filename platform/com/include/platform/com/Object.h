#pragma once
// Object: the base of every automation class built here. It counts
// references (the final Release destroys the object, running its destructor
// once), answers QueryInterface, carries its run-time class name, and
// dispatches calls through the class's one member table, so that a call by
// dispatch id and a call by member name reach the same handler.
//
//   class Counter : public Object {
//    public:
//     Counter() : Object("Counter", Members()) {}
//     static const MemberTable& Members() {
//       using enum CallKind;
//       static const MemberTable table = MemberTable::Of<Counter>({
//           {1, "Add", Method, 1, 0, [](Counter& self, Arguments& args) -> Variant {
//              self.total_ += args.Long(0);
//              return {};
//            }},
//           {2, "Total", PropertyGet, 0, 0,
//            [](Counter& self, Arguments&) -> Variant { return self.total_; }},
//       });
//       return table;
//     }
//    private:
//     int32_t total_ = 0;
//   };
//   Ptr<Counter> counter = Make<Counter>();
//
// Typed interfaces: derive from them besides Object and answer their ids in
// FindInterface. Always create objects with Make<T>(), which supplies the
// IUnknown and IDispatch members for every interface path. Do not override
// QueryInterface, AddRef, Release, GetDispId or Invoke.

#include <atomic>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/com/Interfaces.h"
#include "platform/com/Ptr.h"
#include "platform/com/Variant.h"

namespace platform::com {

class ServerModule;
class Object;

// One member of a class: dispatch id, name, kind, parameter count (of which
// the last `optional` may be omitted) and the handler. A property put counts
// the value among its parameters. A property with a get and a put has one
// entry for each, with the same id and name.
struct Member {
  DispId id;
  std::string name;
  CallKind kind;
  int params;
  int optional;
  std::function<Variant(Object&, Arguments&)> handler;
};

class MemberTable {
 public:
  template <class T>
  struct Entry {
    DispId id;
    const char* name;
    CallKind kind;
    int params;
    int optional;
    Variant (*handler)(T& self, Arguments& args);
  };

  MemberTable() = default;
  template <class T>
  static MemberTable Of(std::initializer_list<Entry<T>> entries) {
    MemberTable table;
    for (const Entry<T>& entry : entries) {
      auto handler = entry.handler;
      table.members_.push_back(Member{entry.id, entry.name, entry.kind, entry.params,
                                      entry.optional, [handler](Object& self, Arguments& args) {
                                        return handler(static_cast<T&>(self), args);
                                      }});
    }
    return table;
  }

  // The entry with this id answering one of `kinds` (Method before
  // PropertyGet before PropertyPut before PropertyPutRef); nullptr if none.
  const Member* Find(DispId id, CallKind kinds) const;
  // The id of a member name, without regard to case; kDispIdUnknown if none.
  DispId IdOf(std::string_view name) const;
  // The name of a dispatch id, "" if none.
  std::string NameOf(DispId id) const;
  std::span<const Member> Members() const { return members_; }

 private:
  std::vector<Member> members_;
};

class Object : public IDispatch {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // The run-time class name ("Vask", "CAutoStringArray").
  const std::string& ClassName() const noexcept { return className_; }
  const MemberTable& Members() const noexcept { return *members_; }

  HResult QueryInterface(const Guid& iid, void** out) noexcept override;
  uint32_t AddRef() noexcept override;
  uint32_t Release() noexcept override;
  DispId GetDispId(std::string_view name) override;
  // Unknown id or kind: kMethodNotSupported; too many or too few arguments:
  // kWrongArgumentCount; a required argument passed as Missing:
  // kArgumentNotOptional. Run-time errors of the handler pass through; any
  // other exception becomes a DispatchError with its text.
  Variant Invoke(DispId id, CallKind kind, std::span<Variant> args) override;

 protected:
  // `module`: the server module whose lock the object holds while it lives
  // (so that its library stays loaded); nullptr for objects of the program.
  Object(std::string className, const MemberTable& members, ServerModule* module = nullptr);
  virtual ~Object();

  // The interface `iid` of this object as a pointer of exactly that interface
  // type, or nullptr. Answers IUnknown and IDispatch; override to add typed
  // interfaces (return static_cast<IFoo*>(this)) or further dispatch
  // interface ids (return static_cast<IDispatch*>(this)), then call the base.
  virtual void* FindInterface(const Guid& iid) noexcept;

 private:
  std::atomic<uint32_t> refs_{0};
  std::string className_;
  const MemberTable* members_;
  ServerModule* module_;
};

// The object behind a reference when it was built on Object, else nullptr.
Object* ObjectOf(IUnknown* unknown);
Object* ObjectOf(IDispatch* dispatch);
// Its run-time class name; "" for a null reference or a foreign object.
std::string RuntimeClassName(IDispatch* dispatch);

namespace detail {
// Supplies the IUnknown and IDispatch members once for every interface path
// of T, all reaching Object's.
template <class T>
class Final final : public T {
 public:
  template <class... A>
  explicit Final(A&&... args) : T(std::forward<A>(args)...) {}
  HResult QueryInterface(const Guid& iid, void** out) noexcept override {
    return Object::QueryInterface(iid, out);
  }
  uint32_t AddRef() noexcept override { return Object::AddRef(); }
  uint32_t Release() noexcept override { return Object::Release(); }
  DispId GetDispId(std::string_view name) override { return Object::GetDispId(name); }
  Variant Invoke(DispId id, CallKind kind, std::span<Variant> args) override {
    return Object::Invoke(id, kind, args);
  }
};
}  // namespace detail

// Creates an object of class T (built on Object) holding one reference.
template <class T, class... A>
Ptr<T> Make(A&&... args) {
  return Ptr<T>(new detail::Final<T>(std::forward<A>(args)...));
}

// The IDispatch of an object reference of any type.
template <class T>
Ptr<IDispatch> AsDispatch(const Ptr<T>& object) {
  return Ptr<IDispatch>(detail::DispatchOf(object.get()));
}

}  // namespace platform::com
