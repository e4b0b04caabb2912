#include "vmacnames/VmacNames.h"

#include <algorithm>

#include "platform/rt/CaseFold.h"
#include "platform/rt/Shown.h"
#include "platform/rt/Text.h"
#include "platform/rt/Utf8.h"

namespace vmacnames {
namespace {

// What is wrong with a text, said so that it follows the quoted text:
// "holds a blank, which a coverage name cannot hold".
using Problem = std::optional<std::string>;

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

bool NameChar(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_'; }
bool TableChar(char c) { return NameChar(c) || c == '.'; }
bool TableItemChar(char c) { return NameChar(c) || c == '#' || c == '-'; }
bool FolderChar(char c) { return NameChar(c) || c == '-' || c == '.'; }
// A plain ASCII character a bare value may hold; bytes from 0x80 on are
// judged as UTF-8 by the caller.
bool ValueChar(char c) {
  auto u = static_cast<unsigned char>(c);
  if (u <= 0x20 || u == 0x7f) return false;
  switch (c) {
    case ';': case '[': case ']': case '%': case '&': case '\'': case '"': case '`':
      return false;
    default:
      return true;
  }
}

// A plain ASCII character a literal ('Alder Creek', "O'Brien Cr") may hold:
// blanks and one kind of quote are part of it (CheckLiteralValue refuses
// both kinds in one value); "`" is no quote the literal can take, ";" and a
// line break would end the statement, and "%" would have a variable put in
// its place.
bool LiteralValueChar(char c) {
  auto u = static_cast<unsigned char>(c);
  if (c == ' ') return true;
  if (u < 0x20 || u == 0x7f) return false;
  switch (c) {
    case ';': case '%': case '`':
      return false;
    default:
      return true;
  }
}

std::string Describe(char c) {
  auto u = static_cast<unsigned char>(c);
  if (c == ' ') return "a blank";
  if (c == '\t') return "a tab";
  if (u < 0x20 || u == 0x7f) return "a control character";
  if (u >= 0x80) return "a character other than the plain letters A to Z";
  if (c == '"') return "the character '\"'";
  return std::string("\"") + c + "\"";
}

// The character that starts at text[at], described as Describe does; a
// character beyond ASCII is shown whole ("ö"), `length` its bytes. `wide`:
// the text is a name that may hold letters beyond A to Z (an item's, a
// file's), so a character beyond ASCII is refused for being no letter, and a
// byte that starts no character for being no UTF-8.
std::string DescribeAt(std::string_view text, std::size_t at, std::size_t& length, bool wide = false) {
  length = static_cast<unsigned char>(text[at]) >= 0x80 ? platform::rt::Utf8Sequence(text, at) : 1;
  if (length <= 1) {
    length = 1;
    if (wide && static_cast<unsigned char>(text[at]) >= 0x80) return "a byte that is no UTF-8 character";
    return Describe(text[at]);
  }
  const std::string shown = "\"" + std::string(text.substr(at, length)) + "\"";
  return shown + (wide ? ", a character that is no letter" : ", a character other than the plain letters A to Z");
}

std::string Kinded(std::string_view kind) { return std::string(kind); }

// The kind with its article: "a coverage name", "an item name".
std::string AKind(std::string_view kind) {
  const bool vowel = !kind.empty() && std::string_view("aeiouAEIOU").find(kind.front()) != std::string_view::npos;
  return (vowel ? "an " : "a ") + Kinded(kind);
}

Problem TooLong(std::size_t max, std::string_view kind) {
  return "is longer than " + std::to_string(max) + " characters, the most " + AKind(kind) + " can have";
}

// The letter beyond ASCII that starts at text[at], its bytes in `length`;
// nothing for any other character or a byte that starts none.
bool WideLetterAt(std::string_view text, std::size_t at, std::size_t& length) {
  char32_t code = 0;
  const std::size_t n = platform::rt::Utf8Sequence(text, at, &code);
  if (n < 2 || !IsItemNameLetter(code)) return false;
  length = n;
  return true;
}

// A name: a letter first, then characters that `allowed` accepts; with
// `wide` (item names), the letters beyond ASCII count as letters and "_"
// may come first.
Problem SimpleName(std::string_view name, std::string_view kind, std::size_t maxLength, bool (*allowed)(char),
                   bool wide = false) {
  for (std::size_t i = 0, length = 1; i < name.size(); i += length) {
    length = 1;
    if (wide && WideLetterAt(name, i, length)) continue;
    if (!allowed(name[i]))
      return "holds " + DescribeAt(name, i, length, wide) + ", which " + AKind(kind) + " cannot hold";
  }
  // An item name may also begin with "_", as the names the forms clean do
  // ("2nd avg" becomes "_ND_AVG").
  std::size_t first = 1;
  if (wide && name.front() != '_' && !IsAsciiLetter(name.front()) && !WideLetterAt(name, 0, first))
    return "does not begin with a letter or \"_\", as " + AKind(kind) + " must";
  if (!wide && !IsAsciiLetter(name.front())) return "does not begin with a letter, as " + AKind(kind) + " must";
  if ((wide ? ItemNameLength(name) : name.size()) > maxLength) return TooLong(maxLength, kind);
  return std::nullopt;
}

Problem GridName(std::string_view name) { return SimpleName(name, "grid name", kMaxGridName, NameChar); }
Problem TableItemName(std::string_view name) { return SimpleName(name, "item name", kMaxItemName, TableItemChar, true); }
Problem InfoTableName(std::string_view name);

// A coverage name: its own characters, then every name made from it, which
// is what limits its length ("ROADS-ID" is an item name).
Problem CoverName(std::string_view name) {
  if (Problem own = SimpleName(name, "coverage name", std::string_view::npos, NameChar)) return own;
  for (const DerivedName& derived : CoverDerivedNames(name)) {
    const bool item = derived.kind == NameKind::Item;
    Problem problem = item ? TableItemName(derived.name) : InfoTableName(derived.name);
    if (!problem) continue;
    // "is longer than 16 ..." of the derived name, said of what it would be.
    std::string what = problem->starts_with("is ") ? "would be " + problem->substr(3) : *problem;
    return *TooLong(kMaxCoverName, "coverage name") + ": its " + (item ? "item " : "table ") + derived.name + " " + what;
  }
  return std::nullopt;
}

// An INFO table name ("roads.pat"): no two dots in a row, none at the end.
Problem InfoTableName(std::string_view name) {
  Problem problem = SimpleName(name, "table name", kMaxInfoTableName, TableChar);
  if (!problem && name.back() == '.') problem = "ends in \".\"";
  if (!problem && name.find("..") != std::string_view::npos) problem = "holds two dots in a row";
  return problem;
}

// A file's own name: a file name, which may hold letters beyond ASCII.
Problem FilePart(std::string_view name) {
  for (std::size_t i = 0, length = 1; i < name.size(); i += length) {
    length = 1;
    if (WideLetterAt(name, i, length)) continue;
    if (!FolderChar(name[i])) return "holds " + DescribeAt(name, i, length, true) + ", which a file name cannot hold";
  }
  if (name == "." || name == ".." || name.back() == '.') return "does not end in a file name";
  return std::nullopt;
}

bool HasDrive(std::string_view path) { return path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':'; }

// The folder names of a path after its root; a leading "\" (the root of the
// drive) and a trailing "\" are accepted, an empty name between two "\" is not.
Problem Folders(std::string_view path) {
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part.empty() && start != 0) return "has an empty folder name (two \"\\\" in a row)";
    for (std::size_t i = 0, length = 1; i < part.size(); i += length) {
      const char c = part[i];
      length = 1;
      if (c == '/') return "holds \"/\"; folders are separated by \"\\\"";
      if (c == ':') return "holds \":\" other than after the drive letter";
      if (!FolderChar(c)) return "holds " + DescribeAt(part, i, length) + ", which a path cannot hold";
    }
    if (part == "." || part == "..") return "holds \"" + std::string(part) + "\" as a folder name";
    start = end + 1;
  }
  return std::nullopt;
}

// The server or the share of a network path: a folder name, not empty.
Problem ShareName(std::string_view name, std::string_view kind) {
  if (name.empty()) return "has an empty " + Kinded(kind) + " (\"\\\" where a name belongs)";
  for (std::size_t i = 0, length = 1; i < name.size(); i += length) {
    length = 1;
    if (!FolderChar(name[i])) return "holds " + DescribeAt(name, i, length) + ", which " + AKind(kind) + " cannot hold";
  }
  if (name == "." || name == "..") return "holds \"" + std::string(name) + "\" as " + AKind(kind);
  return std::nullopt;
}

// A path split at its root: "C:" of a drive path, "\\server\share" of a
// network path. `rest` is what follows the root (the whole path without one).
struct Rooted {
  std::string_view rest;
  Problem problem;
};

Rooted SplitRoot(std::string_view path) {
  if (HasDrive(path)) return {path.substr(2), std::nullopt};
  if (!path.starts_with("\\\\")) return {path, std::nullopt};
  const std::size_t serverEnd = path.find('\\', 2);
  std::string_view server = path.substr(2, serverEnd == std::string_view::npos ? std::string_view::npos : serverEnd - 2);
  if (auto why = ShareName(server, "server name")) return {{}, why};
  if (serverEnd == std::string_view::npos) return {{}, "names a server but no share"};
  const std::size_t shareEnd = path.find('\\', serverEnd + 1);
  std::string_view share = path.substr(
      serverEnd + 1, shareEnd == std::string_view::npos ? std::string_view::npos : shareEnd - serverEnd - 1);
  if (auto why = ShareName(share, "share name")) return {{}, why};
  return {shareEnd == std::string_view::npos ? std::string_view() : path.substr(shareEnd), std::nullopt};
}

// A Linux path ("/home/me/roads"): the interpreter takes drive and network
// paths only.
Problem LinuxPath(std::string_view path) {
  if (path.empty() || path.front() != '/') return std::nullopt;
  return "is a Linux path; give a drive path (\"C:\\data\\ws\") or a network path (\"\\\\server\\share\\ws\")";
}

Problem FolderPath(std::string_view path) {
  if (auto why = LinuxPath(path)) return why;
  Rooted root = SplitRoot(path);
  if (root.problem) return root.problem;
  return Folders(root.rest);
}

// A path whose last part is a name checked by `last`.
Problem PathWithName(std::string_view path, std::string_view kind, Problem (*last)(std::string_view)) {
  if (path.size() > kMaxPathLength) return TooLong(kMaxPathLength, "path");
  if (auto why = LinuxPath(path)) return why;
  Rooted root = SplitRoot(path);
  if (root.problem) return root.problem;
  std::size_t cut = root.rest.rfind('\\');
  std::string_view folder;
  std::string_view name = root.rest;
  if (cut != std::string_view::npos) {
    folder = root.rest.substr(0, cut + 1);
    name = root.rest.substr(cut + 1);
  }
  if (auto why = Folders(folder)) return why;
  if (name.empty()) return "names a folder but no " + Kinded(kind);
  Problem problem = last(name);
  // Said of the name, not of the whole path: a path "C:\data\x" is not
  // what is longer than 13 characters.
  if (problem && name.size() != path.size())
    return "has the " + Kinded(kind) + " \"" + std::string(name) + "\": it " + *problem;
  return problem;
}

Reason Check(std::string_view field, std::string_view text, std::string_view kind, const Problem& problem) {
  if (text.empty()) {
    return std::string(field) + ": " + AKind(kind) + " is needed.";
  }
  if (!problem) return std::nullopt;
  return std::string(field) + ": \"" + std::string(text) + "\" " + *problem + ".";
}

}  // namespace

