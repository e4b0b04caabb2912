// Makes the sources of the text catalog (catalog.tsv, docs/texts.md):
//
//   platform_textgen <catalog.tsv> <output folder>
//
// writes, under the output folder,
//   platform/texts/TextIds.h     the text id type and, for each service, its numbers and named
//                                texts (namespace platform::texts::<service>),
//   platform/texts/ToolTexts.inc, ServerTexts.inc, GlossaTexts.inc
//                                the rows {id, "text"}, of each service, by number.
// A file whose content would not change is left alone, so that nothing is
// rebuilt for it. A bad line stops the generator with its line number.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The services a catalog line may name. Read checks each name against this list, and Ids writes
// one kNumbers array, one InCatalog branch and one namespace per entry, in this order.
// kServiceNotes is read at the same index, so a service added here needs its note at the same
// position there.
const char* const kServices[] = {"glossa", "tool", "server"};

// One checked catalog line. line is kept for later messages, services holds the names split at
// commas, and name stays empty when the name field is "-".
struct Row {
  int line = 0;
  std::vector<std::string> services;
  long id = 0;
  std::string name;
  std::string text;
};

// Every check reports through this. main prints the message after the program's name and returns
// 1.
[[noreturn]] void Fail(const std::string& file, int line, const std::string& what) {
  throw std::runtime_error(file + ":" + std::to_string(line) + ": " + what);
}

