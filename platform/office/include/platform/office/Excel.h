#pragma once
// The spreadsheet, "excel.application", as the programs use it: add a
// workbook, pick a sheet, name it, write cells and ranges, align and format
// them, fit columns, save the workbook and quit.
//
//   Ptr<IDispatch> xl = CreateObject("excel.application");
//   PutProperty(xl, "Visible", true);
//   Ptr<IDispatch> book = Call(Call(xl, "Workbooks").ToObject(), "Add", {1}).ToObject();
//   Ptr<IDispatch> sheet = Call(book, "Worksheets", {"sheet1"}).ToObject();
//   Call(sheet, "Activate");
//   PutProperty(sheet, "Name", "Report");
//   PutProperty(Call(sheet, "Cells", {1, 1}).ToObject(), "Value", "Title");
//   PutProperty(Call(sheet, "Range", {"A2:D3"}).ToObject(), "HorizontalAlignment", -4108);
//   Call(Call(sheet, "Columns", {"A:D"}).ToObject(), "AutoFit");
//   Call(book, "SaveAs", {"C:\\data\\report.xlsx"});
//   Call(xl, "Quit");
//
// There is no spreadsheet program here: the workbook lives in memory and
// SaveAs writes it as a real .xlsx file (libxlsxwriter). Quit closes every
// workbook without saving, as a spreadsheet told not to ask would.
//
// Members
// - Application: Workbooks, Visible (get/put), ActiveWorkbook, ActiveSheet,
//   Worksheets(index|name), Cells(row, column), Range(address),
//   Columns(address) (the last four on the active workbook or sheet), Quit.
// - Workbooks: Count, Item(index), Add([Template]) -> a new workbook with
//   one sheet, "Sheet1", which becomes the active one.
// - Workbook: Name, FullName, Saved, Worksheets(index|name) (names without
//   regard to case), SaveAs(Filename), Save, Close([SaveChanges]).
// - Worksheet: Name (get/put), Activate, Cells, Range, Columns.
// - Range: Value (get/put), HorizontalAlignment (get/put), NumberFormat
//   (get/put), ColumnWidth (get), Address, AutoFit.
// Addresses are "B4", "A2:D3", "b4:c9" (case does not count) and, for
// Columns, "A:G" or "C". A text value that is a plain number ("1200.5",
// "-3", "2e3", point as separator) is stored as that number, as typing it
// would; any other text stays text. AutoFit sizes each column of the range
// to the longest shown text of its cells at that moment.
//
// Errors: a sheet or item that does not exist raises kSubscriptOutOfRange
// (9); a bad address, a file that cannot be written or a call on a closed
// workbook raises kExcelFailed (1004).

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/com/Guid.h"

namespace platform::office {

inline constexpr com::Guid kExcelClassId{"{7A1E2C10-5B3D-4F60-9C21-3E0A51D7B002}"};
inline constexpr const char* kExcelProgId = "Excel.Application";
inline constexpr uint16_t kSubscriptOutOfRange = 9;
inline constexpr uint16_t kExcelFailed = 1004;

// Horizontal alignments as the spreadsheet numbers them.
inline constexpr int32_t kAlignGeneral = 1;
inline constexpr int32_t kAlignCenter = -4108;
inline constexpr int32_t kAlignLeft = -4131;
inline constexpr int32_t kAlignRight = -4152;

// Makes "excel.application" creatable in this process; calling it again is
// harmless.
void RegisterExcel();

// The in-memory model behind the automation objects.
struct SheetCell {
  std::variant<std::monostate, double, std::string> value;
  int32_t alignment = kAlignGeneral;
  std::string numberFormat;  // "" is the general format
};

struct Sheet {
  std::string name;
  std::map<std::pair<int32_t, int32_t>, SheetCell> cells;  // (row, column), from 1
  std::map<int32_t, double> columnWidths;                 // set by AutoFit

  // The text a cell shows: a number in its format (the general form without
  // one), a text as it is.
  std::string Shown(int32_t row, int32_t column) const;
};

struct Book {
  std::vector<std::shared_ptr<Sheet>> sheets;
  std::string fullName;  // the Windows-form path of the last save, "" before
};

// Writes the workbook as an .xlsx file. Throws com::DispatchError
// (kExcelFailed) when it cannot be written.
void WriteXlsx(const Book& book, const std::filesystem::path& file);

// "B4" -> (4, 2); columns "A".."XFD". Nothing for anything else.
bool ParseCell(std::string_view text, int32_t& row, int32_t& column);

}  // namespace platform::office
