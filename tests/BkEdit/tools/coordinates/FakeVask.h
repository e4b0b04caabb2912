#pragma once
// Command (with its optional message list), GetVariable and PushString by
// name over an engine, as the interpreter server answers them.

#include "platform/com/Object.h"
#include "platform/interp/Engine.h"
#include "platform/strings/VaskStrings.h"

namespace bkedit::testing {

class FakeVask : public platform::com::Object {
  using Arguments = platform::com::Arguments;
  using CallKind = platform::com::CallKind;
  using MemberTable = platform::com::MemberTable;

 public:
  explicit FakeVask(platform::interp::Engine& engine) : Object("Vask", Members()), engine_(engine) {}
  static const MemberTable& Members() {
    using enum platform::com::CallKind;  // the enum's own name: clang 14 takes no alias here
    using platform::com::Variant;
    static const MemberTable table = MemberTable::Of<FakeVask>({
        {13, "Command", Method, 2, 1,
         [](FakeVask& s, Arguments& args) -> Variant {
           auto result = s.engine_.Execute(args.String(0));
           // A message list given second gets the messages, as the server appends them.
           if (args.Count() > 1 && !args.IsMissing(1))
             if (auto* list = platform::strings::StringArrayOf(args.Object(1).get()))
               list->insert(list->end(), result.messages.begin(), result.messages.end());
           return static_cast<int32_t>(result.severity);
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
