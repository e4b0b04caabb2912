// The project wizard started by its tool class: sessions on the scripted
// engine with the exact lines they queue and send, the saves, the mended
// checks, and a coverage projected to UTM and back on the Vmac engine.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "NewDatasets.h"
#include "TestTables.h"
#include "WizardTest.h"
#include "bkedit/framework/RunMessages.h"
#include "ProjectRoutines.h"
#include "frmProjectWizard.h"
#include "platform/files/WholeFile.h"
#include "platform/host/ZoneFinder.h"

using varnell::testing::InPlace;
using varnell::testing::NewCoverage;

namespace bkedit::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ProjectWizardTest : public WizardTest {
 protected:
  // From the task page of a wizard on its input to the page after the
  // parameters of the projection chosen (the datum page, when it is shown).
  void PastTheParameters(frmProjectWizard& w, const char* projection) {
    user_.Click(w.cmdNav[kNavNext]);
    user_.Choose(w.lstCandidates, projection);
    user_.Click(w.cmdNav[kNavNext]);
    user_.Click(w.cmdNav[kNavNext]);
  }
};

// The datums the Vmac engine shifts between (its [show datums]), each of
// which the wizard's list names once.
const std::set<std::string> kEngineDatums = {"ADI", "AGD84", "ARF", "AUA",  "AUG",   "EUR",   "GDA94", "GEO", "HPGN",
                                             "NAD27", "NAD83", "NAR", "NAS_C", "OGB", "TOY", "WGS72", "WGS84"};

// The codes of a datum list's entries.
std::set<std::string> DatumCodes(const ui::ListBox& list) {
  std::set<std::string> codes;
  for (int i = 0; i < list.ListCount(); ++i) codes.insert(GetDatumCode(static_cast<int32_t>(list.ItemData(i))));
  return codes;
}


TEST_F(ProjectWizardTest, ChosenSystemSessionOnACoverage) {
  Describe("GEOGRAPHIC", "NAD83", "DD", "GRS1980", {-123.5, 44.5, -122.5, 45.5});
  StartTool("BkProjectWizard", {"C:\\data\\geo"}, "frmProjectWizard", [&](ui::Form& f) {
    auto& w = dynamic_cast<frmProjectWizard&>(f);
    EXPECT_EQ(w.CurrentStep(), 0);
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 3);  // the input came from the host
    // One degree square at 45 N: a local area, even, middle latitudes.
    EXPECT_EQ(w.lblExtentValue.Caption(), "Local area");
    EXPECT_EQ(w.lblOrientationValue.Caption(), "Even");
    EXPECT_EQ(w.lblLatitudeValue.Caption(), "Middle latitudes");
    EXPECT_EQ(w.lstCandidates.ListCount(), 53);
    user_.Choose(w.lstCandidates, "Universal Transverse Mercator");
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 4);
    EXPECT_EQ(w.cboZone.Text(), "10");  // -123 is in 126 W to 120 W
    EXPECT_EQ(w.cboUnits.Text(), "Meters");
    EXPECT_EQ(w.lblParams[3].Caption(), "X shift:");
    EXPECT_EQ(w.txtParams[4].Text(), "0");
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 5);
    // The North American three and the two island datums for a UTM output.
    EXPECT_EQ(w.lstDatums.ListCount(), 5);
    EXPECT_EQ(w.lstDatums.Text(), "North American 1983 (NAD83)");
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 6);
    EXPECT_FALSE(w.fraGridSettings.Visible());
    user_.SetText(w.txtOutDataset, "C:\\data\\utm10");
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 7);
    EXPECT_THAT(w.rtfSummary.Text(),
                HasSubstr("Output projection:\tUniversal Transverse Mercator\r\n\t\tUnits:\tMeters\r\n\t\tZone:\t10\r\n"
                          "\t\tX shift:\t0\r\n\t\tY shift:\t0\r\n\r\nOutput datum:\tNorth American 1983 (NAD83)\r\n"));
    SaveToVmacAs(w.cmdSaveToVmac, "C:\\data\\utm10.vmac");
    fileChoice_ = "C:\\data\\utm10.prj";
    user_.AnswerNextBox(ui::vbOK, "The projection file was saved:");
    user_.Click(w.cmdSaveToPrj);
    user_.Click(w.cmdNav[kNavFinish]);
  });
  EXPECT_THAT(Commands(), ElementsAre("Precision Single Highest", "Project COVER C:\\data\\geo C:\\data\\utm10"));
  EXPECT_THAT(Pushed(), ElementsAre("OUTPUT", "PROJECTION UTM", "UNITS meters", "ZONE 10", "DATUM NAD83", "PARAMETERS",
                                    "END"));
  EXPECT_THAT(files_, ElementsAre("save 0", "save 3"));
  EXPECT_THAT(Read("C:\\data\\utm10.vmac"),
              HasSubstr(" Project COVER C:\\data\\geo C:\\data\\utm10\r\nOUTPUT\r\nPROJECTION UTM\r\nUNITS meters\r\n"
                        "ZONE 10\r\nDATUM NAD83\r\nPARAMETERS\r\nEND\r\n"));
  EXPECT_EQ(Read("C:\\data\\utm10.prj"),
            "/* Project file create by \r\n/* Benchkit projection wizard\r\nInput\r\n"
            "Projection    GEOGRAPHIC\r\nUnits         DD\r\nDatum         NAD83\r\nSpheroid      GRS1980\r\nParameters\r\n"
            "OUTPUT\r\nPROJECTION UTM\r\nUNITS meters\r\nZONE 10\r\nDATUM NAD83\r\nPARAMETERS\r\nEND\r\n/* \r\n");
  EXPECT_EQ(Running(), "0");
}

TEST_F(ProjectWizardTest, MatchTaskOnAGridQueuesTheMatchLinesAndTheGridSettings) {
  // The input's datum NAD27 and the match dataset's NAD83 are both North
  // American: the pair is accepted.
  Describe("GEOGRAPHIC", "NAD27", "DD", "CLARKE1866", {-123, 45, -122.9, 45.1}, "GRD$");
  Write("geo\\prj.tdf", std::string(kGeoPrj) + "Xshift 0 /* none\r\n");
  StartTool("BkProjectWizard", {"C:\\data\\elev"}, "frmProjectWizard", [&](ui::Form& f) {
    auto& w = dynamic_cast<frmProjectWizard&>(f);
    user_.Choose(w.optTask[0], w.optTask[0].Caption());
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 2);
    user_.SetText(w.txtMatchDataset, "C:\\data\\geo");
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 6);  // no projection, parameter or datum step
    EXPECT_TRUE(w.fraGridSettings.Visible());
    EXPECT_TRUE(w.optResample[0].Value());
    user_.Check(w.chkCellSize, 1);
    user_.Check(w.chkAnchorOrigin, 1);
    user_.SetText(w.txtOutDataset, "C:\\data\\elevgeo");
    user_.Press(w.txtOutDataset, 13);
    // An own cell size asked for and left blank stops the step.
    user_.AnswerNextBox(ui::vbOK, "Enter a cell size,");
    user_.Click(w.cmdNav[kNavNext]);
    EXPECT_EQ(w.CurrentStep(), 6);
    user_.SetText(w.txtCellSize, "0.0005");
    user_.SetText(w.txtXOrigin, "-123");
    user_.SetText(w.txtYOrigin, "45");
    user_.Choose(w.optResample[2], "Cubic");
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 7);
    user_.Click(w.cmdNav[kNavBack]);
    EXPECT_EQ(w.CurrentStep(), 6);
    user_.Click(w.cmdNav[kNavBack]);
    EXPECT_EQ(w.CurrentStep(), 2);
    user_.Click(w.cmdNav[kNavBack]);
    EXPECT_EQ(w.CurrentStep(), 0);  // the host gave the input
    user_.Click(w.cmdNav[kNavNext]);
    user_.Click(w.cmdNav[kNavNext]);
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 7);
    user_.Click(w.cmdNav[kNavFinish]);
  });
  EXPECT_THAT(Commands(), ElementsAre("Precision Single Highest",
                                      "Project GRID C:\\data\\elev C:\\data\\elevgeo # CUBIC 0.0005 -123 45"));
  // Comments cut, the template's own words kept.
  EXPECT_THAT(Pushed(), ElementsAre("OUTPUT", "Projection    GEOGRAPHIC", "Units         DD", "Datum         NAD83",
                                    "Spheroid      GRS1980", "Parameters", "Xshift 0 ", "END"));
}

