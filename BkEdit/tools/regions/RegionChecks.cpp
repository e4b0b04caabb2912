#include "RegionChecks.h"

#include <cmath>

#include "bkedit/framework/BatchToolForm.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/Texts.h"
#include "platform/host/Names.h"
#include "platform/host/GisData.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"

namespace bkedit {

namespace gis = platform::host::gis;

namespace {

// The tables write "." whatever the process locale.
double FieldNumber(const gis::Row& row, int32_t field) { return platform::rt::Val(row.Value(field)); }

}  // namespace

bool RegionsOverlap(const std::string& coverage, const std::string& regionClass, long windowHandle) {
  const std::string path = platform::rt::Trim(coverage);
  if (path.empty()) return false;
  std::string folder = GetParentPath(path);
  if (!folder.empty() && folder.back() == ':') folder += '\\';  // a coverage in a drive's root folder
  const std::string name = GetLeafName(path);
  auto workspace = gis::CoverageWorkspace::Open(folder, windowHandle);
  gis::Table polygons = workspace.OpenFeatureClass(name + ":polygon");
  gis::Table regions = workspace.OpenFeatureClass(name + ":" + regionClass);
  gis::Table pat = workspace.OpenTable(name + ".pat");

  // The regions' areas (the first item of the class, after FID and Shape).
  double regionArea = 0;
  int regionCount = 0;
  gis::Cursor each = regions.Search();
  while (auto row = each.NextRow()) {
    regionArea += FieldNumber(*row, 2);
    ++regionCount;
  }
  // The coverage's area: the outside polygon's, which the polygon attribute
  // table holds first with the whole area as a negative number; a table
  // without one (coverages made by this system's interpreter) adds its
  // polygons up.
  double coverageArea = 0;
  gis::Cursor records = pat.Search();
  if (auto first = records.NextRow()) {
    double area = FieldNumber(*first, 1);
    if (area < 0) {
      coverageArea = std::fabs(area);
    } else {
      coverageArea = area;
      while (auto row = records.NextRow()) coverageArea += std::fabs(FieldNumber(*row, 1));
    }
  }
  if (regionArea > coverageArea) return true;
  if (regionCount == 1) return false;

  // A polygon whose boundary meets three or more regions' boundaries.
  gis::QueryFilter real{"FID > 0"};
  gis::Cursor shapes = polygons.Search(&real);
  while (auto polygon = shapes.NextRow()) {
    if (polygon->shape.empty()) continue;
    gis::SpatialFilter filter;
    filter.geometry = polygon->shape;
    filter.spatialRel = "****T****";
    filter.geometryField = "Shape";
    if (regions.RowCount(filter) >= 3) return true;
  }
  return false;
}

std::string FieldName(const std::string& caption) {
  std::string name;
  for (char c : caption)
    if (c != '&') name += c;
  while (!name.empty() && (name.back() == ':' || name.back() == ' ')) name.pop_back();
  return name;
}

void TakeLineCoveragesWithRelates(BatchToolSpec& spec) {
  spec.refreshWord = 1;
  spec.refreshType = platform::host::kDatasetFeatureDataset;
  spec.inputTypes = spec.dropTypes = "LINECOVERAGE";
  spec.browseTitleText = texts::kChooseLineCoverages;
  spec.keepsRelates = true;
}

}  // namespace bkedit
