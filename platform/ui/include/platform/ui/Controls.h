#pragma once
// The simple controls: buttons, labels, text boxes, frames, option buttons,
// check boxes, scroll bars, rich-text boxes, progress bars, menus, lines
// and shapes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Control.h"
#include "platform/ui/Picture.h"

namespace platform::ui {

// One change of an edited text: `removed` characters at `at` replaced by
// `inserted` (a view into the text after it), the text `sizeBefore` long
// before. What a handler of Change needs to change a copy of the text as the
// key changed it, not to copy the whole text again.
struct TextEdit {
  int at = 0;
  int removed = 0;
  std::string_view inserted;
  std::size_t sizeBefore = 0;
};

namespace detail {
// The text of an edit field with its selection (byte positions).
struct EditBuffer {
  std::string text;
  int selStart = 0;
  int selLength = 0;
  // The last change a key made (ReplaceSelection, Backspace, DeleteForward);
  // nothing once the text is set whole.
  std::optional<TextEdit> last;

  void Clamp() noexcept;
  std::string SelText() const;
  // Replaces the selection with s, cut so that the text stays within
  // maxLength characters (0: no limit). Returns true when the text changed.
  bool ReplaceSelection(std::string_view s, int maxLength = 0);
  bool Backspace();
  bool DeleteForward();
  // Moves the caret for the arrow, Home and End keys; true when handled.
  // With extend (Shift held) the selection grows or shrinks from its
  // anchor to the caret's new place. Up and Down move between the lines of
  // a multi-line text only (multiLine), to the same character of the line
  // or its end.
  bool MoveCaret(int keyCode, bool extend = false, bool multiLine = false) noexcept;
  // Selects from the anchor to the caret (a drag of the mouse).
  void SelectBetween(int anchor, int caret) noexcept;
  // The whole text selected, or the caret after the text.
  void PlaceCaret(bool selectAll) noexcept {
    selStart = selectAll ? 0 : static_cast<int>(text.size());
    selLength = selectAll ? static_cast<int>(text.size()) : 0;
    caretAtStart = false;
  }
  // The caret is at the selection's start (a selection made leftwards).
  bool caretAtStart = false;
};
}  // namespace detail

// The most characters a person can type or paste into a text field whose
// MaxLength is 0 (and into a rich-text box): select all, copy and paste twice
// doubles a text, so without a bound a few dozen keys would fill the memory.
inline constexpr int kTypedTextLimit = 1024 * 1024;

// The width and height in twips of a text in the headless measure: every
// character is 90 twips (6 pixels) wide and every line 195 twips (13 pixels)
// high. Lines are separated by CR LF, LF or CR.
double TextWidthTwips(std::string_view text);
double TextHeightTwips(std::string_view text);

class CommandButton : public Control {
 public:
  CommandButton(Form* form, std::string name, int index = -1);
  const char* TypeName() const override { return "CommandButton"; }
  bool CanHaveFocus() const noexcept override { return true; }

  const std::string& Caption() const noexcept { return caption_; }
  void SetCaption(std::string v) { caption_ = std::move(v); }
  // The default button is clicked by Enter, the cancel button by Esc; one of
  // each per form (setting one clears the others).
  bool Default() const noexcept { return default_; }
  void SetDefault(bool v);
  bool Cancel() const noexcept { return cancel_; }
  void SetCancel(bool v);
  const platform::ui::Picture& Picture() const noexcept { return picture_; }
  void SetPicture(platform::ui::Picture p) { picture_ = std::move(p); }
  int Style() const noexcept { return style_; }
  void SetStyle(int v) noexcept { style_ = v; }
  // Setting Value to true raises Click.
  void SetValue(bool v);

 protected:
  void UserKeyPress(int keyAscii) override;
  std::string DisplayText() const override { return caption_; }

 private:
  std::string caption_;
  bool default_ = false;
  bool cancel_ = false;
  platform::ui::Picture picture_;
  int style_ = 0;
};

class Label : public Control {
 public:
  Label(Form* form, std::string name, int index = -1);
  const char* TypeName() const override { return "Label"; }

  // Lines are separated by CR LF (vbCrLf) or LF.
  const std::string& Caption() const noexcept { return caption_; }
  void SetCaption(std::string v);
  // With AutoSize on, the label takes the size of its caption in the
  // headless text measure (TextWidthTwips, TextHeightTwips).
  bool AutoSize() const noexcept { return autoSize_; }
  void SetAutoSize(bool v);
  int Alignment() const noexcept { return alignment_; }
  void SetAlignment(int v) noexcept { alignment_ = v; }
  bool WordWrap() const noexcept { return wordWrap_; }
  void SetWordWrap(bool v) noexcept { wordWrap_ = v; }

 protected:
  std::string DisplayText() const override { return caption_; }

