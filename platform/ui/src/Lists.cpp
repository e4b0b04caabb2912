/*
 * Implements the list-style controls and a keyed item collection. ListControl holds items (text,
 * data and a selected flag), with listIndex_ as the current entry and -1 for none. SetListIndex,
 * SetList, RemoveItem and Clear call the virtual OnListIndexChanged, which ListBox, ComboBox and
 * DriveListBox override to update selection flags, update edit text or raise Change. DirListBox is
 * a separate control whose negative indexes name the open folder and its ancestors, and
 * FileListBox lists one folder's files filtered by a pattern. The User* methods act out what a
 * person does and raise the events that follow, while KeyedList, ListItems and ListView keep
 * 1-based, optionally keyed items.
 */
#include "platform/ui/Lists.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "Internal.h"
#include "platform/files/Paths.h"
#include "platform/rt/Error.h"
#include "platform/rt/Text.h"
#include "platform/ui/Backend.h"

namespace platform::ui {
namespace {

// Prefers an exact match over a case-insensitive one: in ["apple", "Apple"], "Apple" finds 1, not
// 0.
int FindEntry(const std::vector<std::string>& texts, std::string_view entry) {
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (texts[i] == entry) return static_cast<int>(i);
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (rt::SameText(texts[i], entry)) return static_cast<int>(i);
  return -1;
}

[[noreturn]] void NoEntry(const Control& c, std::string_view entry) {
  // Reports a choice the control cannot make as UserActionError, not as a run-time error number.
  throw UserActionError(c.Name() + " has no entry \"" + std::string(entry) + "\"");
}

}  // namespace

// ---------------------------------------------------------------- ListControl

ListControl::ListControl(Form* form, std::string name, int index) : Control(form, std::move(name), index) {
  SetDesignColours(vbWindowBackground, vbWindowText);
}

void ListControl::CheckIndex(int index, platform::rt::ErrorNumber error) const {
  if (index < 0 || index >= ListCount()) detail::Fail(error);
}

void ListControl::AddItem(std::string item, int index) {
  int count = ListCount();
  if (index < -1 || index > count) detail::Fail(platform::rt::kInvalidCall);
  int pos = index;
  // Only appending follows Sorted; an explicit index places the item there even in a sorted list.
  // upper_bound puts the item after entries that are equal ignoring case, so equal entries keep
  // the order they were added in.
  if (pos == -1) {
    pos = count;
    if (sorted_) {
      auto it = std::upper_bound(items_.begin(), items_.end(), item,
                                 [](const std::string& a, const Item& b) { return detail::ILess(a, b.text); });
      pos = static_cast<int>(it - items_.begin());
    }
  }
  items_.insert(items_.begin() + pos, Item{std::move(item)});
  newIndex_ = pos;
  // Keeps listIndex_ on the same entry: inserting at 1 while entry 2 is current makes it 3. No
  // events are raised.
  if (listIndex_ >= pos) ++listIndex_;
}

void ListControl::RemoveItem(int index) {
  CheckIndex(index, platform::rt::kInvalidCall);
  items_.erase(items_.begin() + index);
  // Removing the current entry clears it and runs the hook but raises no Click.
  if (listIndex_ == index) {
    listIndex_ = -1;
    OnListIndexChanged();
  } else if (listIndex_ > index) {
    --listIndex_;
  }
}

void ListControl::Clear() {
  items_.clear();
  newIndex_ = -1;
  listIndex_ = -1;
  OnListIndexChanged();
}

std::string ListControl::List(int index) const {
  // An out-of-range index reads as an empty string instead of failing, which Drive relies on when
  // nothing is current.
  if (index < 0 || index >= ListCount()) return {};
  return items_[index].text;
}

void ListControl::SetList(int index, std::string text) {
  CheckIndex(index, kInvalidPropertyArrayIndex);
  items_[index].text = std::move(text);
  // Renaming the current entry reruns the hook, so text derived from it follows.
  if (index == listIndex_) OnListIndexChanged();
}

void ListControl::SetListIndex(int index) {
  if (index < -1 || index >= ListCount()) detail::Fail(kInvalidPropertyValue);
  // Setting the current entry again raises nothing; otherwise the hook runs before Click.
  if (index == listIndex_) return;
  listIndex_ = index;
  OnListIndexChanged();
  Click();
}

long ListControl::ItemData(int index) const {
  CheckIndex(index, kInvalidPropertyArrayIndex);
  return items_[index].data;
}

void ListControl::SetItemData(int index, long value) {
  CheckIndex(index, kInvalidPropertyArrayIndex);
  items_[index].data = value;
}

void ListControl::SetSorted(bool v) {
  sorted_ = v;
  if (!v) return;
  // The current entry's text and data are copied before sorting because the sort moves items.
  // Afterwards the first entry with both values equal becomes current again.
  const Item* current = listIndex_ >= 0 ? &items_[listIndex_] : nullptr;
  std::string currentText = current ? current->text : std::string();
  long currentData = current ? current->data : 0;
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return detail::ILess(a.text, b.text); });
  if (current) {
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (items_[i].text == currentText && items_[i].data == currentData) {
        listIndex_ = static_cast<int>(i);
        break;
      }
  }
}

