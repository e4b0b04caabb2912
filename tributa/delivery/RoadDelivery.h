#pragma once
// The computing behind road-to-stream delivery. The model takes a band along
// the streams, the delivery zone, as fully connected: all sediment of the
// road segments inside it reaches the streams. The zone width is either the
// user's or found from annual precipitation: the precipitation gives the
// share of road length connected to streams, and the zone is widened around
// the streams in 10 m steps until the roads inside it are that long.
//
// The procedures work on the program-wide state (AnnPrecip, RoadCover,
// StreamCover, BufferWidth, ...). Each returns false when it has stopped the
// run after a message: a read-back that holds no number, a result file that
// is missing, or a zone that cannot be found.

#include <optional>
#include <string>

namespace tributa {

// The zone-width search stops at this width: a zone this wide that still
// holds too little road will not be helped by a wider one.
inline constexpr int kMaxBufferWidth = 1000;

// Percent of road length connected to streams for an annual precipitation in
// mm: 0.0181750654 x P + 7.97587176, at most 100.
double ConnectedRoadPercent(double annPrecip);

// The objects of the zone of width w under the names the run list gives
// them (shell/WorkNames.h: "StrBuff<w>", "RdBuff<w>", "RdL<w>" when free);
// nothing, after the box that says why, when one cannot be taken.
struct ZoneObjects {
  std::string streams;
  std::string roads;
  std::string length;
};
std::optional<ZoneObjects> TakeZoneObjects(int width);
// The buffered roads of width w as this run made them.
std::string BufferedRoadsName(int width);

// Deletes the three objects of the zone where they exist, by exact name.
void RemoveZoneObjects(const ZoneObjects& zone);

// Total road length of RoadCover and the connected length for AnnPrecip.
bool CalcConnectedRoadLength();

// Widens the zone from 20 m until the roads inside reach the connected
// length, the whole road length, stop growing, or the width passes
// kMaxBufferWidth (then false); shows the result in a message box.
bool FindBufferWidth();

// CalcConnectedRoadLength, then FindBufferWidth.
bool CalcZoneWidth();

// Runs the delivery script on the buffered roads (RoadCover). For one
// watershed RoadSedDelivered is the delivered sediment in Mg; for "All" the
// per-watershed table is laid out in the spreadsheet, saved as
// "<DataDir>\road_sediment_delivery.xlsx" and the user told where.
bool RunRoadSedDelivery();

// The report's file name in the data directory.
inline constexpr const char* kRoadReportFile = "road_sediment_delivery.xlsx";

}  // namespace tributa
