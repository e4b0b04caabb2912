// Flowshift played through tributa --play over the Vmac engine, on a copy of
// the example workspace whose watersheds are chosen by their names (the
// character item WS_NAME: "Alder Creek", "Birch Creek", "Cedar Creek") and
// whose activity types hold blanks ("clear cut", "rx burn"). The tables are
// checked against numbers worked out here by hand.
//
// The clipped pieces of the activities (areas in square metres; the
// watersheds are 4,000,000, 4,000,000 and 6,000,000 m2):
//   Alder Creek: clear cut 1995 200,000; fire 1997 100,000; clear cut 1990 250,000
//   Birch Creek: fire 1997 200,000; clear cut 1998 300,000
//   Cedar Creek: clear cut 1996 500,000; rx burn 1999 1,000,000
// An activity of year a with recovery r counts in year y when y - r <= a <= y,
// with the share 1 - (y - a) / r. Square miles are m2 x 0.0000003861021989.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "FolderSnapshot.h"
#include "PosixLocale.h"
#include "TestTables.h"
#include "ShellTestSupport.h"
#include "platform/workspace/Table.h"

namespace tributa {
namespace {

namespace fs = std::filesystem;
using platform::workspace::Table;

// One row of a results table as the tables show it: watershed, year,
// frequency, Sum-Area (3 decimals), Sum-Flow (2 decimals).
struct ShownRow {
  const char* ws;
  int year;
  int frequency;
  const char* area;
  const char* flow;
};

// Percent values: clear cut 32 % over 10 years, fire 40 % over 5, rx burn
// 12 % over 4. Each piece adds share x area / watershed area x change:
//   Alder: clear cut 1995 0.05 x 32 = 1.6, clear cut 1990 0.0625 x 32 = 2.0,
//          fire 1997 0.025 x 40 = 1.0, each times its share;
//   1995: 1.6 + 2.0 x 0.5 = 2.60          1996: 1.6 x 0.9 + 2.0 x 0.4 = 2.24
//   1997: 1.28 + 0.6 + 1.0 = 2.88         1998: 1.12 + 0.4 + 0.8 = 2.32
//   1999: 0.96 + 0.2 + 0.6 = 1.76         2000: 0.8 + 0 (share 0, still counted) + 0.4 = 1.20
//   Birch: fire 1997 0.05 x 40 = 2.0, clear cut 1998 0.075 x 32 = 2.4:
//   1997: 2.00   1998: 1.6 + 2.4 = 4.00   1999: 1.2 + 2.16 = 3.36   2000: 0.8 + 1.92 = 2.72
//   Cedar: clear cut 1996 (1/12) x 32 = 8/3, rx burn 1999 (1/6) x 12 = 2.0:
//   1996: 8/3 = 2.67   1997: 2.40   1998: 32/15 = 2.13   1999: 28/15 + 2 = 3.87
//   2000: 1.6 + 2.0 x 0.75 = 3.10
// Areas: 450,000 m2 = 0.174 mi2, 550,000 = 0.212, 200,000 = 0.077,
// 500,000 = 0.193, 1,500,000 = 0.579.
const std::vector<ShownRow> kAlderPercent = {
    {"Alder Creek", 1995, 2, "0.174", "2.60"}, {"Alder Creek", 1996, 2, "0.174", "2.24"},
    {"Alder Creek", 1997, 3, "0.212", "2.88"}, {"Alder Creek", 1998, 3, "0.212", "2.32"},
    {"Alder Creek", 1999, 3, "0.212", "1.76"}, {"Alder Creek", 2000, 3, "0.212", "1.20"},
};
const std::vector<ShownRow> kOthersPercent = {
    {"Birch Creek", 1997, 1, "0.077", "2.00"}, {"Birch Creek", 1998, 2, "0.193", "4.00"},
    {"Birch Creek", 1999, 2, "0.193", "3.36"}, {"Birch Creek", 2000, 2, "0.193", "2.72"},
    {"Cedar Creek", 1996, 1, "0.193", "2.67"}, {"Cedar Creek", 1997, 1, "0.193", "2.40"},
    {"Cedar Creek", 1998, 1, "0.193", "2.13"}, {"Cedar Creek", 1999, 2, "0.579", "3.87"},
    {"Cedar Creek", 2000, 2, "0.579", "3.10"},
};

// Absolute values, typed in a comma locale: clear cut 2,5 cfs/mi2 over 10
// years, fire 4 over 5, rx burn 1,5 over 4. Each piece adds share x square
// miles x change (s = 0.0000003861021989):
//   Alder 1995: 200,000 s x 2.5 + 0.5 x 250,000 s x 2.5 = 0.193051 + 0.120657 = 0.31
//   1996: 0.173746 + 0.096526 = 0.27       1997: 0.154441 + 0.072394 + 0.154441 = 0.38
//   1998: 0.135136 + 0.048263 + 0.123553 = 0.31
//   1999: 0.115831 + 0.024131 + 0.092665 = 0.23   2000: 0.096526 + 0 + 0.061776 = 0.16
//   Birch 1997: 200,000 s x 4 = 0.31   1998: 0.247105 + 300,000 s x 2.5 (0.289577) = 0.54
//   1999: 0.185329 + 0.260619 = 0.45   2000: 0.123553 + 0.231661 = 0.36
//   Cedar 1996: 500,000 s x 2.5 = 0.48   1997: 0.43   1998: 0.39
//   1999: 0.337839 + 1,000,000 s x 1.5 (0.579153) = 0.92   2000: 0.289577 + 0.434365 = 0.72
const std::vector<ShownRow> kAllAbsolute = {
    {"Alder Creek", 1995, 2, "0.174", "0.31"}, {"Alder Creek", 1996, 2, "0.174", "0.27"},
    {"Alder Creek", 1997, 3, "0.212", "0.38"}, {"Alder Creek", 1998, 3, "0.212", "0.31"},
    {"Alder Creek", 1999, 3, "0.212", "0.23"}, {"Alder Creek", 2000, 3, "0.212", "0.16"},
    {"Birch Creek", 1997, 1, "0.077", "0.31"}, {"Birch Creek", 1998, 2, "0.193", "0.54"},
    {"Birch Creek", 1999, 2, "0.193", "0.45"}, {"Birch Creek", 2000, 2, "0.193", "0.36"},
    {"Cedar Creek", 1996, 1, "0.193", "0.48"}, {"Cedar Creek", 1997, 1, "0.193", "0.43"},
    {"Cedar Creek", 1998, 1, "0.193", "0.39"}, {"Cedar Creek", 1999, 2, "0.579", "0.92"},
    {"Cedar Creek", 2000, 2, "0.579", "0.72"},
};

// The steps of a session, as a person plays them.
namespace session {

std::string Start() {
  return "click frmSplash.Label7\n"
         "click Tributa_frm.Flow_Cmd\n"
         "click frmSplash_flow.Continue_Cmd\n"
         "click flow_frm.Nav_cmd\n"
         "choose Nav_workspace_frm.Drive1 w:\n"
         "choose Nav_workspace_frm.Dir1 flowshed\n"
         "click Nav_workspace_frm.OK_cmd\n"
         "choose flow_frm.Cover_List acts\n"
         "choose flow_frm.Item_List YEAR\n";
}

// The watershed step by WS_NAME; no name: all watersheds.
std::string Watershed(const std::string& name = "") {
  std::string s = "click flow_frm.WS_cmd\n"
                  "choose Choose_WS_frm.Cover_list wsheds\n"
                  "choose Choose_WS_frm.Item_List WS_NAME\n";
  if (!name.empty()) s += "choose Choose_WS_frm.WS_List " + name + "\n";
  return s + "click Choose_WS_frm.OK_cmd\n";
}

// The type of calculation and the activity field TYPE.
std::string Editor(bool percent) {
  return std::string("click flow_frm.") + (percent ? "By_Activity" : "By_Abs_Activity") +
         "\nchoose Choose_Activity_Field_frm.Act_Item_List TYPE\n"
         "click Choose_Activity_Field_frm.OK_cmd\n";
}

// Types the changes down column 1, then the recovery periods down column 2,
// with Enter after each.
std::string Values(const std::string& form, const std::vector<std::string>& changes,
                   const std::vector<std::string>& recoveries) {
  std::string s;
  bool first = true;
  for (const auto* column : {&changes, &recoveries}) {
    for (const std::string& v : *column) {
      s += first ? "cell " + form + ".MSFlexGrid1 1 1 " + v + "\n" : "type " + form + ".In_TextBox " + v + "\n";
      s += "key " + form + ".In_TextBox Enter\n";
      first = false;
    }
  }
  return s;
}

std::string RunAndShow() {
  return "click flow_frm.Continue_cmd\n"
         "type Flow_frm2.Yr_SimBegin_txt 1995\n"
         "type Flow_frm2.Yr_SimEnd_txt 2000\n"
         "click Flow_frm2.Calc_cmd\n"
         "click Flow_frm2.Display_Results_Cmd\n"
         "print Display_Results_frm.MSFlexGrid1\n"
         "click Display_Results_frm.Accumulate_Cmd\n"
         "print Acc_frm.MSFlexGrid1\n"
         "click Acc_frm.Cancel_Cmd\n"
         "click Display_Results_frm.Cancel_Cmd\n"
         "click Flow_frm2.Cancel_cmd\n";
}

std::string Quit() { return "click Tributa_frm.Quit_Cmd\n"; }

}  // namespace session

class CharacterKeysEndToEndTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    fs::copy(fs::path(VARNELL_EXAMPLES) / "flowshed", dir_ / "flowshed", fs::copy_options::recursive);
    // The harvests become "clear cut", the fire of Cedar Creek an "rx burn".
    const fs::path pat = dir_ / "flowshed" / "acts" / "pat.tdf";
    Table acts = Table::Read(pat);
    const auto type = static_cast<std::size_t>(acts.FindItem("TYPE"));
    for (std::size_t r = 0; r < acts.Records().size(); ++r) {
      if (acts.Value(r, type) == "harvest") acts.SetValue(r, type, "clear cut");
    }
    acts.SetValue(4, type, "rx burn");  // record 5: the fire of 1999
    varnell::testing::WriteTable(pat, acts);
  }

