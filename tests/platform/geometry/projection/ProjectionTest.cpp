#include "platform/geometry/Projection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <proj.h>
#include <unistd.h>

#include <cmath>
#include <fstream>

#include "NewDatasets.h"
#include "TempFolder.h"
#include "platform/files/Paths.h"
#include "platform/files/WholeFile.h"
#include "platform/geometry/VmacGeometry.h"
#include "platform/interp/VmacEngine.h"
#include "platform/workspace/Table.h"
#include "platform/workspace/Workspace.h"

using varnell::testing::InPlace;
using varnell::testing::NewCoverage;
using varnell::testing::NewGrid;

namespace platform::geometry {
namespace {

namespace ws = platform::workspace;
using ::testing::HasSubstr;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == ';') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  lines.push_back(line);
  return lines;
}

// PROJ's own answer for a point in degrees on the ellipsoid of target.
ws::Point ProjAnswer(const std::string& target, ws::Point lonLat, const std::string& figure) {
  PJ_CONTEXT* ctx = proj_context_create();
  std::string source = "+proj=longlat " + figure + " +no_defs +type=crs";
  PJ* raw = proj_create_crs_to_crs(ctx, source.c_str(), (target + " +no_defs +type=crs").c_str(), nullptr);
  EXPECT_NE(raw, nullptr) << target;
  PJ* op = proj_normalize_for_visualization(ctx, raw);
  PJ_COORD r = proj_trans(op, PJ_FWD, proj_coord(lonLat.x, lonLat.y, 0, 0));
  proj_destroy(op);
  proj_destroy(raw);
  proj_context_destroy(ctx);
  return {r.xy.x, r.xy.y};
}

