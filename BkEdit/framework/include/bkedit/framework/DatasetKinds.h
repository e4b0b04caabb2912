/*
 * Plain int32_t copies of the RequiredKind values in Codes.h, with the same names and the same
 * numbers from 1 to 23. Nothing in the language ties the two lists together, so a number changed
 * in one must be changed in the other.
 */
#pragma once
// The required kinds of the input dataset validators (Validation.h) by name,
// for the forms: datasetkind::kPolygon is 2.

#include <cstdint>

namespace bkedit {

namespace datasetkind {
inline constexpr int32_t kCoverage = 1;
inline constexpr int32_t kPolygon = 2;
inline constexpr int32_t kLine = 3;
inline constexpr int32_t kPoint = 4;
inline constexpr int32_t kNode = 5;
inline constexpr int32_t kRegion = 6;
inline constexpr int32_t kAnnotation = 7;
inline constexpr int32_t kRoute = 8;
inline constexpr int32_t kSection = 9;
inline constexpr int32_t kLink = 10;
// Polygons and lines, as RequiredKind::Network.
inline constexpr int32_t kNetwork = 11;
inline constexpr int32_t kCogo = 12;
// Any coverage passes, but the refusal still asks for a "tic coverage."
inline constexpr int32_t kTic = 13;
inline constexpr int32_t kGrid = 14;
inline constexpr int32_t kTin = 15;
inline constexpr int32_t kRaster = 16;
inline constexpr int32_t kStack = 17;
inline constexpr int32_t kGridOrStack = 18;
inline constexpr int32_t kCoverageOrGrid = 19;
inline constexpr int32_t kTinOrGrid = 20;
inline constexpr int32_t kTinGridOrCoverage = 21;
inline constexpr int32_t kCoverageWithLines = 22;
// Only the box form takes this kind.
inline constexpr int32_t kTinGridCoverageOrStack = 23;
}  // namespace datasetkind

}  // namespace bkedit
