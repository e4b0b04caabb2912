/*
 * Keeps spreadsheets in memory behind automation objects and writes them out as .xlsx files.
 * ExcelApplication creates one shared Active record and a Workbooks collection. Add builds a
 * BookState with one sheet and makes it active. Workbook, Worksheet and Range objects each hold
 * shared pointers to the BookState and Sheet they were made from, so a write through any of them
 * changes the same cell map. Writes check that the book is still open and mark it unsaved. SaveAs
 * hands the Book to WriteXlsx. Quit marks every book closed and clears Active, so objects still
 * held afterwards raise kExcelFailed.
 */
#include "platform/office/Excel.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <cmath>
#include <utility>

#include "platform/com/Creation.h"
#include "platform/com/DispatchError.h"
#include "platform/com/Object.h"
#include "platform/com/Server.h"
#include "platform/files/Paths.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"

namespace platform::office {

using com::Arguments;
using com::Variant;

namespace {

// The source name that every DispatchError raised in this file carries.
constexpr const char* kExcelSource = "Microsoft Excel";
// Upper bounds for Cells and ParseCell; 16384 is the column ColumnNumber gives for "XFD".
constexpr int32_t kMaxRow = 1048576;
constexpr int32_t kMaxColumn = 16384;
// Width reported by ColumnWidth for a column AutoFit never sized, and given by AutoFit to a column
// it finds empty.
constexpr double kDefaultWidth = 8.43;

// Every kExcelFailed error goes through here; being noreturn, callers can carry on as though a
// check had passed.
[[noreturn]] void Fail(const std::string& text) { throw com::DispatchError(kExcelFailed, text, kExcelSource); }

// A plain number with "." as separator, blanks around allowed.
bool PlainNumber(std::string_view text, double& value) {
  // The value is left untouched when the text is not a number.
  const auto number = platform::rt::ReadFileNumber(text);
  if (number) value = *number;
  return number.has_value();
}

// Base 26 with no zero digit, letter case ignored: "A" is 1, "Z" is 26, "AA" is 27 and "XFD" is
// 24*676 + 6*26 + 4 = 16384. Returns 0 for an empty text, more than three characters, any
// non-letter, or a column past kMaxColumn; callers treat 0 as failure.
int32_t ColumnNumber(std::string_view letters) {
  if (letters.empty() || letters.size() > 3) return 0;
  int32_t column = 0;
  for (char c : letters) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') return 0;
    column = column * 26 + (c - 'A' + 1);
  }
  return column <= kMaxColumn ? column : 0;
}

// Inverse of ColumnNumber, built from the last letter: 28 gives (27 % 26) = 1, "B", then column 1
// gives "A", so "AB". Gives an empty text for 0 or less.
std::string ColumnLetters(int32_t column) {
  std::string letters;
  while (column > 0) {
    letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
    column = (column - 1) / 26;
  }
  return letters;
}

// A block of cells; whole columns when `columns` is set (rows unused).
struct Area {
  // Inclusive bounds, counted from 1.
  int32_t row1 = 1, column1 = 1, row2 = 1, column2 = 1;
  bool columns = false;
};

// Without a colon both corners come from the same text, so "B4" is a one-cell area. "A2:" fails
// because its empty last corner does not parse.
Area ParseRange(std::string_view address) {
  Area area;
  const auto colon = address.find(':');
  std::string_view first = address.substr(0, colon);
  std::string_view last = colon == std::string_view::npos ? first : address.substr(colon + 1);
  if (!ParseCell(first, area.row1, area.column1) || !ParseCell(last, area.row2, area.column2)) {
    Fail("Method 'Range' of object '_Worksheet' failed (" + std::string(address) + ")");
  }
  // Corners are normalised so that "D3:A2" names the same block as "A2:D3".
  if (area.row1 > area.row2) std::swap(area.row1, area.row2);
  if (area.column1 > area.column2) std::swap(area.column1, area.column2);
  return area;
}

// Letters only: "A1" fails because ColumnNumber rejects the digit. The rows keep their defaults
// and go unused.
Area ParseColumns(std::string_view address) {
  Area area;
  area.columns = true;
  const auto colon = address.find(':');
  area.column1 = ColumnNumber(address.substr(0, colon));
  area.column2 = colon == std::string_view::npos ? area.column1 : ColumnNumber(address.substr(colon + 1));
  if (area.column1 == 0 || area.column2 == 0) {
    Fail("Method 'Columns' of object '_Worksheet' failed (" + std::string(address) + ")");
  }
  if (area.column1 > area.column2) std::swap(area.column1, area.column2);
  return area;
}

// A workbook of the application; `open` turns false when it is closed.
struct BookState {
  Book book;
  bool open = true;
  bool saved = true;
  std::string name;
};

void CheckOpen(const BookState& state) {
  if (!state.open) Fail("The workbook has been closed.");
}

// A block of one sheet. It holds the book as well as the sheet so that each access can check the
// book is still open and each change can mark it unsaved.
class Range : public com::Object {
 public:
  Range(std::shared_ptr<BookState> book, std::shared_ptr<Sheet> sheet, Area area)
      : Object("Range", Members()), book_(std::move(book)), sheet_(std::move(sheet)), area_(area) {}

