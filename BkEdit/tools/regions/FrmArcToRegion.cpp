/*
 * Sets up and checks the batch form that runs the regionclass tool on line coverages.
 * ArcToRegionSpec describes its seven columns; the constructor places the controls, binds each to
 * a column and starts the optional fields on the optional text. FillArcItemList loads the arc
 * attribute items, with relate items, into the combo box, and CheckRegionAttribute compares a
 * region attribute name against that list, so the list must be filled for the right coverage
 * before a name is checked. CheckField handles one dialog field and CheckCells a range of grid
 * rows; both let the output equal the input and otherwise require a new coverage.
 */
#include "FrmArcToRegion.h"

#include "RegionChecks.h"
#include "bkedit/framework/Codes.h"
#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/GisItems.h"
#include "bkedit/framework/ItemNames.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/Texts.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "bkedit/framework/Validation.h"
#include "platform/host/Names.h"
#include "platform/rt/Error.h"
#include "platform/rt/Text.h"
#include "platform/ui/Dialogs.h"
#include "vmacnames/VmacNames.h"

namespace bkedit {

namespace ui = platform::ui;
using platform::rt::RuntimeError;
using platform::rt::Trim;

namespace {

// Seven columns in the header's column order; only the input is locked, for writing, and only it
// and the subclass are required. The item and selection-file columns start on "<optional>", rings
// on "MULTIRING", and TakeLineCoveragesWithRelates is applied to the spec once the columns are
// set.
BatchToolSpec ArcToRegionSpec() {
  BatchToolSpec s;
  s.captionText = texts::kLineCoverageToRegions;
  s.helpContext = 3430000;
  s.toolname = "regionclass";
  s.verb = "Regionclass";
  s.columns = ColumnRows<0>()
                  .Column<FrmArcToRegion::kInputColumn>({.captionText = texts::kArcToRegionInputCoverage,
                                                         .defaultValue = "",
                                                         .required = true,
                                                         .lock = ColumnLock::Write,
                                                         .widthPercent = 23,
                                                         .word = ColumnWord::CoverPath,
                                                         .number = false,
                                                         .checkAlways = false})
                  .Column<FrmArcToRegion::kOutputColumn>({.captionText = texts::kArcToRegionOutputCoverage,
                                                          .defaultValue = "",
                                                          .required = false,
                                                          .lock = ColumnLock::None,
                                                          .widthPercent = 18,
                                                          .word = ColumnWord::CoverPath,
                                                          .number = false,
                                                          .checkAlways = false})
                  .Column<FrmArcToRegion::kSubclassColumn>({.captionText = texts::kSubclass,
                                                            .defaultValue = "",
                                                            .required = true,
                                                            .lock = ColumnLock::None,
                                                            .widthPercent = 13,
                                                            .word = ColumnWord::Value,
                                                            .number = false,
                                                            .checkAlways = false})
                  .Column<FrmArcToRegion::kInItemColumn>({.captionText = texts::kInItem,
                                                          .defaultValue = "<optional>",
                                                          .required = false,
                                                          .lock = ColumnLock::None,
                                                          .widthPercent = 13,
                                                          .word = ColumnWord::RelateItem,
                                                          .number = false,
                                                          .checkAlways = false})
                  .Column<FrmArcToRegion::kOutItemColumn>({.captionText = texts::kOutItem,
                                                           .defaultValue = "<optional>",
                                                           .required = false,
                                                           .lock = ColumnLock::None,
                                                           .widthPercent = 13,
                                                           .word = ColumnWord::Item,
                                                           .number = false,
                                                           .checkAlways = false})
                  .Column<FrmArcToRegion::kSelectionFileColumn>({.captionText = texts::kArcToRegionSelectionFile,
                                                                 .defaultValue = "<optional>",
                                                                 .required = false,
                                                                 .lock = ColumnLock::None,
                                                                 .widthPercent = 13,
                                                                 .word = ColumnWord::File,
                                                                 .number = false,
                                                                 .checkAlways = false})
                  .Column<FrmArcToRegion::kRingsColumn>({.captionText = texts::kRings,
                                                         .defaultValue = "MULTIRING",
                                                         .required = false,
                                                         .lock = ColumnLock::None,
                                                         .widthPercent = 7,
                                                         .word = ColumnWord::Value,
                                                         .number = false,
                                                         .checkAlways = false});
  TakeLineCoveragesWithRelates(s);
  s.formWidthMetric = 1592;
  return s;
}

}  // namespace

FrmArcToRegion::FrmArcToRegion() : BatchToolForm("FrmArcToRegion", ArcToRegionSpec()) {
  PlaceFrame(5655, 3135, 3600, ButtonStack::Spaced);
  PlaceLabels({{LblInCov, texts::kArcToRegionInputCoverageLabel, 120},
               {lblInItem, texts::kArcAttributeLabel, 540},
               {lblSelect, texts::kArcToRegionSelectionFileLabel, 960},
               {lblOutItem, texts::kRegionAttributeLabel, 1380},
               {lblRings, texts::kCreateRegionsLabel, 1800},
               {lblInSubclass, texts::kArcToRegionOutputSubclassLabel, 2280},
               {LblOutCov, texts::kArcToRegionOutputCoverageLabel, 2700}},
              1530);
  PutOnPanel({&cboInItem, &txtOutitem, &fraOptions, &txtInSub});
  PlaceBrowseField(txtInCov, cmdGetInCov, 1680, 120, 3480);
  cboInItem.SetStyle(ui::vbComboDropdownList);
  cboInItem.Move(1680, 540, 2784, 315);
  PlaceBrowseField(txtSelect, cmdGetSelect, 1680, 960, 3480);
  txtOutitem.Move(1680, 1380, 2784, 315);
  fraOptions.Move(1680, 1740, 3870, 435);
  // Both ring options are placed inside fraOptions, so their positions are taken within that
  // frame.
  optMulti.SetContainer(fraOptions);
  optMulti.SetCaption("from multiple rings");
  optMulti.SetTag(std::to_string(texts::kFromMultipleRings.Number()));
  optMulti.Move(60, 120, 2010, 255);
  optSingle.SetContainer(fraOptions);
  optSingle.SetCaption("from single ring");
  optSingle.SetTag(std::to_string(texts::kFromSingleRing.Number()));
  optSingle.Move(2130, 120, 1740, 255);
  txtInSub.Move(1680, 2280, 1740, 315);
  PlaceBrowseField(TxtOutCov, cmdGetOutCov, 1680, 2700, 3480);

  BindTextField(kInputColumn, txtInCov, {&LblInCov, &cmdGetInCov});
  BindTextField(kOutputColumn, TxtOutCov, {&LblOutCov, &cmdGetOutCov});
  BindTextField(kSubclassColumn, txtInSub, {&lblInSubclass}, FieldWidth::Half);
  BindChoiceField(kInItemColumn, cboInItem, {&cboInItem, &lblInItem});
  BindTextField(kOutItemColumn, txtOutitem, {&lblOutItem}, FieldWidth::Fixed);
  BindTextField(kSelectionFileColumn, txtSelect, {&lblSelect, &cmdGetSelect});
  // Both ring options, their label and their frame are bound to the rings column through optMulti;
  // the Click handlers below write "MULTIRING" or "SINGLERING".
  BindChoiceField(kRingsColumn, optMulti, {&optMulti, &optSingle, &lblRings, &fraOptions});
  BindInputBrowse(cmdGetInCov, txtInCov);
  BindOutputBrowse(cmdGetOutCov, TxtOutCov);
  SetFirstField(txtInCov);
  // Choosing an arc item also copies it into the region attribute box, through OnItemClick.
  cboInItem.Click = [this] { OnItemClick(); };
  cmdGetSelect.Click = [this] { OnBrowseSelection(); };
  optMulti.Click = [this] { WriteField(kRingsColumn, "MULTIRING"); };
  optSingle.Click = [this] { WriteField(kRingsColumn, "SINGLERING"); };

  AddLayoutRun(1593, {&fraOKCancel, &picArrow, &cmdBatch, &cmdOK, &cmdCancel, &cmdHelp, &picParameters, &txtSelect,
                      &cmdGetSelect, &optSingle, &optMulti, &cboInItem, &txtOutitem, &txtInSub, &cmdGetOutCov,
                      &cmdGetInCov, &txtInCov, &TxtOutCov, &lblRings, &lblSelect, &lblOutItem, &lblInItem,
                      &lblInSubclass, &LblOutCov, &LblInCov, &ctlBatch1, &fraOptions});
  AddParameterControls({&LblInCov, &txtInCov, &LblOutCov, &TxtOutCov, &cmdGetInCov, &cmdGetOutCov, &lblInSubclass,
                        &txtInSub, &lblSelect, &txtSelect, &cmdGetSelect, &lblInItem, &cboInItem, &lblOutItem,
                        &txtOutitem, &lblRings, &optSingle, &optMulti});
  // Optional fields start on the optional text, which the checks treat like an empty entry; the
  // combo's entry 0 is that text, and FillArcItemList keeps it first.
  const std::string optional = Text(texts::kOptional);
  txtSelect.SetText(optional);
  txtOutitem.SetText(optional);
  cboInItem.AddItem(optional);
  cboInItem.SetListIndex(0);
  optMulti.SetValue(true);
}

VARNELL_REGISTER_FORM(FrmArcToRegion)

std::string FrmArcToRegion::FillArcItemList(const std::string& coverage, bool firstOnly) {
  TextList items = GetTableItemNames(Trim(coverage) + ".aat", hWnd()).value_or(TextList{});
  AddRelateItems(items, Trim(coverage), "arc");
  if (firstOnly) return items.size() > 5 ? items[5] : std::string();
  const std::string optional = Text(texts::kOptional);
  cboInItem.Clear();
  cboInItem.AddItem(optional);
  // With no items the combo holds only the optional entry, and the region attribute box is left as
  // it was.
  if (items.empty()) {
    cboInItem.SetListIndex(0);
    return {};
  }
  // The region attribute box is emptied only when there are items to choose from.
  txtOutitem.SetText("");
  for (const std::string& item : items) cboInItem.AddItem(item);
  // Combo entry 6 is items[5], since the optional text sits at 0: with eight names, entries 1 to 8
  // hold them and entry 6 is the sixth, the same name firstOnly returns.
  if (items.size() > 5) cboInItem.SetListIndex(6);
  lblInItem.SetEnabled(true);
  cboInItem.SetEnabled(true);
  return {};
}

void FrmArcToRegion::OnItemClick() {
  // The region attribute box follows the chosen arc item, though only the arc item column is
  // written here.
  txtOutitem.SetText(cboInItem.Text());
  WriteField(kInItemColumn, cboInItem.Text());
}

void FrmArcToRegion::OnBrowseSelection() {
  try {
    // An empty name from the browse changes nothing.
    std::string file = Routines().BrowseForFile(false, ScriptFileKind::Script);
    if (file.empty()) return;
    txtSelect.SetText(file);
    std::string folder = GetParentPath(file);
    // The chosen file's folder becomes the saved input path before the browse tip is refreshed.
    SaveInputPath(folder);
    SetInputBrowseTip();
  } catch (const RuntimeError&) {
    // A browsing failure is reported while the form stays open.
    ToolError(ToolErrorExit::KeepForm, ToolErrorKind::Browsing);
  }
}

// Returns the name to store for the region attribute, or nothing after a warning. A name not in
// the combo is new and must pass the item name rule; the chosen arc item passes in capitals; any
// other listed item passes only if its ARC field matches the arc item's in type, width, output
// width and decimals. Callers fill the combo for the coverage first.
std::optional<std::string> FrmArcToRegion::CheckRegionAttribute(const std::string& coverage,
                                                                const std::string& arcItem, const std::string& name) {
  bool listed = false;
  // Names are compared without regard to case, from entry 1, so the optional text never counts as
  // listed.
  for (int i = 1; i < cboInItem.ListCount(); ++i) listed = listed || platform::rt::SameText(cboInItem.List(i), name);
  // A new item: its name as typed by the one item name rule, or refused
  // (never cut or changed but for its capitals).
  if (!listed) {
    auto why = vmacnames::CheckTableItemName(FieldName(Text(texts::kRegionAttributeLabel)), name);
    if (why) {
      Warn(*why);
      return std::nullopt;
    }
    return ItemNameUpper(name);
  }
  if (platform::rt::SameText(name, arcItem)) return platform::rt::UCase(name);
  // A listed item other than the chosen one must agree with it; an item
  // reached through a relate has no field here and cannot be compared.
  auto region = GetFeatureItemField(coverage, "ARC", name, hWnd());
  auto arc = GetFeatureItemField(coverage, "ARC", arcItem, hWnd());
  // A field missing on either side fails the comparison and falls through to the warning.
  if (region && arc && region->type == arc->type && region->width == arc->width &&
      region->outputWidth == arc->outputWidth && region->decimals == arc->decimals)
    return platform::rt::UCase(name);
  Warn(Text(texts::kTheRegionAttributeMustHave));
  return std::nullopt;
}

bool FrmArcToRegion::CheckField(GridColumn column) {
  const std::string optional = Text(texts::kOptional);
  switch (column) {
    case kInputColumn: {
      // same holds when the output names the input, compared trimmed and case-blind; the input is
      // then checked strictly, otherwise leniently.
      bool same = platform::rt::SameText(Trim(TxtOutCov.Text()), Trim(txtInCov.Text()));
      if (!Routines().ValidateInputDatasetBox(txtInCov, RequiredKind::Line, "",
                                              same ? CheckMode::Strict : CheckMode::Lenient, hWnd())) {
        // A refused input leaves no item list behind: the combo returns to its optional entry
        // alone and the region attribute is blanked.
        cboInItem.Clear();
        cboInItem.AddItem(optional);
        cboInItem.SetListIndex(0);
        txtOutitem.SetText("");
        return false;
      }
      FillArcItemList(txtInCov.Text(), false);
      SetInputBrowseTip();
      std::string output = Trim(TxtOutCov.Text());
      // With a separate output, an empty output or one naming a coverage dataset is replaced by
      // the input, while any other name stays: input "roads" with output "" gives output "roads".
      if (!same && (output.empty() || IsCoverageDataset(output))) TxtOutCov.SetText(txtInCov.Text());
      return true;
    }
    case kOutputColumn: {
      // An output equal to the input needs no further check.
      if (platform::rt::SameText(Trim(TxtOutCov.Text()), Trim(txtInCov.Text()))) return true;
      return CheckOutputBox(TxtOutCov, CheckMode::Strict);  // the output must be new
    }
    case kSubclassColumn:
      // An empty subclass is accepted; a typed one is checked against the input coverage with the
      // "REGION." prefix.
      if (Trim(txtInSub.Text()).empty()) return true;
      return ValidateSubclassBox(Vask(), txtInSub, Trim(txtInCov.Text()), CheckMode::Strict, "REGION.");
    case kOutItemColumn: {
      std::string name = Trim(txtOutitem.Text());
      // Empty or optional text means no region attribute and passes.
      if (name.empty() || name == optional) return true;
      auto checked = CheckRegionAttribute(Trim(txtInCov.Text()), cboInItem.Text(), name);
      // If the form is gone after CheckRegionAttribute's warnings, nothing is written.
      if (!IsLoaded()) return false;
      // The box keeps the accepted, capitalised name, or returns to the optional text when
      // refused.
      txtOutitem.SetText(checked ? *checked : optional);
      return checked.has_value();
    }
    case kSelectionFileColumn: {
      std::string file = Trim(txtSelect.Text());
      if (file.empty() || file == optional) return true;
      if (!ValidateInputFileBox(txtSelect, optional, CheckMode::Lenient, "SEL")) return false;
      SetInputBrowseTip();
      return true;
    }
    default:
      return true;
  }
}

// Checks a block of grid cells after an edit, text being the typed value; refill asks for the item
// list to be rebuilt from the last row's input.
bool FrmArcToRegion::CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) {
  auto grid = ctlBatch1.Object();
  const std::string optional = Text(texts::kOptional);
  switch (column) {
    case kInputColumn: {
      // Only firstRow's output decides strict or lenient for the whole range, and text is compared
      // untrimmed.
      bool same = platform::rt::SameText(Trim(ctlBatch1.GetCell(firstRow, kOutputColumn)), text);
      if (!Routines().ValidateInputDatasetCells(text, RequiredKind::Line, grid, kInputColumn, firstRow, lastRow, "",
                                                same ? CheckMode::Strict : CheckMode::Lenient, hWnd())) {
        // A failed input clears the out item of every row in the range.
        for (int r = firstRow; r <= lastRow; ++r) ctlBatch1.SetCell(r, kOutItemColumn, "");
        return false;
      }
      SetInputBrowseTip();
      // The combo rebuild from the last edited row's input runs inside Unsynced.
      if (refill) Unsynced([&] { FillArcItemList(Trim(ctlBatch1.GetCell(lastRow, kInputColumn)), false); });
      return true;
    }
    case kOutputColumn: {
      bool ok = true;
      for (int r = firstRow; r <= lastRow; ++r) {
        std::string output = Trim(ctlBatch1.GetCell(r, kOutputColumn));
        // Rows with no output, or an output equal to their input, are skipped; each other row must
        // name a new coverage, and every row is checked even after one fails.
        if (output.empty() || platform::rt::SameText(output, Trim(ctlBatch1.GetCell(r, kInputColumn)))) continue;
        ok = Routines().ValidateOutputCoverageCells(output, grid, kOutputColumn, r, r, optional, CheckMode::Strict) &&
             ok;
      }
      if (ok) SetOutputBrowseTip();
      return ok;
    }
    case kSubclassColumn: {
      std::string name = text;
      // The subclass is checked against firstRow's input only, for every row in the range.
      return ValidateSubclassCells(Vask(), name, Trim(ctlBatch1.GetCell(firstRow, kInputColumn)),
                                   CellRange{grid, kSubclassColumn, firstRow, lastRow}, CheckMode::Strict, "REGION.");
    }
    case kOutItemColumn: {
      // "#" is skipped like empty and optional text.
      if (text.empty() || text == optional || text == "#") return true;
      std::string coverage = Trim(ctlBatch1.GetCell(firstRow, kInputColumn));
      // The combo is rebuilt for firstRow's coverage first, because CheckRegionAttribute compares
      // the name with its entries.
      Unsynced([&] { FillArcItemList(coverage, false); });  // the list the name is compared with
      auto checked = CheckRegionAttribute(coverage, ctlBatch1.GetCell(firstRow, kInItemColumn), text);
      if (!IsLoaded()) return false;
      for (int r = firstRow; r <= lastRow; ++r)
        ctlBatch1.SetCell(r, kOutItemColumn,
                          checked ? (platform::rt::SameText(*checked, text) ? text : *checked) : optional);
      return checked.has_value();
    }
    case kSelectionFileColumn: {
      if (text.empty() || text == optional || text == "#") return true;
      return ValidateInputFileCells(text, CellRange{grid, kSelectionFileColumn, firstRow, lastRow}, optional,
                                    CheckMode::Lenient, "SEL");
    }
    default:
      return true;
  }
}

