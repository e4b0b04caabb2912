/*
 * Builds the batch form that runs ARCROUTE on line coverages, one grid row of seven cells per run.
 * The constructor lays out the dialog controls, binds each one to its grid column and wires click
 * handlers that write the control's value into the current row through WriteField. When the input
 * coverage passes its check, FillRouteItemLists reads the arc attribute table and relate items
 * into the In item and measure lists. When the route system names an existing subclass,
 * FillRouteTableItemList fills a list that replaces the Out item text box. CheckField checks one
 * dialog field, CheckCells checks a range of grid cells and ShowRowInDialog copies a row back into
 * the controls, while LoadScriptRows and RewriteArguments convert between the saved words
 * "BLANK"/"NOBLANK" and the texts shown in the create routes column.
 */
#include "FrmArcToRoute.h"

#include "RegionChecks.h"
#include "bkedit/framework/Codes.h"
#include "bkedit/framework/DatasetRequests.h"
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

namespace bkedit {

namespace ui = platform::ui;
using platform::rt::RuntimeError;
using platform::rt::Trim;

namespace {

// The spec the base form is built from: each Column entry is keyed by its column constant, both
// item columns default to "<optional>", the start node to "UL", and only the create routes column
// has checkAlways set.
BatchToolSpec ArcToRouteSpec() {
  BatchToolSpec s;
  s.captionText = texts::kLineCoverageToRoutes;
  s.helpContext = 1300000;
  s.toolname = "ArcRoute";
  s.verb = "ARCROUTE";
  s.columns = ColumnRows<0>()
                  .Column<FrmArcToRoute::kInputColumn>({.captionText = texts::kRenumberNodesInputCoverage,
                                                        .defaultValue = "",
                                                        .required = true,
                                                        .lock = ColumnLock::Write,
                                                        .widthPercent = 15,
                                                        .word = ColumnWord::CoverPath,
                                                        .number = false,
                                                        .checkAlways = false})
                  .Column<FrmArcToRoute::kRouteSystemColumn>({.captionText = texts::kRouteSystem,
                                                              .defaultValue = "",
                                                              .required = true,
                                                              .lock = ColumnLock::None,
                                                              .widthPercent = 15,
                                                              .word = ColumnWord::Value,
                                                              .number = false,
                                                              .checkAlways = false})
                  .Column<FrmArcToRoute::kArcItemColumn>({.captionText = texts::kArcItem,
                                                          .defaultValue = "<optional>",
                                                          .required = false,
                                                          .lock = ColumnLock::None,
                                                          .widthPercent = 15,
                                                          .word = ColumnWord::RelateItem,
                                                          .number = false,
                                                          .checkAlways = false})
                  .Column<FrmArcToRoute::kRouteItemColumn>({.captionText = texts::kRouteItem,
                                                            .defaultValue = "<optional>",
                                                            .required = false,
                                                            .lock = ColumnLock::None,
                                                            .widthPercent = 15,
                                                            .word = ColumnWord::Item,
                                                            .number = false,
                                                            .checkAlways = false})
                  .Column<FrmArcToRoute::kMeasureItemColumn>({.captionText = texts::kMeasureItem,
                                                              .defaultValue = "",
                                                              .required = false,
                                                              .lock = ColumnLock::None,
                                                              .widthPercent = 15,
                                                              .word = ColumnWord::RelateItem,
                                                              .number = false,
                                                              .checkAlways = false})
                  .Column<FrmArcToRoute::kStartNodeColumn>({.captionText = texts::kStartNode,
                                                            .defaultValue = "UL",
                                                            .required = false,
                                                            .lock = ColumnLock::None,
                                                            .widthPercent = 5,
                                                            .word = ColumnWord::Value,
                                                            .number = false,
                                                            .checkAlways = false})
                  .Column<FrmArcToRoute::kCreateRoutesColumn>({.captionText = texts::kCreateRoutes,
                                                               .defaultValue = "From null arcs",
                                                               .required = false,
                                                               .lock = ColumnLock::None,
                                                               .widthPercent = 20,
                                                               .word = ColumnWord::Own,
                                                               .number = false,
                                                               .checkAlways = true});
  TakeLineCoveragesWithRelates(s);
  s.formWidthMetric = 1684;
  return s;
}

}  // namespace

// The only two texts a create routes cell may hold; CheckCells, RewriteArguments and
// LoadScriptRows all compare cells against these exact strings.
std::string FrmArcToRoute::IncludeText() { return Text(texts::kFromNullArcs); }
std::string FrmArcToRoute::ExcludeText() { return Text(texts::kNotFromNullArcs); }

FrmArcToRoute::FrmArcToRoute() : BatchToolForm("FrmArcToRoute", ArcToRouteSpec()) {
  PlaceFrame(5655, 3375, 3840, ButtonStack::Spaced);
  PlaceLabels({{LblInCov, texts::kArcToRouteInputCoverageLabel, 120},
               {lblOutSubclass, texts::kRouteSystemLabel, 540},
               {lblInItem, texts::kInItemLabel, 960},
               {lblOutItem, texts::kOutItemLabel, 1380},
               {lblMeasure, texts::kMeasureItemLabel, 2220},
               {lblStart, texts::kStartingNodeLabel, 2640}});
  // These controls go on the parameters panel; the label list above places the labels separately.
  PutOnPanel({&txtOutSubclass, &cboInItem, &txtOutitem, &cboOutitem, &chkBlank, &cboMeasure, &fraStart});
  PlaceBrowseField(txtInCov, cmdGetInCov, 1620, 120, 3540);
  txtOutSubclass.Move(1620, 540, 2655, 315);
  cboInItem.SetStyle(ui::vbComboDropdownList);
  cboInItem.Move(1620, 960, 2655, 315);
  txtOutitem.Move(1620, 1380, 2655, 315);
  cboOutitem.SetStyle(ui::vbComboDropdownList);
  // cboOutitem takes the same place as txtOutitem and starts hidden; ShowOutItemList keeps exactly
  // one of the two visible.
  cboOutitem.Move(1620, 1380, 2655, 315);
  cboOutitem.SetVisible(false);
  chkBlank.SetCaption("Include lines with In item values of null or zero");
  chkBlank.SetTag(std::to_string(texts::kIncludeLinesWithInItemValuesOfNullOr.Number()));
  chkBlank.Move(1620, 1770, 3900, 390);
  // Checked to start with, so a new row gets IncludeText(), matching the column's default.
  chkBlank.SetValue(ui::vbChecked);
  cboMeasure.SetStyle(ui::vbComboDropdownList);
  cboMeasure.Move(1620, 2220, 2655, 315);
  fraStart.Move(1620, 2580, 3900, 675);
  // Holds a reference to each button, so the loop below moves the form's own controls rather than
  // copies.
  struct Option {
    ui::OptionButton& option;
    const char* caption;
    const char* tag;
    double left, top;
  };
  // The four corners two by two, as they lie.
  for (const Option& o :
       {Option{optUL, "Upper left ", "4806", 60, 60}, Option{optUR, "Upper right", "4807", 1950, 60},
        Option{optLL, "Lower left", "4808", 60, 360}, Option{optLR, "Lower right", "4809", 1950, 360}}) {
    // Each button goes into fraStart and is then placed at its left and top, 1800 wide and 255
    // high, two to a row.
    o.option.SetContainer(fraStart);
    o.option.SetCaption(o.caption);
    o.option.SetTag(o.tag);
    o.option.Move(o.left, o.top, 1800, 255);
  }
  // UL is set to start with, which agrees with the column default and with StartWord's fallback.
  optUL.SetValue(true);

  BindTextField(kInputColumn, txtInCov, {&LblInCov, &cmdGetInCov});
  BindTextField(kRouteSystemColumn, txtOutSubclass, {&lblOutSubclass}, FieldWidth::Fixed);
  BindChoiceField(kArcItemColumn, cboInItem, {&cboInItem, &lblInItem});
  BindTextField(kRouteItemColumn, txtOutitem, {&lblOutItem, &cboOutitem}, FieldWidth::Fixed);
  BindChoiceField(kMeasureItemColumn, cboMeasure, {&cboMeasure, &lblMeasure});
  // The start node column is bound to optUL alone, but the list of controls covers the frame and
  // all four buttons.
  BindChoiceField(kStartNodeColumn, optUL, {&lblStart, &fraStart, &optUL, &optUR, &optLL, &optLR});
  BindChoiceField(kCreateRoutesColumn, chkBlank, {&chkBlank}, true);
  BindInputBrowse(cmdGetInCov, txtInCov);
  SetFirstField(txtInCov);
  // Each handler below writes its control's value into the row, so the grid follows the dialog as
  // it is edited.
  cboInItem.Click = [this] { OnInItemClick(); };
  cboOutitem.Click = [this] { WriteField(kRouteItemColumn, cboOutitem.Text()); };
  cboMeasure.Click = [this] { WriteField(kMeasureItemColumn, cboMeasure.Text()); };
  for (ui::OptionButton* o : {&optUL, &optUR, &optLL, &optLR})
    o->Click = [this] { WriteField(kStartNodeColumn, StartWord()); };
  chkBlank.Click = [this] {
    // Checked writes IncludeText() and unchecked writes ExcludeText(), the only values CheckCells
    // accepts.
    WriteField(kCreateRoutesColumn, chkBlank.Value() == ui::vbChecked ? IncludeText() : ExcludeText());
  };

  AddLayout(fraOKCancel, 1685, 1686);
  AddLayoutRun(1697, {&picParameters, &chkBlank, &cboOutitem, &fraStart});
  AddLayoutRun(1713, {&cboMeasure, &cboInItem, &txtOutitem, &txtOutSubclass, &cmdGetInCov, &txtInCov});
  AddLayout(ctlBatch1, 1737, 1738);
  AddParameterControls({&LblInCov, &txtInCov, &cmdGetInCov, &lblOutSubclass, &txtOutSubclass, &lblInItem, &cboInItem,
                        &lblOutItem, &txtOutitem, &chkBlank, &lblMeasure, &cboMeasure, &lblStart, &fraStart, &optUL,
                        &optUR, &optLL, &optLR});
  // The optional text starts in txtOutitem and as the only, chosen entry of cboInItem, so
  // EnableOutItemControls treats the In item as unset until a coverage has been read.
  const std::string optional = Text(texts::kOptional);
  txtOutitem.SetText(optional);
  cboInItem.AddItem(optional);
  cboInItem.SetListIndex(0);
}

VARNELL_REGISTER_FORM(FrmArcToRoute)

std::string FrmArcToRoute::StartWord() const {
  if (optUR.Value()) return "UR";
  if (optLL.Value()) return "LL";
  if (optLR.Value()) return "LR";
  return "UL";
}

// items holds the names from <coverage>.aat and then the relate items; numeric holds the names
// from GetTableItemNamesByPath and then those relate items that CheckRelateItem accepts. A read
// that fails gives an empty list through value_or instead of stopping.
std::pair<std::string, std::string> FrmArcToRoute::FillRouteItemLists(const std::string& coverage, bool firstOnly) {
  const std::string table = Trim(coverage) + ".aat";
  TextList items = GetTableItemNames(table, hWnd()).value_or(TextList{});
  TextList numeric = GetTableItemNamesByPath(table, hWnd()).value_or(TextList{});
  AddRelateItems(items, Trim(coverage), "arc");
  TextList relateNumeric;
  AddRelateItems(relateNumeric, Trim(coverage), "arc");
  for (const std::string& item : relateNumeric) {
    // A relate item is split at its first "//" into the relate and the item passed to
    // CheckRelateItem; an item without "//" is not added here.
    std::size_t slash = item.find("//");
    if (slash != std::string::npos && CheckRelateItem(item.substr(0, slash), item.substr(slash + 2)))
      numeric.push_back(item);
  }
  // With firstOnly no control changes: index 5 gives the sixth item and index 4 the fifth numeric
  // item, and a shorter list gives an empty string. For example, with exactly five items the first
  // result is empty.
  if (firstOnly)
    return {items.size() > 5 ? items[5] : std::string(), numeric.size() > 4 ? numeric[4] : std::string()};
  // Each list is refilled with the optional text first, so cboInItem index i holds items[i-1];
  // txtOutitem is emptied as well.
  const std::string optional = Text(texts::kOptional);
  cboInItem.Clear();
  cboMeasure.Clear();
  txtOutitem.SetText("");
  cboInItem.AddItem(optional);
  cboMeasure.AddItem(optional);
  for (const std::string& item : items) cboInItem.AddItem(item);
  std::size_t plainNumeric = 0;
  for (const std::string& item : numeric) {
    cboMeasure.AddItem(item);
    if (item.find("//") == std::string::npos) ++plainNumeric;
  }
  cboInItem.SetListIndex(0);
  // plainNumeric counts numeric items without "//". The plain items come before the relate items,
  // so with at least five of them index 5 is the fifth plain item: for [A,B,C,D,E] index 5 is E.
  // With fewer, no measure item is chosen here.
  if (plainNumeric >= 5) cboMeasure.SetListIndex(5);
  return {};
}

// The list holds the items of <coverage>.rat<routeSystem>, with no optional entry in front; the
// second item (index 1) is chosen when there are at least two.
void FrmArcToRoute::FillRouteTableItemList(const std::string& coverage, const std::string& routeSystem) {
  cboOutitem.Clear();
  for (const std::string& item :
       GetTableItemNames(Trim(coverage) + ".rat" + Trim(routeSystem), hWnd()).value_or(TextList{}))
    cboOutitem.AddItem(item);
  if (cboOutitem.ListCount() > 1) cboOutitem.SetListIndex(1);
}

// A blank coverage or route system gives false without asking RouteSubclassExists.
bool FrmArcToRoute::RouteSystemExists(const std::string& coverage, const std::string& routeSystem) {
  return !Trim(coverage).empty() && !Trim(routeSystem).empty() &&
         RouteSubclassExists(Vask(), Trim(coverage), Trim(routeSystem));
}

void FrmArcToRoute::ShowOutItemList(bool list) {
  cboOutitem.SetVisible(list);
  txtOutitem.SetVisible(!list);
}

// The Out item label, text box, list and check box are enabled only while the chosen In item
// differs from the optional text.
void FrmArcToRoute::EnableOutItemControls() {
  bool enabled = cboInItem.Text() != Text(texts::kOptional);
  for (ui::Control* c : std::initializer_list<ui::Control*>{&lblOutItem, &txtOutitem, &cboOutitem, &chkBlank})
    c->SetEnabled(enabled);
}

// There are three cases. The optional text is copied into Out item. A relate item (holding "//")
// gets the related-item caption and a blank Out item. A plain item becomes the Out item name, and
// when an input is given, its field type picks the caption: a type from 3 to 6 gives the "values
// of zero" wording, any other the "null or zero" one.
void FrmArcToRoute::OnInItemClick() {
  const std::string item = cboInItem.Text();
  if (item == Text(texts::kOptional)) {
    txtOutitem.SetText(item);
  } else if (item.find("//") != std::string::npos) {
    chkBlank.SetCaption(Text(texts::kIncludeLinesWhoseRelatedItem));
    txtOutitem.SetText("");
  } else {
    txtOutitem.SetText(item);
    if (!Trim(txtInCov.Text()).empty()) {
      auto field = GetFeatureItemField(Trim(txtInCov.Text()), "Line", item, hWnd());
      bool numeric = field && field->type >= 3 && field->type <= 6;
      chkBlank.SetCaption(numeric ? Text(texts::kIncludeLinesWithInItemValuesOfZero)
                                  : Text(texts::kIncludeLinesWithInItemValuesOfNullOr));
    }
  }
  // The controls are updated before the item is written into the row.
  EnableOutItemControls();
  WriteField(kArcItemColumn, item);
}

bool FrmArcToRoute::CheckField(GridColumn column) {
  const std::string optional = Text(texts::kOptional);
  switch (column) {
    case kInputColumn: {
      // A refused input clears every item list and the Out item, so no items from a previous
      // coverage remain.
      if (!Routines().ValidateInputDatasetBox(txtInCov, RequiredKind::Line, "", CheckMode::Strict, hWnd())) {
        cboInItem.Clear();
        cboOutitem.Clear();
        cboMeasure.Clear();
        txtOutitem.SetText("");
        return false;
      }
      // Once the input is accepted the lists are refilled and its parent folder is saved for the
      // next browse. The route system is checked again because whether it exists depends on the
      // coverage.
      FillRouteItemLists(txtInCov.Text(), false);
      std::string folder = GetParentPath(Trim(txtInCov.Text()));
      SaveInputPath(folder);
      SetInputBrowseTip();
      if (!Trim(txtOutSubclass.Text()).empty()) return CheckField(kRouteSystemColumn);
      return true;
    }
    case kRouteSystemColumn: {
      const std::string input = Trim(txtInCov.Text()), system = Trim(txtOutSubclass.Text());
      // A blank route system is accepted here.
      if (system.empty()) return true;
      // For an existing system, Out item becomes the list of its table, the In item moves to its
      // first real entry (index 1, after the optional text) and the route item column takes the
      // chosen list text; otherwise the text box returns.
      if (RouteSystemExists(input, system)) {
        FillRouteTableItemList(input, system);
        ShowOutItemList(true);
        if (cboInItem.ListCount() > 1) cboInItem.SetListIndex(1);
        WriteField(kRouteItemColumn, cboOutitem.Text());
      } else {
        ShowOutItemList(false);
      }
      // ValidateSubclassBox has the last word, called leniently with the "ROUTE." prefix.
      return ValidateSubclassBox(Vask(), txtOutSubclass, input, CheckMode::Lenient, "ROUTE.");
    }
    case kRouteItemColumn: {
      // With an existing route system the Out item comes from its list, so its name is not
      // checked.
      if (RouteSystemExists(txtInCov.Text(), txtOutSubclass.Text())) return true;
      std::string name = Trim(txtOutitem.Text());
      const std::string inItem = cboInItem.Text();
      // The optional text is accepted. An empty name is accepted and replaced by the In item, and
      // so is a name equal to the In item in any case.
      if (name == optional) return true;
      if (name.empty() || platform::rt::SameText(name, inItem)) {
        if (name.empty()) txtOutitem.SetText(inItem);
        return true;
      }
      // The loop starts at 1 to skip the optional text; a name matching another In item is
      // refused, and the text goes back to the In item only while the form is loaded.
      for (int i = 1; i < cboInItem.ListCount(); ++i) {
        if (!platform::rt::SameText(cboInItem.List(i), name)) continue;
        Warn(FieldName(Text(texts::kOutItemLabel)) + " " + name + Text(texts::kChooseAnotherName));
        if (!IsLoaded()) return false;
        txtOutitem.SetText(inItem);
        return false;
      }
      // A name the item name rule takes is shown in capitals; any other is
      // left as typed for the column's word check to refuse.
      if (!vmacnames::CheckTableItemName("", name)) txtOutitem.SetText(ItemNameUpper(name));
      return true;
    }
    default:
      return true;
  }
}

bool FrmArcToRoute::CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) {
  // The grid object, passed to the validators together with the column and row range.
  auto grid = ctlBatch1.Object();
  switch (column) {
    case kInputColumn: {
      bool ok = true;
      // Every row is checked, even after one fails; a failed row's measure cell is blanked and the
      // whole range fails.
      for (int r = firstRow; r <= lastRow; ++r) {
        std::string cell = Trim(ctlBatch1.GetCell(r, kInputColumn));
        if (!Routines().ValidateInputDatasetCells(cell, RequiredKind::Line, grid, kInputColumn, r, r, "",
                                                  CheckMode::Strict, hWnd())) {
          ctlBatch1.SetCell(r, kMeasureItemColumn, "");
          ok = false;
        }
      }
      if (ok) {
        SetInputBrowseTip();
        // The lists are refilled from text, inside Unsynced, only when every row passed.
        if (refill) Unsynced([&] { FillRouteItemLists(text, false); });
      }
      return ok;
    }
    case kRouteSystemColumn: {
      std::string name = text;
      // The first row's input stands for the whole range when the subclass is checked.
      std::string input = Trim(ctlBatch1.GetCell(firstRow, kInputColumn));
      if (!ValidateSubclassCells(Vask(), name, input, CellRange{grid, kRouteSystemColumn, firstRow, lastRow},
                                 CheckMode::Lenient, "ROUTE."))
        return false;
      if (refill) Unsynced([&] { FillRouteTableItemList(input, name); });
      return true;
    }
    case kRouteItemColumn: {
      const std::string input = Trim(ctlBatch1.GetCell(firstRow, kInputColumn)),
                        system = Trim(ctlBatch1.GetCell(firstRow, kRouteSystemColumn));
      // A blank system, the optional text or "#" is accepted without further checks.
      if (system.empty() || text == Text(texts::kOptional) || text == "#") return true;
      // With an existing system the name must match, in any case, an item of the route.<system>
      // features; otherwise a message box refuses it.
      if (RouteSystemExists(input, system)) {
        auto items = GetFeatureItemNames(input, "route." + system, hWnd()).value_or(TextList{});
        for (const std::string& item : items)
          if (platform::rt::SameText(item, text)) return true;
        ui::MsgBox("output item must exist in route subclass table");
        return false;
      }
      // Otherwise the rules of CheckField apply: the arc item's own name is accepted, and a clash
      // with another arc item is refused, with only the first row's cell reset to the arc item
      // while the form is loaded.
      const std::string arcItem = ctlBatch1.GetCell(firstRow, kArcItemColumn);
      if (platform::rt::SameText(text, arcItem)) return true;
      for (const std::string& item : GetFeatureItemNames(input, "arc", hWnd()).value_or(TextList{})) {
        if (!platform::rt::SameText(item, text)) continue;
        Warn(FieldName(Text(texts::kOutItemLabel)) + " " + text + Text(texts::kChooseAnotherName));
        if (!IsLoaded()) return false;
        ctlBatch1.SetCell(firstRow, kRouteItemColumn, arcItem);
        return false;
      }
      // A name that the item name rule takes but that is not in capitals is rewritten in capitals
      // in every row of the range.
      if (!vmacnames::CheckTableItemName("", text) && ItemNameUpper(text) != text)
        for (int r = firstRow; r <= lastRow; ++r) ctlBatch1.SetCell(r, kRouteItemColumn, ItemNameUpper(text));
      return true;
    }
    case kCreateRoutesColumn: {
      // Only the two texts of the column can be sent.
      bool ok = true;
      // Each bad cell is warned about and reset to IncludeText() while the form is loaded, and the
      // range then fails.
      for (int r = firstRow; r <= lastRow; ++r) {
        std::string cell = ctlBatch1.GetCell(r, kCreateRoutesColumn);
        if (cell == IncludeText() || cell == ExcludeText()) continue;
        Warn(Text(texts::kCreateRoutes) + ": \"" + cell + "\"" + Text(texts::kIsNeitherOfTheColumns) + IncludeText() +
             "\".");
        if (!IsLoaded()) return false;
        ctlBatch1.SetCell(r, kCreateRoutesColumn, IncludeText());
        ok = false;
      }
      return ok;
    }
    default:
      return true;
  }
}

