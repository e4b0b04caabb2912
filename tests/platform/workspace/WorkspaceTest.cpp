// INFO tables, coverages, grids and workspaces in the on-disk format.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <tuple>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>

#include "NewDatasets.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "TestTables.h"
#include "TempFolder.h"
#include "platform/files/WholeFile.h"
#include "platform/workspace/AtomicFile.h"
#include "platform/workspace/Table.h"
#include "platform/workspace/TextFile.h"
#include "platform/workspace/Workspace.h"
#include "platform/workspace/WriteDoor.h"

using varnell::testing::InPlace;
using varnell::testing::NewCoverage;
using varnell::testing::NewGrid;

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

namespace platform::workspace {
namespace {

const fs::path kFixture = fs::path(VARNELL_FIXTURES) / "workspace" / "ws1";

// A private copy of a folder (or an empty folder) removed at the end of the test.
class TempCopy {
 public:
  explicit TempCopy(const fs::path& copyOf = {}) {
    if (!copyOf.empty()) fs::copy(copyOf, folder_.Path(), fs::copy_options::recursive);
  }
  const fs::path& path() const { return folder_.Path(); }

 private:
  varnell::testing::TempFolder folder_{"ws"};
};

// Every reader of the workspace reads a file an editor saved with a UTF-8
// byte-order mark as the same file without one.
TEST(TextFiles, EveryReaderPassesOverAByteOrderMark) {
  TempCopy copy(kFixture);
  const fs::path w = copy.path();
  auto first = [](const std::vector<Point>& points) { return platform::rt::PlainDecimal(points.at(0).x, 15) + "," + platform::rt::PlainDecimal(points.at(0).y, 15); };
  struct Case {
    const char* file;
    std::function<std::string()> read;
    std::string expected;  // by hand; empty: as the file reads without the mark
  };
  const Case cases[] = {
      {"ortho.img", [&] { auto i = ImageInfo::Read(w / "ortho.img"); return std::to_string(i.ncols) + " " + std::to_string(i.nrows) + " " + std::to_string(i.nbands); }, "4 3 3"},
      {"soils/cov.txt", [&] { return Coverage(w / "soils").ReadSettings().Get("precision").value_or("none"); }, "single"},
      {"roads/arc.geo", [&] { auto a = Coverage(w / "roads").ReadArcs(); return std::to_string(a.size()) + " " + first(a.at(0).points); }, ""},
      {"soils/pal.geo", [&] { auto p = Coverage(w / "soils").ReadPolygons(); return std::to_string(p.size()) + " " + platform::rt::PlainDecimal(p.at(0).area, 15); }, ""},
      {"soils/lab.geo", [&] { auto l = Coverage(w / "soils").ReadLabels(); return std::to_string(l.size()) + " " + first({l.at(0).point}); }, ""},
      {"elev/w001001.tdf", [&] { auto g = Grid::Read(w / "elev"); return std::to_string(g.ncols) + " " + std::to_string(g.nrows); }, ""},
      {"surf/tin.tdf", [&] { return std::to_string(Tin::Read(w / "surf").nodes.size()); }, ""},
      {"roads/prj.tdf", [&] { return Coverage(w / "roads").ReadProjection().value_or(std::vector<std::string>{"none"}).at(0); }, ""},
      {"roads/aat.tdf", [&] { return Coverage(w / "roads").ReadTable("aat").Format(); }, ""},
      {"info/dflow.tmp.tdf", [&] { return Table::Read(w / "info" / "dflow.tmp.tdf").Format(); }, ""},
      {"notes.txt", [&] { return std::string(ReadTextFile(w / "notes.txt")); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string without = c.read();
    if (!c.expected.empty()) {
      EXPECT_EQ(without, c.expected);
    }
    const std::string bytes = platform::files::ReadWholeFile(w / c.file);
    std::ofstream(w / c.file, std::ios::binary | std::ios::trunc) << "\xEF\xBB\xBF" << bytes;
    std::string with;
    EXPECT_NO_THROW(with = c.read());
    EXPECT_EQ(with, without);
  }
}

// A data file that cannot be read is refused naming the file, the line and
// what was found there, whatever the number's size.
TEST(TextFiles, AFileThatCannotBeReadIsNamedWithTheLineAndWhatIsThere) {
  TempCopy copy(kFixture);
  const fs::path w = copy.path();
  struct Case {
    const char* file;
    std::string text;
    std::function<void()> read;
    std::string said;  // after "<path>: line "
  } cases[] = {
      {"elev/w001001.tdf", "GRID 1\nTYPE FLOAT\nCELLSIZE 10\nORIGIN 0 0\nSIZE 4294967297 1\nCELLS\n1\n",
       [&] { Grid::Read(w / "elev"); }, "5: a count of 4294967297 is more than 50000000, the most a file may give"},
      {"roads/arc.geo", "ARCS 1\nARC 1 1 2 0 0 50 -2\n0 0\n",
       [&] { Coverage(w / "roads").ReadArcs(); }, "2: expected a count, a whole number from 0, found -2"},
      {"roads/arc.geo", "ARCS 1\n\n\nARC 1.5 1 2 0 0 50 2\n0 0\n50 0\n",
       [&] { Coverage(w / "roads").ReadArcs(); }, "4: expected a whole number, found 1.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::ofstream(w / c.file, std::ios::binary | std::ios::trunc) << c.text;
    try {
      c.read();
      ADD_FAILURE() << "read";
    } catch (const WorkspaceError& e) {
      EXPECT_THAT(e.what(), HasSubstr(fs::path(c.file).filename().string() + ": line " + c.said));
    }
  }
}

TEST(InfoTable, FormatsAndParsesValuesWithSeparatorsInside) {
  Table t;
  t.AddItem({"NAME", 20, 20, 'c', 0});
  t.AddItem({"AREA", 8, 18, 'F', 3});
  t.AddItem({"CODE", 4, 5, 'B', 0});
  size_t r = t.AddRecord();
  t.SetValue(r, 0, "tab\there\\ and\nline");
  t.SetNumber(r, 1, 1234.56789);
  t.SetValue(r, 2, "7.6");
  t.AddRecord();
  Table back = Table::Parse(t.Format());
  ASSERT_EQ(back.Items().size(), 3u);
  EXPECT_EQ(back.Items()[0].type, 'C');
  EXPECT_EQ(back.Value(0, 0), "tab\there\\ and\nline");
  EXPECT_EQ(back.Value(0, 1), "1234.56789");  // the whole value,
  EXPECT_EQ(back.Shown(0, 1), "1234.568");    // shown with its decimals
  EXPECT_EQ(back.Value(0, 2), "8");
  EXPECT_EQ(back.Value(1, 0), "");
  EXPECT_EQ(back.Value(1, 2), "0");
  EXPECT_EQ(back.RecordLength(), 32);
  EXPECT_EQ(back.Items()[2].Definition(), "4,5,B,0");
  EXPECT_EQ(back.FindItem("area"), 1);
}

// The items and records are the table's own: nothing outside it can make a
// record wider or narrower than the items.
template <class T>
concept OpenItemsOrRecords = requires(T t) { t.items; } || requires(T t) { t.records; };
static_assert(!OpenItemsOrRecords<Table>, "the items and records are kept behind the table's members");
// A table about to go gives its items and records as values: a reference into
// it (a range-for over Table::Read(f).Items()) would dangle.
static_assert(std::is_same_v<decltype(std::declval<Table>().Items()), std::vector<Item>>);
static_assert(std::is_same_v<decltype(std::declval<Table>().Records()), std::vector<std::vector<std::string>>>);
static_assert(std::is_same_v<decltype(std::declval<Table&>().Items()), const std::vector<Item>&>);
template <class T>
concept ItemsOfAConstTemporary = requires { std::declval<const T&&>().Items(); };
static_assert(!ItemsOfAConstTemporary<Table>);

// Every record holds one value per item, whatever changes the table: an item
// added gives each record its empty value, one dropped takes its value out of
// each; a record of another width, or a name another item has, is refused
// and leaves the table as it was.
TEST(InfoTable, EveryRecordIsAsWideAsTheItems) {
  using Rows = std::vector<std::vector<std::string>>;
  Table t({{"ID", 4, 5, 'B', 0}, {"NAME", 8, 8, 'C', 0}});
  t.SetRecords({{"1", "oak"}, {"2", "elm"}});
  t.AddItem({"AREA", 8, 12, 'F', 3});
  t.AddItem({"KIND", 4, 4, 'C', 0});
  EXPECT_EQ(t.Records(), (Rows{{"1", "oak", "0.000", ""}, {"2", "elm", "0.000", ""}}));
  EXPECT_TRUE(t.DropItem("name"));
  EXPECT_EQ(t.Records(), (Rows{{"1", "0.000", ""}, {"2", "0.000", ""}}));
  EXPECT_EQ(t.AddRecord({"3", "1.500", "ash"}), 2u);
  const Rows kept = t.Records();
  const std::vector<std::function<void()>> refused = {
      [&] { t.AddRecord({"4", "2.000"}); },
      [&] { t.AddRecord({"4", "2.000", "fir", "x"}); },
      [&] { t.SetRecords({{"5", "0", "yew"}, {"6", "0"}}); },
      // Values the items cannot hold: B 4 beyond 2147483647, no finite
      // number, a text wider than its 4 bytes.
      [&] { t.AddRecord({"2147483648", "0", "fir"}); },
      [&] { t.AddRecord({"4", "nan", "fir"}); },
      [&] { t.SetRecords({{"5", "0", "yew"}, {"6", "0", "spruce"}}); },
      [&] { t.SetStored(0, 1, "inf"); },
      [&] { t.SetStored(0, 2, "larch"); },
      [&] { t.RenameItem(0, "kind"); },
      [&] { t.RenameItem(0, "A/B"); },
  };
  for (size_t k = 0; k < refused.size(); ++k) {
    EXPECT_THROW(refused[k](), WorkspaceError) << "case " << k;
    EXPECT_EQ(t.Records(), kept) << "case " << k;
    EXPECT_EQ(t.Items().size(), 3u) << "case " << k;
    EXPECT_EQ(t.Items()[0].name, "ID") << "case " << k;
  }
  try {
    t.AddRecord({"2147483648", "0", "fir"});
  } catch (const WorkspaceError& e) {
    EXPECT_STREQ(e.what(), "Item ID of record 4 cannot hold 2147483648 (-2147483648 to 2147483647)");
  }
  t.RenameItem(0, "PLOT");
  EXPECT_EQ(t.FindItem("plot"), 0);
  // A table without items keeps empty records: one value per item is none.
  Table none;
  none.AddRecord();
  EXPECT_EQ(none.Records(), (Rows{{}}));
  EXPECT_THROW(none.AddRecord({"x"}), WorkspaceError);
}

// A character value is cut at the item's width, never inside a UTF-8
// character; bytes that are no UTF-8 are cut where the width falls.
// The reader keeps its own copy of the name it reports lines under: a name
// made for the call is gone by the time a bad line is read.
// A redefined item shows the bytes of the record it overlays whichever member
// stores a value: PART is columns 3 to 6 of the record (the last four
// characters of CODE), TAIL columns 9 and 10 (the last two digits of N,
// which is right-aligned in columns 7 to 10). Values given for a whole record
// make the redefined ones from the ordinary items.
TEST(InfoTable, EveryMemberThatStoresAValueKeepsTheRedefinedItemsUpToDate) {
  using Record = std::vector<std::string>;
  Table t({{"CODE", 6, 6, 'C', 0, 0}, {"N", 4, 4, 'I', 0, 0}, {"PART", 4, 4, 'C', 0, 3}, {"TAIL", 2, 2, 'I', 0, 9}});
  struct Step {
    const char* what;
    std::function<void()> store;
    Record record;
  };
  const std::vector<Step> steps{
      {"AddRecord", [&] { t.AddRecord({"AB1234", "42", "xxxx", "0"}); }, {"AB1234", "42", "1234", "42"}},
      {"SetValue of CODE", [&] { t.SetValue(0, 0, "CD5678"); }, {"CD5678", "42", "5678", "42"}},
      {"SetNumber of N", [&] { t.SetNumber(0, 1, 7); }, {"CD5678", "7", "5678", "7"}},
      {"SetStored of PART", [&] { t.SetStored(0, 2, "WXYZ"); }, {"CDWXYZ", "7", "WXYZ", "7"}},
      {"SetNumber of TAIL", [&] { t.SetNumber(0, 3, 35); }, {"CDWXYZ", "35", "WXYZ", "35"}},
      {"SetNumbers of N", [&] { t.SetNumbers(1, {0}, std::vector<double>{123}.data()); }, {"CDWXYZ", "123", "WXYZ", "23"}},
      {"SetRecords", [&] { t.SetRecords({{"EF0000", "1", "zzzz", "99"}}); }, {"EF0000", "1", "0000", "1"}},
  };
  for (const Step& step : steps) {
    step.store();
    EXPECT_EQ(t.Record(0), step.record) << step.what;
    EXPECT_EQ(Table::Parse(t.Format()).Record(0), step.record) << step.what;
  }
}

TEST(InfoTable, TheRecordReaderOwnsTheNameItReportsUnder) {
  const std::string text = "INFO 1\nITEMS 2\nA 4 5 I 0\nB 4 5 I 0\nRECORDS 2\n1\t2\n3\n";
  InfoHead head = ParseInfoHead(text, "made.tdf");
  RecordReader reader(text, head, std::string("made") + ".tdf");
  EXPECT_THAT(reader.Next(), ElementsAre("1", "2"));
  try {
    reader.Next();
    ADD_FAILURE() << "a line of one value is read";
  } catch (const WorkspaceError& e) {
    EXPECT_THAT(e.what(), HasSubstr("made.tdf"));
  }
}

TEST(InfoTable, CharacterValuesAreCutBeforeACharacterThatDoesNotFit) {
  struct Case {
    std::string text;
    int width;
    std::string kept;
    bool split;
  };
  const Case cases[] = {
      {"abc", 8, "abc", false},
      {"Ångström", 8, "Ångstr", true},  // Å and ö take 2 bytes
      {"Ångström", 9, "Ångströ", false},
      {"日本語", 8, "日本", true},  // 3 bytes each
      {"日本語", 7, "日本", true},
      {"日本語", 6, "日本", false},
      {"日本語", 2, "", true},
      {"a😀", 4, "a", true},  // 4 bytes
      {"😀", 4, "😀", false},
      {"caf\xE9 au lait", 4, "caf\xE9", false},  // Latin-1
      {"\xB0\xB0\xB0\xB0", 3, "\xB0\xB0\xB0", false},
  };
  for (const Case& c : cases) {
    bool split = !c.split;
    EXPECT_EQ(CutToWidth(c.text, c.width, &split), c.kept) << c.text << " " << c.width;
    EXPECT_EQ(split, c.split) << c.text << " " << c.width;
    Table t;
    t.AddItem({"S", c.width, c.width, 'C', 0});
    t.SetValue(t.AddRecord(), 0, c.text);
    EXPECT_EQ(t.Value(0, 0), c.kept) << c.text << " " << c.width;
  }
}

// An integer item keeps its digits as text: as many characters as its width,
// the sign among them.
TEST(InfoTable, IntegerItemsHoldAsManyCharactersAsTheirWidth) {
  const Item code{"CODE", 8, 8, 'I', 0};
  for (double v : {99999999.0, -9999999.0, 99999999.4, 0.0, -0.4}) EXPECT_TRUE(Fits(code, v)) << v;
  for (double v : {100000000.0, -10000000.0, 99999999.5, 123456789012345.0, 1e300}) EXPECT_FALSE(Fits(code, v)) << v;
  EXPECT_EQ(ItemRange(code), "-9999999 to 99999999");
  EXPECT_EQ(ItemRange(Item{"ONE", 1, 1, 'I', 0}), "0 to 9");
  Table t;
  t.AddItem(code);
  t.AddRecord();
  EXPECT_THROW(t.SetValue(0, 0, "123456789012345"), WorkspaceError);
  EXPECT_THROW(t.SetNumber(0, 0, -12345678), WorkspaceError);
  EXPECT_EQ(t.Value(0, 0), "0");
}

TEST(InfoTable, SetValueKeepsTheItemsForm) {
  Table t;
  t.AddItem({"S", 3, 3, 'C', 0});
  t.AddItem({"I", 4, 5, 'I', 0});
  t.AddItem({"N", 8, 8, 'N', 2});
  t.AddRecord();
  t.SetValue(0, 0, "abcdef");
  t.SetValue(0, 1, "-2.5");
  t.SetValue(0, 2, "3");
  EXPECT_EQ(t.Value(0, 0), "abc");
  EXPECT_EQ(t.Value(0, 1), "-2");  // halves go to even
  EXPECT_EQ(t.Value(0, 2), "3.00");
  EXPECT_THROW(t.SetValue(0, 1, "abc"), WorkspaceError);
  EXPECT_EQ(t.Number(0, 2), 3.0);
}

std::string FileText(const fs::path& file);

// A shown number against printf's form of it: the same text where printf
// writes no exponent; where it does, the same number in plain decimals.
// `what()` names the case in a failure's message (made only for a failure).
template <typename What>
void ExpectPlainForm(const std::string& shown, const std::string& given, const What& what) {
  // A value that rounds to zero is shown without printf's sign ("0.00", not "-0.00").
  std::string printed = given;
  if (printed.size() > 1 && printed[0] == '-' && printed.find_first_not_of("0.", 1) == std::string::npos) printed.erase(0, 1);
  if (printed.find('e') == std::string::npos) {
    ASSERT_EQ(shown, printed) << what();
    return;
  }
  ASSERT_EQ(shown.find_first_of("eE"), std::string::npos) << what() << ": " << shown;
  ASSERT_EQ(std::strtod(shown.c_str(), nullptr), std::strtod(printed.c_str(), nullptr)) << what() << ": " << shown;
}

TEST(InfoTable, NumbersAreShownInTheItemsPrintedForm) {
  // The shown form is what printf's "%.*f" and "%.*g" give, halves judged on
  // the exact binary value.
  const double values[] = {0.0, -0.0, 1.005, 2.5, -2.5, 0.1, 1234.56789, -1e-7, 123456789.125, 1e22, 6.02214076e23,
                           1.0 / 3, -98765.4321, 5e-324, 1.7976931348623157e308};
  const Item items[] = {{"N", 8, 12, 'N', 2}, {"F", 8, 18, 'F', 5}, {"F30", 8, 40, 'F', 30}, {"F4", 4, 12, 'F', 0},
                        {"F8", 8, 18, 'F', 0},  {"I", 8, 10, 'I', 0}};
  for (const Item& item : items) {
    for (double v : values) {
      char expected[512];
      if (item.decimals > 0) std::snprintf(expected, sizeof expected, "%.*f", item.decimals, v);
      else if (item.type == 'I') std::snprintf(expected, sizeof expected, "%.17g", std::nearbyint(v));
      else std::snprintf(expected, sizeof expected, "%.*g", item.width == 4 ? 7 : 15, v);
      std::string want = std::string(expected) == "-0" ? "0" : expected;
      ExpectPlainForm(ShownValue(item, v), want, [&] { return item.name + " " + std::to_string(v); });
    }
  }
  // Never an exponent: the same digits in plain decimal notation.
  struct Case {
    Item item;
    double value;
    const char* shown;
  };
  const Case cases[] = {
      {{"F4", 4, 12, 'F', 0}, 12345678, "12345680"},
      {{"F4", 4, 12, 'F', 0}, 123456789.125, "123456800"},
      {{"F4", 4, 12, 'F', 0}, 1.5e-5, "0.000015"},
      {{"F8", 8, 18, 'F', 0}, 500000, "500000"},
      {{"F8", 8, 18, 'F', 0}, 1e15, "1000000000000000"},
      {{"F8", 8, 18, 'F', 0}, -1e-7, "-0.0000001"},
      {{"F8", 8, 18, 'F', 0}, 1e22, "10000000000000000000000"},
      {{"F8", 8, 18, 'F', 0}, 6.02214076e23, "602214076000000000000000"},
      {{"N", 8, 12, 'N', 0}, 0.00001234, "0.00001234"},
      {{"I", 20, 20, 'I', 0}, 1e17, "100000000000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownValue(c.item, c.value), c.shown) << c.item.name << " " << c.value;
  EXPECT_EQ(platform::rt::PlainDecimal(2.5e-8, 15), "0.000000025");
  EXPECT_EQ(platform::rt::PlainDecimal(-4.5e20, 15), "-450000000000000000000");
}

// Decimals of every length and magnitude, whole or not, in every numeric
// item: the shown form is printf's, and an F item's file text is its shown
// form exactly when that reads back as the kept number, else text that does.
TEST(InfoTable, ManyNumbersKeepPrintfsFormAndReadBack) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 200000; ++i) {
    int d = static_cast<int>(random() % 9);
    double scale = std::pow(10.0, static_cast<int>(random() % 30) - 12);
    double v = static_cast<double>(static_cast<int64_t>(random() % 2000000001) - 1000000000) / std::pow(10.0, d);
    if (i % 3 == 1) v *= scale;
    if (i % 3 == 2) v = std::nextafter(v, 0.0);
    Item item{"X", i % 2 ? 8 : 4, 20, "NFFI"[i % 4], i % 4 == 3 ? 0 : static_cast<int>(random() % 8)};
    char printed[512];
    if (item.type == 'I') std::snprintf(printed, sizeof printed, "%.17g", std::nearbyint(v));
    else if (item.decimals > 0) std::snprintf(printed, sizeof printed, "%.*f", item.decimals, v);
    else std::snprintf(printed, sizeof printed, "%.*g", item.type == 'F' && item.width == 4 ? 7 : 15, v);
    std::string shown = std::string(printed) == "-0" ? "0" : printed;
    ASSERT_NO_FATAL_FAILURE(
        ExpectPlainForm(ShownValue(item, v), shown, [&] { return item.Definition() + " " + std::to_string(v); }));
    if (item.type != 'F') continue;
    double kept = KeptNumber(item, v);
    std::snprintf(printed, sizeof printed, item.decimals > 0 ? "%.*f" : "%.*g",
                  item.decimals > 0 ? item.decimals : item.width == 4 ? 7 : 15, kept);
    std::string file = FormatValue(item, v);
    ASSERT_EQ(KeptNumber(item, std::strtod(file.c_str(), nullptr)), kept) << item.Definition() << " " << v;
    bool shownReadsBack = KeptNumber(item, std::strtod(printed, nullptr)) == kept;
    ASSERT_EQ(file.find_first_of("eE"), std::string::npos) << file;
    if (kept != 0) {
      ASSERT_EQ(file == ShownValue(item, kept), shownReadsBack) << item.Definition() << " " << v << " " << file;
    }
  }
}

// A binary floating-point item keeps its value whole in the file: the shown
// form where it reads back the same, else the shortest exact text (single
// precision for 4 bytes). Other items keep their printed form.
TEST(InfoTable, FloatingItemsKeepTheirWholeValueInTheFile) {
  struct Case {
    Item item;
    double value;
    const char* file;
    double back;
  };
  const float third = 1.0f / 3;
  const Case cases[] = {
      {{"F", 8, 18, 'F', 5}, 1234.56789, "1234.56789", 1234.56789},
      {{"F", 8, 12, 'F', 3}, 0.25, "0.250", 0.25},
      {{"F", 8, 12, 'F', 2}, 0.005, "0.005", 0.005},      // shown "0.01"
      {{"F", 8, 12, 'F', 2}, 1e-7, "0.0000001", 1e-7},    // shown "0.00"
      {{"F", 8, 18, 'F', 0}, 1.0 / 3, "0.3333333333333333", 1.0 / 3},
      {{"F", 4, 8, 'F', 2}, 0.02, "0.02", static_cast<double>(0.02f)},
      {{"F", 4, 8, 'F', 1}, 1.0 / 3, "0.33333334", static_cast<double>(third)},
      {{"N", 8, 12, 'N', 2}, 0.005, "0.01", 0.01},         // numbers kept as text keep their decimals
      {{"B", 4, 5, 'B', 0}, 2.5, "2", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item.Definition() + " " + std::to_string(c.value));
    EXPECT_EQ(FormatValue(c.item, c.value), c.file);
    Table t;
    t.AddItem(c.item);
    t.AddRecord();
    t.SetNumber(0, 0, c.value);
    Table back = Table::Parse(t.Format());
    EXPECT_EQ(KeptNumber(c.item, back.Number(0, 0).value_or(-1)), c.back);
  }
  // Files written with the decimals read as they stand.
  Table old = Table::Parse("INFO 1\nITEMS 1\nFLOW 8 9 F 4\nRECORDS 1\n0.2500\n");
  EXPECT_EQ(old.Number(0, 0), 0.25);
  EXPECT_EQ(old.Shown(0, 0), "0.2500");
}

TEST(InfoTable, BinaryItemsHoldOnlyTheirRange) {
  struct Case {
    Item item;
    double value;
    bool fits;
  };
  const Case cases[] = {
      {{"B2", 2, 5, 'B', 0}, 32767, true},         {{"B2", 2, 5, 'B', 0}, 32768, false},
      {{"B2", 2, 5, 'B', 0}, -32768, true},        {{"B2", 2, 5, 'B', 0}, -32769, false},
      {{"B4", 4, 5, 'B', 0}, 2147483647, true},    {{"B4", 4, 5, 'B', 0}, 2147483648.0, false},
      {{"B4", 4, 5, 'B', 0}, -2147483648.0, true}, {{"B4", 4, 5, 'B', 0}, 3000000000000000.0, false},
      {{"F4", 4, 8, 'F', 0}, 3e38, true},          {{"F4", 4, 8, 'F', 0}, 1e39, false},
      {{"F8", 8, 8, 'F', 0}, 1e300, true},         {{"I", 20, 20, 'I', 0}, 3000000000000000.0, true},
  };
  for (const Case& c : cases) EXPECT_EQ(Fits(c.item, c.value), c.fits) << c.item.name << " " << c.value;
  Table t;
  t.AddItem({"ID", 4, 5, 'B', 0});
  t.AddRecord();
  t.SetValue(0, 0, "7");
  EXPECT_THROW(t.SetValue(0, 0, "3000000000000000"), WorkspaceError);
  EXPECT_EQ(t.Value(0, 0), "7");
  // A number set as a number is held to the same range.
  t.AddItem({"CODE", 2, 5, 'B', 0});
  t.SetNumber(0, 1, -32768);
  for (double out : {32768.0, -40000.0, 3000000000000000.0}) {
    EXPECT_THROW(t.SetNumber(0, 1, out), WorkspaceError) << out;
    EXPECT_THROW(t.SetNumber(0, 0, out * 1e6), WorkspaceError) << out;
  }
  EXPECT_EQ(t.Value(0, 0), "7");
  EXPECT_EQ(t.Value(0, 1), "-32768");
}

// A file is replaced through a temporary of the writer's process; a
// temporary whose process is gone is removed when the folder is next written.
TEST(AtomicFile, ReplacesTheFileAndClearsAbandonedTemporaries) {
  TempCopy folder;
  const fs::path file = folder.path() / "t.tdf";
  std::ofstream(file) << "old";

  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);  // a process that is gone
  const std::string gone = ".t.tdf.tmp-" + std::to_string(child) + "-1";
  const std::string live = ".t.tdf.tmp-" + std::to_string(::getppid()) + "-1";
  const std::string own = ".t.tdf.tmp-" + std::to_string(::getpid()) + "-99";
  for (const auto& name : {gone, live, own, std::string(".t.tdf.tmp-x-1"), std::string("notes.tmp-1-1")})
    std::ofstream(folder.path() / name) << "partial";

  WriteFileAtomically(WriteDoor::TextFile(file, "t.tdf", true), file, "new content");
  EXPECT_EQ(platform::files::ReadWholeFile(file), "new content");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.path())) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected{live, own, ".t.tdf.tmp-x-1", "notes.tmp-1-1", "t.tdf"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);

  long pid = 0;
  EXPECT_TRUE(IsTemporaryName(".t.tdf.tmp-" + std::to_string(::getpid()) + "-7", &pid));
  EXPECT_EQ(pid, ::getpid());
  for (const char* name : {"t.tdf", ".t.tdf.tmp-", ".t.tdf.tmp-12-", ".t.tdf.tmp--3", ".tmp-1-2", "t.tdf.tmp-1-2"})
    EXPECT_FALSE(IsTemporaryName(name)) << name;

  // A file that cannot be written leaves the folder as it was.
  const fs::path nowhere = folder.path() / "no" / "such" / "t.tdf";
  EXPECT_THROW(WriteFileAtomically(WriteDoor::TextFile(nowhere, "t.tdf", true), nowhere, "x"), WorkspaceError);
}

// The table manager reads every value of a numeric item as a number (an
// empty one as 0); one check says which value of which record is none, for
// every numeric type, and passes over character items.
TEST(InfoTable, CheckNumbersNamesTheFirstValueThatIsNoNumber) {
  struct Case {
    char type;
    std::vector<std::string> values;
    std::string message;  // empty: every value reads
  };
  const std::vector<Case> cases = {
      {'I', {"1", "", " +7 "}, ""},
      {'I', {"1", "x1", "y"}, "Item V of record 2 holds 'x1', not a number"},
      {'B', {"3", "4 5"}, "Item V of record 2 holds '4 5', not a number"},
      {'F', {"1.5", "-2.25", "1e3"}, ""},
      {'F', {"1.5.2"}, "Item V of record 1 holds '1.5.2', not a number"},
      {'N', {"12", "0x10"}, "Item V of record 2 holds '0x10', not a number"},
      {'C', {"x1", "", "1"}, ""},
      {'D', {"20240131"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.type) + " " + c.message);
    // A table as read from a file: a value that is no number is the reader's
    // to keep and CheckNumbers's to name (a table refuses to be given one).
    std::string text;
    AppendInfoHead(text, {{"K", 4, 5, 'B', 0, 0}, {"V", c.type == 'B' ? 4 : 8, 18, c.type, c.type == 'F' || c.type == 'N' ? 2 : 0, 0}},
                   c.values.size());
    for (const std::string& v : c.values) text += "1\t" + v + "\n";
    const Table table = Table::Parse(text, "t.tdf");
    if (c.message.empty()) {
      EXPECT_NO_THROW(CheckNumbers(table));
    } else {
      try {
        CheckNumbers(table);
        ADD_FAILURE() << "no error";
      } catch (const WorkspaceError& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
      }
    }
  }
}

// Why a file may not be written, without its path: the file's own reason,
// and for a file of a dataset (in its folder, or a stand-alone table of it)
// the first read-only file of the whole dataset, by its place there.
TEST(ReadOnly, EveryFileHasOneReasonWithoutItsPath) {
  TempCopy folder;
  const fs::path ws = folder.path() / "ws";
  Workspace::Create(ws);
  NewCoverage(ws / "ln");
  Table table;
  table.AddItem({"N", 4, 5, 'B', 0});
  for (const char* name : {"t.tdf", "ln.aat.tdf"}) varnell::testing::WriteTable(ws / "info" / name, table);
  std::ofstream(ws / "x.txt") << "x";
  constexpr auto kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  struct Case {
    std::string readOnly;  // relative to the workspace; empty for none
    std::string file;
    std::string own;      // ReadOnlyReason
    std::string ofItsDataset;  // FileReadOnlyReason
  };
  const std::vector<Case> cases = {
      {"", "info/t.tdf", "", ""},
      {"info/t.tdf", "info/t.tdf", "it is read-only", "it is read-only"},
      {"info", "info/t.tdf", "its folder info is read-only", "its folder info is read-only"},
      {"ln", "info/ln.aat.tdf", "", "ln is read-only"},
      {"ln/tic.tdf", "ln/bnd.tdf", "", "ln/tic.tdf is read-only"},
      {"info/ln.aat.tdf", "ln/arc.geo", "", "info/ln.aat.tdf is read-only"},
      {"ln", "ln/arc.geo", "its folder ln is read-only", "ln is read-only"},
      {"", "x.txt", "", ""},
      {"x.txt", "x.txt", "it is read-only", "it is read-only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " with " + c.readOnly + " read-only");
    if (!c.readOnly.empty()) fs::permissions(ws / c.readOnly, kWrite, fs::perm_options::remove);
    EXPECT_EQ(ReadOnlyReason(ws / c.file), c.own);
    EXPECT_EQ(FileReadOnlyReason(ws / c.file), c.ofItsDataset);
    if (!c.readOnly.empty()) fs::permissions(ws / c.readOnly, kWrite, fs::perm_options::add);
  }
  EXPECT_EQ(DatasetReadOnlyReason(ws / "ln"), "");
}

// A name met twice is refused wherever the second comes, in a table of a few
// items or of many, whatever the case of its letters (ASCII or not); as many
// names each met once are taken.
TEST(InfoTable, ANameTwiceIsRefusedInTablesOfFewItemsAndOfMany) {
  for (size_t count : {2, 16, 17, 18, 40}) {
    for (const auto& [first, again] : {std::pair<std::string, std::string>{"I0", "i0"}, {"h\xc3\xb6he", "H\xc3\x96HE"}}) {
      std::vector<Item> items{{first, 4, 5, 'B', 0}};
      for (size_t i = 1; i + 1 < count; ++i) items.push_back({"N" + std::to_string(i), 4, 5, 'B', 0});
      std::string head = "INFO 1\nITEMS " + std::to_string(count) + "\n";
      for (const Item& item : items) head += item.name + " 4 5 B 0\n";
      const std::string shown = std::to_string(count) + " items, " + again;
      // The last name new: taken.
      std::vector<Item> once = items;
      once.push_back({"LAST", 4, 5, 'B', 0});
      EXPECT_EQ(Table(once).ItemCount(), count) << shown;
      EXPECT_EQ(Table::Parse(head + "LAST 4 5 B 0\nRECORDS 0\n", "t").ItemCount(), count) << shown;
      // The last name the first's: refused, at its line (the items start at line 3).
      items.push_back({again, 4, 5, 'B', 0});
      EXPECT_THROW(Table{items}, WorkspaceError) << shown;
      try {
        Table::Parse(head + again + " 4 5 B 0\nRECORDS 0\n", "t");
        ADD_FAILURE() << shown;
      } catch (const WorkspaceError& e) {
        EXPECT_EQ(std::string(e.what()), "t, line " + std::to_string(count + 2) + ": item " + again + " defined twice") << shown;
      }
    }
  }
}

TEST(InfoTable, RefusesBadItemsAndMalformedFiles) {
  Table t;
  t.AddItem({"A", 4, 5, 'B', 0});
  for (const Item& bad : {Item{"A", 4, 5, 'B', 0}, Item{"", 4, 5, 'B', 0}, Item{"X Y", 4, 5, 'B', 0},
                          Item{"B", 3, 5, 'B', 0}, Item{"C", 4, 5, 'Q', 0}, Item{"D", 4, 5, 'I', 2},
                          Item{"E", 0, 5, 'C', 0}})
    EXPECT_THROW(t.AddItem(bad), WorkspaceError) << bad.name;
  // A table made from items takes what the reader takes: no name twice,
  // whatever the case of its letters.
  for (const auto& twice : {std::vector<Item>{{"A", 4, 5, 'B', 0}, {"a", 4, 5, 'B', 0}},
                            std::vector<Item>{{"h\xc3\xb6he", 4, 5, 'B', 0}, {"ID", 4, 5, 'B', 0}, {"H\xc3\x96HE", 8, 8, 'C', 0}}}) {
    try {
      Table made(twice);
      ADD_FAILURE() << twice.back().name;
    } catch (const WorkspaceError& e) {
      EXPECT_THAT(e.what(), HasSubstr("defined twice")) << twice.back().name;
    }
  }
  EXPECT_EQ(Table(std::vector<Item>{{"A", 4, 5, 'B', 0}, {"AB", 4, 5, 'B', 0}}).Items().size(), 2u);

  struct Case {
    const char* text;
    const char* error;
  };
  for (const Case& c : {Case{"", "not an INFO table"}, Case{"INFO 1\nITEMS x\n", "expected ITEMS"},
                        Case{"INFO 1\nITEMS 1\nA 4 5\n", "line 3"}, Case{"INFO 1\nITEMS 1\nA 4 5 B 0\nRECORDS 2\n1\n", "fewer records"},
                        Case{"INFO 1\nITEMS 1\nA 4 5 B 0\nRECORDS 1\n1\t2\n", "2 values for 1 items"},
                        Case{"INFO 1\nITEMS 2\nA 4 5 B 0\na 4 5 B 0\n", "defined twice"}}) {
    try {
      Table::Parse(c.text, "t");
      ADD_FAILURE() << c.text;
    } catch (const WorkspaceError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.error)) << c.text;
    }
  }
  // An item name holding a NUL (or any control character) is no name: it is refused, not listed as "ID\x00".
  try {
    Table::Parse(std::string("INFO 1\nITEMS 1\nID\0 4 5 B 0\nRECORDS 0\n", 37), "t");
    ADD_FAILURE() << "an item name holding a NUL was read";
  } catch (const WorkspaceError& e) {
    EXPECT_THAT(e.what(), HasSubstr("the name holds a control character"));
  }
}

TEST(Workspace, ListsDatasetsOfEachKind) {
  Workspace ws(kFixture);
  EXPECT_TRUE(Workspace::IsWorkspace(kFixture));
  EXPECT_FALSE(Workspace::IsWorkspace(kFixture / "roads"));
  EXPECT_THAT(ws.Coverages(), ElementsAre("roads", "soils"));
  EXPECT_THAT(ws.Grids(), ElementsAre("elev"));
  EXPECT_THAT(ws.Tins(), ElementsAre("surf"));
  EXPECT_THAT(ws.Stacks(), ElementsAre("Stack1"));
  EXPECT_THAT(ws.Images(), ElementsAre("ortho.img"));
  EXPECT_THAT(ws.InfoTables(), ElementsAre("dflow.tmp"));
}

// A listing tells a folder and a file as the entry is or leads to: a link
// to a coverage is a coverage, a link to an image or a table is one; a link
// that leads nowhere, a FIFO and a folder named as a file are none.
TEST(Workspace, ListsWhatEachEntryIsOrLeadsTo) {
  TempCopy copy(kFixture);
  const fs::path w = copy.path();
  fs::create_directory_symlink("roads", w / "trails");
  fs::create_symlink("ortho.img", w / "scan.TIF");
  fs::create_symlink("nowhere.img", w / "gone.img");
  ASSERT_EQ(::mkfifo((w / "pipe.img").c_str(), 0600), 0);
  fs::create_directory(w / "dir.img");
  fs::create_symlink("nothing", w / "lost");
  fs::create_symlink("dflow.tmp.tdf", w / "info" / "linked.tmp.tdf");
  fs::create_symlink("nowhere.tdf", w / "info" / "lost.tmp.tdf");
  fs::create_directory(w / "info" / "sub.tdf");
  ASSERT_EQ(::mkfifo((w / "info" / "pipe.tmp.tdf").c_str(), 0600), 0);
  const Workspace ws(w);
  EXPECT_THAT(ws.Coverages(), ElementsAre("roads", "soils", "trails"));
  EXPECT_THAT(ws.Grids(), ElementsAre("elev"));
  EXPECT_THAT(ws.Images(), ElementsAre("ortho.img", "scan.TIF"));
  EXPECT_THAT(ws.InfoTables(), ElementsAre("dflow.tmp", "linked.tmp"));

  // In a coverage's folder: a link to one of its tables is a table of it, a
  // FIFO of a table's name is its file all the same (its readers refuse it),
  // a folder and a link to one are none of its files.
  fs::create_symlink("aat.tdf", w / "roads" / "aux.tdf");
  ASSERT_EQ(::mkfifo((w / "roads" / "pat.tdf").c_str(), 0600), 0);
  fs::create_directory(w / "roads" / "sub");
  fs::create_directory_symlink("..", w / "roads" / "up");
  const DatasetFiles files = FilesOfDataset(w / "roads");
  auto names = [](const std::vector<fs::path>& paths) {
    std::vector<std::string> out;
    for (const auto& path : paths) out.push_back(path.filename().string());
    return out;
  };
  EXPECT_THAT(names(files.own), ElementsAre("aat.tdf", "arc.geo", "aux.tdf", "bnd.tdf", "pat.tdf", "prj.tdf", "tic.tdf"));
  EXPECT_THAT(names(files.strays), ElementsAre("sub", "up"));
  std::vector<std::string> tables;
  for (const auto& table : files.tables) tables.push_back(table.extension);
  EXPECT_THAT(tables, ElementsAre("aat", "aux", "bnd", "pat", "tic"));
}

TEST(Workspace, FindsTablesWithoutRegardToCase) {
  Workspace ws(kFixture);
  struct Case {
    const char* name;
    const char* file;  // "" when not found
  };
  for (const Case& c : {Case{"DFLOW.TMP", "info/dflow.tmp.tdf"}, Case{"Roads.AAT", "roads/aat.tdf"},
                        Case{"soils.patbldgsim", "soils/patbldgsim.tdf"}, Case{"soils.aat", ""}, Case{"elev.vat", ""},
                        Case{"roads", ""}, Case{"../ws1/info/dflow.tmp", ""}, Case{".pat", ""}}) {
    auto found = ws.FindInfoTable(c.name);
    if (*c.file)
      EXPECT_EQ(found, kFixture / c.file) << c.name;
    else
      EXPECT_FALSE(found) << c.name;
  }
  EXPECT_EQ(ws.FindCoverage("SOILS"), kFixture / "soils");
  EXPECT_FALSE(ws.FindCoverage("elev"));
  // A name the system calls would cut at a NUL, or one holding a folder
  // separator, names no child: never the folder itself or a neighbour.
  EXPECT_FALSE(ws.FindCoverage(std::string("\0soils", 6)));
  EXPECT_FALSE(ws.FindCoverage(std::string("soils\0x", 7)));
  EXPECT_FALSE(FindChild(kFixture, std::string("\0", 1)));
  EXPECT_FALSE(FindChild(kFixture, "."));
  EXPECT_FALSE(FindChild(kFixture, ".."));
  EXPECT_FALSE(FindChild(kFixture, "info/dflow.tmp.tdf"));
  EXPECT_FALSE(ws.FindGrid("roads"));
}

TEST(Workspace, FindsANameWithoutRegardToCaseInAFolderOfManyEntries) {
  // Some 28 KB of names: the folder is read in several parts. The first,
  // a middle and the last name made are found given in upper case, spelled
  // as they are stored; the name after the last is not there.
  varnell::testing::TempFolder folder{"many"};
  auto stored = [](int i) { return "Entry-with-a-long-name-to-fill-the-reads-" + std::to_string(i) + ".tdf"; };
  for (int i = 0; i < 400; ++i) std::ofstream(folder / stored(i));
  for (int i : {0, 199, 399}) EXPECT_EQ(FindChild(folder.Path(), platform::rt::UCase(stored(i))), folder / stored(i)) << i;
  EXPECT_FALSE(FindChild(folder.Path(), platform::rt::UCase(stored(400))));
  EXPECT_FALSE(FindChild(folder.Path(), ".."));
}

TEST(Workspace, ReadsCoverageGeometryGridAndTin) {
  Coverage soils(kFixture / "soils");
  EXPECT_THAT(soils.Subclasses("pat"), ElementsAre("bldgsim"));
  EXPECT_THAT(soils.Subclasses("rat"), ElementsAre("hwy"));
  EXPECT_TRUE(soils.Subclasses("sec").empty());
  // Several prefixes from one listing: what each asked alone gives, in turn.
  EXPECT_THAT(soils.SubclassesByPrefix({"rat", "PAT", "sec", "pa"}),
              ElementsAre(ElementsAre("hwy"), ElementsAre("bldgsim"), ElementsAre(), ElementsAre("t", "tbldgsim")));
  auto polygons = soils.ReadPolygons();
  ASSERT_EQ(polygons.size(), 2u);
  EXPECT_EQ(polygons[1].rings[0].size(), 5u);
  EXPECT_DOUBLE_EQ(PathLength(polygons[1].rings[0]), 200);
  EXPECT_EQ(soils.ReadSettings().Get("TOPOLOGY_POLYGONS"), "2");
  Extent e = soils.ReadExtent();
  EXPECT_EQ(e.xmax, 100);
  EXPECT_EQ(e.ymax, 50);

  Coverage roads(kFixture / "roads");
  auto arcs = roads.ReadArcs();
  ASSERT_EQ(arcs.size(), 2u);
  EXPECT_EQ(arcs[1].toNode, 3);
  EXPECT_EQ(arcs[1].length, 30);
  EXPECT_EQ(roads.ReadTable("aat").RecordLength(), 32);
  EXPECT_EQ(roads.ReadProjection()->at(0), "Projection    UTM");

  Grid g = Grid::Read(kFixture / "elev");
  EXPECT_EQ(g.ncols, 3);
  EXPECT_FALSE(g.cells[2]);
  EXPECT_EQ(g.ValueRange(), std::make_pair(100.0, 140.0));
  EXPECT_EQ(g.GetExtent().xmax, 30);
  EXPECT_EQ(Tin::Read(kFixture / "surf").nodes.size(), 3u);
  EXPECT_EQ(ImageInfo::Read(kFixture / "ortho.img").nbands, 3);
}

TEST(Workspace, WritesTablesCoveragesAndGridsThatReadBack) {
  TempCopy temp;
  Workspace ws = Workspace::Create(temp.path() / "new" / "ws");
  EXPECT_THROW(Workspace::Create(ws.Folder()), WorkspaceError);
  Coverage cov = NewCoverage(ws.Folder() / "lines", {1, 2, 3, 4});
  EXPECT_THROW(NewCoverage(ws.Folder() / "lines"), WorkspaceError);
  EXPECT_THAT(ws.Coverages(), ElementsAre("lines"));

  Table aat;
  aat.AddItem({"LENGTH", 8, 18, 'F', 5});
  aat.SetNumber(aat.AddRecord(), 0, 5);
  varnell::testing::WriteTable(ws, "LINES.aat", aat);  // goes into the coverage
  varnell::testing::WriteTable(ws, "results.tbl", aat);
  EXPECT_TRUE(fs::exists(ws.Folder() / "lines" / "aat.tdf"));
  EXPECT_THAT(ws.InfoTables(), ElementsAre("results.tbl"));
  EXPECT_EQ(ws.ReadInfoTable("Results.TBL").Value(0, 0), "5.00000");
  EXPECT_THROW(varnell::testing::WriteTable(ws, "../escape", aat), WorkspaceError);
  // A table is deleted through the door its caller opened and holds, and
  // through no other: not another table's, not a coverage's.
  {
    const WriteDoor results = WriteDoor::DatasetFile(*ws.FindInfoTable("results.tbl"), "results.tbl", "delete");
    const WriteDoor lines = InPlace(cov);
    EXPECT_THROW(ws.DeleteInfoTable(lines, "RESULTS.tbl"), WorkspaceError);
    EXPECT_TRUE(ws.HasInfoTable("results.tbl"));
    EXPECT_THROW(cov.DeleteTable(results, "aat"), WorkspaceError);
    EXPECT_TRUE(cov.HasTable("aat"));
    EXPECT_TRUE(ws.DeleteInfoTable(results, "RESULTS.tbl"));
    EXPECT_FALSE(ws.HasInfoTable("results.tbl"));
  }

  cov.WriteArcs(InPlace(cov), {Arc{1, 1, 2, 0, 0, 5, {{0, 0}, {3, 4}}}});
  cov.WritePolygons(InPlace(cov), {Polygon{2, 1, 4, {{{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}}}});
  cov.WriteLabels(InPlace(cov), {Label{7, {0.5, 0.25}}});
  EXPECT_EQ(cov.ReadArcs()[0].points[1].y, 4);
  EXPECT_EQ(cov.ReadPolygons()[0].rings[0][2].x, 1);
  EXPECT_EQ(cov.ReadLabels()[0].point.y, 0.25);
  EXPECT_EQ(cov.ReadExtent().ymax, 4);
  // Coordinates are written in their shortest form and read back exactly.
  const double awkward[] = {0.1, 1.0 / 3, -123456.789, 1e22, 5e-324, -1.7976931348623157e308, 2.5e-8};
  std::vector<Point> points;
  for (double v : awkward) points.push_back({v, -v});
  cov.WriteArcs(InPlace(cov), {Arc{1, 1, 2, 0, 0, 0.1, points}});
  auto back = cov.ReadArcs();
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].length, 0.1);
  ASSERT_EQ(back[0].points.size(), points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(back[0].points[i].x, points[i].x) << i;
    EXPECT_EQ(back[0].points[i].y, points[i].y) << i;
  }
  // Every id an int holds reads back (a generate file may give arcs any of them).
  cov.WriteArcs(InPlace(cov), {Arc{2147483647, -2147483647 - 1, 2100101107, 0, 0, 1, {{0, 0}, {1, 0}}}});
  cov.WriteLabels(InPlace(cov), {Label{-2147483647 - 1, {0, 0}}});
  cov.WritePolygons(InPlace(cov), {Polygon{2147483647, 0, 0, {}}});
  ASSERT_EQ(cov.ReadArcs().size(), 1u);
  EXPECT_EQ(cov.ReadArcs()[0].id, 2147483647);
  EXPECT_EQ(cov.ReadArcs()[0].fromNode, -2147483647 - 1);
  EXPECT_EQ(cov.ReadArcs()[0].toNode, 2100101107);
  EXPECT_EQ(cov.ReadLabels()[0].id, -2147483647 - 1);
  EXPECT_EQ(cov.ReadPolygons()[0].id, 2147483647);
  cov.WriteLabels(InPlace(cov), {Label{7, {0.5, 0.25}}});
  std::ofstream(cov.Folder() / "lab.geo") << "LABELS 1\n2147483648 0 0\n";
  EXPECT_THROW(cov.ReadLabels(), WorkspaceError);
  cov.WriteArcs(InPlace(cov), {Arc{1, 1, 2, 0, 0, 0.1, points}});
  std::ifstream arcFile(cov.Folder() / "arc.geo");
  std::string arcText((std::istreambuf_iterator<char>(arcFile)), std::istreambuf_iterator<char>());
  EXPECT_THAT(arcText, HasSubstr("\n0.1 -0.1\n"));
  // Numbers in plain decimals, never an exponent (people and other programs read these files).
  EXPECT_THAT(arcText, HasSubstr("\n10000000000000000000000 -10000000000000000000000\n"));
  EXPECT_THAT(arcText, HasSubstr("\n0.000000025 -0.000000025\n"));
  EXPECT_EQ(arcText.find('e'), std::string::npos);
  cov.WriteLabels(InPlace(cov), {Label{3, {500000, 4500000.5}}});
  EXPECT_EQ(FileText(cov.Folder() / "lab.geo"), "LABELS 1\n3 500000 4500000.5\n");

