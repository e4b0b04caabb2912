/*
 * An INFO table held as item definitions plus records, each record one text value per item,
 * together with its text file form. Parse reads "INFO 1", an ITEMS count with one definition line
 * per item, then a RECORDS count with one tab-separated, backslash-escaped line per record; Format
 * writes the same layout, and Read and Write wrap the two around a whole file. Numeric values are
 * stored as the text FormatValue makes, after ParseNumber and Fits accept them, and Shown formats
 * them by the item's type and decimals. AddItem and DropItem keep every record as long as the item
 * list.
 */
#include "platform/workspace/InfoTable.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

namespace platform::workspace {

namespace {

// Fields of a record line are separated by TAB; "\\", "\t", "\n" and "\r" escape
// those characters inside a value.
std::string Escape(std::string_view value) {
  // A value holding a tab or line end is written with backslash letters and a backslash is
  // doubled, so no value can end its field or its line early.
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

// Undoes Escape: a backslash followed by t, n or r gives that character, any other following
// character is kept as it is (two backslashes give one), and a backslash ending the line is kept.
// An empty line gives one empty field; n tabs give n+1 fields.
std::vector<std::string> SplitRecord(std::string_view line) {
  std::vector<std::string> fields(1);
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '\t') {
      fields.emplace_back();
    } else if (c == '\\' && i + 1 < line.size()) {
      char n = line[++i];
      fields.back() += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// Blanks around the number are dropped and blank text reads as 0, as EmptyValue stores it. One
// leading '+' is removed since from_chars takes none. " +1.5 " gives 1.5; "1.5x" and "inf" give
// nothing, the first for what is left over, the second for not being finite.
std::optional<double> ParseNumber(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  if (b == e) return 0.0;
  std::string s(text.substr(b, e - b));
  if (s[0] == '+') s.erase(0, 1);
  double v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// "%.*g" and "%.*f" of printf, through std::to_chars, which gives the same
// text several times faster.
std::string General(double value, int digits) {
  // Failed conversion gives empty text. "-0" becomes "0" so a negative zero never shows its sign;
  // General(1234567.0, 3) gives "1.23e+06".
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
  std::string s(buffer, ec == std::errc() ? end : buffer);
  if (s == "-0") s = "0";
  return s;
}

std::string Fixed(double value, int decimals) {
  char buffer[512];  // the largest double with 30 decimals takes 340
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, ec == std::errc() ? end : buffer);
}

}  // namespace

// Each byte is compared through std::tolower, so FindItem takes "Area" and "AREA" for the same
// item.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Width 4, output width 12, type 'f', decimals 3 give "4,12,F,3".
std::string Item::Definition() const {
  return std::to_string(width) + "," + std::to_string(outputWidth) + "," +
         static_cast<char>(std::toupper(static_cast<unsigned char>(type))) + "," + std::to_string(decimals);
}

// The type letter is checked as given, so callers upper-case it first (AddItem and Parse do); the
// first rule broken throws.
void Item::Check() const {
  auto fail = [this](const std::string& why) { throw WorkspaceError("Item " + name + ": " + why); };
  if (name.empty()) throw WorkspaceError("An item needs a name");
  for (char c : name)
    if (std::isspace(static_cast<unsigned char>(c)) || c == ',' || c == ';') fail("the name holds a blank, comma or semicolon");
  if (std::string("CIBFND").find(type) == std::string::npos) fail(std::string("unknown type letter ") + type);
  if (width < 1 || outputWidth < 1) fail("widths must be at least 1");
  if (type == 'B' && width != 2 && width != 4) fail("a binary item is 2 or 4 bytes wide");
  if (type == 'F' && width != 4 && width != 8) fail("a floating-point item is 4 or 8 bytes wide");
  if (type == 'D' && width != 8) fail("a date item is 8 bytes wide");
  if (decimals < 0) fail("decimals cannot be negative");
  if (decimals > 0 && type != 'N' && type != 'F') fail("only N and F items have decimals");
  if (start < 0) fail("the start column cannot be negative");
}

std::string EmptyValue(const Item& item) { return item.IsNumeric() ? "0" : ""; }

std::string ShownValue(const Item& item, double value) {
  switch (item.type) {
    case 'I':
    case 'B': {
      double r = std::nearbyint(value);
      return General(r, 17);
    }
    case 'N':
    case 'F':
      if (item.decimals > 0) return Fixed(value, std::min(item.decimals, 30));
      return General(value, item.type == 'F' && item.width == 4 ? 7 : 15);
    default:
      return General(value, 15);
  }
}

// A 4-byte F keeps single precision: 0.1 is kept as the float nearest it. A value beyond the float
// range comes back unchanged.
double KeptNumber(const Item& item, double value) {
  if (item.type != 'F') return value;
  // A number beyond single precision is refused where it is stored (Fits).
  if (item.width == 4 && std::fabs(value) <= std::numeric_limits<float>::max())
    return static_cast<double>(static_cast<float>(value));
  return value;
}

// B values are rounded, then checked against 16 or 32 bits by width; NaN fails every comparison
// and so fits no item. A 4-byte F takes anything up to the float maximum; every other type only
// needs a finite value.
bool Fits(const Item& item, double value) {
  if (item.type == 'B') {
    double r = std::nearbyint(value);
    return item.width == 2 ? r >= -32768.0 && r <= 32767.0 : r >= -2147483648.0 && r <= 2147483647.0;
  }
  if (item.type == 'F' && item.width == 4) return std::fabs(value) <= std::numeric_limits<float>::max();
  return std::isfinite(value);
}

// For an 8-byte F with no decimals, 0.1+0.2 is shown as "0.3", which reads back as a different
// double, so the shortest text that reads back the same, "0.30000000000000004", is stored instead.
std::string FormatValue(const Item& item, double value) {
  if (item.type != 'F') return ShownValue(item, value);
  // A binary floating-point item keeps its whole value: its shown form when
  // that reads back as the same number, else the shortest text that does.
  double kept = KeptNumber(item, value);
  // Zero is formatted from 0 itself rather than from kept, so a negative zero is stored without a
  // minus sign, e.g. "0.00" with 2 decimals.
  if (kept == 0) return ShownValue(item, 0);
  std::string shown = ShownValue(item, kept);
  auto back = ParseNumber(shown);
  if (back && KeptNumber(item, *back) == kept) return shown;
  char buffer[64];
  // A 4-byte value is printed as a float, giving the fewest digits that read back as the same
  // single-precision number.
  auto [end, ec] = item.width == 4 && Fits(item, kept)
                       ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(kept), std::chars_format::general)
                       : std::to_chars(buffer, buffer + sizeof buffer, kept, std::chars_format::general);
  return std::string(buffer, ec == std::errc() ? end : buffer);
}

// The index of the first item whose name matches regardless of case, or -1 when there is none.
int InfoTable::FindItem(std::string_view name) const {
  for (size_t i = 0; i < items.size(); ++i)
    if (SameName(items[i].name, name)) return static_cast<int>(i);
  return -1;
}

// The sum of the widths of the items that are not redefined; 0 for a table with no items.
int InfoTable::RecordLength() const {
  int length = 0;
  for (const auto& item : items)
    if (!item.IsRedefined()) length += item.width;
  return length;
}

// The type is upper-cased before Check, so 'n' is taken as 'N'. A name already present, in any
// case, is refused, and every existing record gains the item's empty value so records stay as long
// as the item list.
void InfoTable::AddItem(const Item& item) {
  Item stored = item;
  stored.type = static_cast<char>(std::toupper(static_cast<unsigned char>(stored.type)));
  stored.Check();
  if (FindItem(item.name) >= 0) throw WorkspaceError("Item " + item.name + " already exists");
  items.push_back(stored);
  for (auto& record : records) record.push_back(EmptyValue(stored));
}

// The item's column is removed from every record too; false, with nothing changed, when no item
// has that name.
bool InfoTable::DropItem(std::string_view name) {
  int index = FindItem(name);
  if (index < 0) return false;
  items.erase(items.begin() + index);
  for (auto& record : records) record.erase(record.begin() + index);
  return true;
}

// A record of empty values ("0" for numeric items), and its index.
size_t InfoTable::AddRecord() {
  std::vector<std::string> record;
  for (const auto& item : items) record.push_back(EmptyValue(item));
  records.push_back(std::move(record));
  return records.size() - 1;
}

// Indices out of range throw from at(). A numeric value is parsed, range-checked and stored in
// FormatValue's form; a C value is cut to its width in bytes, so "ABCDE" in a C item 3 wide keeps
// "ABC"; any other item stores the text as given.
void InfoTable::SetValue(size_t record, size_t item, std::string_view value) {
  const Item& it = items.at(item);
  auto& cell = records.at(record).at(item);
  if (it.IsNumeric()) {
    auto number = ParseNumber(value);
    if (!number) throw WorkspaceError("Item " + it.name + " takes numbers, not '" + std::string(value) + "'");
    if (!Fits(it, *number)) throw WorkspaceError("Item " + it.name + " cannot hold " + std::string(value));
    cell = FormatValue(it, *number);
  } else if (it.type == 'C') {
    cell = std::string(value.substr(0, static_cast<size_t>(it.width)));
  } else {
    cell = std::string(value);
  }
}

// A non-numeric item gets the number as text with 15 significant digits.
void InfoTable::SetNumber(size_t record, size_t item, double value) {
  const Item& it = items.at(item);
  records.at(record).at(item) = it.IsNumeric() ? FormatValue(it, value) : General(value, 15);
}

// Blank text gives 0; text that is not a finite number gives nothing.
std::optional<double> InfoTable::Number(size_t record, size_t item) const { return ParseNumber(Value(record, item)); }

// Numeric text that does not parse is shown as stored.
std::string InfoTable::Shown(size_t record, size_t item) const {
  const Item& it = items.at(item);
  const std::string& text = Value(record, item);
  if (!it.IsNumeric()) return text;
  auto number = ParseNumber(text);
  return number ? ShownValue(it, *number) : text;
}

// The start column is written only when above 0, and Parse reads it as an optional sixth word, so
// the two agree.
std::string InfoTable::Format() const {
  std::ostringstream out;
  out << "INFO 1\n";
  out << "ITEMS " << items.size() << "\n";
  for (const auto& item : items) {
    out << item.name << ' ' << item.width << ' ' << item.outputWidth << ' ' << item.type << ' ' << item.decimals;
    if (item.start > 0) out << ' ' << item.start;
    out << "\n";
  }
  out << "RECORDS " << records.size() << "\n";
  for (const auto& record : records) {
    for (size_t i = 0; i < record.size(); ++i) {
      if (i) out << '\t';
      out << Escape(record[i]);
    }
    out << "\n";
  }
  return out.str();
}

// Lines are split at LF with a trailing CR dropped, so CRLF files read alike; a final LF adds no
// empty line. n is the index of the line being read, given 1-based in every error.
InfoTable InfoTable::Parse(std::string_view text, const std::string& where) {
  std::vector<std::string_view> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    pos = end + 1;
  }
  size_t n = 0;
  auto fail = [&](const std::string& why) -> WorkspaceError {
    return WorkspaceError(where + ", line " + std::to_string(n + 1) + ": " + why);
  };
  // A header line is its keyword and a count from 0 to 100000000; reading it moves n past it.
  auto header = [&](std::string_view keyword) -> size_t {
    if (n >= lines.size()) throw fail("missing " + std::string(keyword));
    std::istringstream in{std::string(lines[n])};
    std::string word;
    long long count = -1;
    if (!(in >> word >> count) || word != keyword || count < 0) throw fail("expected " + std::string(keyword) + " <count>");
    if (count > 100000000) throw fail("count too large");
    ++n;
    return static_cast<size_t>(count);
  };
  // Only the first six characters of the first line are compared with "INFO 1".
  if (lines.empty() || lines[0].substr(0, 6) != "INFO 1") throw fail("not an INFO table (first line \"INFO 1\")");
  ++n;
  InfoTable table;
  size_t itemCount = header("ITEMS");
  for (size_t i = 0; i < itemCount; ++i, ++n) {
    if (n >= lines.size()) throw fail("missing item definitions");
    std::istringstream in{std::string(lines[n])};
    Item item;
    std::string type;
    if (!(in >> item.name >> item.width >> item.outputWidth >> type >> item.decimals) || type.size() != 1)
      throw fail("expected <name> <width> <output width> <type> <decimals> [<start>]");
    item.type = static_cast<char>(std::toupper(static_cast<unsigned char>(type[0])));
    in >> item.start;
    // Check's refusal is thrown again with the file and line.
    try {
      item.Check();
    } catch (const WorkspaceError& e) {
      throw fail(e.what());
    }
    if (table.FindItem(item.name) >= 0) throw fail("item " + item.name + " defined twice");
    table.items.push_back(item);
  }
  size_t recordCount = header("RECORDS");
  for (size_t r = 0; r < recordCount; ++r, ++n) {
    if (n >= lines.size()) throw fail("fewer records than RECORDS says");
    // Each record line must split into exactly one value per item; the values themselves are
    // stored as they read, not checked against their items.
    auto fields = SplitRecord(lines[n]);
    if (fields.size() != table.items.size())
      throw fail("record has " + std::to_string(fields.size()) + " values for " + std::to_string(table.items.size()) + " items");
    table.records.push_back(std::move(fields));
  }
  return table;
}

// Read in binary, so CR bytes reach Parse, which drops them at line ends.
std::string ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw WorkspaceError("Cannot read " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

InfoTable InfoTable::Read(const std::filesystem::path& file) { return Parse(ReadWholeFile(file), file.string()); }

void InfoTable::Write(const std::filesystem::path& file) const { WriteFileAtomically(file, Format()); }

}  // namespace platform::workspace
