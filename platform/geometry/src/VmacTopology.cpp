/*
 * Registers five topology commands with the engine: CLEAN, RENODE, IDEDIT, CREATELABELS and
 * CENTROIDLABELS. Each handler checks its usage, parses its optional words (a feature class,
 * tolerances, elevation items, an ID base or a label position), resolves the existing coverage and
 * calls its operation. Where the operation returns a count or summary, it is reported as a message
 * built with Counted. CLEAN writes to a new coverage when one is named and otherwise in place,
 * matching its registration.
 */
#include "platform/geometry/VmacTopology.h"

#include <cmath>

#include "platform/geometry/CoverageGeometry.h"
#include "VmacCommandKit.h"
#include "platform/workspace/Workspace.h"

namespace platform::geometry {

namespace {

// A count and what it counts, one or many: "1 arc", "2 arcs".
std::string Counted(std::size_t n, const std::string& one, const std::string& many) {
  // 1 takes the singular and every other count the plural, including zero: Counted(0, "arc",
  // "arcs") gives "0 arcs".
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A tolerance given on the line, or none for "#" and a missing one.
std::optional<double> Tolerance(const CommandCall& call, size_t i, const char* what) {
  // Zero is accepted, while a word that does not parse or is below 0 is an error naming the kind
  // of tolerance; for example "-1" gives "The dangle length must not be below 0".
  std::string t = Argument(call, i);
  if (t.empty()) return std::nullopt;
  auto v = ReadFileNumber(t);
  if (!v) throw VmacError(std::string("The ") + what + " " + t + " is not a number");
  if (*v < 0) throw VmacError(std::string("The ") + what + " must not be below 0");
  return v;
}

void CleanCommand(VmacEngine& engine, const CommandCall& call) {
  CheckUsage(call, 1, 5, "CLEAN <in_cover> {out_cover} {dangle_length} {fuzzy_tolerance} {POLY|LINE}");
  // The class is the fifth word; anything other than a line or poly spelling is an error, and an
  // empty word keeps Poly.
  std::string cls = LCase(Argument(call, 4));
  FeatureClass fc = FeatureClass::Poly;
  if (cls == "line" || cls == "lines")
    fc = FeatureClass::Line;
  else if (!cls.empty() && cls != "poly" && cls != "polygon" && cls != "polys")
    throw VmacError("Unknown feature class " + call.args[4]);
  auto dangle = Tolerance(call, 2, "dangle length");
  auto fuzzy = Tolerance(call, 3, "fuzzy tolerance");
  fs::path in = ExistingCoverage(engine, Unquote(call.args[0]));
  const std::string outName = Argument(call, 1);
  // With no output name the coverage is cleaned in place, which is why its registration is
  // MakesOrChangesInPlace on operands 0 and 1.
  const fs::path out = outName.empty() ? in : OutputCoverage(engine, outName);
  CleanSummary s = Clean(in, out, dangle, fuzzy, fc);
  // Polygons are counted only for a poly clean, giving for example "12 arcs, 3 polygons, 1 dangle
  // removed".
  engine.Message(Counted(s.arcs, "arc", "arcs") +
                 (fc == FeatureClass::Poly ? ", " + Counted(s.polygons, "polygon", "polygons") : "") + ", " +
                 Counted(s.danglesRemoved, "dangle removed", "dangles removed"));
}

void RenodeCommand(VmacEngine& engine, const CommandCall& call) {
  CheckUsage(call, 1, 3, "RENODE <cover> {from_elevation_item} {to_elevation_item}");
  std::string from = Argument(call, 1), to = Argument(call, 2);
  fs::path cover = ExistingCoverage(engine, Unquote(call.args[0]));
  // Both items empty gives the plain renode, both given renodes by the items, and exactly one
  // given is an error.
  if (from.empty() && to.empty()) {
    Renode(cover);
    return;
  }
  if (from.empty() || to.empty()) throw VmacError("RENODE needs both elevation items or neither");
  RenodeByItems(cover, from, to);
}

void IdEditCommand(VmacEngine& engine, const CommandCall& call) {
  CheckUsage(call, 1, 2, "IDEDIT <cover> {POLY|LINE|POINT|ANNO.subclass}");
  std::string cls = Argument(call, 1);
  if (cls.empty()) cls = "poly";
  fs::path cover = ExistingCoverage(engine, Unquote(call.args[0]));
  size_t n = Run([&] { return CheckUserIds(cover, cls); });
  // Reads, for example, "2 user-IDs of roads poly are up to date", with poly as the default class.
  engine.Message(Counted(n, "user-ID of ", "user-IDs of ") + cover.filename().string() + " " + cls +
                 (n == 1 ? " is up to date" : " are up to date"));
}

void CreateLabelsCommand(VmacEngine& engine, const CommandCall& call) {
  CheckUsage(call, 1, 2, "CREATELABELS <cover> {id_base}");
  std::string base = Argument(call, 1);
  long idBase = 0;
  if (!base.empty()) {
    // The base is bounded to plus or minus two billion so that it fits a long on any platform.
    const auto whole = ReadWhole(base, -2000000000L, 2000000000L);
    if (!whole) throw VmacError("The ID base " + base + " is not a whole number");
    idBase = static_cast<long>(*whole);
  }
  fs::path cover = ExistingCoverage(engine, Unquote(call.args[0]));
  size_t n = Run([&] { return CreateLabels(cover, idBase); });
  engine.Message(Counted(n, "label created", "labels created"));
}

void CentroidLabelsCommand(VmacEngine& engine, const CommandCall& call) {
  CheckUsage(call, 1, 2, "CENTROIDLABELS <cover> {OUTSIDE|INSIDE}");
  std::string where = LCase(Argument(call, 1));
  if (!where.empty() && where != "outside" && where != "inside") throw VmacError("Unknown label position " + call.args[1]);
  fs::path cover = ExistingCoverage(engine, Unquote(call.args[0]));
  // Only "inside" passes true; an empty word and "outside" both pass false.
  size_t n = Run([&] { return CentroidLabels(cover, where == "inside"); });
  engine.Message(Counted(n, "label moved", "labels moved"));
}

}  // namespace

void RegisterTopologyCommands(VmacEngine& engine) {
  engine.RegisterCommand("clean", CleanCommand, {}, MakesOrChangesInPlace(0, 1, What::Coverage));
  engine.RegisterCommand("renode", RenodeCommand, {}, WritesOperand(0, Act::Changes, What::Coverage));
  // It checks the user ids and says what it finds.
  engine.RegisterCommand("idedit", IdEditCommand, {}, WritesNothing());
  engine.RegisterCommand("createlabels", CreateLabelsCommand, {}, WritesOperand(0, Act::Changes, What::Coverage));
  engine.RegisterCommand("centroidlabels", CentroidLabelsCommand, {}, WritesOperand(0, Act::Changes, What::Coverage));
}

}  // namespace platform::geometry
