/*
 * Runs the Redefine batch tool on INFO tables: each grid row pairs an input table with one
 * redefined item definition, which the dialog edits through six fields and which becomes one
 * script per row. Field handlers write the definition into the grid as
 * "start;name;width;display;type;" plus decimal places for types that take them, and
 * ShowRowInDialog splits that text back into the fields. The showing_ flag stays true while code
 * fills controls, so Change and Click handlers do not write a half-filled definition back.
 * itemChecked_ keeps each field's last checked text, so CheckItemFields tests only what changed
 * since, and tableItems_ caches the current table's item names for the duplicate-name test.
 */
#include "frmRedefineItems.h"

#include "TableScripts.h"
#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/GisItems.h"
#include "bkedit/framework/ItemNames.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "bkedit/framework/Validation.h"
#include "platform/host/TableItemViewer.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/ScopedValue.h"
#include "platform/rt/Text.h"
#include "platform/ui/Dialogs.h"

namespace bkedit {

namespace ui = platform::ui;
using platform::rt::Trim;
using platform::rt::UCase;

namespace {

// Upper bound for decimal places and starting column in CheckItemFields; 1,000,000,001 or more is
// refused.
constexpr int64_t kLimit = 1000000000;

// Describes the tool to BatchToolForm: the table column takes a schema-write lock and the
// definition column holds text this form builds itself; rows run as a tables job, and browsing and
// dropping take INFO tables only.
BatchToolSpec RedefineSpec() {
  BatchToolSpec s;
  s.captionText = texts::kCreateRedefinedItem;
  s.helpContext = 1230000;
  s.toolname = "Redefine";
  s.verb = "Redefine";
  s.columns = ColumnRows<0>()
                  .Column<frmRedefineItems::kInputColumn>({.captionText = texts::kTable,
                                                           .defaultValue = "",
                                                           .required = true,
                                                           .lock = ColumnLock::SchemaWrite,
                                                           .widthPercent = 60,
                                                           .word = ColumnWord::InfoTable,
                                                           .number = false,
                                                           .checkAlways = false})
                  .Column<frmRedefineItems::kDefinitionColumn>({.captionText = texts::kItemDefinition,
                                                                .defaultValue = "",
                                                                .required = true,
                                                                .lock = ColumnLock::None,
                                                                .widthPercent = 40,
                                                                .word = ColumnWord::Own,
                                                                .number = false,
                                                                .checkAlways = false});
  s.runner = RunnerKind::TablesJob;
  s.inputTypes = "INFO";
  s.dropTypes = "INFO";
  s.dropFiles = true;
  s.browseTitleText = texts::kChooseINFOTables;
  return s;
}

}  // namespace

frmRedefineItems::frmRedefineItems() : BatchToolForm("frmRedefineItems", RedefineSpec()) {
  PlaceFrame(5580, 3330, 3765, ButtonStack::Spaced);
  fraOKCancel.SetLeft(5640);  // 60 twips from the parameter area, not 45
  cmdOK.SetTag(std::to_string(texts::kRedefineItemsOK.Number()));
  cmdCancel.SetTag(std::to_string(texts::kRedefineItemsCancel.Number()));
  cmdHelp.SetCaption("&Help");
  cmdHelp.SetTag(std::to_string(texts::kRedefineItemsHelp.Number()));
  cmdBatch.SetTag(std::to_string(texts::kBatchHead.Number()));

  PutOnPanel({&cmdShowItems, &fraDefinition});
  PlaceLabel(lblInTab, texts::kTableLabel, 120, 1215);
  PlaceBrowseField(txtInTab, cmdGetInTab, 1380, 120, 3660);
  cmdShowItems.SetCaption("View items...");
  cmdShowItems.SetTag(std::to_string(texts::kViewItems.Number()));
  cmdShowItems.Move(1380, 500, 1500, 345);
  fraDefinition.SetCaption("Redefined item definition");
  fraDefinition.SetTag(std::to_string(texts::kItemDefinition.Number()));
  fraDefinition.Move(120, 900, 5340, 2340);
  // One label and field pair of the definition frame, with its caption and text tag.
  struct Line {
    ui::Label& label;
    ui::Control& field;
    const char* caption;
    int tag;
  };
  const Line lines[] = {{lblItemName, txtItemName, "Item &name:", 3711},
                        {lblItemType, cboItemType, "Item &type:", 3710},
                        {lblItemWidth, txtItemWidth, "Item &width:", 3708},
                        {lblItemOutput, txtItemOutput, "&Display width:", 3712},
                        {lblItemDecimal, txtItemDecimal, "Decimal &places:", 3713},
                        {lblItemColumn, txtItemColumn, "Starting &column:", 3709}};
  // Rows start 240 twips down the frame and step 345 apart, so the sixth field sits at 240 + 5 ×
  // 345 = 1965 and, at 315 high, ends at 2280, inside the 2340-high frame; each label sits 30
  // lower to line up with its field's text.
  double top = 240;
  for (const Line& l : lines) {
    l.label.SetContainer(fraDefinition);
    l.field.SetContainer(fraDefinition);
    l.label.SetCaption(l.caption);
    l.label.SetTag(std::to_string(l.tag));
    l.label.Move(120, top + 30, 1455, 255);
    l.field.Move(1620, top, 3600, 315);
    top += 345;
  }
  // A dropdown list admits only listed types, and since entries are added in tables::ItemTypes
  // order, TypeLetter can map a list index straight back to its ItemType.
  cboItemType.SetStyle(ui::vbComboDropdownList);
  for (const tables::ItemType& t : tables::ItemTypes()) cboItemType.AddItem(t.caption);

  BindTextField(kInputColumn, txtInTab, {&lblInTab, &cmdGetInTab});
  itemFields_ = {&txtItemName, &txtItemWidth, &txtItemOutput, &txtItemDecimal, &txtItemColumn};
  BindChoiceField(kDefinitionColumn, txtItemName,
                  {&fraDefinition, &lblItemName, &txtItemName, &lblItemType, &cboItemType, &lblItemWidth, &txtItemWidth,
                   &lblItemOutput, &txtItemOutput, &lblItemDecimal, &txtItemDecimal, &lblItemColumn, &txtItemColumn},
                  true);
  BindInputBrowse(cmdGetInTab, txtInTab);
  SetFirstField(txtInTab);
  // The table cell is written at once, and the definition is rewritten too, because
  // WriteDefinitionToGrid writes an empty definition while no table is typed.
  txtInTab.Change = [this] {
    WriteField(kInputColumn, txtInTab.Text());
    if (!showing_) WriteDefinitionToGrid();
  };
  for (ui::TextBox* field : itemFields_) {
    field->Change = [this] {
      if (!showing_) WriteDefinitionToGrid();
    };
    // Entering any item field runs the dialog checks and then the item checks, so a value is
    // tested as focus leaves the field it was typed in; IsLoaded is tested after each step so
    // nothing more runs once the form is no longer loaded.
    field->GotFocus = [this, field] {
      ValidateDialogFields();
      if (IsLoaded()) CheckItemFields();
      if (IsLoaded()) SelectAllText(*field);
    };
    // Return runs the same checks as leaving the field and is swallowed by setting the key to 0.
    field->KeyPress = [this](int& key) {
      if (key != ui::vbKeyReturn) return;
      key = 0;
      ValidateDialogFields();
      if (IsLoaded()) CheckItemFields();
    };
  }
  // Choosing a type resets width, display width and decimal places to that type's defaults; when
  // code sets the index under showing_, nothing is reset.
  cboItemType.Click = [this] {
    if (showing_) return;
    ApplyTypeDefaults();
    ValidateDialogFields();
    if (IsLoaded()) CheckItemFields();
  };
  cboItemType.GotFocus = [this] {
    ValidateDialogFields();
    if (IsLoaded()) CheckItemFields();
  };
  cmdShowItems.Click = [this] { ShowItems(); };
  // The dialog is checked before grid rows are read, as focus reaches the batch button.
  cmdBatch.GotFocus = [this] { OnBeforeRowsRead(); };

  AddParameterControls({&txtInTab, &cmdGetInTab, &txtItemName, &cboItemType, &txtItemOutput, &txtItemDecimal,
                        &txtItemColumn, &txtItemWidth});
}

VARNELL_REGISTER_FORM(frmRedefineItems)

void frmRedefineItems::OnLoadValues() {
  // A new form starts on character type with its defaults, then snapshots every field so none
  // counts as changed yet.
  ChooseType('C', true);
  SetTypeControls();
  for (ui::TextBox* field : itemFields_) itemChecked_[field] = field->Text();
}

// Any index outside 0 to 5, such as -1 with nothing selected, falls back to 'C'.
char frmRedefineItems::TypeLetter() const {
  int i = cboItemType.ListIndex();
  return i >= 0 && i < 6 ? tables::ItemTypes()[static_cast<std::size_t>(i)].letter : 'C';
}

// Selects the entry with the given letter under showing_, so the Click handler applies no
// defaults; defaults come only when asked for. An unknown letter leaves the selection unchanged.
void frmRedefineItems::ChooseType(char letter, bool defaults) {
  const auto& types = tables::ItemTypes();
  for (std::size_t i = 0; i < types.size(); ++i)
    if (types[i].letter == letter) {
      platform::rt::ScopedValue showing(showing_, true);
      cboItemType.SetListIndex(static_cast<int>(i));
    }
  if (defaults) ApplyTypeDefaults();
}

// The fields are filled under showing_, so their Change handlers do not each write a partial
// definition; one write follows at the end. A starting column already typed is kept, and an empty
// one becomes 1.
void frmRedefineItems::ApplyTypeDefaults() {
  const tables::ItemType* type = tables::FindItemType(TypeLetter());
  {
    platform::rt::ScopedValue showing(showing_, true);
    txtItemWidth.SetText(std::to_string(type->defaultWidth));
    txtItemOutput.SetText(std::to_string(type->defaultOutput));
    txtItemDecimal.SetText(type->defaultDecimals);
    if (Trim(txtItemColumn.Text()).empty()) txtItemColumn.SetText("1");
  }
  SetTypeControls();
  WriteDefinitionToGrid();
}

// Decimal places are enabled only for types that have them, and View items only once a table is
// typed.
void frmRedefineItems::SetTypeControls() {
  bool decimals = tables::HasDecimals(TypeLetter());
  txtItemDecimal.SetEnabled(decimals);
  lblItemDecimal.SetEnabled(decimals);
  cmdShowItems.SetEnabled(!Trim(txtInTab.Text()).empty());
}

void frmRedefineItems::WriteDefinitionToGrid() {
  if (!Synchronising()) return;
  const std::string start = Trim(txtItemColumn.Text()), name = Trim(txtItemName.Text()),
                    width = Trim(txtItemWidth.Text()), output = Trim(txtItemOutput.Text()),
                    decimals = Trim(txtItemDecimal.Text());
  std::string text;
  // The definition is built only when column, name, width, display width and table are all filled;
  // otherwise the cell is cleared. For example, column 1, name area, width 8 and display 12 give
  // "1;AREA;8;12;" then the type letter and ";", upper-cased.
  if (!start.empty() && !name.empty() && !width.empty() && !output.empty() && !Trim(txtInTab.Text()).empty()) {
    const char letter = TypeLetter();
    text = start + ";" + name + ";" + width + ";" + output + ";" + letter + ";";
    // A type with decimals but empty decimal places empties the text, so an incomplete definition
    // also clears the cell.
    if (tables::HasDecimals(letter)) text = decimals.empty() ? "" : text + decimals + ";";
    if (!text.empty()) text += " ";
  }
  WriteField(kDefinitionColumn, UCase(text));
}

// An empty name or a failed lookup leaves the item list empty, so no name counts as already taken.
void frmRedefineItems::LoadTableItems(const std::string& table) {
  tableItems_.clear();
  if (Trim(table).empty()) return;
  if (auto names = GetTableItemNames(table, hWnd())) tableItems_ = *names;
}

// Names compare through ItemNameUpper, so case does not matter.
bool frmRedefineItems::TableHoldsItem(const std::string& name) const {
  for (const std::string& item : tableItems_)
    if (ItemNameUpper(item) == ItemNameUpper(name)) return true;
  return false;
}

// Checks name, width, display width, decimal places and starting column in that order, skips empty
// or unchanged fields, and stops at the first failure. A bad number warns, restores the type's
// defaults and focuses the field; a bad name is cleared. Every field is snapshotted at the end, so
// a value is checked once.
bool frmRedefineItems::CheckItemFields() {
  auto changed = [this](ui::TextBox& field) { return field.Text() != itemChecked_[&field]; };
  bool ok = true;
  const char letter = TypeLetter();
  auto fail = [&](ui::TextBox& field, TextId message) {
    Warn(Text(message));
    ApplyTypeDefaults();
    if (Visible() && field.IsReachable()) field.SetFocus();
    ok = false;
  };
  if (changed(txtItemName) && !Trim(txtItemName.Text()).empty()) {
    // The name as typed goes by the one item name rule: refused with the
    // reason, never cut or changed; a name it takes is put in capitals.
    const std::string typed = Trim(txtItemName.Text());
    std::string field;
    // The label loses its access-key '&' and its ':', so "Item &name:" would read "Item name" in
    // the message.
    for (char c : Text(texts::kRedefineItemsItemNameLabel))
      if (c != '&' && c != ':') field += c;
    if (auto why = tables::ItemNameProblem(typed, field)) {
      Warn(*why);
      txtItemName.SetText("");
      ok = false;
    } else {
      const std::string name = ItemNameUpper(typed);
      {
        platform::rt::ScopedValue showing(showing_, true);
        txtItemName.SetText(name);
      }
      // The name is refused when the current table already has an item by that name.
      if (TableHoldsItem(name)) {
        Warn(Text(texts::kTheTableAlreadyHoldsAnHead) + name + Text(texts::kChooseAnotherName));
        txtItemName.SetText("");
        ok = false;
      }
    }
    if (!ok && IsLoaded() && Visible() && txtItemName.IsReachable()) txtItemName.SetFocus();
  }
  if (ok && changed(txtItemWidth) && !Trim(txtItemWidth.Text()).empty())
    if (const TextId m = tables::WidthRule(letter, tables::LeadingNumber(txtItemWidth.Text())); m.IsText()) fail(txtItemWidth, m);
  if (ok && changed(txtItemOutput) && !Trim(txtItemOutput.Text()).empty()) {
    std::string output = Trim(txtItemOutput.Text());
    // The display width must be wholly numeric before its leading number goes to the type's rule.
    if (!platform::rt::IsNumeric(output))
      fail(txtItemOutput, texts::kTheDisplayWidthMustBeANumber);
    else if (const TextId m = tables::OutputRule(letter, tables::LeadingNumber(output), false); m.IsText())
      fail(txtItemOutput, m);
  }
  if (ok && changed(txtItemDecimal) && !Trim(txtItemDecimal.Text()).empty()) {
    int64_t d = tables::LeadingNumber(txtItemDecimal.Text());
    // For example "0" gets the below-least message and "2000000000" the must-not-exceed message.
    if (d < 1 || d > kLimit)
      fail(txtItemDecimal, d < 1 ? texts::kDecimalPlacesBelowTheLeast : texts::kDecimalPlacesMustNotExceed);
  }
  if (ok && changed(txtItemColumn) && !Trim(txtItemColumn.Text()).empty()) {
    int64_t c = tables::LeadingNumber(txtItemColumn.Text());
    if (c < 1 || c > kLimit)
      fail(txtItemColumn, c < 1 ? texts::kTheStartingColumnMustBe : texts::kTheStartingColumnMustNot);
  }
  SetTypeControls();
  WriteDefinitionToGrid();
  for (ui::TextBox* field : itemFields_) itemChecked_[field] = field->Text();
  return ok;
}

// Only the table column is checked here; an empty table passes. A table that fails drops the
// cached items, so the name's duplicate test then finds nothing.
bool frmRedefineItems::CheckField(GridColumn column) {
  if (column == kInputColumn) {
    bool ok = true;
    if (!Trim(txtInTab.Text()).empty()) {
      ok = ValidateInputTableBox(txtInTab, "", CheckMode::Strict, hWnd());
      if (ok) {
        LoadTableItems(Trim(txtInTab.Text()));
        SetInputBrowseTip();
        // The name is checked again against the new table's items.
        itemChecked_[&txtItemName] = "";
      } else {
        tableItems_.clear();
      }
    }
    if (IsLoaded()) CheckItemFields();
    return ok;
  }
  return true;
}

void frmRedefineItems::OnBeforeRowsRead() {
  ValidateDialogFields();
  if (IsLoaded()) CheckItemFields();
}

// Checks cell text entered for a range of rows. The definition is parsed once, then its name is
// tested against each row's table; one row that already has the item refuses the whole range. A
// table whose items cannot be read counts as having none.
bool frmRedefineItems::CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool) {
  if (column == kInputColumn) {
    CellRange range{ctlBatch1.Object(), kInputColumn, firstRow, lastRow};
    if (!ValidateInputTableCells(text, range, "", CheckMode::Strict, hWnd())) return false;
    SetInputBrowseTip();
    return true;
  }
  if (column == kDefinitionColumn) {
    std::string why;
    auto item = tables::ParseRedefinition(text, why);
    if (!item) {
      Warn(why);
      return false;
    }
    for (int r = firstRow; r <= lastRow; ++r) {
      std::vector<std::string> items =
          GetTableItemNames(Trim(ctlBatch1.GetCell(r, kInputColumn)), hWnd()).value_or(TextList{});
      for (const std::string& existing : items)
        if (ItemNameUpper(existing) == ItemNameUpper(item->name)) {
          Warn(Text(texts::kTheTableAlreadyHoldsAnHead) + item->name + Text(texts::kChooseAnotherName));
          return false;
        }
    }
    return true;
  }
  return true;
}

