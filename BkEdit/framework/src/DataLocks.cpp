/*
 * Collects dataset locks as command lines "LOCKMANAGER path SET type", with word 2 the path and
 * word 4 the type. BuildLockList adds at most one line per path, at the strongest type its columns
 * ask for, and UpdateLockPaths may then rewrite paths. The lines are then set through a lock
 * service or through interpreter commands, retried at the user's request. Instead, they can be
 * wrapped around a command list so that they are set first and cleared last.
 */
#include "bkedit/framework/DataLocks.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "bkedit/framework/Runners.h"
#include "bkedit/framework/Texts.h"
#include "platform/com/Call.h"
#include "platform/host/LockService.h"
#include "platform/rt/Text.h"
#include "platform/ui/Ui.h"

namespace bkedit {

namespace {

using platform::com::Call;

// Splits at every single space, so two spaces in a row yield an empty word.
std::vector<std::string> FieldsBySpace(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  for (char c : line) {
    if (c == ' ') {
      words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  words.push_back(word);
  return words;
}

std::string Word(const std::string& line, size_t n) {
  auto words = FieldsBySpace(line);
  return n >= 1 && n <= words.size() ? words[n - 1] : std::string();
}

// With noCase, matches are found in uppercased copies while the kept pieces come from the
// original, so the copies must keep its length. Example: "A SET B" with " SET " to " CLEAR " gives
// "A CLEAR B".
std::string ReplaceAll(std::string text, const std::string& find, const std::string& with, bool noCase) {
  if (find.empty()) return text;
  std::string result;
  const std::string haystack = noCase ? platform::rt::UCase(text) : text;
  const std::string needle = noCase ? platform::rt::UCase(find) : find;
  size_t from = 0;
  for (size_t at; (at = haystack.find(needle, from)) != std::string::npos; from = at + find.size()) {
    result += text.substr(from, at - from) + with;
  }
  return result + text.substr(from);
}

// ".PAT", ".AAT", ".PATLAKES" ...: "." + any character + "AT" + anything.
bool IsFeatureTableSuffix(const std::string& suffix) {
  const auto s = platform::rt::UCase(suffix);
  // The second character is not checked; the five other table names pass wherever they appear in
  // the suffix.
  if (s.size() >= 4 && s[0] == '.' && s[2] == 'A' && s[3] == 'T') return true;
  for (const char* table : {".TAT", ".TIC", ".SEC", ".RAT", ".BND"}) {
    if (s.find(table) != std::string::npos) return true;
  }
  return false;
}

// A value naming a coverage's feature table locks the coverage. Only the last
// element of the path is looked at, so a "." in a folder name plays no part.
std::string LockedPath(std::string value) {
  // Example: "C:\work\roads.aat" becomes "C:\work\roads"; a suffix that is no feature table leaves
  // the value whole.
  const auto leaf = value.rfind('\\');
  const auto dot = value.find('.', leaf == std::string::npos ? 0 : leaf + 1);
  if (dot != std::string::npos && IsFeatureTableSuffix(value.substr(dot))) value.resize(dot);
  return value;
}

// READ and any unknown type rank lowest, so a WRITE or SCHEMAWRITE replaces a READ line for the
// same path, never the other way round.
int Strength(const std::string& type) {
  if (type == "SCHEMAWRITE") return 3;
  if (type == "WRITE") return 2;
  return 1;
}

std::string LockLine(const std::string& path, const std::string& type) {
  return "LOCKMANAGER " + path + " SET " + type;
}

std::string ClearLine(const std::string& line) { return ReplaceAll(line, " SET ", " CLEAR ", false); }

// Takes the locks one by one; on a refusal releases the ones taken and asks
// the user. `set` answers true when a line is held.
bool AcquireLocks(const TextList& locks, const std::function<bool(const std::string&)>& set,
                  const std::function<void(const std::string&)>& release) {
  if (locks.empty()) return true;
  // Each retry tries every line again. Lines set in a failed round are released before the user is
  // asked, and any answer but Retry returns false.
  for (;;) {
    std::string readFailures, writeFailures;
    std::vector<const std::string*> held;
    for (const auto& line : locks) {
      if (set(line)) {
        held.push_back(&line);
      } else if (Word(line, 4) == "READ") {
        readFailures += "\t" + Word(line, 2) + "\r\n";
      } else {
        writeFailures += "\t" + Word(line, 2) + "\r\n";
      }
    }
    if (readFailures.empty() && writeFailures.empty()) return true;
    for (const auto* line : held) release(*line);
    std::string message;
    if (!readFailures.empty())
      message += GetString(texts::kUnableToEstablishAREADLabel) + "\r\n" + readFailures + "\r\n";
    if (!writeFailures.empty())
      message += GetString(texts::kUnableToEstablishAWRITELabel) + "\r\n" + writeFailures + "\r\n";
    using namespace platform::ui;
    const int answer = MsgBox(message, vbRetryCancel + vbExclamation + vbMsgBoxHelpButton + vbMsgBoxSetForeground,
                              GetString(texts::kBenchkitWarning), "Benchkit.hlp", 4160000);
    if (answer != vbRetry) return false;
  }
}

}  // namespace

int32_t LockTypeCode(const std::string& type) {
  if (type == "READ") return platform::host::kLockRead;
  if (type == "WRITE") return platform::host::kLockWrite;
  if (type == "SCHEMAWRITE") return platform::host::kLockSchemaWrite;
  return 0;
}

void AddColumnLocks(TextList& locks, const TextList& values, const std::string& type) {
  for (auto value : values) {
    value.erase(std::remove(value.begin(), value.end(), '\r'), value.end());
    // An omitted optional cell names no dataset; later rows may.
    if (value == "#" || value.empty()) continue;
    value = LockedPath(value);
    // Paths match word 2 by SameText. An upgrade removes the old line and appends the new one, so
    // the line moves to the end.
    auto found = std::find_if(locks.begin(), locks.end(),
                              [&](const std::string& line) { return platform::rt::SameText(Word(line, 2), value); });
    if (found == locks.end()) {
      locks.push_back(LockLine(value, type));
    } else if (Strength(type) > Strength(Word(*found, 4))) {
      locks.erase(found);
      locks.push_back(LockLine(value, type));
    }
  }
}

void BuildLockList(const platform::com::Ptr<platform::com::IDispatch>& grid, TextList& locks) {
  const int32_t columns = Call(grid, "ColCount").ToLong();
  const std::string colLocks = Call(grid, "ColLocks").ToString();
  // A ColLocks text of only spaces, tabs and line breaks adds nothing.
  if (colLocks.find_first_not_of(" \r\n\t") == std::string::npos) return;
  TextList entries;
  size_t from = 0;
  for (;;) {
    const auto at = colLocks.find("\r\n", from);
    entries.push_back(colLocks.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 2;
  }
  // Entry n belongs to column n; columns past ColCount or without an entry take no locks.
  for (int32_t column = 1; column <= columns && column <= static_cast<int32_t>(entries.size()); ++column) {
    const auto entry = platform::rt::UCase(entries[column - 1]);
    std::string type;
    // R is tested first and wins over any W; SW comes before W because a lone W test would match
    // it too.
    if (entry.find('R') != std::string::npos) type = "READ";
    else if (entry.find("SW") != std::string::npos) type = "SCHEMAWRITE";
    else if (entry.find('W') != std::string::npos) type = "WRITE";
    else continue;
    auto values = Call(grid, "ReturnCmdsCollection", {column, column, "\r\n"});
    TextList texts;
    auto collection = values.ToObject();
    if (collection) {
      const int32_t count = Call(collection, "Count").ToLong();
      for (int32_t i = 1; i <= count; ++i) texts.push_back(Call(collection, "Item", {i}).ToString());
    }
    AddColumnLocks(locks, texts, type);
  }
}

// A line is kept when some argument line names its path as both word wordA and word wordB, that
// is, a dataset read and written in place. Otherwise find is replaced case-insensitively
// throughout the line.
void UpdateLockPaths(TextList& locks, const TextList& arguments, const std::string& find,
                     const std::string& replacement, int32_t wordA, int32_t wordB) {
  for (auto& line : locks) {
    const auto path = Word(line, 2);
    const bool inPlace = std::any_of(arguments.begin(), arguments.end(), [&](const std::string& args) {
      return Word(args, wordA) == path && Word(args, wordB) == path;
    });
    if (!inPlace) line = ReplaceAll(line, find, replacement, true);
  }
}

bool AcquireDatasetLocks(const TextList& locks, platform::host::DatasetLockService& service) {
  return AcquireLocks(
      locks,
      [&](const std::string& line) {
        return service.SetLock(Word(line, 2), LockTypeCode(Word(line, 4))) == platform::host::kLockHeld;
      },
      [&](const std::string& line) { service.ReleaseLock(Word(line, 2), LockTypeCode(Word(line, 4))); });
}

bool ReleaseDatasetLocks(const TextList& locks, platform::host::DatasetLockService& service) {
  bool all = true;
  // Every line is released even after a failure; the answer is false when any release did not
  // return kLockHeld.
  for (const auto& line : locks) {
    if (service.ReleaseLock(Word(line, 2), LockTypeCode(Word(line, 4))) != platform::host::kLockHeld) all = false;
  }
  return all;
}

TextList WrapCommandsWithLocks(const TextList& commands, const TextList& locks) {
  // Locks L1, L2 around command C give L1, L2, C, then L1 and L2 with SET turned into CLEAR, in
  // the order they were set.
  TextList wrapped(locks);
  wrapped.insert(wrapped.end(), commands.begin(), commands.end());
  for (const auto& line : locks) wrapped.push_back(ClearLine(line));
  return wrapped;
}

void WrapCommandsWithLocks(const platform::com::Ptr<platform::com::IDispatch>& commands, const TextList& locks) {
  const auto wrapped = WrapCommandsWithLocks(MessageItems(commands), locks);
  // The caller's object is emptied and refilled with the wrapped lines.
  ClearMessages(commands);
  for (const auto& line : wrapped) AddMessage(commands, line);
}

bool AcquireInterpreterLocks(const TextList& locks, const platform::com::Ptr<platform::com::IDispatch>& vask) {
  return AcquireLocks(
      locks, [&](const std::string& line) { return SendCommand(vask, line) != 2; },
      [&](const std::string& line) { SendCommand(vask, ClearLine(line)); });
}

bool ReleaseInterpreterLocks(const TextList& locks, const platform::com::Ptr<platform::com::IDispatch>& vask) {
  bool all = true;
  for (const auto& line : locks) {
    if (SendCommand(vask, ClearLine(line)) == 2) all = false;
  }
  return all;
}

}  // namespace bkedit
