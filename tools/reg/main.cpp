// reg: look inside the registry file and change it from the command line.
//   reg query  KEY [/v NAME | /ve] [/s]
//   reg add    KEY [/v NAME | /ve] [/t REG_SZ|REG_DWORD] [/d DATA] [/f]
//   reg delete KEY [/v NAME | /ve] [/f]
// The file is VARNELL_REGISTRY or the user's default registry file.

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/registry/Registry.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Options.h"
#include "platform/rt/Shown.h"
#include "platform/rt/Settings.h"
#include "platform/rt/Text.h"

using platform::registry::Registry;
using platform::registry::RegistryError;
using platform::registry::Value;

namespace {

constexpr const char* kUsage =
    "usage: reg query  KEY [/v NAME | /ve] [/s]\n"
    "       reg add    KEY [/v NAME | /ve] [/t REG_SZ|REG_DWORD] [/d DATA] [/f]\n"
    "       reg delete KEY [/v NAME | /ve] [/f]\n"
    "       reg --help\n"
    "KEY is HKCR, HKCU or HKLM (or the long hive name) and subkeys, e.g.\n"
    "'HKCU\\Software\\Varnell\\Benchkit' (quoted in a POSIX shell, which eats the \\).\n"
    "The registry file is VARNELL_REGISTRY, else the user's default registry file.\n"
    "Exit status: 0 done, 1 the key or value is missing, the file cannot be used or a setting is\n"
    "wrong (docs/settings.md), 2 usage.\n";

// Filled by Parse from the command line; an absent value means the whole key, and the type stays
// REG_SZ unless add names another with /t.
struct Args {
  std::string verb, key;
  std::optional<std::string> value;  // /v NAME, or "" for /ve
  std::string type = "REG_SZ";
  // Absent when /d is not given: add then stores 0 for a REG_DWORD and an empty string for a
  // REG_SZ.
  std::optional<std::string> data;
  bool recursive = false;
};

// Thrown by Parse and caught in main, which prints the message and the usage and exits with 2.
struct UsageError {
  std::string message;
};

// An argument written as an option ("--bogus") where reg takes none: the
// operation, the key or one of the "/" options.
struct UnknownOption {
  std::string option;
};

// Compares case-insensitively by lowering only the argument, so the option must be written in
// lower case here; "/VE" matches "/ve".
bool Is(const std::string& arg, const char* option) {
  if (arg.size() != std::char_traits<char>::length(option)) return false;
  for (size_t i = 0; i < arg.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(arg[i])) != option[i]) return false;
  return true;
}

Args Parse(int argc, char** argv) {
  // Only the operation and key slots are checked here, before the count test, so "reg --bogus"
  // reports an unknown option rather than a missing key; later words are checked in the loop.
  for (int i = 1; i < argc && i < 3; ++i)
    if (platform::rt::IsOptionWord(argv[i])) throw UnknownOption{argv[i]};
  if (argc < 3) throw UsageError{"missing the operation or the key"};
  Args args;
  // Lowered so "QUERY" works; the error message shows the word as typed.
  args.verb = platform::rt::LCase(argv[1]);
  if (args.verb != "query" && args.verb != "add" && args.verb != "delete")
    throw UsageError{"unknown operation \"" + std::string(argv[1]) + "\""};
  args.key = argv[2];
  for (int i = 3; i < argc; ++i) {
    std::string arg = argv[i];
    // Consumes the following word as this option's value and advances i past it, so a value may
    // itself begin with "/".
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) throw UsageError{arg + " needs a value"};
      return argv[++i];
    };
    // /v and /ve fill the same slot, so any second one of either is refused.
    if (Is(arg, "/v")) {
      if (args.value) throw UsageError{"/v or /ve given twice"};
      args.value = next();
    } else if (Is(arg, "/ve")) {
      if (args.value) throw UsageError{"/v or /ve given twice"};
      args.value = "";
    } else if (Is(arg, "/t") && args.verb == "add") {
      // Upper-cased so "reg_dword" is accepted and Run can compare exactly.
      args.type = platform::rt::UCase(next());
      if (args.type != "REG_SZ" && args.type != "REG_DWORD")
        throw UsageError{"unsupported type " + args.type + " (REG_SZ or REG_DWORD)"};
    } else if (Is(arg, "/d") && args.verb == "add") {
      args.data = next();
    } else if (Is(arg, "/s") && args.verb == "query") {
      args.recursive = true;
    } else if (Is(arg, "/f") && args.verb != "query") {
      // Never asks: accepted for the familiar command lines.
    } else if (platform::rt::IsOptionWord(arg)) {
      throw UnknownOption{arg};
    } else {
      throw UsageError{"unexpected argument \"" + arg + "\""};
    }
  }
  return args;
}

