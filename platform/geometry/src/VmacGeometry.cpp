/*
 * Registers the geometry commands with the engine, each as a handler plus, where needed, a refusal
 * function and a note of which operand it writes and whether it makes or changes it. Each handler
 * checks its argument count, refuses options it does not perform, resolves the input coverages or
 * grids, checks the output target, and only then calls the geometry operation. GENERATE is the one
 * interactive command: the output is opened first, a dialogue then gathers arcs from its
 * statements, and the arcs are written at the end. RegisterGeometryCommands also registers the
 * projection, generalization, transform, topology and feature commands and the list of words that
 * are not performed, and the extern "C" entry point calls it.
 */
#include "platform/geometry/VmacGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/geometry/CoverageGeometry.h"
#include "platform/geometry/VmacGeneralization.h"
#include "platform/geometry/FeatureEdits.h"
#include "platform/geometry/VmacProjection.h"
#include "platform/geometry/VmacTransform.h"
#include "platform/geometry/VmacTopology.h"
#include "Layers.h"
#include "VmacCommandKit.h"
#include "platform/rt/Error.h"
#include "platform/workspace/TextFile.h"
#include "platform/workspace/Workspace.h"
#include "platform/workspace/WriteDoor.h"

namespace platform::geometry {

namespace {

// Where a new dataset goes: a workspace, by the workspace's one rule (named
// as the user gave it), with a name by the one rule of names; the
// operations refuse a name that is taken.
fs::path Target(VmacEngine& engine, const std::string& name, vmacnames::NameKind kind = vmacnames::NameKind::Coverage) {
  // Locate splits the unquoted name into a folder and a bare name, and the target path is joined
  // from the two.
  auto where = engine.Locate(Unquote(name));
  fs::path target = where.folder / where.name;
  // Run turns a GeometryError or WorkspaceError into the command's error; the name is passed as
  // the user typed it, unquoted, so messages can show it that way.
  Run([&] { workspace::CheckOutputPlace(target, Unquote(name)); });
  // The bare name is checked by the rule of its kind: Coverage by default, while GRIDCLIP passes
  // Grid.
  CheckNewName(kind, where.name);
  return target;
}

// An empty option gives the fallback, and the polygon and line spellings map to their class; for
// example "arcs" gives Line. Point-like words are reported as not performed under the command's
// name, so "node" for CLIP reads "CLIP of the feature class NODE". A word in none of these lists
// ends in the unknown-class error.
FeatureClass ClassOption(const CommandCall& call, size_t i, FeatureClass fallback, const char* command) {
  std::string v = Option(call, i);
  if (v.empty()) return fallback;
  if (v == "poly" || v == "polygon" || v == "polys" || v == "polygons") return FeatureClass::Poly;
  if (v == "line" || v == "lines" || v == "arc" || v == "arcs") return FeatureClass::Line;
  if (v == "point" || v == "points" || v == "net" || v == "link" || v == "node")
    NotPerformed(UCase(command) + " of the feature class " + UCase(v));
  // The message shows the argument as typed, not the form returned by Option.
  throw VmacError("Unknown feature class " + call.args[i]);
}

void NoFuzzyTolerance(const CommandCall& call, size_t i) {
  if (!Option(call, i).empty()) NotPerformed("A fuzzy tolerance (" + call.args[i] + ")");
}

// The text is unquoted and then parsed; it is refused if it does not parse or if it is not above
// 0. Because the test is written as !(v > 0), zero, negatives and a NaN value all fail it.
double Distance(const std::string& text) {
  std::string t = Unquote(text);
  auto v = ReadFileNumber(t);
  if (!v) throw VmacError("The buffer distance " + t + " is not a number");
  if (!(*v > 0)) throw VmacError("The buffer distance must be above 0");
  return *v;
}

void Overlay(VmacEngine& engine, const CommandCall& call, bool join) {
  // join selects INTERSECT, which takes one more trailing word (JOIN) than CLIP does; both default
  // to the polygon class.
  if (join)
    CheckUsage(call, 3, 6, "INTERSECT <in_cover> <intersect_cover> <out_cover> {POLY|LINE} {fuzzy_tolerance} {JOIN}");
  else
    CheckUsage(call, 3, 5, "CLIP <in_cover> <clip_cover> <out_cover> {POLY|LINE} {fuzzy_tolerance}");
  FeatureClass cls = ClassOption(call, 3, FeatureClass::Poly, join ? "intersect" : "clip");
  NoFuzzyTolerance(call, 4);
  std::string joinOption = Option(call, 5);
  if (!joinOption.empty() && joinOption != "join") NotPerformed("INTERSECT with " + UCase(joinOption));
  // Both inputs must exist before the output target is checked, so a missing input is reported
  // before any problem with the output name.
  fs::path in = ExistingCoverage(engine, Unquote(call.args[0]));
  fs::path with = ExistingCoverage(engine, Unquote(call.args[1]));
  fs::path out = Target(engine, call.args[2]);
  if (join)
    Intersect(in, with, out, cls);
  else
    Clip(in, with, out, cls);
}

void BufferCommand(VmacEngine& engine, const CommandCall& call) {
  // Only the positional form is accepted: the item and table slots must be empty, the distance
  // sits in the fifth word, and the class, ends and side may only name the defaults LINE, ROUND
  // and FULL.
  CheckUsage(call, 5, 9, "BUFFER <in_cover> <out_cover> {buffer_item} {buffer_table} <buffer_distance> {fuzzy_tolerance} {LINE} {ROUND} {FULL}");
  if (!Option(call, 2).empty() || !Option(call, 3).empty()) NotPerformed("BUFFER by an item or a buffer table");
  double distance = Distance(call.args[4]);
  NoFuzzyTolerance(call, 5);
  std::string cls = Option(call, 6), ends = Option(call, 7), side = Option(call, 8);
  if (!cls.empty() && cls != "line") NotPerformed("BUFFER of the feature class " + UCase(cls));
  if (!ends.empty() && ends != "round") NotPerformed("BUFFER with " + UCase(ends) + " ends");
  if (!side.empty() && side != "full") NotPerformed("BUFFER on the " + UCase(side) + " side");
  fs::path in = ExistingCoverage(engine, Unquote(call.args[0]));
  fs::path out = Target(engine, call.args[1]);
  BufferLines(in, out, distance);
}

void UngenerateCommand(VmacEngine& engine, const CommandCall& call) {
  CheckUsage(call, 3, 5, "UNGENERATE LINE <cover> <out_file> {NO_INFO} {FIXED}");
  std::string cls = Option(call, 0);
  // Only the line class is ungenerated; the error quotes the typed word in upper case.
  if (cls != "line" && cls != "lines") NotPerformed("UNGENERATE " + UCase(call.args[0]));
  std::string info = Option(call, 3), format = Option(call, 4);
  if (!info.empty() && info != "no_info") throw VmacError("Unknown UNGENERATE option " + call.args[3]);
  if (!format.empty() && format != "fixed") throw VmacError("Unknown UNGENERATE option " + call.args[4]);
  fs::path cover = ExistingCoverage(engine, Unquote(call.args[1]));
  // The output is a plain text file, so its path comes from NativePath and not from the dataset
  // rules that Target applies.
  fs::path file = engine.NativePath(Unquote(call.args[2]));
  // The file must not exist: nothing is written over.
  Run([&] {
    const auto door = workspace::WriteDoor::TextFile(file, Unquote(call.args[2]), false);
    UngenerateLines(cover, door);
  });
}

// GENERATE's own statements: the arcs are read first and the coverage is
// made at the end, so a failure leaves nothing behind.
class GenerateDialogue : public interp::Dialogue {
 public:
  explicit GenerateDialogue(std::string cover) : cover_(std::move(cover)) {}

