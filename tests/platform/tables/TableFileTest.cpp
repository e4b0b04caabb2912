#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "TempFolder.h"
#include "platform/tables/Table.h"

namespace platform::tables {
namespace {

namespace ws = platform::workspace;
using ::testing::HasSubstr;

// The table is read from its file straight into columns and written from
// them; it must read and write exactly as the general INFO table form does.
TEST(TableFile, ReadsAndWritesAsTheInfoTableForm) {
  const char* texts[] = {
      "INFO 1\nITEMS 4\nNAME 20 20 C 0\nFLOW 8 12 F 3\nCODE 2 5 B 0\nN 6 6 N 2\nRECORDS 4\n"
      "tab\\there\\\\ and\\nline\t0.250\t7\t1.5\n"
      "\t\t\t\n"
      "end\\\t1e-7\t5\t-3\t-0.005\n"
      "lone\\\t+12.5\t0\t99\t1\n",
      "INFO 1\r\nITEMS 2\r\nA 4 5 I 0\r\nB 4 8 F 2\r\nRECORDS 2\r\n1\t0.1\r\n2\t0.33333334",
      "INFO 1\nITEMS 1\nX 8 8 C 0\nRECORDS 0\n",
      "INFO 1\nITEMS 1\nX 8 8 C 0\nRECORDS 1\nab\\",  // a lone backslash at the end
  };
  for (const char* text : texts) {
    Table direct = Table::Parse(text, "t", Table::NoNumber::kRefuse);
    Table general = ws::Table::Parse(text, "t", Table::NoNumber::kKeep);
    ASSERT_EQ(direct.Rows(), general.Rows()) << text;
    ASSERT_EQ(direct.ItemCount(), general.ItemCount()) << text;
    for (size_t c = 0; c < direct.ItemCount(); ++c) {
      EXPECT_EQ(direct.At(c).item.Definition(), general.At(c).item.Definition());
      EXPECT_EQ(direct.At(c).numbers, general.At(c).numbers) << text;
      EXPECT_EQ(direct.At(c).texts, general.At(c).texts) << text;
    }
    EXPECT_EQ(direct.Format(), general.Format()) << text;
    EXPECT_EQ(Table::Parse(direct.Format()).Format(), direct.Format()) << text;
    // The compact form holds the same values, and every reader takes it.
    std::string compact;
    direct.Write([&](std::string_view piece) { compact.append(piece); });
    ASSERT_TRUE(compact.starts_with("INFO 2\n")) << text;
    Table back = Table::Parse(compact, "t", Table::NoNumber::kRefuse);
    for (size_t c = 0; c < direct.ItemCount(); ++c) {
      EXPECT_EQ(back.At(c).numbers, direct.At(c).numbers) << text;
      EXPECT_EQ(back.At(c).texts, direct.At(c).texts) << text;
    }
    EXPECT_EQ(back.Format(), direct.Format()) << text;
    EXPECT_EQ(ws::Table::Parse(compact, "t").Format(), direct.Format()) << text;
  }
  Table first = Table::Parse(texts[0]);
  EXPECT_EQ(first.At(0).texts[0], "tab\there\\ and\nline");
  EXPECT_EQ(first.At(0).texts[2], "end\t1e-7");  // an escaped TAB separates nothing
  EXPECT_EQ(first.At(1).numbers[2], 5.0);
  EXPECT_EQ(first.At(0).texts[3], "lone\t+12.5");
  EXPECT_EQ(first.At(3).numbers[3], 1.0);
  EXPECT_EQ(Table::Parse(texts[3]).At(0).texts[0], "ab\\");
}

// A file is read from the disk in either form; the compact one goes to the
// columns piece by piece, with a head longer than the first piece read.
TEST(TableFile, ReadsEitherFormFromTheFile) {
  const varnell::testing::TempFolder folder("table");
  std::string text = "INFO 1\nITEMS 501\n";
  for (int i = 0; i < 500; ++i) text += "LONG_ITEM_NAME_TO_FILL_THE_HEAD_" + std::to_string(i) + " 4 5 B 0\n";
  text += "NAME 12 12 C 0\nRECORDS 2000\n";
  for (int r = 0; r < 2000; ++r) {
    for (int i = 0; i < 500; ++i) text += std::to_string(r + i) + "\t";
    text += "name " + std::to_string(r) + "\n";
  }
  Table fromText = Table::Parse(text, "t", Table::NoNumber::kRefuse);
  std::string compact;
  fromText.Write([&](std::string_view piece) { compact.append(piece); });
  ASSERT_GT(compact.find("RECORDS"), size_t{1} << 14);
  std::ofstream(folder / "text.tdf", std::ios::binary) << text;
  std::ofstream(folder / "compact.tdf", std::ios::binary) << compact;
  for (const char* name : {"text.tdf", "compact.tdf"}) {
    ws::FileSource in(folder / name);
    Table table = Table::Read(in, name, Table::NoNumber::kRefuse);
    EXPECT_EQ(table.Rows(), 2000u) << name;
    EXPECT_EQ(table.At(499).numbers[1999], 2498.0) << name;
    EXPECT_EQ(table.At(500).texts[1999], "name 1999") << name;
    EXPECT_EQ(table.Format(), text) << name;
    EXPECT_EQ(in.Hash(), ws::HashFile(folder / name)) << name;
  }
}

// The table manager's reader, of either form, from a file saved with a
// byte-order mark too, reads a table as the workspace's does: the same
// values, and a value beyond its item refused naming the file, the line and
// the item.
TEST(TableFile, TheManagersReaderTakesAByteOrderMarkAndRefusesValuesBeyondTheirItem) {
  const varnell::testing::TempFolder folder("bom");
  const std::string text = "INFO 1\nITEMS 2\nK 4 5 B 0\nNAME 8 8 C 0\nRECORDS 1\n7\tnorth\n";
  std::ofstream(folder / "bom.tdf", std::ios::binary) << "\xEF\xBB\xBF" << text;
  ws::FileSource in(folder / "bom.tdf");
  Table table = Table::Read(in, "bom.tdf", Table::NoNumber::kRefuse);
  EXPECT_EQ(table.Format(), text);
  EXPECT_EQ(in.Hash(), ws::HashFile(folder / "bom.tdf"));

  struct Case {
    const char* item;
    const char* value;
    const char* error;
  };
  const Case cases[] = {
      {"V 2 6 B 0", "40000", "t, line 6: Item V cannot hold 40000 (-32768 to 32767)"},
      {"V 3 3 I 0", "12345", "t, line 6: Item V cannot hold 12345 (-99 to 999)"},
      {"V 6 6 N 2", "999.999", "t, line 6: Item V cannot hold 999.999 (-99.99 to 999.99)"},
      {"V 4 12 F 3", "3.4e39", "t, line 6: Item V cannot hold 3400000000000000000000000000000000000000 (beyond single precision)"},
      {"V 8 12 F 3", "inf", "t, line 6: Item V holds inf, no finite number"},
      {"V 8 12 F 3", "nan", "t, line 6: Item V holds nan, no finite number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    try {
      Table::Parse(std::string("INFO 1\nITEMS 1\n") + c.item + "\nRECORDS 2\n1\n" + c.value + "\n", "t", Table::NoNumber::kRefuse);
      ADD_FAILURE() << "read";
    } catch (const ws::WorkspaceError& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}

// A wide table finds its items by name without regard to case, through
// items added at the end, added in front and dropped; a compact file of a
// head larger than the format allows is refused at once, however large.
TEST(TableFile, WideTablesFindTheirItemsAndRefuseHeadsBeyondTheFormat) {
  std::string text = "INFO 1\nITEMS 5000\n";
  for (int i = 0; i < 5000; ++i) text += "Item_" + std::to_string(i) + " 4 5 B 0\n";
  text += "RECORDS 0\n";
  Table table = Table::Parse(text, "t", Table::NoNumber::kRefuse);
  EXPECT_EQ(table.FindItem("ITEM_0"), 0);
  EXPECT_EQ(table.FindItem("item_4999"), 4999);
  EXPECT_EQ(table.FindItem("item_5000"), -1);
  table.AddItem(ws::Item{"Last", 4, 5, 'B', 0, 0});
  EXPECT_EQ(table.FindItem("LAST"), 5000);
  table.AddItem(ws::Item{"First", 4, 5, 'B', 0, 0}, 0);
  EXPECT_EQ(table.FindItem("first"), 0);
  EXPECT_EQ(table.FindItem("item_4999"), 5000);
  EXPECT_EQ(table.FindItem("last"), 5001);
  ASSERT_TRUE(table.DropItem("ITEM_10"));
  EXPECT_EQ(table.FindItem("item_10"), -1);
  EXPECT_EQ(table.FindItem("item_11"), 11);
  EXPECT_EQ(table.FindItem("Last"), 5000);
  EXPECT_THROW(table.AddItem(ws::Item{"item_20", 4, 5, 'B', 0, 0}), ws::WorkspaceError);

  const varnell::testing::TempFolder folder("wide");
  const std::filesystem::path file = folder / "wide.tdf";
  {
    std::ofstream out(file, std::ios::binary);
    out << "INFO 2\nITEMS 2000000\n";
    for (int i = 0; i < 200000; ++i) out << "I" << i << " 4 5 B 0\n";
  }
  // A head of odd spacing is read whole all the same.
  std::ofstream(folder / "tabs.tdf", std::ios::binary)
      << "INFO 2\nITEMS\t 2\nA 4 5 B 0\nB 4 5 B 0\nRECORDS 0\n";
  ws::FileSource tabs(folder / "tabs.tdf");
  EXPECT_EQ(Table::Read(tabs, "tabs.tdf", Table::NoNumber::kRefuse).ItemCount(), 2u);
  ws::FileSource in(file);
  try {
    Table::Read(in, "wide.tdf", Table::NoNumber::kRefuse);
    ADD_FAILURE() << "read";
  } catch (const ws::WorkspaceError& e) {
    EXPECT_STREQ(e.what(), "wide.tdf, line 2: 2000000 items; a table holds at most 1000000");
  }
}

TEST(TableFile, RefusesMalformedFilesWithTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  for (const Case& c : {Case{"", "t, line 1: not an INFO table"},
                        Case{"INFO 1\nITEMS 1\nA 4 5 B 0\nRECORDS 2\n1\n", "t, line 6: fewer records"},
                        Case{"INFO 1\nITEMS 1\nA 4 5 B 0\nRECORDS 2\n1\n1\t2\n", "t, line 6: record has 2 values for 1 items"},
                        Case{"INFO 1\nITEMS 2\nA 4 5 B 0\na 4 5 B 0\n", "line 4: item a defined twice"},
                        Case{"INFO 1\nITEMS 1\nA 4 5 B 0\nRECORDS 2\n1\nx1\n", "Item A of record 2 holds 'x1', not a number"},
                        // Larger than the format allows.
                        Case{"INFO 2\nITEMS 1000001\nA 4 5 B 0\n", "t, line 2: 1000001 items; a table holds at most 1000000"},
                        Case{"INFO 1\nITEMS 3\nA 200 8 C 0\nR 100 8 C 0 5\nB 2000000000 8 C 0\nRECORDS 0\n",
                             "t, line 5: Item B: a character item is at most 320 bytes wide, not 2000000000"},
                        Case{"INFO 1\nITEMS 2\nA 20 8 C 0\nR 10 8 C 0 12\nRECORDS 0\n",
                             "t, line 4: Item R reaches past the record length 20"},
                        // A count of records the file cannot hold is refused before any memory is taken for them.
                        Case{"INFO 1\nITEMS 1\nA 4 5 B 0\nRECORDS 99999999\n1\n",
                             "t: RECORDS says 99999999, more records than the file has lines for"},
                        Case{"INFO 2\nITEMS 3\nA 4 5 B 0\nN 4 4 C 0\nF 8 12 F 3\nRECORDS 66666666\n12345678",
                             "t: RECORDS says 66666666, more records than the file has bytes for"}}) {
    try {
      Table::Parse(c.text, "t", Table::NoNumber::kRefuse);
      ADD_FAILURE() << c.text;
    } catch (const ws::WorkspaceError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.error)) << c.text;
    }
  }
}

// Both readers of the text form hold a table to its RECORDS line: fewer
// record lines and more are refused naming the file and the line; blank
// lines at the end are no records.
TEST(TableFile, BothReadersRefuseAnotherNumberOfRecordsThanTheHeadSays) {
  const std::string head = "INFO 1\nITEMS 1\nKEY 4 5 I 0\n";
  struct Case {
    std::string text;
    std::string error;  // empty: read
  };
  const std::vector<Case> cases{
      {head + "RECORDS 2\n1\n", "t.tdf, line 6: fewer records than RECORDS says"},
      {head + "RECORDS 1\n1\n2\n3\n", "t.tdf, line 6: more records than RECORDS says"},
      {head + "RECORDS 1\n1\n\n\n3\n", "t.tdf, line 8: more records than RECORDS says"},
      {head + "RECORDS 1\n1\r\n\r\n\n", ""},
  };
  using Reader = std::function<size_t(const std::string&)>;
  const std::vector<std::pair<std::string, Reader>> readers{
      {"table manager", [](const std::string& text) { return Table::Parse(text, "t.tdf", Table::NoNumber::kRefuse).Rows(); }},
      {"workspace", [](const std::string& text) { return ws::Table::Parse(text, "t.tdf").Records().size(); }},
  };
  for (const auto& [name, read] : readers) {
    for (const auto& c : cases) {
      SCOPED_TRACE(name + ": " + c.text);
      try {
        size_t rows = read(c.text);
        EXPECT_TRUE(c.error.empty()) << "read " << rows << " records";
        EXPECT_EQ(rows, 1u);
      } catch (const ws::WorkspaceError& e) {
        EXPECT_THAT(e.what(), HasSubstr(c.error));
        EXPECT_FALSE(c.error.empty()) << e.what();
      }
    }
  }
}

}  // namespace
}  // namespace platform::tables
