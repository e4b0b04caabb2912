#include "platform/geometry/VmacProjection.h"

#include <cmath>

#include "platform/geometry/Projection.h"
#include "VmacCommandKit.h"
#include "platform/workspace/TextFile.h"
#include "platform/workspace/Workspace.h"
#include "platform/workspace/WriteDoor.h"

namespace platform::geometry {

namespace {

// The first word of an input line (up to a space or tab) in upper case.
std::string KeywordOf(const std::string& line) {
  std::string text = Trimmed(line, TrimChars::kSpacesAndTabs);
  return UCase(text.substr(0, text.find_first_of(" \t")));
}

// The "INPUT" and "OUTPUT" descriptions read from the command's input up to "END".
struct Descriptions {
  std::vector<std::string> input, output;
};

Descriptions ReadDescriptions(VmacEngine& engine) {
  Descriptions d;
  std::vector<std::string>* section = &d.output;
  bool ended = false;
  while (auto line = engine.NextInput()) {
    std::string word = KeywordOf(*line);
    if (word == "END") {
      ended = true;
      break;
    }
    if (word == "INPUT") {
      section = &d.input;
      continue;
    }
    if (word == "OUTPUT") {
      section = &d.output;
      continue;
    }
    section->push_back(*line);
  }
  if (!ended) throw VmacError("PROJECT: the output projection ends without END");
  if (d.output.empty()) throw VmacError("PROJECT: no output projection was given");
  return d;
}

std::vector<std::string> ReadLines(const fs::path& file) {
  std::string content = workspace::ReadTextFile(file);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The input's own system, unless the input lines gave one.
ProjectionDescription InputSystem(const Descriptions& d, const fs::path& prjFile, const std::string& what) {
  if (!d.input.empty()) return ParseProjection(d.input);
  std::error_code ec;
  if (!fs::is_regular_file(prjFile, ec)) throw VmacError(what + " has no projection file");
  try {
    ProjectionDescription description = ParseProjection(ReadLines(prjFile));
    ToProj(description);  // what cannot be mapped is the file's fault too
    return description;
  } catch (const GeometryError& e) {
    // The message names the file: the engine shows it by its drive path.
    throw VmacError(prjFile.string() + ": " + e.what());
  }
}

void ProjectCommand(VmacEngine& engine, const CommandCall& call) {
  const char* usage =
      "Usage: PROJECT <FILE|COVER|GRID> <input> <output> {#} {NEAREST|BILINEAR|CUBIC} {cell_size} {x y}";
  if (call.args.size() < 3) throw VmacError(usage);
  std::string kind = UCase(Unquote(call.args[0]));
  std::string inName = Unquote(call.args[1]), outName = Unquote(call.args[2]);
  if (kind == "FILE") {
    if (call.args.size() != 3) throw VmacError(usage);
    fs::path in = engine.NativePath(inName), out = engine.NativePath(outName);
    std::error_code ec;
    if (!fs::is_regular_file(in, ec)) throw VmacError(inName + " does not exist");
    Descriptions d = ReadDescriptions(engine);
    fs::path prj = in;
    prj += ".prj";
    Projector projector(InputSystem(d, prj, inName), ParseProjection(d.output));
    Run([&] {
      ProjectPointFile(in, out, projector, outName);
      return 0;
    });
    return;
  }
  if (kind != "COVER" && kind != "GRID") throw VmacError(usage);
  fs::path in = kind == "GRID" ? ExistingGrid(engine, inName) : ExistingCoverage(engine, inName);
  auto target = engine.Locate(outName);
  fs::path out = target.folder / target.name;
  Run([&] { workspace::CheckOutputPlace(out, outName); });
  const workspace::DatasetKind made = kind == "GRID" ? workspace::DatasetKind::Grid : workspace::DatasetKind::Coverage;
  CheckNewName(workspace::NameRuleOf(made), target.name);
  // The output is judged before the input is read, as every maker of a
  // dataset judges it: its door is opened and let go here (an output that
  // exists is refused before the input's projection is looked for).
  Run([&] { (void)workspace::WriteDoor::NewDataset(out, made, outName); });

  Resampling method = Resampling::Nearest;
  double cellSize = 0;
  std::optional<workspace::Point> origin;
  if (kind == "COVER") {
    if (call.args.size() > 3) throw VmacError("Usage: PROJECT COVER <in_cover> <out_cover>");
  } else {
    size_t i = 3;
    if (i < call.args.size() && call.args[i] == "#") ++i;
    if (i < call.args.size()) {
      std::string m = UCase(call.args[i]);
      if (m == "NEAREST" || m == "BILINEAR" || m == "CUBIC") {
        method = m == "NEAREST" ? Resampling::Nearest : m == "BILINEAR" ? Resampling::Bilinear : Resampling::Cubic;
        ++i;
      }
    }
    std::vector<double> numbers;
    for (; i < call.args.size(); ++i) {
      if (call.args[i] == "#") {
        numbers.push_back(0);
        continue;
      }
      auto v = ReadFileNumber(call.args[i]);
      if (!v) throw VmacError("PROJECT GRID: " + call.args[i] + " is not a number");
      numbers.push_back(*v);
    }
    if (numbers.size() == 2 || numbers.size() > 3) throw VmacError(usage);
    if (!numbers.empty()) cellSize = numbers[0];
    if (numbers.size() == 3) origin = workspace::Point{numbers[1], numbers[2]};
  }
  Descriptions d = ReadDescriptions(engine);
  Run([&] {
    ProjectionDescription output = ParseProjection(d.output);
    Projector projector(InputSystem(d, in / "prj.tdf", inName), output);
    auto lines = ProjectionFileLines(output);
    if (kind == "COVER")
      for (const std::string& stale : ProjectCoverage(in, out, projector, lines)) engine.Warning(stale);
    else
      ProjectGrid(in, out, projector, lines, method, cellSize, origin);
    return 0;
  });
}

}  // namespace

void RegisterProjectionCommands(VmacEngine& engine) {
  // Its output is the third word: a file, a coverage or a grid as the first says.
  engine.RegisterCommand("project", ProjectCommand, ProjectRefusal, [](const std::vector<std::string>& args) {
    const std::string kind = args.empty() ? "" : LCase(Unquote(args[0]));
    const What what = kind == "file" ? What::TextFile : kind == "grid" ? What::Grid : What::Coverage;
    return std::vector<interp::WrittenOperand>{{2, Act::Makes, what}};
  });
  // The datums PROJECT shifts between, parted by blanks.
  engine.RegisterShow("datums", [](VmacEngine&, const std::vector<std::string>& args) {
    if (!args.empty()) throw VmacError("Usage: [show datums]");
    std::string codes;
    for (const std::string& code : ShiftedDatums()) codes += (codes.empty() ? "" : " ") + code;
    return codes;
  });
}

}  // namespace platform::geometry