TEST_F(ProjectWizardTest, AnAliasedInputDatumIsSelectedAndADatumMustBeChosen) {
  // Voirol read back as VOR: its entry, whose code is VOI, is the input's.
  Describe("GEOGRAPHIC", "VOI", "DD", "CLARKE1880", {2, 33, 4, 35});
  StartTool("BkProjectWizard", {"C:\\data\\geo"}, "frmProjectWizard", [&](ui::Form& f) {
    auto& w = dynamic_cast<frmProjectWizard&>(f);
    EXPECT_EQ(w.Analysis().InputDatum, "VOR");
    EXPECT_EQ(w.lstDatums.Text(), "Voirol (VOI)");
    user_.Click(w.cmdNav[kNavNext]);
    user_.Choose(w.lstCandidates, "Mercator");
    user_.Click(w.cmdNav[kNavNext]);
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 5);
    w.lstDatums.SetListIndex(-1);
    user_.AnswerNextBox(ui::vbOK, "Choose the datum of the output");
    user_.Click(w.cmdNav[kNavNext]);
    EXPECT_EQ(w.CurrentStep(), 5);
    user_.Click(w.cmdNav[kNavCancel]);
  });
  EXPECT_TRUE(user_.Pending().empty());
}

TEST_F(ProjectWizardTest, MatchDatumsAreRefusedWithTheirReason) {
  struct Case {
    const char* input;
    const char* match;
    const char* reason;
  };
  const Case cases[] = {
      {"NAD27", "NAD83 CNT", "The input's datum NAD27 can only be projected to NAD83, NAD27, HPGN"},
      {"NAD27 CNT", "NAD83", "The input's datum NAD27 CNT can only be projected to NAD83 CNT or NAD27 CNT"},
      {"NONE", "NAD83", "The match dataset has a datum, but the input has none."},
      {"WGS84", "NAD83", "The input's datum cannot be converted to a North American datum."},
  };
  for (const auto& c : cases) {
    Describe("GEOGRAPHIC", c.input, "DD", "CLARKE1866", {-123, 45, -122.9, 45.1}, "GRD$");
    Write("utm27\\prj.tdf", std::string("Projection UTM\r\nZone 10\r\nDatum ") + c.match + "\r\nParameters\r\n");
    StartTool("BkProjectWizard", {"C:\\data\\elev"}, "frmProjectWizard", [&](ui::Form& f) {
      auto& w = dynamic_cast<frmProjectWizard&>(f);
      user_.Choose(w.optTask[0], w.optTask[0].Caption());
      user_.Click(w.cmdNav[kNavNext]);
      user_.AnswerNextBox(ui::vbOK, c.reason);
      user_.SetText(w.txtMatchDataset, "C:\\data\\utm27");
      user_.Press(w.txtMatchDataset, 13);
      EXPECT_EQ(w.txtMatchDataset.Text(), "") << c.input;
      EXPECT_EQ(w.lstTemplateParams.ListCount(), 0);
      user_.Click(w.cmdNav[kNavCancel]);
    });
    ASSERT_FALSE(user_.Boxes().empty());
    EXPECT_THAT(user_.Boxes().back().Prompt,
                HasSubstr("The coordinate system of the match dataset cannot be used for this input.\r\n"));
    EXPECT_TRUE(user_.Pending().empty());
  }
}

TEST_F(ProjectWizardTest, AStatePlaneZoneOutsideTheListIsRefusedAndSavesReportFailures) {
  Describe("GEOGRAPHIC", "NAD27", "DD", "CLARKE1866", {-123.5, 44.5, -122.5, 45.5});
  StartTool("BkProjectWizard", {"C:\\data\\geo"}, "frmProjectWizard", [&](ui::Form& f) {
    auto& w = dynamic_cast<frmProjectWizard&>(f);
    user_.Click(w.cmdNav[kNavNext]);
    // The zone finder asks for the zone; the user names one of the list.
    user_.OnModal("frmZoneFinder", [&](ui::Form& z) {
      EXPECT_THAT(dynamic_cast<ui::Label*>(z.FindControl("lblPrompt"))->Caption(), HasSubstr("(NAD27)"));
      user_.SetText(*dynamic_cast<ui::TextBox*>(z.FindControl("txtZone")), "3601");
      user_.Click(*z.FindControl("cmdOK"));
    });
    user_.Choose(w.lstCandidates, "State Plane");
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 4);
    EXPECT_EQ(w.cboZone.Text(), "Oregon North");
    user_.SetText(w.cboZone, "Oregon Middle");
    user_.AnswerNextBox(ui::vbOK, "\"Oregon Middle\" is not a zone of the list.");
    user_.Click(w.cmdNav[kNavNext]);
    EXPECT_EQ(w.CurrentStep(), 4);
    user_.SetText(w.cboZone, "Oregon South");
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 5);
    user_.Click(w.cmdNav[kNavNext]);
    user_.SetText(w.txtOutDataset, "C:\\data\\orsouth");
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 7);
    // A zone that no check has seen reaches the saves: they say why, the
    // wizard stays.
    w.cboZone.SetText("Atlantis");
    fileChoice_ = "C:\\data\\or.vmac";
    user_.AnswerNextBox(ui::vbOK, "is not a state plane zone of the list");
    user_.Click(w.cmdSaveToVmac);
    user_.AnswerNextBox(ui::vbOK, "is not a state plane zone of the list");
    user_.Click(w.cmdSaveToPrj);
    EXPECT_TRUE(ui::Forms::IsLoaded<frmProjectWizard>());
    w.cboZone.SetText("Oregon South");
    user_.Click(w.cmdNav[kNavFinish]);
  });
  EXPECT_FALSE(fs::exists(Dir("or.vmac")));
  EXPECT_THAT(Pushed(), ElementsAre("OUTPUT", "PROJECTION Stateplane", "UNITS meters", "FIPSZONE 3602", "DATUM NAD27",
                                    "PARAMETERS", "END"));
}

TEST(ZoneFinder, UtmZoneOfALongitude) {
  const std::pair<double, int> cases[] = {{-180, 1}, {-174.0001, 1}, {-174, 2},  {-123, 10}, {-0.5, 30},
                                          {0, 31},   {5.9999, 31},   {179.9, 60}, {180, 60},  {186, 2}};
  platform::host::ZoneFinder finder;
  for (auto [lon, zone] : cases) EXPECT_EQ(finder.UtmZone(lon), zone) << lon;
}

