// The batch template's word checks: each column's words go through the
// shared name check (vmacnames) of the column's kind as a field or cells are
// left and for every row before a run; a refused word gets the column's
// default back.

#include "bkedit/framework/BatchToolForm.h"

#include "platform/rt/Text.h"
#include "platform/ui/Dialogs.h"
#include "vmacnames/VmacNames.h"

namespace bkedit {

namespace ui = platform::ui;

const BatchColumn* BatchToolForm::ColumnRow(GridColumn column) const {
  const int number = ColumnNumber(column);
  if (number < 1 || number > static_cast<int>(spec_.columns.size())) return nullptr;
  return &spec_.columns[static_cast<std::size_t>(number - 1)];
}

std::optional<std::string> BatchToolForm::WordProblem(GridColumn column, const std::string& text) const {
  const BatchColumn* row = ColumnRow(column);
  if (!row) return std::nullopt;
  const BatchColumn& c = *row;
  const std::string word = platform::rt::Trim(text);
  if (word.empty() || word == platform::batchgrid::kOptionalMarker || word == "#") return std::nullopt;
  if (IsListEntry(column, word)) return std::nullopt;
  const std::string field = Text(c.captionText);
  switch (c.word) {
    case ColumnWord::CoverPath:
      return vmacnames::CheckCoverPath(field, word);
    case ColumnWord::InfoTable: {
      std::size_t slash = word.rfind('\\');
      if (slash != std::string::npos)
        if (auto why = vmacnames::CheckFolderPath(field, word.substr(0, slash))) return why;
      return vmacnames::CheckInfoTableName(field, slash == std::string::npos ? word : word.substr(slash + 1));
    }
    case ColumnWord::File:
      return vmacnames::CheckFileName(field, word);
    case ColumnWord::Item:
      return vmacnames::CheckTableItemName(field, word);
    case ColumnWord::RelateItem:
      // An item of the table, or of a related table ("relate//item"), as the
      // lists of a form that follows relates offer them.
      return vmacnames::CheckRelateItemName(field, word);
    case ColumnWord::ItemList:
      for (const std::string& item : platform::rt::Split(word, " "))
        if (!item.empty())
          if (auto why = vmacnames::CheckTableItemName(field, item)) return why;
      return std::nullopt;
    case ColumnWord::Own:
      return std::nullopt;
    case ColumnWord::Value:
      return vmacnames::CheckValue(field, word);
  }
  return std::nullopt;
}

std::string BatchToolForm::ColumnDefault(GridColumn column) const {
  const BatchColumn* row = ColumnRow(column);
  if (!row) return {};
  const std::string& value = row->defaultValue;
  return value == platform::batchgrid::kOptionalMarker ? Text(texts::kOptional) : value;
}

bool BatchToolForm::ColumnChecksAlways(GridColumn column) const {
  const BatchColumn* row = ColumnRow(column);
  return row && row->checkAlways;
}

// A word the command line cannot take is refused as soon as the field is
// left: the field gets its column's default back.
bool BatchToolForm::CheckFieldWord(const Binding& b) {
  auto why = WordProblem(b.column, b.text->Text());
  if (!why) return true;
  Warn(*why);
  if (!IsLoaded()) return false;
  b.text->SetText(ColumnDefault(b.column));
  return false;
}

// The same for the cells of a range: they get the column's default back and
// are marked.
bool BatchToolForm::CheckCellWords(GridColumn column, int firstRow, int lastRow) {
  for (int r = firstRow; r <= lastRow; ++r) {
    auto why = WordProblem(column, ctlBatch1.GetCell(r, column));
    if (!why) continue;
    Warn(*why);
    if (!IsLoaded()) return false;
    for (int k = firstRow; k <= lastRow; ++k) ctlBatch1.SetCell(k, column, ColumnDefault(column));
    ctlBatch1.HighLightCells(firstRow, column, lastRow, column);
    return false;
  }
  return true;
}

void BatchToolForm::ResetRefusedCells(int firstRow, int lastRow, GridColumn column, const TextList& before) {
  for (int r = firstRow; r <= lastRow; ++r)
    if (ctlBatch1.GetCell(r, column) != before[static_cast<std::size_t>(r - firstRow)]) return;
  for (int r = firstRow; r <= lastRow; ++r) ctlBatch1.SetCell(r, column, ColumnDefault(column));
  ctlBatch1.HighLightCells(firstRow, column, lastRow, column);
}

bool BatchToolForm::CheckWords(int firstRow, int lastRow) {
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int number = 1; number <= static_cast<int>(spec_.columns.size()); ++number) {
      const GridColumn column = ColumnAt(number);
      auto why = WordProblem(column, ctlBatch1.GetCell(row, column));
      if (!why) continue;
      ui::Screen().SetMousePointer(ui::vbDefault);
      Warn("Row " + std::to_string(row) + " cannot run.\r\n" + *why);
      if (!IsLoaded()) return false;
      ctlBatch1.SelectRow(row);
      ShowRow(ctlBatch1.GetRowValues(row), false);
      SelectColumns(column, column);
      return false;
    }
  }
  return true;
}

}  // namespace bkedit
