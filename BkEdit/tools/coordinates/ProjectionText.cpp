/*
 * Turns a wizard's ProjectionChoice into the projection text and the command lines that run it,
 * and writes projection files. Every piece taken from the choice is checked as it is used: no ";"
 * or line break, and numbers the engine can read. A refusal throws ProjectionTextError, so a
 * partly built result is never returned. BuildProjectionCommands appends, in order, the
 * PROJECTION, UNITS, zone and shift lines, then DatumPart, the variant option and ValuePart, and
 * joins them with ";". WritePrjFile saves that text with a header and the input lines beside it.
 * WriteProjectionFile writes it, split at ";", as the dataset's prj.tdf and asks the host to
 * refresh the catalog.
 */
#include "ProjectionText.h"

#include <cmath>
#include <functional>

#include "Coordinates.h"
#include "ProjectRoutines.h"
#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/Localization.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/Runners.h"
#include "bkedit/framework/Texts.h"
#include "platform/files/Paths.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"
#include "platform/workspace/Table.h"
#include "platform/workspace/WriteDoor.h"
#include "vmacnames/VmacNames.h"

namespace bkedit {

namespace rt = platform::rt;

namespace {

// Text numbers that differ between the two wizards.
struct WizardTexts {
  // Text numbers of the unit list entries, then of the zone list entries for UPS and RSO; UnitWord
  // and ValuePart compare the shown text with the wizard's set.
  TextId feet, feetInternational, meters, dd, dm, ds, radians;
  TextId northPole, southPole, rsoFirst, rsoSecond;
};
// The project wizard's numbers, in field order (feet, international feet, meters, DD, DM, DS,
// radians, north pole, south pole, the two RSO zones).
constexpr WizardTexts kProjectWizardTexts{texts::Numbered(2569), texts::Numbered(1567), texts::Numbered(1566),
                                          texts::Numbered(1568), texts::Numbered(1569), texts::Numbered(1570),
                                          texts::Numbered(1571), texts::Numbered(1503), texts::Numbered(1504),
                                          texts::Numbered(1506), texts::Numbered(1507)};
constexpr WizardTexts kDefineWizardTexts{texts::Numbered(1088), texts::Numbered(1027), texts::Numbered(1026),
                                         texts::Numbered(1028), texts::Numbered(1029), texts::Numbered(1030),
                                         texts::Numbered(1031), texts::Numbered(1018), texts::Numbered(1019),
                                         texts::Numbered(1021), texts::Numbered(1022)};
constexpr TextId kEquatorialStereographic = texts::Numbered(2161);
constexpr TextId kPolarStereographic = texts::Numbered(2163);
constexpr TextId kNewZealandSpheroid = texts::Numbered(2478);

// The ten sphere projections whose value lines start at row 3 (the radius
// goes on the PARAMETERS line only).
bool ValuesFromRow3(TextId id) {
  // Membership test. Any other id, including TextId{} for a projection of no entry, starts its
  // value lines at row 2.
  for (TextId v : {texts::Numbered(2087), texts::Numbered(2083), texts::Numbered(2085), texts::Numbered(2093),
                   texts::Numbered(2095), texts::Numbered(2103), texts::Numbered(2105), texts::Numbered(2117),
                   texts::Numbered(2129), texts::Numbered(2077)})
    if (v == id) return true;
  return false;
}

std::string Text(TextId id) { return GetString(id); }

// A piece of a projection line: no ";" and no line break.
const std::string& Line(const std::string& field, const std::string& text) {
  // Returns a reference to the argument itself, so callers passing a temporary must copy the
  // result within the same full expression, as every caller here does.
  if (auto why = vmacnames::CheckInputLine(field, text)) throw ProjectionTextError(*why);
  return text;
}

// A number the projection text and the command line give the engine, read by
// the rule the engine reads it by (rt::ReadFileNumber: "." always, no
// thousands separator, no "D" exponent): what the form lets through, the
// engine takes.
bool EngineReads(std::string_view text) { return rt::ReadFileNumber(text).has_value(); }

// A value row: empty, or numbers separated by blanks (an angle "45 30 15").
const std::string& ValueRow(const std::string& field, const std::string& text) {
  // Empty or blank text passes; the empty words that repeated blanks leave are skipped, so "45  30
  // 15" is checked as three numbers.
  Line(field, text);
  for (const auto& word : rt::Split(rt::Trim(text), " "))
    if (!word.empty() && !EngineReads(word))
      throw ProjectionTextError(field + ": \"" + text + "\" is not a number or an angle.");
  return text;
}

const std::string& NumberText(const std::string& field, const std::string& text) {
  Line(field, text);
  // Unlike ValueRow, the whole trimmed text must be a single number, so "45 30" is refused.
  if (!EngineReads(rt::Trim(text))) throw ProjectionTextError(field + ": \"" + text + "\" is not a number.");
  return text;
}

std::string Row(const ProjectionChoice& c, int row) {
  // A row the form never filled reads as ""; find is used, so the const map is not changed.
  auto it = c.rows.find(row);
  return it == c.rows.end() ? std::string() : it->second;
}

std::string RowName(int row) { return "Parameter " + std::to_string(row); }

std::string UnitWord(const WizardTexts& t, const std::string& units) {
  const std::pair<TextId, const char*> table[] = {{t.feet, "feet"},      {t.feetInternational, "3.280839895"},
                                                  {t.meters, "meters"},  {t.dd, "DD"},
                                                  {t.dm, "DM"},          {t.ds, "DS"},
                                                  {t.radians, "radians"}};
  // The international feet entry writes the factor literal rather than a word. Any unit text
  // matching no entry is written as it was chosen, after the line check.
  for (const auto& [id, word] : table)
    if (Text(id) == units) return word;
  return Line("Units", units);
}

// The input's PARAMETERS values, checked like typed text.
std::string InputParameters(const ProjectionChoice& c) {
  // A missing input projection file propagates ReadPrjFileText's error 53.
  return Line("Parameters of " + c.inputPrjPath, ReadPrjParameters(c.inputPrjPath));
}

void DatumPart(ProjectionWizard wizard, const ProjectionChoice& c, const ProjectionEntry* entry,
               const std::string& keyword, TextList& lines) {
  // A null entry (projection of no table entry) takes neither the sphere nor the New Zealand path.
  // Each path below ends with exactly one PARAMETERS line.
  bool sphere = entry && entry->sphere;
  bool newZealand = entry && entry->displayId == kNewZealandGrid;
  if (newZealand) {
    // The input's datum is used only by the project wizard; the define wizard always writes the
    // fixed spheroid.
    if (wizard == ProjectionWizard::Project && c.hasDatum)
      lines.push_back("DATUM " + Line("Datum", c.inputDatum));
    else
      lines.push_back("SPHEROID " + Text(kNewZealandSpheroid));
    lines.push_back("PARAMETERS");
    return;
  }
  if (sphere) {
    // Row 2 holds the radius, except for the equatorial stereographic, whose
    // row 2 is its central meridian: it takes the input's radius, or the
    // default sphere's.
    std::string radius;
    if (entry->displayId == kEquatorialStereographic) {
      double r = rt::ReadFileNumber(c.inputRadius).value_or(0);
      // A positive input radius is rounded to a whole number by rt::CLng: "6371000.4" gives
      // "6371000". An unreadable or non-positive one gives the fixed value.
      radius = r > 0 ? std::to_string(rt::CLng(r)) : "6370997";
    } else {
      radius = NumberText("Sphere radius", Row(c, 2));
    }
    // The radius is written twice, as both axes.
    lines.push_back("PARAMETERS " + radius + " " + radius);
    return;
  }
  if (wizard == ProjectionWizard::Define) {
    if (c.datumOption) {
      // The define datum list entry's item data is its code id in GetDatumCode's table.
      lines.push_back("DATUM " + GetDatumCode(static_cast<int32_t>(c.defineDatum.itemData)));
      lines.push_back("PARAMETERS");
    } else if (c.spheroid.text != Text(kUserDefinedSpheroid)) {
      lines.push_back("SPHEROID " + Text(TextOfNumber(static_cast<int32_t>(c.spheroid.itemData))));
      lines.push_back("PARAMETERS");
    } else {
      // A spheroid given by its axes puts both on the PARAMETERS line, each checked as a single
      // number.
      lines.push_back("PARAMETERS " + NumberText("Semi-major axis", c.semiMajor) + " " +
                      NumberText("Semi-minor axis", c.semiMinor));
    }
    return;
  }
  if (c.hasDatum) {
    // No entry chosen is no choice: the first of the list is not the user's.
    if (!c.datum) throw ProjectionTextError("Datum: choose the datum of the output from the list.");
    const ListEntry& datum = *c.datum;
    // Only the first word of the entry's text is tested; a USER_DEFINED entry writes its whole
    // text as the datum, after the line check.
    if (ListItem(datum.text, 1, " ") != "USER_DEFINED") {
      lines.push_back("DATUM " + GetDatumCode(static_cast<int32_t>(datum.itemData)));
      lines.push_back("PARAMETERS");
    } else {
      lines.push_back("DATUM " + Line("Datum", datum.text));
      // With an input spheroid the values are left off; without one the input file's PARAMETERS
      // values are copied.
      if (c.hasSpheroid) {
        lines.push_back("SPHEROID " + Line("Spheroid", c.inputSpheroid));
        lines.push_back("PARAMETERS");
      } else {
        lines.push_back("PARAMETERS " + InputParameters(c));
      }
    }
    return;
  }
  if (c.inputSpheroid != "NONE" && !c.inputSpheroid.empty()) {
    const std::string& spheroid = Line("Spheroid", c.inputSpheroid);
    // SPHERE and CLARKE1866 copy the input's values when its file carries any, and otherwise fall
    // through to a plain SPHEROID line.
    if (spheroid != "SPHERE" && spheroid != "CLARKE1866") {
      // State plane gets no SPHEROID line here, only the bare PARAMETERS line.
      if (rt::UCase(keyword) != "STATEPLANE") lines.push_back("SPHEROID " + spheroid);
      lines.push_back("PARAMETERS");
    } else if (PrjHasParameterValues(c.inputPrjPath)) {
      lines.push_back("PARAMETERS " + InputParameters(c));
    } else {
      lines.push_back("SPHEROID " + spheroid);
      lines.push_back("PARAMETERS");
    }
    return;
  }
  // Neither datum nor spheroid: the input file's values are copied, or an empty PARAMETERS line
  // when it has none.
  lines.push_back("PARAMETERS " + InputParameters(c));
}

void ValuePart(ProjectionWizard wizard, const ProjectionChoice& c, const ProjectionEntry* entry, TextList& lines) {
  const WizardTexts& t = wizard == ProjectionWizard::Project ? kProjectWizardTexts : kDefineWizardTexts;
  TextId id = entry ? entry->displayId : TextId{};
  std::string keyword = entry ? rt::UCase(entry->keyword) : "";
  // The lambda's deduced return type is std::string, so each row is copied before the temporaries
  // of RowName and Row are destroyed. The braced lists below evaluate left to right, so the first
  // refused row is the one reported.
  auto row = [&](int r) { return ValueRow(RowName(r), Row(c, r)); };
  if (id == kEquatorialStereographic) {
    lines.insert(lines.end(), {row(2), row(3), "EQUATORIAL", row(4)});
  } else if (id == kPolarStereographic) {
    lines.insert(lines.end(), {row(3), row(4), Line("Zone", c.zone), row(5)});
  } else if (keyword == "UPS") {
    // A zone matching neither pole entry writes no value line; the RSO branch below does the same.
    if (c.zone == Text(t.northPole))
      lines.push_back("NORTHPOLE");
    else if (c.zone == Text(t.southPole))
      lines.push_back("SOUTHPOLE");
  } else if (keyword == "RSO") {
    if (c.zone == Text(t.rsoFirst))
      lines.push_back("1");
    else if (c.zone == Text(t.rsoSecond))
      lines.push_back("2");
  } else {
    int first = ValuesFromRow3(id) ? 3 : 2;
    // Rows run from the first value row to parameterCount. With parameterCount 4 and rows 2 "", 3
    // "45 0 0" and 4 "0", the project wizard writes two lines and the define wizard three. Row-3
    // projections keep blank rows in both wizards.
    bool keepEmpty = first == 3 || wizard == ProjectionWizard::Define;
    for (int r = first; r <= c.parameterCount; ++r) {
      std::string value = row(r);
      if (keepEmpty || !rt::Trim(value).empty()) lines.push_back(value);
    }
  }
}

std::string CommandPath(const std::string& field, const std::string& path) {
  if (auto why = vmacnames::CheckCoverPath(field, path)) throw ProjectionTextError(*why);
  return path;
}

std::string CommandValue(const std::string& field, const std::string& value) {
  if (auto why = vmacnames::CheckValue(field, value)) throw ProjectionTextError(*why);
  // The engine-read test runs after the vmacnames check, so both must pass.
  if (!EngineReads(value)) throw ProjectionTextError(field + ": \"" + value + "\" is not a number.");
  return value;
}

std::string KindWord(const std::string& kind) {
  std::string k = rt::UCase(kind);
  // Only COVERAGE is renamed; any other kind is just upper-cased.
  return k == "COVERAGE" ? "COVER" : k;
}

}  // namespace

ProjectionCommands BuildProjectionCommands(ProjectionWizard wizard, const ProjectionChoice& c) {
  const bool project = wizard == ProjectionWizard::Project;
  ProjectionCommands out;
  TextList lines;
  if (c.matchTask && !project) {
    // The match dataset's prj.tdf is copied; the script gets its command.
    out.commands.push_back("PROJECTCOPY " + KindWord(c.matchKind) + " " + CommandPath("Match dataset", c.matchPath) +
                           " " + KindWord(c.datasetKind) + " " + CommandPath("Input dataset", c.inputPath));
    // The single empty projection text keeps projectionText at one element; every path of this
    // function leaves it exactly one.
    out.projectionText.push_back("");
    return out;
  }
  // The project wizard wraps its lines in OUTPUT ... END; the define wizard writes the lines
  // alone.
  if (project) lines.push_back("OUTPUT");
  if (c.matchTask) {
    for (const auto& templateLine : c.templateLines)
      lines.push_back(Line("Template line", rt::Replace(StripComment(rt::Trim(templateLine)), "\t", " ")));
  } else {
    const ProjectionEntry* entry = FindProjectionByText(c.projection);
    // The projection text is checked before any keyword is taken from it. The project wizard
    // writes the keyword's own case, the define wizard an upper-cased one.
    std::string keyword = GetProjectionKeyword(Line("Projection", c.projection));
    std::string upper = rt::UCase(keyword);
    lines.push_back("PROJECTION " + (project ? keyword : upper));
    lines.push_back("UNITS " + UnitWord(project ? kProjectWizardTexts : kDefineWizardTexts, c.units));
    if (upper == "UTM") {
      const double zone = rt::ReadFileNumber(c.zone).value_or(0);
      // The zone must read as a whole number from 1 to 60. An unreadable zone reads as 0 and is
      // refused, as is "17.5"; "17" passes and is written as typed.
      if (zone != std::floor(zone) || zone < 1 || zone > 60)
        throw ProjectionTextError("Zone: \"" + c.zone + "\" is not a UTM zone from 1 to 60.");
      lines.push_back("ZONE " + Line("Zone", c.zone));
    } else if (upper == "STATEPLANE") {
      // The FIPS code comes from the chosen list entry's item data, so a zone typed without a list
      // choice is refused.
      if (!c.zoneItemData) throw ProjectionTextError("Zone: \"" + c.zone + "\" is not a state plane zone of the list.");
      lines.push_back("FIPSZONE " + std::to_string(*c.zoneItemData));
    }
    if (upper != "GEOGRAPHIC") {
      // Shifts keep their full value (a false easting of 1234567.89 m
      // must not lose its centimetres) and are written as plain decimals.
      double x = 0, y = 0;
      try {
        // Rows parameterCount + 1 and + 2 hold the X and Y shifts, after every parameter row.
        x = rt::CDbl(rt::Trim(Row(c, c.parameterCount + 1)));
        y = rt::CDbl(rt::Trim(Row(c, c.parameterCount + 2)));
      } catch (const rt::RuntimeError&) {
        throw ProjectionTextError("X shift and Y shift must be numbers.");
      }
      // A non-finite value is refused just as an unreadable one is.
      if (!std::isfinite(x) || !std::isfinite(y)) throw ProjectionTextError("X shift and Y shift must be numbers.");
      // A zero shift writes no line.
      if (x != 0) lines.push_back("XSHIFT " + rt::PlainDecimal(x));
      if (y != 0) lines.push_back("YSHIFT " + rt::PlainDecimal(y));
    }
    // The order is datum part, then the variant's option line (Cylindrical "1", ...), then the
    // value lines.
    DatumPart(wizard, c, entry, keyword, lines);
    if (entry && *entry->option) lines.push_back(entry->option);
    ValuePart(wizard, c, entry, lines);
  }
  if (project) lines.push_back("END");
  // Joined with ";", which is why every piece is refused if it holds a ";" itself.
  out.projectionText.push_back(rt::Join(lines, ";"));

  if (project) {
    std::string in = CommandPath("Input dataset", c.inputPath), outPath = CommandPath("Output dataset", c.outputPath);
    if (rt::UCase(c.datasetKind) == "GRID") {
      std::string method = rt::UCase(c.resampling);
      // The method is compared upper-cased and written upper-cased.
      if (method != "NEAREST" && method != "BILINEAR" && method != "CUBIC")
        throw ProjectionTextError("Resampling: \"" + c.resampling + "\" is not NEAREST, BILINEAR or CUBIC.");
      // The line ends "# METHOD ", then the optional cell size and the optional origin pair, each
      // checked as a command value.
      std::string line = "Project GRID " + in + " " + outPath + " # " + method + " ";
      if (!c.cellSize.empty()) line += CommandValue("Cell size", c.cellSize) + " ";
      if (c.origin)
        line += CommandValue("Origin x", c.origin->first) + " " + CommandValue("Origin y", c.origin->second);
      out.commands.push_back(line);
    } else {
      out.commands.push_back("Project COVER " + in + " " + outPath);
    }
    // Only the project wizard's output goes through ConvertListDecimals: item by item split at
    // blanks for the commands, and at ";" for the projection text.
    ConvertListDecimals(out.commands, " ", kToPoint);
    ConvertListDecimals(out.projectionText, ";", kToPoint);
  } else {
    // The define wizard's only command; its projection text is written by WriteProjectionFile.
    out.commands.push_back("ProjectDefine " + KindWord(c.datasetKind) + " " +
                           CommandPath("Input dataset", c.inputPath));
  }
  return out;
}

namespace {

// Writes a file beside its target and then puts it in the target's place,
// through its door: a dataset's projection file with the dataset held and
// writable, any other as a text file outside every dataset.
void ReplacePrjFile(std::string_view path, std::string_view content, bool ofDataset) {
  namespace ws = platform::workspace;
  try {
    const auto native = platform::files::ToNative(path);
    // A dataset file goes through the dataset's door; any other goes through a text file door.
    const ws::WriteDoor door =
        ofDataset ? ws::WriteDoor::DatasetFile(native, path) : ws::WriteDoor::TextFile(native, path, true);
    door.WriteText(content);
  } catch (const platform::rt::Error& e) {
    // Any platform error, whether from the path conversion or from writing, is raised as
    // permission denied, keeping its message.
    throw rt::RuntimeError(rt::kPermissionDenied, e.what());
  }
}

}  // namespace

bool WritePrjFile(std::string_view path, const std::optional<TextList>& projectionText, const TextList& inputLines) {
  // No projection text means nothing is written, no message is shown, and the result is false.
  if (!projectionText) return false;
  // The folder keeps its last "\": "C:\work\out.prj" gives "C:\work\", which the warning shows
  // without the backslash, as "C:\work".
  std::string folder = rt::Left(path, rt::InStrRev(path, "\\"));
  if (IsReadOnlyFile(folder)) {
    platform::ui::MsgBox(Text(texts::kReadOnlyFolder) + rt::Left(folder, rt::Len(folder) - 1) + ".",
                         platform::ui::vbExclamation + platform::ui::vbMsgBoxSetForeground, Text(texts::kWarningTitle));
    return false;
  }
  std::string content = "/* Project file create by \r\n/* Benchkit projection wizard\r\nInput\r\n";
  for (const auto& line : inputLines) content += line + "\r\n";
  // Every projection text is split at ";", and empty pieces are dropped, so each piece becomes one
  // CR LF line after the Input lines.
  for (const auto& text : *projectionText)
    for (const auto& part : rt::Split(text, ";"))
      if (!part.empty()) content += part + "\r\n";
  content += "/* \r\n";
  // The success message and true come only after the write returns; a failed write throws before
  // either.
  ReplacePrjFile(path, content, false);
  platform::ui::MsgBox(Text(texts::kPrjSaved) + "\r\n" + std::string(path) + Text(texts::kPrjSavedEnd),
                       platform::ui::vbInformation + platform::ui::vbMsgBoxSetForeground,
                       Text(texts::kToolLibraryTitle));
  return true;
}

int32_t WriteProjectionFile(const ProjectionChoice& choice, const TextList& projectionText) {
  std::string target = choice.inputPath + "\\prj.tdf";
  if (choice.matchTask) {
    // A match task copies the match dataset's prj.tdf text unchanged, raising error 53 when it is
    // missing, and skips the catalog refresh.
    ReplacePrjFile(target, ReadPrjFileText(choice.matchPath + "\\prj.tdf"), true);
    return 0;
  }
  std::string text = projectionText.empty() ? std::string() : projectionText.front();
  // With "," as the locale's decimal separator, every comma in the text becomes ".", not only
  // those inside numbers.
  if (LocaleDecimalSeparator() == ',') text = rt::Replace(text, ",", ".");
  std::string content;
  for (const auto& part : rt::Split(text, ";"))
    if (!rt::Trim(part).empty()) content += Line("Projection line", part) + "\r\n";
  ReplacePrjFile(target, content, true);
  auto& host = CurrentRunnerHost();
  if (host.RefreshCatalogObject) {
    try {
      // Refreshes only when the host supplies a refresh function; the file is already written by
      // then.
      host.RefreshCatalogObject(choice.inputPath, 4);
    } catch (const platform::rt::Error&) {  // default: catalog
      // A catalog that cannot refresh leaves the file written.
    }
  }
  return 0;
}

}  // namespace bkedit
