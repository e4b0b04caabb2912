#pragma once
// List controls: list and combo boxes, the drive, folder and file lists, and
// the list view in report view.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rt/Error.h"
#include "platform/ui/Controls.h"

namespace platform::ui {

// What list and combo boxes share: entries with item data, the current
// entry, sorting.
class ListControl : public Control {
 public:
  ListControl(Form* form, std::string name, int index);
  bool CanHaveFocus() const noexcept override { return true; }

  // Adds an entry at the end, at index, or, when Sorted, in its place
  // (without regard to case). RuntimeError 5 for an index beyond the end.
  void AddItem(std::string item, int index = -1);
  // RuntimeError 5 for an index that has no entry.
  void RemoveItem(int index);
  void Clear();
  // The entry of an index; "" for an index that has none.
  std::string List(int index) const;
  void SetList(int index, std::string text);
  int ListCount() const noexcept { return static_cast<int>(items_.size()); }
  // The index of the entry added last.
  int NewIndex() const noexcept { return newIndex_; }
  // The current entry, -1 for none. Setting it raises Click when it changes;
  // RuntimeError 380 below -1 or beyond the last entry.
  int ListIndex() const noexcept { return listIndex_; }
  void SetListIndex(int index);
  long ItemData(int index) const;  // RuntimeError 381 for a bad index
  void SetItemData(int index, long value);
  bool Sorted() const noexcept { return sorted_; }
  void SetSorted(bool v);
  // The first entry equal to text without regard to case, or -1.
  int FindItem(std::string_view text) const;

 protected:
  struct Item {
    std::string text;
    long data = 0;
    bool selected = false;
  };
  // Called after ListIndex changed (before Click).
  virtual void OnListIndexChanged() {}
 public:
  // A person's click on the entry at index with the keys held (vbShiftMask,
  // vbCtrlMask): the entry becomes current. A list of several selected
  // entries selects as on the platform (ListBox).
  virtual void UserClickEntry(int index, int shift);
 protected:
  bool UserKeyDown(int keyCode, int shift) override;
  bool UserChoose(std::string_view entry) override;
  void CheckIndex(int index, platform::rt::ErrorNumber error) const;
  std::vector<Item> items_;
  int listIndex_ = -1;

 private:
  int newIndex_ = -1;
  bool sorted_ = false;
};

class ListBox : public ListControl {
 public:
  ListBox(Form* form, std::string name, int index = -1);
  const char* TypeName() const override { return "ListBox"; }

  // vbListBoxStandard or vbListBoxCheckbox (each entry has a check box,
  // which is its Selected state).
  int Style() const noexcept { return style_; }
  void SetStyle(int v) noexcept { style_ = v; }
  // 0 one entry, 1 or 2 several entries may be selected. A person's click
  // (UserClickEntry, a session's choose) in a list of 2 (extended) selects
  // that entry alone, Ctrl+click adds or removes it, Shift+click selects the
  // entries from the last click to it, and the arrow keys select the entry
  // they move to alone; in a list of 1 (simple) a click adds or removes the
  // entry. Code that sets ListIndex or Selected changes only what it sets.
  int MultiSelect() const noexcept { return multiSelect_; }
  void SetMultiSelect(int v) noexcept { multiSelect_ = v; }
  // Selected entries (checked ones in the check-box style). In a
  // single-selection list without check boxes, selecting an entry makes it
  // current (raising Click).
  bool Selected(int index) const;  // RuntimeError 381 for a bad index
  void SetSelected(int index, bool v);
  int SelCount() const;
  // The current entry's text.
  std::string Text() const { return List(listIndex_); }

  Event<int> ItemCheck;  // Item

 protected:
  void OnListIndexChanged() override;
  void UserKeyPress(int keyAscii) override;
  bool UserKeyDown(int keyCode, int shift) override;
  bool UserChoose(std::string_view entry) override;
  std::string DisplayText() const override { return Text(); }

 public:
  void UserClickEntry(int index, int shift) override;

 private:
  // Selects exactly the entries of want; Click when that or the current entry changed.
  void SelectByPerson(int current, const std::vector<bool>& want);
  int style_ = vbListBoxStandard;
  int multiSelect_ = 0;
  int anchor_ = -1;  // the entry of the last click without Shift
};

class ComboBox : public ListControl {
 public:
  ComboBox(Form* form, std::string name, int index = -1);
  const char* TypeName() const override { return "ComboBox"; }

