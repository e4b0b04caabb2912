/*
 * Runs the model's open and save dialog as a form. The constructor lays out the controls in twips,
 * sets the tab order and routes each control's events to a handler. Prepare must run before the
 * form is shown: it stores the request, splits the filter into the descriptions cboTypes lists and
 * the patterns kept in patterns_, and picks the starting folder and name. Accept resolves the
 * typed name against the open folder, checks it against the request's flags, then sets result_ and
 * hides the form; Cancel clears result_. RunFileDialogForm ties these steps together modally.
 */
#include "FileDialogForm.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/files/Paths.h"
#include "platform/rt/Error.h"
#include "platform/rt/TextScan.h"

namespace platform::ui::qt {
namespace {

namespace fs = std::filesystem;

// The error_code overload reports a missing or unreadable path as false instead of throwing.
bool IsFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(platform::files::ToNative(path), ec);
}

bool IsFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(platform::files::ToNative(path), ec);
}

// A path as typed: a drive path or one from the root stands for itself,
// any other name lies in the open folder.
std::string PathOf(const std::string& typed, const std::string& folder) {
  // The name must not be empty, since front() reads its first character; Accept returns before
  // calling this on an empty name. For example, "C:\a.txt" and "\a.txt" are kept as they are,
  // while "a.txt" in "C:\docs" is joined by BuildPath.
  if (typed.find(':') != std::string::npos || typed.front() == '\\') return typed;
  return platform::files::BuildPath(folder, typed);
}

}  // namespace

frmFileDialog::frmFileDialog() : Form("frmFileDialog") {
  SetWidth(6660);
  SetHeight(5460);
  lblLookIn.Move(120, 165, 900, 255);
  lblLookIn.SetCaption("Look in:");
  drvDrive.Move(1080, 120, 2040, 315);
  dirFolder.Move(120, 540, 3000, 2640);
  filFiles.Move(3240, 540, 3180, 2640);
  lblName.Move(120, 3345, 1200, 255);
  lblName.SetCaption("File &name:");
  txtName.Move(1440, 3300, 4980, 315);
  lblTypes.Move(120, 3765, 1200, 255);
  lblTypes.SetCaption("Files of &type:");
  cboTypes.Move(1440, 3720, 4980, 315);
  cboTypes.SetStyle(vbComboDropdownList);
  cmdOK.Move(3960, 4500, 1215, 375);
  cmdOK.SetCaption("OK");
  cmdOK.SetDefault(true);
  cmdCancel.Move(5205, 4500, 1215, 375);
  cmdCancel.SetCaption("Cancel");
  cmdCancel.SetCancel(true);
  int tab = 0;
  // Tab indexes follow this list, so txtName gets 0 and cmdCancel gets 6.
  for (Control* c : std::initializer_list<Control*>{&txtName, &cboTypes, &drvDrive, &dirFolder, &filFiles, &cmdOK,
                                                     &cmdCancel})
    c->SetTabIndex(tab++);

  drvDrive.Change = [this] { DriveChanged(); };
  dirFolder.Change = [this] { FolderChanged(); };
  cboTypes.Click = [this] { TypeChosen(); };
  // A clicked file's name goes into txtName, which is where Accept reads the choice from.
  filFiles.Click = [this] { txtName.SetText(filFiles.FileName()); };
  filFiles.DblClick = [this] { Accept(); };
  cmdOK.Click = [this] { Accept(); };
  cmdCancel.Click = [this] { Cancel(); };
}

