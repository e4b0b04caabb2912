#include "platform/tables/Commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>

#include "CommandsInternal.h"
#include "Operations.h"
#include "Session.h"
#include "platform/tables/Expression.h"
#include "platform/workspace/DatasetUpdate.h"
#include "platform/workspace/WriteDoor.h"
#include "vmacnames/VmacNames.h"

namespace platform::tables {

const std::vector<std::string>& TableCommandWords() {
  static const std::vector<std::string> words{
      "tables",   "info",      "listoutput", "kill",       "killinfo", "copy",      "copyinfo",   "additem",
      "dropitem", "joinitem",  "pullitems",  "statistics", "list",     "reselect",  "precision",  "getzfactor"};
  return words;
}

const std::vector<std::string>& TableStatementWords() {
  static const std::vector<std::string> words{
      "q",    "quit",     "stop",  "exit",  "sel",     "select",   "resel", "reselect", "asel",  "aselect", "nsel",
      "nselect", "calc",  "additem", "dropitem", "define", "redefine", "list", "items", "unload", "add",  "purge",
      "statistics", "stat", "kill", "killinfo", "copy", "listoutput", "show", "merge"};
  return words;
}

namespace {

bool IsAnswer(const std::string& text) {
  std::string a = LCase(Trimmed(text, TrimChars::kWhitespace));
  return a == "y" || a == "yes" || a == "n" || a == "no";
}

// Takes up to `count` y/n answers that follow (empty statements between them
// are passed over); anything else is put back.
void TakeAnswers(StatementSource& input, int count) {
  for (int i = 0; i < count;) {
    auto next = input.Next();
    if (!next) return;
    if (Trimmed(*next, TrimChars::kWhitespace).empty()) continue;
    if (!IsAnswer(*next)) {
      input.Unread(*next);
      return;
    }
    ++i;
  }
}

std::string KeyOf(Host& host, std::string_view name) {
  Location location = Locate(host, name);
  auto file = location.Space().FindInfoTable(location.name);
  return file ? file->lexically_normal().string() : std::string();
}

// in and out of the two-table commands: the same table is changed in place; a
// new out is made; an existing other out is refused.
void Store2(Host& host, Store& store, const std::string& in, const std::string& out, Table result) {
  std::string inKey = KeyOf(host, in);
  std::string outKey = KeyOf(host, out);
  if (!outKey.empty() && outKey == inKey) {
    // The table as it was read for the result, not read anew: had another
    // program changed the file since, the write-back is refused.
    Table& table = store.Load(in, Store::Reread::No);
    table = std::move(result);
    store.MarkChanged(table);
    return;
  }
  if (!outKey.empty()) throw TableCommandError("Table " + out + " already exists");
  store.Create(out, [&] { return std::move(result); });
}

// The output of a two-table command judged before its input is read, as the
// geometry commands open their output's door first: the input itself
// (changed in place), else a new table the rules let be made there; another
// existing table is refused.
void CheckOutput(Host& host, Store& store, const std::string& in, const std::string& out) {
  const std::string outKey = KeyOf(host, out);
  if (outKey.empty()) return store.CheckCreate(out);
  store.CheckNotStructural(out, "change");
  if (outKey != KeyOf(host, in)) throw TableCommandError("Table " + out + " already exists");
}

void AddItemCommand(Host& host, Store& store, const std::vector<std::string>& args) {
  const auto form = AddItemForm(args);
  if (!form)
    throw TableCommandError("Usage: additem <in> <out> <item> <width> <output width> <type> [<decimals>] [<after item>]");
  const std::string in = args[form->in], out = args[form->out];
  const size_t first = form->item;
  size_t used = 0;
  ws::Item item = ParseItemDefinition(args, first, &used);
  CheckOutput(host, store, in, out);
  Table table = store.Load(in);
  int position = -1;
  if (args.size() > first + used) {
    const std::string& after = args[first + used];
    if (LCase(after) == "$recno") {
      position = 0;
    } else {
      int index = table.FindItem(after);
      if (index < 0) throw TableCommandError("Item " + after + " not found in " + in);
      position = index + 1;
    }
    if (args.size() > first + used + 1) throw TableCommandError("Too many words for additem: " + args.back());
  }
  table.AddItem(item, position);
  Store2(host, store, in, out, std::move(table));
}

// Item names as typed on a command line: one pair of quotes around a name
// is no part of it ('AREA', as [quote] gives it).
std::vector<std::string> ItemNames(std::vector<std::string>::const_iterator from,
                                   std::vector<std::string>::const_iterator to) {
  std::vector<std::string> names;
  for (; from != to; ++from) names.push_back(Unquote(*from));
  return names;
}

void DropItemCommand(Host& host, Store& store, const std::vector<std::string>& args) {
  if (args.size() < 3) throw TableCommandError("Usage: dropitem <in> <out> <item> ...");
  CheckOutput(host, store, args[0], args[1]);
  const std::vector<std::string> names = ItemNames(args.begin() + 2, args.end());
  for (const std::string& name : names)
    if (auto why = vmacnames::DropItemProblem(args[0], name)) throw TableCommandError(*why);
  Table table = store.Load(args[0]);
  for (const std::string& missing : table.DropItems(names))
    host.Emit(1, "Item " + missing + " not found in " + args[0]);
  Store2(host, store, args[0], args[1], std::move(table));
}

std::vector<std::string> ReadItemNames(StatementSource& input) {
  std::vector<std::string> names;
  while (auto next = input.Next()) {
    auto words = SplitAtWhitespace(*next);
    if (words.empty() || LCase(words[0]) == "end") break;
    for (const std::string& word : words) names.push_back(Unquote(word));
  }
  return names;
}

// Meters per unit of a units name, or of a number of meters.
std::optional<double> MetersPerUnit(const std::string& name) {
  static const std::pair<const char*, double> units[] = {
      {"meters", 1},         {"meter", 1},          {"feet", 0.3048},   {"foot", 0.3048},
      {"kilometers", 1000},  {"kilometer", 1000},   {"miles", 1609.344}, {"mile", 1609.344},
      {"inches", 0.0254},    {"inch", 0.0254},      {"centimeters", 0.01}, {"millimeters", 0.001},
      {"yards", 0.9144},     {"yard", 0.9144}};
  std::string n = LCase(name);
  for (const auto& [word, meters] : units)
    if (n == word) return meters;
  auto v = rt::ReadFileNumber(name, rt::Blank::kZero);
  if (IsNumberText(name) && v && *v > 0) return *v;
  return std::nullopt;
}

std::string General(double v) { return rt::PlainDecimal(v, 15); }

// A new coverage is made in a staging folder beside its target and moved into
// place only when whole (its WriteDoor), as the geoprocessing commands make
// theirs: a command that fails half way leaves no coverage behind. Its name
// follows the one rule of names.
ws::WriteDoor NewCoverage(const fs::path& target, std::string_view shown) {
  try {
    return ws::WriteDoor::NewDataset(target, ws::DatasetKind::Coverage, shown);
  } catch (const ws::WorkspaceError& e) {
    throw TableCommandError(e.what());
  }
}

void Publish(ws::WriteDoor& door) {
  try {
    door.Publish();
  } catch (const ws::WorkspaceError& e) {
    throw TableCommandError(e.what());
  }
}

// Copies a coverage's folder into the new coverage's staging folder; the
// internal-number and identifier items of its tables ("<cover>#",
// "<cover>-id") take the new name. Messages name the two coverages as the
// command did (`shownFrom`, `shownTo`).
void CopyCoverage(const fs::path& from, const ws::WriteDoor& to, std::string_view shownFrom, std::string_view shownTo) {
  std::error_code ec;
  const std::string fail = "Coverage " + std::string(shownFrom) + " cannot be copied to " + std::string(shownTo) + ": ";
  if (fs::exists(to.Target(), ec)) throw TableCommandError("Coverage " + std::string(shownTo) + " already exists");
  try {
    ws::CopyDatasetFiles(from, to, shownFrom);
  } catch (const ws::WorkspaceError& e) {
    std::string why = e.what();
    const std::string named = "Cannot copy " + std::string(shownFrom) + ": ";
    if (why.rfind(named, 0) == 0) why = why.substr(named.size());
    throw TableCommandError(fail + WhyNotWritten(to.Target(), shownTo, why));
  }
  ws::Coverage copy(to.Folder());
  std::string oldName = from.filename().string();
  std::string newName = to.Target().filename().string();
  for (const auto& ext : copy.TableExtensions()) {
    // A table that cannot be read or written is named as the user knows it,
    // never by the staging folder's file.
    try {
      ws::Table table = copy.ReadTable(ext);
      bool changed = false;
      for (size_t i = 0; i < table.Items().size(); ++i) {
        const std::string& name = table.Items()[i].name;
        if (vmacnames::SameItemName(name, oldName + "#")) {
          table.RenameItem(i, UCase(newName) + "#");
          changed = true;
        } else if (vmacnames::SameItemName(name, oldName + "-id")) {
          table.RenameItem(i, UCase(newName) + "-ID");
          changed = true;
        }
      }
      if (changed) copy.WriteTable(to, ext, table);
    } catch (const ws::WorkspaceError& e) {
      std::string why = e.what();
      const fs::path file = copy.TablePath(ext).value_or(to.Folder() / (ext + ".tdf"));
      for (const std::string& machine : {file.string(), ws::ShownPath(file)})
        if (size_t at = why.find(machine); at != std::string::npos) why.replace(at, machine.size(), "table " + std::string(shownFrom) + "." + ext);
      throw TableCommandError(fail + why);
    }
  }
}

std::optional<fs::path> FindCoverage(Host& host, const std::string& name) {
  Location location = Locate(host, name);
  return location.Space().FindCoverage(location.name);
}

fs::path NewCoveragePath(Host& host, const std::string& name) {
  Location location = Locate(host, name);
  try {
    ws::CheckOutputPlace(location.folder / location.name, name);
  } catch (const ws::WorkspaceError& e) {
    throw TableCommandError(e.what());
  }
  // Its name is judged before what is there, in the door's order
  // (WriteDoor.h): a name the rule refuses is refused as such.
  if (auto why = vmacnames::NewNameProblem(vmacnames::NameKind::Coverage, location.name)) throw TableCommandError(*why);
  if (location.Space().FindCoverage(location.name) || ws::FindChild(location.folder, location.name))
    throw TableCommandError("Coverage " + name + " already exists");
  return location.folder / location.name;
}

// The internal number of each record of a feature table: its "<cover>#" item,
// else its position from 1.
std::vector<int> FeatureNumbers(const Table& table, const std::string& cover) {
  int index = table.FindItem(cover + "#");
  std::vector<int> out(table.Rows());
  for (size_t r = 0; r < table.Rows(); ++r)
    out[r] = index >= 0 && table.At(static_cast<size_t>(index)).IsNumeric()
                 ? static_cast<int>(table.At(static_cast<size_t>(index)).numbers[r])
                 : static_cast<int>(r + 1);
  return out;
}

// A coverage's table as the table manager reads it: a text kept in place of
// a number is refused (CheckNumbers), as the manager's own reader refuses it.
Table ManagersTable(const ws::Coverage& coverage, std::string_view extension) {
  Table table = coverage.ReadTable(extension);
  ws::CheckNumbers(table);
  return table;
}

// The arc table of a coverage made from `source` once its arcs are `arcs`:
// the records of the arcs that are gone go, and the nodes and polygons on
// either side of each arc left are those of its geometry. `copied` is the
// source's arc table as copied, record for record.
ws::Table ArcTableOfArcs(const ws::Coverage& source, ws::Table copied, const std::vector<ws::Arc>& arcs) {
  std::vector<int> numbers = FeatureNumbers(ManagersTable(source, "aat"), source.Name());
  std::map<int, const ws::Arc*> byNumber;
  for (const ws::Arc& a : arcs) byNumber[a.id] = &a;
  const int fnode = copied.FindItem("FNODE#"), tnode = copied.FindItem("TNODE#");
  const int lpoly = copied.FindItem("LPOLY#"), rpoly = copied.FindItem("RPOLY#");
  ws::Table table(copied.Items());
  for (size_t r = 0; r < copied.Rows() && r < numbers.size(); ++r) {
    auto arc = byNumber.find(numbers[r]);
    if (arc == byNumber.end()) continue;
    table.AddRecord(copied.Record(r));
    const size_t at = table.Rows() - 1;
    const std::pair<int, int> sides[] = {{fnode, arc->second->fromNode},
                                         {tnode, arc->second->toNode},
                                         {lpoly, arc->second->leftPolygon},
                                         {rpoly, arc->second->rightPolygon}};
    for (const auto& [item, value] : sides)
      if (item >= 0) table.SetNumber(at, static_cast<size_t>(item), value);
  }
  return table;
}

// What hangs on the arcs of a coverage made from `source` once its arcs
// are `arcs`: its node table keeps the records of the nodes the arcs end
// at, each route system's sections the records on the arcs left (a route
// keeps its record). The tables are the source's as copied, record for record.
void KeepWhatHangsOnArcs(const ws::Coverage& source, const ws::Coverage& out, const ws::WriteDoor& staged,
                         const std::vector<ws::Arc>& arcs) {
  std::set<int> nodes, kept;
  for (const ws::Arc& a : arcs) {
    nodes.insert(a.fromNode), nodes.insert(a.toNode);
    kept.insert(a.id);
  }
  if (out.HasTable("nat")) {
    const std::vector<int> numbers = FeatureNumbers(ManagersTable(source, "nat"), source.Name());
    ws::Table nat = out.ReadTable("nat");
    std::vector<uint32_t> rows;
    for (size_t r = 0; r < nat.Rows() && r < numbers.size(); ++r)
      if (nodes.count(numbers[r])) rows.push_back(static_cast<uint32_t>(r));
    nat.KeepRows(rows);
    out.WriteTable(staged, "nat", nat);
  }
  for (const std::string& system : out.Subclasses("sec")) {
    ws::Table sections = ManagersTable(out, "sec" + system);
    const int arc = sections.FindItem("ARCLINK#");
    if (arc < 0) continue;
    std::vector<uint32_t> rows;
    for (size_t r = 0; r < sections.Rows(); ++r)
      if (kept.count(static_cast<int>(std::lround(sections.Number(r, static_cast<size_t>(arc)).value_or(0)))))
        rows.push_back(static_cast<uint32_t>(r));
    sections.KeepRows(rows);
    out.WriteTable(staged, "sec" + system, sections);
  }
}

void ReselectCoverage(Host& host, StatementSource& input, const std::vector<std::string>& args) {
  if (args.size() < 2 || args.size() > 3) throw TableCommandError("Usage: reselect <in coverage> <out coverage> [poly|line|point]");
  // The expressions come first, so that a failure does not leave them behind.
  std::vector<std::string> statements;
  while (auto next = input.Next()) {
    if (Trimmed(*next, TrimChars::kWhitespace).empty()) break;
    statements.push_back(Trimmed(*next, TrimChars::kWhitespace));
  }
  TakeAnswers(input, 2);
  auto source = FindCoverage(host, args[0]);
  if (!source) throw TableCommandError("Coverage " + args[0] + " does not exist");
  ws::Coverage in(*source);
  std::string kind = args.size() == 3 ? LCase(args[2]) : (in.HasPolygons() || in.HasTable("pat") ? "poly" : "line");
  std::string ext = kind == "line" ? "aat" : kind == "poly" || kind == "point" ? "pat" : "";
  if (ext.empty()) throw TableCommandError("Unknown feature class " + args[2]);
  if (!in.HasTable(ext)) throw TableCommandError("Coverage " + args[0] + " has no " + ext + " table");
  Table table = ManagersTable(in, ext);
  std::vector<uint32_t> selected = AllRows(table);
  for (const auto& statement : statements) {
    auto words = SplitAtWhitespace(statement);
    std::string w = LCase(words[0]);
    std::string expression = statement;
    if (w == "reselect" || w == "resel" || w == "aselect" || w == "asel")
      expression = Trimmed(statement.substr(words[0].size()), TrimChars::kWhitespace);
    if (w == "nselect" || w == "nsel") {
      std::vector<uint32_t> inverse;
      size_t k = 0;
      for (uint32_t r = 0; r < table.Rows(); ++r) {
        if (k < selected.size() && selected[k] == r) ++k;
        else inverse.push_back(r);
      }
      selected = std::move(inverse);
      continue;
    }
    Expression e = Expression::Parse(expression, table);
    if (e.GetKind() != Expression::Kind::Logical) throw ExpressionError("Bad expression \"" + expression + "\": not a comparison");
    std::vector<uint32_t> next;
    if (w == "aselect" || w == "asel") {
      size_t k = 0;
      for (uint32_t r = 0; r < table.Rows(); ++r) {
        bool was = k < selected.size() && selected[k] == r;
        if (was) ++k;
        if (was || e.Test(r)) next.push_back(r);
      }
    } else {
      for (uint32_t r : selected)
        if (e.Test(r)) next.push_back(r);
    }
    selected = std::move(next);
  }
  fs::path target = NewCoveragePath(host, args[1]);
  std::vector<int> numbers = FeatureNumbers(table, in.Name());
  std::set<int> kept;
  for (uint32_t r : selected) kept.insert(numbers[r]);
  ws::WriteDoor staged = NewCoverage(target, args[1]);
  CopyCoverage(*source, staged, args[0], args[1]);
  // The staging folder's copies are read: a fault in one is named at the
  // input's file.
  try {
    ws::Coverage out(staged.Folder());
    Table copied = ManagersTable(out, ext);
    copied.KeepRows(selected);
    out.WriteTable(staged, ext, copied);
    if (kind == "line") {
      auto arcs = out.ReadArcs();
      std::erase_if(arcs, [&](const ws::Arc& a) { return !kept.count(a.id); });
      out.WriteArcs(staged, arcs);
      KeepWhatHangsOnArcs(in, out, staged, arcs);
    } else if (kind == "point") {
      auto labels = out.ReadLabels();
      std::erase_if(labels, [&](const ws::Label& l) { return !kept.count(l.id); });
      out.WriteLabels(staged, labels);
    } else {
      // Polygons: the kept polygons with their labels, and the arcs that bound
      // them; a side whose polygon went becomes the outside, which the workspace
      // format numbers 0 (polygon 1 is a polygon like any other).
      auto polygons = out.ReadPolygons();
      std::erase_if(polygons, [&](const ws::Polygon& p) { return !kept.count(p.id); });
      out.WritePolygons(staged, polygons);
      if (out.HasLabels()) {
        auto labels = out.ReadLabels();
        std::erase_if(labels, [&](const ws::Label& l) { return !kept.count(l.id); });
        out.WriteLabels(staged, labels);
      }
      if (out.HasArcs()) {
        auto arcs = out.ReadArcs();
        std::erase_if(arcs, [&](const ws::Arc& a) { return !kept.count(a.leftPolygon) && !kept.count(a.rightPolygon); });
        for (auto& a : arcs) {
          if (!kept.count(a.leftPolygon)) a.leftPolygon = 0;
          if (!kept.count(a.rightPolygon)) a.rightPolygon = 0;
        }
        out.WriteArcs(staged, arcs);
        if (out.HasTable("aat")) out.WriteTable(staged, "aat", ArcTableOfArcs(in, out.ReadTable("aat"), arcs));
        KeepWhatHangsOnArcs(in, out, staged, arcs);
      }
    }
    // The output's extent is that of the features it keeps, not the input's.
    out.WriteExtent(staged, out.FeatureExtent().value_or(ws::Extent{}));
  } catch (const ws::WorkspaceError& e) {
    throw TableCommandError(ws::NamedAtCopied(e.what(), staged.Folder(), *source));
  }
  Publish(staged);
  host.Emit(0, std::to_string(selected.size()) + " of " + std::to_string(table.Rows()) + " features selected");
}

}  // namespace

std::optional<AddItemWords> AddItemForm(const std::vector<std::string>& args) {
  const std::optional<size_t> start = ItemDefinitionStart(args, 1, 2);
  if (!start) return std::nullopt;
  return *start == 2 ? AddItemWords{0, 1, 2} : AddItemWords{0, 0, 1};
}

void RunCommandWords(Host& host, TablesState& state, Store& store, StatementSource& input, const std::string& word,
                     const std::vector<std::string>& args, const ManagerRunner& runManager) {
  if (word == "tables") {
    runManager(ManagerMode::Tables);
  } else if (word == "info") {
    runManager(ManagerMode::Info);
  } else if (word == "listoutput") {
    if (args.empty()) throw TableCommandError("Usage: listoutput <file> [init] | screen");
    if (LCase(args[0]) == "screen") {
      state.listFile.reset();
      return;
    }
    if (LCase(args[0]) == "note") {
      std::string text;
      for (size_t i = 1; i < args.size(); ++i) text += (i > 1 ? " " : "") + args[i];
      Output(host, state, text);
      return;
    }
    SetListFile(host, state, args[0], args.size() > 1 && LCase(args[1]) == "init");
    // Queued listing statements ("listoutput note ...", "items ...") run now.
    runManager(ManagerMode::Tables);
  } else if (word == "kill") {
    if (args.empty() || args.size() > 2) throw TableCommandError("Usage: kill <coverage|grid|tin|stack|image> [all]");
    if (args.size() == 2 && LCase(args[1]) != "all") throw TableCommandError("Unknown kill option " + args[1]);
    // A dataset of every kind [exists] knows by that name: a coverage, a
    // grid, a TIN, a stack or an image (a file); nothing else (no INFO
    // table, no plain folder or file).
    Location location = Locate(host, args[0]);
    ws::Workspace space = location.Space();
    std::optional<fs::path> folder = space.FindCoverage(location.name);
    if (!folder) folder = space.FindGrid(location.name);
    if (!folder) folder = space.FindTin(location.name);
    if (!folder) folder = space.FindStack(location.name);
    if (!folder)
      if (auto file = ws::FindChild(location.folder, location.name); file && ws::ImageInfo::IsImage(*file)) folder = file;
    if (!folder) throw TableCommandError("Coverage, grid, TIN, stack or image " + args[0] + " does not exist");
    try {
      ws::DeleteDataset(ws::WriteDoor::Delete(*folder, args[0]));
    } catch (const ws::WorkspaceError& e) {
      throw TableCommandError(e.what());
    }
  } else if (word == "killinfo") {
    if (args.size() != 1) throw TableCommandError("Usage: killinfo <table>");
    if (!store.Delete(args[0])) throw TableCommandError("Table " + args[0] + " does not exist");
  } else if (word == "copy") {
    if (args.size() != 2) throw TableCommandError("Usage: copy <coverage> <new coverage>");
    auto source = FindCoverage(host, args[0]);
    if (!source) throw TableCommandError("Coverage " + args[0] + " does not exist");
    ws::WriteDoor copy = NewCoverage(NewCoveragePath(host, args[1]), args[1]);
    CopyCoverage(*source, copy, args[0], args[1]);
    Publish(copy);
  } else if (word == "copyinfo") {
    if (args.size() != 2) throw TableCommandError("Usage: copyinfo <table> <new table>");
    store.Create(args[1], [&] { return store.Load(args[0]); });
  } else if (word == "additem") {
    AddItemCommand(host, store, args);
  } else if (word == "dropitem") {
    DropItemCommand(host, store, args);
  } else if (word == "joinitem") {
    if (args.size() < 4 || args.size() > 6)
      throw TableCommandError("Usage: joinitem <in> <join> <out> <relate item> [<start item>] [linear|ordered|link]");
    std::string start = args.size() > 4 ? Unquote(args[4]) : "";
    std::string method = args.size() > 5 ? args[5] : "";
    if (args.size() == 5 && (LCase(start) == "linear" || LCase(start) == "ordered" || LCase(start) == "link")) {
      method = start;
      start.clear();
    }
    CheckOutput(host, store, args[0], args[2]);
    const Table& in = store.Load(args[0]);
    const Table& join = store.Load(args[1]);
    Table result = JoinItems(in, join, Unquote(args[3]), start, method);
    Store2(host, store, args[0], args[2], std::move(result));
  } else if (word == "pullitems") {
    if (args.size() < 2) throw TableCommandError("Usage: pullitems <in> <out> [<item> ...]");
    std::vector<std::string> names = ItemNames(args.begin() + 2, args.end());
    if (names.empty()) names = ReadItemNames(input);
    if (store.Exists(args[1])) throw TableCommandError("Table " + args[1] + " already exists");
    store.Create(args[1], [&] { return PullItems(store.Load(args[0]), names); });
  } else if (word == "statistics") {
    auto statistics = ReadStatistics(input);
    TakeAnswers(input, 2);
    if (args.size() < 2 || args.size() > 3) throw TableCommandError("Usage: statistics <in> <out> [<case item>]");
    if (store.Exists(args[1])) throw TableCommandError("Table " + args[1] + " already exists");
    store.Create(args[1], [&] {
      const Table& in = store.Load(args[0]);
      return MakeStatistics(in, AllRows(in), args.size() == 3 ? args[2] : "", statistics);
    });
  } else if (word == "list") {
    if (args.empty()) throw TableCommandError("Usage: list <table> [<item> ...]");
    const Table& table = store.Load(args[0]);
    ListRecords(host, state, table, AllRows(table), ItemIndexes(table, std::vector<std::string>(args.begin() + 1, args.end())));
  } else if (word == "reselect") {
    ReselectCoverage(host, input, args);
  } else if (word == "precision") {
    if (args.empty()) {
      host.Emit(0, "Precision " + state.precisionNew + " " + state.precisionDerived);
      return;
    }
    std::string fresh = UCase(args[0]);
    std::string derived = args.size() > 1 ? UCase(args[1]) : state.precisionDerived;
    if ((fresh != "SINGLE" && fresh != "DOUBLE") ||
        (derived != "HIGHEST" && derived != "LOWEST" && derived != "SINGLE" && derived != "DOUBLE") || args.size() > 2)
      throw TableCommandError("Usage: precision <single|double> [highest|lowest|single|double]");
    state.precisionNew = fresh;
    state.precisionDerived = derived;
  } else if (word == "getzfactor") {
    if (args.size() != 2) throw TableCommandError("Usage: getzfactor <z units> <xy units>");
    auto z = MetersPerUnit(args[0]), xy = MetersPerUnit(args[1]);
    if (!z) throw TableCommandError("Unknown units " + args[0]);
    if (!xy) throw TableCommandError("Unknown units " + args[1]);
    host.Emit(0, "Multiply z values by z_factor of " + General(*z / *xy));
  } else {
    throw TableCommandError("Unknown command " + word);
  }
}

}  // namespace platform::tables
