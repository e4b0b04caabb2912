#include "roads/ArcDensifier.h"

#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "platform/files/Paths.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/workspace/WorkspaceError.h"
#include "platform/workspace/WriteDoor.h"
#include "roads/ReadBack.h"
#include "roads/RoadModels.h"
#include "shell/Gateway.h"
#include "shell/Globals.h"
#include "shell/PageInput.h"
#include "shell/Tell.h"
#include "shell/WorkNames.h"
#include "vmacnames/VmacNames.h"

namespace tributa {

namespace {

using platform::files::IOMode;
using platform::files::TextStream;

// The fields of a line split at runs of blanks and tabs.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    if (at == line.size()) break;
    std::size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    fields.push_back(line.substr(at, end - at));
    at = end;
  }
  return fields;
}

// A finite number written with "." whatever the user's locale.
std::optional<double> Coordinate(const std::string& text) { return platform::rt::ReadFileNumber(text); }

struct Point {
  double x = 0;
  double y = 0;
};

// The attribute records of the source arcs: read one at a time in arc order,
// or, when the records carry the arcs' internal numbers, all at once and
// found by number.
class Records {
 public:
  Records(TextStream& file, int numberField) : file_(file), byNumber_(numberField >= 0) {
    if (!byNumber_) return;
    long line = 0;
    while (!file_.AtEndOfStream()) {
      std::string record = Next();
      ++line;
      if (record.find_first_not_of(" \t") == std::string::npos) continue;
      const std::vector<std::string> fields = UnloadedValues(record);
      const auto number = static_cast<std::size_t>(numberField) < fields.size()
                              ? Coordinate(platform::rt::Trim(fields[static_cast<std::size_t>(numberField)]))
                              : std::nullopt;
      if (!number || *number != std::floor(*number) || *number < 1 || *number > 2147483647.0) {
        throw DensifyError("Line " + std::to_string(line) + " of the attribute table (\"" + record +
                           "\") holds no arc number in field " + std::to_string(numberField + 1) + ".");
      }
      const long arc = static_cast<long>(*number);
      if (!byArc_.emplace(arc, std::move(record)).second) {
        throw DensifyError("The attribute table has two records of arc " + std::to_string(arc) + " (line " +
                           std::to_string(line) + ").");
      }
    }
  }

  // The record of the `arc`th arc of the arc file, whose header is on `line`.
  std::string For(int arc, long line) {
    if (byNumber_) {
      auto found = byArc_.find(arc);
      if (found == byArc_.end()) {
        throw DensifyError("The attribute table has no record of arc " + std::to_string(arc) +
                           ": the arc of line " + std::to_string(line) + " has none.");
      }
      return found->second;
    }
    if (file_.AtEndOfStream()) {
      throw DensifyError("The attribute table has fewer records than the layer has arcs: the arc of line " +
                         std::to_string(line) + " has none.");
    }
    return Next();
  }

 private:
  // The next line of the file; the first is read without its leading blanks.
  std::string Next() {
    std::string record = file_.ReadLine();
    if (first_) record = platform::rt::LTrim(record);
    first_ = false;
    return record;
  }

  TextStream& file_;
  const bool byNumber_;
  bool first_ = true;
  std::map<long, std::string> byArc_;
};

// One walk over the arc file: the state the walk keeps between lines.
class Walk {
 public:
  Walk(Records& records, WrittenLines& generate, WrittenLines& join, int maxSegLen)
      : records_(records), generate_(generate), join_(join), max_(maxSegLen) {}

  void Header(long line) {
    record_ = records_.For(++sourceArcs_, line);
    OpenArc();
    inArc_ = true;
    previous_.reset();
    pendingCut_.reset();
    run_ = 0;
  }

  void Vertex(const std::string& xText, const std::string& yText, Point p) {
    if (!previous_) {
      // The first vertex of a source arc is written as read.
      generate_.WriteLine(xText + (firstVertex_ ? " " : "  ") + yText);
      firstVertex_ = false;
      previous_ = p;
      return;
    }
    if (pendingCut_) {
      // The last piece ended exactly at the previous vertex and another
      // vertex follows: the next piece starts there.
      Cut(*pendingCut_);
      pendingCut_.reset();
    }
    double distance = CalcPointDistance(previous_->x, previous_->y, p.x, p.y);
    run_ += distance;
    if (run_ == max_) {
      generate_.WriteLine(xText + "  " + platform::rt::PlainDecimal(p.y));
      run_ = 0;
      previous_ = p;
      pendingCut_ = p;
      return;
    }
    while (run_ > max_) {
      // The cut lies what is left of the maximum beyond the previous vertex.
      double r = max_ - run_ + distance;
      Point cut{previous_->x + (p.x - previous_->x) * (r / distance),
                previous_->y + (p.y - previous_->y) * (r / distance)};
      generate_.WriteLine(platform::rt::PlainDecimal(cut.x) + "  " + platform::rt::PlainDecimal(cut.y));
      Cut(cut);
      previous_ = cut;
      distance = CalcPointDistance(cut.x, cut.y, p.x, p.y);
      run_ = distance;
    }
    generate_.WriteLine(xText + "  " + platform::rt::PlainDecimal(p.y));
    previous_ = p;
  }

