/*
 * Builds and drives the batch form that runs "ARCCOGO" from a line coverage into an output
 * coverage. Each grid row has eight cells: input, output, curve item, reference system, direction
 * units, decimal places, rotation and scale factor. The member items_ holds the arc item names of
 * the last coverage loaded by LoadArcItemNames. FillCurveItemList, GuessCurveItem and
 * SelectCurveItem all read that member, so each one must follow a load of the coverage in hand.
 * The reference and units lists show captions while the grid holds the command words, and the two
 * share the table order. Numbers are checked by CheckNumber, which puts the column's default back
 * when it refuses a value.
 */
#include "FrmCreateCogoCovers.h"

#include "ToolFormRows.h"
#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/GisItems.h"
#include "bkedit/framework/Texts.h"
#include "platform/host/Collection.h"
#include "platform/host/Names.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"

namespace bkedit {

namespace ui = platform::ui;
using platform::rt::RuntimeError;

namespace {

// Item names before this index are never offered as curve items, and a coverage needs more names
// than this to be usable.
constexpr std::size_t kStandardArcItems = 7;

struct CaptionWordEntry {
  const char* caption;
  const char* word;  // the command's word, written into the grid
};
// Caption and word differ only where the caption has a blank, and an index into the list is an
// index into this table.
constexpr CaptionWordEntry kReferences[] = {{"Bearing", "Bearing"},
                                            {"North Bearing", "NorthBearing"},
                                            {"Azimuth", "Azimuth"},
                                            {"South Azimuth", "SouthAzimuth"},
                                            {"Polar", "Polar"}};
// The command takes these three units words; grads in their centesimal
// subdivisions have no word of their own and are not offered.
constexpr CaptionWordEntry kUnits[] = {
    {"Degree Minutes Seconds", "DMS"}, {"Decimal Degrees", "Degrees"}, {"Grads", "Grads"}};

// Eight columns, in the order of the row lists built below. The three number columns default to
// "2", "0" and "1", the same texts that the boxes and CheckNumber use. The output column is named
// to the spec.
BatchToolSpec CogoAttributesSpec() {
  BatchToolSpec s;
  s.captionText = texts::kCalculateCOGOAttributes;
  s.helpContext = 1050000;
  s.toolname = "CreateCogoCovers";
  s.savedWord = "ARCCOGO";  // saved rows run as they stand
  s.verb = "ARCCOGO";
  s.columns = ColumnRows<0>()
                  .Column<FrmCreateCogoCovers::kInputColumn>({.captionText = texts::kCreateCogoCoversInputCoverage,
                                                              .defaultValue = "",
                                                              .required = true,
                                                              .lock = ColumnLock::Write,
                                                              .widthPercent = 30,
                                                              .word = ColumnWord::CoverPath,
                                                              .number = false,
                                                              .checkAlways = false})
                  .Column<FrmCreateCogoCovers::kOutputColumn>({.captionText = texts::kCogoOutputCoverage,
                                                               .defaultValue = "",
                                                               .required = true,
                                                               .lock = ColumnLock::None,
                                                               .widthPercent = 25,
                                                               .word = ColumnWord::CoverPath,
                                                               .number = false,
                                                               .checkAlways = false})
                  .Column<FrmCreateCogoCovers::kCurveItemColumn>({.captionText = texts::kCurveItem,
                                                                  .defaultValue = "",
                                                                  .required = true,
                                                                  .lock = ColumnLock::None,
                                                                  .widthPercent = 12,
                                                                  .word = ColumnWord::RelateItem,
                                                                  .number = false,
                                                                  .checkAlways = false})
                  .Column<FrmCreateCogoCovers::kReferenceColumn>({.captionText = texts::kReferenceSystem,
                                                                  .defaultValue = "Bearing",
                                                                  .required = false,
                                                                  .lock = ColumnLock::None,
                                                                  .widthPercent = 12,
                                                                  .word = ColumnWord::Value,
                                                                  .number = false,
                                                                  .checkAlways = false})
                  .Column<FrmCreateCogoCovers::kUnitsColumn>({.captionText = texts::kDirectionUnits,
                                                              .defaultValue = "DMS",
                                                              .required = false,
                                                              .lock = ColumnLock::None,
                                                              .widthPercent = 12,
                                                              .word = ColumnWord::Value,
                                                              .number = false,
                                                              .checkAlways = false})
                  .Column<FrmCreateCogoCovers::kDecimalPlacesColumn>({.captionText = texts::kDecimalPlaces,
                                                                      .defaultValue = "2",
                                                                      .required = false,
                                                                      .lock = ColumnLock::None,
                                                                      .widthPercent = 3,
                                                                      .word = ColumnWord::Value,
                                                                      .number = true,
                                                                      .checkAlways = false})
                  .Column<FrmCreateCogoCovers::kRotationColumn>({.captionText = texts::kRotationAngle,
                                                                 .defaultValue = "0",
                                                                 .required = false,
                                                                 .lock = ColumnLock::None,
                                                                 .widthPercent = 3,
                                                                 .word = ColumnWord::Value,
                                                                 .number = true,
                                                                 .checkAlways = false})
                  .Column<FrmCreateCogoCovers::kScaleFactorColumn>({.captionText = texts::kScaleFactor,
                                                                    .defaultValue = "1",
                                                                    .required = false,
                                                                    .lock = ColumnLock::None,
                                                                    .widthPercent = 3,
                                                                    .word = ColumnWord::Value,
                                                                    .number = true,
                                                                    .checkAlways = false});
  s.runner = RunnerKind::ToolJobEx;
  s.outputColumn = FrmCreateCogoCovers::kOutputColumn;
  s.inputTypes = "LINECOVERAGE";
  s.dropTypes = "LINECOVERAGE";
  s.dropFiles = true;
  s.browseTitleText = texts::kChooseLineCoverages;
  s.formWidthMetric = 2238;
  s.keepsRelates = true;
  return s;
}

}  // namespace

FrmCreateCogoCovers::FrmCreateCogoCovers() : BatchToolForm("FrmCreateCogoCovers", CogoAttributesSpec()) {
  PlaceFrame(5655, 3375, 3840, ButtonStack::Close);

  struct Line {
    ui::Label& label;
    ui::Control& field;
    const char* caption;
    TextId tag;
    double width;
  };
  // Each line sits 400 units below the one before, starting at 120. For example, the curve item
  // line has its field at top 920 and its label 30 lower, at 950.
  const Line lines[] = {
      {lblInCov, txtInCov, "&Input coverage:", texts::Numbered(114), 3480},
      {lblOutCov, txtOutCov, "&Output coverage:", texts::Numbered(113), 3480},
      {lblCurveItem, cboCurveItem, "&Curve Item:", texts::Numbered(112), 2784},
      {lblReference, cboReference, "&Reference system:", texts::Numbered(111), 2784},
      {lblUnits, cboUnits, "&Direction units:", texts::Numbered(110), 2784},
      {lblDecimal, txtDecimal, "Decimal &places:", texts::Numbered(109), 1160},
      {lblRotation, txtRotation, "Rotation &angle", texts::Numbered(108), 1160},
      {lblScaleFactor, txtScaleFactor, "&Scale factor:", texts::Numbered(107), 1160},
  };
  double top = 120;
  for (const Line& l : lines) {
    l.label.SetContainer(picParameters);
    l.field.SetContainer(picParameters);
    Lay(l.label, l.caption, l.tag, 120, top + 30, 1530, 255);
    l.field.Move(1680, top, l.width, 315);
    top += 400;
  }
  for (ui::CommandButton* b : {&cmdGetInCov, &cmdGetOutCov}) {
    b->SetContainer(picParameters);
    b->SetStyle(1);
  }
  // The browse buttons sit at the tops of the first two lines, 120 and 520.
  cmdGetInCov.Move(5220, 120, 330, 315);
  cmdGetOutCov.Move(5220, 520, 330, 315);
  for (ui::ComboBox* list : {&cboCurveItem, &cboReference, &cboUnits}) list->SetStyle(ui::vbComboDropdownList);
  // The start values equal the column defaults and the texts RowForDataset writes.
  txtDecimal.SetText("2");
  txtRotation.SetText("0");
  txtScaleFactor.SetText("1");

  BindTextField(kInputColumn, txtInCov, {&lblInCov, &cmdGetInCov});
  BindTextField(kOutputColumn, txtOutCov, {&lblOutCov, &cmdGetOutCov});
  BindChoiceField(kCurveItemColumn, cboCurveItem, {&cboCurveItem, &lblCurveItem});
  BindChoiceField(kReferenceColumn, cboReference, {&cboReference, &lblReference});
  BindChoiceField(kUnitsColumn, cboUnits, {&cboUnits, &lblUnits});
  BindTextField(kDecimalPlacesColumn, txtDecimal, {&lblDecimal}, FieldWidth::Fixed);
  BindTextField(kRotationColumn, txtRotation, {&lblRotation}, FieldWidth::Fixed);
  BindTextField(kScaleFactorColumn, txtScaleFactor, {&lblScaleFactor}, FieldWidth::Fixed);
  BindInputBrowse(cmdGetInCov, txtInCov);
  BindOutputBrowse(cmdGetOutCov, txtOutCov);
  SetFirstField(txtInCov);
  // The curve item list holds real item names, so its text goes to the grid as shown. The other
  // two lists map their index to a word, with guards matching their table sizes.
  cboCurveItem.Click = [this] { WriteField(kCurveItemColumn, cboCurveItem.Text()); };
  cboReference.Click = [this] {
    int i = cboReference.ListIndex();
    if (i >= 0 && i < 5) WriteField(kReferenceColumn, kReferences[i].word);
  };
  cboUnits.Click = [this] {
    int i = cboUnits.ListIndex();
    if (i >= 0 && i < 3) WriteField(kUnitsColumn, kUnits[i].word);
  };
  for (ui::ComboBox* list : {&cboCurveItem, &cboReference, &cboUnits})
    list->GotFocus = [this] { ValidateDialogFields(); };

  AddLayoutRun(2239, {&fraOKCancel, &picArrow, &cmdOK, &cmdCancel, &cmdHelp, &cmdBatch, &picParameters, &txtDecimal,
                      &txtScaleFactor, &txtRotation, &cboUnits, &cboReference, &cboCurveItem, &cmdGetOutCov,
                      &cmdGetInCov, &txtInCov, &txtOutCov, &lblScaleFactor, &lblRotation, &lblDecimal, &lblUnits,
                      &lblReference, &lblCurveItem, &lblOutCov, &lblInCov, &ctlBatch1});
  for (ui::Control* c : std::initializer_list<ui::Control*>{
           &lblInCov, &txtInCov, &lblOutCov, &txtOutCov, &cmdGetInCov, &cmdGetOutCov, &cboCurveItem, &lblCurveItem,
           &cboReference, &lblReference, &cboUnits, &lblUnits, &lblDecimal, &txtDecimal, &txtRotation, &lblRotation,
           &txtScaleFactor, &lblScaleFactor})
    AddParameterControl(*c);
}

VARNELL_REGISTER_FORM(FrmCreateCogoCovers)

void FrmCreateCogoCovers::OnLoadValues() {
  // The lists show captions. The selection starts on "Bearing" and "Degree Minutes Seconds", which
  // match the column defaults "Bearing" and "DMS".
  cboReference.Clear();
  for (const CaptionWordEntry& e : kReferences) cboReference.AddItem(e.caption);
  cboReference.SetListIndex(0);
  cboUnits.Clear();
  for (const CaptionWordEntry& e : kUnits) cboUnits.AddItem(e.caption);
  cboUnits.SetListIndex(0);
}

bool FrmCreateCogoCovers::LoadArcItemNames(const std::string& coverage) {
  // A failed read yields no names, and the arc relate items are then added. The result is true
  // only with more than seven names, so at least one name can be offered.
  items_ = GetFeatureItemNames(coverage, "ARC", hWnd()).value_or(std::vector<std::string>{});
  AddRelateItems(items_, coverage, "arc");
  return items_.size() > kStandardArcItems;
}

void FrmCreateCogoCovers::FillCurveItemList() {
  // The shown text is kept so that the same item is selected again when the new list still holds
  // it. Otherwise this call selects nothing.
  std::string shown = cboCurveItem.Text();
  cboCurveItem.Clear();
  for (std::size_t i = kStandardArcItems; i < items_.size(); ++i) cboCurveItem.AddItem(items_[i]);
  SelectCurveItem(shown);
}

void FrmCreateCogoCovers::SelectCurveItem(const std::string& item) {
  // The first exact match wins, and no match leaves the selection unchanged.
  for (int i = 0; i < cboCurveItem.ListCount(); ++i)
    if (cboCurveItem.List(i) == item) {
      cboCurveItem.SetListIndex(i);
      return;
    }
}

std::string FrmCreateCogoCovers::GuessCurveItem() const {
  std::string guess;
  for (std::size_t i = kStandardArcItems; i < items_.size(); ++i)
    if (items_[i].find("RV") != std::string::npos) guess = items_[i];
  if (guess.empty() && items_.size() > kStandardArcItems) guess = items_[kStandardArcItems];
  return guess;
}

// Decimal places: a number from 0 to 10; rotation and scale: any number.
// A refused value gets its default back, in the box or in the cells.
bool FrmCreateCogoCovers::CheckNumber(ui::TextBox* box, GridColumn column, int firstRow, int lastRow,
                                      const std::string& text) {
  // Each column has its own default: decimal places go back to 2, rotation to 0, and any other
  // column (scale factor) to 1.
  const char* fallback = column == kDecimalPlacesColumn ? "2" : column == kRotationColumn ? "0" : "1";
  const auto typed = platform::rt::ReadTypedNumber(text);
  const bool number = typed.has_value();
  // The range is inclusive, so 0 and 10 pass while 11 and -1 do not. Rotation and scale accept any
  // number the reader takes.
  const bool valid = number && (column != kDecimalPlacesColumn || (*typed >= 0 && *typed <= 10));
  if (valid) return true;
  // A number out of range for decimal places gets its own message, and every other refusal gets
  // the general one. Example: "12" in the decimal places box warns of the range and the box shows
  // "2" again. "abc" in rotation gets the general warning and "0".
  Warn(column == kDecimalPlacesColumn && number ? Text(texts::kDecimalPlacesMustBeA) : Text(texts::kTheValueMustBeA));
  if (!IsLoaded()) return false;
  // With a box, the dialog box is reset and focused. Without one, as in a grid check, each cell of
  // the range gets the default.
  if (box) {
    box->SetText(fallback);
    if (box->IsReachable()) box->SetFocus();
  } else {
    for (int r = firstRow; r <= lastRow; ++r) ctlBatch1.SetCell(r, column, fallback);
  }
  return false;
}

bool FrmCreateCogoCovers::CheckField(GridColumn column) {
  switch (column) {
    case kInputColumn: {
      // A blank box is accepted here without checks.
      if (platform::rt::Trim(txtInCov.Text()).empty()) return true;
      if (!Routines().ValidateInputDatasetBox(txtInCov, RequiredKind::Line, "", CheckMode::Strict, hWnd())) {
        // A refused input also empties the curve item list and its field, so no item of an earlier
        // coverage is left behind.
        cboCurveItem.Clear();
        WriteField(kCurveItemColumn, "");
        return false;
      }
      const std::string input = txtInCov.Text();
      // A coverage with no item past the first seven is cleared from the box and from the grid
      // field, along with the curve item.
      if (!LoadArcItemNames(input)) {
        Warn(Text(texts::kTheCoverageHasNoItem));
        if (!IsLoaded()) return false;
        txtInCov.SetText("");
        cboCurveItem.Clear();
        WriteField(kCurveItemColumn, "");
        WriteField(kInputColumn, "");
        return false;
      }
      // Holding COGO items already is only a warning, and the check goes on.
      if (IsCogoCoverage(input)) Warn(input + Text(texts::kAlreadyHoldsCOGOItemsThey));
      if (!IsLoaded()) return false;
      // The list is refilled for this coverage, and the guess replaces any kept selection before
      // it is written to the grid field.
      FillCurveItemList();
      SelectCurveItem(GuessCurveItem());
      WriteField(kCurveItemColumn, cboCurveItem.Text());
      SetInputBrowseTip();
      return true;
    }
    case kOutputColumn: {
      if (platform::rt::Trim(txtOutCov.Text()).empty()) return true;
      return CheckOutputBox(txtOutCov, CheckMode::Strict);
    }
    case kDecimalPlacesColumn:
      // Empty number boxes pass, and only a filled box is read.
      return txtDecimal.Text().empty() || CheckNumber(&txtDecimal, kDecimalPlacesColumn, 0, 0, txtDecimal.Text());
    case kRotationColumn:
      return txtRotation.Text().empty() || CheckNumber(&txtRotation, kRotationColumn, 0, 0, txtRotation.Text());
    case kScaleFactorColumn:
      return txtScaleFactor.Text().empty() ||
             CheckNumber(&txtScaleFactor, kScaleFactorColumn, 0, 0, txtScaleFactor.Text());
  }
  return true;
}

// The grid checks the input as the dialog does: a read-only coverage is
// refused, as the command writes into it.
bool FrmCreateCogoCovers::CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) {
  switch (column) {
    case kInputColumn: {
      // There is no blank shortcut here: the text always goes to the shared cell check first.
      if (!Routines().ValidateInputDatasetCells(text, RequiredKind::Line, ctlBatch1.Object(), kInputColumn, firstRow,
                                                lastRow, "", CheckMode::Strict, hWnd()))
        return false;
      // For a coverage with no offered item, every row of the range loses both its input and its
      // curve item.
      if (!LoadArcItemNames(text)) {
        Warn(Text(texts::kTheCoverageHasNoItem));
        if (!IsLoaded()) return false;
        for (int r = firstRow; r <= lastRow; ++r) {
          ctlBatch1.SetCell(r, kInputColumn, "");
          ctlBatch1.SetCell(r, kCurveItemColumn, "");
        }
        return false;
      }
      // Only with refill are the input and the guessed curve item written into every row of the
      // range. Without it, the cells stay as they are.
      if (refill) {
        FillCurveItemList();
        const std::string item = GuessCurveItem();
        for (int r = firstRow; r <= lastRow; ++r) {
          ctlBatch1.SetCell(r, kInputColumn, text);
          ctlBatch1.SetCell(r, kCurveItemColumn, item);
        }
      }
      SetInputBrowseTip();
      return true;
    }
    case kOutputColumn:
      return CheckOutputCells(text, kOutputColumn, firstRow, lastRow, CheckMode::Strict);
    case kDecimalPlacesColumn:
    case kRotationColumn:
    case kScaleFactorColumn:
      // Grid number cells are checked even when empty, unlike the dialog boxes, and a refusal
      // resets every cell of the range.
      return CheckNumber(nullptr, column, firstRow, lastRow, text);
  }
  return true;
}

