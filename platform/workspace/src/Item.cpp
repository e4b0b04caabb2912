#include "platform/workspace/Item.h"

#include "ItemNames.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Shown.h"
#include "platform/rt/Text.h"
#include "platform/rt/TextScan.h"
#include "platform/workspace/FileNumber.h"
#include "vmacnames/VmacNames.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_set>

namespace platform::workspace {

namespace {

// A number rounded to `digits` significant digits in plain decimals, by the
// one writer of plain decimals.
char* GeneralTo(double value, int digits, char* buffer) {
  static_assert(kValueBuffer >= rt::kPlainDecimalBuffer);
  return rt::PlainDecimalTo(value, buffer, digits);
}

char* FixedTo(double value, int decimals, char* buffer) {
  static_assert(kValueBuffer >= rt::kPlainDecimalBuffer);
  return rt::FixedDecimalTo(value, decimals, buffer);
}

}  // namespace

namespace {

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr double kExactLimit = 1125899906842624.0;  // 2^50

// A number that is the double nearest to a decimal of d decimals, m / 10^d
// with |m| below 2^50, written from the digits of m. That is the text "%.*f"
// gives: the number lies within an eighth of the last decimal's unit of the
// decimal. nullptr for any other number (and for zero, whose sign "%.*f" keeps).
char* ExactDecimalsTo(double value, int d, char* buffer) {
  if (value == 0 || d < 0 || d > 22) return nullptr;
  double scaled = value * kPow10[d];
  if (!(std::fabs(scaled) < kExactLimit)) return nullptr;
  double m = std::nearbyint(scaled);
  if (m / kPow10[d] != value) return nullptr;
  char digits[rt::kWholeBuffer];
  int n = static_cast<int>(rt::WholeTo(static_cast<long long>(std::fabs(m)), digits) - digits);
  char* out = buffer;
  if (m < 0) *out++ = '-';
  if (n > d) {
    out = std::copy(digits, digits + n - d, out);
  } else {
    *out++ = '0';
  }
  if (d > 0) {
    *out++ = '.';
    for (int i = n; i < d; ++i) *out++ = '0';
    out = std::copy(digits + std::max(n - d, 0), digits + n, out);
  }
  return out;
}

char* ShownDigitsTo(const Item& item, double value, char* buffer);

// A number as shown; a value that rounds to zero is shown without a sign
// ("0.00", never "-0.00"), as an N item keeps it.
char* ShownValueTo(const Item& item, double value, char* buffer) {
  char* end = ShownDigitsTo(item, value, buffer);
  if (end - buffer > 1 && buffer[0] == '-' &&
      std::all_of(buffer + 1, end, [](char c) { return c == '0' || c == '.'; })) {
    std::memmove(buffer, buffer + 1, static_cast<size_t>(end - buffer - 1));
    --end;
  }
  return end;
}

char* ShownDigitsTo(const Item& item, double value, char* buffer) {
  switch (item.type) {
    case 'I':
    case 'B': {
      double r = std::nearbyint(value);
      if (std::fabs(r) < kExactLimit) return rt::WholeTo(static_cast<long long>(r), buffer);
      return GeneralTo(r, 17, buffer);
    }
    case 'N':
    case 'F':
      if (item.decimals > 0) {
        if (char* end = ExactDecimalsTo(value, item.decimals, buffer)) return end;
        return FixedTo(value, std::min(item.decimals, 30), buffer);
      }
      return GeneralTo(value, item.type == 'F' && item.width == 4 ? 7 : 15, buffer);
    default:
      return GeneralTo(value, 15, buffer);
  }
}

}  // namespace

std::string Item::Definition() const {
  return std::to_string(width) + "," + std::to_string(outputWidth) + "," +
         static_cast<char>(std::toupper(static_cast<unsigned char>(type))) + "," + std::to_string(decimals);
}

std::optional<std::string> DefinitionProblem(const Item& item) {
  if (item.name.empty()) return "An item needs a name";
  // The words of a refusal are made only for a refusal.
  auto named = [&item] { return "Item " + rt::ShownToken(item.name) + ": "; };
  for (char c : item.name) {
    if (std::isspace(static_cast<unsigned char>(c)) || c == ',' || c == ';')
      return named() + "the name holds a blank, comma or semicolon";
    // A NUL would end the name where the programs read it ("ID\x00" listed as a name of its own).
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return named() + "the name holds a control character";
  }
  const char type = item.type;
  if (std::string_view("CIBFND").find(type) == std::string_view::npos)
    return named() + "unknown type letter " + rt::ShownToken(std::string(1, type)) +
           " (the types are C, I, B, F, N and D)";
  auto width = [&item] { return std::to_string(item.width); };
  auto decimals = [&item] { return std::to_string(item.decimals); };
  if (item.width < 1) return named() + "the storage width must be at least 1, not " + width();
  if (item.outputWidth < 1)
    return named() + "the shown width must be at least 1, not " + std::to_string(item.outputWidth);
  if (item.outputWidth > kMaxShownWidth)
    return named() + "the shown width is at most " + std::to_string(kMaxShownWidth) + ", not " +
           std::to_string(item.outputWidth);
  switch (type) {
    case 'C':
      if (item.width > kMaxCharacterWidth)
        return named() + "a character item is at most " + std::to_string(kMaxCharacterWidth) + " bytes wide, not " +
               width();
      break;
    case 'I':
      if (item.width > kMaxDigits)
        return named() + "an integer item holds at most " + std::to_string(kMaxDigits) +
               " characters (numbers compute exactly to 15 digits), not " + width();
      break;
    case 'N':
      if (item.width - (item.decimals > 0 ? 1 : 0) > kMaxDigits)
        return named() + "a numeric item holds at most " + std::to_string(kMaxDigits) +
               " characters besides its point (numbers compute exactly to 15 digits), not " + width();
      break;
    case 'B':
      if (item.width != 2 && item.width != 4) return named() + "a binary item is 2 or 4 bytes wide, not " + width();
      break;
    case 'F':
      if (item.width != 4 && item.width != 8)
        return named() + "a floating-point item is 4 or 8 bytes wide, not " + width();
      break;
    default:
      if (item.width != 8) return named() + "a date item is 8 bytes wide (YYYYMMDD), not " + width();
  }
  if (item.decimals < 0) return named() + "the decimals cannot be negative";
  if (item.decimals > 0 && type != 'N' && type != 'F') return named() + "only N and F items have decimals";
  if (item.decimals > kMaxDecimals)
    return named() + "an item shows at most " + std::to_string(kMaxDecimals) + " decimals, not " + decimals();
  // The item must hold 0 as its form writes it: "0.000" for three decimals.
  if (type == 'N' && item.decimals > 0 && item.width < item.decimals + 2)
    return named() + "an N item of " + decimals() + " decimals is stored in " + std::to_string(item.decimals + 2) +
           " characters at least (as 0." + std::string(static_cast<size_t>(item.decimals), '0') + "), not " + width();
  if (item.start < 0) return named() + "the start column cannot be negative";
  return std::nullopt;
}

std::optional<std::string> RedefinedProblem(const Item& item, long long recordLength) {
  if (!item.IsRedefined() || static_cast<long long>(item.start) - 1 + item.width <= recordLength) return std::nullopt;
  return "Item " + rt::ShownToken(item.name) + " reaches past the record length " + std::to_string(recordLength);
}

void Item::Check() const {
  if (auto why = DefinitionProblem(*this)) throw WorkspaceError(*why);
}

void CheckNewItemName(std::string_view name) {
  if (name == "." || name == ".." || name.find_first_of("/\\") != std::string_view::npos) {
    // In quotes the name does not hold, so that its own quotes stand out ("'c\d'").
    const char quote = name.find('\'') == std::string_view::npos ? '\'' : '"';
    throw WorkspaceError("Invalid item name " + (quote + rt::ShownToken(name) + quote) +
                         ": a name holds no \"/\" or \"\\\", and is not \".\" or \"..\"");
  }
}

std::string EmptyValue(const Item& item) { return item.IsNumeric() ? FormatValue(item, 0) : ""; }

std::string ShownValue(const Item& item, double value) {
  char buffer[kValueBuffer];
  return std::string(buffer, ShownValueTo(item, value, buffer));
}

double KeptNumber(const Item& item, double value) {
  if (item.type != 'F') return value;
  // A number beyond single precision is refused where it is stored (Fits).
  if (item.width == 4 && std::fabs(value) <= std::numeric_limits<float>::max())
    return static_cast<double>(static_cast<float>(value));
  return value;
}

bool Fits(const Item& item, double value) {
  // Kept as text: the number in the item's form (N with its decimals) must
  // take no more characters than the width.
  if (item.type == 'I' || item.type == 'N') {
    if (!std::isfinite(value)) return false;
    char buffer[kValueBuffer];
    return ShownValueTo(item, value, buffer) - buffer <= item.width;
  }
  if (item.type == 'B') {
    double r = std::nearbyint(value);
    return item.width == 2 ? r >= -32768.0 && r <= 32767.0 : r >= -2147483648.0 && r <= 2147483647.0;
  }
  if (item.type == 'F' && item.width == 4) return std::fabs(value) <= std::numeric_limits<float>::max();
  return std::isfinite(value);
}

bool IsDate(std::string_view value) {
  value = rt::TrimmedView(value, rt::TrimChars::kWhitespace);
  if (value.empty()) return true;
  if (value.size() != 8 || value.find_first_not_of("0123456789") != std::string_view::npos) return false;
  auto number = [&](size_t at, size_t length) {
    int n = 0;
    for (size_t i = at; i < at + length; ++i) n = n * 10 + (value[i] - '0');
    return n;
  };
  const int year = number(0, 4), month = number(4, 2), day = number(6, 2);
  if (year < 1 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::string_view KeptText(const Item& item, std::string_view value) {
  return item.type == 'D' ? rt::TrimmedView(value, rt::TrimChars::kWhitespace) : value;
}

bool HoldsText(const Item& item, std::string_view value) { return item.type != 'D' || IsDate(value); }

std::string ItemRange(const Item& item) {
  if (item.type == 'D') return "a date YYYYMMDD, such as 20240229";
  if (item.type == 'B') return item.width == 2 ? "-32768 to 32767" : "-2147483648 to 2147483647";
  if (item.type == 'I') {
    size_t digits = static_cast<size_t>(std::clamp(item.width, 1, 400));
    std::string range = digits > 1 ? "-" : "0";
    range.append(digits - 1, '9');
    range += " to ";
    range.append(digits, '9');
    return range;
  }
  if (item.type == 'N') {
    // The widest values: all nines, with the decimals after a point.
    const int decimals = std::clamp(item.decimals, 0, 400);
    const int whole = std::clamp(decimals > 0 ? item.width - decimals - 1 : item.width, 0, 400);
    const std::string fraction = decimals > 0 ? "." + std::string(static_cast<size_t>(decimals), '9') : "";
    auto nines = [](int n) { return n > 0 ? std::string(static_cast<size_t>(n), '9') : std::string("0"); };
    // Too narrow for a sign before a digit: nothing below 0 ("0.00" for N 4 2).
    const std::string zeros = decimals > 0 ? "." + std::string(static_cast<size_t>(decimals), '0') : "";
    std::string range = whole > 1 ? "-" + nines(whole - 1) + fraction : "0" + zeros;
    return range + " to " + nines(whole) + fraction;
  }
  return item.width == 4 ? "beyond single precision" : "beyond double precision";
}

void CheckNameOnce(std::unordered_set<std::string>& keys, std::span<const Item> earlier, const Item& item) {
  constexpr size_t kFew = 16;  // compared in turn, with no key made
  bool twice = false;
  if (earlier.size() < kFew) {
    for (const Item& other : earlier) twice = twice || vmacnames::SameItemName(other.name, item.name);
  } else {
    if (keys.empty())
      for (const Item& other : earlier) keys.insert(vmacnames::ItemNameKey(other.name));
    twice = !keys.insert(vmacnames::ItemNameKey(item.name)).second;
  }
  if (twice) throw WorkspaceError("item " + rt::ShownToken(item.name) + " defined twice");
}

namespace {

std::string Place(const std::string& where, const char* unit, size_t n, const Item& item) {
  return where + ", " + unit + " " + std::to_string(n) + ": Item " + item.name;
}
}  // namespace

void CheckNumberRange(const Item& item, double value, const std::string& where, const char* unit, size_t n) {
  if (!std::isfinite(value)) throw WorkspaceError(Place(where, unit, n, item) + " holds no finite number");
  if (!Fits(item, value))
    throw WorkspaceError(Place(where, unit, n, item) + " cannot hold " + rt::PlainDecimal(value, 15) + " (" + ItemRange(item) + ")");
}

std::optional<double> CheckValueRange(const Item& item, std::string_view text, const std::string& where,
                                      const char* unit, size_t n) {
  if (!HoldsText(item, text))
    throw WorkspaceError(Place(where, unit, n, item) + " cannot hold " + rt::ShownToken(text) + " (" + ItemRange(item) + ")");
  if (!item.IsNumeric()) return std::nullopt;
  const std::string_view trimmed = rt::TrimmedView(text, rt::TrimChars::kWhitespace);
  if (trimmed.empty()) return 0.0;
  const auto v = rt::ReadFileNumber(trimmed);
  if (!v) {
    if (rt::IsNonFiniteNumberText(trimmed))
      throw WorkspaceError(Place(where, unit, n, item) + " holds " + rt::ShownToken(trimmed) + ", no finite number");
    return std::nullopt;  // no number: the caller's to judge
  }
  // In plain decimal notation, as the compact form's reader and every writer
  // say a number ("3400000000000000000000000000000000000000", not "3.4e39").
  if (!Fits(item, *v))
    throw WorkspaceError(Place(where, unit, n, item) + " cannot hold " + rt::PlainDecimal(*v, 15) + " (" + ItemRange(item) + ")");
  return v;
}

std::string_view CutToWidth(std::string_view text, int width, bool* split) {
  if (split) *split = false;
  size_t keep = static_cast<size_t>(std::max(width, 0));
  if (text.size() <= keep) return text;
  // The lead byte of the character the cut falls into, if it is a whole
  // multi-byte character that the cut would split.
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  for (size_t back = 1; back <= 3 && back <= keep; ++back) {
    unsigned char lead = byte(keep - back);
    if ((lead & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    size_t length = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length <= back || keep - back + length > text.size()) break;
    for (size_t k = 1; k < length; ++k)
      if ((byte(keep - back + k) & 0xC0) != 0x80) return text.substr(0, keep);  // not UTF-8: bytes as they are
    if (split) *split = true;
    return text.substr(0, keep - back);
  }
  return text.substr(0, keep);
}

namespace {

// The shortest text in plain decimal notation that reads back as the kept
// number of an F item.
char* ShortestTo(const Item& item, double kept, char* buffer) {
  static_assert(kValueBuffer >= rt::kPlainDecimalBuffer);
  return item.width == 4 && Fits(item, kept) ? rt::PlainSingleTo(static_cast<float>(kept), buffer)
                                             : rt::PlainDecimalTo(kept, buffer);
}

}  // namespace

void CheckFiniteNumber(const Item& item, double value, size_t record) {
  if (std::isfinite(value)) return;
  CheckFileNumber(value, "Item " + item.name + (record ? " of record " + std::to_string(record) : std::string()));
}

char* FormatValueTo(const Item& item, double value, char* buffer) {
  CheckFiniteNumber(item, value);
  if (item.type != 'F') return ShownValueTo(item, value, buffer);
  // A binary floating-point item keeps its whole value: its shown form when
  // that reads back as the same number, else the shortest text that does.
  double kept = KeptNumber(item, value);
  if (kept == 0) return ShownValueTo(item, 0, buffer);
  if (item.decimals > 0 && item.decimals <= 22) {
    if (char* end = ExactDecimalsTo(kept, item.decimals, buffer)) return end;
    // A double that is not the nearest to its shown decimal: its shown form
    // cannot read back as itself (single precision may still round to it).
    if (item.width == 8 && std::fabs(kept * kPow10[item.decimals]) < kExactLimit) return ShortestTo(item, kept, buffer);
  }
  char* end = ShownValueTo(item, kept, buffer);
  auto back = rt::ReadFileNumber(std::string_view(buffer, static_cast<size_t>(end - buffer)), rt::Blank::kZero);
  if (back && KeptNumber(item, *back) == kept) return end;
  return ShortestTo(item, kept, buffer);
}

namespace {

// Rounds to d decimals exactly as printing with "%.*f" and reading back would.
// The product v * 10^d decides the result unless it lies near a half, where
// the slower printed form settles it.
double RoundDecimals(double v, int d) {
  if (!std::isfinite(v)) return v;
  if (d >= 0 && d <= 22) {
    double p = kPow10[d];
    double x = v * p;
    if (std::fabs(x) < 4.0e15) {
      double f = x - std::floor(x);
      if (std::fabs(f - 0.5) > 1e-6) return std::nearbyint(x) / p;
    }
  }
  return rt::ReadFileNumber(rt::FixedDecimal(v, d)).value_or(v);
}

// Rounds to the given significant digits as "%.*g" would.
double RoundSignificant(double v, int digits) {
  if (!std::isfinite(v) || v == 0) return v;
  double a = std::fabs(v);
  int e = static_cast<int>(std::floor(std::log10(a)));
  if (e > -300 && e < 300) {
    if (a < std::pow(10.0, e)) --e;
    else if (a >= std::pow(10.0, e + 1)) ++e;
    int d = digits - 1 - e;
    if (d >= 0 && d <= 22) return RoundDecimals(v, d);
  }
  return rt::ReadFileNumber(rt::PlainDecimal(v, digits)).value_or(v);
}

}  // namespace

double StoredNumber(const Item& item, double value) {
  double r;
  switch (item.type) {
    case 'I':
    case 'B':
      r = std::nearbyint(value);
      break;
    case 'F':
      r = KeptNumber(item, value);
      break;
    case 'N':
      if (item.decimals > 0) r = RoundDecimals(value, item.decimals);
      else r = RoundSignificant(value, 15);
      break;
    default:
      r = RoundSignificant(value, 15);
  }
  return r == 0 ? 0.0 : r;
}

std::string FormatValue(const Item& item, double value) {
  char buffer[kValueBuffer];
  return std::string(buffer, FormatValueTo(item, value, buffer));
}

void AppendEscaped(std::string& out, std::string_view value) {
  size_t plain = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    if (c != '\\' && c != '\t' && c != '\n' && c != '\r') continue;
    out.append(value.data() + plain, i - plain);
    out += '\\';
    out += c == '\t' ? 't' : c == '\n' ? 'n' : c == '\r' ? 'r' : '\\';
    plain = i + 1;
  }
  out.append(value.data() + plain, value.size() - plain);
}

void AppendInfoHead(std::string& out, const std::vector<Item>& items, size_t records) {
  auto number = [&out](long long v) {
    char buffer[rt::kWholeBuffer];
    out.append(buffer, rt::WholeTo(v, buffer));
  };
  out += "INFO 1\nITEMS ";
  number(static_cast<long long>(items.size()));
  out += '\n';
  for (const auto& item : items) {
    out += item.name;
    for (int v : {item.width, item.outputWidth}) {
      out += ' ';
      number(v);
    }
    out += ' ';
    out += item.type;
    out += ' ';
    number(item.decimals);
    if (item.start > 0) {
      out += ' ';
      number(item.start);
    }
    out += '\n';
  }
  out += "RECORDS ";
  number(static_cast<long long>(records));
  out += '\n';
}

namespace {

// The next line from pos (without its LF or CR LF); pos moves past it.
std::string_view NextLine(std::string_view text, size_t& pos) {
  size_t end = text.find('\n', pos);
  if (end == std::string_view::npos) end = text.size();
  std::string_view line = text.substr(pos, end - pos);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  pos = end + 1;
  return line;
}

// The count of a head line "<keyword> <count>" (its words between runs of
// whitespace, as rt::SplitAtWhitespace splits them; words after the count are
// ignored), read without copying the words.
std::optional<long long> HeadCount(std::string_view line, std::string_view keyword, long long high) {
  std::string_view words[2];
  size_t count = 0;
  for (size_t i = 0; i < line.size() && count < 2;) {
    if (rt::IsWhitespace(line[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < line.size() && !rt::IsWhitespace(line[end])) ++end;
    words[count++] = line.substr(i, end - i);
    i = end;
  }
  if (count < 2 || words[0] != keyword) return std::nullopt;
  return rt::ReadWhole(words[1], 0, high);
}

// An item line of the usual shape, "<name> <width> <output width> <type>
// <decimals> [<start>]" with plain digits, read without a stream (a wide
// table has a million of them); false for any other line, which the stream
// then reads as it always did.
bool ParsePlainItem(std::string_view line, Item& item) {
  std::string_view words[6];
  size_t count = 0;
  for (size_t i = 0; i < line.size();) {
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
    if (count == 6) return false;
    words[count++] = line.substr(i, end - i);
    i = end;
  }
  if (count < 5 || words[3].size() != 1) return false;
  auto number = [](std::string_view word, int& value) {
    if (word.find_first_not_of("0123456789") != std::string_view::npos) return false;
    const auto whole = rt::ReadWhole(word, 0, 999999999);
    if (whole) value = static_cast<int>(*whole);
    return whole.has_value();
  };
  if (!number(words[1], item.width) || !number(words[2], item.outputWidth) || !number(words[4], item.decimals) ||
      (count == 6 && !number(words[5], item.start)))
    return false;
  item.name = std::string(words[0]);
  item.type = static_cast<char>(std::toupper(static_cast<unsigned char>(words[3][0])));
  return true;
}

}  // namespace

InfoHead ParseInfoHead(std::string_view text, const std::string& where) {
  InfoHead head;
  size_t pos = 0, n = 0;  // n: the lines read
  auto fail = [&](const std::string& why) -> WorkspaceError {
    return WorkspaceError(where + ", line " + std::to_string(n + 1) + ": " + why);
  };
  auto more = [&] { return pos < text.size(); };
  auto header = [&](std::string_view keyword) -> size_t {
    if (!more()) throw fail("missing " + std::string(keyword));
    const auto count = HeadCount(NextLine(text, pos), keyword, LLONG_MAX);
    if (!count) throw fail("expected " + std::string(keyword) + " <count>");
    if (*count > 100000000) throw fail("count too large");
    ++n;
    return static_cast<size_t>(*count);
  };
  std::string_view first = more() ? NextLine(text, pos) : std::string_view();
  if (first == "INFO 2") head.version = 2;
  else if (first.substr(0, 6) != "INFO 1") throw fail("not an INFO table (first line \"INFO 1\")");
  ++n;
  size_t itemCount = header("ITEMS");
  if (itemCount > kMaxItems)
    throw WorkspaceError(where + ", line 2: " + std::to_string(itemCount) + " items; a table holds at most " +
                         std::to_string(kMaxItems));
  head.items.reserve(std::min(itemCount, text.size() / 10 + 1));  // an item's line takes 10 characters at least
  std::unordered_set<std::string> names;  // case-folded, for a table of many items
  long long recordLength = 0;
  for (size_t i = 0; i < itemCount; ++i, ++n) {
    if (!more()) throw fail("missing item definitions");
    std::string_view line = NextLine(text, pos);
    Item item;
    if (!ParsePlainItem(line, item)) {
      // Signed numbers, and words beyond the start, are read here.
      const std::vector<std::string> words = rt::SplitAtWhitespace(line);
      const auto width = words.size() >= 5 ? rt::ReadWhole<int>(words[1]) : std::nullopt;
      const auto output = words.size() >= 5 ? rt::ReadWhole<int>(words[2]) : std::nullopt;
      const auto decimals = words.size() >= 5 ? rt::ReadWhole<int>(words[4]) : std::nullopt;
      if (!width || !output || !decimals || words[3].size() != 1)
        throw fail("expected <name> <width> <output width> <type> <decimals> [<start>]");
      item.name = words[0];
      item.width = *width;
      item.outputWidth = *output;
      item.decimals = *decimals;
      item.type = static_cast<char>(std::toupper(static_cast<unsigned char>(words[3][0])));
      if (words.size() >= 6) item.start = rt::ReadWhole<int>(words[5]).value_or(0);
    }
    try {
      item.Check();
      CheckNameOnce(names, head.items, item);
    } catch (const WorkspaceError& e) {
      throw fail(e.what());
    }
    if (!item.IsRedefined() && (recordLength += item.width) > kMaxRecordLength)
      throw fail("the record grows beyond " + std::to_string(kMaxRecordLength) + " bytes");
    head.items.push_back(std::move(item));
  }
  for (size_t i = 0; i < head.items.size(); ++i)
    if (auto why = RedefinedProblem(head.items[i], recordLength))
      throw WorkspaceError(where + ", line " + std::to_string(i + 3) + ": " + *why);
  head.records = header("RECORDS");
  // A record without items takes no byte of the compact form: its count
  // alone would make the readers hold and list any number of empty records.
  if (itemCount == 0 && head.records > kMaxRecordsWithoutItems)
    throw WorkspaceError(where + ", line " + std::to_string(n) + ": " + std::to_string(head.records) +
                         " records in a table without items; such a table holds at most " +
                         std::to_string(kMaxRecordsWithoutItems));
  // The values of the compact form follow the line end of RECORDS.
  if (head.version == 2 && pos > text.size())
    throw WorkspaceError(where + ", line " + std::to_string(n) + ": the head ends early");
  head.body = std::min(pos, text.size());
  head.line = n + 1;
  return head;
}

std::optional<size_t> InfoHeadLength(std::string_view text) {
  // Line 1 the form, line 2 ITEMS <n>, n item lines, then RECORDS.
  size_t first = text.find('\n');
  if (first == std::string_view::npos) return std::nullopt;
  size_t second = text.find('\n', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  // Read as ParseInfoHead reads it.
  const auto items = HeadCount(text.substr(first + 1, second - first - 1), "ITEMS", kMaxItems);
  if (!items) return second + 1;
  const long long count = *items;
  size_t pos = second + 1;
  for (long long i = 0; i <= count; ++i) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) return std::nullopt;
    pos = end + 1;
  }
  return pos;
}

void RecordReader::End() {
  size_t line = line_;
  for (size_t pos = pos_; pos < text_.size(); ++line)
    if (!NextLine(text_, pos).empty())
      throw WorkspaceError(where_ + ", line " + std::to_string(line) + ": more records than RECORDS says");
}

const std::vector<std::string_view>& RecordReader::Next() {
  auto fail = [&](const std::string& why) -> WorkspaceError {
    return WorkspaceError(where_ + ", line " + std::to_string(line_) + ": " + why);
  };
  if (pos_ >= text_.size()) throw fail("fewer records than RECORDS says");
  std::string_view line = NextLine(text_, pos_);
  ++line_;
  values_.clear();
  // A table without items writes each record as an empty line.
  if (items_ == 0 && line.empty()) return values_;
  size_t escaped = 0, start = 0;
  // The escapes are \\, \t, \n and \r (and a backslash before a TAB keeps
  // it in the value); a backslash before anything else (a path written by
  // hand, "C:\data\x") stands for itself.
  auto isEscape = [](char e) { return e == '\\' || e == 't' || e == 'n' || e == 'r' || e == '\t'; };
  for (size_t i = 0; i <= line.size(); ++i) {
    if (i < line.size() && line[i] != '\t') {
      if (line[i] == '\\' && i + 1 < line.size() && isEscape(line[i + 1])) ++i;
      continue;
    }
    std::string_view value = line.substr(start, i - start);
    if (value.find('\\') != std::string_view::npos) {
      if (unescaped_.size() <= escaped) unescaped_.resize(escaped + 1);
      std::string& text = unescaped_[escaped++];
      text.clear();
      for (size_t k = 0; k < value.size(); ++k) {
        char c = value[k];
        if (c == '\\' && k + 1 < value.size() && isEscape(value[k + 1])) {
          char e = value[++k];
          c = e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e;
        }
        text += c;
      }
      value = text;
    }
    values_.push_back(value);
    start = i + 1;
  }
  if (values_.size() != items_)
    throw WorkspaceError(where_ + ", line " + std::to_string(line_ - 1) + ": record has " + std::to_string(values_.size()) +
                         " values for " + std::to_string(items_) + " items");
  return values_;
}

bool CutToItem(const Item& item, std::string& value) {
  if (item.type != 'C' || value.size() <= static_cast<size_t>(item.width)) return false;
  value.resize(CutToWidth(value, item.width).size());
  return true;
}

}  // namespace platform::workspace
