// The C functions of the interpreter API over the current engine.

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/interp/Engine.h"
#include "platform/interp/tsvaskapi.h"
#include "platform/rt/Error.h"
#include "platform/rt/Settings.h"

namespace platform::interp {

namespace {

struct State {
  std::shared_ptr<Engine> engine;
  int references = 0;
  // The living ScopedEngines and their engines, oldest first; the newest is
  // in force (a nullptr engine makes TS_Initialize fail).
  std::vector<std::pair<const ScopedEngine*, std::shared_ptr<Engine>>> hooks;

  // The result record of the last TS_Execute and the storage behind it.
  TS_Result result{};
  std::vector<std::string> messageTexts;
  std::vector<TS_Message> messageRecords;
  std::vector<TS_Message*> messagePointers;

  std::vector<std::string> list;
};

State& TheState() {
  static State state;
  return state;
}

void CopyOut(const std::string& text, char* buffer, size_t size) {
  if (!buffer || size == 0) return;
  size_t n = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

// A text's length as the size-aware functions return it.
int FullLength(const std::string& text) {
  return static_cast<int>(std::min<size_t>(text.size(), static_cast<size_t>(INT_MAX - 1)));
}

void FillResult(State& state, CommandResult answer) {
  state.messageTexts = std::move(answer.messages);
  state.messageRecords.assign(state.messageTexts.size(), TS_Message{});
  state.messagePointers.assign(state.messageTexts.size(), nullptr);
  for (size_t i = 0; i < state.messageTexts.size(); ++i) {
    state.messageRecords[i] = TS_Message{0, state.messageTexts[i].c_str()};
    state.messagePointers[i] = &state.messageRecords[i];
  }
  state.result.severity = answer.severity;
  state.result.messageCount = static_cast<int32_t>(state.messageTexts.size());
  state.result.reserved = 0;
  state.result.messages = state.messagePointers.empty() ? nullptr : state.messagePointers.data();
}

// The one handler of the C functions: no exception may reach a C caller. The
// failure is the function's answer; its reason, for which the answer has no
// place, goes to the console. A scripted-user signal (no std::exception) goes
// on to the test that played it.
template <class F>
int Guarded(const char* function, int failed, F&& body) {
  try {
    return body();
  } catch (const std::exception&) {  // boundary: C ABI
    std::cerr << function << ": " << rt::DescribeCurrentException() << "\n";
    return failed;
  }
}

}  // namespace

Engine* CurrentEngine() { return TheState().engine.get(); }

ScopedEngine::ScopedEngine(std::shared_ptr<Engine> engine) {
  TheState().hooks.emplace_back(this, std::move(engine));
}

// A hook may go after a newer one came (a fixture's hook replaced by
// assigning a new one): the newer stays in force. An interpreter started
// under the hook that goes stops with it, so that the next start is afresh.
ScopedEngine::~ScopedEngine() {
  State& state = TheState();
  auto mine = std::find_if(state.hooks.begin(), state.hooks.end(), [this](const auto& h) { return h.first == this; });
  if (mine == state.hooks.end()) return;
  const bool inForce = mine + 1 == state.hooks.end();
  const bool runsMine = state.engine && state.engine == mine->second;
  state.hooks.erase(mine);
  if (inForce || runsMine) {
    state.engine.reset();
    state.references = 0;
  }
}

}  // namespace platform::interp

using platform::interp::CommandResult;
using platform::interp::ListKind;
using platform::interp::TheState;

extern "C" {

int TS_Initialize(void) {
  auto& state = TheState();
  if (state.references > 0) {
    ++state.references;
    return 0;
  }
  return platform::interp::Guarded("TS_Initialize", -1, [&] {
    if (!state.hooks.empty()) {
      if (!state.hooks.back().second) return -1;
      state.engine = state.hooks.back().second;
    } else {
      std::unique_ptr<platform::interp::Engine> engine;
      try {
        engine = platform::interp::MakeEngine(platform::rt::ReadSetting("VARNELL_ENGINE").value_or(""));
      } catch (const platform::rt::SettingError& e) {
        // The host's box says only that the interpreter did not start (a
        // program that loads the server checks its settings at its start;
        // a host that does not): the setting that stopped it is named here.
        std::cerr << e.what() << "\n";
        return -1;
      }
      if (!engine) return -1;
      state.engine = std::move(engine);
    }
    state.references = 1;
    return 0;
  });
}

void TS_Exit(int /*code*/) {
  auto& state = TheState();
  if (state.references == 0) return;
  if (--state.references == 0) {
    state.engine.reset();
    state.list.clear();
  }
}

int TS_Execute(char* command, TS_Result** result) {
  auto& state = TheState();
  CommandResult answer;
  if (!state.engine) {
    answer.severity = 2;
    answer.messages.push_back("The interpreter is not started.");
  } else {
    try {
      answer = state.engine->Execute(command ? command : "");
    } catch (const std::exception&) {  // boundary: C ABI
      answer = CommandResult{2, {"Internal error: " + platform::rt::DescribeCurrentException()}};
    }
  }
  FillResult(state, std::move(answer));
  if (result) *result = &state.result;
  return state.result.severity;
}

int TS_GetList(int kind, char* arguments, int* count) {
  auto& state = TheState();
  state.list.clear();
  if (count) *count = 0;
  if (!state.engine) return TS_LIST_NONE;
  // What the list names is there and could not be read (a damaged table):
  // its own answer, the reason on the console.
  return platform::interp::Guarded("TS_GetList", TS_LIST_FAILED, [&] {
    auto items = state.engine->GetList(static_cast<ListKind>(kind), arguments ? arguments : "");
    if (!items) return TS_LIST_NONE;
    state.list = std::move(*items);
    if (count) *count = static_cast<int>(state.list.size());
    return 0;
  });
}

int TS_GetListItem(char* buffer, int index) {
  auto& state = TheState();
  if (index < 1 || static_cast<size_t>(index) > state.list.size()) {
    platform::interp::CopyOut("", buffer, TS_VALUE_BUFFER_SIZE);
    return -1;
  }
  platform::interp::CopyOut(state.list[index - 1], buffer, TS_VALUE_BUFFER_SIZE);
  return 0;
}

int TS_GetListItemEx(char* buffer, int size, int index) {
  auto& state = TheState();
  size_t room = size > 0 ? static_cast<size_t>(size) : 0;
  if (index < 1 || static_cast<size_t>(index) > state.list.size()) {
    platform::interp::CopyOut("", buffer, room);
    return -1;
  }
  const std::string& item = state.list[static_cast<size_t>(index) - 1];
  platform::interp::CopyOut(item, buffer, room);
  return platform::interp::FullLength(item);
}

int TS_GetVmacVariableEx(const char* name, char* buffer, int size) {
  auto& state = TheState();
  size_t room = size > 0 ? static_cast<size_t>(size) : 0;
  platform::interp::CopyOut("", buffer, room);
  if (!state.engine) return -1;
  return platform::interp::Guarded("TS_GetVmacVariableEx", -1, [&] {
    auto value = state.engine->GetVariable(name ? name : "");
    if (!value) return -1;
    platform::interp::CopyOut(*value, buffer, room);
    return platform::interp::FullLength(*value);
  });
}

int TS_GetVmacVariable(char* name, char* buffer) {
  auto& state = TheState();
  platform::interp::CopyOut("", buffer, TS_VALUE_BUFFER_SIZE);
  if (!state.engine) return 0;
  return platform::interp::Guarded("TS_GetVmacVariable", 0, [&] {
    auto value = state.engine->GetVariable(name ? name : "");
    if (!value) return 0;
    platform::interp::CopyOut(*value, buffer, TS_VALUE_BUFFER_SIZE);
    return 1;
  });
}

int TS_GetProperty(char* name, int size, char* buffer) {
  auto& state = TheState();
  size_t room = size > 0 ? static_cast<size_t>(size) : 0;
  platform::interp::CopyOut("", buffer, room);
  if (!state.engine) return -1;
  return platform::interp::Guarded("TS_GetProperty", -1, [&] {
    auto value = state.engine->GetProperty(name ? name : "");
    if (!value) return -1;
    platform::interp::CopyOut(*value, buffer, room);
    return 0;
  });
}

int TS_PushString(char* text) {
  auto& state = TheState();
  if (!state.engine) return -1;
  return platform::interp::Guarded("TS_PushString", -1, [&] {
    state.engine->PushString(text ? text : "");
    return 0;
  });
}

}  // extern "C"