  int Play(const std::string& text, const std::string& environment = "") {
    std::ofstream(dir_ / "session.txt") << text;
    std::string command = environment + " VARNELL_REGISTRY='" + (dir_ / "registry.txt").string() +
                          "' VARNELL_ENGINE=vmac VARNELL_DRIVES='W=" + dir_.string() + "' '" +
                          (fs::path(VARNELL_BIN_DIR) / "tributa").string() + "' --play '" +
                          (dir_ / "session.txt").string() + "' >'" + (dir_ / "out.txt").string() + "' 2>&1";
    int status = std::system(command.c_str());
    std::ifstream in(dir_ / "out.txt");
    std::stringstream out;
    out << in.rdbuf();
    out_ = out.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path Info(const std::string& table) const { return dir_ / "flowshed" / "info" / (table + ".tdf"); }
  Table ReadTable(const std::string& name) const { return Table::Read(Info(name)); }

  static std::string Value(const Table& t, std::size_t record, const char* item) {
    int i = t.FindItem(item);
    return i < 0 ? "(no item " + std::string(item) + ")" : t.Value(record, static_cast<std::size_t>(i));
  }

  // A number the table keeps whole, as the item's decimals show it.
  static std::string Shown(const std::string& value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, std::strtod(value.c_str(), nullptr));
    return text;
  }