  static const com::MemberTable& Members() {
    using enum com::CallKind;
    static const com::MemberTable table = com::MemberTable::Of<Range>({
        {6, "Value", PropertyGet, 0, 0, [](Range& self, Arguments&) { return self.GetValue(); }},
        {6, "Value", PropertyPut, 1, 0,
         [](Range& self, Arguments& args) -> Variant {
           self.SetValue(args[0]);
           return {};
         }},
        {0x88, "HorizontalAlignment", PropertyGet, 0, 0,
         [](Range& self, Arguments&) -> Variant { return self.First().alignment; }},
        {0x88, "HorizontalAlignment", PropertyPut, 1, 0,
         [](Range& self, Arguments& args) -> Variant {
           // Every cell of the block gets the alignment, including cells that did not exist yet.
           const int32_t alignment = args.Long(0);
           self.Each([&](SheetCell& cell) { cell.alignment = alignment; });
           return {};
         }},
        {0xC1, "NumberFormat", PropertyGet, 0, 0,
         [](Range& self, Arguments&) -> Variant {
           // Reads come from the top-left cell only, and an empty format is reported as "General".
           const std::string& format = self.First().numberFormat;
           return format.empty() ? std::string("General") : format;
         }},
        {0xC1, "NumberFormat", PropertyPut, 1, 0,
         [](Range& self, Arguments& args) -> Variant {
           std::string format = args.String(0);
           // "General", in any case, is stored as empty, so Shown uses the general form and
           // WriteXlsx needs no format for it.
           if (platform::rt::StrComp(format, "General", true) == 0) format.clear();
           self.Each([&](SheetCell& cell) { cell.numberFormat = format; });
           return {};
         }},
        {0xF2, "ColumnWidth", PropertyGet, 0, 0,
         [](Range& self, Arguments&) -> Variant {
           // Only the first column of the block is consulted.
           auto found = self.sheet_->columnWidths.find(self.area_.column1);
           return found == self.sheet_->columnWidths.end() ? kDefaultWidth : found->second;
         }},
        {0xEC, "Address", PropertyGet, 0, 0, [](Range& self, Arguments&) -> Variant { return self.Address(); }},
        {0xED, "AutoFit", Method, 0, 0,
         [](Range& self, Arguments&) -> Variant {
           self.AutoFit();
           return {};
         }},
    });
    return table;
  }

 private:
  // Fails on a closed book before anything is marked.
  void Touch() {
    CheckOpen(*book_);
    book_->saved = false;
  }

  // operator[] creates a default cell for every position of the block. So even a format set on an
  // empty cell leaves an entry, which WriteXlsx writes as a blank. Whole-column blocks fail here
  // because their rows are unused.
  template <class F>
  void Each(F&& f) {
    Touch();
    if (area_.columns) Fail("Whole columns take no values or formats here.");
    for (int32_t r = area_.row1; r <= area_.row2; ++r) {
      for (int32_t c = area_.column1; c <= area_.column2; ++c) f(sheet_->cells[{r, c}]);
    }
  }

  // A copy of the top-left cell, or a default cell when none exists; unlike Each, it creates
  // nothing.
  SheetCell First() const {
    CheckOpen(*book_);
    auto found = sheet_->cells.find({area_.row1, area_.column1});
    return found == sheet_->cells.end() ? SheetCell{} : found->second;
  }

