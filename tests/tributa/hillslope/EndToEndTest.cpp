// The hillslope wizard played through tributa --play over the Vmac engine on
// a copy of the example workspace examples/hillslope: menu, page 1, page 2,
// page 3 prepared, and the clipped layers in the data directory's lists.
//
// The watershed "Birch Creek" is the square x 50..100, y 0..50. Worked out
// by hand from the example's rectangles:
//   fires 40..60 x 10..30 (2003) and 70..90 x 20..40 (2005): pieces of
//     10 x 20 = 200 and 20 x 20 = 400;
//   harvests 10..30 x 10..20 (1999, outside) and 55..95 x 0..10 (2001):
//     one piece of 40 x 10 = 400;
//   geology 0..75 and 75..100 (x 0..50): 25 x 50 = 1250 each;
//   the stream y = 25 from x 0 to 100: 50 of it;
//   the elevation grid of 10 x 5 cells of 10 m: its 5 columns from x 50.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "ShellTestSupport.h"
#include "TestTables.h"
#include "platform/rt/Text.h"
#include "platform/workspace/Table.h"
#include "platform/workspace/Workspace.h"

namespace tributa {
namespace {

namespace fs = std::filesystem;
using platform::workspace::Coverage;
using platform::workspace::Grid;
using platform::workspace::Table;

class EndToEndTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    fs::copy(fs::path(VARNELL_EXAMPLES) / "hillslope", dir_ / "hillslope", fs::copy_options::recursive);
  }

