/*
 * Tests the in-process object model end to end: reference counting through Ptr and Variant,
 * late-bound calls resolved through a MemberTable of handlers, QueryInterface across typed
 * interfaces, how handler failures become run-time errors, and creating locally registered classes
 * by ProgID or class identifier. Tally joins Object to two typed interfaces and dispatches through
 * one static table built on first use. Foreign implements IDispatch by hand, showing how the
 * helpers treat an object that is not an Object. The globals destroyed and holder are shared by
 * several tests, and each test that reads them resets them first.
 */
#include "platform/com/Object.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "RuntimeErrorNumber.h"
#include "platform/com/Call.h"
#include "platform/com/Creation.h"
#include "platform/com/DispatchError.h"
#include "platform/rt/Error.h"

namespace platform::com {
namespace {

using varnell::testing::ErrorNumberOf;

namespace rt = platform::rt;

// A typed interface on IUnknown and a typed dispatch interface.
class ITally : public IUnknown {
 public:
  // Tally's FindInterface compares against this identifier to hand out its ITally view.
  static constexpr Guid kIid{"{6A0F0001-1111-4222-8333-944455556666}"};
  virtual int32_t Count() = 0;
  virtual void Bump() = 0;

 protected:
  // Protected so that no one can delete the object through an ITally pointer; its lifetime is left
  // to the reference count.
  ~ITally() = default;
};

class ILabelled : public IDispatch {
 public:
  static constexpr Guid kIid{"{6A0F0002-1111-4222-8333-944455556666}"};
  virtual std::string Label() = 0;

 protected:
  ~ILabelled() = default;
};

// Incremented by each Tally destructor; the tests that check it set it to zero first, because
// other tests also destroy Tally objects.
int destroyed = 0;
Ptr<IDispatch> holder;  // dropped by DropHolder during a call

class Tally : public Object, public ITally, public ILabelled {
 public:
  // The name passed here becomes the run-time class name that RuntimeClassName and TypeName
  // report, and it is the source of errors raised by handlers.
  Tally() : Object("Tally", Table()) {}
  ~Tally() override { ++destroyed; }

  int32_t Count() override { return count_; }
  void Bump() override { ++count_; }
  std::string Label() override { return label_; }

  // The static_casts are needed because, with several bases, each interface sits at its own
  // address inside Tally. Any other identifier goes to Object, which the tests show answers
  // IDispatch and IUnknown and refuses IClassFactory.
  void* FindInterface(const Guid& iid) noexcept override {
    if (iid == ITally::kIid) return static_cast<ITally*>(this);
    if (iid == ILabelled::kIid) return static_cast<ILabelled*>(this);
    return Object::FindInterface(iid);
  }

 private:
  static const MemberTable& Table() {
    using enum CallKind;
    // The function-local static is built once and shared by every Tally. Each entry pairs an id
    // and a name with a call kind and two argument counts. Both Label entries use id 3, so the
    // call kind alone chooses between get and put. The tests show that Bump rejects one argument
    // and the Label put rejects none.
    static const MemberTable table = MemberTable::Of<Tally>({
        {1, "Bump", Method, 0, 0, [](Tally& self, Arguments&) -> Variant {
           self.Bump();
           return {};
         }},
        {2, "Count", PropertyGet, 0, 0,
         [](Tally& self, Arguments&) -> Variant { return self.count_; }},
        {3, "Label", PropertyGet, 0, 0,
         [](Tally& self, Arguments&) -> Variant { return self.label_; }},
        {3, "Label", PropertyPut, 1, 0, [](Tally& self, Arguments& args) -> Variant {
           // String(0) raises kArgumentNotOptional when the argument is Missing, which the
           // "required argument missing" case relies on.
           self.label_ = args.String(0);
           return {};
         }},
        {4, "Throw", Method, 0, 0,
         [](Tally&, Arguments&) -> Variant { throw std::runtime_error("disk is full"); }},
        {5, "DropHolder", Method, 0, 0, [](Tally& self, Arguments&) -> Variant {
           // This may drop the last reference to the object that is running the handler. count_ is
           // still read on the next line, so the dispatch code has to keep the object alive until
           // the handler returns.
           holder.reset();
           return self.count_;
         }},
    });
    return table;
  }