void FrmArcToRoute::ShowRowInDialog(const TextList& cells) {
  // Any row that does not hold exactly seven cells is ignored.
  if (cells.size() != 7) return;
  const std::string optional = Text(texts::kOptional);
  txtInCov.SetText(RowCell(cells, kInputColumn));
  txtOutSubclass.SetText(RowCell(cells, kRouteSystemColumn));
  // With no input the In item list is reset to the optional text alone and the measure list is
  // emptied.
  if (!Trim(RowCell(cells, kInputColumn)).empty()) {
    FillRouteItemLists(RowCell(cells, kInputColumn), false);
  } else {
    cboInItem.Clear();
    cboInItem.AddItem(optional);
    cboInItem.SetListIndex(0);
    cboMeasure.Clear();
  }
  // A stored item missing from its list leaves the current choice as it is.
  int found = cboInItem.FindItem(RowCell(cells, kArcItemColumn));
  if (found >= 0) cboInItem.SetListIndex(found);
  if (!RowCell(cells, kMeasureItemColumn).empty()) {
    found = cboMeasure.FindItem(RowCell(cells, kMeasureItemColumn));
    if (found >= 0) cboMeasure.SetListIndex(found);
  }
  if (RouteSystemExists(RowCell(cells, kInputColumn), RowCell(cells, kRouteSystemColumn))) {
    FillRouteTableItemList(RowCell(cells, kInputColumn), RowCell(cells, kRouteSystemColumn));
    ShowOutItemList(true);
    // An empty route item gives -1, so the list keeps the second item chosen by
    // FillRouteTableItemList.
    found = RowCell(cells, kRouteItemColumn).empty()
                ? -1
                : cboOutitem.FindItem(RowCell(cells, kRouteItemColumn));
    if (found >= 0) cboOutitem.SetListIndex(found);
  } else {
    ShowOutItemList(false);
    txtOutitem.SetText(RowCell(cells, kRouteItemColumn));
  }
  // An unknown start word leaves the buttons unchanged, and so does a create routes cell holding
  // neither text.
  if (RowCell(cells, kStartNodeColumn) == "UR") optUR.SetValue(true);
  else if (RowCell(cells, kStartNodeColumn) == "LL") optLL.SetValue(true);
  else if (RowCell(cells, kStartNodeColumn) == "LR") optLR.SetValue(true);
  else if (RowCell(cells, kStartNodeColumn) == "UL") optUL.SetValue(true);
  if (RowCell(cells, kCreateRoutesColumn) == IncludeText()) chkBlank.SetValue(ui::vbChecked);
  else if (RowCell(cells, kCreateRoutesColumn) == ExcludeText()) chkBlank.SetValue(ui::vbUnchecked);
  // Runs last, after the In item has been chosen from the row.
  EnableOutItemControls();
}

