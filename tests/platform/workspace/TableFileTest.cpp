#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "TempFolder.h"
#include "platform/workspace/Table.h"

namespace platform::workspace {
namespace {

namespace fs = std::filesystem;
using std::string_literals::operator""s;
using ::testing::HasSubstr;

// Doubles as the compact form holds them (8 bytes each, little-endian).
std::string Doubles(std::initializer_list<double> values) {
  std::string out;
  for (double v : values) out.append(reinterpret_cast<const char*>(&v), sizeof v);
  return out;
}

const std::string kHead = "INFO 2\nITEMS 3\nID 4 5 B 0\nNAME 12 12 C 0\nFLOW 8 12 F 3\nRECORDS 2\n";

// The example table of the format's description, laid out by hand: each item's
// values in turn; the texts as a length width of 1, the lengths 10 and 0, the bytes.
std::string Example() { return kHead + Doubles({1, 2}) + "\x01\x0a\x00"s + "North fork" + Doubles({0.25, 1.5}); }

TEST(CompactTable, EveryReaderTakesItAsTheTextForm) {
  Table compact = Table::Parse(Example(), "t");
  Table text = Table::Parse("INFO 1\nITEMS 3\nID 4 5 B 0\nNAME 12 12 C 0\nFLOW 8 12 F 3\nRECORDS 2\n"
                                    "1\tNorth fork\t0.250\n2\t\t1.500\n",
                                    "t");
  ASSERT_EQ(compact.Items().size(), 3u);
  EXPECT_EQ(compact.Items()[2].Definition(), "8,12,F,3");
  EXPECT_EQ(compact.Records(), (std::vector<std::vector<std::string>>{{"1", "North fork", "0.250"}, {"2", "", "1.500"}}));
  EXPECT_EQ(compact.Records(), text.Records());
  EXPECT_EQ(compact.Format(), text.Format());  // the general writer keeps writing text
  // No records: the head alone, then a length width for the text item.
  EXPECT_TRUE(Table::Parse("INFO 2\nITEMS 2\nA 4 5 B 0\nN 4 4 C 0\nRECORDS 0\n\x01"s, "t").Records().empty());
}

TEST(CompactTable, RefusesDamagedFiles) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::string bytes;
    const char* error;
  };
  for (const Case& c : {Case{kHead + Doubles({1}), "t: the file ends in the values of item ID"},
                        Case{kHead + Doubles({1, 2}) + "\x01\x0a\x00"s + "North", "t: the file ends in the values of item NAME"},
                        Case{Example() + "x", "t: more bytes than the records hold"},
                        Case{kHead + Doubles({1, nan}), "item ID of record 2 holds no number"},
                        Case{kHead + Doubles({1, 2}) + "\x03"s, "item NAME has an unknown length width"},
                        Case{"INFO 2\nITEMS 1\nA 4 5 B 0\nRECORDS 0", "line 4: the head ends early"},
                        Case{"INFO 3\nITEMS 0\nRECORDS 0\n", "not an INFO table"}}) {
    try {
      Table::Parse(c.bytes, "t");
      ADD_FAILURE() << c.error;
    } catch (const WorkspaceError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.error));
    }
  }
}