 private:
  void Fit();
  std::string caption_;
  bool autoSize_ = false;
  int alignment_ = vbLeftJustify;
  bool wordWrap_ = false;
};

class TextBox : public Control {
 public:
  TextBox(Form* form, std::string name, int index = -1);
  const char* TypeName() const override { return "TextBox"; }
  bool CanHaveFocus() const noexcept override { return true; }

  const std::string& Text() const noexcept { return edit_.text; }
  // Raises Change when the text really changes; the caret goes to the start.
  void SetText(std::string v);
  // The most characters a person can type in (0: kTypedTextLimit).
  int MaxLength() const noexcept { return maxLength_; }
  void SetMaxLength(int v) noexcept { maxLength_ = v; }
  bool MultiLine() const noexcept { return multiLine_; }
  void SetMultiLine(bool v) noexcept { multiLine_ = v; }
  // A locked box keeps its text against typing; code can still set it.
  bool Locked() const noexcept { return locked_; }
  void SetLocked(bool v) noexcept { locked_ = v; }
  int Alignment() const noexcept { return alignment_; }
  void SetAlignment(int v) noexcept { alignment_ = v; }

  int SelStart() const noexcept { return edit_.selStart; }
  void SetSelStart(int v);
  int SelLength() const noexcept { return edit_.selLength; }
  void SetSelLength(int v);
  std::string SelText() const { return edit_.SelText(); }
  void SetSelText(std::string_view v);

  // While Change runs: what the key (or SelText) changed, so that a handler
  // that keeps a copy of the text changes it as the key did; nothing when the
  // whole text was set (SetText), and then the handler takes Text().
  const std::optional<TextEdit>& LastEdit() const noexcept { return edit_.last; }

  Event<> Change;

 protected:
  bool UserKeyDown(int keyCode, int shift) override;
  void UserKeyPress(int keyAscii) override;
  bool UserSetText(std::string_view text) override;
  void UserCaret(bool selectAll) override { edit_.PlaceCaret(selectAll); }
  std::string DisplayText() const override { return edit_.text; }

 private:
  void Edited(bool changed);
  detail::EditBuffer edit_;
  int maxLength_ = 0;
  bool multiLine_ = false;
  bool locked_ = false;
  int alignment_ = vbLeftJustify;
};

// A frame holds other controls; disabling it disables what it holds.
class Frame : public Control {
 public:
  Frame(Form* form, std::string name, int index = -1);
  const char* TypeName() const override { return "Frame"; }
  bool IsContainer() const noexcept override { return true; }

  const std::string& Caption() const noexcept { return caption_; }
  void SetCaption(std::string v) { caption_ = std::move(v); }

 protected:
  std::string DisplayText() const override { return caption_; }
  double ScaleUnit() const noexcept override;

 private:
  std::string caption_;
};

// Option buttons in one container form a group: one of them is chosen.
class OptionButton : public Control {
 public:
  OptionButton(Form* form, std::string name, int index = -1);
  const char* TypeName() const override { return "OptionButton"; }
  bool CanHaveFocus() const noexcept override { return true; }

  const std::string& Caption() const noexcept { return caption_; }
  void SetCaption(std::string v) { caption_ = std::move(v); }
  bool Value() const noexcept { return value_; }
  // Setting true clears the other options of the group and raises Click
  // when the option was not chosen before; setting false raises nothing.
  void SetValue(bool v);
  // The options of this one's group that a person can reach, in tab order.
  std::vector<OptionButton*> Group() const;
  // The option of the group that the Tab key comes to: the chosen one, else
  // the group's first.
  bool IsGroupTabStop() const;

 protected:
  void UserClick() override;
  // The arrow keys move the choice (and the focus) through the group.
  bool UserKeyDown(int keyCode, int shift) override;
  void UserKeyPress(int keyAscii) override;
  std::string DisplayText() const override { return caption_; }

 private:
  std::string caption_;
  bool value_ = false;
};

class CheckBox : public Control {
 public:
  CheckBox(Form* form, std::string name, int index = -1);
  const char* TypeName() const override { return "CheckBox"; }
  bool CanHaveFocus() const noexcept override { return true; }

  const std::string& Caption() const noexcept { return caption_; }
  void SetCaption(std::string v) { caption_ = std::move(v); }
  // vbUnchecked, vbChecked or vbGrayed; a change raises Click.
  // RuntimeError 380 for any other value.
  int Value() const noexcept { return value_; }
  void SetValue(int v);

 protected:
  // A click checks an unchecked box and clears a checked or grayed one.
  void UserClick() override;
  void UserKeyPress(int keyAscii) override;
  std::string DisplayText() const override { return caption_; }

 private:
  std::string caption_;
  int value_ = vbUnchecked;
};

// A scroll bar: Value runs from Min to Max (either may be the larger).
class ScrollBar : public Control {
 public:
  ScrollBar(Form* form, std::string name, int index);
  bool CanHaveFocus() const noexcept override { return true; }

