#pragma once
// The tools the embedded interpreter does not run, each with the command it
// refuses: what the tool forms say as they open and what benchkit --list
// marks.

#include <map>
#include <string>

namespace varnell::testing {

inline const std::map<std::string, std::string>& ToolsTheEngineDoesNotRun() {
  static const std::map<std::string, std::string> notRun = {
      {"BkAddCogoItems", "ADDCOGOATT"},        {"BkAdjust", "ADJUST"},
      {"BkCalculateCogoAttributes", "ARCCOGO"}, {"BkCalculateLegalArea", "LOTAREA"},
      {"BkCleanRegions", "REGIONCLEAN"},        {"BkCreateCenterlines", "CENTERLINE"},
      {"BkDissolveRegions", "REGIONDISSOLVE"},  {"BkFindBuildingConflicts", "FINDCONFLICTS"},
      {"BkLineCovToRegions", "REGIONCLASS"},    {"BkLineCovToRoutes", "ARCROUTE"},
      {"BkNewCogoCoverages", "CREATECOGO"},     {"BkPolyCovToRegions", "POLYREGION"},
      {"BkRegionToPolyCov", "REGIONPOLY"},      {"BkSimplifyBuildings", "BUILDINGSIMPLIFY"}};
  return notRun;
}

}  // namespace varnell::testing
