#pragma once
// The open and save dialog a person sees on the screen: a form of the model
// (drives, folders, files of the chosen type, a name), so that it shows the
// drive paths the program works with, never the machine's own, and lists
// each file type by its description as the program gives it.

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Backend.h"
#include "platform/ui/Ui.h"

namespace platform::ui::qt {

class frmFileDialog : public Form {
 public:
  frmFileDialog();

  // Fills the dialog for the request: its title, file types, folder and name.
  void Prepare(const FileDialogRequest& request);
  // What OK gave (a path in Windows form); none after Cancel.
  const std::optional<std::string>& Result() const noexcept { return result_; }

  Label lblLookIn{this, "lblLookIn"};
  DriveListBox drvDrive{this, "drvDrive"};
  DirListBox dirFolder{this, "dirFolder"};
  FileListBox filFiles{this, "filFiles"};
  Label lblName{this, "lblName"};
  TextBox txtName{this, "txtName"};
  Label lblTypes{this, "lblTypes"};
  ComboBox cboTypes{this, "cboTypes"};
  CommandButton cmdOK{this, "cmdOK"};
  CommandButton cmdCancel{this, "cmdCancel"};

 private:
  void DriveChanged();
  void FolderChanged();
  void TypeChosen();
  void Accept();
  void Cancel();

  FileDialogRequest request_;
  std::vector<std::string> patterns_;  // of each file type, as cboTypes lists them
  std::optional<std::string> result_;
};

// Runs the dialog modally on the backend in use: the chosen path, or none.
std::optional<std::string> RunFileDialogForm(const FileDialogRequest& request);

}  // namespace platform::ui::qt
