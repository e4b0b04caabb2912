// The Vmac commands over whole feature classes: ADDXY, DROPFEATURES, APPEND
// (and MAPJOIN, which this interpreter does not perform).


#include "platform/geometry/CoverageGeometry.h"
#include "platform/geometry/FeatureEdits.h"
#include "VmacCommandKit.h"
#include "platform/workspace/Workspace.h"

namespace platform::geometry {

namespace {

void AddXYCommand(VmacEngine& engine, const CommandCall& call) {
  // The class is optional and defaults to POINT; it is matched after upper-casing, so "addxy roads
  // node" adds coordinates to NODE features.
  if (call.args.empty() || call.args.size() > 2) throw VmacError("Usage: ADDXY <cover> {POINT|NODE}");
  std::string cls = call.args.size() > 1 ? UCase(call.args[1]) : "POINT";
  if (cls != "POINT" && cls != "NODE") throw VmacError("ADDXY adds coordinates to POINT or NODE features, not " + cls);
  fs::path cover = ExistingCoverage(engine, call.args[0]);
  AddXY(cover, cls == "POINT" ? PointFeatures::Point : PointFeatures::Node);
}

void DropFeaturesCommand(VmacEngine& engine, const CommandCall& call) {
  // The third argument decides what is dropped: GEOMETRY passes true to DropFeatures, and
  // ATTRIBUTES passes false.
  if (call.args.size() != 3) throw VmacError("Usage: DROPFEATURES <cover> <feature class> ATTRIBUTES|GEOMETRY");
  std::string what = UCase(call.args[2]);
  if (what != "ATTRIBUTES" && what != "GEOMETRY") throw VmacError("Unknown option " + call.args[2]);
  fs::path cover = ExistingCoverage(engine, call.args[0]);
  DropFeatures(cover, call.args[1], what == "GEOMETRY");
}

// APPEND of the feature classes other than lines, polygons, both (NET) or
// all (NOTEST) is not performed.
std::optional<std::string> AppendRefusal(const std::vector<std::string>& options) {
  for (const std::string& option : options) {
    // Each option is unquoted and upper-cased, and the first word outside LINE, POLY, NET and
    // NOTEST gives the refusal text.
    const std::string word = UCase(Unquote(option));
    if (word != "LINE" && word != "POLY" && word != "NET" && word != "NOTEST")
      return NotPerformedText("APPEND of the feature class " + word);
  }
  return std::nullopt;
}

// APPEND <out> <classes ...> <id offset>: the input coverages are read one a
// line up to "end".
void AppendCommand(VmacEngine& engine, const CommandCall& call) {
  // At least three arguments are needed: the output, one or more class words, and the offset word
  // last.
  if (call.args.size() < 3) throw VmacError("Usage: APPEND <out_cover> <feature classes>|NOTEST NONE|TICS|FEATURES|ALL");
  std::vector<std::string> inputs;
  // The input list is consumed up to END before any further check, so a statement that then fails
  // has still read its lines. Blank lines are skipped, END matches in any case, and running out of
  // input ends the list too.
  while (auto line = engine.NextInput()) {
    std::string name = Trimmed(*line, TrimChars::kSpacesTabsAndLineEnds);
    if (UCase(name) == "END") break;
    if (!name.empty()) inputs.push_back(name);
  }
  // Only these four words may come last; any other last argument is taken as a clip coverage and
  // refused.
  const std::string offset = UCase(call.args.back());
  if (offset != "NONE" && offset != "TICS" && offset != "FEATURES" && offset != "ALL")
    throw VmacError("APPEND with the clip coverage " + call.args.back() +
                    " is not performed by this interpreter (NONE, TICS, FEATURES or ALL comes last)");
  // The words between the output and the offset word are the feature classes that are checked.
  CheckPerformed(engine, "append", std::vector<std::string>(call.args.begin() + 1, call.args.end() - 1));
  bool line = false, poly = false, noTest = false;
  for (size_t i = 1; i + 1 < call.args.size(); ++i) {
    const std::string word = UCase(call.args[i]);
    if (word == "LINE") line = true;
    else if (word == "POLY") poly = true;
    else if (word == "NET") line = poly = true;
    else if (word == "NOTEST") noTest = true;
  }
  std::vector<fs::path> paths;
  for (const std::string& name : inputs) paths.push_back(ExistingCoverage(engine, name));
  // NOTEST, or both classes, takes the class from the inputs. If all inputs have polygons, the
  // class is Poly. If all have arcs without polygons, it is Line. A mix is not performed. With no
  // inputs, Poly is chosen.
  if (noTest || (line && poly)) {
    // All features: the inputs' own kind, which must be the same for all.
    bool allPolygons = true, allLines = true;
    for (const fs::path& p : paths) {
      workspace::Coverage cov(p);
      allPolygons = allPolygons && cov.HasPolygons();
      allLines = allLines && cov.HasArcs() && !cov.HasPolygons();
    }
    if (!allPolygons && !allLines)
      NotPerformed("APPEND of lines and polygons of different coverages together");
    poly = allPolygons;
    line = !poly;
  }
  // The output is located through the engine and must carry a valid new coverage name.
  const fs::path out = [&] {
    auto where = engine.Locate(call.args[0]);
    CheckNewName(vmacnames::NameKind::Coverage, where.name);
    return where.folder / where.name;
  }();
  // FEATURES offsets ids, TICS offsets tics, ALL offsets both, and NONE offsets neither.
  const bool offsetIds = offset == "FEATURES" || offset == "ALL";
  const bool offsetTics = offset == "TICS" || offset == "ALL";
  // Testing is on unless NOTEST was given.
  Append(paths, out, poly ? AppendClass::Poly : AppendClass::Line, !noTest, offsetIds, offsetTics);
}

}  // namespace

void RegisterFeatureCommands(VmacEngine& engine) {
  // ADDXY and DROPFEATURES change their first operand in place, APPEND makes its first operand,
  // and MAPJOIN is only registered as not performed.
  engine.RegisterCommand("addxy", AddXYCommand, {}, WritesOperand(0, Act::Changes, What::Coverage));
  engine.RegisterCommand("dropfeatures", DropFeaturesCommand, {}, WritesOperand(0, Act::Changes, What::Coverage));
  engine.RegisterCommand("append", AppendCommand, AppendRefusal, WritesOperand(0, Act::Makes, What::Coverage));
  RegisterNotPerformed(engine, "mapjoin");
}

}  // namespace platform::geometry
