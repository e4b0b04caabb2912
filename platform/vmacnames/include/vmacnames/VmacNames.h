#pragma once
// The interpreter's rules for the names and values that user text puts into
// command lines, and for the names of what the engine makes. Each check
// returns nothing when the text may go into a command as it stands, or a
// reason for the user that names the field ("Copy To", "Data directory",
// ...). A refused text is never sent: a blank, ";", "[", "]", "%", "&" or a
// quote would change what the interpreter runs. The engine goes by the same
// rules (NewNameProblem, SameItemName), so what a form takes the engine
// takes, and what the engine makes a form can name.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vmacnames {

// Longest names the interpreter accepts, by kind.
inline constexpr std::size_t kMaxGridName = 13;
inline constexpr std::size_t kMaxInfoTableName = 32;
inline constexpr std::size_t kMaxItemName = 16;

// What the engine and the programs name after a coverage: its items
// "<COVER>#" and "<COVER>-ID", its feature tables ("<cover>.pat") and the
// tables the programs make from it ("<layer>.stat", "<layer>.wsstat",
// "<cover>.patbldgsim"). A coverage name is valid only when each of these is
// a valid item or table name (CoverDerivedNames); the longest coverage name
// follows from them: "<COVER>-ID" is an item name of at most 16 characters.
inline constexpr std::string_view kCoverItemSuffixes[] = {"#", "-ID"};
inline constexpr std::string_view kCoverTableSuffixes[] = {".aat", ".pat", ".nat", ".stat", ".wsstat", ".patbldgsim"};
constexpr std::size_t LongestCoverName() {
  std::size_t most = kMaxInfoTableName;
  for (std::string_view s : kCoverItemSuffixes)
    if (kMaxItemName - s.size() < most) most = kMaxItemName - s.size();
  for (std::string_view s : kCoverTableSuffixes)
    if (kMaxInfoTableName - s.size() < most) most = kMaxInfoTableName - s.size();
  return most;
}
inline constexpr std::size_t kMaxCoverName = LongestCoverName();
static_assert(kMaxCoverName == 13);
inline constexpr std::size_t kMaxPathLength = 240;
inline constexpr std::size_t kMaxValueLength = 64;

using Reason = std::optional<std::string>;

// A coverage name without a path: a letter, then letters, digits and "_",
// and every name derived from it valid (CoverDerivedNames): at most 13
// characters. The one rule of a coverage's name: the forms ask it here,
// CheckCoverPath of a name with its folder, the engine through
// NewNameProblem(NameKind::Coverage) and the door of every new dataset.
Reason CheckCoverName(std::string_view field, std::string_view name);

// A grid name without a path: as a coverage name, at most 13 characters.
Reason CheckGridName(std::string_view field, std::string_view name);

// An INFO table name: a letter, then letters, digits, "_" and "."
// ("calc.tmp", "roads.pat"); no two dots in a row, no dot at the end.
Reason CheckInfoTableName(std::string_view field, std::string_view name);

// Item names. Their letters are A to Z and the letters of the Latin, Greek
// and Cyrillic alphabets beyond them ("ÑANDÚ", "größe"), written in UTF-8;
// they are counted in characters, not bytes (ItemNameLength), and compared
// without regard to case by the runtime's one case fold (SameItemName:
// "höhe" is "HÖHE"); ItemNameUpper gives the upper case of that fold
// ("größe" is "GRÖßE"). Every check of an item name, every form that takes
// one and every lookup of an item by the engine goes by these.
bool IsItemNameLetter(char32_t c);
std::size_t ItemNameLength(std::string_view name);
std::string ItemNameUpper(std::string_view name);
// The key under which an item is found: the name case-folded.
std::string ItemNameKey(std::string_view name);
bool SameItemName(std::string_view a, std::string_view b);

// An item name: a letter or "_" (the names the forms clean: "_ND_AVG"),
// then letters, digits and "_".
Reason CheckItemName(std::string_view field, std::string_view name);

// An item of a table as the table holds it: as an item name, and also "#"
// and "-", which the standard items of attribute tables hold ("ROADS#",
// "ROADS-ID", "FNODE#").
Reason CheckTableItemName(std::string_view field, std::string_view name);

// An item of a table, or one reached through a relate ("OWNERS//NAME"): the
// relate name as an item name, the item as an item of a table.
Reason CheckRelateItemName(std::string_view field, std::string_view name);

