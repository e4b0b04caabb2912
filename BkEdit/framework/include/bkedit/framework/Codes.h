#pragma once
// The typed codes of the field checks (Validation.h, the routines of
// BatchToolFormServices.h and the template's CheckInput/CheckOutput helpers):
// one list each, so that a tool names its codes from here and defines none of
// its own, and a kind cannot be passed where a mode or another kind is meant.
//
// The underlying numbers are the tool library's own and stay fixed: where a
// code leaves for a file or another library as a number, the caller converts
// it there, explicitly, with CodeOf.

#include <cstdint>
#include <type_traits>

namespace bkedit {

// How much a validator checks beyond the path and the name. Default is the
// validator's own choice: Strict for the output coverage and INFO-table
// checks and for subclasses, Lenient for items and inputs.
enum class CheckMode : int32_t {
  Default = 0,
  Lenient = 1,  // the path and the name only: an existing output may be replaced, a read-only input read
  Strict = 2,   // also refuses an existing output, item or subclass, and a read-only input
};

// The dataset an input field must name (the input dataset validators); the
// refusal names the kind's word (InputKindWord).
enum class RequiredKind : int32_t {
  Coverage = 1,
  Polygon = 2,
  Line = 3,
  Point = 4,
  Node = 5,
  Region = 6,
  Annotation = 7,
  Route = 8,
  Section = 9,
  Link = 10,
  Network = 11,  // polygons and lines
  Cogo = 12,
  Tic = 13,  // any coverage; the refusal asks for a "tic coverage."
  Grid = 14,
  Tin = 15,
  Raster = 16,
  Stack = 17,
  GridOrStack = 18,
  CoverageOrGrid = 19,
  TinOrGrid = 20,
  TinGridOrCoverage = 21,
  CoverageWithLines = 22,
  TinGridCoverageOrStack = 23,  // the box form only
};

// The bounds of a tolerance field (the tolerance validators): Fuzzy,
// Proximal and Search must be above 0, the others 0 or above.
enum class ToleranceKind : int32_t {
  Fuzzy = 1,
  Dangle = 2,
  Proximal = 3,
  Weed = 4,
  Z = 5,
  Search = 6,
};

// A tolerance a coverage stores, by the number the GIS library reads it with
// (GetCoverageTolerance).
enum class StoredTolerance : int32_t {
  Fuzzy = 1,
  TicMatch = 2,
  Edit = 3,
  Dangle = 4,
  NodeSnap = 5,
  Weed = 6,
  Grain = 7,
  Snap = 8,
};

// The remembered folder that completes a bare name (ResolveDefaultPath).
enum class RememberedFolder : int32_t {
  Input = 1,
  Output = 2,
};

// The number of a code, for the edge where it leaves as one.
template <typename Code>
  requires std::is_enum_v<Code>
constexpr std::underlying_type_t<Code> CodeOf(Code code) {
  return static_cast<std::underlying_type_t<Code>>(code);
}

}  // namespace bkedit
