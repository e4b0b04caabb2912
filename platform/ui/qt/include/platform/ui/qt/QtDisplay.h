#pragma once
// The display backend: shows every loaded form and its controls as Qt
// widgets, and turns a person's clicks and keys on them into the same user
// actions the scripted user performs (UserActions), so that the events come
// in the same order. Positions and sizes come from the model's twips, at the
// screen's twips per pixel (15 at 96 dpi).
//
//   QApplication app(argc, argv);
//   platform::ui::qt::QtDisplay display;     // the backend and the display while it lives
//   Forms::Get<frmSplash>().Show();
//   display.Run();                           // until the last form is gone or End
//
// The model has no change notifications: Refresh brings the widgets up to
// date after every action, and a timer does so while the event loop runs.

#include <memory>
#include <string>

#include "platform/ui/Backend.h"
#include "platform/ui/UserActions.h"

class QWidget;

namespace platform::ui::qt {

class QtDisplay : public Backend, public Display {
 public:
  enum class Role {
    Backend,      // message boxes, modal forms and file dialogs go to the screen
    DisplayOnly,  // only shows the forms (a scripted user stays the backend)
  };
  // Needs a QApplication. twipsPerPixel 0 takes it from the screen's dpi.
  explicit QtDisplay(Role role = Role::Backend, double twipsPerPixel = 0);
  ~QtDisplay() override;
  QtDisplay(const QtDisplay&) = delete;
  QtDisplay& operator=(const QtDisplay&) = delete;

  double TwipsPerPixel() const noexcept;
  int ToPixels(double twips) const noexcept;

  // The window of a loaded form and the widget of a control (null when it
  // has none: menus, common dialogs, controls of a form not loaded).
  QWidget* WindowOf(const Form& form) const;
  QWidget* WidgetOf(const Control& control) const;

  // Milliseconds to wait after each session line, so that a person can
  // follow a session played on the screen (0: no wait).
  void SetPace(int milliseconds) noexcept;

  // Runs the event loop until no form is shown or the program ends; the
  // exit status.
  int Run();

  // --- Display
  void Refresh() override;
  void LinePlayed() override;
  // Refresh, then lets Qt map and draw the windows (waiting a little for a
  // window just shown to be exposed), taking no mouse or key input.
  void Paint() override;
  // True while Paint lets Qt draw from inside the program's own work (a
  // command running, a form being shown): the program is busy then, and
  // timers that fire are not a person's turn to act.
  bool Drawing() const noexcept;
  std::string Snapshot(Form& form) override;

  // --- Backend
  int MessageBox(const MessageBoxRequest& request) override;
  void RunModal(Form& form) override;
  std::optional<std::string> FileDialog(const FileDialogRequest& request) override;
  Menu* PopupMenu(Form& form, Menu& menu) override;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::ui::qt
