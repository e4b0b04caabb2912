/*
 * Drives a spreadsheet application through automation calls to build one report sheet. The
 * constructor creates the application into a pointer the caller owns. Begin opens a workbook and
 * names its sheet, and Cell, Align, NumberFormat and AutoFit then write into that sheet. Save
 * stores the workbook under the data directory, and Quit releases the sheet, the book and the
 * application in that order. Begin must run before any sheet call, since every one of them goes
 * through sheet_.
 */
#include "delivery/DeliveryReport.h"

#include "platform/com/Call.h"
#include "platform/com/Creation.h"
#include "platform/files/Paths.h"
#include "platform/rt/Error.h"
#include "platform/rt/Text.h"
#include "platform/workspace/WorkspaceError.h"
#include "platform/workspace/WriteDoor.h"
#include "shell/Globals.h"

namespace tributa {

using platform::com::Call;
using platform::com::PutProperty;
using platform::com::Variant;

SpreadsheetReport::SpreadsheetReport(platform::com::Ptr<platform::com::IDispatch>& app) : app_(app) {
  // The created object is stored through the reference, so the caller's pointer holds the same
  // application that this object later quits.
  app_ = platform::com::CreateObject("excel.application");
}

SpreadsheetReport::~SpreadsheetReport() {
  try {
    // After an explicit Quit, app_ is empty, so this call returns at once.
    Quit();
  } catch (...) {  // boundary: noexcept
    // The application is gone either way.
  }
}

void SpreadsheetReport::Begin(const std::string& sheetName) {
  PutProperty(app_, "Visible", true);
  // Begin fills book_ and sheet_; Cell, Align, NumberFormat, AutoFit and Save all depend on them
  // being set here first.
  book_ = Call(Call(app_, "Workbooks").ToObject(), "Add", {Variant(int32_t{1})}).ToObject();
  sheet_ = Call(book_, "Worksheets", {Variant("sheet1")}).ToObject();
  Call(sheet_, "Activate");
  PutProperty(sheet_, "Name", sheetName);
}

void SpreadsheetReport::Cell(int row, int column, Variant value) {
  PutProperty(Call(sheet_, "Cells", {Variant(int32_t{row}), Variant(int32_t{column})}).ToObject(), "Value",
              std::move(value));
}

void SpreadsheetReport::Align(const std::string& range, int32_t alignment) {
  PutProperty(Call(sheet_, "Range", {Variant(range)}).ToObject(), "HorizontalAlignment", alignment);
}

void SpreadsheetReport::NumberFormat(const std::string& range, const std::string& format) {
  PutProperty(Call(sheet_, "Range", {Variant(range)}).ToObject(), "NumberFormat", format);
}

void SpreadsheetReport::AutoFit(const std::string& columns) {
  Call(Call(sheet_, "Columns", {Variant(columns)}).ToObject(), "AutoFit");
}

std::string SpreadsheetReport::Save(const std::string& fileName) {
  // The path is joined with a backslash, and the same string is passed to SaveAs and returned to
  // the caller.
  const std::string path = DataDir + "\\" + fileName;
  // The spreadsheet program writes the file; the door of a text file of the
  // data directory says first whether it may be written there.
  try {
    const auto door = platform::workspace::WriteDoor::TextFile(platform::files::ToNative(path), path, true);
    Call(book_, "SaveAs", {Variant(path)});
  } catch (const platform::workspace::WorkspaceError& e) {
    // Workspace refusals leave as a RuntimeError with kPermissionDenied, the error type that
    // report code catches.
    throw platform::rt::RuntimeError(platform::rt::ErrorNumber::kPermissionDenied, e.what());
  }
  return path;
}

void SpreadsheetReport::Quit() {
  sheet_.reset();
  book_.reset();
  if (!app_) return;
  // app_ is emptied before the Quit call, so if Quit throws, the destructor does not call Quit on
  // the same object again.
  platform::com::Ptr<platform::com::IDispatch> app = std::move(app_);
  app_.reset();
  Call(app, "Quit");
}

std::vector<std::string> ReportFields(const std::string& line, int count) {
  std::vector<std::string> fields;
  std::string rest = line;
  for (int i = 0; i < count; ++i) {
    std::string field;
    const auto comma = rest.find(',');
    if (comma == std::string::npos) {
      field = rest;
    } else {
      field = rest.substr(0, comma);
      rest = rest.substr(comma + 1);
    }
    // Trace: "a,'b'" with count 3 gives "a", "b", "b". The second field finds no comma, so rest
    // stays "'b'" and the third field repeats it.
    fields.push_back(platform::rt::Replace(field, "'", ""));
  }
  return fields;
}

std::string SavedReportMessage(const std::string& path) { return "The report is saved as " + path + "."; }

}  // namespace tributa