std::optional<TextList> FrmArcToRoute::RowForDataset(const std::string& path, bool first) {
  const std::string optional = Text(texts::kOptional);
  // Every dataset but the first needs a .aat table; without one it is warned about and given no
  // row.
  if (!first && !InfoTableExists(path + ".aat", hWnd())) {
    Warn(path + Text(texts::kHasNoArcAttributeTable));
    return std::nullopt;
  }
  // The measure cell is the fifth numeric item, or empty when there are fewer.
  auto [arcItem, measure] = FillRouteItemLists(path, true);
  // The first dataset takes the dialog's route system, Out item, start node and check box, but the
  // optional In item; every later one takes a blank system, optional items, "UL" and
  // IncludeText().
  if (first)
    return TextList{path, txtOutSubclass.Text(), optional, txtOutitem.Text(), measure, StartWord(),
                    chkBlank.Value() == ui::vbChecked ? IncludeText() : ExcludeText()};
  return TextList{path, "", optional, optional, measure, "UL", IncludeText()};
}

// The create routes column (kCreateRoutesColumn) is sent as "BLANK" or "NOBLANK".
bool FrmArcToRoute::RewriteArguments(TextList& arguments) {
  // Each argument keeps what comes before the text, and the text plus everything after it becomes
  // the word: P + IncludeText() + tail gives P + "BLANK". The first argument holding neither text
  // makes the call return false, with those before it already rewritten.
  for (std::string& a : arguments) {
    std::size_t at = a.find(IncludeText());
    if (at != std::string::npos) {
      a = a.substr(0, at) + "BLANK";
      continue;
    }
    at = a.find(ExcludeText());
    if (at == std::string::npos) return false;  // the cell check keeps the texts; nothing else is sent
    a = a.substr(0, at) + "NOBLANK";
  }
  return true;
}

