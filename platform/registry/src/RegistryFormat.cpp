#include "RegistryFormat.h"

#include <cctype>
#include <cstdio>

#include "platform/rt/TextScan.h"
#include "platform/rt/Utf8.h"

namespace platform::registry {
namespace {

constexpr std::string_view kHeader = "VARNELL REGISTRY 1";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a parse position forward through one line, reporting errors with the
// file and line.
class LineReader {
 public:
  LineReader(std::string_view text, const std::filesystem::path& file, int line)
      : rest_(text), file_(file), line_(line) {}

  [[noreturn]] void Fail(const std::string& message) const { throw RegistryError(file_, line_, message); }

  std::string_view rest() const { return rest_; }
  void SkipBlanks() { rest_ = rt::TrimmedView(rest_, rt::TrimChars::kSpacesAndTabs, rt::TrimEnds::kLeading); }
  bool Consume(std::string_view token) {
    if (rest_.substr(0, token.size()) != token) return false;
    rest_.remove_prefix(token.size());
    return true;
  }

  // The runs between escapes are appended whole.
  std::string QuotedString() {
    if (!Consume("\"")) Fail("expected a quoted string");
    std::string out;
    while (!rest_.empty()) {
      const char* const begin = rest_.data();
      const char* const end = begin + rest_.size();
      const char* stop = begin;
      while (stop != end && *stop != '"' && *stop != '\\') ++stop;
      out.append(begin, static_cast<size_t>(stop - begin));
      rest_.remove_prefix(static_cast<size_t>(stop - begin));
      if (rest_.empty()) break;
      char c = rest_.front();
      rest_.remove_prefix(1);
      if (c == '"') return out;
      if (rest_.empty()) break;
      char e = rest_.front();
      rest_.remove_prefix(1);
      switch (e) {
        case '\\': out.push_back('\\'); break;
        case '"': out.push_back('"'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'x': {
          int hi = rest_.size() >= 2 ? HexDigit(rest_[0]) : -1;
          int lo = rest_.size() >= 2 ? HexDigit(rest_[1]) : -1;
          if (hi < 0 || lo < 0) Fail("\\x needs two hexadecimal digits");
          out.push_back(static_cast<char>(hi * 16 + lo));
          rest_.remove_prefix(2);
          break;
        }
        default: Fail(std::string("unknown escape \\") + e);
      }
    }
    Fail("unterminated string");
  }

  uint32_t Dword() {
    uint64_t value = 0;
    int base = Consume("0x") || Consume("0X") ? 16 : 10;
    size_t digits = 0;
    while (!rest_.empty()) {
      int d = HexDigit(rest_.front());
      if (d < 0 || d >= base) break;
      value = value * base + d;
      if (value > 0xFFFFFFFFull) Fail("dword value out of range");
      rest_.remove_prefix(1);
      ++digits;
    }
    if (digits == 0) Fail("expected a number after dword:");
    return static_cast<uint32_t>(value);
  }

 private:
  std::string_view rest_;
  const std::filesystem::path& file_;
  int line_;
};

// Appends `text` quoted and escaped; the runs between characters that need
// an escape are appended whole.
void AppendQuoted(std::string_view text, std::string& out) {
  out += '"';
  const char* const chars = text.data();
  const size_t size = text.size();
  size_t plain = 0;  // the start of the run not yet appended
  for (size_t i = 0; i < size; ++i) {
    const char c = chars[i];
    const bool control = static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    if (c != '\\' && c != '"' && !control) continue;
    out.append(chars + plain, i - plain);
    plain = i + 1;
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: {
        char buffer[5];
        std::snprintf(buffer, sizeof buffer, "\\x%02x", static_cast<unsigned char>(c));
        out += buffer;
      }
    }
  }
  out.append(chars + plain, size - plain);
  out += '"';
}

// Hands `take` each name of a key path, in turn: the parts between its
// separators, empty ones passed over (the first is the hive's).
template <class Take>
void EachKeyName(std::string_view text, Take&& take) {
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\\') {
      if (i > start) take(text.substr(start, i - start));
      start = i + 1;
    }
  }
}

void CheckKeyName(std::string_view name, std::string_view whole) {
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      throw KeyPathError("key name with a control character: " + Quote(whole));
}

// Writes a hive's keys, each once, in the order of their paths: a key's
// line when it holds values or nothing at all (an empty key is kept); a key
// that holds only keys is made again by the lines below it, so a chain of
// keys is one line, not a line for every key on the way with its whole path.
// Without recursion: the keys on the way down are a list of their own.
void FormatHive(const Key& hive, std::string& out) {
  struct Step {
    const Key* key;
    std::map<std::string, std::unique_ptr<Key>>::const_iterator next;
    size_t pathLength;  // of `path` with this key's name
  };
  std::string path = hive.name;
  std::vector<Step> down{{&hive, hive.children.begin(), path.size()}};
  auto write = [&](const Key& key) {
    out += "\n[";
    out += path;
    out += "]\n";
    for (const auto& [name, value] : key.values) {
      if (name.empty())
        out += '@';
      else
        AppendQuoted(name, out);
      out += '=';
      if (const auto* text = std::get_if<std::string>(&value)) {
        AppendQuoted(*text, out);
      } else {
        out += "dword:";
        out += std::to_string(std::get<uint32_t>(value));
      }
      out += '\n';
    }
  };
  if (!hive.values.empty()) write(hive);
  while (!down.empty()) {
    Step& step = down.back();
    if (step.next == step.key->children.end()) {
      down.pop_back();
      continue;
    }
    const Key& child = *(step.next++)->second;
    path.resize(step.pathLength);
    path += '\\';
    path += child.name;
    if (!child.values.empty() || child.children.empty()) write(child);
    down.push_back({&child, child.children.begin(), path.size()});
  }
}

}  // namespace

