/*
 * Builds grid rows for the "JoinItem" tool. Each row names an input INFO table, a join table, an
 * output table, a relate item, a start item and a merge method, and each of these six columns is
 * bound to a dialog control. FillJoinItemLists is the core routine. It reads the item names of
 * both tables and either refills the relate and start lists on the form, or (firstOnly) returns
 * the default start and relate names without touching the form; dropped and further tables get
 * their rows that way. Field checks, join table choices and method clicks all go through
 * RefillForFields, which refills the lists, picks the defaults and turns away a join table that
 * offers no relate item. showing_ holds off refills while ShowRowInDialog copies a row into the
 * controls.
 */
#include "frmJoinItems.h"

#include "TableScripts.h"
#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/GisItems.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "bkedit/framework/Validation.h"
#include "platform/host/Names.h"
#include "platform/rt/Error.h"
#include "platform/rt/ScopedValue.h"
#include "platform/rt/Text.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Dialogs.h"

namespace bkedit {

namespace ui = platform::ui;
using platform::rt::Trim;

namespace {

// The index in this array is the optType index. These strings are written to the method column,
// matched exactly against it in ShowRowInDialog, and returned by Method().
constexpr const char* kMethods[] = {"Linear", "Ordered", "Link"};
// Item type left out of the Link relate candidates, together with type 0.
constexpr int32_t kCharacterItem = 2;

// Declares the six grid columns, the output column, the INFO type filters for browsing and
// dropping, and a default method of "Linear". Only the input column takes a schema-write lock; the
// join table is locked for reading.
BatchToolSpec JoinSpec() {
  BatchToolSpec s;
  s.captionText = texts::kJoinTables;
  s.helpContext = 1180000;
  s.toolname = "JoinItem";
  s.verb = "JoinItem";
  // The column order here must follow the NextColumn chain in the class, because rows are built as
  // positional lists in that order.
  s.columns = ColumnRows<0>()
                  .Column<frmJoinItems::kInputColumn>({.captionText = texts::kJoinItemsInputTable,
                                                       .defaultValue = "",
                                                       .required = true,
                                                       .lock = ColumnLock::SchemaWrite,
                                                       .widthPercent = 20,
                                                       .word = ColumnWord::InfoTable,
                                                       .number = false,
                                                       .checkAlways = false})
                  .Column<frmJoinItems::kJoinTableColumn>({.captionText = texts::kJoinItemsJoinTable,
                                                           .defaultValue = "",
                                                           .required = true,
                                                           .lock = ColumnLock::Read,
                                                           .widthPercent = 20,
                                                           .word = ColumnWord::InfoTable,
                                                           .number = false,
                                                           .checkAlways = false})
                  .Column<frmJoinItems::kOutputTableColumn>({.captionText = texts::kJoinItemsOutputTable,
                                                             .defaultValue = "",
                                                             .required = true,
                                                             .lock = ColumnLock::None,
                                                             .widthPercent = 20,
                                                             .word = ColumnWord::InfoTable,
                                                             .number = false,
                                                             .checkAlways = false})
                  .Column<frmJoinItems::kRelateItemColumn>({.captionText = texts::kRelateItem,
                                                            .defaultValue = "",
                                                            .required = true,
                                                            .lock = ColumnLock::None,
                                                            .widthPercent = 13,
                                                            .word = ColumnWord::Item,
                                                            .number = false,
                                                            .checkAlways = false})
                  .Column<frmJoinItems::kStartItemColumn>({.captionText = texts::kStartItem,
                                                           .defaultValue = "",
                                                           .required = true,
                                                           .lock = ColumnLock::None,
                                                           .widthPercent = 13,
                                                           .word = ColumnWord::Item,
                                                           .number = false,
                                                           .checkAlways = false})
                  .Column<frmJoinItems::kMethodColumn>({.captionText = texts::kMergeMethod,
                                                        .defaultValue = "Linear",
                                                        .required = true,
                                                        .lock = ColumnLock::None,
                                                        .widthPercent = 14,
                                                        .word = ColumnWord::Value,
                                                        .number = false,
                                                        .checkAlways = false});
  s.runner = RunnerKind::ToolJobEx;
  s.refreshWord = 1;
  s.refreshType = platform::host::kDatasetTable;
  s.outputColumn = frmJoinItems::kOutputTableColumn;
  s.inputTypes = "INFO";
  s.dropTypes = "INFO";
  s.browseTitleText = texts::kChooseINFOTables;
  s.outputBrowseTitleText = texts::kOutputTable;
  s.outputTypes = "INFO";
  s.dropFiles = true;
  return s;
}

}  // namespace

frmJoinItems::frmJoinItems() : BatchToolForm("frmJoinItems", JoinSpec()) {
  PlaceFrame(5535, 2460, 2925, ButtonStack::Close);
  // The combo boxes and the three option buttons go on the parameter panel, so AddLayoutRun and
  // OnParametersResized can move and size them.
  PutOnPanel({&cboRelateItem, &cboStartItem, &optType[0], &optType[1], &optType[2]});
  PlaceLabels({{lblInTable, texts::kJoinItemsInputTableLabel, 120},
               {lblJoinTable, texts::kJoinTableLabel, 510},
               {lblRelateItem, texts::kRelateItemLabel, 900},
               {lblStartItem, texts::kInsertAfterLabel, 1290},
               {lblType, texts::kJoinMethodLabel, 1680},
               {lblOutTable, texts::kJoinItemsOutputTableLabel, 2070}},
              1335);
  PlaceBrowseField(txtInTable, cmdGetInTable, 1500, 120, 3540);
  PlaceBrowseField(txtJoinTable, cmdGetJoinTable, 1500, 510, 3540);
  cboRelateItem.Move(1500, 900, 2620, 315);
  cboStartItem.Move(1500, 1290, 2620, 315);
  cboRelateItem.SetStyle(ui::vbComboDropdownList);
  cboStartItem.SetStyle(ui::vbComboDropdownList);
  const char* methodTags[] = {"3607", "3608", "3609"};
  for (int i = 0; i < 3; ++i) {
    optType[i].SetCaption(kMethods[i]);
    optType[i].SetTag(methodTags[i]);
    // Buttons sit side by side at x = 1500, 2600 and 3700, each 1050 wide.
    optType[i].Move(1500 + 1100 * i, 1680, 1050, 315);
    // i is captured by value so that each button reports its own index, not the loop's final
    // value.
    optType[i].Click = [this, i] { OnMethodClick(i); };
  }
  PlaceBrowseField(txtOutTable, cmdGetOutTable, 1500, 2070, 3540);

  BindTextField(kInputColumn, txtInTable, {&lblInTable, &cmdGetInTable});
  BindTextField(kJoinTableColumn, txtJoinTable, {&lblJoinTable, &cmdGetJoinTable});
  BindTextField(kOutputTableColumn, txtOutTable, {&lblOutTable, &cmdGetOutTable});
  BindChoiceField(kRelateItemColumn, cboRelateItem, {&cboRelateItem, &lblRelateItem});
  BindChoiceField(kStartItemColumn, cboStartItem, {&cboStartItem, &lblStartItem});
  // optType[0] stands for the whole option group in the binding; the label and all three buttons
  // are passed so they are handled as one field.
  BindChoiceField(kMethodColumn, optType[0], {&lblType, &optType[0], &optType[1], &optType[2]});
  BindInputBrowse(cmdGetInTable, txtInTable);
  BindOutputBrowse(cmdGetOutTable, txtOutTable);
  SetFirstField(txtInTable);
  // Dropdown-list combos change only through a click, so the chosen text is written to the grid
  // field there.
  cboRelateItem.Click = [this] { WriteField(kRelateItemColumn, cboRelateItem.Text()); };
  cboStartItem.Click = [this] { WriteField(kStartItemColumn, cboStartItem.Text()); };
  // Moving focus to another control first validates any pending edit, which may refill or clear
  // the lists.
  cmdGetJoinTable.GotFocus = [this] { ValidateDialogFields(); };
  cmdGetJoinTable.Click = [this] { BrowseJoin(); };
  // The output browse takes a name as it is: no check, no changed field.
  cmdGetOutTable.Click = [this] { BrowseOutput(); };
  for (ui::Control* c : std::initializer_list<ui::Control*>{&cboRelateItem, &cboStartItem, &optType[0], &optType[1],
                                                             &optType[2]})
    c->GotFocus = [this] { ValidateDialogFields(); };
  txtJoinTable.SetOLEDropMode(ui::vbOLEDropManual);
  // The join field accepts only drags that carry the catalog names format; file drops are refused
  // here.
  txtJoinTable.OLEDragOver = [](ui::DataObject& data, int& effect, int, int, double, double, int) {
    if (!data.GetFormat(ui::RegisterClipboardFormat("Varnell Names"))) effect = ui::vbDropEffectNone;
  };
  txtJoinTable.OLEDragDrop = [this](ui::DataObject& data, int& effect, int, int, double, double) {
    OnJoinDrop(data, effect);
  };

  // Every control that moves with the layout is listed, including the frame and the batch grid.
  AddLayoutRun(2878, {&picParameters, &txtInTable, &cmdGetInTable, &lblInTable, &txtJoinTable, &cmdGetJoinTable,
                      &lblJoinTable, &cboRelateItem, &lblRelateItem, &cboStartItem, &lblStartItem, &lblType,
                      &optType[0], &optType[1], &optType[2], &txtOutTable, &cmdGetOutTable, &lblOutTable, &fraOKCancel,
                      &ctlBatch1});
  AddParameterControls({&lblInTable, &txtInTable, &cmdGetInTable, &lblJoinTable, &txtJoinTable, &cmdGetJoinTable,
                        &lblOutTable, &txtOutTable, &cmdGetOutTable, &lblRelateItem, &cboRelateItem, &lblStartItem,
                        &cboStartItem, &lblType, &optType[2], &optType[1], &optType[0]});
  optType[0].SetValue(true);
}

VARNELL_REGISTER_FORM(frmJoinItems)

std::string frmJoinItems::Method() const {
  // The first checked option wins. With none checked, "Linear" is returned.
  for (int i = 0; i < 3; ++i)
    if (optType[i].Value()) return kMethods[i];
  return kMethods[0];
}

std::pair<std::string, std::string> frmJoinItems::FillJoinItemLists(const std::string& input,
                                                                     const std::string& join,
                                                                     const std::string& method, bool firstOnly) {
  // With a blank input there is nothing to list. The refill mode clears only the start list and
  // its field; the relate list keeps its entries.
  if (platform::rt::IsEmptyOrSpaces(input)) {
    if (!firstOnly) {
      cboStartItem.Clear();
      WriteField(kStartItemColumn, "");
    }
    return {};
  }
  // Compared case-insensitively, so "link" from a grid cell counts as Link.
  const bool link = platform::rt::UCase(method) == "LINK";
  // The relate candidates of the join table: every item, or for a link its
  // items that hold numbers, in the join table's order.
  TextList candidates;
  if (!platform::rt::IsEmptyOrSpaces(join)) {
    if (link) {
      // For Link, the candidates are join fields that are not required and whose type is neither 0
      // nor the character type. The input's items play no part.
      for (const TableField& f : GetFeatureTableFields(join, "INFO", hWnd()).value_or(std::vector<TableField>{}))
        if (!f.required && f.itemType != 0 && f.itemType != kCharacterItem) candidates.push_back(f.name);
    } else {
      // Without Link, every join item name is a candidate; a table that cannot be read gives an
      // empty list.
      candidates = GetTableItemNames(join, hWnd()).value_or(TextList{});
    }
  }
  // Case-insensitive test; it drives the relate list for the non-link methods.
  auto isCandidate = [&](const std::string& name) {
    for (const std::string& c : candidates)
      if (platform::rt::StrComp(c, name, true) == 0) return true;
    return false;
  };
  const TextList items = GetTableItemNames(input, hWnd()).value_or(TextList{});
  TextList relates;
  // Without Link, the relates are input items that the join table also holds, in the input's
  // order. Example: input A, B, C and join c, D give the relates {C}.
  if (link) {
    relates = candidates;
  } else {
    for (const std::string& item : items)
      if (isCandidate(item)) relates.push_back(item);
  }
  // Note the pair order: the first element is the start item (the input's last item name) and the
  // second is the relate item (the first relate). Either is empty when its list is empty.
  if (firstOnly)
    return {items.empty() ? std::string() : items.back(), relates.empty() ? std::string() : relates.front()};

  // Both lists and their grid fields are cleared before refilling, so a choice from the previous
  // tables cannot survive.
  cboStartItem.Clear();
  WriteField(kStartItemColumn, "");
  cboRelateItem.Clear();
  WriteField(kRelateItemColumn, "");
  // Fields are counted only when not required and of a nonzero type. A field is offered from the
  // counted position first onward, unless it is redefined. Example: first = 3 and counted fields
  // X, Y, Z offer only Z.
  const int first = tables::FirstOfferedItem(input, IsFeatureAttributeTable(input));
  const auto fields = GetFeatureTableFields(input, "INFO", hWnd()).value_or(std::vector<TableField>{});
  int position = 0;
  for (const TableField& f : fields) {
    if (f.required || f.itemType == 0) continue;
    ++position;
    if (position >= first && !f.redefined) cboStartItem.AddItem(f.name);
  }
  for (const std::string& r : relates) cboRelateItem.AddItem(r);
  return {};
}

void frmJoinItems::ChooseLast(ui::ComboBox& list) {
  // An empty list is left unselected rather than set to index -1.
  if (list.ListCount() > 0) list.SetListIndex(list.ListCount() - 1);
}

void frmJoinItems::ChooseFirst(ui::ComboBox& list) {
  if (list.ListCount() > 0) list.SetListIndex(0);
}

void frmJoinItems::WarnNoRelateItem() {
  Warn(Text(texts::kTheJoinTableHasNo) + "\r\n" + Text(texts::kChooseTablesThatShareAn));
}

// The start list is filled and chosen even on failure. Failure needs a non-blank join table and an
// empty relate list; with a blank join table the result is true.
bool frmJoinItems::RefillForFields(bool warn) {
  FillJoinItemLists(Trim(txtInTable.Text()), Trim(txtJoinTable.Text()), Method(), false);
  ChooseLast(cboStartItem);
  if (cboRelateItem.ListCount() == 0 && !platform::rt::IsEmptyOrSpaces(txtJoinTable.Text())) {
    if (warn) WarnNoRelateItem();
    return false;
  }
  ChooseFirst(cboRelateItem);
  return true;
}

bool frmJoinItems::CheckField(GridColumn column) {
  // Clears the field and, when it can take focus, puts focus on it. The result is false in every
  // case.
  auto refuse = [this](ui::TextBox& field) {
    field.SetText("");
    if (Visible() && field.IsReachable()) field.SetFocus();
    return false;
  };
  if (column == kInputColumn) {
    // A blank field passes here; the required-column rule of the spec handles emptiness.
    if (platform::rt::IsEmptyOrSpaces(txtInTable.Text())) return true;
    if (!ValidateInputTableBox(txtInTable, "", CheckMode::Lenient, hWnd())) return false;
    // While the form is not loaded, the field is left as it is and the check simply fails.
    if (!RefillForFields(true)) return IsLoaded() ? refuse(txtInTable) : false;
    const std::string input = Trim(txtInTable.Text());
    // A valid input overwrites the output field with the input table's own name.
    txtOutTable.SetText(input);
    // The input's folder becomes the browse start. The join button's tip shows it because the join
    // table is browsed from the same place.
    std::string folder = GetParentPath(input);
    SaveInputPath(folder);
    SetInputBrowseTip();
    cmdGetJoinTable.SetToolTipText(GetInputPath());
    return true;
  }
  if (column == kJoinTableColumn) {
    if (platform::rt::IsEmptyOrSpaces(txtJoinTable.Text())) return true;
    if (!ValidateInputTableBox(txtJoinTable, "", CheckMode::Lenient, hWnd())) return false;
    // A join table alone is accepted. The relate check runs only once an input table is also
    // given.
    if (!platform::rt::IsEmptyOrSpaces(txtInTable.Text()) && !RefillForFields(true)) return IsLoaded() ? refuse(txtJoinTable) : false;
    SetInputBrowseTip();
    cmdGetJoinTable.SetToolTipText(GetInputPath());
    return true;
  }
  if (column == kOutputTableColumn) {
    if (platform::rt::IsEmptyOrSpaces(txtOutTable.Text())) return true;
    if (!ValidateOutputTableBox(txtOutTable, "", CheckMode::Lenient, hWnd(), false)) return false;
    SetOutputBrowseTip();
    return true;
  }
  return true;
}

// Grid edits span a range of rows. Input and join cells share the input table validation, and the
// lists are not refilled here.
bool frmJoinItems::CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool) {
  CellRange range{ctlBatch1.Object(), column, firstRow, lastRow};
  if (column == kInputColumn || column == kJoinTableColumn) {
    if (!ValidateInputTableCells(text, range, "", CheckMode::Lenient, hWnd())) return false;
    SetInputBrowseTip();
    return true;
  }
  if (column == kOutputTableColumn) {
    if (!ValidateOutputTableCells(text, range, "", CheckMode::Lenient, false)) return false;
    SetOutputBrowseTip();
    return true;
  }
  return true;
}