  // The results and cumulative tables hold these rows (in the order the
  // years were merged), and the displays showed them.
  // The grids show the numbers with the locale's `separator`.
  void CheckTables(const std::vector<ShownRow>& rows, const std::string& unit, char separator = '.') {
    Table results = ReadTable("results.tbl");
    Table accum = ReadTable("accum.tbl");
    ASSERT_EQ(results.Records().size(), rows.size()) << out_;
    ASSERT_EQ(accum.Records().size(), rows.size()) << out_;
    using Key = std::pair<std::string, std::string>;
    std::map<Key, std::size_t> resultRow, accumRow;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      resultRow[{Value(results, r, "WS_NAME"), Value(results, r, "Year")}] = r;
      accumRow[{Value(accum, r, "WS_NAME"), Value(accum, r, "year")}] = r;
    }
    for (const ShownRow& row : rows) {
      const std::string year = std::to_string(row.year);
      SCOPED_TRACE(std::string(row.ws) + " " + year);
      auto result = resultRow.find({row.ws, year});
      ASSERT_NE(result, resultRow.end()) << out_;
      const std::size_t r = result->second;
      EXPECT_EQ(Value(results, r, "Frequency"), std::to_string(row.frequency));
      EXPECT_EQ(Shown(Value(results, r, "Sum-Area"), 3), row.area);
      EXPECT_EQ(Shown(Value(results, r, "Sum-Flow"), 2), row.flow);
      EXPECT_EQ(Value(results, r, "Unit"), unit);
      auto shown = [separator](std::string number) {
        std::replace(number.begin(), number.end(), '.', separator);
        return number;
      };
      const std::string line =
          std::string(row.ws) + "\t" + year + "\t" + shown(row.area) + "\t" + shown(row.flow) + "\t" + unit;
      EXPECT_NE(out_.find(line), std::string::npos) << line << "\n" << out_;
      // One results row per watershed and year: the cumulative row sums it alone.
      auto found = accumRow.find({row.ws, year});
      ASSERT_NE(found, accumRow.end());
      EXPECT_EQ(Value(accum, found->second, "frequency"), "1");
      EXPECT_EQ(Shown(Value(accum, found->second, "sum-sum-flow"), 2), row.flow);
      EXPECT_EQ(Value(accum, found->second, "unit"), unit);
    }
  }

  std::string out_;
};