  // Plays the session from the folder `from` (the test's own when empty).
  int Play(const fs::path& session, const fs::path& from = {}) {
    // No desktop: a Help would show nothing.
    std::string command = (from.empty() ? std::string() : "cd '" + from.string() + "' && ") +
                          "DISPLAY= WAYLAND_DISPLAY= VARNELL_REGISTRY='" + (dir_ / "registry.txt").string() +
                          "' VARNELL_ENGINE=vmac VARNELL_DRIVES='W=" + dir_.string() + "' '" +
                          (fs::path(VARNELL_BIN_DIR) / "tributa").string() + "' --play '" + session.string() +
                          "' >'" + (dir_ / "out.txt").string() + "' 2>&1";
    int status = std::system(command.c_str());
    std::ifstream in(dir_ / "out.txt");
    std::stringstream out;
    out << in.rdbuf();
    out_ = out.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The areas of a clipped polygon layer's pieces, the outside polygon left
  // out, in order.
  std::vector<double> Areas(const std::string& cover) const {
    Table pat = Coverage(dir_ / "hillslope" / cover).ReadTable("pat");
    const auto area = static_cast<std::size_t>(pat.FindItem("AREA"));
    std::vector<double> areas;
    for (std::size_t r = 0; r < pat.Records().size(); ++r) {
      const double a = std::strtod(pat.Value(r, area).c_str(), nullptr);
      if (a > 0) areas.push_back(std::round(a * 1000) / 1000);
    }
    std::sort(areas.begin(), areas.end());
    return areas;
  }

  // The watershed "Birch Creek" of the copy becomes "Birch, Upper".
  void RenameBirchCreek() {
    const fs::path pat = dir_ / "hillslope" / "wsheds" / "pat.tdf";
    Table sheds = Table::Read(pat);
    const auto name = static_cast<std::size_t>(sheds.FindItem("WS_NAME"));
    for (std::size_t r = 0; r < sheds.Records().size(); ++r) {
      if (sheds.Value(r, name) == "Birch Creek") sheds.SetValue(r, name, "Birch, Upper");
    }
    varnell::testing::WriteTable(pat, sheds);
  }

  // Plays the session text (written to a file of the test's folder) from
  // the folder `from` (the test's own when empty).
  int PlaySession(const std::string& session, const fs::path& from = {}) {
    const fs::path file = dir_ / "played.session";
    std::ofstream(file) << session;
    return Play(file, from);
  }

  // The example session up to the line that begins with `stop`, each line
  // through `edit`, which may change it or empty it to leave it out.
  static std::string ExampleUpTo(const std::string& stop, const std::function<void(std::string&)>& edit = {}) {
    std::ifstream base(fs::path(VARNELL_EXAMPLES) / "hillslope.session");
    std::string session, line;
    while (std::getline(base, line) && line.rfind(stop, 0) != 0) {
      if (edit) edit(line);
      if (!line.empty()) session += line + "\n";
    }
    return session;
  }

  // The example up to the line that begins with `stop`, on the watershed
  // renamed by RenameBirchCreek. The example goes to W:\ first, so it plays
  // from W:\start too.
  static std::string SessionUpTo(const std::string& stop) {
    return ExampleUpTo(stop, [](std::string& line) {
      if (line == "choose SP_frm.WS_Name_List Birch Creek") line = "choose SP_frm.WS_Name_List Birch, Upper";
    });
  }

  // Page 3 of the example ready for Calc: the fire rates and both recovery
  // tables taken as they are made, the years 2003 to 2005.
  static std::string TablesTaken() {
    return ExampleUpTo("click SP_frm3.Back_Cmd") +
           "click SP_frm3.Enter_Fire_SPAmounts_Cmd\nclick Enter_SP_frm.OK_Cmd\n"
           "click SP_frm3.Enter_Fire_Rec\nclick Enter_SP_rec_frm.OK_Cmd\n"
           "click SP_frm3.Enter_TH_Rec\nclick Enter_SP_rec_frm.OK_Cmd\n"
           "type SP_frm3.Yr_SimBegin_txt 2003\ntype SP_frm3.Yr_SimEnd_Txt 2005\n";
  }

  std::string out_;
};

TEST_F(EndToEndTest, WizardClipsTheLayersOfBothKindsToOneWatershed) {
  ASSERT_EQ(Play(fs::path(VARNELL_EXAMPLES) / "hillslope.session"), 0) << out_;
  EXPECT_EQ(out_.find("box "), std::string::npos) << out_;  // no message on the way

  EXPECT_NE(out_.find("SP_frm3.Backgrd_rate_txt:\n0.1\nSP_frm3.Fire_Result_Txt:\nFireSP\n"
                      "SP_frm3.TH_Result_txt:\nTHSP\n"),
            std::string::npos)
      << out_;
  // The lists of the data directory hold the clipped copies beside the
  // layers they were made from.
  for (const char* listed : {"SP_frm2.Fire_combo:\nNone\n", "sp_Ftmp_act\n", "sp_THtmp_act\n", "sp_tmp_Fcf\n",
                             "SP_frm2.Stream_Combo:\nstreams\ntmp_str\n", "SP_frm2.Elev_Combo:\n"}) {
    EXPECT_NE(out_.find(listed), std::string::npos) << listed << "\n" << out_;
  }
  EXPECT_NE(out_.find("tmp_el\n"), std::string::npos) << out_;
  EXPECT_EQ(out_.find("sp_tmp_THcf"), std::string::npos);  // no harvest control factor

  EXPECT_EQ(Areas("sp_Ftmp_act"), (std::vector<double>{200, 400}));
  EXPECT_EQ(Areas("sp_THtmp_act"), (std::vector<double>{400}));
  EXPECT_EQ(Areas("sp_tmp_Fcf"), (std::vector<double>{1250, 1250}));
  Table aat = Coverage(dir_ / "hillslope" / "tmp_str").ReadTable("aat");
  ASSERT_EQ(aat.Records().size(), 1u);
  EXPECT_DOUBLE_EQ(std::strtod(aat.Value(0, static_cast<std::size_t>(aat.FindItem("LENGTH"))).c_str(), nullptr),
                   50.0);
  Grid elev = Grid::Read(dir_ / "hillslope" / "tmp_el");
  EXPECT_EQ(elev.GetExtent().xmin, 50);
  EXPECT_EQ(elev.GetExtent().xmax, 100);

  // The choices were saved before Continue, with the watershed's blank.
  std::ifstream saved(dir_ / "hillslope" / "parameter_file_sp.txt");
  std::stringstream text;
  text << saved.rdbuf();
  EXPECT_NE(text.str().find("WS_Name Birch Creek\r\nFire_Activity_Cover fires\r\n"), std::string::npos);
  EXPECT_NE(text.str().find("Stream_Cover streams\r\n"), std::string::npos);
}

// Page 3's steps 18a and 19a over the example: the tables made from the
// clipped layers, listed into the editors, edited there and written by the
// table manager. In "Birch Creek" the geology gives the classes 1 and 2,
// the fires the types "high", renamed "O'Neil" here (a type holding a quote
// goes into the commands in the other quotes), and "low".
TEST_F(EndToEndTest, EditorsWriteTheWorkTables) {
  const fs::path fires = dir_ / "hillslope" / "fires" / "pat.tdf";
  Table pat = Table::Read(fires);
  const auto sev = static_cast<std::size_t>(pat.FindItem("SEV"));
  for (std::size_t r = 0; r < pat.Records().size(); ++r) {
    if (pat.Value(r, sev) == "high") pat.SetValue(r, sev, "O'Neil");
  }
  varnell::testing::WriteTable(fires, pat);
  std::string session = ExampleUpTo("click SP_frm3.Back_Cmd");
  session +=
      "click SP_frm3.Enter_Fire_SPAmounts_Cmd\n"
      "print Enter_SP_frm.MSFlexGrid1\n"
      "cell Enter_SP_frm.MSFlexGrid1 1 1 0.75\n"
      "key Enter_SP_frm.In_TextBox Enter\n"
      "type Enter_SP_frm.In_TextBox 1.25\n"
      "key Enter_SP_frm.In_TextBox Enter\n"
      "cell Enter_SP_frm.MSFlexGrid1 2 2 3\n"
      "key Enter_SP_frm.In_TextBox Enter\n"
      "print Enter_SP_frm.MSFlexGrid1\n"
      "click Enter_SP_frm.OK_Cmd\n"
      "click SP_frm3.Enter_Fire_Rec\n"
      "print Enter_SP_rec_frm.MSFlexGrid1\n"
      "cell Enter_SP_rec_frm.MSFlexGrid1 1 1\n"
      "key Enter_SP_rec_frm.MSFlexGrid1 Delete\n"
      "type Enter_SP_rec_frm.MSFlexGrid1 12\n"
      "cell Enter_SP_rec_frm.MSFlexGrid1 1 2\n"
      "key Enter_SP_rec_frm.MSFlexGrid1 Delete\n"
      "type Enter_SP_rec_frm.MSFlexGrid1 0.25\n"
      "cell Enter_SP_rec_frm.MSFlexGrid1 2 3\n"
      "choose Enter_SP_rec_frm.LULC_Combo shrub\n"
      "click Enter_SP_rec_frm.OK_Cmd\n"
      "expect Enter_SP_rec_frm unloaded\n";
  ASSERT_EQ(PlaySession(session), 0) << out_;
  EXPECT_EQ(out_.find("box "), std::string::npos) << out_;
  EXPECT_NE(out_.find("Enter_SP_frm.MSFlexGrid1:\nCF\tBackground SP Mg/ha yr\tErosion weight\n"
                      "1\t0.100000\t1.000000\n2\t0.100000\t1.000000\n"),
            std::string::npos)
      << out_;
  EXPECT_NE(out_.find("\n1\t0.75\t1.000000\n2\t1.25\t3\n"), std::string::npos) << out_;
  EXPECT_NE(out_.find("Enter_SP_rec_frm.MSFlexGrid1:\nSEV\tYears to Recovery\tBegin SP Mg/ha yr\t"
                      "Management or Cover\nO'Neil\t6\t0.100\t\nlow\t6\t0.100\t\n"),
            std::string::npos)
      << out_;

  const platform::workspace::Workspace ws(dir_ / "hillslope");
  auto number = [](const Table& t, std::size_t r, const char* item) {
    return std::strtod(t.Value(r, static_cast<std::size_t>(t.FindItem(item))).c_str(), nullptr);
  };
  Table rates = ws.ReadInfoTable("sp_Firetmp_rates");
  ASSERT_EQ(rates.Records().size(), 2u);
  const double backgrd[] = {0.75, 1.25}, weight[] = {1, 3};
  for (std::size_t r = 0; r < 2; ++r) {
    EXPECT_NEAR(number(rates, r, "BACKGRD_SP"), backgrd[r], 1e-6) << r;
    EXPECT_NEAR(number(rates, r, "BEGIN_SP"), weight[r], 1e-6) << r;
  }
  Table recovery = ws.ReadInfoTable("sp_Firetmp_hyd");
  ASSERT_EQ(recovery.Records().size(), 2u);
  const double years[] = {12, 6}, rate[] = {0.25, 0.1}, cover[] = {1, 12};
  const char* types[] = {"O'Neil", "low"};
  for (std::size_t r = 0; r < 2; ++r) {
    EXPECT_EQ(recovery.Value(r, static_cast<std::size_t>(recovery.FindItem("SEV"))), types[r]) << r;
    EXPECT_EQ(number(recovery, r, "HYD_REC"), years[r]) << r;
    EXPECT_NEAR(number(recovery, r, "WEIGHT"), rate[r], 1e-6) << r;
    EXPECT_EQ(number(recovery, r, "LULC"), cover[r]) << r;
  }
}

// A fresh start from another folder, with a user's tables named like the
// work tables in that folder and in the data directory: the run's work
// tables take names of their own, and neither folder's tables are touched. Then Calc, with the program folder as the
// build lays it out (placeholders for the model scripts): one box says the
// scripts are not installed and where, and nothing runs, so the data
// directory holds what the same session without Calc leaves and the
// delivery's parameter file, written before the scripts are needed.
TEST_F(EndToEndTest, WorkTablesAreTheDataDirectorysAndCalcWithoutTheModelScriptsRunsNothing) {
  // Outside the mapped drive, as a user's own folder would be.
  const fs::path start = dir_.string() + "-start";
  struct Remove {
    fs::path path;
    ~Remove() { fs::remove_all(path); }
  } remove{start};
  const platform::workspace::Workspace data(dir_ / "hillslope"), other(start);
  auto prepare = [&] {
    fs::remove_all(start);
    fs::create_directories(start / "info");  // a workspace of the user's
    fs::remove_all(dir_ / "hillslope");
    fs::copy(fs::path(VARNELL_EXAMPLES) / "hillslope", dir_ / "hillslope", fs::copy_options::recursive);
    const Table sample = Coverage(dir_ / "hillslope" / "wsheds").ReadTable("pat");
    for (const char* table : {"sp_THtmp_rates", "sp_THtmp_hyd", "sp_Firetmp_rates"}) {
      varnell::testing::WriteTable(data, table, sample);
      varnell::testing::WriteTable(other, table, sample);
    }
  };
  // The data directory's files, their paths below it.
  auto listing = [&] {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir_ / "hillslope")) {
      files.push_back(fs::relative(entry.path(), dir_ / "hillslope").string());
    }
    std::sort(files.begin(), files.end());
    return files;
  };

  const std::string prepared = TablesTaken();
  const std::string close = "click SP_frm3.Cancel_cmd\nexpect frmSplash_SP visible\n";

  prepare();
  ASSERT_EQ(PlaySession(prepared + close, start), 0) << out_;
  const std::vector<std::string> leftWithoutCalc = listing();

  prepare();
  ASSERT_EQ(PlaySession(prepared + "answer OK\nclick SP_frm3.Calc_Cmd\nexpect SP_frm3 visible\n" + close, start), 0)
      << out_;
  // The program's folder on C:, the program's installation (docs/settings.md).
  const std::string folder = "C:\\" + fs::path(VARNELL_BIN_DIR).lexically_normal().filename().string() + "\\vmacs";
  const std::string box =
      "box \"Tributa\" [OK]: The hillslope model scripts are not installed in " + folder +
      ": spgrid.vmac is a placeholder and agg_sp.vmac is a placeholder. Install the model's spgrid.vmac and "
      "agg_sp.vmac in that folder to run it. Nothing was run. -> OK";
  const std::size_t shown = out_.find("box ");
  ASSERT_NE(shown, std::string::npos) << out_;
  EXPECT_EQ(out_.substr(shown, out_.find('\n', shown) - shown), box);
  EXPECT_EQ(out_.find("box ", shown + 1), std::string::npos) << out_;  // the only one
  std::vector<std::string> leftWithCalc = leftWithoutCalc;
  leftWithCalc.push_back("parameter_file.txt");
  std::sort(leftWithCalc.begin(), leftWithCalc.end());
  EXPECT_EQ(listing(), leftWithCalc);
  EXPECT_TRUE(fs::exists(dir_ / "hillslope" / "parameter_file.txt"));

  // Tables of the work tables' names that no run list of this program
  // names are someone else's: the run's tables take names of their own, and
  // those in the data directory are kept as the ones elsewhere are.
  for (const char* table : {"sp_THtmp_rates", "sp_THtmp_hyd", "sp_Firetmp_rates"}) {
    EXPECT_TRUE(data.HasInfoTable(table)) << table;
    EXPECT_TRUE(other.HasInfoTable(table)) << table;
  }
  // The watershed layer that Continue clipped: Birch Creek, 50 x 50.
  EXPECT_EQ(Areas("sp_tmp_ws"), (std::vector<double>{2500}));
}

