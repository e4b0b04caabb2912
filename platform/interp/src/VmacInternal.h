#pragma once
// Shared pieces of the Vmac engine's source files.

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/interp/VmacEngine.h"

namespace platform::interp {

// Statements to run, each marked with whether it ended its line.
class Sequence {
 public:
  void Add(std::string statement, bool endsLine) { items_.emplace_back(std::move(statement), endsLine); }
  bool HasMore() const { return pos_ < items_.size(); }
  const std::string& Peek() const { return items_[pos_].first; }
  std::string Take() {
    lastEnded_ = items_[pos_].second;
    return items_[pos_++].first;
  }
  // Whether the statement taken last ended its line.
  bool LastEndedLine() const { return lastEnded_; }
  void Rewind() {
    pos_ = 0;
    lastEnded_ = true;
  }

 private:
  std::vector<std::pair<std::string, bool>> items_;
  size_t pos_ = 0;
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
    std::unique_ptr<std::fstream> stream;
    bool writing = false;
  };
  std::map<int, File> files_;
  int next_ = 1;
};

void RegisterCoreCommands(VmacEngine& engine);
void RegisterCoreFunctions(VmacEngine& engine, OpenFiles& files);
void RegisterDatasetFunctions(VmacEngine& engine);
// &describe <dataset>: sets the DSC$, GRD$, PRJ$, TIN$ and IMG$ variables.
void Describe(VmacEngine& engine, const std::string& dataset);
// &sys copy|del: file copy and delete through the drive map, never a shell.
void System(VmacEngine& engine, const std::string& text);

}  // namespace platform::interp