TEST(ProjectionMapping, OneCaseOfEachProjectionAgainstProj) {
  struct Case {
    const char* lines;  // the output description
    const char* proj;   // the same system written for PROJ by hand
    const char* figure; // its earth
    ws::Point point;    // degrees
  };
  const Case cases[] = {
      {"PROJECTION UTM;ZONE 10;DATUM WGS84;UNITS METERS;PARAMETERS", "+proj=utm +zone=10 +ellps=WGS84", "+ellps=WGS84", {-123.5, 45.25}},
      {"PROJECTION ALBERS;UNITS METERS;SPHEROID CLARKE1866;PARAMETERS;29 30 0;45 30 0;-96 0 0;23 0 0;1000;2000",
       "+proj=aea +lat_1=29.5 +lat_2=45.5 +lon_0=-96 +lat_0=23 +x_0=1000 +y_0=2000 +ellps=clrk66", "+ellps=clrk66", {-100, 40}},
      {"PROJECTION LAMBERT;UNITS FEET;DATUM NAD83;PARAMETERS;33 0 0;45 0 0;-100 30 0;40 0 0;0;0",
       "+proj=lcc +lat_1=33 +lat_2=45 +lon_0=-100.5 +lat_0=40 +ellps=GRS80 +units=us-ft", "+ellps=GRS80", {-98, 38}},
      {"PROJECTION TRANSVERSE;UNITS METERS;SPHEROID GRS1980;PARAMETERS;0.9996;-75 0 0;0 0 0;500000;0",
       "+proj=tmerc +k_0=0.9996 +lon_0=-75 +lat_0=0 +x_0=500000 +ellps=GRS80", "+ellps=GRS80", {-74, 41}},
      {"PROJECTION MERCATOR;SPHEROID WGS84;PARAMETERS;10 0 0;5 0 0;0;0", "+proj=merc +lon_0=10 +lat_ts=5 +ellps=WGS84",
       "+ellps=WGS84", {12, 50}},
      {"PROJECTION POLAR;SPHEROID WGS84;PARAMETERS;-45 0 0;-71 0 0;0;0",
       "+proj=stere +lat_0=-90 +lat_ts=-71 +lon_0=-45 +ellps=WGS84", "+ellps=WGS84", {-40, -75}},
      {"PROJECTION POLYCONIC;SPHEROID CLARKE1866;PARAMETERS;-96 0 0;30 0 0;0;0", "+proj=poly +lon_0=-96 +lat_0=30 +ellps=clrk66",
       "+ellps=clrk66", {-90, 35}},
      {"PROJECTION CASSINI;SPHEROID CLARKE1880;PARAMETERS;-61 20 0;10 26 30;0;0",
       "+proj=cass +lon_0=-61.3333333333333 +lat_0=10.4416666666667 +ellps=clrk80", "+ellps=clrk80", {-61, 10.5}},
      {"PROJECTION BONNE;SPHEROID BESSEL;PARAMETERS;10 0 0;45 0 0;0;0", "+proj=bonne +lon_0=10 +lat_1=45 +ellps=bessel",
       "+ellps=bessel", {12, 47}},
      {"PROJECTION ROBINSON;SPHEROID WGS84;PARAMETERS;0 0 0;0;0", "+proj=robin +lon_0=0 +ellps=WGS84", "+ellps=WGS84", {30, 30}},
      {"PROJECTION EQUIDISTANT;SPHEROID WGS84;PARAMETERS;1;20 0 0;40 0 0;45 0 0;0;0",
       "+proj=eqdc +lat_1=45 +lat_2=45 +lon_0=20 +lat_0=40 +ellps=WGS84", "+ellps=WGS84", {22, 46}},
      {"PROJECTION SIMPLE_CONIC;SPHEROID WGS84;PARAMETERS;2;20 0 0;40 0 0;35 0 0;55 0 0",
       "+proj=eqdc +lat_1=35 +lat_2=55 +lon_0=20 +lat_0=40 +ellps=WGS84", "+ellps=WGS84", {22, 46}},
      {"PROJECTION OBLIQUE_MERCATOR;SPHEROID CLARKE1866;PARAMETERS;2;0.9999;-86 0 0;25 0 0;30;0;0",
       "+proj=omerc +lonc=-86 +lat_0=25 +alpha=30 +k_0=0.9999 +ellps=clrk66", "+ellps=clrk66", {-85, 26}},
      {"PROJECTION OBLIQUE_MERCATOR;SPHEROID CLARKE1866;PARAMETERS;1;1;40 0 0;-110 0 0;35 0 0;-90 0 0;45 0 0;0;0",
       "+proj=omerc +lat_0=40 +lon_1=-110 +lat_1=35 +lon_2=-90 +lat_2=45 +k_0=1 +ellps=clrk66", "+ellps=clrk66", {-100, 40}},
      {"PROJECTION TWO_POINT_EQUIDISTANT;SPHEROID WGS84;PARAMETERS;-10 0 0;40 0 0;10 0 0;45 0 0",
       "+proj=tpeqd +lon_1=-10 +lat_1=40 +lon_2=10 +lat_2=45 +ellps=WGS84", "+ellps=WGS84", {0, 42}},
      {"PROJECTION SPACE_OBLIQUE_MERCATOR;SPHEROID WGS84;PARAMETERS;5;30", "+proj=lsat +lsat=5 +path=30 +ellps=WGS84",
       "+ellps=WGS84", {-80, 40}},
      {"PROJECTION GREATBRITAIN_GRID;PARAMETERS", "+proj=tmerc +lat_0=49 +lon_0=-2 +k_0=0.9996012717 +x_0=400000 +y_0=-100000 +ellps=airy",
       "+ellps=airy", {-1, 52}},
      {"PROJECTION NEWZEALAND_GRID;PARAMETERS", "+proj=nzmg +lat_0=-41 +lon_0=173 +x_0=2510000 +y_0=6023150 +ellps=intl",
       "+ellps=intl", {174, -41}},
      {"PROJECTION ALASKA_GRID;PARAMETERS", "+proj=alsk +ellps=clrk66", "+ellps=clrk66", {-150, 62}},
      {"PROJECTION RSO;PARAMETERS;1",
       "+proj=omerc +no_uoff +lat_0=4 +lonc=102.25 +alpha=323.0257905 +gamma=323.130102361111 +k=0.99984 +x_0=804670.24 +ellps=evrst69",
       "+ellps=evrst69", {102, 4}},
      {"PROJECTION UPS;SPHEROID WGS84;PARAMETERS;SOUTHPOLE", "+proj=ups +south +ellps=WGS84", "+ellps=WGS84", {10, -85}},
      {"PROJECTION STEREOGRAPHIC;SPHEROID WGS84;PARAMETERS;2;10 0 0;-70 0 0;SOUTHPOLE;-71 0 0",
       "+proj=stere +lat_0=-90 +lat_ts=-71 +lon_0=10 +ellps=WGS84", "+ellps=WGS84", {12, -75}},
      // On a sphere: the radius on the PARAMETERS line.
      {"PROJECTION AZIMUTHAL;PARAMETERS 6370997 6370997;6370997;-100 0 0;40 0 0;0;0",
       "+proj=aeqd +lon_0=-100 +lat_0=40 +R=6370997", "+R=6370997", {-90, 45}},
      {"PROJECTION GNOMONIC;PARAMETERS 6371000 6371000;6371000;0 0 0;0 0 0;0;0", "+proj=gnom +lon_0=0 +lat_0=0 +R=6371000",
       "+R=6371000", {10, 10}},
      {"PROJECTION LAMBERT_AZIMUTH;PARAMETERS 6370997 6370997;6370997;-100 0 0;45 0 0;0;0",
       "+proj=laea +lon_0=-100 +lat_0=45 +R=6370997", "+R=6370997", {-90, 40}},
      {"PROJECTION ORTHOGRAPHIC;PARAMETERS 6370997 6370997;6370997;0 0 0;45 0 0;0;0", "+proj=ortho +lon_0=0 +lat_0=45 +R=6370997",
       "+R=6370997", {10, 50}},
      {"PROJECTION STEREOGRAPHIC;PARAMETERS 6370997 6370997;1;6370997;0 0 0;45 0 0;0;0",
       "+proj=stere +lon_0=0 +lat_0=45 +R=6370997", "+R=6370997", {5, 40}},
      {"PROJECTION STEREOGRAPHIC;PARAMETERS 6370997 6370997;2;0 0 0;0 0 0;EQUATORIAL;1",
       "+proj=stere +lon_0=0 +lat_0=0 +k_0=1 +R=6370997", "+R=6370997", {5, 5}},
      {"PROJECTION EQUIRECTANGULAR;PARAMETERS 6370997 6370997;6370997;0 0 0;30 0 0;0;0",
       "+proj=eqc +lon_0=0 +lat_ts=30 +R=6370997", "+R=6370997", {20, 20}},
      {"PROJECTION GRINTEN;PARAMETERS 6370997 6370997;6370997;0 0 0;0;0", "+proj=vandg +lon_0=0 +R=6370997", "+R=6370997", {60, 30}},
      {"PROJECTION TIMES;PARAMETERS 6370997 6370997;6370997;0 0 0;0;0", "+proj=times +lon_0=0 +R=6370997", "+R=6370997", {60, 30}},
      {"PROJECTION SINUSOIDAL;PARAMETERS 6370997 6370997;6370997;-60 0 0;0;0", "+proj=sinu +lon_0=-60 +R=6370997", "+R=6370997", {-50, -20}},
      {"PROJECTION MILLER;PARAMETERS 6370997 6370997;6370997;0 0 0;0;0", "+proj=mill +lon_0=0 +R=6370997", "+R=6370997", {60, 60}},
      {"PROJECTION CRASTER_PARABOLIC;PARAMETERS 6370997 6370997;20 0 0", "+proj=crast +lon_0=20 +R=6370997", "+R=6370997", {60, 30}},
      {"PROJECTION ECKERTIV;PARAMETERS 6370997 6370997;0 0 0", "+proj=eck4 +lon_0=0 +R=6370997", "+R=6370997", {60, 30}},
      {"PROJECTION ECKERT VI;PARAMETERS 6370997 6370997;0 0 0", "+proj=eck6 +lon_0=0 +R=6370997", "+R=6370997", {60, 30}},
      {"PROJECTION FLAT_POLAR_QUARTIC;PARAMETERS 6370997 6370997;0 0 0", "+proj=mbtfpq +lon_0=0 +R=6370997", "+R=6370997", {60, 30}},
      {"PROJECTION GALL_STEREOGRAPHIC;PARAMETERS 6370997 6370997;0 0 0", "+proj=gall +lon_0=0 +R=6370997", "+R=6370997", {60, 30}},
      {"PROJECTION HAMMER_AITOFF;PARAMETERS 6370997 6370997;0 0 0", "+proj=hammer +lon_0=0 +R=6370997", "+R=6370997", {60, 30}},
      {"PROJECTION MOLLWEIDE;PARAMETERS 6370997 6370997;0 0 0", "+proj=moll +lon_0=0 +R=6370997", "+R=6370997", {60, 30}},
      {"PROJECTION BIPOLAR_OBLIQUE;PARAMETERS 6370997 6370997", "+proj=bipc +ns +R=6370997", "+R=6370997", {-90, 20}},
      {"PROJECTION CHAMBERLIN;PARAMETERS 6370997 6370997;-110 0 0;50 0 0;-120 0 0;30 0 0;-90 0 0;35 0 0",
       "+proj=chamb +lat_1=50 +lon_1=-110 +lat_2=30 +lon_2=-120 +lat_3=35 +lon_3=-90 +R=6370997", "+R=6370997", {-105, 40}},
      {"PROJECTION PERSPECTIVE;PARAMETERS 6370997 6370997;6370997;35900000;-75 0 0;40 0 0;0;0",
       "+proj=nsper +lon_0=-75 +lat_0=40 +h=35900000 +R=6370997", "+R=6370997", {-70, 42}},
      {"PROJECTION CYLINDRICAL;PARAMETERS 6370997 6370997;1;0 0 0;30 0 0", "+proj=cea +lon_0=0 +lat_ts=30 +R=6370997",
       "+R=6370997", {20, 20}},
      {"PROJECTION CYLINDRICAL;PARAMETERS 6370997 6370997;2;6370997;-110 0 0;35 0 0;-90 0 0;45 0 0;1",
       "+proj=ocea +lon_1=-110 +lat_1=35 +lon_2=-90 +lat_2=45 +k_0=1 +R=6370997", "+R=6370997", {-100, 40}},
      {"PROJECTION CYLINDRICAL;PARAMETERS 6370997 6370997;3;6370997;-100 0 0;40 0 0;45;1",
       "+proj=ocea +lonc=-100 +lat_0=40 +alpha=45 +k_0=1 +R=6370997", "+R=6370997", {-100, 40}},
  };
  for (const auto& c : cases) {
    ProjectionDescription geographic = ParseProjection(Lines(std::string("PROJECTION GEOGRAPHIC;UNITS DD;PARAMETERS")));
    ProjectionDescription target = ParseProjection(Lines(c.lines));
    // Both on one earth: the source takes the target's figure.
    ProjDefinition def = ToProj(target);
    ws::Point expected = ProjAnswer(c.proj, c.point, c.figure);
    ProjectionDescription source = geographic;
    source.spheroid = target.spheroid;
    source.datum = target.datum;
    if (std::string(c.figure) == "+R=6370997" || std::string(c.figure) == "+R=6371000") {
      source.spheroid = "";
      source.datum = "";
      source.projection = "GEOGRAPHIC";
    }
    try {
      std::string geo = "+proj=longlat " + std::string(c.figure) + " +no_defs +type=crs";
      PJ_CONTEXT* ctx = proj_context_create();
      PJ* raw = proj_create_crs_to_crs(ctx, geo.c_str(), def.shiftless.c_str(), nullptr);
      ASSERT_NE(raw, nullptr) << def.shiftless;
      PJ* op = proj_normalize_for_visualization(ctx, raw);
      PJ_COORD r = proj_trans(op, PJ_FWD, proj_coord(c.point.x, c.point.y, 0, 0));
      proj_destroy(op);
      proj_destroy(raw);
      proj_context_destroy(ctx);
      EXPECT_NEAR(r.xy.x, expected.x, 1e-6) << c.lines << "\n" << def.crs;
      EXPECT_NEAR(r.xy.y, expected.y, 1e-6) << c.lines << "\n" << def.crs;
    } catch (const std::exception& e) {
      ADD_FAILURE() << c.lines << ": " << e.what();
    }
  }
}