void frmJoinItems::ShowRowInDialog(const TextList& cells) {
  auto cell = [&](GridColumn column) { return RowCell(cells, column); };
  {
    // showing_ stays true only for this block. The SetValue calls below would otherwise refill the
    // lists through OnMethodClick while the fields are only half set.
    platform::rt::ScopedValue showing(showing_, true);
    txtInTable.SetText(cell(kInputColumn));
    txtJoinTable.SetText(cell(kJoinTableColumn));
    txtOutTable.SetText(cell(kOutputTableColumn));
    // An unknown method text leaves no option checked, and Method() then falls back to "Linear".
    for (int i = 0; i < 3; ++i) optType[i].SetValue(cell(kMethodColumn) == kMethods[i]);
  }
  if (platform::rt::IsEmptyOrSpaces(cell(kInputColumn))) {
    cboStartItem.Clear();
    cboRelateItem.Clear();
    return;
  }
  // The lists follow the row's own method text, not the option buttons.
  FillJoinItemLists(Trim(cell(kInputColumn)), Trim(cell(kJoinTableColumn)), cell(kMethodColumn),
                    false);
  // Stored choices are matched exactly. A stored item the new lists do not hold stays unselected.
  for (int i = 0; i < cboRelateItem.ListCount(); ++i)
    if (cboRelateItem.List(i) == cell(kRelateItemColumn)) cboRelateItem.SetListIndex(i);
  for (int i = 0; i < cboStartItem.ListCount(); ++i)
    if (cboStartItem.List(i) == cell(kStartItemColumn)) cboStartItem.SetListIndex(i);
}