// One watershed whose name holds a blank, and an activity type with a blank;
// then Quit among tables of the user's, one of them named with the
// interpreter's syntax: nothing but the program's work tables goes.
TEST_F(CharacterKeysEndToEndTest, PercentRunOnOneWatershedThenQuit) {
  Table user;
  user.AddItem({"ID", 4, 5, 'B', 0});
  user.AddRecord({"1"});
  const std::vector<std::string> kept = {"calcium", "tmpsum_keep", "victim", "tmpsum;killinfo victim",
                                         "calc.tmp x -INFO] &THEN;KILLINFO victim;&IF [EXISTS y"};
  for (const std::string& name : kept) varnell::testing::WriteTable(Info(name), user);

  ASSERT_EQ(Play(session::Start() + session::Watershed("Alder Creek") + session::Editor(true) +
                 "print Activity_frm.MSFlexGrid1\n" +
                 session::Values("Activity_frm", {"32", "40"}, {"10", "5"}) + "click Activity_frm.OK_cmd\n" +
                 session::RunAndShow() + session::Quit()),
            0)
      << out_;
  // The types, their values empty until given.
  EXPECT_NE(out_.find("clear cut\t\t\nfire\t\t\n"), std::string::npos) << out_;
  CheckTables(kAlderPercent, "pct");
  EXPECT_EQ(out_.find("box "), std::string::npos) << out_;

  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(Info(name))) << name;
  for (const char* gone : {"calc.tmp", "calc1995.tmp", "calc2000.tmp", "pull.tmp", "dflow.tmp"}) {
    EXPECT_FALSE(fs::exists(Info(gone))) << gone;
  }
  EXPECT_TRUE(fs::exists(Info("results.tbl")));
}

// A person's tables and coverage named like the run's work datasets, in
// other letter cases, beside the run: the run takes names of its own, its
// results are the clean run's, and closing the main window by its close box
// is Quit: it deletes what the run made and nothing of the person's, byte
// for byte, and leaves no run list.
TEST_F(CharacterKeysEndToEndTest, PersonsWorkNamesAreKeptAndTheCloseBoxIsQuit) {
  Table user;
  user.AddItem({"ID", 4, 5, 'B', 0});
  user.AddRecord({"1"});
  const std::vector<std::string> tables = {"PULL.TMP", "Calc.Tmp", "DFLOW.TMP", "Calc1995.tmp", "DFLOW2000.TMP",
                                           "Accum1997.tmp"};
  for (const std::string& name : tables) varnell::testing::WriteTable(Info(name), user);
  fs::copy(dir_ / "flowshed" / "acts", dir_ / "flowshed" / "TMP_ACT", fs::copy_options::recursive);
  const auto before = varnell::testing::FolderSnapshot(dir_ / "flowshed");

  ASSERT_EQ(Play(session::Start() + session::Watershed("Alder Creek") + session::Editor(true) +
                 session::Values("Activity_frm", {"32", "40"}, {"10", "5"}) + "click Activity_frm.OK_cmd\n" +
                 session::RunAndShow() + "close Tributa_frm\n"),
            0)
      << out_;
  CheckTables(kAlderPercent, "pct");
  EXPECT_EQ(out_.find("box "), std::string::npos) << out_;

  // What the person had is there as it was; the run made results.tbl and
  // accum.tbl, typed, and their text files; its work is gone.
  const auto after = varnell::testing::FolderSnapshot(dir_ / "flowshed");
  for (const auto& [file, bytes] : before) {
    const auto now = after.find(file);
    EXPECT_TRUE(now != after.end() && now->second == bytes) << file;
  }
  for (const auto& [file, bytes] : after) {
    if (before.count(file)) continue;
    const bool results = file.rfind("info/results.tbl", 0) == 0 || file.rfind("info/accum.tbl", 0) == 0 ||
                         file == "results.tbl.txt" || file == "accum.tbl.txt";
    EXPECT_TRUE(results) << file << " is left after the close box";
  }
  EXPECT_FALSE(fs::exists(dir_ / "flowshed" / "tributa_run.txt"));
}