// One range rule for every value of a number item, in every reader and the
// table itself: a value the item cannot hold, or no finite number, is refused
// naming the file, the line (the record in the compact form) and the item.
TEST(TableFiles, AValueBeyondItsItemIsRefusedByEveryReaderAndTheWriter) {
  struct Case {
    const char* item;
    const char* text;  // the value in the text form
    double number;     // the same in the compact form
    const char* error;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"V 2 6 B 0", "40000", 40000, "Item V cannot hold 40000 (-32768 to 32767)"},
      {"V 3 3 I 0", "12345", 12345, "Item V cannot hold 12345 (-99 to 999)"},
      {"V 6 6 N 2", "999.999", 999.999, "Item V cannot hold 999.999 (-99.99 to 999.99)"},
      {"V 4 12 F 3", "3.4e39", 3.4e39, "Item V cannot hold 3400000000000000000000000000000000000000 (beyond single precision)"},
      {"V 8 12 F 3", "nan", nan, "Item V holds nan, no finite number"},
      {"V 8 12 F 3", "-inf", -std::numeric_limits<double>::infinity(), "Item V holds -inf, no finite number"},
      {"V 4 5 B 0", "1e999", nan, "Item V holds 1e999, no finite number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string head = "ITEMS 2\nK 4 5 B 0\n" + std::string(c.item) + "\nRECORDS 2\n";
    auto refused = [&](const std::string& bytes) -> std::string {
      try {
        Table::Parse(bytes, "t");
      } catch (const WorkspaceError& e) {
        return e.what();
      }
      return "read";
    };
    EXPECT_EQ(refused("INFO 1\n" + head + "1\t0\n2\t" + c.text + "\n"), std::string("t, line 7: ") + c.error);
    if (std::isfinite(c.number)) {
      EXPECT_THAT(refused("INFO 2\n" + head + Doubles({1, 2}) + Doubles({0, c.number})),
                  HasSubstr("t, record 2: Item V cannot hold "));
    }
    // A file with a byte-order mark says the same.
    varnell::testing::TempFolder folder{"range"};
    std::ofstream(folder.Path() / "t.tdf", std::ios::binary) << "\xEF\xBB\xBFINFO 1\n" << head << "1\t0\n2\t" << c.text << "\n";
    try {
      Table::Read(folder.Path() / "t.tdf");
      ADD_FAILURE() << "read";
    } catch (const WorkspaceError& e) {
      EXPECT_EQ(std::string(e.what()), (folder.Path() / "t.tdf").string() + ", line 7: " + c.error);
    }
    // Nor is such a value stored in a table by any member that stores one,
    // so the table's one writer (every table file is written by it: the
    // table manager's, a new coverage's attribute table, a command's
    // write-back) never writes one: what it writes is what it wrote before.
    Table table = Table::Parse("INFO 1\n" + head + "1\t0\n2\t0\n", "t");
    auto written = [&] {
      std::string bytes;
      table.Write([&](std::string_view piece) { bytes.append(piece); });
      return bytes;
    };
    const std::string before = written();
    const std::vector<std::pair<const char*, std::function<void()>>> stores{
        {"SetStored", [&] { table.SetStored(1, 1, c.text); }},
        {"SetValue", [&] { table.SetValue(1, 1, c.text); }},
        {"SetText", [&] {  // false for a text that is no number
           if (!table.SetText(1, 1, c.text)) throw WorkspaceError("refused");
         }},
        {"SetNumber", [&] { table.SetNumber(1, 1, c.number); }},
        {"SetNumbers", [&] { table.SetNumbers(1, {0, 1}, std::vector<double>{1, c.number}.data()); }},
        {"AddRecord", [&] { table.AddRecord({"3", c.text}); }},
        {"SetRecords", [&] { table.SetRecords({{"1", "0"}, {"2", c.text}}); }},
    };
    for (const auto& [name, store] : stores) {
      SCOPED_TRACE(name);
      EXPECT_THROW(store(), WorkspaceError);
      EXPECT_EQ(written(), before);
    }
    EXPECT_TRUE(before.starts_with("INFO 2\n"));
  }
}

// No writer puts a NaN or an infinity into a table, in either form, in a
// number item or a character one: each refuses it naming the item (and the
// record where there is one), and the table keeps what it held.
TEST(TableFiles, NoWriterWritesANumberThatIsNoFiniteNumber) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const Item flow{"FLOW", 8, 12, 'F', 3, 0}, count{"COUNT", 4, 5, 'I', 0, 0}, name{"NAME", 12, 12, 'C', 0, 0};
  Table table({flow, count, name});
  table.AddRecord({"1.500", "2", "oak"});
  struct Case {
    std::function<void()> write;
    std::string message;
  };
  const double two[] = {1, nan};
  const std::vector<Case> cases = {
      {[&] { table.SetNumber(0, 0, nan); }, "Item FLOW of record 1 cannot hold nan: it is no finite number"},
      {[&] { table.SetNumber(0, 1, -inf); }, "Item COUNT of record 1 cannot hold -inf: it is no finite number"},
      {[&] { table.SetNumber(0, 2, inf); }, "Item NAME of record 1 cannot hold inf: it is no finite number"},
      {[&] { (void)FormatValue(flow, inf); }, "Item FLOW cannot hold inf: it is no finite number"},
      {[&] { table.SetNumbers(0, {0}, two + 1); }, "Item FLOW of record 1 cannot hold nan: it is no finite number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      c.write();
      ADD_FAILURE() << "written";
    } catch (const WorkspaceError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_EQ(table.Records(), (std::vector<std::vector<std::string>>{{"1.500", "2", "oak"}}));
  }
  // The one writer writes what the table holds.
  std::string written;
  table.Write([&](std::string_view piece) { written.append(piece); });
  EXPECT_EQ(Table::Parse(written, "t").Records(), (std::vector<std::vector<std::string>>{{"1.500", "2", "oak"}}));
}

