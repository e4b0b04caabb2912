// The INFO table tools' matter without a form: the type rules, the item
// definitions read from the grid cells, the answer scripts, saved rows read
// back, and the check of a text file against a table's items.

#include "TableScripts.h"
#include "TestTables.h"
#include "TablesTest.h"

namespace bkedit::testing {
namespace {

using bkedit::tables::AddFromCellsFromSaved;
using bkedit::tables::AddFromScript;
using bkedit::tables::AsciiCheck;
using bkedit::tables::AsciiRecordCount;
using bkedit::tables::CheckAsciiAgainstTable;
using bkedit::tables::CutToWidth;
using bkedit::tables::DecimalsRule;
using bkedit::tables::DefaultDecimals;
using bkedit::tables::DefineCellsFromSaved;
using bkedit::tables::DefineScript;
using bkedit::tables::DefinitionsText;
using bkedit::tables::FirstOfferedItem;
using bkedit::tables::ItemTypes;
using bkedit::tables::LeadingNumber;
using bkedit::tables::OutputRule;
using bkedit::tables::ParseDefinitions;
using bkedit::tables::ParseRedefinition;
using bkedit::tables::PullItemsAnswer;
using bkedit::tables::RedefineCellsFromSaved;
using bkedit::tables::RedefineScript;
using bkedit::tables::RedefinitionText;
using bkedit::tables::SplitTablePath;
using bkedit::tables::TablePath;
using bkedit::tables::WidthRule;

TEST(TableScriptsTest, TheFirstItemAJoinOffersByTheTablesSuffix) {
  struct Case {
    const char* path;
    bool featureTable;
    int first;
  };
  const Case cases[] = {
      {"C:\\data\\parcels", false, 1},        {"C:\\data\\roads.aat", true, 7},
      {"C:\\data\\soils.PAT", true, 4},       {"C:\\data\\roads.nat", true, 3},
      {"C:\\data\\roads.ratmain", true, 2},   {"C:\\data\\roads.tatlabels", true, 2},
      {"C:\\data\\soils.patbldg", true, 4},   {"C:\\data\\v1.rat\\soils.patx", true, 4},
      {"C:\\data\\roads.xpat", true, 1},      {"C:\\data\\roads.aat", false, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstOfferedItem(c.path, c.featureTable), c.first) << c.path;
}

TEST(TableScriptsTest, PullItemsReadsEachItemThenEnd) {
  EXPECT_EQ(PullItemsAnswer(" A B C"), "A;B;C;end");
  EXPECT_EQ(PullItemsAnswer("AGE  SPECIES "), "AGE;SPECIES;end");
  EXPECT_EQ(PullItemsAnswer("   "), std::nullopt);
}

TEST(TableScriptsTest, TypeRulesAndDefaults) {
  struct Case {
    char type;
    int64_t width;
    int32_t message;
  };
  // I 1-16, C 1-320, B 2 or 4, F 4 or 8, N 1-16, D 8; below 1 always 20073.
  const Case widths[] = {{'I', 0, 20073}, {'I', 1, 0},     {'I', 16, 0},    {'I', 17, 20074}, {'C', 320, 0},
                         {'C', 321, 20075}, {'B', 2, 0},   {'B', 3, 20076}, {'B', 4, 0},      {'F', 4, 0},
                         {'F', 6, 20077}, {'F', 8, 0},     {'N', 16, 0},    {'N', 17, 20078}, {'D', 8, 0},
                         {'D', 7, 20079}, {'C', -1, 20073}};
  for (const Case& c : widths) EXPECT_EQ(WidthRule(c.type, c.width).Number(), c.message) << c.type << " " << c.width;

  struct Defaults {
    char type;
    int32_t width, output;
    const char* decimals;
  };
  const Defaults defaults[] = {{'I', 8, 8, ""}, {'C', 25, 25, ""}, {'B', 4, 5, ""},
                               {'F', 4, 12, "3"}, {'N', 12, 12, "3"}, {'D', 8, 10, ""}};
  ASSERT_EQ(ItemTypes().size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(ItemTypes()[i].letter, defaults[i].type);
    EXPECT_EQ(ItemTypes()[i].defaultWidth, defaults[i].width);
    EXPECT_EQ(ItemTypes()[i].defaultOutput, defaults[i].output);
    EXPECT_EQ(DefaultDecimals(defaults[i].type, defaults[i].width), defaults[i].decimals);
  }
  // A narrow numeric item: as many decimals as leave room for "0.".
  EXPECT_EQ(DefaultDecimals('N', 3), "1");
  EXPECT_EQ(DefaultDecimals('N', 4), "2");
  EXPECT_EQ(DefaultDecimals('N', 1), "0");
  EXPECT_EQ(OutputRule('D', 4, true).Number(), 3329);
  EXPECT_EQ(OutputRule('D', 11, true).Number(), 3330);
  EXPECT_EQ(OutputRule('D', 11, false).Number(), 0);
  EXPECT_EQ(OutputRule('C', 0, true).Number(), 20071);
  EXPECT_EQ(OutputRule('C', 1000000001, true).Number(), 20072);
  EXPECT_EQ(DecimalsRule('N', 3, 3, 0).Number(), 3328);
  EXPECT_EQ(DecimalsRule('N', 2, 3, 0).Number(), 0);
  EXPECT_EQ(DecimalsRule('F', 0, 4, 1).Number(), 20063);  // redefined items need one place at least
  EXPECT_EQ(LeadingNumber("12abc"), 12);
  EXPECT_EQ(LeadingNumber("abc"), 0);
}

TEST(TableScriptsTest, DefineScriptOfTheDefinitionsWithOrWithoutTheClosingSemicolon) {
  for (const char* cell : {"ID,8,8,I;NAME,25,25,C;AREA,8,12,F,3;", "ID,8,8,I;NAME,25,25,C;AREA,8,12,F,3",
                           " id, 8 ,8,i;name,25,25,C;Area,8,12,F,3; "}) {
    std::string why;
    auto items = ParseDefinitions(cell, why);
    ASSERT_TRUE(items) << cell << ": " << why;
    EXPECT_EQ(DefineScript("parcels", *items), "DEFINE parcels;ID;8;8;I;NAME;25;25;C;AREA;8;12;F;3;;;[unquote ''];quit")
        << cell;
    EXPECT_EQ(DefinitionsText(*items), "ID,8,8,I;NAME,25,25,C;AREA,8,12,F,3;");
  }
}

TEST(TableScriptsTest, DefinitionsAreRefusedUnlessEveryFieldIsSound) {
  const char* refused[] = {
      "",                                   // no item
      "ID,8,8,I;;NAME,25,25,C;",            // an empty definition
      "ID,8,8",                             // too few fields
      "ID,8,8,I,2;",                        // decimals for an integer
      "AREA,8,12,F;",                       // F without decimals
      "ID,8,8,X;",                          // no such type
      "ID,17,8,I;",                         // too wide
      "CODE,3,5,B;",                        // binary of 3 bytes
      "DAY,8,12,D;",                        // date display width above 10
      "N,3,3,N,3;",                         // decimals not below the width
      "N,4,5,N,3;",                         // no room for 0.000: the table manager's one rule
      "BIG,16,16,I;",                       // beyond 15 digits: the same rule
      "AREA,8,8,I;area,8,8,I;",             // the same name twice, case ignored
      "ID,8,8,I;[show number total],8,8,I;", // a directive as a name
      "ID,8,8,I;&sys rm x,8,8,I;",          // an interpreter line as a name
      "A%B,8,8,I;",                         // a name the form would clean
      "ABCDEFGHIJKLMNOPQ,8,8,I;",           // 17 characters
      "ID,8x,8,I;",                         // a width that is no whole number
  };
  for (const char* cell : refused) {
    std::string why;
    EXPECT_FALSE(ParseDefinitions(cell, why)) << cell;
    EXPECT_FALSE(why.empty()) << cell;
  }
  // Names are compared whole: single letters and names inside others are free.
  std::string why;
  auto items = ParseDefinitions("C,8,8,I;I,4,5,B;AREA,8,12,F,3;AREA2,8,12,F,3;_ST_AREA_,4,12,F,2;", why);
  ASSERT_TRUE(items) << why;
  EXPECT_EQ(items->size(), 5u);
}

TEST(TableScriptsTest, RedefineAndAddFromScripts) {
  std::string why;
  auto item = ParseRedefinition("1;CODE;4;4;C; ", why);
  ASSERT_TRUE(item) << why;
  EXPECT_EQ(RedefineScript("parcels", *item), "SELECT parcels;REDEFINE;1;CODE;4;4;C;;[unquote ''];quit");
  // F and N keep their decimals; a definition without its closing ";" loses nothing.
  item = ParseRedefinition("9;rate;4;12;f;2", why);
  ASSERT_TRUE(item) << why;
  EXPECT_EQ(RedefinitionText(*item), "9;RATE;4;12;F;2; ");
  EXPECT_EQ(RedefineScript("parcels", *item), "SELECT parcels;REDEFINE;9;RATE;4;12;F;2;;[unquote ''];quit");
  for (const char* bad : {"0;CODE;4;4;C; ", "1;CODE;4;4;F; ", "1;CODE;4;4;F;0; ", "1;CODE;4;4;C;[unquote ''];",
                          "1;CO DE;4;4;C; ", "x;CODE;4;4;C; ", "5;", "5", "1;X;4;5;N;3; "})
    EXPECT_FALSE(ParseRedefinition(bad, why)) << bad;

  EXPECT_EQ(AddFromScript("parcels", "C:\\data\\parcels.txt"),
            "select parcels;Add from C:\\data\\parcels.txt;[unquote ' ']; quit");
  TablePath path = SplitTablePath("C:\\data\\ws1\\parcels");
  EXPECT_EQ(path.workspace, "C:\\data\\ws1");
  EXPECT_EQ(path.name, "parcels");
}

TEST(TableScriptsTest, SavedRowsComeBackInTheFormsOwnFormat) {
  // The scripts as a saved block gives them back: each line followed by ";".
  EXPECT_EQ(DefineCellsFromSaved("WORKSPACE C:\\data\\ws1", "DEFINE parcels;ID;8;8;I;AREA;8;12;F;3;[unquote ''];quit;"),
            std::optional<TextList>(TextList{"C:\\data\\ws1\\parcels", "ID,8,8,I;AREA,8,12,F,3;"}));
  EXPECT_EQ(RedefineCellsFromSaved("WORKSPACE C:\\data", "SELECT parcels;REDEFINE;9;RATE;4;12;F;2;[unquote ''];quit;"),
            std::optional<TextList>(TextList{"C:\\data\\parcels", "9;RATE;4;12;F;2; "}));
  EXPECT_EQ(RedefineCellsFromSaved("WORKSPACE C:\\data", "SELECT parcels;REDEFINE;1;CODE;4;4;C;[unquote ''];quit;"),
            std::optional<TextList>(TextList{"C:\\data\\parcels", "1;CODE;4;4;C; "}));
  EXPECT_EQ(AddFromCellsFromSaved("WORKSPACE C:\\data",
                                   "select parcels;&severity &error &ignore;Add from C:\\data\\p.txt;[unquote ' '];quit;"),
            std::optional<TextList>(TextList{"C:\\data\\parcels", "C:\\data\\p.txt"}));
  EXPECT_FALSE(DefineCellsFromSaved("WORKSPACE C:\\my data", "DEFINE t;ID;8;8;I;;[unquote ''];quit;"));
  EXPECT_FALSE(RedefineCellsFromSaved("WORKSPACE C:\\data", "SELECT t;REDEFINE;1;CODE;"));
}

TEST(CutToWidthTest, CutsAtTheLastWholeCharacter) {
  struct Case {
    const char* text;
    std::size_t width;
    const char* kept;
  } cases[] = {
      {"abc", 2, "ab"},
      {"abc", 3, "abc"},
      {"aaa\xC3\x9F", 4, "aaa"},        // ß is two bytes: it does not fit
      {"aaa\xC3\x9F", 5, "aaa\xC3\x9F"},
      {"\xE2\x82\xAC" "x", 2, ""},       // € is three bytes
      {"\xE2\x82\xAC" "x", 3, "\xE2\x82\xAC"},
      {"\xF0\x9F\x8C\xB2" "b", 4, "\xF0\x9F\x8C\xB2"},
      {"", 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CutToWidth(c.text, c.width), c.kept) << c.text << " " << c.width;
}

class AsciiCheckTest : public TablesTest {};

TEST_F(AsciiCheckTest, CodesWithLineAndPosition) {
  struct Expected {
    int32_t code, line, position, width;
  };
  struct Case {
    const char* text;
    Expected expected;
  };
  // parcels: ID (integer), NAME (character), CODE (redefined, not counted): two values a line.
  const Case cases[] = {
      {"12,Oak Street\r\n", {0, 0, 0, 0}},
      {"12,Oak Street\n-3.5e2, Elm \n", {0, 0, 0, 0}},
      {"12,Oak Street\n12\n", {2, 2, 2, 0}},
      {"12,45\n", {0, 0, 0, 0}},  // a number goes into a character item, as add from takes it
      {"Oak,Street\n", {3, 1, 1, 0}},
      {"12,Oak Street\n\n13,Elm\n", {0, 0, 0, 0}},  // a blank line adds nothing, as in add from
      {"12,Oak Street\n\n", {0, 0, 0, 0}},        // ends with two line breaks
      {"1,a,b\n", {2, 1, 2, 0}},
      // ID is I 8: eight characters fit, the sign counted; 15 digits do not.
      {"12345678,a\n-1234567,b\n", {0, 0, 0, 0}},
      {"12,a\n123456789012345,b\n", {6, 2, 1, 8}},
      {"-12345678,a\n", {6, 1, 1, 8}},
      // Quotes as the table manager reads them: a comma inside is part of
      // the value, "" is one quote, and a quoted value is text.
      {"12,\"Oak, Street\"\n", {0, 0, 0, 0}},
      {"12, \"say \"\"hi\"\", Ann\" \n", {0, 0, 0, 0}},
      {"12,\"45\"\n", {0, 0, 0, 0}},
      {"\"12\",Oak\n", {0, 0, 0, 0}},
      {"12,\"Oak, Street\",x\n", {2, 1, 2, 0}},
  };
  for (const Case& c : cases) {
    WriteFile("check.txt", c.text);
    AsciiCheck got = CheckAsciiAgainstTable("C:\\data\\parcels", "C:\\data\\check.txt");
    EXPECT_EQ(got.code, c.expected.code) << c.text;
    EXPECT_EQ(got.line, c.expected.line) << c.text;
    EXPECT_EQ(got.position, c.expected.position) << c.text;
    EXPECT_EQ(got.width, c.expected.width) << c.text;
  }
  EXPECT_EQ(CheckAsciiAgainstTable("", "C:\\data\\check.txt").code, 0);
  // NAME holds 20 bytes: nineteen letters and a two-byte one are 21; the
  // table manager keeps the nineteen, never half of the last letter.
  const std::string nineteen(19, 'a');
  WriteFile("check.txt", "12,Oak\n13," + nineteen + "\xC3\x9F\n");
  AsciiCheck cut = CheckAsciiAgainstTable("C:\\data\\parcels", "C:\\data\\check.txt");
  EXPECT_EQ(cut.code, 0);
  EXPECT_EQ(cut.cut.line, 2);
  EXPECT_EQ(cut.cut.position, 2);
  EXPECT_EQ(cut.cut.width, 20);
  EXPECT_EQ(cut.cut.kept, nineteen);
  WriteFile("check.txt", "12,\"" + nineteen + "a \"\n");  // 20 bytes and the item's own padding
  EXPECT_EQ(CheckAsciiAgainstTable("C:\\data\\parcels", "C:\\data\\check.txt").cut.line, 0);
  EXPECT_EQ(CheckAsciiAgainstTable("C:\\data\\nosuch", "C:\\data\\check.txt").code, 5);
  EXPECT_EQ(AsciiRecordCount("C:\\data\\parcels", "C:\\data\\parcels.txt"), 2);
  WriteFile("check.txt", "12,Oak\r\n\r\n  \r\n13,Elm");  // blank lines, no line break at the end
  EXPECT_EQ(AsciiRecordCount("C:\\data\\parcels", "C:\\data\\check.txt"), 2);
}

}  // namespace
}  // namespace bkedit::testing

#include "bkedit/framework/DatasetTests.h"
#include "platform/interp/Engine.h"

namespace bkedit::testing {
namespace {

// One table of values, each put in turn into one item of a table of every
// item type (the other items holding good values), judged by the form's
// check and by the table manager's add from: both take or refuse it alike,
// and as worked out by hand (an I 3 item holds three characters of the
// rounded value, the sign counted; B 2 holds -32768 to 32767; F 4 single
// precision; N 5 1 five characters of the value with its one decimal, so
// "-99.95" (as "-100.0") does not fit; any text goes into C, a date as
// YYYYMMDD into D).
TEST_F(AsciiCheckTest, TheFormTakesWhatTheTableManagerTakes) {
  ws::Table table;
  table.AddItem({"I3", 3, 3, 'I', 0});
  table.AddItem({"B2", 2, 6, 'B', 0});
  table.AddItem({"F4", 4, 12, 'F', 3});
  table.AddItem({"N5", 5, 5, 'N', 1});
  table.AddItem({"C4", 4, 4, 'C', 0});
  table.AddItem({"D8", 8, 8, 'D', 0});
  varnell::testing::WriteTable(Data(), "types", table);
  const std::vector<std::string> good = {"1", "1", "1", "1", "a", "20240101"};
  struct Case {
    int item;
    const char* value;
    int32_t code;  // 0 taken
  } cases[] = {
      {0, "0999", 0}, {0, "+123", 0}, {0, "12.0", 0}, {0, "-99", 0},   {0, "12.5", 0}, {0, "1e2", 0},
      {0, "1000", 6}, {0, "-100", 6}, {0, "abc", 3},   {0, "1,5", 2},
      {1, "32767", 0}, {1, "-32768", 0}, {1, "1.5", 0}, {1, "32768", 7}, {1, "40000", 7},
      {2, "3e38", 0},  {2, "1e39", 7},   {2, "x", 3},
      {3, "999.9", 0},   {3, "123456.7", 7}, {3, "-99.95", 7},
      {4, "12", 0},    {4, "hello", 0},  {5, "x", 7},     {5, "20241399", 7}, {5, "20240229", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(table.Items()[c.item].name) + " <- '" + c.value + "'");
    std::vector<std::string> values = good;
    values[static_cast<std::size_t>(c.item)] = c.value;
    std::string line;
    for (const std::string& v : values) line += (line.empty() ? "" : ",") + v;
    WriteFile("values.txt", line + "\r\n");
    const AsciiCheck form = CheckAsciiAgainstTable("C:\\data\\types", "C:\\data\\values.txt");
    EXPECT_EQ(form.code, c.code);
    if (c.code != 0 && c.code != 2) {
      EXPECT_EQ(form.position, c.item + 1);
    }
    // The table manager of the embedded engine, given the form's own script.
    auto engine = platform::interp::MakeEngine("vmac");
    ASSERT_TRUE(engine);
    ASSERT_EQ(engine->Execute("workspace C:\\data").severity, 0);
    engine->PushString(AddFromScript("types", "C:\\data\\values.txt"));
    const auto run = engine->Execute("tables");
    const bool taken = run.severity < 2;
    EXPECT_EQ(taken, form.code == 0) << (run.messages.empty() ? std::string() : run.messages.back());
  }
}

// Whole lines through the form's check and the table manager's add from of
// the embedded engine: both take the same files, add the same records and
// refuse the same line. parcels has ID (I 8) and NAME (C 20) and a redefined
// item that takes no value. Worked out by hand: a byte-order mark is no part
// of the first value; "caf\xE9" is Latin-1, no UTF-8; a double quote opened
// and never closed leaves the line unreadable; a line end inside double
// quotes is part of the value; blank lines are no records;
// only double quotes quote, so single quotes stay in a character value and
// make a number no number.
TEST_F(AsciiCheckTest, TheFormAndTheTableManagerReadLinesAlike) {
  struct Case {
    const char* text;
    int32_t code, line;                              // the form's answer
    const char* refusal;                             // the manager's message, or nullptr when it adds
    std::vector<std::vector<std::string>> records;   // the records added: ID and NAME
  };
  const Case cases[] = {
      {"\xEF\xBB\xBF" "12,Oak\r\n13,Elm\r\n", 0, 0, nullptr, {{"12", "Oak"}, {"13", "Elm"}}},
      {"12,caf\xC3\xA9\n", 0, 0, nullptr, {{"12", "caf\xC3\xA9"}}},
      {"12,Oak\n13,caf\xE9\n", 8, 2, "Line 2 of lines.txt holds bytes that are not UTF-8 text", {}},
      {"12,Oak\n8,\"unterminated\n9,Elm\n", 9, 2,
       "Line 2 of lines.txt: a value in double quotes has no closing quote", {}},
      {"12,Oak\n\n  \r\n13,Elm", 0, 0, nullptr, {{"12", "Oak"}, {"13", "Elm"}}},
      {"12,'Oak, Elm'\n", 2, 1, "Line 1 of lines.txt has 3 values for 2 items", {}},
      {"12,'Oak'\n", 0, 0, nullptr, {{"12", "'Oak'"}}},
      {"'12',Oak\n", 3, 1, "Line 1 of lines.txt: item ID takes a number", {}},
      {"12,\"say \"\"hi\"\"\"\n", 0, 0, nullptr, {{"12", "say \"hi\""}}},
      // A value in double quotes holds its line ends: its record spans them,
      // and the lines after it are counted on.
      {"12,\"two\r\nlines\"\r\n13,Elm\r\n", 0, 0, nullptr, {{"12", "two\r\nlines"}, {"13", "Elm"}}},
      {"12,\"two\nlines\"\n13,caf\xE9\n", 8, 3, "Line 3 of lines.txt holds bytes that are not UTF-8 text", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    varnell::testing::WriteTable(Data(), "lines", Data().ReadInfoTable("parcels"));
    WriteFile("lines.txt", c.text);
    const AsciiCheck form = CheckAsciiAgainstTable("C:\\data\\lines", "C:\\data\\lines.txt");
    EXPECT_EQ(form.code, c.code);
    EXPECT_EQ(form.line, c.line);
    EXPECT_EQ(AsciiRecordCount("C:\\data\\lines", "C:\\data\\lines.txt"), static_cast<int32_t>(c.records.size()));
    auto engine = platform::interp::MakeEngine("vmac");
    ASSERT_TRUE(engine);
    ASSERT_EQ(engine->Execute("workspace C:\\data").severity, 0);
    engine->PushString(AddFromScript("lines", "C:\\data\\lines.txt"));
    const auto run = engine->Execute("tables");
    const std::string said = run.messages.empty() ? std::string() : run.messages.back();
    if (c.refusal) {
      EXPECT_GE(run.severity, 2);
      EXPECT_THAT(said, ::testing::HasSubstr(c.refusal));
    } else {
      EXPECT_LT(run.severity, 2) << said;
    }
    std::vector<std::vector<std::string>> added;
    for (const auto& record : Data().ReadInfoTable("lines").Records()) added.push_back({record.at(0), record.at(1)});
    EXPECT_EQ(added, c.records);
  }
}

// The tools' table checks read a table as the table manager does, through
// the one text reader: a table saved with a byte-order mark is readable.
TEST_F(AsciiCheckTest, TheTableChecksReadATableSavedWithAByteOrderMark) {
  const auto file = Data().FindInfoTable("parcels");
  ASSERT_TRUE(file);
  std::ifstream in(*file, std::ios::binary);
  const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::ofstream(*file, std::ios::binary | std::ios::trunc) << "\xEF\xBB\xBF" << table;
  EXPECT_EQ(InfoTableProblem("C:\\data\\parcels"), std::nullopt);
  MakeCoverage("lines", Cover::Lines);
  const auto aat = ws::FindCoverageTable(ws::Coverage(root_ / "data" / "lines"), "aat");
  ASSERT_TRUE(aat);
  std::ifstream aatIn(*aat, std::ios::binary);
  const std::string aatText((std::istreambuf_iterator<char>(aatIn)), std::istreambuf_iterator<char>());
  aatIn.close();
  std::ofstream(*aat, std::ios::binary | std::ios::trunc) << "\xEF\xBB\xBF" << aatText;
  EXPECT_EQ(DatasetTablesProblem("C:\\data\\lines"), std::nullopt);
}

}  // namespace
}  // namespace bkedit::testing
