// The texts of the region and route tools, by number: captions of their
// fields and grid columns, and their messages.

#include <map>
#include <string_view>

#include "StringServiceTexts.h"

namespace platform::host::detail {

// Grouped by tool. Each group gives dialog captions with & before the access-key letter, then the
// plain captions of the same fields, then its messages. Texts that begin with a space, such as
// 4821 and 4909, follow a name; 4908 and 4909 go around the coverage name, ahead of the reason it
// cannot be read.
const std::map<int, std::string_view>& RegionToolTexts() {
  // Built once on the first call and kept for the run. Numbers are unique within this map, but
  // several repeat entries in the other tables: 117, 514, 6661 and 6662 match their COGO or
  // generalization entries word for word, so editing one copy alone makes them disagree. The
  // trailing space of 4806 and the double quote ending 4825 are both part of the text.
  static const std::map<int, std::string_view> texts = {
      // Shared captions.
      {16, "Input coverage"},
      {117, "Output coverage"},
      // Dissolve regions.
      {514, "All items"},
      {607, "&Dissolve item:"},
      {608, "Output &subclass:"},
      {609, "&Output coverage:"},
      {610, "&Feature class:"},
      {611, "&Input coverage:"},
      {613, "All items"},
      {614, "Input coverage"},
      {615, "Output coverage"},
      {616, "Output subclass"},
      {617, "Dissolve item"},
      {618, "Feature"},
      {20095, " has no polygons or regions to dissolve."},
      // Clean regions.
      {4207, "Use &selection file:"},
      {4208, "&Build a query:"},
      {4209, "&Output coverage:"},
      {4210, "&Input coverage:"},
      {4212, "Input coverage"},
      {4213, "Output coverage"},
      {4214, "Selection file"},
      {4215, "Expressions"},
      {4218, "Arc selection:"},
      {4220, "All arcs"},
      {20093, "The coverage's arcs have no attributes: only a selection file or all arcs can be used."},
      {20104, "Give a selection file or at least one expression for the arcs."},
      {26040, "Type"},
      {26041, "Expression"},
      // Line coverage to routes.
      {4511, "Input coverage"},
      {4801, "&Input coverage:"},
      {4802, "In item:"},
      {4803, "&Out item:"},
      {4804, "&Measure item:"},
      {4805, "&Starting node:"},
      {4806, "Upper left "},
      {4807, "Upper right"},
      {4808, "Lower left"},
      {4809, "Lower right"},
      {4810, "Include lines with In item values of null or zero"},
      {4811, "Route system:"},
      {4813, "Route system"},
      {4814, "Arc item"},
      {4815, "Route item"},
      {4816, "Measure item"},
      {4817, "Start node"},
      {4818, "Create routes"},
      {4819, "From null arcs"},
      {4820, "Not from null arcs"},
      {4821, " has no arc attribute table."},
      {4822, "Include lines with In item values of zero"},
      {4823, "Include lines whose related item is null or zero"},
      {4825, " is neither of the column's two texts; it is set to \""},
      // Region to polygon coverage.
      {4901, "&Input coverage:"},
      {4902, "&Subclass:"},
      {4903, "&Output coverage:"},
      {4904, "Output &table:"},
      {4905, "Output table"},
      {4908, "The regions of "},
      {4909, " cannot be read: "},
      {4911, " overlap: the tool needs an output table."},
      {20060, " is not a workspace."},
      // Line coverage to regions.
      {6557, "from single ring"},
      {6558, "from multiple rings"},
      {6559, "&Create regions:"},
      {6560, "Selection &file:"},
      {6561, "&Region attribute:"},
      {6562, "&Arc attribute:"},
      {6563, "Output &subclass:"},
      {6564, "&Output coverage:"},
      {6565, "&Input coverage:"},
      {6567, "Input coverage"},
      {6568, "Output coverage"},
      {6569, "Subclass"},
      {6570, "In Item"},
      {6571, "Out Item"},
      {6572, "Selection File"},
      {6573, "Rings"},
      {6574, "The region attribute must have the same definition as the arc attribute."},
      // Polygon coverage to regions.
      {6657, "Output &subclass:"},
      {6658, "&Output coverage:"},
      {6659, "&Input coverage:"},
      {6661, "Input coverage"},
      {6662, "Output coverage"},
      {6663, "Subclass"},
      // Browse titles.
      {25243, "Output table"},
  };
  return texts;
}

}  // namespace platform::host::detail