// Unlike FindEntry, this matches only ignoring case and returns the first such entry.
int ListControl::FindItem(std::string_view text) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (rt::SameText(items_[i].text, text)) return static_cast<int>(i);
  return -1;
}

bool ListControl::UserKeyDown(int keyCode, int) {
  int n = ListCount();
  if (n == 0) return false;
  switch (keyCode) {
    // From no current entry (-1), Down and Up both go to entry 0.
    case vbKeyDown: SetListIndex(std::min(n - 1, listIndex_ + 1)); return true;
    case vbKeyUp: SetListIndex(std::max(0, listIndex_ - 1)); return true;
    case vbKeyHome: SetListIndex(0); return true;
    case vbKeyEnd: SetListIndex(n - 1); return true;
    default: return false;
  }
}

void ListControl::UserClickEntry(int index, int /*shift*/) { SetListIndex(index); }

bool ListControl::UserChoose(std::string_view entry) {
  std::vector<std::string> texts;
  for (auto& i : items_) texts.push_back(i.text);
  int index = FindEntry(texts, entry);
  if (index < 0) NoEntry(*this, entry);
  SetListIndex(index);
  return true;
}

// ---------------------------------------------------------------- ListBox

ListBox::ListBox(Form* form, std::string name, int index) : ListControl(form, std::move(name), index) {}

bool ListBox::Selected(int index) const {
  CheckIndex(index, kInvalidPropertyArrayIndex);
  // In a standard single-selection list the current entry is the only selected one; other lists
  // use the per-item flags.
  if (style_ == vbListBoxStandard && multiSelect_ == 0) return index == listIndex_;
  return items_[index].selected;
}

void ListBox::SetSelected(int index, bool v) {
  CheckIndex(index, kInvalidPropertyArrayIndex);
  if (style_ == vbListBoxStandard && multiSelect_ == 0) {
    if (v)
      SetListIndex(index);
    else if (listIndex_ == index)
      SetListIndex(-1);
    return;
  }
  if (items_[index].selected == v) return;
  items_[index].selected = v;
  // Checkbox lists raise ItemCheck only when the flag actually changes.
  if (style_ == vbListBoxCheckbox) ItemCheck(index);
}

int ListBox::SelCount() const {
  if (style_ == vbListBoxStandard && multiSelect_ == 0) return listIndex_ >= 0 ? 1 : 0;
  return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const Item& i) { return i.selected; }));
}

void ListBox::OnListIndexChanged() {
  // The anchor is dropped only when the list is empty with nothing current, as after Clear. In a
  // standard multi-selection list the new current entry is also selected.
  if (listIndex_ < 0 && items_.empty()) anchor_ = -1;  // cleared
  if (style_ == vbListBoxStandard && multiSelect_ != 0 && listIndex_ >= 0) items_[listIndex_].selected = true;
}

// Writes the flags and listIndex_ directly, bypassing SetListIndex, so a whole click raises at
// most one Click and none when nothing changed. want needs one value per item.
void ListBox::SelectByPerson(int current, const std::vector<bool>& want) {
  bool changed = current != listIndex_;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    changed = changed || items_[i].selected != want[i];
    items_[i].selected = want[i];
  }
  listIndex_ = current;
  if (changed) Click();
}

