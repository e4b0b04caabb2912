/*
 * Finds coverage feature tables and INFO tables by a dataset path and a class word, and reads
 * their item names, field details, row counts and values. TableName turns the path and class word
 * into the name the coverage workspace opens; OpenItemTable and ItemQueryFilter are then used
 * together, so that INFO tables are read whole and feature tables read only rows whose FID is
 * above zero. Most readers turn an absence error into nothing (nullopt, empty or false) and
 * rethrow every other error. OpenItemTable, GetFeatureItemField and GetFeatureCount catch nothing,
 * so their callers see every error.
 */
#include "bkedit/framework/GisItems.h"

#include <cmath>
#include <cstdlib>
#include <exception>

#include "DatasetFolder.h"
#include "TextUtil.h"
#include "bkedit/framework/PathText.h"
#include "platform/host/GisData.h"
#include "platform/host/GisTables.h"
#include "platform/rt/Absence.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/host/Names.h"

namespace bkedit {

using platform::com::IDispatch;
using platform::com::Ptr;

namespace {

// The table name of the naming rule.
std::string TableName(std::string_view path, std::string_view classWord) {
  std::string folder = detail::DatasetFolder(path);
  // A three-character folder is taken as a drive root that already ends in "\": with folder
  // "D:\data" (7 characters) the base name of "D:\data\soils" starts at 8 and is "soils".
  size_t start = folder.size() == 3 ? folder.size() : folder.size() + 1;
  std::string base = start < path.size() ? std::string(path.substr(start)) : std::string();
  // Only the exact upper-case word "INFO" names the stand-alone table; "info" would instead get
  // ":info" appended.
  if (classWord == "INFO") return base;
  std::string cls(classWord);
  // LINE and POLY match in any case and become the coverage class names, so ("D:\data\soils",
  // "line") gives "soils:arc"; any other word is appended unchanged.
  if (detail::UCase(classWord) == "LINE") cls = "arc";
  else if (detail::UCase(classWord) == "POLY") cls = "polygon";
  return base + ":" + cls;
}

}  // namespace

// Answers the fields collection of the table, not the table itself. The window handle is not used.
Ptr<IDispatch> OpenFeatureTable(std::string_view path, std::string_view classWord, long) {
  try {
    auto workspace = platform::host::OpenWorkspaceFromFile(detail::DatasetFolder(path),
                                                           platform::host::kCoverageWorkspaceFactory);
    auto table = workspace.As<platform::host::IWorkspace>()->OpenTable(TableName(path, classWord));
    return table.As<platform::host::ITable>()->get_Fields();
  } catch (const platform::rt::Error& e) {
    // An absence error gives an empty pointer; any other error reaches the caller.
    if (!platform::rt::IsAbsence(e)) throw;
    return {};  // no such table: an empty collection (GisItems.h)
  }
}

namespace gis = platform::host::gis;

gis::Table OpenItemTable(std::string_view path, std::string_view classWord, long hwnd) {
  return gis::CoverageWorkspace::Open(detail::DatasetFolder(path), hwnd).OpenTable(TableName(path, classWord));
}

gis::QueryFilter ItemQueryFilter(std::string_view classWord) {
  // An empty filter string means no row is excluded from an INFO table.
  return {classWord == "INFO" ? std::string() : std::string("FID > 0")};
}

namespace {

std::optional<std::vector<std::string>> ItemNames(std::string_view path, std::string_view classWord, long hwnd,
                                                  bool numericOnly, size_t from) {
  try {
    std::vector<std::string> names;
    auto items = OpenItemTable(path, classWord, hwnd).Items();
    for (size_t i = from; i < items.size(); ++i)
      if (!items[i].Excluded() && (!numericOnly || items[i].IsNumeric())) names.push_back(items[i].name);
    return names;
  } catch (const platform::rt::Error& e) {
    if (!platform::rt::IsAbsence(e)) throw;
    return std::nullopt;  // no such table: nothing (GisItems.h)
  }
}

}  // namespace

std::optional<std::vector<std::string>> GetFeatureItemNames(std::string_view path, std::string_view classWord,
                                                            long hwnd) {
  return ItemNames(path, classWord, hwnd, false, 0);
}

std::optional<std::vector<std::string>> GetNumericFeatureItemNames(std::string_view path, std::string_view classWord,
                                                                   long hwnd) {
  return ItemNames(path, classWord, hwnd, true, 0);
}

std::optional<std::vector<std::string>> GetTableItemNames(std::string_view path, long hwnd) {
  try {
    // Unlike ItemNames, this reads Fields rather than Items, so excluded items are listed too; the
    // loop starts at 1, so the first field is always left out.
    auto fields = OpenItemTable(path, "INFO", hwnd).Fields();
    std::vector<std::string> names;
    for (size_t i = 1; i < fields.size(); ++i) names.push_back(fields[i].name);
    return names;
  } catch (const platform::rt::Error& e) {
    if (!platform::rt::IsAbsence(e)) throw;
    return std::nullopt;  // no such table: nothing (GisItems.h)
  }
}

std::optional<std::vector<std::string>> GetTableItemNamesByPath(std::string_view path, long hwnd) {
  // Lists only numeric, non-excluded items, starting from the second item.
  return ItemNames(path, "INFO", hwnd, true, 1);
}

std::optional<gis::Item> GetFeatureItemField(std::string_view path, std::string_view classWord,
                                             std::string_view item, long hwnd) {
  // Here alone "info" in any case names an INFO table.
  std::string_view word = detail::UCase(classWord) == "INFO" ? std::string_view("INFO") : classWord;
  // Not wrapped in a catch: a missing table throws to the caller, and nullopt means only that the
  // table has no such item.
  auto items = OpenItemTable(path, word, hwnd).Items();
  for (const auto& candidate : items)
    if (detail::SameText(candidate.name, item)) return candidate;
  return std::nullopt;
}

std::optional<std::vector<std::string>> GetCommonItems(std::string_view tablePath, std::string_view coveragePath,
                                                       std::string_view classWord, bool all, long hwnd) {
  try {
    // A missing table becomes an empty list here, so an unreadable table gives an empty result,
    // not nullopt; nullopt comes only from an absence error thrown by GetFeatureItemField.
    auto tableItems = GetTableItemNames(tablePath, hwnd).value_or(std::vector<std::string>{});
    auto coverageItems = GetFeatureItemNames(coveragePath, classWord, hwnd).value_or(std::vector<std::string>{});
    std::vector<std::string> common;
    for (const auto& tableItem : tableItems) {
      // An item named DIST in any case is never reported as common.
      if (detail::UCase(tableItem) == "DIST") continue;
      for (const auto& coverageItem : coverageItems) {
        if (!detail::SameText(tableItem, coverageItem)) continue;
        auto inCoverage = GetFeatureItemField(coveragePath, classWord, coverageItem, hwnd);
        auto inTable = GetFeatureItemField(tablePath, "INFO", tableItem, hwnd);
        // Names must match without regard to case and the item types must be equal; when `all` is
        // false the first such item is returned on its own.
        if (inCoverage && inTable && inCoverage->type == inTable->type) {
          common.push_back(tableItem);
          if (!all) return common;
        }
      }
    }
    return common;
  } catch (const platform::rt::Error& e) {
    if (!platform::rt::IsAbsence(e)) throw;
    return std::nullopt;  // no such table: nothing (GisItems.h)
  }
}

namespace {

// The standard items of a feature attribute table: those the coverage
// commands write, named by the coverage or the subclass ("region.soils" gives
// SOILS# and SOILS-ID).
bool IsStandardItem(std::string_view item, std::string_view path, std::string_view classWord) {
  static constexpr std::string_view kFixed[] = {"AREA",   "PERIMETER", "FNODE#", "TNODE#",
                                                "LPOLY#", "RPOLY#",    "LENGTH", "ARC#"};
  for (std::string_view name : kFixed)
    if (detail::SameText(item, name)) return true;
  std::string owner = GetLeafName(path);
  // A dotted class word names the owner after its dot: "region.soils" gives SOILS, so SOILS# and
  // SOILS-ID count as standard.
  if (size_t dot = classWord.find('.'); dot != std::string_view::npos) owner = classWord.substr(dot + 1);
  const std::string prefix = detail::UCase(owner);
  return detail::SameText(item, prefix + "#") || detail::SameText(item, prefix + "-ID");
}

}  // namespace

std::optional<std::vector<TableField>> GetFeatureTableFields(std::string_view path, std::string_view classWord,
                                                             long hwnd) {
  try {
    const gis::Table table = OpenItemTable(path, classWord, hwnd);
    const std::vector<gis::Item> items = table.Items();
    // Only the exact word "INFO" counts as a stand-alone table; in one, every field that is not
    // required is marked user-defined.
    const bool featureClass = classWord != "INFO";
    std::vector<TableField> fields;
    for (const gis::Field& field : table.Fields()) {
      TableField f;
      f.name = field.name;
      f.required = field.required;
      // Required fields take no item details and are never marked user-defined.
      if (!field.required) {
        for (const gis::Item& item : items) {
          // The first item whose name matches the field without regard to case gives the width,
          // decimals and type.
          if (!detail::SameText(item.name, field.name)) continue;
          f.itemType = item.type;
          f.width = item.width;
          f.outputWidth = item.outputWidth;
          f.decimals = item.decimals;
          f.redefined = item.redefined;
          break;
        }
        f.userDefined = !featureClass || !IsStandardItem(field.name, path, classWord);
      }
      fields.push_back(std::move(f));
    }
    return fields;
  } catch (const platform::rt::Error& e) {
    if (!platform::rt::IsAbsence(e)) throw;
    return std::nullopt;  // no such table: nothing (GisItems.h)
  }
}

int32_t GetFeatureCount(std::string_view path, std::string_view classWord, long hwnd) {
  auto workspace = gis::CoverageWorkspace::Open(detail::DatasetFolder(path), hwnd);
  // Errors are not caught, so a missing table or feature class throws to the caller.
  if (classWord == "INFO") return workspace.OpenTable(TableName(path, classWord)).RowCount();
  return workspace.OpenFeatureClass(TableName(path, classWord)).RowCount();
}

std::optional<std::vector<std::string>> GetItemValues(std::string_view path, std::string_view classWord,
                                                      std::string_view item, long hwnd) {
  try {
    auto filter = ItemQueryFilter(classWord);
    auto cursor = OpenItemTable(path, classWord, hwnd).Search(&filter);
    int32_t index = cursor.FindField(item);
    // A negative index means the item is missing, which is told apart from a missing table only by
    // going through the same nullopt.
    if (index < 0) return std::nullopt;  // no such item: nothing
    std::vector<std::string> values;
    while (auto row = cursor.NextRow()) values.push_back(row->Value(index));
    return values;
  } catch (const platform::rt::Error& e) {
    if (!platform::rt::IsAbsence(e)) throw;
    return std::nullopt;  // no such table: nothing (GisItems.h)
  }
}

bool HasValueBelow(std::string_view path, std::string_view classWord, std::string_view item,
                   std::string_view threshold, std::string_view featureClassWord, long hwnd) {
  // An empty path, class word or item is never read and answers false.
  if (path.empty() || classWord.empty() || item.empty()) return false;
  // An item name containing "//" counts as having a value below the limit without the table being
  // read.
  if (item.find("//") != std::string_view::npos) return true;
  bool found = false;
  try {
    // The user's locale, so that "0,5" reads as a half where "," is the separator.
    double limit = platform::rt::IsNumeric(threshold) ? platform::rt::CDbl(threshold) : platform::rt::Val(threshold);
    // For POLY or any REGION. subclass, magnitudes are compared: a value of -3 against a limit of
    // 2 reads as 3 and is not below.
    bool absolute = detail::UCase(featureClassWord) == "POLY" || detail::IContains(featureClassWord, "REGION.");
    auto filter = ItemQueryFilter(classWord);
    auto cursor = OpenItemTable(path, classWord, hwnd).Search(&filter);
    int32_t index = cursor.FindField(item);
    if (index < 0) return false;  // no such item has no value below the limit
    while (auto row = cursor.NextRow()) {
      double value = platform::rt::Val(row->Value(index));  // "." whatever the process locale
      // The scan does not stop at the first hit, so every row is read.
      if ((absolute ? std::fabs(value) : value) < limit) found = true;
    }
  } catch (const platform::rt::Error& e) {
    if (!platform::rt::IsAbsence(e)) throw;
    // A table that cannot be read has no value below the limit.
  }
  // An absence error part way through the rows still answers true if an earlier row was already
  // below the limit.
  return found;
}

}  // namespace bkedit