// The re-clip: the percent editor filled for Alder Creek and cancelled, the
// watershed step run again for all watersheds without choosing the
// coverage again. The editor, shown again, holds the types of the new clip
// (rx burn among them) with the values given for the types of the first
// clip kept, and the run covers every watershed.
TEST_F(CharacterKeysEndToEndTest, PercentRunAfterClippingAgainToAllWatersheds) {
  ASSERT_EQ(Play(session::Start() + session::Watershed("Alder Creek") + session::Editor(true) +
                 session::Values("Activity_frm", {"32", "40"}, {"10", "5"}) + "click Activity_frm.Cancel_cmd\n" +
                 session::Watershed() + session::Editor(true) + "print Activity_frm.MSFlexGrid1\n" +
                 session::Values("Activity_frm", {"32", "40", "12"}, {"10", "5", "4"}) +
                 "click Activity_frm.OK_cmd\n" + session::RunAndShow() + session::Quit()),
            0)
      << out_;
  EXPECT_NE(out_.find("clear cut\t32\t10\nfire\t40\t5\nrx burn\t\t\n"), std::string::npos) << out_;
  EXPECT_EQ(out_.find("Step 4: choose a watershed first"), std::string::npos) << out_;
  std::vector<ShownRow> rows = kAlderPercent;
  rows.insert(rows.end(), kOthersPercent.begin(), kOthersPercent.end());
  CheckTables(rows, "pct");
  EXPECT_EQ(out_.find("box "), std::string::npos) << out_;
}

// The effect table made for Alder Creek, the activities clipped again to
// all watersheds, Calculate: rx burn, which only the new clip holds, has no
// recovery period, and the run does not start.
TEST_F(CharacterKeysEndToEndTest, CalculateRefusesATypeTheEffectTableDoesNotHold) {
  ASSERT_EQ(Play(session::Start() + session::Watershed("Alder Creek") + session::Editor(false) +
                 session::Values("Abs_Activity_frm", {"2.5", "4"}, {"10", "5"}) + "click Abs_Activity_frm.OK_cmd\n" +
                 session::Watershed() + "click flow_frm.Continue_cmd\n" +
                 "type Flow_frm2.Yr_SimBegin_txt 1995\n"
                 "type Flow_frm2.Yr_SimEnd_txt 2000\n"
                 "answer OK\n"
                 "click Flow_frm2.Calc_cmd\n"
                 "expect-box 1 activity type has none (rx burn)\n"
                 "click Flow_frm2.Cancel_cmd\n" +
                 session::Quit()),
            0)
      << out_;
  EXPECT_FALSE(fs::exists(Info("results.tbl")));
  EXPECT_FALSE(fs::exists(Info("pull.tmp")));
}

