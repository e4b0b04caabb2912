/*
 * Builds the dialog that defines a new INFO table and keeps two copies of the item list in step:
 * items_, edited one item at a time through the name, width, display width, decimals and type
 * controls, and the grid's definitions cell, which WriteItemsToGrid rewrites from items_ after
 * each change. The scroll bar picks the shown item, while lastShown_ records which item the fields
 * currently belong to, so StoreCurrentItem has to run before the shown item changes.
 * CheckItemFields validates only the fields edited since their last snapshot in itemChecked_ and
 * puts defaults in place of refused values. The showing_ and moving_ flags stop field and option
 * events from storing while the form itself fills the fields or moves the scroll bar.
 * TableRowScript turns each grid row into a define script.
 */
#include "frmDefineTable.h"

#include <ctime>

#include "TableScripts.h"
#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/ItemNames.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/Validation.h"
#include "platform/files/Paths.h"
#include "platform/rt/Error.h"
#include "platform/rt/ScopedValue.h"
#include "platform/rt/Text.h"
#include "platform/workspace/Workspace.h"

namespace bkedit {

namespace ui = platform::ui;
using platform::rt::Trim;
using platform::rt::UCase;

namespace {

// Two columns, the output table and the definitions text; the definitions default to a single
// item, ITEM1 with widths 8 and 8 and type letter I.
BatchToolSpec DefineTableSpec() {
  BatchToolSpec s;
  s.captionText = texts::kDefineTable;
  s.helpContext = 1060000;
  s.toolname = "Tables";
  s.verb = "DEFINE";
  s.columns = ColumnRows<0>()
                  .Column<frmDefineTable::kOutputTableColumn>({.captionText = texts::kOutINFOTable,
                                                               .defaultValue = "",
                                                               .required = true,
                                                               .lock = ColumnLock::None,
                                                               .widthPercent = 30,
                                                               .word = ColumnWord::InfoTable,
                                                               .number = false,
                                                               .checkAlways = false})
                  .Column<frmDefineTable::kDefinitionsColumn>({.captionText = texts::kItemDefinitions,
                                                               .defaultValue = "ITEM1,8,8,I;",
                                                               .required = true,
                                                               .lock = ColumnLock::None,
                                                               .widthPercent = 70,
                                                               .word = ColumnWord::Own,
                                                               .number = false,
                                                               .checkAlways = false});
  s.runner = RunnerKind::TablesJob;
  s.outputColumn = frmDefineTable::kOutputTableColumn;  // no two rows define the same table
  s.inputTypes = "INFO";
  s.dropTypes = "";
  return s;
}

}  // namespace

frmDefineTable::frmDefineTable() : BatchToolForm("frmDefineTable", DefineTableSpec()) {
  PlaceFrame(5775, 4005, 4470, ButtonStack::Spaced);

  // The rest of the item editor sits inside fraDefinition, so moving the frame moves all of it.
  PutOnPanel({&fraDefinition});
  PlaceLabel(lblOutINFOFile, texts::kDefineTableOutputTableLabel, 120, 1215);
  PlaceBrowseField(txtOutINFOFile, cmdGetOutINFOFile, 1380, 120, 3900);
  fraDefinition.SetCaption("Item definition");
  fraDefinition.SetTag(std::to_string(texts::kDefineTableItemDefinition.Number()));
  fraDefinition.Move(120, 540, 5535, 3375);
  for (ui::Control* c : std::initializer_list<ui::Control*>{
           &cmdInsert, &cmdRemove, &lblIndex, &lblIndexValue, &hscIndex, &lblCount, &fraTypes, &lblItemName,
           &txtItemName, &lblItemWidth, &txtItemWidth, &lblDisplayWidth, &txtDisplayWidth, &lblDecimals,
           &txtDecimals})
    c->SetContainer(fraDefinition);
  // Each label shares a row with its field and sits 30 units lower, so both line up.
  struct Line {
    ui::Label& label;
    ui::TextBox& field;
    const char* caption;
    int tag;
    double top;
  };
  for (const Line& l : {Line{lblItemName, txtItemName, "Item &name:", 3318, 300},
                        Line{lblItemWidth, txtItemWidth, "Item &width:", 3317, 690},
                        Line{lblDisplayWidth, txtDisplayWidth, "&Display width:", 3316, 1080},
                        Line{lblDecimals, txtDecimals, "Decimal &places:", 3315, 1470}}) {
    l.label.SetCaption(l.caption);
    l.label.SetTag(std::to_string(l.tag));
    l.label.Move(120, l.top + 30, 1350, 255);
    l.field.Move(1500, l.top, 1500, 315);
  }
  fraTypes.SetCaption("Item &type");
  fraTypes.SetTag(std::to_string(texts::kItemType.Number()));
  fraTypes.Move(3120, 240, 2295, 2055);
  const char* captions[] = {"Integer", "Character", "Binary", "Floating point", "Numeric", "Date"};
  // Six options stacked 300 apart inside fraTypes; their index order must match
  // tables::ItemTypes(), since TypeLetter and ShowItem map option i to ItemTypes()[i].
  for (int i = 0; i < 6; ++i) {
    optType[i].SetContainer(fraTypes);
    optType[i].SetCaption(captions[i]);
    optType[i].SetTag(std::to_string(3314 - i));
    optType[i].Move(120, 240 + 300 * i, 2055, 255);
  }
  lblIndex.SetCaption("Item number:");
  lblIndex.SetTag(std::to_string(texts::kItemNumberLabel.Number()));
  lblIndex.Move(120, 2430, 1335, 255);
  lblIndexValue.Move(1500, 2430, 600, 255);
  lblCount.Move(2160, 2430, 1800, 255);
  hscIndex.Move(120, 2760, 5295, 255);
  cmdInsert.SetCaption("New &item");
  cmdInsert.SetTag(std::to_string(texts::kNewItem.Number()));
  cmdInsert.Move(120, 3060, 1500, 255);
  cmdRemove.SetCaption("&Remove item");
  cmdRemove.SetTag(std::to_string(texts::kRemoveItem.Number()));
  cmdRemove.Move(1740, 3060, 1500, 255);

  BindTextField(kOutputTableColumn, txtOutINFOFile, {&lblOutINFOFile, &cmdGetOutINFOFile});
  BindOutputBrowse(cmdGetOutINFOFile, txtOutINFOFile);
  // The whole item editor, the six options included, is bound to the definitions column, with
  // txtItemName as its field.
  std::vector<ui::Control*> editor{&fraDefinition, &txtItemName, &lblItemName, &txtItemWidth, &lblItemWidth,
                                   &txtDisplayWidth, &lblDisplayWidth, &txtDecimals, &lblDecimals, &cmdInsert,
                                   &cmdRemove, &lblIndex, &lblIndexValue, &hscIndex, &lblCount, &fraTypes};
  for (int i = 0; i < 6; ++i) editor.push_back(&optType[i]);
  BindChoiceField(kDefinitionsColumn, txtItemName, editor, true);
  SetFirstField(txtOutINFOFile);

  // itemChecked_ holds, in this same order, each field's text as last checked or shown;
  // CheckItemFields examines only a field whose text now differs from it.
  itemFields_ = {&txtItemName, &txtItemWidth, &txtDisplayWidth, &txtDecimals};
  itemChecked_.assign(itemFields_.size(), std::string());
  for (ui::TextBox* field : itemFields_) {
    // Entering any item field first validates the other dialog fields; if that unloaded the form
    // nothing else runs, otherwise the shown item's pending edits are checked and stored before
    // the field's text is selected.
    field->GotFocus = [this, field] {
      ValidateDialogFields();
      if (!IsLoaded()) return;
      CheckItemFields();
      StoreCurrentItem();
      SelectAllText(*field);
    };
    // Return is cancelled by setting key to 0 and acts as a commit: the item is checked and
    // stored.
    field->KeyPress = [this](int& key) {
      if (key != ui::vbKeyReturn) return;
      key = 0;
      CheckItemFields();
      StoreCurrentItem();
    };
  }
  // Widths and decimals are stored as they are typed; the name once it is checked.
  for (ui::TextBox* field : {&txtItemWidth, &txtDisplayWidth, &txtDecimals})
    field->Change = [this] {
      // Skipped while the form writes the fields itself; storing then would put half-filled text
      // into an item.
      if (!showing_ && !moving_) StoreCurrentItem();
    };
  for (int i = 0; i < 6; ++i) optType[i].Click = [this, i] {
      // Ignored while the form sets options itself, since ChooseType would reset the widths of the
      // item being shown.
      if (!showing_) ChooseType(i);
    };
  cmdInsert.GotFocus = [this] {
    CheckItemFields();
    StoreCurrentItem();
  };
  // The shown item is stored before the insert, because InsertNewItem moves lastShown_ to the new
  // item.
  cmdInsert.Click = [this] {
    CheckItemFields();
    StoreCurrentItem();
    InsertNewItem();
  };
  cmdRemove.Click = [this] { RemoveItem(); };
  // Focus on the batch button flushes the dialog's item into items_ and the grid before rows are
  // read.
  cmdBatch.GotFocus = [this] { OnBeforeRowsRead(); };
  // Change fires both for a user's scroll and for MoveScroll's SetValue; ShowCurrentItem tells
  // them apart through moving_.
  hscIndex.Change = [this] { ShowCurrentItem(); };
  // Leaving the item fields for the frame checks what was typed; storing
  // waits for the next focus move.
  fraDefinition.MouseMove = [this](int, int, double, double) { CheckItemFields(); };

  AddLayoutRun(2396, {&txtOutINFOFile, &cmdGetOutINFOFile, &lblOutINFOFile, &fraDefinition, &picParameters, &ctlBatch1,
                      &fraOKCancel});
  AddParameterControls({&txtOutINFOFile, &lblItemName, &txtItemName, &lblItemWidth, &txtItemWidth, &fraTypes,
                        &lblDisplayWidth, &txtDisplayWidth, &lblDecimals, &txtDecimals, &fraDefinition, &cmdInsert,
                        &cmdRemove, &lblIndex, &lblIndexValue, &hscIndex});
  for (int i = 0; i < 6; ++i) AddParameterControl(optType[i]);
}

VARNELL_REGISTER_FORM(frmDefineTable)

char frmDefineTable::TypeLetter() const {
  // The letter of the first selected option; 'I' when no option is selected.
  for (int i = 0; i < 6; ++i)
    if (optType[i].Value()) return tables::ItemTypes()[static_cast<std::size_t>(i)].letter;
  return 'I';
}

// The fields are reset while showing_ blocks storing; then the emptied list gets its first item
// from InsertNewItem, which with no items has shown = 0 and names it the stem plus "1".
void frmDefineTable::OnLoadValues() {
  {
    platform::rt::ScopedValue showing(showing_, true);
    optType[0].SetValue(true);
    txtItemWidth.SetText("8");
    txtDisplayWidth.SetText("8");
    txtDecimals.SetText("");
  }
  SetDecimalState();
  items_.clear();
  lastShown_ = 0;
  InsertNewItem();
}

// Remove is disabled while only one item remains, so the dialog can never empty the list.
void frmDefineTable::SetDecimalState() {
  bool decimals = tables::HasDecimals(TypeLetter());
  txtDecimals.SetEnabled(decimals);
  lblDecimals.SetEnabled(decimals);
  cmdRemove.SetEnabled(items_.size() > 1);
}

void frmDefineTable::WriteItemsToGrid() {
  if (items_.empty()) return;
  std::string text;
  for (const std::string& item : items_) text += item + ";";
  WriteField(kDefinitionsColumn, text);
}

void frmDefineTable::UpdateCount() { lblCount.SetCaption(Text(texts::kItemsHead) + std::to_string(items_.size())); }

void frmDefineTable::MoveScroll(int position) {
  // moving_ stays set until MoveScroll returns, which covers the Change event that SetValue
  // raises.
  platform::rt::ScopedValue moving(moving_, true);
  // A maximum of at least 1 keeps the range valid when the list is empty.
  hscIndex.SetMax(std::max<int>(1, static_cast<int>(items_.size())));
  // When the value already equals position the item is shown directly; otherwise the value is set
  // and the Change handler shows it.
  if (hscIndex.Value() == position)
    ShowItem(position);
  else
    hscIndex.SetValue(position);
}

bool frmDefineTable::NameTaken(const std::string& name, int exceptPosition) const {
  // Names are compared as names: "AREA" is free beside "AREA2".
  for (std::size_t i = 0; i < items_.size(); ++i) {
    // exceptPosition is 1-based like the scroll bar; 0 excludes no item, and the item being
    // checked is excluded so that it keeps its own name.
    if (static_cast<int>(i) + 1 == exceptPosition) continue;
    if (platform::rt::StrComp(platform::rt::SplitAtEach(items_[i], ',')[0], name, true) == 0) return true;
  }
  return false;
}

std::string frmDefineTable::FreeName(std::string name, int exceptPosition) const {
  // Appends "A" while the name is taken, at most nine times: with ITEM3 and ITEM3A taken, ITEM3
  // becomes ITEM3AA.
  for (int i = 0; i < 9 && NameTaken(name, exceptPosition); ++i) name += "A";
  return name;
}

void frmDefineTable::InsertNewItem() {
  const std::string stem = UCase(Text(texts::kItem));
  // shown is the 1-based position on view, or 0 for an empty list; the new item goes right after
  // it, at index shown.
  const int shown = items_.empty() ? 0 : hscIndex.Value();
  std::string name;
  // At the end the numbering continues, so showing item 3 of 3 gives ITEM4; in the middle, showing
  // item 2 of 4 gives ITEM2A, with more A's if that is taken.
  if (shown == static_cast<int>(items_.size()))
    name = FreeName(stem + std::to_string(shown + 1), 0);
  else
    name = FreeName(stem + std::to_string(shown) + "A", 0);
  items_.insert(items_.begin() + shown, name + ",8,8,I");
  for (ui::Control* c : std::initializer_list<ui::Control*>{&txtItemName, &txtItemWidth, &txtDisplayWidth,
                                                             &lblItemName, &lblItemWidth, &lblDisplayWidth,
                                                             &fraTypes})
    c->SetEnabled(true);
  for (int i = 0; i < 6; ++i) optType[i].SetEnabled(true);
  UpdateCount();
  // The new item at position shown + 1 becomes the shown one; the minimum of 1 is set once an item
  // exists.
  MoveScroll(shown + 1);
  hscIndex.SetMin(1);
  WriteItemsToGrid();
}

void frmDefineTable::RemoveItem() {
  const int shown = hscIndex.Value();
  // A position out of range and a single-item list are left alone, so at least one item always
  // remains.
  if (shown < 1 || items_.size() < 2 || shown > static_cast<int>(items_.size())) return;
  items_.erase(items_.begin() + (shown - 1));
  // The item that moved into the removed position is shown, or the new last one when the last was
  // removed: removing 4 of 4 shows 3.
  MoveScroll(std::min(shown, static_cast<int>(items_.size())));
  UpdateCount();
  WriteItemsToGrid();
}

void frmDefineTable::ShowCurrentItem() {
  // A user's scroll first checks and stores the item the fields still hold, lastShown_; a scroll
  // made by the form skips this.
  if (!moving_) {
    CheckItemFields();
    StoreCurrentItem();
  }
  ShowItem(hscIndex.Value());
}

void frmDefineTable::ShowItem(int position) {
  // lastShown_ changes first, even for a position with no item, in which case StoreCurrentItem
  // later does nothing.
  lastShown_ = position;
  lblIndexValue.SetCaption(position >= 1 ? std::to_string(position) : " ");
  SetDecimalState();
  if (position < 1 || position > static_cast<int>(items_.size())) return;
  std::vector<std::string> parts = platform::rt::SplitAtEach(items_[static_cast<std::size_t>(position - 1)], ',');
  // A definition with fewer than four comma parts leaves the fields as they were.
  if (parts.size() < 4) return;
  {
    platform::rt::ScopedValue showing(showing_, true);
    txtItemName.SetText(parts[0]);
    txtItemWidth.SetText(parts[1]);
    txtDisplayWidth.SetText(parts[2]);
    const auto& types = tables::ItemTypes();
    for (std::size_t i = 0; i < types.size(); ++i)
      if (parts[3].size() == 1 && types[i].letter == UCase(parts[3])[0]) optType[static_cast<int>(i)].SetValue(true);
    // Decimals come from a fifth part only when the chosen type has decimals; otherwise the field
    // is emptied.
    txtDecimals.SetText(tables::HasDecimals(TypeLetter()) && parts.size() > 4 ? parts[4] : "");
  }
  SetDecimalState();
  // The snapshot marks the shown values as checked, so only later edits are validated.
  for (std::size_t i = 0; i < itemFields_.size(); ++i) itemChecked_[i] = itemFields_[i]->Text();
}

void frmDefineTable::StoreCurrentItem() {
  if (items_.empty() || lastShown_ < 1 || lastShown_ > static_cast<int>(items_.size())) return;
  const char letter = TypeLetter();
  // Built from trimmed field text, e.g. NAME, 25, 25 and type C give "NAME,25,25,C"; a type with
  // decimals adds the decimals field as a fifth part, even when it is blank.
  std::string definition = Trim(txtItemName.Text()) + "," + Trim(txtItemWidth.Text()) + "," +
                           Trim(txtDisplayWidth.Text()) + "," + letter;
  if (tables::HasDecimals(letter)) definition += "," + Trim(txtDecimals.Text());
  // Stored at lastShown_, the item the fields belong to, which need not be the current scroll
  // value.
  items_[static_cast<std::size_t>(lastShown_ - 1)] = definition;
  WriteItemsToGrid();
}

void frmDefineTable::ChooseType(int option) {
  const char letter = tables::ItemTypes()[static_cast<std::size_t>(option)].letter;
  std::string stored;
  if (lastShown_ >= 1 && lastShown_ <= static_cast<int>(items_.size())) {
    auto parts = platform::rt::SplitAtEach(items_[static_cast<std::size_t>(lastShown_ - 1)], ',');
    if (parts.size() >= 4) stored = UCase(parts[3]);
  }
  // Only a change of type resets the widths and decimals to that type's defaults; clicking the
  // stored type again keeps the typed values.
  if (stored != std::string(1, letter)) {
    const tables::ItemType* type = tables::FindItemType(letter);
    platform::rt::ScopedValue showing(showing_, true);
    txtItemWidth.SetText(std::to_string(type->defaultWidth));
    txtDisplayWidth.SetText(std::to_string(type->defaultOutput));
    txtDecimals.SetText(tables::DefaultDecimals(letter, type->defaultWidth));
  }
  SetDecimalState();
  StoreCurrentItem();
  // The snapshot starts at index 1: the defaults count as checked, while a pending name edit at
  // index 0 is still checked later.
  for (std::size_t i = 1; i < itemFields_.size(); ++i) itemChecked_[i] = itemFields_[i]->Text();
}

bool frmDefineTable::CheckItemFields() {
  if (items_.empty()) return true;
  // changed(i) compares field i with its snapshot; fields that have not changed are not checked
  // again.
  auto changed = [this](std::size_t i) { return itemFields_[i]->Text() != itemChecked_[i]; };
  const char letter = TypeLetter();
  const tables::ItemType* type = tables::FindItemType(letter);
  const std::string stem = Text(texts::kItem);
  bool ok = true;
  auto focus = [this](ui::TextBox& field) {
    if (Visible() && field.IsReachable()) field.SetFocus();
  };
  // showing_ is set by hand for the whole check so that the corrections it writes are not stored
  // through Change handlers; it is cleared before the snapshot.
  showing_ = true;
  if (changed(0)) {
    std::string typed = Trim(txtItemName.Text());
    if (typed.empty()) {
      // An empty name becomes the unconverted stem, the item's position, "-" and the current
      // second of the clock: item 3 at second 42 gives the stem followed by "3-42".
      std::time_t now = std::time(nullptr);
      txtItemName.SetText(stem + std::to_string(lastShown_) + "-" + std::to_string(std::localtime(&now)->tm_sec));
    } else {
      // The name as typed goes by the one item name rule (";" would part
      // the definition where the name stands): refused with the reason and
      // a free name given in its place, never cut or changed.
      std::string clean = ItemNameUpper(typed);
      txtItemName.SetText(clean);
      std::string field;
      // The name label, without "&" and ":", names the field in ItemNameProblem's message.
      for (char c : Text(texts::kDefineTableItemNameLabel))
        if (c != '&' && c != ':') field += c;
      if (auto why = tables::ItemNameProblem(typed, Trim(field))) {
        ok = false;
        Warn(*why);
        txtItemName.SetText(FreeName(UCase(stem) + std::to_string(lastShown_), lastShown_));
        clean = Trim(txtItemName.Text());
      }
      // Checked against every other item after any replacement, so a name that collides is also
      // replaced with a free one.
      if (NameTaken(clean, lastShown_)) {
        ok = false;
        Warn(clean + Text(texts::kIsAlreadyTheNameOf));
        txtItemName.SetText(FreeName(UCase(stem) + std::to_string(lastShown_), lastShown_));
      }
      // Focus goes back only when the form is visible and the field can take it.
      if (!ok) focus(txtItemName);
    }
  }
  if (changed(1)) {
    if (Trim(txtItemWidth.Text()).empty()) {
      txtItemWidth.SetText(std::to_string(type->defaultWidth));
    } else if (const TextId m = tables::WidthRule(letter, tables::LeadingNumber(txtItemWidth.Text())); m.IsText()) {
      ok = false;
      Warn(Text(m));
      txtItemWidth.SetText(std::to_string(type->defaultWidth));
      focus(txtItemWidth);
    }
  }
  if (changed(2)) {
    if (Trim(txtDisplayWidth.Text()).empty()) {
      txtDisplayWidth.SetText(std::to_string(type->defaultOutput));
    } else if (const TextId m = tables::OutputRule(letter, tables::LeadingNumber(txtDisplayWidth.Text()), true); m.IsText()) {
      ok = false;
      Warn(Text(m));
      txtDisplayWidth.SetText(std::to_string(type->defaultOutput));
      focus(txtDisplayWidth);
    }
  }
  // Decimals depend on the width, so a changed width checks them again, against the width field's
  // leading number.
  if ((changed(3) || changed(1)) && tables::HasDecimals(letter)) {
    const int64_t width = tables::LeadingNumber(txtItemWidth.Text());
    if (Trim(txtDecimals.Text()).empty()) {
      txtDecimals.SetText(tables::DefaultDecimals(letter, width));
    } else if (const TextId m = tables::DecimalsRule(letter, tables::LeadingNumber(txtDecimals.Text()), width, 0); m.IsText()) {
      ok = false;
      Warn(Text(m));
      txtDecimals.SetText(tables::DefaultDecimals(letter, width));
      focus(txtDecimals);
    }
  }
  showing_ = false;
  // All four snapshots are refreshed, the fields just corrected included.
  for (std::size_t i = 0; i < itemFields_.size(); ++i) itemChecked_[i] = itemFields_[i]->Text();
  // items_ is written as it stands; the checked values reach it only through StoreCurrentItem.
  WriteItemsToGrid();
  return ok;
}

bool frmDefineTable::CheckField(GridColumn column) {
  if (column != kOutputTableColumn) return true;
  // An empty output table is not checked here.
  if (Trim(txtOutINFOFile.Text()).empty()) return true;
  // The check refuses a table inside a dataset or an info folder, in the
  // engine's words.
  bool ok = ValidateOutputTableBox(txtOutINFOFile, "", CheckMode::Strict, hWnd(), true);
  if (ok) SetOutputBrowseTip();
  return ok;
}

void frmDefineTable::OnBeforeRowsRead() {
  // If validating the dialog unloads the form, no item is checked or stored.
  ValidateDialogFields();
  if (!IsLoaded()) return;
  CheckItemFields();
  StoreCurrentItem();
}

bool frmDefineTable::CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool) {
  if (column == kOutputTableColumn) {
    CellRange range{ctlBatch1.Object(), kOutputTableColumn, firstRow, lastRow};
    bool ok = ValidateOutputTableCells(text, range, "", CheckMode::Strict, true);
    if (ok) SetOutputBrowseTip();
    return ok;
  }
  if (column == kDefinitionsColumn) {
    std::string why;
    // The whole definitions text must parse; otherwise the parser's reason is shown and the cells
    // are refused.
    if (!tables::ParseDefinitions(text, why)) {
      Warn(why);
      return false;
    }
  }
  return true;
}

