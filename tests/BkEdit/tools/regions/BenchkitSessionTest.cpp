// benchkit plays a session of each region and route tool on the fixture
// workspace: the session fills the dialog, adds a second row in the batch
// view and runs both through the Vmac engine, which does not perform these
// commands, so the run log names each row and its command line.

#include "RegionsTest.h"
#include "platform/rt/Text.h"

namespace bkedit::testing {
namespace {

using ::testing::HasSubstr;

class RegionsBenchkitTest : public RegionsTest {};

TEST_F(RegionsBenchkitTest, EachToolRunsATwoRowBatchAndPrintsTheRunLog) {
  struct Case {
    const char* tool;
    const char* input;
    const char* session;
    const char* row1;
    const char* row2;
  } cases[] = {
      {"BkPolyCovToRegions", "C:\\data\\parcels", "polyregion-session.txt",
       "Polyregion C:\\data\\parcels C:\\data\\parcels lots", "Polyregion C:\\data\\blocks C:\\data\\blocks lots"},
      {"BkRegionToPolyCov", "C:\\data\\parcels", "regionpoly-session.txt",
       "Regionpoly C:\\data\\parcels C:\\data\\zonepolys ZONES ",
       "Regionpoly C:\\data\\parcels C:\\data\\overpolys OVER C:\\data\\overtab"},
      {"BkLineCovToRegions", "C:\\data\\streams", "regionclass-session.txt",
       "Regionclass C:\\data\\streams C:\\data\\streams basins STREAMS# STREAMS# # MULTIRING",
       "Regionclass C:\\data\\streams # reaches # # # SINGLERING"},
      {"BkDissolveRegions", "C:\\data\\parcels", "regiondissolve-session.txt",
       "RegionDissolve C:\\data\\parcels C:\\data\\parcels byid PARCELS-ID Poly",
       "RegionDissolve C:\\data\\parcels # bysize AREA Poly"},
      {"BkLineCovToRoutes", "C:\\data\\streams", "arcroute-session.txt",
       "ARCROUTE C:\\data\\streams tributaries STREAMS-ID STREAMS-ID STREAMS# UL BLANK",
       "ARCROUTE C:\\data\\streams main # # # UL BLANK"},
      {"BkCleanRegions", "C:\\data\\parcels", "regionclean-session.txt",
       "Regionclean C:\\data\\parcels C:\\data\\parcels #", "Regionclean C:\\data\\parcels C:\\data\\parcels2 #"},
  };
  for (const Case& c : cases) {
    auto [output, status] = PlaySession(c.tool, c.input, std::string("regions/") + c.session);
    EXPECT_EQ(status, 0) << c.tool << "\n" << output;
    // The tool said so as it opened, naming what the interpreter does not perform.
    const std::string word = std::string(c.row1).substr(0, std::string(c.row1).find(' '));
    EXPECT_THAT(output, HasSubstr("The interpreter in use does not run this tool:")) << c.tool;
    EXPECT_THAT(output, HasSubstr(platform::rt::UCase(word) + " is not performed by this interpreter")) << c.tool;
    EXPECT_THAT(output, HasSubstr(std::string("Row: 1 failed:\n") + c.row1 + "\n")) << c.tool << "\n" << output;
    EXPECT_THAT(output, HasSubstr(std::string("Row: 2 failed:\n") + c.row2 + "\n")) << c.tool << "\n" << output;
  }
}

}  // namespace
}  // namespace bkedit::testing