// State plane zones by their FIPS numbers, each within its own datum; the
// figures are PROJ's own answers (cs2cs between the EPSG systems).
TEST(ProjectionMapping, StatePlaneZonesByFipsNumber) {
  struct Case {
    const char* datum;
    const char* target;
    ws::Point point, expected;
  };
  const Case cases[] = {
      {"NAD83", "PROJECTION STATEPLANE;UNITS METERS;FIPSZONE 4601;DATUM NAD83;PARAMETERS", {-120.5, 47.8},
       {524969.9722, 88999.4922}},
      {"NAD83", "PROJECTION STATEPLANE;UNITS FEET;FIPSZONE 4601;DATUM NAD83;PARAMETERS", {-120.5, 47.8},
       {1722338.9842, 291992.5007}},
      {"NAD83", "PROJECTION STATEPLANE;FIPSZONE 402;DATUM NAD83;PARAMETERS", {-122.3, 38.5}, {1973831.0974, 592548.4870}},
      {"NAD27", "PROJECTION STATEPLANE;UNITS FEET;FIPSZONE 4601;PARAMETERS", {-120.5, 47.8}, {2081924.8846, 291991.5402}},
  };
  for (const auto& c : cases) {
    auto source = ParseProjection(Lines(std::string("PROJECTION GEOGRAPHIC;UNITS DD;DATUM ") + c.datum + ";PARAMETERS"));
    Projector projector(source, ParseProjection(Lines(c.target)));
    ws::Point p = projector.Forward(c.point);
    EXPECT_NEAR(p.x, c.expected.x, 1e-3) << c.target;
    EXPECT_NEAR(p.y, c.expected.y, 1e-3) << c.target;
    auto back = projector.TryInverse(p);
    ASSERT_TRUE(back) << c.target;
    EXPECT_NEAR(back->x, c.point.x, 1e-9) << c.target;
  }
}

TEST(ProjectionMapping, WhatCannotBeExpressedIsNamed) {
  struct Case {
    const char* lines;
    const char* named;
  };
  const Case cases[] = {
      {"PROJECTION GEOCENTRIC;PARAMETERS", "GEOCENTRIC"},
      {"PROJECTION LOCAL;PARAMETERS;0 0 0;0 0 0", "LOCAL"},
      {"PROJECTION ALASKA_E;PARAMETERS", "ALASKA_E"},
      {"PROJECTION STATEPLANE;FIPSZONE 9999;DATUM NAD83;PARAMETERS", "STATEPLANE (FIPSZONE 9999, DATUM NAD83)"},
      {"PROJECTION STATEPLANE;FIPSZONE 4601;DATUM WGS84;PARAMETERS", "STATEPLANE (FIPSZONE 4601, DATUM WGS84)"},
      {"PROJECTION STATEPLANE;FIPSZONE 46.5;PARAMETERS", "FIPSZONE \"46.5\""},
      {"PROJECTION UTM;ZONE 61;PARAMETERS", "UTM zone"},
      {"PROJECTION UTM;ZONE 10;DATUM ADI_E;PARAMETERS", "DATUM ADI_E"},
      {"PROJECTION UTM;ZONE 10;SPHEROID PLUTO;PARAMETERS", "SPHEROID PLUTO"},
      {"PROJECTION GEOGRAPHIC;UNITS DS;PARAMETERS", "UNITS DS"},
      {"PROJECTION ALBERS;PARAMETERS;29 30 0", "second standard parallel"},
      {"PROJECTION NOWHERE;PARAMETERS", "NOWHERE"},
  };
  for (const auto& c : cases) {
    try {
      ToProj(ParseProjection(Lines(c.lines)));
      ADD_FAILURE() << c.lines;
    } catch (const GeometryError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.named)) << c.lines;
    }
  }
  EXPECT_THROW(ParseProjection(Lines("UNITS METERS")), GeometryError);
  EXPECT_THROW(ParseProjection(Lines("PROJECTION UTM;XSHIFT abc")), GeometryError);
}

// The Vmac engine with the geometry commands, over a folder on drive W:.
class ProjectCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    ws::Workspace::Create(root_ / "ws");
    auto map = platform::files::DriveMap::Empty();
    map.SetDrive('W', root_);
    platform::files::SetDriveMap(map);
    RegisterGeometryCommands(engine_);
    Run("workspace W:\\ws");
  }
  void TearDown() override {
    platform::files::SetDriveMap(platform::files::DriveMap());
  }
  interp::CommandResult Run(const std::string& line, const std::vector<std::string>& input = {}) {
    for (const auto& l : input) engine_.PushString(l);
    return engine_.Execute(line);
  }
  std::vector<double> Numbers(const std::filesystem::path& file) {
    std::vector<double> v;
    std::ifstream in(file);
    for (double d; in >> d;) v.push_back(d);
    return v;
  }
  varnell::testing::TempFolder temp_{"projection"};
  std::filesystem::path root_ = temp_.Path();
  interp::VmacEngine engine_;
};

const std::vector<std::string> kToUtm10 = {"OUTPUT", "PROJECTION UTM", "ZONE 10", "UNITS METERS", "DATUM WGS84",
                                           "PARAMETERS", "END"};
const std::vector<std::string> kToGeographic = {"OUTPUT", "PROJECTION GEOGRAPHIC", "UNITS DD", "DATUM WGS84",
                                                "PARAMETERS", "END"};

