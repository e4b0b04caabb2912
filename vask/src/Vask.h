#pragma once
// Vask: the automation class through which clients reach the command
// interpreter. Each object starts the interpreter when it is created and stops
// it when it is destroyed; its dispatch interface IVask has fourteen methods.
//
// Texts are UTF-8 on both sides: the strings of the automation calls and the
// zero-terminated texts of the interpreter API. A text of any length is passed
// whole.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/Object.h"
#include "platform/interp/tsvaskapi.h"

namespace vask {

// Dispatch ids of IVask, the methods' positions from 1.
enum VaskDispId : platform::com::DispId {
  kGetTidevaultDB = 1,
  kGetCover = 2,
  kGetFile = 3,
  kGetGrid = 4,
  kGetItem = 5,
  kGetLibrary = 6,
  kGetProperty = 7,
  kGetStack = 8,
  kGetTin = 9,
  kGetUnique = 10,
  kGetVariable = 11,
  kPushString = 12,
  kCommand = 13,
  kGetImage = 14,
};

class Vask : public platform::com::Object {
 public:
  Vask();
  ~Vask() override;

  // Appends the items of the interpreter's list of `kind` for `arguments` to
  // `list` when it is a string list; does nothing when the interpreter did not
  // start or `list` is Nothing.
  void GetList(int kind, const std::string& arguments, platform::com::IDispatch* list);
  std::string GetProperty(const std::string& property);
  // The variable's value, or "undefined variable" when the interpreter holds
  // none of that name.
  std::string GetVariable(const std::string& variable);
  void PushString(const std::string& text);
  // Runs one command line and returns its severity (-1 when the interpreter
  // did not start); appends its messages to `output` when it is a string list.
  // A Command while another of this object runs raises the dispatch exception
  // with text 5010.
  int32_t Command(const std::string& command, platform::com::IDispatch* output);

  bool Started() const { return started_ != 0; }
  bool Busy() const { return busy_ != 0; }

  static const platform::com::MemberTable& Members();

 protected:
  void* FindInterface(const platform::com::Guid& iid) noexcept override;

 private:
  static void ReportStartFailure(const std::string& text, const std::string& title);
  int32_t busy_ = 0;
  int32_t started_ = 1;
};

}  // namespace vask
