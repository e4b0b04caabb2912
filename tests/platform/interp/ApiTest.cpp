// The C functions over an installed engine, and the scripted engine serving a
// short exchange the way the automation server's clients use it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/interp/Engine.h"
#include "ScriptedEngine.h"
#include "platform/interp/tsvaskapi.h"

using platform::interp::ListKind;
using platform::interp::ScopedEngine;
using platform::interp::ScriptedEngine;
using testing::ElementsAre;

namespace {

// Copies the line into a string because TS_Execute takes a writable buffer, then answers the
// result's severity. When a vector is given it is cleared first and then filled with every message
// text in order. The result is read with no check, so callers rely on TS_Execute always setting
// it, even under an engine that failed to start.
int Execute(const std::string& line, std::vector<std::string>* messages = nullptr) {
  std::string buffer = line;
  TS_Result* result = nullptr;
  TS_Execute(buffer.data(), &result);
  if (messages) {
    messages->clear();
    for (int i = 0; i < result->messageCount; ++i) messages->push_back(result->messages[i]->text);
  }
  return result->severity;
}

// TS_GetVmacVariable writes into a buffer of TS_VALUE_BUFFER_SIZE and returns zero for a missing
// name, which is turned into the text "undefined variable" that the tests compare against.
std::string Variable(const std::string& name) {
  std::string n = name;
  char buffer[TS_VALUE_BUFFER_SIZE];
  return TS_GetVmacVariable(n.data(), buffer) ? std::string(buffer) : "undefined variable";
}

// Copies the line for the same reason as Execute: TS_PushString takes a writable pointer.
void Push(const std::string& line) {
  std::string buffer = line;
  TS_PushString(buffer.data());
}

TEST(ScriptedEngine, ServesAnExchangeOfCommandsPushedLinesAndReadBacks) {
  auto engine = std::make_shared<ScriptedEngine>();
  // Each rule matches a command's text; this one sets "junk" when that exact line is executed,
  // which the read-back below sees.
  engine->On("&sv junk = [iteminfo C:\\data\\ws\\roads.pat -info ws_id -definition]").Set("junk", "4,5,B,0");
  engine->On("tables").Set("junk", "12");
  // "kill *" matches "kill tmp_WS all" as a pattern, and Fail gives that command severity 2 with
  // this text as its one message.
  engine->On("kill *").Fail("Coverage tmp_WS does not exist");
  // The hook makes this engine the one the TS_ functions reach while the hook lives; TS_Initialize
  // must succeed before they serve.
  ScopedEngine hook(engine);
  ASSERT_EQ(TS_Initialize(), 0);

  EXPECT_EQ(Execute("&sv junk = [iteminfo C:\\data\\ws\\roads.pat -info ws_id -definition]"), 0);
  EXPECT_EQ(Variable("junk"), "4,5,B,0");
  Push("select roads.pat");
  Push("&sv junk = [show number total]");
  Push("q");
  EXPECT_EQ(Execute("tables"), 0);
  // The value was set as "junk" and is read as "JUNK", so the engine finds variables without
  // regard to case.
  EXPECT_EQ(Variable("JUNK"), "12");
  std::vector<std::string> messages;
  EXPECT_EQ(Execute("kill tmp_WS all", &messages), 2);
  EXPECT_THAT(messages, ElementsAre("Coverage tmp_WS does not exist"));
  EXPECT_EQ(Variable("junk2"), "undefined variable");
  TS_Exit(0);

  // The log holds every call in the order made, the reads from Variable included, so it also shows
  // the pushed lines were queued before "tables" ran.
  EXPECT_THAT(engine->Log(),
              ElementsAre("Execute: &sv junk = [iteminfo C:\\data\\ws\\roads.pat -info ws_id -definition]",
                          "GetVariable: junk", "PushString: select roads.pat",
                          "PushString: &sv junk = [show number total]", "PushString: q", "Execute: tables",
                          "GetVariable: JUNK", "Execute: kill tmp_WS all", "GetVariable: junk2"));
  // ConsumedInput tells only what the latest Execute took. "tables" took the three pushed lines,
  // so nothing is pending and the kill found none.
  EXPECT_THAT(engine->ConsumedInput(), ElementsAre());  // the kill consumed nothing
  EXPECT_TRUE(engine->PendingInput().empty());
}

// The first matching rule wins. Times(1) spends the killmany rule on its first use, so the same
// line then falls to "&r *" with severity 1. A line no rule matches gets severity 0.
TEST(ScriptedEngine, RulesAreTriedInOrderAndCanBeLimited) {
  ScriptedEngine engine;
  engine.On("&r *killmany*").Times(1).Message("first");
  engine.On("&r *").Severity(1);
  EXPECT_EQ(engine.Execute("&r C:\\app\\vmacs\\killmany x* all").messages, std::vector<std::string>{"first"});
  EXPECT_EQ(engine.Execute("&r C:\\app\\vmacs\\killmany x* all").severity, 1);
  EXPECT_EQ(engine.Execute("build x").severity, 0);
  engine.PushString("a");
  engine.PushString("b");
  engine.Execute("tables");
  EXPECT_THAT(engine.ConsumedInput(), ElementsAre("a", "b"));
}

// TS_GetList keeps the list and sets the count; items are then fetched by a number from 1, and 3
// of 2 answers -1. A failing list answers nonzero and sets the count to 0.
TEST(Api, ListsCopyItemsNumberedFromOne) {
  auto engine = std::make_shared<ScriptedEngine>();
  engine->SetList(ListKind::Cover, "C:\\data", {"roads", "streams"});
  engine->FailList(ListKind::Grid, "C:\\nowhere");
  ScopedEngine hook(engine);
  ASSERT_EQ(TS_Initialize(), 0);
  std::string args = "C:\\data";
  int count = -1;
  ASSERT_EQ(TS_GetList(TS_LIST_COVER, args.data(), &count), 0);
  ASSERT_EQ(count, 2);
  char buffer[TS_VALUE_BUFFER_SIZE];
  TS_GetListItem(buffer, 1);
  EXPECT_STREQ(buffer, "roads");
  TS_GetListItem(buffer, 2);
  EXPECT_STREQ(buffer, "streams");
  EXPECT_EQ(TS_GetListItem(buffer, 3), -1);
  std::string nowhere = "C:\\nowhere";
  EXPECT_NE(TS_GetList(TS_LIST_GRID, nowhere.data(), &count), 0);
  EXPECT_EQ(count, 0);
  TS_Exit(0);
}

TEST(Api, LongValuesAreCutToTheBuffer) {
  auto engine = std::make_shared<ScriptedEngine>();
  engine->SetVariable("long", std::string(3000, 'x'));
  engine->SetProperty("version", "8.0");
  ScopedEngine hook(engine);
  ASSERT_EQ(TS_Initialize(), 0);
  // Through the plain form, the 3000-character value is cut to fit the buffer with its terminator.
  EXPECT_EQ(Variable("long").size(), TS_VALUE_BUFFER_SIZE - 1u);
  // The size-aware forms say how long the value is, so it can be asked again whole.
  char buffer[16];
  // The Ex forms return the whole length, 3000, while writing at most size - 1 characters, 15
  // here, so a caller can ask again with 3001 bytes.
  EXPECT_EQ(TS_GetVmacVariableEx("long", buffer, sizeof buffer), 3000);
  EXPECT_STREQ(buffer, std::string(15, 'x').c_str());
  std::string whole(3001, '\0');
  EXPECT_EQ(TS_GetVmacVariableEx("long", whole.data(), 3001), 3000);
  EXPECT_EQ(whole.c_str(), std::string(3000, 'x'));
  // A missing name answers -1 and leaves an empty string.
  EXPECT_EQ(TS_GetVmacVariableEx("nothere", buffer, sizeof buffer), -1);
  EXPECT_STREQ(buffer, "");
  engine->SetList(ListKind::Cover, "C:\\ws", {"short", std::string(2000, 'c')});
  std::string arguments = "C:\\ws";
  int count = 0;
  ASSERT_EQ(TS_GetList(TS_LIST_COVER, arguments.data(), &count), 0);
  EXPECT_EQ(TS_GetListItemEx(buffer, sizeof buffer, 1), 5);
  EXPECT_STREQ(buffer, "short");
  EXPECT_EQ(TS_GetListItemEx(buffer, sizeof buffer, 2), 2000);
  EXPECT_EQ(std::string(buffer).size(), 15u);
  EXPECT_EQ(TS_GetListItemEx(buffer, sizeof buffer, 3), -1);
  // A size of 0 writes nothing and still answers the length, 5.
  EXPECT_EQ(TS_GetListItemEx(buffer, 0, 1), 5);  // no room: only the length
  std::string name = "VERSION";
  char small[3];
  // "VERSION" finds the property set as "version"; a 3-byte buffer holds "8." and its terminator.
  EXPECT_EQ(TS_GetProperty(name.data(), sizeof small, small), 0);
  EXPECT_STREQ(small, "8.");
  // A command longer than the buffers reaches the engine whole.
  Execute("&type " + std::string(2000, 'y'));
  // The 6 characters of "&type " plus 2000 give 2006.
  EXPECT_EQ(engine->Commands().back().size(), 2006u);
  TS_Exit(0);
}

TEST(Api, InitializeCanBeMadeToFailAndReferencesAreCounted) {
  {
    // Under a failing hook, TS_Initialize answers nonzero, yet Execute still gives a result,
    // severity 2, and reads find no variable.
    auto hook = ScopedEngine::Failing();
    EXPECT_NE(TS_Initialize(), 0);
    std::vector<std::string> messages;
    EXPECT_EQ(Execute("w C:\\data", &messages), 2);
    EXPECT_EQ(Variable("x"), "undefined variable");
  }
  auto engine = std::make_shared<ScriptedEngine>();
  ScopedEngine hook(engine);
  ASSERT_EQ(TS_Initialize(), 0);
  // Each successful TS_Initialize is matched by one TS_Exit; only the last TS_Exit clears the
  // current engine.
  ASSERT_EQ(TS_Initialize(), 0);  // a second object shares the interpreter
  TS_Exit(0);
  EXPECT_EQ(platform::interp::CurrentEngine(), engine.get());
  TS_Exit(0);
  EXPECT_EQ(platform::interp::CurrentEngine(), nullptr);
}

// A hook assigned over another (a fixture's replaced by a test's) serves at
// once, and a hook that goes leaves the one made before it in force.
TEST(Api, TheNewestLivingHookServes) {
  auto first = std::make_shared<ScriptedEngine>();
  auto second = std::make_shared<ScriptedEngine>();
  auto hook = std::make_unique<ScopedEngine>(first);
  // The new hook is built before the assignment destroys the old one, so the newest living hook
  // serves.
  hook = std::make_unique<ScopedEngine>(second);
  ASSERT_EQ(TS_Initialize(), 0);
  EXPECT_EQ(platform::interp::CurrentEngine(), second.get());
  TS_Exit(0);
  {
    ScopedEngine inner(first);
    ASSERT_EQ(TS_Initialize(), 0);
    EXPECT_EQ(platform::interp::CurrentEngine(), first.get());
  }
  // Leaving the inner hook's scope stops the engine it started, with no TS_Exit. A later
  // TS_Initialize goes back to the hook still alive.
  EXPECT_EQ(platform::interp::CurrentEngine(), nullptr);  // started under the inner hook, stopped with it
  ASSERT_EQ(TS_Initialize(), 0);
  EXPECT_EQ(platform::interp::CurrentEngine(), second.get());
  TS_Exit(0);
}

}  // namespace
