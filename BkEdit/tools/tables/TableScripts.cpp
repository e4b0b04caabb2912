#include "TableScripts.h"

#include <algorithm>
#include <cctype>

#include "bkedit/framework/GisItems.h"
#include "bkedit/framework/ItemNames.h"
#include "bkedit/framework/Texts.h"
#include "platform/files/Paths.h"
#include "platform/host/StringService.h"
#include "platform/rt/Absence.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/workspace/DelimitedRecords.h"
#include "platform/workspace/Table.h"
#include "vmacnames/VmacNames.h"

namespace bkedit::tables {

// A name the table manager takes as it stands: an item name as the form
// cleans it, without a character that would change what the manager reads
// (",", ";" and ":" part a definition and the lines of a script), and by the
// one rule of item names.
std::optional<std::string> ItemNameProblem(std::string_view typed, const std::string& field) {
  std::string name = ItemNameUpper(platform::rt::Trim(typed));
  if (name.empty()) return field + ": an item name is missing.";
  const std::size_t bad = name.find_first_of(",;:");
  if (bad != std::string::npos)
    return field + ": \"" + name + "\" holds \"" + name[bad] + "\", which an item name cannot hold.";
  if (auto why = vmacnames::CheckTableItemName(field, name)) return *why;
  if (MakeValidItemName(name) != name) return field + ": \"" + name + "\" is not a valid item name.";
  return std::nullopt;
}

namespace {

using platform::rt::Trim;
using platform::rt::UCase;

constexpr int64_t kLimit = 1000000000;

std::string Text(TextId number) { return GetString(number); }

// A whole number of at most ten digits, blanks around allowed.
std::optional<int64_t> WholeNumber(std::string_view text) {
  std::string t = Trim(text);
  if (t.empty() || t.size() > 10 || t.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return platform::rt::ReadWhole(t, 0, 9999999999);
}

std::optional<std::string> CheckName(std::string_view typed, const std::string& field) {
  return ItemNameProblem(typed, field);
}

// The numbers and the type of a definition, by the type's rules.
std::optional<std::string> CheckNumbers(const ItemDefinition& item, int64_t decimalsMinimum, bool dateRule) {
  if (const TextId m = WidthRule(item.type, item.width); m.IsText()) return item.name + ": " + Text(m);
  if (const TextId m = OutputRule(item.type, item.output, dateRule); m.IsText()) return item.name + ": " + Text(m);
  if (item.decimals)
    if (const TextId m = DecimalsRule(item.type, *item.decimals, item.width, decimalsMinimum); m.IsText())
      return item.name + ": " + Text(m);
  // Then the one rule of definitions the table manager goes by, so no
  // definition the form takes is refused when it runs.
  auto whole = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -1, kLimit)); };
  platform::workspace::Item defined{item.name, whole(item.width), whole(item.output), item.type,
                                    whole(item.decimals.value_or(0)), whole(item.start)};
  if (auto why = platform::workspace::DefinitionProblem(defined)) return *why;
  return std::nullopt;
}

// Reads "NAME,w,ow,T[,d]" or, for a redefined item, the parts after the
// starting column.
std::optional<ItemDefinition> ReadItem(const TextList& parts, std::size_t first, const std::string& field,
                                       std::string& why) {
  ItemDefinition item;
  const std::size_t count = parts.size() - first;
  if (count < 4) {
    // A redefinition of the starting column alone has no part after it.
    why = field + ": \"" + (count > 0 ? Trim(parts[first]) : std::string()) +
          "\" needs a name, a width, a display width and a type.";
    return std::nullopt;
  }
  if (auto bad = CheckName(parts[first], field)) {
    why = *bad;
    return std::nullopt;
  }
  item.name = ItemNameUpper(Trim(parts[first]));
  std::string letter = UCase(Trim(parts[first + 3]));
  const ItemType* type = letter.size() == 1 ? FindItemType(letter[0]) : nullptr;
  if (!type) {
    why = item.name + ": the type \"" + letter + "\" is none of I, C, B, F, N and D.";
    return std::nullopt;
  }
  item.type = type->letter;
  auto width = WholeNumber(parts[first + 1]), output = WholeNumber(parts[first + 2]);
  if (!width || !output) {
    why = item.name + ": the width and the display width must be whole numbers.";
    return std::nullopt;
  }
  item.width = *width;
  item.output = *output;
  const std::size_t expected = HasDecimals(item.type) ? 5 : 4;
  if (count != expected) {
    why = item.name + (expected == 5 ? ": the decimal places are missing or followed by more."
                                     : ": a " + letter + " item takes no decimal places.");
    return std::nullopt;
  }
  if (expected == 5) {
    auto decimals = WholeNumber(parts[first + 4]);
    if (!decimals) {
      why = item.name + ": the decimal places must be a whole number.";
      return std::nullopt;
    }
    item.decimals = *decimals;
  }
  return item;
}

