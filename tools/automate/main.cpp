// automate: creates an automation object and calls its members by name.
//
//   automate OBJECT MEMBER [ARG...] [-- MEMBER [ARG...]]...
//
// OBJECT is a ProgID or a class identifier "{...}". Every call goes to the
// same object, in order; arguments are passed as text. Each result is printed
// on its own line (an empty line for none). A failing call prints the error's
// number and description and ends the run with status 2; usage errors end
// with status 1, and so does a setting that is wrong.

#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/com/Call.h"
#include "platform/com/Creation.h"
#include "platform/com/Object.h"
#include "platform/rt/Error.h"
#include "platform/rt/Options.h"
#include "platform/rt/Settings.h"

namespace com = platform::com;

namespace {

struct CallLine {
  std::string member;
  std::vector<com::Variant> args;
};

void PrintUsage(std::ostream& out) {
  out << "usage: automate OBJECT MEMBER [ARG...] [-- MEMBER [ARG...]]...\n"
         "       automate --help\n"
         "OBJECT is a ProgID (Varnell.Vask) or a class identifier {...} of the registry file\n"
         "(VARNELL_REGISTRY). Each MEMBER is called on the same object in turn, its arguments\n"
         "passed as text; each result is printed on a line of its own.\n"
         "Exit status: 0 done, 1 usage or a setting that is wrong (docs/settings.md), 2 a call failed\n"
         "(its error number and description).\n";
}

std::string Show(const com::Variant& result) {
  if (result.IsNull()) return "Null";
  if (result.IsObject()) {
    return result.IsNothing() ? "Nothing" : "[object " + result.TypeName() + "]";
  }
  return result.ToString();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << "automate: creates an automation object and calls its members by name.\n";
    PrintUsage(std::cout);
    return 0;
  }
  // No ProgID or class identifier starts with "-": a word there that does is
  // a mistyped option.
  if (argc > 1 && platform::rt::IsOptionWord(argv[1])) {
    platform::rt::SayUnknownOption(std::cerr, "automate", argv[1]);
    PrintUsage(std::cerr);
    return 1;
  }
  std::vector<CallLine> calls;
  bool startCall = true;
  for (int i = 2; i < argc; ++i) {
    std::string word = argv[i];
    if (word == "--") {
      if (startCall) break;  // a "--" with no member before it
      startCall = true;
    } else if (startCall) {
      calls.push_back({word, {}});
      startCall = false;
    } else {
      calls.back().args.emplace_back(word);
    }
  }
  if (argc < 3 || startCall) {
    PrintUsage(std::cerr);
    return 1;
  }

  if (!platform::rt::SettingsUsable("automate", std::cerr)) return 1;
  try {
    com::Ptr<com::IDispatch> object = com::CreateObject(argv[1]);
    for (CallLine& call : calls) {
      std::cout << Show(com::Call(object, call.member, std::move(call.args))) << std::endl;
    }
  } catch (const platform::rt::RuntimeError& error) {
    std::cerr << "Error " << error.number() << ": " << error.description() << "\n";
    return 2;
  } catch (const std::exception&) {  // boundary: program top
    std::cerr << "Error: " << platform::rt::DescribeCurrentException() << "\n";
    return 2;
  }
  return 0;
}
