#include "shell/WatershedClip.h"

#include <optional>

#include "shell/Gateway.h"
#include "shell/Globals.h"
#include "shell/PageInput.h"
#include "shell/WorkNames.h"
#include "vmacnames/VmacNames.h"

namespace tributa {

namespace {

void KillLayer(const std::string& layer) {
  RunVmacCommand("&if [exists " + layer + " -cover] &then; kill " + layer + " all");
}

// The queued lines of a reselect that keeps the chosen watershed.
std::vector<std::string> ChosenWatershedLines() {
  return {"reselect " + WsItem + " = " + vmacnames::QuotedLiteral("Watershed", WsName).text + "; ;", "n; n; "};
}

// The chosen watersheds (every one with `every`) into the new layer ws,
// with their area.
void MakeWatershedLayer(const std::string& ws, bool every) {
  if (every)
    RunVmacCommand("copy " + WsCover + " " + ws);
  else
    RunWithInput(ChosenWatershedLines(), "reselect " + WsCover + " " + ws);
  RunWithInput({"select " + ws + ".pat", "additem " + ws + ".pat area_WS 4 12 f 3", "calc area_WS = area; q"},
               "tables");
}

}  // namespace

bool SendWatershedClip(const std::string& source, const std::string& ws, const std::string& act) {
  const bool lines = FeatureType == "ARCS";
  const bool every = WsName == kAllWatersheds;
  // The lines of one watershed are taken from those of every watershed.
  std::optional<std::string> pieces;
  if (lines && !every && !(pieces = MakeWorkDataset(DatasetKind::Layer, work::kClipEveryWatershed))) return false;

  RunVmacCommand("workspace " + DataDir + "\\");
  KillLayer(ws);
  KillLayer(act);
  if (FeatureType == "POLYGONS") {
    MakeWatershedLayer(ws, every);
    RunVmacCommand("Intersect " + source + " " + ws + " " + act + " poly # join");
  } else if (lines && every) {
    MakeWatershedLayer(ws, true);
    RunVmacCommand("Intersect " + source + " " + ws + " " + act + " line # join");
  } else if (lines) {
    MakeWatershedLayer(ws, true);
    KillLayer(*pieces);
    RunVmacCommand("Intersect " + source + " " + ws + " " + *pieces + " line # join");
    RunWithInput(ChosenWatershedLines(), "reselect " + *pieces + " " + act + " line");
    KillLayer(*pieces);
    // ws holds the chosen watershed, as for any other clip.
    KillLayer(ws);
    MakeWatershedLayer(ws, false);
  } else {
    MakeWatershedLayer(ws, every);
  }
  return true;
}

}  // namespace tributa
