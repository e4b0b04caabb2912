// Relates held by the interpreter: named links from an item of any table to
// an item of an INFO table, so that the linked table's items can be reached
// as "<relate>//<item>".
//
//   relate add <name> <table> info <from item> <to item> linear|ordered|link [rw|ro]
//   relate drop <name>|all
//   relate list
//   [show relates]          the names, in the order they were added, separated by blanks
//   [show relate <name>]    "<table> info <from item> <to item> <kind> <access>"
//
// The table is kept as a full path, so a relate keeps its table when the
// workspace changes. Adding a relate of a name already held replaces it. The
// programs' engines keep their relates in the user's settings, where the next
// engine finds them (KeepRelatesInSettings).

#include <algorithm>
#include <memory>
#include <optional>

#include "VmacInternal.h"
#include "VmacText.h"
#include "platform/interp/CommandKit.h"
#include "platform/registry/Registry.h"
#include "platform/rt/Error.h"
#include "platform/workspace/Workspace.h"
#include "vmacnames/VmacNames.h"

namespace platform::interp {

using rt::LCase, rt::SameText, rt::Unquote;
using rt::Trimmed, rt::TrimmedView, rt::TrimChars, rt::TrimEnds;

namespace {

constexpr const char* kRelatesKey = "HKEY_CURRENT_USER\\Software\\Varnell\\Vmac\\Relates";

// A relate's table that is there but cannot be read (damaged, its hold not
// got): no absence.
class RelateTableUnreadable : public VmacError {
 public:
  using VmacError::VmacError;
};

// The relate checked as "relate add" checks it; the table is found from the
// current workspace and kept as its full path.
Relate Checked(VmacEngine& e, Relate r, const std::string& table, const std::string& database) {
  // The names as every form and command takes them: the relate as the
  // forms' "<relate>//<item>", the item as an item of a table.
  if (auto why = vmacnames::NewNameProblem(vmacnames::NameKind::Relate, r.name)) throw VmacError(*why);
  if (!SameText(database, "info")) throw VmacError("Relates to " + database + " tables are not available: there are no database connections");
  if (r.kind != "linear" && r.kind != "ordered" && r.kind != "link") throw VmacError("Unknown relate type " + r.kind);
  if (r.access != "rw" && r.access != "ro") throw VmacError("Unknown relate access " + r.access);
  if (auto why = vmacnames::NewNameProblem(vmacnames::NameKind::Item, r.fromItem)) throw VmacError(*why);
  if (e.ReadRelateTable(r.name, table).FindItem(r.toItem) < 0)
    throw VmacError("Item " + r.toItem + " not found in " + table);
  r.table = e.WindowsPath(table);
  return r;
}

void AddRelate(VmacEngine& e, const std::vector<std::string>& args) {
  if (args.size() < 6 || args.size() > 7)
    throw VmacError("Usage: RELATE ADD <relate> <table> INFO <from item> <to item> LINEAR|ORDERED|LINK [RW|RO]");
  Relate r{args[0], "", args[3], args[4], LCase(args[5]), args.size() == 7 ? LCase(args[6]) : "rw"};
  e.HoldRelate(Checked(e, std::move(r), args[1], args[2]));
}

// A kept definition, "<table> info <from item> <to item> <kind> <access>":
// the last five words hold no blank, so the table is what comes before them.
std::optional<Relate> ReadKept(VmacEngine& e, const std::string& name, const std::string& definition) {
  std::vector<std::string> words;
  size_t end = definition.size();
  while (words.size() < 5) {
    while (end > 0 && definition[end - 1] == ' ') --end;
    size_t start = definition.rfind(' ', end == 0 ? 0 : end - 1);
    start = start == std::string::npos ? 0 : start + 1;
    if (start >= end) return std::nullopt;
    words.insert(words.begin(), definition.substr(start, end - start));
    end = start;
  }
  std::string table = Trimmed(definition.substr(0, end), TrimChars::kSpacesTabsAndLineEnds);
  if (table.empty()) return std::nullopt;
  Relate kept{name, "", words[1], words[2], LCase(words[3]), LCase(words[4])};
  try {
    return Checked(e, kept, table, words[0]);
  } catch (const RelateTableUnreadable&) {  // default: told later
    // A table that cannot be read is still there: the relate is held as it
    // was kept, and each use of it says why its table cannot be read.
    kept.table = table;
    return kept;
  } catch (const platform::rt::Error&) {  // default: not there
    return std::nullopt;  // its table is gone, or no longer fits: not held
  }
}

}  // namespace

std::string Relate::Definition() const {
  return table + " info " + fromItem + " " + toItem + " " + kind + " " + access;
}

workspace::Table VmacEngine::ReadRelateTable(std::string_view relate, std::string_view table) const {
  auto where = Locate(table);
  auto file = workspace::Workspace(where.folder).FindInfoTable(where.name);
  if (!file) throw VmacError("INFO table " + std::string(table) + " of relate " + std::string(relate) + " does not exist");
  try {
    return workspace::ReadCheckedTable(*file, WindowsPath(table));
  } catch (const workspace::WorkspaceError& e) {
    throw RelateTableUnreadable("Relate " + std::string(relate) + ": the table " + std::string(table) + " cannot be read: " + e.what());
  }
}

const Relate* VmacEngine::FindRelate(std::string_view name) const {
  for (const Relate& r : relates_)
    if (vmacnames::SameItemName(r.name, name)) return &r;
  return nullptr;
}

// The kept relates follow the held ones value by value: a relate that could
// not be held when the engine started stays kept until it is dropped or
// replaced. A settings file that cannot be written leaves the relate held for
// this engine only, with a warning.
void VmacEngine::HoldRelate(Relate relate) {
  auto held = std::find_if(relates_.begin(), relates_.end(), [&](const Relate& r) { return vmacnames::SameItemName(r.name, relate.name); });
  if (keepRelates_) {
    try {
      auto& reg = registry::Registry::Default();
      // A name kept in another letter case goes, so that it is kept once.
      for (const std::string& kept : reg.ValueNames(kRelatesKey))
        if (vmacnames::SameItemName(kept, relate.name) && kept != relate.name) reg.DeleteValue(kRelatesKey, kept);
      reg.SetString(kRelatesKey, relate.name, relate.Definition());
    } catch (const platform::rt::Error& e) {
      Warning("Relate " + relate.name + " is held by this session only: " + e.what());
    }
  }
  if (held != relates_.end())
    *held = std::move(relate);
  else
    relates_.push_back(std::move(relate));
}

bool VmacEngine::DropRelate(std::string_view name) {
  bool kept = false;
  if (keepRelates_) {
    try {
      auto& reg = registry::Registry::Default();
      for (const std::string& value : reg.ValueNames(kRelatesKey))
        if (vmacnames::SameItemName(value, name)) kept = reg.DeleteValue(kRelatesKey, value) || kept;
    } catch (const platform::rt::Error& e) {
      Warning("Relate " + std::string(name) + " stays kept for the next session: " + e.what());
    }
  }
  auto held = std::find_if(relates_.begin(), relates_.end(), [&](const Relate& r) { return vmacnames::SameItemName(r.name, name); });
  if (held == relates_.end()) return kept;
  relates_.erase(held);
  return true;
}

void VmacEngine::DropAllRelates() {
  relates_.clear();
  if (!keepRelates_) return;
  try {
    registry::Registry::Default().DeleteKey(kRelatesKey);
  } catch (const platform::rt::Error& e) {
    Warning(std::string("The relates stay kept for the next session: ") + e.what());
  }
}

void VmacEngine::KeepRelatesInSettings() {
  keepRelates_ = true;
  // No key of kept relates holds none; settings that cannot be read (their
  // lock, a damaged file) are no absence, and stop the start saying so.
  std::vector<std::pair<std::string, std::string>> kept;
  auto& reg = registry::Registry::Default();
  for (const std::string& name : reg.ValueNames(kRelatesKey))
    if (auto definition = reg.GetString(kRelatesKey, name)) kept.emplace_back(name, *definition);
  for (const auto& [name, definition] : kept) {
    auto r = ReadKept(*this, name, definition);
    if (!r) continue;
    auto held = std::find_if(relates_.begin(), relates_.end(), [&](const Relate& h) { return vmacnames::SameItemName(h.name, r->name); });
    if (held != relates_.end())
      *held = std::move(*r);
    else
      relates_.push_back(std::move(*r));
  }
}

void RegisterRelateCommands(VmacEngine& engine) {
  // Relates are kept in the user's settings, in no workspace.
  engine.RegisterCommand("relate", [](VmacEngine& e, const CommandCall& call) {
    std::vector<std::string> args;
    for (const std::string& a : call.args) args.push_back(Unquote(a));
    std::string verb = args.empty() ? "" : LCase(args[0]);
    if (!args.empty()) args.erase(args.begin());
    if (verb == "add") {
      AddRelate(e, args);
    } else if (verb == "drop" && args.size() == 1) {
      if (SameText(args[0], "all")) {
        e.DropAllRelates();
        return;
      }
      if (!e.DropRelate(args[0])) throw VmacError("Relate " + args[0] + " does not exist");
    } else if (verb == "list" && args.empty()) {
      for (const Relate& r : e.Relates()) e.Message(r.name + " " + r.Definition());
    } else {
      throw VmacError("Usage: RELATE ADD|DROP|LIST ...");
    }
  }, {}, kit::WritesNothing());
  engine.RegisterShow("relates", [](VmacEngine& e, const std::vector<std::string>&) {
    std::string names;
    for (const Relate& r : e.Relates()) names += (names.empty() ? "" : " ") + r.name;
    return names;
  });
  engine.RegisterShow("relate", [](VmacEngine& e, const std::vector<std::string>& args) {
    if (args.size() != 1) throw VmacError("Usage: [show relate <relate>]");
    const Relate* held = e.FindRelate(args[0]);
    if (!held) throw VmacError("Relate " + args[0] + " does not exist");
    return held->Definition();
  });
}

}  // namespace platform::interp