// Fills the dialog from a row with showing_ set by hand. An empty definition clears name and
// column and picks 'C' without defaults; a definition of one space leaves the fields as they are.
void frmRedefineItems::ShowRowInDialog(const TextList& cells) {
  const std::string table = RowCell(cells, kInputColumn),
                    definition = RowCell(cells, kDefinitionColumn);
  showing_ = true;
  txtInTab.SetText(table);
  LoadTableItems(table);
  if (definition.empty()) {
    txtItemName.SetText("");
    txtItemColumn.SetText("");
    ChooseType('C', false);
  } else if (definition != " ") {
    std::vector<std::string> parts;
    // The added ";" makes the split keep the trailing piece: "1;AREA;8;12;T;3; " yields seven
    // parts with parts[5] = "3", and without decimals parts[5] is the trailing space, which is
    // dropped because the type has none.
    std::string all = definition + ";";
    for (std::size_t start = 0, at; (at = all.find(';', start)) != std::string::npos; start = at + 1)
      parts.push_back(all.substr(start, at - start));
    // Fewer than six parts leave the fields unchanged.
    if (parts.size() >= 6) {
      txtItemColumn.SetText(parts[0]);
      txtItemName.SetText(parts[1]);
      txtItemWidth.SetText(parts[2]);
      txtItemOutput.SetText(parts[3]);
      // The type changes only for a single letter FindItemType knows, and defaults are not
      // applied, so the row's width and display width stay.
      if (parts[4].size() == 1 && tables::FindItemType(parts[4][0])) ChooseType(UCase(parts[4])[0], false);
      txtItemDecimal.SetText(tables::HasDecimals(TypeLetter()) ? parts[5] : "");
    }
  }
  showing_ = false;
  SetTypeControls();
  for (ui::TextBox* field : itemFields_) itemChecked_[field] = field->Text();
  if (definition != " ") WriteDefinitionToGrid();  // a row shown to fill the current one
}

