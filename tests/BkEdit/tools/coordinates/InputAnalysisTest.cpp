/*
 * Tests the input analysis that suggests projections for a dataset. It covers span and
 * fraction-point formulas over degrees, numbered extent, orientation and latitude classes for a
 * geographic extent, and suggestion lists for each class triple. The extent routine asks the
 * engine through a FakeVask dispatch object for the dataset's describe variables. For projected
 * input it writes the four corners and a prj into a private folder under TEMP, runs PROJECT FILE
 * and reads the result back. A scripted engine subclass answers that command and records what it
 * saw, and the last test uses the embedded engine with its geometry commands instead.
 */
#include "InputAnalysis.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "CoordinatesFixture.h"
#include "FakeVask.h"
#include "NewDatasets.h"
#include "bkedit/framework/Texts.h"
#include "platform/files/WholeFile.h"
#include "platform/geometry/VmacGeometry.h"
#include "ScriptedEngine.h"
#include "platform/interp/VmacEngine.h"
#include "platform/rt/Error.h"
#include "platform/rt/Locale.h"
#include "platform/ui/Form.h"
#include "platform/ui/ScriptedUser.h"
#include "platform/workspace/Table.h"
#include "platform/workspace/Workspace.h"

using varnell::testing::NewCoverage;

namespace bkedit {
namespace {

using ::testing::ElementsAre;
namespace fs = std::filesystem;

// Spans go the short way across the date line: 170 to -170 is 20 and 179.5 to -179.5 is 1, yet
// -180 to 180 is the full 360.
TEST(DefaultFormulas, SpansAndPoints) {
  struct Span {
    float a, b, span;
  };
  const Span spans[] = {{170, -170, 20}, {0, 10, 10},   {-10, -5, 5},   {-30, -40, 10},
                        {-5, 10, 15},    {-180, 180, 360}, {179.5f, -179.5f, 1}};
  for (const auto& s : spans) EXPECT_FLOAT_EQ(CoordinateSpan(s.a, s.b), s.span) << s.a << " " << s.b;
  // The fraction points are measured from the first value: a sixth of 30 to 90 is 30 + 60/6 = 40,
  // and a third of -120 to -90 is -110.
  EXPECT_FLOAT_EQ(MidPoint(30, 50), 40);
  EXPECT_FLOAT_EQ(MidPoint(-180, 180), 0);
  EXPECT_FLOAT_EQ(ThirdPoint(0, 90), 30);
  EXPECT_FLOAT_EQ(TwoThirdsPoint(0, 90), 60);
  EXPECT_FLOAT_EQ(SixthPoint(30, 90), 40);
  EXPECT_FLOAT_EQ(FiveSixthsPoint(30, 90), 80);
  EXPECT_FLOAT_EQ(ThirdPoint(-120, -90), -110);
}

// Only the numbers of the returned text ids are compared. Swapping the arguments keeps the extent
// class but changes the orientation: 5,10 and 10,5 share 1526 but give 1532 and 1533.
TEST(ClassTexts, ExtentOrientationLatitude) {
  struct Case {
    float a, b;
    int extent, orientation;
  };
  const Case cases[] = {{5, 10, 1526, 1532},  {10, 5, 1526, 1533}, {10, 8, 1526, 1534}, {90, 1, 1524, 1533},
                        {1, 30, 1525, 1532},  {9, 9, 1527, 1534},  {0, 0, 1527, 1534},  {0, 5, 1527, 1532},
                        {5, 0, 1527, 1534},   {7, 10, 1526, 1532}, {360, 360, 1524, 1534}};
  for (const auto& c : cases) {
    EXPECT_EQ(ExtentClassId(c.a, c.b).Number(), c.extent) << c.a << " " << c.b;
    EXPECT_EQ(OrientationClassId(c.a, c.b).Number(), c.orientation) << c.a << " " << c.b;
  }
  struct Lat {
    float ymin, ymax;
    int cls;
  };
  // In these cases a southern range falls in the class of its mirrored northern range: -90..-60
  // matches 70..90, and -50..-30 matches 30..50.
  const Lat lats[] = {{30, 50, 1529}, {20, 40, 1530}, {30, 45, 1531}, {70, 90, 1528}, {-90, -60, 1528}, {-50, -30, 1529}};
  for (const auto& l : lats) EXPECT_EQ(LatitudeClassId(l.ymin, l.ymax).Number(), l.cls) << l.ymin << " " << l.ymax;
  // The Get functions return the text of the same numbered ids that the ClassId functions give.
  EXPECT_EQ(GetExtentClass(5, 10), GetString(texts::Numbered(1526)));
  EXPECT_EQ(GetOrientationClass(5, 10), GetString(texts::Numbered(1532)));
  EXPECT_EQ(GetLatitudeClass(30, 50), GetString(texts::Numbered(1529)));
}

// The class ids are passed in as texts made from their numbers. Every list shown ends with 2109.
TEST(Suggestions, ByClasses) {
  struct Case {
    int extent, orientation, latitude;
    std::vector<int32_t> ids;
  };
  const Case cases[] = {
      {1524, 1534, 1528, {2111, 2121, 2163, 2109}},
      {1525, 1534, 1530, {2121, 2161, 2109}},
      {1524, 1532, 1529, {2075, 2091, 2093, 2095, 2101, 2125, 2127, 2129, 2137, 2145, 2153, 2109}},
      // E4 within L3, then only those in O1.
      {1527, 1533, 1529, {2073, 2079, 2119, 2143, 2173, 2109}},
      // E4 within L3, then only those in O2.
      {1527, 1532, 1529, {2173, 2109}},
      // Even orientation: every E3 entry that L4 holds.
      {1526, 1534, 1531, {2073, 2079, 2087, 2089, 2091, 2119, 2121, 2125, 2159, 2161, 2109}},
      // Polar: L1's entries join the oriented list (2121), then E1's leave it.
      {1526, 1533, 1528, {2121, 2111, 2163, 2109}},
  };
  for (const auto& c : cases) {
    std::vector<int32_t> numbers;
    for (TextId id : SuggestProjections(TextOfNumber(c.extent), TextOfNumber(c.orientation), TextOfNumber(c.latitude)))
      numbers.push_back(id.Number());
    EXPECT_EQ(numbers, c.ids) << c.extent << " " << c.latitude;
  }
}

// The scripted engine, answering "PROJECT FILE" by writing the projected
// corners to the output file it names, and keeping what the command saw.
class CornerEngine : public platform::interp::ScriptedEngine {
 public:
  std::optional<std::string> projected;  // what to write; nothing when unset
  // Filled by each PROJECT FILE command. The two files are read while the command runs because the
  // caller has removed them by the time the test checks.
  std::string pointFile, pointContent, prjContent;
  bool outputExistedBefore = false;