  // A cell without a value reads as an empty Variant.
  Variant GetValue() const {
    const SheetCell cell = First();
    if (const double* number = std::get_if<double>(&cell.value)) return *number;
    if (const std::string* text = std::get_if<std::string>(&cell.value)) return *text;
    return {};
  }

  void SetValue(const Variant& value) {
    decltype(SheetCell::value) stored;
    switch (value.Type()) {
      case com::VarType::Empty:
      case com::VarType::Null:
        break;
      case com::VarType::String: {
        const std::string text = value.ToString();
        double number = 0;
        if (PlainNumber(text, number)) {
          stored = number;
        } else if (!text.empty()) {
          stored = text;
        }
        break;
      }
      case com::VarType::Boolean:
        stored = value.ToBool() ? std::string("TRUE") : std::string("FALSE");
        break;
      default:
        stored = value.ToDouble();
    }
    Each([&](SheetCell& cell) { cell.value = stored; });
  }

  // Absolute form: "$B$4" for one cell, "$A$2:$D$3" for a block, "$A:$D" for columns.
  std::string Address() const {
    if (area_.columns) return "$" + ColumnLetters(area_.column1) + ":$" + ColumnLetters(area_.column2);
    std::string first = "$" + ColumnLetters(area_.column1) + "$" + std::to_string(area_.row1);
    if (area_.row1 == area_.row2 && area_.column1 == area_.column2) return first;
    return first + ":$" + ColumnLetters(area_.column2) + "$" + std::to_string(area_.row2);
  }

  // Scans the whole cell map once per column of the block. Rows are limited to the block unless it
  // is whole columns. The length counted is the byte size of Shown, so "Title" gives 5 + 0.71 =
  // 5.71.
  void AutoFit() {
    Touch();
    for (int32_t c = area_.column1; c <= area_.column2; ++c) {
      std::size_t longest = 0;
      for (const auto& [at, cell] : sheet_->cells) {
        if (at.second != c) continue;
        if (!area_.columns && (at.first < area_.row1 || at.first > area_.row2)) continue;
        longest = std::max(longest, sheet_->Shown(at.first, at.second).size());
      }
      // An empty column keeps the standard width; a character is one unit,
      // with a little room on either side.
      sheet_->columnWidths[c] = longest == 0 ? kDefaultWidth : static_cast<double>(longest) + 0.71;
    }
  }

  std::shared_ptr<BookState> book_;
  std::shared_ptr<Sheet> sheet_;
  Area area_;
};

// The Activator is supplied by whoever made the sheet object, so that Activate records this sheet
// and its book in the shared Active record.
class Worksheet : public com::Object {
 public:
  using Activator = std::function<void(const std::shared_ptr<Sheet>&)>;

  Worksheet(std::shared_ptr<BookState> book, std::shared_ptr<Sheet> sheet, Activator activate)
      : Object("Worksheet", Members()), book_(std::move(book)), sheet_(std::move(sheet)),
        activate_(std::move(activate)) {}

  // Static so that ExcelApplication can reuse it with the active book and sheet. A cell outside
  // 1..kMaxRow by 1..kMaxColumn raises kExcelFailed instead of making a Range.
  static Variant Cells(const std::shared_ptr<BookState>& book, const std::shared_ptr<Sheet>& sheet,
                       Arguments& args) {
    Area area;
    area.row1 = area.row2 = args.Long(0);
    area.column1 = area.column2 = args.Long(1);
    if (area.row1 < 1 || area.row1 > kMaxRow || area.column1 < 1 || area.column1 > kMaxColumn) {
      Fail("Application-defined or object-defined error (cell " + std::to_string(area.row1) + ", " +
           std::to_string(area.column1) + ")");
    }
    return Variant(com::Make<Range>(book, sheet, area));
  }
  static Variant RangeOf(const std::shared_ptr<BookState>& book, const std::shared_ptr<Sheet>& sheet,
                         Arguments& args) {
    return Variant(com::Make<Range>(book, sheet, ParseRange(args.String(0))));
  }
  static Variant ColumnsOf(const std::shared_ptr<BookState>& book, const std::shared_ptr<Sheet>& sheet,
                           Arguments& args) {
    return Variant(com::Make<Range>(book, sheet, ParseColumns(args.String(0))));
  }

