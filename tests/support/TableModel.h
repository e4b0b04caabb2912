#pragma once
// A model test of the one table type: a stream of bytes chooses a table
// (items of every type at the edges of their widths, redefined items over
// them) and steps on it (a value stored through an ordinary or a redefined
// item, an item added at any place or dropped, records added and purged, the
// file written and read in both forms). A small model of its own keeps each
// record as its bytes and says, by its own rules, what each step must do.
// After every step: the table holds what the model holds (every redefined
// item the value of its bytes), it reads back from either form of its file,
// and a refused step left it as it was. The property test feeds it seeded
// random bytes; the fuzz target fuzz_tablemodel feeds it libFuzzer's.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/workspace/Table.h"

namespace varnell::testing::model {

namespace ws = platform::workspace;

// The bytes, one at a time; 0 once they run out.
class Choices {
 public:
  Choices(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool More() const { return at_ < size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  size_t Pick(size_t n) { return n == 0 ? 0 : Byte() % n; }

 private:
  const uint8_t* data_;
  size_t size_, at_ = 0;
};

// ---- The model's own rules ----

// Blanks around a value: spaces, tabs, line ends, vertical tabs and form feeds.
inline std::string Trim(const std::string& s) {
  static const char kBlanks[] = " \t\n\v\f\r";
  size_t a = s.find_first_not_of(kBlanks), b = s.find_last_not_of(kBlanks);
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

inline bool IsDay(const std::string& given) {
  const std::string s = Trim(given);
  if (s.empty()) return true;
  if (s.size() != 8) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  const int y = std::atoi(s.substr(0, 4).c_str()), m = std::atoi(s.substr(4, 2).c_str()), d = std::atoi(s.substr(6, 2).c_str());
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1 || m < 1 || m > 12 || d < 1) return false;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= days[m - 1] + (m == 2 && leap);
}

// A text read as a number: blank is 0; nullopt for no number.
inline std::optional<double> Parse(const std::string& text) {
  const std::string s = Trim(text);
  if (s.empty()) return 0.0;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// An I or N number as its item writes it ("%.0f" of the whole number, "%.*f").
inline std::string Digits(const ws::Item& item, double v) {
  char buffer[512];
  if (item.type == 'I') std::snprintf(buffer, sizeof buffer, "%.0f", std::nearbyint(v));
  else std::snprintf(buffer, sizeof buffer, "%.*f", item.decimals, v);
  std::string text = buffer;
  if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

inline bool Holds(const ws::Item& item, double v) {
  if (!std::isfinite(v)) return false;
  switch (item.type) {
    case 'I':
    case 'N':
      return static_cast<int>(Digits(item, v).size()) <= item.width;
    case 'B': {
      const double r = std::nearbyint(v);
      return item.width == 2 ? r >= -32768 && r <= 32767 : r >= -2147483648.0 && r <= 2147483647.0;
    }
    case 'F':
      return item.width == 8 || std::fabs(v) <= FLT_MAX;
    default:
      return true;
  }
}

// The number an item keeps of a value it holds.
inline double Kept(const ws::Item& item, double v) {
  double r = v;
  if (item.type == 'I' || item.type == 'B') r = std::nearbyint(v);
  else if (item.type == 'N') r = std::strtod(Digits(item, v).c_str(), nullptr);
  else if (item.type == 'F' && item.width == 4) r = static_cast<float>(v);
  return r == 0 ? 0.0 : r;
}

// A value's bytes in its item: characters and dates left-aligned, I and N
// right-aligned, B and F their binary number.
inline std::string Encode(const ws::Item& item, const std::string& text, double number) {
  const size_t w = static_cast<size_t>(item.width);
  std::string out;
  switch (item.type) {
    case 'B': {
      if (w == 2) {
        const int16_t v = static_cast<int16_t>(number);
        out.assign(reinterpret_cast<const char*>(&v), 2);
      } else {
        const int32_t v = static_cast<int32_t>(number);
        out.assign(reinterpret_cast<const char*>(&v), 4);
      }
      return out;
    }
    case 'F':
      if (w == 4) {
        const float v = static_cast<float>(number);
        return std::string(reinterpret_cast<const char*>(&v), 4);
      }
      return std::string(reinterpret_cast<const char*>(&number), 8);
    case 'I':
    case 'N':
      // (A value the item cannot hold is never kept: its bytes are only judged.)
      out = Digits(item, number);
      return out.size() < w ? std::string(w - out.size(), ' ') + out : out.substr(0, w);
    default:
      out = (item.type == 'D' ? Trim(text) : text).substr(0, w);
      return out + std::string(w - out.size(), ' ');
  }
}

// What an item's bytes hold: a text (C, D) or a number; `holds` is false
// for bytes the item cannot hold, which show as blank or 0.
struct Decoded {
  bool holds = true;
  std::string text;
  double number = 0;
};

inline Decoded Decode(const ws::Item& item, const std::string& piece) {
  Decoded d;
  switch (item.type) {
    case 'C':
      d.text = piece.substr(0, piece.find_last_not_of(' ') + 1);
      if (piece.find_first_not_of(' ') == std::string::npos) d.text.clear();
      return d;
    case 'D':
      d.holds = IsDay(piece);
      d.text = d.holds ? Trim(piece) : std::string();
      return d;
    case 'B': {
      if (item.width == 2) {
        int16_t v;
        std::memcpy(&v, piece.data(), 2);
        d.number = v;
      } else {
        int32_t v;
        std::memcpy(&v, piece.data(), 4);
        d.number = v;
      }
      return d;
    }
    case 'F': {
      double v;
      if (item.width == 4) {
        float f;
        std::memcpy(&f, piece.data(), 4);
        v = f;
      } else {
        std::memcpy(&v, piece.data(), 8);
      }
      d.holds = std::isfinite(v);
      d.number = d.holds ? (v == 0 ? 0.0 : v) : 0.0;
      return d;
    }
    default: {
      const auto v = Parse(piece);
      d.holds = v && Holds(item, *v);
      d.number = d.holds ? Kept(item, *v) : 0.0;
      return d;
    }
  }
}

// The definitions the model draws from: every type at the edges of what it
// allows, and a few beyond them, which every place must refuse.
struct Definition {
  int width, output;
  char type;
  int decimals;
  bool sound;
};
inline const std::vector<Definition>& Definitions() {
  static const std::vector<Definition> all = {
      {1, 1, 'C', 0, true},    {4, 4, 'C', 0, true},  {8, 8, 'C', 0, true},    {320, 8, 'C', 0, true},
      {1, 1, 'I', 0, true},    {4, 5, 'I', 0, true},  {15, 15, 'I', 0, true},  {2, 5, 'B', 0, true},
      {4, 5, 'B', 0, true},    {4, 12, 'F', 3, true}, {8, 18, 'F', 2, true},   {4, 4, 'N', 2, true},
      {6, 8, 'N', 1, true},    {16, 16, 'N', 3, true}, {8, 10, 'D', 0, true},  {2, 2, 'I', 0, true},
      {321, 8, 'C', 0, false}, {16, 16, 'I', 0, false}, {4, 5, 'N', 3, false}, {3, 5, 'B', 0, false},
      {8, 0, 'C', 0, false},   {8, 8, 'D', 1, false},
  };
  return all;
}

// The values the model stores, as texts.
inline const std::vector<std::string>& Values() {
  static const std::vector<std::string> all = {
      "",          "0",        "1",        "-1",      "13",       "2023",     "20240229", "20230229", " 20240101",
      "19991231 ", "zz",       "12.5",     "0.125",   "99999",    "-32768",   "32767",    "40000",    "2147483648",
      "1e300",     "  42",     "0042",     "-0.001",  "9.99",     "abcdefgh", "20241315", "99999999", "1.5",
      "123456789012345", "0229", "  ", "x"};
  return all;
}

class Model {
 public:
  std::vector<ws::Item> items;
  std::vector<std::string> records;  // the bytes of each record

  size_t Length() const {
    size_t n = 0;
    for (const auto& item : items)
      if (!item.IsRedefined()) n += static_cast<size_t>(item.width);
    return n;
  }
  // Where each item's bytes start.
  size_t Start(size_t index) const {
    if (items[index].IsRedefined()) return static_cast<size_t>(items[index].start - 1);
    size_t n = 0;
    for (size_t i = 0; i < index; ++i)
      if (!items[i].IsRedefined()) n += static_cast<size_t>(items[i].width);
    return n;
  }
  std::string Piece(size_t row, size_t index) const { return PieceOf(records[row], Start(index), items[index]); }
  // A redefined character item never ends inside a UTF-8 character that
  // lies whole in the record: it stops before it.
  static std::string PieceOf(const std::string& bytes, size_t start, const ws::Item& item) {
    const size_t width = static_cast<size_t>(item.width);
    if (!item.IsRedefined() || item.type != 'C') return bytes.substr(start, width);
    const std::string rest = bytes.substr(start);
    if (rest.size() <= width) return rest;
    for (size_t back = 1; back <= 3 && back <= width; ++back) {
      const auto lead = static_cast<unsigned char>(rest[width - back]);
      if ((lead & 0xC0) == 0x80) continue;
      const size_t length = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      if (length <= back || width - back + length > rest.size()) break;
      for (size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(rest[width - back + k]) & 0xC0) != 0x80) return rest.substr(0, width);
      return rest.substr(0, width - back);
    }
    return rest.substr(0, width);
  }
  Decoded Value(size_t row, size_t index) const { return Decode(items[index], Piece(row, index)); }

  // The bytes of an item's empty value.
  static std::string Empty(const ws::Item& item) { return Encode(item, "", 0); }
};

namespace detail {

inline std::string Describe(const Model& m) {
  std::string out = "items:";
  for (const auto& item : m.items) out += " " + item.name + "(" + item.Definition() + " at " + std::to_string(item.start) + ")";
  out += "; records: " + std::to_string(m.records.size());
  return out;
}

// The table holds what the model holds, and reads back from either form.
inline std::optional<std::string> Compare(const ws::Table& table, const Model& m, const std::string& step) {
  auto fault = [&](const std::string& why) { return step + ": " + why + " [" + Describe(m) + "]"; };
  if (table.ItemCount() != m.items.size()) return fault("the table has " + std::to_string(table.ItemCount()) + " items");
  for (size_t i = 0; i < m.items.size(); ++i)
    if (table.Items()[i].name != m.items[i].name || table.Items()[i].start != m.items[i].start ||
        table.Items()[i].Definition() != m.items[i].Definition())
      return fault("item " + std::to_string(i) + " is " + table.Items()[i].name + " at " + std::to_string(table.Items()[i].start));
  if (table.Rows() != m.records.size()) return fault("the table has " + std::to_string(table.Rows()) + " records");
  for (size_t r = 0; r < m.records.size(); ++r)
    for (size_t i = 0; i < m.items.size(); ++i) {
      const Decoded want = m.Value(r, i);
      const ws::Item& item = m.items[i];
      // (The place is named only in a fault.)
      auto where = [&] { return "record " + std::to_string(r + 1) + " item " + item.name; };
      if (item.IsNumeric()) {
        const auto got = table.Number(r, i);
        if (!got || *got != want.number)
          return fault(where() + " holds " + table.Value(r, i) + ", its bytes " + std::to_string(want.number));
      } else {
        // Trailing blanks of a character value pad it (a stored value may keep them).
        std::string got = table.Value(r, i);
        if (item.type == 'C') got.erase(got.find_last_not_of(' ') + 1);
        if (got != want.text) return fault(where() + " holds '" + got + "', its bytes '" + want.text + "'");
      }
    }
  try {
    const ws::Table text = ws::Table::Parse(table.Format(), "t", ws::Table::NoNumber::kRefuse);
    if (text.Records() != table.Records()) return fault("the text form reads back other records");
    std::string compact;
    table.Write([&](std::string_view piece) { compact.append(piece); });
    const ws::Table back = ws::Table::Parse(compact, "t", ws::Table::NoNumber::kRefuse);
    if (back.Records() != table.Records()) return fault("the compact form reads back other records");
  } catch (const ws::WorkspaceError& e) {
    return fault(std::string("the table does not read back: ") + e.what());
  }
  return std::nullopt;
}

// What storing the text through the item does to the record: its bytes, or
// nothing when the model refuses it.
inline std::optional<std::string> Stored(const Model& m, size_t row, size_t index, const std::string& text) {
  const ws::Item& item = m.items[index];
  double number = 0;
  if (item.IsNumeric()) {
    const auto v = Parse(text);
    if (!v || !Holds(item, *v)) return std::nullopt;
    number = Kept(item, *v);
  } else if (item.type == 'D' && !IsDay(text)) {
    return std::nullopt;
  }
  std::string bytes = m.records[row];
  const size_t first = m.Start(index), width = static_cast<size_t>(item.width);
  const std::string piece = Encode(item, text, number);
  bytes.replace(first, width, piece);
  for (size_t i = 0; i < m.items.size(); ++i) {
    if (i == index) continue;
    const size_t s = m.Start(i), w = static_cast<size_t>(m.items[i].width);
    if (s >= first + width || s + w <= first) continue;
    const std::string other = Model::PieceOf(bytes, s, m.items[i]);
    const Decoded d = Decode(m.items[i], other);
    if (!d.holds) return std::nullopt;
    // Written through a redefined item, the ordinary items keep the bytes.
    if (item.IsRedefined() && !m.items[i].IsRedefined() && Encode(m.items[i], d.text, d.number) != other)
      return std::nullopt;
  }
  return bytes;
}

}  // namespace detail

inline std::optional<std::string> Run(const uint8_t* data, size_t size) {
  using detail::Compare;
  Choices choose(data, size);
  Model m;
  ws::Table table;
  int named = 0;
  auto name = [&] { return "I" + std::to_string(++named); };
  auto definition = [&](bool soundOnly) {
    const auto& all = Definitions();
    Definition d = all[choose.Pick(all.size())];
    while (soundOnly && !d.sound) d = all[choose.Pick(all.size())];
    return d;
  };
  // A table of one to four ordinary items and a few records of empty values.
  for (size_t n = 1 + choose.Pick(4); n > 0; --n) {
    const Definition d = definition(true);
    ws::Item item{name(), d.width, d.output, d.type, d.decimals, 0};
    table.AddItem(item);
    m.items.push_back(item);
  }
  for (size_t n = choose.Pick(4); n > 0; --n) {
    table.AddRecord();
    std::string bytes;
    for (const auto& item : m.items) bytes += Model::Empty(item);
    m.records.push_back(bytes);
  }
  if (auto fault = Compare(table, m, "the table made")) return fault;

  for (int step = 1; choose.More() && step <= 64; ++step) {
    const ws::Table before = table;
    const std::string label = "step " + std::to_string(step);
    bool accepted = false, expected = false;
    std::string what, refusal;
    switch (choose.Pick(6)) {
      case 0:
      case 1: {  // a value stored through any item
        if (m.records.empty() || m.items.empty()) continue;
        const size_t row = choose.Pick(m.records.size()), index = choose.Pick(m.items.size());
        const std::string text = Values()[choose.Pick(Values().size())];
        what = "store '" + text + "' into " + m.items[index].name + " of record " + std::to_string(row + 1);
        const auto bytes = detail::Stored(m, row, index, text);
        expected = bytes.has_value();
        try {
          table.SetValue(row, index, text);
          accepted = true;
        } catch (const ws::WorkspaceError& e) {
          refusal = e.what();
        }
        if (accepted && expected) m.records[row] = *bytes;
        break;
      }
      case 2: {  // an ordinary item added at any place
        const Definition d = definition(false);
        const size_t at = choose.Pick(m.items.size() + 1);
        ws::Item item{name(), d.width, d.output, d.type, d.decimals, 0};
        what = "add " + item.name + " " + item.Definition() + " at " + std::to_string(at);
        // Where items are listed after redefined ones, the bytes go where the
        // ordinary items before it end.
        size_t bytesBefore = 0;
        for (size_t i = 0; i < at; ++i)
          if (!m.items[i].IsRedefined()) bytesBefore += static_cast<size_t>(m.items[i].width);
        expected = d.sound;
        for (const auto& view : m.items)
          if (view.IsRedefined() && static_cast<size_t>(view.start - 1) < bytesBefore &&
              static_cast<size_t>(view.start - 1 + view.width) > bytesBefore)
            expected = false;
        try {
          table.AddItem(item, static_cast<int>(at));
          accepted = true;
        } catch (const ws::WorkspaceError& e) {
          refusal = e.what();
        }
        if (accepted && expected) {
          for (auto& view : m.items)
            if (view.IsRedefined() && static_cast<size_t>(view.start - 1) >= bytesBefore) view.start += d.width;
          for (auto& record : m.records) record.insert(bytesBefore, Model::Empty(item));
          m.items.insert(m.items.begin() + static_cast<long>(at), item);
        }
        break;
      }
      case 3: {  // a redefined item anywhere on the record
        const size_t length = m.Length();
        if (length == 0) continue;
        const Definition d = definition(false);
        ws::Item item{name(), d.width, d.output, d.type, d.decimals, static_cast<int>(1 + choose.Pick(length))};
        what = "redefine " + item.name + " " + item.Definition() + " at column " + std::to_string(item.start);
        expected = d.sound && static_cast<size_t>(item.start - 1 + item.width) <= length;
        for (size_t r = 0; expected && r < m.records.size(); ++r)
          expected = Decode(item, Model::PieceOf(m.records[r], static_cast<size_t>(item.start - 1), item)).holds;
        try {
          table.AddItem(item);
          accepted = true;
        } catch (const ws::WorkspaceError& e) {
          refusal = e.what();
        }
        if (accepted && expected) m.items.push_back(item);
        break;
      }
      case 4: {  // items dropped
        if (m.items.empty()) continue;
        std::vector<std::string> names;
        for (size_t n = 1 + choose.Pick(2); n > 0; --n) names.push_back(m.items[choose.Pick(m.items.size())].name);
        what = "drop";
        for (const auto& n : names) what += " " + n;
        auto isNamed = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) != names.end(); };
        expected = true;
        for (size_t i = 0; i < m.items.size(); ++i) {
          if (!isNamed(m.items[i].name) || m.items[i].IsRedefined()) continue;
          const size_t s = m.Start(i), w = static_cast<size_t>(m.items[i].width);
          for (const auto& view : m.items)
            if (view.IsRedefined() && !isNamed(view.name) && static_cast<size_t>(view.start - 1) < s + w &&
                static_cast<size_t>(view.start - 1 + view.width) > s)
              expected = false;
        }
        try {
          table.DropItems(names);
          accepted = true;
        } catch (const ws::WorkspaceError& e) {
          refusal = e.what();
        }
        if (accepted && expected) {
          // The redefined ones first, then each ordinary one with its bytes.
          for (size_t i = m.items.size(); i-- > 0;)
            if (m.items[i].IsRedefined() && isNamed(m.items[i].name)) m.items.erase(m.items.begin() + static_cast<long>(i));
          for (size_t i = m.items.size(); i-- > 0;) {
            if (!isNamed(m.items[i].name)) continue;
            const size_t s = m.Start(i), w = static_cast<size_t>(m.items[i].width);
            for (auto& record : m.records) record.erase(s, w);
            for (auto& view : m.items)
              if (view.IsRedefined() && static_cast<size_t>(view.start - 1) >= s) view.start -= static_cast<int>(w);
            m.items.erase(m.items.begin() + static_cast<long>(i));
          }
        }
        break;
      }
      default: {  // a record added with a value per ordinary item, or records purged
        if (choose.Pick(2) == 0 && !m.records.empty()) {
          std::vector<uint32_t> gone;
          for (size_t r = 0; r < m.records.size(); ++r)
            if (choose.Pick(3) == 0) gone.push_back(static_cast<uint32_t>(r));
          what = "purge " + std::to_string(gone.size()) + " records";
          table.EraseRows(gone);
          for (size_t k = gone.size(); k-- > 0;) m.records.erase(m.records.begin() + gone[k]);
          accepted = expected = true;
          break;
        }
        std::vector<std::string> values;
        std::string bytes;
        expected = true;
        for (const auto& item : m.items) {
          if (item.IsRedefined()) {
            values.push_back(item.IsNumeric() ? "0" : "");
            continue;
          }
          // A value the item holds as it is stored, or one beyond it.
          std::string text = Values()[choose.Pick(Values().size())];
          double number = 0;
          if (item.IsNumeric()) {
            const auto v = Parse(text);
            if (!v) text = "0";
            number = v ? *v : 0;
            // A value beyond the item is refused: its bytes are never
            // looked at, and 0 stands for it so none is cast out of range.
            if (!Holds(item, number)) {
              expected = false;
              number = 0;
            }
            number = Kept(item, number);
          } else if (item.type == 'D' && !IsDay(text)) {
            expected = false;
          } else if (item.type == 'C' && text.size() > static_cast<size_t>(item.width)) {
            text = text.substr(0, static_cast<size_t>(item.width));
          }
          values.push_back(text);
          bytes += Encode(item, text, number);
        }
        what = "add a record";
        for (size_t i = 0; expected && i < m.items.size(); ++i)
          if (m.items[i].IsRedefined())
            expected = Decode(m.items[i], Model::PieceOf(bytes, static_cast<size_t>(m.items[i].start - 1), m.items[i])).holds;
        try {
          table.AddRecord(values);
          accepted = true;
        } catch (const ws::WorkspaceError& e) {
          refusal = e.what();
        }
        if (accepted && expected) m.records.push_back(bytes);
      }
    }
    if (accepted != expected)
      return label + ": " + what + (accepted ? " was taken, the model refuses it" : " was refused (" + refusal + "), the model takes it") +
             " [" + detail::Describe(m) + "]";
    if (!accepted && (table.Records() != before.Records() || table.Items().size() != before.Items().size()))
      return label + ": " + what + " was refused and changed the table";
    if (auto fault = Compare(table, m, label + " (" + what + ")")) return fault;
  }
  return std::nullopt;
}

}  // namespace varnell::testing::model