TEST(CompactTable, TextsOfAnyLengthAndByte) {
  // 300 bytes need lengths of 2 bytes; TAB, line ends, backslash and NUL are plain bytes here.
  const std::vector<std::string> texts{std::string(300, 'x'), "a\tb\nc\\d\r"s, ""s, "\0z"s};
  Table table({Item{"N", 320, 320, 'C', 0, 0}});
  for (const std::string& text : texts) table.AddRecord({text});
  std::string bytes;
  table.Write([&](std::string_view piece) { bytes.append(piece); });
  const std::string head = "INFO 2\nITEMS 1\nN 320 320 C 0\nRECORDS 4\n";
  ASSERT_EQ(bytes.substr(0, head.size()), head);
  ASSERT_EQ(bytes.substr(head.size(), 9), "\x02\x2c\x01\x08\x00\x00\x00\x02\x00"s);  // width 2; 300, 8, 0, 2
  EXPECT_EQ(bytes.size(), head.size() + 9 + 300 + 8 + 0 + 2);
  const Table back = Table::Parse(bytes, "t");
  ASSERT_EQ(back.Rows(), texts.size());
  for (size_t r = 0; r < texts.size(); ++r) EXPECT_EQ(back.Value(r, 0), texts[r]);
}

// A record line as the file holds it: the values (escaped) with TAB between.
std::string Line(std::initializer_list<std::string_view> values, std::string_view end = "\n") {
  std::string line;
  for (std::string_view v : values) (line.empty() ? line : line += '\t') += v;
  return line += end;
}

// Records with several escaped values each (Windows paths): short ones, long
// ones, and a backslash as the last byte of the record. Every value reads back
// as written, and a table written from them reads back the same.
TEST(TextTable, RecordsWithManyEscapedValuesReadBackWhole) {
  const char* roadsInFile = R"(D:\\projects\\forest roads\\2026\\inventory\\roads.shp)";
  const char* roads = R"(D:\projects\forest roads\2026\inventory\roads.shp)";
  const std::string text = "INFO 1\nITEMS 5\nA 60 60 C 0\nB 60 60 C 0\nID 4 5 B 0\nC 20 20 C 0\nD 8 8 C 0\nRECORDS 3\n" +
                           Line({R"(C:\\a)", R"(E:\\b\\c)", "1", R"(F:\\)", R"(G:\\)"}) +
                           Line({roadsInFile, roadsInFile, "2", R"(\\\\srv\\share)", R"(\\\\)"}) +
                           Line({"plain", R"(tab\\there\t)", "3", R"(x\\y\\z)", R"(end\\)"}, "\r\n");
  const std::vector<std::vector<std::string>> expected{{R"(C:\a)", R"(E:\b\c)", "1", R"(F:\)", R"(G:\)"},
                                                       {roads, roads, "2", R"(\\srv\share)", R"(\\)"},
                                                       {"plain", "tab\\there\t", "3", R"(x\y\z)", R"(end\)"}};
  Table table = Table::Parse(text, "t");
  EXPECT_EQ(table.Records(), expected);
  EXPECT_EQ(Table::Parse(table.Format(), "t").Records(), expected);
}

