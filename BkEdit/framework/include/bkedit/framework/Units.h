#pragma once
// Units, default tolerances and z-factors of datasets: the unit names (texts
// 23606 to 23617 of the string service), conversions between linear units,
// readers that describe a dataset through the interpreter ("&describe ") or
// open it through the GIS object library, and TruncateDecimals.
//
// The describe readers answer nothing (std::nullopt) when a variable is not a
// number, as for a dataset that does not exist ("undefined variable"): the
// caller reports it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "bkedit/framework/DatasetRequests.h"
#include "platform/host/GisData.h"

namespace bkedit {

// The number of target units in one source unit; 1 when either name is not
// one of m, mm, cm, km, ft, yd, mi (texts 23608 to 23612, 23614, 23616).
double GetUnitConversionFactor(std::string_view source, std::string_view target);
bool IsKnownUnitName(std::string_view first, std::string_view second);
// The name of a units text ("METERS", "NO", "DD", "39.37"): see docs/bkedit-checks.md.
std::string UnitsNameOf(std::string_view units);

// The map units of a coverage (its spatial reference) or dataset (PRJ$UNITS).
std::string GetDatasetUnits(const VaskRef& vask, std::string_view dataset);
std::string GetZUnitsName(const VaskRef& vask, std::string_view dataset);
// "1" when z and map units agree or either is "NO"; else what "GETZFACTOR"
// says, or the fallback.
std::string GetZFactor(const VaskRef& vask, std::string_view dataset, std::string_view fallback);
// The larger extent side / 10000.
std::optional<double> GetDefaultTolerance(const VaskRef& vask, std::string_view dataset);
std::optional<std::string> FormatDefaultTolerance(const VaskRef& vask, std::string_view dataset, int32_t decimals);
double GetCoverageWidthStep(std::string_view coverage);
std::optional<float> GetGridZMax(const VaskRef& vask, std::string_view grid);
std::optional<float> GetGridZMin(const VaskRef& vask, std::string_view grid);
std::optional<int32_t> GetImageBandCount(const VaskRef& vask, std::string_view image);
std::optional<std::string> GetTinZMax(const VaskRef& vask, std::string_view tin);
std::optional<std::string> GetTinZMin(const VaskRef& vask, std::string_view tin);
// Raster readers through the library; 0 on failure.
double GetRasterCellSize(std::string_view raster, long windowHandle = 0);
int16_t GetRasterValueKind(std::string_view raster, long windowHandle = 0);  // 1 integer, 2 other
// Minimum and maximum of the first band; library failures reach the caller.
std::pair<double, double> GetRasterValueRange(std::string_view raster, long windowHandle = 0);
std::optional<platform::host::gis::SpatialReference> OpenCoverageDataset(std::string_view coverage);
std::string GetDatasetSpatialReferenceName(std::string_view coverage);
// Cuts the number text n characters after the separator ("12.34567", ".", 2
// gives "12.34"; with 0 "12.").
std::string TruncateDecimals(std::string_view number, std::string_view separator, int32_t decimals);

}  // namespace bkedit
