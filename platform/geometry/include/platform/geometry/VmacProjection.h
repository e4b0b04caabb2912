#pragma once
// The Vmac engine's "PROJECT" command on PROJ:
//   PROJECT FILE <in_file> <out_file>          points "x y"; the input system from <in_file>.prj
//   PROJECT COVER <in_cover> <out_cover>       every vertex, label and tic; then rebuilt
//   PROJECT GRID <in_grid> <out_grid> {#} {NEAREST|BILINEAR|CUBIC} {cell_size} {x y}
// The output system (and, after "INPUT", one in place of the input's own) is
// read from the input lines that follow, "OUTPUT" ... "END".

namespace platform::interp {
class VmacEngine;
}

namespace platform::geometry {

void RegisterProjectionCommands(interp::VmacEngine& engine);

}  // namespace platform::geometry