// Item lines of any spacing and shape read as they always did: a start
// column or none, tabs, a sign, words after the start.
TEST(TextTable, ItemLinesOfEveryShapeRead) {
  struct Case {
    const char* line;
    const char* definition;
    int start;
  };
  const Case cases[] = {{"A 4 5 B 0", "4,5,B,0", 0},       {"A\t8\t12\tf\t3", "8,12,F,3", 0},
                        {"  A   2 2 c 0   3 ", "2,2,C,0", 3}, {"A +4 5 B 0", "4,5,B,0", 0},
                        {"A 4 5 B 0 3 later", "4,5,B,0", 3},  {"A 4 5 B 0 x", "4,5,B,0", 0}};
  for (const Case& c : cases) {
    // After an ordinary item of 8 bytes, on which a redefined one lies.
    InfoHead head = ParseInfoHead(std::string("INFO 1\nITEMS 2\nZ 8 8 C 0\n") + c.line + "\nRECORDS 0\n", "t");
    ASSERT_EQ(head.items.size(), 2u) << c.line;
    EXPECT_EQ(head.items[1].name, "A") << c.line;
    EXPECT_EQ(head.items[1].Definition(), c.definition) << c.line;
    EXPECT_EQ(head.items[1].start, c.start) << c.line;
  }
  EXPECT_THROW(ParseInfoHead("INFO 1\nITEMS 1\nA 4 x B 0\nRECORDS 0\n", "t"), WorkspaceError);
  EXPECT_THROW(ParseInfoHead("INFO 1\nITEMS 1\nA 4 5 BB 0\nRECORDS 0\n", "t"), WorkspaceError);
}

TEST(ContentHash, TheSameBytesHashTheSameHoweverTheyAreCut) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += static_cast<char>(i * 7 + 3);
  ContentHash whole;
  whole.Add(text);
  for (size_t cut : {1u, 7u, 31u, 32u, 33u, 500u}) {
    ContentHash pieces;
    for (size_t at = 0; at < text.size(); at += cut) pieces.Add(std::string_view(text).substr(at, cut));
    EXPECT_EQ(pieces.Value(), whole.Value()) << cut;
  }
  std::string changed = text;
  changed[517] ^= 1;
  ContentHash other, shorter, empty, zero;
  other.Add(changed);
  shorter.Add(std::string_view(text).substr(0, 999));
  zero.Add("\0"s);
  EXPECT_NE(other.Value(), whole.Value());
  EXPECT_NE(shorter.Value(), whole.Value());
  EXPECT_NE(zero.Value(), empty.Value());
}

TEST(FileSource, ReadsInOrderThroughItsBufferAndHashesEveryByte) {
  const varnell::testing::TempFolder folder("tablefile");
  const fs::path file = folder / "t.tdf";
  std::string content;
  for (int i = 0; i < 300000; ++i) content += static_cast<char>('a' + i % 26);
  std::ofstream(file, std::ios::binary) << content;

  FileSource in(file);
  EXPECT_EQ(in.Peek(4), "abcd");
  in.Skip(2);
  std::string piece(5, ' ');
  in.Read(piece.data(), 5);
  EXPECT_EQ(piece, "cdefg");
  std::string large(200000, ' ');  // past the buffer: straight from the file
  in.Read(large.data(), large.size());
  EXPECT_EQ(large, content.substr(7, 200000));
  EXPECT_EQ(in.Left(), content.size() - 200007);
  std::string rest(content.size() - 200007, ' ');
  in.Read(rest.data(), rest.size());
  EXPECT_EQ(rest, content.substr(200007));
  EXPECT_TRUE(in.AtEnd());
  char more = 0;
  EXPECT_THROW(in.Read(&more, 1), WorkspaceError);
  ContentHash whole;
  whole.Add(content);
  EXPECT_EQ(in.Hash(), whole.Value());
  EXPECT_EQ(HashFile(file), whole.Value());
  EXPECT_EQ(FileSource(file).Rest(), content);
  EXPECT_FALSE(HashFile(folder / "none.tdf").has_value());
}

}  // namespace
}  // namespace platform::workspace

