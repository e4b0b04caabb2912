// The spreadsheet stand-in: a report built through automation is saved as a
// real .xlsx file and read back from the file itself.

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "TempFolder.h"
#include "XlsxReader.h"
#include "platform/com/Call.h"
#include "platform/com/Creation.h"
#include "platform/files/Paths.h"
#include "platform/office/Excel.h"
#include "platform/rt/Error.h"

namespace platform::office {
namespace {

using com::Call;
using com::CreateObject;
using com::PutProperty;
using com::Variant;
using varnell::testing::ReadXlsx;

class ExcelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterExcel();
  }
  std::string Path(const std::string& name) const { return files::ToWindows(dir_ / name); }

  static void Put(const com::Ptr<com::IDispatch>& sheet, int row, int column, Variant value) {
    PutProperty(Call(sheet, "Cells", {row, column}).ToObject(), "Value", std::move(value));
  }

  varnell::testing::TempFolder temp_{"excel"};
  std::filesystem::path dir_ = temp_.Path();
};

TEST_F(ExcelTest, ReportIsSavedAndReadsBack) {
  auto xl = CreateObject("excel.application");
  PutProperty(xl, "Visible", true);
  EXPECT_TRUE(Call(xl, "Visible").ToBool());
  auto book = Call(Call(xl, "Workbooks").ToObject(), "Add", {1}).ToObject();
  auto sheet = Call(book, "Worksheets", {"sheet1"}).ToObject();  // case does not count
  Call(sheet, "Activate");
  PutProperty(sheet, "Name", "Road sediment delivery");

  Put(sheet, 1, 1, "Total road sediment delivered to streams (kg)");
  Put(sheet, 3, 3, " delivered(kg)");  // a leading blank stays
  Put(sheet, 4, 1, "North");
  Put(sheet, 4, 2, "3");          // numeric text becomes a number
  Put(sheet, 4, 3, "1234567.5");
  Put(sheet, 5, 1, "12 b");       // not a number: stays text
  Put(sheet, 5, 3, 2e3);
  Put(sheet, 6, 1, "1,200");      // thousands separators are not typed numbers here
  PutProperty(Call(sheet, "Range", {"A2:D3"}).ToObject(), "HorizontalAlignment", kAlignCenter);
  PutProperty(Call(sheet, "Range", {"b4:c7"}).ToObject(), "NumberFormat", "#,##0");
  // The application's shortcuts reach the active sheet.
  EXPECT_EQ(Call(Call(xl, "Range", {"C4"}).ToObject(), "Value").ToDouble(), 1234567.5);
  EXPECT_EQ(Call(Call(xl, "ActiveSheet").ToObject(), "Name").ToString(), "Road sediment delivery");
  Call(Call(xl, "Columns", {"A:D"}).ToObject(), "AutoFit");
  EXPECT_DOUBLE_EQ(Call(Call(sheet, "Columns", {"C"}).ToObject(), "ColumnWidth").ToDouble(), 14.71);
  EXPECT_FALSE(Call(book, "Saved").ToBool());
  Call(book, "SaveAs", {Path("report.xlsx")});
  EXPECT_TRUE(Call(book, "Saved").ToBool());
  EXPECT_EQ(Call(book, "FullName").ToString(), Path("report.xlsx"));
  Call(xl, "Quit");
  EXPECT_FALSE(Call(xl, "Visible").ToBool());

  auto sheets = ReadXlsx(dir_ / "report.xlsx");
  ASSERT_EQ(sheets.size(), 1u);
  const auto& s = sheets[0];
  EXPECT_EQ(s.name, "Road sediment delivery");
  EXPECT_EQ(s.Text("A1"), "Total road sediment delivered to streams (kg)");
  EXPECT_EQ(s.Text("C3"), " delivered(kg)");
  EXPECT_EQ(s.cells.at("C3").align, "center");
  EXPECT_EQ(s.cells.at("A2").align, "center");  // formatted though empty
  EXPECT_TRUE(s.cells.at("B4").number);
  EXPECT_EQ(s.cells.at("B4").Number(), 3);
  EXPECT_EQ(s.cells.at("C4").Number(), 1234567.5);
  EXPECT_EQ(s.cells.at("C4").format, "#,##0");
  EXPECT_EQ(s.cells.at("C5").Number(), 2000);
  EXPECT_FALSE(s.cells.at("A5").number);
  EXPECT_EQ(s.Text("A5"), "12 b");
  EXPECT_EQ(s.Text("A6"), "1,200");
  EXPECT_EQ(s.cells.at("C7").format, "#,##0");  // the format reaches a row without data
  EXPECT_EQ(s.cells.count("A4") ? s.cells.at("A4").format : "?", "");
  // Fitted widths: the longest shown text plus 0.71. Column A: the title, 45
  // characters; B: "3"; C: "1,234,568" as the format shows it (14 for
  // " delivered(kg)"); D holds nothing and keeps the standard width.
  EXPECT_DOUBLE_EQ(s.widths.at(1), 45.71);
  EXPECT_DOUBLE_EQ(s.widths.at(2), 1.71);
  EXPECT_DOUBLE_EQ(s.widths.at(3), 14.71);
  EXPECT_DOUBLE_EQ(s.widths.at(4), 8.43);
}

TEST_F(ExcelTest, ErrorsNameTheirCause) {
  auto xl = CreateObject("excel.application");
  // No workbook yet: nothing is active.
  EXPECT_THROW(Call(xl, "Cells", {1, 1}), rt::RuntimeError);
  auto book = Call(Call(xl, "Workbooks").ToObject(), "Add").ToObject();
  auto sheet = Call(book, "Worksheets", {1}).ToObject();
  struct Case {
    const char* what;
    std::function<void()> call;
    int number;
  };
  const Case cases[] = {
      {"no such sheet", [&] { Call(book, "Worksheets", {"Sheet2"}); }, kSubscriptOutOfRange},
      {"sheet number 2", [&] { Call(book, "Worksheets", {2}); }, kSubscriptOutOfRange},
      {"row 0", [&] { Call(sheet, "Range", {"A0"}); }, kExcelFailed},
      {"digits first", [&] { Call(sheet, "Range", {"1A"}); }, kExcelFailed},
      {"empty address", [&] { Call(sheet, "Range", {""}); }, kExcelFailed},
      {"column beyond XFD", [&] { Call(sheet, "Columns", {"A:XFE"}); }, kExcelFailed},
      {"cell 0, 1", [&] { Call(sheet, "Cells", {0, 1}); }, kExcelFailed},
      {"sheet name with /", [&] { PutProperty(sheet, "Name", "a/b"); }, kExcelFailed},
      {"unmapped drive", [&] { Call(book, "SaveAs", {"Q:\\nowhere\\r.xlsx"}); }, kExcelFailed},
      {"missing folder", [&] { Call(book, "SaveAs", {Path("none\\r.xlsx")}); }, kExcelFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.call();
      ADD_FAILURE() << "no error";
    } catch (const rt::RuntimeError& e) {
      EXPECT_EQ(rt::Code(e.number()), c.number) << e.description();
    }
  }
  // Quit closes the workbook unsaved: nothing is written, and a reference
  // kept to it fails.
  Put(sheet, 1, 1, "x");
  Call(xl, "Quit");
  EXPECT_THROW(Put(sheet, 1, 1, "y"), rt::RuntimeError);
  EXPECT_THROW(Call(book, "SaveAs", {Path("late.xlsx")}), rt::RuntimeError);
  EXPECT_EQ(Call(Call(xl, "Workbooks").ToObject(), "Count").ToLong(), 0);
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

}  // namespace
}  // namespace platform::office
