/*
 * Builds the batch form that runs Regionpoly on region coverages, one grid row per run: input
 * coverage, output coverage, region subclass and output INFO table. The spec fixes the four
 * columns, and the constructor binds one dialog field to each. The framework then calls CheckField
 * for a dialog field, CheckCells for a range of cells, ShowRowInDialog and RowForDataset to move
 * rows, and RewriteArguments before a run. The table's rule goes through Overlap. When a
 * subclass's regions overlap, the table field or cell is emptied and the check fails until a table
 * is given; otherwise "<optional>" may stand.
 */
#include "FrmRegionToPoly.h"

#include <algorithm>

#include "RegionChecks.h"
#include "bkedit/framework/Codes.h"
#include "bkedit/framework/DatasetRequests.h"
#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/Texts.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "bkedit/framework/Validation.h"
#include "platform/rt/Error.h"
#include "platform/rt/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Ui.h"

namespace bkedit {

namespace ui = platform::ui;
using platform::rt::RuntimeError;
using platform::rt::Trim;

namespace {

// The table column alone sets checkAlways and defaults to "<optional>". CheckCells reads that
// default, or "#", as no table given and then tests the overlap.
BatchToolSpec RegionToPolySpec() {
  BatchToolSpec s;
  s.captionText = texts::kRegionToPolygonCoverage;
  s.helpContext = 1310000;
  s.toolname = "RegionPoly";
  s.verb = "Regionpoly";
  s.columns = ColumnRows<0>()
                  .Column<FrmRegionToPoly::kInputColumn>({.captionText = texts::kRegionToPolyInputCoverage,
                                                          .defaultValue = "",
                                                          .required = true,
                                                          .lock = ColumnLock::Write,
                                                          .widthPercent = 30,
                                                          .word = ColumnWord::CoverPath,
                                                          .number = false,
                                                          .checkAlways = false})
                  .Column<FrmRegionToPoly::kOutputColumn>({.captionText = texts::kCogoOutputCoverage,
                                                           .defaultValue = "",
                                                           .required = true,
                                                           .lock = ColumnLock::None,
                                                           .widthPercent = 30,
                                                           .word = ColumnWord::CoverPath,
                                                           .number = false,
                                                           .checkAlways = false})
                  .Column<FrmRegionToPoly::kSubclassColumn>({.captionText = texts::kSubclass,
                                                             .defaultValue = "",
                                                             .required = true,
                                                             .lock = ColumnLock::None,
                                                             .widthPercent = 15,
                                                             .word = ColumnWord::Value,
                                                             .number = false,
                                                             .checkAlways = false})
                  .Column<FrmRegionToPoly::kOutputTableColumn>({.captionText = texts::kRegionToPolyOutputTable,
                                                                .defaultValue = "<optional>",
                                                                .required = true,
                                                                .lock = ColumnLock::None,
                                                                .widthPercent = 25,
                                                                .word = ColumnWord::InfoTable,
                                                                .number = false,
                                                                .checkAlways = true});
  s.outputColumn = FrmRegionToPoly::kOutputColumn;
  s.inputTypes = "REGIONCOVERAGE";
  s.dropTypes = "REGIONCOVERAGE";
  s.browseTitleText = texts::kChooseRegionCoverages;
  s.formWidthMetric = 3911;
  return s;
}

}  // namespace

// The table's browse button gets its own handler, OnBrowseTable, which asks for an INFO table
// rather than a coverage. Giving it the focus validates the dialog's fields first.
FrmRegionToPoly::FrmRegionToPoly() : BatchToolForm("FrmRegionToPoly", RegionToPolySpec()) {
  PlaceFrame(5535, 1875, 2340, ButtonStack::Close);
  PutOnPanel({&cboSubclass});
  PlaceLabels({{LblInCov, texts::kRegionToPolyInputCoverageLabel, 120},
               {lblSubclass, texts::kSubclassLabel, 540},
               {LblOutCov, texts::kRegionToPolyOutputCoverageLabel, 960},
               {lblOutTable, texts::kRegionToPolyOutputTableLabel, 1380}});
  PlaceBrowseField(txtInCov, cmdGetInCov, 1620, 120, 3420);
  cboSubclass.SetStyle(ui::vbComboDropdownList);
  cboSubclass.Move(1620, 540, 1710, 315);
  PlaceBrowseField(TxtOutCov, cmdGetOutCov, 1620, 960, 3420);
  PlaceBrowseField(txtOutTable, cmdGetOutTable, 1620, 1380, 3420);

  BindTextField(kInputColumn, txtInCov, {&LblInCov, &cmdGetInCov});
  BindTextField(kOutputColumn, TxtOutCov, {&LblOutCov, &cmdGetOutCov});
  BindChoiceField(kSubclassColumn, cboSubclass, {&cboSubclass, &lblSubclass}, true);
  BindTextField(kOutputTableColumn, txtOutTable, {&lblOutTable, &cmdGetOutTable});
  BindInputBrowse(cmdGetInCov, txtInCov);
  BindOutputBrowse(cmdGetOutCov, TxtOutCov);
  SetFirstField(txtInCov);
  cboSubclass.Click = [this] { OnSubclassClick(); };
  cmdGetOutTable.Click = [this] { OnBrowseTable(); };
  cmdGetOutTable.GotFocus = [this] { ValidateDialogFields(); };

  AddLayoutRun(3912, {&fraOKCancel, &picArrow, &cmdBatch, &cmdOK, &cmdCancel, &cmdHelp, &picParameters, &cmdGetOutTable,
                      &txtOutTable, &cboSubclass, &cmdGetOutCov, &cmdGetInCov, &txtInCov, &TxtOutCov, &lblOutTable,
                      &lblSubclass, &LblOutCov, &LblInCov, &ctlBatch1});
  AddParameterControls({&LblInCov, &txtInCov, &LblOutCov, &TxtOutCov, &cmdGetInCov, &cmdGetOutCov, &lblSubclass,
                        &cboSubclass, &lblOutTable, &txtOutTable, &cmdGetOutTable});
  // The table field starts at "<optional>", the text that UpdateOutputTableRequirement and
  // CheckField read as no table given.
  txtOutTable.SetText(Text(texts::kOptional));
}

VARNELL_REGISTER_FORM(FrmRegionToPoly)

std::string FrmRegionToPoly::SubclassShown(const std::string& stored) {
  // Only bytes below 0x80 count as ASCII. "Roads" shows as "ROADS", while a name holding any byte
  // at or above 0x80 keeps its stored case.
  const bool ascii = std::all_of(stored.begin(), stored.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return ascii ? platform::rt::UCase(stored) : stored;
}

// A blank coverage returns at once and leaves the combo as it is, in list mode too.
std::string FrmRegionToPoly::FillRegionSubclassList(const std::string& coverage, bool firstOnly) {
  if (Trim(coverage).empty()) return {};
  TextList names;
  // Each name comes as "region.<subclass>". The first seven characters are cut, so "region.roads"
  // gives "ROADS", and a name of seven characters or fewer is skipped.
  for (const std::string& name : Routines().GetCoverageFeatureClasses(coverage, "region"))
    // In capitals where they name the same subclass: the workspace finds a
    // subclass's table by its name without regard to the case of A to Z only,
    // so a name with letters beyond them is listed as it is stored ("größe",
    // never "GRößE"; "GRÖßE" would be found by no lookup).
    if (name.size() > 7) names.push_back(SubclassShown(name.substr(7)));
  // With firstOnly the combo is not touched; a coverage without subclasses gives an empty text.
  if (firstOnly) return names.empty() ? std::string() : names.front();
  cboSubclass.Clear();
  for (const std::string& n : names) cboSubclass.AddItem(n);
  // The first subclass becomes current; a coverage without subclasses leaves the emptied combo
  // with nothing chosen.
  if (!names.empty()) cboSubclass.SetListIndex(0);
  return {};
}

std::optional<bool> FrmRegionToPoly::Overlap(const std::string& coverage, const std::string& subclass) {
  try {
    // Run-time errors of the library are caught here. The pointer is reset from any hourglass the
    // caller set and a box names the subclass, so nullopt means unknown, not free of overlap.
    return RegionsOverlap(coverage, "region." + subclass, hWnd());
  } catch (const RuntimeError& e) {
    ui::Screen().SetMousePointer(ui::vbDefault);
    Warn(Text(texts::kTheRegionsOfHead) + subclass + Text(texts::kCannotBeReadLabel) + e.description());
    return std::nullopt;
  }
}

bool FrmRegionToPoly::UpdateOutputTableRequirement() {
  // The hourglass covers the overlap read, which opens the coverage's tables.
  ui::Screen().SetMousePointer(ui::vbHourglass);
  const std::string optional = Text(texts::kOptional);
  std::string table = Trim(txtOutTable.Text());
  bool valid = true;
  // A table given by name, anything but blank or "<optional>", needs no overlap test and keeps
  // valid true.
  if (!table.empty() && table != optional) {
    // a table is given: nothing changes
  } else {
    auto overlap = Overlap(txtInCov.Text(), cboSubclass.Text());
    // If the form was unloaded meanwhile, return at once without touching its controls.
    if (!IsLoaded()) return false;
    if (!overlap) {
      valid = false;  // unknown: the field stays as it is
    } else if (*overlap) {
      txtOutTable.SetText("");
      valid = false;
    } else if (table.empty()) {
      txtOutTable.SetText(optional);
    }
  }
  // Only the row the dialog edits takes the field: a row merely shown (OK
  // shows the last one) keeps its own table, which OK checks again.
  if (Synchronising()) WriteField(kOutputTableColumn, txtOutTable.Text());
  ui::Screen().SetMousePointer(ui::vbDefault);
  return valid;
}

void FrmRegionToPoly::OnSubclassClick() {
  // The overlap test runs for the newly chosen subclass first. The subclass goes to the row only
  // while the form is loaded and the dialog edits a row.
  UpdateOutputTableRequirement();
  if (IsLoaded() && Synchronising()) WriteField(kSubclassColumn, cboSubclass.Text());
}

void FrmRegionToPoly::OnBrowseTable() {
  try {
    std::string name = Routines().BrowseSaveDataset(Text(texts::kOutputTable), "INFOTABLE", hWnd());
    // An empty or blank name leaves the field as it is.
    if (Trim(name).empty()) return;
    txtOutTable.SetText(name);
    std::string parent = GetParentPath(name);
    // The chosen table's folder, not the table itself, is saved as the output path.
    SaveOutputPath(parent);
    SetOutputBrowseTip();
  } catch (const RuntimeError&) {
    // A browse error is reported and the form stays open.
    ToolError(ToolErrorExit::KeepForm, ToolErrorKind::Browsing);
  }
}

bool FrmRegionToPoly::OutputFolderIsWorkspace(const std::string& output) {
  // The output coverage's parent folder must be an existing workspace; otherwise a box names the
  // folder and false is returned.
  std::string folder = GetParentPath(output);
  if (WorkspaceExists(Vask(), folder)) return true;
  Warn(folder + Text(texts::kIsNotAWorkspace));
  return false;
}

bool FrmRegionToPoly::CheckField(GridColumn column) {
  switch (column) {
    case kInputColumn:
      if (!Routines().ValidateInputDatasetBox(txtInCov, RequiredKind::Region, "", CheckMode::Lenient, hWnd()))
        return false;
      // A valid input refills the subclass list and chooses its first subclass.
      FillRegionSubclassList(txtInCov.Text(), false);
      SetInputBrowseTip();
      // The result is whether the form is still loaded after the refill.
      return IsLoaded();
    case kOutputColumn: {
      CheckMode mode = CheckMode::Strict;
      if (!Routines().ValidateOutputCoverageBox(TxtOutCov, "", mode)) return false;
      // A folder that is not a workspace empties the field. When the form is visible and the box
      // can be reached, the focus goes back to it.
      if (!OutputFolderIsWorkspace(Trim(TxtOutCov.Text()))) {
        TxtOutCov.SetText("");
        if (Visible() && TxtOutCov.IsReachable()) TxtOutCov.SetFocus();
        return false;
      }
      SetOutputBrowseTip();
      return true;
    }
    case kOutputTableColumn: {
      const std::string optional = Text(texts::kOptional);
      std::string table = Trim(txtOutTable.Text());
      bool ok;
      // A table given by name is checked as a new output table; an empty field or "<optional>"
      // goes to the overlap test instead.
      if (!table.empty() && table != optional)
        ok = ValidateOutputTableBox(txtOutTable, "", CheckMode::Strict, hWnd(), false);
      else
        ok = UpdateOutputTableRequirement();
      if (ok) SetOutputBrowseTip();
      return ok;
    }
    default:
      return true;
  }
}

bool FrmRegionToPoly::CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool) {
  auto grid = ctlBatch1.Object();
  switch (column) {
    case kInputColumn:
      return CheckInputCells(text, RequiredKind::Region, firstRow, lastRow, CheckMode::Lenient);
    case kOutputColumn:
      if (!Routines().ValidateOutputCoverageCells(text, grid, kOutputColumn, firstRow, lastRow, "", CheckMode::Strict))
        return false;
      // The range's text is tested once. If its folder is not a workspace, every row of the range
      // loses its output and those cells are highlighted.
      if (!OutputFolderIsWorkspace(text)) {
        for (int r = firstRow; r <= lastRow; ++r) ctlBatch1.SetCell(r, kOutputColumn, "");
        ctlBatch1.HighLightCells(firstRow, kOutputColumn, lastRow, kOutputColumn);
        return false;
      }
      SetOutputBrowseTip();
      return true;
    case kOutputTableColumn: {
      // A row whose table is left out runs only when its regions do not overlap.
      const std::string optional = Text(texts::kOptional);
      // Besides "<optional>", "#" counts as no table given. This is the same mark RewriteArguments
      // strips before a run.
      if (text != optional && text != "#") {
        if (!ValidateOutputTableCells(text, CellRange{grid, kOutputTableColumn, firstRow, lastRow}, "",
                                      CheckMode::Strict, false))
          return false;
        SetOutputBrowseTip();
        return true;
      }
      bool ok = true;
      // Each row gets its own overlap test from its input and subclass cells. Example: in rows 2
      // to 4 where only row 3 overlaps, rows 2 and 4 pass, row 3's table cell is emptied and
      // highlighted, and false is returned. A row whose regions cannot be read also fails, but
      // keeps its cell, since Overlap has already warned.
      for (int r = firstRow; r <= lastRow; ++r) {
        auto overlap = Overlap(ctlBatch1.GetCell(r, kInputColumn), ctlBatch1.GetCell(r, kSubclassColumn));
        if (!IsLoaded()) return false;
        if (overlap && !*overlap) continue;
        if (overlap) {
          Warn(Text(texts::kTheRegionsOfHead) + ctlBatch1.GetCell(r, kSubclassColumn) +
               Text(texts::kOverlapTheToolNeedsAn));
          // The warning box may outlive the form; then no cell is touched.
          if (!IsLoaded()) return false;
          ctlBatch1.SetCell(r, kOutputTableColumn, "");
          ctlBatch1.HighLightCells(r, kOutputTableColumn, r, kOutputTableColumn);
        }
        ok = false;
      }
      return ok;
    }
    default:
      return true;
  }
}

void FrmRegionToPoly::ShowRowInDialog(const TextList& cells) {
  // Only a four-cell row is shown.
  if (cells.size() != 4) return;
  const std::string before = txtInCov.Text();
  txtInCov.SetText(RowCell(cells, kInputColumn));
  TxtOutCov.SetText(RowCell(cells, kOutputColumn));
  txtOutTable.SetText(RowCell(cells, kOutputTableColumn));
  // If the input is unchanged and the list is filled, the list is not read again and the combo
  // keeps its current choice.
  if (RowCell(cells, kInputColumn) == before && cboSubclass.ListCount() > 0) return;
  if (Trim(RowCell(cells, kInputColumn)).empty()) {
    cboSubclass.Clear();
    return;
  }
  // A refill chooses the first subclass; the row's own subclass replaces it when the list holds
  // it.
  FillRegionSubclassList(RowCell(cells, kInputColumn), false);
  if (!IsLoaded()) return;
  int found = cboSubclass.FindItem(RowCell(cells, kSubclassColumn));
  if (found >= 0) cboSubclass.SetListIndex(found);
}

std::optional<TextList> FrmRegionToPoly::RowForDataset(const std::string& path, bool first) {
  // The subclass is the coverage's first one. The first dataset takes the dialog's output and
  // table. Each further one gets an empty output and "<optional>", which is emptied when its
  // regions overlap or cannot be read, so CheckCells then demands a table. A coverage without
  // subclasses keeps "<optional>".
  std::string subclass = FillRegionSubclassList(path, true);
  if (first) return TextList{path, TxtOutCov.Text(), subclass, txtOutTable.Text()};
  std::string table = Text(texts::kOptional);
  if (!subclass.empty()) {
    auto overlap = Overlap(path, subclass);
    if (!overlap || *overlap) table.clear();
  }
  return TextList{path, "", subclass, table};
}

// A row whose table is left out ends with its subclass and one blank.
bool FrmRegionToPoly::RewriteArguments(TextList& arguments) {
  // Example: with the table as the fourth and last word, "in out roads #" loses its final "#" and
  // ends "roads ".
  for (std::string& a : arguments) {
    auto words = platform::rt::Split(a, " ");
    if (words.size() >= 4 && RowCell(words, kOutputTableColumn) == "#") a.pop_back();
  }
  return true;
}

// The subclass combo takes half the width of the parameters panel.
void FrmRegionToPoly::OnParametersResized(double w) { cboSubclass.SetWidth(w / 2); }

}  // namespace bkedit