void frmDefineTable::ShowRowInDialog(const TextList& cells) {
  // A row whose cell count differs from the grid's column count is ignored.
  if (static_cast<int>(cells.size()) != ctlBatch1.colcount()) return;
  txtOutINFOFile.SetText(RowCell(cells, kOutputTableColumn));
  items_.clear();
  // Items are the trimmed pieces between ";", with empty pieces dropped, so
  // "ID,8,8,I;;NAME,25,25,C;" gives two items.
  for (const std::string& part : platform::rt::SplitAtEach(RowCell(cells, kDefinitionsColumn), ';'))
    if (!Trim(part).empty()) items_.push_back(Trim(part));
  {
    // The fields are reset to a default item while showing_ blocks storing; MoveScroll(1) then
    // fills them from the first item, if there is one.
    platform::rt::ScopedValue showing(showing_, true);
    txtItemName.SetText(Text(texts::kItem) + "1");
    optType[0].SetValue(true);
    txtItemWidth.SetText("8");
    txtDisplayWidth.SetText("8");
    txtDecimals.SetText("");
  }
  lastShown_ = items_.empty() ? 0 : 1;
  UpdateCount();
  if (!items_.empty()) MoveScroll(1);
  SetDecimalState();
  // Writes the list back in normal form, with every item followed by ";".
  WriteItemsToGrid();
}

