// The server as its clients reach it: loaded from its library through the
// registry, created by ProgID or class identifier, called late-bound, over the
// scripted engine of the interpreter API.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "TempFolder.h"
#include "VaskLibrary.h"
#include "platform/com/Call.h"
#include "platform/com/Creation.h"
#include "platform/com/DispatchError.h"
#include "platform/com/Library.h"
#include "ScriptedEngine.h"
#include "platform/interp/tsvaskapi.h"
#include "platform/registry/Registry.h"
#include "platform/rt/Error.h"
#include "platform/strings/VaskStrings.h"
#include "platform/ui/Backend.h"
#include "platform/ui/ScriptedUser.h"

namespace {

namespace com = platform::com;
namespace interp = platform::interp;
using com::Call;
using com::Variant;
using platform::registry::Registry;
using platform::strings::VaskStrings;

// Class identifier of the Vask class, used to create the object without going through its ProgID.
const std::string kVaskClassId = "{16F99912-974E-11D0-89E5-080009A874FA}";
using varnell::testing::kVaskLibrary;

// Dispatch ids of the server's members, numbered from 1 in declaration order: kCommand is 13 and
// kGetImage is 14. The by-name test checks this order against the names the server reports.
enum : com::DispId {
  kGetTidevaultDB = 1, kGetCover, kGetFile, kGetGrid, kGetItem, kGetLibrary, kGetProperty,
  kGetStack, kGetTin, kGetUnique, kGetVariable, kPushString, kCommand, kGetImage,
};

// Records the message boxes shown and answers OK.
class RecordingBackend : public platform::ui::Backend {
 public:
  // Records each box and answers 1, the OK answer, so code that shows a box carries on.
  int MessageBox(const platform::ui::MessageBoxRequest& request) override {
    boxes.push_back(request);
    return 1;
  }
  // Forms, file dialogs and menus are not expected here: any of them throws UnexpectedDialog and
  // fails the test.
  void RunModal(platform::ui::Form&) override { throw platform::ui::UnexpectedDialog("form"); }
  std::optional<std::string> FileDialog(const platform::ui::FileDialogRequest&) override {
    throw platform::ui::UnexpectedDialog("file dialog");
  }
  platform::ui::Menu* PopupMenu(platform::ui::Form&, platform::ui::Menu&) override {
    throw platform::ui::UnexpectedDialog("menu");
  }
  std::vector<platform::ui::MessageBoxRequest> boxes;
};

// A private registry with the server registered in it.
class VaskTest : public ::testing::Test {
 protected:
  // The default registry file is set before registration, so the server's keys go into this test's
  // private file and not a shared one.
  void SetUp() override {
    registryFile_ = dir_ / "registry.txt";
    Registry::SetDefaultFile(registryFile_);
    // The recording backend is installed before any object is created, so a box shown while an
    // object starts is captured.
    previousBackend_ = platform::ui::SetBackend(&backend_);
    // Registers in-process through the library's own entry point rather than the regsvr tool;
    // creating by ProgID or class identifier depends on this.
    ASSERT_EQ(com::ServerLibrary(kVaskLibrary).RegisterServer(), com::kOk);
  }
  void TearDown() override {
    // The previous backend is put back unless it was this fixture's backend, which is destroyed
    // with the fixture.
    platform::ui::SetBackend(previousBackend_ == &backend_ ? nullptr : previousBackend_);
  }

  // Builds a strings list in-process, appends the given items and hands it over as a dispatch
  // pointer, the form the server receives as an argument.
  static com::Ptr<com::IDispatch> NewList(std::vector<std::string> items = {}) {
    auto list = com::Make<VaskStrings>();
    for (auto& item : items) list->Add(item);
    return com::AsDispatch(list);
  }
  static std::vector<std::string> Items(const com::Ptr<com::IDispatch>& list) {
    std::vector<std::string> items;
    // Reads the list through its dispatch interface: id 1 gives the count and id 3 with a
    // zero-based index gives an item. The index is passed as a 16-bit value.
    const int32_t count = Call(list, 1).ToLong();
    for (int16_t i = 0; i < count; ++i) items.push_back(Call(list, 3, {Variant(i)}).ToString());
    return items;
  }

