#pragma once
// A scripted engine for tests (the test support's, never a program's): it
// records every call in order and answers from rules the test gives. Without a rule a command gets severity 0 and no
// messages, a variable is undefined, a property unknown and a list empty.
//
//   auto engine = std::make_shared<ScriptedEngine>();
//   engine->On("&sv junk = [exists C:\\ws\\roads -cover]").Set("junk", "true");
//   engine->On("kill *").Fail("Coverage does not exist");
//   platform::interp::ScopedEngine hook(engine);
//   ... run the code under test through the interpreter API ...
//   EXPECT_EQ(engine->Log(), (std::vector<std::string>{
//       "Execute: &sv junk = [exists C:\\ws\\roads -cover]", "GetVariable: junk"}));

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/interp/Engine.h"

namespace platform::interp {

class ScriptedEngine : public Engine {
 public:
  // What a matching command does.
  class Rule {
   public:
    Rule& Severity(int severity);
    Rule& Message(std::string text);
    // Severity 2 with one message.
    Rule& Fail(std::string message);
    Rule& Set(std::string variable, std::string value);
    Rule& Unset(std::string variable);
    // Writes a text file (Windows-form path, mapped through the drive map).
    Rule& WriteFile(std::string windowsPath, std::string content);
    // Answers at most n commands; later ones go on to the next matching rule.
    Rule& Times(int n);

   private:
    friend class ScriptedEngine;
    std::string pattern_;
    int severity_ = 0;
    std::vector<std::string> messages_;
    std::vector<std::pair<std::string, std::optional<std::string>>> variables_;
    std::vector<std::pair<std::string, std::string>> files_;
    int remaining_ = -1;  // -1: no limit
  };

  // A rule for the command lines that match the pattern: the exact text, where
  // "*" stands for any run of characters. Rules are tried in the order given.
  Rule& On(std::string pattern);

  // Variables, properties and lists answered without a command.
  void SetVariable(std::string_view name, std::string value);
  void SetProperty(std::string_view name, std::string value);
  // The list of this kind for these exact arguments.
  void SetList(ListKind kind, std::string arguments, std::vector<std::string> items);
  // Makes TS_GetList fail for this kind and these arguments.
  void FailList(ListKind kind, std::string arguments);

  // Every call in order: "Execute: <line>", "PushString: <line>",
  // "GetVariable: <name>", "GetProperty: <name>", "GetList <kind>: <arguments>".
  const std::vector<std::string>& Log() const { return log_; }
  // The command lines alone, in order.
  std::vector<std::string> Commands() const;
  // The pushed lines that the last command consumed (a command consumes every
  // line queued before it).
  const std::vector<std::string>& ConsumedInput() const { return consumed_; }
  // Pushed lines that no command has consumed yet.
  const std::vector<std::string>& PendingInput() const { return pending_; }
  void ClearLog() { log_.clear(); }

  CommandResult Execute(std::string_view line) override;
  void PushString(std::string_view line) override;
  std::optional<std::string> GetVariable(std::string_view name) override;
  std::optional<std::string> GetProperty(std::string_view name) override;
  std::optional<std::vector<std::string>> GetList(ListKind kind, std::string_view arguments) override;

 private:
  std::vector<std::unique_ptr<Rule>> rules_;
  std::map<std::string, std::string> variables_;  // lower-case name
  std::map<std::string, std::string> properties_;
  std::map<std::pair<int, std::string>, std::optional<std::vector<std::string>>> lists_;
  std::vector<std::string> log_;
  std::vector<std::string> pending_;
  std::vector<std::string> consumed_;
};

// True when text matches pattern, where "*" is any run of characters; the
// rest is compared exactly.
bool MatchesPattern(std::string_view pattern, std::string_view text);

}  // namespace platform::interp