std::optional<TextList> frmJoinItems::RowForDataset(const std::string& path, bool first) {
  // For a second or later table, the output is the table itself and no join table is set. The pair
  // comes back as (start, relate) and goes into the relate and start columns in the grid's order.
  if (!first) {
    // A further table: its own path as output, no join table yet.
    auto [start, relate] = FillJoinItemLists(path, "", Method(), true);
    return TextList{path, "", path, relate, start, Method()};
  }
  if (platform::rt::IsEmptyOrSpaces(path)) {
    Warn(Text(texts::kTheSelectionHoldsNoTable));
    return std::nullopt;
  }
  // The input field is cleared so the refused name does not stay in the dialog.
  if (!InfoTableExists(path, hWnd())) {
    Warn(path + Text(texts::kIsNotAnINFOTable));
    txtInTable.SetText("");
    return std::nullopt;
  }
  // The first table is paired with the join table currently in the dialog.
  const std::string join = Trim(txtJoinTable.Text());
  // The dialog's lists: their last start entry and first relate entry.
  FillJoinItemLists(path, join, Method(), false);
  const std::string start = cboStartItem.ListCount() ? cboStartItem.List(cboStartItem.ListCount() - 1) : "";
  const std::string relate = cboRelateItem.ListCount() ? cboRelateItem.List(0) : "";
  // With a join table but no relate item, the row keeps only the join table and the method; input,
  // output and items are blank.
  if (relate.empty() && !join.empty()) {
    WarnNoRelateItem();
    std::string folder = GetParentPath(path);
    SaveInputPath(folder);
    return TextList{"", join, "", "", "", Method()};
  }
  return TextList{path, join, path, relate, start, Method()};
}

