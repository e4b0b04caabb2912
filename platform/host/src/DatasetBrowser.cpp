/*
 * Lists a folder for a person choosing datasets and turns that choice into name objects.
 * BrowseFolder classifies each child by kind and keeps only the entries the request's types
 * accept, together with the ones that can be opened. frmDatasetBrowser shows these entries and
 * resolves the location box, name box and selection into a "|"-joined list of paths. RunDialog
 * lets the UI backend decide how the dialog appears and passes it this form as the on-screen way.
 * BrowseForDatasets and BrowseForNewDataset check that result again before returning it.
 */
#include "platform/host/DatasetBrowser.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>

#include "WindowsPaths.h"
#include "platform/files/Paths.h"
#include "platform/host/Names.h"
#include "platform/rt/Absence.h"
#include "platform/rt/Error.h"
#include "platform/rt/Text.h"
#include "platform/rt/TextScan.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Dialogs.h"
#include "platform/workspace/Workspace.h"

namespace platform::host {

namespace fs = std::filesystem;
namespace ui = platform::ui;
namespace ws = platform::workspace;

namespace {

constexpr const char* kBrowserTitle = "Browse for data";
// Accept joins the chosen paths with this character, and the Browse calls split on it.
constexpr char kPathSeparator = '|';

// The pieces between the separators, trimmed of spaces and tabs; empty ones left out.
std::vector<std::string> TrimmedNonEmptyParts(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  // The test uses <= so that the piece after the last separator is read as well. Empty text yields
  // no parts, and "a; ;b" split on ';' yields {"a", "b"}.
  while (from <= text.size()) {
    std::size_t end = text.find(separator, from);
    if (end == std::string_view::npos) end = text.size();
    std::string part = platform::rt::Trimmed(text.substr(from, end - from), platform::rt::TrimChars::kSpacesAndTabs);
    if (!part.empty()) parts.push_back(std::move(part));
    from = end + 1;
  }
  return parts;
}

// A path with no native form counts as no folder, and filesystem errors land in ec and read as
// false.
bool IsFolder(const std::string& windowsPath) {
  std::error_code ec;
  auto native = detail::NativePath(windowsPath);
  return native && fs::is_directory(*native, ec);
}

// The kind word a person reads beside a name.
std::string KindOf(const fs::path& native, bool directory) {
  // The tests run in order and the first match wins, so a directory that is a coverage is never
  // called a workspace.
  if (directory) {
    if (ws::Coverage::IsCoverage(native)) return "coverage";
    if (ws::Grid::IsGrid(native)) return "grid";
    if (ws::Tin::IsTin(native)) return "TIN";
    return ws::Workspace::IsWorkspace(native) ? "workspace" : "folder";
  }
  std::string ext = platform::rt::LCase(native.extension().string());
  if (ext == ".shp") return "shapefile";
  if (ws::ImageInfo::IsImage(native)) return "image";
  return "file";
}

// Folders and workspaces, then coverages (or a coverage's feature classes),
// grids, TINs, INFO tables, other datasets, files.
int Group(const BrowseEntry& e) {
  // Folders and workspaces rank 0, coverages and feature classes 1, grids 2, TINs 3 and INFO
  // tables 4. Other kinds, such as shapefile and image, rank 5, and plain files rank 6.
  static const char* const order[] = {"folder", "coverage", "grid", "TIN", "INFO table"};
  if (e.kind == "workspace") return 0;
  if (e.kind == "feature class") return 1;
  for (int i = 0; i < 5; ++i)
    if (e.kind == order[i]) return i;
  return e.kind == "file" ? 6 : 5;
}

std::string Describe(const BrowseEntry& e) { return e.name + "  (" + e.kind + ")"; }

std::string KindsText(const DatasetBrowseRequest& request) {
  return request.types.empty() ? std::string("any dataset") : request.types;
}

// A catalog type in the words a person reads.
std::string TypeInWords(const std::string& type) {
  static const std::pair<const char*, const char*> words[] = {
      {"COVERAGE", "coverages"},
      {"POLYGONCOVERAGE", "polygon coverages"},
      {"LINECOVERAGE", "line coverages"},
      {"POINTCOVERAGE", "point coverages"},
      {"NONTOPOPOLYGONCOVERAGE", "coverages with polygons"},
      {"NONTOPOLINECOVERAGE", "coverages with arcs"},
      {"NONTOPOPOINTCOVERAGE", "coverages with points"},
      {"REGIONCOVERAGE", "coverages with regions"},
      {"NODECOVERAGE", "coverages with nodes"},
      {"ANNOTATIONCOVERAGE", "coverages with annotation"},
      {"ROUTECOVERAGE", "coverages with routes"},
      {"SECTIONCOVERAGE", "coverages with sections"},
      {"LINKCOVERAGE", "coverages with links"},
      {"LABELCOVERAGE", "coverages with label points"},
      {"PCCOVERAGE", "PC coverages"},
      {"COVERAGEFEATURECLASS", "coverage feature classes"},
      {"ANNOTATIONFEATURECLASS", "annotation feature classes"},
      {"LABELFEATURECLASS", "label feature classes"},
      {"ROUTEFEATURECLASS", "route feature classes"},
      {"GRID", "grids"},
      {"STACK", "grid stacks"},
      {"TIN", "TINs"},
      {"IMAGE", "images"},
      {"IMAGEFILE", "image files"},
      {"INFO", "INFO tables"},
      {"INFOTABLE", "INFO tables"},
      {"DBASE", "dBASE tables"},
      {"SHAPEFILE", "shapefiles"},
      {"FOLDER", "folders"},
      {"TXT", "text files"},
  };
  // Codes match without regard to case, and an unknown code is shown lowercased, so "Raster" reads
  // "raster".
  const std::string upper = platform::rt::UCase(type);
  for (const auto& [code, text] : words)
    if (upper == code) return text;
  return platform::rt::LCase(type);
}

// The kinds the browser shows, in words: "coverages with arcs, coverages with polygons".
std::string KindsInWords(const DatasetBrowseRequest& request) {
  std::vector<std::string> shown;
  for (const std::string& type : TrimmedNonEmptyParts(request.types, ';')) {
    std::string text = TypeInWords(type);
    // Several codes can read alike: "INFO;INFOTABLE" shows "INFO tables" only once, in the place
    // where it first occurs.
    if (std::find(shown.begin(), shown.end(), text) == shown.end()) shown.push_back(std::move(text));
  }
  if (shown.empty()) return "any dataset";
  std::string joined;
  for (const std::string& text : shown) joined += (joined.empty() ? "" : ", ") + text;
  return joined;
}

// The folder the browser opens at: the one asked for when it exists, else
// the current folder on a drive the person mapped, else that drive's root
// (platform::files::StartFolder).
std::string StartFolder(const DatasetBrowseRequest& request) {
  // An empty folder, or one that no longer exists, falls back to the shared start folder.
  if (!request.folder.empty() && IsFolder(request.folder)) return request.folder;
  return platform::files::StartFolder();
}

}  // namespace

bool NameMatchesRequest(const com::Ptr<com::IDispatch>& name, const DatasetBrowseRequest& request) {
  // A null name never matches. With no types listed, or no matches test, every non-null name does.
  if (!name) return false;
  auto types = TrimmedNonEmptyParts(request.types, ';');
  if (types.empty() || !request.matches) return true;
  for (const std::string& type : types) {
    try {
      if (request.matches(name, platform::rt::UCase(type))) return true;
    } catch (const platform::rt::Error& e) {
      // Only absence errors are taken as "not this type"; any other error still reaches the
      // caller.
      if (!platform::rt::IsAbsence(e)) throw;
      // A name the test cannot look into is of no type.
    }
  }
  return false;
}

std::optional<std::string> TypedFolderPath(const std::string& typed, const std::string& shown, std::string& why) {
  // Typed must not be empty, because front() is read below; both callers check this first. A bare
  // "C:" becomes "C:\", a share path stays as typed, and any other relative name is joined onto
  // the folder shown.
  const bool drive = typed.size() >= 2 && typed[1] == ':' && std::isalpha(static_cast<unsigned char>(typed[0]));
  if (drive) return typed.size() == 2 ? typed + "\\" : typed;
  if (typed.rfind("\\\\", 0) == 0) return typed;  // a share
  if (typed.front() == '/') {
    if (auto windows = platform::files::WindowsForm(typed)) return *windows;
    why = typed + " is on no drive of this computer. Type a drive path, such as " +
          std::string(1, platform::files::CurrentDriveMap().DriveLetters().back()) + ":\\data.";
    return std::nullopt;
  }
  if (shown.empty()) {
    why = "There is no folder " + typed + ". Type a drive path, such as C:\\data.";
    return std::nullopt;
  }
  return detail::JoinWindowsPath(shown, typed);
}

std::vector<BrowseEntry> BrowseFolder(const std::string& windowsFolder, const DatasetBrowseRequest& request) {
  std::vector<BrowseEntry> entries;
  // The empty folder stands for the drive list, and every drive in it opens.
  if (windowsFolder.empty()) {
    for (char letter : platform::files::CurrentDriveMap().DriveLetters()) {
      BrowseEntry e;
      e.name = std::string(1, letter) + ":";
      e.kind = "drive";
      e.path = e.name + "\\";
      e.opens = true;
      entries.push_back(std::move(e));
    }
    return entries;
  }
  auto native = detail::NativePath(windowsFolder);
  std::error_code ec;
  if (!native || !fs::is_directory(*native, ec)) return entries;

  // A coverage opened: its feature classes.
  if (ws::Coverage::IsCoverage(*native)) {
    auto coverage = NameForPath(windowsFolder);
    // Each step can fail: a path with no name, a name without feature classes or an enumeration
    // that cannot be had all end in an empty list.
    auto dataset = coverage ? coverage.As<IFeatureDatasetName>() : Ptr<IFeatureDatasetName>();
    auto classes = dataset ? dataset->get_FeatureClassNames().As<IEnumName>() : Ptr<IEnumName>();
    if (!classes) return entries;
    classes->Reset();
    for (auto name = classes->Next(); name; name = classes->Next()) {
      BrowseEntry e;
      e.name = name.As<IDatasetName>()->get_Name();
      e.kind = "feature class";
      e.path = detail::JoinWindowsPath(windowsFolder, e.name);
      e.chooseable = NameMatchesRequest(name, request);
      // Inside a coverage only the feature classes the request accepts are listed, because they do
      // not open.
      if (e.chooseable) entries.push_back(std::move(e));
    }
    return entries;
  }

  const bool workspace = ws::Workspace::IsWorkspace(*native);
  for (const auto& child : fs::directory_iterator(*native, ec)) {  // lists: a person's folder
    std::string leaf = child.path().filename().string();
    // Names beginning with a dot are hidden.
    if (leaf.empty() || leaf.front() == '.') continue;
    const bool directory = child.is_directory(ec);
    // In a workspace the info directory is skipped; its tables are listed below as INFO tables
    // instead.
    if (directory && workspace && platform::rt::LCase(leaf) == "info") continue;
    BrowseEntry e;
    e.name = leaf;
    e.path = detail::JoinWindowsPath(windowsFolder, leaf);
    e.kind = KindOf(child.path(), directory);
    e.chooseable = NameMatchesRequest(NameForPath(e.path), request);
    if (e.kind == "folder" || e.kind == "workspace") e.opens = true;
    else if (e.kind == "coverage") e.opens = !e.chooseable && !BrowseFolder(e.path, request).empty();
    // Entries that are neither chooseable nor open are dropped, so grids, TINs and files of other
    // kinds vanish when the request does not want them.
    if (e.chooseable || e.opens) entries.push_back(std::move(e));
  }
  if (workspace) {
    for (const std::string& table : ws::Workspace(*native).InfoTables()) {
      BrowseEntry e;
      e.name = table;
      e.path = detail::JoinWindowsPath(windowsFolder, table);
      e.kind = "INFO table";
      e.chooseable = NameMatchesRequest(NameForPath(e.path), request);
      if (e.chooseable) entries.push_back(std::move(e));
    }
  }
  // The order is by Group first, then by name without regard to case. The stable sort keeps
  // directory order for names that differ only in case.
  std::stable_sort(entries.begin(), entries.end(), [](const BrowseEntry& a, const BrowseEntry& b) {
    if (Group(a) != Group(b)) return Group(a) < Group(b);
    return platform::rt::LCase(a.name) < platform::rt::LCase(b.name);
  });
  return entries;
}

// ---------------------------------------------------------------- the form

frmDatasetBrowser::frmDatasetBrowser() : Form("frmDatasetBrowser") {
  SetWidth(6660);
  SetHeight(5460);
  SetCaption(kBrowserTitle);
  lblLookIn.Move(120, 165, 900, 255);
  lblLookIn.SetCaption("Look in:");
  txtFolder.Move(1080, 120, 4380, 315);
  cmdUp.Move(5520, 120, 900, 315);
  cmdUp.SetCaption("Up");
  lstContents.Move(120, 540, 6300, 3000);
  lblName.Move(120, 3705, 900, 255);
  lblName.SetCaption("Name:");
  txtName.Move(1080, 3660, 5340, 315);
  lblKinds.Move(120, 4080, 6300, 255);
  cmdOK.Move(3960, 4500, 1215, 375);
  cmdOK.SetCaption("OK");
  // As the default button, OK is reached by Enter, including from the location box, which is how
  // Accept comes to open a typed folder.
  cmdOK.SetDefault(true);
  cmdCancel.Move(5205, 4500, 1215, 375);
  cmdCancel.SetCaption("Cancel");
  // As the cancel button, Cancel is reached by Escape, and a cancelled dialog has no result.
  cmdCancel.SetCancel(true);

  // The location box takes the focus with its path selected, so that a
  // folder typed there replaces it, as in any file dialog.
  txtFolder.GotFocus = [this] {
    txtFolder.SetSelStart(0);
    txtFolder.SetSelLength(static_cast<int>(txtFolder.Text().size()));
  };
  lstContents.Click = [this] { EntryClicked(); };
  lstContents.DblClick = [this] { EntryDoubleClicked(); };
  cmdUp.Click = [this] { Up(); };
  cmdOK.Click = [this] { Accept(); };
  cmdCancel.Click = [this] { Cancel(); };
}

void frmDatasetBrowser::Prepare(const DatasetBrowseRequest& request, bool save) {
  request_ = request;
  save_ = save;
  // The form is reused, so a result left from an earlier showing must not survive into this one.
  result_.reset();
  if (!request.title.empty()) SetCaption(request.title);
  lblName.SetCaption(save ? "New name:" : "Name:");
  lblKinds.SetCaption("Shows: " + KindsInWords(request));
  // Several datasets as a person selects several files: a click selects one,
  // Ctrl and Shift add to it.
  lstContents.SetMultiSelect(!save && request.multiple ? 2 : 0);
  OpenFolder(StartFolder(request));
}

namespace {

// A folder path as the location box shows it: "." and ".." steps taken
// ("W:\\data\\.." is "W:\\"; above a drive's root or a share there is
// nothing to go to), empty steps dropped.
std::string WithoutDotSteps(const std::string& folder) {
  std::size_t root = 0;
  // Only drive paths and share paths are normalised; any other text, including the empty drive
  // list, comes back unchanged. "W:\data\..\maps\.\x" becomes "W:\maps\x".
  if (folder.size() >= 2 && folder[1] == ':') {
    root = 2;
  } else if (folder.rfind("\\\\", 0) == 0) {
    const std::size_t server = folder.find('\\', 2);
    // A share path without both a server and a share part has no root to keep, so it is left as
    // typed.
    if (server == std::string::npos) return folder;
    const std::size_t share = folder.find('\\', server + 1);
    if (share == std::string::npos) return folder;
    root = share;
  } else {
    return folder;
  }
  std::vector<std::string> steps;
  std::size_t at = root;
  while (at < folder.size()) {
    std::size_t end = folder.find('\\', at);
    if (end == std::string::npos) end = folder.size();
    const std::string step = folder.substr(at, end - at);
    if (step == "..") {
      // A ".." at the root has nothing to remove, so "\\srv\share\.." stays "\\srv\share\".
      if (!steps.empty()) steps.pop_back();
    } else if (!step.empty() && step != ".") {
      steps.push_back(step);
    }
    at = end + 1;
  }
  std::string out = folder.substr(0, root);
  for (const std::string& step : steps) out += "\\" + step;
  // Without steps the root keeps its separator: "W:" gives "W:\".
  return steps.empty() ? out + "\\" : out;
}

}  // namespace

void frmDatasetBrowser::OpenFolder(std::string folder) {
  folder = WithoutDotSteps(folder);
  folder_ = folder;
  // entries_ and the list rows share indexes, which SelectedEntries, EntryDoubleClicked and Accept
  // all rely on.
  entries_ = BrowseFolder(folder, request_);
  txtFolder.SetText(folder);
  lstContents.Clear();
  for (const BrowseEntry& e : entries_) lstContents.AddItem(Describe(e));
  txtName.SetText("");
  // Up from a drive's root shows the drives.
  cmdUp.SetEnabled(!folder.empty() && platform::files::GetParentFolderName(folder) != folder);
}

// The chooseable entries selected (in a list of one: the current entry).
std::vector<int> frmDatasetBrowser::SelectedEntries() const {
  std::vector<int> chosen;
  // Folders and other entries that only open are skipped even when selected.
  for (int i = 0; i < static_cast<int>(entries_.size()) && i < lstContents.ListCount(); ++i)
    if (lstContents.Selected(i) && entries_[i].chooseable) chosen.push_back(i);
  return chosen;
}

// What the name box shows for the selection: the name, or several names
// each in quotes; "" when nothing chooseable is selected.
std::string frmDatasetBrowser::SelectionText() const {
  std::vector<int> chosen = SelectedEntries();
  if (chosen.size() == 1) return entries_[chosen.front()].name;
  std::string text;
  // For entries a and b the text is "a" "b", each name in quotes with a space between; this is the
  // form Accept reads back.
  for (int i : chosen) text += (text.empty() ? "\"" : " \"") + entries_[i].name + "\"";
  return text;
}

void frmDatasetBrowser::EntryClicked() {
  // The name box names exactly the selection. In save mode a folder
  // clicked leaves a typed name alone.
  std::string text = SelectionText();
  // A selected entry that only opens gives empty text, so a typed new name survives the click.
  if (save_ && text.empty()) return;
  txtName.SetText(text);
}

void frmDatasetBrowser::EntryDoubleClicked() {
  int i = lstContents.ListIndex();
  // A double-click on no row, or on a row past the entries, does nothing.
  if (i < 0 || i >= static_cast<int>(entries_.size())) return;
  if (entries_[i].opens) {
    OpenFolder(entries_[i].path);
    return;
  }
  // Any other row is accepted as it stands; Accept reads the selection itself.
  Accept();
}

void frmDatasetBrowser::Up() {
  if (folder_.empty()) return;
  std::string parent = platform::files::GetParentFolderName(folder_);
  // An empty parent means the drive list. Otherwise the parent opens only when it differs from the
  // folder and exists.
  if (parent.empty() || (parent != folder_ && IsFolder(parent))) OpenFolder(parent);
}

void frmDatasetBrowser::Refused(const std::string& text) {
  // The message carries the form's caption as its title, and the form stays open afterwards.
  ui::MsgBox(text, ui::vbExclamation, Caption());
}

void frmDatasetBrowser::Accept() {
  // A folder typed into the location box (Enter reaches OK) opens it.
  std::string typedFolder = platform::rt::Trimmed(txtFolder.Text(), platform::rt::TrimChars::kSpacesAndTabs);
  // The location box is handled first: when it differs from the folder shown, it only moves the
  // browser, and nothing is chosen on this press.
  if (!typedFolder.empty() && typedFolder != folder_) {
    std::string why;
    const std::optional<std::string> folder = TypedFolderPath(typedFolder, folder_, why);
    if (!folder) Refused(why);
    else if (IsFolder(*folder)) OpenFolder(*folder);
    else Refused("There is no folder " + *folder + ".");
    return;
  }
  std::string typed = platform::rt::Trimmed(txtName.Text(), platform::rt::TrimChars::kSpacesAndTabs);
  std::string typedPath;
  if (!typed.empty() && typed.front() == '/') {
    // A path of the machine: the drive path that reaches it.
    std::string why;
    const std::optional<std::string> path = TypedFolderPath(typed, folder_, why);
    if (!path) {
      Refused(why);
      return;
    }
    typedPath = *path;
  } else if (!typed.empty()) {
    // Names that contain a backslash or colon are taken as paths; other names are joined onto the
    // current folder.
    typedPath = (typed.find('\\') != std::string::npos || typed.find(':') != std::string::npos)
                    ? typed
                    : detail::JoinWindowsPath(folder_, typed);
  }

  std::vector<std::string> chosen;
  if (save_) {
    int i = lstContents.ListIndex();
    if (!typedPath.empty()) chosen.push_back(typedPath);
    else if (i >= 0 && i < static_cast<int>(entries_.size()) && entries_[i].chooseable) chosen.push_back(entries_[i].path);
    if (chosen.empty()) {
      Refused("Type a name for the new dataset.");
      return;
    }
    // A folder that is not itself a requested dataset opens instead of being taken as the new
    // name.
    if (IsFolder(chosen.front()) && !NameMatchesRequest(NameForPath(chosen.front()), request_)) {
      OpenFolder(chosen.front());
      return;
    }
    // A new dataset needs an existing parent folder.
    if (!IsFolder(platform::files::GetParentFolderName(chosen.front()))) {
      Refused("There is no folder " + platform::files::GetParentFolderName(chosen.front()) + ".");
      return;
    }
  } else {
    // The name box as the selection left it: the selected entries; a name
    // typed there instead: that name (several each in quotes).
    if (typed.empty() || typed == SelectionText()) {
      for (int i : SelectedEntries()) chosen.push_back(entries_[i].path);
    } else if (request_.multiple && typed.size() > 1 && typed.front() == '"') {
      std::vector<std::string> names = TrimmedNonEmptyParts(typed, '"');
      for (const std::string& name : names) {
        std::string path = (name.find('\\') != std::string::npos || name.find(':') != std::string::npos)
                               ? name
                               : detail::JoinWindowsPath(folder_, name);
        auto dataset = NameForPath(path);
        // One name that does not resolve, or does not match, refuses the whole list.
        if (!dataset || !NameMatchesRequest(dataset, request_)) {
          Refused("There is no " + KindsInWords(request_) + " named " + path + ".");
          return;
        }
        chosen.push_back(path);
      }
    }
    if (chosen.empty() && !typedPath.empty()) {
      auto name = NameForPath(typedPath);
      if (name && NameMatchesRequest(name, request_)) {
        chosen.push_back(typedPath);
      } else if (IsFolder(typedPath)) {
        OpenFolder(typedPath);
        return;
      } else {
        Refused("There is no " + KindsInWords(request_) + " named " + typedPath + ".");
        return;
      }
    }
    int i = lstContents.ListIndex();
    // This is reached when nothing chooseable was selected: a selected row that only opens is
    // opened, as a double-click would do.
    if (chosen.empty() && typed.empty() && i >= 0 && i < static_cast<int>(entries_.size()) && lstContents.Selected(i)) {
      if (entries_[i].chooseable) {
        chosen.push_back(entries_[i].path);
      } else if (entries_[i].opens) {
        OpenFolder(entries_[i].path);
        return;
      }
    }
    if (chosen.empty()) {
      Refused("Choose a dataset (" + KindsInWords(request_) + ").");
      return;
    }
  }
  std::string joined;
  for (const std::string& path : chosen) joined += (joined.empty() ? "" : "|") + path;
  // The result is set only on success, so a refusal leaves the form open with no result.
  result_ = joined;
  Hide();
}

void frmDatasetBrowser::Cancel() {
  // Clearing the result makes the caller read the dialog as cancelled.
  result_.reset();
  Hide();
}

std::optional<std::string> ShowDatasetBrowser(const DatasetBrowseRequest& request, bool save) {
  auto& form = ui::Forms::Get<frmDatasetBrowser>();
  form.Prepare(request, save);
  form.Show(ui::vbModal);
  // Closed by its close box: unloaded, nothing chosen.
  if (!ui::Forms::IsLoaded<frmDatasetBrowser>()) return std::nullopt;
  auto& shown = ui::Forms::Get<frmDatasetBrowser>();
  std::optional<std::string> result = shown.Result();
  // The result is copied before the form is unloaded.
  ui::Unload(shown);
  return result;
}

// ---------------------------------------------------------------- the calls

namespace {

std::optional<std::string> RunDialog(const DatasetBrowseRequest& request, bool save) {
  ui::FileDialogRequest dialog;
  dialog.Save = save;
  dialog.DialogTitle = request.title.empty() ? kBrowserTitle : request.title;
  dialog.Filter = KindsText(request);
  dialog.InitDir = StartFolder(request);
  // The backend receives the title, the filter text and the start folder, together with a callback
  // that shows this form modally.
  dialog.OnScreen = [&request, save] { return ShowDatasetBrowser(request, save); };
  return ui::CurrentBackend().FileDialog(dialog);
}

std::string BrowserName(const DatasetBrowseRequest& request) {
  return "the dataset browser \"" + (request.title.empty() ? std::string(kBrowserTitle) : request.title) + "\"";
}

}  // namespace

com::Ptr<Collection> BrowseForDatasets(const DatasetBrowseRequest& request) {
  auto list = MakeCollection();
  auto chosen = RunDialog(request, false);
  // A cancelled dialog gives an empty collection, not an error.
  if (!chosen) return list;
  auto paths = TrimmedNonEmptyParts(*chosen, kPathSeparator);
  // The result is checked again here, because it comes from the backend and not only from this
  // form.
  if (!request.multiple && paths.size() > 1)
    throw ui::UserActionError(BrowserName(request) + " takes one dataset, not " + std::to_string(paths.size()));
  for (const std::string& path : paths) {
    auto name = NameForPath(path);
    if (!name) throw ui::UserActionError(BrowserName(request) + " shows no " + path + ": nothing of that name exists");
    if (!NameMatchesRequest(name, request))
      throw ui::UserActionError(BrowserName(request) + " shows only datasets of the kinds " + KindsText(request) + ", and " + path +
                                " is none of them");
    // The collection holds the name objects, not the paths.
    list->Add(com::Variant(name));
  }
  return list;
}

std::string BrowseForNewDataset(const DatasetBrowseRequest& request) {
  auto chosen = RunDialog(request, true);
  // Cancelling gives an empty string.
  if (!chosen) return {};
  auto paths = TrimmedNonEmptyParts(*chosen, kPathSeparator);
  if (paths.size() != 1)
    throw ui::UserActionError(BrowserName(request) + " takes the name of one new dataset");
  std::string folder = platform::files::GetParentFolderName(paths.front());
  if (!IsFolder(folder))
    throw ui::UserActionError(BrowserName(request) + " cannot name " + paths.front() + ": there is no folder " +
                              (folder.empty() ? std::string("in that path") : folder));
  // The path itself is returned; a new dataset has no name object yet.
  return paths.front();
}

}  // namespace platform::host
