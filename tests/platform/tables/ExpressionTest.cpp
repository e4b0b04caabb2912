/*
 * Tests the table expression language and the number and byte rules beneath it. Expression::Parse
 * binds a text to a Table's items and reports a Kind. A Logical expression is evaluated per record
 * with Test, a Number expression with Number, and both take a zero-based row. Parse faults throw
 * ExpressionError, whose message names the fault. Evaluation faults throw EvaluationError, which
 * carries the row and names the one-based record. StoredNumber is checked against the text an item
 * writes, and redefined items against the record bytes they overlay.
 */
#include <gtest/gtest.h>

#include "platform/rt/Numbers.h"
#include "platform/tables/Expression.h"
#include "platform/tables/Table.h"

namespace platform::tables {
namespace {

namespace ws = platform::workspace;

// The four records are chosen for edge cases: record 2's TYPE carries a trailing blank, CODE mixes
// the numeric texts '12', '7' and '12.0' with 'x', and record 3's sum-flow is zero for the
// division test.
Table Fixture() {
  Table info({{"ID", 4, 5, 'B', 0, 0}, {"TYPE", 8, 8, 'C', 0, 0}, {"AREA", 8, 12, 'F', 3, 0},
                {"YEAR", 4, 5, 'I', 0, 0}, {"sum-flow", 8, 18, 'F', 2, 0}, {"CODE", 4, 4, 'C', 0, 0}});
  info.SetRecords({{"1", "high", "100.5", "2001", "1.5", "12"},
                  {"2", "low ", "20.25", "2003", "-2", "7"},
                  {"3", "high", "5", "2005", "0", "x"},
                  {"4", "mid", "0", "1999", "10", "12.0"}});
  return info;
}

// Returns the one-based numbers of the records for which Test holds, so each case reads as a
// record list; the kind is checked first and reported with the text.
std::vector<int> Selected(const Table& table, const std::string& text) {
  Expression e = Expression::Parse(text, table);
  EXPECT_EQ(e.GetKind(), Expression::Kind::Logical) << text;
  std::vector<int> out;
  for (size_t r = 0; r < table.Rows(); ++r)
    if (e.Test(r)) out.push_back(static_cast<int>(r + 1));
  return out;
}

TEST(Expression, SelectsByComparisonsAndLogic) {
  Table table = Fixture();
  struct Case {
    const char* text;
    std::vector<int> records;
  } cases[] = {
      {"ID = 2", {2}},
      {"ID eq 2", {2}},
      {"ID ne 2", {1, 3, 4}},
      {"ID <> 2", {1, 3, 4}},
      {"AREA < 20.25", {3, 4}},
      {"AREA le 20.25", {2, 3, 4}},
      {"AREA > 5", {1, 2}},
      {"AREA gt 5", {1, 2}},
      {"YEAR ge 2003", {2, 3}},
      {"YEAR lt 2001 or YEAR gt 2003", {3, 4}},
      // and binds tighter than or
      {"ID = 1 or ID = 2 and YEAR = 2005", {1}},
      {"(ID = 1 or ID = 2) and YEAR = 2003", {2}},
      {"not ID = 1", {2, 3, 4}},
      // arithmetic before comparison, multiplication before addition
      {"ID + 1 * 2 = 5", {3}},
      {"(ID + 1) * 2 = 6", {2}},
      {"YEAR - 2000 > ID", {2, 3}},
      {"sum-flow < 0", {2}},
      {"- ID = -4", {4}},
      {"AREA / 2 = 10.125", {2}},
  };
  // For example "ID + 1 * 2 = 5" evaluates as ID + 2 = 5, which is true only where ID is 3, so it
  // selects record 3.
  for (const auto& c : cases) EXPECT_EQ(Selected(table, c.text), c.records) << c.text;
}

TEST(Expression, ComparesTextsWithAndWithoutQuotes) {
  Table table = Fixture();
  struct Case {
    const char* text;
    std::vector<int> records;
  } cases[] = {
      {"TYPE = 'high'", {1, 3}},
      {"TYPE = \"high\"", {1, 3}},
      {"TYPE = 'high '", {1, 3}},  // trailing blanks do not count
      {"TYPE = high", {1, 3}},     // a word that is no item is a text
      {"TYPE = low", {2}},
      {"high = TYPE", {1, 3}},
      {"TYPE ne 'high'", {2, 4}},
      {"TYPE < 'low'", {1, 3}},
      {"TYPE = 'High'", {}},   // case counts
      {"CODE = 12", {1}},      // a number beside a character item compares as its text
      {"CODE = '12'", {1}},
      {"ID = '3'", {3}},       // a numeric text beside a number compares as a number
  };
  // CODE = 12 selects record 1 but not record 4, whose '12.0' is numerically equal, so the
  // comparison beside a character item is made on text.
  for (const auto& c : cases) EXPECT_EQ(Selected(table, c.text), c.records) << c.text;
}

TEST(Expression, ComputesArithmetic) {
  Table table = Fixture();
  struct Case {
    const char* text;
    size_t row;
    double value;
  } cases[] = {
      {"-356 + 3.3 * AREA * 3 + 106 * 1 + 0.6 * 1000", 0, -356 + 3.3 * 100.5 * 3 + 106 + 600},
      {"1.0 - ( YEAR - 2000 ) / 4", 1, 1.0 - 3.0 / 4},
      {"AREA * 0.0000003861021989", 0, 100.5 * 0.0000003861021989},
      {"2 - 3 - 4", 0, -5},
      {"24 / 4 / 2", 0, 3},
      {"-(ID)", 3, -4},
      {"1e3 + .5", 0, 1000.5},
  };
  for (const auto& c : cases) {
    Expression e = Expression::Parse(c.text, table);
    // Each case evaluates a single row: row 1 has YEAR 2003, so the second case gives 1 - 3/4 =
    // 0.25.
    ASSERT_EQ(e.GetKind(), Expression::Kind::Number) << c.text;
    EXPECT_DOUBLE_EQ(e.Number(c.row), c.value) << c.text;
  }
}

TEST(Expression, RefusesMalformedExpressionsNamingTheFault) {
  Table table = Fixture();
  struct Case {
    const char* text;
    const char* fault;
  } cases[] = {
      {"AREA >", "ends too early"},
      {"NOSUCH > 1", "item NOSUCH not found"},
      {"AREA + NOSUCH", "item NOSUCH not found"},
      {"(ID = 1", "missing ')'"},
      {"ID = 1 and 2", "comparison after 'and'"},
      {"TYPE + 1", "a number before '+'"},
      {"ID = 'abc'", "cannot compare a number with the text 'abc'"},
      {"TYPE = 'x", "unclosed quote"},
      {"ID ! 2", "unexpected '!'"},
      {"", "empty expression"},
      {"ID = 1 = 2", "unexpected '='"},
  };
  for (const auto& c : cases) {
    // Every malformed text must throw rather than return; the check only requires that the message
    // contains the expected fault phrase.
    try {
      Expression::Parse(c.text, table);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ExpressionError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << c.text << " -> " << e.what();
    }
  }
}

TEST(Expression, DivisionByZeroNamesTheRecord) {
  Table table = Fixture();
  Expression e = Expression::Parse("ID / sum-flow", table);
  EXPECT_DOUBLE_EQ(e.Number(0), 1 / 1.5);
  // Row 2 holds sum-flow 0, so the error carries zero-based row 2 while its message names record
  // 3.
  try {
    e.Number(2);
    ADD_FAILURE();
  } catch (const EvaluationError& err) {
    EXPECT_EQ(err.Row(), 2u);
    EXPECT_NE(std::string(err.what()).find("record 3"), std::string::npos);
  }
}

TEST(StoredNumber, KeepsTheFormOfTheItem) {
  struct Case {
    ws::Item item;
    double in;
    double out;
  } cases[] = {
      {{"i", 4, 5, 'I', 0, 0}, 2.5, 2},  // halves to the even neighbour
      {{"i", 4, 5, 'I', 0, 0}, 3.5, 4},
      {{"b", 4, 5, 'B', 0, 0}, -2.5, -2},
      {{"n", 8, 9, 'N', 3, 0}, 2.0004999, 2.0},
      {{"n", 8, 9, 'N', 2, 0}, 1.005, 1.0},  // 1.005 is 1.00499... in binary
      {{"n", 8, 9, 'N', 2, 0}, 0.125, 0.12},
      // Binary floating point keeps the value; the decimals are only shown.
      {{"f", 8, 9, 'F', 4, 0}, 0.00012345, 0.00012345},
      {{"f", 8, 9, 'F', 2, 0}, 1.005, 1.005},
      {{"f", 8, 18, 'F', 0, 0}, 0.1 + 0.2, 0.30000000000000004},
      // Four bytes: single precision, 1.23456789 is 5178153 / 2^22.
      {{"f", 4, 12, 'F', 0, 0}, 1.23456789, 5178153.0 / 4194304},
  };
  // Each case also checks that StoredNumber is stable: formatting the stored value in the item's
  // text form and reading it back must store to the same value again.
  for (const auto& c : cases) {
    EXPECT_EQ(StoredNumber(c.item, c.in), c.out) << c.item.type << c.item.decimals << " " << c.in;
    // The stored form is what the file holds: reading the text back gives it again.
    auto back = platform::rt::ReadFileNumber(ws::FormatValue(c.item, c.out), platform::rt::Blank::kZero);
    ASSERT_TRUE(back);
    EXPECT_EQ(StoredNumber(c.item, *back), c.out);
  }
}

TEST(Table, RedefinedItemsFollowTheRecordBytes) {
  Table info({{"CODE", 6, 6, 'C', 0, 0}, {"N", 4, 4, 'I', 0, 0}});
  info.SetRecords({{"AB1234", "42"}});
  Table table = info;
  table.AddItem({"PART", 4, 4, 'C', 0, 3});  // columns 3 to 6 of the record
  table.AddItem({"NUM", 2, 2, 'I', 0, 9});   // the last two digits of N, right-aligned
  // CODE takes columns 1 to 6 and N columns 7 to 10, holding '  42' right-aligned, so PART reads
  // '1234' and NUM reads '42'.
  EXPECT_EQ(table.Shown(0, 2), "1234");
  EXPECT_EQ(table.Shown(0, 3), "42");
  // Writing through PART rewrites columns 3 to 6, which CODE shows at once; setting N to 7 leaves
  // '   7' in its bytes, so NUM shows 7.
  ASSERT_TRUE(table.SetText(0, 2, "XYZW"));
  EXPECT_EQ(table.Shown(0, 0), "ABXYZW");
  table.SetNumber(0, 1, 7);
  EXPECT_EQ(table.Shown(0, 3), "7");
}

}  // namespace
}  // namespace platform::tables
