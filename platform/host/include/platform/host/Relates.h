#pragma once
// The host's relate objects. A relate is a named link that the interpreter
// holds from an item of a feature table to an item of an INFO table; an item
// of that table is then reached as "<relate>//<item>". A tool form keeps a
// RelateSet (the relates it offers and puts in force) and a RelateManager that
// moves relates between the set, the interpreter and saved scripts.
//
// The manager talks to the interpreter through the form's Vask object
// ("Command" and "GetVariable" by name):
//   load   "&set .toolbox_request [show relates]", then for each name
//          "&set .toolbox_request [show relate <name>]"
//   apply  "relate add <name> <table> info <from item> <to item> <kind> <access>"
// Every word sent passes the shared name check. Failures are RuntimeErrors
// (source "RelateManager") for the form's error handler.

#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Interfaces.h"
#include "platform/com/Ptr.h"

namespace platform::host {

struct Relate {
  std::string name;
  std::string table;     // the INFO table, a full Windows-form path
  std::string fromItem;  // item of the feature table
  std::string toItem;    // item of the relate table
  std::string kind = "linear";  // linear, ordered or link
  std::string access = "rw";    // rw or ro

  // "relate add <name> <table> info <from item> <to item> <kind> <access>".
  std::string CommandLine() const;
};

class RelateSet {
 public:
  int Count() const { return static_cast<int>(relates_.size()); }
  const std::vector<Relate>& Relates() const { return relates_; }
  // The relate of that name (without regard to case), or nullptr.
  const Relate* Find(std::string_view name) const;
  // Adds a relate, or replaces the one of the same name.
  void Add(Relate relate);
  void Clear() { relates_.clear(); }

 private:
  std::vector<Relate> relates_;
};

class RelateManager {
 public:
  using VaskRef = platform::com::Ptr<platform::com::IDispatch>;

  // The set takes the relates the interpreter holds (replacing what it held).
  // A relate whose words the name check refuses is left out: it could never
  // be put in force from here.
  void Load(const VaskRef& vask, RelateSet& set) const;

  // Appends, after the items already in the list, the items reachable through
  // the held relates from the feature class of the coverage ("arc", "Line",
  // "Poly", "NET", "Region.<sub>" ...): for each relate whose from item the
  // class's table holds, every item of the relate table but its to item, as
  // "<relate>//<item>". A relate table is read as the table manager reads it
  // (workspace::ReadCheckedTable): a relate whose table is missing or cannot
  // be read offers no item; the items of the others are appended all the
  // same, then RuntimeError names the first such relate and the reason.
  void AddRelateItems(const VaskRef& vask, std::vector<std::string>& items, const RelateSet& set,
                      std::string_view coverage, std::string_view featureWord) const;

  // Whether the item reached through the relate may stand where a number is
  // asked for: the set holds the relate and its table a numeric item of that
  // name. RuntimeError when the relate's table cannot be read.
  bool CheckRelateItem(const VaskRef& vask, std::string_view relate, const RelateSet& set,
                       std::string_view item) const;

  // Puts every held relate in force in the interpreter.
  void Apply(const VaskRef& vask, const RelateSet& set) const;

  // The script lines that define the held relates, appended to the list.
  void WriteScriptLines(const RelateSet& set, std::vector<std::string>& lines) const;
};

}  // namespace platform::host