void ListBox::UserClickEntry(int index, int shift) {
  if (style_ != vbListBoxStandard || multiSelect_ == 0) {
    SetListIndex(index);
    return;
  }
  CheckIndex(index, kInvalidPropertyValue);
  std::vector<bool> want;
  for (const Item& item : items_) want.push_back(item.selected);
  // In an extended list (multiSelect_ 2), a Shift-click with a valid anchor selects the span
  // between the anchor and the entry and keeps the anchor: with anchor 2, clicking 5 selects 2 to
  // 5 and clears the rest. Mode 1 or Ctrl toggles the entry, and a plain click selects it alone;
  // both move the anchor.
  const bool range = multiSelect_ == 2 && (shift & vbShiftMask) != 0 && anchor_ >= 0 && anchor_ < ListCount();
  if (range) {
    for (int i = 0; i < ListCount(); ++i) want[i] = i >= std::min(anchor_, index) && i <= std::max(anchor_, index);
  } else if (multiSelect_ == 1 || (shift & vbCtrlMask) != 0) {
    want[index] = !want[index];
    anchor_ = index;
  } else {
    for (int i = 0; i < ListCount(); ++i) want[i] = i == index;
    anchor_ = index;
  }
  SelectByPerson(index, want);
}

bool ListBox::UserChoose(std::string_view entry) {
  if (style_ != vbListBoxStandard || multiSelect_ == 0) return ListControl::UserChoose(entry);
  int index = FindItem(entry);
  // An exact match overrides the case-insensitive one FindItem found, and the choice then acts as
  // an unmodified click.
  for (int i = 0; i < ListCount(); ++i)
    if (items_[i].text == entry) {
      index = i;
      break;
    }
  if (index < 0) NoEntry(*this, entry);
  UserClickEntry(index, 0);
  return true;
}

bool ListBox::UserKeyDown(int keyCode, int shift) {
  if (style_ != vbListBoxStandard || multiSelect_ != 2 || ListCount() == 0)
    return ListControl::UserKeyDown(keyCode, shift);
  // In an extended list the arrow keys select the entry they move to alone.
  int n = ListCount(), to = listIndex_;
  switch (keyCode) {
    case vbKeyDown: to = std::min(n - 1, listIndex_ + 1); break;
    case vbKeyUp: to = std::max(0, listIndex_ - 1); break;
    case vbKeyHome: to = 0; break;
    case vbKeyEnd: to = n - 1; break;
    default: return false;
  }
  // Only the Shift bit is passed on, so Shift extends the span from the anchor and Ctrl is
  // dropped.
  UserClickEntry(to, shift & vbShiftMask);
  return true;
}

void ListBox::UserKeyPress(int keyAscii) {
  // Space in a checkbox list toggles the current entry's check.
  if (keyAscii == vbKeySpace && style_ == vbListBoxCheckbox && listIndex_ >= 0) {
    SetSelected(listIndex_, !items_[listIndex_].selected);
    return;
  }
  if (keyAscii <= vbKeySpace || keyAscii > 126) return;
  // A letter moves to the next entry that begins with it.
  int n = ListCount();
  // Searches from the entry after the current one and wraps, comparing first letters ignoring
  // case. With 4 entries and entry 3 current, it tries 0, 1, 2, then 3; from -1 it starts at 0.
  for (int k = 1; k <= n; ++k) {
    int i = (listIndex_ + k) % n;
    if (!items_[i].text.empty() &&
        std::tolower(static_cast<unsigned char>(items_[i].text[0])) == std::tolower(keyAscii)) {
      SetListIndex(i);
      return;
    }
  }
}

// ---------------------------------------------------------------- ComboBox

ComboBox::ComboBox(Form* form, std::string name, int index) : ListControl(form, std::move(name), index) {}

void ComboBox::OnListIndexChanged() {
  // The edit text follows the current entry, and the caret goes to the start.
  edit_.text = listIndex_ >= 0 ? items_[listIndex_].text : std::string();
  edit_.selStart = 0;
  edit_.selLength = 0;
}

void ComboBox::SetText(std::string v) {
  if (IsList()) {
    // When IsList() holds, the text must name an entry ignoring case, or be empty to clear the
    // choice; any other text fails as read-only.
    int index = v.empty() ? -1 : FindItem(v);
    if (index < 0 && !v.empty()) detail::Fail(kPropertyReadOnly);
    SetListIndex(index);
    return;
  }
  bool changed = v != edit_.text;
  edit_.text = std::move(v);
  edit_.selStart = 0;
  edit_.selLength = 0;
  // The current entry becomes the first entry equal to the text, set directly so the hook does not
  // overwrite the typed text. Change follows only a real change.
  listIndex_ = -1;
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].text == edit_.text) {
      listIndex_ = static_cast<int>(i);
      break;
    }
  if (changed) Change();
}

