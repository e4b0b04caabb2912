// The tool host benchkit plays a session of each tool on the workspace: the
// dialog is filled, a second row is added in the batch view, the two rows
// run on the Vmac engine and the run log is printed.

#include "CogoToolsTest.h"

namespace bkedit::testing {
namespace {

using ::testing::HasSubstr;

class CogoSessionTest : public CogoToolsTest {
 protected:
  std::pair<std::string, int> Play(const std::string& tool, const std::string& input, const std::string& session) {
    return Benchkit("--run " + tool + (input.empty() ? "" : " --input '" + input + "'") + " --play '" +
                    std::string(VARNELL_FIXTURES) + "/bkedit/" + session + "'");
  }
};

// Both rows are transformed: the tics of field and soils are those of
// placed and placed2 moved by one affine map, so the fits have no error.
TEST_F(CogoSessionTest, TransformMovesBothCoveragesOntoTheirTargets) {
  auto [output, status] = Play("BkTransform", "C:\\data\\field", "transform-session.txt");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("frmTransform.txtInCov:\nC:\\data\\field\n"));
  // Their lines are replaced: the run asked first.
  EXPECT_THAT(output, HasSubstr("These coverages will be replaced by the transformed input:"));
  EXPECT_THAT(output, HasSubstr("1\tC:\\data\\field\tC:\\data\\placed\tAffine\n"
                                "2\tC:\\data\\soils\tC:\\data\\placed2\tAffine\n"));
  EXPECT_THAT(output, HasSubstr("Row: 1 succeeded:\nTransform C:\\data\\field C:\\data\\placed Affine\n"
                                "RMS error 0 from 4 tics\n"));
  EXPECT_THAT(output, HasSubstr("Row: 2 succeeded:\nTransform C:\\data\\soils C:\\data\\placed2 Affine\n"
                                "RMS error 0 from 4 tics\n"));
  // The box (0,0) (10,10) of soils, moved: its corner (10,10) is at (1010,-165).
  auto polygons = ws::Coverage(Dir("placed2")).ReadPolygons();
  ASSERT_EQ(polygons.size(), 1u) << output;
  EXPECT_NEAR(polygons[0].rings[0][2].x, 1010, 1e-6);
  EXPECT_NEAR(polygons[0].rings[0][2].y, -165, 1e-6);
}

TEST_F(CogoSessionTest, TheCogoToolsAndAdjustRunTheirRowsAndLogWhatTheEngineCannotDo) {
  struct Case {
    const char* tool;
    const char* input;
    const char* session;
    std::string grid, row1, row2;
  } cases[] = {
      {"BkAdjust", "C:\\data\\roads", "adjust-session.txt",
       "1\tC:\\data\\roads\tC:\\data\\links.txt\tC:\\data\\roads2\tForward\tYes\tNearest\tBivariate\n"
       "2\tC:\\data\\trails\tC:\\data\\links.txt\tC:\\data\\trails2\tForward\tNo\tNearest\tBivariate\n",
       "Row: 1 failed:\nAdjust C:\\data\\roads C:\\data\\links.txt C:\\data\\roads2 Forward tics Nearest Bivariate\n"
       "ADJUST is not performed by this interpreter\n",
       "Row: 2 failed:\nAdjust C:\\data\\trails C:\\data\\links.txt C:\\data\\trails2 Forward notics Nearest "
       "Bivariate\n"},
      {"BkNewCogoCoverages", "", "newcogo-session.txt",
       "1\tLine\tC:\\data\\lots\tDouble\n2\tPoint\tC:\\data\\corners\tSingle\n",
       "Row: 1 failed:\nCREATECOGO ARC C:\\data\\lots Double\nCREATECOGO is not performed by this interpreter\n",
       "Row: 2 failed:\nCREATECOGO COGOPOINT C:\\data\\corners Single\n"},
      {"BkAddCogoItems", "C:\\data\\roads", "addcogo-session.txt", "1\tC:\\data\\roads\n2\tC:\\data\\trails\n",
       "Row: 1 failed:\nAddCogoAtt C:\\data\\roads\nADDCOGOATT is not performed by this interpreter\n",
       "Row: 2 failed:\nAddCogoAtt C:\\data\\trails\n"},
      {"BkCalculateCogoAttributes", "C:\\data\\roads", "cogoatt-session.txt",
       "1\tC:\\data\\roads\tC:\\data\\roadcogo\tLOT_RVAL\tBearing\tDegrees\t2\t0\t1\n"
       "2\tC:\\data\\plats\tC:\\data\\platcogo\tDISTANCE\tBearing\tDMS\t2\t0\t1\n",
       "Row: 1 failed:\nARCCOGO C:\\data\\roads C:\\data\\roadcogo LOT_RVAL Bearing Degrees 2 0 1\n"
       "ARCCOGO is not performed by this interpreter\n",
       "Row: 2 failed:\nARCCOGO C:\\data\\plats C:\\data\\platcogo DISTANCE Bearing DMS 2 0 1\n"},
      {"BkCalculateLegalArea", "C:\\data\\parcels", "legal-session.txt",
       "1\tC:\\data\\parcels\tClosure\tTransit\n2\tC:\\data\\parcels\tAll\tCompass\n",
       "Row: 1 failed:\nLOTAREA C:\\data\\parcels Closure Transit\nLOTAREA is not performed by this interpreter\n",
       "Row: 2 failed:\nLOTAREA C:\\data\\parcels All Compass\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    auto [output, status] = Play(c.tool, c.input, c.session);
    EXPECT_EQ(status, 0) << output;
    // The tool said so as it opened: its rows fail all the same.
    EXPECT_THAT(output, HasSubstr("The interpreter in use does not run this tool:"));
    EXPECT_THAT(output, HasSubstr(c.grid));
    EXPECT_THAT(output, HasSubstr(c.row1));
    EXPECT_THAT(output, HasSubstr(c.row2));
  }
}

}  // namespace
}  // namespace bkedit::testing
