#pragma once
// The library's own helpers (Geos.h, Index.h, Layers.h, PointRemoval.h) as
// its operations use them: brought from detail into platform::geometry one
// by one, the same list for every source (docs/build.md: no using-directive
// at file scope).

#include "Geos.h"
#include "Index.h"
#include "Layers.h"
#include "PointRemoval.h"

namespace platform::geometry {

using detail::ArcsAndTable, detail::Carried, detail::CarriedItems, detail::CarryGridTables, detail::Coordinates,
    detail::CoverageTableFile, detail::FeatureOutput, detail::FeatureRecords, detail::Geom, detail::GeometryIndex,
    detail::Georeference, detail::GeoreferenceOf, detail::InputKinds, detail::KindsOfInput, detail::Geos, detail::Guard,
    detail::InPlace, detail::ItemPrefix, detail::Layer, detail::MakeCollection, detail::MakeLine, detail::MakePolygon,
    detail::NewOutput, detail::NodeEnd, detail::NodeEnds, detail::NodeRecords, detail::NumberNodes,
    detail::OpenCoverage, detail::OutFeature, detail::Own, detail::PartsIn, detail::PartsOfType, detail::PolygonLocator,
    detail::PolygonRings, detail::Prepare, detail::Prepared, detail::ReadArcsAndTable, detail::ReadCoverageTable,
    detail::ReadLines, detail::ReadPolygons, detail::RefuseUncarriedKinds, detail::RemovePoints, detail::SameFolder,
    detail::SegmentsMeetingOtherThanAtEnds, detail::StagedCoverage, detail::WriteCoverage, detail::WriteLineCoverage,
    detail::WritePolygonCoverage, detail::WriteRenumberedArcs;

}  // namespace platform::geometry
