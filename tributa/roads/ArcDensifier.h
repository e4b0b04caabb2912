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
#include <string_view>

#include "platform/files/TextFile.h"
#include "platform/rt/Error.h"

namespace tributa {

// A line of the arc or attribute file that the walk cannot use.
class DensifyError : public platform::rt::Error {
 public:
  using platform::rt::Error::Error;
};

// Walks the arc file (generate format, as ungenerate writes it: the arcs in
// the order of their internal numbers 1, 2, 3 ...) and the attribute file
// (one record a line, as the table manager unloads it) and writes the cut
// arcs and the join list "<new arc id>,<record>". Coordinates stay doubles
// from reading to writing.
//
// `numberField` is the place (0 for the first) of the coverage's "<cover>#"
// item in a record: the arc of internal number n then takes the record
// whose "#" holds n, wherever the table has it (after a sort, a join or an
// unload and add-from the records are no longer in arc order). Without that
// item (-1) the arcs take the records in order, as the interpreter pairs
// them then.
//
// Throws DensifyError, naming the line, for a line that is no header, vertex
// or END, for an arc without its record (or two records of one number), and
// for a maximum length below 1. Returns the number of arcs written.
// What the walk writes: lines, each ended by CR LF, kept until the file is
// written whole through the workspace's door.
struct WrittenLines {
  std::string text;
  void WriteLine(std::string_view line) {
    text.append(line);
    text.append("\r\n");
  }
};

int WalkArcs(platform::files::TextStream& arcs, platform::files::TextStream& records, WrittenLines& generate,
             WrittenLines& join, int maxSegLen, int numberField = -1);

// The distance between the walk's previous and current vertex.
double CalcPointDistance(double x0, double y0, double x1, double y1);

// Whether the work files of the data directory ("ungen_rds_ws.txt",
// "gen_rds_ws.txt", "spre_join_file.txt", "unload.txt") may be written: those
// someone else made are replaced only when the user confirms, in one
// question (MayReplaceFiles). Makes the data directory the workspace, and
// the join table a work table of the run (work::kShorteningJoin,
// MakeWorkDataset: a name of its own beside a person's table of that name).
// DensifyArcs asks it first; a step that deletes more before DensifyArcs
// asks it itself.
bool MayReplaceDensifyWork();

// Writes the densified coverage (RoadCover or StreamCover by DensifyKind).
// False, after a message and with the output left unbuilt, when MaxSegLen is
// below 1, a name would not be accepted by the interpreter, the user keeps a
// work file of another (MayReplaceDensifyWork), or the work files cannot be
// read or walked. Does not change CurCover.
bool DensifyArcs();

// Joins the records of the source arcs onto the new coverage's arcs through
// the join list; with "Roads" it then sets CurCover to RoadCover.
void RejoinArcAttributes();

}  // namespace tributa