  varnell::testing::TempFolder temp_{"vask"};
  std::filesystem::path dir_ = temp_.Path();
  std::filesystem::path registryFile_;
  RecordingBackend backend_;
  platform::ui::Backend* previousBackend_ = nullptr;
};

// A server started over a scripted engine.
class StartedVaskTest : public VaskTest {
 protected:
  // The object is created after the fixture members are built, so hook_ has already routed the
  // interpreter to the scripted engine when the server starts.
  void SetUp() override {
    VaskTest::SetUp();
    vask_ = com::CreateObject("Varnell.Vask");
    ASSERT_TRUE(vask_);
    // Clears what the server's start logged, so each test sees only the calls it makes.
    engine_->ClearLog();
  }
  void TearDown() override {
    // Releases the object before the base teardown and before hook_ is destroyed, so the object
    // goes while the scripted engine is still installed.
    vask_.reset();
    VaskTest::TearDown();
  }

  // engine_ is declared before hook_, and members are built in declaration order, so hook_
  // receives an engine that already exists.
  std::shared_ptr<interp::ScriptedEngine> engine_ = std::make_shared<interp::ScriptedEngine>();
  interp::ScopedEngine hook_{engine_};
  com::Ptr<com::IDispatch> vask_;
};

TEST_F(StartedVaskTest, ListMethodsAskForTheirKindAndAppend) {
  struct Case {
    com::DispId id;
    interp::ListKind kind;
  };
  const Case cases[] = {
      {kGetTidevaultDB, interp::ListKind::TidevaultDB}, {kGetCover, interp::ListKind::Cover},
      {kGetFile, interp::ListKind::File},               {kGetGrid, interp::ListKind::Grid},
      {kGetItem, interp::ListKind::Item},               {kGetLibrary, interp::ListKind::Library},
      {kGetStack, interp::ListKind::Stack},             {kGetTin, interp::ListKind::Tin},
      {kGetUnique, interp::ListKind::Unique},           {kGetImage, interp::ListKind::Image},
  };
  const std::string arguments = "C:\\data\\ws -poly";
  for (const Case& c : cases) {
    engine_->ClearLog();
    engine_->SetList(c.kind, arguments, {"roads", "streams"});
    // The list already holds three items: the two found follow them.
    auto list = NewList({"a", "b", "c"});
    // Every list method takes the argument text and a list, and appends what the engine returns
    // for that kind.
    Call(vask_, c.id, {Variant(arguments), Variant(list)});
    EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "b", "c", "roads", "streams"})) << c.id;
    // The log line has the form "GetList <kind as a number>: <arguments>", once per call.
    EXPECT_EQ(engine_->Log(), (std::vector<std::string>{
                                  "GetList " + std::to_string(static_cast<int>(c.kind)) + ": " +
                                  arguments}))
        << c.id;
  }
}

TEST_F(StartedVaskTest, ListMethodsLeaveOtherListsAlone) {
  engine_->SetList(interp::ListKind::Cover, "C:\\ws", {"roads"});
  // Nothing: the interpreter is not asked.
  Call(vask_, kGetCover, {Variant("C:\\ws"), Variant::Nothing()});
  EXPECT_TRUE(engine_->Log().empty());
  // An object of another class: asked, but the items go nowhere.
  auto other = com::CreateObject("Varnell.Vask");
  // A Vask object is not a strings list: the engine is still asked once, but the two items are not
  // added to any list.
  Call(vask_, kGetCover, {Variant("C:\\ws"), Variant(other)});
  EXPECT_EQ(engine_->Log().size(), 1u);
  // A list the interpreter cannot build leaves the list as it was.
  engine_->FailList(interp::ListKind::Grid, "C:\\nowhere");
  auto list = NewList({"kept"});
  Call(vask_, kGetGrid, {Variant("C:\\nowhere"), Variant(list)});
  EXPECT_EQ(Items(list), std::vector<std::string>{"kept"});
}

