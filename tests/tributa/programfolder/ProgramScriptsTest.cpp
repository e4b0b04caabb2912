// The program's Vmac scripts on the Vmac engine, over a small workspace, run
// by the lines the program sends.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "NewDatasets.h"
#include "TempFolder.h"
#include "TestTables.h"
#include "platform/files/Paths.h"
#include "platform/interp/VmacEngine.h"
#include "platform/tables/VmacCommands.h"
#include "platform/workspace/Workspace.h"

using varnell::testing::InPlace;
using varnell::testing::NewCoverage;
using varnell::testing::NewGrid;

namespace {

namespace fs = std::filesystem;
namespace ws = platform::workspace;
using platform::interp::CommandResult;
using platform::interp::VmacEngine;
using testing::HasSubstr;

// Puts each message of a result on its own line, so a failed expectation prints all the engine
// said; a result with no messages gives an empty string.
std::string Joined(const CommandResult& r) {
  std::string all;
  for (const auto& m : r.messages) all += m + "\n";
  return all;
}

// C: is a private folder holding the workspace C:\ws and the scripts in C:\vmacs.
class ProgramScripts : public testing::Test {
 protected:
  // The drive map sends C: to the temporary root, so every "C:\…" path in a command line lands in
  // this test's folder; it is set before the first command naming C: runs, and "w C:\ws" makes ws
  // the engine's workspace, leaving "other" for runs from elsewhere.
  void SetUp() override {
    fs::copy(TRIBUTA_VMACS_DIR, root_ / "vmacs", fs::copy_options::recursive);
    platform::files::DriveMap map = platform::files::DriveMap::Empty();
    map.SetDrive('C', root_);
    platform::files::SetDriveMap(map);
    ws::Workspace::Create(root_ / "ws");
    ws::Workspace::Create(root_ / "other");
    platform::tables::RegisterTableCommands(engine_);
    ASSERT_EQ(Run("w C:\\ws").severity, 0);
  }
  // A default map takes C: away again, so no later test resolves C: into this test's folder.
  void TearDown() override {
    platform::files::SetDriveMap(platform::files::DriveMap());
  }

  // Severity 0 is a success here and 2 a refused call, as the tests below expect.
  CommandResult Run(const std::string& line) { return engine_.Execute(line); }
  ws::Workspace Space() const { return ws::Workspace(root_ / "ws"); }

  // A pattern with no items, the default, leaves the coverage with no attribute table at all.
  void MakeCover(const std::string& name, const ws::Table& pat = {}) {
    auto cover = NewCoverage(root_ / "ws" / name);
    if (!pat.Items().empty()) cover.WriteTable(InPlace(cover), "pat", pat);
  }
  // Each record lists its values in the order of the items.
  static ws::Table Table(std::vector<ws::Item> items, std::vector<std::vector<std::string>> records) {
    ws::Table table(std::move(items));
    table.SetRecords(std::move(records));
    return table;
  }
  // Only the name matters to the scripts: every table made here has the same one item and one
  // record.
  void MakeTable(const std::string& name) { varnell::testing::WriteTable(Space(), name, Table({{"ID", 4, 5, 'B', 0, 0}}, {{"1"}})); }

