#pragma once
// Item lists and value lists filled through the GIS object library, and the
// databases of the workstation's installation.

#include <cstdint>
#include <string_view>

#include "platform/host/GisData.h"

namespace platform::ui {
class ListControl;
class ListView;
class Shape;
}  // namespace platform::ui

namespace bkedit {

// Fills a combo or list box: the first entry when it is not blank, then the
// items of the class (GetFeatureItemNames; none when that fails or the path
// is empty). A combo box then shows the entry after the coverage's own
// "<name>-ID" item, or the last entry when there is none before the last
// place; an empty list shows nothing. Failures of the control reach the caller.
void FillItemCombo(std::string_view path, platform::ui::ListControl& list, std::string_view classWord,
                   std::string_view firstEntry, long windowHandle = 0);

// Lists each distinct value of the item, in the locale's decimal form:
// numeric items in ascending order of their values (the library's table
// sort), other items ordered by the list view itself. An item name holding
// "//" only clears the list. Failures to open the table reach the caller.
void FillItemListView(std::string_view path, std::string_view classWord, std::string_view item,
                      platform::ui::ListView& listView, long windowHandle, platform::ui::Shape& placeholder);

// Fills the list view (report view) with the distinct values of one field of
// the cursor's rows, each keyed "Key" and its text; the placeholder stands in
// while the list view is hidden during the fill. A row that cannot be read is
// left out; nothing is raised.
void FillListViewFromCursor(platform::host::gis::Cursor& cursor, int32_t fieldIndex,
                            platform::ui::ListView& listView, bool sorted, platform::ui::Shape& placeholder);

// The databases ("<name>.dbs" files, names upper-cased) of the workstation's
// "database" folder below its registered "SourceDir". Adds them to the list
// unless countOnly is set or list is null; returns their number, 0 when the
// installation or its folder is missing.
int16_t GetWorkstationDatabases(platform::ui::ListControl* list, bool countOnly);

}  // namespace bkedit
