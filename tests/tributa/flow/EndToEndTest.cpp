// Flowshift from the menu to the cumulative table, as a person runs it:
// tributa --play with the example session, over the Vmac engine and a copy
// of the example workspace. The result tables are checked against the
// numbers worked out here from the activities' areas and effects.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "ShellTestSupport.h"
#include "TestTables.h"
#include "platform/workspace/Table.h"

namespace tributa {
namespace {

namespace fs = std::filesystem;
using platform::workspace::Table;

// The example's activities after the clip to its watersheds: each piece of
// an activity polygon within one watershed, with its area in square metres
// (the rectangles of examples/flowshed, cut at the watershed boundaries).
struct Piece {
  int ws;
  int year;
  const char* type;
  double area;
};
constexpr Piece kPieces[] = {
    {101, 1995, "harvest", 500.0 * 400},  {101, 1997, "fire", 200.0 * 500},    {102, 1997, "fire", 400.0 * 500},
    {102, 1998, "harvest", 500.0 * 600},  {103, 1996, "harvest", 1000.0 * 500}, {103, 1999, "fire", 1000.0 * 1000},
    {101, 1990, "harvest", 500.0 * 500},
};
// The watersheds' areas in square metres.
const std::map<int, double> kWatershedArea = {{101, 2000.0 * 2000}, {102, 2000.0 * 2000}, {103, 4000.0 * 1500}};

struct Effect {
  double change;
  double recovery;
};

// A number as a listing or an unload shows it with that many decimals.
std::string Shown(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

struct SummedRow {
  int frequency = 0;
  double area = 0;  // square miles
  double flow = 0;
};

// The results by watershed and year, worked out per piece without rounding:
// share = 1 - years / recovery; percent flow = share x area / watershed area
// x change; absolute flow = share x area in square miles x change. The
// tables keep whole values; their decimals only show them.
std::map<std::pair<int, int>, SummedRow> Expected(bool percent, const std::map<std::string, Effect>& effects) {
  std::map<std::pair<int, int>, SummedRow> rows;
  for (int yr = 1995; yr <= 2000; ++yr) {
    for (const Piece& p : kPieces) {
      const Effect& e = effects.at(p.type);
      if (p.year > yr || p.year < yr - e.recovery) continue;
      const double squareMiles = p.area * 0.0000003861021989;
      const double share = 1.0 - (yr - p.year) / e.recovery;
      const double flow = share * (percent ? p.area / kWatershedArea.at(p.ws) : squareMiles) * e.change;
      SummedRow& row = rows[{p.ws, yr}];
      row.frequency += 1;
      row.area += squareMiles;
      row.flow += flow;
    }
  }
  return rows;
}

// The effects are typed into 4-byte items (single precision: 0.19 is kept as
// 0.18999999761...), so flows agree with the exact ones to about 1e-8 of
// their size; rounding at every step, as tables once did, is off by 1e-5.
constexpr double kTolerance = 1e-7;

class EndToEndTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    fs::copy(fs::path(VARNELL_EXAMPLES) / "flowshed", dir_ / "flowshed", fs::copy_options::recursive);
  }

  // The example session, for absolute values when percent is false, with
  // the effects typed in: fire first, then harvest.
  static std::string Session(bool percent, const Effect& fire, const Effect& harvest) {
    std::ifstream in(fs::path(VARNELL_EXAMPLES) / "flowshift.session");
    std::stringstream text;
    text << in.rdbuf();
    std::string session = text.str();
    auto replace = [&session](const std::string& from, const std::string& to) {
      for (std::size_t at = session.find(from); at != std::string::npos; at = session.find(from, at + to.size())) {
        session.replace(at, from.size(), to);
      }
    };
    auto number = [](double v) {
      std::ostringstream s;
      s << v;
      return s.str();
    };
    replace("MSFlexGrid1 1 1 35", "MSFlexGrid1 1 1 " + number(fire.change));
    replace("In_TextBox 20\n", "In_TextBox " + number(harvest.change) + "\n");
    replace("In_TextBox 5\n", "In_TextBox " + number(fire.recovery) + "\n");
    replace("In_TextBox 10\n", "In_TextBox " + number(harvest.recovery) + "\n");
    if (!percent) {
      replace("flow_frm.By_Activity", "flow_frm.By_Abs_Activity");
      replace(" Activity_frm.", " Abs_Activity_frm.");
    }
    return session;
  }