void frmJoinItems::OnDropFiles(const TextList& files) {
  try {
    bool first = true;
    for (std::string file : files) {
      // A table file inside the INFO folder names the table beside it.
      if (std::size_t at = file.find("Info\\"); at != std::string::npos) file.erase(at, 5);
      if (!InfoTableExists(file, hWnd())) {
        Warn(file + Text(texts::kIsNotAnINFOTable));
        // If the form is no longer loaded after the warning, the remaining files are not
        // processed.
        if (!IsLoaded()) return;
        continue;
      }
      // The first valid file becomes the dialog's input, and the join and output fields are
      // cleared. Later files become grid rows with "Linear", no join table and no output.
      if (first) {
        first = false;
        txtInTable.SetText(file);
        txtJoinTable.SetText("");
        txtOutTable.SetText("");
        FillJoinItemLists(file, "", Method(), false);
        ChooseLast(cboStartItem);
        ChooseFirst(cboRelateItem);
        std::string folder = GetParentPath(file);
        SaveInputPath(folder);
        SetInputBrowseTip();
        continue;
      }
      auto [start, relate] = FillJoinItemLists(file, "", "Linear", true);
      AddGridRow({file, "", "", relate, start, "Linear"});
    }
    // Rows are shown only when at least one file was taken.
    if (!first) ShowAddedRows(2);
  } catch (const platform::rt::RuntimeError&) {
    ToolError(ToolErrorExit::KeepForm, ToolErrorKind::DragDrop);
  }
}