  Grid g;
  g.ncols = 2;
  g.nrows = 1;
  g.isInteger = false;
  g.cellSize = 0.00001;
  g.xmin = 500000;
  g.ymin = 4500000;
  g.cells = {1.5, std::nullopt};
  NewGrid(ws.Folder() / "g", g);
  EXPECT_THAT(ws.Grids(), ElementsAre("g"));
  EXPECT_EQ(Grid::Read(*ws.FindGrid("G")).cells[0], 1.5);
  EXPECT_EQ(FileText(ws.Folder() / "g" / "w001001.tdf"),
            "GRID 1\nTYPE FLOAT\nCELLSIZE 0.00001\nORIGIN 500000 4500000\nSIZE 2 1\nCELLS\n1.5 *\n");
}

}  // namespace

namespace {

std::string FileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

}  // namespace

// Geometry, grid and TIN files are read in pieces, not whole. A file many
// pieces long, of numbers so long that nearly every bound between two pieces
// falls inside one, reads as the numbers written: in words, after a
// byte-order mark, and in the compact form.
TEST(TextFiles, AFileOfManyPiecesReadsAsWritten) {
  TempCopy dir;
  const fs::path w = dir.path();
  Workspace::Create(w);
  Coverage cov = NewCoverage(w / "c");
  fs::create_directory(w / "t");
  fs::create_directory(w / "g");
  constexpr int kNumbers = 12000;  // 29 characters and a blank each: 360 KB
  auto word = [](int k) {
    char text[40];
    std::snprintf(text, sizeof text, "%016d.125000000000", k);
    return std::string(text);
  };
  auto numbers = [&](int first, int count, int perLine) {
    std::string text;
    for (int k = first; k < first + count; ++k) text += word(k) + ((k - first + 1) % perLine ? " " : "\n");
    return text;
  };
  std::string arcText = "ARCS 1\n";
  for (int a = 0; a < 3; ++a) arcText += "ARC " + std::to_string(a + 1) + " 1 2 0 0 1 2000\n" + numbers(a * 4000, 4000, 2);
  std::string labelText = "LABELS 1\n";
  for (int k = 0; k < kNumbers; k += 2) labelText += "7 " + word(k) + " " + word(k + 1) + "\n";
  auto points = [](const std::vector<Point>& p, std::vector<double>& out) {
    for (const auto& q : p) out.insert(out.end(), {q.x, q.y});
  };
  auto arcNumbers = [&] {
    std::vector<double> out;
    for (const auto& a : cov.ReadArcs()) points(a.points, out);
    return out;
  };
  struct Case {
    const char* what;
    std::function<void()> write;
    std::function<std::vector<double>()> read;
  };
  const Case cases[] = {
      {"arc.geo", [&] { WriteText(w / "c" / "arc.geo", arcText); }, arcNumbers},
      {"arc.geo with a byte-order mark", [&] { WriteText(w / "c" / "arc.geo", "\xEF\xBB\xBF" + arcText); }, arcNumbers},
      {"arc.geo compact", [&] { cov.WriteArcs(InPlace(cov), cov.ReadArcs(), GeometryForm::Compact); }, arcNumbers},
      {"lab.geo", [&] { WriteText(w / "c" / "lab.geo", labelText); },
       [&] {
         std::vector<double> out;
         for (const auto& l : cov.ReadLabels()) points({l.point}, out);
         return out;
       }},
      {"tin.tdf", [&] { WriteText(w / "t" / "tin.tdf", "TIN 1\n" + numbers(0, kNumbers, 3)); },
       [&] {
         std::vector<double> out;
         for (const auto& n : Tin::Read(w / "t").nodes) out.insert(out.end(), {n.x, n.y, n.z});
         return out;
       }},
      {"w001001.tdf",
       [&] { WriteText(w / "g" / "w001001.tdf", "GRID 1\nTYPE FLOAT\nCELLSIZE 1\nORIGIN 0 0\nSIZE 120 100\nCELLS\n" + numbers(0, kNumbers, 120)); },
       [&] {
         std::vector<double> out;
         for (const auto& v : Grid::Read(w / "g").cells) out.push_back(v.value_or(-1));
         return out;
       }},
  };
  std::vector<double> expected;
  for (int k = 0; k < kNumbers; ++k) expected.push_back(k + 0.125);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.write();
    EXPECT_EQ(c.read(), expected);
  }
}

