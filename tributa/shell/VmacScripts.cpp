#include "tributa/shell/VmacScripts.h"

#include "platform/files/Paths.h"

namespace tributa {

namespace {
std::string S(std::string_view text) { return std::string(text); }
}  // namespace

std::string VmacScriptPath(std::string_view file) {
  return platform::files::AppPath() + "\\vmacs\\" + S(file);
}

std::string ScriptCall(std::string_view file, const std::vector<std::string>& arguments) {
  std::string line = "&r " + VmacScriptPath(file);
  for (const std::string& argument : arguments) line += " " + argument;
  return line;
}

std::string GetFeatureTypeCall(std::string_view dataDir, std::string_view coverage) {
  return ScriptCall("GetFeatureType.vmac", {S(dataDir), S(coverage)});
}

std::string KillManyInfoCall(std::string_view pattern) {
  return ScriptCall("killmany_info.vmac", {S(pattern)});
}

std::string KillManyInfoShortCall(std::string_view pattern) {
  return ScriptCall("killmany_info", {S(pattern)});
}

std::string KillManyCall(std::string_view pattern) {
  return ScriptCall("killmany", {S(pattern), "all"});
}

std::string ClipToWatershedCall(std::string_view dataDir, std::string_view layer,
                                std::string_view output, std::string_view wsCover,
                                std::string_view wsItem, std::string_view wsName) {
  return ScriptCall("clip_to_watershed",
                    {S(dataDir), S(layer), S(output), S(wsCover), S(wsItem), "'" + S(wsName) + "'"});
}

std::string MakeUniqueValuesTableCall(std::string_view table, std::string_view attributeTable,
                                      std::string_view item) {
  return ScriptCall("MakeUniqueValuesTable.vmac", {S(table), S(attributeTable), S(item), "area"});
}

std::string SpgridCall(const std::vector<std::string>& arguments) {
  return ScriptCall("spgrid", arguments);
}

std::string AggSpCall(const std::vector<std::string>& arguments) {
  return ScriptCall("agg_sp", arguments);
}

std::string GradientCall(std::string_view dataDir, std::string_view cover, std::string_view elevGrid) {
  return ScriptCall("gradient", {S(dataDir), S(cover), S(elevGrid)});
}

std::string CreateClimateSdTableCall(std::string_view dataDir, std::string_view climateName) {
  return ScriptCall("create_climate_sd_table",
                    {S(dataDir) + "\\", platform::files::AppPath() + "\\textfiles\\climates\\",
                     S(climateName), "lulc.txt"});
}

std::string HillSedDelCall(std::string_view dataDir) {
  return ScriptCall("hill_sed_del",
                    {platform::files::AppPath() + "\\vmacs", S(dataDir), "parameter_file.txt"});
}

std::string SumStrSdCall(std::string_view dataDir, std::string_view streamCover, int yearBegin,
                         int yearEnd, std::string_view wsItem) {
  return ScriptCall("Sum_StrSD", {S(dataDir), S(streamCover), std::to_string(yearBegin),
                                  std::to_string(yearEnd), S(wsItem)});
}

std::string SedDelRdsCall(const std::vector<std::string>& arguments) {
  return ScriptCall("sed_del_rds.vmac", arguments);
}

}  // namespace tributa