std::string Quote(std::string_view text) {
  std::string out;
  AppendQuoted(text, out);
  return out;
}

KeyPath ParseKeyPath(std::string_view text) {
  // The names are counted first, so that those below the hive are made
  // once, in a list of their number.
  size_t count = 0;
  std::string_view first;
  EachKeyName(text, [&](std::string_view name) {
    if (count++ == 0) first = name;
  });
  if (count == 0) throw KeyPathError("not a registry key: " + Quote(text));
  // The hives' names folded once: every key path of every call is parsed.
  static const auto kFoldedHives = [] {
    std::array<std::pair<std::string, std::string>, kHiveNames.size()> folded;
    for (size_t i = 0; i < kHiveNames.size(); ++i) folded[i] = {Fold(kHiveNames[i]), Fold(kHiveShortNames[i])};
    return folded;
  }();
  KeyPath path;
  std::string hive = Fold(first);
  bool found = false;
  for (size_t i = 0; i < kHiveNames.size(); ++i) {
    if (hive == kFoldedHives[i].first || hive == kFoldedHives[i].second) {
      path.hive = i;
      found = true;
    }
  }
  if (!found)
    throw KeyPathError("not a registry key (it must start with HKEY_CLASSES_ROOT, HKEY_CURRENT_USER "
                        "or HKEY_LOCAL_MACHINE): " + Quote(text));
  if (count - 1 > kMaxKeyDepth)
    throw KeyPathError("a key " + std::to_string(count - 1) + " keys deep below its hive, deeper than the " +
                        std::to_string(kMaxKeyDepth) + " a registry holds");
  path.names.reserve(count - 1);
  bool hivePassed = false;
  EachKeyName(text, [&](std::string_view name) {
    if (!hivePassed) {
      hivePassed = true;
      return;
    }
    CheckKeyName(name, text);
    path.names.emplace_back(name);
  });
  return path;
}

namespace {

// The fold of an ASCII character (only A to Z fold there).
char AsciiFold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Fold(a) == Fold(b), without making either when both are ASCII.
bool SameFolded(std::string_view a, std::string_view b) {
  if (!IsAscii(a) || !IsAscii(b)) return Fold(a) == Fold(b);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiFold(a[i]) != AsciiFold(b[i])) return false;
  return true;
}

}  // namespace

bool FoldInto(std::string_view name, std::string& folded) {
  if (!IsAscii(name)) return false;
  folded.assign(name.data(), name.size());
  for (char& c : folded) c = AsciiFold(c);
  return true;
}

Key& Key::Child(std::string_view childName, std::string& folded) {
  if (!FoldInto(childName, folded)) folded = Fold(childName);
  auto it = children.find(folded);
  if (it == children.end()) {
    auto made = std::make_unique<Key>();
    made->name = childName;
    it = children.emplace(folded, std::move(made)).first;
  }
  return *it->second;
}

size_t Key::Position(std::string_view valueName) const {
  if (!positions.empty()) {
    auto it = positions.find(Fold(valueName));
    return it == positions.end() ? values.size() : it->second;
  }
  for (size_t i = 0; i < values.size(); ++i)
    if (SameFolded(values[i].first, valueName)) return i;
  return values.size();
}

const Value* Key::Get(std::string_view valueName) const {
  const size_t at = Position(valueName);
  return at == values.size() ? nullptr : &values[at].second;
}

bool Key::Set(std::string_view valueName, Value value) {
  const size_t at = Position(valueName);
  if (at < values.size()) {
    Value& existing = values[at].second;
    if (existing == value) return false;
    existing = std::move(value);
    return true;
  }
  values.emplace_back(std::string(valueName), std::move(value));
  if (!positions.empty()) {
    positions.emplace(Fold(valueName), at);
  } else if (values.size() >= kIndexed) {
    for (size_t i = 0; i < values.size(); ++i) positions.emplace(Fold(values[i].first), i);
  }
  return true;
}

bool Key::Erase(std::string_view valueName) {
  const size_t at = Position(valueName);
  if (at == values.size()) return false;
  values.erase(values.begin() + static_cast<std::ptrdiff_t>(at));
  if (!positions.empty()) {
    positions.erase(Fold(valueName));
    for (auto& [folded, index] : positions)
      if (index > at) --index;
  }
  return true;
}

Tree::Tree() {
  for (size_t i = 0; i < hives.size(); ++i) hives[i].name = kHiveNames[i];
}