  // vbComboDropdown (editable), vbComboSimple, vbComboDropdownList.
  int Style() const noexcept { return style_; }
  void SetStyle(int v) noexcept { style_ = v; }
  const std::string& Text() const noexcept { return edit_.text; }
  // Editable styles: raises Change when the text changes; an entry equal to
  // the text becomes current without Click. The drop-down list style takes
  // a text only when it matches an entry (without regard to case): that
  // entry becomes current (Click); any other text is RuntimeError 383.
  void SetText(std::string v);
  int SelStart() const noexcept { return edit_.selStart; }
  void SetSelStart(int v);
  int SelLength() const noexcept { return edit_.selLength; }
  void SetSelLength(int v);
  std::string SelText() const { return edit_.SelText(); }

  Event<> Change;

 protected:
  void OnListIndexChanged() override;
  bool UserKeyDown(int keyCode, int shift) override;
  void UserKeyPress(int keyAscii) override;
  bool UserSetText(std::string_view text) override;
  void UserCaret(bool selectAll) override {
    if (!IsList()) edit_.PlaceCaret(selectAll);
  }
  std::string DisplayText() const override { return edit_.text; }

 private:
  bool IsList() const noexcept { return style_ == vbComboDropdownList; }
  detail::EditBuffer edit_;
  int style_ = vbComboDropdown;
};

// The drives of the drive map ("c:", "d:" ...).
class DriveListBox : public ListControl {
 public:
  DriveListBox(Form* form, std::string name, int index = -1);
  const char* TypeName() const override { return "DriveListBox"; }

  // The current drive as "c:". Setting it takes the drive letter of the text
  // ("D", "d:", "D:\data"); RuntimeError 68 for a drive that is not mapped.
  // A change raises Change.
  std::string Drive() const;
  void SetDrive(std::string_view drive);
  // Reads the drive map again.
  void Refresh();

  Event<> Change;

 protected:
  void OnListIndexChanged() override;
  bool UserChoose(std::string_view entry) override;
  std::string DisplayText() const override { return Drive(); }
};

// The sub-folders of a folder.
class DirListBox : public Control {
 public:
  DirListBox(Form* form, std::string name, int index = -1);
  const char* TypeName() const override { return "DirListBox"; }
  bool CanHaveFocus() const noexcept override { return true; }

  // The folder shown, in Windows form. Setting it lists its sub-folders and
  // raises Change when it differs; RuntimeError 76 for a folder that does
  // not exist. Starts at the current folder.
  const std::string& Path() const noexcept { return path_; }
  void SetPath(std::string_view windowsPath);
  // List(-1) is the folder itself, List(-2) the folder that holds it and so
  // on up to the drive's root; List(0 ..) its sub-folders (full paths,
  // sorted without regard to case).
  std::string List(int index) const;
  int ListCount() const noexcept { return static_cast<int>(subfolders_.size()); }
  // How many folders the list shows above the sub-folders: the open folder
  // and those that hold it (List(-AncestorCount()) is the root).
  int AncestorCount() const;
  // The highlighted folder (-1 the open one, below -1 one that holds it);
  // a change raises Click. RuntimeError 380 outside -AncestorCount() ..
  // ListCount() - 1.
  int ListIndex() const noexcept { return listIndex_; }
  void SetListIndex(int index);
  void Refresh();

  Event<> Change;

 protected:
  // A person's choice opens the folder: "..", a sub-folder's name, or the
  // full path of any folder the list shows.
  bool UserChoose(std::string_view entry) override;
  // Up, Down, Home and End move the highlight over the folders shown; Enter
  // opens the highlighted folder; a letter highlights the next sub-folder
  // that begins with it.
  bool UserKeyDown(int keyCode, int shift) override;
  // Enter opens a highlighted sub-folder or folder above (not the open one).
  bool TakesEnter() const noexcept override { return listIndex_ != -1; }
  void UserKeyPress(int keyAscii) override;
  std::string DisplayText() const override { return path_; }

 private:
  std::string path_;
  std::vector<std::string> subfolders_;
  int listIndex_ = -1;
};

// The files of a folder that match a pattern.
class FileListBox : public ListControl {
 public:
  FileListBox(Form* form, std::string name, int index = -1);
  const char* TypeName() const override { return "FileListBox"; }