TEST_F(StartedVaskTest, CommandReturnsSeverityAndAppendsMessages) {
  // The scripted command answers with severity 1 and two messages; both are appended after the
  // item the list already holds.
  engine_->On("build roads line").Severity(1).Message("Warning: 2 dangles").Message("Done");
  auto list = NewList({"earlier"});
  EXPECT_EQ(Call(vask_, kCommand, {Variant("build roads line"), Variant(list)}).ToLong(), 1);
  EXPECT_EQ(Items(list), (std::vector<std::string>{"earlier", "Warning: 2 dangles", "Done"}));

  // No messages: the list is unchanged.
  EXPECT_EQ(Call(vask_, kCommand, {Variant("&type hello"), Variant(list)}).ToLong(), 0);
  EXPECT_EQ(Items(list).size(), 3u);

  // No list: the command runs and its messages are lost.
  engine_->On("kill *").Fail("Coverage does not exist");
  // "kill *" matches "kill gone", and the failure gives severity 2. The call by name with a single
  // argument returns the same, so the list argument is optional.
  EXPECT_EQ(Call(vask_, kCommand, {Variant("kill gone"), Variant::Nothing()}).ToLong(), 2);
  EXPECT_EQ(Call(vask_, "Command", {Variant("kill gone")}).ToLong(), 2);
  EXPECT_EQ(engine_->Commands(),
            (std::vector<std::string>{"build roads line", "&type hello", "kill gone", "kill gone"}));
}

TEST_F(StartedVaskTest, VariablesPropertiesAndInputLines) {
  engine_->SetVariable(".junk", "true");
  engine_->SetProperty("workspace", "C:\\data\\ws");
  EXPECT_EQ(Call(vask_, kGetVariable, {Variant(".junk")}).ToString(), "true");
  EXPECT_EQ(Call(vask_, kGetVariable, {Variant("nothere")}).ToString(), "undefined variable");
  EXPECT_EQ(Call(vask_, kGetProperty, {Variant("workspace")}).ToString(), "C:\\data\\ws");
  EXPECT_EQ(Call(vask_, kGetProperty, {Variant("unknown")}).ToString(), "");
  Call(vask_, kPushString, {Variant("sel dflow.tmp")});
  Call(vask_, kPushString, {Variant("q stop")});
  // Lines pushed are queued as pending input in the order they were pushed.
  EXPECT_EQ(engine_->PendingInput(), (std::vector<std::string>{"sel dflow.tmp", "q stop"}));
  EXPECT_EQ(engine_->Log(), (std::vector<std::string>{
                                "GetVariable: .junk", "GetVariable: nothere",
                                "GetProperty: workspace", "GetProperty: unknown",
                                "PushString: sel dflow.tmp", "PushString: q stop"}));
}