TEST_F(ProjectCommand, FileToUtmAndBack) {
  // 45 N 123 W on WGS 84 in UTM zone 10 is 500000.000000, 4982950.400227 by
  // PROJ's cs2cs; 46 N on the same meridian is 500000.000000, 5094047.492081.
  std::ofstream(root_ / "ws" / "pts.txt") << "-123 45\r\n-123,46\n";
  std::ofstream(root_ / "ws" / "pts.txt.prj") << "Projection GEOGRAPHIC\nUnits DD\nDatum WGS84\nParameters\n";
  auto r = Run("PROJECT FILE W:\\ws\\pts.txt W:\\ws\\utm.txt", kToUtm10);
  ASSERT_EQ(r.severity, 0) << (r.messages.empty() ? "" : r.messages[0]);
  auto utm = Numbers(root_ / "ws" / "utm.txt");
  ASSERT_EQ(utm.size(), 4u);
  EXPECT_NEAR(utm[0], 500000.000000, 1e-6);
  EXPECT_NEAR(utm[1], 4982950.400227, 1e-6);
  EXPECT_NEAR(utm[2], 500000.000000, 1e-6);
  EXPECT_NEAR(utm[3], 5094047.492081, 1e-6);

  std::ofstream(root_ / "ws" / "utm.txt.prj") << "Projection UTM\nZone 10\nDatum WGS84\nUnits METERS\nParameters\n";
  r = Run("PROJECT FILE utm.txt back.txt", kToGeographic);
  ASSERT_EQ(r.severity, 0) << (r.messages.empty() ? "" : r.messages[0]);
  auto back = Numbers(root_ / "ws" / "back.txt");
  ASSERT_EQ(back.size(), 4u);
  EXPECT_NEAR(back[0], -123, 1e-9);
  EXPECT_NEAR(back[1], 45, 1e-9);
  EXPECT_NEAR(back[3], 46, 1e-9);
}

TEST_F(ProjectCommand, RefusalsAnswerSeverityTwo) {
  std::ofstream(root_ / "ws" / "pts.txt") << "-123 45\n";
  auto r = Run("PROJECT FILE pts.txt out.txt", kToUtm10);
  EXPECT_EQ(r.severity, 2);  // no pts.txt.prj
  std::ofstream(root_ / "ws" / "pts.txt.prj") << "Projection GEOGRAPHIC\nUnits DD\nParameters\n";
  r = Run("PROJECT FILE pts.txt out.txt", {"OUTPUT", "PROJECTION GEOCENTRIC", "PARAMETERS", "END"});
  ASSERT_EQ(r.severity, 2);
  EXPECT_THAT(r.messages.back(), HasSubstr("GEOCENTRIC"));
  std::ofstream(root_ / "ws" / "bad.txt") << "-123 45\nx y\n";
  std::ofstream(root_ / "ws" / "bad.txt.prj") << "Projection GEOGRAPHIC\nUnits DD\nParameters\n";
  r = Run("PROJECT FILE bad.txt out.txt", kToUtm10);
  ASSERT_EQ(r.severity, 2);
  EXPECT_THAT(r.messages.back(), HasSubstr("Line 2"));
  EXPECT_FALSE(std::filesystem::exists(root_ / "ws" / "out.txt"));
}

// A sphere's radius given as the projection's first value line is the
// radius used. The sinusoidal on a sphere by its closed formula:
// x = R (lon - lon0) cos(lat), y = R lat (radians); for R = 6371000, lon
// -120.5, lon0 -120, lat 47: -37917.3788094294, 5226161.55229426 (the
// workstation's 6370997 would give -37917.3609547541, 5226159.09138002).
TEST_F(ProjectCommand, ASphereTakesTheRadiusOfItsValueLine) {
  std::ofstream(root_ / "ws" / "pts.txt") << "-120.5 47\n";
  std::ofstream(root_ / "ws" / "pts.txt.prj") << "Projection GEOGRAPHIC\nUnits DD\nParameters\n";
  auto r = Run("PROJECT FILE pts.txt sinu.txt", {"OUTPUT", "PROJECTION SINUSOIDAL", "UNITS METERS", "PARAMETERS",
                                                  "6371000", "-120 0 0", "0", "0", "END"});
  ASSERT_EQ(r.severity, 0) << (r.messages.empty() ? "" : r.messages[0]);
  auto xy = Numbers(root_ / "ws" / "sinu.txt");
  ASSERT_EQ(xy.size(), 2u);
  EXPECT_NEAR(xy[0], -37917.3788094294, 1e-6);
  EXPECT_NEAR(xy[1], 5226161.55229426, 1e-6);
}

