#pragma once
// Coordinate systems in the workstation's projection language and their
// projection on PROJ (Debian's libproj-dev).
//
// A description is the keyword lines of a projection file ("prj.tdf") or of
// the lines queued for a "PROJECT" command: PROJECTION, UNITS, ZONE,
// FIPSZONE, DATUM, SPHEROID, XSHIFT, YSHIFT, PARAMETERS (with values on its
// own line), then the parameter value lines (angles as "deg min sec"). Text
// after "/*" is a comment. The one mapping from these words and parameters to
// PROJ's is ToProj; what PROJ cannot express (or what this mapping does not
// know) is a GeometryError that names it.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry/CoverageGeometry.h"

namespace platform::geometry {

struct ProjectionDescription {
  std::string projection;                // keyword, upper case ("UTM", "ALBERS", "EQUIDISTANT")
  std::string units;                     // as written ("METERS", "feet", "3.280839895", "DD")
  std::string zone, fipsZone;
  std::string datum, spheroid;           // codes, upper case; "" when not given
  double xShift = 0, yShift = 0;
  std::optional<double> radius;          // RADIUS line
  std::vector<std::string> parameters;   // values on the PARAMETERS line
  std::vector<std::string> values;       // value lines in order (the option line of a variant first)
};

// Reads description lines; stops at "END". GeometryError for a line it cannot
// read (a keyword without its value, a shift that is no number) or without
// a PROJECTION line.
ProjectionDescription ParseProjection(const std::vector<std::string>& lines);

// What PROJ makes of a description.
struct ProjDefinition {
  std::string crs;        // a PROJ string of the system without shifts ("+proj=utm +zone=10 ... +type=crs")
  std::string datumKey;   // the datum (or spheroid) the coordinates are on, to see when no shift is needed
  std::string shiftless;  // crs without "+towgs84", for transformations within one datum
  std::string datum;      // the datum code the coordinates are on ("" for none, or on a sphere)
  bool datumShift = false;  // the datum's shift to WGS 84 is known here
  double xShift = 0, yShift = 0;
  double unitToDegree = 0;  // geographic only: degrees per unit of the coordinates (radians: 180/pi)
};

// The datum codes whose figure and shift to WGS 84 are known here, in code
// order: a system on one of them is projected to a system on any other.
// Another datum is projected only within itself, with its spheroid named.
// The interpreter answers them to [show datums], so that the project wizard
// offers what this mapping can do.
std::vector<std::string> ShiftedDatums();

// What PROJECT does not perform, by the words a tool would send in its
// output's description, in keyword and value pairs, any case ("projection
// alaska_e", "projection geographic units dm", "projection stateplane
// fipszone 5202 datum nad83"; a zone without a DATUM is on NAD27, as in a
// description): the refusal ToProj gives for such a description, or nullopt.
// The engine's refusal test of PROJECT.
std::optional<std::string> ProjectRefusal(const std::vector<std::string>& options);
// The one mapping to PROJ. GeometryError naming what it cannot express.
ProjDefinition ToProj(const ProjectionDescription& description);

// Projects points from one system to the other.
class Projector {
 public:
  Projector(const ProjectionDescription& from, const ProjectionDescription& to);
  ~Projector();
  Projector(const Projector&) = delete;
  Projector& operator=(const Projector&) = delete;

  // GeometryError for a point PROJ cannot project. A point a projection
  // put on the edge of its map (and a rounding beyond it) is projected
  // back: it is taken at a point a few roundings from it that PROJ takes
  // and that comes back onto it.
  workspace::Point Forward(workspace::Point p) const;
  // The same, but nullopt where PROJ cannot project the point.
  std::optional<workspace::Point> TryForward(workspace::Point p) const;
  // Back from the output's system, as PROJ does it (no point on an edge
  // looked for: a grid's cells beyond the map are no cells).
  std::optional<workspace::Point> TryInverse(workspace::Point p) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// "x y" lines (blanks, tabs or a comma between; LF or CR LF) projected line by
// line into out, numbers in plain decimal notation; written atomically.
// GeometryError naming a malformed line, a point that cannot be projected or
// an output that exists already or that no text file may be
// (workspace::CheckOutputFile: a dataset or a file inside one); nothing is
// written then. `shownOut` names the output as the user gave it.
void ProjectPointFile(const fs::path& in, const fs::path& out, const Projector& projector, std::string_view shownOut = {});

// A new coverage of every vertex, label and tic of in projected, its extent
// recomputed and its topology rebuilt (lengths, areas, perimeters, the
// coordinate items X-COORD and Y-COORD as ADDXY makes them); attribute
// tables kept; its prj.tdf the output lines. Returns a warning for each
// thing it keeps that the move left stale (a route system's measures).
std::vector<std::string> ProjectCoverage(const fs::path& in, const fs::path& out, const Projector& projector,
                                         const std::vector<std::string>& outputLines);

enum class Resampling { Nearest, Bilinear, Cubic };
// A new grid over the projected extent of in: each output cell centre is
// projected back and the input sampled there. cellSize 0 keeps the cell
// count of the longer side; an origin anchors the output's lattice.
void ProjectGrid(const fs::path& in, const fs::path& out, const Projector& projector,
                 const std::vector<std::string>& outputLines, Resampling method, double cellSize = 0,
                 std::optional<workspace::Point> origin = std::nullopt);

// How messages name a system: "PROJECTION UTM ZONE 10 DATUM NAD83 UNITS
// METERS" (the words of the description that tell systems apart).
std::string SystemName(const ProjectionDescription& description);
// Whether two descriptions are one coordinate system: the same for PROJ
// (projection, figure, datum, units) and the same shifts; where a
// description cannot be mapped, the same words.
bool SameSystem(const ProjectionDescription& a, const ProjectionDescription& b);

// The output description's lines as they go into the output's prj.tdf.
std::vector<std::string> ProjectionFileLines(const ProjectionDescription& description);

}  // namespace platform::geometry