bool IsItemNameLetter(char32_t c) {
  if (c < 0x80) return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
  if (c >= 0xc0 && c <= 0xff) return c != 0xd7 && c != 0xf7;                         // À..ÿ
  if (c >= 0x100 && c <= 0x17f) return true;                                          // Ā..ſ
  if (c == 0x386 || (c >= 0x388 && c <= 0x38a) || c == 0x38c) return true;            // Ά, Έ..Ί, Ό
  if (c >= 0x38e && c <= 0x3ce) return c != 0x3a2 && c != 0x390 && c != 0x3b0;       // Ύ..ώ
  return c >= 0x400 && c <= 0x45f;                                                    // Ѐ..џ
}

std::vector<DerivedName> CoverDerivedNames(std::string_view cover) {
  std::vector<DerivedName> names;
  const std::string upper = ItemNameUpper(cover);
  for (std::string_view suffix : kCoverItemSuffixes) names.push_back({NameKind::Item, upper + std::string(suffix)});
  for (std::string_view suffix : kCoverTableSuffixes)
    names.push_back({NameKind::InfoTable, std::string(cover) + std::string(suffix)});
  return names;
}

std::size_t ItemNameLength(std::string_view name) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < name.size(); ++count) {
    const std::size_t length = platform::rt::Utf8Sequence(name, at);
    at += length == 0 ? 1 : length;
  }
  return count;
}

