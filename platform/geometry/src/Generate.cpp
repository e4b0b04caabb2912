// The generate text format of lines: writing (ungenerate) and reading (generate).

#include <cmath>
#include <sstream>

#include "DetailNames.h"
#include "Layers.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Shown.h"
#include "platform/workspace/FileNumber.h"

namespace platform::geometry {

namespace {

// Returns true only when ReadFileNumber yields a number; on failure value is left as it was.
bool ParseDouble(std::string_view text, double& value) {
  const auto number = rt::ReadFileNumber(text);
  if (number) value = *number;
  return number.has_value();
}

// Words of a line split at blanks, tabs and commas.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  // '\r' counts as a separator, so the carriage return left behind when CRLF text is split at '\n'
  // is dropped rather than glued to the last word.
  auto isSep = [](char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r'; };
  while (i < line.size()) {
    while (i < line.size() && isSep(line[i])) ++i;
    size_t b = i;
    while (i < line.size() && !isSep(line[i])) ++i;
    // Runs of separators give no empty words: "1, 2,," yields just "1" and "2".
    if (i > b) words.push_back(line.substr(b, i - b));
  }
  return words;
}

// Matches exactly three letters, case-insensitively: "End" and "eNd" match, "ENDS" does not.
bool IsEnd(std::string_view word) {
  return word.size() == 3 && (word[0] == 'E' || word[0] == 'e') && (word[1] == 'N' || word[1] == 'n') &&
         (word[2] == 'D' || word[2] == 'd');
}

}  // namespace

void UngenerateLines(const fs::path& cover, const workspace::WriteDoor& door) {
  const fs::path& file = door.Target();
  workspace::Coverage cov = OpenCoverage(cover);
  if (!cov.HasArcs()) throw GeometryError("Coverage " + cov.Name() + " has no arcs");
  std::vector<workspace::Arc> arcs;
  try {
    arcs = cov.ReadArcs();
  } catch (const workspace::WorkspaceError& e) {
    throw GeometryError(e.what());
  }
  // Each arc is written with its user id.
  std::vector<int> ids;
  // Each arc starts with its own id. The arc attribute table below can replace it.
  for (const auto& a : arcs) ids.push_back(a.id);
  // An arc keeps its own id when the table has no "<prefix>-ID" item, when the arc has no record
  // (records[k] < 0), or when the value is empty. Otherwise the value is rounded to the nearest
  // integer, so 12.6 becomes 13.
  if (cov.HasTable("aat")) {
    try {
      auto aat = cov.ReadTable("aat");
      int idItem = aat.FindItem(ItemPrefix(cov.Name()) + "-ID");
      auto records = FeatureRecords(aat, cov.Name(), ids, "arc attribute table of " + cov.Name());
      for (size_t k = 0; k < ids.size(); ++k)
        if (idItem >= 0 && records[k] >= 0) ids[k] = static_cast<int>(std::lround(aat.Number(static_cast<size_t>(records[k]), idItem).value_or(ids[k])));
    } catch (const workspace::WorkspaceError& e) {
      throw GeometryError(e.what());
    }
  }
  std::error_code ec;
  // The folder is checked before any text is built, so a missing folder fails with a plain
  // message.
  if (!fs::is_directory(file.parent_path(), ec)) throw GeometryError("Cannot write " + file.string() + ": no such folder");
  std::string text;
  const std::string holder = workspace::FileHolder(door.Shown());
  for (size_t k = 0; k < arcs.size(); ++k) {
    const auto& arc = arcs[k];
    // Each arc is written as its id line, then one "x   y" line per vertex, then "END". One more
    // "END" closes the file. All lines end in CRLF. An arc 7 with two vertices and nothing else
    // gives "7", two coordinate lines, "END", "END".
    text += std::to_string(ids[k]) + "\r\n";
    for (const auto& p : arc.points)
      text += workspace::FileNumberText(p.x, holder) + "   " + workspace::FileNumberText(p.y, holder) + "\r\n";
    text += "END\r\n";
  }
  text += "END\r\n";
  try {
    // The whole text is written in one call. Any rt::Error is rethrown as GeometryError naming the
    // file.
    workspace::WriteFileAtomically(door, file, text);
  } catch (const platform::rt::Error& e) {
    throw GeometryError(std::string("Cannot write ") + file.string() + ": " + e.what());
  }
}

// A two-state reader. Outside an arc it expects an id line or END. Inside an arc it expects "x y"
// lines or END. The first END outside an arc stops reading, and anything after it is ignored. Line
// numbers in errors count every line from 1, blank ones included. Text that ends outside an arc
// with no closing END returns the arcs read so far. Empty text returns none.
std::vector<GeneratedArc> ParseGenerateLines(std::string_view text, const std::string& where) {
  std::vector<GeneratedArc> arcs;
  bool inArc = false;
  bool finished = false;
  size_t lineNo = 0;
  size_t pos = 0;
  auto fail = [&](const std::string& why) -> GeometryError {
    return GeometryError(where + " line " + std::to_string(lineNo) + ": " + why);
  };
  while (pos < text.size() && !finished) {
    size_t nl = text.find('\n', pos);
    // The line excludes the '\n'. A last line with no newline is still read, up to the end of the
    // text.
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() : nl + 1;
    ++lineNo;
    auto words = Words(line);
    if (words.empty()) continue;
    if (!inArc) {
      if (IsEnd(words[0])) {
        finished = true;
        break;
      }
      // An id line may carry the arc's first vertex. "5 100 200" opens arc 5 with one point; a
      // two-word line is rejected.
      if (words.size() != 1 && words.size() != 3) throw fail("expected an arc id, found '" + rt::ShownToken(line) + "'");
      double id = 0;
      // The id must be a whole number no larger than 2147483647 in magnitude, so the cast to int
      // below fits. "3.5" and "3e10" are rejected.
      if (!ParseDouble(words[0], id) || id != std::floor(id) || std::fabs(id) > 2147483647.0)
        throw fail("expected an arc id, found '" + rt::ShownToken(words[0]) + "'");
      GeneratedArc arc;
      arc.id = static_cast<int>(id);
      if (words.size() == 3) {
        workspace::Point p;
        if (!ParseDouble(words[1], p.x) || !ParseDouble(words[2], p.y)) throw fail("bad coordinates");
        arc.points.push_back(p);
      }
      arcs.push_back(std::move(arc));
      inArc = true;
      continue;
    }
    if (IsEnd(words[0])) {
      // A vertex given on the id line counts here. "4 1 1" followed by "END" is still an arc with
      // only one vertex and fails.
      if (arcs.back().points.size() < 2) throw fail("arc " + std::to_string(arcs.back().id) + " has fewer than two vertices");
      inArc = false;
      continue;
    }
    workspace::Point p;
    // A vertex line must hold exactly two numbers.
    if (words.size() != 2 || !ParseDouble(words[0], p.x) || !ParseDouble(words[1], p.y))
      throw fail("expected x and y, found '" + rt::ShownToken(line) + "'");
    arcs.back().points.push_back(p);
  }
  // Reached only when the text ends while an arc is still open.
  if (inArc) throw GeometryError(where + ": arc " + std::to_string(arcs.back().id) + " has no END");
  return arcs;
}

void CreateLineCoverage(const fs::path& cover, const std::vector<GeneratedArc>& generated) {
  detail::WriteGeneratedLines(detail::NewOutput(cover), generated);
}

// Turns each parsed arc into a workspace arc with its length from PathLength, and gathers the
// extent of all vertices. The coverage is staged with that extent, the arcs are written through
// the staged door, and only then is the stage committed. When no arc has a vertex, the extent
// keeps its default value.
void detail::WriteGeneratedLines(workspace::WriteDoor door, const std::vector<GeneratedArc>& generated) {
  std::vector<workspace::Arc> arcs;
  workspace::Extent e;
  bool first = true;
  for (const auto& g : generated) {
    workspace::Arc a;
    a.id = g.id;
    a.points = g.points;
    a.length = workspace::PathLength(a.points);
    for (const auto& p : a.points) {
      if (first) {
        // The first vertex seen seeds the extent, so the min/max below starts from a real point.
        e = {p.x, p.y, p.x, p.y};
        first = false;
      }
      // A running bounding box. Points (1,5) and (3,2) give xmin 1, ymin 2, xmax 3, ymax 5.
      e = {std::min(e.xmin, p.x), std::min(e.ymin, p.y), std::max(e.xmax, p.x), std::max(e.ymax, p.y)};
    }
    arcs.push_back(std::move(a));
  }
  StagedCoverage staged(std::move(door), e);
  staged.Cover().WriteArcs(staged.Door(), arcs);
  staged.Commit();
}

}  // namespace platform::geometry
