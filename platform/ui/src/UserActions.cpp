#include "platform/ui/UserActions.h"

#include <exception>
#include <vector>

#include "Internal.h"
#include "platform/rt/Text.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Lists.h"

namespace platform::ui {
namespace {

using detail::ControlPath;

// US keyboard: the characters of the punctuation keys, without and with Shift.
struct PunctKey {
  int code;
  char plain;
  char shifted;
};
constexpr PunctKey kPunct[] = {{186, ';', ':'}, {187, '=', '+'}, {188, ',', '<'}, {189, '-', '_'},
                               {190, '.', '>'}, {191, '/', '?'}, {192, '`', '~'}, {219, '[', '{'},
                               {220, '\\', '|'}, {221, ']', '}'}, {222, '\'', '"'}};
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

// The character a key gives (KeyAscii), 0 for none.
int AsciiOf(int keyCode, int shift) {
  bool sh = shift & vbShiftMask, ctrl = shift & vbCtrlMask;
  if (shift & vbAltMask) return 0;
  if (keyCode >= 'A' && keyCode <= 'Z') {
    if (ctrl) return keyCode - 64;
    return sh ? keyCode : keyCode + 32;
  }
  if (ctrl) return 0;
  if (keyCode >= '0' && keyCode <= '9') return sh ? kShiftedDigits[keyCode - '0'] : keyCode;
  if (keyCode >= 96 && keyCode <= 105) return '0' + keyCode - 96;
  switch (keyCode) {
    case vbKeySpace:
    case vbKeyReturn:
    case vbKeyBack:
    case vbKeyEscape: return keyCode;
    default: break;
  }
  for (auto& p : kPunct)
    if (p.code == keyCode) return sh ? p.shifted : p.plain;
  return 0;
}

// The key (and Shift) that gives a character; key code 0 for characters that
// no key gives alone.
void KeyFor(char ch, int& keyCode, int& shift) {
  unsigned char c = static_cast<unsigned char>(ch);
  shift = 0;
  keyCode = 0;
  if (c >= 'a' && c <= 'z') keyCode = c - 32;
  else if (c >= 'A' && c <= 'Z') keyCode = c, shift = vbShiftMask;
  else if (c >= '0' && c <= '9') keyCode = c;
  else if (c == ' ') keyCode = vbKeySpace;
  else if (c == '\n' || c == '\r') keyCode = vbKeyReturn;
  else if (c == '\t') keyCode = vbKeyTab;
  else {
    for (int d = 0; d < 10; ++d)
      if (kShiftedDigits[d] == ch) keyCode = '0' + d, shift = vbShiftMask;
    for (auto& p : kPunct) {
      if (p.plain == ch) keyCode = p.code;
      if (p.shifted == ch) keyCode = p.code, shift = vbShiftMask;
    }
  }
}

std::string WithoutAccelerator(std::string_view caption) {
  std::string s;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] != '&') continue;
    if (caption[i] == '&') ++i;
    s += caption[i];
  }
  return s;
}

CommandButton* FindButton(Form& form, bool wantDefault) {
  for (Control* c : form.Controls())
    if (auto* b = dynamic_cast<CommandButton*>(c))
      if ((wantDefault ? b->Default() : b->Cancel()) && b->IsReachable()) return b;
  return nullptr;
}