  static const com::MemberTable& Members() {
    using enum com::CallKind;
    static const com::MemberTable table = com::MemberTable::Of<Worksheet>({
        {0x6E, "Name", PropertyGet, 0, 0, [](Worksheet& self, Arguments&) -> Variant { return self.sheet_->name; }},
        {0x6E, "Name", PropertyPut, 1, 0,
         [](Worksheet& self, Arguments& args) -> Variant {
           self.Rename(args.String(0));
           return {};
         }},
        {0x130, "Activate", Method, 0, 0,
         [](Worksheet& self, Arguments&) -> Variant {
           CheckOpen(*self.book_);
           self.activate_(self.sheet_);
           return {};
         }},
        {0xEE, "Cells", PropertyGet, 2, 0,
         [](Worksheet& self, Arguments& args) { return Cells(self.book_, self.sheet_, args); }},
        {0xC5, "Range", PropertyGet, 1, 0,
         [](Worksheet& self, Arguments& args) { return RangeOf(self.book_, self.sheet_, args); }},
        {0xF1, "Columns", PropertyGet, 1, 0,
         [](Worksheet& self, Arguments& args) { return ColumnsOf(self.book_, self.sheet_, args); }},
    });
    return table;
  }

 private:
  // The length is counted in bytes. The duplicate check ignores case and skips this sheet itself,
  // so renaming "Sheet1" to "SHEET1" passes.
  void Rename(const std::string& name) {
    CheckOpen(*book_);
    // The spreadsheet's own rules for sheet names.
    if (name.empty() || name.size() > 31 || name.find_first_of(":\\/?*[]") != std::string::npos) {
      Fail("The sheet name \"" + name + "\" is not allowed.");
    }
    for (const auto& other : book_->book.sheets) {
      if (other != sheet_ && platform::rt::StrComp(other->name, name, true) == 0) {
        Fail("A sheet named \"" + name + "\" already exists.");
      }
    }
    sheet_->name = name;
    book_->saved = false;
  }

  std::shared_ptr<BookState> book_;
  std::shared_ptr<Sheet> sheet_;
  Activator activate_;
};

// What the application knows is active.
struct Active {
  std::shared_ptr<BookState> book;
  std::shared_ptr<Sheet> sheet;
};

class Workbook : public com::Object {
 public:
  Workbook(std::shared_ptr<BookState> book, std::shared_ptr<Active> active)
      : Object("Workbook", Members()), book_(std::move(book)), active_(std::move(active)) {}

  // A string is matched against sheet names ignoring case; any other type is read as a 1-based
  // index. The returned sheet's Activate switches the active book as well as the sheet.
  static Variant SheetOf(const std::shared_ptr<BookState>& book, const std::shared_ptr<Active>& active,
                         Arguments& args) {
    CheckOpen(*book);
    const Variant& which = args[0];
    std::shared_ptr<Sheet> found;
    if (which.Type() == com::VarType::String) {
      const std::string name = which.ToString();
      for (const auto& sheet : book->book.sheets) {
        if (platform::rt::StrComp(sheet->name, name, true) == 0) found = sheet;
      }
    } else {
      const int32_t index = which.ToLong();
      if (index >= 1 && static_cast<std::size_t>(index) <= book->book.sheets.size()) {
        found = book->book.sheets[static_cast<std::size_t>(index - 1)];
      }
    }
    if (!found) throw com::DispatchError(kSubscriptOutOfRange, "Subscript out of range", kExcelSource);
    auto activate = [book, active](const std::shared_ptr<Sheet>& sheet) {
      active->book = book;
      active->sheet = sheet;
    };
    return Variant(com::Make<Worksheet>(book, found, activate));
  }