void FrmCreateCogoCovers::ShowRowInDialog(const TextList& cells) {
  // Only a full eight-cell row is shown.
  if (cells.size() != 8) return;
  txtInCov.SetText(RowCell(cells, kInputColumn));
  txtOutCov.SetText(RowCell(cells, kOutputColumn));
  // An empty input empties the list, and a coverage without offered items leaves the list as it
  // was.
  if (RowCell(cells, kInputColumn).empty()) {
    cboCurveItem.Clear();
  } else if (LoadArcItemNames(RowCell(cells, kInputColumn))) {
    FillCurveItemList();
    SelectCurveItem(GuessCurveItem());
  }
  // The row's own item wins over the guess when the list holds it; otherwise the guess stays
  // selected.
  SelectCurveItem(RowCell(cells, kCurveItemColumn));
  // Unknown words leave their list on its current entry. The number boxes take the cells as they
  // stand, without a check.
  if (int i = IndexOfWord(kReferences, RowCell(cells, kReferenceColumn)); i >= 0) cboReference.SetListIndex(i);
  if (int i = IndexOfWord(kUnits, RowCell(cells, kUnitsColumn)); i >= 0) cboUnits.SetListIndex(i);
  txtDecimal.SetText(RowCell(cells, kDecimalPlacesColumn));
  txtRotation.SetText(RowCell(cells, kRotationColumn));
  txtScaleFactor.SetText(RowCell(cells, kScaleFactorColumn));
}

