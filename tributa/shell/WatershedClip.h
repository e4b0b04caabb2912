#pragma once
// The commands of the watershed clip: the chosen watersheds into a work
// coverage, and the current coverage intersected with them.

#include <string>

namespace tributa {

// Sends the clip of `source` (of FeatureType) to the chosen watersheds
// (WsCover, WsItem, WsName) in the data directory: `ws` holds the chosen
// watershed or watersheds with their area in area_WS, and `act` the parts
// of `source` inside them, each with its watershed's items.
//
// A line that lies on the boundary two watersheds share (a road on a
// divide) belongs to one of them only: to the one whose polygon comes first
// in WsCover (its internal number), as the intersection with every
// watershed gives it. A clip to one watershed is therefore the clip to
// every watershed, of which the lines of that watershed are kept: the runs
// of each watershed add up to the run of all of them, a line on a divide
// counted once. Polygons need no such step: what two watersheds share has
// no area.
//
// The work coverage of every watershed's lines is made through the run
// list (MakeWorkDataset); false, after the box that says why, when it
// cannot be: nothing is sent then.
bool SendWatershedClip(const std::string& source, const std::string& ws, const std::string& act);

}  // namespace tributa
