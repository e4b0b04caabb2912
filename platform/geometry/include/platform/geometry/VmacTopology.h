#pragma once
// Plugs the topology and label commands into a Vmac engine:
//
//   clean <in> [<out>|#] [<dangle length>|#] [<fuzzy tolerance>|#] [poly|line]
//   renode <cover> [<from elevation item> <to elevation item>]
//   idedit <cover> [poly|line|point|anno|anno.<subclass>]
//   createlabels <cover> [<id base>]
//   centroidlabels <cover> [outside|inside]
//
// docs/geometry.md describes them.

namespace platform::interp {
class VmacEngine;
}

namespace platform::geometry {

void RegisterTopologyCommands(platform::interp::VmacEngine& engine);

}  // namespace platform::geometry
