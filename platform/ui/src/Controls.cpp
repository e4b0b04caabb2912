/*
 * Implements the edit buffer shared by TextBox and RichTextBox, along with the behaviour of the
 * stock controls. UserKeyDown handles navigation and Delete. UserKeyPress passes typed characters
 * through TypeInto, which also uses the clipboard for Ctrl+C, Ctrl+V and Ctrl+X. Each edit reports
 * whether the text changed, and the control raises Change only then. Option buttons act in groups
 * that share a container, ordered by tab index. RichTextToPlain reduces RTF loaded into a
 * RichTextBox to plain text.
 */
#include "platform/ui/Controls.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <stdexcept>

#include "Internal.h"
#include "platform/files/Paths.h"
#include "platform/files/WholeFile.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Form.h"

namespace platform::ui {

// ---------------------------------------------------------------- editing

namespace detail {

// Keeps 0 <= selStart <= length, with the selection inside the text. For example, with "abc",
// selStart 5 and selLength 2, the result is 3 and 0.
void EditBuffer::Clamp() noexcept {
  int len = static_cast<int>(text.size());
  selStart = std::clamp(selStart, 0, len);
  selLength = std::clamp(selLength, 0, len - selStart);
}

std::string EditBuffer::SelText() const { return text.substr(selStart, selLength); }

bool EditBuffer::ReplaceSelection(std::string_view s, int maxLength) {
  Clamp();
  // Caps the total length: room is maxLength minus the text kept outside the selection. For
  // example, with maxLength 10, 8 characters and 3 selected, room is 5, so pasting "abcdefg"
  // inserts "abcde".
  if (maxLength > 0) {
    int room = maxLength - (static_cast<int>(text.size()) - selLength);
    if (room < 0) room = 0;
    if (static_cast<int>(s.size()) > room) s = s.substr(0, room);
  }
  // With nothing to insert and nothing selected, nothing is done, and last keeps its previous
  // record.
  if (s.empty() && selLength == 0) return false;
  // Whether the text changes is whether the selection differs from what
  // replaces it: no copy of the whole text, so typing is linear in its length.
  bool changed = std::string_view(text).substr(static_cast<size_t>(selStart), static_cast<size_t>(selLength)) != s;
  const std::size_t sizeBefore = text.size();
  text.replace(static_cast<size_t>(selStart), static_cast<size_t>(selLength), s);
  // last holds where the edit happened, how much was removed, a view of the inserted text and the
  // old size. The view points into text, so it is valid only until text next changes.
  last = TextEdit{selStart, selLength, std::string_view(text).substr(static_cast<size_t>(selStart), s.size()), sizeBefore};
  // The caret ends just after the inserted text, with no selection.
  selStart += static_cast<int>(s.size());
  selLength = 0;
  return changed;
}

bool EditBuffer::Backspace() {
  Clamp();
  // With a selection, Backspace removes the selection, just as an empty replacement would.
  if (selLength > 0) return ReplaceSelection({});
  if (selStart == 0) return false;
  // Removes the single byte before the caret and records it as a one-byte deletion.
  last = TextEdit{selStart - 1, 1, {}, text.size()};
  text.erase(selStart - 1, 1);
  --selStart;
  return true;
}

bool EditBuffer::DeleteForward() {
  Clamp();
  if (selLength > 0) return ReplaceSelection({});
  if (selStart >= static_cast<int>(text.size())) return false;
  last = TextEdit{selStart, 1, {}, text.size()};
  text.erase(selStart, 1);
  return true;
}

bool EditBuffer::MoveCaret(int keyCode, bool extend, bool multiLine) noexcept {
  Clamp();
  const int len = static_cast<int>(text.size());
  // The anchor is the fixed end of the selection and the caret is the moving end. caretAtStart
  // says which end the caret is on.
  const int anchor = caretAtStart ? selStart + selLength : selStart;
  const int caret = caretAtStart ? selStart : selStart + selLength;
  // A step moves over one character: a line end of CR LF, or all the
  // bytes of a UTF-8 character, is one.
  auto continuation = [this](int i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
  auto back = [&](int at) {
    if (at <= 0) return 0;
    // A CR LF pair just before the position counts as one step back.
    if (at >= 2 && text[at - 1] == '\n' && text[at - 2] == '\r') return at - 2;
    --at;
    while (at > 0 && continuation(at)) --at;
    return at;
  };
  auto forth = [&](int at) {
    if (at >= len) return len;
    // A CR LF pair at the position counts as one step forward.
    if (text[at] == '\r' && at + 1 < len && text[at + 1] == '\n') return at + 2;
    ++at;
    while (at < len && continuation(at)) ++at;
    return at;
  };
  // A CR alone or an LF alone ends a line too.
  auto isLineEnd = [this](int i) { return text[i] == '\r' || text[i] == '\n'; };
  auto lineStart = [&](int at) {
    while (at > 0 && !isLineEnd(at - 1)) --at;
    return at;
  };
  auto lineEnd = [&](int at) {
    while (at < len && !isLineEnd(at)) ++at;
    return at;
  };
  // The place as many characters into the line starting at start as the
  // caret is into its own, or the line's end.
  auto sameColumn = [&](int start) {
    // Counts characters, not bytes, from the start of the caret's line to the caret.
    int steps = 0;
    for (int at = lineStart(caret); at < caret; at = forth(at)) ++steps;
    const int end = lineEnd(start);
    int at = start;
    while (steps-- > 0 && at < end) at = forth(at);
    return at;
  };
  int to = caret;
  switch (keyCode) {
    case vbKeyUp: {
      if (!multiLine) return false;
      const int start = lineStart(caret);
      // On the first line, Up stays put. Otherwise back(start) lands before the previous line's
      // terminator, and lineStart finds that line's start.
      to = start == 0 ? caret : sameColumn(lineStart(back(start)));
      break;
    }
    case vbKeyDown: {
      if (!multiLine) return false;
      const int end = lineEnd(caret);
      // On the last line, Down stays put. Otherwise forth(end) steps over the terminator to the
      // start of the next line.
      to = end >= len ? caret : sameColumn(forth(end));
      break;
    }
    // Without Shift, this collapses to one character left of the selection's start.
    case vbKeyLeft: to = back(extend ? caret : selStart); break;
    // Without Shift, an existing selection collapses to its end with no further step. With no
    // selection, the caret moves one character right.
    case vbKeyRight: to = extend ? forth(caret) : (selLength ? selStart + selLength : forth(selStart)); break;
    case vbKeyHome: to = lineStart(caret); break;  // the start of the caret's line
    case vbKeyEnd: to = lineEnd(caret); break;     // the end of the caret's line
    // Other keys return false so that the caller can treat them in another way.
    default: return false;
  }
  // Without Shift, both ends are at to, which leaves an empty selection there.
  SelectBetween(extend ? anchor : to, to);
  return true;
}

void EditBuffer::SelectBetween(int anchor, int caret) noexcept {
  const int len = static_cast<int>(text.size());
  anchor = std::clamp(anchor, 0, len);
  caret = std::clamp(caret, 0, len);
  selStart = std::min(anchor, caret);
  selLength = std::abs(caret - anchor);
  // Records the direction so that the next Shift move drives the correct end.
  caretAtStart = caret < anchor;
}

}  // namespace detail

namespace {

// CR, LF and CR LF each end one line. The result is never empty. For example, "a\r\nb\n" gives
// "a", "b" and "".
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.push_back(text.substr(start, i - start));
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  lines.push_back(text.substr(start));
  return lines;
}

// What a text field does with a character a person typed.
bool TypeInto(detail::EditBuffer& edit, int keyAscii, bool multiLine, int maxLength) {
  // A maxLength of zero or less means only kTypedTextLimit limits what is typed.
  if (maxLength <= 0) maxLength = kTypedTextLimit;
  switch (keyAscii) {
    case vbKeyBack: return edit.Backspace();
    // In a single-line box, Return short-circuits to false and inserts nothing.
    case vbKeyReturn: return multiLine && edit.ReplaceSelection("\r\n", maxLength);
    case 1: edit.PlaceCaret(true); return false;                             // Ctrl+A
    // Copy and Cut with nothing selected leave the clipboard as it was.
    case 3:  // Ctrl+C
      if (edit.selLength > 0) Clipboard::SetText(edit.SelText());
      return false;
    // A paste is cut short to the room left. An empty clipboard with no selection changes nothing.
    case 22: return edit.ReplaceSelection(Clipboard::GetText(), maxLength);  // Ctrl+V
    case 24:                                                                 // Ctrl+X
      if (edit.selLength == 0) return false;
      Clipboard::SetText(edit.SelText());
      // Cut copies the selection first, then deletes it as an empty replacement.
      return edit.ReplaceSelection({});
    default: break;
  }
  // Any other control character is ignored. Every remaining code goes in as one byte.
  if (keyAscii < 32 && keyAscii >= 0) return false;
  char c = static_cast<char>(keyAscii);
  return edit.ReplaceSelection(std::string_view(&c, 1), maxLength);
}

}  // namespace

// Allows 90 twips per byte of the longest line. For example, "ab\r\ncde" gives 3 × 90 = 270.
double TextWidthTwips(std::string_view text) {
  std::size_t widest = 0;
  for (auto line : SplitLines(text)) widest = std::max(widest, line.size());
  return 90.0 * static_cast<double>(widest);
}

// Allows 195 twips per line. For example, "ab\r\ncde" gives 2 × 195 = 390.
double TextHeightTwips(std::string_view text) { return 195.0 * static_cast<double>(SplitLines(text).size()); }

// ---------------------------------------------------------------- CommandButton

CommandButton::CommandButton(Form* form, std::string name, int index) : Control(form, std::move(name), index) {}

void CommandButton::SetDefault(bool v) {
  // Setting clears the flag on every CommandButton on the form, this one included, so at most one
  // holds it afterwards.
  if (v)
    for (Control* c : Parent().Controls())
      if (auto* b = dynamic_cast<CommandButton*>(c)) b->default_ = false;
  default_ = v;
}

void CommandButton::SetCancel(bool v) {
  if (v)
    for (Control* c : Parent().Controls())
      if (auto* b = dynamic_cast<CommandButton*>(c)) b->cancel_ = false;
  cancel_ = v;
}

// True raises Click and false does nothing. No value is stored.
void CommandButton::SetValue(bool v) {
  if (v) Click();
}

void CommandButton::UserKeyPress(int keyAscii) {
  if (keyAscii == vbKeySpace) Click();
}

// ---------------------------------------------------------------- Label

Label::Label(Form* form, std::string name, int index) : Control(form, std::move(name), index) {}

void Label::SetCaption(std::string v) {
  caption_ = std::move(v);
  // With AutoSize on, every caption change refits the label.
  if (autoSize_) Fit();
}

void Label::SetAutoSize(bool v) {
  autoSize_ = v;
  if (autoSize_) Fit();
}

void Label::Fit() {
  double unit = ContainerUnit();
  // Converts the twips estimates into container units and keeps the position, so only the size can
  // change.
  Move(Left(), Top(), TextWidthTwips(caption_) / unit, TextHeightTwips(caption_) / unit);
}

// ---------------------------------------------------------------- TextBox

TextBox::TextBox(Form* form, std::string name, int index) : Control(form, std::move(name), index) {
  SetDesignColours(vbWindowBackground, vbWindowText);
}

void TextBox::SetText(std::string v) {
  bool changed = v != edit_.text;
  // A text set from code drops the last edit record and moves the caret to the start. Change fires
  // only if the text differs.
  edit_.last.reset();
  edit_.text = std::move(v);
  edit_.selStart = 0;
  edit_.selLength = 0;
  if (changed) Change();
}

void TextBox::SetSelStart(int v) {
  if (v < 0) detail::Fail(kInvalidPropertyValue);
  // A start beyond the text is pulled back to the end of the text, with no selection.
  edit_.selStart = v;
  edit_.selLength = 0;
  edit_.Clamp();
}

void TextBox::SetSelLength(int v) {
  if (v < 0) detail::Fail(kInvalidPropertyValue);
  // A length that runs past the end of the text is cut to what remains.
  edit_.selLength = v;
  edit_.Clamp();
}

void TextBox::SetSelText(std::string_view v) { Edited(edit_.ReplaceSelection(v)); }

void TextBox::Edited(bool changed) {
  if (changed) Change();
}

bool TextBox::UserKeyDown(int keyCode, int shift) {
  if (keyCode == vbKeyDelete) {
    // Delete is always consumed, even when the box is locked.
    if (!locked_) Edited(edit_.DeleteForward());
    return true;
  }
  // Arrows, Home and End move the caret even in a locked box.
  return edit_.MoveCaret(keyCode, (shift & vbShiftMask) != 0, multiLine_);
}

void TextBox::UserKeyPress(int keyAscii) {
  // A locked box is read: it still selects all and copies.
  if (locked_) {
    if (keyAscii == 1 || keyAscii == 3) TypeInto(edit_, keyAscii, multiLine_, maxLength_);
    return;
  }
  Edited(TypeInto(edit_, keyAscii, multiLine_, maxLength_));
}

bool TextBox::UserSetText(std::string_view text) {
  // Text set by the user goes through SetText, so it resets the selection and raises Change as
  // code would.
  SetText(std::string(text));
  return true;
}

// ---------------------------------------------------------------- Frame

Frame::Frame(Form* form, std::string name, int index) : Control(form, std::move(name), index) {}

// A frame measures in the same unit it sits in, so its contents use that unit too.
double Frame::ScaleUnit() const noexcept { return ContainerUnit(); }

// ---------------------------------------------------------------- OptionButton

OptionButton::OptionButton(Form* form, std::string name, int index) : Control(form, std::move(name), index) {}

void OptionButton::SetValue(bool v) {
  // Clearing the value raises no Click and leaves the other options alone.
  if (!v) {
    value_ = false;
    return;
  }
  // Choosing the option that is already chosen raises Click only once, not again.
  if (value_) return;
  // Only options in the same container are cleared. Groups in other containers keep their choice.
  for (Control* c : Parent().Controls())
    if (auto* o = dynamic_cast<OptionButton*>(c); o && o != this && o->Container() == Container()) o->value_ = false;
  value_ = true;
  Click();
}

void OptionButton::UserClick() { SetValue(true); }

std::vector<OptionButton*> OptionButton::Group() const {
  std::vector<OptionButton*> group;
  // Only reachable options count. The stable sort keeps form order where tab indexes are equal.
  for (Control* c : Parent().Controls())
    if (auto* o = dynamic_cast<OptionButton*>(c); o && o->Container() == Container() && o->IsReachable())
      group.push_back(o);
  std::stable_sort(group.begin(), group.end(),
                   [](const OptionButton* a, const OptionButton* b) { return a->TabIndex() < b->TabIndex(); });
  return group;
}

bool OptionButton::IsGroupTabStop() const {
  const std::vector<OptionButton*> group = Group();
  // The chosen option is the group's tab stop. With none chosen, the first option in tab order is
  // the stop.
  for (const OptionButton* o : group)
    if (o->Value()) return o == this;
  return !group.empty() && group.front() == this;
}

bool OptionButton::UserKeyDown(int keyCode, int) {
  int step = 0;
  if (keyCode == vbKeyDown || keyCode == vbKeyRight) step = 1;
  if (keyCode == vbKeyUp || keyCode == vbKeyLeft) step = -1;
  if (step == 0) return false;
  const std::vector<OptionButton*> group = Group();
  const auto at = std::find(group.begin(), group.end(), this);
  // Arrow keys are consumed even when there is nowhere to move.
  if (group.size() < 2 || at == group.end()) return true;
  const auto count = static_cast<std::ptrdiff_t>(group.size());
  // The choice wraps around. For example, with 3 options at index 0, Up gives (0 - 1 + 3) % 3 = 2.
  OptionButton* next = group[static_cast<std::size_t>(((at - group.begin()) + step + count) % count)];
  // The value is chosen only if the focus really moved (Validate can cancel it) and the form is
  // still loaded after the focus events.
  if (next->SetFocus() && next->Parent().IsLoaded()) next->SetValue(true);
  return true;
}

void OptionButton::UserKeyPress(int keyAscii) {
  if (keyAscii == vbKeySpace) SetValue(true);
}

// ---------------------------------------------------------------- CheckBox

CheckBox::CheckBox(Form* form, std::string name, int index) : Control(form, std::move(name), index) {}

void CheckBox::SetValue(int v) {
  // Values outside vbUnchecked..vbGrayed throw. An unchanged value raises no Click.
  if (v < vbUnchecked || v > vbGrayed) detail::Fail(kInvalidPropertyValue);
  if (v == value_) return;
  value_ = v;
  Click();
}

// A click on a grayed box makes it unchecked, because grayed is not vbUnchecked.
void CheckBox::UserClick() { SetValue(value_ == vbUnchecked ? vbChecked : vbUnchecked); }

void CheckBox::UserKeyPress(int keyAscii) {
  if (keyAscii == vbKeySpace) UserClick();
}

// ---------------------------------------------------------------- scroll bars

ScrollBar::ScrollBar(Form* form, std::string name, int index) : Control(form, std::move(name), index) {}

void ScrollBar::SetMin(int v) {
  min_ = v;
  Clamp();
}

void ScrollBar::SetMax(int v) {
  max_ = v;
  Clamp();
}

void ScrollBar::Clamp() {
  // Min may be above Max, so the range runs from the smaller to the larger of the two.
  int lo = std::min(min_, max_), hi = std::max(min_, max_);
  // Changing Min or Max pulls the value into the new range and raises Change if it moved.
  int v = std::clamp(value_, lo, hi);
  if (v != value_) {
    value_ = v;
    Change();
  }
}

void ScrollBar::SetValue(int v) {
  // An out-of-range value throws here, whereas Min and Max changes clamp it instead.
  if (v < std::min(min_, max_) || v > std::max(min_, max_)) detail::Fail(kInvalidPropertyValue);
  if (v == value_) return;
  value_ = v;
  Change();
}

void ScrollBar::Step(int delta) {
  int lo = std::min(min_, max_), hi = std::max(min_, max_);
  // When Max < Min the delta is negated, so a positive step still heads toward Max. For example,
  // with Min 100, Max 0 and value 50, Step(10) gives 40.
  int v = std::clamp(value_ + (max_ >= min_ ? delta : -delta), lo, hi);
  if (v == value_) return;
  value_ = v;
  Change();
}

bool ScrollBar::UserKeyDown(int keyCode, int) {
  switch (keyCode) {
    case vbKeyLeft:
    case vbKeyUp: Step(-smallChange_); return true;
    case vbKeyRight:
    case vbKeyDown: Step(smallChange_); return true;
    case vbKeyPageUp: Step(-largeChange_); return true;
    case vbKeyPageDown: Step(largeChange_); return true;
    // Min and Max are always inside the range, so these calls never throw.
    case vbKeyHome: SetValue(min_); return true;
    case vbKeyEnd: SetValue(max_); return true;
    default: return false;
  }
}

bool ScrollBar::UserSetText(std::string_view text) {
  // The text must read as a whole int. Anything else throws kInvalidPropertyValue.
  const auto v = rt::ReadWhole<int>(text);
  if (!v) detail::Fail(kInvalidPropertyValue);
  SetValue(*v);
  return true;
}

HScrollBar::HScrollBar(Form* form, std::string name, int index) : ScrollBar(form, std::move(name), index) {
  SetDesignSize(1800, 255);
}

VScrollBar::VScrollBar(Form* form, std::string name, int index) : ScrollBar(form, std::move(name), index) {
  SetDesignSize(255, 1800);
}

// ---------------------------------------------------------------- RichTextBox

RichTextBox::RichTextBox(Form* form, std::string name, int index) : Control(form, std::move(name), index) {
  SetDesignColours(vbWindowBackground, vbWindowText);
}

void RichTextBox::SetText(std::string v) {
  bool changed = v != edit_.text;
  edit_.text = std::move(v);
  edit_.selStart = 0;
  edit_.selLength = 0;
  if (changed) Change();
}

void RichTextBox::SetSelStart(int v) {
  if (v < 0) detail::Fail(kInvalidPropertyValue);
  edit_.selStart = v;
  edit_.selLength = 0;
  edit_.Clamp();
}

void RichTextBox::SetSelLength(int v) {
  if (v < 0) detail::Fail(kInvalidPropertyValue);
  edit_.selLength = v;
  edit_.Clamp();
}

void RichTextBox::SetSelText(std::string_view v) { Edited(edit_.ReplaceSelection(v)); }

void RichTextBox::Edited(bool changed) {
  if (changed) Change();
}

void RichTextBox::SetFileName(std::string windowsPath) {
  std::string content;
  // The Windows-style path is converted to a native one before it is read.
  const std::filesystem::path file = platform::files::ToNative(windowsPath);
  try {
    content = platform::files::ReadTextFile(file);
  } catch (const platform::files::FileReadError&) {
    // A file that is there but cannot be read is no missing file: its own error.
    std::error_code ec;
    // A file that exists but cannot be read rethrows the original FileReadError. A missing file
    // becomes kFileNotFound naming the Windows path.
    if (std::filesystem::exists(file, ec)) throw;
    detail::Fail(platform::rt::kFileNotFound, "File not found: " + windowsPath);
  }
  // FileName changes only after a successful read.
  fileName_ = std::move(windowsPath);
  // Only content that starts with "{\rtf" is converted. Anything else is used as it is.
  if (content.rfind("{\\rtf", 0) == 0) content = RichTextToPlain(content);
  SetText(std::move(content));
}

bool RichTextBox::UserKeyDown(int keyCode, int shift) {
  if (keyCode == vbKeyDelete) {
    if (!locked_) Edited(edit_.DeleteForward());
    return true;
  }
  // Caret movement is always multi-line here, so Up and Down work.
  return edit_.MoveCaret(keyCode, (shift & vbShiftMask) != 0, true);
}

void RichTextBox::UserKeyPress(int keyAscii) {
  if (locked_) {
    // A maxLength of 0 leaves only TypeInto's typed-text limit.
    if (keyAscii == 1 || keyAscii == 3) TypeInto(edit_, keyAscii, true, 0);
    return;
  }
  Edited(TypeInto(edit_, keyAscii, true, 0));
}

bool RichTextBox::UserSetText(std::string_view text) {
  SetText(std::string(text));
  return true;
}

std::string RichTextToPlain(std::string_view rtf) {
  // The contents of these destinations are dropped along with the rest of their group.
  static const char* const kSkipped[] = {"fonttbl", "colortbl", "stylesheet", "info",     "pict",
                                         "header",  "footer",   "object",     "listtable", "listoverridetable",
                                         "generator", "themedata", "latentstyles", "rsidtbl"};
  std::string out;
  // skipStack saves the skip state at each '{' and restores it at the matching '}', so skipping
  // ends with the group that started it.
  std::vector<bool> skipStack;
  bool skip = false;
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    char c = rtf[i];
    if (c == '{') {
      skipStack.push_back(skip);
      // A group that opens with "{\*" is an ignorable destination and is skipped whole.
      if (i + 2 < rtf.size() && rtf[i + 1] == '\\' && rtf[i + 2] == '*') skip = true;
    } else if (c == '}') {
      // An unmatched '}' is ignored.
      if (!skipStack.empty()) {
        skip = skipStack.back();
        skipStack.pop_back();
      }
    } else if (c == '\\' && i + 1 < rtf.size()) {
      // Control symbols not handled below, such as \~, emit nothing.
      char n = rtf[++i];
      // An escaped backslash or brace is literal text.
      if (n == '\\' || n == '{' || n == '}') {
        if (!skip) out += n;
      } else if (n == '\'' && i + 2 < rtf.size()) {
        int hi = hex(rtf[i + 1]), lo = hex(rtf[i + 2]);
        i += 2;
        // \'hh gives one byte from two hex digits. For example, \'e9 gives 0xE9. Bad digits are
        // still consumed, but no byte is written.
        if (!skip && hi >= 0 && lo >= 0) out += static_cast<char>(hi * 16 + lo);
      } else if (n == '\r' || n == '\n') {
        // A backslash before a line break in the file is a paragraph break.
        if (!skip) out += "\r\n";
      } else if (std::isalpha(static_cast<unsigned char>(n))) {
        std::size_t start = i;
        while (i < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[i]))) ++i;
        std::string_view word = rtf.substr(start, i - start);
        // Consumes an optional numeric parameter, which may be negative, as in \fs24 or \li-360.
        if (i < rtf.size() && (rtf[i] == '-' || std::isdigit(static_cast<unsigned char>(rtf[i])))) {
          ++i;
          while (i < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[i]))) ++i;
        }
        // One space after a control word is its delimiter and is eaten. Any other character is
        // stepped back so that the loop reads it. For example, "\b bold" gives "bold".
        if (i >= rtf.size() || rtf[i] != ' ') --i;  // the delimiter belongs to the text
        // A skipped word keeps skipping until the '}' that closes the current group.
        for (const char* s : kSkipped)
          if (word == s) skip = true;
        if (skip) continue;
        // par and line give CR LF and tab gives a tab. Every other control word emits nothing.
        if (word == "par" || word == "line") out += "\r\n";
        else if (word == "tab") out += '\t';
      }
    } else if (c == '\r' || c == '\n') {
      // Line breaks of the file are not text.
    } else if (!skip) {
      out += c;
    }
  }
  return out;
}

