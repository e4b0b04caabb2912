#pragma once
// The arc densifier: cuts every arc of a line coverage into pieces no longer
// than MaxSegLen, so that each piece can get its own gradient or its own
// stream values. The interpreter has no command for it, so the arcs go
// through text: the interpreter writes the arcs in generate format and the
// arc attribute table as text, the walk below writes a new generate file and
// a join list that pairs every new arc with the record of its source arc, the
// interpreter builds the new coverage, and RejoinArcAttributes joins the old
// records back on.
//
// Inputs are the program-wide DataDir, CurCover, MaxSegLen, DensifyKind and
// RoadCover or StreamCover (the output). Callers run DensifyArcs, then at once
// RejoinArcAttributes, and replace the input layer themselves.

#include <stdexcept>
#include <string>

#include "platform/files/TextFile.h"

namespace tributa {

// A line of the arc or attribute file that the walk cannot use.
class DensifyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Walks the arc file (generate format, as ungenerate writes it) and the
// attribute file (one record a line, in arc order) and writes the cut arcs
// and the join list "<new arc id>,<record>". Coordinates stay doubles from
// reading to writing. Throws DensifyError, naming the line, for a line that
// is no header, vertex or END, for an arc without its record, and for a
// maximum length below 1. Returns the number of arcs written.
int WalkArcs(platform::files::TextStream& arcs, platform::files::TextStream& records,
             platform::files::TextStream& generate, platform::files::TextStream& join, int maxSegLen);

// The distance between the walk's previous and current vertex.
double CalcPointDistance(double x0, double y0, double x1, double y1);

// Writes the densified coverage (RoadCover or StreamCover by DensifyKind).
// False, after a message and with the output left unbuilt, when MaxSegLen is
// below 1, a name would not be accepted by the interpreter, or the work files
// cannot be read or walked. Does not change CurCover.
bool DensifyArcs();

// Joins the records of the source arcs onto the new coverage's arcs through
// the join list; with "Roads" it then sets CurCover to RoadCover.
void RejoinArcAttributes();

}  // namespace tributa