  // Starts at zero, so a fresh object answers Count with 0 and the drop-holder call returns 0.
  int32_t count_ = 0;
  std::string label_;
};

// An object that implements IDispatch itself, not built on Object.
class Foreign final : public IDispatch {
 public:
  HResult QueryInterface(const Guid& iid, void** out) noexcept override {
    // Only IUnknown and IDispatch are answered. On refusal *out is left untouched, unlike Object,
    // which clears it.
    if (iid != IUnknown::kIid && iid != IDispatch::kIid) return kNoInterface;
    // The caller receives an owned reference, so the count is raised before the pointer is handed
    // out.
    AddRef();
    *out = static_cast<IDispatch*>(this);
    return kOk;
  }
  uint32_t AddRef() noexcept override { return ++refs_; }
  // The object deletes itself when the count reaches zero. Because the destructor is private,
  // Release is the only way to destroy it.
  uint32_t Release() noexcept override {
    uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  // Every name is unknown and every call returns Empty. Having no class name, the object makes
  // RuntimeClassName give "" and TypeName give "Object".
  DispId GetDispId(std::string_view) override { return kDispIdUnknown; }
  Variant Invoke(DispId, CallKind, std::span<Variant>) override { return {}; }

 private:
  ~Foreign() = default;
  uint32_t refs_ = 0;
};

TEST(GuidTest, ParsesAndFormatsTheTextForm) {
  constexpr Guid vask{"{16F99912-974E-11D0-89E5-080009A874FA}"};
  EXPECT_EQ(vask.ToString(), "{16F99912-974E-11D0-89E5-080009A874FA}");
  // Parse accepts the form without braces and in lower case. ToString always produces upper case
  // with braces.
  EXPECT_EQ(Guid::Parse("16f99912-974e-11d0-89e5-080009a874fa"), vask);
  // data1 holds the first eight hex digits and data4[7] the last byte.
  EXPECT_EQ(vask.data1, 0x16F99912u);
  EXPECT_EQ(vask.data4[7], 0xFA);
  // The rejected forms are: empty text, a missing closing brace, no hyphens, a non-hex digit, and
  // a wrong separator. Parse signals each by returning a false value, while the constructor throws
  // instead.
  for (const char* bad : {"", "{16F99912-974E-11D0-89E5-080009A874FA", "16F99912974E11D089E5080009A874FA",
                          "{16F99912-974E-11D0-89E5-080009A874FG}", "{16F99912+974E-11D0-89E5-080009A874FA}"}) {
    EXPECT_FALSE(Guid::Parse(bad)) << bad;
  }
  EXPECT_THROW(Guid("nonsense"), GuidError);
}

TEST(ObjectTest, DestructorRunsOnceAtTheFinalRelease) {
  destroyed = 0;
  {
    Ptr<Tally> tally = Make<Tally>();
    Ptr<ITally> typed = tally.As<ITally>();
    // A Variant holding the object also counts as a reference.
    Variant value = tally;
    Ptr<IDispatch> copy = value.ObjectValue();
    tally.reset();
    typed.reset();
    value = Variant();
    // Three of the four references are gone, but copy still keeps the object alive.
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(Call(copy, "Count"), Variant(0));
  }
  // Leaving the block releases copy, the last reference, and the destructor runs exactly once.
  EXPECT_EQ(destroyed, 1);
}

TEST(ObjectTest, CallsByIdAndByNameReachTheSameHandler) {
  Ptr<IDispatch> tally = AsDispatch(Make<Tally>());
  Call(tally, 1);
  Call(tally, "bump");
  // Name lookup ignores case, so these three calls reach the same handler and Count becomes 3.
  Call(tally, "BUMP");
  EXPECT_EQ(Call(tally, 2), Variant(3));
  EXPECT_EQ(Call(tally, "Count"), Variant(3));
  EXPECT_EQ(tally->GetDispId("lAbEl"), 3);
  EXPECT_EQ(tally->GetDispId("Missing"), kDispIdUnknown);

  // A property's get and put share one id.
  PutProperty(tally, "Label", "roads");
  EXPECT_EQ(Call(tally, 3), Variant("roads"));
  EXPECT_EQ(tally.As<ILabelled>()->Label(), "roads");
}

TEST(ObjectTest, CallFailuresAreRuntimeErrors) {
  Ptr<IDispatch> tally = AsDispatch(Make<Tally>());
  struct Case {
    const char* what;
    std::function<void()> call;
    rt::ErrorNumber number;
  };
  const Case cases[] = {
      {"unknown id", [&] { Call(tally, 99); }, rt::kMethodNotSupported},
      {"unknown name", [&] { Call(tally, "Nope"); }, rt::kMethodNotSupported},
      {"put on a read-only property", [&] { PutProperty(tally, "Count", 1); },
       rt::kMethodNotSupported},
      {"too many arguments", [&] { Call(tally, "Bump", {1}); }, rt::kWrongArgumentCount},
      {"too few arguments",
       [&] {
         std::vector<Variant> none;
         // Invoke is called directly with an empty argument list because the Label put needs one
         // argument.
         tally->Invoke(3, CallKind::PropertyPut, none);
       },
       rt::kWrongArgumentCount},
      {"required argument missing", [&] { PutProperty(tally, "Label", Variant::Missing()); },
       rt::kArgumentNotOptional},
      {"no object", [&] { Call(Ptr<IDispatch>(), "Bump"); }, rt::kObjectRequired},
  };
  // ErrorNumberOf runs the call and returns the number of the run-time error it raises, so each
  // case checks one failure path.
  for (const Case& c : cases) EXPECT_EQ(ErrorNumberOf(c.call), c.number) << c.what;

  // Other exceptions of a handler arrive as a dispatch error with their text.
  try {
    // The handler throws std::runtime_error. The caller sees a DispatchError instead, with
    // kAutomationError as its number, the exception text as its description, and the class name as
    // its source.
    Call(tally, "Throw");
    FAIL() << "no error";
  } catch (const DispatchError& error) {
    EXPECT_EQ(error.number(), rt::kAutomationError);
    EXPECT_EQ(error.description(), "disk is full");
    EXPECT_EQ(error.source(), "Tally");
  }
}

TEST(ObjectTest, QueryInterfaceAnswersTypedInterfaces) {
  Ptr<Tally> tally = Make<Tally>();
  Ptr<ITally> typed = tally.As<ITally>();
  ASSERT_TRUE(typed);
  typed->Bump();
  EXPECT_EQ(Call(AsDispatch(tally), "Count"), Variant(1));

  // The typed dispatch interface dispatches like the object's own.
  Ptr<ILabelled> labelled = typed.As<ILabelled>();
  ASSERT_TRUE(labelled);
  EXPECT_EQ(Call(Ptr<IDispatch>(labelled), "Count"), Variant(1));

  // One identity whichever interface is asked.
  EXPECT_TRUE(typed.SameObject(labelled));
  // Whichever interface the query starts from, asking for IUnknown yields the same pointer; that
  // pointer is the object's identity.
  EXPECT_EQ(typed.As<IUnknown>().get(), tally.As<IUnknown>().get());

  EXPECT_FALSE(tally.As<IClassFactory>());
  void* out = &out;
  EXPECT_EQ(AsDispatch(tally)->QueryInterface(IClassFactory::kIid, &out), kNoInterface);
  EXPECT_EQ(out, nullptr);
}

TEST(ObjectTest, RuntimeClassNameIsReadBehindAReference) {
  Variant tally = Make<Tally>();
  EXPECT_EQ(RuntimeClassName(tally.ObjectValue().get()), "Tally");
  EXPECT_EQ(tally.TypeName(), "Tally");
  EXPECT_NE(ObjectOf(tally.ObjectValue().get()), nullptr);

  // Foreign is not built on Object, so it has no run-time class name.
  Variant foreign = Ptr<IDispatch>(new Foreign);
  EXPECT_EQ(RuntimeClassName(foreign.ObjectValue().get()), "");
  EXPECT_EQ(foreign.TypeName(), "Object");
  EXPECT_EQ(Variant::Nothing().TypeName(), "Nothing");
}

TEST(ObjectTest, AnObjectSurvivesReleasingItselfDuringACall) {
  destroyed = 0;
  holder = AsDispatch(Make<Tally>());
  IDispatch* raw = holder.get();
  std::vector<Variant> none;
  // The call goes through a raw pointer because the handler resets holder during the call. It
  // returns 0 since the object was never bumped.
  EXPECT_EQ(raw->Invoke(5, CallKind::Method, none), Variant(0));
  // The destructor ran only once the call had returned, not inside it.
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(holder);
}

TEST(ObjectTest, LocalClassesAreCreatedWithoutALibrary) {
  constexpr Guid kTallyClassId{"{6A0F0003-1111-4222-8333-944455556666}"};
  // The entry ties the class identifier to the ProgID "Test.Tally" and to the class name "Tally",
  // with no library file involved.
  RegisterLocalClass(ClassEntry::Of<Tally>(kTallyClassId, "Test.Tally", "Tally"));

  // ProgID lookup ignores case, and the text form of the class identifier is accepted in place of
  // a ProgID.
  EXPECT_EQ(RuntimeClassName(CreateObject("test.TALLY").get()), "Tally");
  EXPECT_EQ(RuntimeClassName(CreateObject(kTallyClassId.ToString()).get()), "Tally");
  Ptr<ITally> typed = CreateInstance<ITally>(kTallyClassId);
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->Count(), 0);
  EXPECT_EQ(ClassIdFromProgId("Test.Tally"), kTallyClassId);

  // Returns true because an entry was removed. After this, creation by ProgID fails with an error
  // whose description names the ProgID.
  EXPECT_TRUE(UnregisterLocalClass(kTallyClassId));
  try {
    CreateObject("Test.Tally");
    FAIL() << "created an unregistered class";
  } catch (const rt::RuntimeError& error) {
    EXPECT_EQ(error.number(), rt::kCannotCreateObject);
    EXPECT_NE(error.description().find("Test.Tally"), std::string::npos) << error.description();
  }
}

}  // namespace
}  // namespace platform::com