bool StartsWithWord(std::string_view text, std::string_view word) {
  return text.size() >= word.size() && platform::rt::StrComp(text.substr(0, word.size()), word, true) == 0;
}

// "WORKSPACE <folder>": the folder, or nothing.
std::optional<std::string> SavedWorkspace(std::string_view line) {
  TextList words = platform::rt::SplitAtEach(line, ' ');
  if (words.size() != 2 || words[0] != "WORKSPACE" || words[1].empty()) return std::nullopt;
  return words[1];
}

}  // namespace

const std::array<ItemType, 6>& ItemTypes() {
  static const std::array<ItemType, 6> types = {{
      {'I', "Integer", 8, 8, "", texts::kAnIntegerItemIs1},
      {'C', "Character", 25, 25, "", texts::kACharacterItemIs1},
      {'B', "Binary", 4, 5, "", texts::kABinaryItemIs2},
      {'F', "Floating point", 4, 12, "3", texts::kAFloatingPointItemIs},
      {'N', "Numeric", 12, 12, "3", texts::kANumericItemIs1},
      {'D', "Date", 8, 10, "", texts::kADateItemIs8},
  }};
  return types;
}

const ItemType* FindItemType(char letter) {
  char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  for (const ItemType& t : ItemTypes())
    if (t.letter == upper) return &t;
  return nullptr;
}

bool HasDecimals(char letter) { return letter == 'F' || letter == 'N'; }

std::string DefaultDecimals(char letter, int64_t width) {
  // Room for "0." and the decimals (the one rule of definitions).
  if (letter == 'N' && width <= 4) return std::to_string(width - 2 < 0 ? 0 : width - 2);
  const ItemType* type = FindItemType(letter);
  return type ? type->defaultDecimals : "";
}

TextId WidthRule(char letter, int64_t width) {
  if (width < 1) return texts::kTheItemWidthMustBe;
  switch (letter) {
    case 'I':
      return width <= 16 ? TextId{} : texts::kAnIntegerItemIs1;
    case 'C':
      return width <= 320 ? TextId{} : texts::kACharacterItemIs1;
    case 'B':
      return width == 2 || width == 4 ? TextId{} : texts::kABinaryItemIs2;
    case 'F':
      return width == 4 || width == 8 ? TextId{} : texts::kAFloatingPointItemIs;
    case 'N':
      return width <= 16 ? TextId{} : texts::kANumericItemIs1;
    case 'D':
      return width == 8 ? TextId{} : texts::kADateItemIs8;
    default:
      return texts::kTheItemWidthMustBe;
  }
}

TextId OutputRule(char letter, int64_t output, bool dateRule) {
  if (letter == 'D' && dateRule) return output < 5 ? texts::Numbered(3329) : output > 10 ? texts::Numbered(3330) : TextId{};
  return output < 1 ? texts::kTheDisplayWidthMustBe1OrMore : output > kLimit ? texts::kTheDisplayWidthMustNot : TextId{};
}

TextId DecimalsRule(char letter, int64_t decimals, int64_t width, int64_t minimum) {
  if (decimals < minimum) return texts::kDecimalPlacesBelowTheLeast;
  if (decimals > kLimit) return texts::kDecimalPlacesMustNotExceed;
  if (letter == 'N' && decimals >= width) return texts::Numbered(3328);
  return TextId{};
}

int64_t LeadingNumber(std::string_view text) {
  // The blanks, the sign and the digits at the start, as far as they go
  // ("12abc" is 12, "abc" 0); beyond ten times the limit all is too large.
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const bool negative = i < text.size() && text[i] == '-';
  std::size_t end = i < text.size() && (text[i] == '-' || text[i] == '+') ? i + 1 : i;
  const std::size_t digits = end;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  if (end == digits) return 0;
  const int64_t past = 10 * kLimit + 1;
  const auto value = platform::rt::ReadWhole(text.substr(i, end - i), -past, past);
  return value ? *value : negative ? -past : past;
}