// A folder path, as the interpreter's workspace or the data directory:
// "C:\data\ws", "C:\", a relative "data\ws", or a network path
// "\\server\share\ws". Each folder, server and share name holds letters,
// digits, "_", "-" and "."; the separator is "\"; a trailing "\" is accepted;
// an empty name ("\\" other than at the start of a network path) is not.
Reason CheckFolderPath(std::string_view field, std::string_view path);

// A coverage given by a bare name or with its folder ("C:\data\roads"): the
// folder part follows CheckFolderPath, the last part CheckCoverName.
Reason CheckCoverPath(std::string_view field, std::string_view path);

// A text file given by a bare name or with its folder ("results.txt",
// "C:\out\results.txt"): each folder follows the folder-name rule; the
// file's own name is a file name, not a dataset name, and may also hold the
// letters of item names beyond A to Z ("données.txt").
Reason CheckFileName(std::string_view field, std::string_view path);

// What the engine names: a new dataset, table or workspace, a new item, or
// a relate ("OWNERS" of "OWNERS//NAME").
enum class NameKind { Coverage, Grid, InfoTable, Workspace, Item, Relate };

// A name derived from a coverage's name, and the kind of name it is.
struct DerivedName {
  NameKind kind;
  std::string name;
};
// The names derived from a coverage's name, as they are made: the items in
// upper case ("ROADS#", "ROADS-ID"), the tables as the name is given
// ("roads.pat", "roads.stat").
std::vector<DerivedName> CoverDerivedNames(std::string_view cover);

// The one rule for a name the engine is asked to make, as the forms check
// it: a coverage by CheckCoverName, a grid by CheckGridName, an INFO table
// by CheckInfoTableName, a workspace's own folder name by the folder names
// of CheckFolderPath, an item by CheckTableItemName, a relate by
// CheckItemName (as CheckRelateItemName takes it). The one message of a
// refusal, with the name as given: "Invalid coverage name 'c d': it holds a
// blank, which a coverage name cannot hold"; nothing when it may be made.
Reason NewNameProblem(NameKind kind, std::string_view name);

// The standard items of a coverage's feature table, by the table's name
// (with or without its folder), as the engine makes them: "roads.aat"
// FNODE#, TNODE#, LPOLY#, RPOLY#, LENGTH, ROADS#, ROADS-ID; "roads.pat"
// AREA, PERIMETER, ROADS#, ROADS-ID; "roads.nat" ARC#, ROADS#, ROADS-ID.
// None for any other table.
std::vector<std::string> FeatureTableItems(std::string_view table);
bool IsFeatureTableItem(std::string_view table, std::string_view item);

// Why an item may not be dropped from a table: it is one of the standard
// items of a feature table (FeatureTableItems), which the commands that
// read the table rely on. The one rule of dropitem, the table manager's
// dropitem and the forms that drop items; nothing when it may be dropped.
Reason DropItemProblem(std::string_view table, std::string_view item);

// A value that goes into a command as a bare word (a number, a code): not
// empty, no blanks, no control characters, none of ; [ ] % & ' " `; beyond
// ASCII only valid UTF-8.
Reason CheckValue(std::string_view field, std::string_view value);

// A value that goes into a command as a literal in the quotes it does not
// hold (QuotedLiteral): blanks, commas and one kind of quote, ' or " ("O'Brien
// Cr"), are part of it. Refused: an empty value or one of blanks only, both
// quotes, "`", ";", "%", a line break or another control character, bytes
// that are no UTF-8 characters.
Reason CheckLiteralValue(std::string_view field, std::string_view value);

// A value as a literal of a command: in single quotes ('Alder Creek'), or in
// double quotes when it holds a single one ("O'Brien Cr"). A value that
// cannot be one (CheckLiteralValue) gives no text but the reason, naming
// `field`. The one way a value reaches a command as a literal.
struct Literal {
  std::string text;  // the literal with its quotes; empty when refused
  Reason why;        // why the value cannot be a literal
};
Literal QuotedLiteral(std::string_view field, std::string_view value);

// Text that goes into a line of input queued for a command (a projection
// line, a parameter value): it may be empty and may hold blanks, but no ";"
// (which would split it into two lines), no "%", "[" or "]" (which the
// interpreter replaces by a variable or a function's answer), no "&" as its
// first character (which makes the line a directive), no line break or
// other control character, at most 240 characters.
Reason CheckInputLine(std::string_view field, std::string_view text);

}  // namespace vmacnames
