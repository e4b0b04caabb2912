#include "platform/geometry/VmacGeneralization.h"

#include <charconv>
#include <cmath>

#include "platform/geometry/Generalization.h"
#include "platform/interp/VmacEngine.h"
#include "platform/rt/Text.h"
#include "platform/workspace/Workspace.h"

namespace platform::geometry {

using interp::CommandCall;
using interp::VmacEngine;
using interp::VmacError;
using platform::rt::LCase;
using platform::rt::UCase;

namespace {

[[noreturn]] void NotPerformed(const std::string& what) { throw VmacError(what + " is not performed by this interpreter"); }

std::string Unquoted(const std::string& text) {
  if (text.size() >= 2 && (text.front() == '\'' || text.front() == '"') && text.back() == text.front())
    return text.substr(1, text.size() - 2);
  return text;
}

// The argument in lower case; "" when absent or "#".
std::string Option(const CommandCall& call, size_t i) {
  if (i >= call.args.size()) return "";
  std::string v = LCase(Unquoted(call.args[i]));
  return v == "#" ? "" : v;
}

fs::path ExistingCoverage(VmacEngine& engine, const std::string& name) {
  auto where = engine.Locate(Unquoted(name));
  auto path = workspace::Workspace(where.folder).FindCoverage(where.name);
  if (!path) throw VmacError("Coverage " + Unquoted(name) + " does not exist");
  return *path;
}

// The output: an existing coverage of that name (so that an output equal to
// the input is found however it is written), else the new folder.
fs::path OutputCoverage(VmacEngine& engine, const std::string& name) {
  auto where = engine.Locate(Unquoted(name));
  if (auto path = workspace::Workspace(where.folder).FindCoverage(where.name)) return *path;
  return where.folder / where.name;
}

void DissolveCommand(VmacEngine& engine, const CommandCall& call) {
  if (call.args.size() < 3 || call.args.size() > 4)
    throw VmacError("Usage: DISSOLVE <in_cover> <out_cover> <dissolve_item|#ALL> {POLY|LINE|NET|REGION.<subclass>}");
  std::string cls = Option(call, 3);
  FeatureClass featureClass = FeatureClass::Poly;
  if (cls == "line" || cls == "arc") {
    featureClass = FeatureClass::Line;
  } else if (cls == "net" || cls.rfind("region.", 0) == 0) {
    NotPerformed("DISSOLVE of the feature class " + UCase(cls));
  } else if (!cls.empty() && cls != "poly" && cls != "polygon") {
    throw VmacError("Unknown feature class " + call.args[3]);
  }
  std::string item = Unquoted(call.args[2]);
  if (LCase(item) == "#all") item.clear();
  fs::path in = ExistingCoverage(engine, call.args[0]);
  fs::path out = OutputCoverage(engine, call.args[1]);
  if (size_t at = item.find("//"); at != std::string::npos) {
    // "<relate>//<item>": the item of the relate table that a held relate reaches.
    RelatedItem related;
    related.relate = item.substr(0, at);
    related.item = item.substr(at + 2);
    const interp::Relate* relate = engine.FindRelate(related.relate);
    if (!relate) throw VmacError("Relate " + related.relate + " does not exist");
    auto where = engine.Locate(relate->table);
    auto file = workspace::Workspace(where.folder).FindInfoTable(where.name);
    if (!file) throw VmacError("INFO table " + relate->table + " of relate " + relate->name + " does not exist");
    related.fromItem = relate->fromItem;
    related.toItem = relate->toItem;
    related.kind = relate->kind;
    related.table = workspace::InfoTable::Read(*file);
    Dissolve(in, out, related, featureClass);
    return;
  }
  Dissolve(in, out, item, featureClass);
}

void GeneralizeCommand(VmacEngine& engine, const CommandCall& call) {
  if (call.args.size() < 3 || call.args.size() > 5)
    throw VmacError("Usage: GENERALIZE <in_cover> <out_cover> <weed_tolerance> {POINTREMOVE|BENDSIMPLIFY} {NOERRORCHECK|ERRORCHECK}");
  std::string text = Unquoted(call.args[2]);
  double tolerance = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), tolerance);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(tolerance))
    throw VmacError("The weed tolerance " + text + " is not a number");
  if (tolerance < 0) throw VmacError("The weed tolerance must be 0 or more");
  std::string method = Option(call, 3), check = Option(call, 4);
  if (method == "bendsimplify") NotPerformed("GENERALIZE BENDSIMPLIFY");
  if (!method.empty() && method != "pointremove") throw VmacError("Unknown GENERALIZE option " + call.args[3]);
  if (!check.empty() && check != "errorcheck" && check != "noerrorcheck") throw VmacError("Unknown GENERALIZE option " + call.args[4]);
  fs::path in = ExistingCoverage(engine, call.args[0]);
  fs::path out = OutputCoverage(engine, call.args[1]);
  GeneralizeLines(in, out, tolerance);
  if (check != "errorcheck") return;
  const std::vector<std::string> errors = LineErrors(out);
  for (const std::string& e : errors) engine.Warning(e);
  if (errors.empty()) engine.Message("No line errors in " + Unquoted(call.args[1]));
}

}  // namespace

void RegisterGeneralizationCommands(VmacEngine& engine) {
  engine.RegisterCommand("dissolve", DissolveCommand);
  engine.RegisterCommand("generalize", GeneralizeCommand);
}

}  // namespace platform::geometry
