#pragma once
// What the road model pages share: ending the road wizard, numbers typed by
// the user, and the item test that keeps a first run free of warnings.

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "shell/Globals.h"
#include "shell/PageInput.h"

namespace tributa {

// The suffix of the item that holds a model's sediment production per
// metre of road ("<sp item>KG_MYR").
inline constexpr const char* kKgPerMetre = "KG_MYR";

// The items the Eldorado run writes into the road layer.
inline constexpr const char* kEldoradoSp = "sn_sp";
inline constexpr const char* kEldoradoSpPerMetre = "sn_spkg_myr";

// The items a statistics table by a case item holds beside it: FREQUENCY,
// then "SUM-<item>" for each item summed ("SUM-LENGTH").
std::vector<std::string> StatisticsItems(const std::vector<std::string>& summed);

// Why a person's item that a road run reads (`field` naming it: the
// gradient, length, graded, class, join, summary or watershed field) cannot
// be taken: it is named, in any letter case, like one of `made`, the items
// the run makes beside it (in the road layer, or in a statistics table by
// it), so the run would take one for the other or fail on the pair. The
// reason names both. Nothing when it may be taken.
std::optional<std::string> RoadItemProblem(const std::string& field, const std::string& item,
                                           const std::vector<std::string>& made);

// RoadItemProblem for the summary field (SumItem, when one is chosen) of a
// run whose sediment item is `sp`: its summary table holds FREQUENCY,
// SUM-LENGTH and SUM-<sp> beside it.
std::optional<std::string> SummaryItemProblem(const std::string& sp);

// The watershed of the road run as the pages and their boxes name it: the
// chosen one (WsName, "All" for every one), or "none (the whole layer)"
// when the road layer is not clipped to watersheds (no WsCover).
std::string RoadRunWatershed();

// What the road run works on, as the line at the foot of each road page
// after page 1 says it: "Road layer: rdsn, copied from rds. Watershed: Mill,
// Upper (sheds)."
std::string RoadRunLine();

// The line of `label` (a page's Run_lbl) made RoadRunLine, as the page is
// loaded and each time it comes to the front (Back and page 1's Continue
// make the road layer anew).
void ShowRoadRunLine(platform::ui::Label& label);

// Back from a model page (hidden or unloaded by the caller) to page 1 of
// the road wizard, enabled and in front.
void BackToRoadPage1();

// The items the interpreter lists for a layer or table of the data
// directory ("<cover> -line", "<table> -INFO"); none without an interpreter.
// A table that is there and cannot be read lists none either, and a box
// says why, naming it.
std::vector<std::string> DataItems(const std::string& layerAndKind);

// The road width typed (ReadTypedNumber), when it is above 0 m: a width of 0 or
// below would give no or negative sediment.
std::optional<double> TypedRoadWidth(const std::string& text);

// Why the typed road width is refused ("Please enter the road width in
// meters" for text that is no number), or nothing.
std::optional<std::string> RoadWidthProblem(const std::string& text);

// Takes the road width the user typed into RoadWidth and says true, or says
// why it is refused and leaves RoadWidth as it was.
bool TakeRoadWidth(const std::string& text);

// Ends the road wizard from a model page: the erosion-suite menu is enabled
// and brought to the front, page 1 and the model page are unloaded.
void EndRoadWizard(platform::ui::Form& modelPage);

// Whether the road layer's arc table has the item, asked through "junk"
// ("&sv junk = [iteminfo <cover> -line <item> -exists]").
bool ArcItemExists(const std::string& cover, const std::string& item);


// The no-data value of the road items: the gradient step's for an arc
// without a gradient, and the per-metre value of an arc of length 0.
inline constexpr const char* kRoadNoData = "-999";

// The table-manager lines that give each arc of `selection` (lines that
// select from the whole arc table; none for every arc) the per-metre item
// `perMetre` = `sp` / length: an arc of length 0 (which `build` keeps)
// gets kRoadNoData, never a division by zero that would stop the
// calculation for every arc. Every arc is selected after them.
std::vector<std::string> PerMetreLines(const std::string& perMetre, const std::string& sp,
                                       const std::vector<std::string>& selection = {});

// "dropitem <cover>.aat <item>" for each item, table-manager input.
std::vector<std::string> DropLines(const std::string& cover, const std::vector<std::string>& items);

// The two totals of a statistics table's first record, as the interpreter
// shows them: the sediment production and the length.
struct TotalTexts {
  std::string sp;
  std::string length;
};

// Reads the totals of the first record of `table` back through "junk2"
// (`spField`) and "junk3" (`lengthField`). Both variables are deleted first,
// so a failed statistics run gives empty texts, not the totals of the run
// before. `more` is table-manager input run after the reading, before it
// quits ("...; " pieces).
TotalTexts ReadTotals(const std::string& table, const std::string& spField, const std::string& lengthField,
                      const std::string& more = "");

// The table-manager lines that sum the length and `spItem` of the arcs by
// `SumItem` into the INFO table `SumTable` (one made before is killed) and
// unload it as "<SumTable>.txt"; the arc table of `cover` is selected first
// when `selectArcs`.
std::vector<std::string> SummaryTableLines(const std::string& cover, const std::string& spItem, bool selectArcs);

// Sums the item `spItem` and the length over every arc of the road layer
// into the scratch table "spf.tmp" and reads both totals back.
TotalTexts SumArcTotals(const std::string& cover, const std::string& spItem);

// How MadeDatasets names the item `item` of this copy of the road layer
// (CurCover as page 1 made it last).
std::string ArcItemKey(const std::string& item);

// Which of the items `items` a run writes into the arc table of the road
// layer (CurCover) the layer holds already, to be dropped first. Those this
// run made in this copy of the layer are taken; those the layer holds of
// its own (copied from the user's road layer) are named in one question,
// which says what the run writes (`purpose`: "The join replaces their
// values with the table's"), and taken only when the user answers Yes:
// nothing when the answer is No. The items are noted as made. The data
// directory must be the workspace.
std::optional<std::vector<std::string>> ArcItemsToReplace(const std::vector<std::string>& items,
                                                          const std::string& purpose);

// Whether the summary table `table` may be made anew: it is not there, the
// program made it in this session, or the user confirms (MayReplaceDatasets).
bool MayReplaceSummaryTable(const std::string& table);

// The text file the class lengths and the look-up table's values are
// unloaded into: its callers ask before the run that writes it
// (MayReplaceFiles).
inline constexpr const char* kClassFile = "spclass.txt";

// The road length of one value of a class item.
struct ClassLength {
  std::string value;  // as the table holds it
  double metres = 0;
};

// The road length of each value of `classItem` over the arcs of `cover`:
// statistics into the work table "spclass.tmp", unloaded into the text file
// "spclass.txt" of the data directory and read back. Nothing when that
// fails. The data directory must be the workspace.
std::optional<std::vector<ClassLength>> ClassLengths(const std::string& cover, const std::string& classItem);

// The values of `item` in the INFO table `table`, through "spclass.txt".
std::optional<std::vector<std::string>> TableValues(const std::string& table, const std::string& item);

// Whether two values of a join or class item are the same class: equal
// numbers, or else equal texts.
bool SameClass(const std::string& a, const std::string& b);

// Tells the user, in one box, which classes of `classItem` get no rate in
// this run and how much of the road length (the sum over `all`) they leave
// out; shows nothing when `without` is empty.
void TellClassesWithoutRate(const std::string& classItem, const std::vector<ClassLength>& all,
                            const std::vector<ClassLength>& without);

// The text of that box: the first ten classes by name, the others counted.
std::string ClassesWithoutRateText(const std::string& classItem, const std::vector<ClassLength>& all,
                                   const std::vector<ClassLength>& without);

// Every dataset, table and item a road run reads or writes, with `roadCover`
// as its road layer, copied from `copiedFrom` (none on page 1, before the
// copy): the road layer and the layer it was copied from, the
// watershed coverage, the elevation grid, the work coverages and tables,
// the look-up table, and the road layer's items the model reads (length,
// gradient, summary field, class, rate and join items) with the items the
// arc table holds for itself. Every name a road page takes for what the
// run writes is checked against it (RoadNameProblem).
std::vector<RunDataset> RoadRunDatasets(const std::string& roadCover, const std::string& copiedFrom);

// Why a name typed on a road page for what the run writes is refused
// (NameOfRunDataset over RoadRunDatasets; by default those of the current
// road layer, CurCover copied from UnclippedCover), or nothing. A new layer is also refused when a grid of the data directory
// carries the name.
std::optional<std::string> RoadNameProblem(const std::string& field, const std::string& name, DatasetKind kind,
                                           const std::string& roadCover = CurCover,
                                           const std::string& copiedFrom = UnclippedCover);

// Deletes the work table `table` of the data directory when it exists. The
// road models' statistics tables ("<layer>.stat") lie beside the layer's
// own tables: each is deleted once it is read, so no run leaves one there.
void KillWorkTable(const std::string& table);

// Makes the data directory the interpreter's workspace before a page sends
// lines that name its layers and tables by bare names: a modeless page
// cannot rely on an earlier step having left it so. False, after a box,
// when no usable data directory is chosen; nothing is sent then.
bool UseRoadDataWorkspace();

}  // namespace tributa
