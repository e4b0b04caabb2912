#pragma once
// InputAnalysis: what the projection wizard learns about its input — the
// coordinate system the interpreter reports, the dataset's extent projected
// to geographic coordinates, the class texts derived from that extent, the
// projections suggested for it and the default-value formulas.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bkedit/framework/DatasetRequests.h"
#include "bkedit/framework/Texts.h"

namespace bkedit {

// Class text numbers.
inline constexpr TextId kExtentWorld = texts::Numbered(1524), kExtentContinent = texts::Numbered(1525), kExtentRegion = texts::Numbered(1526), kExtentLocal = texts::Numbered(1527);
inline constexpr TextId kLatitudePolar = texts::Numbered(1528), kLatitudeMiddle = texts::Numbered(1529), kLatitudeTropical = texts::Numbered(1530), kLatitudeSubtropical = texts::Numbered(1531);
inline constexpr TextId kOrientationNorthSouth = texts::Numbered(1532), kOrientationEastWest = texts::Numbered(1533), kOrientationEven = texts::Numbered(1534);

// Extent and latitude spans in degrees: a and b both negative |b - a|; a
// negative, b not b + |a|; a not negative, b negative (across the 180th
// meridian) (180 - a) + (180 + b); both not negative b - a.
float CoordinateSpan(float a, float b);
float MidPoint(float a, float b);         // a + (b - a) / 2
float ThirdPoint(float a, float b);       // a + (b - a) / 3
float TwoThirdsPoint(float a, float b);   // b - (b - a) / 3
float SixthPoint(float a, float b);       // a + (b - a) / 6
float FiveSixthsPoint(float a, float b);  // b - (b - a) / 6

// Class text numbers of spans and latitudes, and their texts.
TextId ExtentClassId(float lonSpan, float latSpan);
TextId OrientationClassId(float lonSpan, float latSpan);
TextId LatitudeClassId(float ymin, float ymax);
std::string GetExtentClass(float lonSpan, float latSpan);
std::string GetOrientationClass(float lonSpan, float latSpan);
std::string GetLatitudeClass(float ymin, float ymax);

// The projections (display text numbers) suggested for the three classes, in
// the order they are added to the (sorted) candidate list; "Geographic" last.
std::vector<TextId> SuggestProjections(TextId extentClass, TextId orientationClass, TextId latitudeClass);

// What the interpreter reports of the input and the extent derived from it.
struct InputAnalysis {
  std::string DatasetKind;
  std::string InputDatum;
  bool HasDatum = false;
  std::string InputProjection;
  std::string InputUnits;
  double InputXShift = 0, InputYShift = 0;
  std::string InputSpheroid;
  std::string InputRadius;
  bool HasSpheroid = false;
  float GeoXMin = 0, GeoYMin = 0, GeoXMax = 0, GeoYMax = 0;
  TextId LatitudeClass{}, ExtentClass{}, OrientationClass{};
  // The corners could not be projected and the whole world was assumed.
  bool UsedWorldExtent = false;

  // Describes the input through the interpreter and returns its extent in
  // geographic coordinates, "xmin;ymin;xmax;ymax" in the user's locale; ""
  // for a Chamberlin input. The corners are projected with "PROJECT FILE"
  // through a point file in a private temporary folder, which is removed
  // afterwards. When the projected points cannot be read, the extent is the
  // whole world (-180, -90, 180, 90), UsedWorldExtent is set and the user is
  // told. Other failures raise run-time errors for the caller's error exit.
  std::string GetGeographicExtent(const VaskRef& vask, std::string_view inputPath);

  // Sets the Geo members and the class numbers from an extent string.
  void ClassifyExtent(std::string_view extent);
};

}  // namespace bkedit
