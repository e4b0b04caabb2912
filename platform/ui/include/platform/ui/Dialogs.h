#pragma once
// Message boxes and the common file dialog. Both go to the backend: headless,
// the scripted user answers them.

#include <string>
#include <string_view>

#include "platform/ui/Control.h"

namespace platform::ui {

// Shows a message box and returns the button chosen (vbOK ... vbNo).
// buttons is the sum of a button set, an icon and flags (vbYesNo +
// vbQuestion + vbMsgBoxSetForeground). Without a title the box carries the
// program's title (App().Title). RuntimeError 5 for an unknown button set.
int MsgBox(std::string_view prompt, int buttons = vbOKOnly, std::string_view title = {},
           std::string_view helpFile = {}, int context = 0);

// The common open and save dialog.
class CommonDialog : public Control {
 public:
  CommonDialog(Form* form, std::string name, int index = -1);
  const char* TypeName() const override { return "CommonDialog"; }

  // "Text files (*.txt)|*.txt|All files (*.*)|*.*"
  std::string Filter;
  int FilterIndex = 0;
  std::string DefaultExt;
  std::string InitDir;
  std::string DialogTitle;
  int Flags = 0;
  // With CancelError on, cancelling raises RuntimeError 32755.
  bool CancelError = false;

  // The chosen file's full path, and its name alone.
  const std::string& FileName() const noexcept { return fileName_; }
  void SetFileName(std::string v);
  const std::string& FileTitle() const noexcept { return fileTitle_; }

  // Run the dialog. A cancelled dialog leaves FileName as it was. Saving a
  // name without an extension adds DefaultExt. With cdlOFNFileMustExist an
  // open dialog accepts only an existing file, with cdlOFNPathMustExist
  // only a path in an existing folder (UserActionError otherwise, since a
  // person could not choose it).
  void ShowOpen();
  void ShowSave();

 private:
  void Run(bool save);
  std::string fileName_;
  std::string fileTitle_;
};

}  // namespace platform::ui