// The fields at each separator, an empty text being one empty field: as
// platform/rt's SplitAtEach, which the generator, beneath the runtime, cannot use.
std::vector<std::string> SplitAtEach(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    // When no separator is left, npos as the length takes the rest of the text; otherwise at -
    // start is the field's length. For example, "a\tb" gives "a" from start 0 and then "b" from
    // start 2. This is what lets Read demand exactly four tab fields.
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

bool IsName(const std::string& name) {
  // A name is 'k' followed by at least one more character, and every character must be a letter, a
  // digit or '_'.
  if (name.size() < 2 || name[0] != 'k') return false;
  for (char c : name)
    if (!(c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

// The catalog's escapes: \t, \n, \r and \\; any other backslash is an error.
std::string Unescape(const std::string& field, const std::string& file, int line) {
  std::string text;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      text += field[i];
      continue;
    }
    // A backslash as the last character reads as '\0' and so falls to the error branch rather than
    // past the end of the field.
    const char e = i + 1 < field.size() ? field[++i] : '\0';
    if (e == 't')
      text += '\t';
    else if (e == 'n')
      text += '\n';
    else if (e == 'r')
      text += '\r';
    else if (e == '\\')
      text += '\\';
    else
      Fail(file, line, "unknown escape in the text (write \\\\ for a backslash)");
  }
  return text;
}

std::vector<Row> Read(const std::string& file) {
  // Binary mode keeps a '\r' before the newline inside the line, so the check below can reject a
  // line ending in CRLF.
  std::ifstream in(file, std::ios::binary);  // bytes: build
  if (!in) throw std::runtime_error(file + ": cannot be read");
  std::vector<Row> rows;
  // The key is the pair (service, id), so one number may appear once in each service. The value is
  // the first line, which the duplicate message quotes.
  std::map<std::pair<std::string, long>, int> seen;  // service and id -> line
  // A name may appear on several lines only with the same id, for example once for glossa and once
  // for tool, both with id 2.
  std::map<std::string, long> idOfName;
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    // Blank and '#' lines are counted too, so the numbers in messages match the file's lines.
    ++number;
    if (!text.empty() && text.back() == '\r') Fail(file, number, "the line ends in a carriage return");
    if (text.empty() || text[0] == '#') continue;
    const auto fields = SplitAtEach(text, '\t');
    if (fields.size() != 4) Fail(file, number, "a line needs four fields split by tabs: services, id, name, text");
    Row row;
    row.line = number;
    row.services = SplitAtEach(fields[0], ',');
    for (const std::string& service : row.services) {
      bool known = false;
      for (const char* s : kServices) known = known || service == s;
      if (!known) Fail(file, number, "unknown service '" + service + "' (glossa, tool or server)");
    }
    char* end = nullptr;
    // Base 10. end must reach the terminator, so "12x" fails. The range keeps the id within the
    // std::int32_t of the generated arrays.
    row.id = std::strtol(fields[1].c_str(), &end, 10);
    if (fields[1].empty() || *end != '\0' || row.id < 0 || row.id > 0x7fffffffL)
      Fail(file, number, "the id is not a whole number: '" + fields[1] + "'");
    for (const std::string& service : row.services) {
      auto [it, added] = seen.emplace(std::make_pair(service, row.id), number);
      if (!added)
        Fail(file, number,
             service + " already has a text for " + fields[1] + " (line " + std::to_string(it->second) + ")");
    }
    // "-" gives the text no constant name.
    if (fields[2] != "-") {
      if (!IsName(fields[2]))
        Fail(file, number, "the name is no constant name (k followed by letters, digits, _): " + fields[2]);
      auto [it, added] = idOfName.emplace(fields[2], row.id);
      if (!added && it->second != row.id)
        Fail(file, number, fields[2] + " already names " + std::to_string(it->second));
      row.name = fields[2];
    }
    row.text = Unescape(fields[3], file, number);
    rows.push_back(std::move(row));
  }
  return rows;
}

// The text as a C++ string literal; bytes outside printable ASCII as octal
// escapes (three digits, so that no following digit joins them).
std::string Literal(const std::string& text) {
  std::string out = "\"";
  // Reading each byte as unsigned char makes bytes from 0x80 up compare as large values. They go
  // to the octal branch, so a byte 0xC3 becomes \303.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c >= 0x7f) {
      char escaped[5];
      // %03o gives three digits for any byte (at most 377). The backslash, those three digits and
      // the terminator fill the five bytes.
      std::snprintf(escaped, sizeof escaped, "\\%03o", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

void WriteIfChanged(const std::string& path, const std::string& content) {
  {
    // A missing file leaves in failed, so the comparison is skipped and the file is written. An
    // existing file with equal bytes is not touched and keeps its timestamp. The inner block
    // closes the reader before the same path is opened for writing.
    std::ifstream in(path, std::ios::binary);  // bytes: build
    std::stringstream old;
    old << in.rdbuf();
    if (in && old.str() == content) return;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);  // writes: build
  out << content;
  // The output folders are not made here. If one is missing, the open fails and this check reports
  // the path.
  if (!out.flush()) throw std::runtime_error(path + ": cannot be written");
}

const char* const kNotice = "// Made by the build from platform/texts/catalog.tsv: edit the catalog, not this file.\n";

std::string Rows(const std::vector<Row>& rows, const std::string& service) {
  // Keying by id sorts the rows by number. Read has already made each (service, id) pair unique,
  // so no row replaces another here.
  std::map<long, const Row*> byId;
  for (const Row& row : rows)
    for (const std::string& s : row.services)
      if (s == service) byId[row.id] = &row;
  std::string out = kNotice;
  // One "{id, "text"}," entry per line, with no enclosing braces, for the file that includes it to
  // place inside an initializer.
  for (const auto& [id, row] : byId) out += "{" + std::to_string(id) + ", " + Literal(row->text) + "},\n";
  return out;
}

// What each service is, as the header says it.
const char* const kServiceNotes[] = {
    "The text resource library's string table (Glossa)",
    "The host's string service: the tool library's captions and messages",
    "The host's server string service: the messages of remote server jobs",
};

// The text id type comes with the catalog it names: a text id is made only
// here, for a number the catalog gives its service (a name, Numbered(n)
// checked as the code compiles, Find(n) for a number read at run time).
const char* const kTextIdType =
    "// The services that show texts by number. One number means different\n"
    "// texts in different services (2 is \"Cancel\" in glossa, \"Append Wizard\"\n"
    "// in tool), so a text id names its service: a text of one service is no\n"
    "// text of another, and a service shows only its own.\n"
    "enum class Service { glossa, tool, server };\n\n"
    "template <Service S>\n"
    "class TextId;\n"
    "template <Service S>\n"
    "consteval TextId<S> Numbered(std::int32_t number);\n"
    "template <Service S>\n"
    "constexpr std::optional<TextId<S>> Find(std::int32_t number);\n\n"
    "// A text of service S, by its number. Code names one as <service>::kName,\n"
    "// or as <service>::Numbered(n) for a text the catalog gives no name (a\n"
    "// number the catalog does not give the service does not compile); a number\n"
    "// read at run time (a form's tag, a list entry's data) becomes one through\n"
    "// <service>::Find. A plain number is no text id, nor is another service's\n"
    "// id; TextId{} is no text.\n"
    "template <Service S>\n"
    "class TextId {\n"
    " public:\n"
    "  static constexpr Service kService = S;\n"
    "  constexpr TextId() = default;\n"
    "  // The number, where a string service or a peer takes one.\n"
    "  constexpr std::int32_t Number() const { return number_; }\n"
    "  constexpr bool IsText() const { return number_ != 0; }\n"
    "  friend constexpr auto operator<=>(TextId, TextId) = default;  // by number\n"
    "\n"
    " private:\n"
    "  constexpr explicit TextId(std::int32_t number) : number_(number) {}\n"
    "  template <Service T>\n"
    "  friend consteval TextId<T> Numbered(std::int32_t number);\n"
    "  template <Service T>\n"
    "  friend constexpr std::optional<TextId<T>> Find(std::int32_t number);\n"
    "  std::int32_t number_ = 0;\n"
    "};\n\n";

std::string Ids(const std::vector<Row>& rows) {
  // The header is put together in the order it must compile: the notice and includes, the TextId
  // declarations, each service's kNumbers, then InCatalog, which names those arrays, then Numbered
  // and Find, and last the per-service aliases and named constants, which call Numbered.
  std::string out = std::string("#pragma once\n") + kNotice +
                    "// The texts of the catalog, service by service: the text id type, the\n"
                    "// numbers each service holds, and the named texts. A name stands for its\n"
                    "// number in each service that holds it (the catalog's services column),\n"
                    "// as <service>::kName.\n\n"
                    "#include <algorithm>\n#include <array>\n#include <compare>\n#include <cstdint>\n#include <optional>\n\n"
                    "namespace platform::texts {\n\n" +
                    kTextIdType;
  for (const char* service : kServices) {
    // A std::set yields the numbers sorted and unique, which std::binary_search in the generated
    // InCatalog needs.
    std::set<long> numbers;
    for (const Row& row : rows)
      for (const std::string& s : row.services)
        if (s == service) numbers.insert(row.id);
    out += std::string("namespace ") + service +
           " {\n// Every number the service holds, in order.\ninline constexpr std::array<std::int32_t, " +
           std::to_string(numbers.size()) + "> kNumbers = {";
    std::size_t count = 0;
    // Twelve numbers per line: count++ % 12 == 0 starts a new indented line before the 1st, 13th,
    // 25th number, and so on.
    for (long id : numbers) out += std::string(count++ % 12 == 0 ? "\n    " : " ") + std::to_string(id) + ",";
    out += std::string("\n};\n}  // namespace ") + service + "\n\n";
  }
  out +=
      "// Whether the catalog gives service S a text of the number.\n"
      "template <Service S>\n"
      "constexpr bool InCatalog(std::int32_t number) {\n"
      "  const auto holds = [number](const auto& numbers) {\n"
      "    return std::binary_search(numbers.begin(), numbers.end(), number);\n"
      "  };\n";
  // This writes an if constexpr chain with one branch per service, so only the branch for S is
  // compiled.
  for (std::size_t i = 0; i < std::size(kServices); ++i)
    out += std::string(i == 0 ? "  if constexpr" : "  else if constexpr") + " (S == Service::" + kServices[i] +
           ")\n    return holds(" + kServices[i] + "::kNumbers);\n";
  // Numbered is consteval, so reaching the throw is a compile error. A call with a number missing
  // from kNumbers fails to build rather than failing at run time.
  out +=
      "}\n\n"
      "// The text of service S of a number the catalog gives it; another number\n"
      "// does not compile.\n"
      "template <Service S>\n"
      "consteval TextId<S> Numbered(std::int32_t number) {\n"
      "  if (!InCatalog<S>(number)) throw \"the text catalog gives this service no text of this number\";\n"
      "  return TextId<S>(number);\n"
      "}\n\n"
      "// The text of service S of a number read at run time, or nothing when the\n"
      "// catalog gives the service no text of it.\n"
      "template <Service S>\n"
      "constexpr std::optional<TextId<S>> Find(std::int32_t number) {\n"
      "  if (!InCatalog<S>(number)) return std::nullopt;\n"
      "  return TextId<S>(number);\n"
      "}\n";
  for (std::size_t i = 0; i < std::size(kServices); ++i) {
    const std::string service = kServices[i];
    out += "\n// " + std::string(kServiceNotes[i]) + ".\nnamespace " + service + " {\n\n" +
           "using TextId = texts::TextId<Service::" + service + ">;\n" +
           "consteval TextId Numbered(std::int32_t number) { return texts::Numbered<Service::" + service +
           ">(number); }\n" +
           "constexpr std::optional<TextId> Find(std::int32_t number) { return texts::Find<Service::" + service +
           ">(number); }\n\n";
    // byName takes only this service's named rows. emplace keeps the first row for a name, and
    // Read has already tied each name to one id, so each name yields one constant in the service.
    std::map<std::string, const Row*> byName;
    for (const Row& row : rows)
      if (!row.name.empty())
        for (const std::string& s : row.services)
          if (s == service) byName.emplace(row.name, &row);
    // Regrouping by id orders the constants by number, and by name within the same number.
    std::map<long, std::vector<const Row*>> byId;
    for (const auto& [name, row] : byName) byId[row->id].push_back(row);
    for (const auto& [id, named] : byId)
      for (const Row* row : named) {
        // Texts longer than 60 bytes are cut to 57 bytes plus "..." for the trailing comment. The
        // cut counts bytes, and Literal then escapes whatever bytes remain.
        const std::string shown = row->text.size() > 60 ? row->text.substr(0, 57) + "..." : row->text;
        out += "inline constexpr TextId " + row->name + " = Numbered(" + std::to_string(id) + ");  // " +
               Literal(shown) + "\n";
      }
    out += "\n}  // namespace " + service + "\n";
  }
  return out + "\n}  // namespace platform::texts\n";
}

}  // namespace

int main(int argc, char** argv) {
  // Exit 2 for wrong usage, 1 for a bad catalog or a file that cannot be read or written, and 0
  // otherwise.
  if (argc != 3) {
    std::cerr << "usage: platform_textgen <catalog.tsv> <output folder>\n";
    return 2;
  }
  try {
    // The whole catalog is read and checked before any file is written, so a bad line leaves every
    // output as it was.
    const std::vector<Row> rows = Read(argv[1]);
    // The output folder is joined with '/' as given, and each file lands under platform/texts/
    // inside it.
    const std::string folder = std::string(argv[2]) + "/platform/texts/";
    WriteIfChanged(folder + "TextIds.h", Ids(rows));
    WriteIfChanged(folder + "ToolTexts.inc", Rows(rows, "tool"));
    WriteIfChanged(folder + "ServerTexts.inc", Rows(rows, "server"));
    WriteIfChanged(folder + "GlossaTexts.inc", Rows(rows, "glossa"));
  } catch (const std::exception& e) {  // boundary: program top
    std::cerr << "platform_textgen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
