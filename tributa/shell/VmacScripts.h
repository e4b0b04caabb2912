#pragma once
// The command lines that run the outside Vmac scripts of the program's
// "vmacs" folder. Every caller takes its line from here, so the scripts'
// names and argument orders live in one place. Arguments are joined by single
// blanks as given: an omitted argument is "#", and an empty argument leaves
// two blanks in a row, as some callers rely on.

#include <string>
#include <string_view>
#include <vector>

namespace tributa {

// "<App.Path>\vmacs\<file>".
std::string VmacScriptPath(std::string_view file);

// "&r <App.Path>\vmacs\<file>" followed by each argument after one blank.
std::string ScriptCall(std::string_view file, const std::vector<std::string>& arguments);

// Leaves ".junk" holding "POLYGONS" or "ARCS" for a polygon or line coverage.
std::string GetFeatureTypeCall(std::string_view dataDir, std::string_view coverage);

// Deletes the INFO tables matching the pattern: "killmany_info.vmac <pattern>".
std::string KillManyInfoCall(std::string_view pattern);
// The same script named without its extension: "killmany_info <pattern>".
std::string KillManyInfoShortCall(std::string_view pattern);

// Deletes the coverages matching the pattern: "killmany <pattern> all".
std::string KillManyCall(std::string_view pattern);

// Clips a layer to the watershed ("All" for all of them) under the output name;
// the watershed goes in the quotes it does not hold (vmacnames::QuotedLiteral).
// The script makes its work coverages under the names given: the chosen
// watersheds it clips with and the two of a clip of lines to one watershed
// (`work`, in that order), deleted at its end, and the watersheds it keeps
// for the run (the hillslope run's watershed layer).
std::string ClipToWatershedCall(std::string_view dataDir, std::string_view layer, std::string_view output,
                                std::string_view wsCover, std::string_view wsItem, std::string_view wsName,
                                const std::vector<std::string>& work, std::string_view keptCover);

// A table with one record per distinct value of the item, with its area.
std::string MakeUniqueValuesTableCall(std::string_view table, std::string_view attributeTable,
                                      std::string_view item);

// Hillslope sediment production: fifteen arguments, as the caller lists them.
std::string SpgridCall(const std::vector<std::string>& arguments);

// The combined hillslope result: ten arguments, as the caller lists them.
std::string AggSpCall(const std::vector<std::string>& arguments);

// A gradient item in the road layer's arc table.
std::string GradientCall(std::string_view dataDir, std::string_view cover, std::string_view elevGrid);

// "create_climate_sd_table <DataDir>\ <App.Path>\textfiles\climates\ <ClimateName> lulc.txt".
std::string CreateClimateSdTableCall(std::string_view dataDir, std::string_view climateName);

// "hill_sed_del <App.Path>\vmacs <DataDir> parameter_file.txt".
std::string HillSedDelCall(std::string_view dataDir);

// Stream sediment summary; the years as decimal digits.
std::string SumStrSdCall(std::string_view dataDir, std::string_view streamCover, int yearBegin,
                         int yearEnd, std::string_view wsItem);

// Road-to-stream delivery: five arguments, as the caller lists them.
std::string SedDelRdsCall(const std::vector<std::string>& arguments);

// The model scripts are not part of this system: the program folder ships
// placeholders for them, each with a first line that begins with
// kPlaceholderMarker, which a model script never has. A script counts as
// installed when the file the line calls ("<App.Path>\vmacs\<name>", else
// "<name>.vmac", as the interpreter finds it) exists, can be read and does
// not begin so.
inline constexpr std::string_view kPlaceholderMarker = "/* PLACEHOLDER:";

// The scripts each run calls, as its lines name them.
std::vector<std::string> HillslopeModelScripts();     // spgrid, agg_sp
std::vector<std::string> HillslopeDeliveryScripts();  // create_climate_sd_table, hill_sed_del, Sum_StrSD
std::vector<std::string> RoadDeliveryScripts();       // sed_del_rds.vmac

// Why each of the scripts is not installed ("spgrid.vmac is a placeholder",
// "agg_sp.vmac is missing"); empty when all are.
std::vector<std::string> ScriptsNotInstalled(const std::vector<std::string>& scripts);

// Checked once before a run, before anything is sent: when a script is not
// installed, one box names the folder and the scripts to install, and the
// answer is false (the caller runs nothing). `model` names the model in that
// box ("hillslope model").
bool ModelScriptsInstalled(std::string_view model, const std::vector<std::string>& scripts);

}  // namespace tributa
