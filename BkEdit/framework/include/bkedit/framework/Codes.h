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

// Why a validator refuses an entry (ShowValidationError): the message shows
// text 26035 and the refusal's own line.
enum class ValidationRefusal : int32_t {
  NotFound = 1,                // "<name> does not exist."
  PathHoldsSpace = 2,
  NoWriteAccess = 3,
  FolderExists = 4,
  FileExists = 5,
  PathNotFound = 6,            // "Path <name> does not exist."
  NameTooLong = 7,             // over 13 characters
  NameBeginsWithDigit = 8,
  WrongExtension = 9,          // names the required extension
  ReservedCharacters = 10,
  InfoTableExists = 11,
  InfoTableNameTooLong = 12,   // over 32 characters
  ItemExists = 13,
  ItemNameHoldsSpace = 14,
  ItemNameTooLong = 15,        // over 16 characters
  SubclassNameHoldsSpace = 16,
  SubclassExists = 17,
  NotAWorkspace = 18,
  InsideDataset = 19,          // a dataset within a dataset's folder
  CoverageExists = 20,
  GridExists = 21,
};

// What a tool form's handler was doing when an error reached it: the message
// of the error exit (HandleToolError). Any other number reads as Running.
enum class ToolErrorKind : int32_t {
  Running = 0,
  Browsing = 1,
  DragDrop = 2,
  Starting = 4,   // the form unloads
  Executing = 5,
  Silent = 6,     // no message
};

// What the error exit does with the form.
enum class ToolErrorExit : int32_t {
  KeepForm = 1,
  UnloadForm = 2,  // also clears ToolCurrentlyRunning
};

// The files the tool forms' file dialog offers (BrowseForFile).
enum class ScriptFileKind : int32_t {
  Script = 0,      // ".vmac"
  BatchFile = 1,   // ".bat"
  Geodatabase = 2, // ".mdb"
  Projection = 3,  // ".prj"
};

// The dataset name object OpenDatasetName makes.
enum class DatasetNameKind : int32_t {
  Coverage = 1,
  Raster = 6,
};

// How a run ended, as the runners return it and ShowBatchMessages reports it.
enum class RunStatus : int32_t {
  Succeeded = 0,
  Warned = 1,
  Failed = 2,  // also: nothing ran
};

// The number of a code, for the edge where it leaves as one.
template <typename Code>
  requires std::is_enum_v<Code>
constexpr std::underlying_type_t<Code> CodeOf(Code code) {
  return static_cast<std::underlying_type_t<Code>>(code);
}

}  // namespace bkedit