// A coverage with a curve item becomes a row; the first keeps the output
// the dialog shows.
std::optional<TextList> FrmCreateCogoCovers::RowForDataset(const std::string& path, bool first) {
  // This load also sets items_, which the guess below and the first row's list both read.
  if (!LoadArcItemNames(path)) {
    Warn(path + Text(texts::kHasNoItemBesidesThe));
    return std::nullopt;
  }
  if (IsCogoCoverage(path)) Warn(path + Text(texts::kAlreadyHoldsCOGOItemsThey));
  if (!IsLoaded()) return std::nullopt;
  const std::string item = GuessCurveItem();
  // The first row takes the output shown in the dialog, and later rows get an empty output. Every
  // row gets "Bearing", "DMS" and the number defaults, not the dialog's current choices.
  if (first) {
    FillCurveItemList();
    return TextList{path, txtOutCov.Text(), item, kReferences[0].word, kUnits[0].word, "2", "0", "1"};
  }
  return TextList{path, "", item, kReferences[0].word, kUnits[0].word, "2", "0", "1"};
}

// Dropped files: the line coverages go on as a selection would.
void FrmCreateCogoCovers::OnDropFiles(const TextList& files) {
  // Only line coverages are collected, by their host names, and each refused file is warned about
  // on its own. If a warning unloads the form, none of the collected names are used.
  auto names = platform::host::MakeCollection();
  for (const std::string& file : files) {
    if (!IsCoverageDataset(file))
      Warn(file + Text(texts::kNotCoverage));
    else if (!CoverageMatchesType(file, "LINECOVERAGE"))
      Warn(file + Text(texts::kIsNotALineCoverage));
    else
      names->Add(platform::host::NameForPath(file));
    if (!IsLoaded()) return;
  }
  // Nothing is added when no file passed.
  if (names->Count() > 0) FillFromSelection(names);
}

void FrmCreateCogoCovers::OnParametersResized(double w) {
  // The lists get 80 percent of the parameter area's width, and the number boxes get a third.
  for (ui::ComboBox* list : {&cboCurveItem, &cboReference, &cboUnits}) list->SetWidth(w * 0.8);
  for (ui::TextBox* box : {&txtDecimal, &txtRotation, &txtScaleFactor}) box->SetWidth(w / 3);
}

}  // namespace bkedit