void ComboBox::SetSelStart(int v) {
  if (v < 0) detail::Fail(kInvalidPropertyValue);
  edit_.selStart = v;
  // Moving the start drops any selection length.
  edit_.selLength = 0;
  edit_.Clamp();
}

void ComboBox::SetSelLength(int v) {
  if (v < 0) detail::Fail(kInvalidPropertyValue);
  edit_.selLength = v;
  edit_.Clamp();
}

bool ComboBox::UserKeyDown(int keyCode, int shift) {
  if (!IsList()) {
    if (keyCode == vbKeyDelete) {
      if (edit_.DeleteForward()) {
        listIndex_ = -1;
        Change();
      }
      return true;
    }
    // Keys the edit part does not consume fall through to list navigation.
    if (edit_.MoveCaret(keyCode)) return true;
  }
  return ListControl::UserKeyDown(keyCode, shift);
}

void ComboBox::UserKeyPress(int keyAscii) {
  if (IsList()) {
    if (keyAscii <= vbKeySpace || keyAscii > 126) return;
    int n = ListCount();
    for (int k = 1; k <= n; ++k) {
      int i = (listIndex_ + k) % n;
      if (!items_[i].text.empty() &&
          std::tolower(static_cast<unsigned char>(items_[i].text[0])) == std::tolower(keyAscii)) {
        SetListIndex(i);
        return;
      }
    }
    return;
  }
  // Return is ignored in the edit part.
  if (keyAscii == vbKeyReturn) return;
  bool changed = false;
  if (keyAscii == vbKeyBack)
    changed = edit_.Backspace();
  else if (keyAscii >= vbKeySpace || keyAscii < 0) {
    char c = static_cast<char>(keyAscii);
    changed = edit_.ReplaceSelection(std::string_view(&c, 1));
  }
  if (!changed) return;
  // Typing drops the current entry directly, without the hook, so the edited text stays.
  listIndex_ = -1;
  Change();
}

bool ComboBox::UserSetText(std::string_view text) {
  SetText(std::string(text));
  return true;
}

// ---------------------------------------------------------------- DriveListBox

DriveListBox::DriveListBox(Form* form, std::string name, int index) : ListControl(form, std::move(name), index) {
  Refresh();
}

void DriveListBox::Refresh() {
  // The current drive is kept across a refresh while it is still mapped; entries take the
  // lower-case "x:" form.
  std::string current = Drive();
  items_.clear();
  const auto map = platform::files::DriveMapNow();
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    if (map->RootOfDrive(letter)) items_.push_back(Item{std::string(1, static_cast<char>(std::tolower(letter))) + ":"});
  listIndex_ = -1;
  if (!current.empty()) listIndex_ = FindItem(current);
  // At first the drive of the folder a folder list opens at.
  if (listIndex_ < 0) {
    const std::string start = platform::files::StartFolder();
    listIndex_ = FindItem(std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(start[0])))) + ":");
  }
  // After that comes c:, then the first drive. listIndex_ is set directly, so Refresh raises no
  // Change.
  if (listIndex_ < 0) listIndex_ = FindItem("c:");
  if (listIndex_ < 0 && !items_.empty()) listIndex_ = 0;
}

std::string DriveListBox::Drive() const { return List(listIndex_); }

void DriveListBox::SetDrive(std::string_view drive) {
  if (drive.empty()) detail::Fail(kDeviceUnavailable);
  // Only the first character counts, so "D:\data" selects "d:".
  std::string key = std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(drive[0])))) + ":";
  int index = FindItem(key);
  if (index < 0) detail::Fail(kDeviceUnavailable);
  SetListIndex(index);
}

void DriveListBox::OnListIndexChanged() { Change(); }

bool DriveListBox::UserChoose(std::string_view entry) {
  // The entry's first character is checked with FindItem, which ignores case, before SetDrive
  // repeats the lookup.
  if (entry.empty() || FindItem(std::string(1, entry[0]) + ":") < 0) NoEntry(*this, entry);
  SetDrive(entry);
  return true;
}