TEST_F(StartedVaskTest, LongTextsCrossWhole) {
  // The command (5005 characters), the message, the property and the pushed line are each longer
  // than a few thousand characters; every one must arrive unshortened.
  const std::string command = "&type " + std::string(5000, 'x');
  const std::string message(3000, 'm');
  const std::string value(4000, 'v');
  engine_->On(command).Message(message);
  engine_->SetProperty("long", value);
  auto list = NewList();
  EXPECT_EQ(Call(vask_, kCommand, {Variant(command), Variant(list)}).ToLong(), 0);
  EXPECT_EQ(engine_->Commands(), std::vector<std::string>{command});
  EXPECT_EQ(Items(list), std::vector<std::string>{message});
  EXPECT_EQ(Call(vask_, kGetProperty, {Variant("long")}).ToString(), value);
  Call(vask_, kPushString, {Variant(value)});
  EXPECT_EQ(engine_->PendingInput(), std::vector<std::string>{value});
  // Variables and list items longer than the API's value buffer come back whole.
  const std::string variable(5000, 'w');
  engine_->SetVariable(".long", variable);
  EXPECT_EQ(Call(vask_, kGetVariable, {Variant(".long")}).ToString(), variable);
  // A value one character shorter than TS_VALUE_BUFFER_SIZE is the edge case next to the longer
  // values; the empty variable covers the other end.
  engine_->SetVariable("edge", std::string(TS_VALUE_BUFFER_SIZE - 1, 'e'));
  EXPECT_EQ(Call(vask_, kGetVariable, {Variant("edge")}).ToString(), std::string(TS_VALUE_BUFFER_SIZE - 1, 'e'));
  engine_->SetVariable("empty", "");
  EXPECT_EQ(Call(vask_, kGetVariable, {Variant("empty")}).ToString(), "");
  const std::string item(5000, 'i');
  // A 5000-character item in the middle of the list must not shorten or drop the items around it.
  engine_->SetList(interp::ListKind::Unique, "C:\\ws\\t -info v", {"a", item, "b"});
  auto items = NewList();
  Call(vask_, kGetUnique, {Variant("C:\\ws\\t -info v"), Variant(items)});
  EXPECT_EQ(Items(items), (std::vector<std::string>{"a", item, "b"}));
}

TEST_F(StartedVaskTest, ByIdAndByNameReachTheSameMethod) {
  const char* names[] = {"GetTidevaultDB", "GetCover",    "GetFile",    "GetGrid",  "GetItem",
                         "GetLibrary",     "GetProperty", "GetStack",   "GetTin",   "GetUnique",
                         "GetVariable",    "PushString",  "Command",    "GetImage"};
  // names[id - 1] pairs each id from 1 to 14 with its member name, e.g. id 13 with "Command".
  for (int id = 1; id <= 14; ++id) EXPECT_EQ(vask_->GetDispId(names[id - 1]), id);
  // Name lookup ignores case: "command" gives 13.
  EXPECT_EQ(vask_->GetDispId("command"), kCommand);
  Call(vask_, "Command", {Variant("one"), Variant::Nothing()});
  Call(vask_, kCommand, {Variant("two"), Variant::Nothing()});
  Call(vask_, "PushString", {Variant("line")});
  // Calls by name and by id reach the same method: both Command calls log as Execute.
  EXPECT_EQ(engine_->Log(),
            (std::vector<std::string>{"Execute: one", "Execute: two", "PushString: line"}));
}

// An engine whose command "reenter" calls Command of the same object again.
class ReenteringEngine : public interp::ScriptedEngine {
 public:
  interp::CommandResult Execute(std::string_view line) override {
    // While the outer Command is still running, a "reenter" line calls Command on the same object.
    // The RuntimeError that comes back is recorded instead of being passed on.
    if (line == "reenter" && vask) {
      try {
        Call(vask, kCommand, {Variant("inner"), Variant::Nothing()});
      } catch (const platform::rt::RuntimeError& error) {
        errors.push_back(error.description());
      }
    }
    // Falls through to the scripted behaviour, so the outer command is still logged and answered.
    return ScriptedEngine::Execute(line);
  }
  com::Ptr<com::IDispatch> vask;
  std::vector<std::string> errors;
};

TEST_F(VaskTest, ReentrantCommandRaisesAndWorksAgainAfterwards) {
  auto engine = std::make_shared<ReenteringEngine>();
  interp::ScopedEngine hook(engine);
  auto vask = com::CreateObject(kVaskClassId);
  engine->vask = vask;
  EXPECT_EQ(Call(vask, kCommand, {Variant("reenter"), Variant::Nothing()}).ToLong(), 0);
  EXPECT_EQ(engine->errors,
            std::vector<std::string>{"Re-entrancy is not supported in the Command method."});
  // Only "reenter" reached the engine; the inner command was refused before it was executed.
  EXPECT_EQ(engine->Commands(), std::vector<std::string>{"reenter"});
  // Drops the engine's reference to the object before the next call, so the engine holds no
  // reference to it when the test ends.
  engine->vask.reset();
  EXPECT_EQ(Call(vask, kCommand, {Variant("after"), Variant::Nothing()}).ToLong(), 0);
  EXPECT_EQ(engine->Commands(), (std::vector<std::string>{"reenter", "after"}));
}