TEST(Workspace, CompactGeometryFilesReadBackExactly) {
  TempCopy dir;
  Workspace::Create(dir.path());
  Coverage cov = NewCoverage(dir.path() / "c");
  const double awkward[] = {0.1, 1.0 / 3, -123456.789, 1e22, 5e-324, -1.7976931348623157e308, -0.0};
  std::vector<Point> points;
  for (double v : awkward) points.push_back({v, -v});
  std::vector<Arc> arcs = {Arc{2147483647, -2147483647 - 1, 3, 4, 0, 0.1, points}, Arc{5, 1, 1, 0, 7, 2.5, {{0, 0}, {1, 1}}}};
  std::vector<Polygon> polygons = {
      Polygon{1, -5, 0, {}},  // an outside polygon: no rings
      Polygon{2, 15, 16.5, {{{0, 0}, {0, 4}, {4, 4}, {4, 0}, {0, 0}}, {{1, 1}, {2, 1}, {2, 2}, {1, 1}}}}};
  std::vector<Label> labels = {Label{-7, {0.5, 1e-300}}, Label{9, {3, 3}}};
  cov.WriteArcs(InPlace(cov), arcs, GeometryForm::Compact);
  cov.WritePolygons(InPlace(cov), polygons, GeometryForm::Compact);
  cov.WriteLabels(InPlace(cov), labels, GeometryForm::Compact);
  EXPECT_EQ(FileText(cov.Folder() / "arc.geo").substr(0, 11), "ARCS 2 2 9\n");
  EXPECT_EQ(FileText(cov.Folder() / "pal.geo").substr(0, 17), "POLYGONS 2 2 2 9\n");
  EXPECT_EQ(FileText(cov.Folder() / "lab.geo").substr(0, 9), "LABELS 2 ");

  auto sameBits = [](double a, double b) { return std::signbit(a) == std::signbit(b) && a == b; };
  auto backArcs = cov.ReadArcs();
  ASSERT_EQ(backArcs.size(), 2u);
  for (size_t k = 0; k < 2; ++k) {
    const Arc &a = arcs[k], &b = backArcs[k];
    EXPECT_EQ(std::make_tuple(b.id, b.fromNode, b.toNode, b.leftPolygon, b.rightPolygon, b.length),
              std::make_tuple(a.id, a.fromNode, a.toNode, a.leftPolygon, a.rightPolygon, a.length));
    ASSERT_EQ(b.points.size(), a.points.size());
    for (size_t i = 0; i < a.points.size(); ++i)
      EXPECT_TRUE(sameBits(b.points[i].x, a.points[i].x) && sameBits(b.points[i].y, a.points[i].y)) << k << " " << i;
  }
  auto backPolygons = cov.ReadPolygons();
  ASSERT_EQ(backPolygons.size(), 2u);
  EXPECT_EQ(backPolygons[0].id, 1);
  EXPECT_EQ(backPolygons[0].area, -5);
  EXPECT_TRUE(backPolygons[0].rings.empty());
  EXPECT_EQ(backPolygons[1].perimeter, 16.5);
  ASSERT_EQ(backPolygons[1].rings.size(), 2u);
  EXPECT_EQ(backPolygons[1].rings[1].size(), 4u);
  EXPECT_EQ(backPolygons[1].rings[1][1].x, 2);
  auto backLabels = cov.ReadLabels();
  ASSERT_EQ(backLabels.size(), 2u);
  EXPECT_EQ(backLabels[0].id, -7);
  EXPECT_EQ(backLabels[0].point.y, 1e-300);
  EXPECT_EQ(backLabels[1].point.x, 3);

  // Written again in words, the same coverage reads the same.
  cov.WriteArcs(InPlace(cov), backArcs);
  EXPECT_EQ(FileText(cov.Folder() / "arc.geo").substr(0, 7), "ARCS 1\n");
  EXPECT_EQ(cov.ReadArcs()[1].points[1].y, 1);
}

