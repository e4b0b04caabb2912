#pragma once
// The INFO table tools' matter that needs no form: the item types and their
// rules, the item definitions of the grid cells (read, checked and written
// back), the table manager's answer scripts of Define table, Redefine item and
// Add from ASCII, the rows of their saved blocks, and the check of a text file
// against a table's items.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bkedit/framework/Texts.h"

namespace bkedit::tables {

using TextList = std::vector<std::string>;

// An INFO item type with the defaults a change of type sets.
struct ItemType {
  char letter;
  const char* caption;        // "Integer", ...
  int32_t defaultWidth;
  int32_t defaultOutput;
  const char* defaultDecimals;  // "" for the types without decimals
  TextId widthMessage;        // the text of a width the type does not allow
};

// Integer, Character, Binary, Floating point, Numeric, Date (the option order).
const std::array<ItemType, 6>& ItemTypes();
// The type of a letter (any case), or none.
const ItemType* FindItemType(char letter);
// True for F and N, the types with decimal places.
bool HasDecimals(char letter);
// The default decimal places of a type for a width: "3", for N of width 4 or
// less the width minus 2 (at least 0: "0." and the decimals fill the width);
// "" without decimals.
std::string DefaultDecimals(char letter, int64_t width);

// The rules: no text when the value is allowed, else the text that says
// why. Width: below 1 20073; I 1-16, C 1-320, B 2 or 4, F 4 or 8, N 1-16,
// D 8 (20074 to 20079). Display width: D 5 to 10 (3329, 3330) where dateRule,
// else 1 to 1,000,000,000 (20071, 20072). Decimal places: from minimum to
// 1,000,000,000 (20063, 20064), for N below the width (3328). A definition
// these take is then judged by the table manager's one rule
// (platform::workspace::DefinitionProblem), in its words.
TextId WidthRule(char letter, int64_t width);
TextId OutputRule(char letter, int64_t output, bool dateRule);
TextId DecimalsRule(char letter, int64_t decimals, int64_t width, int64_t minimum);

// Why a typed item name cannot go into a definition as it stands (the
// message names the field), or nothing: it must be as the form cleans it
// (MakeValidItemName) and hold no ",", ";" or ":" and nothing the item name
// rule refuses (vmacnames::CheckTableItemName).
std::optional<std::string> ItemNameProblem(std::string_view typed, const std::string& field);

// The leading whole number of a text, 0 when it has none ("12abc" -> 12).
int64_t LeadingNumber(std::string_view text);

// One item definition. start is the starting column of a redefined item.
struct ItemDefinition {
  std::string name;
  int64_t width = 0;
  int64_t output = 0;
  char type = 'I';
  std::optional<int64_t> decimals;  // F and N only
  int64_t start = 0;
};

// The definitions of a define cell: "ID,8,8,I;NAME,25,25,C;AREA,8,12,F,3;"
// (the closing ";" may be missing). Each definition is a name, width,
// display width, type letter and, for F and N, the decimal places; the
// names are clean item names (at most 16 characters), none twice (case
// ignored), the numbers whole and within the type's rules. Nothing, with
// the reason in why, for anything else.
std::optional<std::vector<ItemDefinition>> ParseDefinitions(std::string_view text, std::string& why);
// "NAME,w,ow,T[,d]" and the cell text of a list: each followed by ";".
std::string DefinitionText(const ItemDefinition& item);
std::string DefinitionsText(const std::vector<ItemDefinition>& items);

// The definition of a redefine cell: "start;NAME;w;ow;T;[d;] " (the closing
// ";" and blank may be missing); the same rules, decimal places from 1, the
// starting column 1 to 1,000,000,000.
std::optional<ItemDefinition> ParseRedefinition(std::string_view text, std::string& why);
// The cell text: "1;CODE;4;4;C; ".
std::string RedefinitionText(const ItemDefinition& item);

// A table path's workspace (before its last "\") and table name (after it).
struct TablePath {
  std::string workspace;
  std::string name;
};
TablePath SplitTablePath(std::string_view path);

// The answer scripts:
//   DEFINE parcels;ID;8;8;I;NAME;25;25;C;AREA;8;12;F;3;;;[unquote ''];quit
//   SELECT parcels;REDEFINE;1;CODE;4;4;C;;[unquote ''];quit
//   select parcels;Add from C:\data\parcels.txt;[unquote ' ']; quit
std::string DefineScript(std::string_view table, const std::vector<ItemDefinition>& items);
std::string RedefineScript(std::string_view table, const ItemDefinition& item);
std::string AddFromScript(std::string_view table, std::string_view file);

// The cells of a saved row ("WORKSPACE <folder>" and the script read back,
// each part followed by ";"), or nothing when the row is not the tool's.
std::optional<TextList> DefineCellsFromSaved(std::string_view workspaceLine, std::string_view script);
std::optional<TextList> RedefineCellsFromSaved(std::string_view workspaceLine, std::string_view script);
std::optional<TextList> AddFromCellsFromSaved(std::string_view workspaceLine, std::string_view script);

// The longest start of a text that fits in width bytes without cutting a
// UTF-8 character in two.
std::string CutToWidth(std::string_view text, std::size_t width);

// A text file checked against the items of an INFO table: read by the
// reader the table manager's add from reads it with
// (platform::workspace::ReadDelimitedRecords), so the form refuses exactly
// what the manager refuses.
struct AsciiCheck {
  int32_t code = 0;      // 0 accepted; 2 number of values; 3 no number for a numeric item; 5 the
                         // table's items or the file cannot be read; 6 a value wider than its
                         // integer item; 7 a number beyond what its binary or floating item holds;
                         // 8 bytes that are no UTF-8 text; 9 a double quote that is not closed
  int32_t line = 0;      // from 1
  int32_t position = 0;  // the expected number of values (2), the item's position (3, 6, 7)
  int32_t width = 0;     // the item's width (6, 7)
  std::string range;     // what the item holds, as the table manager says it (6, 7)
  // The first character value wider than its item, which the table manager
  // stores cut at a character boundary (line 0: none); the file is accepted.
  struct Cut {
    int32_t line = 0;
    int32_t position = 0;
    int32_t width = 0;  // the item's width in bytes
    std::string kept;   // what the item keeps
  } cut;
};
AsciiCheck CheckAsciiAgainstTable(std::string_view table, std::string_view file);
// The records a file that passed the check adds to the table: its lines
// that are not blank.
int32_t AsciiRecordCount(std::string_view table, std::string_view file);
// The line of the file on which its record number `record` (from 0) starts,
// as the table manager adds them; nothing when the file holds no such record.
std::optional<std::size_t> AsciiRecordLine(std::string_view table, std::string_view file, std::size_t record);
// Whether a value of a text file counts as a number: blanks around, a sign,
// digits with one ".", an exponent.
bool IsNumberValue(std::string_view value);

// --- Join tables.

// The first item of an input table that the join offers to insert after
// (items counted from 1): 1 for a stand-alone table; for an attribute table
// by its suffix: .AAT 7, .PAT 4, .NAT 3, and from the first period of the
// table's name .RAT or .TAT 2, .PAT (a region subclass) 4; 1 (every item)
// for any other attribute table.
int FirstOfferedItem(std::string_view path, bool featureTable);

// The input line of PULLITEMS from an items cell (names separated by blanks):
// each name followed by ";", then "end" ("A;B;end"); nothing for no names.
std::optional<std::string> PullItemsAnswer(std::string_view items);

}  // namespace bkedit::tables
