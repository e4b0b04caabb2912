#pragma once
// The host's dataset browser: the dialog behind the tool forms' browse
// buttons. It shows a folder's workspaces and folders, coverages (opened, their
// feature classes), INFO tables, grids, TINs and files, only those of the
// catalog types the tool asks for ("POLYGONCOVERAGE;GRID"); folders, workspaces
// and coverages that hold what is asked for can be opened. Open mode gives
// the chosen datasets' names, save mode the typed name of a new dataset.
//
// The dialog goes to the ui backend as a file dialog: a person at the screen
// gets the browser form (frmDatasetBrowser); a session answers it with its
// `file` line: one Windows-form path, several separated by "|" where the
// tool takes several, or `file cancel`. A path that the browser would not
// show (nothing there, or not of the kinds asked for) is a UserActionError,
// since a person could not have chosen it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/Ptr.h"
#include "platform/host/Collection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Lists.h"

namespace platform::host {

// Whether a catalog name is of one catalog type ("COVERAGE", "LINECOVERAGE",
// "INFO", "GRID", "TXT" ...). The tool library passes its own test.
using NameTypeTest = std::function<bool(const com::Ptr<com::IDispatch>& name, const std::string& type)>;

struct DatasetBrowseRequest {
  std::string title;
  std::string types;      // ";"-separated catalog types; empty: every dataset
  bool multiple = false;  // open mode: several datasets may be chosen
  std::string folder;     // where the browser opens (Windows form); empty: the current folder
  NameTypeTest matches;   // without it every dataset is of every type
};

// One line of the browser's contents.
struct BrowseEntry {
  std::string name;  // as shown: "roads", "polygon"
  std::string kind;  // "folder", "workspace", "coverage", "feature class", "INFO table", "grid", "TIN", "file" ...
  std::string path;  // Windows form
  bool chooseable = false;  // of a type asked for
  bool opens = false;       // a folder, workspace or coverage that can be opened
};

// What the browser shows in a folder (or, for a coverage's path, the
// coverage's feature classes): folders first, then datasets and files, each
// in name order without regard to case. Entries of no type asked for that
// cannot be opened are left out, and so is a workspace's "info" folder.
// The folder "" holds the drives ("C:", "W:"), each opening at its root.
std::vector<BrowseEntry> BrowseFolder(const std::string& windowsFolder, const DatasetBrowseRequest& request);

// The drive path of a folder a person typed into the browser: a drive path
// as it is ("W:" is "W:\"), a name without a drive inside the folder shown,
// a path of the machine ("/data/x") as the drive path that reaches it.
// Nothing, with why in `why`, for a machine path that no drive reaches.
std::optional<std::string> TypedFolderPath(const std::string& typed, const std::string& shown, std::string& why);

// Whether the name is of one of the request's types.
bool NameMatchesRequest(const com::Ptr<com::IDispatch>& name, const DatasetBrowseRequest& request);

// Open mode: the chosen datasets' names; empty when cancelled.
com::Ptr<Collection> BrowseForDatasets(const DatasetBrowseRequest& request);
// Save mode: the typed path of a new dataset; "" when cancelled.
std::string BrowseForNewDataset(const DatasetBrowseRequest& request);

// The browser form a person uses. Shown modally by ShowDatasetBrowser; its
// result is the chosen paths joined by "|", nullopt when cancelled.
class frmDatasetBrowser : public platform::ui::Form {
 public:
  frmDatasetBrowser();

  platform::ui::Label lblLookIn{this, "lblLookIn"};
  platform::ui::TextBox txtFolder{this, "txtFolder"};
  platform::ui::CommandButton cmdUp{this, "cmdUp"};
  platform::ui::ListBox lstContents{this, "lstContents"};
  platform::ui::Label lblName{this, "lblName"};
  platform::ui::TextBox txtName{this, "txtName"};
  platform::ui::Label lblKinds{this, "lblKinds"};
  platform::ui::CommandButton cmdOK{this, "cmdOK"};
  platform::ui::CommandButton cmdCancel{this, "cmdCancel"};

  void Prepare(const DatasetBrowseRequest& request, bool save);
  const std::optional<std::string>& Result() const noexcept { return result_; }
  // The folder shown (Windows form) and its entries.
  const std::string& Folder() const noexcept { return folder_; }
  const std::vector<BrowseEntry>& Entries() const noexcept { return entries_; }

 private:
  void OpenFolder(std::string folder);  // by value: callers pass an entry's path
  std::vector<int> SelectedEntries() const;
  std::string SelectionText() const;
  void EntryClicked();
  void EntryDoubleClicked();
  void Up();
  void Accept();
  void Cancel();
  void Refused(const std::string& text);

  DatasetBrowseRequest request_;
  bool save_ = false;
  std::string folder_;
  std::vector<BrowseEntry> entries_;
  std::optional<std::string> result_;
};

// Shows the browser form modally and returns its result.
std::optional<std::string> ShowDatasetBrowser(const DatasetBrowseRequest& request, bool save);

}  // namespace platform::host