// Value lines beyond those a projection reads, and lines that are none of
// its keywords, are refused, and nothing is written; a projection file that
// cannot be read is named in the message.
TEST_F(ProjectCommand, SurplusValueLinesAndBadProjectionFilesAreRefused) {
  std::ofstream(root_ / "ws" / "pts.txt") << "-120.5 47\n";
  std::ofstream(root_ / "ws" / "pts.txt.prj") << "Projection GEOGRAPHIC\nUnits DD\nParameters\n";
  const std::vector<std::string> sinusoidal = {"OUTPUT", "PROJECTION SINUSOIDAL", "PARAMETERS", "6371000", "-120 0 0",
                                               "0", "0"};
  struct Case {
    std::vector<std::string> extra;
    const char* named;
  };
  const Case cases[] = {
      {{"777"}, "PROJECTION SINUSOIDAL takes 4 value lines; \"777\" is one more than it reads"},
      {{"junk"}, "\"junk\" is one more"},
      {{"BOGUS 12"}, "\"BOGUS 12\" is one more"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> input = sinusoidal;
    input.insert(input.end(), c.extra.begin(), c.extra.end());
    input.push_back("END");
    auto r = Run("PROJECT FILE pts.txt out.txt", input);
    EXPECT_EQ(r.severity, 2) << c.named;
    ASSERT_FALSE(r.messages.empty());
    EXPECT_THAT(r.messages.back(), HasSubstr(c.named));
    EXPECT_FALSE(std::filesystem::exists(root_ / "ws" / "out.txt"));
  }
  auto r = Run("PROJECT FILE pts.txt out.txt", {"OUTPUT", "BOGUS 12", "PROJECTION UTM", "ZONE 10", "PARAMETERS", "END"});
  EXPECT_EQ(r.severity, 2);
  EXPECT_THAT(r.messages.back(), HasSubstr("Unknown projection keyword \"BOGUS\""));

  std::ofstream(root_ / "ws" / "pts.txt.prj") << "\x01\x1b[2Jgarbage here\nmore\n";
  r = Run("PROJECT FILE pts.txt out.txt", kToUtm10);
  EXPECT_EQ(r.severity, 2);
  ASSERT_FALSE(r.messages.empty());
  EXPECT_EQ(r.messages.back(), "W:\\ws\\pts.txt.prj: Unknown projection keyword \"\\x01\\x1B[2JGARBAGE\"");
  std::ofstream(root_ / "ws" / "pts.txt.prj") << "Projection GEOGRAPHIC\nUnits DD\nParameters\n1\n";
  r = Run("PROJECT FILE pts.txt out.txt", kToUtm10);
  EXPECT_EQ(r.severity, 2);
  EXPECT_THAT(r.messages.back(), HasSubstr("W:\\ws\\pts.txt.prj: PROJECTION GEOGRAPHIC takes 0 value lines"));
  EXPECT_FALSE(std::filesystem::exists(root_ / "ws" / "out.txt"));
}

TEST_F(ProjectCommand, CoverageEveryVertexThenRebuilt) {
  auto cov = NewCoverage(root_ / "ws" / "geo", {-123, 45, -123, 46});
  ws::Arc arc;
  arc.id = 1;
  arc.points = {{-123, 45}, {-123, 46}};
  cov.WriteArcs(InPlace(cov), {arc});
  ws::Table aat;
  aat.AddItem({"LENGTH", 8, 18, 'F', 5});
  aat.AddItem({"GEO#", 4, 5, 'B', 0});
  aat.AddItem({"GEO-ID", 4, 5, 'B', 0});
  aat.AddItem({"NAME", 10, 10, 'C', 0});
  aat.AddRecord();
  aat.SetNumber(0, 0, 1);
  aat.SetNumber(0, 1, 1);
  aat.SetNumber(0, 2, 7);
  aat.SetStored(0, 3, "Main St");
  cov.WriteTable(InPlace(cov), "aat", aat);
  std::ofstream(root_ / "ws" / "geo" / "prj.tdf") << "Projection GEOGRAPHIC\nUnits DD\nDatum WGS84\nParameters\n";

  auto r = Run("PROJECT COVER geo utm", kToUtm10);
  ASSERT_EQ(r.severity, 0) << (r.messages.empty() ? "" : r.messages[0]);
  ws::Coverage out(root_ / "ws" / "utm");
  auto arcs = out.ReadArcs();
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_NEAR(arcs[0].points[1].y, 5094047.492081, 1e-6);
  // On the central meridian the length is the difference of the northings.
  const double length = 5094047.492081 - 4982950.400227;
  EXPECT_NEAR(arcs[0].length, length, 1e-5);
  auto table = out.ReadTable("aat");
  EXPECT_NEAR(table.Number(0, 0).value(), length, 1e-4);
  EXPECT_GE(table.FindItem("UTM-ID"), 0);
  EXPECT_EQ(table.Records()[0][3], "Main St");
  auto e = out.ReadExtent();
  EXPECT_NEAR(e.ymin, 4982950.400227, 1e-4);
  EXPECT_NEAR(e.ymax, 5094047.492081, 1e-4);
  EXPECT_THAT(platform::files::ReadWholeFile(root_ / "ws" / "utm" / "prj.tdf"), HasSubstr("Zone          10"));

  // A second run over the first refuses to overwrite it.
  r = Run("PROJECT COVER geo utm", kToUtm10);
  EXPECT_EQ(r.severity, 2);
}

TEST_F(ProjectCommand, GridResampling) {
  // A 4 by 4 grid of 10 m cells whose values rise by 1 a column; the output
  // is the same system shifted 1000 m east.
  ws::Grid grid;
  grid.cellSize = 10;
  grid.xmin = 500000;
  grid.ymin = 4980000;
  grid.ncols = grid.nrows = 4;
  grid.isInteger = true;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) grid.cells.push_back(c);
  NewGrid(root_ / "ws" / "ramp", grid);
  std::ofstream(root_ / "ws" / "ramp" / "prj.tdf") << "Projection UTM\nZone 10\nDatum WGS84\nUnits METERS\nParameters\n";
  std::vector<std::string> shifted = {"OUTPUT", "PROJECTION UTM", "ZONE 10", "XSHIFT 1000", "DATUM WGS84", "PARAMETERS", "END"};

  for (const char* method : {"NEAREST", "BILINEAR", "CUBIC"}) {
    std::string out = std::string("same") + method;
    auto r = Run("PROJECT GRID ramp " + out + " # " + method, shifted);
    ASSERT_EQ(r.severity, 0) << method << (r.messages.empty() ? "" : r.messages[0]);
    auto g = ws::Grid::Read(root_ / "ws" / out);
    EXPECT_EQ(g.ncols, 4);
    EXPECT_NEAR(g.xmin, 501000, 1e-6);
    ASSERT_EQ(g.cells.size(), 16u);
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(g.cells[static_cast<size_t>(c)].value_or(-1), c, 1e-9) << method;
  }
  // Cells of 5 m: centres a quarter cell apart from the input's.
  auto r = Run("PROJECT GRID ramp half # BILINEAR 5", shifted);
  ASSERT_EQ(r.severity, 0) << (r.messages.empty() ? "" : r.messages[0]);
  auto g = ws::Grid::Read(root_ / "ws" / "half");
  ASSERT_EQ(g.ncols, 8);
  EXPECT_FALSE(g.isInteger);
  // Output column 1 (centre 7.5 m in) lies a quarter of the way from input column 0 to 1.
  EXPECT_NEAR(g.cells[1].value_or(-1), 0.25, 1e-9);
  EXPECT_NEAR(g.cells[4].value_or(-1), 1.75, 1e-9);
  r = Run("PROJECT GRID ramp bad # SIDEWAYS", shifted);
  EXPECT_EQ(r.severity, 2);
}

// Values out of their range are refused, not wrapped (a central meridian of
// 400 is not 40); the bounds themselves are accepted. The ranges are the
// wizards': longitudes -180 to 180, latitudes -90 to 90, scale factors and
// heights above 0, azimuths -360 to 360, satellites 1 to 5, paths 1 to 233.
TEST(ProjectionMapping, ParametersOutOfRangeAreRefused) {
  struct Case {
    const char* lines;
    const char* named;  // "" when the description is accepted
  };
  const Case cases[] = {
      {"PROJECTION TRANSVERSE;PARAMETERS;1;400 0 0;0;0;0", "central meridian \"400 0 0\" is out of range"},
      {"PROJECTION MERCATOR;PARAMETERS;-180 0 0.1;0;0;0", "central meridian"},
      {"PROJECTION POLYCONIC;PARAMETERS;-123;95;0;0", "latitude of the origin \"95\""},
      {"PROJECTION ALBERS;PARAMETERS;29 30 0;90 0 1;-96;23;0;0", "second standard parallel"},
      {"PROJECTION TRANSVERSE;PARAMETERS;0;-123;45;0;0", "scale factor \"0\""},
      {"PROJECTION OBLIQUE_MERCATOR;PARAMETERS;2;1;-123;45;400;0;0", "azimuth \"400\""},
      {"PROJECTION SPACE_OBLIQUE_MERCATOR;PARAMETERS;7;10", "satellite number"},
      {"PROJECTION SPACE_OBLIQUE_MERCATOR;PARAMETERS;5;250", "path number"},
      {"PROJECTION PERSPECTIVE;PARAMETERS;6370997;-1;0;0;0;0", "height"},
      {"PROJECTION TWO_POINT_EQUIDISTANT;PARAMETERS;-123;45;200;46", "longitude of the second point"},
      {"PROJECTION TRANSVERSE;PARAMETERS;0.9996;180;-90;0;0", ""},
      {"PROJECTION TRANSVERSE;PARAMETERS;1;-180 0 0;90;0;0", ""},
      {"PROJECTION OBLIQUE_MERCATOR;PARAMETERS;2;1;-123;45;-360;0;0", ""},
      {"PROJECTION SPACE_OBLIQUE_MERCATOR;PARAMETERS;5;233", ""},
  };
  for (const auto& c : cases) {
    try {
      ToProj(ParseProjection(Lines(c.lines)));
      EXPECT_STREQ(c.named, "") << c.lines << " was accepted";
    } catch (const GeometryError& e) {
      if (*c.named == 0)
        ADD_FAILURE() << c.lines << ": " << e.what();
      else
        EXPECT_THAT(e.what(), HasSubstr(c.named)) << c.lines;
    }
  }
}

TEST_F(ProjectCommand, AnOutOfRangeParameterWritesNothing) {
  std::ofstream(root_ / "ws" / "pts.txt") << "-123 45\n";
  std::ofstream(root_ / "ws" / "pts.txt.prj") << "Projection GEOGRAPHIC\nUnits DD\nDatum WGS84\nParameters\n";
  auto r = Run("PROJECT FILE pts.txt out.txt",
               {"OUTPUT", "PROJECTION TRANSVERSE", "DATUM WGS84", "PARAMETERS", "1", "400", "0", "0", "0", "END"});
  ASSERT_EQ(r.severity, 2);
  EXPECT_THAT(r.messages.back(), HasSubstr("central meridian \"400\" is out of range (-180 to 180)"));
  EXPECT_FALSE(std::filesystem::exists(root_ / "ws" / "out.txt"));
}

