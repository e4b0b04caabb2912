#pragma once
// The spreadsheet reports of the delivery step: one sheet in a new workbook
// of a visible spreadsheet application, filled from an outside script's
// comma-separated result file, saved in the data directory and then closed.
//
// The application is quit on every path out, also when a step fails, so
// that no spreadsheet is left running behind the program.

#include <string>
#include <vector>

#include "platform/com/Interfaces.h"
#include "platform/com/Ptr.h"
#include "platform/com/Variant.h"

namespace tributa {

// The spreadsheet's value for centred.
inline constexpr int32_t kXlCenter = -4108;

class SpreadsheetReport {
 public:
  // Creates "excel.application" into `app` (which keeps it until Quit).
  // Throws platform::rt::RuntimeError when it cannot be created.
  explicit SpreadsheetReport(platform::com::Ptr<platform::com::IDispatch>& app);
  SpreadsheetReport(const SpreadsheetReport&) = delete;
  SpreadsheetReport& operator=(const SpreadsheetReport&) = delete;
  // Quits the application when Quit has not run.
  ~SpreadsheetReport();

  // Makes the application visible, adds a workbook (Add with the argument
  // 1), activates "sheet1" and renames it.
  void Begin(const std::string& sheetName);
  void Cell(int row, int column, platform::com::Variant value);
  void Align(const std::string& range, int32_t alignment);
  void NumberFormat(const std::string& range, const std::string& format);
  void AutoFit(const std::string& columns);
  // Saves the workbook as "<DataDir>\<fileName>" and returns that path; a
  // place where no text file may be written (inside a dataset, over a
  // read-only file) is a run-time error saying why.
  std::string Save(const std::string& fileName);
  // Quits the application and lets it go.
  void Quit();

 private:
  platform::com::Ptr<platform::com::IDispatch>& app_;
  platform::com::Ptr<platform::com::IDispatch> book_;
  platform::com::Ptr<platform::com::IDispatch> sheet_;
};

// The fields of a result line for `count` columns. Each field is cut off at
// the next comma from the left; when no comma is left the field is the whole
// rest, and the rest stays as it is (so a short line repeats its last field).
// Single quotes are removed from every field.
std::vector<std::string> ReportFields(const std::string& line, int count);

// "The report is saved as <path>." and where the workbook went.
std::string SavedReportMessage(const std::string& path);

}  // namespace tributa