  static const com::MemberTable& Members() {
    using enum com::CallKind;
    static const com::MemberTable table = com::MemberTable::Of<Workbook>({
        {0x6E, "Name", PropertyGet, 0, 0, [](Workbook& self, Arguments&) -> Variant { return self.book_->name; }},
        {0x121, "FullName", PropertyGet, 0, 0,
         [](Workbook& self, Arguments&) -> Variant {
           // Before the first save, FullName is the same as Name.
           return self.book_->book.fullName.empty() ? self.book_->name : self.book_->book.fullName;
         }},
        {0x12A, "Saved", PropertyGet, 0, 0, [](Workbook& self, Arguments&) -> Variant { return self.book_->saved; }},
        {0x1EE, "Worksheets", PropertyGet, 1, 0,
         [](Workbook& self, Arguments& args) { return SheetOf(self.book_, self.active_, args); }},
        {0x11C, "SaveAs", Method, 1, 0,
         [](Workbook& self, Arguments& args) -> Variant {
           self.SaveAs(args.String(0));
           return {};
         }},
        {0x11B, "Save", Method, 0, 0,
         [](Workbook& self, Arguments&) -> Variant {
           // Save needs an earlier SaveAs and converts the stored Windows-form name again.
           if (self.book_->book.fullName.empty()) Fail("The workbook has no file yet: use SaveAs.");
           self.SaveAs(self.book_->book.fullName);
           return {};
         }},
        {0x115, "Close", Method, 1, 1,
         [](Workbook& self, Arguments& args) -> Variant {
           CheckOpen(*self.book_);
           // Saving comes before the book is marked closed, because SaveAs rejects a closed book.
           // A closed book stays in Workbooks but is no longer counted.
           if (args.Count() > 0 && !args.IsMissing(0) && args.Bool(0)) self.SaveAs(self.book_->book.fullName);
           self.book_->open = false;
           // Pointer comparison: only this exact BookState clears the active record.
           if (self.active_->book == self.book_) *self.active_ = {};
           return {};
         }},
    });
    return table;
  }

 private:
  // A RuntimeError from the path conversion becomes kExcelFailed. The state is updated only after
  // WriteXlsx returns, so a failed write leaves fullName, name and saved as they were. name
  // becomes the last component of the native path.
  void SaveAs(const std::string& name) {
    CheckOpen(*book_);
    std::filesystem::path file;
    try {
      file = platform::files::ToNative(name);
    } catch (const platform::rt::RuntimeError& e) {
      Fail("The file " + name + " cannot be written: " + e.description());
    }
    WriteXlsx(book_->book, file);
    book_->book.fullName = name;
    book_->name = file.filename().string();
    book_->saved = true;
  }

  std::shared_ptr<BookState> book_;
  std::shared_ptr<Active> active_;
};

// books_ keeps closed books until CloseAll, but Count and Item see only open ones, so indices
// shift after a Close.
class Workbooks : public com::Object {
 public:
  explicit Workbooks(std::shared_ptr<Active> active) : Object("Workbooks", Members()), active_(std::move(active)) {}

  std::vector<std::shared_ptr<BookState>> Open() const {
    std::vector<std::shared_ptr<BookState>> open;
    for (const auto& book : books_) {
      if (book->open) open.push_back(book);
    }
    return open;
  }
  // Books are marked closed before they are dropped, so objects still holding them fail on their
  // next use.
  void CloseAll() {
    for (auto& book : books_) book->open = false;
    books_.clear();
    *active_ = {};
  }

  static const com::MemberTable& Members() {
    using enum com::CallKind;
    static const com::MemberTable table = com::MemberTable::Of<Workbooks>({
        {0x76, "Count", PropertyGet, 0, 0,
         [](Workbooks& self, Arguments&) -> Variant { return static_cast<int32_t>(self.Open().size()); }},
        {0xAA, "Item", PropertyGet, 1, 0,
         [](Workbooks& self, Arguments& args) -> Variant {
           const auto open = self.Open();
           const int32_t index = args.Long(0);
           if (index < 1 || static_cast<std::size_t>(index) > open.size()) {
             throw com::DispatchError(kSubscriptOutOfRange, "Subscript out of range", kExcelSource);
           }
           return Variant(com::Make<Workbook>(open[static_cast<std::size_t>(index - 1)], self.active_));
         }},
        {0xB5, "Add", Method, 1, 1, [](Workbooks& self, Arguments&) -> Variant { return self.Add(); }},
    });
    return table;
  }

 private:
  // made_ is never reset, not even by Quit, so a book added after closing Book1 is named Book2.
  // The new book and its sheet become active.
  Variant Add() {
    auto state = std::make_shared<BookState>();
    state->name = "Book" + std::to_string(++made_);
    auto sheet = std::make_shared<Sheet>();
    sheet->name = "Sheet1";
    state->book.sheets.push_back(sheet);
    books_.push_back(state);
    active_->book = state;
    active_->sheet = sheet;
    return Variant(com::Make<Workbook>(state, active_));
  }