  int Play(const std::string& session) {
    std::ofstream(dir_ / "session.txt") << session;
    std::string command = "VARNELL_REGISTRY='" + (dir_ / "registry.txt").string() + "' VARNELL_ENGINE=vmac " +
                          "VARNELL_DRIVES='W=" + dir_.string() + "' '" +
                          (fs::path(VARNELL_BIN_DIR) / "tributa").string() + "' --play '" +
                          (dir_ / "session.txt").string() + "' >'" + (dir_ / "out.txt").string() + "' 2>&1";
    int status = std::system(command.c_str());
    std::ifstream in(dir_ / "out.txt");
    std::stringstream text;
    text << in.rdbuf();
    out_ = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  Table ReadTable(const std::string& name) const { return Table::Read(dir_ / "flowshed" / "info" / (name + ".tdf")); }

  static std::string Value(const Table& t, std::size_t record, const char* item) {
    int i = t.FindItem(item);
    return i < 0 ? "(no item " + std::string(item) + ")" : t.Value(record, static_cast<std::size_t>(i));
  }
  static std::string ShownItem(const Table& t, std::size_t record, const char* item) {
    int i = t.FindItem(item);
    return i < 0 ? "(no item " + std::string(item) + ")" : t.Shown(record, static_cast<std::size_t>(i));
  }

  // Runs the session and checks the results and the cumulative tables.
  void RunAndCheck(bool percent, const std::map<std::string, Effect>& effects) {
    ASSERT_EQ(Play(Session(percent, effects.at("fire"), effects.at("harvest"))), 0) << out_;
    const std::string unit = percent ? "pct" : "cfs/mi2";
    const auto expected = Expected(percent, effects);

    Table results = ReadTable("results.tbl");
    ASSERT_EQ(results.Records().size(), expected.size()) << out_;
    std::map<std::pair<int, int>, std::pair<int, double>> sums;  // of the results rows, for the cumulative table
    for (std::size_t r = 0; r < results.Records().size(); ++r) {
      const int ws = std::stoi(Value(results, r, "WS_ID"));
      const int yr = std::stoi(Value(results, r, "Year"));
      SCOPED_TRACE(std::to_string(ws) + " " + std::to_string(yr));
      auto found = expected.find({ws, yr});
      ASSERT_NE(found, expected.end());
      EXPECT_EQ(Value(results, r, "Frequency"), std::to_string(found->second.frequency));
      EXPECT_NEAR(std::stod(Value(results, r, "Sum-Area")), found->second.area, 1e-12);
      EXPECT_NEAR(std::stod(Value(results, r, "Sum-Flow")), found->second.flow, kTolerance);
      EXPECT_EQ(ShownItem(results, r, "Sum-Area"), Shown(found->second.area, 3));
      EXPECT_EQ(ShownItem(results, r, "Sum-Flow"), Shown(found->second.flow, 2));
      EXPECT_EQ(Value(results, r, "Unit"), unit);
      auto& sum = sums[{ws, yr}];
      sum.first += 1;
      sum.second += found->second.flow;
    }

    Table accum = ReadTable("accum.tbl");
    ASSERT_EQ(accum.Records().size(), sums.size());
    for (std::size_t r = 0; r < accum.Records().size(); ++r) {
      const int ws = std::stoi(Value(accum, r, "WS_ID"));
      const int yr = std::stoi(Value(accum, r, "year"));
      SCOPED_TRACE("cumulative " + std::to_string(ws) + " " + std::to_string(yr));
      auto found = sums.find({ws, yr});
      ASSERT_NE(found, sums.end());
      EXPECT_EQ(Value(accum, r, "frequency"), std::to_string(found->second.first));
      EXPECT_NEAR(std::stod(Value(accum, r, "sum-sum-flow")), found->second.second, kTolerance);
      EXPECT_EQ(ShownItem(accum, r, "sum-sum-flow"), Shown(found->second.second, 2));
      EXPECT_EQ(Value(accum, r, "unit"), unit);
    }

    // The displays showed the same tables; the work tables are gone after Quit.
    EXPECT_NE(out_.find("Display_Results_frm.MSFlexGrid1:\nWS_ID\tYear\tActivity Area (mi2)\tChange in Flow\tUnits\n"),
              std::string::npos)
        << out_;
    EXPECT_EQ(out_.find("box "), std::string::npos) << out_;
    EXPECT_FALSE(fs::exists(dir_ / "flowshed" / "info" / "calc.tmp.tdf"));
  }

  std::string out_;
};

TEST_F(EndToEndTest, PercentRun) {
  RunAndCheck(true, {{"fire", {35, 5}}, {"harvest", {20, 10}}});
  // One year worked through: watershed 101 in 1996 holds the harvest of
  // 1995 (share 0.9 of 200,000 of 4,000,000 m2) and that of 1990 (share 0.4
  // of 250,000 m2), each with 20 percent: 0.9 + 0.5.
  EXPECT_NE(out_.find("101\t1996\t0.174\t1.40\tpct"), std::string::npos) << out_;
}

// The cumulative table exported from another workspace (the export dialog
// makes its folder the interpreter's workspace), then accumulated again:
// the table is built in the data directory again, and the other
// workspace's table of the same name is left as it was.
TEST_F(EndToEndTest, AccumulatingAgainAfterAnExportFromAnotherWorkspace) {
  fs::create_directories(dir_ / "other" / "info");
  Table theirs;
  theirs.AddItem({"ID", 4, 5, 'B', 0});
  theirs.AddRecord({"7"});
  varnell::testing::WriteTable(dir_ / "other" / "info" / "accum.tbl.tdf", theirs);
  std::string session = Session(true, {35, 5}, {20, 10});
  const std::string close = "click Acc_frm.Cancel_Cmd\n";
  ASSERT_NE(session.find(close), std::string::npos);
  session.replace(session.find(close), close.size(),
                  "click Acc_frm.Export_Cmd\n"
                  "set Export_frm.Path_txt W:\\other\n"
                  "type Export_frm.Export_To_Txt theirs.txt\n"
                  "answer OK\n"
                  "click Export_frm.OK_Cmd\n"
                  "expect-box Table Created: theirs.txt\n"
                  "click Acc_frm.Cancel_Cmd\n"
                  "answer Yes\n"
                  "click Display_Results_frm.Accumulate_Cmd\n"
                  "expect-box The table accum.tbl exists already\n"
                  "click Acc_frm.Cancel_Cmd\n");
  ASSERT_EQ(Play(session), 0) << out_;
  const Table kept = Table::Read(dir_ / "other" / "info" / "accum.tbl.tdf");
  ASSERT_EQ(kept.Items().size(), 1u);
  ASSERT_EQ(kept.Records().size(), 1u);
  EXPECT_EQ(Value(kept, 0, "ID"), "7");
  EXPECT_TRUE(fs::exists(dir_ / "other" / "theirs.txt"));
  // The data directory's table, built again from the same results: a row
  // per results row, watershed 101 in 1996 holding 0.9 x 1.0 + 0.4 x 1.25
  // = 1.40 percent (see PercentRun).
  const Table accum = ReadTable("accum.tbl");
  ASSERT_EQ(accum.Records().size(), ReadTable("results.tbl").Records().size());
  int found = 0;
  for (std::size_t r = 0; r < accum.Records().size(); ++r) {
    if (Value(accum, r, "WS_ID") != "101" || Value(accum, r, "year") != "1996") continue;
    ++found;
    EXPECT_EQ(ShownItem(accum, r, "sum-sum-flow"), "1.40");
  }
  EXPECT_EQ(found, 1);
  EXPECT_EQ(out_.find("Severity"), std::string::npos) << out_;
}

TEST_F(EndToEndTest, AbsoluteRun) {
  RunAndCheck(false, {{"fire", {0.19, 5}}, {"harvest", {0.02, 10}}});
}

}  // namespace
}  // namespace tributa
