/*
 * Tests that turn a ProjectionChoice into projection text and command lines with
 * BuildProjectionCommands, and that write that text to disk with WritePrjFile and
 * WriteProjectionFile. The fixture's root_ directory stands for the W: paths, so files the code
 * writes can be read back from root_. ScriptedUser queues answers for message boxes and records
 * each prompt. Some tests change shared state and set it back before they end: the
 * RefreshCatalogObject hook on CurrentRunnerHost(), the dataset hold wait, and a scoped locale.
 */
#include "ProjectionText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "CoordinatesFixture.h"
#include "HeldElsewhere.h"
#include "bkedit/framework/Runners.h"
#include "bkedit/framework/Texts.h"
#include "platform/files/WholeFile.h"
#include "platform/geometry/Projection.h"
#include "platform/rt/Error.h"
#include "platform/rt/Locale.h"
#include "platform/ui/ScriptedUser.h"
#include "platform/workspace/DatasetUpdate.h"
#include "platform/workspace/Table.h"

namespace bkedit {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace ui = platform::ui;

// The output of roads (W:\ws1\roads, whose prj.tdf is UTM zone 10 on NAD83).
ProjectionChoice ToRoads(TextId projection) {
  // Each test starts from this choice and overrides only the fields its case needs, so the paths,
  // dataset kind and input prj.tdf path are the same throughout.
  ProjectionChoice c;
  c.projection = GetString(projection);
  c.units = GetString(texts::Numbered(1566));
  c.inputPath = "W:\\ws1\\roads";
  c.outputPath = "W:\\ws1\\roads2";
  c.datasetKind = "COVERAGE";
  c.inputPrjPath = "W:\\ws1\\roads\\prj.tdf";
  return c;
}

// Adds nothing to CoordinatesFixture; root_ and the files under it come from that fixture.
class ProjectionTextTest : public testing::CoordinatesFixture {};

TEST_F(ProjectionTextTest, UtmAndStatePlane) {
  // UTM zone 17 for an input without a datum on GRS 1980; its only row is
  // hidden and empty, and the shift rows hold 0.
  ProjectionChoice utm = ToRoads(texts::Numbered(2173));
  utm.zone = "17";
  utm.parameterCount = 2;
  // Rows are pairs of row number and text. The shift rows are parameterCount+1 and
  // parameterCount+2, so with 2 parameters they are rows 3 and 4. A shift of 0 writes no XSHIFT or
  // YSHIFT part, and the empty row 2 adds no value line after PARAMETERS.
  utm.rows = {{2, ""}, {3, "0"}, {4, "0"}};
  utm.inputSpheroid = "GRS1980";
  utm.hasSpheroid = true;
  auto p = BuildProjectionCommands(ProjectionWizard::Project, utm);
  EXPECT_THAT(p.projectionText, ElementsAre("OUTPUT;PROJECTION UTM;UNITS meters;ZONE 17;SPHEROID GRS1980;PARAMETERS;END"));
  // A dataset kind of COVERAGE is written as COVER in the command, followed by the input and
  // output paths.
  EXPECT_THAT(p.commands, ElementsAre("Project COVER W:\\ws1\\roads W:\\ws1\\roads2"));

  // State plane in feet on NAD83: the zone's FIPS code, no spheroid line.
  ProjectionChoice sp = ToRoads(texts::Numbered(2157));
  sp.units = GetString(texts::Numbered(2569));
  sp.zone = "California III";
  // The FIPSZONE part takes this item data, 403, rather than the zone's display name.
  sp.zoneItemData = 403;
  sp.parameterCount = 2;
  // Row 4 is the Y shift here (parameterCount 2 + 2), so 2000000 becomes the YSHIFT part.
  sp.rows = {{3, "0"}, {4, "2000000"}};
  sp.hasDatum = true;
  sp.inputDatum = "NAD83";
  // The DATUM part is just NAD83, although the list entry's text is longer.
  sp.datum = ListEntry{"NAD83 (North American 1983)", 2036};
  sp.datasetKind = "GRID";
  sp.resampling = "BILINEAR";
  sp.cellSize = "30";
  p = BuildProjectionCommands(ProjectionWizard::Project, sp);
  EXPECT_THAT(p.projectionText,
              ElementsAre("OUTPUT;PROJECTION Stateplane;UNITS feet;FIPSZONE 403;YSHIFT 2000000;DATUM NAD83;PARAMETERS;END"));
  // A GRID command takes "#", then the resampling and the cell size, and ends with a trailing
  // space.
  EXPECT_THAT(p.commands, ElementsAre("Project GRID W:\\ws1\\roads W:\\ws1\\roads2 # BILINEAR 30 "));

  // The define wizard: no OUTPUT and END, the keyword upper-cased, every row.
  ProjectionChoice d = ToRoads(texts::Numbered(2157));
  d.units = GetString(texts::Numbered(1088));
  d.zoneItemData = 403;
  d.parameterCount = 2;
  d.rows = {{3, "0"}, {4, "0"}};
  d.defineDatum = {"NAD27", 2038};
  // The define wizard writes a ProjectDefine command naming only the input path, with no output
  // path.
  p = BuildProjectionCommands(ProjectionWizard::Define, d);
  EXPECT_THAT(p.projectionText, ElementsAre("PROJECTION STATEPLANE;UNITS feet;FIPSZONE 403;DATUM NAD27;PARAMETERS;"));
  EXPECT_THAT(p.commands, ElementsAre("ProjectDefine COVER W:\\ws1\\roads"));
}

TEST_F(ProjectionTextTest, PrjFileLayoutAndReadOnlyFolder) {
  ProjectionChoice utm = ToRoads(texts::Numbered(2173));
  utm.zone = "17";
  utm.parameterCount = 2;
  utm.rows = {{3, "0"}, {4, "0"}};
  utm.hasDatum = true;
  utm.inputDatum = "NAD83";
  utm.datum = ListEntry{"NAD83", 2036};
  auto p = BuildProjectionCommands(ProjectionWizard::Project, utm);
  const TextList input = {"Projection    UTM", "Zone          10", "Datum         NAD83", "Units         METERS",
                          "Parameters"};
  ui::ScriptedUser user;
  // Queues the OK answer for the box shown once the file is written; the prompt is checked below.
  user.AnswerNextBox(ui::vbOK, "W:\\ws1\\roads.prj");
  ASSERT_TRUE(WritePrjFile("W:\\ws1\\roads.prj", p.projectionText, input));
  EXPECT_EQ(platform::files::ReadWholeFile(root_ / "ws1" / "roads.prj"),
            "/* Project file create by \r\n/* Benchkit projection wizard\r\nInput\r\n"
            "Projection    UTM\r\nZone          10\r\nDatum         NAD83\r\nUnits         METERS\r\nParameters\r\n"
            "OUTPUT\r\nPROJECTION UTM\r\nUNITS meters\r\nZONE 17\r\nDATUM NAD83\r\nPARAMETERS\r\nEND\r\n/* \r\n");
  EXPECT_EQ(user.Boxes().back().Prompt, GetString(texts::Numbered(2571)) + "\r\nW:\\ws1\\roads.prj" + GetString(texts::Numbered(23702)));
  // A choice that produced no projection text writes nothing and returns false.
  EXPECT_FALSE(WritePrjFile("W:\\ws1\\none.prj", std::nullopt, input));

  std::filesystem::create_directories(root_ / "locked");
  // Takes away write permission so that creating the file in this folder fails.
  std::filesystem::permissions(root_ / "locked", std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                                     std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
  user.AnswerNextBox(ui::vbOK);
  EXPECT_FALSE(WritePrjFile("W:\\locked\\roads.prj", p.projectionText, input));
  // The failure prompt names the folder, not the file, followed by a period.
  EXPECT_EQ(user.Boxes().back().Prompt, GetString(texts::Numbered(25109)) + "W:\\locked.");
  // A failed write leaves no partial file behind.
  EXPECT_FALSE(std::filesystem::exists(root_ / "locked" / "roads.prj"));
  // Every queued answer was used, so each write showed exactly the boxes answered for it.
  EXPECT_TRUE(user.Pending().empty());
}

TEST_F(ProjectionTextTest, DatumPartsAndValueParts) {
  // Albers for an input without a datum on CLARKE1866 whose prj.tdf has no
  // PARAMETERS values; rows 2 to 7 and the shifts.
  ProjectionChoice albers = ToRoads(texts::Numbered(2073));
  albers.parameterCount = 7;
  albers.rows = {{2, "29 30 00.0"}, {3, "45 30 00.0"}, {4, "-96 00 00.0"}, {5, "23 00 00.0"},
                 {6, "0"},          {7, "0"},          {8, "0"},           {9, "0"}};
  albers.inputSpheroid = "CLARKE1866";
  albers.hasSpheroid = true;
  auto p = BuildProjectionCommands(ProjectionWizard::Project, albers);
  EXPECT_THAT(p.projectionText, ElementsAre("OUTPUT;PROJECTION Albers;UNITS meters;SPHEROID CLARKE1866;PARAMETERS;"
                                            "29 30 00.0;45 30 00.0;-96 00 00.0;23 00 00.0;0;0;END"));
  // A spheroid of SPHERE with values on the input's PARAMETERS line takes them.
  albers.inputSpheroid = "SPHERE";
  // This prj.tdf has values on its PARAMETERS line. With a SPHERE spheroid they are copied onto
  // the output's PARAMETERS line as written, and the row lines still follow.
  albers.inputPrjPath = "P:\\albers-lf.tdf";
  p = BuildProjectionCommands(ProjectionWizard::Project, albers);
  EXPECT_THAT(p.projectionText[0], HasSubstr(";PARAMETERS 29 30 0.0   45 30 0.0;29 30 00.0;"));

  // Sphere projections: the radius twice; Mollweide's values from row 3,
  // Azimuthal's from row 2 (the radius again).
  ProjectionChoice moll = ToRoads(texts::Numbered(2129));
  moll.parameterCount = 3;
  moll.rows = {{2, "6370997"}, {3, "-100 00 00.0"}, {4, "0"}, {5, "0"}};
  // The radius in row 2 is written twice on the PARAMETERS line. Rows 3 to parameterCount follow
  // one per line, which for Mollweide is only row 3, and rows 4 and 5 are the shifts.
  p = BuildProjectionCommands(ProjectionWizard::Project, moll);
  EXPECT_THAT(p.projectionText,
              ElementsAre("OUTPUT;PROJECTION Mollweide;UNITS meters;PARAMETERS 6370997 6370997;-100 00 00.0;END"));
  ProjectionChoice azimuthal = ToRoads(texts::Numbered(2075));
  azimuthal.parameterCount = 6;
  azimuthal.rows = {{2, "6370997"}, {3, "10 00 00.0"}, {4, "45 00 00.0"}, {5, "0"}, {6, "0"}, {7, "1.5"}, {8, "0"}};
  // With 6 parameters, row 7 is the X shift, so 1.5 becomes XSHIFT. Rows 2 to 6 follow PARAMETERS,
  // which repeats the radius as a value line.
  p = BuildProjectionCommands(ProjectionWizard::Project, azimuthal);
  EXPECT_THAT(p.projectionText, ElementsAre("OUTPUT;PROJECTION Azimuthal;UNITS meters;XSHIFT 1.5;PARAMETERS 6370997 6370997;"
                                            "6370997;10 00 00.0;45 00 00.0;0;0;END"));
  {
    platform::rt::ScopedLocale comma({',', '.', 1031});
    // Under the comma locale the X shift typed as "1,5" is still written with a period, so the
    // text does not depend on the user's locale.
    azimuthal.rows[7] = "1,5";
    p = BuildProjectionCommands(ProjectionWizard::Project, azimuthal);
    EXPECT_THAT(p.projectionText[0], HasSubstr(";XSHIFT 1.5;"));
  }

  // Variants: the option line, then the value part.
  ProjectionChoice equatorial = ToRoads(texts::Numbered(2161));
  equatorial.parameterCount = 4;
  equatorial.rows = {{2, "0 00 00.0"}, {3, "0 00 00.0"}, {4, "1"}, {5, "0"}, {6, "0"}};
  // No row gives a radius here, so the PARAMETERS line carries 6370997 twice. Rows 2 and 3 follow
  // the option line "2", and row 4 follows EQUATORIAL.
  p = BuildProjectionCommands(ProjectionWizard::Project, equatorial);
  EXPECT_THAT(p.projectionText, ElementsAre("OUTPUT;PROJECTION Stereographic;UNITS meters;PARAMETERS 6370997 6370997;"
                                            "2;0 00 00.0;0 00 00.0;EQUATORIAL;1;END"));
  equatorial.inputRadius = "6371000.4";
  p = BuildProjectionCommands(ProjectionWizard::Project, equatorial);
  // An input radius of 6371000.4 is written as the whole number 6371000.
  EXPECT_THAT(p.projectionText[0], HasSubstr(";PARAMETERS 6371000 6371000;"));
  ProjectionChoice ups = ToRoads(texts::Numbered(2171));
  ups.zone = GetString(texts::Numbered(1504));
  ups.parameterCount = 2;
  ups.rows = {{3, "0"}, {4, "0"}};
  ups.inputSpheroid = "WGS84";
  p = BuildProjectionCommands(ProjectionWizard::Project, ups);
  // This zone text adds SOUTHPOLE after PARAMETERS. The SPHEROID part appears even though
  // hasSpheroid is not set.
  EXPECT_THAT(p.projectionText, ElementsAre("OUTPUT;PROJECTION UPS;UNITS meters;SPHEROID WGS84;PARAMETERS;SOUTHPOLE;END"));

  // Geographic never gets shifts; New Zealand without a datum gets its spheroid.
  ProjectionChoice geo = ToRoads(texts::Numbered(2109));
  geo.units = GetString(texts::Numbered(1568));
  geo.rows = {{2, "5"}, {3, "5"}};
  p = BuildProjectionCommands(ProjectionWizard::Project, geo);
  // Rows 2 and 3 are ignored and no shift parts appear. The PARAMETERS part keeps a trailing
  // space.
  EXPECT_THAT(p.projectionText, ElementsAre("OUTPUT;PROJECTION Geographic;UNITS DD;PARAMETERS ;END"));
  ProjectionChoice nz = ToRoads(texts::Numbered(2131));
  nz.rows = {{2, "0"}, {3, "0"}};
  p = BuildProjectionCommands(ProjectionWizard::Project, nz);
  // The spheroid comes from the projection itself; the choice sets no spheroid field.
  EXPECT_THAT(p.projectionText,
              ElementsAre("OUTPUT;PROJECTION NewZealand_Grid;UNITS meters;SPHEROID INTERNATIONAL1909;PARAMETERS;END"));
}

TEST_F(ProjectionTextTest, MatchTaskTemplateLines) {
  ProjectionChoice match = ToRoads(texts::Numbered(2173));
  match.matchTask = true;
  match.templateLines = {"Projection\tUTM", "Zone 10 /* the zone", "/* a comment", "Parameters"};
  auto p = BuildProjectionCommands(ProjectionWizard::Project, match);
  EXPECT_THAT(p.projectionText, ElementsAre("OUTPUT;Projection UTM;Zone 10 ;;Parameters;END"));
  match.matchPath = "W:\\ws1\\soils";
  match.matchKind = "COVERAGE";
  p = BuildProjectionCommands(ProjectionWizard::Define, match);
  // In the define wizard, a match task copies the projection from the match dataset with
  // PROJECTCOPY, naming the kind and path of the source and then of the target.
  EXPECT_THAT(p.commands, ElementsAre("PROJECTCOPY COVER W:\\ws1\\soils COVER W:\\ws1\\roads"));
}

TEST_F(ProjectionTextTest, RefusesTextThatWouldMakeExtraLines) {
  struct Case {
    const char* what;
    std::function<void(ProjectionChoice&)> change;
  };
  // Each case makes one change to a UTM zone 10 choice that would otherwise build. A ";" or line
  // break would split one value into extra lines of projection text. Values that are not numbers,
  // a zone of 61, a space in the output path and a missing state plane item must also be refused.
  const Case cases[] = {
      {"zone with ;", [](ProjectionChoice& c) { c.zone = "10;PROJECTION GEOGRAPHIC"; }},
      {"zone not a zone", [](ProjectionChoice& c) { c.zone = "61"; }},
      {"radius with ;", [](ProjectionChoice& c) { c.projection = GetString(texts::Numbered(2129)); c.parameterCount = 3; c.rows[2] = "6370997;END"; }},
      {"radius not a number", [](ProjectionChoice& c) { c.projection = GetString(texts::Numbered(2129)); c.parameterCount = 3; c.rows[2] = "big"; }},
      {"pasted row", [](ProjectionChoice& c) { c.projection = GetString(texts::Numbered(2073)); c.parameterCount = 7; c.rows[2] = "29\r\n30"; }},
      {"pasted row with ;", [](ProjectionChoice& c) { c.projection = GetString(texts::Numbered(2073)); c.parameterCount = 7; c.rows[3] = "45;0"; }},
      {"shift", [](ProjectionChoice& c) { c.rows[3] = "abc"; }},
      {"units", [](ProjectionChoice& c) { c.units = "meters;END"; }},
      {"output path", [](ProjectionChoice& c) { c.outputPath = "W:\\ws1\\a b"; }},
      {"state plane zone not in the list", [](ProjectionChoice& c) { c.projection = GetString(texts::Numbered(2157)); }},
  };
  for (const auto& c : cases) {
    ProjectionChoice choice = ToRoads(texts::Numbered(2173));
    choice.zone = "10";
    choice.parameterCount = 2;
    choice.rows = {{3, "0"}, {4, "0"}};
    // The state plane case passes because ToRoads never sets zoneItemData.
    c.change(choice);
    // The case's description is printed when it does not throw, to name the failing case.
    EXPECT_THROW(BuildProjectionCommands(ProjectionWizard::Project, choice), ProjectionTextError) << c.what;
  }
}

// The form takes a number it writes into the projection text exactly when
// the engine reads it: "1,000" and "1D3" (which the Basic conversions take)
// pass neither. Each text is put in the zone, the radius row and an angle's
// row; what is taken is worked out by hand.
TEST_F(ProjectionTextTest, TheFormTakesANumberExactlyWhenTheEngineDoes) {
  struct Case {
    const char* field;  // "zone", "radius" or "angle"
    const char* text;
    bool taken;
  };
  const Case cases[] = {
      {"zone", "10", true},        {"zone", "1E1", true},          {"zone", "1D1", false},
      {"zone", "10,0", false},     {"zone", "&HA", false},         {"radius", "6370997", true},
      {"radius", "6.370997e6", true}, {"radius", "6,370,997", false}, {"radius", "6370997D0", false},
      {"angle", "29 30 00.0", true}, {"angle", "2.95e1", true},    {"angle", "29,5", false},
      {"angle", "29D0 30", false}, {"angle", "1,000", false},
  };
  // What the engine makes of the lines of a projection text: read, then
  // mapped to PROJ.
  auto engineTakes = [](const std::vector<std::string>& lines) {
    // Parsing or mapping to PROJ throws GeometryError for a text the engine cannot use. Any other
    // exception propagates and fails the test.
    try {
      (void)platform::geometry::ToProj(platform::geometry::ParseProjection(lines));
      return true;
    } catch (const platform::geometry::GeometryError&) {
      return false;
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.text);
    const std::string field = c.field;
    ProjectionChoice choice =
        ToRoads(field == "zone" ? texts::Numbered(2173) : field == "radius" ? texts::Numbered(2129) : texts::Numbered(2073));
    std::vector<std::string> engine;
    if (field == "zone") {
      choice.zone = c.text;
      choice.parameterCount = 2;
      choice.rows = {{3, "0"}, {4, "0"}};
      choice.inputSpheroid = "GRS1980";
      choice.hasSpheroid = true;
      // These are the lines the form would write for the same zone, without OUTPUT and END, so the
      // form and the engine see the same text.
      engine = {"PROJECTION UTM", "UNITS meters", std::string("ZONE ") + c.text, "SPHEROID GRS1980", "PARAMETERS"};
    } else if (field == "radius") {
      choice.parameterCount = 3;
      choice.rows = {{2, c.text}, {3, "-100 00 00.0"}, {4, "0"}, {5, "0"}};
      engine = {"PROJECTION Mollweide", "UNITS meters", std::string("PARAMETERS ") + c.text + " " + c.text, "-100 00 00.0"};
    } else {
      choice.parameterCount = 7;
      choice.rows = {{2, c.text}, {3, "45 30 00.0"}, {4, "-96 00 00.0"}, {5, "23 00 00.0"},
                     {6, "0"},    {7, "0"},          {8, "0"},           {9, "0"}};
      choice.inputSpheroid = "CLARKE1866";
      choice.hasSpheroid = true;
      engine = {"PROJECTION Albers", "UNITS meters", "SPHEROID CLARKE1866", "PARAMETERS", c.text,
                "45 30 00.0",        "-96 00 00.0",  "23 00 00.0",         "0",          "0"};
    }
    bool formTakes = true;
    try {
      (void)BuildProjectionCommands(ProjectionWizard::Project, choice);
    } catch (const ProjectionTextError&) {
      formTakes = false;
    }
    // Both checks use the same expected value, so the form and the engine must agree on every
    // case.
    EXPECT_EQ(formTakes, c.taken);
    EXPECT_EQ(engineTakes(engine), c.taken);
  }
}

TEST_F(ProjectionTextTest, ProjectionFileIsReplacedOnlyWhenComplete) {
  const auto prj = root_ / "ws1" / "roads" / "prj.tdf";
  const std::string old = platform::files::ReadWholeFile(prj);
  std::vector<std::pair<std::string, int32_t>> refreshed;
  // Records each catalog refresh so the test can show that a failed write refreshes nothing.
  CurrentRunnerHost().RefreshCatalogObject = [&](const std::string& path, int32_t type) {
    refreshed.emplace_back(path, type);
    return true;
  };
  ProjectionChoice c;
  c.inputPath = "W:\\ws1\\roads";
  // A part holding a line break is refused before anything is written.
  EXPECT_THROW(WriteProjectionFile(c, {"PROJECTION UTM;ZONE 10\r\nDATUM X;PARAMETERS"}), ProjectionTextError);
  // The same input also fails when caught as platform::rt::Error, so ProjectionTextError is caught
  // through that type too.
  EXPECT_THROW(WriteProjectionFile(c, {"PROJECTION UTM;ZONE 10\r\nDATUM X;PARAMETERS"}), platform::rt::Error);
  EXPECT_EQ(platform::files::ReadWholeFile(prj), old);
  // A match dataset without prj.tdf leaves the old file as it was.
  c.matchTask = true;
  c.matchPath = "W:\\ws1\\surf";
  // The match dataset surf has no prj.tdf at this point, so nothing can be copied.
  EXPECT_THROW(WriteProjectionFile(c, {""}), platform::rt::RuntimeError);
  EXPECT_EQ(platform::files::ReadWholeFile(prj), old);
  EXPECT_TRUE(refreshed.empty());

  c.matchTask = false;
  {
    platform::rt::ScopedLocale comma({',', '.', 1031});
    // Returns 0 on success. Each ;-separated part becomes a CRLF line, the blank " " part and the
    // empty last part are dropped, and "0,5" is written as 0.5.
    EXPECT_EQ(WriteProjectionFile(c, {"PROJECTION UTM;UNITS meters;ZONE 11;XSHIFT 0,5;DATUM NAD83;PARAMETERS; ;"}), 0);
  }
  EXPECT_EQ(platform::files::ReadWholeFile(prj),
            "PROJECTION UTM\r\nUNITS meters\r\nZONE 11\r\nXSHIFT 0.5\r\nDATUM NAD83\r\nPARAMETERS\r\n");
  // One refresh follows the successful write, with the input path and type 4.
  EXPECT_THAT(refreshed, ElementsAre(std::make_pair(std::string("W:\\ws1\\roads"), 4)));
  // Clears the hook, because its lambda captures local variables that end with this test.
  CurrentRunnerHost().RefreshCatalogObject = nullptr;

  // Writes LF line ends; the match copy keeps them byte for byte instead of rewriting them as
  // CRLF.
  std::ofstream(root_ / "ws1" / "surf" / "prj.tdf") << "Projection GEOGRAPHIC\nUnits DD\n";
  c.matchTask = true;
  EXPECT_EQ(WriteProjectionFile(c, {""}), 0);
  EXPECT_EQ(platform::files::ReadWholeFile(prj), "Projection GEOGRAPHIC\nUnits DD\n");
}

}  // namespace
// The projection definition writes the dataset's prj.tdf through its door:
// never while another updates the dataset, never into a read-only one; the
// old file stays.
TEST_F(ProjectionTextTest, TheProjectionFileWaitsForTheDatasetsHoldAndKeepsReadOnlyDatasets) {
  namespace fs = std::filesystem;
  const auto roads = root_ / "ws1" / "roads";
  const std::string old = platform::files::ReadWholeFile(roads / "prj.tdf");
  ProjectionChoice c;
  c.inputPath = "W:\\ws1\\roads";
  const TextList text = {"PROJECTION UTM;ZONE 11;PARAMETERS"};
  // A wait of 0 makes a held dataset fail at once instead of waiting for it to be released.
  platform::workspace::SetDatasetHoldWait(0);
  try {
    // The hold lasts until this block ends, and the exception leaves the block.
    varnell::testing::HeldElsewhere other(roads);
    WriteProjectionFile(c, text);
    ADD_FAILURE() << "written while another held roads";
  } catch (const platform::rt::RuntimeError& e) {
    EXPECT_THAT(e.what(), HasSubstr("being updated by another process"));
  }
  // Sets the wait back before the later checks and other tests.
  platform::workspace::SetDatasetHoldWait(120);
  EXPECT_EQ(platform::files::ReadWholeFile(roads / "prj.tdf"), old);

  constexpr auto kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  // A dataset with a read-only arc.geo counts as read-only, and its prj.tdf is then not rewritten.
  fs::permissions(roads / "arc.geo", kWrite, fs::perm_options::remove);
  try {
    WriteProjectionFile(c, text);
    ADD_FAILURE() << "written into a read-only dataset";
  } catch (const platform::rt::RuntimeError& e) {
    EXPECT_THAT(e.what(), HasSubstr("read-only"));
  }
  // Write permission comes back before the final write, which must then succeed.
  fs::permissions(roads / "arc.geo", kWrite, fs::perm_options::add);
  EXPECT_EQ(platform::files::ReadWholeFile(roads / "prj.tdf"), old);
  EXPECT_EQ(WriteProjectionFile(c, text), 0);
  // The written file holds only the parts of the text, with CRLF line ends and no OUTPUT or END
  // line.
  EXPECT_EQ(platform::files::ReadWholeFile(roads / "prj.tdf"), "PROJECTION UTM\r\nZONE 11\r\nPARAMETERS\r\n");
}

}  // namespace bkedit