// Each added table gets an empty definition; the first also loads the items for the duplicate
// test.
std::optional<TextList> frmRedefineItems::RowForDataset(const std::string& path, bool first) {
  if (first) LoadTableItems(path);
  return TextList{path, ""};
}

// The first INFO table dropped goes to the dialog and its folder becomes the browse path; each
// later one becomes a new grid row. A file that is not an INFO table is warned about and skipped,
// and dropping stops if the form has been unloaded.
void frmRedefineItems::OnDropFiles(const TextList& files) {
  bool first = true;
  for (const std::string& file : files) {
    if (!InfoTableExists(file, hWnd())) {
      Warn(file + Text(texts::kIsNotAnINFOTable));
      if (!IsLoaded()) return;
      continue;
    }
    if (first) {
      txtInTab.SetText(file);
      LoadTableItems(file);
      std::string folder = GetParentPath(file);
      SaveInputPath(folder);
      SetInputBrowseTip();
      first = false;
    } else {
      AddGridRow({file, ""});
    }
  }
  if (!first) ShowAddedRows();
}

// The host's item viewer shows the table's items; a table typed but not
// checked yet (the grid does not hold it) shows nothing.
void frmRedefineItems::ShowItems() {
  const std::string table = Trim(txtInTab.Text());
  if (table.empty() || table != Trim(ctlBatch1.GetCell(ctlBatch1.CurrentRow(), kInputColumn))) return;
  try {
    platform::host::TableItemViewer().ShowItems(Vask(), "", table, 0, 2);
  } catch (const platform::rt::RuntimeError&) {
    ToolError(ToolErrorExit::UnloadForm, ToolErrorKind::Running);
  }
}

// The definition is parsed again at run time; a refused one is warned about and gives no row. The
// table path is split so the script names the table alone and runs in its workspace.
std::optional<BatchToolForm::TableRow> frmRedefineItems::TableRowScript(const TextList& cells) {
  std::string why;
  auto item = tables::ParseRedefinition(RowCell(cells, kDefinitionColumn), why);
  if (!item) {
    Warn(why);
    return std::nullopt;
  }
  tables::TablePath path = tables::SplitTablePath(RowCell(cells, kInputColumn));
  return TableRow{path.workspace, tables::RedefineScript(path.name, *item)};
}

// Rebuilds the two cells from a saved workspace line and script.
std::optional<TextList> frmRedefineItems::CellsFromSavedRow(const std::string& workspaceLine,
                                                            const std::string& script) {
  return tables::RedefineCellsFromSaved(workspaceLine, script);
}

}  // namespace bkedit
