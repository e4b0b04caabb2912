// What the handlers let through: running out of memory and the scripted
// user's signals are never taken for an error of the program. At each kind of
// boundary they become the boundary's answer with the reason kept, or go on
// to the caller; past a handler of form code they always go on.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <sstream>
#include <string>

#include "platform/com/HResult.h"
#include "platform/com/Server.h"
#include "platform/host/DatasetBrowser.h"
#include "platform/host/Names.h"
#include "platform/interp/Engine.h"
#include "platform/interp/VmacEngine.h"
#include "platform/interp/tsvaskapi.h"
#include "platform/ui/Backend.h"
#include "platform/ui/SessionPlayer.h"

namespace {

namespace com = platform::com;
namespace interp = platform::interp;
namespace ui = platform::ui;
using testing::HasSubstr;

enum class Raised { kOutOfMemory, kUnexpectedDialog, kUserAction };

const char* const kDialog = "unexpected message box \"Planted\"";
const char* const kAction = "the planted button is disabled";

[[noreturn]] void Raise(Raised what) {
  switch (what) {
    case Raised::kOutOfMemory: throw std::bad_alloc();
    case Raised::kUnexpectedDialog: throw ui::UnexpectedDialog(kDialog);
    case Raised::kUserAction: throw ui::UserActionError(kAction);
  }
  throw std::bad_alloc();
}

// An engine whose every call raises.
class RaisingEngine : public interp::Engine {
 public:
  explicit RaisingEngine(Raised what) : what_(what) {}
  interp::CommandResult Execute(std::string_view) override { Raise(what_); }
  void PushString(std::string_view) override { Raise(what_); }
  std::optional<std::string> GetVariable(std::string_view) override { Raise(what_); }
  std::optional<std::string> GetProperty(std::string_view) override { Raise(what_); }
  std::optional<std::vector<std::string>> GetList(interp::ListKind, std::string_view) override { Raise(what_); }

 private:
  Raised what_;
};

std::string Answer(const interp::CommandResult& r) {
  return std::to_string(r.severity) + " " + (r.messages.empty() ? std::string() : r.messages.front());
}

// Each place, run with what it is to raise: its answer, or "passed: " and
// what went through it.
struct Place {
  const char* name;
  std::function<std::string(Raised)> run;
};

const Place kPlaces[] = {
    {"C ABI: TS_Execute",
     [](Raised what) {
       interp::ScopedEngine hook(std::make_shared<RaisingEngine>(what));
       if (TS_Initialize() != 0) return std::string("no start");
       std::string line = "anything";
       TS_Result* result = nullptr;
       TS_Execute(line.data(), &result);
       TS_Exit(0);
       return std::to_string(result->severity) + " " + result->messages[0]->text;
     }},
    {"C ABI: TS_GetList",
     [](Raised what) {
       interp::ScopedEngine hook(std::make_shared<RaisingEngine>(what));
       if (TS_Initialize() != 0) return std::string("no start");
       std::string arguments = "C:\\data";
       int count = 0;
       int answer = TS_GetList(1, arguments.data(), &count);
       TS_Exit(0);
       return std::to_string(answer);
     }},
    {"interpreter command",
     [](Raised what) {
       interp::VmacEngine engine;
       engine.RegisterCommand("raise", [what](interp::VmacEngine&, const interp::CommandCall&) { Raise(what); });
       return Answer(engine.Execute("raise"));
     }},
    {"server entry",
     [](Raised what) {
       com::ClassEntry entry{com::Guid("{6A1E3D52-0B7C-4F7A-9E0D-3C5B2A1F0E11}"), "", "", [what]() -> com::Ptr<com::Object> {
                               Raise(what);
                             }};
       void* out = nullptr;
       com::HResult result = com::MakeClassFactory(entry, nullptr)->CreateInstance(com::IUnknown::kIid, &out);
       return std::string(result == com::kFail ? "kFail" : "another code");
     }},
    {"program top: session player",
     [](Raised what) {
       std::ostringstream out, err;
       ui::SessionPlayer player(out, err);
       std::istringstream none;
       int status = player.Play(none, "planted", [what] { Raise(what); });
       return std::to_string(status) + " " + err.str();
     }},
    {"form code: a dataset browser's type test",
     [](Raised what) {
       platform::host::DatasetBrowseRequest request;
       request.types = "Coverage";
       request.matches = [what](const com::Ptr<com::IDispatch>&, const std::string&) -> bool { Raise(what); };
       auto name = platform::host::MakeWorkspaceName("C:\\data", platform::host::kCoverageWorkspaceFactory);
       return std::string(platform::host::NameMatchesRequest(name, request) ? "true" : "false");
     }},
};

std::string Outcome(const Place& place, Raised what) {
  try {
    return place.run(what);
  } catch (const std::bad_alloc&) {
    return "passed: out of memory";
  } catch (const ui::ScriptedUserSignal& signal) {
    return std::string("passed: ") + signal.what();
  }
}

TEST(Boundaries, OutOfMemoryAndScriptedUserSignalsAreNeverTakenForAnErrorOfTheProgram) {
  struct Case {
    const char* place;
    Raised raised;
    std::string outcome;  // what the outcome holds
  };
  const std::string dialog = std::string("passed: ") + kDialog;
  const std::string action = std::string("passed: ") + kAction;
  const Case cases[] = {
      // A C caller takes no exception: the answer is the failure, with the
      // reason where the answer has room for it; the signals go on to the test.
      {"C ABI: TS_Execute", Raised::kOutOfMemory, "2 Internal error: Out of memory"},
      {"C ABI: TS_Execute", Raised::kUnexpectedDialog, dialog},
      {"C ABI: TS_GetList", Raised::kOutOfMemory, "-2"},
      {"C ABI: TS_GetList", Raised::kUserAction, action},
      // The command's error message; the signals go on.
      {"interpreter command", Raised::kOutOfMemory, "2 Out of memory: the statement was stopped"},
      {"interpreter command", Raised::kUnexpectedDialog, dialog},
      {"interpreter command", Raised::kUserAction, action},
      // A noexcept entry: its failure code whatever it was.
      {"server entry", Raised::kOutOfMemory, "kFail"},
      {"server entry", Raised::kUnexpectedDialog, "kFail"},
      // The session fails, naming what stopped it.
      {"program top: session player", Raised::kOutOfMemory, "1 planted: Out of memory"},
      {"program top: session player", Raised::kUnexpectedDialog, std::string("1 planted: ") + kDialog},
      // Form code is no boundary: it lets both go on.
      {"form code: a dataset browser's type test", Raised::kOutOfMemory, "passed: out of memory"},
      {"form code: a dataset browser's type test", Raised::kUnexpectedDialog, dialog},
      {"form code: a dataset browser's type test", Raised::kUserAction, action},
  };
  for (const Case& c : cases) {
    const Place* place = nullptr;
    for (const Place& p : kPlaces)
      if (std::string(p.name) == c.place) place = &p;
    ASSERT_NE(place, nullptr) << c.place;
    EXPECT_THAT(Outcome(*place, c.raised), HasSubstr(c.outcome)) << c.place << ", raised " << static_cast<int>(c.raised);
  }
}

}  // namespace
