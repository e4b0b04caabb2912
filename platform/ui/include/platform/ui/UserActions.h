#pragma once
// What a person does to forms: clicks, keys, typing, choosing. Each action
// raises the events a person's action raises, in the same order (focus with
// Validate, LostFocus and GotFocus, then keys or mouse, then Click ...). The
// scripted user acts through it, and so does a display backend for a person
// at the screen, so that both raise the same events.

#include <string>
#include <string_view>

#include "platform/ui/Constants.h"

namespace platform::ui {

class Control;
class Form;
class MSFlexGrid;
class DataObject;
class Menu;

class UserActions {
 public:
  // Each throws UserActionError when a person could not do it: the control
  // (or a frame around it, or its form) is hidden or disabled, its form is
  // not shown, or another form is modal.
  // Click: the focus comes to the control (when it can take it) with its
  // Validate, LostFocus and GotFocus; then MouseDown, MouseUp and Click (a
  // check box toggles, an option is chosen). Returns false when Validate
  // kept the focus away, so that nothing was clicked.
  bool Click(Control& control, int button = vbLeftButton, int shift = 0);
  bool DoubleClick(Control& control);
  // Focus as by the Tab key (Validate, LostFocus, GotFocus); false when
  // Validate kept the focus away.
  bool Focus(Control& control);
  // Keys go to the control after the focus comes to it: KeyDown, KeyPress
  // (for keys that give a character), KeyUp, through the form first when it
  // has KeyPreview. Enter clicks the default button and Esc the cancel
  // button, as on the platform. Tab moves the focus to the next control.
  void Press(Control& control, int keyCode, int shift = 0);
  // A key pressed on a form: it goes to the focused control, or to the form's
  // own key events when nothing on the form has the focus (a splash screen).
  void Press(Form& form, int keyCode, int shift = 0);
  // Types text: each character a key press (Press). The focus comes to the
  // control first as by the Tab key, which selects a text field's whole
  // text, so that the typed text replaces it; a control that has the focus
  // already keeps its caret, and the text goes in there. Click, by
  // contrast, puts the caret after the text, so click then type appends.
  void Type(Control& control, std::string_view text);
  // Types text over the whole text of the field, also when it has the focus
  // already (as a person who selects it first).
  void TypeOver(Control& control, std::string_view text);
  // Chooses the entry of a list, combo box, drive or folder list or list view
  // whose text is entry (exact, else without regard to case); on an option
  // button: that option, or with a text the option of its group whose
  // caption is the text. UserActionError when there is no such entry.
  void Choose(Control& control, std::string_view entry);
  // A click on the entry at index of a list, combo, drive, file or folder
  // list: the focus comes to it, MouseDown, the entry is highlighted (its
  // ListIndex; a folder list's open folder is -1, the folders that hold it
  // -2, -3 ...), with Click when that changes, then MouseUp. On a folder
  // list a click only highlights; Choose (a double-click) opens the folder.
  // UserActionError for an index the list does not show. shift holds the
  // keys held (vbShiftMask, vbCtrlMask): in a list where several entries may
  // be selected, a click without them selects the entry alone, Ctrl adds or
  // removes it, Shift selects the entries from the last click to it.
  void ClickEntry(Control& control, int index, int shift = 0);
  // Clicks a check box until its Value is value; vbGrayed, which a click
  // cannot give, is set directly.
  void Check(Control& control, int value);
  // Sets the Text of a text box, combo box or rich-text box (or the value of
  // a scroll bar) without keystrokes; Change follows as from code.
  void SetText(Control& control, std::string_view text);
  // Clicks a grid cell: the focus comes to the grid, the cell becomes current
  // (LeaveCell, EnterCell), then MouseDown, MouseUp, Click.
  void ClickCell(MSFlexGrid& grid, int row, int col);
  // Clicks a cell, then types text to whatever control has the focus then
  // (the grid itself, or an editor the form placed over the cell).
  void TypeIntoCell(MSFlexGrid& grid, int row, int col, std::string_view text);
  // The close box of a form: its unload path with vbFormControlMenu.
  void Close(Form& form);
  // The item chosen on a pop-up menu: it must be in the menu (an item of it
  // or of one of its submenus), visible and enabled, as must the submenus in
  // between; the menu itself may be hidden (a hidden menu is what a pop-up
  // shows). Returns the item, which the pop-up's caller then clicks.
  Menu& ChoosePopupItem(Menu& menu, Menu& item);
  // Drags data over a control and drops it: OLEDragOver (State vbEnter),
  // then, unless the effect became vbDropEffectNone, OLEDragDrop. A control
  // whose OLEDropMode is not manual takes no drop. Returns the final effect.
  int Drop(Control& control, DataObject& data, int button = vbLeftButton, int shift = 0);

  // The text a person reads on a control (a text box's text, a label's
  // caption, a list's current entry ...).
  static std::string ReadText(const Control& control);
  // The character a key gives (KeyAscii) on a US keyboard, 0 for none.
  static int AsciiOfKey(int keyCode, int shift);

  // UserActionError unless a person can act on the control (or the form).
  void RequireReachable(const Control& control) const;
  void RequireActionable(const Form& form) const;

 private:
  // Held through a person's action: when the outermost ends, a focused
  // control that the action disabled or hid (or its frame) passes the focus
  // on (PassOnUnreachableFocus).
  struct ActionScope;
  // On every shown form, a focused control a person cannot reach gives the
  // focus to the next tab stop (LostFocus there, GotFocus here), so that the
  // keys do not go to a control that takes none and the focus stays in view.
  static void PassOnUnreachableFocus();
  bool MoveFocus(Control& to);
  void KeyToFocused(Form& form, int keyCode, int shift, int keyAscii);
  void KeyToForm(Form& form, int keyCode, int shift, int keyAscii);
  void TabFrom(Form& form, Control* from, bool backwards = false);
  // The focus comes to the control as by the Tab key (a text field's whole
  // text selected); nothing changes when it has the focus already.
  bool TabInto(Control& to);
  void TypeKeys(Control& control, std::string_view text, bool over);
};

}  // namespace platform::ui