// The program started from another folder, a stream layer clipped in an
// earlier run (tmp_str) chosen from page 2's list: Continue finds it in the
// data directory, not in the folder the interpreter started in.
TEST_F(EndToEndTest, AClippedStreamLayerOfAnEarlierRunIsFoundInTheDataDirectory) {
  const fs::path start = dir_.string() + "-start";
  fs::remove_all(start);
  fs::create_directories(start / "info");  // a workspace of the user's, without tmp_str
  struct Remove {
    fs::path path;
    ~Remove() { fs::remove_all(path); }
  } remove{start};
  fs::copy(dir_ / "hillslope" / "streams", dir_ / "hillslope" / "tmp_str", fs::copy_options::recursive);

  std::string session = ExampleUpTo("click SP_frm2.Save_param_file_cmd", [](std::string& line) {
    if (line == "choose SP_frm2.Stream_Combo streams") line = "choose SP_frm2.Stream_Combo tmp_str";
    // No control-factor layer is touched: a choice there would load page 3,
    // whose load makes the data directory the workspace.
    if (line.find("CFCover_List") != std::string::npos || line.find("CF_Item_List") != std::string::npos) line.clear();
  });
  session += "click SP_frm2.Continue_Cmd\nexpect SP_frm3 visible\n";
  ASSERT_EQ(PlaySession(session, start), 0) << out_;
  EXPECT_EQ(out_.find("box "), std::string::npos) << out_;
}

