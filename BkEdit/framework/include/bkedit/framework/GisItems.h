#pragma once
// Items and tables through the GIS object library.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Ptr.h"
#include "platform/host/GisData.h"

namespace bkedit {

// The field collection of a feature class's attribute table or of an INFO
// table. The table name is the path's last part after its folder, followed
// by ":" and the class ("LINE" is arc, "POLY" polygon, another word is the
// class name) or, for the class word "INFO", alone. Empty when there is no
// such table (a path without a folder names none); a table that cannot be
// read raises its error, as every reader below that gives "nothing" does.
platform::com::Ptr<platform::com::IDispatch> OpenFeatureTable(std::string_view path, std::string_view classWord,
                                                              long windowHandle);

// One field of a table with the INFO item it holds.
struct TableField {
  std::string name;
  int32_t itemType = 0;  // INFO item type (1 date, 2 character, 3 integer, 4 number, 5 binary, 6 float); 0: no item
  int32_t width = 0;
  int32_t outputWidth = 0;
  int32_t decimals = 0;
  bool required = false;     // the object id, and the shape of a feature class
  bool redefined = false;    // a redefined item, which overlaps other items
  bool userDefined = false;  // an item of the user's: neither required nor a standard item of a feature table
};

// The fields of the table named by the path and class word as above: the
// required fields first (the object id; for a feature class also the shape),
// then one field per item in item order. Standard items of a feature
// attribute table (AREA, PERIMETER, FNODE#, TNODE#, LPOLY#, RPOLY#, LENGTH,
// ARC#, and <name># and <name>-ID of the coverage or subclass) are not the
// user's. Nothing when there is no such table.
std::optional<std::vector<TableField>> GetFeatureTableFields(std::string_view path, std::string_view classWord,
                                                             long windowHandle = 0);

// The table of the path and class word by the same rule, opened from a
// coverage workspace of the path's folder. Failures reach the caller.
platform::host::gis::Table OpenItemTable(std::string_view path, std::string_view classWord, long windowHandle = 0);
// The query filter of a search: "FID > 0" for a feature class, none for "INFO".
platform::host::gis::QueryFilter ItemQueryFilter(std::string_view classWord);

// Item lists of the table named by the same rule; nothing when there is none.
// Items whose excluded flag is set are never listed.
std::optional<std::vector<std::string>> GetFeatureItemNames(std::string_view path, std::string_view classWord,
                                                            long windowHandle = 0);
// Only numeric items (type codes 3 to 6).
std::optional<std::vector<std::string>> GetNumericFeatureItemNames(std::string_view path, std::string_view classWord,
                                                                   long windowHandle = 0);
// The INFO table of the path: its field names from the second on.
std::optional<std::vector<std::string>> GetTableItemNames(std::string_view path, long windowHandle = 0);
// The INFO table of the path: its numeric items (type codes 3 to 6) from the
// second item on, leaving out excluded items.
std::optional<std::vector<std::string>> GetTableItemNamesByPath(std::string_view path, long windowHandle = 0);
// The item of that name in the table of the path and class word ("INFO", in
// any case, names an INFO table here); nothing when the table has no such
// item. Failures (no folder, table or class) reach the caller.
std::optional<platform::host::gis::Item> GetFeatureItemField(std::string_view path, std::string_view classWord,
                                                             std::string_view item, long windowHandle = 0);
// Names of the INFO table's items (GetTableItemNames) that the coverage's
// class also holds (GetFeatureItemNames, names compared without regard to
// case) with the same item type, in the table's order; "DIST" is never
// taken. Without `all`, at most the first such name. Nothing when either is not there.
std::optional<std::vector<std::string>> GetCommonItems(std::string_view tablePath, std::string_view coveragePath,
                                                       std::string_view classWord, bool all,
                                                       long windowHandle = 0);
// Features of the class, or rows of the INFO table ("INFO"); failures reach the caller.
int32_t GetFeatureCount(std::string_view path, std::string_view classWord, long windowHandle = 0);
// The item's value in every row ("FID > 0" for a feature class); nothing when
// there is no such table or item.
std::optional<std::vector<std::string>> GetItemValues(std::string_view path, std::string_view classWord,
                                                      std::string_view item, long windowHandle = 0);
// Some row's value (its absolute value for "POLY" and region classes) is
// below the threshold, read in the user's locale ("0,5" where "," is the
// decimal separator). True at once for an item holding "//".
bool HasValueBelow(std::string_view path, std::string_view classWord, std::string_view item,
                   std::string_view threshold, std::string_view featureClassWord, long windowHandle = 0);

}  // namespace bkedit