void frmJoinItems::OnMethodClick(int index) {
  WriteField(kMethodColumn, kMethods[index]);
  // The method is written to the grid even while a row is being shown. The refill passes false, so
  // switching method never warns, even if the relate list ends up empty.
  if (showing_ || platform::rt::IsEmptyOrSpaces(txtInTable.Text())) return;
  RefillForFields(false);
}

void frmJoinItems::TakeJoinTable(const std::string& path) {
  txtJoinTable.SetText(path);
  WriteField(kJoinTableColumn, path);
  std::string folder = GetParentPath(path);
  SaveInputPath(folder);
  SetInputBrowseTip();
  cmdGetJoinTable.SetToolTipText(GetInputPath());
  // The join field is kept when no input is given, when the lists offer a relate item, or when the
  // form is gone. Otherwise it is cleared and focused so a new join table can be picked.
  if (platform::rt::IsEmptyOrSpaces(txtInTable.Text()) || RefillForFields(true) || !IsLoaded()) return;
  txtJoinTable.SetText("");
  if (Visible() && txtJoinTable.IsReachable()) txtJoinTable.SetFocus();
}

void frmJoinItems::BrowseJoin() {
  try {
    ui::Screen().SetMousePointer(ui::vbHourglass);
    // false asks for a single selection. Only the first chosen item (index 1, since the collection
    // starts at 1) is used.
    auto chosen = Routines().BrowseDatasets(Text(texts::kJoinTableBrowseTitle), "INFO", false, hWnd());
    ui::Screen().SetMousePointer(ui::vbDefault);
    if (!chosen || chosen->Count() == 0) return;
    // The collection starts at 1.
    Ptr<IDispatch> first = chosen->Item(1).ToObject();
    std::string path = GetCatalogObjectPath(first);
    TakeJoinTable(path);
    ValidateDialogFields();  // the join field now holds what was taken
  } catch (const platform::rt::RuntimeError&) {
    ToolError(ToolErrorExit::KeepForm, ToolErrorKind::Browsing);
  }
}

