// The project wizard started by its tool class: sessions on the scripted
// engine with the exact lines they queue and send, the saves, the mended
// checks, and a coverage projected to UTM and back on the Vmac engine.

#include <cmath>

#include "WizardTest.h"
#include "frmProjectWizard.h"
#include "platform/host/ZoneFinder.h"

namespace bkedit::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ProjectWizardTest : public WizardTest {};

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
    fileChoice_ = "C:\\data\\utm10.vmac";
    user_.AnswerNextBox(ui::vbOK);
    user_.Click(w.cmdSaveToVmac);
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

}  // namespace
}  // namespace bkedit::testing