// Saved lines are the verb and seven words; a line whose input is no
// coverage is reported, not dropped in silence.
bool FrmArcToRoute::LoadScriptRows(const std::string& file) {
  // Every path returns true; an empty load is reported as not being in the expected format.
  TextList lines = Routines().LoadSavedScript(file, Caption());
  if (lines.empty()) {
    Warn(Text(texts::kNotBenchkitFormat));
    return true;
  }
  const std::string optional = Text(texts::kOptional);
  // Rows are validated from start once loading ends: 1 when the grid has two rows, otherwise
  // RowCount() - 1.
  const int start = ctlBatch1.RowCount() == 2 ? 1 : ctlBatch1.RowCount() - 1;
  for (const std::string& line : lines) {
    TextList words = platform::rt::Split(line, " ");
    if (words.size() != 8) {
      Warn(file + ": " + Text(texts::kNotBenchkitFormat));
      // When the form is not loaded, the first bad line ends the load; otherwise that line is
      // skipped.
      if (!IsLoaded()) return true;
      continue;
    }
    // The words after the tool's name are the row's cells.
    TextList cells(words.begin() + 1, words.end());
    // A "#" in an item column becomes the optional text, which CheckCells also accepts.
    for (GridColumn c : {kArcItemColumn, kRouteItemColumn, kMeasureItemColumn})
      if (std::string& cell = *FindRowCell(cells, c); cell == "#") cell = optional;
    std::string& routes = *FindRowCell(cells, kCreateRoutesColumn);
    // "BLANK" becomes IncludeText(), and any other word becomes ExcludeText().
    routes = routes == "BLANK" ? IncludeText() : ExcludeText();
    // The input is checked as a coverage only while the grid still has no entries.
    if (!BatchGridHasEntries() && !IsCoverageDataset(RowCell(cells, kInputColumn))) {
      Warn(RowCell(cells, kInputColumn) + Text(texts::kNotCoverage));
      if (!IsLoaded()) return true;
      continue;
    }
    // A row that cannot be placed ends the load before any validation.
    if (!PlaceLoadedRow(cells)) return true;
  }
  ValidateAllRows(start);
  return true;
}

}  // namespace bkedit