// Hex needs "0x" and at least one digit after it: "0x" alone takes the decimal path with digits
// "0x", whose last byte is no hex digit, so it yields nullopt.
std::optional<uint32_t> ParseDword(const std::string& text) {
  if (text.empty()) return std::nullopt;
  bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::string_view digits = std::string_view(text).substr(hex ? 2 : 0);
  // Digits only: no sign and no blanks, in either base.
  if (digits.empty() || !std::isxdigit(static_cast<unsigned char>(digits.front())) ||
      !std::isxdigit(static_cast<unsigned char>(digits.back())))
    return std::nullopt;
  if (hex) {
    // The bound passed is the largest 32-bit value, and the result is narrowed to 32 bits.
    const auto v = platform::rt::ReadHex(digits, 0xFFFFFFFFull);
    return v ? std::optional<uint32_t>(static_cast<uint32_t>(*v)) : std::nullopt;
  }
  return platform::rt::ReadWhole<uint32_t>(digits);
}

// Keys, names and values as the terminal shows them: a control byte a value
// holds (an escape sequence) is escaped, never sent to the terminal.
std::string Shown(std::string_view text) { return platform::rt::EscapeControls(text); }

// The value is either a string or a 32-bit number; a number prints in lower-case hex, so 255 shows
// as 0xff, and 16 bytes hold "0x", eight digits and the terminator.
void PrintValue(const std::string& name, const Value& value) {
  std::cout << "    " << (name.empty() ? "(Default)" : Shown(name)) << "    ";
  if (const auto* text = std::get_if<std::string>(&value)) {
    std::cout << "REG_SZ    " << Shown(*text) << "\n";
  } else {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%x", std::get<uint32_t>(value));
    std::cout << "REG_DWORD    " << buffer << "\n";
  }
}

// Prints the key, then its values (a name whose value GetValue does not return is skipped), then
// either each subkey's full contents under its own heading (/s) or only the subkeys' full paths
// after a blank line.
void QueryKey(const Registry& reg, const std::string& key, bool recursive) {
  std::cout << "\n" << Shown(key) << "\n";
  for (const auto& name : reg.ValueNames(key))
    if (auto value = reg.GetValue(key, name)) PrintValue(name, *value);
  auto subkeys = reg.SubKeys(key);
  if (recursive) {
    for (const auto& sub : subkeys) QueryKey(reg, key + "\\" + sub, true);
  } else {
    if (!subkeys.empty()) std::cout << "\n";
    for (const auto& sub : subkeys) std::cout << Shown(key + "\\" + sub) << "\n";
  }
}

int Fail(const std::string& message) {
  std::cerr << "ERROR: " << Shown(message) << "\n";
  return 1;
}

int Run(const Args& args) {
  Registry& reg = Registry::Default();
  const std::string missing = "The system was unable to find the specified registry key or value.";
  if (args.verb == "query") {
    // Query works on the canonical key; add and delete below pass the key as typed.
    auto key = reg.CanonicalKey(args.key);
    if (!key) return Fail(missing);
    if (args.value) {
      auto value = reg.GetValue(*key, *args.value);
      if (!value) return Fail(missing);
      // Shows the name as stored, falling back to the name as typed.
      const std::string shown = reg.StoredValueName(*key, *args.value).value_or(*args.value);
      std::cout << "\n" << Shown(*key) << "\n";
      PrintValue(shown, *value);
    } else {
      QueryKey(reg, *key, args.recursive);
    }
    std::cout << "\n";
    return 0;
  }
  if (args.verb == "add") {
    if (!args.value) {
      // Without /v or /ve, add only creates the key, and data would have nowhere to go.
      if (args.data) return Fail("/d needs /v NAME or /ve");
      reg.CreateKey(args.key);
    } else if (args.type == "REG_DWORD") {
      // Without /d this parses "0", which always succeeds, so the message below is reached only
      // when /d was given.
      auto number = ParseDword(args.data.value_or("0"));
      if (!number) return Fail("not a 32-bit unsigned number: \"" + *args.data + "\"");
      reg.SetDword(args.key, *args.value, *number);
    } else {
      reg.SetString(args.key, *args.value, args.data.value_or(""));
    }
  } else {
    // Removes the value when /v or /ve was given, otherwise the whole key; nothing removed reads
    // as missing and exits with 1.
    bool removed = args.value ? reg.DeleteValue(args.key, *args.value) : reg.DeleteKey(args.key);
    if (!removed) return Fail(missing);
  }
  std::cout << "The operation completed successfully.\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Help only when it is the sole argument; "/?" also counts.
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h" || std::string(argv[1]) == "/?")) {
    std::cout << "reg: looks inside the registry file of the programs and changes it.\n" << kUsage;
    return 0;
  }
  try {
    // Parsing comes before the settings check, so a usage error exits with 2 even when a setting
    // is wrong.
    const Args args = Parse(argc, argv);
    if (!platform::rt::SettingsUsable("reg", std::cerr)) return 1;
    return Run(args);
  } catch (const UnknownOption& e) {
    platform::rt::SayUnknownOption(std::cerr, "reg", e.option);
    std::cerr << kUsage;
    return 2;
  } catch (const UsageError& e) {
    std::cerr << "ERROR: " << e.message << "\n" << kUsage;
    return 2;
  } catch (const RegistryError& e) {
    // A registry failure is reported like a missing key: "ERROR:" and exit status 1.
    return Fail(e.what());
  } catch (const std::exception&) {  // boundary: program top
    return Fail(platform::rt::DescribeCurrentException());
  }
}