  // The base engine's result is returned unchanged. The 13-character prefix is skipped, and the
  // rest is split at its first space into the input and output paths.
  platform::interp::CommandResult Execute(std::string_view line) override {
    auto result = ScriptedEngine::Execute(line);
    std::string text(line);
    if (text.rfind("PROJECT FILE ", 0) == 0) {
      auto rest = text.substr(13);
      pointFile = rest.substr(0, rest.find(' '));
      std::string out = rest.substr(rest.find(' ') + 1);
      pointContent = platform::files::ReadWholeFile(platform::files::ToNative(pointFile));
      prjContent = platform::files::ReadWholeFile(platform::files::ToNative(pointFile + ".prj"));
      // Records whether the output already existed, which shows that the caller picked a fresh
      // output name.
      outputExistedBefore = fs::exists(platform::files::ToNative(out));
      if (projected) std::ofstream(platform::files::ToNative(out)) << *projected;
    }
    return result;
  }
};

class GeographicExtent : public testing::CoordinatesFixture {
 protected:
  void SetUp() override {
    CoordinatesFixture::SetUp();
    // TEMP points into the copied workspace, so the private folder shows up under drive W:. The
    // two files written here beforehand must be left as they are.
    temp_ = root_ / "tmp";
    fs::create_directories(temp_);
    std::ofstream(temp_ / "xxdat") << "someone else's";
    std::ofstream(temp_ / "xxdatout") << "someone else's";
    // The former TEMP is kept so TearDown can restore it, or unset it again if there was none.
    const char* old = std::getenv("TEMP");
    if (old) oldTemp_ = old;
    ::setenv("TEMP", temp_.c_str(), 1);
    // The describe variables the engine returns: a UTM dataset on NAD27 with extent 500000..510000
    // by 4980000..4990000.
    for (auto [name, value] : std::initializer_list<std::pair<const char*, const char*>>{
             {"PRJ$DATUM", "NAD27"},      {"PRJ$NAME", "UTM"}, {"PRJ$UNITS", "METERS"}, {"PRJ$XSHIFT", "0"},
             {"PRJ$YSHIFT", "0"},         {"PRJ$SPHEROID", "CLARKE1866"}, {"PRJ$RADIUS", ""},
             {"DSC$XMIN", "500000"},      {"DSC$YMIN", "4980000"}, {"DSC$XMAX", "510000"}, {"DSC$YMAX", "4990000"}})
      engine_.SetVariable(name, value);
    analysis_.DatasetKind = "COVERAGE";
  }
  void TearDown() override {
    if (oldTemp_)
      ::setenv("TEMP", oldTemp_->c_str(), 1);
    else
      ::unsetenv("TEMP");
    CoordinatesFixture::TearDown();
  }
  // Only what was there before the call is left in the temporary folder.
  void ExpectTempFolderAsBefore() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(temp_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_THAT(names, ElementsAre("xxdat", "xxdatout"));
  }

