#include "tributa/shell/VmacScripts.h"

#include <gtest/gtest.h>

#include "platform/files/Paths.h"

namespace tributa {
namespace {

TEST(VmacScripts, EachScriptLineAsTheCallersSendIt) {
  const std::string app = platform::files::AppPath();
  const std::string r = "&r " + app + "\\vmacs\\";
  struct Case {
    std::string line;
    std::string expected;
  };
  const Case cases[] = {
      {GetFeatureTypeCall("C:\\ws", "roads"), r + "GetFeatureType.vmac C:\\ws roads"},
      {KillManyInfoCall("C:\\ws\\calc*"), r + "killmany_info.vmac C:\\ws\\calc*"},
      {KillManyInfoShortCall("RdL*"), r + "killmany_info RdL*"},
      {KillManyCall("StrBuff*"), r + "killmany StrBuff* all"},
      {ClipToWatershedCall("C:\\ws", "act", "sp_tmp", "wsheds", "ws_id", "All"),
       r + "clip_to_watershed C:\\ws act sp_tmp wsheds ws_id 'All'"},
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
  for (const Case& c : cases) EXPECT_EQ(c.line, c.expected);
}

}  // namespace
}  // namespace tributa
