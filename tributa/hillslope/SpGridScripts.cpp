/*
 * Builds and sends the spgrid runs. RunSpGridScripts takes the fire kind first and then the
 * harvest kind, skips a kind whose flag is off, checks that kind's user-supplied names through
 * CheckRun, remakes the clipped watershed work layer and sends the call built by SpGridArguments.
 * Every argument is read from program-wide globals when the call is built, so the data directory,
 * items, years, cell size and background rate must already be set when the run starts.
 */
#include "hillslope/SpGridScripts.h"

#include "platform/rt/Numbers.h"
#include "platform/ui/Dialogs.h"
#include "shell/Gateway.h"
#include "shell/Globals.h"
#include "shell/VmacScripts.h"
#include "shell/WorkNames.h"
#include "vmacnames/VmacNames.h"

namespace tributa {

std::vector<std::string> SpGridArguments(bool fire) {
  auto layer = [](const char* name) { return WorkDatasetName(DatasetKind::Layer, name); };
  auto table = [](const char* name) { return WorkDatasetName(DatasetKind::Table, name); };
  // The order of this list is the script's positional order. The fire flag picks each
  // kind-dependent name, while the watershed layer and WsItem are the same for both kinds.
  return {DataDir,
          layer(fire ? work::kFireActivities : work::kHarvestActivities),
          layer(fire ? work::kFireControls : work::kHarvestControls),
          layer(work::kHillslopeWatersheds),
          WsItem,
          table(fire ? work::kFireRecovery : work::kHarvestRecovery),
          table(fire ? work::kFireRates : work::kHarvestRates),
          fire ? FireTypeItem : ThTypeItem,
          fire ? FireYearItem : ThYearItem,
          fire ? FireCtrlItem : ThCtrlItem,
          std::to_string(CellSize),
          std::to_string(YearBegin),
          std::to_string(YearEnd),
          fire ? FireSpGrid : ThSpGrid,
          platform::rt::FormatNumber(BackgroundRate)};
}

namespace {

// The names of a kind's run that come from the user, by the interpreter's
// rules; an empty one would shift every later argument.
vmacnames::Reason CheckRun(bool fire) {
  const std::string kind = fire ? "Fire" : "Harvest";
  vmacnames::Reason why = vmacnames::CheckFolderPath("Data directory", DataDir);
  if (!why) why = vmacnames::CheckItemName("Watershed field", WsItem);
  if (!why) why = vmacnames::CheckItemName(kind + " type field", fire ? FireTypeItem : ThTypeItem);
  if (!why) why = vmacnames::CheckItemName(kind + " year field", fire ? FireYearItem : ThYearItem);
  if (!why) why = vmacnames::CheckItemName(kind + " control field", fire ? FireCtrlItem : ThCtrlItem);
  if (!why) why = vmacnames::CheckGridName(kind + " result name", fire ? FireSpGrid : ThSpGrid);
  return why;
}

}  // namespace

void RunSpGridScripts() {
  for (bool fire : {true, false}) {
    if (!(fire ? FlagFire : FlagTH)) continue;
    if (auto why = CheckRun(fire)) {
      platform::ui::MsgBox(*why, platform::ui::vbOKOnly, kProgramTitle);
      continue;
    }
    // The script makes the clipped watersheds under the name it is given.
    if (!MakeWorkDataset(DatasetKind::Layer, work::kHillslopeWatersheds)) return;
    RunVmacCommand(SpgridCall(SpGridArguments(fire)));
  }
}

}  // namespace tributa