  void End() {
    generate_.WriteLine("END");
    inArc_ = false;
    previous_.reset();
    pendingCut_.reset();
  }

  bool InArc() const { return inArc_; }
  bool HasVertex() const { return previous_.has_value(); }
  int Arcs() const { return nextId_ - 1; }

 private:
  void OpenArc() {
    generate_.WriteLine(std::to_string(nextId_));
    join_.WriteLine(std::to_string(nextId_) + "," + record_);
    ++nextId_;
  }

  // Ends the piece at p and starts the next one there, with the same record.
  void Cut(Point p) {
    generate_.WriteLine("END");
    OpenArc();
    generate_.WriteLine(platform::rt::PlainDecimal(p.x) + "  " + platform::rt::PlainDecimal(p.y));
    run_ = 0;
  }

  Records& records_;
  WrittenLines& generate_;
  WrittenLines& join_;
  const double max_;
  std::string record_;
  int sourceArcs_ = 0;
  bool firstVertex_ = true;
  bool inArc_ = false;
  int nextId_ = 1;
  std::optional<Point> previous_;
  std::optional<Point> pendingCut_;
  double run_ = 0;
};

}  // namespace

double CalcPointDistance(double x0, double y0, double x1, double y1) {
  return std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
}

int WalkArcs(TextStream& arcs, TextStream& recordFile, WrittenLines& generate, WrittenLines& join, int maxSegLen,
             int numberField) {
  if (maxSegLen < 1) {
    throw DensifyError("The maximum arc length must be 1 or more, not " + std::to_string(maxSegLen) + ".");
  }
  Records records(recordFile, numberField);
  Walk walk(records, generate, join, maxSegLen);
  long number = 0;
  bool ended = false;
  while (!arcs.AtEndOfStream()) {
    const std::string line = arcs.ReadLine();
    ++number;
    const std::vector<std::string> fields = Fields(line);
    if (fields.empty()) continue;
    const std::string where = "line " + std::to_string(number) + " of the arc file (\"" + line + "\")";
    if (ended) throw DensifyError("Text after the closing END at " + where + ".");
    if (platform::rt::UCase(fields[0]) == "END" && fields.size() == 1) {
      if (!walk.InArc()) {
        ended = true;  // the file's closing END
        continue;
      }
      walk.End();
    } else if (fields.size() == 1 && Coordinate(fields[0]) && !walk.InArc()) {
      walk.Header(number);
    } else if (fields.size() == 2 && walk.InArc()) {
      auto x = Coordinate(fields[0]);
      auto y = Coordinate(fields[1]);
      if (!x || !y) throw DensifyError("No vertex at " + where + ".");
      walk.Vertex(fields[0], fields[1], Point{*x, *y});
    } else {
      throw DensifyError("No arc header, vertex or END at " + where + ".");
    }
  }
  if (walk.InArc()) throw DensifyError("The arc file ends inside an arc, without END.");
  generate.WriteLine("END");
  return walk.Arcs();
}

namespace {

namespace ws = platform::workspace;
using platform::ui::MsgBox;
using platform::ui::vbOKOnly;

constexpr const char* kArcFile = "ungen_rds_ws.txt";
constexpr const char* kGenerateFile = "gen_rds_ws.txt";
constexpr const char* kJoinFile = "spre_join_file.txt";
constexpr const char* kUnloadFile = "unload.txt";

std::string OutputCover() { return DensifyKind == "Streams" ? StreamCover : RoadCover; }

}  // namespace

bool MayReplaceDensifyWork() {
  // The work files have fixed names: one that is someone else's is
  // replaced only when the user confirms. The join table is a work table of
  // the run: beside a person's table of its name it takes one of its own.
  if (!MayReplaceFiles({kArcFile, kGenerateFile, kJoinFile, kUnloadFile})) return false;
  RunVmacCommand("w " + DataDir);
  return MakeWorkDataset(DatasetKind::Table, work::kShorteningJoin).has_value();
}