TEST(Workspace, DamagedCompactGeometryFilesAreRefused) {
  TempCopy dir;
  Workspace::Create(dir.path());
  Coverage cov = NewCoverage(dir.path() / "c");
  cov.WriteArcs(InPlace(cov), {Arc{1, 1, 2, 0, 0, 5, {{0, 0}, {3, 4}}}}, GeometryForm::Compact);
  cov.WritePolygons(InPlace(cov), {Polygon{1, 1, 4, {{{0, 0}, {0, 1}, {1, 1}, {0, 0}}}}}, GeometryForm::Compact);
  const std::string arcs = FileText(cov.Folder() / "arc.geo"), polygons = FileText(cov.Folder() / "pal.geo");
  const size_t arcHeader = arcs.find('\n') + 1, polygonHeader = polygons.find('\n') + 1;
  std::string nan = arcs;
  const double notANumber = std::nan("");
  std::memcpy(nan.data() + arcHeader + 32, &notANumber, sizeof notANumber);  // the first point's x
  std::string tooMany = arcs;
  tooMany[arcHeader + 20] = 3;  // the arc claims three of the file's two points
  std::string negative = polygons;
  negative[polygonHeader + 7] = '\xff';  // a ring count below zero
  struct Case {
    const char* what;
    const char* file;
    std::string text;
  };
  const Case cases[] = {
      {"cut short", "arc.geo", arcs.substr(0, arcs.size() - 1)},
      {"a byte too many", "arc.geo", arcs + "x"},
      {"header only", "arc.geo", "ARCS 2 1 2"},
      {"points no arc holds", "arc.geo", "ARCS 2 1 3\n" + arcs.substr(arcHeader) + std::string(16, '\0')},
      {"not a number", "arc.geo", nan},
      {"more points than there are", "arc.geo", tooMany},
      {"unknown version", "arc.geo", "ARCS 3 0 0\n"},
      {"negative count", "pal.geo", negative},
      {"rings no polygon holds", "pal.geo", "POLYGONS 2 1 2 4\n" + polygons.substr(polygonHeader) + std::string(4, '\0')},
  };
  for (const auto& c : cases) {
    WriteText(cov.Folder() / c.file, c.text);
    if (std::string(c.file) == "arc.geo")
      EXPECT_THROW(cov.ReadArcs(), WorkspaceError) << c.what;
    else
      EXPECT_THROW(cov.ReadPolygons(), WorkspaceError) << c.what;
  }
}