// Each character in the runtime's upper case, where that is a letter of
// item names: "ß" keeps its form, as its capital "ẞ" is none.
std::string ItemNameUpper(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t length = std::max<std::size_t>(platform::rt::Utf8Sequence(name, at), 1);
    const std::string_view character = name.substr(at, length);
    const std::string upper = platform::rt::UpperCase(character);
    char32_t code = 0;
    const bool kept = platform::rt::Utf8Sequence(upper, 0, &code) == 0 || IsItemNameLetter(code);  // ASCII: kept
    out += kept ? std::string_view(upper) : character;
    at += length;
  }
  return out;
}

std::string ItemNameKey(std::string_view name) { return platform::rt::FoldCase(name); }

bool SameItemName(std::string_view a, std::string_view b) {
  const auto ascii = [](std::string_view t) {
    for (char c : t)
      if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
  };
  if (ascii(a) && ascii(b)) return platform::rt::SameText(a, b);
  return ItemNameKey(a) == ItemNameKey(b);
}

Reason CheckCoverName(std::string_view field, std::string_view name) {
  return Check(field, name, "coverage name", name.empty() ? std::nullopt : CoverName(name));
}

Reason CheckGridName(std::string_view field, std::string_view name) {
  return Check(field, name, "grid name", name.empty() ? std::nullopt : GridName(name));
}

