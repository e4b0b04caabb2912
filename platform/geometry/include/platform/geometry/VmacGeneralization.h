#pragma once
// The aggregation and generalization commands of the Vmac engine:
//
//   dissolve <in> <out> <item>|#all [poly|line]
//   generalize <in> <out> <weed tolerance> [pointremove] [noerrorcheck|errorcheck]
//
// Dissolving a net or a region subclass, dissolving by an item reached
// through a relate, bend simplification, building simplification, centerlines
// and building conflicts are answered as not performed.

namespace platform::interp {
class VmacEngine;
}

namespace platform::geometry {

void RegisterGeneralizationCommands(interp::VmacEngine& engine);

}  // namespace platform::geometry
