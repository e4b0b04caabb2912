#pragma once
// Plugs the coverage geometry commands into a Vmac engine:
//
//   intersect <in> <intersect cover> <out> [poly|line] [#] [join]
//   clip <in> <clip cover> <out> [poly|line] [#]
//   buffer <in> <out> # # <distance> [#] [line] [round] [full]
//   ungenerate line <cover> <file> [#|no_info] [fixed]
//   generate <cover>          (then: input <file>, lines, quit)
//   build <cover> [poly|line]
//   gridclip <grid> <out grid> [cover] <clip cover>
//   arcgradient <cover> <elevation grid> [<item>]
//   and the topology commands of VmacTopology.h (clean, renode, idedit, labels)
//
// and answers the geoprocessing commands this interpreter does not perform
// (dissolve, regions, routes, projections, ...) with severity 2 and a
// message saying so. docs/geometry.md describes them.

namespace platform::interp {
class VmacEngine;
}

namespace platform::geometry {

void RegisterGeometryCommands(platform::interp::VmacEngine& engine);

}  // namespace platform::geometry