void frmJoinItems::BrowseOutput() {
  try {
    // The hourglass is reset before the name is checked, so an empty answer still restores the
    // pointer.
    ui::Screen().SetMousePointer(ui::vbHourglass);
    std::string name = Routines().BrowseSaveDataset(Text(texts::kOutputTable), "INFO", hWnd());
    ui::Screen().SetMousePointer(ui::vbDefault);
    if (platform::rt::IsEmptyOrSpaces(name)) return;
    txtOutTable.SetText(Trim(name));
    std::string folder = GetParentPath(Trim(name));
    // Stores the output folder, not the input folder, so the next output browse starts there.
    SaveOutputPath(folder);
    SetOutputBrowseTip();
  } catch (const platform::rt::RuntimeError&) {
    ToolError(ToolErrorExit::KeepForm, ToolErrorKind::Browsing);
  }
}

void frmJoinItems::OnJoinDrop(ui::DataObject& data, int& effect) {
  // Drops are ignored unless the form is synchronising.
  if (!Synchronising()) return;
  try {
    // The copy effect is set before the checks, so the drop shows as accepted even when nothing is
    // taken.
    effect = ui::vbDropEffectCopy;
    long format = ui::RegisterClipboardFormat("Varnell Names");
    if (!data.GetFormat(format)) return;
    // Names are filtered to INFO tables; only the first one left is used.
    auto kept = Routines().FilterNames(GetInputCatalogObject(data, format), "INFO");
    if (!kept || kept->Count() == 0) return;
    Ptr<IDispatch> first = kept->Item(1).ToObject();
    TakeJoinTable(GetCatalogObjectPath(first));
    if (IsLoaded() && Visible() && txtJoinTable.IsReachable()) txtJoinTable.SetFocus();
  } catch (const platform::rt::RuntimeError&) {
    ToolError(ToolErrorExit::KeepForm, ToolErrorKind::DragDrop);
  }
}

void frmJoinItems::OnParametersResized(double w) {
  // Both combos take 74% of the panel width. For example, w = 3540 gives 2619.6, about the 2620
  // set in the constructor.
  cboRelateItem.SetWidth(w * 0.74);
  cboStartItem.SetWidth(w * 0.74);
}

}  // namespace bkedit