std::optional<std::vector<ItemDefinition>> ParseDefinitions(std::string_view text, std::string& why) {
  const std::string field = Text(texts::kItemDefinitions);
  TextList definitions = platform::rt::SplitAtEach(Trim(text), ';');
  if (definitions.size() > 1 && Trim(definitions.back()).empty()) definitions.pop_back();
  std::vector<ItemDefinition> items;
  for (const std::string& definition : definitions) {
    if (Trim(definition).empty()) {
      why = field + ": a definition is empty.";
      return std::nullopt;
    }
    auto item = ReadItem(platform::rt::SplitAtEach(definition, ','), 0, field, why);
    if (!item) return std::nullopt;
    if (auto bad = CheckNumbers(*item, 0, true)) {
      why = *bad;
      return std::nullopt;
    }
    for (const ItemDefinition& other : items)
      if (other.name == item->name) {
        why = item->name + Text(texts::kIsAlreadyTheNameOf);
        return std::nullopt;
      }
    items.push_back(std::move(*item));
  }
  return items;
}

std::string DefinitionText(const ItemDefinition& item) {
  std::string text = item.name + "," + std::to_string(item.width) + "," + std::to_string(item.output) + "," + item.type;
  if (item.decimals) text += "," + std::to_string(*item.decimals);
  return text;
}

std::string DefinitionsText(const std::vector<ItemDefinition>& items) {
  std::string text;
  for (const ItemDefinition& item : items) text += DefinitionText(item) + ";";
  return text;
}

std::optional<ItemDefinition> ParseRedefinition(std::string_view text, std::string& why) {
  const std::string field = Text(texts::kItemDefinition);
  TextList parts = platform::rt::SplitAtEach(Trim(text), ';');
  if (parts.size() > 1 && Trim(parts.back()).empty()) parts.pop_back();
  auto start = parts.empty() ? std::nullopt : WholeNumber(parts[0]);
  if (!start) {
    why = field + ": the definition must begin with the starting column.";
    return std::nullopt;
  }
  if (*start < 1 || *start > kLimit) {
    why = field + ": " + Text(*start < 1 ? texts::kTheStartingColumnMustBe : texts::kTheStartingColumnMustNot);
    return std::nullopt;
  }
  auto item = ReadItem(parts, 1, field, why);
  if (!item) return std::nullopt;
  item->start = *start;
  if (auto bad = CheckNumbers(*item, 1, false)) {
    why = *bad;
    return std::nullopt;
  }
  return item;
}

std::string RedefinitionText(const ItemDefinition& item) {
  std::string text = std::to_string(item.start) + ";" + item.name + ";" + std::to_string(item.width) + ";" +
                     std::to_string(item.output) + ";" + item.type + ";";
  if (item.decimals) text += std::to_string(*item.decimals) + ";";
  return text + " ";
}

TablePath SplitTablePath(std::string_view path) {
  std::string p = Trim(path);
  std::size_t slash = p.rfind('\\');
  if (slash == std::string::npos) return {"", p};
  return {p.substr(0, slash), p.substr(slash + 1)};
}

std::string DefineScript(std::string_view table, const std::vector<ItemDefinition>& items) {
  std::string script = "DEFINE " + std::string(table) + ";";
  for (const ItemDefinition& item : items) {
    script += item.name + ";" + std::to_string(item.width) + ";" + std::to_string(item.output) + ";" + item.type + ";";
    if (item.decimals) script += std::to_string(*item.decimals) + ";";
  }
  return script + ";;[unquote ''];quit";
}

std::string RedefineScript(std::string_view table, const ItemDefinition& item) {
  std::string definition = RedefinitionText(item);
  definition.pop_back();  // the closing blank
  return "SELECT " + std::string(table) + ";REDEFINE;" + definition + ";[unquote ''];quit";
}

std::string AddFromScript(std::string_view table, std::string_view file) {
  return "select " + std::string(table) + ";Add from " + std::string(file) + ";[unquote ' ']; quit";
}

