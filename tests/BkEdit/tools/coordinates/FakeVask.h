#pragma once
// Command, GetVariable and PushString by name over an engine, as the
// interpreter server answers them.

#include "platform/com/Object.h"
#include "platform/interp/Engine.h"

namespace bkedit::testing {

class FakeVask : public platform::com::Object {
  using Arguments = platform::com::Arguments;
  using CallKind = platform::com::CallKind;
  using MemberTable = platform::com::MemberTable;

 public:
  explicit FakeVask(platform::interp::Engine& engine) : Object("Vask", Members()), engine_(engine) {}
  static const MemberTable& Members() {
    using enum CallKind;
    using platform::com::Variant;
    static const MemberTable table = MemberTable::Of<FakeVask>({
        {13, "Command", Method, 2, 1,
         [](FakeVask& s, Arguments& args) -> Variant {
           return static_cast<int32_t>(s.engine_.Execute(args.String(0)).severity);
         }},
        {12, "PushString", Method, 1, 0,
         [](FakeVask& s, Arguments& args) -> Variant {
           s.engine_.PushString(args.String(0));
           return {};
         }},
        {11, "GetVariable", Method, 1, 0,
         [](FakeVask& s, Arguments& args) -> Variant {
           return s.engine_.GetVariable(args.String(0)).value_or("undefined variable");
         }},
    });
    return table;
  }

 private:
  platform::interp::Engine& engine_;
};

inline platform::com::Ptr<platform::com::IDispatch> MakeFakeVask(platform::interp::Engine& engine) {
  return platform::com::AsDispatch(platform::com::Make<FakeVask>(engine));
}

}  // namespace bkedit::testing
