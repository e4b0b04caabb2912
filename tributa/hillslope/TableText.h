#pragma once
// The text forms of INFO tables that the hillslope forms read back: the
// listing of a table (the rate and recovery editors) and the lines of a
// comma-delimited unload (the results displays).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {
class MSFlexGrid;
}

namespace tributa {

// One record of a listing: the key item's value and the values after it.
struct ListedRecord {
  std::string key;
  std::vector<std::string> values;
};

// Reads the listing of "<key item> <value item> ..." with `valueCount`
// numeric value items: a heading line ("Record", then the item names), then
// one line per record. The columns are found by their positions in the
// heading: the record number ends where "Record" ends, and each number is
// right-aligned under its item's name; the key is what lies between, so a
// key holding blanks stays whole. A line whose numbers do not stand under
// their names (a value wider than its column) is read word by word from its
// end. Lines that do not start with a record number are passed over.
std::vector<ListedRecord> ParseListing(const std::vector<std::string>& lines, std::size_t valueCount);

// Shows a listed record in a row of an editor's grid: the key in column 0 as
// listed, its first `valueCount` values in the columns after it in the
// user's form (ShownNumber), as what a person types there is shown: one
// decimal separator in one grid.
void ShowListedRecord(platform::ui::MSFlexGrid& grid, int row, const ListedRecord& record, std::size_t valueCount);

// The value of a value cell that shows a listed number (ShowListedRecord).
std::optional<double> ListedCellNumber(const std::string& shown);

// The text that selects a listed key: a number as it stands, any other text
// as a literal in the quotes it does not hold ('high', "Bob's burn"; '' for a
// blank key). Empty when the key cannot go into a command (it holds both
// quotes, ";" or "%"); `why` then says so.
std::string SelectionValue(const std::string& key, std::string* why);

// Why a number typed for a 4-byte floating-point item of the hillslope work
// tables (rates, weights) is refused because the item cannot hold it ("1e308"
// is too large; the interpreter would answer with raw boxes), or nothing.
// The limits are those of the flow editors (EffectValueFit).
std::optional<std::string> TableValueFitProblem(const std::string& text, double value);

// Every field of an unloaded line, cut at the commas outside double quotes;
// each field as it stands in the line, quotes included.
std::vector<std::string> UnloadedFields(std::string_view line);

// The field at `index`, or "" when the line has fewer fields.
std::string FieldAt(const std::vector<std::string>& fields, std::size_t index);

// A number of the interpreter's text form (with ".") rounded as a single to
// the decimals, halves to the even digit, in its general form ("2.5" with 0
// decimals is "2"). A field that is no number, or beyond the single range,
// is given back as it stands.
std::string RoundedField(const std::string& field, int decimals);

}  // namespace tributa
