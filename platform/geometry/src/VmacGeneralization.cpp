/*
 * Runs the Vmac DISSOLVE and GENERALIZE commands. Each command checks its arguments, refuses the
 * options it does not perform, and resolves the input and output coverages. It then hands the work
 * to Dissolve or GeneralizeLines. OutputCoverage is shared through the command kit and lets an
 * output name an existing coverage, including the input itself. A DISSOLVE item may be reached
 * through a relate held by the engine.
 */
#include "platform/geometry/VmacGeneralization.h"

#include <cmath>

#include "platform/geometry/Generalization.h"
#include "VmacCommandKit.h"
#include "platform/workspace/Workspace.h"

namespace platform::geometry {

fs::path OutputCoverage(VmacEngine& engine, const std::string& name) {
  // The name is unquoted before it is located, so a quoted output finds the same coverage as an
  // unquoted one.
  auto where = engine.Locate(Unquote(name));
  if (auto path = workspace::Workspace(where.folder).FindCoverage(where.name)) return *path;
  CheckNewName(vmacnames::NameKind::Coverage, where.name);
  return where.folder / where.name;
}

namespace {

// DISSOLVE of nets (polygons and lines together) and of region subclasses is
// not performed.
std::optional<std::string> DissolveRefusal(const std::vector<std::string>& options) {
  // Only the first option is looked at, lowercased; "REGION.lakes" starts with "region" and is
  // refused as REGION.LAKES.
  const std::string cls = options.empty() ? "" : LCase(Unquote(options[0]));
  if (cls == "net" || cls.rfind("region", 0) == 0) return NotPerformedText("DISSOLVE of the feature class " + UCase(cls));
  return std::nullopt;
}

// GENERALIZE by bend simplification is not performed.
std::optional<std::string> GeneralizeRefusal(const std::vector<std::string>& options) {
  // Any option equal to bendsimplify, in any case or quoting, is refused.
  for (const std::string& option : options)
    if (LCase(Unquote(option)) == "bendsimplify") return NotPerformedText("GENERALIZE BENDSIMPLIFY");
  return std::nullopt;
}

void DissolveCommand(VmacEngine& engine, const CommandCall& call) {
  // DISSOLVE takes three or four arguments.
  if (call.args.size() < 3 || call.args.size() > 4)
    throw VmacError("Usage: DISSOLVE <in_cover> <out_cover> <dissolve_item|#ALL> {POLY|LINE|NET|REGION.<subclass>}");
  std::string cls = Option(call, 3);
  CheckPerformed(engine, "dissolve", {cls});
  FeatureClass featureClass = FeatureClass::Poly;
  // LINE or ARC selects lines, while an empty class, POLY or POLYGON keeps polygons; any other
  // word is an error.
  if (cls == "line" || cls == "arc") {
    featureClass = FeatureClass::Line;
  } else if (!cls.empty() && cls != "poly" && cls != "polygon") {
    throw VmacError("Unknown feature class " + call.args[3]);
  }
  std::string item = Unquote(call.args[2]);
  // #ALL, in any case, becomes an empty item.
  if (LCase(item) == "#all") item.clear();
  fs::path in = ExistingCoverage(engine, Unquote(call.args[0]));
  fs::path out = OutputCoverage(engine, call.args[1]);
  // The item is split at the first "//", so "landuse//CLASS" names relate "landuse" and its item
  // "CLASS".
  if (size_t at = item.find("//"); at != std::string::npos) {
    // "<relate>//<item>": the item of the relate table that a held relate reaches.
    RelatedItem related;
    related.relate = item.substr(0, at);
    related.item = item.substr(at + 2);
    const interp::Relate* relate = engine.FindRelate(related.relate);
    // The relate must be held by the engine; its items, kind and table are copied into the
    // request.
    if (!relate) throw VmacError("Relate " + related.relate + " does not exist");
    related.fromItem = relate->fromItem;
    related.toItem = relate->toItem;
    related.kind = relate->kind;
    related.table = engine.ReadRelateTable(relate->name, relate->table);
    Dissolve(in, out, related, featureClass);
    return;
  }
  Dissolve(in, out, item, featureClass);
}

void GeneralizeCommand(VmacEngine& engine, const CommandCall& call) {
  // GENERALIZE takes three to five arguments.
  if (call.args.size() < 3 || call.args.size() > 5)
    throw VmacError("Usage: GENERALIZE <in_cover> <out_cover> <weed_tolerance> {POINTREMOVE|BENDSIMPLIFY} {NOERRORCHECK|ERRORCHECK}");
  std::string text = Unquote(call.args[2]);
  auto weed = ReadFileNumber(text);
  if (!weed) throw VmacError("The weed tolerance " + text + " is not a number");
  double tolerance = *weed;
  // A tolerance of 0 is accepted; it must parse as a number and must not be negative.
  if (tolerance < 0) throw VmacError("The weed tolerance must be 0 or more");
  std::string method = Option(call, 3), check = Option(call, 4);
  CheckPerformed(engine, "generalize", {method});
  // The method may be empty or POINTREMOVE, and the check option may be empty, ERRORCHECK or
  // NOERRORCHECK.
  if (!method.empty() && method != "pointremove") throw VmacError("Unknown GENERALIZE option " + call.args[3]);
  if (!check.empty() && check != "errorcheck" && check != "noerrorcheck") throw VmacError("Unknown GENERALIZE option " + call.args[4]);
  fs::path in = ExistingCoverage(engine, Unquote(call.args[0]));
  fs::path out = OutputCoverage(engine, call.args[1]);
  // The output may be the input itself, and each message GeneralizeLines returns is shown as a
  // warning.
  for (const std::string& stale : GeneralizeLines(in, out, tolerance)) engine.Warning(stale);
  // Line errors are looked for only with ERRORCHECK; an absent check option skips them like
  // NOERRORCHECK.
  if (check != "errorcheck") return;
  const std::vector<std::string> errors = LineErrors(out);
  for (const std::string& e : errors) engine.Warning(e);
  // The success message is given only when no line error was found.
  if (errors.empty()) engine.Message("No line errors in " + Unquote(call.args[1]));
}

}  // namespace

void RegisterGeneralizationCommands(VmacEngine& engine) {
  engine.RegisterCommand("dissolve", DissolveCommand, DissolveRefusal, WritesOperand(1, Act::Makes, What::Coverage));
  // DISSOLVE makes its second operand, while GENERALIZE either makes its second operand or changes
  // its first in place.
  engine.RegisterCommand("generalize", GeneralizeCommand, GeneralizeRefusal, MakesOrChangesInPlace(0, 1, What::Coverage));
}

}  // namespace platform::geometry
