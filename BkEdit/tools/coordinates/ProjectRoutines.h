#pragma once
// ProjectRoutines: the vocabulary the two projection wizards share — the
// projections with the keyword of the projection language, the datums with
// their codes, the kind of a dataset, and the readers of a dataset's
// projection file "prj.tdf".
//
// Projections and datums are shown under texts of the string service; the
// tables are keyed by those text numbers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bkedit/framework/DatasetRequests.h"
#include "bkedit/framework/Texts.h"

namespace platform::ui {
class ListBox;
}

namespace bkedit {

// One projection entry: display text number (its description is one higher),
// keyword, the option line of a variant ("" for none), projection on a sphere.
struct ProjectionEntry {
  TextId displayId;
  const char* keyword;
  const char* option;
  bool sphere;
};

// The display text numbers of the projections the wizards treat apart.
inline constexpr TextId kNewZealandGrid = texts::Numbered(2131);  // has no datum step
inline constexpr TextId kStatePlane = texts::Numbered(2157);      // has a zone list
inline constexpr TextId kUtm = texts::Numbered(2173);             // has a zone list

// The spheroid entry of a spheroid given by its axes.
inline constexpr TextId kUserDefinedSpheroid = texts::Numbered(1009);

// The line break of the wizards' messages and summaries.
inline constexpr const char* kCrLf = "\r\n";

// The 53 entries in display-text order (2069, 2071, ..., 2173).
const std::vector<ProjectionEntry>& ProjectionKeywordTable();
// The entry of a display text number; nullptr for a number outside the table.
const ProjectionEntry* FindProjectionEntry(TextId displayId);
// The entry whose display text (from the string service) equals the text
// exactly, the first in table order; nullptr when none does.
const ProjectionEntry* FindProjectionByText(std::string_view displayText);

// The keyword of the entry whose display text equals the text; a text that
// matches no entry comes back unchanged.
std::string GetProjectionKeyword(std::string_view displayText);

// The datum code of a code id (1616, 1618, ..., 2068 and 2512, ..., 2526);
// "" for an id outside the table.
std::string GetDatumCode(int32_t codeId);
// Every code id in table order.
std::vector<int32_t> DatumCodeIds();

// The code the projection wizard writes for a datum code read back from the
// interpreter ("VOI" -> "VOR", ...); any other code unchanged. Compared
// upper-cased.
std::string MapDatumAlias(std::string_view code);

// The datum codes the interpreter in use projects between, as it answers
// [show datums]; nullopt when it gives no answer (an interpreter that does
// not say), and then no datum is left out.
std::optional<std::vector<std::string>> InterpreterDatums(const VaskRef& vask);

// "COVERAGE", "GRID", "TIN" or "INVALID", testing in that order.
std::string GetDatasetKind(std::string_view path, long ownerWindow = 0);

// The text of a projection file. Run-time error 53 ("File not found: <path>")
// when it is not there; one that is there but cannot be read raises its own
// error, never 53.
std::string ReadPrjFileText(std::string_view path);
// The lines of a projection file, left-trimmed, as a list box shows them:
// records end at CR LF, CR or LF; the empty remainder after a final line end
// is no line. Errors as ReadPrjFileText.
std::vector<std::string> ReadPrjFileLines(std::string_view path);
// Clears the list box and fills it with ReadPrjFileLines of the file.
void LoadPrjFileIntoList(platform::ui::ListBox& list, std::string_view path);

// The values on the first "PARAMETERS" line of the file (any case), trimmed;
// "" when it has none or there is no such line.
std::string ReadPrjParameters(std::string_view path);
// Whether the first "PARAMETERS" line of the file carries values.
bool PrjHasParameterValues(std::string_view path);

// The datum of projection lines: the first line holding "DATUM" (any case),
// from its sixth character on, trimmed; "NONE" when no line holds it.
std::string GetTemplateDatum(const std::vector<std::string>& lines);
std::string GetTemplateDatum(const platform::ui::ListBox& list);
// The text after the keyword (any case) in the first line holding it,
// trimmed; "" when no line holds it.
std::string GetTemplateValue(const std::vector<std::string>& lines, std::string_view keyword);
std::string GetTemplateValue(const platform::ui::ListBox& list, std::string_view keyword);

}  // namespace bkedit
