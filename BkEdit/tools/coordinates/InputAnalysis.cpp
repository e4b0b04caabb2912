/*
 * Finds the geographic extent of an input dataset and turns it into classes that select candidate
 * projections. GetGeographicExtent reads the dataset's projection through the interpreter's
 * describe variables. Unless the data is already geographic in decimal degrees, it projects the
 * four corners of the extent through files in a temporary folder. ClassifyExtent parses the
 * resulting "xmin;ymin;xmax;ymax" text into spans and into extent, orientation and latitude
 * classes, and SuggestProjections combines those classes with fixed tables of projection texts.
 * GetGeographicExtent also fills the InputAnalysis members that describe the input projection, so
 * the calls go in the order extent, then classify, then suggest.
 */
#include "InputAnalysis.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string_view>

#include "ProjectRoutines.h"
#include "bkedit/framework/Localization.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/TextOps.h"
#include "bkedit/framework/Texts.h"
#include "platform/com/Call.h"
#include "platform/files/Paths.h"
#include "platform/files/WholeFile.h"
#include "platform/host/StringService.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/strings/VaskStrings.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"
#include "platform/workspace/Table.h"
#include "platform/workspace/WriteDoor.h"
#include "vmacnames/VmacNames.h"

namespace bkedit {

namespace rt = platform::rt;
namespace fs = std::filesystem;
using platform::com::Variant;

// Gives the span from a to b in degrees. If both are negative it is their distance, e.g. -30 to
// -10 gives 20. If only a is negative it is b + |a|, e.g. -10 to 20 gives 30. If only b is
// negative the span goes round through 180, e.g. 170 to -170 gives 10 + 10 = 20. Otherwise it is b
// - a.
float CoordinateSpan(float a, float b) {
  double x = a, y = b, span;
  if (x < 0 && y < 0)
    span = std::fabs(y - x);
  else if (x < 0)
    span = y + std::fabs(x);
  else if (y < 0)
    span = (180 - x) + (180 + y);
  else
    span = y - x;
  return static_cast<float>(span);
}

// Points at a fraction of the way from a to b, worked in double and narrowed to float. For a 10
// and b 40: mid 25, third 20, two thirds 30, sixth 15, five sixths 35.
float MidPoint(float a, float b) { return static_cast<float>(double(a) + (double(b) - a) / 2); }
float ThirdPoint(float a, float b) { return static_cast<float>(double(a) + (double(b) - a) / 3); }
float TwoThirdsPoint(float a, float b) { return static_cast<float>(double(b) - (double(b) - a) / 3); }
float SixthPoint(float a, float b) { return static_cast<float>(double(a) + (double(b) - a) / 6); }
float FiveSixthsPoint(float a, float b) { return static_cast<float>(double(b) - (double(b) - a) / 6); }

// The larger span decides. Any span of 90 or more gives world, 30 or more continent, 10 or more
// region, and anything smaller local; e.g. spans 45 and 20 give continent.
TextId ExtentClassId(float a, float b) {
  if (a >= 90 || b >= 90) return kExtentWorld;
  if (a >= 30 || b >= 30) return kExtentContinent;
  if (a >= 10 || b >= 10) return kExtentRegion;
  return kExtentLocal;
}

// a is the longitude span and b the latitude span, as ClassifyExtent passes them. For 10 by 20,
// a/b is 0.5, so north-south. For 40 by 20, b/a is 0.5, so east-west. For 10 by 12, the ratios are
// 0.83 and 1.2, both above 0.7, so even.
TextId OrientationClassId(float a, float b) {
  // A zero span makes the quotient fail, which leaves the even class.
  const float limit = 0.7f;
  if (b == 0) return kOrientationEven;
  if (a / b <= limit) return kOrientationNorthSouth;
  if (a == 0) return kOrientationEven;
  if (b / a <= limit) return kOrientationEastWest;
  return kOrientationEven;
}

// Classes the absolute midpoint of the latitudes: 75 and above polar, 40 up to 75 middle, 30 or
// less tropical, and between 30 and 40 subtropical. For example, 35 to 45 has midpoint 40, which
// is middle.
TextId LatitudeClassId(float ymin, float ymax) {
  float m = std::fabs(MidPoint(ymin, ymax));
  if (m >= 75) return kLatitudePolar;
  if (m >= 40) return kLatitudeMiddle;
  if (m <= 30) return kLatitudeTropical;
  return kLatitudeSubtropical;
}

std::string GetExtentClass(float a, float b) { return GetString(ExtentClassId(a, b)); }
std::string GetOrientationClass(float a, float b) { return GetString(OrientationClassId(a, b)); }
std::string GetLatitudeClass(float ymin, float ymax) { return GetString(LatitudeClassId(ymin, ymax)); }

namespace {

using Ids = std::vector<TextId>;

// The projections' display texts by their catalog numbers.
Ids IdsOf(std::initializer_list<int32_t> numbers) {
  Ids ids;
  for (int32_t n : numbers) ids.push_back(TextOfNumber(n));
  return ids;
}

// kE1 to kE4 serve world, continent, region and local extents; kO1 and kO2 serve east-west and
// north-south orientation; kL1 to kL4 serve polar, tropical, middle and other latitudes, as
// SuggestProjections and LatitudeTable pick them.
const Ids kE1 = IdsOf({2075, 2091, 2093, 2095, 2101, 2125, 2127, 2129, 2137, 2145, 2153});
const Ids kE2 = IdsOf({2075, 2111, 2121, 2137, 2141, 2159, 2161, 2163});
const Ids kE3 = IdsOf({2073, 2075, 2079, 2087, 2089, 2091, 2097, 2099, 2111, 2119, 2121,
                 2125, 2133, 2135, 2141, 2149, 2151, 2159, 2161, 2163, 2171});
const Ids kE4 = IdsOf({2073, 2079, 2087, 2089, 2091, 2097, 2099, 2111, 2119, 2121, 2125, 2133,
                 2135, 2141, 2143, 2149, 2151, 2157, 2159, 2161, 2163, 2167, 2171, 2173});
const Ids kO1 = IdsOf({2073, 2079, 2119, 2121, 2143, 2153, 2157, 2167, 2173});
const Ids kO2 = IdsOf({2101, 2157, 2167, 2173});
const Ids kL1 = IdsOf({2075, 2111, 2121, 2137, 2163});
const Ids kL2 = IdsOf({2087, 2089, 2091, 2121, 2125, 2161, 2167});
const Ids kL3 = IdsOf({2073, 2079, 2119, 2143, 2159, 2173});
const Ids kL4 = IdsOf({2073, 2079, 2087, 2089, 2091, 2119, 2121, 2125, 2143, 2159, 2161, 2167});

bool Holds(const Ids& ids, TextId id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Subtropical, and any class not named above, uses kL4.
const Ids& LatitudeTable(TextId latitudeClass) {
  if (latitudeClass == kLatitudePolar) return kL1;
  if (latitudeClass == kLatitudeTropical) return kL2;
  if (latitudeClass == kLatitudeMiddle) return kL3;
  return kL4;
}

}  // namespace

// The result follows the order of the extent table. World takes kE1 whole, with no latitude or
// orientation filter. Other extents keep only the entries the latitude table also holds. For
// region and local extents that are not even, that list is narrowed further to the orientation
// table, and the narrowed list, which may be empty, is used in its place.
std::vector<TextId> SuggestProjections(TextId extentClass, TextId orientationClass, TextId latitudeClass) {
  Ids list, work;
  const Ids& latitude = LatitudeTable(latitudeClass);
  bool oriented = false;
  if (extentClass == kExtentWorld) {
    work = kE1;
  } else {
    const Ids& extent = extentClass == kExtentContinent ? kE2 : extentClass == kExtentRegion ? kE3 : kE4;
    for (TextId id : extent)
      if (Holds(latitude, id)) work.push_back(id);
    // Continent extents skip the orientation filter whatever their orientation.
    if (extentClass != kExtentContinent && orientationClass != kOrientationEven) {
      const Ids& orientation = orientationClass == kOrientationEastWest ? kO1 : kO2;
      for (TextId id : work)
        if (Holds(orientation, id)) list.push_back(id);
      oriented = true;
    }
  }
  // Without the orientation filter, the latitude-filtered list (or kE1 for world) is taken as it
  // is.
  if (!oriented) list.insert(list.end(), work.begin(), work.end());
  // Polar extents gain every kL1 entry not yet listed and then lose every kE1 entry, including kL1
  // entries that kE1 also holds.
  if (latitudeClass == kLatitudePolar) {
    for (TextId id : kL1)
      if (!Holds(list, id)) list.push_back(id);
    for (TextId id : kE1) {
      auto it = std::find(list.begin(), list.end(), id);
      if (it != list.end()) list.erase(it);
    }
  }
  // The geographic projection always ends the list, so the result is never empty.
  list.push_back(texts::kGeographicProjection);
  return list;
}

namespace {

// The private folder of the corner points and what was made in it.
class CornerFiles {
 public:
  // Tries the bases in Bases() order and keeps the first one where mkdtemp creates a unique folder
  // from the XXXXXX template. mkdtemp rewrites the template in place, so pattern then holds the
  // real name. If no base works, the error lists every base tried, and names none when Bases()
  // found none.
  CornerFiles() {
    std::string tried;
    for (const fs::path& base : Bases()) {
      std::string pattern = (base / "bkedit-XXXXXX").string();
      if (!::mkdtemp(pattern.data())) {  // writes: temporary
        tried += (tried.empty() ? "" : ", ") + base.string();
        continue;
      }
      folder_ = pattern;
      windowsFolder_ = platform::files::ToWindows(folder_);
      return;
    }
    throw rt::RuntimeError(rt::kPathNotFound, "Cannot make a temporary folder in " + tried);
  }
  // Removes the three files the extent code makes, then the folder. The error code absorbs
  // failures, so a missing file or a folder left non-empty never makes the destructor throw.
  ~CornerFiles() {
    std::error_code ec;
    for (const char* name : {"xxdat", "xxdat.prj", "xxdatout"}) fs::remove(folder_ / name, ec);  // writes: temporary
    fs::remove(folder_, ec);  // writes: temporary
  }
  // Copying is deleted so that only one object removes the folder.
  CornerFiles(const CornerFiles&) = delete;
  CornerFiles& operator=(const CornerFiles&) = delete;