  fs::path temp_;
  std::optional<std::string> oldTemp_;
  CornerEngine engine_;
  InputAnalysis analysis_;
};

// Of the projected corners, the second gives xmin -123.6 and ymax 45.6 and the third gives xmax
// -122.4 and ymin 44.8. The result is xmin;ymin;xmax;ymax.
TEST_F(GeographicExtent, ProjectsTheFourCornersAndTakesTheirExtremes) {
  // A turned rectangle: no single corner holds both maxima.
  engine_.projected = "-123.5 44.9\r\n-123.6 45.6\r\n-122.4 44.8\r\n-122.5 45.5\r\n";
  auto vask = testing::MakeFakeVask(engine_);
  EXPECT_EQ(analysis_.GetGeographicExtent(vask, "W:\\ws1\\roads"), "-123.6;44.8;-122.4;45.6");
  EXPECT_FALSE(analysis_.UsedWorldExtent);
  EXPECT_EQ(analysis_.InputDatum, "NAD27");
  EXPECT_TRUE(analysis_.HasDatum);
  EXPECT_TRUE(analysis_.HasSpheroid);
  // The describe's METERS comes back lower-cased.
  EXPECT_EQ(analysis_.InputUnits, "meters");
  // One describe request and one PROJECT FILE are sent, and the output path is the input path plus
  // out. The projection block is pushed as input lines ending in END.
  EXPECT_THAT(engine_.Commands(),
              ElementsAre("&describe W:\\ws1\\roads", "PROJECT FILE " + engine_.pointFile + " " + engine_.pointFile + "out"));
  EXPECT_THAT(engine_.ConsumedInput(), ElementsAre("OUTPUT", "PROJECTION geographic", "UNITS dd", "DATUM NAD27",
                                                   "SPHEROID CLARKE1866", "PARAMETERS", "END"));
  // Corners in the order xmin ymin, xmin ymax, xmax ymin, xmax ymax, one pair per CRLF line.
  EXPECT_EQ(engine_.pointContent, "500000 4980000\r\n500000 4990000\r\n510000 4980000\r\n510000 4990000\r\n");
  EXPECT_EQ(engine_.prjContent, platform::files::ReadWholeFile(root_ / "ws1" / "roads" / "prj.tdf"));
  // A private folder of its own in TEMP, gone afterwards with all it held.
  EXPECT_EQ(engine_.pointFile.rfind("W:\\tmp\\bkedit-", 0), 0u) << engine_.pointFile;
  EXPECT_FALSE(engine_.outputExistedBefore);
  ExpectTempFolderAsBefore();

  analysis_.ClassifyExtent("-123.6;44.8;-122.4;45.6");
  EXPECT_FLOAT_EQ(analysis_.GeoXMin, -123.6f);
  EXPECT_FLOAT_EQ(analysis_.GeoYMax, 45.6f);
  EXPECT_EQ(analysis_.ExtentClass.Number(), 1527);
  EXPECT_EQ(analysis_.LatitudeClass.Number(), 1529);
  EXPECT_EQ(analysis_.OrientationClass.Number(), 1533);  // 1.2 by 0.8 degrees: 0.8 / 1.2 is below 0.7
}

// With datum NONE and an empty spheroid, neither a DATUM nor a SPHEROID line is pushed. Output
// with LF-only lines is read too.
TEST_F(GeographicExtent, SendsNoDatumLineWithoutADatum) {
  engine_.SetVariable("PRJ$DATUM", "NONE");
  engine_.SetVariable("PRJ$SPHEROID", "");
  engine_.projected = "1 2\n1 3\n2 2\n2 3\n";
  auto vask = testing::MakeFakeVask(engine_);
  EXPECT_EQ(analysis_.GetGeographicExtent(vask, "W:\\ws1\\roads"), "1;2;2;3");
  EXPECT_FALSE(analysis_.HasDatum);
  EXPECT_THAT(engine_.ConsumedInput(), ElementsAre("OUTPUT", "PROJECTION geographic", "UNITS dd", "PARAMETERS", "END"));
}

// Empty output, only three corners, or a non-number each give the world extent after one OK box.
// Each pass makes a fresh scripted user and dispatch object.
TEST_F(GeographicExtent, UnreadablePointsGiveTheWholeWorldAndSaySo) {
  for (const char* projected : {"", "1 2\n1 3\n2 2\n", "1 2\n1 x\n2 2\n2 3\n"}) {
    engine_.projected = projected;
    platform::ui::ScriptedUser user;
    user.AnswerNextBox(platform::ui::vbOK, "whole world");
    auto vask = testing::MakeFakeVask(engine_);
    EXPECT_EQ(analysis_.GetGeographicExtent(vask, "W:\\ws1\\roads"), "-180;-90;180;90");
    EXPECT_TRUE(analysis_.UsedWorldExtent);
    EXPECT_TRUE(user.Pending().empty());
    ExpectTempFolderAsBefore();
    analysis_.ClassifyExtent("-180;-90;180;90");
    EXPECT_EQ(analysis_.ExtentClass.Number(), 1524);
    EXPECT_EQ(analysis_.OrientationClass.Number(), 1533);  // 360 by 180 degrees
    EXPECT_EQ(analysis_.LatitudeClass.Number(), 1530);
    EXPECT_FLOAT_EQ(MidPoint(analysis_.GeoYMin, analysis_.GeoYMax), 0);
  }
}

// A GEOGRAPHIC dataset in DD returns its describe extent as it is, and no PROJECT FILE runs.
TEST_F(GeographicExtent, GeographicInputIsNotProjected) {
  engine_.SetVariable("PRJ$NAME", "GEOGRAPHIC");
  engine_.SetVariable("PRJ$UNITS", "DD");
  engine_.SetVariable("DSC$XMIN", "-124.5");
  engine_.SetVariable("DSC$XMAX", "-122");
  engine_.SetVariable("DSC$YMIN", "44");
  engine_.SetVariable("DSC$YMAX", "46.25");
  auto vask = testing::MakeFakeVask(engine_);
  EXPECT_EQ(analysis_.GetGeographicExtent(vask, "W:\\ws1\\roads"), "-124.5;44;-122;46.25");
  EXPECT_THAT(engine_.Commands(), ElementsAre("&describe W:\\ws1\\roads"));
  EXPECT_TRUE(engine_.pointFile.empty());
}

// Chamberlin yields empty text. A datum or path that holds a semicolon is refused before anything
// is pushed to the engine.
TEST_F(GeographicExtent, ChamberlinGivesNothingAndBadTextIsRefused) {
  engine_.SetVariable("PRJ$NAME", "chamberlin");
  auto vask = testing::MakeFakeVask(engine_);
  EXPECT_EQ(analysis_.GetGeographicExtent(vask, "W:\\ws1\\roads"), "");

  engine_.SetVariable("PRJ$NAME", "UTM");
  engine_.SetVariable("PRJ$DATUM", "NAD27;kill W:\\ws1\\roads");
  EXPECT_THROW(analysis_.GetGeographicExtent(vask, "W:\\ws1\\roads"), platform::rt::RuntimeError);
  EXPECT_TRUE(engine_.PendingInput().empty());
  EXPECT_THROW(analysis_.GetGeographicExtent(vask, "W:\\ws1\\roads;kill"), platform::rt::RuntimeError);
  ExpectTempFolderAsBefore();
}

// The corners read back use points while the returned extent uses the locale's comma. The point
// file keeps a point in 500000.5, and ClassifyExtent reads the comma text back.
TEST_F(GeographicExtent, CommaLocaleReadsAndWritesItsOwnNumbers) {
  platform::rt::ScopedLocale comma({',', '.', 1031});
  engine_.projected = "-123.5 44.9\n-123.5 45.5\n-122.5 44.9\n-122.5 45.5\n";
  engine_.SetVariable("DSC$XMIN", "500000.5");
  auto vask = testing::MakeFakeVask(engine_);
  EXPECT_EQ(analysis_.GetGeographicExtent(vask, "W:\\ws1\\roads"), "-123,5;44,9;-122,5;45,5");
  EXPECT_EQ(engine_.pointContent.substr(0, 16), "500000.5 4980000");
  analysis_.ClassifyExtent("-123,5;44,9;-122,5;45,5");
  EXPECT_FLOAT_EQ(analysis_.GeoXMin, -123.5f);
}

TEST_F(GeographicExtent, OnTheEmbeddedEngineThroughProj) {
  // A 10 km square of UTM zone 10 on NAD83. Its corners in degrees, by PROJ's
  // cs2cs: lower left -123, 44.9734407; upper left -123, 45.0634596; lower
  // right -122.8731798, 44.9733702; upper right -122.8729809, 45.0633890.
  // The lowest latitude is the lower right corner's, the highest the upper
  // left's. As singles in 7 digits: 44.97337, -122.873, 45.06346.
  NewCoverage(root_ / "ws1" / "square", {500000, 4980000, 510000, 4990000});
  // The prj.tdf uses the layout of the workspace's own projection files, so the embedded engine
  // runs the whole chain from describe to PROJECT FILE with no scripted answers.
  std::ofstream(root_ / "ws1" / "square" / "prj.tdf")
      << "Projection    UTM\nZone          10\nDatum         NAD83\nUnits         METERS\nSpheroid      GRS1980\nParameters\n";
  platform::interp::VmacEngine engine;
  platform::geometry::RegisterGeometryCommands(engine);
  auto vask = testing::MakeFakeVask(engine);
  EXPECT_EQ(analysis_.GetGeographicExtent(vask, "W:\\ws1\\square"), "-123;44.97337;-122.873;45.06346");
  EXPECT_FALSE(analysis_.UsedWorldExtent);
  ExpectTempFolderAsBefore();
}

}  // namespace
}  // namespace bkedit
