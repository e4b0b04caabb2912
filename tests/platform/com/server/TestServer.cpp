// A small in-process server for the automation tests: a class with methods
// and a property (by-value, by-reference and optional arguments, a dispatch
// exception) and an empty class, with a type library.

#include "TestServer.h"

#include "platform/com/Creation.h"
#include "platform/com/DispatchError.h"
#include "platform/com/Object.h"
#include "platform/com/Server.h"

namespace comtest {
namespace {

using platform::com::Arguments;
using platform::com::CallKind;
using platform::com::ClassEntry;
using platform::com::DispatchError;
using platform::com::Guid;
using platform::com::IDispatch;
using platform::com::MemberTable;
using platform::com::Object;
using platform::com::RegisterLocalClass;
using platform::com::RuntimeClassName;
using platform::com::ServerModule;
using platform::com::TypeLibrary;
using platform::com::UnregisterLocalClass;
using platform::com::Variant;

// Recorder's and Blank's constructors pass &module, and module is defined only further down, after
// both classes, so it is declared here first.
extern ServerModule module;

class Recorder : public Object {
 public:
  Recorder();

  // Only kRecorderInterfaceId gets this object's IDispatch view; every other id goes to Object's
  // own lookup.
  void* FindInterface(const Guid& iid) noexcept override {
    if (iid == kRecorderInterfaceId) return static_cast<IDispatch*>(this);
    return Object::FindInterface(iid);
  }

  std::string text;
};

// Each entry gives a member id, a name, a call kind, two counts and a handler. Text takes two
// entries with the same id, one for get and one for put, so an entry is picked by its id and call
// kind together.
const MemberTable kRecorderMembers = MemberTable::Of<Recorder>({
    {kAdd, "Add", CallKind::Method, 2, 1,
     [](Recorder&, Arguments& args) -> Variant {
       // A missing Y counts as 10: Add(5) gives 15 and Add(5, 2) gives 7.
       return args.Long(0) + (args.IsMissing(1) ? 10 : args.Long(1));
     }},
    {kGreet, "Greet", CallKind::Method, 2, 1,
     [](Recorder&, Arguments& args) -> Variant {
       // A missing Greeting becomes "Hello", so Greet("World") gives "Hello, World".
       std::string greeting = args.IsMissing(1) ? "Hello" : args.String(1);
       return greeting + ", " + args.String(0);
     }},
    {kTwice, "Twice", CallKind::Method, 1, 0,
     [](Recorder&, Arguments& args) -> Variant {
       // Writes back into argument 0, so a by-reference caller sees its variable go from 21 to 42;
       // the call itself returns an empty Variant.
       args.Set(0, args.Long(0) * 2);
       return {};
     }},
    {kText, "Text", CallKind::PropertyGet, 0, 0,
     [](Recorder& self, Arguments&) -> Variant { return self.text; }},
    {kText, "Text", CallKind::PropertyPut, 1, 0,
     [](Recorder& self, Arguments& args) -> Variant {
       self.text = args.String(0);
       return {};
     }},
    {kAppend, "Append", CallKind::Method, 1, 0,
     [](Recorder& self, Arguments& args) -> Variant {
       // Appends to the stored text and returns the result: with "ab" stored, Append("c") keeps
       // and returns "abc".
       self.text += args.String(0);
       return self.text;
     }},
    {kFail, "Fail", CallKind::Method, 1, 0,
     [](Recorder&, Arguments& args) -> Variant {
       // The caller's code is cast to 16 bits, so 70000 becomes 4464. The description, source,
       // help file and context come from the shared header, so tests can compare each field with
       // what reaches them.
       throw DispatchError(static_cast<uint16_t>(args.Long(0)), kFailDescription, kRecorderProgId,
                           kFailHelpFile, kFailHelpContext);
     }},
    {kClassOf, "ClassOf", CallKind::Method, 1, 0,
     [](Recorder&, Arguments& args) -> Variant {
       // Reports the run-time class behind the object argument, so a test can tell a Recorder from
       // a Blank.
       return RuntimeClassName(args.Object(0).get());
     }},
});

Recorder::Recorder() : Object("Recorder", kRecorderMembers, &module) {}

// Blank answers no member calls.
const MemberTable kNoMembers;

class Blank : public Object {
 public:
  Blank() : Object("Blank", kNoMembers, &module) {}
};

// Has to match kRecorderMembers in ids, names and call kinds. It adds the parameter names and help
// contexts 7001 to 7007; IBlank lists no members, like kNoMembers.
const TypeLibrary kTypeLibrary{
    .libid = kLibraryId,
    .name = "ComTest",
    .majorVersion = 1,
    .minorVersion = 0,
    .localeId = 0x0409,
    .helpString = "Automation test server",
    .helpFile = "comtest.hlp",
    .helpContext = 7000,
    .interfaces =
        {
            {.iid = kRecorderInterfaceId,
             .name = "IRecorder",
             .helpString = "Records and computes",
             .helpContext = 7000,
             .members = {{kAdd, "Add", CallKind::Method, {"X", "Y"}, "Adds two numbers.", 7001},
                         {kGreet, "Greet", CallKind::Method, {"Name", "Greeting"}, "Greets.", 7002},
                         {kTwice, "Twice", CallKind::Method, {"Value"}, "Doubles.", 7003},
                         {kText, "Text", CallKind::PropertyGet, {}, "The text.", 7004},
                         {kText, "Text", CallKind::PropertyPut, {"Text"}, "The text.", 7004},
                         {kAppend, "Append", CallKind::Method, {"Part"}, "Appends.", 7005},
                         {kFail, "Fail", CallKind::Method, {"Code"}, "Fails.", 7006},
                         {kClassOf, "ClassOf", CallKind::Method, {"Object"}, "Class.", 7007}}},
            {.iid = kBlankInterfaceId, .name = "IBlank"},
        },
    .classes =
        {
            {kRecorderClassId, "Recorder", "Automation test recorder", kRecorderInterfaceId},
            {kBlankClassId, "Blank", "", kBlankInterfaceId},
        },
};

// Names the two classes that can be created through the module, each by class id and prog id,
// together with the type library.
ServerModule module(&kTypeLibrary,
                    {
                        ClassEntry::Of<Recorder>(kRecorderClassId, kRecorderProgId,
                                                 "Automation test recorder"),
                        ClassEntry::Of<Blank>(kBlankClassId, kBlankProgId, "Blank"),
                    });

// Registers Blank under kLoadedProgId while the library is loaded.
struct LoadTimeClass {
  // loadTimeClass is defined after module in this file, so module is already built when this
  // constructor runs. The same Blank class is then creatable under a third class id.
  LoadTimeClass() { RegisterLocalClass(ClassEntry::Of<Blank>(kLoadedClassId, kLoadedProgId, "")); }
  ~LoadTimeClass() { UnregisterLocalClass(kLoadedClassId); }
} loadTimeClass;

}  // namespace
}  // namespace comtest

VARNELL_COM_SERVER_EXPORTS(comtest::module)