// A coverage in geographic coordinates to UTM zone 10 and back through PROJ:
// 45 N 123 W on NAD83 lies on the central meridian, 4982950.400 m north of
// the equator (the meridian arc to 45 degrees on GRS 1980, 4984944.378 m,
// times the scale 0.9996); every vertex comes back within a millimetre.
TEST_F(ProjectWizardTest, ToUtmAndBackOnTheVmacEngine) {
  UseVmacEngine();
  // The input's corners go through a temporary folder on a mapped drive.
  fs::create_directories(root_ / "tmp");
  const char* old = std::getenv("TEMP");
  std::optional<std::string> oldTemp = old ? std::optional<std::string>(old) : std::nullopt;
  ::setenv("TEMP", (root_ / "tmp").c_str(), 1);
  StartTool("BkProjectWizard", {"C:\\data\\geo"}, "frmProjectWizard", [&](ui::Form& f) {
    auto& w = dynamic_cast<frmProjectWizard&>(f);
    user_.Click(w.cmdNav[kNavNext]);
    user_.Choose(w.lstCandidates, "Universal Transverse Mercator");
    user_.Click(w.cmdNav[kNavNext]);
    EXPECT_EQ(w.cboZone.Text(), "10");
    user_.Click(w.cmdNav[kNavNext]);
    user_.Click(w.cmdNav[kNavNext]);
    user_.SetText(w.txtOutDataset, "C:\\data\\geoutm");
    user_.Click(w.cmdNav[kNavNext]);
    user_.Click(w.cmdNav[kNavFinish]);
  });
  ASSERT_TRUE(user_.Boxes().empty()) << user_.Boxes()[0].Prompt;
  auto utm = ws::Coverage(Dir("geoutm")).ReadArcs();
  ASSERT_EQ(utm.size(), 2u);
  EXPECT_NEAR(utm[0].points[0].x, 500000, 0.001);
  EXPECT_NEAR(utm[0].points[0].y, 4982950.400, 0.001);

  StartTool("BkProjectWizard", {"C:\\data\\geoutm"}, "frmProjectWizard", [&](ui::Form& f) {
    auto& w = dynamic_cast<frmProjectWizard&>(f);
    user_.Choose(w.optTask[0], w.optTask[0].Caption());
    user_.Click(w.cmdNav[kNavNext]);
    user_.SetText(w.txtMatchDataset, "C:\\data\\geo");
    user_.Click(w.cmdNav[kNavNext]);
    user_.SetText(w.txtOutDataset, "C:\\data\\back");
    user_.Click(w.cmdNav[kNavNext]);
    user_.Click(w.cmdNav[kNavFinish]);
  });
  ASSERT_TRUE(user_.Boxes().empty()) << user_.Boxes()[0].Prompt;
  auto original = ws::Coverage(Dir("geo")).ReadArcs(), back = ws::Coverage(Dir("back")).ReadArcs();
  ASSERT_EQ(back.size(), original.size());
  // A millimetre is about 9e-9 degrees of latitude.
  for (size_t a = 0; a < back.size(); ++a) {
    ASSERT_EQ(back[a].points.size(), original[a].points.size());
    for (size_t i = 0; i < back[a].points.size(); ++i) {
      EXPECT_NEAR(back[a].points[i].x, original[a].points[i].x, 9e-9);
      EXPECT_NEAR(back[a].points[i].y, original[a].points[i].y, 9e-9);
    }
  }
  if (oldTemp)
    ::setenv("TEMP", oldTemp->c_str(), 1);
  else
    ::unsetenv("TEMP");
}

// TEMP and TMP unset for a test, as a user starts the host; put back after.
class WithoutTempVariables {
 public:
  WithoutTempVariables() {
    for (auto& [name, value] : saved_) {
      if (const char* v = std::getenv(name)) value = v;
      ::unsetenv(name);
    }
  }
  ~WithoutTempVariables() {
    for (auto& [name, value] : saved_)
      if (value) ::setenv(name, value->c_str(), 1);
  }

 private:
  std::pair<const char*, std::optional<std::string>> saved_[2] = {{"TEMP", std::nullopt}, {"TMP", std::nullopt}};
};

// The chosen-system task on the Vmac engine as a user runs it: TEMP and TMP
// unset and C: mapped to the data folder, so the system's temporary folder
// has no drive letter. The input's corners are projected (the extent classes
// show a local area), and the output is PROJ's answer: by cs2cs from
// +proj=utm +zone=10 +ellps=clrk66 +towgs84=-8,160,176 (NAD27) to
// +proj=longlat +ellps=GRS80 +towgs84=0,0,0 (NAD83), or to +proj=longlat
// +ellps=clrk66 (NAD27 itself) for the grid.
TEST_F(ProjectWizardTest, ChosenSystemOnTheVmacEngineWithTheDefaultEnvironment) {
  WithoutTempVariables noTemp;
  UseVmacEngine();
  struct Case {
    const char* input;
    const char* datum;
    const char* output;
  };
  const Case cases[] = {{"C:\\data\\utm27", "North American 1983 (NAD83)", "C:\\data\\utm27geo"},
                        {"C:\\data\\elev", "North American 1927 (NAD27)", "C:\\data\\elevgeo"}};
  for (const auto& c : cases) {
    StartTool("BkProjectWizard", {c.input}, "frmProjectWizard", [&](ui::Form& f) {
      auto& w = dynamic_cast<frmProjectWizard&>(f);
      user_.Click(w.cmdNav[kNavNext]);
      ASSERT_EQ(w.CurrentStep(), 3) << c.input;
      EXPECT_FALSE(w.Analysis().UsedWorldExtent) << c.input;
      EXPECT_EQ(w.lblExtentValue.Caption(), "Local area") << c.input;
      EXPECT_EQ(w.lblLatitudeValue.Caption(), "Middle latitudes") << c.input;
      user_.Choose(w.lstCandidates, "Geographic");
      user_.Click(w.cmdNav[kNavNext]);
      ASSERT_EQ(w.CurrentStep(), 4);
      user_.Click(w.cmdNav[kNavNext]);
      ASSERT_EQ(w.CurrentStep(), 5);
      user_.Choose(w.lstDatums, c.datum);
      user_.Click(w.cmdNav[kNavNext]);
      ASSERT_EQ(w.CurrentStep(), 6);
      // A grid without a value attribute table is offered every method.
      for (int i = 0; i < 3 && w.fraGridSettings.Visible(); ++i) {
        EXPECT_TRUE(w.optResample[i].Enabled()) << i;
      }
      user_.SetText(w.txtOutDataset, c.output);
      user_.Click(w.cmdNav[kNavNext]);
      ASSERT_EQ(w.CurrentStep(), 7);
      user_.Click(w.cmdNav[kNavFinish]);
    });
    ASSERT_TRUE(user_.Boxes().empty()) << c.input << ": " << user_.Boxes()[0].Prompt;
    EXPECT_EQ(Running(), "0");
  }
  // A millimetre is about 9e-9 degrees of latitude and 1.3e-8 of longitude here.
  auto arcs = ws::Coverage(Dir("utm27geo")).ReadArcs();
  ASSERT_EQ(arcs.size(), 1u);
  ASSERT_EQ(arcs[0].points.size(), 2u);
  EXPECT_NEAR(arcs[0].points[0].x, -123.128014191807, 1.3e-8);
  EXPECT_NEAR(arcs[0].points[0].y, 44.975129094183, 9e-9);
  EXPECT_NEAR(arcs[0].points[1].x, -122.873970417036, 1.3e-8);
  EXPECT_NEAR(arcs[0].points[1].y, 45.155168254532, 9e-9);

  // The grid's corners (500000 4980000 to 500090 4980060) on NAD27: lower
  // left -123, 44.975395599053; lower right -122.998858611758,
  // 44.975395593349; upper right -122.998858601044, 44.975935715636; upper
  // left -123, 44.975935721340. The output starts at the least longitude
  // and latitude; its cell is the longitude span over the three columns.
  auto grid = ws::Grid::Read(Dir("elevgeo"));
  EXPECT_NEAR(grid.xmin, -123, 1.3e-8);
  EXPECT_NEAR(grid.ymin, 44.975395593349, 9e-9);
  EXPECT_NEAR(grid.cellSize, (123 - 122.998858601044) / 3, 1e-9);
  EXPECT_EQ(grid.ncols, 3);
  EXPECT_EQ(grid.nrows, 2);
}