// Rates and years below 0, and years that are not whole, are refused where
// they are typed, with nothing written; the values taken afterwards are.
TEST_F(EndToEndTest, NegativeRatesAndYearsAndFractionalYearsAreRefused) {
  std::string session = ExampleUpTo("click SP_frm3.Back_Cmd");
  session +=
      // A background rate of -5: leaving its box and the steps that write
      // it refuse it (the refusal puts the focus back into the box).
      "set SP_frm3.Backgrd_rate_txt -5\n"
      "answer OK\n"
      "answer OK\n"
      "click SP_frm3.Enter_Fire_SPAmounts_Cmd\n"
      "expect-box undisturbed erosion rate of 0 or more\n"
      "expect Enter_SP_frm unloaded\n"
      "answer OK\n"
      "answer OK\n"
      "click SP_frm3.Enter_Fire_Rec\n"
      "expect Enter_SP_rec_frm unloaded\n"
      "set SP_frm3.Backgrd_rate_txt 0.2\n"
      // A rate of -2 in the rates editor: refused, then 0.5 taken.
      "click SP_frm3.Enter_Fire_SPAmounts_Cmd\n"
      "cell Enter_SP_frm.MSFlexGrid1 1 1 -2\n"
      "answer OK\n"
      "key Enter_SP_frm.In_TextBox Enter\n"
      "expect-box Please enter a rate of 0 or more (Mg/ha yr).\n"
      "set Enter_SP_frm.In_TextBox 0.5\n"
      "key Enter_SP_frm.In_TextBox Enter\n"
      "click Enter_SP_frm.OK_Cmd\n"
      // The recovery editor: -3 years, 2.5 years and a rate of -2 refused
      // at OK, each with nothing written; then 4 years taken.
      "click SP_frm3.Enter_Fire_Rec\n"
      "cell Enter_SP_rec_frm.MSFlexGrid1 1 1\n"
      "key Enter_SP_rec_frm.MSFlexGrid1 Delete\n"
      "type Enter_SP_rec_frm.MSFlexGrid1 -3\n"
      "answer OK\n"
      "click Enter_SP_rec_frm.OK_Cmd\n"
      "expect-box \"-3\" Please enter a whole number of years of 0 or more (at most 999). Nothing was written.\n"
      "cell Enter_SP_rec_frm.MSFlexGrid1 1 1\n"
      "key Enter_SP_rec_frm.MSFlexGrid1 Delete\n"
      "type Enter_SP_rec_frm.MSFlexGrid1 2.5\n"
      "answer OK\n"
      "click Enter_SP_rec_frm.OK_Cmd\n"
      "expect-box \"2.5\" Please enter a whole number of years\n"
      "cell Enter_SP_rec_frm.MSFlexGrid1 1 1\n"
      "key Enter_SP_rec_frm.MSFlexGrid1 Delete\n"
      "type Enter_SP_rec_frm.MSFlexGrid1 4\n"
      "cell Enter_SP_rec_frm.MSFlexGrid1 2 2\n"
      "key Enter_SP_rec_frm.MSFlexGrid1 Delete\n"
      "type Enter_SP_rec_frm.MSFlexGrid1 -2\n"
      "answer OK\n"
      "click Enter_SP_rec_frm.OK_Cmd\n"
      "expect-box Begin SP Mg/ha yr of low: \"-2\" Please enter a rate of 0 or more (Mg/ha yr).\n"
      "expect Enter_SP_rec_frm visible\n"
      "cell Enter_SP_rec_frm.MSFlexGrid1 2 2\n"
      "key Enter_SP_rec_frm.MSFlexGrid1 Delete\n"
      "type Enter_SP_rec_frm.MSFlexGrid1 0\n"
      "click Enter_SP_rec_frm.OK_Cmd\n"
      "expect Enter_SP_rec_frm unloaded\n";
  ASSERT_EQ(PlaySession(session), 0) << out_;

  const platform::workspace::Workspace ws(dir_ / "hillslope");
  auto number = [](const Table& t, std::size_t r, const char* item) {
    return std::strtod(t.Value(r, static_cast<std::size_t>(t.FindItem(item))).c_str(), nullptr);
  };
  // Classes 1 and 2 of the geology: the first got 0.5, the second keeps the
  // background rate 0.2 the table was made with.
  Table rates = ws.ReadInfoTable("sp_Firetmp_rates");
  ASSERT_EQ(rates.Records().size(), 2u);
  EXPECT_NEAR(number(rates, 0, "BACKGRD_SP"), 0.5, 1e-6);
  EXPECT_NEAR(number(rates, 1, "BACKGRD_SP"), 0.2, 1e-6);
  // "high" 4 years at the background rate 0.2; "low" 6 years at 0.
  Table recovery = ws.ReadInfoTable("sp_Firetmp_hyd");
  ASSERT_EQ(recovery.Records().size(), 2u);
  EXPECT_EQ(number(recovery, 0, "HYD_REC"), 4);
  EXPECT_NEAR(number(recovery, 0, "WEIGHT"), 0.2, 1e-6);
  EXPECT_EQ(number(recovery, 1, "HYD_REC"), 6);
  EXPECT_EQ(number(recovery, 1, "WEIGHT"), 0);
}


