#pragma once
// The engine interface behind the interpreter API (tsvaskapi.h), and the hooks
// that choose the engine.
//
// One engine serves the process between the first TS_Initialize and the last
// TS_Exit. By default it is made from VARNELL_ENGINE: "vmac" (or unset) gives
// the Vmac engine, the only one a program has. Tests install their own engine
// (the scripted engine of tests/support), or make TS_Initialize fail, with
// ScopedEngine.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::interp {

enum class ListKind : int {
  Tin = 0,
  Grid = 1,
  Cover = 2,
  Unique = 3,
  TidevaultDB = 6,
  Item = 7,
  Stack = 8,
  Library = 9,
  File = 11,
  Image = 12,
};

// The answer to one command line: the interpreter's severity (0 fine,
// 1 warning, 2 error) and its messages in order.
struct CommandResult {
  int severity = 0;
  std::vector<std::string> messages;
};

class Engine {
 public:
  virtual ~Engine() = default;

  // Runs one command line.
  virtual CommandResult Execute(std::string_view line) = 0;
  // Queues an input line for the next command that reads input.
  virtual void PushString(std::string_view line) = 0;
  // The value of a variable; nullopt when the interpreter holds none of that name.
  virtual std::optional<std::string> GetVariable(std::string_view name) = 0;
  // The value of a property; nullopt when the property is unknown.
  virtual std::optional<std::string> GetProperty(std::string_view name) = 0;
  // A list of the given kind from its arguments (a path and the list's options);
  // nullopt when no list can be built (what it names is not there). A table
  // that is there and cannot be read throws the error naming it: damage is
  // no absence (TS_GetList answers TS_LIST_FAILED, not TS_LIST_NONE, and
  // says why on the console).
  virtual std::optional<std::vector<std::string>> GetList(ListKind kind, std::string_view arguments) = 0;
};

// Makes an engine for a name as VARNELL_ENGINE gives it ("vmac", or empty);
// nullptr for an unknown name.
std::unique_ptr<Engine> MakeEngine(std::string_view name);

// The engine that serves the API now; nullptr while the interpreter is not started.
Engine* CurrentEngine();

// Test hook: while it lives, TS_Initialize starts the given engine (shared, so
// the test can look at it afterwards), or fails when the engine is nullptr.
// The newest living hook is in force, whatever order hooks go in (a hook
// assigned over an older one serves at once); with none left the default
// choice comes back.
class ScopedEngine {
 public:
  explicit ScopedEngine(std::shared_ptr<Engine> engine);
  ~ScopedEngine();
  ScopedEngine(const ScopedEngine&) = delete;
  ScopedEngine& operator=(const ScopedEngine&) = delete;

  // A hook under which TS_Initialize fails.
  static ScopedEngine Failing() { return ScopedEngine(nullptr); }
};

}  // namespace platform::interp