Reason CheckInfoTableName(std::string_view field, std::string_view name) {
  return Check(field, name, "table name", name.empty() ? std::nullopt : InfoTableName(name));
}

Reason CheckItemName(std::string_view field, std::string_view name) {
  return Check(field, name, "item name",
               name.empty() ? std::nullopt : SimpleName(name, "item name", kMaxItemName, NameChar, true));
}

Reason CheckTableItemName(std::string_view field, std::string_view name) {
  return Check(field, name, "item name", name.empty() ? std::nullopt : TableItemName(name));
}

Reason CheckRelateItemName(std::string_view field, std::string_view name) {
  const std::size_t cut = name.find("//");
  if (cut == std::string_view::npos) return CheckTableItemName(field, name);
  if (auto why = CheckItemName(field, name.substr(0, cut))) return why;
  return CheckTableItemName(field, name.substr(cut + 2));
}

Reason NewNameProblem(NameKind kind, std::string_view name) {
  struct Rule {
    const char* what;
    Problem (*problem)(std::string_view);
  };
  static constexpr Rule kRules[] = {
      {"coverage name", CoverName},
      {"grid name", GridName},
      {"table name", InfoTableName},
      {"workspace name", [](std::string_view n) { return ShareName(n, "workspace name"); }},
      {"item name", TableItemName},
      {"relate name", [](std::string_view n) { return SimpleName(n, "relate name", kMaxItemName, NameChar, true); }},
  };
  const Rule& rule = kRules[static_cast<int>(kind)];
  Problem problem = name.empty() ? Problem("is empty") : rule.problem(name);
  if (!problem) return std::nullopt;
  // In quotes the name does not hold, so that its own quotes stand out ("'c d'").
  const char quote = name.find('\'') == std::string_view::npos ? '\'' : '"';
  return "Invalid " + std::string(rule.what) + " " + quote + platform::rt::ShownToken(name) + quote + ": it " + *problem;
}

std::vector<std::string> FeatureTableItems(std::string_view table) {
  // The table's own name: after its folder ("C:\\ws\\roads.aat").
  const std::size_t cut = table.find_last_of("\\/");
  if (cut != std::string_view::npos) table = table.substr(cut + 1);
  const std::size_t dot = table.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  const std::string ext = platform::rt::LCase(table.substr(dot + 1));
  const std::string cover = ItemNameUpper(table.substr(0, dot));
  std::vector<std::string> items;
  if (ext == "aat") items = {"FNODE#", "TNODE#", "LPOLY#", "RPOLY#", "LENGTH"};
  else if (ext == "pat") items = {"AREA", "PERIMETER"};
  else if (ext == "nat") items = {"ARC#"};
  else return {};
  items.push_back(cover + "#");
  items.push_back(cover + "-ID");
  return items;
}

