/*
 * Checks and helpers that the input pages share: reading typed numbers and showing numbers with
 * the locale's separator, comparing names by the interpreter's case fold, and refusing names that
 * clash with a run's datasets, watershed choices or items. The overwrite questions share two
 * program-wide lists, WrittenFiles and MadeDatasets. MayReplaceFiles and MayReplaceDatasets add
 * every name they accept to them, so a later run in the same session is not asked again about what
 * this program wrote. Every path and key is built from DataDir, so the data directory must be
 * chosen before these are called.
 */
#include "shell/PageInput.h"

#include <cmath>
#include <limits>

#include "platform/rt/Error.h"
#include "platform/rt/Locale.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/ui/Ui.h"
#include "platform/files/FileSystemObject.h"
#include "platform/ui/Dialogs.h"
#include "shell/Gateway.h"
#include "shell/Globals.h"
#include "shell/VaskCalls.h"
#include "shell/WorkDatasets.h"
#include "shell/WorkNames.h"
#include "vmacnames/VmacNames.h"

namespace tributa {

void FocusIfPossible(platform::ui::Control& control) {
  try {
    control.SetFocus();
  } catch (const platform::rt::RuntimeError&) {  // default: refused by a control
    // A control that cannot take the focus now (hidden or disabled) is left without it.
  }
}

void SetPointer(int pointer) { platform::ui::Screen().SetMousePointer(pointer); }

// Blank text counts as nothing typed and passes. The separator named in the message is read from
// the locale at each call, so it follows a locale change.
std::optional<std::string> NotANumberProblem(const std::string& field, const std::string& text) {
  if (platform::rt::Trim(text).empty() || platform::rt::ReadTypedNumber(text)) return std::nullopt;
  return field + ": \"" + text + "\" is not a number. Type digits, with \"" +
         std::string(1, platform::rt::CurrentLocale().decimalSeparator) +
         "\" before the decimals and no group separators.";
}

std::optional<std::string> FourByteProblem(const std::string& field, const std::string& text) {
  const auto value = platform::rt::ReadTypedNumber(text);
  // A value that is no number passes here and is left to NotANumberProblem. For example "1E39" is
  // above the largest float (about 3.4E+38) and is refused, while "-3E38" passes. The limit shown
  // goes through ShownNumber, so a "," locale reads "3,4E+38".
  if (!value || std::fabs(*value) <= static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
  return field + ": \"" + text + "\" is more than the table can hold (a 4-byte number, at most " + ShownNumber("3.4") +
         "E+38).";
}

// FormatNumber writes "." as the separator; the text overload then swaps it for the locale's.
std::string ShownNumber(double value) { return ShownNumber(platform::rt::FormatNumber(value)); }

std::string ShownNumber(std::string_view text) {
  std::string shown(text);
  const char separator = platform::rt::CurrentLocale().decimalSeparator;
  const std::size_t point = shown.find('.');
  // Only the first "." counts as the point: a second "." sits at another index and sends the text
  // back unchanged. Traced in a "," locale, "2.09" becomes "2,09" and " -0.5 " becomes " -0,5 ".
  // "1.5e3" is returned as it is, since "e" is neither a digit nor the point.
  if (separator == '.' || point == std::string::npos) return shown;
  // Blanks around, a sign, digits and one point: nothing else.
  std::size_t i = shown.find_first_not_of(' ');
  const std::size_t end = shown.find_last_not_of(' ') + 1;
  // One leading sign is skipped; a sign anywhere else is neither a digit nor the point, so the
  // text comes back unchanged.
  if (i < end && (shown[i] == '-' || shown[i] == '+')) ++i;
  bool digits = false;
  for (; i < end; ++i) {
    if (shown[i] >= '0' && shown[i] <= '9') {
      digits = true;
    } else if (i != point) {
      return shown;
    }
  }
  // A lone "." (no digits) is left as it is.
  if (digits) shown[point] = separator;
  return shown;
}

// Both bounds are exclusive (1000 and 9999 pass, 999 and 10000 do not), and the value is returned
// unrounded.
std::optional<double> FourDigitYear(const std::string& text) {
  auto value = platform::rt::ReadTypedNumber(text);
  if (value && *value > 999 && *value < 10000) return value;
  return std::nullopt;
}

// The seven fixed items always come first. "<cover>#" and "<cover>-ID" are added only for a
// non-empty cover, so OwnItems("") yields seven entries and OwnItems("ws") nine. All entries share
// one role text.
std::vector<RunDataset> OwnItems(const std::string& cover) {
  std::vector<RunDataset> items;
  const std::string role = "an item the layer " + cover + " holds for itself";
  for (const char* item : {"FNODE#", "TNODE#", "LPOLY#", "RPOLY#", "LENGTH", "AREA", "PERIMETER"})
    items.push_back({item, role, DatasetKind::Item});
  if (!cover.empty()) {
    items.push_back({cover + "#", role, DatasetKind::Item});
    items.push_back({cover + "-ID", role, DatasetKind::Item});
  }
  return items;
}

// Both names are trimmed before the fold, so " Roads" and "ROADS " are one name.
bool SameName(std::string_view a, std::string_view b) {
  return vmacnames::SameItemName(platform::rt::Trim(std::string(a)), platform::rt::Trim(std::string(b)));
}

// A rule answering nothing (no objection) keeps the item; the original order is kept.
std::vector<std::string> ItemsTaken(const std::vector<std::string>& items, const ItemRule& rule) {
  std::vector<std::string> taken;
  for (const std::string& item : items)
    if (!rule(item)) taken.push_back(item);
  return taken;
}

std::optional<std::string> ItemNameRule(const std::string& item) { return vmacnames::CheckItemName("Field", item); }

std::optional<std::string> TableItemNameRule(const std::string& item) {
  return vmacnames::CheckTableItemName("Field", item);
}

namespace {

bool SameTypedName(const std::string& a, const std::string& b) { return SameName(a, b); }

// The attribute-table suffixes of a layer, compared without the "." and in any letter case.
constexpr const char* kFeatureTables[] = {"aat", "pat", "nat", "bnd", "tic", "vat", "sta"};

}  // namespace

// Checks run in a fixed order and the first hit wins. A clash with a named run dataset (its own
// role) comes before the generic rules for work datasets, "info" and table suffixes. For example,
// Table "Roads.AAT" with the layer "roads" in `datasets` gets "is the attribute table of ...";
// with no datasets it falls to the suffix rule.
std::optional<std::string> NameOfRunDataset(const std::string& field, const std::string& name,
                                            const std::vector<RunDataset>& datasets, DatasetKind kind) {
  const std::string typed = platform::rt::Trim(name);
  if (typed.empty()) return std::nullopt;
  for (const RunDataset& dataset : datasets) {
    if (dataset.name.empty()) continue;
    if (dataset.kind == kind && SameTypedName(typed, dataset.name)) return field + ": \"" + name + "\" is " + dataset.role + ".";
    if (kind == DatasetKind::Table && dataset.kind == DatasetKind::Layer) {
      for (const char* table : kFeatureTables) {
        if (SameTypedName(typed, platform::rt::Trim(dataset.name) + "." + table))
          return field + ": \"" + name + "\" is the attribute table of " + dataset.role + ".";
      }
    }
  }
  if (kind == DatasetKind::Table && IsWorkTable(typed))
    return field + ": \"" + name + "\" is a work table of the program, which it writes over and deletes.";
  if (kind == DatasetKind::Layer && SameTypedName(typed, "info"))
    return field + ": \"" + name + "\" is the folder of the data directory's INFO tables; no layer can take its name.";
  if (kind == DatasetKind::Layer && IsWorkCoverage(typed))
    return field + ": \"" + name + "\" is a work layer of the program, which it writes over.";
  if (kind == DatasetKind::Table) {
    const std::string lower = platform::rt::LCase(typed);
    for (const char* table : kFeatureTables) {
      const std::string end = std::string(".") + table;
      // The name must be longer than the suffix, so ".aat" alone is not refused here.
      if (lower.size() > end.size() && lower.compare(lower.size() - end.size(), end.size(), end) == 0)
        return field + ": \"" + name + "\" names the attribute table of a layer, which a run would write over.";
    }
  }
  return std::nullopt;
}

bool MayReplaceFile(const std::string& file) { return MayReplaceFiles({file}); }

namespace {

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

// A linear scan with the case fold, so paths differing only in letter case count as written.
bool WrittenInThisSession(const std::string& path) {
  for (const std::string& written : WrittenFiles)
    if (SameTypedName(written, path)) return true;
  return false;
}

}  // namespace

// Paths are joined to DataDir. Files written in this session are skipped; the others are tested
// with FileExists, and a path that test throws on counts as absent. Answering No returns false and
// notes nothing. Otherwise every path is noted in WrittenFiles, including ones that did not exist
// yet.
bool MayReplaceFiles(const std::vector<std::string>& files) {
  std::vector<std::string> paths, foreign;
  for (const std::string& file : files) {
    const std::string path = DataDir + "\\" + file;
    paths.push_back(path);
    if (WrittenInThisSession(path)) continue;
    bool exists = false;
    try {
      exists = platform::files::FileSystemObject().FileExists(path);
    } catch (const platform::rt::RuntimeError&) {  // default: told later
      // A path the file system cannot look at: the run's own write will say so.
    }
    if (exists) foreign.push_back(path);
  }
  if (!foreign.empty()) {
    const std::string question =
        foreign.size() == 1 ? "The file " + foreign[0] + " exists already. This run writes its results into it: "
                                                          "replace it?"
                            : "The files " + Listed(foreign) +
                                  " exist already. This run writes its results and its work into them: replace them?";
    if (platform::ui::MsgBox(question, platform::ui::vbYesNo + platform::ui::vbQuestion, kProgramTitle) !=
        platform::ui::vbYes)
      return false;
  }
  for (const std::string& path : paths)
    if (!WrittenInThisSession(path)) WrittenFiles.push_back(path);
  return true;
}

namespace {

// The prefix keeps a table and a layer of one name apart, and DataDir keeps a name made in another
// data directory from counting. For example, Table "lut " in C:\d gives "table C:\d\lut".
std::string MadeKey(DatasetKind kind, const std::string& name) {
  const char* what = kind == DatasetKind::Table ? "table " : kind == DatasetKind::Item ? "item " : "layer ";
  return what + DataDir + "\\" + platform::rt::Trim(name);
}


// Asks the interpreter through an &if that sets the variable junk. Anything other than a table is
// tested as a coverage or a grid, since layers share one name space.
bool DatasetExists(DatasetKind kind, const std::string& name) {
  const std::string test = kind == DatasetKind::Table ? "[exists " + name + " -info]"
                                                      : "[exists " + name + " -cover] or [exists " + name + " -grid]";
  RunVmacCommand("&if " + test + " &then; &sv junk = true; &else; &sv junk = false");
  return GetVariable("junk") == "true";
}

}  // namespace

bool MadeInThisSession(DatasetKind kind, const std::string& name) {
  const std::string key = MadeKey(kind, name);
  for (const std::string& made : MadeDatasets)
    if (SameTypedName(made, key)) return true;
  return false;
}

void NoteMadeDataset(DatasetKind kind, const std::string& name) {
  if (!MadeInThisSession(kind, name)) MadeDatasets.push_back(MadeKey(kind, name));
}

// Empty names are skipped and never noted. Names made in this session are not tested, so an
// existing layer made earlier by this program is replaced without a question. Answering No returns
// false before any name is noted.
bool MayReplaceDatasets(DatasetKind kind, const std::vector<std::string>& names, const std::string& purpose) {
  std::vector<std::string> foreign;
  for (const std::string& name : names) {
    if (name.empty() || MadeInThisSession(kind, name)) continue;
    if (DatasetExists(kind, name)) foreign.push_back(name);
  }
  if (!foreign.empty()) {
    const bool one = foreign.size() == 1;
    const std::string what = kind == DatasetKind::Table ? (one ? "The INFO table " : "The INFO tables ")
                                                        : (one ? "The layer " : "The layers ");
    const std::string question = what + Listed(foreign) + (one ? " exists" : " exist") + " already in " + DataDir +
                                 ". " + purpose + ": replace " + (one ? "it?" : "them?");
    if (platform::ui::MsgBox(question, platform::ui::vbYesNo + platform::ui::vbQuestion, kProgramTitle) !=
        platform::ui::vbYes)
      return false;
  }
  for (const std::string& name : names)
    if (!name.empty()) NoteMadeDataset(kind, name);
  return true;
}

// The literal-value check comes first, so its reason wins over the "All" refusal.
std::optional<std::string> WatershedNameProblem(const std::string& name) {
  if (auto why = vmacnames::CheckLiteralValue("Watershed", name)) return why;
  if (SameTypedName(name, kAllWatersheds))
    return "Watershed: \"" + name + "\" stands for every watershed in this program, so a watershed of that name "
           "cannot be chosen on its own. Rename it in " + WsCover + " to run it alone, or leave the choice empty "
           "for every watershed.";
  return std::nullopt;
}

// The name check comes first, then the layer's own items, then area_WS; the first reason found is
// returned.
std::optional<std::string> WatershedFieldProblem(const std::string& item, const std::string& wsCover) {
  if (auto why = vmacnames::CheckItemName("Watershed field", item)) return why;
  for (const RunDataset& own : OwnItems(wsCover)) {
    if (SameTypedName(item, own.name))
      return "Watershed field: \"" + item + "\" is " + own.role +
             ", which the watershed clip makes anew for each piece: choose the field that names your watersheds.";
  }
  if (SameTypedName(item, "area_WS"))
    return "Watershed field: \"" + item +
           "\" is the item the watershed clip writes each watershed's area into: choose the field that names your "
           "watersheds.";
  return std::nullopt;
}

// A failure of GetItem is returned as its own reason followed by `notDone`. For output "tmp_WS",
// each of the layer's items is compared with "tmp_WS#" and "tmp_WS-ID", and the first match ends
// the scan.
std::optional<std::string> OutputItemClash(const std::string& layer, const char* kind, const std::string& output,
                                           const std::string& notDone) {
  DispatchPtr items = NewStringList();
  if (auto why = GetItem(DataDir + "\\" + layer + " " + kind, items)) return *why + ". " + notDone;
  for (const std::string& item : ListItems(items)) {
    for (const std::string& own : {output + "#", output + "-ID"}) {
      if (!SameTypedName(item, own)) continue;
      return "The layer " + layer + " has an item " + item + " of its own, and " + own + " is an item of " + output +
             ", the layer this run makes of it, which gives it that item anew: rename the item in " + layer + ". " +
             notDone;
    }
  }
  return std::nullopt;
}

// An empty WsItem is passed over, since its entry's name is empty. Lines add AREA and PERIMETER,
// which the watershed's polygons give the arcs. The first clash found is reported, and the hint
// about another watershed field appears only when the clash is with WsItem.
std::optional<std::string> CarriedItemProblem(const std::string& layer, const std::vector<std::string>& layerItems,
                                              bool lines) {
  const std::string clip = WorkDatasetName(DatasetKind::Layer, work::kClipWatersheds);
  std::vector<std::pair<std::string, std::string>> carried = {
      {WsItem, "the watershed field of " + WsCover},
      {"area_WS", "the item the clip gives each watershed's area in"},
      {clip + "#", "an item the clip gives each watershed's number in"},
      {clip + "-ID", "an item the clip gives each watershed's number in"}};
  if (lines) {
    carried.push_back({"AREA", "the item the clip gives each watershed's area in"});
    carried.push_back({"PERIMETER", "the item the clip gives each watershed's perimeter in"});
  }
  for (const std::string& item : layerItems) {
    for (const auto& [name, role] : carried) {
      if (name.empty() || !SameTypedName(item, name)) continue;
      return "The layer " + layer + " has an item " + item + " of its own, and " + name + " is " + role +
             ": the clip to the watershed would keep the layer's values and lose the watershed's. Rename the item in " +
             layer + (name == WsItem ? ", or choose another watershed field" : "") + ". Nothing was clipped.";
    }
  }
  return std::nullopt;
}

}  // namespace tributa