  // Native names the file for this process's file functions. Windows names the same file as the
  // interpreter sees it, joined with a backslash.
  fs::path Native(const char* name) const { return folder_ / name; }
  // Writes one of the files through the workspace's door of a text file.
  void Write(const char* name, std::string_view content) const {
    platform::workspace::WriteDoor::TextFile(Native(name), Windows(name), true).WriteText(content);
  }
  std::string Windows(const char* name) const { return windowsFolder_ + "\\" + name; }

 private:
  // The interpreter names files by drive letter or share: a folder it cannot
  // name so (the system's /tmp when C: is mapped to a data folder) is no use.
  static bool Nameable(const fs::path& folder) {
    std::string shown;
    try {
      shown = platform::files::ToWindows(folder);
    } catch (const platform::rt::Error&) {  // default: unmapped
      return false;  // a drive map that cannot be read names no folder
    }
    // Accepted names start with a drive letter and colon, e.g. "C:\Temp", or with two backslashes
    // for a share. Any blank is refused because the paths are joined into a blank-separated
    // command line.
    bool drive = shown.size() >= 2 && std::isalpha(static_cast<unsigned char>(shown[0])) && shown[1] == ':';
    return (drive || shown.rfind("\\\\", 0) == 0) && shown.find(' ') == std::string::npos;
  }
  // TEMP, else TMP, when set and free of blanks; then the system's folder;
  // then the root of drive C: — each only when the interpreter can name it.
  static std::vector<fs::path> Bases() {
    std::vector<fs::path> bases;
    auto add = [&](const fs::path& folder) {
      std::error_code ec;
      if (!folder.empty() && fs::is_directory(folder, ec) && Nameable(folder)) bases.push_back(folder);
    };
    for (const char* variable : {"TEMP", "TMP"}) {
      const char* value = std::getenv(variable);
      // Values with blanks are skipped before any conversion. A value shaped like a Windows path
      // (drive or share) is mapped to a native path; any other value is used as it is.
      if (!value || !*value || std::string_view(value).find(' ') != std::string_view::npos) continue;
      std::string_view v(value);
      bool windows = (v.size() >= 2 && v[1] == ':') || v.rfind("\\\\", 0) == 0;
      try {
        add(windows ? platform::files::ToNative(v) : fs::path(v));
      } catch (const platform::rt::Error&) {  // default: unmapped
        // A folder that no drive maps is no place to look.
      }
    }
    std::error_code ec;
    // The error code keeps a missing system folder from throwing; the empty path that results is
    // then dropped by add.
    add(fs::temp_directory_path(ec));
    try {
      add(platform::files::ToNative("C:\\"));
    } catch (const platform::rt::Error&) {  // default: unmapped
      // Without drive C: there is no such place to look.
    }
    return bases;
  }