// A grid is all its files in the wizard as in the engine: its VAT, read
// first as every table of an input is, refuses a damaged grid on the input
// step in one box with the table manager's reason, as a damaged coverage is;
// a whole one goes with the projected grid, its COUNT that of the new cells.
TEST_F(ProjectWizardTest, AGridGoesWithItsVatAndADamagedVatIsRefusedAtTheInput) {
  UseVmacEngine();
  ws::Table vat;
  vat.AddItem({"VALUE", 4, 10, 'B', 0});
  vat.AddItem({"COUNT", 4, 10, 'B', 0});
  vat.AddItem({"NAME", 8, 8, 'C', 0});
  for (int v = 1; v <= 6; ++v) vat.AddRecord({std::to_string(v), "1", "class" + std::to_string(v)});
  vat.Write(InPlace(Dir("elev")), Dir("elev") / "vat.tdf");
  fs::copy(Dir("elev"), Dir("cutvat"));
  const std::string whole = platform::files::ReadWholeFile(Dir("elev") / "vat.tdf");
  std::ofstream(Dir("cutvat") / "vat.tdf", std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() - 9);

  StartTool("BkProjectWizard", {}, "frmProjectWizard", [&](ui::Form& f) {
    auto& w = dynamic_cast<frmProjectWizard&>(f);
    user_.Click(w.cmdNav[kNavNext]);
    user_.SetText(w.txtInDataset, "C:\\data\\cutvat");
    user_.AnswerNextBox(ui::vbOK, "Table C:\\data\\cutvat.vat cannot be read: C:\\data\\cutvat\\vat.tdf: the file ends in "
                                  "the values of item NAME");
    user_.Click(w.cmdNav[kNavNext]);
    EXPECT_LT(w.CurrentStep(), 3);
    EXPECT_EQ(w.txtInDataset.Text(), "");
    user_.Click(w.cmdNav[kNavCancel]);
  });
  EXPECT_EQ(user_.Boxes().size(), 1u);
  EXPECT_TRUE(Commands().empty());

  user_.ClearBoxes();
  StartTool("BkProjectWizard", {"C:\\data\\elev"}, "frmProjectWizard", [&](ui::Form& f) {
    auto& w = dynamic_cast<frmProjectWizard&>(f);
    user_.Click(w.cmdNav[kNavNext]);
    user_.Choose(w.lstCandidates, "Geographic");
    user_.Click(w.cmdNav[kNavNext]);
    user_.Click(w.cmdNav[kNavNext]);
    user_.Choose(w.lstDatums, "North American 1927 (NAD27)");
    user_.Click(w.cmdNav[kNavNext]);
    // With a VAT the engine projects by nearest neighbour only: only that
    // is offered.
    ASSERT_TRUE(w.fraGridSettings.Visible());
    EXPECT_TRUE(w.optResample[0].Enabled() && w.optResample[0].Value());
    EXPECT_FALSE(w.optResample[1].Enabled());
    EXPECT_FALSE(w.optResample[2].Enabled());
    user_.SetText(w.txtOutDataset, "C:\\data\\elevgeo");
    user_.Click(w.cmdNav[kNavNext]);
    user_.Click(w.cmdNav[kNavFinish]);
  });
  ASSERT_TRUE(user_.Boxes().empty()) << user_.Boxes()[0].Prompt;
  // The new grid's cells, counted here, are what its VAT says, each value
  // with the name it had.
  std::map<int, int> counted;
  for (const auto& cell : ws::Grid::Read(Dir("elevgeo")).cells)
    if (cell) ++counted[static_cast<int>(*cell)];
  const ws::Table carried = ws::Table::Read(Dir("elevgeo") / "vat.tdf");
  std::map<int, int> described;
  for (size_t r = 0; r < carried.Records().size(); ++r) {
    const int value = std::stoi(carried.Value(r, 0));
    described[value] = std::stoi(carried.Value(r, 1));
    EXPECT_EQ(carried.Value(r, 2), "class" + std::to_string(value));
  }
  EXPECT_FALSE(counted.empty());
  EXPECT_EQ(described, counted);
}

// A coverage is all its files in the wizard as in the engine: projected from
// UTM zone 10 to zone 11, its region subclass (geometry reg<sub>.geo, its
// table alone in the info folder) goes with it, each region where its
// polygon went and its AREA measured anew; the route system and a
// stand-alone table become the output's own. The square of 200 m (40000 m2)
// on zone 10's meridian at 45 N lies 6 degrees from zone 11's, where the
// scale is larger by 1 + (1 + e'2 cos2 45)(0.10472 cos 45)2 / 2 = 1.002751
// (e'2 = 0.006814 on Clarke 1866), so its AREA becomes 40000 * 1.002751^2,
// about 40220.4.
TEST_F(ProjectWizardTest, ACoverageGoesWithItsRegionsRoutesAndTables) {
  UseVmacEngine();
  const std::vector<ws::Point> square = {
      {500000, 4980000}, {500000, 4980200}, {500200, 4980200}, {500200, 4980000}, {500000, 4980000}};
  auto lakes = NewCoverage(Dir("lakes"), {500000, 4980000, 500200, 4980200});
  ws::Polygon polygon;
  polygon.id = 1;
  polygon.area = 40000;
  polygon.perimeter = 800;
  polygon.rings = {square};
  lakes.WritePolygons(InPlace(lakes), {polygon});
  lakes.WriteRegions(InPlace(lakes), "water", {{1, {{square}}}});
  Write("lakes\\prj.tdf", kUtm27Prj);
  ws::Table water;
  for (const char* item : {"AREA", "PERIMETER"}) water.AddItem({item, 8, 18, 'F', 5});
  for (const char* item : {"WATER#", "WATER-ID"}) water.AddItem({item, 4, 5, 'B', 0});
  water.AddRecord({"40000", "800", "1", "1"});
  varnell::testing::WriteTable(ws::Workspace(root_ / "data"), "lakes.patwater", water);
  ws::Table rat;
  for (const char* item : {"MAIN#", "MAIN-ID"}) rat.AddItem({item, 4, 5, 'B', 0});
  rat.AddRecord({"1", "7"});
  lakes.WriteTable(InPlace(lakes), "ratmain", rat);
  ws::Table code;
  code.AddItem({"CODE", 4, 5, 'B', 0});
  code.AddRecord({"42"});
  varnell::testing::WriteTable(ws::Workspace(root_ / "data"), "lakes.xcode", code);

  StartTool("BkProjectWizard", {"C:\\data\\lakes"}, "frmProjectWizard", [&](ui::Form& f) {
    auto& w = dynamic_cast<frmProjectWizard&>(f);
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 3);
    user_.Choose(w.lstCandidates, "Universal Transverse Mercator");
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 4);
    user_.Choose(w.cboZone, "11");
    user_.Click(w.cmdNav[kNavNext]);
    if (w.CurrentStep() == 5) {
      user_.Choose(w.lstDatums, "North American 1927 (NAD27)");
      user_.Click(w.cmdNav[kNavNext]);
    }
    ASSERT_EQ(w.CurrentStep(), 6);
    user_.SetText(w.txtOutDataset, "C:\\data\\lakes11");
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 7);
    user_.Click(w.cmdNav[kNavFinish]);
  });
  ASSERT_TRUE(user_.Boxes().empty()) << user_.Boxes()[0].Prompt;
  ws::Coverage out(Dir("lakes11"));
  for (const char* file : {"regwater.geo", "patwater.tdf", "ratmain.tdf", "xcode.tdf", "pal.geo", "prj.tdf"})
    EXPECT_TRUE(ws::FindChild(out.Folder(), file)) << file;
  // The region is the polygon, corner for corner, wherever the projection put it.
  const auto polygons = out.ReadPolygons();
  const auto regions = out.ReadRegions("water");
  ASSERT_EQ(polygons.size(), 1u);
  ASSERT_EQ(regions.size(), 1u);
  ASSERT_EQ(regions[0].polygons.size(), 1u);
  const std::vector<ws::Point>& ring = regions[0].polygons[0][0];
  ASSERT_EQ(ring.size(), square.size());
  std::multiset<std::pair<double, double>> regionCorners, polygonCorners;
  for (const auto& p : ring) regionCorners.insert({std::round(p.x * 1000), std::round(p.y * 1000)});
  for (const auto& p : polygons[0].rings[0]) polygonCorners.insert({std::round(p.x * 1000), std::round(p.y * 1000)});
  EXPECT_EQ(regionCorners, polygonCorners);
  EXPECT_GT(std::abs(ring[0].x - square[0].x), 1000);
  // Its AREA is the shoelace area of its ring as it now lies.
  double twice = 0;
  for (size_t k = 0; k + 1 < ring.size(); ++k) twice += ring[k].x * ring[k + 1].y - ring[k + 1].x * ring[k].y;
  const ws::Table measured = out.ReadTable("patwater");
  ASSERT_EQ(measured.Records().size(), 1u);
  EXPECT_NEAR(std::stod(measured.Value(0, 0)), std::abs(twice) / 2, 0.01);
  EXPECT_NEAR(std::stod(measured.Value(0, 0)), 40220.4, 2);
  EXPECT_EQ(std::stoi(out.ReadTable("xcode").Value(0, 0)), 42);
}

