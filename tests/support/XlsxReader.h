#pragma once
// Reads an .xlsx file back for tests: the sheets in order with their names,
// each cell's value (text, or number), number format and horizontal
// alignment, and the column widths. Only what the reports use; the archive is
// opened with minizip and its XML parts parsed with expat.

#include <expat.h>
#include <unzip.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace varnell::testing {

struct XlsxCell {
  std::string text;  // the text, or the number as the file holds it
  bool number = false;
  std::string format;  // number format code; "" for the general format
  std::string align;   // "center", "left", "right" or ""
  double Number() const { return std::strtod(text.c_str(), nullptr); }
};

struct XlsxSheet {
  std::string name;
  std::map<std::string, XlsxCell> cells;  // by address: "A1"
  // By column, from 1, in characters as the spreadsheet shows them: the file
  // holds the width with 5 pixels of padding (a character is 7 pixels).
  std::map<int, double> widths;
  // The cell's text, "" for a cell that is not there.
  std::string Text(const std::string& address) const {
    auto found = cells.find(address);
    return found == cells.end() ? std::string() : found->second.text;
  }
};

namespace detail {

inline std::string ReadPart(unzFile zip, const std::string& name) {
  if (unzLocateFile(zip, name.c_str(), 0) != UNZ_OK) return {};
  if (unzOpenCurrentFile(zip) != UNZ_OK) throw std::runtime_error("cannot open " + name);
  std::string content;
  char buffer[8192];
  int n = 0;
  while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) content.append(buffer, static_cast<size_t>(n));
  unzCloseCurrentFile(zip);
  if (n < 0) throw std::runtime_error("cannot read " + name);
  return content;
}

// Calls `start(element, attributes)`, `end(element)` and `text(chars)`.
struct XmlWalk {
  std::function<void(const std::string&, const std::map<std::string, std::string>&)> start;
  std::function<void(const std::string&)> end;
  std::function<void(const std::string&)> text;

  void Parse(const std::string& xml) {
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, this);
    XML_SetElementHandler(
        parser,
        [](void* self, const XML_Char* name, const XML_Char** attributes) {
          auto* walk = static_cast<XmlWalk*>(self);
          std::map<std::string, std::string> map;
          for (int i = 0; attributes[i] != nullptr; i += 2) map[attributes[i]] = attributes[i + 1];
          if (walk->start) walk->start(name, map);
        },
        [](void* self, const XML_Char* name) {
          auto* walk = static_cast<XmlWalk*>(self);
          if (walk->end) walk->end(name);
        });
    XML_SetCharacterDataHandler(parser, [](void* self, const XML_Char* s, int len) {
      auto* walk = static_cast<XmlWalk*>(self);
      if (walk->text) walk->text(std::string(s, static_cast<size_t>(len)));
    });
    const bool ok = XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    if (!ok) throw std::runtime_error("bad XML part");
  }
};

}  // namespace detail

// Throws std::runtime_error when the file is no readable workbook.
inline std::vector<XlsxSheet> ReadXlsx(const std::filesystem::path& file) {
  unzFile zip = unzOpen(file.string().c_str());
  if (zip == nullptr) throw std::runtime_error("not a zip file: " + file.string());
  std::string workbook, strings, styles;
  std::vector<std::string> sheetXml;
  try {
    workbook = detail::ReadPart(zip, "xl/workbook.xml");
    strings = detail::ReadPart(zip, "xl/sharedStrings.xml");
    styles = detail::ReadPart(zip, "xl/styles.xml");
    for (int i = 1;; ++i) {
      std::string part = detail::ReadPart(zip, "xl/worksheets/sheet" + std::to_string(i) + ".xml");
      if (part.empty()) break;
      sheetXml.push_back(part);
    }
  } catch (...) {
    unzClose(zip);
    throw;
  }
  unzClose(zip);
  if (workbook.empty()) throw std::runtime_error("no workbook part in " + file.string());

  std::vector<XlsxSheet> sheets;
  detail::XmlWalk names;
  names.start = [&](const std::string& e, const std::map<std::string, std::string>& a) {
    if (e == "sheet") sheets.push_back({a.at("name"), {}, {}});
  };
  names.Parse(workbook);

  std::vector<std::string> shared;
  if (!strings.empty()) {
    bool inText = false;
    detail::XmlWalk walk;
    walk.start = [&](const std::string& e, const std::map<std::string, std::string>&) {
      if (e == "si") shared.emplace_back();
      inText = e == "t";
    };
    walk.end = [&](const std::string&) { inText = false; };
    walk.text = [&](const std::string& s) {
      if (inText) shared.back() += s;
    };
    walk.Parse(strings);
  }

  // Styles: the built-in number formats used here and the file's own.
  std::map<std::string, std::string> formats = {{"0", ""}, {"1", "0"}, {"2", "0.00"}, {"3", "#,##0"},
                                                {"4", "#,##0.00"}};
  std::vector<std::pair<std::string, std::string>> xfs;  // format, alignment
  if (!styles.empty()) {
    bool inCellXfs = false;
    detail::XmlWalk walk;
    walk.start = [&](const std::string& e, const std::map<std::string, std::string>& a) {
      if (e == "numFmt") formats[a.at("numFmtId")] = a.at("formatCode");
      if (e == "cellXfs") inCellXfs = true;
      if (inCellXfs && e == "xf") {
        auto id = a.find("numFmtId");
        xfs.emplace_back(id == a.end() ? std::string("0") : id->second, "");
      }
      if (inCellXfs && e == "alignment" && !xfs.empty()) {
        auto h = a.find("horizontal");
        if (h != a.end()) xfs.back().second = h->second;
      }
    };
    walk.end = [&](const std::string& e) {
      if (e == "cellXfs") inCellXfs = false;
    };
    walk.Parse(styles);
  }

  for (size_t i = 0; i < sheetXml.size() && i < sheets.size(); ++i) {
    XlsxSheet& sheet = sheets[i];
    std::string address, type;
    size_t style = 0;
    bool inValue = false;
    std::string value;
    detail::XmlWalk walk;
    walk.start = [&](const std::string& e, const std::map<std::string, std::string>& a) {
      if (e == "col") {
        const int min = std::atoi(a.at("min").c_str());
        const int max = std::atoi(a.at("max").c_str());
        const double stored = std::strtod(a.at("width").c_str(), nullptr);
        const double shown = std::round((stored - 5.0 / 7.0) * 100.0) / 100.0;
        for (int c = min; c <= max; ++c) sheet.widths[c] = shown;
      } else if (e == "c") {
        address = a.at("r");
        auto t = a.find("t");
        type = t == a.end() ? "" : t->second;
        auto s = a.find("s");
        style = s == a.end() ? 0 : static_cast<size_t>(std::atoi(s->second.c_str()));
        value.clear();
      } else if (e == "v") {
        inValue = true;
      }
    };
    walk.text = [&](const std::string& s) {
      if (inValue) value += s;
    };
    walk.end = [&](const std::string& e) {
      if (e == "v") inValue = false;
      if (e != "c") return;
      XlsxCell cell;
      if (type == "s") {
        cell.text = shared.at(static_cast<size_t>(std::atoi(value.c_str())));
      } else {
        cell.text = value;
        cell.number = !value.empty();
      }
      if (style < xfs.size()) {
        cell.format = formats[xfs[style].first];
        cell.align = xfs[style].second;
      }
      sheet.cells[address] = cell;
    };
    walk.Parse(sheetXml[i]);
  }
  return sheets;
}

}  // namespace varnell::testing
