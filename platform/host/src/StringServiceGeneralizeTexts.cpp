// The texts of the aggregation and generalization tools, by number: their
// captions, column captions and messages.

#include <map>
#include <string_view>

#include "StringServiceTexts.h"

namespace platform::host::detail {

// Follows the same scheme as the other text tables: one number per text, & before an access-key
// letter, and fragments with a leading space that follow a coverage name, such as 5004, 5005 and
// 5007. Messages 20006, 20007, 20013 and 20015 live here and are the ones the COGO table's comment
// points to.
const std::map<int, std::string_view>& GeneralizeToolTexts() {
  // Static, so it is built once on the first call and the reference stays valid afterwards.
  // Numbers 6661 and 6662 also appear in the region table with the same texts, so editing one copy
  // alone makes them differ. The dashes at the end of 5110 are part of the text, and a duplicate
  // key here would keep only one of its texts.
  static const std::map<int, std::string_view> texts = {
      // Create centerlines.
      {407, "&Input coverage:"},
      {408, "&Output coverage:"},
      {409, "Maximum &width:"},
      {410, "Minimum width:"},
      {412, "Input cover"},
      {413, "Output cover"},
      {414, "Maximum width"},
      {415, "Minimum width"},
      // Dissolve.
      {507, "&Dissolve item:"},
      {508, "&Output coverage:"},
      {509, "&Feature class:"},
      {510, "&Input coverage:"},
      {514, "All items"},
      {515, "Input coverage"},
      {516, "Output coverage"},
      {517, "Dissolve item"},
      {518, "Feature"},
      // Simplify buildings.
      {707, "Selection file:"},
      {708, "Minimum &area:"},
      {709, "&Output coverage:"},
      {710, "&Tolerance:"},
      {711, "&Input coverage:"},
      {713, "Input coverage"},
      {714, "Output coverage"},
      {715, "Tolerance"},
      {716, "Area"},
      {717, "Selection file"},
      {718, "Building conflicts"},
      {719, "Check for building conflicts"},
      {721, "The shape field of its polygon attribute table is not marked as required."},
      {722, "The buildings may not be simplified as expected."},
      // Find building conflicts.
      {5001, "&Input coverage:"},
      {5002, "&Distance:"},
      {5003, "&Output coverage:"},
      {5004, " has no item BDS-GROUP in its region subclass BLDGSIM."},
      {5005, " has no region subclass BLDGSIM."},
      {5006, "Distance"},
      {5007, " does not have polygon topology of level 2."},
      {6661, "Input coverage"},
      {6662, "Output coverage"},
      // Generalize lines.
      {5101, "&Input coverage:"},
      {5102, "&Weed tolerance:"},
      {5103, "Simplification:"},
      {5104, "Remove points"},
      {5105, "Remove curves"},
      {5106, "&Output coverage:"},
      {5107, "Weed tolerance"},
      {5108, "Simplification"},
      {5110, "Check for output line errors ----------------"},
      {5111, "Check Errors"},
      {5112, "These coverages will be changed in place:"},
      {5113, "Generalize them all the same?"},
      // Messages and browse titles.
      {20006, " is not a line coverage."},
      {20007, " is not a coverage."},
      {20013, "The value must be a number."},
      {20015, " is not a polygon coverage."},
      {20016, "Invalid maximum width."},
      {20017, "The maximum width must be greater than 0."},
      {20018, "Invalid minimum width."},
      {20019, "The minimum width must be 0 or more."},
      {20021, " holds no feature class that can be dissolved."},
      {20022, "The tolerance must be greater than 0."},
      {20023, "The minimum area must be 0 or more."},
      {25015, "Selection files (*sel)"},
      {25227, "Choose line coverages"},
      {25238, "Choose polygon coverages"},
      {25267, "Choose region coverages"},
  };
  return texts;
}

}  // namespace platform::host::detail
