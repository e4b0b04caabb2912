/*
 * Tests the gateway between the shell and the Vask interpreter object using the ShellTest fixture.
 * Its engine_ answers commands by rules set with On() and logs each call, and its user_ answers
 * message boxes with answers queued before each step. The tests cover when the shared objects are
 * created, which message prefixes exist, and how a result's severity decides the boxes shown. They
 * also cover the read-back helpers and their call order, and a failed start or a missing server.
 */
#include "shell/Gateway.h"

#include "ShellTestSupport.h"
#include "platform/com/Object.h"
#include "shell/VaskCalls.h"

namespace tributa {
namespace {

using platform::ui::vbOK;
using testing::ShellTest;

class GatewayTest : public ShellTest {
 protected:
  // Queues one vbOK answer for each box the step is expected to show.
  void ExpectBoxes(int n) {
    for (int i = 0; i < n; ++i) user_.AnswerNextBox(vbOK);
  }
};

TEST_F(GatewayTest, ObjectsAreCreatedOnFirstUseAndKeptForTheRun) {
  EXPECT_FALSE(MainVask.Created());
  EXPECT_FALSE(VaskMsgList.Created());
  EXPECT_TRUE(engine_->Log().empty());
  RunVmacCommand("w C:\\ws");
  ASSERT_TRUE(MainVask.Created());
  EXPECT_TRUE(VaskMsgList.Created());
  // A "w" command does not need the cover list, so it stays uncreated.
  EXPECT_FALSE(CoverList.Created());
  const DispatchPtr first = MainVask.Get();
  RunVmacCommand("w C:\\ws2");
  // The second command reuses the object the first one created instead of making a new one.
  EXPECT_TRUE(first == MainVask.Get());
  EXPECT_EQ(platform::com::RuntimeClassName(VaskMsgList.Get().get()), "CAutoStringArray");
  // The state record starts empty: no watershed is "All" before one is chosen.
  EXPECT_EQ(WsName, "");
  EXPECT_EQ(DataDir, "");
}

TEST_F(GatewayTest, PrefixTableShowsItemsUpToNineteenButSevenAndEight) {
  const std::string message = "Vask returns the following message: ";
  const std::string msg = "Vask returns the following MSG: ";
  const std::vector<std::string> expected = {
      message, message, message, message, message, msg, msg, "", "", msg,
      message, message, message, msg, message, msg, message, message, message, msg};
  // Runs past the table's 20 entries, so items 20 to 24 must give no prefix.
  for (int item = 0; item < 25; ++item) {
    const char* prefix = MessagePrefix(item);
    // A null prefix becomes an empty string, so null and empty are not told apart here.
    std::string got = prefix ? prefix : "";
    EXPECT_EQ(got, item < 20 ? expected[item] : "") << item;
  }
}

TEST_F(GatewayTest, SeverityZeroShowsNothingAndKeepsTheMessages) {
  engine_->On("list roads").Message("one").Message("two");
  RunVmacCommand("list roads");
  EXPECT_TRUE(user_.Boxes().empty());
  EXPECT_EQ(ListItems(VaskMsgList), (std::vector<std::string>{"one", "two"}));
  // The next command clears them.
  RunVmacCommand("w C:\\ws");
  EXPECT_TRUE(ListItems(VaskMsgList).empty());
}

TEST_F(GatewayTest, SeverityOneShowsTheCommandOnce) {
  engine_->On("build roads").Severity(1).Message("warning");
  ExpectBoxes(1);
  RunVmacCommand("build roads");
  EXPECT_EQ(Prompts(), (std::vector<std::string>{"Severity = 1:  build roads"}));
  EXPECT_EQ(user_.Boxes()[0].Title, kProgramTitle);
}

TEST_F(GatewayTest, SeverityTwoShowsTheCommandThenTheShownMessages) {
  struct Case {
    int messages;
    std::vector<int> shown;
  };
  const Case cases[] = {
      {3, {0, 1, 2}},
      {10, {0, 1, 2, 3, 4, 5, 6, 9}},
      {25, {0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.messages);
    // Each case uses its own command, so its rule and messages do not mix with an earlier case's.
    std::string command = "kill x" + std::to_string(c.messages);
    auto& rule = engine_->On(command).Severity(2);
    for (int i = 0; i < c.messages; ++i) rule.Message("m" + std::to_string(i));
    // Clears boxes from the previous case so that Prompts() holds only this case's.
    user_.ClearBoxes();
    // One box for the command plus one per shown message. For 10 messages, items 7 and 8 have no
    // prefix, so there are 1 + 8 = 9 boxes.
    ExpectBoxes(1 + static_cast<int>(c.shown.size()));
    RunVmacCommand(command);
    std::vector<std::string> expected = {"Severity = 2:  " + command};
    for (int item : c.shown) expected.push_back(MessagePrefix(item) + ("m" + std::to_string(item)));
    EXPECT_EQ(Prompts(), expected);
  }
}

TEST_F(GatewayTest, ReadBackIdiomsSendAndReadAsDesigned) {
  engine_->On("&sv junk = [show number total]").Set("junk", "12");
  EXPECT_EQ(AssignAndRead("junk", "[show number total]"), "12");

  engine_->On("&r *GetFeatureType.vmac C:\\ws roads").Set(".junk", "ARCS");
  EXPECT_EQ(RunScriptAndRead(Script() + "GetFeatureType.vmac C:\\ws roads", ".junk"), "ARCS");

  engine_->On("tables").Message("line 1").Message("line 2");
  EXPECT_EQ(RunListing("tables"), (std::vector<std::string>{"line 1", "line 2"}));

  // Input lines are pushed before the command runs, as the log below shows.
  RunWithInput({"select dflow.tmp", "list", "q"}, "tables");
  EXPECT_EQ(engine_->ConsumedInput(), (std::vector<std::string>{"select dflow.tmp", "list", "q"}));

  // A variable that no command set.
  EXPECT_EQ(GetVariable("junk3"), "undefined variable");

  EXPECT_EQ(engine_->Log(), (std::vector<std::string>{
                                "Execute: &sv junk = [show number total]",
                                "GetVariable: junk",
                                "Execute: " + Script() + "GetFeatureType.vmac C:\\ws roads",
                                "GetVariable: .junk",
                                "Execute: tables",
                                "PushString: select dflow.tmp",
                                "PushString: list",
                                "PushString: q",
                                "Execute: tables",
                                "GetVariable: junk3",
                            }));
  // None of these helpers shows a box, even when the command returns messages.
  EXPECT_TRUE(user_.Boxes().empty());
}

TEST_F(GatewayTest, InterpreterThatDidNotStartShowsNoSeverityBoxAndReadsEmpty) {
  // While this stands, the interpreter fails to start. The queued answer matches the one box this
  // causes, and the failing command adds no severity box.
  platform::interp::ScopedEngine failing = platform::interp::ScopedEngine::Failing();
  user_.AnswerNextBox(vbOK, "Vask TDE failed to initialize.");
  engine_->On("kill roads").Fail("no");
  RunVmacCommand("kill roads");
  EXPECT_EQ(user_.Boxes().size(), 1u);
  EXPECT_EQ(GetVariable("junk"), "");
  ResetGlobals();  // the object goes while the failing hook stands
}

// Without the server registered, the call fails: the "Error # " box, and the
// step goes on.
class GatewayWithoutServerTest : public GatewayTest {
 protected:
  // Reports the server as not registered, so creating the object fails.
  bool RegisterVask() const override { return false; }
};

TEST_F(GatewayWithoutServerTest, FailedCallShowsTheErrorBox) {
  user_.AnswerNextBox(vbOK, "Error # 429 was generated by ");
  RunVmacCommand("w C:\\ws");
  ASSERT_EQ(user_.Boxes().size(), 1u);
  EXPECT_EQ(user_.Boxes()[0].Title, "Error");
  // The prompt spans more than one line.
  EXPECT_NE(user_.Boxes()[0].Prompt.find("\r"), std::string::npos);
}

}  // namespace
}  // namespace tributa