// ---------------------------------------------------------------- DirListBox

namespace {

// Where a folder or file list opens: the current folder on a drive the
// person mapped, else such a drive's root (never a folder of the machine
// that no drive holds).
std::string CurrentFolder() { return platform::files::StartFolder(); }

// The Windows form of an existing folder; RuntimeError 76 when there is none.
std::pair<std::string, std::filesystem::path> ExistingFolder(std::string_view windowsPath) {
  // Returns the folder both in Windows form, for path_, and in native form, for listing.
  auto native = platform::files::ToNative(windowsPath);
  std::error_code ec;
  if (!std::filesystem::is_directory(native, ec)) detail::Fail(platform::rt::kPathNotFound, "Path not found: " + std::string(windowsPath));
  return {platform::files::ToWindows(native), native};
}

std::vector<std::string> SortedEntries(const std::filesystem::path& folder, bool folders) {
  std::vector<std::string> names;
  std::error_code ec;
  // Errors while listing end up in ec, so an unreadable folder gives an empty list. With folders
  // false, only regular files count, and names sort ignoring case.
  for (auto& e : std::filesystem::directory_iterator(folder, ec)) {  // lists: a person's folder
    std::error_code ec2;
    bool isDir = e.is_directory(ec2);
    if (folders ? isDir : (!isDir && e.is_regular_file(ec2))) names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return detail::ILess(a, b); });
  return names;
}

}  // namespace

DirListBox::DirListBox(Form* form, std::string name, int index) : Control(form, std::move(name), index) {
  SetDesignColours(vbWindowBackground, vbWindowText);
  path_ = CurrentFolder();
  Refresh();
}

void DirListBox::Refresh() {
  subfolders_.clear();
  try {
    subfolders_ = SortedEntries(platform::files::ToNative(path_), true);
  } catch (const platform::rt::RuntimeError&) {  // default: shown empty
    // A folder that cannot be read shows no sub-folders.
  }
  listIndex_ = -1;
}

void DirListBox::SetPath(std::string_view windowsPath) {
  auto [shown, native] = ExistingFolder(windowsPath);
  // The comparison ignores case, so a path differing only in case is stored without raising
  // Change.
  bool changed = !rt::SameText(shown, path_);
  path_ = shown;
  subfolders_ = SortedEntries(native, true);
  listIndex_ = -1;
  if (changed) Change();
}

std::string DirListBox::List(int index) const {
  // Indexes 0 and up give the full paths of sub-folders. -1 gives path_ itself and each lower
  // index one parent further, so -2 is path_'s parent; indexes past the root give an empty string.
  if (index >= 0) return index < ListCount() ? platform::files::BuildPath(path_, subfolders_[index]) : std::string();
  std::string folder = path_;
  for (int i = -1; i > index && !folder.empty(); --i) folder = platform::files::GetParentFolderName(folder);
  return folder;
}

int DirListBox::AncestorCount() const {
  // Counts path_ and every parent up to the root, which is how many negative indexes are valid;
  // -AncestorCount() names the root.
  int count = 0;
  for (std::string folder = path_; !folder.empty(); folder = platform::files::GetParentFolderName(folder)) ++count;
  return count;
}

void DirListBox::SetListIndex(int index) {
  if (index < -AncestorCount() || index >= ListCount()) detail::Fail(kInvalidPropertyValue);
  if (index == listIndex_) return;
  listIndex_ = index;
  // Only Click is raised; opening the folder is left to Return or UserChoose.
  Click();
}

bool DirListBox::UserChoose(std::string_view entry) {
  // Tries "..", then a sub-folder name (exact before case-insensitive), then the full path of any
  // listed ancestor or sub-folder.
  if (entry == "..") {
    std::string parent = platform::files::GetParentFolderName(path_);
    if (parent.empty()) NoEntry(*this, entry);
    SetPath(parent);
    return true;
  }
  int index = FindEntry(subfolders_, entry);
  if (index >= 0) {
    SetPath(List(index));
    return true;
  }
  for (int i = -AncestorCount(); i < ListCount(); ++i)
    if (rt::SameText(List(i), entry)) {
      SetPath(List(i));
      return true;
    }
  NoEntry(*this, entry);
}