void frmFileDialog::Prepare(const FileDialogRequest& request) {
  request_ = request;
  // Cleared so that a result from an earlier run is not returned.
  result_.reset();
  SetCaption(!request.DialogTitle.empty() ? request.DialogTitle : request.Save ? "Save As" : "Open");
  // "Text (*.txt)|*.txt|All (*.*)|*.*": each description listed as given,
  // its patterns kept for the file list.
  cboTypes.Clear();
  patterns_.clear();
  std::vector<std::string> parts;
  // "Text (*.txt)|*.txt|All (*.*)|*.*" splits into four parts; an empty filter gives one empty
  // part.
  for (std::size_t start = 0;;) {
    const std::size_t bar = request.Filter.find('|', start);
    parts.push_back(request.Filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  // Parts are taken in pairs, so an odd last part is dropped, and a single part yields no file
  // types.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    cboTypes.AddItem(parts[i]);
    patterns_.push_back(platform::rt::Trimmed(parts[i + 1], platform::rt::TrimChars::kSpacesAndTabs));
  }
  // Where it opens: the folder asked for, else the given file's, else the
  // current folder.
  std::string folder = request.InitDir;
  if (!IsFolder(folder)) folder = platform::files::GetParentFolderName(request.FileName);
  if (IsFolder(folder)) {
    try {
      drvDrive.SetDrive(folder);
      dirFolder.SetPath(folder);
    } catch (const platform::rt::RuntimeError&) {  // default: unmapped
      // A folder of a drive the map does not hold: the current folder.
    }
  }
  // The file list follows whatever folder dirFolder holds, even when the chosen folder could not
  // be set.
  FolderChanged();
  txtName.SetText(platform::files::GetFileName(request.FileName));
  if (!patterns_.empty())
    cboTypes.SetListIndex(std::clamp(request.FilterIndex - 1, 0, static_cast<int>(patterns_.size()) - 1));
}

void frmFileDialog::DriveChanged() {
  try {
    // A drive such as "C:" opens at its root, "C:\".
    dirFolder.SetPath(drvDrive.Drive() + "\\");
  } catch (const platform::rt::RuntimeError&) {
    MsgBox("The drive " + drvDrive.Drive() + " cannot be read.", vbExclamation, Caption());
    // Puts the drive list back on the drive of the folder still shown.
    drvDrive.SetDrive(dirFolder.Path());
  }
}

void frmFileDialog::FolderChanged() {
  try {
    filFiles.SetPath(dirFolder.Path());
  } catch (const platform::rt::RuntimeError&) {  // default: shown empty
    // A folder that went meanwhile lists no files.
  }
}

void frmFileDialog::TypeChosen() {
  const int i = cboTypes.ListIndex();
  // ListIndex may be -1 or beyond the stored patterns; such a value leaves the file list as it is.
  if (i >= 0 && i < static_cast<int>(patterns_.size())) filFiles.SetPattern(patterns_[i]);
}

void frmFileDialog::Accept() {
  const std::string typed = platform::rt::Trimmed(txtName.Text(), platform::rt::TrimChars::kSpacesAndTabs);
  if (typed.empty()) return;
  // A pattern typed lists the files it matches.
  if (typed.find_first_of("*?") != std::string::npos) {
    filFiles.SetPattern(typed);
    return;
  }
  std::string path = PathOf(typed, dirFolder.Path());
  // A folder typed opens it.
  if (IsFolder(path)) {
    try {
      drvDrive.SetDrive(path);
      dirFolder.SetPath(path);
      txtName.SetText("");
    } catch (const platform::rt::RuntimeError&) {
      MsgBox("The folder " + path + " cannot be opened.", vbExclamation, Caption());
    }
    return;
  }
  // In Save mode, "report" with DefaultExt "txt" becomes "report.txt"; a name that already has an
  // extension is kept.
  if (request_.Save && !request_.DefaultExt.empty() && platform::files::GetExtensionName(path).empty())
    path += "." + request_.DefaultExt;
  const std::string folder = platform::files::GetParentFolderName(path);
  // Either flag requires the folder to exist; an empty parent name is not checked.
  if ((request_.Flags & (cdlOFNPathMustExist | cdlOFNFileMustExist)) && !folder.empty() && !IsFolder(folder)) {
    MsgBox(path + "\r\nThe folder " + folder + " does not exist.", vbExclamation, Caption());
    return;
  }
  if (!request_.Save && (request_.Flags & cdlOFNFileMustExist) && !IsFile(path)) {
    MsgBox(path + "\r\nThe file does not exist. Check the name and try again.", vbExclamation, Caption());
    return;
  }
  // The prompt appears only when the file already exists; any answer other than Yes keeps the
  // dialog open.
  if (request_.Save && (request_.Flags & cdlOFNOverwritePrompt) && IsFile(path) &&
      MsgBox(path + " already exists.\r\nDo you want to replace it?", vbYesNo + vbExclamation, Caption()) != vbYes)
    return;
  result_ = path;
  Hide();
}

void frmFileDialog::Cancel() {
  result_.reset();
  Hide();
}

std::optional<std::string> RunFileDialogForm(const FileDialogRequest& request) {
  FormRef<frmFileDialog> dialog;
  dialog->Prepare(request);
  dialog->Show(vbModal);
  std::optional<std::string> chosen;
  // A form that is no longer loaded yields no path; otherwise the result is copied before Unload.
  if (Forms::IsLoaded<frmFileDialog>()) {
    chosen = dialog->Result();
    Unload(*dialog);
  }
  return chosen;
}

}  // namespace platform::ui::qt