// The button a person leaves a form by, with Esc or the close box: the
// cancel button, else a button captioned Cancel or Close, else the form's
// only button when it is captioned OK (a window of messages, as a message
// box's lone OK); only one a person can click that does something, and of a
// form of several pages the one on the page in view (a page put aside lies
// left of or above the form).
CommandButton* LeavingButton(Form& form) {
  auto inView = [](const Control& c) {
    for (const Control* at = &c; at; at = at->Container())
      if (at->LeftTwips() + at->WidthTwips() <= 0 || at->TopTwips() + at->HeightTwips() <= 0) return false;
    return true;
  };
  CommandButton* named = nullptr;
  std::vector<CommandButton*> clickable;
  for (Control* c : form.Controls()) {
    auto* b = dynamic_cast<CommandButton*>(c);
    if (!b || !b->Click || !b->IsReachable() || !inView(*b)) continue;
    if (b->Cancel()) return b;
    clickable.push_back(b);
    const std::string caption = WithoutAccelerator(b->Caption());
    if (!named && (rt::SameText(caption, "Cancel") || rt::SameText(caption, "Close"))) named = b;
  }
  if (named) return named;
  if (clickable.size() == 1 && rt::SameText(WithoutAccelerator(clickable.front()->Caption()), "OK"))
    return clickable.front();
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- focus

struct UserActions::ActionScope {
  ActionScope() noexcept : exceptions(std::uncaught_exceptions()) {}
  // Raises events: it may throw, but only when no error is on its way out.
  ~ActionScope() noexcept(false) {
    if (EventScope::Depth() == 0 && std::uncaught_exceptions() == exceptions) PassOnUnreachableFocus();
  }
  ActionScope(const ActionScope&) = delete;
  ActionScope& operator=(const ActionScope&) = delete;
  int exceptions;
};

void UserActions::PassOnUnreachableFocus() {
  EventScope scope;
  for (Form* form : Forms::Loaded()) {
    Control* from = form->ActiveControl();
    if (!from || from->IsReachable() || !form->IsLoaded() || !form->Visible() || !form->Enabled()) continue;
    Control* next = form->NextTabStop(from);
    from->LostFocus();
    if (!form->IsLoaded() || form->ActiveControl() != from) continue;
    form->activeControl_ = next;
    if (next) next->GotFocus();
  }
}

// ---------------------------------------------------------------- checks

void UserActions::RequireActionable(const Form& form) const {
  if (!form.IsLoaded()) throw UserActionError("the form " + form.Name() + " is not loaded");
  if (!form.Visible()) throw UserActionError("the form " + form.Name() + " is not shown");
  if (!form.Enabled()) throw UserActionError("the form " + form.Name() + " is disabled");
  Form* modal = Forms::TopModal();
  if (modal && modal != &form && form.ZRank() < modal->ZRank())
    throw UserActionError("the form " + form.Name() + " is behind the modal form " + modal->Name());
}

void UserActions::RequireReachable(const Control& control) const {
  RequireActionable(control.Parent());
  if (!control.Visible()) throw UserActionError(ControlPath(control) + " is hidden");
  if (!control.Enabled()) throw UserActionError(ControlPath(control) + " is disabled");
  for (const Control* c = control.Container(); c; c = c->Container()) {
    if (!c->Visible()) throw UserActionError(ControlPath(control) + " is inside the hidden " + c->Name());
    if (!c->Enabled()) throw UserActionError(ControlPath(control) + " is inside the disabled " + c->Name());
  }
  if (auto* m = dynamic_cast<const Menu*>(&control))
    for (const Menu* p = m->ParentMenu(); p; p = p->ParentMenu())
      if (!p->Visible() || !p->Enabled())
        throw UserActionError(ControlPath(control) + " is in the unavailable menu " + p->Name());
}

Menu& UserActions::ChoosePopupItem(Menu& menu, Menu& item) {
  RequireActionable(menu.Parent());
  const Menu* p = item.ParentMenu();
  while (p && p != &menu) {
    if (!p->Visible() || !p->Enabled())
      throw UserActionError(ControlPath(item) + " is in the unavailable menu " + p->Name());
    p = p->ParentMenu();
  }
  if (!p || &item == &menu)
    throw UserActionError("the pop-up menu " + ControlPath(menu) + " has no item " + ControlPath(item));
  if (!item.Visible()) throw UserActionError(ControlPath(item) + " is hidden");
  if (!item.Enabled()) throw UserActionError(ControlPath(item) + " is disabled");
  return item;
}

bool UserActions::MoveFocus(Control& to) { return to.Parent().MoveFocusTo(to); }

// ---------------------------------------------------------------- acting

bool UserActions::Click(Control& control, int button, int shift) {
  ActionScope action;
  RequireReachable(control);
  EventScope scope;
  Form& form = control.Parent();
  if (dynamic_cast<Menu*>(&control)) {
    control.Click();
    return true;
  }
  if (control.CanHaveFocus()) {
    if (!MoveFocus(control)) return false;
    // The click lands after a text field's text: the caret goes there.
    if (form.IsLoaded() && form.ActiveControl() == &control && button == vbLeftButton) control.UserCaret(false);
  } else {
    form.Activate();
  }
  if (!form.IsLoaded()) return true;
  control.MouseDown(button, shift, 0, 0);
  if (!form.IsLoaded()) return true;
  control.MouseUp(button, shift, 0, 0);
  if (!form.IsLoaded()) return true;
  if (button == vbLeftButton) control.UserClick();
  return true;
}

bool UserActions::DoubleClick(Control& control) {
  ActionScope action;
  EventScope scope;
  if (!Click(control)) return false;
  Form& form = control.Parent();
  if (!form.IsLoaded()) return true;
  control.DblClick();
  if (form.IsLoaded()) control.MouseUp(vbLeftButton, 0, 0, 0);
  return true;
}

bool UserActions::Focus(Control& control) {
  ActionScope action;
  RequireReachable(control);
  if (!control.CanHaveFocus()) throw UserActionError(ControlPath(control) + " cannot take the focus");
  EventScope scope;
  return MoveFocus(control);
}

// Tab goes to the next stop in TabIndex order, Shift+Tab to the one before;
// past the last (or the first) it wraps round.
void UserActions::TabFrom(Form& form, Control* from, bool backwards) {
  if (Control* next = form.NextTabStop(from, backwards)) TabInto(*next);
}

bool UserActions::TabInto(Control& to) {
  Form& form = to.Parent();
  if (form.ActiveControl() == &to) return true;
  if (!MoveFocus(to)) return false;
  // The Tab key selects the whole text of the field it comes to.
  if (form.IsLoaded() && form.ActiveControl() == &to) to.UserCaret(true);
  return true;
}

void UserActions::KeyToFocused(Form& form, int keyCode, int shift, int keyAscii) {
  EventScope scope;
  Control* target = form.ActiveControl();
  // Enter clicks the focused button, else the default button (unless the
  // focused control does something of its own with it); Esc the button the
  // form is left by (its cancel button, else Cancel or Close: what the close
  // box does), wherever the focus is.
  if (shift == 0 && (keyCode == vbKeyEscape || (keyCode == vbKeyReturn && !(target && target->TakesEnter())))) {
    CommandButton* button = nullptr;
    if (keyCode == vbKeyReturn) button = dynamic_cast<CommandButton*>(target);
    if (!button) button = keyCode == vbKeyReturn ? FindButton(form, true) : LeavingButton(form);
    if (button) {
      button->Click();
      return;
    }
  }
  if (!target) {
    KeyToForm(form, keyCode, shift, keyAscii);
    return;
  }
  if (keyCode == vbKeyTab && (shift & (vbCtrlMask | vbAltMask)) == 0) {
    TabFrom(form, target, (shift & vbShiftMask) != 0);
    return;
  }
  auto alive = [&] { return form.IsLoaded(); };
  int code = keyCode;
  if (code != 0) {
    if (form.KeyPreview()) form.Form_KeyDown(code, shift);
    if (code != 0 && alive()) target->KeyDown(code, shift);
    if (code != 0 && alive()) target->UserKeyDown(code, shift);
  }
  // The keys that walk a list keep the focus on it: a program that moves
  // the focus on to the next field when an entry is chosen (its Click) does
  // so for a click, but a person walking down with the arrows stays.
  const bool walks = keyCode == vbKeyUp || keyCode == vbKeyDown || keyCode == vbKeyHome || keyCode == vbKeyEnd ||
                     keyCode == vbKeyPageUp || keyCode == vbKeyPageDown;
  if (walks && dynamic_cast<ListControl*>(target) && alive() && form.ActiveControl() != target &&
      target->IsReachable() && !MoveFocus(*target))
    return;
  if (keyAscii != 0 && alive()) {
    int ascii = keyAscii;
    if (form.KeyPreview()) form.Form_KeyPress(ascii);
    if (ascii != 0 && alive()) target->KeyPress(ascii);
    if (ascii != 0 && alive()) target->UserKeyPress(ascii);
  }
  if (keyCode != 0 && alive()) {
    int up = keyCode;
    if (form.KeyPreview()) form.Form_KeyUp(up, shift);
    if (up != 0 && alive()) target->KeyUp(up, shift);
  }
}

// With no control to take it, the key raises the form's own events.
void UserActions::KeyToForm(Form& form, int keyCode, int shift, int keyAscii) {
  auto alive = [&] { return form.IsLoaded(); };
  int code = keyCode;
  if (code != 0) form.Form_KeyDown(code, shift);
  int ascii = keyAscii;
  if (ascii != 0 && alive()) form.Form_KeyPress(ascii);
  int up = keyCode;
  if (up != 0 && alive()) form.Form_KeyUp(up, shift);
}

void UserActions::Press(Form& form, int keyCode, int shift) {
  ActionScope action;
  RequireActionable(form);
  EventScope scope;
  KeyToFocused(form, keyCode, shift, AsciiOf(keyCode, shift));
}

void UserActions::Press(Control& control, int keyCode, int shift) {
  ActionScope action;
  RequireReachable(control);
  if (!control.CanHaveFocus()) throw UserActionError(ControlPath(control) + " cannot take keys");
  EventScope scope;
  if (!MoveFocus(control)) return;
  KeyToFocused(control.Parent(), keyCode, shift, AsciiOf(keyCode, shift));
}

void UserActions::Type(Control& control, std::string_view text) { TypeKeys(control, text, false); }

void UserActions::TypeOver(Control& control, std::string_view text) { TypeKeys(control, text, true); }

void UserActions::TypeKeys(Control& control, std::string_view text, bool over) {
  ActionScope action;
  RequireReachable(control);
  if (!control.CanHaveFocus()) throw UserActionError(ControlPath(control) + " cannot take keys");
  EventScope scope;
  // A person tabs to a field before typing: the whole text is selected and
  // the typed text replaces it. In the field that has the focus already,
  // typing goes on at the caret, unless the text is to be typed over.
  if (!TabInto(control)) return;
  Form& form = control.Parent();
  if (over && form.IsLoaded() && form.ActiveControl() == &control) control.UserCaret(true);
  for (char ch : text) {
    if (!form.IsLoaded()) return;
    int keyCode = 0, shift = 0;
    KeyFor(ch, keyCode, shift);
    int ascii = (ch == '\n' || ch == '\r') ? vbKeyReturn : ch == '\t' ? 0 : static_cast<unsigned char>(ch);
    KeyToFocused(form, keyCode, shift, ascii);
  }
}

void UserActions::Choose(Control& control, std::string_view entry) {
  ActionScope action;
  RequireReachable(control);
  EventScope scope;
  if (auto* option = dynamic_cast<OptionButton*>(&control)) {
    if (entry.empty()) {
      Click(*option);
      return;
    }
    OptionButton* match = nullptr;
    for (int pass = 0; pass < 2 && !match; ++pass)
      for (Control* c : control.Parent().Controls()) {
        auto* o = dynamic_cast<OptionButton*>(c);
        if (!o) continue;
        bool sameGroup = option->Index() >= 0 ? rt::SameText(o->Name(), option->Name())
                                              : o->Container() == option->Container();
        std::string caption = WithoutAccelerator(o->Caption());
        if (sameGroup && (pass == 0 ? caption == entry : rt::SameText(caption, entry))) {
          match = o;
          break;
        }
      }
    if (!match) throw UserActionError(ControlPath(control) + " has no option \"" + std::string(entry) + "\"");
    Click(*match);
    return;
  }
  Form& form = control.Parent();
  if (control.CanHaveFocus() && !MoveFocus(control)) return;
  if (!form.IsLoaded()) return;
  control.MouseDown(vbLeftButton, 0, 0, 0);
  if (!form.IsLoaded()) return;
  if (!control.UserChoose(entry)) throw UserActionError(ControlPath(control) + " has no entries to choose from");
  if (form.IsLoaded()) control.MouseUp(vbLeftButton, 0, 0, 0);
}

void UserActions::ClickEntry(Control& control, int index, int shift) {
  ActionScope action;
  RequireReachable(control);
  auto* list = dynamic_cast<ListControl*>(&control);
  auto* folders = dynamic_cast<DirListBox*>(&control);
  if (!list && !folders) throw UserActionError(ControlPath(control) + " has no entries to click");
  const int first = folders ? -folders->AncestorCount() : 0;
  const int count = folders ? folders->ListCount() : list->ListCount();
  if (index < first || index >= count)
    throw UserActionError(ControlPath(control) + " shows no entry " + std::to_string(index));
  EventScope scope;
  Form& form = control.Parent();
  if (!MoveFocus(control)) return;
  if (!form.IsLoaded()) return;
  control.MouseDown(vbLeftButton, shift, 0, 0);
  if (!form.IsLoaded()) return;
  if (folders) folders->SetListIndex(index);
  else list->UserClickEntry(index, shift);
  if (form.IsLoaded()) control.MouseUp(vbLeftButton, shift, 0, 0);
}

void UserActions::Check(Control& control, int value) {
  ActionScope action;
  auto* box = dynamic_cast<CheckBox*>(&control);
  if (!box) throw UserActionError(ControlPath(control) + " is not a check box");
  if (value < vbUnchecked || value > vbGrayed) throw UserActionError("a check box value is 0, 1 or 2");
  RequireReachable(control);
  EventScope scope;
  if (value == vbGrayed) {
    if (!MoveFocus(*box)) return;
    box->SetValue(vbGrayed);
    return;
  }
  for (int i = 0; i < 2 && box->Value() != value && box->Parent().IsLoaded(); ++i)
    if (!Click(*box)) return;
}

void UserActions::SetText(Control& control, std::string_view text) {
  ActionScope action;
  RequireReachable(control);
  EventScope scope;
  if (!control.UserSetText(text)) throw UserActionError(ControlPath(control) + " has no text to set");
}

void UserActions::ClickCell(MSFlexGrid& grid, int row, int col) {
  ActionScope action;
  RequireReachable(grid);
  if (row < 0 || row >= grid.Rows() || col < 0 || col >= grid.Cols())
    throw UserActionError(ControlPath(grid) + " has no cell (" + std::to_string(row) + ", " + std::to_string(col) +
                          ")");
  EventScope scope;
  Form& form = grid.Parent();
  if (!MoveFocus(grid)) return;
  if (!form.IsLoaded()) return;
  if (row >= grid.FixedRows() && col >= grid.FixedCols()) grid.MoveTo(row, col);
  if (!form.IsLoaded()) return;
  grid.MouseDown(vbLeftButton, 0, 0, 0);
  if (!form.IsLoaded()) return;
  grid.MouseUp(vbLeftButton, 0, 0, 0);
  if (!form.IsLoaded()) return;
  grid.UserClick();
}

void UserActions::TypeIntoCell(MSFlexGrid& grid, int row, int col, std::string_view text) {
  ActionScope action;
  EventScope scope;
  ClickCell(grid, row, col);
  Form& form = grid.Parent();
  if (!form.IsLoaded()) return;
  Control* focused = form.ActiveControl();
  if (!focused) throw UserActionError("no control of " + form.Name() + " has the focus to type into");
  Type(*focused, text);
}

void UserActions::Close(Form& form) {
  ActionScope action;
  RequireActionable(form);
  // The close box does what the form's Cancel (or Close) button does, so
  // that what that button puts right (a caller's form enabled again, a
  // clean-up) is done however the person leaves; a form without one is
  // unloaded.
  EventScope scope;
  if (CommandButton* leave = LeavingButton(form)) {
    leave->Click();  // as Esc clicks the cancel button: no focus moves
    return;
  }
  Unload(form, vbFormControlMenu);
}

int UserActions::Drop(Control& control, DataObject& data, int button, int shift) {
  ActionScope action;
  RequireReachable(control);
  if (control.OLEDropMode() != vbOLEDropManual) return vbDropEffectNone;
  EventScope scope;
  Form& form = control.Parent();
  int effect = data.AllowedEffects;
  control.OLEDragOver(data, effect, button, shift, 0, 0, vbEnter);
  if (effect == vbDropEffectNone || !form.IsLoaded()) return vbDropEffectNone;
  control.OLEDragDrop(data, effect, button, shift, 0, 0);
  return effect;
}

std::string UserActions::ReadText(const Control& control) { return control.DisplayText(); }

int UserActions::AsciiOfKey(int keyCode, int shift) { return AsciiOf(keyCode, shift); }

}  // namespace platform::ui