  fs::path folder_;
  std::string windowsFolder_;
};

void Push(const VaskRef& vask, const std::string& line) {
  platform::com::Call(vask, "PushString", {Variant(line)});
}

// Runs a command line and gives the interpreter's messages (its reason when
// the command failed).
std::vector<std::string> CommandMessages(const VaskRef& vask, const std::string& line) {
  // Messages are gathered in a strings object passed to the call. A failing call is caught, so the
  // caller gets the messages either way and decides success by the output file.
  auto messages = platform::com::Make<platform::strings::VaskStrings>();
  try {
    platform::com::Call(vask, "Command", {Variant(line), Variant(messages)});
  } catch (const platform::rt::Error&) {  // default: failure answer
    // A failed command gives the messages it left, which the caller reads.
  }
  return messages->Strings();
}

void RequireCommandText(const std::optional<std::string>& reason) {
  // A reason from a path or line check aborts with that text; nullopt lets the caller go on.
  if (reason) throw rt::RuntimeError(rt::kInvalidCall, *reason);
}

// A describe variable as a single, read in the user's locale.
float SingleVariable(const VaskRef& vask, const std::string& name) {
  // The text passes through ToLocaleDecimal before CSng, so a describe value is parsed with the
  // user's decimal separator.
  std::string text = ReadVaskVariable(vask, name);
  return rt::CSng(ToLocaleDecimal(text));
}

// "x y" of a point file; numbers always with ".".
std::string PointLine(float x, float y) {
  // CStr follows the locale, so a comma decimal is turned back into a point; e.g. 12,5 and 40 give
  // "12.5 40".
  return rt::Replace(rt::CStr(x), ",", ".") + " " + rt::Replace(rt::CStr(y), ",", ".");
}

// The four projected corners: records of two numbers.
std::optional<std::vector<std::pair<double, double>>> ReadCorners(const fs::path& file) {
  std::string content;
  try {
    content = platform::files::ReadTextFile(file);
  } catch (const platform::rt::Error&) {  // default: failure answer
    return std::nullopt;  // a file that cannot be read gives no corners
  }
  std::vector<std::pair<double, double>> corners;
  // Carriage returns are removed and tabs become blanks, so splitting on "\n" handles both line
  // endings and both separators.
  for (const auto& raw : rt::Split(rt::Replace(content, "\r", ""), "\n")) {
    std::string line = rt::Trim(rt::Replace(raw, "\t", " "));
    if (line.empty()) continue;
    std::vector<double> values;
    // Each non-empty line must hold exactly two numbers. A word that is not a number, or any other
    // count, rejects the whole file.
    for (const auto& word : SplitTrimmed(line, ' ')) {
      const auto v = rt::ReadFileNumber(word);
      if (!v) return std::nullopt;
      values.push_back(*v);
    }
    if (values.size() != 2) return std::nullopt;
    corners.emplace_back(values[0], values[1]);
    // Lines after the fourth corner are not read; fewer than four corners gives nullopt.
    if (corners.size() == 4) break;
  }
  if (corners.size() != 4) return std::nullopt;
  return corners;
}

// Fields are separated by ";" in the order xmin, ymin, xmax, ymax, which ClassifyExtent reads back
// as fields 1 to 4. CStr writes each number in the locale's form.
std::string ExtentText(float xmin, float ymin, float xmax, float ymax) {
  return rt::CStr(xmin) + ";" + rt::CStr(ymin) + ";" + rt::CStr(xmax) + ";" + rt::CStr(ymax);
}

const char* const kWorldExtentMessage =
    "The corners of the dataset could not be projected to geographic coordinates. The suggestions and "
    "default values assume the whole world: longitudes -180 to 180, latitudes -90 to 90.";

}  // namespace

// Reads the dataset's projection into the members and returns its extent in decimal degrees as
// ExtentText. For a CHAMBERLIN input it returns an empty string instead of an extent.
std::string InputAnalysis::GetGeographicExtent(const VaskRef& vask, std::string_view inputPath) {
  // The path is checked before it goes into the describe command; a bad path throws.
  RequireCommandText(CheckCommandPath("Input dataset", inputPath));
  SendVaskCommand(vask, "&describe " + std::string(inputPath));
  InputDatum = rt::Trim(ReadVaskVariable(vask, "PRJ$DATUM"));
  // HasDatum is decided on the raw value, before MapDatumAlias rewrites the name.
  HasDatum = !InputDatum.empty() && InputDatum != "NONE";
  InputDatum = MapDatumAlias(InputDatum);
  InputProjection = rt::UCase(rt::Trim(ReadVaskVariable(vask, "PRJ$NAME")));
  // Returns before the units, shifts, spheroid and extent are read, so those members keep whatever
  // values they already held.
  if (InputProjection == "CHAMBERLIN") return {};

  std::string units = ReadVaskVariable(vask, "PRJ$UNITS");
  InputUnits = rt::LCase(ToLocaleDecimal(units));
  std::string shift = ReadVaskVariable(vask, "PRJ$XSHIFT");
  // A shift that is not numeric counts as 0.
  InputXShift = rt::IsNumeric(ToLocaleDecimal(shift)) ? rt::CDbl(ToLocaleDecimal(shift)) : 0;
  shift = ReadVaskVariable(vask, "PRJ$YSHIFT");
  InputYShift = rt::IsNumeric(ToLocaleDecimal(shift)) ? rt::CDbl(ToLocaleDecimal(shift)) : 0;
  InputSpheroid = ReadVaskVariable(vask, "PRJ$SPHEROID");
  std::string radius = ReadVaskVariable(vask, "PRJ$RADIUS");
  InputRadius = ToLocaleDecimal(radius);
  HasSpheroid = !rt::Trim(InputSpheroid).empty() && rt::Trim(InputSpheroid) != "NONE";

  std::string kind = rt::UCase(DatasetKind);
  // The extent variables carry DSC$ for coverages, GRD$ for grids and no prefix for other kinds;
  // e.g. a grid's xmin is read from GRD$XMIN.
  std::string prefix = kind == "COVERAGE" ? "DSC$" : kind == "GRID" ? "GRD$" : "";
  float xmin = SingleVariable(vask, prefix + "XMIN");
  float ymin = SingleVariable(vask, prefix + "YMIN");
  float xmax = SingleVariable(vask, prefix + "XMAX");
  float ymax = SingleVariable(vask, prefix + "YMAX");
  // Data already in decimal degrees returns the described extent directly, and no files are made.
  if (InputProjection == "GEOGRAPHIC" && InputUnits == "dd") return ExtentText(xmin, ymin, xmax, ymax);

  // The datum and spheroid go into queued lines: refuse what would split them.
  RequireCommandText(vmacnames::CheckInputLine("Datum", InputDatum));
  RequireCommandText(vmacnames::CheckInputLine("Spheroid", InputSpheroid));

  // The temporary folder lasts until the function returns, past the reading of the projected
  // corners, and is then removed.
  CornerFiles files;
  std::string points = files.Windows("xxdat"), projected = files.Windows("xxdatout");
  RequireCommandText(CheckCommandPath("Temporary file", points));
  // Writes the rectangle's four corners, one per line: lower-left, upper-left, lower-right,
  // upper-right.
  files.Write("xxdat", PointLine(xmin, ymin) + "\r\n" + PointLine(xmin, ymax) + "\r\n" + PointLine(xmax, ymin) + "\r\n" +
                          PointLine(xmax, ymax) + "\r\n");
  // The input's prj.tdf is copied beside the points as xxdat.prj. An error while reading it is not
  // caught here and reaches the caller before any command runs.
  std::string inputPrj = std::string(inputPath) + "\\prj.tdf";
  files.Write("xxdat.prj", std::string(platform::files::ReadTextFile(platform::files::ToNative(inputPrj)).Text()));

  // The output projection's lines are queued ahead of the PROJECT FILE command and end with END.
  // Datum and spheroid lines are added only when the input has them.
  Push(vask, "OUTPUT");
  Push(vask, "PROJECTION geographic");
  Push(vask, "UNITS dd");
  if (HasDatum) Push(vask, "DATUM " + InputDatum);
  if (HasSpheroid) Push(vask, "SPHEROID " + InputSpheroid);
  Push(vask, "PARAMETERS");
  Push(vask, "END");
  // Success is judged not by the command itself but by whether xxdatout yields four corners; the
  // messages are kept for the warning.
  auto messages = CommandMessages(vask, "PROJECT FILE " + points + " " + projected);

  auto corners = ReadCorners(files.Native("xxdatout"));
  // UsedWorldExtent records whether the fallback below was taken.
  UsedWorldExtent = !corners;
  if (!corners) {
    // The interpreter's own reason follows the warning (a projection file it
    // cannot read, a datum it cannot shift).
    std::string text = kWorldExtentMessage;
    if (!messages.empty()) {
      text += "\r\n\r\nThe interpreter reported:";
      for (const auto& m : messages) text += "\r\n" + m;
    }
    platform::ui::MsgBox(text, platform::ui::vbExclamation + platform::ui::vbMsgBoxSetForeground,
                         GetString(texts::kWarningTitle));
    return ExtentText(-180, -90, 180, 90);
  }
  // The projected extent holds all four corners: a projected rectangle is
  // seldom a rectangle, so each bound is the extreme over the corners.
  double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
  for (const auto& [x, y] : *corners) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
  return ExtentText(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1), static_cast<float>(y1));
}

void InputAnalysis::ClassifyExtent(std::string_view extent) {
  // Fields are numbered from 1 (1 xmin, 2 ymin, 3 xmax, 4 ymax), and each is passed through
  // ToLocaleDecimal before CSng.
  auto field = [&](int n) {
    std::string text = ListItem(extent, n, ";");
    return rt::CSng(ToLocaleDecimal(text));
  };
  GeoYMin = field(2);
  GeoYMax = field(4);
  GeoXMin = field(1);
  GeoXMax = field(3);
  // Example: "-10;35;20;45" gives a longitude span of 30 and a latitude span of 10. That is
  // continent, east-west (ratio 10/30 ≈ 0.33) and middle latitude (midpoint 40).
  LatitudeClass = LatitudeClassId(GeoYMin, GeoYMax);
  float latSpan = CoordinateSpan(GeoYMin, GeoYMax);
  float lonSpan = CoordinateSpan(GeoXMin, GeoXMax);
  ExtentClass = ExtentClassId(lonSpan, latSpan);
  OrientationClass = OrientationClassId(lonSpan, latSpan);
}

}  // namespace bkedit
