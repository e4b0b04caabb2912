#include "platform/geometry/VmacTransform.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/geometry/Transform.h"
#include "platform/interp/VmacEngine.h"
#include "platform/workspace/Workspace.h"

namespace platform::geometry {

using interp::CommandCall;
using interp::VmacEngine;
using interp::VmacError;

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Unquoted(std::string_view text) {
  if (text.size() >= 2 && (text.front() == '\'' || text.front() == '"') && text.back() == text.front())
    return std::string(text.substr(1, text.size() - 2));
  return std::string(text);
}

fs::path ExistingCoverage(VmacEngine& engine, const std::string& name) {
  auto where = engine.Locate(Unquoted(name));
  auto path = workspace::Workspace(where.folder).FindCoverage(where.name);
  if (!path) throw VmacError("Coverage " + Unquoted(name) + " does not exist");
  return *path;
}

// The RMS error to the micro-unit, in its shortest form in plain decimals
// ("0", "0.25", "0.000071", never "7.1e-05").
std::string RmsText(double rms) {
  double rounded = std::round(rms * 1e6) / 1e6;
  if (rounded == 0) rounded = 0;  // no "-0"
  char buffer[400];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed);
  return std::string(buffer, ec == std::errc() ? end : buffer);
}

void TransformCommand(VmacEngine& engine, const CommandCall& call) {
  if (call.args.size() < 2 || call.args.size() > 3)
    throw VmacError("Usage: TRANSFORM <in_cover> <out_cover> {AFFINE|PROJECTIVE|SIMILARITY}");
  std::string word = call.args.size() == 3 ? Lower(Unquoted(call.args[2])) : "";
  TransformKind kind;
  if (word.empty() || word == "#" || word == "affine")
    kind = TransformKind::Affine;
  else if (word == "projective")
    kind = TransformKind::Projective;
  else if (word == "similarity")
    kind = TransformKind::Similarity;
  else
    throw VmacError("Unknown transformation " + call.args[2]);
  fs::path in = ExistingCoverage(engine, call.args[0]);
  fs::path out = ExistingCoverage(engine, call.args[1]);
  const TransformResult result = TransformCoverage(in, out, kind);
  engine.Message("RMS error " + RmsText(result.rms) + " from " + std::to_string(result.tics) + " tics");
}

// The COGO commands of the tool library, which this interpreter does not perform.
const char* const kCogoWords[] = {"createcogo", "arccogo", "addcogoatt", "lotarea"};

}  // namespace

void RegisterTransformCommands(VmacEngine& engine) {
  engine.RegisterCommand("transform", TransformCommand);
  for (const char* word : kCogoWords) {
    std::string upper(word);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    engine.RegisterCommand(word, [upper](VmacEngine&, const CommandCall&) {
      throw VmacError(upper + " is not performed by this interpreter");
    });
  }
}

}  // namespace platform::geometry