// The wizard offers only what the engine in use projects: on the Vmac
// engine every projection but Alaska E, Geocentric and Local; geographic
// units in decimal degrees or radians, not degrees and minutes (DM) or
// degrees, minutes and seconds (DS); and every state plane zone but Virgin
// Islands St. Croix (5202), which PROJ's database holds on no datum the
// zones are on.
TEST_F(ProjectWizardTest, TheWizardOffersWhatTheEngineProjects) {
  struct Case {
    std::vector<std::string> missing;  // entries not offered
  };
  const std::vector<std::string> notProjected = {"Alaska E", "Geocentric", "Local", "Degrees minutes",
                                                 "Degrees minutes seconds", "Virgin Islands St. Croix"};
  for (const Case& c : {Case{notProjected}}) {
    UseVmacEngine();
    std::vector<std::string> offered;
    StartTool("BkProjectWizard", {"C:\\data\\geo"}, "frmProjectWizard", [&](ui::Form& f) {
      auto& w = dynamic_cast<frmProjectWizard&>(f);
      user_.Click(w.cmdNav[kNavNext]);
      ASSERT_EQ(w.CurrentStep(), 3);
      if (w.chkHelpCoordSys.Value() == 1) user_.Click(w.chkHelpCoordSys);
      const std::vector<std::string> projections = Entries(w.lstCandidates);
      EXPECT_EQ(projections.size(), 53u - c.missing.size() / 2);
      offered = projections;
      user_.Choose(w.lstCandidates, "Geographic");
      user_.Click(w.cmdNav[kNavNext]);
      ASSERT_EQ(w.CurrentStep(), 4);
      for (const std::string& units : Entries(w.cboUnits)) offered.push_back(units);
      user_.Click(w.cmdNav[kNavBack]);
      user_.Choose(w.lstCandidates, "State Plane");
      // The zone finder asks for the zone; the user names none.
      user_.OnModal("frmZoneFinder", [&](ui::Form& z) { user_.Click(*z.FindControl("cmdOK")); });
      user_.Click(w.cmdNav[kNavNext]);
      ASSERT_EQ(w.CurrentStep(), 4);
      const std::vector<std::string> zones = Entries(w.cboZone);
      EXPECT_EQ(zones.size(), 135u);
      for (const std::string& zone : zones) offered.push_back(zone);
      user_.Click(w.cmdNav[kNavCancel]);
    });
    EXPECT_TRUE(user_.Boxes().empty()) << user_.Boxes()[0].Prompt;
    for (const std::string& entry : notProjected) {
      const bool shown = std::find(offered.begin(), offered.end(), entry) != offered.end();
      const bool refused = std::find(c.missing.begin(), c.missing.end(), entry) != c.missing.end();
      EXPECT_NE(shown, refused) << entry;
    }
    EXPECT_NE(std::find(offered.begin(), offered.end(), "Decimal degrees"), offered.end());
    EXPECT_NE(std::find(offered.begin(), offered.end(), "Montana"), offered.end());
  }
}

// The datum page offers only the datums the engine in use projects: for
// lines around Bogota (74 W, 4.5 N) the South American suggestions are 30
// local datums and the two world ones, and the Vmac engine shifts between
// the world ones alone (of every datum, the 17 it shifts between). An
// input on a datum it knows no shift for (Bogota Observatory) is refused on
// the datum page with the reason, before anything runs.
TEST_F(ProjectWizardTest, TheDatumPageOffersWhatTheVmacEngineProjects) {
  UseVmacEngine();
  auto bogota = NewCoverage(Dir("bogota"), {-75, 4, -73, 5});
  ws::Arc a;
  a.id = 1;
  a.points = {{-75, 4}, {-73, 5}};
  bogota.WriteArcs(InPlace(bogota), {a});
  struct Case {
    const char* datum;
    const char* refusal;  // at the datum page's Next, "" for none
  } const cases[] = {
      {"WGS84", ""},
      {"BOO", "The datum BOO cannot be projected by this interpreter, which projects between the datums ADI, AGD84, "
              "ARF, AUA, AUG, EUR, GDA94, GEO, HPGN, NAD27, NAD83, NAR, NAS_C, OGB, TOY, WGS72, WGS84 only."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.datum);
    user_.ClearBoxes();
    Write("bogota\\prj.tdf", std::string("Projection    GEOGRAPHIC\r\nUnits         DD\r\nDatum         ") + c.datum +
                                 "\r\nSpheroid      INTERNATIONAL1924\r\nParameters\r\n");
    StartTool("BkProjectWizard", {"C:\\data\\bogota"}, "frmProjectWizard", [&](ui::Form& f) {
      auto& w = dynamic_cast<frmProjectWizard&>(f);
      user_.Click(w.cmdNav[kNavNext]);
      user_.Choose(w.lstCandidates, "Mercator");
      user_.Click(w.cmdNav[kNavNext]);
      user_.Click(w.cmdNav[kNavNext]);
      ASSERT_EQ(w.CurrentStep(), 5);
      std::vector<std::string> offered;
      for (int i = 0; i < w.lstDatums.ListCount(); ++i) offered.push_back(w.lstDatums.List(i));
      EXPECT_THAT(offered, ElementsAre("World Geodetic System 1972 (WGS72)", "World Geodetic System 1984 (WGS84)"));
      user_.Click(w.chkShowAllDatums);
      EXPECT_EQ(DatumCodes(w.lstDatums), kEngineDatums);
      user_.Choose(w.lstDatums, "World Geodetic System 1972 (WGS72)");
      if (*c.refusal) user_.AnswerNextBox(ui::vbOK, c.refusal);
      user_.Click(w.cmdNav[kNavNext]);
      EXPECT_EQ(w.CurrentStep(), *c.refusal ? 5 : 6);
      user_.Click(w.cmdNav[kNavCancel]);
    });
    EXPECT_EQ(user_.Boxes().size(), *c.refusal ? 1u : 0u);
    EXPECT_TRUE(Commands().empty());
  }
}