namespace platform::workspace {
namespace {

// What a reader of a table file made of it: the shown values, a record a
// line and "|" between values, or the error it gave.
using Reading = std::function<std::string(const std::filesystem::path&, const std::string&)>;

std::string ShownRows(const Table& table) {
  std::string out;
  for (size_t r = 0; r < table.Records().size(); ++r) {
    for (size_t c = 0; c < table.Items().size(); ++c) out += (c ? "|" : "") + table.Shown(r, c);
    out += '\n';
  }
  return out;
}

std::string ShownColumns(const Table& table) {
  std::string out;
  for (size_t r = 0; r < table.Rows(); ++r) {
    for (size_t c = 0; c < table.ItemCount(); ++c) out += (c ? "|" : "") + table.Shown(r, c);
    out += '\n';
  }
  return out;
}

template <typename F>
std::string Outcome(F&& read) {
  try {
    return read();
  } catch (const WorkspaceError& e) {
    return std::string("error: ") + e.what();
  }
}

// The items of a table file come from its head alone, in either form: the
// items the whole file reads with, and no record, whatever follows the head;
// a head the readers refuse is refused with their words.
TEST(TableFiles, ItemsAreReadFromTheHeadAlone) {
  const std::string textHead = "INFO 1\nITEMS 3\nID 4 5 B 0\nNAME 12 12 C 0\nFLOW 8 12 F 3\n";
  struct Case {
    std::string name, text, items;  // the items' definitions, or the error
  };
  const std::string items = "ID 4,5,B,0|NAME 12,12,C,0|FLOW 8,12,F,3|";
  const std::vector<Case> cases{
      {"the text form", textHead + "RECORDS 2\n1\tNorth fork\t0.250\n2\t\t1.500\n", items},
      {"the compact form", Example(), items},
      {"records no reader takes", textHead + "RECORDS 99999999\nx\n", items},
      {"a head without a count", textHead + "RECORDS\n", "error"},
      {"an item given twice", "INFO 1\nITEMS 2\nID 4 5 B 0\nid 4 5 B 0\nRECORDS 0\n", "error"},
  };
  const varnell::testing::TempFolder folder("items");
  const fs::path file = folder.Path() / "t.tdf";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(file, std::ios::binary) << c.text;
    const std::string got = Outcome([&] {
      const Table table = Table::ReadItems(file);
      EXPECT_EQ(table.Rows(), 0u);
      std::string definitions;
      for (const Item& item : table.Items()) definitions += item.name + " " + item.Definition() + "|";
      return definitions;
    });
    if (c.items != "error") {
      EXPECT_EQ(got, c.items);
      continue;
    }
    const std::string refused = Outcome([&] { return ShownRows(Table::Read(file)); });
    ASSERT_TRUE(refused.starts_with("error: ")) << refused;
    EXPECT_EQ(got, refused);
  }
}

// One table of files, each read by every reader of either holder: the rows
// (Table, from text and from the file), the columns (Table, from text
// and from the file), each file also with a byte-order mark. Each reader
// reads the same values, or refuses with the same words. A text that is no
// number in a numeric item is kept by the rows (the file stays readable and
// loses nothing) and named where it is read as a number; the columns, which
// compute on every value, refuse it when read. What reads, written in the
// text form by either holder and in the compact form, reads back the same.
TEST(TableFiles, EveryReaderReadsEveryFileTheOneWay) {
  const std::string head = "INFO 1\nITEMS 6\nC 6 6 C 0\nI 4 5 I 0\nB 2 6 B 0\nF 4 12 F 3\nN 6 6 N 2\nD 8 8 D 0\n";
  struct Case {
    std::string name, text;
    std::string read;       // the shown values, or the error
    std::string rows = {};  // what the rows read when it differs
  };
  const std::vector<Case> cases{
      {"every type", head + "RECORDS 2\nab\t12\t-7\t0.25\t1.5\t20240229\n \t\t\t\t\t\n",
       "ab|12|-7|0.250|1.50|20240229\n |0|0|0.000|0.00|\n"},
      {"escapes and a text cut at its width", head + "RECORDS 1\r\na\\tb\\\\cdefgh\t+7\t 3 \t1e1\t-0.5\t\r\n",
       "a\tb\\cd|7|3|10.000|-0.50|\n"},
      {"a value beyond its item", head + "RECORDS 1\nx\t1\t40000\t1\t1\t\n",
       "error: t.tdf, line 10: Item B cannot hold 40000 (-32768 to 32767)"},
      {"no date", head + "RECORDS 1\nx\t1\t1\t1\t1\t20241399\n",
       "error: t.tdf, line 10: Item D cannot hold 20241399 (a date YYYYMMDD, such as 20240229)"},
      {"no finite number", head + "RECORDS 1\nx\t1\t1\tnan\t1\t\n", "error: t.tdf, line 10: Item F holds nan, no finite number"},
      {"no number", head + "RECORDS 2\nx\t1\t1\t1\t1\t\ny\tx1\t1\t1\t1\t\n",
       "error: t.tdf, line 11: Item I of record 2 holds 'x1', not a number", "x|1|1|1.000|1.00|\ny|x1|1|1.000|1.00|\n"},
      {"fewer records", head + "RECORDS 3\nx\t1\t1\t1\t1\t\n", "error: t.tdf, line 11: fewer records than RECORDS says"},
      {"more records", head + "RECORDS 1\nx\t1\t1\t1\t1\t\ny\t1\t1\t1\t1\t\n",
       "error: t.tdf, line 11: more records than RECORDS says"},
      {"a count the file cannot hold", head + "RECORDS 99999999\nx\t1\t1\t1\t1\t\n",
       "error: t.tdf: RECORDS says 99999999, more records than the file has lines for"},
      {"a record short of values", head + "RECORDS 1\nx\t1\t1\t1\t1\n", "error: t.tdf, line 10: record has 5 values for 6 items"},
      {"no count", head + "RECORDS\n", "error: t.tdf, line 9: expected RECORDS <count>"},
  };
  const varnell::testing::TempFolder folder("one way");
  const fs::path file = folder.Path() / "t.tdf";
  const std::vector<std::pair<std::string, Reading>> readers{
      {"rows from text", [](const fs::path&, const std::string& text) { return ShownRows(Table::Parse(text, "t.tdf")); }},
      {"rows from the file", [](const fs::path& f, const std::string&) { return ShownRows(Table::Read(f)); }},
      {"columns from text", [](const fs::path&, const std::string& text) { return ShownColumns(Table::Parse(text, "t.tdf", Table::NoNumber::kRefuse)); }},
      {"columns from the file",
       [](const fs::path& f, const std::string&) {
         FileSource in(f);
         return ShownColumns(Table::Read(in, "t.tdf", Table::NoNumber::kRefuse));
       }},
  };
  for (const Case& c : cases) {
    for (const char* bom : {"", "\xEF\xBB\xBF"}) {
      std::ofstream(file, std::ios::binary) << bom << c.text;
      for (const auto& [name, reader] : readers) {
        const auto& read = reader;  // a variable of its own: clang 14 captures no structured binding
        SCOPED_TRACE(c.name + (*bom ? " with a byte-order mark" : "") + ": " + name);
        std::string expected = name.starts_with("rows") && !c.rows.empty() ? c.rows : c.read;
        std::string got = Outcome([&] { return read(file, c.text); });
        // The file's readers name the file by its path.
        if (name.ends_with("the file") && got.starts_with("error: " + file.string()))
          got = "error: t.tdf" + got.substr(7 + file.string().size());
        if (!*bom || name.ends_with("the file")) {
          EXPECT_EQ(got, expected);
        }
      }
    }
    // Where the rows keep a text that is no number, reading them as numbers names it.
    if (!c.rows.empty()) {
      std::ofstream(file, std::ios::binary) << c.text;
      EXPECT_EQ(Outcome([&] { return ShownRows(ReadCheckedTable(file, "t.tdf")); }),
                "error: t.tdf: Item I of record 2 holds 'x1', not a number");
      EXPECT_EQ(ShownColumns(Table::Parse(c.text, "t.tdf", Table::NoNumber::kKeep)), c.rows);
      continue;
    }
    if (c.read.starts_with("error")) continue;
    // Written by either holder in the text form, and in the compact form, it reads back the same.
    const Table columns = Table::Parse(c.text, "t.tdf");
    std::string compact;
    columns.Write([&](std::string_view piece) { compact.append(piece); });
    for (const std::string& written : {Table::Parse(c.text, "t.tdf").Format(), columns.Format(), compact}) {
      SCOPED_TRACE(c.name + ": written " + written.substr(0, 6));
      EXPECT_EQ(ShownRows(Table::Parse(written, "t.tdf")), c.read);
      EXPECT_EQ(ShownColumns(Table::Parse(written, "t.tdf")), c.read);
    }
  }
}

}  // namespace
}  // namespace platform::workspace