// Between two datums the shift of both must be known; a datum known only by
// its SPHEROID line is projected within itself, and refused towards any
// other. A state plane zone without a DATUM line is on NAD27.
TEST_F(ProjectCommand, DatumsAreShiftedOrRefused) {
  const char* kWaNorthFeet[] = {"OUTPUT", "PROJECTION STATEPLANE", "UNITS FEET", "FIPSZONE 4601", "PARAMETERS", "END"};
  struct Case {
    const char* inputPrj;
    std::vector<std::string> output;
    const char* point;
    const char* refusal;  // "" when projected
    ws::Point expected;
  };
  const Case cases[] = {
      // Voirol on Clarke 1880 to WGS 84: no shift is known for Voirol.
      {"Projection GEOGRAPHIC\nUnits DD\nDatum VOI\nSpheroid CLARKE1880\nParameters\n", kToGeographic, "3 36",
       "No datum shift is known between DATUM VOI and DATUM WGS84", {}},
      {"Projection GEOGRAPHIC\nUnits DD\nDatum WGS84\nParameters\n",
       {"OUTPUT", "PROJECTION UTM", "ZONE 31", "DATUM VOI", "SPHEROID CLARKE1880", "PARAMETERS", "END"}, "3 36",
       "No datum shift is known between DATUM WGS84 and DATUM VOI", {}},
      // Within Voirol: 3 E 36 N on Clarke 1880 in UTM zone 31 by cs2cs
      // (+proj=longlat +ellps=clrk80 to +proj=utm +zone=31 +ellps=clrk80).
      {"Projection GEOGRAPHIC\nUnits DD\nDatum VOI\nSpheroid CLARKE1880\nParameters\n",
       {"OUTPUT", "PROJECTION UTM", "ZONE 31", "DATUM VOI", "SPHEROID CLARKE1880", "PARAMETERS", "END"}, "3 36", "",
       {500000.000000, 3983660.363829}},
      // Voirol read back under its other code, VOR, is the same datum.
      {"Projection GEOGRAPHIC\nUnits DD\nDatum VOI\nSpheroid CLARKE1880\nParameters\n",
       {"OUTPUT", "PROJECTION GEOGRAPHIC", "UNITS DD", "DATUM VOR", "SPHEROID CLARKE1880", "PARAMETERS", "END"},
       "3 36", "", {3, 36}},
      // NAD83 to Washington North on NAD27 (the zone's default datum): by
      // cs2cs from +proj=longlat +ellps=GRS80 +towgs84=0,0,0 to the zone's
      // +proj=lcc (PROJ's "NAD27 / Washington North") on +ellps=clrk66
      // +towgs84=-8,160,176 +units=us-ft. Without the shift it would be
      // 2081924.8846, 291991.5402: some 90 m west and 20 m south.
      {"Projection GEOGRAPHIC\nUnits DD\nDatum NAD83\nSpheroid GRS1980\nParameters\n",
       std::vector<std::string>(std::begin(kWaNorthFeet), std::end(kWaNorthFeet)), "-120.5 47.8", "",
       {2082213.6301, 292056.8079}},
      // On NAD27 itself nothing is shifted.
      {"Projection GEOGRAPHIC\nUnits DD\nDatum NAD27\nParameters\n",
       std::vector<std::string>(std::begin(kWaNorthFeet), std::end(kWaNorthFeet)), "-120.5 47.8", "",
       {2081924.8846, 291991.5402}},
  };
  int n = 0;
  for (const auto& c : cases) {
    std::string in = "p" + std::to_string(n) + ".txt", out = "q" + std::to_string(n++) + ".txt";
    std::ofstream(root_ / "ws" / in) << c.point << "\n";
    std::ofstream(root_ / "ws" / (in + ".prj")) << c.inputPrj;
    auto r = Run("PROJECT FILE " + in + " " + out, c.output);
    if (*c.refusal) {
      ASSERT_EQ(r.severity, 2) << c.inputPrj;
      EXPECT_THAT(r.messages.back(), HasSubstr(c.refusal));
      EXPECT_FALSE(std::filesystem::exists(root_ / "ws" / out));
      continue;
    }
    ASSERT_EQ(r.severity, 0) << c.inputPrj << (r.messages.empty() ? "" : r.messages.back());
    auto v = Numbers(root_ / "ws" / out);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(v[0], c.expected.x, 1e-3) << c.inputPrj;
    EXPECT_NEAR(v[1], c.expected.y, 1e-3) << c.inputPrj;
  }
}

// An output that exists is kept, the input itself above all: severity 2 and
// nothing written, as COVER and GRID do.
TEST_F(ProjectCommand, FileNeverOverwritesAnExistingOutput) {
  std::ofstream(root_ / "ws" / "pts.txt") << "-123 45\n";
  std::ofstream(root_ / "ws" / "pts.txt.prj") << "Projection GEOGRAPHIC\nUnits DD\nDatum WGS84\nParameters\n";
  std::ofstream(root_ / "ws" / "old.txt") << "keep me\n";
  for (const char* target : {"old.txt", "pts.txt", "W:\\WS\\PTS.TXT"}) {
    auto r = Run(std::string("PROJECT FILE pts.txt ") + target, kToUtm10);
    ASSERT_EQ(r.severity, 2) << target;
    EXPECT_THAT(r.messages.back(), HasSubstr("already exists")) << target;
  }
  EXPECT_EQ(platform::files::ReadWholeFile(root_ / "ws" / "old.txt"), "keep me\n");
  EXPECT_EQ(platform::files::ReadWholeFile(root_ / "ws" / "pts.txt"), "-123 45\n");
  // The queued lines went with the refused command: the next one reads its own.
  auto r = Run("PROJECT FILE pts.txt new.txt", kToUtm10);
  ASSERT_EQ(r.severity, 0) << (r.messages.empty() ? "" : r.messages.back());
}

// Point files hold plain decimals: 500000 is not "5e+05", nor 0.00001
// "1e-05". Within one datum and system the numbers come back as written.
TEST_F(ProjectCommand, FileNumbersInPlainDecimals) {
  std::ofstream(root_ / "ws" / "pts.txt") << "-123 45\n";
  std::ofstream(root_ / "ws" / "pts.txt.prj") << "Projection GEOGRAPHIC\nUnits DD\nDatum WGS84\nParameters\n";
  auto r = Run("PROJECT FILE pts.txt utm.txt", kToUtm10);
  ASSERT_EQ(r.severity, 0) << (r.messages.empty() ? "" : r.messages.back());
  std::string utm = platform::files::ReadWholeFile(root_ / "ws" / "utm.txt");
  // 500000.000000, 4982950.400227 by cs2cs (see FileToUtmAndBack).
  EXPECT_EQ(utm.rfind("500000 4982950.4002", 0), 0u) << utm;
  EXPECT_EQ(utm.find_first_of("eE"), std::string::npos) << utm;

  std::ofstream(root_ / "ws" / "small.txt") << "0.00001 -0.000002\n100 -0.5\n";
  std::ofstream(root_ / "ws" / "small.txt.prj") << "Projection GEOGRAPHIC\nUnits DD\nDatum WGS84\nParameters\n";
  r = Run("PROJECT FILE small.txt same.txt", kToGeographic);
  ASSERT_EQ(r.severity, 0) << (r.messages.empty() ? "" : r.messages.back());
  EXPECT_EQ(platform::files::ReadWholeFile(root_ / "ws" / "same.txt"), "0.00001 -0.000002\r\n100 -0.5\r\n");
}


