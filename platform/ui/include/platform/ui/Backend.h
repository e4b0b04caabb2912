#pragma once
// The backend: what a modal form, a message box, a common dialog or a pop-up
// menu is handed to. The headless backend is the default: without a
// scripted user every such dialog fails with UnexpectedDialog. A display
// backend can be put in its place later through SetBackend.

#include <functional>
#include <optional>
#include <string>

namespace platform::ui {

class Form;
class Menu;

struct MessageBoxRequest {
  std::string Prompt;
  std::string Title;
  int Buttons = 0;  // buttons + icon + flags
  std::string HelpFile;
  int Context = 0;

  int ButtonSet() const noexcept { return Buttons & 7; }
  int Icon() const noexcept { return Buttons & 0x70; }
  int DefaultButton() const noexcept { return Buttons & 0x300; }
};

struct FileDialogRequest {
  bool Save = false;
  std::string DialogTitle;
  std::string Filter;
  int FilterIndex = 0;
  std::string InitDir;
  std::string FileName;
  std::string DefaultExt;
  int Flags = 0;
  // A dialog of its own for a person at the screen (the host's dataset
  // browser): a display runs it in place of the common dialog and returns
  // what it gives; a scripted user answers the request as any file dialog.
  std::function<std::optional<std::string>()> OnScreen;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Shows a message box and returns the button chosen (vbOK ...).
  virtual int MessageBox(const MessageBoxRequest& request) = 0;
  // Runs a form shown modally; returns when it is hidden or unloaded.
  virtual void RunModal(Form& form) = 0;
  // Runs an open or save dialog: the chosen path, or nullopt when cancelled.
  virtual std::optional<std::string> FileDialog(const FileDialogRequest& request) = 0;
  // Shows a pop-up menu: the item chosen, or null.
  virtual Menu* PopupMenu(Form& form, Menu& menu) = 0;
};

// The backend in use; SetBackend(nullptr) restores the default headless one.
// Returns the backend that was in use before.
Backend& CurrentBackend();
Backend* SetBackend(Backend* backend);
// Whether a backend was set (a scripted user, a display): without one (a
// console host) no dialog can be shown, and every one fails.
bool HasBackend();

// A screen that shows the forms (a display backend); none when headless.
class Display {
 public:
  virtual ~Display() = default;
  // Brings what the screen shows up to date with the forms.
  virtual void Refresh() = 0;
  // A session line has been played: bring the screen up to date (and let a
  // person watching follow).
  virtual void LinePlayed() { Refresh(); }
  // The program lets the screen catch up while its own code runs (DoEvents,
  // a form's Refresh, a form shown): bring the screen up to date and draw
  // it, taking no input from the person.
  virtual void Paint() { Refresh(); }
  // A picture of a shown form, as the bytes of a PNG file; empty when it
  // has none. Writing it is the caller's (a session's snapshot writes it
  // through the program's picture writer, SessionPlayer::SetPictureWriter).
  virtual std::string Snapshot(Form& form) = 0;
};

// The display in use (null when headless); SetDisplay returns the one before.
Display* CurrentDisplay();
Display* SetDisplay(Display* display);

// What the scripted user raises when a test (or session) goes other than it
// was written: it is no error of the program, so it derives from no standard
// exception and stays outside platform::rt::Error. A handler of form code
// (of the error base, or even of std::exception) never takes it; it unwinds
// to the test or to the session player, which report what().
class ScriptedUserSignal {
 public:
  explicit ScriptedUserSignal(std::string what);
  virtual ~ScriptedUserSignal();
  // The text of the last one raised on this thread: a test framework reports
  // an exception of no standard class without its text, so the scripted user
  // prints this when it is left by one (ScriptedUser's destructor).
  static const std::string& Last();
  // How many were raised on this thread so far.
  static unsigned long Raised();
  const char* what() const noexcept { return what_.c_str(); }

 private:
  std::string what_;
};

// A dialog came that the test (or session) had not announced: a message box,
// a modal form, a file dialog or a pop-up menu.
class UnexpectedDialog : public ScriptedUserSignal {
 public:
  using ScriptedUserSignal::ScriptedUserSignal;
};

// The scripted user was asked to do something a person could not do: act on
// a hidden or disabled control, a form behind a modal one, choose an entry
// that a list does not have.
class UserActionError : public ScriptedUserSignal {
 public:
  using ScriptedUserSignal::ScriptedUserSignal;
};

}  // namespace platform::ui
