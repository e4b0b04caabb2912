/*
 * Reads units, z factors, tolerances, extents and raster facts for datasets, and turns raw unit
 * strings into display texts. Most readers first send a describe command for the dataset to the
 * vask object, then read the variables named after it; skipping the describe step leaves those
 * reads with no dataset behind them. Unit names are compared with the texts from GetString, so
 * conversion works on display names, not on raw engine strings. Raster and coverage helpers open
 * workspaces directly and treat an absence error as "no value", while any other error propagates.
 */
#include "bkedit/framework/Units.h"

#include <cmath>
#include <cstdlib>
#include <exception>

#include "TextUtil.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/Texts.h"
#include "platform/com/Call.h"
#include "platform/files/Paths.h"
#include "platform/rt/Absence.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/strings/VaskStrings.h"

namespace bkedit {

namespace gis = platform::host::gis;

namespace {

// Returns false without sending anything when there is no vask object, when the dataset is blank,
// or when CheckCommandPath reports a problem with the path. The dataset text then goes straight
// into the command line.
bool DescribeDataset(const VaskRef& vask, std::string_view dataset) {
  if (!vask || detail::IsEmptyOrSpaces(dataset) || CheckCommandPath("Dataset", dataset)) return false;
  SendVaskCommand(vask, "&describe " + std::string(dataset));
  return true;
}

// Gives nothing both when the describe step is refused and when the variable's text does not parse
// as a number.
std::optional<double> DescribedNumber(const VaskRef& vask, std::string_view dataset, std::string_view variable) {
  if (!DescribeDataset(vask, dataset)) return std::nullopt;
  return platform::rt::ReadFileNumber(ReadVaskVariable(vask, variable));
}

// Metres in one unit of the texts 23608 ... 23616 that convert.
std::optional<double> MetresPer(std::string_view name) {
  // Each factor is metres per unit, so a ratio of two factors converts between any pair of units
  // in the table.
  static const std::pair<TextId, double> units[] = {{texts::kM, 1.0},      {texts::kMm, 0.001},  {texts::kCm, 0.01},
                                                     {texts::kKm, 1000.0},  {texts::kFt, 0.3048}, {texts::kYd, 0.9144},
                                                     {texts::kMi, 1609.344}};
  // A name matches only when it equals the text exactly; any other spelling yields nothing.
  for (const auto& [text, metres] : units)
    if (GetString(text) == name) return metres;
  return std::nullopt;
}

// Known words map to unit texts. A number is read as units per metre: 100 gives centimetres, 1000
// millimetres, 0.001 kilometres. Narrow bands catch rounded inch, mile and nautical-mile values.
// zUnits turns off the singular "METER" and the "RADIANS" forms. Text that is neither a known word
// nor a number gives an empty string.
std::string MapUnits(std::string_view units, bool zUnits) {
  std::string trimmed = detail::Trim(units);
  std::string upper = detail::UCase(units);
  // A blank text or "NO" in any case means the units are undefined.
  if (trimmed.empty() || detail::UCase(trimmed) == "NO") return GetString(texts::kUndefinedUnits);
  if (trimmed == "DD") return GetString(texts::kDD);
  if (upper == "METERS" || (!zUnits && upper == "METER")) return GetString(texts::kM);
  if (upper == "FEET") return GetString(texts::kFt);
  if (!zUnits && upper == "RADIANS") return "Radians";
  auto v = platform::rt::ReadFileNumber(trimmed);
  if (!v) return {};
  double value = *v;
  if (value == 100) return GetString(texts::kCm);
  if (value == 1000) return GetString(texts::kMm);
  if (value == 0.001) return GetString(texts::kKm);
  if (value >= 39.37 && value < 39.38) return GetString(texts::kUnitsIn);
  if (value >= 0.0006213 && value < 0.0006215) return GetString(texts::kMi);
  if (value >= 0.00053994 && value < 0.00053996) return GetString(texts::kNm);
  if (value == 1.094) return GetString(texts::kYd);
  // A number with no match keeps its text, followed by the unit text: "2.5" comes back as "2.5"
  // plus kUnitsM.
  return trimmed + GetString(texts::kUnitsM);
}

}  // namespace

double GetUnitConversionFactor(std::string_view source, std::string_view target) {
  auto from = MetresPer(source);
  auto to = MetresPer(target);
  // An unknown name on either side gives 1, which leaves values unchanged. Example: feet to metres
  // is 0.3048 / 1 = 0.3048, and kilometres to metres is 1000 / 1 = 1000.
  if (!from || !to) return 1;
  return *from / *to;
}

bool IsKnownUnitName(std::string_view first, std::string_view second) {
  return MetresPer(first).has_value() && MetresPer(second).has_value();
}

std::string UnitsNameOf(std::string_view units) { return MapUnits(units, false); }

// Prefers the coverage's own spatial reference. A projected reference gives its linear unit and a
// geographic one its angular unit; any other kind leaves units blank, which maps to the
// undefined-units text. Only when the coverage cannot be opened does it fall back to the describe
// command.
std::string GetDatasetUnits(const VaskRef& vask, std::string_view dataset) {
  if (detail::IsEmptyOrSpaces(dataset)) return {};
  std::string units;
  if (auto sr = OpenCoverageDataset(dataset)) {
    if (sr->kind == gis::SpatialReference::Kind::Projected) units = sr->linearUnit;
    else if (sr->kind == gis::SpatialReference::Kind::Geographic) units = sr->angularUnit;
  } else {
    if (!DescribeDataset(vask, dataset)) return {};
    units = ReadVaskVariable(vask, "PRJ$UNITS");
  }
  return MapUnits(units, false);
}

std::string GetZUnitsName(const VaskRef& vask, std::string_view dataset) {
  if (!DescribeDataset(vask, dataset)) return {};
  return MapUnits(ReadVaskVariable(vask, "PRJ$ZUNITS"), true);
}

// The fallback is returned in the same number format as a computed factor when it parses, and as
// typed otherwise.
std::string GetZFactor(const VaskRef& vask, std::string_view dataset, std::string_view fallback) {
  if (detail::IsEmptyOrSpaces(dataset)) return {};
  auto fallbackText = [&] {
    auto v = platform::rt::ReadFileNumber(std::string(fallback));
    return v ? platform::rt::FormatNumber(*v) : std::string(fallback);
  };
  if (!DescribeDataset(vask, dataset)) return fallbackText();
  std::string u = ReadVaskVariable(vask, "PRJ$UNITS");
  std::string z = ReadVaskVariable(vask, "PRJ$ZUNITS");
  // Equal units, or "NO" on either side, need no scaling, so the engine is not asked.
  if (z == u || z == "NO" || u == "NO") return "1";
  // Units texts go into a command line only when they are plain values.
  if (CheckCommandName("Z units", z) || CheckCommandName("Units", u)) return fallbackText();
  auto messages = platform::com::Make<platform::strings::VaskStrings>();
  platform::com::Call(vask, "Command",
                      {platform::com::Variant("GETZFACTOR " + z + " " + u), platform::com::Variant(messages)});
  // Only the first message holding the phrase is used. Its first word that parses as a number is
  // the factor; if it has none, the loop stops and the fallback is used.
  for (const std::string& message : messages->Strings()) {
    if (message.find("by z_factor of") == std::string::npos) continue;
    for (int w = 1, n = ListCount(message, " "); w <= n; ++w)
      if (auto v = platform::rt::ReadFileNumber(ListItem(message, w, " "))) return platform::rt::FormatNumber(*v);
    break;
  }
  return fallbackText();
}

// The tolerance is the larger of the x and y extents divided by 10000. Example: x from 0 to 25000
// and y from 0 to 12000 gives 25000 / 10000 = 2.5.
std::optional<double> GetDefaultTolerance(const VaskRef& vask, std::string_view dataset) {
  if (!DescribeDataset(vask, dataset)) return std::nullopt;
  auto xmin = platform::rt::ReadFileNumber(ReadVaskVariable(vask, "DSC$XMIN"));
  auto xmax = platform::rt::ReadFileNumber(ReadVaskVariable(vask, "DSC$XMAX"));
  auto ymin = platform::rt::ReadFileNumber(ReadVaskVariable(vask, "DSC$YMIN"));
  auto ymax = platform::rt::ReadFileNumber(ReadVaskVariable(vask, "DSC$YMAX"));
  if (!xmin || !xmax || !ymin || !ymax) return std::nullopt;
  double dx = std::fabs(*xmax - *xmin), dy = std::fabs(*ymax - *ymin);
  // The value is formatted and parsed back, so the returned number equals the one a user would see
  // written out.
  return *platform::rt::ReadFileNumber(platform::rt::FormatNumber((dx >= dy ? dx : dy) / 10000));
}

// Unlike GetDefaultTolerance, this uses the x extent only and computes in single precision.
std::optional<std::string> FormatDefaultTolerance(const VaskRef& vask, std::string_view dataset, int32_t decimals) {
  if (!DescribeDataset(vask, dataset)) return std::nullopt;
  auto xmin = platform::rt::ReadFileNumber(ReadVaskVariable(vask, "DSC$XMIN"));
  auto xmax = platform::rt::ReadFileNumber(ReadVaskVariable(vask, "DSC$XMAX"));
  if (!xmin || !xmax) return std::nullopt;
  float width = static_cast<float>(std::fabs(*xmax - *xmin)) / 10000.0f;
  double value = width;
  // A decimals of 0 keeps the whole value. Otherwise the single-precision text is cut: a width of
  // 12345 gives 1.2345, and 2 decimals give "1.23", so 1.23.
  if (decimals != 0) value = *platform::rt::ReadFileNumber(TruncateDecimals(platform::rt::FormatSingle(width), ".", decimals));
  return platform::rt::FormatNumber(value);
}

// A blank coverage gives 0. Otherwise the step is one hundredth of the absolute x extent.
double GetCoverageWidthStep(std::string_view coverage) {
  if (detail::IsEmptyOrSpaces(coverage)) return 0;
  auto c = gis::CoverageWorkspace::Open(GetParentPath(coverage)).OpenCoverage(GetLeafName(coverage));
  return std::fabs(c.XMax() - c.XMin()) / 100;
}

std::optional<float> GetGridZMax(const VaskRef& v, std::string_view grid) {
  auto n = DescribedNumber(v, grid, "GRD$ZMAX");
  return n ? std::optional<float>(static_cast<float>(*n)) : std::nullopt;
}
std::optional<float> GetGridZMin(const VaskRef& v, std::string_view grid) {
  auto n = DescribedNumber(v, grid, "GRD$ZMIN");
  return n ? std::optional<float>(static_cast<float>(*n)) : std::nullopt;
}
std::optional<int32_t> GetImageBandCount(const VaskRef& v, std::string_view image) {
  auto n = DescribedNumber(v, image, "IMG$NBANDS");
  // The band count is read as a double and cut toward zero into an int32_t.
  return n ? std::optional<int32_t>(static_cast<int32_t>(*n)) : std::nullopt;
}
// The tin extremes come back as formatted text, while the grid ones above come back as float.
std::optional<std::string> GetTinZMax(const VaskRef& v, std::string_view tin) {
  auto n = DescribedNumber(v, tin, "TIN$ZMAX");
  return n ? std::optional<std::string>(platform::rt::FormatNumber(*n)) : std::nullopt;
}
std::optional<std::string> GetTinZMin(const VaskRef& v, std::string_view tin) {
  auto n = DescribedNumber(v, tin, "TIN$ZMIN");
  return n ? std::optional<std::string>(platform::rt::FormatNumber(*n)) : std::nullopt;
}

namespace {

gis::RasterDataset OpenRaster(std::string_view path, long hwnd) {
  std::string folder = platform::files::GetParentFolderName(path);
  std::string base = platform::files::GetBaseName(path);
  return gis::RasterWorkspace::Open(folder, hwnd).OpenRasterDataset(base);
}

}  // namespace

double GetRasterCellSize(std::string_view raster, long hwnd) {
  try {
    auto r = OpenRaster(raster, hwnd);
    // The cell size is the mean of the x and y sizes: 10 and 20 give 15.
    return (r.cellSizeX + r.cellSizeY) / 2;
  } catch (const platform::rt::Error& e) {
    if (!platform::rt::IsAbsence(e)) throw;
    return 0;  // a raster that cannot be opened has no cell size
  }
}

int16_t GetRasterValueKind(std::string_view raster, long hwnd) {
  try {
    // Returns 1 for an integer raster and 2 for any other.
    return OpenRaster(raster, hwnd).isInteger ? 1 : 2;
  } catch (const platform::rt::Error& e) {
    if (!platform::rt::IsAbsence(e)) throw;
    return 0;  // a raster that cannot be opened is of no kind
  }
}

// Reads band 1 only. Errors from opening the raster are not caught here, unlike the two readers
// above.
std::pair<double, double> GetRasterValueRange(std::string_view raster, long hwnd) {
  return OpenRaster(raster, hwnd).BandStatistics(1);
}

std::optional<gis::SpatialReference> OpenCoverageDataset(std::string_view coverage) {
  try {
    if (detail::IsEmptyOrSpaces(coverage)) return std::nullopt;
    // The parent path names the workspace and the leaf names the coverage inside it.
    return gis::CoverageWorkspace::Open(GetParentPath(coverage)).OpenCoverage(GetLeafName(coverage)).GetSpatialReference();
  } catch (const platform::rt::Error& e) {
    if (!platform::rt::IsAbsence(e)) throw;
    return std::nullopt;  // a coverage that cannot be opened has no reference
  }
}

std::string GetDatasetSpatialReferenceName(std::string_view coverage) {
  auto sr = OpenCoverageDataset(coverage);
  return sr ? sr->name : std::string();
}

// Keeps the separator and at most decimals characters after it. Example: "3.14159" with "." and 2
// gives p = 1 and keep = 4, so "3.14". A decimals of 0 leaves "3." with the separator at the end.
// Without a separator, or with an empty one, the text is returned whole.
std::string TruncateDecimals(std::string_view number, std::string_view separator, int32_t decimals) {
  size_t p = separator.empty() ? std::string_view::npos : number.find(separator);
  if (p == std::string_view::npos) return std::string(number);
  size_t keep = p + 1 + static_cast<size_t>(decimals);  // p is 0-based: p + 1 characters up to the separator
  if (keep < number.size()) return std::string(number.substr(0, keep));
  return std::string(number);
}

}  // namespace bkedit