// The example's watershed "Birch Creek" renamed "Birch, Upper", the session
// played from another folder. Page 3's background rate takes no "1,5" (the
// box left and the step that writes it say why, and name the default 0.1),
// and the rates editor refuses 1e308, which its 4-byte items cannot hold,
// where it is typed: the cell then takes 0.75. Calc refuses a result name
// that names a layer of the run (the clipped elevation grid).
TEST_F(EndToEndTest, RatesTheTablesCannotTakeAreRefusedWhereTheyAreTyped) {
  RenameBirchCreek();
  fs::create_directories(dir_ / "start" / "info");
  std::string session = SessionUpTo("click SP_frm3.Back_Cmd");
  session +=
      "type SP_frm3.Backgrd_rate_txt 1,5\n"
      "answer OK\n"
      "answer OK\n"
      "click SP_frm3.Enter_Fire_SPAmounts_Cmd\n"
      "expect-box Default is 0.1\n"
      "expect Enter_SP_frm unloaded\n"
      "set SP_frm3.Backgrd_rate_txt 0.2\n"
      "click SP_frm3.Enter_Fire_SPAmounts_Cmd\n"
      "cell Enter_SP_frm.MSFlexGrid1 1 1 1e308\n"
      "answer OK\n"
      "key Enter_SP_frm.In_TextBox Enter\n"
      "expect-box \"1e308\" is too large. The table holds numbers from -3.4E+38 to 3.4E+38.\n"
      "set Enter_SP_frm.In_TextBox 0.75\n"
      "key Enter_SP_frm.In_TextBox Enter\n"
      "click Enter_SP_frm.OK_Cmd\n"
      // A result name that is a layer of the run is refused at Calc.
      "click SP_frm3.Enter_Fire_Rec\n"
      "click Enter_SP_rec_frm.OK_Cmd\n"
      "click SP_frm3.Enter_TH_Rec\n"
      "click Enter_SP_rec_frm.OK_Cmd\n"
      "type SP_frm3.Yr_SimBegin_txt 2003\n"
      "type SP_frm3.Yr_SimEnd_Txt 2005\n"
      "type SP_frm3.Fire_Result_Txt TMP_EL\n"
      "answer OK\n"
      "click SP_frm3.Calc_Cmd\n"
      "expect-box Fire result name: \"TMP_EL\" is\n";
  ASSERT_EQ(PlaySession(session, dir_ / "start"), 0) << out_;
  EXPECT_EQ(out_.find("Severity"), std::string::npos) << out_;
  EXPECT_EQ(out_.find("Default is 1\n"), std::string::npos) << out_;
  const Table rates = platform::workspace::Workspace(dir_ / "hillslope").ReadInfoTable("sp_Firetmp_rates");
  ASSERT_EQ(rates.Records().size(), 2u);
  const auto item = static_cast<std::size_t>(rates.FindItem("BACKGRD_SP"));
  EXPECT_NEAR(std::strtod(rates.Value(0, item).c_str(), nullptr), 0.75, 1e-6);
  EXPECT_NEAR(std::strtod(rates.Value(1, item).c_str(), nullptr), 0.2, 1e-6);
}