void FrmArcToRegion::ShowRowInDialog(const TextList& cells) {
  // A row of any length other than seven is ignored.
  if (cells.size() != 7) return;
  txtInCov.SetText(RowCell(cells, kInputColumn));
  TxtOutCov.SetText(RowCell(cells, kOutputColumn));
  txtInSub.SetText(RowCell(cells, kSubclassColumn));
  FillArcItemList(RowCell(cells, kInputColumn), false);
  for (int i = 0; i < cboInItem.ListCount(); ++i)
    if (cboInItem.List(i) == RowCell(cells, kInItemColumn)) cboInItem.SetListIndex(i);
  txtOutitem.SetText(RowCell(cells, kOutItemColumn));
  txtSelect.SetText(RowCell(cells, kSelectionFileColumn));
  (RowCell(cells, kRingsColumn) == "MULTIRING" ? optMulti : optSingle).SetValue(true);
}

// A dataset with no .aat table gets a warning and no row. Otherwise both item columns start on the
// sixth arc item, or the optional text when there are five or fewer.
std::optional<TextList> FrmArcToRegion::RowForDataset(const std::string& path, bool first) {
  const std::string optional = Text(texts::kOptional);
  if (!InfoTableExists(path + ".aat", hWnd())) {
    Warn(path + Text(texts::kHasNoArcAttributeTable));
    return std::nullopt;
  }
  std::string item = FillArcItemList(path, true);
  if (item.empty()) item = optional;
  if (first) {
    // The first row takes the dialog's output unless it is empty or names a coverage dataset, in
    // which case the dataset itself; subclass, selection file and rings also come from the dialog.
    std::string output = Trim(TxtOutCov.Text());
    if (output.empty() || IsCoverageDataset(output)) output = path;
    return TextList{path, output, txtInSub.Text(), item, item, txtSelect.Text(),
                    optMulti.Value() ? "MULTIRING" : "SINGLERING"};
  }
  // Later rows output to their own path, with no subclass, no selection file and multiple rings.
  return TextList{path, path, "", item, item, optional, "MULTIRING"};
}

void FrmArcToRegion::OnParametersResized(double w) {
  // The combo and the region attribute box each take 80% of the width passed in.
  cboInItem.SetWidth(w * 0.8);
  txtOutitem.SetWidth(w * 0.8);
}

}  // namespace bkedit