// The projections that take only a central meridian are on the surface
// their description names: its DATUM's ellipsoid when it gives no radius
// (PROJ takes these projections on the sphere of the ellipsoid's
// semi-major axis), the radius it gives, else the 6370997 m sphere. At 180
// E on the equator both Mollweide and Hammer-Aitoff put x at 2 sqrt 2 R:
// 18040095.696147 on WGS 84 (a = 6378137), 18019900.726477 on 6370997. A
// radius and a DATUM together are two surfaces: refused, naming both.
TEST_F(ProjectCommand, ACentralMeridianProjectionIsOnTheSurfaceItNames) {
  std::ofstream(root_ / "ws" / "pts.txt") << "180 0\n";
  std::ofstream(root_ / "ws" / "pts.txt.prj") << "Projection GEOGRAPHIC\nUnits DD\nDatum WGS84\nParameters\n";
  const double onWgs84 = 2 * std::sqrt(2.0) * 6378137, onSphere = 2 * std::sqrt(2.0) * 6370997;
  struct Case {
    std::vector<std::string> output;
    double x;            // the easting of 180 E, 0 N
    const char* refusal; // "" when projected
  };
  const Case cases[] = {
      {{"PROJECTION MOLLWEIDE", "DATUM WGS84", "PARAMETERS", "0 0 0"}, onWgs84, ""},
      {{"PROJECTION HAMMER_AITOFF", "DATUM WGS84", "PARAMETERS", "0 0 0"}, onWgs84, ""},
      {{"PROJECTION MOLLWEIDE", "SPHEROID WGS84", "PARAMETERS", "0 0 0"}, onWgs84, ""},
      {{"PROJECTION MOLLWEIDE", "PARAMETERS 6370997 6370997", "0 0 0"}, onSphere, ""},
      {{"PROJECTION MOLLWEIDE", "PARAMETERS", "0 0 0"}, onSphere, ""},
      {{"PROJECTION MOLLWEIDE", "DATUM WGS84", "PARAMETERS 6370997 6370997", "0 0 0"}, 0,
       "PROJECTION MOLLWEIDE is on the sphere of radius 6370997 its description gives; DATUM WGS84 names another "
       "surface"},
      {{"PROJECTION ECKERTIV", "RADIUS 6371000", "SPHEROID CLARKE1866", "PARAMETERS", "0 0 0"}, 0,
       "PROJECTION ECKERTIV is on the sphere of radius 6371000 its description gives; SPHEROID CLARKE1866 names"},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::vector<std::string> input = {"OUTPUT"};
    input.insert(input.end(), c.output.begin(), c.output.end());
    input.push_back("END");
    const std::string out = "m" + std::to_string(n++) + ".txt";
    auto r = Run("PROJECT FILE pts.txt " + out, input);
    if (*c.refusal) {
      EXPECT_EQ(r.severity, 2) << c.output[0];
      ASSERT_FALSE(r.messages.empty());
      EXPECT_THAT(r.messages.back(), HasSubstr(c.refusal));
      EXPECT_FALSE(std::filesystem::exists(root_ / "ws" / out));
      continue;
    }
    ASSERT_EQ(r.severity, 0) << c.output[0] << ": " << (r.messages.empty() ? "" : r.messages.back());
    auto xy = Numbers(root_ / "ws" / out);
    ASSERT_EQ(xy.size(), 2u);
    EXPECT_NEAR(xy[0], c.x, 1e-6) << c.output[0] << " " << c.output[1];
    EXPECT_NEAR(xy[1], 0, 1e-6) << c.output[0] << " " << c.output[1];
  }
}

// A world map's edge: the meridian 180 (and -180) projected onto the edge
// of the Mollweide ellipse comes back as it went (the projection's own
// points on the edge are taken), each vertex as PROJ puts it. A point
// beyond the edge is refused naming its feature.
TEST_F(ProjectCommand, MollweideBothWaysAndAPointBeyondItsEdge) {
  auto cov = NewCoverage(root_ / "ws" / "world", {-180, -60, 180, 89});
  const std::vector<ws::Point> east = {{180, -60}, {180, -15}, {180, 0}, {180, 45}, {180, 89}};
  std::vector<ws::Point> west;
  for (auto p : east) west.push_back({-p.x, p.y});
  std::vector<ws::Arc> arcs(3);
  arcs[0].id = 1, arcs[0].points = east;
  arcs[1].id = 2, arcs[1].points = west;
  arcs[2].id = 3, arcs[2].points = {{10, 10}, {20, 20}};
  cov.WriteArcs(InPlace(cov), arcs);
  std::ofstream(root_ / "ws" / "world" / "prj.tdf") << "Projection GEOGRAPHIC\nUnits DD\nDatum WGS84\nParameters\n";
  const std::vector<std::string> toMollweide = {"OUTPUT", "PROJECTION MOLLWEIDE", "UNITS METERS", "DATUM WGS84",
                                                "PARAMETERS", "0 0 0", "END"};
  auto r = Run("PROJECT COVER world moll", toMollweide);
  ASSERT_EQ(r.severity, 0) << (r.messages.empty() ? "" : r.messages.back());
  const auto projected = ws::Coverage(root_ / "ws" / "moll").ReadArcs();
  ASSERT_EQ(projected.size(), 3u);
  for (size_t a = 0; a < 3; ++a)
    for (size_t k = 0; k < arcs[a].points.size(); ++k) {
      const ws::Point expected = ProjAnswer("+proj=moll +lon_0=0 +ellps=WGS84", arcs[a].points[k], "+ellps=WGS84");
      EXPECT_NEAR(projected[a].points[k].x, expected.x, 1e-6) << "arc " << a + 1 << " vertex " << k;
      EXPECT_NEAR(projected[a].points[k].y, expected.y, 1e-6) << "arc " << a + 1 << " vertex " << k;
    }

  r = Run("PROJECT COVER moll back", kToGeographic);
  ASSERT_EQ(r.severity, 0) << (r.messages.empty() ? "" : r.messages.back());
  const auto back = ws::Coverage(root_ / "ws" / "back").ReadArcs();
  ASSERT_EQ(back.size(), 3u);
  for (size_t a = 0; a < 3; ++a)
    for (size_t k = 0; k < arcs[a].points.size(); ++k) {
      EXPECT_NEAR(back[a].points[k].x, arcs[a].points[k].x, 1e-9) << "arc " << a + 1 << " vertex " << k;
      EXPECT_NEAR(back[a].points[k].y, arcs[a].points[k].y, 1e-9) << "arc " << a + 1 << " vertex " << k;
    }

  // The same vertices by hand, to the micrometre: Mollweide on the sphere of
  // WGS 84's semi-major axis R = 6378137 puts (lon, lat) at
  // x = 2 sqrt 2 / pi R lon cos t, y = sqrt 2 R sin t, where
  // 2 t + sin 2 t = pi sin lat (solved by Newton's method in 40-digit
  // arithmetic, mpmath; cs2cs was not at hand).
  struct ByHand {
    ws::Point lonLat, xy;
  };
  const ByHand byHand[] = {
      {{180, -60}, {11674150.749276699, -6876758.993328803}}, {{180, -15}, {17658035.730786587, -1846539.117945799}},
      {{180, 0}, {18040095.696147291, 0}},                   {{180, 45}, {14538644.705234929, 5340244.911544235}},
      {{180, 89}, {1281329.820053187, 8997266.899153243}},   {{10, 10}, {992803.768485841, 1234041.345029951}},
      {{20, 20}, {1928873.265415846, 2453585.882399320}},
  };
  for (const ByHand& h : byHand) {
    bool seen = false;
    for (const auto& arc : projected)
      for (size_t k = 0; k < arc.points.size(); ++k) {
        const ws::Point from = arcs[static_cast<size_t>(arc.id - 1)].points[k];
        if (from.x != h.lonLat.x || from.y != h.lonLat.y) continue;
        seen = true;
        EXPECT_NEAR(arc.points[k].x, h.xy.x, 1e-6) << h.lonLat.x << " " << h.lonLat.y;
        EXPECT_NEAR(arc.points[k].y, h.xy.y, 1e-6) << h.lonLat.x << " " << h.lonLat.y;
      }
    EXPECT_TRUE(seen) << h.lonLat.x << " " << h.lonLat.y;
  }
  // The map's edge as worked out by hand above (a rounding beyond the edge
  // or within it): taken back to the meridian 180.
  auto typed = NewCoverage(root_ / "ws" / "typed", {-18040095.696147291, 0, 18040095.696147291, 5340244.911544235});
  std::vector<ws::Arc> typedArcs(1);
  typedArcs[0].id = 1, typedArcs[0].points = {{18040095.696147291, 0}, {14538644.705234929, 5340244.911544235},
                                              {-18040095.696147291, 0}};
  typed.WriteArcs(InPlace(typed), typedArcs);
  std::filesystem::copy_file(root_ / "ws" / "moll" / "prj.tdf", root_ / "ws" / "typed" / "prj.tdf");
  r = Run("PROJECT COVER typed typedback", kToGeographic);
  ASSERT_EQ(r.severity, 0) << (r.messages.empty() ? "" : r.messages.back());
  const auto typedBack = ws::Coverage(root_ / "ws" / "typedback").ReadArcs();
  ASSERT_EQ(typedBack.size(), 1u);
  const ws::Point edge[] = {{180, 0}, {180, 45}, {-180, 0}};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(typedBack[0].points[k].x, edge[k].x, 1e-9) << k;
    EXPECT_NEAR(typedBack[0].points[k].y, edge[k].y, 1e-9) << k;
  }

  // 60 km beyond the edge on the equator: no point of the map.
  auto far = NewCoverage(root_ / "ws" / "far", {0, 0, 18100000, 1});
  std::vector<ws::Arc> farArcs(2);
  farArcs[0].id = 4, farArcs[0].points = {{0, 0}, {1000, 1}};
  farArcs[1].id = 9, farArcs[1].points = {{0, 0}, {18100000, 0}};
  far.WriteArcs(InPlace(far), farArcs);
  std::filesystem::copy_file(root_ / "ws" / "moll" / "prj.tdf", root_ / "ws" / "far" / "prj.tdf");
  r = Run("PROJECT COVER far farback", kToGeographic);
  EXPECT_EQ(r.severity, 2);
  ASSERT_FALSE(r.messages.empty());
  EXPECT_THAT(r.messages.back(), HasSubstr("Arc 9 of far: the point 18100000 0 cannot be projected"));
  EXPECT_FALSE(std::filesystem::exists(root_ / "ws" / "farback"));
}

