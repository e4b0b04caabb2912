/*
 * Tests the model-script helpers: each call builder must yield the exact command line a caller
 * sends, including spacing and fixed trailing words. ModelScriptsTest gives each case its own
 * program folder, rewritten by Install before every check and pointed to by AppPath.
 * ScriptsNotInstalled is checked against placeholder, missing, empty and byte-order-marked files,
 * and returns its reasons in the order the scripts were asked. ModelScriptsInstalled must show
 * exactly one box and send no command when anything is lacking. The last test reads the program
 * folder the build lays out without installing anything.
 */
#include "shell/VmacScripts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ShellTestSupport.h"
#include "platform/files/Paths.h"

namespace tributa {
namespace {

TEST(VmacScripts, EachScriptLineAsTheCallersSendIt) {
  const std::string app = platform::files::AppPath();
  // Same prefix as ShellTest::Script(), so each expected line is built from the live App.Path.
  const std::string r = "&r " + app + "\\vmacs\\";
  struct Case {
    std::string line;
    std::string expected;
  };
  // Some builders add words of their own: "all" for killmany, "area" for MakeUniqueValuesTable,
  // and for clip_to_watershed the watershed name moves to the end in single quotes.
  // CreateClimateSdTable gives its folder a trailing backslash.
  const Case cases[] = {
      {GetFeatureTypeCall("C:\\ws", "roads"), r + "GetFeatureType.vmac C:\\ws roads"},
      {KillManyInfoCall("C:\\ws\\calc*"), r + "killmany_info.vmac C:\\ws\\calc*"},
      {KillManyInfoShortCall("RdL*"), r + "killmany_info RdL*"},
      {KillManyCall("StrBuff*"), r + "killmany StrBuff* all"},
      {ClipToWatershedCall("C:\\ws", "act", "sp_tmp", "wsheds", "ws_id", "All", {"tmp_clipws_1", "tmp_clipln", "tmp_clipall"},
                           "sp_tmp_ws"),
       r + "clip_to_watershed C:\\ws act sp_tmp wsheds ws_id tmp_clipws_1 tmp_clipln tmp_clipall sp_tmp_ws 'All'"},
      {MakeUniqueValuesTableCall("sp_Firetmp_rates", "sp_tmp_Fcf.pat", "cf"),
       r + "MakeUniqueValuesTable.vmac sp_Firetmp_rates sp_tmp_Fcf.pat cf area"},
      {SpgridCall({"a", "b", "c"}), r + "spgrid a b c"},
      // An empty argument keeps its blank: the caller's "# #  <grid>".
      {AggSpCall({"C:\\ws", "agg", "sp_tmp_WS", "id", "2000", "2010", "#", "#", "", "fire"}),
       r + "agg_sp C:\\ws agg sp_tmp_WS id 2000 2010 # #  fire"},
      {GradientCall("C:\\ws", "roads", "elev"), r + "gradient C:\\ws roads elev"},
      {CreateClimateSdTableCall("C:\\ws", "clim1"),
       r + "create_climate_sd_table C:\\ws\\ " + app + "\\textfiles\\climates\\ clim1 lulc.txt"},
      {HillSedDelCall("C:\\ws"), r + "hill_sed_del " + app + "\\vmacs C:\\ws parameter_file.txt"},
      {SumStrSdCall("C:\\ws", "streams", 1995, 2005, "ws_id"), r + "Sum_StrSD C:\\ws streams 1995 2005 ws_id"},
      {SedDelRdsCall({"C:\\ws", "rds", "str", "", "sedKG_MYR"}),
       r + "sed_del_rds.vmac C:\\ws rds str  sedKG_MYR"},
  };
  // Compared as whole strings, so one extra or missing blank fails the case.
  for (const Case& c : cases) EXPECT_EQ(c.line, c.expected);
}

namespace fs = std::filesystem;

// A program folder of the test's own, its "vmacs" holding the files a case
// gives (name, content).
class ModelScriptsTest : public testing::ShellTest {
 protected:
  // The whole folder is removed first, so no file from an earlier case survives into the next.
  void Install(const std::vector<std::pair<std::string, std::string>>& files) {
    fs::remove_all(ProgramFolder());
    fs::create_directories(ProgramFolder() / "vmacs");
    for (const auto& [name, content] : files) std::ofstream(ProgramFolder() / "vmacs" / name) << content;
    platform::files::SetAppFolder(ProgramFolder());
  }
};

TEST_F(ModelScriptsTest, OnlyAFileWhoseFirstLineIsNoPlaceholderMarkCountsAsInstalled) {
  const std::string placeholder = "/* PLACEHOLDER: spgrid, not the model script\n&return &error not installed\n";
  // Only the first line is checked: a marker on a later line still counts as the model's script.
  const std::string model = "/* spgrid: the production grids\n/* PLACEHOLDER: in a later line\n&args a\n&return\n";
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> scripts;
    std::vector<std::string> expected;
  };
  // A result lists one reason per lacking script; an installed script adds nothing, so a fully
  // installed set gives an empty vector.
  const Case cases[] = {
      {"placeholder", {{"spgrid.vmac", placeholder}}, {"spgrid"}, {"spgrid.vmac is a placeholder"}},
      {"missing", {}, {"spgrid"}, {"spgrid.vmac is missing"}},
      {"the model's script", {{"spgrid.vmac", model}}, {"spgrid"}, {}},
      // The interpreter runs the name as called before the name with ".vmac".
      {"called name first", {{"spgrid", model}, {"spgrid.vmac", placeholder}}, {"spgrid"}, {}},
      {"byte-order mark", {{"spgrid.vmac", "\xEF\xBB\xBF" + placeholder}}, {"spgrid"},
       {"spgrid.vmac is a placeholder"}},
      {"called with its extension", {{"sed_del_rds.vmac", placeholder}}, {"sed_del_rds.vmac"},
       {"sed_del_rds.vmac is a placeholder"}},
      {"empty file", {{"agg_sp.vmac", ""}}, {"agg_sp"}, {}},
      {"each script",
       {{"spgrid.vmac", model}, {"Sum_StrSD.vmac", placeholder}},
       {"spgrid", "Sum_StrSD", "hill_sed_del"},
       {"Sum_StrSD.vmac is a placeholder", "hill_sed_del.vmac is missing"}},
  };
  for (const Case& c : cases) {
    // Install runs for every case, so each case sees only its own files.
    Install(c.files);
    EXPECT_EQ(ScriptsNotInstalled(c.scripts), c.expected) << c.what;
  }
}

// One box naming the folder and what to install, and nothing sent; no box
// when the scripts are there.
TEST_F(ModelScriptsTest, ARunWithoutItsScriptsIsToldOnceAndSendsNothing) {
  // agg_sp.vmac is left out on purpose, so the box must name both a placeholder and a missing
  // file, in call order.
  Install({{"spgrid.vmac", "/* PLACEHOLDER: spgrid\n"}});
  const std::string says = "The hillslope model scripts are not installed in " + platform::files::AppPath() +
                           "\\vmacs: spgrid.vmac is a placeholder and agg_sp.vmac is missing. Install the model's "
                           "spgrid.vmac and agg_sp.vmac in that folder to run it. Nothing was run.";
  user_.AnswerNextBox(platform::ui::vbOK, says);
  EXPECT_FALSE(ModelScriptsInstalled("hillslope model", HillslopeModelScripts()));
  EXPECT_EQ(Prompts(), std::vector<std::string>{says});
  EXPECT_TRUE(Commands().empty());

  // Boxes are cleared so the second half checks only prompts raised after this point.
  user_.ClearBoxes();
  // "&return" as the first line has no marker, so both files count as installed.
  Install({{"spgrid.vmac", "&return\n"}, {"agg_sp.vmac", "&return\n"}});
  EXPECT_TRUE(ModelScriptsInstalled("hillslope model", HillslopeModelScripts()));
  EXPECT_TRUE(Prompts().empty());
}

// The program folder the build lays out ships a placeholder for each model
// script the runs call.
TEST_F(ModelScriptsTest, TheBuildShipsPlaceholdersForEveryModelScript) {
  std::vector<std::string> scripts = HillslopeModelScripts();
  // Scripts are joined in call order, and the expected reasons follow that order.
  for (const auto& more : {HillslopeDeliveryScripts(), RoadDeliveryScripts()}) {
    scripts.insert(scripts.end(), more.begin(), more.end());
  }
  EXPECT_EQ(ScriptsNotInstalled(scripts),
            (std::vector<std::string>{"spgrid.vmac is a placeholder", "agg_sp.vmac is a placeholder",
                                      "create_climate_sd_table.vmac is a placeholder",
                                      "hill_sed_del.vmac is a placeholder", "Sum_StrSD.vmac is a placeholder",
                                      "sed_del_rds.vmac is a placeholder"}));
}

}  // namespace
}  // namespace tributa