// A NAD83 input on the Vmac engine is offered every datum the engine
// projects, not the North American three alone: "Suggest appropriate
// datums" (checked) gives its group and the world datums, unchecked every
// datum the engine shifts to; each one offered runs to its end, the output
// on that datum. A state plane output is offered the three datums its zones
// lie on, whatever the box says.
TEST_F(ProjectWizardTest, ANad83InputIsOfferedEveryDatumTheEngineProjectsAndEachRuns) {
  UseVmacEngine();
  std::vector<std::string> suggested, all;
  bool suggestEnabled = false;
  StartTool("BkProjectWizard", {"C:\\data\\geo"}, "frmProjectWizard", [&](ui::Form& f) {
    auto& w = dynamic_cast<frmProjectWizard&>(f);
    PastTheParameters(w, "Universal Transverse Mercator");
    ASSERT_EQ(w.CurrentStep(), 5);
    suggested = Entries(w.lstDatums);
    suggestEnabled = w.chkShowAllDatums.Enabled();
    EXPECT_EQ(w.lstDatums.Text(), "North American 1983 (NAD83)");  // the input's own
    user_.Click(w.chkShowAllDatums);
    all = Entries(w.lstDatums);
    EXPECT_EQ(DatumCodes(w.lstDatums), kEngineDatums);
    EXPECT_EQ(w.lstDatums.Text(), "North American 1983 (NAD83)");
    user_.Click(w.cmdNav[kNavCancel]);
  });
  EXPECT_TRUE(suggestEnabled);
  EXPECT_THAT(suggested, ElementsAre("High Precision GPS Network (HPGN)", "North American 1927 (NAD27)",
                                     "North American 1983 (NAD83)", "World Geodetic System 1972 (WGS72)",
                                     "World Geodetic System 1984 (WGS84)"));
  ASSERT_EQ(all.size(), kEngineDatums.size());

  for (std::size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(all[i]);
    user_.ClearBoxes();
    const std::string output = "out" + std::to_string(i);
    StartTool("BkProjectWizard", {"C:\\data\\geo"}, "frmProjectWizard", [&](ui::Form& f) {
      auto& w = dynamic_cast<frmProjectWizard&>(f);
      PastTheParameters(w, "Universal Transverse Mercator");
      if (w.chkShowAllDatums.Value() == 1) user_.Click(w.chkShowAllDatums);
      user_.Choose(w.lstDatums, all[i]);
      user_.Click(w.cmdNav[kNavNext]);
      ASSERT_EQ(w.CurrentStep(), 6);
      user_.SetText(w.txtOutDataset, "C:\\data\\" + output);
      user_.Click(w.cmdNav[kNavNext]);
      user_.Click(w.cmdNav[kNavFinish]);
    });
    EXPECT_TRUE(user_.Boxes().empty()) << user_.Boxes()[0].Prompt;
    ASSERT_TRUE(ws::Coverage::IsCoverage(Dir(output)));
    EXPECT_EQ(ws::Coverage(Dir(output)).ReadArcs().size(), 2u);
    const std::string code = all[i].substr(all[i].rfind('(') + 1, all[i].size() - all[i].rfind('(') - 2);
    EXPECT_THAT(Read("C:\\data\\" + output + "\\prj.tdf"), ::testing::ContainsRegex("Datum +" + code + "[\r\n]"));
  }

  std::vector<std::string> statePlane;
  StartTool("BkProjectWizard", {"C:\\data\\geo"}, "frmProjectWizard", [&](ui::Form& f) {
    auto& w = dynamic_cast<frmProjectWizard&>(f);
    user_.Click(w.cmdNav[kNavNext]);
    user_.Choose(w.lstCandidates, "State Plane");
    user_.OnModal("frmZoneFinder", [&](ui::Form& z) { user_.Click(*z.FindControl("cmdOK")); });
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 4);
    user_.Choose(w.cboZone, w.cboZone.List(0));
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 5);
    if (w.chkShowAllDatums.Value() == 1) user_.Click(w.chkShowAllDatums);
    EXPECT_EQ(DatumCodes(w.lstDatums), (std::set<std::string>{"HPGN", "NAD27", "NAD83"}));
    user_.Click(w.cmdNav[kNavCancel]);
  });
}

// A grid is projected into a grid: its output box names what is wrong with
// the name by the grid rule ("Invalid grid name"), a coverage's by the
// coverage rule.
TEST_F(ProjectWizardTest, TheOutputBoxSaysWhichNameRuleItsNameBreaks) {
  UseVmacEngine();
  struct Case {
    const char* input;
    const char* output;
    const char* said;
  } const cases[] = {
      {"C:\\data\\elev", "C:\\data\\elevation2020x",
       "Invalid grid name 'elevation2020x': it is longer than 13 characters, the most a grid name can have"},
      {"C:\\data\\utm27", "C:\\data\\2utm", "Invalid coverage name '2utm': it does not begin with a letter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    user_.ClearBoxes();
    std::string left = "?";
    StartTool("BkProjectWizard", {c.input}, "frmProjectWizard", [&](ui::Form& f) {
      auto& w = dynamic_cast<frmProjectWizard&>(f);
      PastTheParameters(w, "Geographic");
      user_.Choose(w.lstDatums, "North American 1927 (NAD27)");
      user_.Click(w.cmdNav[kNavNext]);
      ASSERT_EQ(w.CurrentStep(), 6);
      user_.AnswerNextBox(ui::vbOK);
      user_.SetText(w.txtOutDataset, c.output);
      user_.Press(w.txtOutDataset, ui::vbKeyReturn);
      left = w.txtOutDataset.Text();
      user_.Click(w.cmdNav[kNavCancel]);
    });
    ASSERT_EQ(user_.Boxes().size(), 1u);
    EXPECT_THAT(user_.Boxes()[0].Prompt, HasSubstr(c.said));
    EXPECT_EQ(left, "");
  }
}

// A match dataset on WGS84 is taken for a NAD83 input on the Vmac engine,
// which shifts between the two, and the run ends with the output on WGS84.
TEST_F(ProjectWizardTest, AMatchDatasetOnADatumTheEngineShiftsToIsTaken) {
  UseVmacEngine();
  NewCoverage(Dir("utm84"), {490000, 4980000, 510000, 5000000});
  Write("utm84\\prj.tdf", "Projection    UTM\r\nZone          10\r\nDatum         WGS84\r\nUnits         METERS\r\n"
                           "Spheroid      WGS84\r\nParameters\r\n");
  StartTool("BkProjectWizard", {"C:\\data\\geo"}, "frmProjectWizard", [&](ui::Form& f) {
    auto& w = dynamic_cast<frmProjectWizard&>(f);
    user_.Choose(w.optTask[0], w.optTask[0].Caption());
    user_.Click(w.cmdNav[kNavNext]);
    user_.SetText(w.txtMatchDataset, "C:\\data\\utm84");
    user_.Click(w.cmdNav[kNavNext]);
    EXPECT_EQ(w.txtMatchDataset.Text(), "C:\\data\\utm84");
    user_.SetText(w.txtOutDataset, "C:\\data\\geo84");
    user_.Click(w.cmdNav[kNavNext]);
    user_.Click(w.cmdNav[kNavFinish]);
  });
  EXPECT_TRUE(user_.Boxes().empty()) << user_.Boxes()[0].Prompt;
  EXPECT_THAT(Read("C:\\data\\geo84\\prj.tdf"), ::testing::ContainsRegex("Datum +WGS84[\r\n]"));
}

// An emptied parameter (refused by the page, or cleared) stops Next and
// Finish: dropping it would move the later values up a row.
TEST_F(ProjectWizardTest, AnEmptyParameterStopsNextAndFinish) {
  Describe("GEOGRAPHIC", "NAD83", "DD", "GRS1980", {-123.5, 44.5, -122.5, 45.5});
  StartTool("BkProjectWizard", {"C:\\data\\geo"}, "frmProjectWizard", [&](ui::Form& f) {
    auto& w = dynamic_cast<frmProjectWizard&>(f);
    user_.Click(w.cmdNav[kNavNext]);
    user_.Choose(w.lstCandidates, "Transverse Mercator");
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 4);
    struct Case {
      int row;
      const char* typed;
      const char* refusal;  // the page's own message, "" for none
    };
    const Case cases[] = {{2, "0", "The value must be greater than 0."},
                          {3, "abc", "Central meridian: cannot be read as a number."},
                          {4, "", ""}};
    for (const auto& c : cases) {
      std::string before = w.txtParams[c.row].Text();
      user_.Focus(w.txtParams[c.row]);
      user_.SetText(w.txtParams[c.row], c.typed);
      if (*c.refusal) {
        // Leaving the box refuses the value and keeps the focus there: no click.
        user_.AnswerNextBox(ui::vbOK, c.refusal);
        user_.Click(w.cmdNav[kNavNext]);
        EXPECT_EQ(w.CurrentStep(), 4) << c.row;
      }
      user_.AnswerNextBox(ui::vbOK, "Enter a value for every parameter.");
      user_.Click(w.cmdNav[kNavNext]);
      EXPECT_EQ(w.CurrentStep(), 4) << c.row;
      EXPECT_EQ(w.txtParams[c.row].Text(), "") << c.row;
      EXPECT_TRUE(user_.Pending().empty()) << c.row;
      w.txtParams[c.row].SetText(before);
    }
    user_.Click(w.cmdNav[kNavNext]);
    user_.Click(w.cmdNav[kNavNext]);
    user_.SetText(w.txtOutDataset, "C:\\data\\tm");
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 7);
    // A value gone by the time of Finish: back to the parameters, nothing run.
    std::string meridian = w.txtParams[3].Text();
    w.txtParams[3].SetText("");
    user_.AnswerNextBox(ui::vbOK, "Enter a value for every parameter.");
    user_.Click(w.cmdNav[kNavFinish]);
    ASSERT_TRUE(ui::Forms::IsLoaded<frmProjectWizard>());
    EXPECT_EQ(w.CurrentStep(), 4);
    EXPECT_TRUE(Commands().empty());
    w.txtParams[3].SetText(meridian);
    user_.Click(w.cmdNav[kNavNext]);
    user_.Click(w.cmdNav[kNavNext]);
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 7);
    user_.Click(w.cmdNav[kNavFinish]);
  });
  EXPECT_TRUE(user_.Pending().empty());
  // Scale, central meridian (the mid longitude), latitude of origin (the mid
  // latitude), false easting and northing, each on its own line.
  EXPECT_THAT(Pushed(), ElementsAre("OUTPUT", "PROJECTION Transverse", "UNITS meters", "DATUM NAD83", "PARAMETERS", "1",
                                    "-123 00 00.0", "45 00 00.0", "0", "0", "END"));
}

