#include "tributa/roads/RoadModels.h"

#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "tributa/roads/ReadBack.h"
#include "tributa/roads/SPRE_frm.h"
#include "tributa/shell/Gateway.h"
#include "tributa/shell/Globals.h"
#include "tributa/shell/VaskCalls.h"

namespace tributa {

using platform::ui::Forms;

void EndRoadWizard(platform::ui::Form& modelPage) {
  try {
    platform::ui::Form& menu = Forms::GetByName("frmSplash_SP");
    menu.SetEnabled(true);
    menu.ZOrder();
  } catch (const platform::rt::RuntimeError&) {
    // A build without the erosion-suite menu: the main menu stays.
  }
  if (Forms::IsLoaded<SPRE_frm>()) platform::ui::Unload(Forms::Get<SPRE_frm>());
  platform::ui::Unload(modelPage);
}

void BackToRoadPage1() {
  if (platform::ui::Form* page = Forms::Find("SPRE_frm")) {
    page->SetEnabled(true);
    page->ZOrder();
  }
}

std::vector<std::string> DataItems(const std::string& layerAndKind) {
  DispatchPtr items = NewStringList();
  try {
    GetItem(DataDir + "\\" + layerAndKind, items);
  } catch (const platform::rt::RuntimeError&) {
    // No interpreter: no items.
  }
  return ListItems(items);
}

std::optional<double> TypedRoadWidth(const std::string& text) {
  auto width = TypedNumber(text);
  if (!width || !(*width > 0)) return std::nullopt;
  return width;
}

std::optional<std::string> RoadWidthProblem(const std::string& text) {
  auto width = TypedNumber(text);
  if (!width) return std::string("Please enter the road width in meters");
  if (!(*width > 0)) return "Please enter a road width of more than 0 meters: \"" + text + "\" is not used.";
  return std::nullopt;
}

bool TakeRoadWidth(const std::string& text) {
  if (auto why = RoadWidthProblem(text)) {
    platform::ui::MsgBox(*why, platform::ui::vbOKOnly, kProgramTitle);
    return false;
  }
  RoadWidth = *TypedNumber(text);
  return true;
}

TotalTexts ReadTotals(const std::string& table, const std::string& spField, const std::string& lengthField,
                      const std::string& more) {
  RunVmacCommand("&dv junk2 junk3");
  RunVmacCommand("tables; sel " + table + "; &sv junk2 = [show record 1 item " + spField +
                 "];&SV junk3 = [show record 1 item " + lengthField + "]; " + more + "quit; ");
  return {GetVariable("junk2"), GetVariable("junk3")};
}

std::vector<std::string> SummaryTableLines(const std::string& cover, const std::string& spItem, bool selectArcs) {
  std::vector<std::string> lines = {"&if [exists " + SumTable + " -info] &then; kill " + SumTable};
  if (selectArcs) lines.push_back("sel " + cover + ".aat");
  lines.push_back("statistics " + SumItem + " " + SumTable + "; sum length; sum " + spItem + "; end;");
  lines.push_back("sel " + SumTable);
  lines.push_back("unload " + SumTable + ".txt " + SumItem + " sum-length sum-" + spItem + " delimited init");
  return lines;
}

TotalTexts SumArcTotals(const std::string& cover, const std::string& spItem) {
  RunVmacCommand("&if [exists spf.tmp -info] &then; killinfo spf.tmp");
  RunVmacCommand("statistics " + cover + ".aat spf.tmp; sum " + spItem + " ; sum length ; end;");
  return ReadTotals("spf.tmp", "sum-" + spItem, "sum-length");
}

bool ArcItemExists(const std::string& cover, const std::string& item) {
  const std::string answer = AssignAndRead("junk", "[iteminfo " + cover + " -line " + item + " -exists]");
  return platform::rt::StrComp(platform::rt::Trim(answer), ".TRUE.", true) == 0;
}

std::vector<std::string> DropExistingArcItems(const std::string& cover, const std::vector<std::string>& items) {
  std::vector<std::string> lines;
  for (const std::string& item : items) {
    if (ArcItemExists(cover, item)) lines.push_back("dropitem " + cover + ".aat " + item);
  }
  return lines;
}

}  // namespace tributa
