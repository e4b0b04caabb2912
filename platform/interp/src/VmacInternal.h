#pragma once
// Shared pieces of the Vmac engine's source files.

#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/interp/VmacEngine.h"
#include "platform/workspace/TextAppend.h"
#include "platform/workspace/TextFile.h"

namespace platform::interp {

// Statements to run, each marked with whether it ended its line. An &do
// block is a part of the sequence it was read in, sharing its statements, so
// that nested blocks cost no copies.
class Sequence {
 public:
  Sequence() : data_(std::make_shared<Data>()) {}
  // Only while the sequence is built, before it runs.
  void Add(std::string statement, bool endsLine) {
    data_->items.emplace_back(std::move(statement), endsLine);
    data_->closers.clear();
    end_ = data_->items.size();
  }
  bool HasMore() const { return pos_ < end_; }
  const std::string& Peek() const { return data_->items[pos_].first; }
  const std::string& Take() {
    lastEnded_ = data_->items[pos_].second;
    return data_->items[pos_++].first;
  }
  // Whether the statement taken last ended its line.
  bool LastEndedLine() const { return lastEnded_; }
  void Rewind() {
    pos_ = begin_;
    lastEnded_ = true;
  }
  // The block of an &do that was just taken (as a statement of this sequence
  // or inside one, as in "&if c &then &do"): the statements from here up to
  // the matching &end, which is taken too; nullopt (nothing taken) when the
  // &end is missing. isDo and isEnd tell the directives apart.
  template <class IsDo, class IsEnd>
  std::optional<Sequence> TakeBlock(IsDo isDo, IsEnd isEnd) {
    auto& closers = data_->closers;
    if (closers.empty()) {
      // For every position, the first &end after it that is not inside a
      // block opened after it, found in two passes over the statements.
      const auto& items = data_->items;
      size_t n = items.size();
      std::vector<size_t> matching(n, kNone);
      std::vector<char> kind(n, 0);
      std::vector<size_t> open;
      for (size_t i = 0; i < n; ++i) {
        if (isDo(items[i].first)) {
          kind[i] = 'd';
          open.push_back(i);
        } else if (isEnd(items[i].first)) {
          kind[i] = 'e';
          if (!open.empty()) {
            matching[open.back()] = i;
            open.pop_back();
          }
        }
      }
      closers.assign(n + 1, kNone);
      for (size_t i = n; i-- > 0;) {
        if (kind[i] == 'e')
          closers[i] = i;
        else if (kind[i] == 'd')
          closers[i] = matching[i] == kNone ? kNone : closers[matching[i] + 1];
        else
          closers[i] = closers[i + 1];
      }
    }
    size_t end = closers[pos_];
    if (end == kNone || end >= end_) return std::nullopt;
    Sequence block(*this);
    block.begin_ = pos_;
    block.end_ = end;
    block.Rewind();
    pos_ = end;
    Take();
    return block;
  }

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  struct Data {
    std::vector<std::pair<std::string, bool>> items;
    std::vector<size_t> closers;  // by position; kNone where none
  };
  std::shared_ptr<Data> data_;
  size_t begin_ = 0, end_ = 0, pos_ = 0;
  bool lastEnded_ = true;
};

// Pushes a pointer on a stack for the life of a scope.
template <class T>
class StackFrame {
 public:
  StackFrame(std::vector<T*>& stack, T* item) : stack_(stack) { stack_.push_back(item); }
  ~StackFrame() {
    if (!stack_.empty()) stack_.pop_back();
  }
  StackFrame(const StackFrame&) = delete;
  StackFrame& operator=(const StackFrame&) = delete;

 private:
  std::vector<T*>& stack_;
};
using SequenceFrame = StackFrame<Sequence>;
using DialogueFrame = StackFrame<Dialogue>;

// Local variables and settings of the command level or of one running script.
struct Scope {
  std::map<std::string, std::string> locals;  // lower-case names
  std::vector<std::string> args;              // a script's arguments
  bool ignoreErrors = false;
  bool failOnWarning = false;
};

// Files opened by [open], by unit number.
class OpenFiles {
 public:
  std::string Open(VmacEngine& engine, const std::vector<std::string>& args);
  std::string Write(const std::string& unit, const std::string& text);
  std::string Read(VmacEngine& engine, const std::vector<std::string>& args);
  std::string Close(const std::vector<std::string>& args);

 private:
  struct File {
    // A file read is read whole when it is opened (ws::ReadTextFile); a
    // file written goes through its door, opened once.
    std::unique_ptr<std::istream> reading;
    std::unique_ptr<platform::workspace::TextAppend> writing;
  };
  std::map<int, File> files_;
  int next_ = 1;
};

void RegisterCoreCommands(VmacEngine& engine);
void RegisterCoreFunctions(VmacEngine& engine, OpenFiles& files);
void RegisterDatasetFunctions(VmacEngine& engine);
// relate add/drop/list, [show relates], [show relate <name>].
void RegisterRelateCommands(VmacEngine& engine);
// &describe <dataset>: sets the DSC$, GRD$, PRJ$, TIN$ and IMG$ variables.
void Describe(VmacEngine& engine, const std::string& dataset);
// &sys copy|del: file copy and delete through the drive map, never a shell.
// words: the statement's words (SubstitutedText::Words); text: the statement, for messages.
void System(VmacEngine& engine, const std::vector<std::string>& words, const std::string& text);

}  // namespace platform::interp
