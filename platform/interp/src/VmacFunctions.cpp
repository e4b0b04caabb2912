// Bracket functions on text and numbers, the [show] keywords of the core and
// the file functions [open], [write], [read], [close].

#include <algorithm>
#include <cmath>

#include "VmacInternal.h"
#include "VmacText.h"
#include "platform/files/Paths.h"
#include "platform/rt/CaseFold.h"
#include "platform/workspace/TextFile.h"
#include "platform/workspace/Workspace.h"
#include "platform/workspace/WriteDoor.h"

namespace platform::interp {

using rt::CharacterCount, rt::CharacterOffset, rt::LCase, rt::PlainDecimal, rt::Quote, rt::ReadFileNumber, rt::SameText,
    rt::UCase;
using rt::Trimmed, rt::TrimmedView, rt::TrimChars, rt::TrimEnds;
using vmac::Calculate, vmac::Logical;
namespace fs = std::filesystem;

namespace {

void Need(const std::vector<std::string>& args, size_t min, size_t max, const char* usage) {
  if (args.size() < min || args.size() > max) throw VmacError(std::string("Usage: ") + usage);
}

double Number(const std::string& text) {
  auto n = ReadFileNumber(text);
  if (!n) throw VmacError("Not a number: " + text);
  return *n;
}

long Whole(const std::string& text) {
  double n = Number(text);
  if (n != std::floor(n) || std::fabs(n) > 1e9) throw VmacError("Not a whole number: " + text);
  return static_cast<long>(n);
}

// The string and the search text of [after] and [before]: the search text is
// the last argument, the string everything before it.
std::pair<std::string, std::string> StringAndSearch(const std::vector<std::string>& args, const char* usage) {
  if (args.size() < 2) throw VmacError(std::string("Usage: ") + usage);
  std::string s;
  for (size_t i = 0; i + 1 < args.size(); ++i) s += (i ? " " : "") + args[i];
  return {s, args.back()};
}

std::string Joined(const std::vector<std::string>& args) {
  std::string s;
  for (size_t i = 0; i < args.size(); ++i) s += (i ? " " : "") + args[i];
  return s;
}

std::string ShowSelection(VmacEngine& engine, const std::vector<std::string>& args, bool number) {
  TableSelection* selection = engine.Selection();
  if (!selection) throw VmacError("No INFO table is selected");
  if (number) {
    Need(args, 1, 1, "[show number total|select]");
    std::string which = LCase(args[0]);
    if (which == "total") return std::to_string(selection->table.Rows());
    if (which == "select" || which == "selected") return std::to_string(selection->selected.size());
    throw VmacError("Usage: [show number total|select]");
  }
  if (args.size() != 3 || !SameText(args[1], "item")) throw VmacError("Usage: [show record <n> item <item>]");
  long n = Whole(args[0]);
  const auto& table = selection->table;
  if (n < 1 || static_cast<size_t>(n) > table.Rows())
    throw VmacError("Record " + args[0] + " is not in " + selection->name);
  int item = table.FindItem(args[2]);
  if (item < 0) throw VmacError("Item " + args[2] + " is not in " + selection->name);
  return Trimmed(table.Shown(static_cast<size_t>(n - 1), static_cast<size_t>(item)), TrimChars::kSpacesTabsAndLineEnds);
}

}  // namespace

// ---- files of [open] ----

namespace {

// The unit of an open file: a whole number ("1.5" and "1e20" are none).
std::optional<int> FileUnit(const std::string& text) {
  auto n = ReadFileNumber(text);
  if (!n || *n != std::floor(*n) || std::fabs(*n) > 1e9) return std::nullopt;
  return static_cast<int>(*n);
}

}  // namespace

std::string OpenFiles::Open(VmacEngine& engine, const std::vector<std::string>& args) {
  Need(args, 3, 3, "[open <file> <status variable> -read|-write|-append]");
  std::string mode = LCase(args[2]);
  if (mode != "-read" && mode != "-write" && mode != "-append")
    throw VmacError("Usage: [open <file> <status variable> -read|-write|-append]");
  if (files_.size() >= 64) throw VmacError("Too many open files");
  fs::path file = engine.NativePath(args[0]);
  File opened;
  if (mode == "-read") {
    try {
      opened.reading = std::make_unique<std::istringstream>(std::string(platform::workspace::ReadTextFile(file)),
                                                            std::ios::in | std::ios::binary);
    } catch (const platform::workspace::WorkspaceError&) {  // default: failure answer
      engine.SetVariable(args[1], "100");
      return "0";
    }
  } else {
    // A file written to may be any text file, never one of a dataset's: its
    // door is opened once and kept with the file.
    std::optional<platform::workspace::WriteDoor> door;
    try {
      door.emplace(platform::workspace::WriteDoor::TextFile(file, args[0], true));
    } catch (const platform::workspace::WorkspaceError& e) {
      // A file the rules let be written that is read-only, or in a folder
      // that is, cannot be opened: status 100, as for a file that cannot be
      // read. A place no file may be written (a dataset's) stays an error.
      if (!platform::workspace::DatasetOfFile(file) && !platform::workspace::FileReadOnlyReason(file).empty()) {
        engine.SetVariable(args[1], "100");
        return "0";
      }
      throw VmacError(e.what());
    }
    try {
      opened.writing = std::make_unique<platform::workspace::TextAppend>(std::move(*door), mode == "-write");
    } catch (const platform::workspace::WorkspaceError&) {  // default: failure answer
      engine.SetVariable(args[1], "100");
      return "0";
    }
  }
  engine.SetVariable(args[1], "0");
  int unit = next_++;
  files_[unit] = std::move(opened);
  return std::to_string(unit);
}

std::string OpenFiles::Write(const std::string& unit, const std::string& text) {
  auto n = FileUnit(unit);
  auto it = n ? files_.find(*n) : files_.end();
  if (it == files_.end() || !it->second.writing) throw VmacError("File unit " + unit + " is not open for writing");
  try {
    it->second.writing->Line(text);
  } catch (const platform::workspace::WorkspaceError& e) {
    throw VmacError(e.what());
  }
  return "0";
}

std::string OpenFiles::Read(VmacEngine& engine, const std::vector<std::string>& args) {
  Need(args, 2, 2, "[read <unit> <status variable>]");
  auto n = FileUnit(args[0]);
  auto it = n ? files_.find(*n) : files_.end();
  if (it == files_.end() || !it->second.reading) throw VmacError("File unit " + args[0] + " is not open for reading");
  std::string line;
  if (!std::getline(*it->second.reading, line)) {
    engine.SetVariable(args[1], "102");
    return "";
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  engine.SetVariable(args[1], "0");
  return line;
}

std::string OpenFiles::Close(const std::vector<std::string>& args) {
  Need(args, 1, 1, "[close <unit>|-all]");
  if (SameText(args[0], "-all")) {
    files_.clear();
    return "0";
  }
  auto n = FileUnit(args[0]);
  if (!n || files_.erase(*n) == 0) throw VmacError("File unit " + args[0] + " is not open");
  return "0";
}

// ---- registration ----

void RegisterCoreFunctions(VmacEngine& engine, OpenFiles& files) {
  using Args = const std::vector<std::string>&;
  // [quote], [unquote] and [write] take their raw text; the engine calls them directly.
  engine.RegisterFunction("quote", [](VmacEngine&, Args a) { return Quote(Joined(a)); });
  engine.RegisterFunction("unquote", [](VmacEngine&, Args a) { return Joined(a); });
  engine.RegisterFunction("write", [](VmacEngine&, Args) -> std::string { return "0"; });

  engine.RegisterFunction("open", [&files](VmacEngine& e, Args a) { return files.Open(e, a); });
  engine.RegisterFunction("read", [&files](VmacEngine& e, Args a) { return files.Read(e, a); });
  engine.RegisterFunction("close", [&files](VmacEngine&, Args a) { return files.Close(a); });

  engine.RegisterFunction("after", [](VmacEngine&, Args a) {
    auto [s, search] = StringAndSearch(a, "[after <string> <search>]");
    size_t at = UCase(s).find(UCase(search));
    return at == std::string::npos ? std::string() : s.substr(at + search.size());
  });
  engine.RegisterFunction("before", [](VmacEngine&, Args a) {
    auto [s, search] = StringAndSearch(a, "[before <string> <search>]");
    size_t at = UCase(s).find(UCase(search));
    return at == std::string::npos ? s : s.substr(0, at);
  });
  engine.RegisterFunction("length", [](VmacEngine&, Args a) { return std::to_string(CharacterCount(Joined(a))); });
  // Every letter that has a case, as names fold without regard to case.
  engine.RegisterFunction("upcase", [](VmacEngine&, Args a) { return rt::UpperCase(Joined(a)); });
  engine.RegisterFunction("locase", [](VmacEngine&, Args a) { return rt::FoldCase(Joined(a)); });
  engine.RegisterFunction("trim", [](VmacEngine&, Args a) {
    Need(a, 0, 1, "[trim <string>]");
    return a.empty() ? std::string() : Trimmed(a[0], TrimChars::kSpacesTabsAndLineEnds);
  });
  engine.RegisterFunction("substr", [](VmacEngine&, Args a) {
    Need(a, 2, 3, "[substr <string> <start> [<length>]]");
    // Start and length count characters.
    long start = Whole(a[1]);
    long length = a.size() == 3 ? Whole(a[2]) : static_cast<long>(a[0].size());
    if (start < 1 || length < 0) throw VmacError("[substr] needs a start from 1 and a length from 0");
    size_t from = CharacterOffset(a[0], static_cast<size_t>(start - 1));
    std::string_view rest = std::string_view(a[0]).substr(from);
    return std::string(rest.substr(0, CharacterOffset(rest, static_cast<size_t>(length))));
  });
  engine.RegisterFunction("index", [](VmacEngine&, Args a) {
    Need(a, 2, 2, "[index <string> <search>]");
    // The position in characters.
    size_t at = a[0].find(a[1]);
    return std::to_string(at == std::string::npos ? 0 : CharacterCount(std::string_view(a[0]).substr(0, at)) + 1);
  });
  engine.RegisterFunction("subst", [](VmacEngine&, Args a) {
    Need(a, 2, 3, "[subst <string> <search> [<replacement>]]");
    if (a[1].empty()) return a[0];
    std::string out, s = a[0], with = a.size() == 3 ? a[2] : "";
    size_t pos = 0, at;
    while ((at = s.find(a[1], pos)) != std::string::npos) {
      out += s.substr(pos, at - pos) + with;
      pos = at + a[1].size();
    }
    return out + s.substr(pos);
  });
  // The engine gives [extract] and [token] their text split by the list
  // rule (SplitList): one argument a value, the keywords among them.
  engine.RegisterFunction("extract", [](VmacEngine&, Args a) {
    if (a.size() < 2) throw VmacError("Usage: [extract <n> <list>]");
    long n = Whole(a[0]);
    if (n < 1 || static_cast<size_t>(n) >= a.size()) return std::string();
    return a[static_cast<size_t>(n)];
  });
  engine.RegisterFunction("token", [](VmacEngine&, Args a) {
    if (a.empty() || !SameText(a.back(), "-count")) throw VmacError("Usage: [token <list> -count]");
    return std::to_string(a.size() - 1);
  });
  engine.RegisterFunction("null", [](VmacEngine&, Args a) {
    return Logical(Trimmed(Joined(a), TrimChars::kSpacesTabsAndLineEnds).empty());
  });
  engine.RegisterFunction("variable", [](VmacEngine& e, Args a) {
    Need(a, 1, 1, "[variable <name>]");
    return Logical(e.Variable(a[0]).has_value());
  });
  engine.RegisterFunction("value", [](VmacEngine& e, Args a) {
    Need(a, 1, 1, "[value <name>]");
    auto v = e.Variable(a[0]);
    if (!v) throw VmacError("Variable " + a[0] + " is not defined");
    return *v;
  });
  engine.RegisterFunction("calc", [](VmacEngine&, Args a) { return Calculate(Joined(a)); });
  engine.RegisterFunction("abs", [](VmacEngine&, Args a) {
    Need(a, 1, 1, "[abs <number>]");
    return PlainDecimal(std::fabs(Number(a[0])), 15);
  });
  engine.RegisterFunction("round", [](VmacEngine&, Args a) {
    Need(a, 1, 1, "[round <number>]");
    return PlainDecimal(std::round(Number(a[0])), 15);
  });
  engine.RegisterFunction("truncate", [](VmacEngine&, Args a) {
    Need(a, 1, 1, "[truncate <number>]");
    return PlainDecimal(std::trunc(Number(a[0])), 15);
  });
  engine.RegisterFunction("sqrt", [](VmacEngine&, Args a) {
    Need(a, 1, 1, "[sqrt <number>]");
    double n = Number(a[0]);
    if (n < 0) throw VmacError("[sqrt] of a negative number");
    return PlainDecimal(std::sqrt(n), 15);
  });
  engine.RegisterFunction("min", [](VmacEngine&, Args a) {
    Need(a, 2, 2, "[min <a> <b>]");
    return PlainDecimal(std::min(Number(a[0]), Number(a[1])), 15);
  });
  engine.RegisterFunction("max", [](VmacEngine&, Args a) {
    Need(a, 2, 2, "[max <a> <b>]");
    return PlainDecimal(std::max(Number(a[0]), Number(a[1])), 15);
  });
  engine.RegisterFunction("entryname", [](VmacEngine&, Args a) {
    Need(a, 1, 2, "[entryname <path> [-noext]]");
    std::string name = files::GetFileName(a[0]);
    if (a.size() == 2 && SameText(a[1], "-noext")) name = files::GetBaseName(name);
    return name;
  });
  engine.RegisterFunction("dir", [](VmacEngine&, Args a) {
    Need(a, 1, 1, "[dir <path>]");
    return files::GetParentFolderName(a[0]);
  });
  engine.RegisterFunction("joinfile", [](VmacEngine&, Args a) {
    Need(a, 2, 3, "[joinfile <path> <name> [-file|-sub]]");
    return files::BuildPath(a[0], a[1]);
  });

  engine.RegisterShow("number", [](VmacEngine& e, Args a) { return ShowSelection(e, a, true); });
  engine.RegisterShow("record", [](VmacEngine& e, Args a) { return ShowSelection(e, a, false); });
  engine.RegisterShow("workspace", [](VmacEngine& e, Args) { return e.Workspace(); });
  // Why a command is not performed with the options given (the engine's one
  // list, VmacEngine::Refusal); "" when it is.
  engine.RegisterShow("refused", [](VmacEngine& e, Args a) {
    if (a.empty()) throw VmacError("Usage: [show refused <command> {<option> ...}]");
    return e.Refusal(a[0], std::vector<std::string>(a.begin() + 1, a.end())).value_or("");
  });
  // The network path of a drive path: through the share of the drive map that
  // holds its folder most closely ("\\gis\cdrive" for "C:\" when that share
  // maps the folder C: maps); a path no share holds comes back as it is.
  engine.RegisterShow("convertdrive2unc", [](VmacEngine& e, Args a) {
    Need(a, 1, 1, "[show convertdrive2unc <drive>:\\]");
    std::optional<std::string> unc;
    try {
      unc = files::DriveMapNow()->ReverseToShare(e.NativePath(a[0]).lexically_normal());
    } catch (const VmacError&) {  // default: unmapped
      // A path that no drive maps comes back as it is.
    }
    return unc.value_or(a[0]);
  });
}

}  // namespace platform::interp
