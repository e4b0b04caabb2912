#pragma once
// The checks of the tool forms' fields: validation messages, the output,
// input and value validators. Each validator has a box form, which checks a
// text box, and a cells form, which checks a range of cells of one batch-grid
// column (rows first to last, inclusive) through the grid's "SetCellValue"
// (row, column, text) and "HighLightCells" (first row, column, last row,
// column).
//
// A refused field shows exactly one warning (titled text 25004) and gets its
// fallback text back; a bare name is completed with the remembered Input or
// Output Path. Accepting an input or output remembers its folder.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bkedit/framework/Codes.h"
#include "bkedit/framework/DatasetRequests.h"
#include "platform/batchgrid/GridColumn.h"

namespace platform::ui {
class TextBox;
}

namespace bkedit {

using GridRef = platform::com::Ptr<platform::com::IDispatch>;
using platform::batchgrid::GridColumn;

// The cells a cells validator checks and writes.
struct CellRange {
  GridRef grid;
  GridColumn column{};
  int32_t firstRow = 0;
  int32_t lastRow = 0;
};

// --- Messages.

// Shows the message of a refusal (text 26035, CR LF, the refusal's detail);
// a number outside the list shows nothing. The extension names the required
// extension of WrongExtension.
void ShowValidationError(ValidationRefusal code, std::string_view name, std::string_view extension = {});
// True, after a message naming it, when the name holds one of
// : ; ' , | " ] [ { } ! @ # $ % ^ & * ( ) < > ? + - =  (the first of this list found).
bool CheckNameCharacters(std::string_view name);
// The name after the remembered Input Path or Output Path: "roads" with
// "d:\work" gives "D:\work\roads".
std::string ResolveDefaultPath(std::string_view name, RememberedFolder folder);

// --- Output validators. Mode (coverage, INFO table): Lenient checks path and
// name, Strict (and Default) also refuses an existing output. `cellText` is
// trimmed in place.

bool ValidateOutputCoverageBox(platform::ui::TextBox& box, std::string_view fallback, CheckMode mode);
// The same for a new grid: its name by the grid name rule.
bool ValidateOutputGridBox(platform::ui::TextBox& box, std::string_view fallback, CheckMode mode);
bool ValidateOutputCoverageCells(std::string& cellText, const CellRange& cells, std::string_view fallback,
                                 CheckMode mode);
bool ValidateOutputTableBox(platform::ui::TextBox& box, std::string_view fallback, CheckMode mode, long windowHandle,
                            bool allowNoInfo);
// The leaf may have at most 13 characters here (32 in the box form).
bool ValidateOutputTableCells(std::string& cellText, const CellRange& cells, std::string_view fallback, CheckMode mode,
                              bool allowNoInfo);
bool ValidateOutputFileBox(platform::ui::TextBox& box, std::string_view fallback, std::string_view extension = {});
bool ValidateOutputFileCells(std::string& cellText, const CellRange& cells, std::string_view fallback,
                             std::string_view extension = {});
bool ValidateOutputWorkspaceBox(platform::ui::TextBox& box, std::string_view fallback);
bool ValidateOutputWorkspaceCells(std::string& cellText, const CellRange& cells, std::string_view fallback);

// --- Input validators. Mode Strict also refuses a read-only input; the
// required kinds are listed in Codes.h.

bool ValidateInputDatasetBox(platform::ui::TextBox& box, RequiredKind kind, std::string_view fallback, CheckMode mode,
                             long windowHandle);
bool ValidateInputDatasetCells(std::string& cellText, RequiredKind kind, const CellRange& cells,
                               std::string_view fallback, CheckMode mode, long windowHandle);
bool ValidateInputTableBox(platform::ui::TextBox& box, std::string_view fallback, CheckMode mode, long windowHandle);
bool ValidateInputTableCells(std::string& cellText, const CellRange& cells, std::string_view fallback, CheckMode mode,
                             long windowHandle);
bool ValidateInputFileBox(platform::ui::TextBox& box, std::string_view fallback, CheckMode mode,
                          std::string_view extension = {});
bool ValidateInputFileCells(std::string& cellText, const CellRange& cells, std::string_view fallback, CheckMode mode,
                            std::string_view extension = {});
// The kind word a refusal names ("line coverage."); the cells form differs
// for Stack, CoverageOrGrid and TinGridCoverageOrStack.
std::string InputKindWord(RequiredKind kind, bool cells);
// "c:\work\roads.pat", ".aat", ".nat" or a name holding pat, rat or tat
// after its first period, of an existing coverage (the name before that
// period, in the path's last element only).
bool IsFeatureAttributeTable(std::string_view path);

// --- Value validators.

// Tolerance kinds: Fuzzy, Proximal, Search (above 0); Dangle, Weed, Z and a
// number outside the list (0 or above). True also for an unchanged value.
bool ValidateToleranceBox(platform::ui::TextBox& box, std::string_view fallback, ToleranceKind kind);
bool ValidateToleranceCells(const std::string& cellText, const CellRange& cells, std::string_view fallback,
                            ToleranceKind kind);
// The heading and the bound text of a tolerance kind.
std::pair<std::string, std::string> ToleranceTexts(ToleranceKind kind);
bool ValidateZFactorBox(platform::ui::TextBox& box, std::string_view fallback);
bool ValidateZFactorCells(const std::string& cellText, const CellRange& cells, std::string_view fallback);
// A new INFO item name; mode Strict asks the interpreter whether the item
// exists (Default counts as Lenient).
bool ValidateItemBox(const VaskRef& vask, platform::ui::TextBox& box, std::string_view table,
                     std::string_view fallback, CheckMode mode);
bool ValidateItemCells(const VaskRef& vask, std::string& cellText, std::string_view table, const CellRange& cells,
                       std::string_view fallback, CheckMode mode);
// A new subclass name; prefix "REGION.", "ROUTE.", "SECTION." or "ANNO.".
// Mode Strict (and Default) refuses a subclass the coverage has.
bool ValidateSubclassBox(const VaskRef& vask, platform::ui::TextBox& box, std::string_view coverage, CheckMode mode,
                         std::string_view prefix, bool prefixed = false);
bool ValidateSubclassCells(const VaskRef& vask, std::string& cellText, std::string_view coverage,
                           const CellRange& cells, CheckMode mode, std::string_view prefix, bool prefixed = false);

}  // namespace bkedit