// The fire of 1999 in Cedar Creek has a blank activity type: the editor
// lists it (first, empty), takes its values like any other's and the run
// uses them, the values of the rx burn above. A number its 4-byte item
// cannot hold is refused as it is typed, and the cell stays empty.
TEST_F(CharacterKeysEndToEndTest, ABlankActivityTypeTakesItsValuesLikeAnyOther) {
  const fs::path pat = dir_ / "flowshed" / "acts" / "pat.tdf";
  Table acts = Table::Read(pat);
  acts.SetValue(4, static_cast<std::size_t>(acts.FindItem("TYPE")), "");
  varnell::testing::WriteTable(pat, acts);
  const std::string form = "Activity_frm";
  ASSERT_EQ(Play(session::Start() + session::Watershed() + session::Editor(true) + "print " + form +
                 ".MSFlexGrid1\n"
                 "cell " + form + ".MSFlexGrid1 1 1 1e308\n"
                 "answer OK\n"
                 "key " + form + ".In_TextBox Enter\n"
                 "expect-box \"1e308\" is too large\n"
                 "print " + form + ".MSFlexGrid1\n"
                 "set " + form + ".In_TextBox 12\n"
                 "key " + form + ".In_TextBox Enter\n" +
                 "type " + form + ".In_TextBox 32\nkey " + form + ".In_TextBox Enter\n" +
                 "type " + form + ".In_TextBox 40\nkey " + form + ".In_TextBox Enter\n" +
                 "type " + form + ".In_TextBox 4\nkey " + form + ".In_TextBox Enter\n" +
                 "type " + form + ".In_TextBox 10\nkey " + form + ".In_TextBox Enter\n" +
                 "type " + form + ".In_TextBox 5\nkey " + form + ".In_TextBox Enter\n" +
                 "print " + form + ".MSFlexGrid1\n" + "click " + form + ".OK_cmd\n" + session::RunAndShow() +
                 session::Quit()),
            0)
      << out_;
  const std::string heading = "Activity Type\tPercent Change in Flow\tYears to Hydrologic Recovery\n";
  // Before the values, after the refused one (no cell changed), after all.
  const std::string empty = heading + "\t\t\nclear cut\t\t\nfire\t\t\n";
  const std::size_t first = out_.find(empty);
  ASSERT_NE(first, std::string::npos) << out_;
  EXPECT_NE(out_.find(empty, first + 1), std::string::npos) << out_;
  EXPECT_NE(out_.find(heading + "\t12\t4\nclear cut\t32\t10\nfire\t40\t5\n"), std::string::npos) << out_;
  std::vector<ShownRow> rows = kAlderPercent;
  rows.insert(rows.end(), kOthersPercent.begin(), kOthersPercent.end());
  CheckTables(rows, "pct");
  EXPECT_EQ(out_.find("Severity"), std::string::npos) << out_;
}

// A session in a comma locale: numbers are typed with ",", a number with
// "." (the group separator there) is refused and typed again, and every
// command carries the interpreter's ".". Absolute values, all watersheds.
TEST_F(CharacterKeysEndToEndTest, AbsoluteRunInACommaLocale) {
  const std::string comma = varnell::testing::CommaLocaleEnvironment();
  if (comma.empty()) GTEST_FAIL() << "localedef could not make a comma locale (scripts/setup installs the locales package it needs)";
  const std::string form = "Abs_Activity_frm";
  ASSERT_EQ(Play(session::Start() + session::Watershed() + session::Editor(false) +
                     "cell " + form + ".MSFlexGrid1 1 1 2.5\n"
                     "answer OK\n"
                     "key " + form + ".In_TextBox Enter\n"
                     "expect-box Change in Flow cfs/mi2: \"2.5\" is not a number. Type digits, with \",\"\n"
                     "set " + form + ".In_TextBox 2,5\n"
                     "key " + form + ".In_TextBox Enter\n" +
                     "type " + form + ".In_TextBox 4\nkey " + form + ".In_TextBox Enter\n" +
                     "type " + form + ".In_TextBox 1,5\nkey " + form + ".In_TextBox Enter\n" +
                     "type " + form + ".In_TextBox 10\nkey " + form + ".In_TextBox Enter\n" +
                     "type " + form + ".In_TextBox 5\nkey " + form + ".In_TextBox Enter\n" +
                     "type " + form + ".In_TextBox 4\nkey " + form + ".In_TextBox Enter\n" +
                     "print " + form + ".MSFlexGrid1\n" + "click " + form + ".OK_cmd\n" + session::RunAndShow() +
                     session::Quit(),
                 comma),
            0)
      << out_;
  // The cells show the numbers as typed.
  EXPECT_NE(out_.find("clear cut\t2,5\t10\nfire\t4\t5\nrx burn\t1,5\t4"), std::string::npos) << out_;
  CheckTables(kAllAbsolute, "cfs/mi2", ',');
}

}  // namespace
}  // namespace tributa
