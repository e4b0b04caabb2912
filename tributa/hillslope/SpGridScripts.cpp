#include "hillslope/SpGridScripts.h"

#include "platform/rt/Numbers.h"
#include "platform/ui/Dialogs.h"
#include "shell/Gateway.h"
#include "shell/Globals.h"
#include "shell/VmacScripts.h"
#include "vmacnames/VmacNames.h"

namespace tributa {

std::vector<std::string> SpGridArguments(bool fire) {
  return {DataDir,
          fire ? "sp_Ftmp_act" : "sp_THtmp_act",
          fire ? "sp_tmp_Fcf" : "sp_tmp_THcf",
          "sp_tmp_ws",
          WsItem,
          fire ? "sp_Firetmp_hyd" : "sp_THtmp_hyd",
          fire ? "sp_Firetmp_rates" : "sp_THtmp_rates",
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
    RunVmacCommand(SpgridCall(SpGridArguments(fire)));
  }
}

}  // namespace tributa
