#include "tributa/roads/RoadModels.h"

#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/ui/Controls.h"
#include "tributa/roads/ReadBack.h"
#include "tributa/roads/SPRE_frm.h"
#include "tributa/shell/Gateway.h"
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

TotalTexts ReadTotals(const std::string& table, const std::string& spField, const std::string& lengthField,
                      const std::string& more) {
  RunVmacCommand("&dv junk2 junk3");
  RunVmacCommand("tables; sel " + table + "; &sv junk2 = [show record 1 item " + spField +
                 "];&SV junk3 = [show record 1 item " + lengthField + "]; " + more + "quit; ");
  return {GetVariable("junk2"), GetVariable("junk3")};
}

TotalTexts SumArcTotals(const std::string& cover, const std::string& spItem) {
  RunVmacCommand("&if [exists spf.tmp -info] &then; killinfo spf.tmp");
  RunVmacCommand("statistics " + cover + ".aat spf.tmp; sum " + spItem + " ; sum length ; end;");
  return ReadTotals("spf.tmp", "sum-" + spItem, "sum-length");
}

std::optional<double> TypedNumber(const std::string& text) {
  if (auto plain = ReadBackNumber(text)) return plain;
  if (!platform::rt::IsNumeric(text)) return std::nullopt;
  try {
    return platform::rt::CDbl(text);
  } catch (const platform::rt::RuntimeError&) {
    return std::nullopt;
  }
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

void SetPointer(int pointer) { platform::ui::Screen().SetMousePointer(pointer); }

void FocusIfPossible(platform::ui::Control& control) {
  try {
    control.SetFocus();
  } catch (const platform::rt::RuntimeError&) {
  }
}

}  // namespace tributa
