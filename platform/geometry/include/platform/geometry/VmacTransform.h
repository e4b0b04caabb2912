#pragma once
// The Vmac engine's "TRANSFORM" command, and the COGO commands it answers
// as not performed:
//   TRANSFORM <in_cover> <out_cover> {AFFINE|PROJECTIVE|SIMILARITY}
// moves the features of in_cover into the existing out_cover by the map its
// tics and those of out_cover determine; the message gives the RMS error.

namespace platform::interp {
class VmacEngine;
}

namespace platform::geometry {

void RegisterTransformCommands(interp::VmacEngine& engine);

}  // namespace platform::geometry
