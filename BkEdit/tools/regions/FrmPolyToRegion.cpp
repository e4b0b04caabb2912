/*
 * Sets up the batch form that runs Polyregion on polygon coverages, where each grid row holds an
 * input coverage, an output coverage and a region subclass name. The spec built below declares the
 * three columns and the dataset types the form accepts, and the constructor lays out the dialog
 * fields and binds each one to its column. Field edits in the dialog go through CheckField and
 * edited grid cells through CheckCells, and both end with the subclass check against the output
 * and then the input. ShowRowInDialog copies a grid row into the fields, and RowForDataset builds
 * rows for added datasets, taking the dialog's output and subclass only for the first one.
 */
#include "FrmPolyToRegion.h"

#include "RegionChecks.h"
#include "bkedit/framework/Codes.h"
#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/Validation.h"
#include "platform/host/Names.h"
#include "platform/rt/Text.h"

namespace bkedit {

namespace ui = platform::ui;
using platform::rt::Trim;

namespace {

BatchToolSpec PolyToRegionSpec() {
  BatchToolSpec s;
  s.captionText = texts::kPolygonCoverageToRegions;
  s.helpContext = 3470000;
  s.toolname = "PolyRegion";
  s.verb = "Polyregion";
  // All three columns are required, but only the input is write-locked; the two coverages take
  // paths, while the subclass takes a plain value.
  s.columns = ColumnRows<0>()
                  .Column<FrmPolyToRegion::kInputColumn>({.captionText = texts::kPolyToRegionInputCoverage,
                                                          .defaultValue = "",
                                                          .required = true,
                                                          .lock = ColumnLock::Write,
                                                          .widthPercent = 35,
                                                          .word = ColumnWord::CoverPath,
                                                          .number = false,
                                                          .checkAlways = false})
                  .Column<FrmPolyToRegion::kOutputColumn>({.captionText = texts::kPolyToRegionOutputCoverage,
                                                           .defaultValue = "",
                                                           .required = true,
                                                           .lock = ColumnLock::None,
                                                           .widthPercent = 35,
                                                           .word = ColumnWord::CoverPath,
                                                           .number = false,
                                                           .checkAlways = false})
                  .Column<FrmPolyToRegion::kSubclassColumn>(
                      {.captionText = texts::kPolyToRegionSubclass,
                       .defaultValue = "",
                       .required = true,
                       .lock = ColumnLock::None,
                       .widthPercent = 30,
                       .word = ColumnWord::Value,
                       .number = false,
                       // The subclass is checked again whenever the input or the output changed.
                       .checkAlways = true});
  s.refreshWord = 1;
  s.refreshType = platform::host::kDatasetFeatureDataset;
  s.outputColumn = FrmPolyToRegion::kOutputColumn;
  s.inputTypes = "POLYGONCOVERAGE";
  s.dropTypes = "POLYGONCOVERAGE";
  s.browseTitleText = texts::kChoosePolygonCoverages;
  s.formWidthMetric = 3195;
  return s;
}

}  // namespace

FrmPolyToRegion::FrmPolyToRegion() : BatchToolForm("FrmPolyToRegion", PolyToRegionSpec()) {
  PlaceFrame(5535, 1455, 1700, ButtonStack::Close);
  PutOnPanel({&txtOutSub});
  PlaceLabel(LblInCov, texts::kPolyToRegionInputCoverageLabel, 120);
  PlaceBrowseField(txtInCov, cmdGetInCov, 1620, 120, 3420);
  PlaceLabel(lblOutSubclass, texts::kPolyToRegionOutputSubclassLabel, 540);
  txtOutSub.Move(1620, 540, 1710, 315);
  PlaceLabel(LblOutCov, texts::kPolyToRegionOutputCoverageLabel, 960);
  PlaceBrowseField(TxtOutCov, cmdGetOutCov, 1620, 960, 3420);

  // Each text box is tied to its column together with its label and, for the two coverages, its
  // browse button.
  BindTextField(kInputColumn, txtInCov, {&LblInCov, &cmdGetInCov});
  BindTextField(kOutputColumn, TxtOutCov, {&LblOutCov, &cmdGetOutCov});
  // The subclass box is bound with FieldWidth::Half, unlike the two coverage paths.
  BindTextField(kSubclassColumn, txtOutSub, {&lblOutSubclass}, FieldWidth::Half);
  BindInputBrowse(cmdGetInCov, txtInCov);
  BindOutputBrowse(cmdGetOutCov, TxtOutCov);
  SetFirstField(txtInCov);
  BindOkFocusCheck();

  AddLayoutRun(
      3196, {&fraOKCancel, &picArrow, &cmdBatch, &cmdOK, &cmdCancel, &cmdHelp, &picParameters, &txtOutSub,
             &cmdGetOutCov, &cmdGetInCov, &txtInCov, &TxtOutCov, &LblInCov, &lblOutSubclass, &LblOutCov, &ctlBatch1});
  AddParameterControls({&LblInCov, &lblOutSubclass, &txtOutSub, &txtInCov, &LblOutCov, &TxtOutCov, &cmdGetInCov,
                        &cmdGetOutCov});
}

VARNELL_REGISTER_FORM(FrmPolyToRegion)

// The subclass must be new in the output and in the input coverage.
bool FrmPolyToRegion::CheckSubclass() {
  // An empty subclass passes, so neither coverage is looked at until a name is typed.
  if (Trim(txtOutSub.Text()).empty()) return true;
  std::string output = Trim(TxtOutCov.Text()), input = Trim(txtInCov.Text());
  // The output is checked first, and the input only when the output passes; both checks use strict
  // mode and the REGION. prefix.
  if (!ValidateSubclassBox(Vask(), txtOutSub, output, CheckMode::Strict, "REGION.")) return false;
  return ValidateSubclassBox(Vask(), txtOutSub, input, CheckMode::Strict, "REGION.");
}

bool FrmPolyToRegion::CheckField(GridColumn column) {
  switch (column) {
    case kInputColumn: {
      // The input must be a polygon dataset; a failure stops here and leaves the output untouched.
      if (!Routines().ValidateInputDatasetBox(txtInCov, RequiredKind::Polygon, "", CheckMode::Lenient, hWnd()))
        return false;
      std::string output = Trim(TxtOutCov.Text());
      // An empty output, or one that names a coverage, follows the new input, so writing in place
      // is the default; any other output text is kept.
      if (output.empty() || IsCoverageDataset(output)) TxtOutCov.SetText(txtInCov.Text());
      SetInputBrowseTip();
      return CheckSubclass();
    }
    case kOutputColumn: {
      std::string output = Trim(TxtOutCov.Text());
      // A bare name with no backslash is resolved against the remembered output folder.
      if (!output.empty() && output.find('\\') == std::string::npos) {
        TxtOutCov.SetText(Routines().ResolveDefaultPath(output, RememberedFolder::Output));
      }
      // An output equal to the input under SameText is checked in lenient mode, and any other
      // output in strict mode.
      CheckMode mode = platform::rt::SameText(Trim(TxtOutCov.Text()), Trim(txtInCov.Text())) ? CheckMode::Lenient : CheckMode::Strict;
      if (!Routines().ValidateOutputCoverageBox(TxtOutCov, "", mode)) return false;
      SetOutputBrowseTip();
      return CheckSubclass();
    }
    case kSubclassColumn:
      return CheckSubclass();
    default:
      return true;
  }
}

bool FrmPolyToRegion::CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool) {
  auto grid = ctlBatch1.Object();
  switch (column) {
    case kInputColumn:
      return CheckInputCells(text, RequiredKind::Polygon, firstRow, lastRow, CheckMode::Lenient);
    case kOutputColumn: {
      // Here the cell is compared with the row's input by exact text equality before the mode is
      // chosen.
      CheckMode mode = text == Trim(ctlBatch1.GetCell(firstRow, kInputColumn)) ? CheckMode::Lenient : CheckMode::Strict;
      return CheckOutputCells(text, kOutputColumn, firstRow, lastRow, mode);
    }
    case kSubclassColumn: {
      // The output and input are read from the first row of the range only, and each one is
      // checked only when it is non-empty.
      std::string output = Trim(ctlBatch1.GetCell(firstRow, kOutputColumn)),
                  input = Trim(ctlBatch1.GetCell(firstRow, kInputColumn));
      CellRange cells{grid, kSubclassColumn, firstRow, lastRow};
      // ValidateSubclassCells takes the name by reference, so each of the two checks gets a fresh
      // copy of the cell text.
      std::string name = text;
      if (!output.empty() && !ValidateSubclassCells(Vask(), name, output, cells, CheckMode::Strict, "REGION."))
        return false;
      name = text;
      if (!input.empty() && !ValidateSubclassCells(Vask(), name, input, cells, CheckMode::Strict, "REGION."))
        return false;
      return true;
    }
    default:
      return true;
  }
}

void FrmPolyToRegion::ShowRowInDialog(const TextList& cells) {
  txtInCov.SetText(RowCell(cells, kInputColumn));
  TxtOutCov.SetText(RowCell(cells, kOutputColumn));
  txtOutSub.SetText(RowCell(cells, kSubclassColumn));
}

std::optional<TextList> FrmPolyToRegion::RowForDataset(const std::string& path, bool first) {
  // Datasets after the first become in-place rows with an empty subclass: {path, path, ""}.
  if (!first) return TextList{path, path, ""};
  std::string output = Trim(TxtOutCov.Text());
  // The first dataset takes the dialog's output unless that output is empty or names a coverage,
  // and it always takes the dialog's subclass text.
  if (output.empty() || IsCoverageDataset(output)) output = path;
  return TextList{path, output, txtOutSub.Text()};
}

}  // namespace bkedit