TEST(Workspace, FlatGeometryIsWrittenInTheCompactFormAndReadsBack) {
  TempCopy dir;
  Workspace::Create(dir.path());
  Coverage cov = NewCoverage(dir.path() / "c");
  FlatPolygons flat;
  flat.polygons = {PolygonRecord{1, 0, -5, 0}, PolygonRecord{2, 2, 15, 24}, PolygonRecord{3, 1, 0.5, 3.5}};
  flat.ringSizes = {5, 4, 4};
  flat.points = {{0, 0}, {0, 4}, {4, 4}, {4, 0}, {0, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 1}, {5, 5}, {6, 5}, {5, 6}, {5, 5}};
  cov.WritePolygons(InPlace(cov), flat);
  EXPECT_EQ(FileText(cov.Folder() / "pal.geo").substr(0, 18), "POLYGONS 2 3 3 13\n");
  auto polygons = cov.ReadPolygons();
  ASSERT_EQ(polygons.size(), 3u);
  EXPECT_TRUE(polygons[0].rings.empty());
  EXPECT_EQ(polygons[0].area, -5);
  EXPECT_EQ(polygons[1].perimeter, 24);
  ASSERT_EQ(polygons[1].rings.size(), 2u);
  EXPECT_EQ(polygons[1].rings[1].size(), 4u);
  EXPECT_EQ(polygons[1].rings[1][2].y, 2);
  ASSERT_EQ(polygons[2].rings.size(), 1u);
  EXPECT_EQ(polygons[2].rings[0][2].y, 6);

  // Arcs: the records, then the points handed over in pieces cut anywhere.
  std::vector<ArcRecord> records = {ArcRecord{1, 1, 2, 3, 0, 3, 7.5}, ArcRecord{2, 2, 2, 0, 3, 2, 1}};
  const std::vector<Point> points = {{0, 0}, {1.5, 0}, {1.5, 6}, {-0.25, 1e300}, {0.1, 0.2}};
  cov.WriteArcs(InPlace(cov), records, [&](const PointSink& sink) {
    sink(points.data(), 1);
    sink(points.data() + 1, 0);
    sink(points.data() + 1, 4);
  });
  auto arcs = cov.ReadArcs();
  ASSERT_EQ(arcs.size(), 2u);
  EXPECT_EQ(std::make_tuple(arcs[0].id, arcs[0].fromNode, arcs[0].toNode, arcs[0].leftPolygon, arcs[0].rightPolygon, arcs[0].length),
            std::make_tuple(1, 1, 2, 3, 0, 7.5));
  ASSERT_EQ(arcs[0].points.size(), 3u);
  EXPECT_EQ(arcs[0].points[2].y, 6);
  ASSERT_EQ(arcs[1].points.size(), 2u);
  EXPECT_EQ(arcs[1].points[0].y, 1e300);
  EXPECT_EQ(arcs[1].points[1].x, 0.1);

  // Counts that do not match the points are refused, and the files stay as they were.
  EXPECT_THROW(cov.WriteArcs(InPlace(cov), records, [&](const PointSink& sink) { sink(points.data(), 4); }), WorkspaceError);
  EXPECT_THROW(cov.WriteArcs(InPlace(cov), records, [&](const PointSink& sink) { sink(points.data(), 5), sink(points.data(), 1); }),
               WorkspaceError);
  flat.ringSizes[2] = 3;
  EXPECT_THROW(cov.WritePolygons(InPlace(cov), flat), WorkspaceError);
  EXPECT_EQ(cov.ReadArcs().size(), 2u);
  EXPECT_EQ(cov.ReadArcs()[1].points[1].x, 0.1);
  EXPECT_EQ(cov.ReadPolygons()[2].rings[0].size(), 4u);
}

}  // namespace platform::workspace