namespace platform::workspace {
namespace {

// The one setter of a column's numbers holds every value to its item before
// it stores any: a number the item cannot hold leaves the table as it was,
// naming the record; what it stores is in the item's form, and a text kept
// in place of a number gives way to the number stored over it.
TEST(TableValues, SetNumbersHoldsEveryValueToItsItemBeforeStoringAny) {
  Table table = Table::Parse("INFO 1\nITEMS 2\nK 2 5 B 0\nN 6 6 N 2\nRECORDS 3\n1\t1\n2\tx\n3\t3\n", "t",
                             Table::NoNumber::kKeep);
  const std::string before = table.Format();
  const double misfit[] = {7, 40000};
  try {
    table.SetNumbers(0, {0, 2}, misfit);
    ADD_FAILURE() << "stored";
  } catch (const RangeError& e) {
    EXPECT_STREQ(e.what(), "Item K cannot hold 40000 (-32768 to 32767)");
    EXPECT_EQ(e.Row(), 2u);
  }
  EXPECT_EQ(table.Format(), before);
  const double fits[] = {2.5, -1.005, 3.5};
  table.SetNumbers(0, {0, 1, 2}, fits);  // halves to the even neighbour: 2, -1, 4
  // Two decimals: 2.50, -1.00 (the double nearest -1.005 lies just short of it), 3.50.
  table.SetNumbers(1, {0, 1, 2}, fits);
  EXPECT_EQ(table.Format(), "INFO 1\nITEMS 2\nK 2 5 B 0\nN 6 6 N 2\nRECORDS 3\n2\t2.50\n-1\t-1.00\n4\t3.50\n");
  EXPECT_THROW(table.SetNumbers(0, {3}, fits), WorkspaceError);
}

// Every member that names records by index refuses one the table does not
// hold with the same WorkspaceError, the table unchanged; a record given
// twice to remove goes once.
TEST(TableValues, ARecordTheTableDoesNotHoldIsRefusedAlikeByEveryMember) {
  const std::string text = "INFO 1\nITEMS 2\nK 2 5 B 0\nNAME 4 4 C 0\nRECORDS 3\n1\tab\n2\tcd\n3\tef\n";
  struct Case {
    const char* what;
    std::function<void(Table&)> call;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"SetStored", [](Table& t) { t.SetStored(3, 1, "gh"); }, "No record 4"},
      {"SetNumbers", [&](Table& t) { t.SetNumbers(0, {1, 3}, std::vector<double>{7, 7}.data()); }, "No record 4"},
      {"EraseRows", [](Table& t) { t.EraseRows({0, 5}); }, "No record 6"},
      {"KeepRows", [](Table& t) { t.KeepRows({2, 3}); }, "No record 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Table table = Table::Parse(text, "t");
    try {
      c.call(table);
      ADD_FAILURE() << "not refused";
    } catch (const WorkspaceError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(table.Format(), text);
  }
  // What they do with records the table holds: 2 and 3 gone; then 1 kept twice.
  Table table = Table::Parse(text, "t");
  table.EraseRows({1, 2, 2});
  EXPECT_EQ(table.Format(), "INFO 1\nITEMS 2\nK 2 5 B 0\nNAME 4 4 C 0\nRECORDS 1\n1\tab\n");
  table.KeepRows({0, 0});
  EXPECT_EQ(table.Format(), "INFO 1\nITEMS 2\nK 2 5 B 0\nNAME 4 4 C 0\nRECORDS 2\n1\tab\n1\tab\n");
}

// A text kept in place of a number stands beside a 0, however the table was
// read, even where the column's memory last held another table's numbers (a
// large column given back is handed to the next of its size unwritten).
TEST(TableValues, ATextKeptInPlaceOfANumberStandsBesideZero) {
  constexpr size_t kRecords = 200000;  // 1.6 MB of numbers: a large column
  auto text = [&](const char* first) {
    std::string t = "INFO 1\nITEMS 1\nN 6 6 N 2\nRECORDS " + std::to_string(kRecords) + "\n" + first + "\n";
    for (size_t r = 1; r < kRecords; ++r) t += "7\n";
    return t;
  };
  const std::string sevens = text("7"), kept = text("x");
  const std::function<Table()> readers[] = {
      [&] { return Table::Parse(kept, "t", Table::NoNumber::kKeep); },
      [&] { return Table::Parse(kept); },
  };
  for (size_t k = 0; k < std::size(readers); ++k) {
    { Table before = Table::Parse(sevens); }  // its column is given back
    Table table = readers[k]();
    EXPECT_EQ(table.At(0).numbers[0], 0.0) << "reader " << k;
    EXPECT_EQ(table.At(0).numbers[1], 7.0) << "reader " << k;
    EXPECT_EQ(table.Value(0, 0), "x") << "reader " << k;
  }
}

}  // namespace
}  // namespace platform::workspace