// What project cover derives is derived anew: the node table's id items
// take the output's name with the user's ids in them, and areas are GEOS's
// (the rule of every command): on a sliver a millimetre wide and a
// kilometre long at UTM coordinates, a sum of products of the coordinates
// themselves is off by parts per thousand; the area worked out from the
// differences of the coordinates is not.
TEST_F(ProjectCommand, CoverNodeIdsAndAreasAreDerivedAnew) {
  const double x0 = 500000.123456, y0 = 4982950.400227;
  const std::vector<ws::Point> ring = {{x0, y0}, {x0 + 1000, y0}, {x0 + 1000, y0 + 0.001}, {x0, y0}};
  auto cov = NewCoverage(root_ / "ws" / "sl", {x0, y0, x0 + 1000, y0 + 0.001});
  ws::Arc arc;
  arc.id = 1, arc.fromNode = 1, arc.toNode = 1, arc.leftPolygon = 1, arc.points = ring;
  cov.WriteArcs(InPlace(cov), {arc});
  ws::Polygon polygon;
  polygon.id = 1, polygon.rings = {ring};
  cov.WritePolygons(InPlace(cov), {polygon});
  ws::Table pat({{"AREA", 8, 18, 'F', 5}, {"PERIMETER", 8, 18, 'F', 5}, {"SL#", 4, 5, 'B', 0}, {"SL-ID", 4, 5, 'B', 0}});
  pat.SetRecords({{"0", "0", "1", "5"}});
  cov.WriteTable(InPlace(cov), "pat", pat);
  ws::Table nat({{"ARC#", 4, 5, 'B', 0}, {"SL#", 4, 5, 'B', 0}, {"SL-ID", 4, 5, 'B', 0}, {"GAUGE", 10, 10, 'C', 0}});
  nat.SetRecords({{"1", "1", "21", "weir"}});
  cov.WriteTable(InPlace(cov), "nat", nat);
  std::ofstream(root_ / "ws" / "sl" / "prj.tdf") << "Projection UTM\nZone 10\nDatum WGS84\nUnits METERS\nParameters\n";

  auto r = Run("PROJECT COVER sl pr", kToUtm10);
  ASSERT_EQ(r.severity, 0) << (r.messages.empty() ? "" : r.messages.back());
  ws::Coverage out(root_ / "ws" / "pr");
  const auto outNat = out.ReadTable("nat");
  EXPECT_LT(outNat.FindItem("SL#"), 0);
  EXPECT_LT(outNat.FindItem("SL-ID"), 0);
  ASSERT_GE(outNat.FindItem("PR-ID"), 0);
  ASSERT_GE(outNat.FindItem("PR#"), 0);
  EXPECT_EQ(outNat.Number(0, static_cast<size_t>(outNat.FindItem("PR-ID"))).value_or(0), 21);
  EXPECT_EQ(outNat.Number(0, static_cast<size_t>(outNat.FindItem("PR#"))).value_or(0), 1);
  EXPECT_EQ(outNat.Value(0, static_cast<size_t>(outNat.FindItem("GAUGE"))), "weir");

  // A later build of the nodes keeps the user's id.
  r = Run("build pr node");
  ASSERT_EQ(r.severity, 0) << (r.messages.empty() ? "" : r.messages.back());
  const auto built = ws::Coverage(root_ / "ws" / "pr").ReadTable("nat");
  ASSERT_EQ(built.Rows(), 1u);
  EXPECT_EQ(built.Number(0, static_cast<size_t>(built.FindItem("PR-ID"))).value_or(0), 21);

  const auto rings = out.ReadPolygons().at(0).rings.at(0);
  ASSERT_EQ(rings.size(), 4u);
  const double a = ((rings[1].x - rings[0].x) * (rings[2].y - rings[0].y) -
                    (rings[2].x - rings[0].x) * (rings[1].y - rings[0].y)) / 2;
  const auto outPat = out.ReadTable("pat");
  EXPECT_NEAR(outPat.Number(0, 0).value_or(0), std::fabs(a), 1e-9);
  EXPECT_NEAR(std::fabs(a), 0.5, 1e-6);
}

}  // namespace
}  // namespace platform::geometry