const Key* Tree::Find(const KeyPath& path) const {
  const Key* key = &hives[path.hive];
  for (const auto& name : path.names) {
    auto it = key->children.find(Fold(name));
    if (it == key->children.end()) return nullptr;
    key = it->second.get();
  }
  return key;
}

Key* Tree::Find(const KeyPath& path) { return const_cast<Key*>(std::as_const(*this).Find(path)); }

Key& Tree::Create(const KeyPath& path) {
  Key* key = &hives[path.hive];
  std::string folded;  // each name's, in one buffer
  for (const auto& name : path.names) key = &key->Child(name, folded);
  return *key;
}

bool Tree::Remove(const KeyPath& path) {
  if (path.names.empty()) return false;
  KeyPath parentPath{path.hive, {path.names.begin(), path.names.end() - 1}};
  Key* parent = Find(parentPath);
  return parent && parent->children.erase(Fold(path.names.back())) > 0;
}

namespace {

// The key of a key line's path: the keys of the line before are kept with
// their names as written there, and those the line shares with it (the file
// lists keys in the order of their paths, so most of a path) are taken as
// they are, not looked up again. A path of a hive the line before did not
// start with, or one deeper than a registry holds, goes through ParseKeyPath
// (its errors); the names it does not share are checked as ParseKeyPath
// checks them, and their keys made as Tree::Create makes them.
class KeyTrail {
 public:
  Key& Find(Tree& tree, std::string_view text) {
    parts_.clear();
    EachKeyName(text, [&](std::string_view name) { parts_.push_back(name); });
    size_t shared = 0;
    if (!parts_.empty() && parts_.size() - 1 <= kMaxKeyDepth && !steps_.empty() && parts_[0] == steps_[0].name) {
      shared = 1;
      while (shared < parts_.size() && shared < steps_.size() && parts_[shared] == steps_[shared].name) ++shared;
    } else {
      const KeyPath path = ParseKeyPath(text);
      steps_.assign(1, {parts_[0], &tree.hives[path.hive]});
      shared = 1;
    }
    steps_.resize(shared);
    for (size_t i = shared; i < parts_.size(); ++i) {
      CheckKeyName(parts_[i], text);
      steps_.push_back({parts_[i], &steps_.back().key->Child(parts_[i], folded_)});
    }
    return *steps_.back().key;
  }

 private:
  struct Step {
    std::string_view name;  // as written in the file's text
    Key* key;
  };
  std::vector<std::string_view> parts_;
  std::vector<Step> steps_;
  std::string folded_;  // each new name's fold, in one buffer
};

}  // namespace

Tree ParseRegistry(std::string_view text, const std::filesystem::path& file) {
  Tree tree;
  KeyTrail trail;
  Key* current = nullptr;
  int lineNumber = 0;
  bool headerSeen = false;
  // A byte-order mark that an editor put before the first line is passed
  // over, as every text reader of ours does.
  size_t pos = text.substr(0, rt::kByteOrderMark.size()) == rt::kByteOrderMark ? rt::kByteOrderMark.size() : 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line =
        rt::TrimmedView(text.substr(pos, end - pos), rt::TrimChars::kSpacesTabsAndLineEnds, rt::TrimEnds::kTrailing);
    pos = end + 1;
    ++lineNumber;
    if (!headerSeen) {
      if (line != kHeader)
        throw RegistryError(file, lineNumber, "not a registry file (the first line must be \"" +
                                                  std::string(kHeader) + "\")");
      headerSeen = true;
      continue;
    }
    std::string_view body = rt::TrimmedView(line, rt::TrimChars::kSpacesAndTabs, rt::TrimEnds::kLeading);
    if (body.empty() || body.front() == '#' || body.front() == ';') continue;
    if (body.front() == '[') {
      if (body.back() != ']') throw RegistryError(file, lineNumber, "a key line must end with \"]\"");
      try {
        current = &trail.Find(tree, body.substr(1, body.size() - 2));
      } catch (const RegistryError& e) {
        throw RegistryError(file, lineNumber, e.what());
      }
      continue;
    }
    LineReader reader(body, file, lineNumber);
    if (!current) reader.Fail("a value before the first [key] line");
    std::string name;
    if (!reader.Consume("@")) name = reader.QuotedString();
    reader.SkipBlanks();
    if (!reader.Consume("=")) reader.Fail("expected \"=\" after the value name");
    reader.SkipBlanks();
    Value value;
    if (reader.Consume("dword:"))
      value = reader.Dword();
    else if (!reader.rest().empty() && reader.rest().front() == '"')
      value = reader.QuotedString();
    else
      reader.Fail("expected a quoted string or dword:NUMBER");
    if (!reader.rest().empty()) reader.Fail("unexpected text after the value");
    current->Set(name, std::move(value));
  }
  return tree;
}

std::string FormatRegistry(const Tree& tree) {
  std::string out(kHeader);
  out += "\n# Keys in [brackets]; values \"name\"=\"text\" or \"name\"=dword:NUMBER; @ is the default value.\n";
  for (const auto& hive : tree.hives) FormatHive(hive, out);
  return out;
}

}  // namespace platform::registry