std::optional<TextList> DefineCellsFromSaved(std::string_view workspaceLine, std::string_view script) {
  auto workspace = SavedWorkspace(workspaceLine);
  TextList parts = platform::rt::SplitAtEach(script, ';');
  if (!workspace || parts.size() < 5 || !StartsWithWord(parts[0], "DEFINE ")) return std::nullopt;
  std::string table = Trim(parts[0].substr(7));
  // Groups of name, width, display width, type and, for F and N, decimals,
  // up to the first empty answer (a saved block keeps none: up to the
  // closing "[unquote ...]").
  std::vector<ItemDefinition> items;
  std::size_t i = 1;
  while (i < parts.size() && !Trim(parts[i]).empty() && Trim(parts[i])[0] != '[') {
    if (i + 3 >= parts.size()) return std::nullopt;
    std::string letter = UCase(Trim(parts[i + 3]));
    std::size_t n = letter.size() == 1 && HasDecimals(letter[0]) ? 5 : 4;
    if (i + n > parts.size()) return std::nullopt;
    std::string why;
    auto item = ReadItem(TextList(parts.begin() + static_cast<long>(i), parts.begin() + static_cast<long>(i + n)), 0,
                         "", why);
    if (!item) return std::nullopt;
    items.push_back(*item);
    i += n;
  }
  if (table.empty() || items.empty()) return std::nullopt;
  return TextList{*workspace + "\\" + table, DefinitionsText(items)};
}

std::optional<TextList> RedefineCellsFromSaved(std::string_view workspaceLine, std::string_view script) {
  auto workspace = SavedWorkspace(workspaceLine);
  TextList parts = platform::rt::SplitAtEach(script, ';');
  if (!workspace || parts.size() < 8 || !StartsWithWord(parts[0], "SELECT ") ||
      UCase(Trim(parts[1])) != "REDEFINE")
    return std::nullopt;
  std::string table = Trim(parts[0].substr(7));
  // The starting column, name, widths, type and, for F and N, the decimals:
  // brought into the form's own format, decimals kept.
  std::string letter = UCase(Trim(parts[6]));
  std::size_t n = letter.size() == 1 && HasDecimals(letter[0]) ? 6 : 5;
  if (2 + n > parts.size() || table.empty()) return std::nullopt;
  std::string definition;
  for (std::size_t k = 2; k < 2 + n; ++k) definition += parts[k] + ";";
  std::string why;
  auto item = ParseRedefinition(definition, why);
  if (!item) return std::nullopt;
  return TextList{*workspace + "\\" + table, RedefinitionText(*item)};
}

std::optional<TextList> AddFromCellsFromSaved(std::string_view workspaceLine, std::string_view script) {
  auto workspace = SavedWorkspace(workspaceLine);
  TextList parts = platform::rt::SplitAtEach(script, ';');
  if (!workspace || parts.size() < 4 || !StartsWithWord(parts[0], "select ")) return std::nullopt;
  std::string table = Trim(parts[0].substr(7));
  // The add statement: the second part, or the third behind the severity
  // directive of older blocks.
  std::string add;
  for (std::size_t k = 1; k < parts.size() && add.empty(); ++k)
    if (StartsWithWord(Trim(parts[k]), "Add from ")) add = Trim(parts[k]);
  if (add.empty() || table.empty()) return std::nullopt;
  std::string file = Trim(add.substr(9));
  if (file.empty()) return std::nullopt;
  return TextList{*workspace + "\\" + table, file};
}

