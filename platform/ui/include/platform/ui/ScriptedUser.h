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
#include "platform/ui/UserActions.h"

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

// The acting (Click, Type, Choose ...) is UserActions', shared with a
// display backend, so that a person's actions on the screen raise the same
// events in the same order.
class ScriptedUser : public Backend, public UserActions {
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
  Backend* previous_;
  int unwinding_;              // exceptions in flight when it was made
  unsigned long lastSignal_;   // signals raised on this thread before it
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