// The climate picker opened from a start in another folder (W:\start): the
// drive list shows the drive of the folder tree, whether the climates
// folder (not shipped) is there or not.
TEST_F(EndToEndTest, ClimatePickerShowsTheDriveOfItsFolderTree) {
  RenameBirchCreek();
  fs::create_directories(dir_ / "start" / "info");
  const bool climates = fs::exists(fs::path(VARNELL_BIN_DIR) / "textfiles" / "climates");
  std::string session = SessionUpTo("click SP_frm2.Save_param_file_cmd");
  if (!climates) session += "answer OK\n";
  session += "click SP_frm2.Climate_cmd\n";
  if (!climates) session += "expect-box Climate files are not shipped\n";
  session +=
      "print Climate_frm.Drive1\n"
      "print Climate_frm.Dir1\n"
      "click Climate_frm.Cancel_cmd\n";
  ASSERT_EQ(PlaySession(session, dir_ / "start"), 0) << out_;
  const std::size_t drive = out_.find("Climate_frm.Drive1:\n");
  const std::size_t tree = out_.find("Climate_frm.Dir1:\n");
  ASSERT_NE(drive, std::string::npos) << out_;
  ASSERT_NE(tree, std::string::npos) << out_;
  const std::string driveShown = out_.substr(drive + 20, 2);
  const std::string treeShown = out_.substr(tree + 18, 2);
  EXPECT_EQ(platform::rt::LCase(driveShown), platform::rt::LCase(treeShown)) << out_;
  if (!climates) {
    EXPECT_EQ(platform::rt::LCase(treeShown), "w:") << out_;
  }
}