bool IsNumberValue(std::string_view value) {
  std::string v = Trim(value);
  std::size_t i = 0;
  if (i < v.size() && (v[i] == '+' || v[i] == '-')) ++i;
  bool digits = false, point = false;
  for (; i < v.size(); ++i) {
    if (v[i] >= '0' && v[i] <= '9') {
      digits = true;
    } else if (v[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return false;
  if (i < v.size() && (v[i] == 'e' || v[i] == 'E')) {
    ++i;
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) ++i;
    bool exponent = false;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) exponent = true;
    if (!exponent) return false;
  }
  return i == v.size();
}

std::string CutToWidth(std::string_view text, std::size_t width) {
  if (text.size() <= width) return std::string(text);
  std::size_t n = width;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;  // inside a character
  return std::string(text.substr(0, n));
}

namespace {

// The item type letter of an INFO item type number.
char ItemLetter(int32_t type) {
  switch (type) {
    case 1: return 'D';
    case 3: return 'I';
    case 4: return 'N';
    case 5: return 'B';
    case 6: return 'F';
    default: return 'C';
  }
}

// The records of a text file for the table's ordinary items, as the table
// manager's add from reads them (one reader for both); nothing when the
// table's items or the file cannot be read.
std::optional<platform::workspace::DelimitedRecords> ReadAsciiFile(std::string_view table, std::string_view file,
                                                                  std::vector<platform::workspace::Item>& items) {
  auto fields = GetFeatureTableFields(table, "INFO");
  if (!fields) return std::nullopt;
  items.clear();
  for (std::size_t f = 1; f < fields->size(); ++f) {
    const TableField& field = (*fields)[f];
    if (!field.redefined)
      items.push_back({field.name, field.width, field.outputWidth, ItemLetter(field.itemType), field.decimals});
  }
  try {
    return platform::workspace::ReadDelimitedRecords(platform::files::ToNative(file), items);
  } catch (const platform::rt::Error& e) {
    if (!platform::rt::IsAbsence(e)) throw;
    return std::nullopt;
  }
}

}  // namespace

AsciiCheck CheckAsciiAgainstTable(std::string_view table, std::string_view file) {
  namespace ws = platform::workspace;
  AsciiCheck result;
  if (Trim(table).empty() || Trim(file).empty()) return result;
  std::vector<ws::Item> items;
  const auto read = ReadAsciiFile(table, file, items);
  if (!read) {
    result.code = 5;
    return result;
  }
  if (const auto& refusal = read->refusal) {
    result.line = static_cast<int32_t>(refusal->line);
    const ws::Item& item = items.empty() ? ws::Item{} : items[refusal->item];
    switch (refusal->fault) {
      case ws::DelimitedFault::NotUtf8:
        result.code = 8;
        break;
      case ws::DelimitedFault::Unclosed:
        result.code = 9;
        break;
      case ws::DelimitedFault::ValueCount:
        result.code = 2;
        result.position = static_cast<int32_t>(items.size());
        break;
      case ws::DelimitedFault::NotANumber:
        result.code = 3;
        result.position = static_cast<int32_t>(refusal->item) + 1;
        break;
      case ws::DelimitedFault::BeyondItem:
      case ws::DelimitedFault::NotADate:
        result.code = item.type == 'I' ? 6 : 7;
        result.position = static_cast<int32_t>(refusal->item) + 1;
        result.width = item.width;
        result.range = ws::ItemRange(item);
        break;
    }
    return result;
  }
  // The first character value wider than its item, trailing blanks (the
  // item's own padding) left out.
  for (std::size_t r = 0; r < read->records.size(); ++r) {
    for (std::size_t k = 0; k < items.size(); ++k) {
      if (items[k].type != 'C') continue;
      std::string_view text = read->records[r][k];
      while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
      const auto width = static_cast<std::size_t>(std::max(items[k].width, 0));
      if (text.size() > width) {
        result.cut = {static_cast<int32_t>(read->lines[r]), static_cast<int32_t>(k) + 1, items[k].width, CutToWidth(text, width)};
        return result;
      }
    }
  }
  return result;
}

int32_t AsciiRecordCount(std::string_view table, std::string_view file) {
  std::vector<platform::workspace::Item> items;
  const auto read = ReadAsciiFile(table, file, items);
  return read ? static_cast<int32_t>(read->records.size()) : 0;
}

std::optional<std::size_t> AsciiRecordLine(std::string_view table, std::string_view file, std::size_t record) {
  std::vector<platform::workspace::Item> items;
  const auto read = ReadAsciiFile(table, file, items);
  if (!read || record >= read->lines.size()) return std::nullopt;
  return read->lines[record];
}

int FirstOfferedItem(std::string_view path, bool featureTable) {
  if (!featureTable) return 1;
  const std::string upper = platform::rt::UCase(path);
  const std::string last = upper.size() >= 4 ? upper.substr(upper.size() - 4) : upper;
  if (last == ".AAT") return 7;
  if (last == ".PAT") return 4;
  if (last == ".NAT") return 3;
  const std::size_t slash = upper.rfind('\\');
  const std::size_t dot = upper.find('.', slash == std::string::npos ? 0 : slash + 1);
  const std::string suffix = dot == std::string::npos ? std::string() : upper.substr(dot, 4);
  if (suffix == ".RAT" || suffix == ".TAT") return 2;
  if (suffix == ".PAT") return 4;
  return 1;
}

std::optional<std::string> PullItemsAnswer(std::string_view items) {
  std::string answer;
  std::size_t start = 0;
  while (start < items.size()) {
    std::size_t blank = items.find(' ', start);
    if (blank == std::string_view::npos) blank = items.size();
    if (blank > start) answer += std::string(items.substr(start, blank - start)) + ";";
    start = blank + 1;
  }
  if (answer.empty()) return std::nullopt;
  return answer + "end";
}

}  // namespace bkedit::tables