// A projection file the interpreter cannot read gives the whole-world
// extent with the interpreter's reason beside the warning.
TEST_F(ProjectWizardTest, AnUnreadableInputSystemShowsTheInterpretersReason) {
  WithoutTempVariables noTemp;
  UseVmacEngine();
  Write("utm27\\prj.tdf", "Projection    UTM\r\nZone          99\r\nDatum         NAD27\r\nParameters\r\n");
  user_.AnswerNextBox(ui::vbOK, "whole world");
  StartTool("BkProjectWizard", {"C:\\data\\utm27"}, "frmProjectWizard", [&](ui::Form& f) {
    auto& w = dynamic_cast<frmProjectWizard&>(f);
    user_.Click(w.cmdNav[kNavNext]);
    EXPECT_TRUE(w.Analysis().UsedWorldExtent);
    user_.Click(w.cmdNav[kNavCancel]);
  });
  ASSERT_EQ(user_.Boxes().size(), 1u);
  EXPECT_THAT(user_.Boxes()[0].Prompt, HasSubstr("The interpreter reported:\r\n"));
  EXPECT_THAT(user_.Boxes()[0].Prompt, HasSubstr("The UTM zone \"99\" is not a zone from 1 to 60"));
  EXPECT_TRUE(user_.Pending().empty());
}

// A Finish the engine fails (the workspace turned read-only after the output
// was taken): one question, and Yes shows the engine's messages; the wizard
// stays open on its summary, no error exit.
TEST_F(ProjectWizardTest, AFailedFinishOffersTheEnginesMessagesAndTheWizardStays) {
  UseVmacEngine();
  fs::create_directories(root_ / "tmp");
  ::setenv("TEMP", (root_ / "tmp").c_str(), 1);
  std::string shown;
  bool open = false;
  StartTool("BkProjectWizard", {"C:\\data\\geo"}, "frmProjectWizard", [&](ui::Form& f) {
    auto& w = dynamic_cast<frmProjectWizard&>(f);
    user_.Click(w.cmdNav[kNavNext]);
    user_.Choose(w.lstCandidates, "Universal Transverse Mercator");
    user_.Click(w.cmdNav[kNavNext]);
    user_.Click(w.cmdNav[kNavNext]);
    user_.Click(w.cmdNav[kNavNext]);
    user_.SetText(w.txtOutDataset, "C:\\data\\geoutm");
    user_.Click(w.cmdNav[kNavNext]);
    fs::permissions(root_ / "data", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    user_.AnswerNextBox(ui::vbYes, "Would you like to see the output?");
    user_.OnModal("frmOutInfo", [&](ui::Form& info) {
      shown = dynamic_cast<frmOutInfo&>(info).rtbErrors.Text();
      user_.Click(dynamic_cast<frmOutInfo&>(info).cmdOK);
    });
    user_.Click(w.cmdNav[kNavFinish]);
    fs::permissions(root_ / "data", fs::perms::owner_all, fs::perm_options::add);
    open = w.IsLoaded() && w.Visible();
    user_.Click(w.cmdNav[kNavCancel]);
  });
  ::unsetenv("TEMP");
  ASSERT_EQ(user_.Boxes().size(), 1u);
  EXPECT_THAT(shown, HasSubstr("geoutm"));
  EXPECT_TRUE(open);
  EXPECT_FALSE(fs::exists(Dir("geoutm")));
  EXPECT_EQ(Running(), "0");
}

// Both projection wizards started on a coverage whose table the engine cannot
// read: one box with the table manager's reason, and the wizard stays open
// with its input field empty (not the reason and then "An error occurred ...
// Unloading the tool.").
TEST_F(ProjectWizardTest, BothWizardsRefuseADamagedTableInOneBoxAndStayOpen) {
  UseVmacEngine();
  fs::copy(Dir("utm27"), Dir("damaged"), fs::copy_options::recursive);
  Write("damaged\\aat.tdf", "INFO 1\nITEMS 1\nROUTE 4 5 B 0\nRECORDS 3\n1\n");
  for (const auto& [tool, form] : {std::pair{"BkProjectWizard", "frmProjectWizard"},
                                   std::pair{"BkDefineProjection", "frmProjectDefine"}}) {
    SCOPED_TRACE(tool);
    user_.ClearBoxes();
    user_.AnswerNextBox(ui::vbOK, "Table C:\\data\\damaged.aat cannot be read: ");
    bool open = false;
    std::string input = "?";
    StartTool(tool, {"C:\\data\\damaged"}, form, [&](ui::Form& f) {
      open = f.IsLoaded() && f.Visible();
      input = dynamic_cast<ToolForm&>(f).InputDatasetText();
      user_.Close(f);
    });
    EXPECT_EQ(user_.Boxes().size(), 1u);
    EXPECT_TRUE(open);
    EXPECT_EQ(input, "");
    EXPECT_EQ(Running(), "0");
  }
}

}  // namespace
}  // namespace bkedit::testing

