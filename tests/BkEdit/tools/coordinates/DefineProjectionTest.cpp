// The define-projection wizard started by its tool class: it writes the
// dataset's prj.tdf itself, saves the equivalent commands, and refuses what
// would write a broken file or a file in the wrong place.

#include "WizardTest.h"
#include "frmProjectDefine.h"

namespace bkedit::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Adds to the wizard fixture a helper that starts the wizard on one dataset that already has a
// projection file.
class DefineProjectionTest : public WizardTest {
 protected:
  // The wizard started on a dataset that has a projection file: it says the
  // file will be replaced.
  void DefineOn(const std::string& path, const std::function<void(frmProjectDefine&)>& act) {
    // The warning box is queued before the tool starts because the wizard shows it while opening
    // on that input; it is answered OK.
    user_.AnswerNextBox(ui::vbOK, "already has a projection file");
    StartTool("BkDefineProjection", {path}, "frmProjectDefine",
              [&](ui::Form& f) { act(dynamic_cast<frmProjectDefine&>(f)); });
  }
};

// Walks the define path step by step. Step 1 goes straight to step 3 for a projection, step 4
// cannot be left while no zone is chosen, and Finish writes prj.tdf directly.
TEST_F(DefineProjectionTest, UtmZoneTenOnNad83WritesFiveLines) {
  DefineOn("C:\\data\\geo", [&](frmProjectDefine& w) {
    EXPECT_EQ(w.DatasetKind(), "COVERAGE");
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 3);
    user_.Choose(w.lstCandidates, "Universal Transverse Mercator");
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 4);
    // Sixty zones are listed and none is preselected, so the next Next must raise a box and stay
    // on step 4.
    EXPECT_EQ(w.cboZone.ListCount(), 60);
    EXPECT_EQ(w.cboZone.ListIndex(), -1);
    user_.AnswerNextBox(ui::vbOK, "Enter a value for every parameter.");
    user_.Click(w.cmdNav[kNavNext]);
    EXPECT_EQ(w.CurrentStep(), 4);
    user_.Choose(w.cboZone, "10");
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 5);
    EXPECT_EQ(w.lstDatums.ListCount(), 235);
    user_.Choose(w.lstDatums, "North American 1983 (NAD83)");
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 6);
    EXPECT_EQ(w.Text1.Text(),
              "Input dataset:\tC:\\data\\geo\r\n\r\nProjection:\tUniversal Transverse Mercator\r\n\t\tUnits:\tMeters\r\n"
              "\t\tZone:\t10\r\n\t\tX shift:\t0\r\n\t\tY shift:\t0\r\n\r\nDatum:\t\tNorth American 1983 (NAD83)\r\n\r\n");
    // The commands are saved from the summary page, before Finish, so the script holds the same
    // choices the summary shows.
    SaveToVmacAs(w.cmdSaveToVmac, "C:\\data\\define.vmac");
    user_.Click(w.cmdNav[kNavFinish]);
  });
  // The input had a prj.tdf: the wizard said it will be replaced.
  ASSERT_FALSE(user_.Boxes().empty());
  EXPECT_EQ(user_.Boxes().front().Prompt,
            "C:\\data\\geo already has a projection file (prj.tdf).\r\nIt will be replaced when you finish the wizard.");
  EXPECT_EQ(Read("C:\\data\\geo\\prj.tdf"), "PROJECTION UTM\r\nUNITS meters\r\nZONE 10\r\nDATUM NAD83\r\nPARAMETERS\r\n");
  EXPECT_THAT(Read("C:\\data\\define.vmac"),
              HasSubstr(" ProjectDefine COVER C:\\data\\geo\r\nPROJECTION UTM\r\nUNITS meters\r\nZONE 10\r\n"
                        "DATUM NAD83\r\nPARAMETERS\r\n"));
  // An empty command list shows that the projection file came from the wizard itself and not from
  // the interpreter.
  EXPECT_TRUE(Commands().empty());  // no interpreter command
  EXPECT_EQ(Running(), "0");
}