  // The folder, in Windows form; a change lists the folder again and raises
  // PathChange. RuntimeError 76 for a folder that does not exist.
  const std::string& Path() const noexcept { return path_; }
  void SetPath(std::string_view windowsPath);
  // Wildcard patterns separated by ";" ("*.*" by default); a change raises
  // PatternChange.
  const std::string& Pattern() const noexcept { return pattern_; }
  void SetPattern(std::string pattern);
  // The current file's name (without folder), "" for none.
  std::string FileName() const { return List(listIndex_); }
  void Refresh();

  Event<> PathChange;
  Event<> PatternChange;

 protected:
  std::string DisplayText() const override { return FileName(); }

 private:
  std::string path_;
  std::string pattern_ = "*.*";
};

// A 1-based collection whose members may carry a unique key: the column
// headers and the items of a list view.
template <class T>
class KeyedList {
 public:
  T& Item(int index) const;              // 1-based; RuntimeError 35600
  T& Item(std::string_view key) const;   // RuntimeError 35601
  T& operator()(int index) const { return Item(index); }
  void Remove(int index);
  void Clear() noexcept { items_.clear(); }
  int Count() const noexcept { return static_cast<int>(items_.size()); }

 protected:
  // Inserts at the end, or before the 1-based index; a non-empty key must
  // be unique (RuntimeError 35602).
  T& Insert(int index, std::unique_ptr<T> item);
  void Renumber() noexcept;
  std::vector<std::unique_ptr<T>> items_;
};

class ColumnHeader {
 public:
  std::string Text;
  std::string Key;
  std::string Tag;
  double Width = 1440;
  int Alignment = 0;
  int Index() const noexcept { return index_; }

 private:
  template <class> friend class KeyedList;
  int index_ = 0;
};

class ColumnHeaders : public KeyedList<ColumnHeader> {
 public:
  ColumnHeader& Add(int index = -1, std::string key = {}, std::string text = {}, double width = 1440);
};

class ListItem {
 public:
  std::string Text;
  std::string Key;
  std::string Tag;
  bool Selected = false;
  bool Checked = false;
  int Index() const noexcept { return index_; }
  // The text of column i + 1 (1-based); "" when unset.
  std::string SubItems(int i) const;
  void SetSubItems(int i, std::string text);  // RuntimeError 380 below 1

 private:
  template <class> friend class KeyedList;
  int index_ = 0;
  std::vector<std::string> sub_;
};

class ListItems : public KeyedList<ListItem> {
 public:
  ListItem& Add(int index = -1, std::string key = {}, std::string text = {});

 private:
  friend class ListView;
  std::function<void()> added_;  // keeps a sorted view sorted
};

// A list view; only the report view (lvwReport) is modelled in detail.
class ListView : public Control {
 public:
  ListView(Form* form, std::string name, int index = -1);
  const char* TypeName() const override { return "ListView"; }
  bool CanHaveFocus() const noexcept override { return true; }

  int View() const noexcept { return view_; }
  void SetView(int v) noexcept { view_ = v; }
  // While Sorted, the items stay ordered by the text of column SortKey (0 the
  // item's text, k its sub-item k), without regard to case, in SortOrder.
  bool Sorted() const noexcept { return sorted_; }
  void SetSorted(bool v);
  int SortKey() const noexcept { return sortKey_; }
  void SetSortKey(int v);
  int SortOrder() const noexcept { return sortOrder_; }
  void SetSortOrder(int v);

  platform::ui::ColumnHeaders& ColumnHeaders() noexcept { return headers_; }
  platform::ui::ListItems& ListItems() noexcept { return items_; }
  ListItem* SelectedItem() const noexcept;

  Event<ListItem&> ItemClick;
  Event<ColumnHeader&> ColumnClick;

 protected:
  bool UserChoose(std::string_view entry) override;
  std::string DisplayText() const override;

 private:
  void Sort();
  int view_ = lvwIcon;
  bool sorted_ = false;
  int sortKey_ = 0;
  int sortOrder_ = lvwAscending;
  platform::ui::ColumnHeaders headers_;
  platform::ui::ListItems items_;
};

}  // namespace platform::ui
