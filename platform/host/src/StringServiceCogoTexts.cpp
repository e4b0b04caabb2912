// The host's string service: the texts of the transformation and COGO tools.

#include <map>
#include <string_view>

#include "StringServiceTexts.h"

namespace platform::host::detail {

// Keys are text numbers, and the map orders them itself, so entries are grouped here by tool
// rather than sorted. A leading & marks the letter that becomes the control's access key. Within a
// tool, the field captions carrying & come first and the plain captions of the same fields follow
// in reverse order: 107 to 114 run Scale factor to Input coverage, and 116 to 123 run back again.
// A text that starts or ends with a space is a fragment to be joined with a name, as 20004 and
// 20005 are around a coverage name.
const std::map<int, std::string_view>& CogoToolTexts() {
  // Built once, on the first call, and kept for the rest of the run, so the returned reference
  // stays valid. Some numbers also appear in the region table with the same text, 117 Output
  // coverage among them, so changing one copy alone makes the two tables disagree. A repeated key
  // within this initializer would leave only one of its texts in the map.
  static const std::map<int, std::string_view> texts = {
      // Calculate COGO attributes.
      {107, "&Scale factor:"},
      {108, "Rotation &angle:"},
      {109, "Decimal &places:"},
      {110, "&Direction units:"},
      {111, "&Reference system:"},
      {112, "&Curve item:"},
      {113, "&Output coverage:"},
      {114, "&Input coverage:"},
      {116, "Input coverage"},
      {117, "Output coverage"},
      {118, "Curve item"},
      {119, "Reference system"},
      {120, "Direction units"},
      {121, "Decimal places"},
      {122, "Rotation angle"},
      {123, "Scale factor"},
      // Add COGO items.
      {87, "&Input coverage:"},
      {89, "Input coverage"},
      // Calculate legal area.
      {203, "&Adjustment:"},
      {204, "&Calculate:"},
      {205, "&Input coverage:"},
      {211, "Input coverage"},
      {212, "Calculate"},
      {213, "Adjustment"},
      {214, "Compass"},
      {215, "Transit"},
      {216, "Crandall"},
      {217, "All"},
      {218, "Area"},
      {219, "Perimeter"},
      {220, "Closure"},
      // Create COGO coverage.
      {307, "Copy from existing coverage"},
      {308, "Single"},
      {309, "Double"},
      {310, "Coverage:"},
      {311, "Point"},
      {312, "Line"},
      {313, "&COGO coverage type:"},
      {314, "&Output coverage:"},
      {316, "Line"},
      {317, "Point"},
      {318, "Type"},
      {319, "Output coverage"},
      {320, "Precision"},
      {321, "Select coverage precision"},
      // Transform.
      {2807, "Affine"},
      {2808, "Projective"},
      {2809, "Similarity"},
      {2810, "&Transformation:"},
      {2811, "&Output coverage:"},
      {2812, "&Input coverage:"},
      {2814, "Input coverage"},
      {2815, "Output coverage"},
      {2816, "Transformation"},
      // Adjust.
      {51, "Output dataset"},
      {872, " is neither a coverage nor a grid."},
      {5301, "Control points"},
      {5302, "From link file"},
      {5303, "From link coverage"},
      {5304, "Link dataset:"},
      {5305, "Adjust links in reverse"},
      {5306, "Adjust tics"},
      {5307, "Transformation method"},
      {5308, "Linear"},
      {5309, "Bivariate"},
      {5310, "Resampling method"},
      {5311, "&Cubic convolution"},
      {5312, "Bi&linear interpolation"},
      {5313, "&Nearest neighbor"},
      {5314, "&Input dataset:"},
      {5315, "&Output dataset:"},
      {5316, "Input dataset"},
      {5317, "Link dataset"},
      {5318, "Output dataset"},
      {5319, "Direction"},
      {5320, "Adjust tics"},
      {5321, "Resampling"},
      {5322, "Transformation"},
      // Messages and browse titles (20006, 20007, 20013 and 20015 are the
      // generalization block's, the line and dataset browse titles 25227 and
      // 25236 the generalization and projection blocks').
      {20004, "The coverage "},
      {20005, " already contains COGO items."},
      {20008, " already holds COGO items; they are calculated again."},
      {20009, " has no item besides the standard arc items to hold the curves."},
      {20011, "The coverage has no item besides the standard arc items to hold the curves."},
      {20012, "Decimal places must be a number from 0 to 10."},
      {20014, " is not a COGO coverage."},
      {25239, "Coverage to copy the precision from"},
      {25271, "Output coverage with the target tics"},
      {25273, "Link coverage"},
  };
  return texts;
}

}  // namespace platform::host::detail