// A dataset whose folder no one may write into is refused where it is
// given, in one box saying so, and the wizard stays open with its input
// empty: the wizard writes the projection file itself, at Finish.
TEST_F(DefineProjectionTest, AReadOnlyDatasetIsOneBoxAtTheInput) {
  // Write permission is removed for everyone on the dataset's folder, so the wizard's check at the
  // input finds it read-only.
  const fs::path utm = Dir("utm27");
  fs::permissions(utm, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  // Start values that the form callback must overwrite, so the checks show the callback really
  // ran.
  bool open = false;
  std::string input = "?";
  user_.AnswerNextBox(ui::vbOK, "This dataset cannot be used.\r\nIts folder is read-only.");
  StartTool("BkDefineProjection", {"C:\\data\\utm27"}, "frmProjectDefine", [&](ui::Form& f) {
    auto& w = dynamic_cast<frmProjectDefine&>(f);
    open = w.IsLoaded() && w.Visible();
    input = w.InputDatasetText();
    user_.Click(w.cmdNav[kNavCancel]);
  });
  // Owner permissions are given back as soon as the wizard closes, before the checks.
  fs::permissions(utm, fs::perms::owner_all, fs::perm_options::add);
  // Exactly one box, the refusal; the existing prj.tdf is still the fixture's because the wizard
  // writes only at Finish.
  EXPECT_EQ(user_.Boxes().size(), 1u);
  EXPECT_TRUE(open);
  EXPECT_EQ(input, "");
  EXPECT_EQ(Read("C:\\data\\utm27\\prj.tdf"), kUtm27Prj);
  EXPECT_EQ(Running(), "0");
}

TEST_F(DefineProjectionTest, AUserSpheroidNeedsBothAxesAndAListedNameOtherwise) {
  DefineOn("C:\\data\\utm27", [&](frmProjectDefine& w) {
    user_.Click(w.cmdNav[kNavNext]);
    user_.Choose(w.lstCandidates, "Albers Equal Area Conic");
    user_.Click(w.cmdNav[kNavNext]);
    // The Albers parameters fill rows 2 to 7 of the parameter boxes, and they appear in the file
    // in that order after the PARAMETERS line.
    for (auto [row, value] : std::initializer_list<std::pair<int, const char*>>{
             {2, "29 30"}, {3, "45 30"}, {4, "-96"}, {5, "23"}, {6, "0"}, {7, "0"}})
      user_.SetText(w.txtParams[row], value);
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 5);
    // Choosing a spheroid datum fills the sorted spheroid list and sets the axes from the selected
    // name.
    user_.Choose(w.optDatumType[1], "Spheroid");
    // The fourth name of the sorted list (Airy, Australian National, Bessel
    // 1841, Clarke 1866, ...) fills the axes.
    EXPECT_EQ(w.cboSpheroid.Text(), "Clarke 1866");
    EXPECT_EQ(w.txtSemiMajor.Text(), "6378206.4");
    // Typing an axis value that differs from the listed spheroid switches the name to User
    // defined.
    user_.Type(w.txtSemiMajor, "6378000");
    EXPECT_EQ(w.cboSpheroid.Text(), "User defined");
    // The semiminor axis is emptied directly on the control, and the check at Next then keeps the
    // page at step 5.
    w.txtSemiMinor.SetText("");
    user_.AnswerNextBox(ui::vbOK, "Enter the semiminor axis.");
    user_.Click(w.cmdNav[kNavNext]);
    EXPECT_EQ(w.CurrentStep(), 5);
    // A name typed into the combo that is not one of its list entries is refused as well.
    user_.SetText(w.cboSpheroid, "Clarke 1901");
    user_.AnswerNextBox(ui::vbOK, "\"Clarke 1901\" is not a spheroid of the list.");
    user_.Click(w.cmdNav[kNavNext]);
    EXPECT_EQ(w.CurrentStep(), 5);
    // With User defined and both axes given, the page passes, and the two axes make up the
    // PARAMETERS line of the file.
    user_.SetText(w.cboSpheroid, "User defined");
    user_.SetText(w.txtSemiMajor, "6378000");
    user_.SetText(w.txtSemiMinor, "6357000");
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 6);
    user_.Click(w.cmdNav[kNavFinish]);
  });
  // Every queued answer was used: no box that was expected stayed unshown.
  EXPECT_TRUE(user_.Pending().empty());
  EXPECT_EQ(Read("C:\\data\\utm27\\prj.tdf"),
            "PROJECTION ALBERS\r\nUNITS meters\r\nPARAMETERS 6378000 6357000\r\n29 30\r\n45 30\r\n-96\r\n23\r\n"
            "0\r\n0\r\n");
}

