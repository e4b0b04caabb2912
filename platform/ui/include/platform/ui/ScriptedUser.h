#pragma once
// The scripted user: the headless backend in which a test plays the person.
// It acts on forms as a person would (typing goes through the key events,
// clicking through the focus and mouse events) and answers dialogs as the
// test told it beforehand. A dialog it was not told about fails with
// UnexpectedDialog, naming its title and text; nothing ever waits.
//
//   ScriptedUser user;                       // installed until it goes out of scope
//   user.AnswerNextBox(vbYes, "overwrite");  // the next box must mention "overwrite"
//   user.OnModal("Enter_SP_frm", [&](Form& f) {
//     user.ClickCell(grid, 1, 1);
//     user.Type(*f.FindControl("In_TextBox"), "2.5");
//     user.Click(*f.FindControl("OK_Cmd"));
//   });
//   user.Click(form.Calc_Cmd);
//   EXPECT_EQ(user.Boxes().size(), 1u);

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Backend.h"
#include "platform/ui/Constants.h"

namespace platform::ui {

class Control;
class Form;
class Menu;
class MSFlexGrid;
class DataObject;

// One message box as it was shown, and what it was answered.
struct BoxRecord {
  std::string Title;
  std::string Prompt;
  int Buttons = 0;  // the button set (vbOKOnly ... vbRetryCancel)
  int Icon = 0;     // vbCritical, vbQuestion, vbExclamation, vbInformation or 0
  int Flags = 0;    // the whole buttons argument
  int Result = 0;
};

class ScriptedUser : public Backend {
 public:
  // Installs itself as the backend; the destructor puts back the one before.
  ScriptedUser();
  ~ScriptedUser() override;
  ScriptedUser(const ScriptedUser&) = delete;
  ScriptedUser& operator=(const ScriptedUser&) = delete;

  // --- What to do with dialogs that will come, in the order they come.
  // The next message box: answer it with result (a button it has); when
  // expectedText is given, the box's text must contain it.
  ScriptedUser& AnswerNextBox(int result = vbOK, std::string expectedText = {});
  // The next common dialog: choose this path, or cancel.
  ScriptedUser& ChooseNextFile(std::string windowsPath);
  ScriptedUser& CancelNextFile();
  // The next modal form, which must be the form of that name: act on it.
  // The form must be hidden or unloaded when act returns.
  ScriptedUser& OnModal(std::string formName, std::function<void(Form&)> act);
  // The next pop-up menu: choose the item of that name ("" chooses none).
  ScriptedUser& ChooseNextPopupItem(std::string menuName);
  // Called for a modal form that no OnModal announced (the session player
  // plays its lines here). Without it such a form is unexpected.
  void SetModalFallback(std::function<void(Form&)> fallback);
  // Called after each message box with its record (the player prints it).
  void SetBoxObserver(std::function<void(const BoxRecord&)> observer);
  // Announced dialogs that have not come yet, described.
  std::vector<std::string> Pending() const;

  // The message boxes shown so far.
  const std::vector<BoxRecord>& Boxes() const noexcept { return boxes_; }
  const BoxRecord* LastBox() const noexcept { return boxes_.empty() ? nullptr : &boxes_.back(); }
  void ClearBoxes() noexcept { boxes_.clear(); }

  // --- Acting now. Each throws UserActionError when a person could not do
  // it: the control (or a frame around it, or its form) is hidden or
  // disabled, its form is not shown, or another form is modal.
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
  // Types text: each character a key press (Press).
  void Type(Control& control, std::string_view text);
  // Chooses the entry of a list, combo box, drive or folder list or list view
  // whose text is entry (exact, else without regard to case); on an option
  // button: that option, or with a text the option of its group whose
  // caption is the text. UserActionError when there is no such entry.
  void Choose(Control& control, std::string_view entry);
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
  // Drags data over a control and drops it: OLEDragOver (State vbEnter),
  // then, unless the effect became vbDropEffectNone, OLEDragDrop. A control
  // whose OLEDropMode is not manual takes no drop. Returns the final effect.
  int Drop(Control& control, DataObject& data, int button = vbLeftButton, int shift = 0);

  // The text a person reads on a control (a text box's text, a label's
  // caption, a list's current entry ...).
  static std::string ReadText(const Control& control);

  // --- Backend
  int MessageBox(const MessageBoxRequest& request) override;
  void RunModal(Form& form) override;
  std::optional<std::string> FileDialog(const FileDialogRequest& request) override;
  Menu* PopupMenu(Form& form, Menu& menu) override;

 private:
  struct BoxAnswer {
    int result;
    std::string expectedText;
  };
  struct ModalAct {
    std::string formName;
    std::function<void(Form&)> act;
  };
  void RequireReachable(const Control& control) const;
  void RequireActionable(const Form& form) const;
  bool MoveFocus(Control& to);
  void KeyToFocused(Form& form, int keyCode, int shift, int keyAscii);
  void KeyToForm(Form& form, int keyCode, int shift, int keyAscii);
  void TabFrom(Form& form, Control* from);

  Backend* previous_;
  std::deque<BoxAnswer> answers_;
  std::deque<std::optional<std::string>> files_;
  std::deque<ModalAct> modals_;
  std::deque<std::string> popups_;
  std::function<void(Form&)> modalFallback_;
  std::function<void(const BoxRecord&)> boxObserver_;
  std::vector<BoxRecord> boxes_;
};

// The name of a message box answer ("OK", "Cancel", "Abort", "Retry",
// "Ignore", "Yes", "No"), and back (without regard to case; 0 when unknown).
std::string AnswerName(int result);
int AnswerFromName(std::string_view name);

}  // namespace platform::ui
