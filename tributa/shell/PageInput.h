#pragma once
// What the forms share when they take the user's input: the focus
// moved where it can go, the mouse pointer, and the year boxes' rule.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Controls.h"

namespace tributa {

// Moves the focus when the control can take it; a control that cannot
// (hidden, disabled) leaves the focus where it is.
void FocusIfPossible(platform::ui::Control& control);

// The mouse pointer of the screen.
void SetPointer(int pointer);

// Numbers typed into the program's fields are read by the one reader of
// typed numbers, platform::rt::ReadTypedNumber (platform/rt/Numbers.h): a
// plain number in the user's locale, blanks around it allowed; "1,5" with
// "." as decimal separator is refused, never read as 15, and so is "2.5"
// with ",". Boxes the program fills itself take the locale's form (CStr), so
// that they read back.

// Why a text typed into the field is no number (ReadTypedNumber), naming the
// field and the locale's decimal separator; nothing for a number, and for
// blanks, which the caller treats as nothing typed.
std::optional<std::string> NotANumberProblem(const std::string& field, const std::string& text);

// Why a number typed for a value that lands in a 4-byte item (a rate, a
// storm erosivity) is refused: the item cannot hold it (beyond
// +-3.4E+38, which the interpreter would store as nothing or 0). Nothing
// for a number it holds and for text that is no number (NotANumberProblem).
std::optional<std::string> FourByteProblem(const std::string& field, const std::string& text);

// A number as the program writes it for the interpreter and its files ("."
// as separator: "2.09", "-0.5") as a person reads it: with the locale's
// decimal separator ("2,09" in a "," locale). Any other text (a class
// "Rd.12Axy", "1.5e3", a name) comes back as it is. Files and commands
// keep ".".
std::string ShownNumber(std::string_view text);
// A value as a person reads it: its general form (platform::rt::FormatNumber)
// with the locale's decimal separator. Every number the program works out
// or takes and shows again is shown through one of the two.
std::string ShownNumber(double value);

// The value of a year box when it is a typed number (ReadTypedNumber; "1,995"
// is none) above 999 and below 10000.
std::optional<double> FourDigitYear(const std::string& text);

// Whether two names are one name to the interpreter: blanks around do not
// count, and letters are compared by the engine's one case fold
// (vmacnames::SameItemName: "ärt" is "ÄRT"), for items, tables, layers and
// files alike. Every name the program compares goes through it.
bool SameName(std::string_view a, std::string_view b);

// The entries of `items` that `rule` takes (nothing to say against them).
// A list of items offers exactly what its choice takes: the list is filled
// through this with the rule its click checks.
using ItemRule = std::function<std::optional<std::string>(const std::string& item)>;
std::vector<std::string> ItemsTaken(const std::vector<std::string>& items, const ItemRule& rule);
// The rules of the lists whose choice is checked as an item name
// (vmacnames::CheckItemName: no "#" or "-", so not a layer's <cover>#,
// <cover>-ID), or as an item of a table (CheckTableItemName: the summary
// fields, which take <cover>-ID).
std::optional<std::string> ItemNameRule(const std::string& item);
std::optional<std::string> TableItemNameRule(const std::string& item);

// What a name of a run stands for. Layers (coverages and grids) share one
// name space in the data directory; INFO tables and the items of a table
// have their own.
enum class DatasetKind { Layer, Table, Item };

// A dataset, table or item a run reads or writes, and what it is to the run
// ("the watershed coverage of this run").
struct RunDataset {
  std::string name;
  std::string role;
  DatasetKind kind = DatasetKind::Layer;
};

// The items every arc or polygon table holds for itself, of the layer
// `cover`: FNODE#, TNODE#, LPOLY#, RPOLY#, LENGTH, AREA, PERIMETER,
// <cover>#, <cover>-ID. A run never writes them.
std::vector<RunDataset> OwnItems(const std::string& cover);

// Why a name typed for what a run writes (a new layer or grid, a summary or
// results table, a new item) is refused because it names, in any letter
// case (the interpreter finds names so), one of the run's datasets of that
// kind: "<field>: "<name>" is <role>." A table is also refused when it is
// the attribute table of a layer of the run ("roads.aat"), or of any layer
// (a name ending in .aat, .pat, .nat, .bnd, .tic, .vat or .sta): a run
// would write over a layer's own table. A table or layer named like one of
// the program's work datasets (WorkDatasets.h: calc.tmp, tmp_ACT ...) is
// refused too, and so is a layer named "info", the workspace's folder of
// INFO tables. Nothing when the name is none of
// them; the datasets without a name are passed over.
std::optional<std::string> NameOfRunDataset(const std::string& field, const std::string& name,
                                            const std::vector<RunDataset>& datasets,
                                            DatasetKind kind = DatasetKind::Layer);

// Whether a run may write the text file `file` of the data directory
// ("lut.txt"): yes when there is none, or when the program wrote it itself
// in this session; a file of that name that is someone else's is replaced
// only when the user answers Yes to the question. A file taken is noted in
// WrittenFiles, so that the next run asks no more.
bool MayReplaceFile(const std::string& file);

// The same for several files a step writes (its work files): one question
// names every file of the list that is someone else's; nothing is asked
// when there is none.
bool MayReplaceFiles(const std::vector<std::string>& files);

// Whether a run may make the layer (a coverage) or INFO table `name` of the
// data directory anew, deleting the one there: yes when there is none, or
// when the program made it itself in this session (MadeDatasets); a layer
// or table of that name that is someone else's is replaced only when the
// user answers Yes to the question, which says what the run makes of it
// (`purpose`: "This run copies the roads into it"). Every name in `names`
// is asked in one question. The names taken are noted in MadeDatasets. The
// data directory must be the workspace.
bool MayReplaceDatasets(DatasetKind kind, const std::vector<std::string>& names, const std::string& purpose);

// Notes the layer, table or item as made by the program in this session,
// and asks whether it was. An item is named as "<layer>.<item>" with what
// tells one copy of the layer from another.
void NoteMadeDataset(DatasetKind kind, const std::string& name);
bool MadeInThisSession(DatasetKind kind, const std::string& name);

// The choice "every watershed" in WsName, the parameter files and the clip
// script's argument.
inline constexpr const char* kAllWatersheds = "All";

// Why a watershed of the list cannot be chosen on its own, or nothing: a
// literal value (vmacnames::CheckLiteralValue), and not "All" in any letter
// case, which stands for every watershed (the clip would take them all).
std::optional<std::string> WatershedNameProblem(const std::string& name);

// The answer of the one refusal that every watershed field goes by (the
// watershed chooser, page 1 of the hillslope wizard), for the list and the
// choice alike: an item name (vmacnames::CheckItemName), and none of the
// items the watershed clip makes anew on its copy of the watershed layer
// (AREA, PERIMETER, <cover>#, <cover>-ID: OwnItems) or writes itself
// (area_WS): their values after the clip are not the watershed's.
std::optional<std::string> WatershedFieldProblem(const std::string& item, const std::string& wsCover);

// The items the watershed clip gives a layer from the watershed, which the
// runs read as the watershed's (WsItem; area_WS; AREA and PERIMETER, which
// the watershed's polygons give the arcs of a line layer; tmp_WS#,
// tmp_WS-ID): a layer that already holds one keeps its own values in the
// clip's output, so a run would read the layer's values for the
// watershed's. Why the layer `layer` with `layerItems` cannot be clipped,
// naming the item, or nothing.
// Why the coverage `layer` (its features `kind`: "-line" or "-poly") cannot
// be made into the new layer `output` by a command that gives its output
// items of its own, "<output>#" and "<output>-ID" (a clip, the shortening's
// join): the layer holds an item of one of those names, on which the command
// would fail half way or which it would keep for its own. `notDone` ends the
// message ("Nothing was clipped."). Nothing when the layer holds none.
std::optional<std::string> OutputItemClash(const std::string& layer, const char* kind, const std::string& output,
                                           const std::string& notDone);

std::optional<std::string> CarriedItemProblem(const std::string& layer, const std::vector<std::string>& layerItems,
                                              bool lines);

}  // namespace tributa