TEST_F(DefineProjectionTest, AStackIsRefusedAndAHostPathMustBeADataset) {
  // A folder that holds stk.tdf is the stack this test offers as input.
  fs::create_directories(Dir("stk1"));
  Write("stk1\\stk.tdf", "elev\r\n");
  StartTool("BkDefineProjection", {}, "frmProjectDefine", [&](ui::Form& f) {
    auto& w = dynamic_cast<frmProjectDefine&>(f);
    user_.Click(w.cmdNav[kNavNext]);
    // With no input given, Next stays on step 1.
    ASSERT_EQ(w.CurrentStep(), 1);
    user_.AnswerNextBox(ui::vbOK, "is a stack: its projection cannot be defined here.");
    user_.SetText(w.txtInDataset, "C:\\data\\stk1");
    // Enter (key 13) submits the typed path, and a refused path is cleared from the box.
    user_.Press(w.txtInDataset, 13);
    EXPECT_EQ(w.txtInDataset.Text(), "");
    user_.Click(w.cmdNav[kNavCancel]);
  });
  EXPECT_TRUE(user_.Pending().empty());

  // Written to a file for the host: the path it names is checked first.
  user_.AnswerNextBox(ui::vbOK, "is not a coverage, grid or TIN.");
  StartTool("BkDefineProjection", {"C:\\data\\nothing"}, "frmProjectDefine", [&](ui::Form& f) {
    auto& w = dynamic_cast<frmProjectDefine&>(f);
    // The refused path leaves the wizard with no input, so saving commands stays disabled and Next
    // cannot leave step 1.
    EXPECT_FALSE(w.InputGiven());
    EXPECT_FALSE(w.cmdSaveToVmac.Enabled());
    user_.Click(w.cmdNav[kNavNext]);
    EXPECT_EQ(w.CurrentStep(), 1);
    user_.Click(w.cmdNav[kNavCancel]);
  }, true);
  ASSERT_FALSE(user_.Boxes().empty());
  EXPECT_THAT(user_.Boxes().back().Prompt, HasSubstr("\"C:\\data\\nothing\" is not a coverage, grid or TIN."));
  // The refused path is not created as a side effect.
  EXPECT_FALSE(fs::exists(Dir("nothing")));
}

// The first task copies another dataset's projection: Enter on the match path loads its six
// template lines, Next jumps from step 2 to the summary, and Finish copies the file.
TEST_F(DefineProjectionTest, MatchTaskCopiesTheFileAndSavesTheCopyCommand) {
  DefineOn("C:\\data\\geo", [&](frmProjectDefine& w) {
    user_.Choose(w.optTask[0], w.optTask[0].Caption());
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 2);
    user_.SetText(w.txtMatchDataset, "C:\\data\\utm27");
    user_.Press(w.txtMatchDataset, 13);
    EXPECT_EQ(w.lstTemplateParams.ListCount(), 6);
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 6);
    EXPECT_EQ(w.Text1.Text(),
              "Input dataset:\tC:\\data\\geo\r\n\r\nProjection:\tUTM\r\n\t\tZone          10\r\n\t\tDatum         NAD27\r\n"
              "\t\tUnits         METERS\r\n\t\tSpheroid      CLARKE1866\r\n\t\tParameters\r\n\r\nDatum:\tNAD27\r\n\r\n");
    SaveToVmacAs(w.cmdSaveToVmac, "C:\\data\\copy.vmac");
    // Going back to step 2 and forward again before Finish must keep the match choice.
    user_.Click(w.cmdNav[kNavBack]);
    EXPECT_EQ(w.CurrentStep(), 2);
    user_.Click(w.cmdNav[kNavNext]);
    user_.Click(w.cmdNav[kNavFinish]);
  });
  EXPECT_EQ(Read("C:\\data\\geo\\prj.tdf"), kUtm27Prj);
  std::string script = Read("C:\\data\\copy.vmac");
  EXPECT_THAT(script, HasSubstr(" PROJECTCOPY COVER C:\\data\\utm27 COVER C:\\data\\geo\r\n"));
  // Only the copy command is saved, with no define block beside it.
  EXPECT_EQ(script.find("ProjectDefine"), std::string::npos);
}

// Next from step 4 goes straight to step 6 and Back from step 6 returns to step 4, and the file
// names a spheroid instead of a datum.
TEST_F(DefineProjectionTest, NewZealandGridSkipsTheDatumPageBothWays) {
  DefineOn("C:\\data\\utm27", [&](frmProjectDefine& w) {
    user_.Click(w.cmdNav[kNavNext]);
    user_.Choose(w.lstCandidates, "New Zealand Map Grid");
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 4);
    // Row 2 of the parameters becomes the XSHIFT line of the file.
    user_.SetText(w.txtParams[2], "1500.5");
    user_.Click(w.cmdNav[kNavNext]);
    ASSERT_EQ(w.CurrentStep(), 6);
    EXPECT_EQ(w.Text1.Text(), "Input dataset:\tC:\\data\\utm27\r\nProjection:\tNew Zealand Map Grid\r\n"
                              "Spheroid:\tInternational 1909\r\n");
    user_.Click(w.cmdNav[kNavBack]);
    EXPECT_EQ(w.CurrentStep(), 4);
    user_.Click(w.cmdNav[kNavNext]);
    user_.Click(w.cmdNav[kNavFinish]);
  });
  EXPECT_EQ(Read("C:\\data\\utm27\\prj.tdf"),
            "PROJECTION NEWZEALAND_GRID\r\nUNITS meters\r\nXSHIFT 1500.5\r\nSPHEROID INTERNATIONAL1909\r\nPARAMETERS\r\n");
}

}  // namespace
}  // namespace bkedit::testing