namespace bkedit::testing {
namespace {

using ::testing::HasSubstr;

class ProjectWizardShiftTest : public ProjectWizardTest {};

// A shift typed for the output keeps every digit in the command, the saved
// script and the prj file, and the output lands where PROJ puts it: the
// UTM zone 10 input projected to UTM zone 10 with X shift 123456.789 is,
// by cs2cs to +proj=tmerc +lon_0=-123 +k=0.9996 +x_0=623456.789
// +ellps=clrk66, (613456.789, 4980000) and (633456.789, 5000000).
TEST_F(ProjectWizardShiftTest, AnOutputXShiftKeepsItsFullPrecision) {
  UseVmacEngine();
  StartTool("BkProjectWizard", {"C:\\data\\utm27"}, "frmProjectWizard", [&](ui::Form& f) {
    auto& w = dynamic_cast<frmProjectWizard&>(f);
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 3);
    user_.Choose(w.lstCandidates, "Universal Transverse Mercator");
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 4);
    ASSERT_EQ(w.lblParams[3].Caption(), "X shift:");
    user_.Focus(w.txtParams[3]);
    user_.SetText(w.txtParams[3], "123456.789");
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 5);
    user_.Choose(w.lstDatums, "North American 1927 (NAD27)");
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 6);
    user_.SetText(w.txtOutDataset, "C:\\data\\shifted");
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 7);
    EXPECT_THAT(w.rtfSummary.Text(), HasSubstr("\t\tX shift:\t123456.789\r\n"));
    SaveToVmacAs(w.cmdSaveToVmac, "C:\\data\\shifted.vmac");
    fileChoice_ = "C:\\data\\shifted.prj";
    user_.AnswerNextBox(ui::vbOK, "The projection file was saved:");
    user_.Click(w.cmdSaveToPrj);
    user_.Click(w.cmdNav[kNavFinish]);
  });
  for (const auto& box : user_.Boxes()) EXPECT_THAT(box.Prompt, HasSubstr("saved")) << box.Prompt;
  EXPECT_THAT(Read("C:\\data\\shifted.vmac"), HasSubstr("\r\nXSHIFT 123456.789\r\n"));
  EXPECT_THAT(Read("C:\\data\\shifted.prj"), HasSubstr("\r\nXSHIFT 123456.789\r\n"));
  auto arcs = ws::Coverage(Dir("shifted")).ReadArcs();
  ASSERT_EQ(arcs.size(), 1u);
  ASSERT_EQ(arcs[0].points.size(), 2u);
  EXPECT_NEAR(arcs[0].points[0].x, 613456.789, 1e-3);
  EXPECT_NEAR(arcs[0].points[0].y, 4980000, 1e-3);
  EXPECT_NEAR(arcs[0].points[1].x, 633456.789, 1e-3);
  EXPECT_NEAR(arcs[0].points[1].y, 5000000, 1e-3);
}

// Southern UTM data keeps its 10,000,000 m Y shift: the warning says that
// the project step takes the shift off (it does), not that the user must
// turn its sign, and the output is where cs2cs puts it, from +proj=utm
// +zone=55 +south +ellps=WGS84 to +proj=longlat +ellps=WGS84:
// (400000, 7900000) -> 146.049971076706, -18.990083411656 and
// (600000, 8000000) -> 147.945046949723, -18.086394638145.
TEST_F(ProjectWizardShiftTest, SouthernUtmWithItsYShiftStaysInTheSouth) {
  UseVmacEngine();
  auto south = NewCoverage(Dir("south"), {400000, 7900000, 600000, 8000000});
  ws::Arc a;
  a.id = 1;
  a.points = {{400000, 7900000}, {600000, 8000000}};
  south.WriteArcs(InPlace(south), {a});
  Write("south\\prj.tdf",
        "Projection    UTM\r\nZone          55\r\nDatum         WGS84\r\nUnits         METERS\r\n"
        "Spheroid      WGS84\r\nXshift        0\r\nYshift        10000000\r\nParameters\r\n");
  // The input is analysed as the wizard starts on it: the warning comes first.
  user_.AnswerNextBox(ui::vbOK, "YShift: 10000000");
  StartTool("BkProjectWizard", {"C:\\data\\south"}, "frmProjectWizard", [&](ui::Form& f) {
    auto& w = dynamic_cast<frmProjectWizard&>(f);
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 3);
    user_.Choose(w.lstCandidates, "Geographic");
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 4);
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 5);
    user_.Choose(w.lstDatums, "World Geodetic System 1984 (WGS84)");
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 6);
    user_.SetText(w.txtOutDataset, "C:\\data\\southgeo");
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 7);
    user_.Click(w.cmdNav[kNavFinish]);
  });
  ASSERT_EQ(user_.Boxes().size(), 1u);
  const std::string prompt = user_.Boxes()[0].Prompt;
  EXPECT_THAT(prompt, HasSubstr("Project takes these shifts off the input's coordinates before it projects them."));
  EXPECT_THAT(prompt, ::testing::Not(HasSubstr("reverse the sign")));
  // A millimetre is about 9e-9 degrees of latitude and 1e-8 of longitude here.
  auto arcs = ws::Coverage(Dir("southgeo")).ReadArcs();
  ASSERT_EQ(arcs.size(), 1u);
  ASSERT_EQ(arcs[0].points.size(), 2u);
  EXPECT_NEAR(arcs[0].points[0].x, 146.049971076706, 1e-8);
  EXPECT_NEAR(arcs[0].points[0].y, -18.990083411656, 9e-9);
  EXPECT_NEAR(arcs[0].points[1].x, 147.945046949723, 1e-8);
  EXPECT_NEAR(arcs[0].points[1].y, -18.086394638145, 9e-9);
}

}  // namespace
}  // namespace bkedit::testing

namespace bkedit::testing {
namespace {

// What the project command cannot take is refused where it is typed: a false
// easting that is no number as its box is left, an output name the command's
// name check refuses as the output box is left; neither waits for Finish.
TEST_F(ProjectWizardShiftTest, AFalseEastingAndAnOutputNameAreRefusedWhereTyped) {
  Describe("GEOGRAPHIC", "NAD83", "DD", "GRS1980", {-123.5, 44.5, -122.5, 45.5});
  StartTool("BkProjectWizard", {"C:\\data\\geo"}, "frmProjectWizard", [&](ui::Form& f) {
    auto& w = dynamic_cast<frmProjectWizard&>(f);
    user_.Click(w.cmdNav[kNavNext]);
    user_.Choose(w.lstCandidates, "Transverse Mercator");
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 4);
    int easting = 0;
    for (int row = 2; row <= 11 && easting == 0; ++row)
      if (w.lblParams[row].Caption() == "False easting:") easting = row;
    ASSERT_NE(easting, 0);
    std::string before = w.txtParams[easting].Text();
    user_.Focus(w.txtParams[easting]);
    user_.SetText(w.txtParams[easting], "1-2");
    // Leaving the box for Next refuses the value and keeps the focus there.
    user_.AnswerNextBox(ui::vbOK, "False easting: cannot be read as a number.");
    user_.Click(w.cmdNav[kNavNext]);
    EXPECT_TRUE(user_.Pending().empty());
    EXPECT_EQ(w.CurrentStep(), 4);
    EXPECT_EQ(w.txtParams[easting].Text(), "");
    w.txtParams[easting].SetText(before);
    user_.Click(w.cmdNav[kNavNext]);
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 6);
    user_.Focus(w.txtOutDataset);
    user_.SetText(w.txtOutDataset, "C:\\data\\größe");
    user_.AnswerNextBox(ui::vbOK, "Invalid coverage name 'größe': it ");
    user_.Click(w.cmdNav[kNavNext]);
    EXPECT_TRUE(user_.Pending().empty());
    EXPECT_EQ(w.txtOutDataset.Text(), "");
    EXPECT_EQ(w.CurrentStep(), 6);
    user_.Click(w.cmdNav[kNavCancel]);
  });
  EXPECT_TRUE(Commands().empty());
}

}  // namespace
}  // namespace bkedit::testing