// The result names refuse, in any letter case and with the reason, the
// layers the user chose (the run reads their clipped copies tmp_el and
// tmp_str) and the work layers; the layers stay as they were.
TEST_F(EndToEndTest, ResultNamesRefuseTheLayersChosenForTheRun) {
  const auto snapshot = [this] {
    std::map<std::string, std::string> files;
    for (const char* layer : {"elev", "streams"}) {
      for (const auto& entry : fs::recursive_directory_iterator(dir_ / "hillslope" / layer)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        files[entry.path().string()] = content.str();
      }
    }
    return files;
  };
  const auto before = snapshot();
  std::string session = ExampleUpTo("click SP_frm3.Back_Cmd");
  session +=
      "click SP_frm3.Enter_Fire_SPAmounts_Cmd\nclick Enter_SP_frm.OK_Cmd\n"
      "click SP_frm3.Enter_Fire_Rec\nclick Enter_SP_rec_frm.OK_Cmd\n"
      "click SP_frm3.Enter_TH_Rec\nclick Enter_SP_rec_frm.OK_Cmd\n"
      "type SP_frm3.Yr_SimBegin_txt 2003\ntype SP_frm3.Yr_SimEnd_Txt 2005\n";
  const std::pair<std::string, std::string> cases[] = {
      {"Fire_Result_Txt ELEV", "Fire result name: \"ELEV\" is the elevation grid chosen for this run."},
      {"Fire_Result_Txt Streams", "Fire result name: \"Streams\" is the stream layer chosen for this run."},
      {"Fire_Result_Txt TMP_EL", "Fire result name: \"TMP_EL\" is the elevation grid of this run."},
      {"TH_Result_txt elev", "Harvest result name: \"elev\" is the elevation grid chosen for this run."},
  };
  for (const auto& [box, why] : cases) {
    if (box.rfind("TH_", 0) == 0) session += "type SP_frm3.Fire_Result_Txt FireSP\n";
    session += "type SP_frm3." + box + "\nanswer OK\nclick SP_frm3.Calc_Cmd\nexpect-box " + why + "\n";
  }
  session += "click SP_frm3.Cancel_cmd\n";
  ASSERT_EQ(PlaySession(session), 0) << out_;
  EXPECT_EQ(out_.find("not installed"), std::string::npos) << out_;
  EXPECT_TRUE(snapshot() == before);
}

