/*
 * Implements the scripted engine that tests install in place of a real one. Rules made with On and
 * filled by Rule's chained setters are tried in order against each executed line, and the first
 * live match gives the result, changes variables and writes files. Every call adds a line to the
 * log. Pushed lines wait in pending until the next Execute moves them to consumed. Variable and
 * property names are stored lower-cased, so lookups ignore case, while list arguments must match
 * exactly.
 */
#include "ScriptedEngine.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "platform/files/Paths.h"
#include "platform/interp/CommandKit.h"

namespace platform::interp {

using rt::LCase;

bool MatchesPattern(std::string_view pattern, std::string_view text) {
  // Classic wildcard walk with one backtrack point.
  size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      // On a mismatch after a star, the star takes one more character and the pattern after it is
      // retried from there.
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

ScriptedEngine::Rule& ScriptedEngine::Rule::Severity(int severity) {
  severity_ = severity;
  return *this;
}
ScriptedEngine::Rule& ScriptedEngine::Rule::Message(std::string text) {
  messages_.push_back(std::move(text));
  return *this;
}
ScriptedEngine::Rule& ScriptedEngine::Rule::Fail(std::string message) {
  severity_ = 2;
  messages_.push_back(std::move(message));
  return *this;
}
ScriptedEngine::Rule& ScriptedEngine::Rule::Set(std::string variable, std::string value) {
  variables_.emplace_back(std::move(variable), std::move(value));
  return *this;
}
ScriptedEngine::Rule& ScriptedEngine::Rule::Unset(std::string variable) {
  variables_.emplace_back(std::move(variable), std::nullopt);
  return *this;
}
ScriptedEngine::Rule& ScriptedEngine::Rule::WriteFile(std::string windowsPath, std::string content) {
  files_.emplace_back(std::move(windowsPath), std::move(content));
  return *this;
}
ScriptedEngine::Rule& ScriptedEngine::Rule::Times(int n) {
  // With n of 0 the rule never answers; the default -1 is never counted down.
  remaining_ = n;
  return *this;
}

ScriptedEngine::Rule& ScriptedEngine::On(std::string pattern) {
  rules_.push_back(std::make_unique<Rule>());
  rules_.back()->pattern_ = std::move(pattern);
  return *rules_.back();
}

void ScriptedEngine::SetVariable(std::string_view name, std::string value) { variables_[LCase(name)] = std::move(value); }

void ScriptedEngine::SetProperty(std::string_view name, std::string value) { properties_[LCase(name)] = std::move(value); }

void ScriptedEngine::SetList(ListKind kind, std::string arguments, std::vector<std::string> items) {
  // The key pairs the kind with the exact argument text, without lowering its case.
  lists_[{static_cast<int>(kind), std::move(arguments)}] = std::move(items);
}

void ScriptedEngine::FailList(ListKind kind, std::string arguments) {
  lists_[{static_cast<int>(kind), std::move(arguments)}] = std::nullopt;
}

std::vector<std::string> ScriptedEngine::Commands() const {
  std::vector<std::string> out;
  const std::string prefix = "Execute: ";
  for (const auto& entry : log_)
    if (entry.compare(0, prefix.size(), prefix) == 0) out.push_back(entry.substr(prefix.size()));
  return out;
}

CommandResult ScriptedEngine::Execute(std::string_view line) {
  log_.push_back("Execute: " + std::string(line));
  // The lines pushed since the previous command become this command's input.
  consumed_ = std::move(pending_);
  pending_.clear();
  CommandResult result;
  for (auto& rule : rules_) {
    // An exhausted rule is skipped, and the search moves on to later rules.
    if (rule->remaining_ == 0 || !MatchesPattern(rule->pattern_, line)) continue;
    if (rule->remaining_ > 0) --rule->remaining_;
    result.severity = rule->severity_;
    result.messages = rule->messages_;
    for (const auto& [name, value] : rule->variables_) {
      if (value)
        variables_[LCase(name)] = *value;
      else
        variables_.erase(LCase(name));
    }
    for (const auto& [path, content] : rule->files_) {
      std::ofstream out(files::ToNative(path), std::ios::binary | std::ios::trunc);
      out << content;
      // A failed write raises the result to severity 2 even when the rule set a lower one.
      if (!out) {
        result.severity = 2;
        result.messages.push_back("Cannot write " + path);
      }
    }
    // Only the first live matching rule acts; with none, the command gets a default result.
    break;
  }
  return result;
}

void ScriptedEngine::PushString(std::string_view line) {
  log_.push_back("PushString: " + std::string(line));
  pending_.emplace_back(line);
}

std::optional<std::string> ScriptedEngine::GetVariable(std::string_view name) {
  log_.push_back("GetVariable: " + std::string(name));
  auto it = variables_.find(LCase(name));
  if (it == variables_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> ScriptedEngine::GetProperty(std::string_view name) {
  log_.push_back("GetProperty: " + std::string(name));
  auto it = properties_.find(LCase(name));
  if (it == properties_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::vector<std::string>> ScriptedEngine::GetList(ListKind kind, std::string_view arguments) {
  log_.push_back("GetList " + std::to_string(static_cast<int>(kind)) + ": " + std::string(arguments));
  auto it = lists_.find({static_cast<int>(kind), std::string(arguments)});
  // An unset list answers empty, while one stored by FailList answers nullopt.
  if (it == lists_.end()) return std::vector<std::string>{};
  return it->second;
}

}  // namespace platform::interp