std::optional<TextList> frmDefineTable::RowForDataset(const std::string& path, bool first) {
  std::string definitions;
  // Only the first dataset's row takes the dialog's items; later rows get one default item, the
  // uppercase stem followed by "1,8,8,I;".
  if (first)
    for (const std::string& item : items_) definitions += item + ";";
  else
    definitions = UCase(Text(texts::kItem)) + "1,8,8,I;";
  // A workspace named with a trailing backslash (W:\aud\) takes the table
  // name after it as any other.
  std::string workspace = path;
  while (workspace.size() > 1 && workspace.back() == '\\' && workspace[workspace.size() - 2] != ':') workspace.pop_back();
  return TextList{workspace + (workspace.back() == '\\' ? "" : "\\") + "newtable", definitions};
}

std::optional<BatchToolForm::TableRow> frmDefineTable::TableRowScript(const TextList& cells) {
  std::string why;
  // A definitions cell that does not parse is reported and produces no row.
  auto items = tables::ParseDefinitions(RowCell(cells, kDefinitionsColumn), why);
  if (!items) {
    Warn(why);
    return std::nullopt;
  }
  // The output cell is split into workspace and table name; the script uses the name and runs in
  // the workspace.
  tables::TablePath path = tables::SplitTablePath(RowCell(cells, kOutputTableColumn));
  return TableRow{path.workspace, tables::DefineScript(path.name, *items)};
}

std::optional<TextList> frmDefineTable::CellsFromSavedRow(const std::string& workspaceLine,
                                                          const std::string& script) {
  return tables::DefineCellsFromSaved(workspaceLine, script);
}

}  // namespace bkedit