// The background rate box refuses, when it is left, a rate the 4-byte
// items of the recovery and rates tables cannot hold and an emptied box,
// and step 19a refuses it again; no table is written.
TEST_F(EndToEndTest, BackgroundRateBoxRefusesWhatTheTablesCannotHold) {
  const std::string prepared = ExampleUpTo("click SP_frm3.Back_Cmd");
  // The rate typed, and the box emptied by its keys.
  const std::pair<std::string, std::string> cases[] = {
      {"type SP_frm3.Backgrd_rate_txt 1e308\n",
       "Undisturbed erosion rate (Mg/ha yr): \"1e308\" is more than the table can hold"},
      {"type SP_frm3.Backgrd_rate_txt 9\nkey SP_frm3.Backgrd_rate_txt Backspace\n",
       "Please enter an undisturbed erosion rate of 0 or more (Mg/ha yr).  Default is 0.1"},
  };
  for (const auto& [typed, why] : cases) {
    // Each case on the example as shipped: the parameter file the case
    // before saved is another session's to this one.
    fs::remove(dir_ / "hillslope" / "parameter_file_sp.txt");
    // One box when the box is left for the button, one from the step.
    ASSERT_EQ(
        PlaySession(prepared + typed + "answer OK\nanswer OK\nclick SP_frm3.Enter_Fire_Rec\nexpect-box " + why + "\n"),
        0)
        << typed << "\n"
        << out_;
    EXPECT_NE(out_.find(why), std::string::npos) << out_;
    EXPECT_FALSE(fs::exists(dir_ / "hillslope" / "info" / "sp_firetmp_hyd.tdf")) << out_;
  }
}

// Calc stopped by the missing model scripts still leaves the delivery's
// parameter file of the choices made (28 lines): the delivery menu opens on
// it and the stream division, which needs no outside script, runs.
TEST_F(EndToEndTest, CalcWithoutTheModelScriptsLeavesTheDeliveryMenuUsable) {
  std::string session =
      TablesTaken() +
      "answer OK\nclick SP_frm3.Calc_Cmd\nexpect-box scripts are not installed\n"
      "click SP_frm3.Cancel_cmd\nexpect frmSplash_SP visible\n"
      "click frmSplash_SP.SD_cmd\nclick Nav_workspace_frm.OK_cmd\nexpect frmSplash_sed visible\n"
      "answer OK\nclick frmSplash_sed.DivideStreams_Cmd\nexpect-box Stream layer arcs are shortened to 100m\n";
  ASSERT_EQ(PlaySession(session), 0) << out_;
  EXPECT_EQ(out_.find("error opening the parameter file"), std::string::npos) << out_;
  std::ifstream parameters(dir_ / "hillslope" / "parameter_file.txt");
  int lines = 0;
  for (std::string line; std::getline(parameters, line);) ++lines;
  EXPECT_EQ(lines, 28);
}

}  // namespace
}  // namespace tributa
