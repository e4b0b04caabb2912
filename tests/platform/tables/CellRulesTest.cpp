// One range rule for every cell: a date item's values and the numbers of F
// and N items at their limits, through every reader of a table file and
// every statement that stores a value.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "TablesTestSupport.h"
#include "platform/workspace/DelimitedRecords.h"

namespace platform::tables::testing {
namespace {

class CellRules : public EngineTablesTest {
 protected:
  void WriteFile(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
  std::string Messages() const {
    std::string all;
    for (const auto& m : messages_) all += m + "\n";
    return all;
  }
};

struct DateCase {
  std::string value;
  bool date;
};

// Dates worked out by hand: YYYYMMDD of a day that is; blanks are no date
// given.
const DateCase kDates[] = {
    {"20240229", true},  {"20230228", true},  {"00010101", true}, {"99991231", true}, {"20000229", true},
    {"", true},          {"20241399", false}, {"99999999", false}, {"abcdefgh", false}, {"20230229", false},
    {"19000229", false}, {"00000101", false}, {"20240431", false}, {"20240100", false}, {"2024011", false},
};

// A D 8 item's value through the table readers (text and compact), a table
// made in memory, calc (a text and a number), add from and Add from
// ASCII's reader: each takes exactly the dates.
TEST_F(CellRules, ADateIsCheckedOneWayByEveryReaderAndStatement) {
  const ws::Item date{"DAY", 8, 10, 'D', 0};
  for (const DateCase& c : kDates) {
    SCOPED_TRACE("'" + c.value + "'");
    const std::string shown = c.value.empty() ? "''" : c.value;
    // The text form, read by the workspace and by the table manager.
    const fs::path text = workspace_ / "info" / "dt.tdf";
    WriteFile(text, "INFO 1\nITEMS 1\nDAY 8 10 D 0\nRECORDS 1\n" + c.value + "\n");
    if (c.date) {
      EXPECT_NO_THROW(ws::Table::Read(text));
    } else {
      try {
        ws::Table::Read(text);
        ADD_FAILURE() << "text form read";
      } catch (const ws::WorkspaceError& e) {
        EXPECT_NE(std::string(e.what()).find("line 5: Item DAY cannot hold " + c.value), std::string::npos) << e.what();
      }
    }
    messages_.clear();
    EXPECT_EQ(Execute("tables", {"sel dt", "q"}) == 0, c.date) << Messages();
    // The compact form: one length byte, the length, the bytes.
    WriteFile(text, "INFO 2\nITEMS 1\nDAY 8 10 D 0\nRECORDS 1\n" + std::string("\x01", 1) +
                        std::string(1, static_cast<char>(c.value.size())) + c.value);
    bool read = true;
    try {
      (void)ws::Table::Read(text);
    } catch (const ws::WorkspaceError& e) {
      read = false;
      EXPECT_NE(std::string(e.what()).find("Item DAY cannot hold"), std::string::npos) << e.what();
    }
    EXPECT_EQ(read, c.date);
    messages_.clear();
    EXPECT_EQ(Execute("tables", {"sel dt", "q"}) == 0, c.date) << Messages();
    // A table made in memory.
    ws::Table made(std::vector<ws::Item>{date});
    bool stored = true;
    try {
      made.AddRecord({c.value});
    } catch (const ws::WorkspaceError&) {
      stored = false;
    }
    EXPECT_EQ(stored, c.date);
    // The statements: calc of a text and of a number, add from.
    MakeTable("t", {"DAY 8 10 D 0"}, {{"20000101"}});
    const std::string before = FileText(workspace_ / "info" / "t.tdf");
    messages_.clear();
    EXPECT_EQ(Execute("tables", {"sel t", "calc DAY = '" + c.value + "'", "q"}) == 0, c.date) << Messages();
    if (!c.date) {
      EXPECT_NE(Messages().find("Item DAY cannot hold " + c.value + " (a date YYYYMMDD, such as 20240229)"),
                std::string::npos)
          << Messages();
      EXPECT_EQ(FileText(workspace_ / "info" / "t.tdf"), before);
    }
    // A number is stored as its text: 20241399 as "20241399".
    if (!c.value.empty() && c.value[0] != '0' && c.value.find_first_not_of("0123456789") == std::string::npos) {
      MakeTable("t", {"DAY 8 10 D 0"}, {{"20000101"}});
      messages_.clear();
      EXPECT_EQ(Execute("tables", {"sel t", "calc DAY = " + c.value, "q"}) == 0, c.date) << Messages();
    }
    MakeTable("t", {"DAY 8 10 D 0"}, {{"20000101"}});
    WriteFile(workspace_ / "days.txt", "20240101\n\"" + c.value + "\"\n");
    messages_.clear();
    EXPECT_EQ(Execute("tables", {"sel t", "add from days.txt", "q"}) == 0, c.date) << Messages();
    EXPECT_EQ(Read("t").Records().size(), c.date ? 3u : 1u);
    if (!c.date) {
      EXPECT_NE(Messages().find("Line 2 of days.txt: Item DAY cannot hold " + c.value), std::string::npos)
          << Messages();
    }
    const ws::DelimitedRecords lines = ws::ReadDelimitedRecords(workspace_ / "days.txt", {date});
    EXPECT_EQ(!lines.refusal, c.date);
    if (lines.refusal) {
      EXPECT_EQ(lines.refusal->fault, ws::DelimitedFault::NotADate);
      EXPECT_EQ(lines.refusal->line, 2u);
    }
  }
}

// unload, then add from into a table of the same items: I, B, N, C and D
// items come back as they were, at their limits too; an F item comes back
// as unload shows it, rounded to its decimals (without decimals to 7
// significant digits for 4 bytes, 15 for 8), as docs/tables.md says. The
// values after the round trip are worked out by hand.
TEST_F(CellRules, UnloadThenAddFromKeepsWhatTheDocsSay) {
  const float most = std::numeric_limits<float>::max();
  const struct {
    const char* item;
    std::string stored;    // as the table holds it
    std::string expected;  // as the table holds it after the round trip
  } cases[] = {
      {"F8 8 12 F 2", "0.004", "0"},
      {"F8 8 12 F 2", "1234567.125", "1234567.12"},
      {"F8 8 12 F 2", "-0.005", "-0.01"},  // -0.005 is -0.00500000000000000010 in binary
      {"F8 8 12 F 2", "0.125", "0.12"},    // a half exactly: to the even neighbour
      {"F4 4 12 F 0", "16777216", "16777220"},
      {"F4 4 12 F 0", "0.5", "0.5"},
      {"F4 4 12 F 3", ws::FormatValue(ws::Item{"", 4, 12, 'F', 3}, most), ws::FormatValue(ws::Item{"", 4, 12, 'F', 3}, most)},
      {"N62 6 8 N 2", "999.99", "999.99"},
      {"N62 6 8 N 2", "-99.99", "-99.99"},
      {"N40 4 4 N 0", "9999", "9999"},
      {"B2 2 6 B 0", "-32768", "-32768"},
      {"B4 4 11 B 0", "2147483647", "2147483647"},
      {"I8 8 8 I 0", "-9999999", "-9999999"},
      {"I8 8 8 I 0", "99999999", "99999999"},
      {"D8 8 10 D 0", "20240229", "20240229"},
      {"D8 8 10 D 0", "", ""},
      {"C4 4 4 C 0", "a,\"b", "a,\"b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " " + c.stored);
    for (const char* form : {"init", "delimited init"}) {
      SCOPED_TRACE(form);
      MakeTable("src", {"ID 4 5 B 0", c.item}, {{"1", c.stored}});
      MakeTable("dst", {"ID 4 5 B 0", c.item}, {});
      messages_.clear();
      ASSERT_EQ(Execute("tables", {std::string("sel src; unload out.txt ") + form, "sel dst; add from out.txt; q"}), 0)
          << Messages();
      const ws::Table dst = Read("dst");
      ASSERT_EQ(dst.Records().size(), 1u);
      const ws::Item& item = dst.Items()[1];
      const std::string back = dst.Value(0, 1);
      if (item.IsNumeric()) {
        EXPECT_EQ(std::stod(back), std::stod(c.expected)) << back;
      } else {
        EXPECT_EQ(back, c.expected);
      }
    }
  }
}

}  // namespace
}  // namespace platform::tables::testing
