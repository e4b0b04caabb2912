// vmac: runs Vmac lines on the Vmac engine and prints each line's severity and
// messages.
//
//   vmac [-w WORKSPACE] [-p TEXT]... [-v NAME]... [LINE]...
//
// WORKSPACE (a Linux or Windows path) becomes the current workspace. Lines come
// from the arguments or, when there are none, one per line from standard input.
// -p queues an input line before the next line runs (a -p after the last line
// is refused); -v prints NAME=value at the end ("NAME: undefined variable"
// for a variable the interpreter does not hold). A line of the standard input
// longer than 1 MB is refused with severity 2. The exit status is the highest
// severity seen.

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "platform/files/Paths.h"
#include "platform/interp/VmacEngine.h"
#include "platform/rt/Error.h"
#include "platform/rt/Options.h"
#include "platform/rt/Settings.h"
#include "platform/rt/Shown.h"

namespace {

// Lines, names and values as the terminal shows them: control bytes escaped.
std::string Shown(std::string_view text) { return platform::rt::EscapeControls(text); }

void PrintUsage(std::ostream& out) {
  out << "usage: vmac [-w WORKSPACE] [-p TEXT]... [-v NAME]... [LINE]...\n"
         "       vmac --help\n"
         "  Runs Vmac lines (from the arguments, or one per line from standard input)\n"
         "  and prints each line's severity and messages (docs/vmac.md).\n"
         "  -w WORKSPACE  the current workspace (Linux or Windows path)\n"
         "  -p TEXT       queues an input line before the next line runs\n"
         "  -v NAME       prints NAME=value at the end (NAME: undefined variable when unset)\n"
         "Exit status: the highest severity seen (0, 1 or 2); 2 for a usage error or a setting\n"
         "that is wrong (docs/settings.md).\n";
}

int Usage() {
  PrintUsage(std::cerr);
  return 2;
}

int Help() {
  std::cout << "vmac: runs lines of the Vmac macro language on the embedded interpreter engine.\n";
  PrintUsage(std::cout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  using platform::interp::kMaxLineLength;
  using platform::interp::LineRead;
  using platform::interp::ReadBoundedLine;
  using platform::interp::VmacEngine;
  std::string workspace;
  std::vector<std::string> variables;
  // Each line with the input lines queued before it.
  std::vector<std::pair<std::vector<std::string>, std::string>> lines;
  std::vector<std::string> pending;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "-h" || arg == "--help") return Help();
    if (arg == "-w" || arg == "-p" || arg == "-v") {
      if (i + 1 >= argc) return Usage();
      std::string value = argv[++i];
      if (arg == "-w")
        workspace = value;
      else if (arg == "-p")
        pending.push_back(value);
      else
        variables.push_back(value);
    } else if (platform::rt::IsOptionWord(arg)) {
      // No Vmac line starts with "-": a word that does is a mistyped option.
      platform::rt::SayUnknownOption(std::cerr, "vmac", arg);
      return Usage();
    } else {
      lines.emplace_back(std::move(pending), arg);
      pending.clear();
    }
  }
  bool fromInput = lines.empty();
  if (!fromInput && !pending.empty()) {
    // Input is queued for the line that follows it: after the last line no line would read it.
    std::cerr << "vmac: -p " << Shown(pending.back()) << ": no line follows to read it (put -p before its line)\n";
    return 2;
  }

  if (!platform::rt::SettingsUsable("vmac", std::cerr)) return 2;
  try {
    VmacEngine engine;
    engine.KeepRelatesInSettings();  // the relates of the user's earlier sessions, and for the later ones
    platform::interp::LoadVmacExtensions(engine);
    // A line that waits for another process's hold says so now, not only
    // with the line's messages once the wait is over.
    engine.TellWaitsAsTheyStart([](const std::string& notice) { std::cerr << "vmac: " << Shown(notice) << std::endl; });
    int highest = 0;
    auto run = [&](const std::vector<std::string>& queued, const std::string& line) {
      for (const auto& q : queued) engine.PushString(q);
      auto result = engine.Execute(line);
      highest = std::max(highest, result.severity);
      std::cout << "[" << result.severity << "] " << Shown(line) << "\n";
      for (const auto& m : result.messages) std::cout << "  " << m << "\n";
    };
    if (!workspace.empty()) {
      std::string windows = workspace[0] == '/' ? platform::files::WindowsForm(workspace).value_or("") : workspace;
      if (windows.empty()) {
        std::cerr << "vmac: " << Shown(workspace) << " is on no mapped drive (see VARNELL_DRIVES)\n";
        return 2;
      }
      // Only a path: never a line of the language, so ";", "[" or "&" in it
      // are part of the name.
      try {
        engine.SetWorkspace(windows);
      } catch (const platform::rt::Error& e) {
        std::cerr << "vmac: " << e.what() << "\n";
        return 2;
      }
    }
    if (fromInput) {
      std::string line;
      bool first = true;
      while (true) {
        LineRead read = ReadBoundedLine(std::cin, line);
        if (read == LineRead::End) break;
        if (read == LineRead::TooLong) {
          // Never read whole into memory, and never passed over in silence.
          highest = 2;
          std::cout << "[2] " << Shown(line.substr(0, 40)) << "...\n  Line too long (more than " << kMaxLineLength
                    << " characters)\n";
        } else {
          if (first) platform::interp::SkipByteOrderMark(line);
          run(first ? pending : std::vector<std::string>{}, line);
        }
        first = false;
      }
      if (std::cin.bad()) {
        std::cerr << "vmac: cannot read the standard input\n";
        return 2;
      }
    } else {
      for (const auto& [queued, line] : lines) run(queued, line);
    }
    // A variable the interpreter does not hold has no value: no "=" that
    // would read as one.
    for (const auto& name : variables) {
      if (auto value = engine.GetVariable(name))
        std::cout << Shown(name) << "=" << Shown(*value) << "\n";
      else
        std::cout << Shown(name) << ": undefined variable\n";
    }
    return highest;
  } catch (const std::exception&) {  // boundary: program top
    std::cerr << "vmac: " << Shown(platform::rt::DescribeCurrentException()) << "\n";
    return 2;
  }
}
