/*
 * Unit tests of the degree and DMS text routines: degrees to degree-minute-second text and back,
 * latitude and longitude limit checks, normalizing typed angle text, and two small text helpers
 * for leading zeros and comments. Each table-driven test loops over its cases and streams the
 * failing input after the expectation. Two tests switch to a comma decimal locale through a scoped
 * object, which shows that the decimal separator follows the active locale.
 */
#include "Coordinates.h"

#include <gtest/gtest.h>

#include "platform/rt/Error.h"
#include "platform/rt/Locale.h"

namespace bkedit {
namespace {

// Negative values keep their sign even below one degree, as -0.5 gives -0 30 00.0, and values
// above 180 are written unchanged, as 200 shows.
TEST(DegreesToDms, WritesNormalText) {
  struct Case {
    float degrees;
    std::optional<int> decimals;
    const char* dms;
  };
  // 10.1 is 10.1000003814697 as a single: 0.00000038 degrees are 0.0014 seconds.
  const Case cases[] = {{45.5f, {}, "45 30 00.0"},      {-0.5f, {}, "-0 30 00.0"},
                        {-120.25f, {}, "-120 15 00.0"}, {200.0f, {}, "200 00 00.0"},
                        {0.0f, {}, "0 00 00.0"},        {10.1f, {}, "10 06 00.0014"},
                        {10.1f, 1, "10 06 00.0"},       {33.333333f, {}, "33 19 59.9954"},
                        {-45.75f, 2, "-45 45 00.0"}};
  for (const auto& c : cases) EXPECT_EQ(DegreesToDms(c.degrees, c.decimals), c.dms) << c.degrees;
}

// The scoped locale sets a comma decimal separator for this test only, and the seconds are written
// with it.
TEST(DegreesToDms, CommaLocaleWritesCommaAndIsNotCut) {
  platform::rt::ScopedLocale comma({',', '.', 1031});
  EXPECT_EQ(DegreesToDms(10.1f), "10 06 00,0014");
  EXPECT_EQ(DegreesToDms(10.1f, 1), "10 06 00,0014");  // no "." to cut at
}

// Minutes are not limited to 59: in 10 75 the 75/60 is added to give 11.25. Fields past the third
// are ignored, and the sign of the degrees carries to the minutes, so -0 30 gives -0.5.
TEST(DmsToDegrees, ReadsOneToThreeFields) {
  struct Case {
    const char* dms;
    float degrees;
  };
  const Case cases[] = {{"-0 30", -0.5f},       {"45 30 15", 45.0f + 30.0f / 60 + 15.0f / 3600},
                        {"10 75", 11.25f},      {"-120 15", -120.25f},
                        {"45.5", 45.5f},        {"45 30 15 99", 45.0f + 30.0f / 60 + 15.0f / 3600}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(DmsToDegrees(c.dms), c.degrees) << c.dms;
}

// A doubled space makes an empty middle field, which is refused just like letters or an empty
// string.
TEST(DmsToDegrees, RefusesEmptyAndNonNumericFields) {
  for (const char* bad : {"45  30", "", "abc", "45 x"}) EXPECT_THROW(DmsToDegrees(bad), platform::rt::RuntimeError) << bad;
}

// Each limit is accepted as it stands, but one second beyond it is refused, at both ends.
TEST(AngleChecks, IncludeTheirLimits) {
  EXPECT_TRUE(IsValidLatitude("-90"));
  EXPECT_FALSE(IsValidLatitude("90 0 1"));
  EXPECT_TRUE(IsValidLongitude("180"));
  EXPECT_FALSE(IsValidLongitude("-180 00 00.1"));
  EXPECT_TRUE(IsValidLongitude("-179 59 59.9"));
}

// Overflowing fields carry upward, so 45 75 becomes 46 15 and -10 60 becomes -11 00. Plain whole
// fields such as 45 5 get 00 seconds with no decimal part, while a decimal or a carry gives
// seconds with decimals.
TEST(NormalizeDmsText, MakesTypedTextNormal) {
  struct Case {
    const char* typed;
    const char* normal;
  };
  // 45 30 90 is 45.525 degrees, 45.52500152587890625 as a single.
  const Case cases[] = {{"45.5", "45 30 00.0"},     {"45 5", "45 05 00"},         {"045 5", "045 05 00"},
                        {"45 30 15", "45 30 15.0"}, {"45 75", "46 15 00.0"},      {"45 30 90", "45 31 30.0055"},
                        {"-10 60", "-11 00 00.0"},  {"007", "7 00 00.0"}};
  for (const auto& c : cases) EXPECT_EQ(NormalizeDmsText(c.typed), c.normal) << c.typed;
  EXPECT_THROW(NormalizeDmsText(""), platform::rt::RuntimeError);
  EXPECT_THROW(NormalizeDmsText("45 x"), platform::rt::RuntimeError);
}

// The sign stays in front, an all-zero text keeps one zero, the zero before a decimal point is
// dropped (0.5 becomes .5), and empty text yields 0.
TEST(StripLeadingZeros, KeepsTheSign) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {{"007", "7"}, {"-007", "-7"}, {"000", "0"}, {"-0", "-0"}, {"0.5", ".5"}, {"+00", "+0"}, {"", "0"}};
  for (const auto& c : cases) EXPECT_EQ(StripLeadingZeros(c.in), c.out) << c.in;
}

TEST(StripComment, CutsAtTheFirstComment) {
  EXPECT_EQ(StripComment("PARAMETERS /* none"), "PARAMETERS ");
  EXPECT_EQ(StripComment("/* only a comment"), "");
  EXPECT_EQ(StripComment("Zone 10"), "Zone 10");
  EXPECT_EQ(StripComment("a /* b /* c"), "a ");
}

}  // namespace
}  // namespace bkedit
