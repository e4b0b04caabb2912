#pragma once
// ProjectionText: the projection lines the two projection wizards build from
// their pages, the command lines beside them, and the two files they write —
// the ".prj" file of the project wizard and the "prj.tdf" of the define
// wizard.
//
// Projection text is one text of lines joined by ";". Every piece of it that
// comes from the user or from a file is checked before it goes in: a ";" or a
// line break would make extra input lines for the interpreter, or extra lines
// in the file, so such text is refused (ProjectionTextError), as are numbers
// that do not read as numbers.

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rt/Error.h"

namespace bkedit {

using TextList = std::vector<std::string>;

enum class ProjectionWizard { Project, Define };

// A refused value; what() is the message for the user.
class ProjectionTextError : public platform::rt::Error {
 public:
  using platform::rt::Error::Error;
};

// An entry of a list: its text and item data.
struct ListEntry {
  std::string text;
  long itemData = 0;
};

// What a builder reads from its wizard's pages.
struct ProjectionChoice {
  bool matchTask = false;
  TextList templateLines;           // match task: the match dataset's prj.tdf lines
  std::string projection;           // display text of the selected projection
  std::string units;                // the unit list's text
  std::string zone;                 // the zone list's text
  std::optional<long> zoneItemData; // the selected zone entry's item data; none selected: nullopt
  std::map<int, std::string> rows;  // parameter boxes by row number (2 to ParameterCount + 2)
  int parameterCount = 1;

  // Project wizard: the selected datum entry (none when nothing is selected)
  // and what the interpreter said of the input.
  std::optional<ListEntry> datum;
  std::string inputDatum, inputSpheroid, inputRadius;
  bool hasDatum = false, hasSpheroid = false;
  std::string inputPrjPath;  // the input's prj.tdf
  // Project wizard output.
  std::string inputPath, outputPath, datasetKind;
  std::string resampling = "NEAREST";  // NEAREST, BILINEAR or CUBIC
  std::string cellSize;                // "" when the user asked for none
  std::optional<std::pair<std::string, std::string>> origin;

  // Define wizard: datum or spheroid option, the selected entries, the axes.
  bool datumOption = true;
  ListEntry defineDatum, spheroid;
  std::string semiMajor, semiMinor;
  std::string matchPath, matchKind;  // match task
};

struct ProjectionCommands {
  TextList commands;        // one command line
  TextList projectionText;  // one projection text (lines joined by ";")
};

// Both wizards' builders: the projection wizard's text runs from "OUTPUT" to
// "END"; the define wizard's has neither and an upper-case keyword.
ProjectionCommands BuildProjectionCommands(ProjectionWizard wizard, const ProjectionChoice& choice);

// The ".prj" file: two comment lines, "Input", the input's projection lines,
// the non-empty parts of the projection text, and "/* ". Written to a
// temporary file beside it and then put in its place, so a failed write
// leaves what was there. A read-only folder is refused with a warning; a
// saved file is announced. Nothing is written without a projection text.
// False when nothing was written.
bool WritePrjFile(std::string_view path, const std::optional<TextList>& projectionText, const TextList& inputLines);

// The define wizard's prj.tdf in the input dataset's folder: the match task
// copies the match dataset's prj.tdf; the define task writes one line per
// non-blank part of the projection text. Either way the new file replaces the
// old one only once it is complete. Coverages are refreshed in the host's
// catalog after the define task. Returns 0; failures raise run-time errors.
int32_t WriteProjectionFile(const ProjectionChoice& choice, const TextList& projectionText);

}  // namespace bkedit