  // Returns true to keep reading statements and false on QUIT or Q. The first word, split at a
  // space or tab, is compared in lower case, and the rest is trimmed. For example, "INPUT
  // roads.gen" sets the file and a later "LINES" reads it.
  bool Statement(VmacEngine& engine, std::string_view statement) override {
    std::string text = Trimmed(statement, TrimChars::kSpacesTabsAndLineEnds);
    // A blank statement is skipped and the dialogue goes on.
    if (text.empty()) return true;
    size_t e = text.find_first_of(" \t");
    std::string word = LCase(text.substr(0, e));
    std::string rest =
        e == std::string::npos ? "" : Trimmed(std::string_view(text).substr(e), TrimChars::kSpacesTabsAndLineEnds);
    if (word == "quit" || word == "q") return false;
    if (word == "input") {
      if (rest.empty()) throw VmacError("Usage: INPUT <file>");
      input_ = Unquote(rest);
      return true;
    }
    if (word == "lines" || word == "line") {
      // LINES needs an earlier INPUT, because the file it reads is the one INPUT named.
      if (input_.empty()) throw VmacError("GENERATE: no INPUT file given before LINES");
      fs::path file = engine.NativePath(input_);
      std::string content;
      try {
        content = workspace::ReadTextFile(file);
      } catch (const platform::rt::Error&) {
        const std::string why = workspace::OpeningRuleReason(file);
        throw VmacError("Cannot open " + input_ + (why.empty() ? std::string() : ": " + why));
      }
      auto arcs = ParseGenerateLines(content, input_);
      // Arcs are appended, so several INPUT and LINES pairs add up into one coverage.
      arcs_.insert(arcs_.end(), arcs.begin(), arcs.end());
      return true;
    }
    if (word == "points" || word == "point" || word == "polygons" || word == "polys" || word == "fishnet" || word == "circles" ||
        word == "boxes" || word == "copytics" || word == "tics")
      NotPerformed("GENERATE " + UCase(word));
    // The error repeats the whole statement, not just its first word.
    throw VmacError("Unknown GENERATE statement " + text);
  }

