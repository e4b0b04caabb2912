#include "platform/geometry/VmacTransform.h"

#include <cmath>

#include "platform/geometry/Transform.h"
#include "VmacCommandKit.h"
#include "platform/rt/Numbers.h"
#include "platform/workspace/Workspace.h"

namespace platform::geometry {

namespace {

// The RMS error to the micro-unit, in its shortest form in plain decimals
// ("0", "0.25", "0.000071", never "7.1e-05").
std::string RmsText(double rms) { return rt::PlainDecimal(std::round(rms * 1e6) / 1e6); }

void TransformCommand(VmacEngine& engine, const CommandCall& call) {
  if (call.args.size() < 2 || call.args.size() > 3)
    throw VmacError("Usage: TRANSFORM <in_cover> <out_cover> {AFFINE|PROJECTIVE|SIMILARITY}");
  std::string word = call.args.size() == 3 ? LCase(Unquote(call.args[2])) : "";
  TransformKind kind;
  if (word.empty() || word == "#" || word == "affine")
    kind = TransformKind::Affine;
  else if (word == "projective")
    kind = TransformKind::Projective;
  else if (word == "similarity")
    kind = TransformKind::Similarity;
  else
    throw VmacError("Unknown transformation " + call.args[2]);
  fs::path in = ExistingCoverage(engine, Unquote(call.args[0]));
  fs::path out = ExistingCoverage(engine, Unquote(call.args[1]));
  TransformResult result = Run([&] { return TransformCoverage(in, out, kind); });
  engine.Message("RMS error " + RmsText(result.rms) + " from " + std::to_string(result.tics) + " tics");
  for (const std::string& stale : result.stale) engine.Warning(stale);
}

// The COGO commands of the tool library, which this interpreter does not perform.
const char* const kCogoWords[] = {"createcogo", "arccogo", "addcogoatt", "lotarea"};

}  // namespace

void RegisterTransformCommands(VmacEngine& engine) {
  // Into an existing coverage, whose tics it takes.
  engine.RegisterCommand("transform", TransformCommand, {}, WritesOperand(1, Act::Changes, What::Coverage));
  for (const char* word : kCogoWords) RegisterNotPerformed(engine, word);
}

}  // namespace platform::geometry