  std::shared_ptr<Active> active_;
  std::vector<std::shared_ptr<BookState>> books_;
  int made_ = 0;
};

// Creates the Active record first, because the Workbooks collection shares it.
class ExcelApplication : public com::Object {
 public:
  ExcelApplication()
      : Object("Application", Members()),
        active_(std::make_shared<Active>()),
        workbooks_(com::Make<Workbooks>(active_)) {}

  static const com::MemberTable& Members() {
    using enum com::CallKind;
    static const com::MemberTable table = com::MemberTable::Of<ExcelApplication>({
        {0x23C, "Workbooks", PropertyGet, 0, 0,
         [](ExcelApplication& self, Arguments&) -> Variant { return Variant(self.workbooks_); }},
        {0x22E, "Visible", PropertyGet, 0, 0, [](ExcelApplication& self, Arguments&) -> Variant { return self.visible_; }},
        {0x22E, "Visible", PropertyPut, 1, 0,
         [](ExcelApplication& self, Arguments& args) -> Variant {
           self.visible_ = args.Bool(0);
           return {};
         }},
        {0x134, "ActiveWorkbook", PropertyGet, 0, 0,
         [](ExcelApplication& self, Arguments&) -> Variant {
           // Nothing when no book is active, for example before Add or after Quit.
           if (!self.active_->book) return Variant::Nothing();
           return Variant(com::Make<Workbook>(self.active_->book, self.active_));
         }},
        {0x133, "ActiveSheet", PropertyGet, 0, 0,
         [](ExcelApplication& self, Arguments&) -> Variant {
           if (!self.active_->sheet) return Variant::Nothing();
           auto active = self.active_;
           // Captures the book active at this call, so a later Activate returns to this pair.
           auto activate = [active, book = active->book](const std::shared_ptr<Sheet>& sheet) {
             active->book = book;
             active->sheet = sheet;
           };
           return Variant(com::Make<Worksheet>(self.active_->book, self.active_->sheet, activate));
         }},
        {0x1EE, "Worksheets", PropertyGet, 1, 0,
         [](ExcelApplication& self, Arguments& args) {
           // Application-level Worksheets, Cells, Range and Columns act on the active workbook and
           // its active sheet.
           return Workbook::SheetOf(self.Book(), self.active_, args);
         }},
        {0xEE, "Cells", PropertyGet, 2, 0,
         [](ExcelApplication& self, Arguments& args) { return Worksheet::Cells(self.Book(), self.SheetOn(), args); }},
        {0xC5, "Range", PropertyGet, 1, 0,
         [](ExcelApplication& self, Arguments& args) { return Worksheet::RangeOf(self.Book(), self.SheetOn(), args); }},
        {0xF1, "Columns", PropertyGet, 1, 0,
         [](ExcelApplication& self, Arguments& args) {
           return Worksheet::ColumnsOf(self.Book(), self.SheetOn(), args);
         }},
        {0x12E, "Quit", Method, 0, 0,
         [](ExcelApplication& self, Arguments&) -> Variant {
           self.workbooks_->CloseAll();
           self.visible_ = false;
           return {};
         }},
    });
    return table;
  }

 private:
  // Raises kExcelFailed when no workbook is active.
  const std::shared_ptr<BookState>& Book() const {
    if (!active_->book) Fail("There is no active workbook.");
    return active_->book;
  }
  // Book() is called only for its check. The sheet is set together with the book in each place
  // that sets Active, and cleared together with it.
  const std::shared_ptr<Sheet>& SheetOn() const {
    Book();
    return active_->sheet;
  }

  std::shared_ptr<Active> active_;
  com::Ptr<Workbooks> workbooks_;
  bool visible_ = false;
};

}  // namespace

// Letters, then digits with no leading zero, and nothing else: "b4" gives column 2, row 4, while
// "A0", "A01", "4B" and "A 4" fail. row is set only when the digits read within 1..kMaxRow, but
// column is written even on failure.
bool ParseCell(std::string_view text, int32_t& row, int32_t& column) {
  std::size_t letters = 0;
  while (letters < text.size() && std::isalpha(static_cast<unsigned char>(text[letters]))) ++letters;
  std::string_view digits = text.substr(letters);
  if (letters == 0 || digits.empty() || digits.front() == '0' ||
      digits.find_first_not_of("0123456789") != std::string_view::npos)
    return false;
  column = ColumnNumber(text.substr(0, letters));
  const auto number = platform::rt::ReadWhole(digits, 1, kMaxRow);
  if (number) row = static_cast<int32_t>(*number);
  return column != 0 && number;
}