// ---------------------------------------------------------------- ProgressBar

ProgressBar::ProgressBar(Form* form, std::string name, int index) : Control(form, std::move(name), index) {}

void ProgressBar::SetMin(double v) {
  // Min must stay below Max, and the value is raised to at least Min.
  if (v >= max_) detail::Fail(kInvalidPropertyValue);
  min_ = v;
  value_ = std::max(value_, min_);
}

void ProgressBar::SetMax(double v) {
  if (v <= min_) detail::Fail(kInvalidPropertyValue);
  max_ = v;
  value_ = std::min(value_, max_);
}

void ProgressBar::SetValue(double v) {
  // The negated test also rejects NaN.
  if (!(v >= min_ && v <= max_)) detail::Fail(kInvalidPropertyValue);
  value_ = v;
}

std::string ProgressBar::DisplayText() const { return rt::FormatNumber(value_); }

// ---------------------------------------------------------------- decoration, menus

Menu::Menu(Form* form, std::string name, int index) : Control(form, std::move(name), index) { SetTabStop(false); }
// Like Menu, Line and Shape start with TabStop off, so tab-order searches pass over them.
Line::Line(Form* form, std::string name, int index) : Control(form, std::move(name), index) { SetTabStop(false); }
Shape::Shape(Form* form, std::string name, int index) : Control(form, std::move(name), index) { SetTabStop(false); }

}  // namespace platform::ui
