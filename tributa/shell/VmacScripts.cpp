#include "shell/VmacScripts.h"

#include <filesystem>
#include <string>

#include "platform/files/Paths.h"
#include "platform/files/WholeFile.h"
#include "platform/rt/Error.h"
#include "platform/ui/Dialogs.h"
#include "shell/Globals.h"
#include "vmacnames/VmacNames.h"

namespace tributa {

namespace {
// Copies a view into a string, so that views can be joined with + and placed in argument vectors.
std::string S(std::string_view text) { return std::string(text); }

// The model scripts' names as the lines call them.
constexpr std::string_view kSpgrid = "spgrid";
// Each name is written once and shared by a Call builder and a script list below.
constexpr std::string_view kAggSp = "agg_sp";
constexpr std::string_view kCreateClimateSdTable = "create_climate_sd_table";
constexpr std::string_view kHillSedDel = "hill_sed_del";
constexpr std::string_view kSumStrSd = "Sum_StrSD";
// Unlike the other constants, this name carries its .vmac extension; the install check accepts
// either form.
constexpr std::string_view kSedDelRds = "sed_del_rds.vmac";
}  // namespace

std::string VmacScriptPath(std::string_view file) {
  // The path is built in drive form with backslashes; ToNative maps it to the disk only when the
  // file is checked.
  return platform::files::AppPath() + "\\vmacs\\" + S(file);
}

// Example: ScriptCall("gradient", {"W:\mill", "cov", "elev"}) gives "&r <AppPath>\vmacs\gradient
// W:\mill cov elev". No quoting is added around any argument.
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
  // This is the same script as above, called without the extension.
  return ScriptCall("killmany_info", {S(pattern)});
}

std::string KillManyCall(std::string_view pattern) {
  // The literal "all" is always the second argument.
  return ScriptCall("killmany", {S(pattern), "all"});
}

std::string ClipToWatershedCall(std::string_view dataDir, std::string_view layer, std::string_view output,
                                std::string_view wsCover, std::string_view wsItem, std::string_view wsName,
                                const std::vector<std::string>& work, std::string_view keptCover) {
  // The argument order is: the five fixed arguments, every work name, the kept cover, and last the
  // quoted watershed name.
  std::vector<std::string> arguments = {S(dataDir), S(layer), S(output), S(wsCover), S(wsItem)};
  arguments.insert(arguments.end(), work.begin(), work.end());
  arguments.push_back(S(keptCover));
  arguments.push_back(vmacnames::QuotedLiteral("Watershed", wsName).text);
  return ScriptCall("clip_to_watershed", arguments);
}

std::string MakeUniqueValuesTableCall(std::string_view table, std::string_view attributeTable,
                                      std::string_view item) {
  // The fourth argument is always the literal "area".
  return ScriptCall("MakeUniqueValuesTable.vmac", {S(table), S(attributeTable), S(item), "area"});
}

std::string SpgridCall(const std::vector<std::string>& arguments) {
  return ScriptCall(kSpgrid, arguments);
}

std::string AggSpCall(const std::vector<std::string>& arguments) {
  return ScriptCall(kAggSp, arguments);
}

std::string GradientCall(std::string_view dataDir, std::string_view cover, std::string_view elevGrid) {
  return ScriptCall("gradient", {S(dataDir), S(cover), S(elevGrid)});
}

std::string CreateClimateSdTableCall(std::string_view dataDir, std::string_view climateName) {
  return ScriptCall(kCreateClimateSdTable,
                    {S(dataDir) + "\\", platform::files::AppPath() + "\\textfiles\\climates\\",
                     S(climateName), "lulc.txt"});
}

std::string HillSedDelCall(std::string_view dataDir) {
  return ScriptCall(kHillSedDel,
                    {platform::files::AppPath() + "\\vmacs", S(dataDir), "parameter_file.txt"});
}

std::string SumStrSdCall(std::string_view dataDir, std::string_view streamCover, int yearBegin,
                         int yearEnd, std::string_view wsItem) {
  return ScriptCall(kSumStrSd, {S(dataDir), S(streamCover), std::to_string(yearBegin),
                                  std::to_string(yearEnd), S(wsItem)});
}

std::string SedDelRdsCall(const std::vector<std::string>& arguments) {
  return ScriptCall(kSedDelRds, arguments);
}

std::vector<std::string> HillslopeModelScripts() { return {S(kSpgrid), S(kAggSp)}; }

std::vector<std::string> HillslopeDeliveryScripts() {
  return {S(kCreateClimateSdTable), S(kHillSedDel), S(kSumStrSd)};
}

std::vector<std::string> RoadDeliveryScripts() { return {S(kSedDelRds)}; }

// The name as written is tried first, and the .vmac form only when that is not a regular file;
// shown is the name reported. Example: for "agg_sp" with neither file present, the result is
// "agg_sp.vmac is missing". If the drive map cannot reach the path, the file is treated as missing
// under the name as written.
std::vector<std::string> ScriptsNotInstalled(const std::vector<std::string>& scripts) {
  namespace fs = std::filesystem;
  std::vector<std::string> reasons;
  for (const std::string& script : scripts) {
    // The file the interpreter runs: the name as called, else with ".vmac".
    std::string shown = script;
    fs::path file;
    try {
      file = platform::files::ToNative(VmacScriptPath(script));
      std::error_code ec;
      if (!fs::is_regular_file(file, ec)) {
        shown = script.ends_with(".vmac") ? script : script + ".vmac";
        file = platform::files::ToNative(VmacScriptPath(shown));
      }
    } catch (const platform::rt::RuntimeError&) {  // default: unmapped
      file.clear();
    }
    std::error_code ec;
    if (file.empty() || !fs::is_regular_file(file, ec)) {
      reasons.push_back(shown + " is missing");
      continue;
    }
    std::string first;
    try {
      const auto content = platform::files::ReadTextFile(file);
      // Only the first line is kept; with no newline, find gives npos and the whole text is taken.
      first = content.Text().substr(0, content.Text().find('\n'));
    } catch (const platform::files::FileReadError&) {  // default: failure answer
      reasons.push_back(shown + " cannot be read");
      continue;
    }
    // A file whose first line begins with kPlaceholderMarker counts as not installed.
    if (first.starts_with(kPlaceholderMarker)) reasons.push_back(shown + " is a placeholder");
  }
  return reasons;
}

bool ModelScriptsInstalled(std::string_view model, const std::vector<std::string>& scripts) {
  const std::vector<std::string> reasons = ScriptsNotInstalled(scripts);
  if (reasons.empty()) return true;
  // Example: {"a", "b", "c"} gives "a, b and c", two parts give "a and b", and a single part stays
  // as it is.
  auto joined = [](const std::vector<std::string>& parts) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (i > 0) text += i + 1 == parts.size() ? " and " : ", ";
      text += parts[i];
    }
    return text;
  };
  std::vector<std::string> files;
  // Every script of the model is listed with .vmac, installed or not, so the box names the full
  // set of files to install.
  for (const std::string& script : scripts) files.push_back(script.ends_with(".vmac") ? script : script + ".vmac");
  platform::ui::MsgBox("The " + S(model) + " scripts are not installed in " + platform::files::AppPath() +
                           "\\vmacs: " + joined(reasons) + ". Install the model's " + joined(files) +
                           " in that folder to run it. Nothing was run.",
                       platform::ui::vbOKOnly, kProgramTitle);
  // The box has already told the user why, so the caller only needs to stop.
  return false;
}

}  // namespace tributa