  int Min() const noexcept { return min_; }
  int Max() const noexcept { return max_; }
  int Value() const noexcept { return value_; }
  // A new limit that leaves Value outside the range moves Value to the
  // limit, which raises Change.
  void SetMin(int v);
  void SetMax(int v);
  // Raises Change when the value changes; RuntimeError 380 outside the range.
  void SetValue(int v);
  int SmallChange() const noexcept { return smallChange_; }
  void SetSmallChange(int v) noexcept { smallChange_ = v; }
  int LargeChange() const noexcept { return largeChange_; }
  void SetLargeChange(int v) noexcept { largeChange_ = v; }

  Event<> Change;
  Event<> Scroll;

 protected:
  bool UserKeyDown(int keyCode, int shift) override;
  bool UserSetText(std::string_view text) override;
  std::string DisplayText() const override { return std::to_string(value_); }

 private:
  void Step(int delta);
  void Clamp();
  int min_ = 0, max_ = 32767, value_ = 0;
  int smallChange_ = 1, largeChange_ = 1;
};

class HScrollBar : public ScrollBar {
 public:
  HScrollBar(Form* form, std::string name, int index = -1);
  const char* TypeName() const override { return "HScrollBar"; }
};

class VScrollBar : public ScrollBar {
 public:
  VScrollBar(Form* form, std::string name, int index = -1);
  const char* TypeName() const override { return "VScrollBar"; }
};

// A rich-text box: shows text, or the content of a file set as FileName.
class RichTextBox : public Control {
 public:
  RichTextBox(Form* form, std::string name, int index = -1);
  const char* TypeName() const override { return "RichTextBox"; }
  bool CanHaveFocus() const noexcept override { return true; }

  const std::string& Text() const noexcept { return edit_.text; }
  void SetText(std::string v);
  int SelStart() const noexcept { return edit_.selStart; }
  void SetSelStart(int v);
  int SelLength() const noexcept { return edit_.selLength; }
  void SetSelLength(int v);
  std::string SelText() const { return edit_.SelText(); }
  void SetSelText(std::string_view v);
  bool Locked() const noexcept { return locked_; }
  void SetLocked(bool v) noexcept { locked_ = v; }

  // Setting a Windows-form path loads the file: its text is shown (a rich
  // text file shows its plain text). RuntimeError 53 when it is missing; one that is
  // there but cannot be read raises its own error.
  const std::string& FileName() const noexcept { return fileName_; }
  void SetFileName(std::string windowsPath);
  void LoadFile(std::string windowsPath) { SetFileName(std::move(windowsPath)); }

  Event<> Change;

 protected:
  bool UserKeyDown(int keyCode, int shift) override;
  void UserKeyPress(int keyAscii) override;
  bool UserSetText(std::string_view text) override;
  void UserCaret(bool selectAll) override { edit_.PlaceCaret(selectAll); }
  std::string DisplayText() const override { return edit_.text; }

 private:
  void Edited(bool changed);
  detail::EditBuffer edit_;
  std::string fileName_;
  bool locked_ = false;
};

// The plain text of rich text: groups of destinations dropped, \par and
// \line as CR LF, \tab as TAB, \'hh as that byte, escaped braces kept.
std::string RichTextToPlain(std::string_view rtf);

class ProgressBar : public Control {
 public:
  ProgressBar(Form* form, std::string name, int index = -1);
  const char* TypeName() const override { return "ProgressBar"; }

  double Min() const noexcept { return min_; }
  double Max() const noexcept { return max_; }
  double Value() const noexcept { return value_; }
  void SetMin(double v);
  void SetMax(double v);
  // RuntimeError 380 outside Min to Max.
  void SetValue(double v);

 protected:
  std::string DisplayText() const override;

 private:
  double min_ = 0, max_ = 100, value_ = 0;
};

// A menu item; items of a pop-up or drop-down menu name their parent menu.
class Menu : public Control {
 public:
  Menu(Form* form, std::string name, int index = -1);
  const char* TypeName() const override { return "Menu"; }

  const std::string& Caption() const noexcept { return caption_; }
  void SetCaption(std::string v) { caption_ = std::move(v); }
  bool Checked() const noexcept { return checked_; }
  void SetChecked(bool v) noexcept { checked_ = v; }
  Menu* ParentMenu() const noexcept { return parent_; }
  void SetParentMenu(Menu* m) noexcept { parent_ = m; }

 protected:
  std::string DisplayText() const override { return caption_; }

 private:
  std::string caption_;
  bool checked_ = false;
  Menu* parent_ = nullptr;
};

// Decoration only.
class Line : public Control {
 public:
  Line(Form* form, std::string name, int index = -1);
  const char* TypeName() const override { return "Line"; }
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  long BorderColor = 0;
};

class Shape : public Control {
 public:
  Shape(Form* form, std::string name, int index = -1);
  const char* TypeName() const override { return "Shape"; }
  int ShapeKind = 0;  // 0 rectangle ... 5 rounded square
  long BorderColor = 0;
  long FillColor = 0;
};

}  // namespace platform::ui
