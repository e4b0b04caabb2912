#pragma once
// What the road model pages share: ending the road wizard, numbers typed by
// the user, and the item test that keeps a first run free of warnings.

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Form.h"

namespace tributa {

// Ends the road wizard from a model page: the erosion-suite menu is enabled
// and brought to the front, page 1 and the model page are unloaded.
void EndRoadWizard(platform::ui::Form& modelPage);

// A number the user typed: the plain form with "." that the pages write
// themselves ("34.04"), else a number in the user's locale; nothing for
// text that is no number.
std::optional<double> TypedNumber(const std::string& text);

// Whether the road layer's arc table has the item, asked through "junk"
// ("&sv junk = [iteminfo <cover> -line <item> -exists]").
bool ArcItemExists(const std::string& cover, const std::string& item);

// "dropitem <cover>.aat <item>" for each item the arc table has, so that
// the first run, where none exists yet, raises no warning.
std::vector<std::string> DropExistingArcItems(const std::string& cover, const std::vector<std::string>& items);

// The mouse pointer of the screen.
void SetPointer(int pointer);

// Gives a control the focus when it can take it.
void FocusIfPossible(platform::ui::Control& control);

}  // namespace tributa