bool DirListBox::UserKeyDown(int keyCode, int) {
  const int first = -AncestorCount(), last = ListCount() - 1;
  switch (keyCode) {
    case vbKeyDown: SetListIndex(std::min(last, listIndex_ + 1)); return true;
    case vbKeyUp: SetListIndex(std::max(first, listIndex_ - 1)); return true;
    case vbKeyHome: SetListIndex(first); return true;
    case vbKeyEnd: SetListIndex(std::max(first, last)); return true;
    // With nothing current, List(-1) is the open folder itself, so Return re-opens it without a
    // Change.
    case vbKeyReturn: SetPath(List(listIndex_)); return true;
    default: return false;
  }
}

void DirListBox::UserKeyPress(int keyAscii) {
  if (keyAscii <= vbKeySpace || keyAscii > 126 || subfolders_.empty()) return;
  int n = ListCount();
  for (int k = 1; k <= n; ++k) {
    // A current ancestor (negative index) counts as -1, so the search starts at sub-folder 0.
    int i = (std::max(listIndex_, -1) + k) % n;
    if (!subfolders_[i].empty() &&
        std::tolower(static_cast<unsigned char>(subfolders_[i][0])) == std::tolower(keyAscii)) {
      SetListIndex(i);
      return;
    }
  }
}

// ---------------------------------------------------------------- FileListBox

FileListBox::FileListBox(Form* form, std::string name, int index) : ListControl(form, std::move(name), index) {
  path_ = CurrentFolder();
  Refresh();
}

void FileListBox::Refresh() {
  items_.clear();
  listIndex_ = -1;
  std::vector<std::string> patterns;
  std::size_t start = 0;
  // Splits pattern_ on ';', trims spaces and drops empty pieces: "*.txt; *.log" gives two
  // patterns, and an empty pattern lists nothing.
  while (start <= pattern_.size()) {
    std::size_t end = pattern_.find(';', start);
    if (end == std::string::npos) end = pattern_.size();
    std::string p = pattern_.substr(start, end - start);
    p.erase(0, p.find_first_not_of(' '));
    p.erase(p.find_last_not_of(' ') + 1);
    if (!p.empty()) patterns.push_back(p);
    start = end + 1;
  }
  std::vector<std::string> names;
  try {
    names = SortedEntries(platform::files::ToNative(path_), false);
  } catch (const platform::rt::RuntimeError&) {  // default: shown empty
    // A folder that cannot be read lists no files.
  }
  // Each file is listed once, at the first pattern it matches, in the sorted order from
  // SortedEntries.
  for (auto& n : names)
    for (auto& p : patterns)
      if (platform::files::MatchesWildcard(p, n)) {
        items_.push_back(Item{n});
        break;
      }
}

void FileListBox::SetPath(std::string_view windowsPath) {
  auto [shown, native] = ExistingFolder(windowsPath);
  bool changed = !rt::SameText(shown, path_);
  path_ = shown;
  Refresh();
  if (changed) PathChange();
}

void FileListBox::SetPattern(std::string pattern) {
  // The list is rebuilt even when the pattern is the same; PatternChange follows only a change.
  bool changed = pattern != pattern_;
  pattern_ = std::move(pattern);
  Refresh();
  if (changed) PatternChange();
}

// ---------------------------------------------------------------- ListView

template <class T>
T& KeyedList<T>::Insert(int index, std::unique_ptr<T> item) {
  // Non-empty keys must be unique ignoring case, while empty keys may repeat. Indexes are 1-based,
  // and -1 or Count() + 1 appends.
  if (!item->Key.empty())
    for (auto& it : items_)
      if (rt::SameText(it->Key, item->Key)) detail::Fail(kKeyNotUnique);
  if (index != -1 && (index < 1 || index > Count() + 1)) detail::Fail(kListIndexOutOfBounds);
  // The reference is taken before ownership moves into the vector. It stays valid while the item
  // is held, since inserts and sorts move only the owning pointers.
  T& ref = *item;
  items_.insert(index == -1 ? items_.end() : items_.begin() + (index - 1), std::move(item));
  Renumber();
  return ref;
}

template <class T>
T& KeyedList<T>::Item(int index) const {
  if (index < 1 || index > Count()) detail::Fail(kListIndexOutOfBounds);
  return *items_[index - 1];
}