// An absent cell or one without a value shows nothing. A number with no format goes through
// FormatNumber, and one with a format through rt::Format.
std::string Sheet::Shown(int32_t row, int32_t column) const {
  auto found = cells.find({row, column});
  if (found == cells.end()) return {};
  const SheetCell& cell = found->second;
  if (const std::string* text = std::get_if<std::string>(&cell.value)) return *text;
  if (const double* number = std::get_if<double>(&cell.value)) {
    return cell.numberFormat.empty() ? platform::rt::FormatNumber(*number)
                                     : platform::rt::Format(*number, cell.numberFormat);
  }
  return {};
}

// Builds a new libxlsxwriter workbook on each call and writes every sheet, in order, under its
// name.
void WriteXlsx(const Book& book, const std::filesystem::path& file) {
  const std::string path = file.string();
  lxw_workbook* workbook = workbook_new(path.c_str());  // writes: another program
  if (workbook == nullptr) Fail("The file " + path + " cannot be written.");
  // One format per distinct alignment and number format.
  std::map<std::pair<int32_t, std::string>, lxw_format*> formats;
  auto formatOf = [&](const SheetCell& cell) -> lxw_format* {
    // Cells with general alignment and no number format are written without a format.
    if (cell.alignment == kAlignGeneral && cell.numberFormat.empty()) return nullptr;
    auto key = std::make_pair(cell.alignment, cell.numberFormat);
    auto found = formats.find(key);
    if (found != formats.end()) return found->second;
    lxw_format* format = workbook_add_format(workbook);
    if (!cell.numberFormat.empty()) format_set_num_format(format, cell.numberFormat.c_str());
    // kAlignGeneral and any unknown number leave the library's default alignment.
    switch (cell.alignment) {
      case kAlignCenter: format_set_align(format, LXW_ALIGN_CENTER); break;
      case kAlignLeft: format_set_align(format, LXW_ALIGN_LEFT); break;
      case kAlignRight: format_set_align(format, LXW_ALIGN_RIGHT); break;
      default: break;
    }
    formats.emplace(key, format);
    return format;
  };
  for (const auto& sheet : book.sheets) {
    lxw_worksheet* worksheet = workbook_add_worksheet(workbook, sheet->name.c_str());
    // The workbook is closed before failing so that the library's object is released.
    if (worksheet == nullptr) {
      workbook_close(workbook);
      Fail("The sheet " + sheet->name + " cannot be written.");
    }
    // libxlsxwriter counts columns and rows from 0, while the model counts them from 1.
    for (const auto& [column, width] : sheet->columnWidths) {
      worksheet_set_column(worksheet, static_cast<lxw_col_t>(column - 1), static_cast<lxw_col_t>(column - 1), width,
                           nullptr);
    }
    // The map's order is by row, then by column.
    for (const auto& [at, cell] : sheet->cells) {
      const auto row = static_cast<lxw_row_t>(at.first - 1);
      const auto col = static_cast<lxw_col_t>(at.second - 1);
      lxw_format* format = formatOf(cell);
      if (const double* number = std::get_if<double>(&cell.value)) {
        worksheet_write_number(worksheet, row, col, *number, format);
      } else if (const std::string* text = std::get_if<std::string>(&cell.value)) {
        worksheet_write_string(worksheet, row, col, text->c_str(), format);
      } else if (format != nullptr) {
        worksheet_write_blank(worksheet, row, col, format);
      }
    }
  }
  // Errors from writing the file are reported when the workbook is closed, so they are checked
  // here.
  const lxw_error error = workbook_close(workbook);
  if (error != LXW_NO_ERROR) Fail("The file " + path + " cannot be written: " + lxw_strerror(error));
}

void RegisterExcel() {
  com::RegisterLocalClass(com::ClassEntry::Of<ExcelApplication>(kExcelClassId, kExcelProgId, "Spreadsheet"));
}

}  // namespace platform::office