TEST_F(VaskTest, InterpreterThatDoesNotStartAnswersEmpty) {
  interp::ScopedEngine hook = interp::ScopedEngine::Failing();
  auto vask = com::CreateObject("Varnell.Vask");
  // A start that fails still hands over an object, and shows exactly one box with no button flags.
  ASSERT_EQ(backend_.boxes.size(), 1u);
  EXPECT_EQ(backend_.boxes[0].Prompt, "Vask TDE failed to initialize.");
  EXPECT_EQ(backend_.boxes[0].Title, "VASK TDE");
  EXPECT_EQ(backend_.boxes[0].Buttons, 0);

  auto list = NewList({"kept"});
  for (int i = 0; i < 2; ++i) {
    // -1 on each of two calls: the failed start is not retried by later calls.
    EXPECT_EQ(Call(vask, kCommand, {Variant("build roads"), Variant(list)}).ToLong(), -1);
  }
  Call(vask, kGetCover, {Variant("C:\\ws"), Variant(list)});
  EXPECT_EQ(Items(list), std::vector<std::string>{"kept"});
  EXPECT_EQ(Call(vask, kGetVariable, {Variant("junk")}).ToString(), "");
  EXPECT_EQ(Call(vask, kGetProperty, {Variant("workspace")}).ToString(), "");
  // PushString returns an empty value whether the interpreter started or not; here nothing reaches
  // an interpreter.
  EXPECT_TRUE(Call(vask, kPushString, {Variant("line")}).IsEmpty());
}

// A console host has no form backend: the box of the failed start goes to
// the console, and the object is handed over with Command answering -1.
TEST_F(VaskTest, InterpreterThatDoesNotStartInAConsoleHost) {
  // With no backend, as in a console host, the failed start must not throw. Its box text goes to
  // stderr as "title: prompt".
  platform::ui::SetBackend(nullptr);
  interp::ScopedEngine hook = interp::ScopedEngine::Failing();
  ::testing::internal::CaptureStderr();
  com::Ptr<com::IDispatch> vask;
  EXPECT_NO_THROW(vask = com::CreateObject("Varnell.Vask"));
  const std::string console = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(vask);
  EXPECT_EQ(console, "VASK TDE: Vask TDE failed to initialize.\n");
  EXPECT_EQ(Call(vask, kCommand, {Variant("w C:\\ws"), Variant::Nothing()}).ToLong(), -1);
  EXPECT_EQ(Call(vask, kGetVariable, {Variant("junk")}).ToString(), "");
}

// Under the scripted user a box that the test did not announce fails the test,
// even the box of a failed start: the server never takes the signal for a
// console host's failed box.
TEST_F(VaskTest, AnUnannouncedBoxOfAFailedStartIsTheScriptedUsersSignal) {
  platform::ui::ScriptedUser user;
  interp::ScopedEngine hook = interp::ScopedEngine::Failing();
  const unsigned long before = platform::ui::ScriptedUserSignal::Raised();
  // Under the scripted user the unannounced box makes creation throw, so no object is handed over.
  EXPECT_THROW(com::CreateObject("Varnell.Vask"), platform::rt::RuntimeError);
  EXPECT_EQ(platform::ui::ScriptedUserSignal::Raised(), before + 1);
  EXPECT_NE(platform::ui::ScriptedUserSignal::Last().find("Vask TDE failed to initialize."), std::string::npos)
      << platform::ui::ScriptedUserSignal::Last();
}

}  // namespace