bool DensifyArcs() {
  if (MaxSegLen < 1) {
    Tell("The maximum arc length must be 1 or more.");
    return false;
  }
  vmacnames::Reason why = vmacnames::CheckFolderPath("Data directory", DataDir);
  if (!why) why = vmacnames::CheckCoverName("Layer to shorten", CurCover);
  if (!why) why = vmacnames::CheckCoverName("Shortened layer", OutputCover());
  if (why) {
    Tell(*why);
    return false;
  }
  const std::string out = OutputCover();
  // The shortened layer numbers its arcs in "<out>#", by which they take the
  // attributes of theirs (RejoinArcAttributes).
  if (auto clash = OutputItemClash(CurCover, "-line", out, "Nothing was shortened.")) {
    Tell(*clash);
    return false;
  }

  if (!MayReplaceDensifyWork()) return false;
  const std::string arcFile = DataDir + "\\" + kArcFile;
  const std::string generateFile = DataDir + "\\" + kGenerateFile;
  const std::string joinFile = DataDir + "\\" + kJoinFile;
  const std::string unloadFile = DataDir + "\\" + kUnloadFile;
  for (const std::string& path : {arcFile, generateFile, joinFile, unloadFile}) {
    RunVmacCommand("&if [exists " + path + " ] &then; &sys del " + path);
  }
  RunVmacCommand("ungenerate line " + CurCover + " " + arcFile + " # fixed");
  RunVmacCommand("tables; sel " + CurCover + ".aat; unload " + unloadFile + " init; q");
  // The unload writes every item in the table's order: the place of the
  // arcs' internal number among the layer's items is its place in a record.
  int numberField = -1;
  const std::vector<std::string> items = DataItems(CurCover + " -line");
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (platform::rt::StrComp(items[i], CurCover + "#", true) == 0) numberField = static_cast<int>(i);
  }

  try {
    TextStream arcs = TextStream::Open(arcFile, IOMode::ForReading);
    TextStream records = TextStream::Open(unloadFile, IOMode::ForReading);
    // Text files of the data directory, written whole through their doors.
    const auto generateDoor = ws::WriteDoor::TextFile(platform::files::ToNative(generateFile), generateFile, true);
    const auto joinDoor = ws::WriteDoor::TextFile(platform::files::ToNative(joinFile), joinFile, true);
    WrittenLines generate, join;
    if (WalkArcs(arcs, records, generate, join, MaxSegLen, numberField) == 0) {
      Tell("The layer " + CurCover + " has no arcs to shorten.");
      return false;
    }
    generateDoor.WriteText(generate.text);
    joinDoor.WriteText(join.text);
  } catch (const ws::WorkspaceError& e) {
    Tell("The arcs of " + CurCover + " could not be written (" + std::string(e.what()) + "); " + out +
         " is not made.");
    return false;
  } catch (const platform::rt::RuntimeError& e) {
    Tell("The arcs of " + CurCover + " could not be read or written (" + e.description() + "); " + out +
         " is not made.");
    return false;
  } catch (const DensifyError& e) {
    Tell(std::string(e.what()) + " " + out + " is not made.");
    return false;
  }

  RunVmacCommand("&if [exists " + out + " -cover] or [exists " + out + " -grid] &then; kill " + out + " all");
  if (DensifyKind == "Streams") {
    RunVmacCommand("generate " + out + "; input " + generateFile + "; lines; q;");
  } else {
    RunVmacCommand("generate " + out + "; input " + generateFile + ";lines; q;");
  }
  RunVmacCommand("build " + out + " lines");
  RunVmacCommand("renode " + out);
  return true;
}

void RejoinArcAttributes() {
  const std::string out = OutputCover();
  const std::string join = WorkDatasetName(DatasetKind::Table, work::kShorteningJoin);
  RunVmacCommand("&if [Exists " + join + " -info] &then; killinfo " + join);
  RunWithInput({"copy " + CurCover + ".aat " + join + " nodata", "additem " + join + " " + out + "# 4 5 b # $recno",
                "sel " + join, std::string("add from ") + kJoinFile, "q"},
               "tables");
  RunVmacCommand("joinitem " + out + ".aat " + join + " " + out + ".aat " + out + "# ");
  if (DensifyKind == "Roads") CurCover = RoadCover;
}

}  // namespace tributa