template <class T>
T& KeyedList<T>::Item(std::string_view key) const {
  for (auto& it : items_)
    if (rt::SameText(it->Key, key)) return *it;
  detail::Fail(kElementNotFound);
}

template <class T>
void KeyedList<T>::Remove(int index) {
  // Called only to validate the index.
  Item(index);
  items_.erase(items_.begin() + (index - 1));
  Renumber();
}

template <class T>
void KeyedList<T>::Renumber() noexcept {
  // Keeps every item's index_ equal to its 1-based position.
  for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->index_ = static_cast<int>(i) + 1;
}

// Explicit instantiation makes these member definitions available for the two element types.
template class KeyedList<ColumnHeader>;
template class KeyedList<ListItem>;

ColumnHeader& ColumnHeaders::Add(int index, std::string key, std::string text, double width) {
  auto header = std::make_unique<ColumnHeader>();
  header->Key = std::move(key);
  header->Text = std::move(text);
  header->Width = width;
  return Insert(index, std::move(header));
}

std::string ListItem::SubItems(int i) const {
  if (i < 1) detail::Fail(kInvalidPropertyValue);
  // Sub-items are 1-based; one never set reads as empty, and setting one grows the list as needed.
  return i <= static_cast<int>(sub_.size()) ? sub_[i - 1] : std::string();
}

void ListItem::SetSubItems(int i, std::string text) {
  if (i < 1) detail::Fail(kInvalidPropertyValue);
  if (static_cast<int>(sub_.size()) < i) sub_.resize(i);
  sub_[i - 1] = std::move(text);
}

ListItem& ListItems::Add(int index, std::string key, std::string text) {
  auto item = std::make_unique<ListItem>();
  item->Key = std::move(key);
  item->Text = std::move(text);
  ListItem& ref = Insert(index, std::move(item));
  // added_ runs after the insert, so in a sorted ListView the new item is already in place and
  // renumbered when Add returns.
  if (added_) added_();
  return ref;
}

ListView::ListView(Form* form, std::string name, int index) : Control(form, std::move(name), index) {
  SetDesignColours(vbWindowBackground, vbWindowText);
  items_.added_ = [this] {
    if (sorted_) Sort();
  };
}

void ListView::SetSorted(bool v) {
  sorted_ = v;
  if (sorted_) Sort();
}

void ListView::SetSortKey(int v) {
  if (v < 0) detail::Fail(kInvalidPropertyValue);
  sortKey_ = v;
  if (sorted_) Sort();
}

void ListView::SetSortOrder(int v) {
  if (v != lvwAscending && v != lvwDescending) detail::Fail(kInvalidPropertyValue);
  sortOrder_ = v;
  if (sorted_) Sort();
}

void ListView::Sort() {
  // SortKey 0 sorts by Text and any other value by that sub-item, read as empty where missing.
  // Descending swaps the operands, and the stable sort keeps equal keys in insertion order.
  auto keyOf = [this](const ListItem& i) { return sortKey_ == 0 ? i.Text : i.SubItems(sortKey_); };
  std::stable_sort(items_.items_.begin(), items_.items_.end(), [&](const auto& a, const auto& b) {
    return sortOrder_ == lvwAscending ? detail::ILess(keyOf(*a), keyOf(*b)) : detail::ILess(keyOf(*b), keyOf(*a));
  });
  // Renumbering makes each item's index follow its new position.
  items_.Renumber();
}

ListItem* ListView::SelectedItem() const noexcept {
  for (auto& i : items_.items_)
    if (i->Selected) return i.get();
  return nullptr;
}

bool ListView::UserChoose(std::string_view entry) {
  std::vector<std::string> texts;
  for (auto& i : items_.items_) texts.push_back(i->Text);
  int index = FindEntry(texts, entry);
  if (index < 0) NoEntry(*this, entry);
  // Choosing selects only the matched item, then raises ItemClick before Click.
  for (auto& i : items_.items_) i->Selected = false;
  ListItem& item = *items_.items_[index];
  item.Selected = true;
  ItemClick(item);
  Click();
  return true;
}

std::string ListView::DisplayText() const {
  // Shows the first selected item's text, or empty text when none is selected.
  ListItem* s = SelectedItem();
  return s ? s->Text : std::string();
}

}  // namespace platform::ui
