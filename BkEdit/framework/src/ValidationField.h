#pragma once
// The field a validator checks: a text box or a range of batch-grid cells
// (inside the framework only).

#include <optional>
#include <string>

#include "TextUtil.h"
#include "bkedit/framework/Validation.h"
#include "platform/com/Call.h"
#include "platform/ui/Controls.h"

namespace bkedit::detail {

class ValidatedField {
 public:
  explicit ValidatedField(platform::ui::TextBox& box) : box_(&box) {}
  ValidatedField(std::string& cellText, const CellRange& cells) : cellText_(&cellText), cells_(&cells) {}

  bool IsCells() const { return cells_ != nullptr; }
  std::string Text() const { return box_ ? box_->Text() : *cellText_; }
  // The cells form trims the caller's text in place.
  void TrimInPlace() {
    if (cellText_) *cellText_ = Trim(*cellText_);
  }
  // A completed or corrected text: into the box, or into the range, highlighted.
  void Put(const std::string& text, bool focus = false) {
    if (box_) {
      box_->SetText(text);
      if (focus) Focus();
    } else {
      *cellText_ = text;
      WriteRange(text);
      HighLight();
    }
  }
  // The box's text, or the caller's cell text (the cells stay as they are).
  void SetText(const std::string& text) {
    if (box_) box_->SetText(text);
    else *cellText_ = text;
  }
  // The trimmed entry to check, or none: the fallback text itself needs no
  // check, and an empty entry gets the fallback back.
  std::optional<std::string> Entry(const std::string& fallback) {
    TrimInPlace();
    std::string entry = Trim(Text());
    if (entry == fallback) return std::nullopt;
    if (entry.empty()) {
      Restore(fallback);
      return std::nullopt;
    }
    return entry;
  }
  // The fallback text back: the box also gets the focus; the range is highlighted.
  void Restore(const std::string& fallback) {
    if (box_) {
      box_->SetText(fallback);
      Focus();
    } else {
      WriteRange(fallback);
      HighLight();
    }
  }
  void WriteRange(const std::string& text) const {
    for (int32_t row = cells_->firstRow; row <= cells_->lastRow; ++row)
      platform::com::Call(cells_->grid, "SetCellValue",
                          {row, platform::batchgrid::ColumnNumber(cells_->column), platform::com::Variant(text)});
  }
  void HighLight() const {
    platform::com::Call(cells_->grid, "HighLightCells",
                        {cells_->firstRow, platform::batchgrid::ColumnNumber(cells_->column), cells_->lastRow,
                         platform::batchgrid::ColumnNumber(cells_->column)});
  }
  // A box of a form not shown yet (a tool filling its fields from the
  // host's input) cannot take the focus: its refusal is the box alone.
  void Focus() {
    if (box_ && box_->IsReachable()) box_->SetFocus();
  }

 private:
  platform::ui::TextBox* box_ = nullptr;
  std::string* cellText_ = nullptr;
  const CellRange* cells_ = nullptr;
};

// The warning every validator shows: OK only, exclamation, foreground, text 25004.
void ShowWarning(const std::string& prompt);

}  // namespace bkedit::detail
