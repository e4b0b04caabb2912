/*
 * Computes the width of a stream-side delivery zone and the road sediment delivered from it. It
 * sends commands to a scripting session and reads the results back from that session's variables.
 * CalcConnectedRoadLength keeps the total road length and the connected share in file-scope values
 * that FindBufferWidth reads, so the two must run in that order, as CalcZoneWidth does. Each zone
 * width owns three work objects: TakeZoneObjects takes them, and RemoveZoneObjects deletes them
 * before they are rebuilt. RunRoadSedDelivery stores the delivered sediment of one watershed in
 * RoadSedDelivered, or lays out every watershed in a saved spreadsheet report.
 */
#include "delivery/RoadDelivery.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/files/TextFile.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/ui/Dialogs.h"
#include "delivery/DeliveryReport.h"
#include "roads/ReadBack.h"
#include "shell/Gateway.h"
#include "shell/PageInput.h"
#include "shell/Globals.h"
#include "shell/VaskCalls.h"
#include "shell/VmacScripts.h"
#include "shell/WorkNames.h"

namespace tributa {

using platform::com::Variant;
using platform::ui::MsgBox;
using platform::ui::vbOKOnly;

namespace {

// Private to the zone-width calculation.
double ConnectedRoadPct = 0;
// Set from the statistics table by CalcConnectedRoadLength; FindBufferWidth treats it as the
// longest length any zone can hold.
double TotalRoadLength = 0;

// Lengths summed from clipped arcs may fall short of the whole by rounding.
constexpr double kLengthTolerance = 0.01;

// Returning false lets callers end a step after the warning box with return Stop(...).
bool Stop(const std::string& message) {
  MsgBox(message, vbOKOnly + platform::ui::vbExclamation, kProgramTitle);
  return false;
}

// Whole metres, halves to the even neighbour.
std::string Metres(double value) { return ShownNumber(platform::rt::Round(value)); }

// Reads the sum-length of a one-record statistics table into "junk", which
// is emptied first so that a table that was not made reads as no number.
std::optional<double> ReadSumLength(const std::vector<std::string>& input) {
  RunVmacCommand("&dv junk");
  RunWithInput(input, "tables");
  return platform::rt::ReadFileNumber(GetVariable("junk"));
}

}  // namespace

double ConnectedRoadPercent(double annPrecip) {
  // Example: P = 1000 mm gives 18.175 + 7.976 = 26.15 percent. From about 5063 mm up, the line
  // passes 100 and is capped.
  const double percent = 0.0181750654 * annPrecip + 7.97587176;
  return percent > 100 ? 100 : percent;
}

std::optional<ZoneObjects> TakeZoneObjects(int width) {
  const auto streams = MakeWorkDataset(DatasetKind::Layer, work::StreamBuffer(width));
  // Each object is taken only when the one before it was, so the first failure ends the chain and
  // nothing is returned.
  const auto roads = streams ? MakeWorkDataset(DatasetKind::Layer, work::BufferedRoads(width)) : std::nullopt;
  const auto length = roads ? MakeWorkDataset(DatasetKind::Table, work::BufferedRoadLength(width)) : std::nullopt;
  if (!length) return std::nullopt;
  return ZoneObjects{*streams, *roads, *length};
}

std::string BufferedRoadsName(int width) { return WorkDatasetName(DatasetKind::Layer, work::BufferedRoads(width)); }

void RemoveZoneObjects(const ZoneObjects& zone) {
  const std::string& streams = zone.streams;
  const std::string& roads = zone.roads;
  const std::string& length = zone.length;
  // Covers are deleted with kill ... all and the table with killinfo. Each delete is guarded by an
  // exists test, so a first run with nothing to delete passes.
  RunVmacCommand("&if [exists " + streams + " -cover] &then; kill " + streams + " all");
  RunVmacCommand("&if [exists " + roads + " -cover] &then; kill " + roads + " all");
  RunVmacCommand("&if [exists " + length + " -info]  &then;   killinfo " + length);
}

bool CalcConnectedRoadLength() {
  ConnectedRoadPct = ConnectedRoadPercent(AnnPrecip);
  const auto made = MakeWorkDataset(DatasetKind::Table, work::kTotalRoadLength);
  if (!made) return false;
  const std::string& table = *made;
  // Any old table of this name is deleted first, so statistics writes a fresh one and no stale
  // total is read back.
  RunVmacCommand("&if [exists " + table + " -info] &then; killinfo " + table);
  RunVmacCommand("statistics " + RoadCover + ".aat " + table + "; sum length;;n;n;");
  std::optional<double> total = ReadSumLength({"select " + table, "&sv junk = [show record 1 item sum-length]", "q"});
  if (!total) {
    return Stop("The total length of the roads in " + RoadCover +
                " could not be read, so the delivery zone cannot be calculated.");
  }
  TotalRoadLength = *total;
  // Example: a total of 50000 m at 26.15 percent gives a connected length of 13075 m.
  ConnectedRoadLength = Variant(TotalRoadLength * ConnectedRoadPct / 100);
  return true;
}

bool FindBufferWidth() {
  const double connected = ConnectedRoadLength.ToDouble();
  // Roads beside a stream at different distances make the length inside
  // the zone stand still over several widths before it grows again, so a
  // length that stays the same is no reason to stop.
  for (int width = 20;; width += 10) {
    // BufferWidth is set on every pass, so it always holds the last width tried. Widths stay at or
    // under 1000, which fits int16_t.
    BufferWidth = static_cast<int16_t>(width);
    const auto zone = TakeZoneObjects(width);
    if (!zone) return false;
    const std::string& streams = zone->streams;
    const std::string& roads = zone->roads;
    const std::string& table = zone->length;
    // The clash check runs before anything is deleted or built, so a refusal leaves the objects of
    // earlier widths untouched.
    if (auto clash = OutputItemClash(RoadCover, "-line", roads, "The zone width is not calculated.")) return Stop(*clash);
    // The objects of this width are deleted before buffer, clip and statistics write under those
    // same names.
    RemoveZoneObjects(*zone);
    RunVmacCommand("buffer " + StreamCover + " " + streams + " # # " + std::to_string(width) +
                   " # line round full");
    RunVmacCommand("clip " + RoadCover + " " + streams + " " + roads + " line");
    RunVmacCommand("statistics " + roads + ".aat " + table + "; sum length;;n;n;");
    std::optional<double> length =
        ReadSumLength({"select " + table, "&sv junk = [show record 1 item sum-length]; q"});
    if (!length) {
      return Stop("The length of the roads inside the " + std::to_string(width) +
                  " m delivery zone could not be read, so the zone width cannot be calculated.");
    }
    const double l = *length;
    std::string note;
    bool found = l >= connected;
    // Clipped lengths can sum slightly under the total, e.g. 49999.995 m against 50000 m. A zone
    // within kLengthTolerance of every road therefore counts as found, even when the connected
    // length (near the total at high percentages) was not reached.
    if (!found && l >= TotalRoadLength - kLengthTolerance) {
      found = true;
      note = "\r\nEvery road lies inside this zone.";
    }
    if (found) {
      MsgBox("BufferRoadLength (m) = " + Metres(l) + " , ConnectedRoadLength (m)= " + Metres(connected) +
                 " , BufferWidth (m) = " + std::to_string(width) + note,
             vbOKOnly);
      return true;
    }
    // The last width tried is 1000: there, 1010 passes kMaxBufferWidth and the search ends with
    // this message.
    if (width + 10 > kMaxBufferWidth) {
      return Stop("No delivery zone up to " + std::to_string(kMaxBufferWidth) +
                  " m wide holds the connected road length: the " + std::to_string(width) + " m zone holds " +
                  Metres(l) + " m of road, and " + Metres(connected) +
                  " m are connected. The delivery is not calculated.");
    }
  }
}

// The && keeps FindBufferWidth from running when the totals it reads were not set.
bool CalcZoneWidth() { return CalcConnectedRoadLength() && FindBufferWidth(); }

namespace {

bool OneWatershed() {
  const std::string item = RoadSpItem.ToString();
  // The variable is dropped first, so a script that never sets it reads back as no number.
  RunVmacCommand("&dv .sed_all");
  // An empty RoadSpItem is passed as "#", so the script's argument list keeps its positions.
  RunVmacCommand(SedDelRdsCall({DataDir, RoadCover, StreamCover, item.empty() ? "#" : item, RoadSpPerMetreItem}));
  const std::string text = GetVariable(".sed_all");
  std::optional<double> kg = platform::rt::ReadFileNumber(text);
  if (!kg) return Stop("The delivered sediment could not be read (.sed_all: " + text + ").");
  // The script's figure is in kg, and dividing by 1000 stores Mg, e.g. 2500 kg becomes 2.5.
  RoadSedDelivered = Variant(*kg / 1000);
  return true;
}

bool AllWatersheds() {
  // A result file of an earlier run must not pass for this run's.
  const std::string result = DataDir + "\\rds_sed.tbl";
  RunVmacCommand("&if [exists " + result + " -file] &then; &sys del " + result);
  RunVmacCommand(SedDelRdsCall({DataDir, RoadCover, StreamCover, RoadSpPerMetreItem, WsItem}));
  std::vector<std::string> lines;
  try {
    // A failure to open or read the file comes out as RuntimeError and stops the run before any
    // spreadsheet is started.
    auto stream = platform::files::TextStream::Open(result, platform::files::IOMode::ForReading);
    while (!stream.AtEndOfStream()) lines.push_back(stream.ReadLine());
  } catch (const platform::rt::RuntimeError& e) {
    return Stop("The delivery script left no result file " + result + " (" + e.description() +
                "), so no report is made.");
  }

  try {
    // If any step below throws, the report's destructor quits the application, so none is left
    // running.
    SpreadsheetReport report(XlApp);
    report.Begin("Road sediment delivery");
    constexpr int kHeadingRow = 3;
    constexpr int kFirstRow = kHeadingRow + 1;
    report.Cell(1, 1, "Total road sediment delivered to streams (kg)");
    report.Cell(kHeadingRow, 1, "Watershed");
    report.Cell(kHeadingRow - 1, 2, "Number of");
    report.Cell(kHeadingRow, 2, "stream arcs");
    report.Cell(kHeadingRow - 1, 3, "Sediment");
    report.Cell(kHeadingRow, 3, " delivered(kg)");
    // Headings sit in rows 2 and 3, so A2:D3 centres both heading rows; data starts at row 4.
    report.Align("A" + std::to_string(kHeadingRow - 1) + ":D" + std::to_string(kHeadingRow), kXlCenter);
    int row = kFirstRow;
    for (const std::string& line : lines) {
      // Every line gives exactly three fields. A line with fewer commas repeats its last field
      // into the later columns.
      const std::vector<std::string> fields = ReportFields(line, 3);
      for (int column = 1; column <= 3; ++column) report.Cell(row, column, fields[column - 1]);
      ++row;
    }
    // Here row is one past the last data row: five lines fill rows 4 to 8, and the format covers
    // b4:c9.
    report.NumberFormat("b" + std::to_string(kFirstRow) + ":c" + std::to_string(row), "#,##0");
    report.AutoFit("A:D");
    const std::string saved = report.Save(kRoadReportFile);
    MsgBox(SavedReportMessage(saved), vbOKOnly, kProgramTitle);
    // The visible application is quit only after the user closes the box, so the sheet can be seen
    // until then.
    report.Quit();
  } catch (const platform::rt::RuntimeError& e) {
    return Stop("The road sediment delivery report could not be written: " + e.description());
  }
  return true;
}

}  // namespace

// Only the exact string "All" picks the per-watershed report; any other name runs the
// single-watershed script.
bool RunRoadSedDelivery() { return WsName == "All" ? AllWatersheds() : OneWatershed(); }

}  // namespace tributa