  // temp_ is declared before root_ because members are built in declaration order, and root_ reads
  // the folder temp_ made.
  varnell::testing::TempFolder temp_{"tributa-vmacs"};
  fs::path root_ = temp_.Path();
  VmacEngine engine_;
};

TEST_F(ProgramScripts, KillmanyDeletesExactlyTheMatchingCoverages) {
  for (const char* name : {"StrBuff20", "strbuff40", "RdBuff20", "OtherCov"}) MakeCover(name);
  ws::Grid grid;
  grid.ncols = grid.nrows = 1;
  grid.cells = {1};
  NewGrid(root_ / "ws" / "StrBuffGrid", grid);
  MakeTable("StrBuff.tbl");

  // StrBuff* takes StrBuff20 and strbuff40 whatever their case, but "all" deletes coverages alone:
  // the grid and the INFO table of a matching name stay.
  auto r = Run("&r C:\\vmacs\\killmany StrBuff* all");
  EXPECT_EQ(r.severity, 0) << Joined(r);
  EXPECT_THAT(Space().Coverages(), testing::ElementsAre("OtherCov", "RdBuff20"));
  EXPECT_THAT(Space().Grids(), testing::ElementsAre("StrBuffGrid"));
  EXPECT_TRUE(Space().HasInfoTable("StrBuff.tbl"));

  // A pattern with its workspace, run from another; one that matches nothing.
  ASSERT_EQ(Run("w C:\\other").severity, 0);
  r = Run("&r C:\\vmacs\\killmany.vmac C:\\ws\\rdbuff?? all");
  EXPECT_EQ(r.severity, 0) << Joined(r);
  EXPECT_THAT(Space().Coverages(), testing::ElementsAre("OtherCov"));
  EXPECT_EQ(Run("&r C:\\vmacs\\killmany C:\\ws\\nothing* all").severity, 0);
  EXPECT_THAT(Space().Coverages(), testing::ElementsAre("OtherCov"));
  // With no pattern the script refuses with severity 2.
  EXPECT_EQ(Run("&r C:\\vmacs\\killmany").severity, 2);
}

TEST_F(ProgramScripts, KillmanyInfoDeletesTheMatchingTablesButNoCoverageTable) {
  for (const char* name : {"calc2005.tmp", "CALC2006.tmp", "calc.tmp", "pull.tmp", "tmpsum1", "RdL20", "RdL40", "xRdL20"})
    MakeTable(name);
  // A coverage whose name matches: its attribute table is no INFO table to delete.
  MakeCover("calcov", Table({{"AREA", 8, 18, 'F', 5, 0}}, {{"1.00000"}}));
  // calc* takes calc2005.tmp, CALC2006.tmp and calc.tmp; the coverage calcov matches too, yet its
  // pat is no INFO table and stays.
  auto r = Run("&r C:\\vmacs\\killmany_info.vmac C:\\ws\\calc*");
  EXPECT_EQ(r.severity, 0) << Joined(r);
  EXPECT_THAT(Space().InfoTables(), testing::ElementsAre("pull.tmp", "RdL20", "RdL40", "tmpsum1", "xRdL20"));
  EXPECT_TRUE(ws::Coverage(root_ / "ws" / "calcov").HasTable("pat"));

  // The script runs only when RdL20 exists; RdL* then takes RdL20 and RdL40 but not xRdL20, whose
  // name does not start with the pattern.
  r = Run("&if [Exists RdL20 -info]  &then; &r C:\\vmacs\\killmany_info RdL*");
  EXPECT_EQ(r.severity, 0) << Joined(r);
  EXPECT_THAT(Space().InfoTables(), testing::ElementsAre("pull.tmp", "tmpsum1", "xRdL20"));
  EXPECT_EQ(Run("&r C:\\vmacs\\killmany_info.vmac C:\\ws\\tmpsum*").severity, 0);
  EXPECT_THAT(Space().InfoTables(), testing::ElementsAre("pull.tmp", "xRdL20"));
}

// A name holding a blank matches a pattern like any other, but no command
// takes it: it is left alone and named, and the names its words make (a
// table "x", a coverage "cov") are never deleted in its place.
TEST_F(ProgramScripts, KillmanyLeavesNamesWithBlanksAlone) {
  // The table calcx is made by the usual command and then renamed on disk, since only a rename
  // gives a name holding a blank.
  for (const char* name : {"calcx", "x", "calc1"}) MakeTable(name);
  // "calc x" another program named: no command makes such a name.
  fs::rename(root_ / "ws" / "info" / "calcx.tdf", root_ / "ws" / "info" / "calc x.tdf");
  for (const char* name : {"cov", "x"}) MakeCover(name);
  // "cov x" another program named: no command makes such a name.
  MakeCover("covx");
  fs::rename(root_ / "ws" / "covx", root_ / "ws" / "cov x");
  // calc* takes calc1 and "calc x": calc1 goes, "calc x" is named in the one message, and "x" is
  // not deleted in its place.
  auto r = Run("&r C:\\vmacs\\killmany_info calc*");
  EXPECT_EQ(r.severity, 0) << Joined(r);
  EXPECT_THAT(r.messages, testing::ElementsAre("Left alone: 'calc x' (a table name holds no blank)"));
  EXPECT_THAT(Space().InfoTables(), testing::ElementsAre("calc x", "x"));

  // ? matches the blank of "cov x", the only coverage of five characters; it is left and named,
  // while cov and x stay.
  r = Run("&r C:\\vmacs\\killmany cov?x all");
  EXPECT_EQ(r.severity, 0) << Joined(r);
  EXPECT_THAT(r.messages, testing::ElementsAre("Left alone: 'cov x' (a coverage name holds no blank)"));
  EXPECT_THAT(Space().Coverages(), testing::ElementsAre("cov", "cov x", "x"));
}

TEST_F(ProgramScripts, MakeUniqueValuesTableSumsTheItemByDistinctValue) {
  MakeCover("sp_tmp_Fcf", Table({{"AREA", 8, 18, 'F', 5, 0}, {"SP_TMP_FCF#", 4, 5, 'B', 0, 0}, {"cf", 4, 5, 'I', 0, 0}},
                                {{"10.00000", "1", "3"}, {"2.50000", "2", "1"}, {"4.00000", "3", "3"}, {"1.00000", "4", "2"}}));
  // An output of that name is replaced.
  varnell::testing::WriteTable(Space(), "sp_Firetmp_rates", Table({{"OLD", 4, 5, 'B', 0, 0}}, {{"9"}}));
  // The call runs twice so that the second run shows the output is replaced, not added to: cf 1
  // sums 2.5 once, cf 2 sums 1.0 once, and cf 3 sums 10 + 4 = 14 from two records.
  const std::string call = "&r C:\\vmacs\\MakeUniqueValuesTable.vmac sp_Firetmp_rates sp_tmp_Fcf.pat cf area";
  for (int run = 0; run < 2; ++run) {
    auto r = Run(call);
    ASSERT_EQ(r.severity, 0) << Joined(r);
    auto table = Space().ReadInfoTable("sp_Firetmp_rates");
    std::vector<std::string> names;
    for (const auto& item : table.Items()) names.push_back(item.name);
    EXPECT_THAT(names, testing::ElementsAre("cf", "frequency", "sum-AREA"));
    EXPECT_EQ(table.Records(), (std::vector<std::vector<std::string>>{
                                 {"1", "1", "2.50000"}, {"2", "1", "1.00000"}, {"3", "2", "14.00000"}}));
  }
  // The page's next steps work on it.
  ASSERT_EQ(Run("additem sp_Firetmp_rates sp_Firetmp_rates begin_sp 4 12 f 6").severity, 0);
  // A missing input or item is refused and the earlier output stays.
  const std::pair<std::string, std::string> refused[] = {{"nosuch.pat cf area", "nosuch.pat does not exist"},
                                                         {"sp_tmp_Fcf.pat nosuch area", "Item nosuch not found"},
                                                         {"sp_tmp_Fcf.pat cf nosuch", "Item nosuch not found"}};
  // Each refused call must leave the output of the earlier runs whole, three records.
  for (const auto& [args, message] : refused) {
    auto r = Run("&r C:\\vmacs\\MakeUniqueValuesTable.vmac sp_Firetmp_rates " + args);
    EXPECT_EQ(r.severity, 2) << args;
    EXPECT_THAT(Joined(r), HasSubstr(message));
    EXPECT_EQ(Space().ReadInfoTable("sp_Firetmp_rates").Records().size(), 3u) << args;
  }
}

// Every call names a model script that is not installed; the "&sv .after = ran" after it shows
// that the error stops the rest of the line.
TEST_F(ProgramScripts, ModelScriptsThatAreNotInstalledAnswerAnError) {
  MakeTable("keep.tbl");
  const std::vector<std::string> calls = {
      "spgrid C:\\ws fire sp_tmp 2000 2005 # # 10 0.1 a b c d e f",
      "agg_sp C:\\ws agg sp_tmp_WS id 2000 2010 # #  fire",
      "hill_sed_del C:\\vmacs C:\\ws parameter_file.txt",
      "create_climate_sd_table C:\\ws\\ C:\\textfiles\\climates\\ clim1 lulc.txt",
      "Sum_StrSD C:\\ws streams 1995 2005 ws_id",
      "sed_del_rds.vmac C:\\ws rds str  sedKG_MYR",
  };
  for (const auto& call : calls) {
    // The script's name is the call up to its first blank or dot: "sed_del_rds.vmac C:\ws …" gives
    // sed_del_rds, "spgrid C:\ws …" gives spgrid.
    std::string script = call.substr(0, call.find_first_of(" ."));
    auto r = Run("&r C:\\vmacs\\" + call + "; &sv .after = ran");
    EXPECT_EQ(r.severity, 2) << call;
    ASSERT_EQ(r.messages.size(), 1u) << Joined(r);
    EXPECT_THAT(r.messages[0], HasSubstr("The model script " + script + " is not installed"));
    EXPECT_FALSE(engine_.Variable(".after"));
  }
  // None of the refused calls made or deleted a table or coverage.
  EXPECT_THAT(Space().InfoTables(), testing::ElementsAre("keep.tbl"));
  EXPECT_TRUE(Space().Coverages().empty());
}

}  // namespace