  const std::vector<GeneratedArc>& Arcs() const { return arcs_; }

 private:
  std::string cover_;
  std::string input_;
  std::vector<GeneratedArc> arcs_;
};

void GenerateCommand(VmacEngine& engine, const CommandCall& call) {
  CheckUsage(call, 1, 1, "GENERATE <cover>");
  fs::path out = Target(engine, call.args[0]);
  // Beyond the name checks in Target, an existing child of the parent folder with this name is
  // refused outright.
  if (workspace::FindChild(out.parent_path(), out.filename().string())) throw VmacError(call.args[0] + " already exists");
  // The output is refused, if it is, before the lines are read.
  workspace::WriteDoor door = detail::NewOutput(out);
  GenerateDialogue dialogue(call.args[0]);
  engine.RunDialogue(dialogue);
  // The door opened before the dialogue is moved here, so the coverage is written only once the
  // dialogue has returned.
  detail::WriteGeneratedLines(std::move(door), dialogue.Arcs());
}

// BUILD of points or annotation is not performed.
std::optional<std::string> BuildRefusal(const std::vector<std::string>& options) {
  // Only the first option is judged, unquoted and in lower case. The rfind(...,0) tests are prefix
  // matches, so "anno.streets" is refused as "BUILD ANNO.STREETS", and "annotation" is also caught
  // by the "anno" prefix.
  const std::string cls = options.empty() ? "" : LCase(Unquote(options[0]));
  if (cls == "point" || cls == "points" || cls.rfind("annotation", 0) == 0 || cls.rfind("anno", 0) == 0)
    return NotPerformedText("BUILD " + UCase(cls));
  return std::nullopt;
}

void BuildCommand(VmacEngine& engine, const CommandCall& call) {
  CheckUsage(call, 1, 2, "BUILD <cover> {POLY|LINE|NODE}");
  std::string cls = Option(call, 1);
  // The refusal check runs before the coverage is looked up, so an unperformed class is reported
  // even for a missing coverage.
  CheckPerformed(engine, "build", {cls});
  fs::path cover = ExistingCoverage(engine, Unquote(call.args[0]));
  // An empty class falls to the poly branch, so a plain BUILD builds polygons.
  if (cls == "line" || cls == "lines") {
    BuildLines(cover);
  } else if (cls.empty() || cls == "poly" || cls == "polygon" || cls == "polys") {
    const size_t polygons = BuildPolygons(cover);
    // A poly build that forms nothing is no error, but a person must not
    // take its empty PAT for polygons.
    const std::string name = cover.filename().string();
    // With 0 polygons a warning is given instead of the count; otherwise the message gives the
    // count in singular or plural, such as "1 polygon built in roads".
    if (polygons == 0)
      engine.Warning("No polygon was formed: the arcs of " + name + " close no area");
    else
      engine.Message(std::to_string(polygons) + (polygons == 1 ? " polygon" : " polygons") + " built in " + name);
  } else if (cls == "node" || cls == "nodes") {
    BuildNodes(cover);
  } else {
    // A class that matches no branch is reported with the word as typed.
    throw VmacError("Unknown feature class " + call.args[1]);
  }
}

// A box (GRIDCLIP <in> <out> BOX <xmin> <ymin> <xmax> <ymax>) is not
// performed, whatever follows the word.
std::optional<std::string> GridClipRefusal(const std::vector<std::string>& options) {
  // Any option equal to "box", wherever it appears, triggers the refusal.
  for (const std::string& option : options)
    if (LCase(Unquote(option)) == "box") return NotPerformedText("GRIDCLIP BOX");
  return std::nullopt;
}

void GridClipCommand(VmacEngine& engine, const CommandCall& call) {
  // This check runs before CheckUsage because a BOX line carries more words than the usage allows;
  // "GRIDCLIP a b BOX 0 0 10 10" has seven words and would otherwise fail as a usage error rather
  // than be refused.
  if (call.args.size() >= 3) CheckPerformed(engine, "gridclip", {Option(call, 2)});
  CheckUsage(call, 3, 4, "GRIDCLIP <in_grid> <out_grid> COVER <clip_cover>");
  // The clip cover is the last word: the third word with three arguments, and the fourth (after
  // COVER) with four.
  std::string clip = call.args.back();
  if (call.args.size() == 4) {
    std::string keyword = Option(call, 2);
    if (keyword == "box") NotPerformed("GRIDCLIP BOX");
    if (keyword != "cover") throw VmacError("Usage: GRIDCLIP <in_grid> <out_grid> COVER <clip_cover>");
  } else if (Option(call, 2) == "box") {
    NotPerformed("GRIDCLIP BOX");
  }
  fs::path grid = ExistingGrid(engine, Unquote(call.args[0]));
  fs::path cover = ExistingCoverage(engine, Unquote(clip));
  // The output is named by the grid rule, not the coverage rule.
  fs::path out = Target(engine, call.args[1], vmacnames::NameKind::Grid);
  ClipGrid(grid, cover, out);
}

void GradientCommand(VmacEngine& engine, const CommandCall& call) {
  CheckUsage(call, 2, 3, "ARCGRADIENT <cover> <elevation_grid> {item}");
  fs::path cover = ExistingCoverage(engine, Unquote(call.args[0]));
  fs::path grid = ExistingGrid(engine, Unquote(call.args[1]));
  // Without a third word, the item written is GRADIENT.
  std::string item = call.args.size() == 3 ? Unquote(call.args[2]) : "GRADIENT";
  GradientSummary summary;
  Run([&] { summary = ArcGradients(cover, grid, item); });
  // The report gives the number of arcs set and, separately, how many got the -999 value because
  // the grid had none for them.
  engine.Message(UCase(item) + " set on " + std::to_string(summary.arcs) + " arcs, " + std::to_string(summary.missing) +
                 " without a grid value (-999)");
}

// Geoprocessing commands of the tool library and the workstation that this
// interpreter does not perform.
const char* const kNotPerformed[] = {
    "eliminate",      "union",        "identity",    "erase",         "split",
    "update",      "regionclass",    "regionpoly",     "polyregion",   "regionclean", "regiondissolve", "regionquery",
    "regionselect", "arcroute",      "measureroute",   "projectdefine", "projectcopy",
    "adjust",      "centerline",     "buildingsimplify", "findconflicts", "thiessen"};

}  // namespace

void RegisterGeometryCommands(VmacEngine& engine) {
  // The last argument tells the engine which operand the command writes: here the third word,
  // which it makes as a new coverage.
  engine.RegisterCommand("intersect", [](VmacEngine& e, const CommandCall& c) { Overlay(e, c, true); }, {},
                         WritesOperand(2, Act::Makes, What::Coverage));
  engine.RegisterCommand("clip", [](VmacEngine& e, const CommandCall& c) { Overlay(e, c, false); }, {},
                         WritesOperand(2, Act::Makes, What::Coverage));
  engine.RegisterCommand("buffer", BufferCommand, {}, WritesOperand(1, Act::Makes, What::Coverage));
  engine.RegisterCommand("ungenerate", UngenerateCommand, {}, WritesOperand(2, Act::Makes, What::TextFile));
  engine.RegisterCommand("generate", GenerateCommand, {}, WritesOperand(0, Act::Makes, What::Coverage));
  // BUILD changes its first operand in place and passes BuildRefusal as its refusal function.
  engine.RegisterCommand("build", BuildCommand, BuildRefusal, WritesOperand(0, Act::Changes, What::Coverage));
  engine.RegisterCommand("gridclip", GridClipCommand, GridClipRefusal, WritesOperand(1, Act::Makes, What::Grid));
  engine.RegisterCommand("arcgradient", GradientCommand, {}, WritesOperand(0, Act::Changes, What::Coverage));
  RegisterProjectionCommands(engine);
  RegisterGeneralizationCommands(engine);
  RegisterTransformCommands(engine);
  RegisterTopologyCommands(engine);
  RegisterFeatureCommands(engine);
  // Each word in the list is registered so that using it reports it as not performed.
  for (const char* word : kNotPerformed) RegisterNotPerformed(engine, word);
}

}  // namespace platform::geometry

// Entry point the engine looks for when it loads its extension libraries.
extern "C" __attribute__((visibility("default"))) void VarnellVmacExtension(platform::interp::VmacEngine* engine) {
  // Forwards the engine the loader passes to the registration of every geometry command.
  platform::geometry::RegisterGeometryCommands(*engine);
}
