/*
 * Reads, checks and sends relate definitions through an interpreter object reached by COM calls.
 * Ask stores a bracketed function in a scratch variable and reads the result back. Load uses Ask
 * to list the interpreter's relates and rebuild a RelateSet, keeping only definitions in which
 * every word passes Sendable. AddRelateItems offers the items of each readable relate table as
 * "relate//item" names, and CheckRelateItem tells whether an item of a relate's table is numeric.
 * Apply and WriteScriptLines turn each relate into a "relate add" command line. A RelateSet keeps
 * at most one relate per name, with names compared by SameText.
 */
#include "platform/host/Relates.h"

#include <exception>
#include <optional>

#include "platform/com/Call.h"
#include "platform/files/Paths.h"
#include "platform/rt/Error.h"
#include "platform/rt/Text.h"
#include "platform/workspace/Workspace.h"
#include "vmacnames/VmacNames.h"

namespace platform::host {

using platform::com::Variant;

namespace {

constexpr const char* kRelateSource = "RelateManager";
constexpr const char* kRequest = ".toolbox_request";

[[noreturn]] void RaiseRelateError(const std::string& description) {
  throw platform::rt::RuntimeError(platform::rt::kAutomationError, description, kRelateSource);
}

void RequireVask(const RelateManager::VaskRef& vask) {
  if (!vask) throw platform::rt::RuntimeError(platform::rt::kObjectRequired, "Object required", kRelateSource);
}

// Returns the interpreter's numeric answer to the command; a failed COM call becomes an automation
// error that names the line.
int Command(const RelateManager::VaskRef& vask, const std::string& line) {
  try {
    return platform::com::Call(vask, "Command", {Variant(line)}).ToLong();
  } catch (const platform::rt::Error& e) {
    RaiseRelateError("The interpreter did not take \"" + line + "\": " + e.what());
  }
}

// The request idiom: clear the variable, assign the bracketed function, read it back.
std::string Ask(const RelateManager::VaskRef& vask, const std::string& function) {
  // Clearing the variable first keeps an old answer from being read back if the assignment does
  // not take.
  Command(vask, std::string("&dv ") + kRequest);
  // A nonzero code means the assignment failed, so there is nothing to read.
  if (Command(vask, std::string("&set ") + kRequest + " " + function) != 0)
    RaiseRelateError("The interpreter could not answer " + function + ".");
  try {
    return platform::com::Call(vask, "GetVariable", {Variant(std::string(kRequest))}).ToString();
  } catch (const platform::rt::Error& e) {
    RaiseRelateError(std::string("The interpreter's answer could not be read: ") + e.what());
  }
}

// Splits on spaces only and drops empty runs: "  a  b " gives "a" and "b"; tabs stay inside words.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

// Whether every word of the relate may go into a command line as it stands.
bool Sendable(const Relate& r) {
  // Each Check function returns a reason when a text fails, so every one must come back empty;
  // kind and access are compared in lower case, as Load lowercases them.
  return !vmacnames::CheckItemName("Relate", r.name) && !vmacnames::CheckFileName("Relate table", r.table) &&
         !vmacnames::CheckValue("Relate item", r.fromItem) && !vmacnames::CheckValue("Relate item", r.toItem) &&
         (r.kind == "linear" || r.kind == "ordered" || r.kind == "link") && (r.access == "rw" || r.access == "ro");
}

// The [iteminfo] option of a feature class word.
std::string FeatureOption(std::string_view word) {
  // Matching uses the lowercased word: "ARC" gives "-line", "Node" gives "-node", and "region.Foo"
  // gives "-region.Foo", with the subclass kept as written.
  std::string lower = platform::rt::LCase(word);
  if (lower == "arc" || lower == "line") return "-line";
  if (lower == "poly" || lower == "polygon" || lower == "net") return "-poly";
  if (lower == "point" || lower == "node") return "-" + lower;
  for (const char* prefix : {"region.", "route.", "section."}) {
    std::string_view p(prefix);
    // The word must be longer than the prefix, so "region." alone has no subclass; a subclass that
    // fails CheckItemName leaves the loop and raises below.
    if (lower.size() > p.size() && lower.compare(0, p.size(), p) == 0) {
      std::string sub(word.substr(p.size()));
      if (vmacnames::CheckItemName("Subclass", sub)) break;
      return "-" + std::string(p) + sub;
    }
  }
  RaiseRelateError("Relate items cannot be listed for the feature class \"" + std::string(word) + "\".");
}

// The relate's table read as the table manager reads it, as the
// interpreter reads it for the relate (ReadCheckedTable): a table the
// manager could not read is refused here too, with its reason.
platform::workspace::Table ReadRelateTable(const Relate& r) {
  try {
    // The table path is split into folder and file name: the folder is opened as a workspace, and
    // the file is looked up in it.
    std::filesystem::path native = platform::files::ToNative(r.table);
    platform::workspace::Workspace ws(native.parent_path());
    auto file = ws.FindInfoTable(native.filename().string());
    if (!file) RaiseRelateError("The relate table " + r.table + " of " + r.name + " does not exist.");
    return platform::workspace::ReadCheckedTable(*file, r.table);
  } catch (const platform::rt::RuntimeError&) {
    throw;
  } catch (const platform::rt::Error& e) {
    RaiseRelateError("The relate table " + r.table + " of " + r.name + " could not be read: " + e.what());
  }
}

}  // namespace

std::string Relate::CommandLine() const {
  // E.g. name R, table T, items A and B, kind linear and access ro give "relate add R T info A B
  // linear ro".
  return "relate add " + name + " " + table + " info " + fromItem + " " + toItem + " " + kind + " " + access;
}

const Relate* RelateSet::Find(std::string_view name) const {
  for (const Relate& r : relates_)
    if (platform::rt::SameText(r.name, name)) return &r;
  return nullptr;
}

void RelateSet::Add(Relate relate) {
  for (Relate& r : relates_) {
    // A relate whose name matches by SameText is replaced where it stands, keeping its position;
    // otherwise the new one is appended.
    if (platform::rt::SameText(r.name, relate.name)) {
      r = std::move(relate);
      return;
    }
  }
  relates_.push_back(std::move(relate));
}

void RelateManager::Load(const VaskRef& vask, RelateSet& set) const {
  RequireVask(vask);
  RelateSet loaded;
  // The relates are built into a local set that is assigned only at the end, so an error raised by
  // Ask leaves the caller's set unchanged.
  for (const std::string& name : Words(Ask(vask, "[show relates]"))) {
    if (vmacnames::CheckItemName("Relate", name)) continue;
    std::vector<std::string> words = Words(Ask(vask, "[show relate " + name + "]"));
    // Only a six-word answer with "info" second is used: table, info, from item, to item, kind,
    // access. Any other answer is skipped.
    if (words.size() != 6 || !platform::rt::SameText(words[1], "info")) continue;
    Relate r{name, words[0], words[2], words[3], platform::rt::LCase(words[4]), platform::rt::LCase(words[5])};
    if (Sendable(r)) loaded.Add(std::move(r));
  }
  set = std::move(loaded);
}

void RelateManager::AddRelateItems(const VaskRef& vask, std::vector<std::string>& items, const RelateSet& set,
                                   std::string_view coverage, std::string_view featureWord) const {
  // With no relates there is nothing to add, so the vask is not checked and a null one is accepted
  // here.
  if (set.Count() == 0) return;
  RequireVask(vask);
  if (auto why = vmacnames::CheckFileName("Coverage", coverage)) RaiseRelateError(*why);
  std::string option = FeatureOption(featureWord);
  // A relate whose table cannot be read offers nothing; the others still do,
  // and the first such relate is named afterwards.
  std::optional<platform::rt::RuntimeError> unread;
  for (const Relate& r : set.Relates()) {
    if (!Sendable(r)) continue;
    std::string answer = Ask(vask, "[iteminfo " + std::string(coverage) + " " + option + " " + r.fromItem + " -exists]");
    // Only relates whose from item exists in the coverage's feature class are offered.
    if (answer != ".TRUE.") continue;
    platform::workspace::Table table;
    try {
      table = ReadRelateTable(r);
    } catch (const platform::rt::RuntimeError& e) {
      if (!unread) unread = e;
      continue;
    }
    for (const auto& item : table.Items()) {
      if (vmacnames::SameItemName(item.name, r.toItem)) continue;
      // Each item other than the to item is offered as relate name, two slashes and item name,
      // e.g. "R//AREA".
      items.push_back(r.name + "//" + item.name);
    }
  }
  // Items from readable tables stay in items even though this throws.
  if (unread) throw *unread;
}

bool RelateManager::CheckRelateItem(const VaskRef&, std::string_view relate, const RelateSet& set,
                                    std::string_view item) const {
  const Relate* r = set.Find(relate);
  if (!r) return false;
  platform::workspace::Table table = ReadRelateTable(*r);
  int index = table.FindItem(item);
  // Gives false when the relate is unknown or the item is missing or not numeric; an unreadable
  // table raises instead.
  return index >= 0 && table.Items()[static_cast<size_t>(index)].IsNumeric();
}

void RelateManager::Apply(const VaskRef& vask, const RelateSet& set) const {
  if (set.Count() == 0) return;
  RequireVask(vask);
  for (const Relate& r : set.Relates()) {
    if (!Sendable(r))
      RaiseRelateError("The relate " + r.name +
                       " cannot be put in force: its definition holds a word the interpreter would misread.");
    // Relates are sent in set order, and the first failure stops the rest; relates already sent
    // are not undone here.
    if (Command(vask, r.CommandLine()) != 0) RaiseRelateError("The relate " + r.name + " could not be put in force.");
  }
}

void RelateManager::WriteScriptLines(const RelateSet& set, std::vector<std::string>& lines) const {
  // Unlike Apply, a relate that fails Sendable is skipped without an error.
  for (const Relate& r : set.Relates())
    if (Sendable(r)) lines.push_back(r.CommandLine());
}

}  // namespace platform::host
