/*
 * Holds the tables and file readers the two projection wizards share. A static table ties
 * projection display text numbers to keywords, and a datum code array is indexed from even code
 * ids in two runs. Datum codes come from the interpreter's [show datums] answer and from an alias
 * map for codes read back, and a dataset kind comes from three ordered tests. Every projection
 * file reader builds on ReadPrjFileText: ReadPrjFileLines splits its text into left-trimmed lines,
 * and the PARAMETERS and template readers scan those lines or a list box's items. A file that is
 * not there raises run-time error 53.
 */
#include "ProjectRoutines.h"

#include <array>
#include <cctype>
#include <filesystem>
#include <map>

#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/Texts.h"
#include "platform/files/Paths.h"
#include "platform/files/WholeFile.h"
#include "platform/rt/Absence.h"
#include "platform/rt/Error.h"
#include "platform/rt/Text.h"
#include "platform/host/StringService.h"
#include "platform/ui/Lists.h"
#include "platform/workspace/Table.h"

namespace bkedit {

namespace rt = platform::rt;

// Built once, on the first call, as a function-local static. Entries sharing a keyword
// ("Cylindrical", "Equidistant", ...) are told apart only by their option, and every lookup takes
// the first match in this order.
const std::vector<ProjectionEntry>& ProjectionKeywordTable() {
  static const std::vector<ProjectionEntry> table = {
      {texts::Numbered(2069), "Alaska_E", "", false},
      {texts::Numbered(2071), "Alaska_Grid", "", false},
      {texts::Numbered(2073), "Albers", "", false},
      {texts::Numbered(2075), "Azimuthal", "", true},
      {texts::Numbered(2077), "Bipolar_Oblique", "", true},
      {texts::Numbered(2079), "Bonne", "", false},
      {texts::Numbered(2081), "Cassini", "", false},
      {texts::Numbered(2083), "Chamberlin", "", true},
      {texts::Numbered(2085), "Craster_Parabolic", "", true},
      {texts::Numbered(2087), "Cylindrical", "1", true},
      {texts::Numbered(2089), "Cylindrical", "2", true},
      {texts::Numbered(2091), "Cylindrical", "3", true},
      {texts::Numbered(2093), "EckertIV", "", true},
      {texts::Numbered(2095), "Eckert VI", "", true},
      {texts::Numbered(2097), "Equidistant", "1", false},
      {texts::Numbered(2099), "Equidistant", "2", false},
      {texts::Numbered(2101), "Equirectangular", "", true},
      {texts::Numbered(2103), "Flat_Polar_Quartic", "", true},
      {texts::Numbered(2105), "Gall_Stereographic", "", true},
      {texts::Numbered(2107), "Geocentric", "", false},
      {texts::Numbered(2109), "Geographic", "", false},
      {texts::Numbered(2111), "Gnomonic", "", true},
      {texts::Numbered(2113), "GreatBritain_Grid", "", false},
      {texts::Numbered(2115), "Grinten", "", true},
      {texts::Numbered(2117), "Hammer_Aitoff", "", true},
      {texts::Numbered(2119), "Lambert", "", false},
      {texts::Numbered(2121), "Lambert_Azimuth", "", true},
      {texts::Numbered(2123), "Local", "", false},
      {texts::Numbered(2125), "Mercator", "", false},
      {texts::Numbered(2127), "Miller", "", true},
      {texts::Numbered(2129), "Mollweide", "", true},
      {texts::Numbered(2131), "NewZealand_Grid", "", false},
      {texts::Numbered(2133), "Oblique_Mercator", "1", false},
      {texts::Numbered(2135), "Oblique_Mercator", "2", false},
      {texts::Numbered(2137), "Orthographic", "", true},
      {texts::Numbered(2139), "Perspective", "", true},
      {texts::Numbered(2141), "Polar", "", false},
      {texts::Numbered(2143), "Polyconic", "", false},
      {texts::Numbered(2145), "Robinson", "", false},
      {texts::Numbered(2147), "RSO", "", false},
      {texts::Numbered(2149), "Simple_Conic", "1", false},
      {texts::Numbered(2151), "Simple_Conic", "2", false},
      {texts::Numbered(2153), "Sinusoidal", "", true},
      {texts::Numbered(2155), "Space_Oblique_Mercator", "", false},
      {texts::Numbered(2157), "Stateplane", "", false},
      {texts::Numbered(2159), "Stereographic", "1", true},
      {texts::Numbered(2161), "Stereographic", "2", true},
      {texts::Numbered(2163), "Stereographic", "2", false},
      {texts::Numbered(2165), "Times", "", true},
      {texts::Numbered(2167), "Transverse", "", false},
      {texts::Numbered(2169), "Two_Point_Equidistant", "", false},
      {texts::Numbered(2171), "UPS", "", false},
      {texts::Numbered(2173), "UTM", "", false},
  };
  return table;
}

// Linear scan; the pointer returned points into the static table and stays valid for the program's
// life.
const ProjectionEntry* FindProjectionEntry(TextId displayId) {
  for (const auto& e : ProjectionKeywordTable())
    if (e.displayId == displayId) return &e;
  return nullptr;
}

const ProjectionEntry* FindProjectionByText(std::string_view displayText) {
  // Each entry's display text is fetched from the string service on every call and compared
  // exactly, case and blanks included; the first entry in table order that matches wins.
  platform::host::StringService service;
  for (const auto& e : ProjectionKeywordTable())
    if (service.Find(e.displayId).value_or("") == displayText) return &e;
  return nullptr;
}

std::string GetProjectionKeyword(std::string_view displayText) {
  const ProjectionEntry* e = FindProjectionByText(displayText);
  // A text of no entry is returned as it came, so a keyword typed directly passes through.
  return e ? e->keyword : std::string(displayText);
}

namespace {

// Codes of the ids 1616, 1618, ..., 2068, then 2512, ..., 2526.
constexpr int32_t kFirstCodeId = 1616;
// The main run ends at this id and the late run starts at the next constant; ids between them map
// to no code.
constexpr int32_t kLastMainCodeId = 2068;
constexpr int32_t kFirstLateCodeId = 2512;
const char* const kDatumCodes[] = {
"ADI", "ADI_E", "ADI_F", "ADI_A", "ADI_C", "ADI_M", "ADI_D", "ADI_B", "AFG", "ARF", 
"ARF_A", "ARF_H", "ARF_B", "ARF_C", "ARF_D", "ARF_E", "ARF_F", "ARF_G", "ARS", "PHA", 
"BID", "CAP", "CGE", "DAL", "EUR_F", "EUR_O", "LEH", "LIB", "MPO", "MAS", 
"MER", "MIN_A", "MIN_B", "NOS", "OEG", "PTB", "PTN", "SCK", "TAN", "VOI", 
"CAZ", "DEI", "AIN_A", "AIN_B", "BOR", "BAT", "EUR_H", "EUR_N", "GSF", "HKD", 
"HTN", "IND_B", "IND_I", "INF_A", "INV_A", "INV_B", "INH_A", "KAN", "KEA", "NAH_A", 
"NAH_C", "NAH_B", "FAH", "QAT", "SOA", "TIL", "TOY", "TOY_A", "TOY_B", "TOY_C", 
"AIA", "ASC", "SHB", "BER", "FOT", "GRA", "ISG", "LCF", "ASM", "NAP", 
"FLO", "PLN", "POS", "QUO", "SAO", "SAP", "SGM", "TDC", "AUA", "AUG", 
"EUR", "EUR_E", "EUR_K", "EUR_G", "EUR_B", "EUR_L", "EUR_C", "EUR_D", "EUR_I", "EUR_J", 
"EUR_A", "EUS", "HJO", "IRL", "OGB", "OGB_A", "OGB_B", "OGB_C", "OGB_D", "PUL", 
"MOD", "SHU", "SJT", "ANO", "GAA", "IST", "KEG", "MIK", "REU", "CAC", 
"NAS", "NAS_D", "NAS_F", "NAS_V", "NAS_W", "NAS_Q", "NAS_E", "NAS_O", "NAS_P", "NAS_N", 
"NAS_C", "NAS_T", "NAS_G", "NAS_A", "NAS_U", "NAS_H", "NAS_L", "NAS_I", "NAS_R", "NAS_B", 
"NAS_J", "NAR", "NAR_A", "NAR_E", "NAR_B", "NAR_C", "NAR_F", "NAR_D", "PUR", "SAM", 
"ATF", "TRN", "ASQ", "IBE", "CAO", "CHI", "GIZ", "EAS", "GEO", "GUA", 
"DOB", "JOH", "KUS", "LUZ_B", "LUZ_A", "MID", "OHA_A", "OHA_B", "OHA_C", "OHA_M", 
"OHA_D", "PIT", "SAE", "MVS", "WAK", "ENW", "BOO", "CAI", "CHU", "COA", 
"PRP", "PRP_A", "PRP_D", "PRP_E", "PRP_F", "PRP_B", "PRP_G", "PRP_C", "PRP_H", "HIT", 
"SAN", "SAN_A", "SAN_J", "SAN_B", "SAN_C", "SAN_D", "SAN_E", "SAN_F", "SAN_G", "SAN_M", 
"SAN_H", "SAN_I", "SAN_K", "SAN_L", "YAC", "ZAN", "WGS72", "WGS84", "NAD83 CNT", "NAD27 CNT", 
"NAD83", "NAD27", "HPGN", "ALASKAN_ISLANDS", "OLD_HAWAIIAN", "ARS_A", "ARS_B", "SRL", "HEN", "EST", 
"HER", "SPK_F", "SPK_C", "SPK_E", "SPK_D", "SPK_B", "SPK_G", "VOI", "AUA_A", "AUA_B", 
"AUA_C", "AUA_D", "AUG_A", "AGD84", "GDA94", };
// (2068 - 1616) / 2 + 1 = 227 entries for the main run; the array's entries from index 227 on
// belong to the late run that starts at 2512.
constexpr size_t kMainCodes = (kLastMainCodeId - kFirstCodeId) / 2 + 1;

}  // namespace

std::string GetDatumCode(int32_t codeId) {
  size_t index;
  // Only even ids map: 1620 gives (1620 - 1616) / 2 = 2, "ADI_F"; 2512 gives 227 + 0, "VOI"; odd
  // ids such as 1617, and ids such as 2100 between the runs, give "".
  if (codeId >= kFirstCodeId && codeId <= kLastMainCodeId && codeId % 2 == 0)
    index = static_cast<size_t>(codeId - kFirstCodeId) / 2;
  else if (codeId >= kFirstLateCodeId && codeId % 2 == 0)
    index = kMainCodes + static_cast<size_t>(codeId - kFirstLateCodeId) / 2;
  else
    return {};
  // A late id past the array, such as 2528 (index 235), also gives "".
  return index < std::size(kDatumCodes) ? kDatumCodes[index] : std::string();
}

std::vector<int32_t> DatumCodeIds() {
  std::vector<int32_t> ids;
  // The inverse of GetDatumCode: index i below 227 gives 1616 + 2i, any other gives 2512 + 2(i -
  // 227), so GetDatumCode(DatumCodeIds()[i]) is kDatumCodes[i].
  for (size_t i = 0; i < std::size(kDatumCodes); ++i)
    ids.push_back(i < kMainCodes ? kFirstCodeId + 2 * static_cast<int32_t>(i)
                                 : kFirstLateCodeId + 2 * static_cast<int32_t>(i - kMainCodes));
  return ids;
}

std::optional<std::vector<std::string>> InterpreterDatums(const VaskRef& vask) {
  // A null reference gives no answer, and no command is sent.
  if (!vask) return std::nullopt;
  // The request variable is dropped first, so a value left by an earlier request cannot pass for
  // this answer.
  SendVaskCommand(vask, "&dv " + std::string(kRequestVariable));
  // A nonzero status from the set command means the interpreter gave no answer.
  if (SendVaskCommand(vask, "&s " + std::string(kRequestVariable) + " [show datums]") != 0) return std::nullopt;
  // An answer that is no list of codes (letters, digits and "_") is none, as
  // is the interpreter's word for a variable it never set.
  const std::string answer = rt::Trim(ReadVaskVariable(vask, kRequestVariable));
  if (rt::UCase(answer) == "UNDEFINED VARIABLE") return std::nullopt;
  std::vector<std::string> codes;
  // Codes are separated by blanks; the empty pieces that repeated blanks leave are skipped.
  for (const std::string& code : rt::Split(answer, " ")) {
    if (code.empty()) continue;
    for (char c : code)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return std::nullopt;
    codes.push_back(rt::UCase(code));
  }
  // An answer made only of blanks counts as none.
  if (codes.empty()) return std::nullopt;
  return codes;
}

std::string MapDatumAlias(std::string_view code) {
  // The transparent comparator lets find take the upper-cased code directly.
  static const std::map<std::string, std::string, std::less<>> aliases = {
      {"VOI", "VOR"},     {"EUR_O", "EUR_T"}, {"NOS", "NSD"},   {"BOR", "BUR"},   {"EUR_N", "EUR_S"},
      {"GSF", "GSE"},     {"INV_A", "ING_A"}, {"INV_B", "ING_B"}, {"PUL", "PUK"}, {"SJT", "CCD"},
      {"SHU", "SPK_A"},   {"NAR_F", "NAR_H"}, {"DEI", "DID"},   {"SAM", "AMA"}};
  auto it = aliases.find(rt::UCase(code));
  // An unmatched code comes back in its own case, not upper-cased: "voi" gives "VOR", while
  // "nad83" stays "nad83".
  return it == aliases.end() ? std::string(code) : it->second;
}

std::string GetDatasetKind(std::string_view path, long ownerWindow) {
  // The first test that passes wins; only the TIN test is given the owner window.
  if (IsCoverageDataset(path)) return "COVERAGE";
  if (IsGridDataset(path)) return "GRID";
  if (IsTinDataset(path, ownerWindow)) return "TIN";
  return "INVALID";
}

std::string ReadPrjFileText(std::string_view path) {
  std::filesystem::path file;
  try {
    file = platform::files::ToNative(path);
  } catch (const platform::rt::Error& e) {
    // An absence error leaves file empty, which the next test reports as error 53; any other error
    // from the conversion propagates.
    if (!rt::IsAbsence(e)) throw;  // a path no drive maps: not there
  }
  std::error_code ec;
  // A failure while checking existence (ec set) also counts as the file not being there.
  if (file.empty() || !std::filesystem::exists(file, ec))
    throw rt::RuntimeError(rt::kFileNotFound, "File not found: " + std::string(path));
  return platform::files::ReadTextFile(file);  // there but unreadable: its own error
}

std::vector<std::string> ReadPrjFileLines(std::string_view path) {
  const std::string content = ReadPrjFileText(path);
  std::vector<std::string> lines;
  size_t start = 0;
  // "A\r\nB\rC\n" gives "A", "B", "C", and "A\n\nB" keeps the empty middle line. The loop stops
  // once start reaches the end, so a final line end adds no empty line.
  while (start < content.size()) {
    size_t end = content.find_first_of("\r\n", start);
    if (end == std::string::npos) end = content.size();
    // Only leading blanks are removed; trailing blanks stay in the line.
    lines.push_back(rt::LTrim(std::string_view(content).substr(start, end - start)));
    // A CR directly followed by LF is stepped over as one line end.
    if (end < content.size() && content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

void LoadPrjFileIntoList(platform::ui::ListBox& list, std::string_view path) {
  // The list is cleared before the file is read, so a missing file leaves it empty while the error
  // propagates.
  list.Clear();
  for (const auto& line : ReadPrjFileLines(path)) list.AddItem(line);
}

namespace {

// The first "PARAMETERS" line of the file, trimmed; nullopt without one.
std::optional<std::string> FirstParametersLine(std::string_view path) {
  for (const auto& line : ReadPrjFileLines(path)) {
    std::string trimmed = rt::Trim(line);
    // The first blank-separated word is compared upper-cased: "parameters 1 2" matches, but a line
    // starting "PARAMETERS2" does not.
    if (rt::UCase(ListItem(trimmed, 1, " ")) == "PARAMETERS") return trimmed;
  }
  return std::nullopt;
}

std::vector<std::string> ListLines(const platform::ui::ListBox& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.ListCount(); ++i) lines.push_back(list.List(i));
  return lines;
}

}  // namespace

std::string ReadPrjParameters(std::string_view path) {
  auto line = FirstParametersLine(path);
  // Drops the keyword word: "PARAMETERS 6370997 6370997" gives "6370997 6370997".
  return line ? rt::Trim(ListRemoveAt(*line, 1, " ")) : std::string();
}

bool PrjHasParameterValues(std::string_view path) {
  auto line = FirstParametersLine(path);
  // More than one blank-separated item means values follow the keyword.
  return line && ListCount(*line, " ") > 1;
}

std::string GetTemplateDatum(const std::vector<std::string>& lines) {
  for (const auto& line : lines)
    if (rt::InStr(rt::UCase(line), "DATUM") > 0) return rt::Trim(rt::Mid(rt::Trim(line), 6));
  return "NONE";
}

// Reads the item texts in list order, then applies the line version.
std::string GetTemplateDatum(const platform::ui::ListBox& list) { return GetTemplateDatum(ListLines(list)); }

std::string GetTemplateValue(const std::vector<std::string>& lines, std::string_view keyword) {
  std::string key = rt::UCase(keyword);
  for (const auto& line : lines) {
    int at = rt::InStr(rt::UCase(line), key);
    // "ZONE 17" with keyword "zone" finds it at 1, and Mid(line, 5) gives " 17", then "17". A
    // match inside a longer word also counts, and the first line holding the keyword wins.
    if (at > 0) return rt::Trim(rt::Mid(line, at + static_cast<int>(key.size())));
  }
  return {};
}

std::string GetTemplateValue(const platform::ui::ListBox& list, std::string_view keyword) {
  return GetTemplateValue(ListLines(list), keyword);
}

}  // namespace bkedit
