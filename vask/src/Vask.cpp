#include "Vask.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <optional>
#include <utility>

#include "VaskModule.h"
#include "platform/rt/Locale.h"
#include "platform/rt/ScopedValue.h"
#include "platform/strings/VaskStrings.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"

namespace vask {

namespace com = platform::com;

namespace {

// A text handed to the API, which takes it as a writable buffer and reads
// it up to its zero: the text and the zero, no more.
std::vector<char> WritableText(const std::string& text) {
  std::vector<char> buffer;
  buffer.reserve(text.size() + 1);
  buffer.assign(text.begin(), text.end());
  buffer.push_back('\0');
  return buffer;
}

// A text read through a size-aware API function, which fills buffer (at most
// size bytes with the zero) and returns the text's full length, or -1 when
// there is none. A buffer that was too small is made big enough and the text
// asked again, so that it comes back whole.
template <typename Read>
std::optional<std::string> WholeText(Read read) {
  std::vector<char> buffer(TS_VALUE_BUFFER_SIZE, '\0');
  int length = read(buffer.data(), static_cast<int>(buffer.size()));
  if (length < 0) return std::nullopt;
  if (static_cast<size_t>(length) >= buffer.size()) {
    buffer.assign(static_cast<size_t>(length) + 1, '\0');
    length = read(buffer.data(), static_cast<int>(buffer.size()));
    if (length < 0) return std::nullopt;
  }
  return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

// The list or output argument: Nothing when the caller left it out.
com::Ptr<com::IDispatch> ListArgument(com::Arguments& args, size_t index) {
  if (args.IsMissing(index)) return {};
  return args.Object(index);
}

// One of the ten list methods, which differ only in the list kind.
template <int Kind>
com::Variant ListMethod(Vask& self, com::Arguments& args) {
  self.GetList(Kind, args.String(0), ListArgument(args, 1).get());
  return {};
}

}  // namespace

Vask::Vask() : Object("Vask", Members(), &Module()) {
  // The clients of a process that uses the server can create string lists.
  static const bool listsCreatable = (platform::strings::RegisterVaskStrings(), true);
  (void)listsCreatable;
  // A host that did not set the user's number format (automate) gets the
  // environment's; one that did keeps its own.
  platform::rt::UseEnvironmentLocaleUnlessSet();
  const int started = TS_Initialize();
  // Every object keeps the module loaded for good once it has existed.
  Module().Lock();
  if (started != 0) {
    started_ = 0;
    ReportStartFailure("Vask TDE failed to initialize.", "VASK TDE");
  }
}

// The box of a failed start. A process without a form backend (a console
// host) cannot show it: the text goes to the console instead, and the
// object is handed over all the same, its Command answering -1.
void Vask::ReportStartFailure(const std::string& text, const std::string& title) {
  if (!platform::ui::HasBackend()) {
    std::cerr << title << ": " << text << std::endl;
    return;
  }
  platform::ui::MsgBox(text, platform::ui::vbOKOnly, title);
}

Vask::~Vask() {
  if (started_ == 1) TS_Exit(0);
}

void Vask::GetList(int kind, const std::string& arguments, com::IDispatch* list) {
  if (started_ == 0 || list == nullptr) return;
  std::vector<std::string> discarded;
  std::vector<std::string>* target = platform::strings::StringArrayOf(list);
  if (target == nullptr) target = &discarded;

  std::vector<char> argumentBuffer = WritableText(arguments);
  int count = 0;
  if (TS_GetList(kind, argumentBuffer.data(), &count) != 0) return;
  for (int i = 1; i <= count; ++i) {
    auto item = WholeText([i](char* buffer, int size) { return TS_GetListItemEx(buffer, size, i); });
    target->push_back(item.value_or(std::string()));
  }
}

std::string Vask::GetProperty(const std::string& property) {
  if (started_ == 0) return {};
  std::vector<char> name = WritableText(property);
  // The value comes back through a buffer; one that the value fills is
  // doubled and asked again, so that a long value comes back whole.
  std::vector<char> value(TS_VALUE_BUFFER_SIZE);
  for (;;) {
    std::fill(value.begin(), value.end(), '\0');
    TS_GetProperty(name.data(), static_cast<int>(value.size()), value.data());
    const size_t length = strnlen(value.data(), value.size());
    if (length + 1 < value.size() || value.size() >= (size_t{1} << 26)) break;
    value.resize(value.size() * 2);
  }
  return std::string(value.data(), strnlen(value.data(), value.size()));
}

std::string Vask::GetVariable(const std::string& variable) {
  if (started_ == 0) return {};
  auto value = WholeText([&variable](char* buffer, int size) {
    return TS_GetVmacVariableEx(variable.c_str(), buffer, size);
  });
  return value ? *value : "undefined variable";
}

void Vask::PushString(const std::string& text) {
  if (started_ == 0) return;
  std::vector<char> buffer = WritableText(text);
  TS_PushString(buffer.data());
}

int32_t Vask::Command(const std::string& command, com::IDispatch* output) {
  if (started_ == 0) return -1;
  if (busy_ == 1) {
    platform::strings::TSThrowOleDispatchException(Resources(), 0, kReentrancyText, -1);
  }
  // Busy until the command ends, however it ends.
  platform::rt::ScopedValue<int32_t> busy(busy_, 1);
  std::vector<std::string>* messages = platform::strings::StringArrayOf(output);

  std::vector<char> line = WritableText(command);
  TS_Result* result = nullptr;
  TS_Execute(line.data(), &result);
  if (result == nullptr) return 2;
  if (messages != nullptr) {
    for (int32_t i = 0; i < result->messageCount; ++i) {
      const TS_Message* message = result->messages ? result->messages[i] : nullptr;
      messages->emplace_back(message && message->text ? message->text : "");
    }
  }
  return result->severity;
}

const com::MemberTable& Vask::Members() {
  using enum com::CallKind;
  // The list and output arguments may be Nothing or left out.
  static const com::MemberTable table = com::MemberTable::Of<Vask>({
      {kGetTidevaultDB, "GetTidevaultDB", Method, 2, 1, ListMethod<TS_LIST_TIDEVAULTDB>},
      {kGetCover, "GetCover", Method, 2, 1, ListMethod<TS_LIST_COVER>},
      {kGetFile, "GetFile", Method, 2, 1, ListMethod<TS_LIST_FILE>},
      {kGetGrid, "GetGrid", Method, 2, 1, ListMethod<TS_LIST_GRID>},
      {kGetItem, "GetItem", Method, 2, 1, ListMethod<TS_LIST_ITEM>},
      {kGetLibrary, "GetLibrary", Method, 2, 1, ListMethod<TS_LIST_LIBRARY>},
      {kGetProperty, "GetProperty", Method, 1, 0,
       [](Vask& self, com::Arguments& args) -> com::Variant {
         return self.GetProperty(args.String(0));
       }},
      {kGetStack, "GetStack", Method, 2, 1, ListMethod<TS_LIST_STACK>},
      {kGetTin, "GetTin", Method, 2, 1, ListMethod<TS_LIST_TIN>},
      {kGetUnique, "GetUnique", Method, 2, 1, ListMethod<TS_LIST_UNIQUE>},
      {kGetVariable, "GetVariable", Method, 1, 0,
       [](Vask& self, com::Arguments& args) -> com::Variant {
         return self.GetVariable(args.String(0));
       }},
      {kPushString, "PushString", Method, 1, 0,
       [](Vask& self, com::Arguments& args) -> com::Variant {
         self.PushString(args.String(0));
         return {};
       }},
      {kCommand, "Command", Method, 2, 1,
       [](Vask& self, com::Arguments& args) -> com::Variant {
         return self.Command(args.String(0), ListArgument(args, 1).get());
       }},
      {kGetImage, "GetImage", Method, 2, 1, ListMethod<TS_LIST_IMAGE>},
  });
  return table;
}

void* Vask::FindInterface(const com::Guid& iid) noexcept {
  if (iid == kIVaskId) return static_cast<com::IDispatch*>(this);
  return Object::FindInterface(iid);
}

}  // namespace vask
