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
// workspace changes. Adding a relate of a name already held replaces it.

#include <algorithm>
#include <cctype>
#include <memory>

#include "VmacInternal.h"
#include "VmacText.h"
#include "platform/workspace/Workspace.h"

namespace platform::interp {

using namespace vmac;

namespace {

struct HeldRelate {
  std::string name;
  std::string table;  // Windows-form path
  std::string fromItem;
  std::string toItem;
  std::string kind;    // linear, ordered, link
  std::string access;  // rw, ro
};

using RelateList = std::vector<HeldRelate>;

// A relate name: a letter, then letters, digits and "_"; an item name may also
// hold "#", "-" and "$" ("SOILS#", "SOILS-ID").
bool IsName(std::string_view text, std::string_view more = "") {
  if (text.empty() || text.size() > 32 || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  return std::all_of(text.begin(), text.end(), [&](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || more.find(c) != std::string_view::npos;
  });
}

RelateList::iterator FindRelate(RelateList& relates, std::string_view name) {
  return std::find_if(relates.begin(), relates.end(), [&](const HeldRelate& r) { return SameText(r.name, name); });
}

std::string Definition(const HeldRelate& r) {
  return r.table + " info " + r.fromItem + " " + r.toItem + " " + r.kind + " " + r.access;
}

void AddRelate(VmacEngine& e, RelateList& relates, const std::vector<std::string>& args) {
  if (args.size() < 6 || args.size() > 7)
    throw VmacError("Usage: RELATE ADD <relate> <table> INFO <from item> <to item> LINEAR|ORDERED|LINK [RW|RO]");
  HeldRelate r{args[0], "", args[3], args[4], Lower(args[5]), args.size() == 7 ? Lower(args[6]) : "rw"};
  if (!IsName(r.name)) throw VmacError("Invalid relate name " + r.name);
  if (!SameText(args[2], "info")) throw VmacError("Relates to " + args[2] + " tables are not available: there are no database connections");
  if (r.kind != "linear" && r.kind != "ordered" && r.kind != "link") throw VmacError("Unknown relate type " + args[5]);
  if (r.access != "rw" && r.access != "ro") throw VmacError("Unknown relate access " + args[6]);
  if (!IsName(r.fromItem, "#-$")) throw VmacError("Invalid item name " + r.fromItem);
  auto where = e.Locate(args[1]);
  workspace::Workspace ws(where.folder);
  auto file = ws.FindInfoTable(where.name);
  if (!file) throw VmacError("INFO table " + args[1] + " does not exist");
  if (workspace::InfoTable::Read(*file).FindItem(r.toItem) < 0)
    throw VmacError("Item " + r.toItem + " not found in " + args[1]);
  r.table = e.WindowsPath(args[1]);
  auto held = FindRelate(relates, r.name);
  if (held != relates.end())
    *held = std::move(r);
  else
    relates.push_back(std::move(r));
}

}  // namespace

void RegisterRelateCommands(VmacEngine& engine) {
  auto relates = std::make_shared<RelateList>();
  engine.RegisterCommand("relate", [relates](VmacEngine& e, const CommandCall& call) {
    std::vector<std::string> args;
    for (const std::string& a : call.args) args.push_back(Unquote(a));
    std::string verb = args.empty() ? "" : Lower(args[0]);
    if (!args.empty()) args.erase(args.begin());
    if (verb == "add") {
      AddRelate(e, *relates, args);
    } else if (verb == "drop" && args.size() == 1) {
      if (SameText(args[0], "all")) {
        relates->clear();
        return;
      }
      auto held = FindRelate(*relates, args[0]);
      if (held == relates->end()) throw VmacError("Relate " + args[0] + " does not exist");
      relates->erase(held);
    } else if (verb == "list" && args.empty()) {
      for (const HeldRelate& r : *relates) e.Message(r.name + " " + Definition(r));
    } else {
      throw VmacError("Usage: RELATE ADD|DROP|LIST ...");
    }
  });
  engine.RegisterShow("relates", [relates](VmacEngine&, const std::vector<std::string>&) {
    std::string names;
    for (const HeldRelate& r : *relates) names += (names.empty() ? "" : " ") + r.name;
    return names;
  });
  engine.RegisterShow("relate", [relates](VmacEngine&, const std::vector<std::string>& args) {
    if (args.size() != 1) throw VmacError("Usage: [show relate <relate>]");
    auto held = FindRelate(*relates, args[0]);
    if (held == relates->end()) throw VmacError("Relate " + args[0] + " does not exist");
    return Definition(*held);
  });
}

}  // namespace platform::interp
