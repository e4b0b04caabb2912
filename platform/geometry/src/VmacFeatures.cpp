// The Vmac commands over whole feature classes: ADDXY, DROPFEATURES, APPEND
// (and MAPJOIN, which this interpreter does not perform).

#include <cctype>

#include "platform/geometry/CoverageGeometry.h"
#include "platform/geometry/FeatureEdits.h"
#include "platform/interp/VmacEngine.h"
#include "platform/workspace/Workspace.h"

namespace platform::geometry {

using interp::CommandCall;
using interp::VmacEngine;
using interp::VmacError;

namespace {

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string Trimmed(std::string_view text) {
  size_t b = text.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return "";
  size_t e = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(b, e - b + 1));
}

fs::path ExistingCoverage(VmacEngine& engine, const std::string& name) {
  auto where = engine.Locate(name);
  auto path = workspace::Workspace(where.folder).FindCoverage(where.name);
  if (!path) throw VmacError("Coverage " + name + " does not exist");
  return *path;
}

void AddXYCommand(VmacEngine& engine, const CommandCall& call) {
  if (call.args.empty() || call.args.size() > 2) throw VmacError("Usage: ADDXY <cover> {POINT|NODE}");
  std::string cls = call.args.size() > 1 ? Upper(call.args[1]) : "POINT";
  if (cls != "POINT" && cls != "NODE") throw VmacError("ADDXY adds coordinates to POINT or NODE features, not " + cls);
  fs::path cover = ExistingCoverage(engine, call.args[0]);
  AddXY(cover, cls == "POINT" ? PointFeatures::Point : PointFeatures::Node);
}

void DropFeaturesCommand(VmacEngine& engine, const CommandCall& call) {
  if (call.args.size() != 3) throw VmacError("Usage: DROPFEATURES <cover> <feature class> ATTRIBUTES|GEOMETRY");
  std::string what = Upper(call.args[2]);
  if (what != "ATTRIBUTES" && what != "GEOMETRY") throw VmacError("Unknown option " + call.args[2]);
  fs::path cover = ExistingCoverage(engine, call.args[0]);
  DropFeatures(cover, call.args[1], what == "GEOMETRY");
}

// APPEND <out> <classes ...> <id offset>: the input coverages are read one a
// line up to "end".
void AppendCommand(VmacEngine& engine, const CommandCall& call) {
  if (call.args.size() < 3) throw VmacError("Usage: APPEND <out_cover> <feature classes>|NOTEST NONE|TICS|FEATURES|ALL");
  std::vector<std::string> inputs;
  while (auto line = engine.NextInput()) {
    std::string name = Trimmed(*line);
    if (Upper(name) == "END") break;
    if (!name.empty()) inputs.push_back(name);
  }
  const std::string offset = Upper(call.args.back());
  if (offset != "NONE" && offset != "TICS" && offset != "FEATURES" && offset != "ALL")
    throw VmacError("APPEND with the clip coverage " + call.args.back() +
                    " is not performed by this interpreter (NONE, TICS, FEATURES or ALL comes last)");
  bool line = false, poly = false, noTest = false;
  for (size_t i = 1; i + 1 < call.args.size(); ++i) {
    const std::string word = Upper(call.args[i]);
    if (word == "LINE") line = true;
    else if (word == "POLY") poly = true;
    else if (word == "NET") line = poly = true;
    else if (word == "NOTEST") noTest = true;
    else throw VmacError("APPEND of the feature class " + word + " is not performed by this interpreter");
  }
  std::vector<fs::path> paths;
  for (const std::string& name : inputs) paths.push_back(ExistingCoverage(engine, name));
  if (noTest || (line && poly)) {
    // All features: the inputs' own kind, which must be the same for all.
    bool allPolygons = true, allLines = true;
    for (const fs::path& p : paths) {
      workspace::Coverage cov(p);
      allPolygons = allPolygons && cov.HasPolygons();
      allLines = allLines && cov.HasArcs() && !cov.HasPolygons();
    }
    if (!allPolygons && !allLines)
      throw VmacError("APPEND of lines and polygons of different coverages together is not performed by this interpreter");
    poly = allPolygons;
    line = !poly;
  }
  const fs::path out = [&] {
    auto where = engine.Locate(call.args[0]);
    return where.folder / where.name;
  }();
  const bool offsetIds = offset == "FEATURES" || offset == "ALL";
  const bool offsetTics = offset == "TICS" || offset == "ALL";
  Append(paths, out, poly ? AppendClass::Poly : AppendClass::Line, !noTest, offsetIds, offsetTics);
}

}  // namespace

void RegisterFeatureCommands(VmacEngine& engine) {
  engine.RegisterCommand("addxy", AddXYCommand);
  engine.RegisterCommand("dropfeatures", DropFeaturesCommand);
  engine.RegisterCommand("append", AppendCommand);
  engine.RegisterCommand("mapjoin", [](VmacEngine&, const CommandCall&) {
    throw VmacError("MAPJOIN is not performed by this interpreter");
  });
}

}  // namespace platform::geometry
