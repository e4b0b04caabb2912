/*
 * MsgBox and CommonDialog fill request structures and hand them to the current backend. The
 * backend supplies the answer: a button value, or an optional chosen path. Run appends DefaultExt
 * to a save path without an extension, then applies the must-exist flags before storing the path
 * as FileName and FileTitle.
 */
#include "platform/ui/Dialogs.h"

#include <filesystem>
#include <system_error>

#include "Internal.h"
#include "platform/files/Paths.h"
#include "platform/rt/Error.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Form.h"

namespace platform::ui {

int MsgBox(std::string_view prompt, int buttons, std::string_view title, std::string_view helpFile, int context) {
  // The low three bits pick the button set. Values above vbRetryCancel fail as an invalid call.
  if ((buttons & 7) > vbRetryCancel) detail::Fail(platform::rt::kInvalidCall);
  MessageBoxRequest request;
  request.Prompt = std::string(prompt);
  // An empty title falls back to the application title.
  request.Title = title.empty() ? App().Title : std::string(title);
  request.Buttons = buttons;
  request.HelpFile = std::string(helpFile);
  request.Context = context;
  return CurrentBackend().MessageBox(request);
}

CommonDialog::CommonDialog(Form* form, std::string name, int index) : Control(form, std::move(name), index) {
  SetTabStop(false);
  // The dialog is never shown as a control and never takes a tab stop.
  SetVisible(false);
}

void CommonDialog::SetFileName(std::string v) {
  fileName_ = std::move(v);
  // FileTitle is taken from the new FileName each time it is set.
  fileTitle_ = platform::files::GetFileName(fileName_);
}

void CommonDialog::ShowOpen() { Run(false); }
void CommonDialog::ShowSave() { Run(true); }

void CommonDialog::Run(bool save) {
  FileDialogRequest request;
  request.Save = save;
  request.DialogTitle = DialogTitle;
  request.Filter = Filter;
  request.FilterIndex = FilterIndex;
  request.InitDir = InitDir;
  request.FileName = fileName_;
  request.DefaultExt = DefaultExt;
  request.Flags = Flags;
  auto chosen = CurrentBackend().FileDialog(request);
  if (!chosen) {
    // A cancel throws only when CancelError is set. Otherwise FileName stays as it was.
    if (CancelError) detail::Fail(kCancelSelected);
    return;
  }
  std::string path = *chosen;
  // For example, with DefaultExt "txt", "report" becomes "report.txt", while "report.csv" is kept
  // as is.
  if (save && !DefaultExt.empty() && platform::files::GetExtensionName(path).empty()) path += "." + DefaultExt;
  std::error_code ec;
  // An error from the check counts as "not a file". This failure is a UserActionError, not a
  // runtime error number.
  if (!save && (Flags & cdlOFNFileMustExist) &&
      !std::filesystem::is_regular_file(platform::files::ToNative(path), ec))
    throw UserActionError("the file " + path + " does not exist, so it cannot be opened");
  if ((Flags & (cdlOFNPathMustExist | cdlOFNFileMustExist))) {
    std::string folder = platform::files::GetParentFolderName(path);
    // The folder is checked only when the path has a parent part.
    if (!folder.empty() && !std::filesystem::is_directory(platform::files::ToNative(folder), ec))
      throw UserActionError("the folder " + folder + " does not exist");
  }
  SetFileName(std::move(path));
}

}  // namespace platform::ui
