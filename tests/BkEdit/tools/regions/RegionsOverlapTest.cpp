// The overlap test of a region subclass on the regions' real geometry.

#include "NewDatasets.h"
#include "RegionChecks.h"
#include "PosixLocale.h"
#include "RegionsTest.h"

using varnell::testing::InPlace;

namespace bkedit::testing {
namespace {

class RegionsOverlapTest : public RegionsTest {};

TEST_F(RegionsOverlapTest, AreaSumSingleRegionAndThreeRegionsMeetingAPolygon) {
  struct Case {
    const char* coverage;
    const char* regionClass;
    bool overlap;
  } cases[] = {
      {"C:\\data\\parcels", "region.zones", false},   // 2 + 2 = 4, the whole area, two regions
      {"C:\\data\\parcels", "region.over", true},     // 4 + 4 > 4
      {"C:\\data\\parcels", "region.single", false},  // one region never overlaps
      {"C:\\data\\parcels", "region.three", true},    // 3 < 4, but square A meets A, B and C
      {"C:\\data\\blocks", "region.halves", false},   // no outside polygon: the area is 1 + 1
      {"", "region.zones", false},
  };
  for (const Case& c : cases) EXPECT_EQ(RegionsOverlap(c.coverage, c.regionClass), c.overlap) << c.regionClass;
}

TEST_F(RegionsOverlapTest, AreasWithDecimalsInACommaProcessLocale) {
  // The tables keep "." in a comma locale: the regions' 1.5 + 1.5 = 3 exceed the
  // polygons' 1.25 + 1.25 = 2.5 (read as 1 + 1 against 1 + 1 they would not).
  ws::Coverage cov(Dir("blocks"));
  ws::Table pat = PolygonItems("blocks"), halves = PolygonItems("halves");
  pat.SetRecords({{"1.25", "4", "1", "1"}, {"1.25", "4", "2", "2"}});
  halves.SetRecords({{"1.5", "0", "1", "1"}, {"1.5", "0", "2", "2"}});
  cov.WriteTable(InPlace(cov), "pat", pat);
  cov.WriteTable(InPlace(cov), "pathalves", halves);
  varnell::testing::CommaProcessLocale process;
  if (!process.Active()) GTEST_FAIL() << "localedef could not make a comma locale (scripts/setup installs the locales package it needs)";
  EXPECT_TRUE(RegionsOverlap("C:\\data\\blocks", "region.halves"));
}

TEST_F(RegionsOverlapTest, AMissingSubclassOrTableIsARunTimeError) {
  EXPECT_THROW(RegionsOverlap("C:\\data\\parcels", "region.nothing"), platform::rt::RuntimeError);
  fs::remove(Dir("blocks") / "pat.tdf");
  EXPECT_THROW(RegionsOverlap("C:\\data\\blocks", "region.halves"), platform::rt::RuntimeError);
}

TEST_F(RegionsOverlapTest, RegionsRoundTripThroughTheWorkspaceFormat) {
  ws::Coverage cov(Dir("parcels"));
  auto regions = cov.ReadRegions("three");
  ASSERT_EQ(regions.size(), 3u);
  EXPECT_EQ(regions[2].id, 3);
  ASSERT_EQ(regions[2].polygons.size(), 1u);
  EXPECT_EQ(regions[2].polygons[0][0].size(), 5u);
  EXPECT_EQ(regions[2].polygons[0][0][1].y, 2);  // C's second corner (0, 2)
  EXPECT_TRUE(cov.ReadRegions("nothing").empty());
}

}  // namespace
}  // namespace bkedit::testing