bool IsFeatureTableItem(std::string_view table, std::string_view item) {
  for (const std::string& own : FeatureTableItems(table))
    if (SameItemName(own, item)) return true;
  return false;
}

Reason DropItemProblem(std::string_view table, std::string_view item) {
  if (!IsFeatureTableItem(table, item)) return std::nullopt;
  return "Item " + platform::rt::ShownToken(item) + " is a standard item of the feature table " +
         platform::rt::ShownToken(table) + ", which the commands that read it need: it cannot be dropped";
}

Reason CheckFolderPath(std::string_view field, std::string_view path) {
  Problem problem;
  if (path.size() > kMaxPathLength) {
    problem = TooLong(kMaxPathLength, "path");
  } else if (!path.empty()) {
    problem = FolderPath(path);
  }
  return Check(field, path, "folder", problem);
}

Reason CheckCoverPath(std::string_view field, std::string_view path) {
  return Check(field, path, "coverage name",
               path.empty() ? std::nullopt : PathWithName(path, "coverage name", CoverName));
}

Reason CheckFileName(std::string_view field, std::string_view path) {
  return Check(field, path, "file name", path.empty() ? std::nullopt : PathWithName(path, "file name", FilePart));
}

namespace {

// A value: ASCII characters that `allowed` accepts and valid UTF-8 characters
// beyond ASCII (accented letters); any other byte is refused.
Problem ValueText(std::string_view value, bool (*allowed)(char)) {
  for (std::size_t i = 0; i < value.size();) {
    const char c = value[i];
    if (static_cast<unsigned char>(c) >= 0x80) {
      const std::size_t length = platform::rt::Utf8Sequence(value, i);
      if (length == 0) return std::string("holds a byte that is no UTF-8 character, which a value cannot hold");
      i += length;
      continue;
    }
    if (!allowed(c)) {
      if (c == '\r' || c == '\n') return std::string("holds a line break, which a value cannot hold");
      return "holds " + Describe(c) + ", which a value cannot hold";
    }
    ++i;
  }
  if (value.size() > kMaxValueLength) return TooLong(kMaxValueLength, "value");
  return std::nullopt;
}

}  // namespace

Reason CheckValue(std::string_view field, std::string_view value) {
  return Check(field, value, "value", ValueText(value, ValueChar));
}

Reason CheckLiteralValue(std::string_view field, std::string_view value) {
  Problem problem = ValueText(value, LiteralValueChar);
  if (!problem && value.find('\'') != std::string_view::npos && value.find('"') != std::string_view::npos)
    problem = "holds both quotes (' and \"), which no literal can hold";
  if (!problem && !value.empty() && value.find_first_not_of(' ') == std::string_view::npos) {
    problem = "holds only blanks";
  }
  return Check(field, value, "value", problem);
}

Literal QuotedLiteral(std::string_view field, std::string_view value) {
  if (Reason why = CheckLiteralValue(field, value)) return {std::string(), std::move(why)};
  const char quote = value.find('\'') == std::string_view::npos ? '\'' : '"';
  return {quote + std::string(value) + quote, std::nullopt};
}

Reason CheckInputLine(std::string_view field, std::string_view text) {
  Problem problem;
  // ";" would split the line; "%" and "[ ]" would have a variable or a
  // function's answer put in their place.
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (c == ';' || c == '%' || c == '[' || c == ']' || u < 0x20 || u == 0x7f) {
      problem = "holds " + Describe(c) + ", which a line of input cannot hold";
      break;
    }
  }
  // A line that begins with "&" is run as a directive ("&sys del ...").
  const std::size_t first = text.find_first_not_of(' ');
  if (!problem && first != std::string_view::npos && text[first] == '&')
    problem = "begins with \"&\", which would make it a directive";
  if (!problem && text.size() > kMaxPathLength) problem = TooLong(kMaxPathLength, "line of input");
  if (!problem) return std::nullopt;
  return std::string(field) + ": \"" + std::string(text) + "\" " + *problem + ".";
}

}  // namespace vmacnames
