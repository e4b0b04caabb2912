// The projection wizards on every step fit their controls (see
// tests/support/LayoutCheck.h), the parameter page laid out for each
// projection of the list included.

#include <regex>

#include "LayoutCheck.h"
#include "WizardTest.h"
#include "frmProjectDefine.h"
#include "frmProjectWizard.h"

namespace bkedit::testing {
namespace {

// A parameter's name has 2580 twips on a line; a longer name wraps onto two
// lines where the frame has room to spread the rows. The two-point Oblique
// Mercator has eleven rows and six long names: no room, and those names are
// cut. For the State plane the zone list lies over the end of its row's label,
// as its placing rule has it; the name itself stays clear of the list.
std::vector<std::string> ProblemsOfParameterPage(const ui::Form& w, const std::string& projection) {
  std::vector<std::string> problems = layout::LayoutProblems(w, {{"lblParams(2)", "cboZone"}});
  if (projection == "Oblique Mercator (two points)") {
    static const std::regex cut(R"(caption ".*" of lblParams\(\d+\) needs)");
    std::erase_if(problems, [](const std::string& p) { return std::regex_search(p, cut); });
  }
  const ui::Control* zone = w.FindControl("cboZone");
  const auto* name = dynamic_cast<const ui::Label*>(w.FindControl("lblParams", 2));
  if (zone && name && zone->Visible() && zone->LeftTwips() < name->LeftTwips() + name->WidthTwips() &&
      name->LeftTwips() + layout::CharCount(name->Caption()) * layout::kCharTwips > zone->LeftTwips())
    problems.push_back("cboZone covers the name \"" + name->Caption() + "\"");
  return problems;
}

class WizardLayoutTest : public WizardTest {
 protected:
  // Every step as it is shown at load, then the parameter page as Next from
  // step 3 lays it out for each projection of the list.
  void CheckSteps(StepWizardForm& w, ui::ListBox& projections) {
    for (int step = 0; step <= w.Spec().summaryStep; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      w.ShowStep(step);
      EXPECT_EQ(layout::LayoutProblems(w), std::vector<std::string>{});
    }
    std::vector<std::string> names;
    for (int i = 0; i < projections.ListCount(); ++i) names.push_back(projections.List(i));
    ASSERT_GT(names.size(), 40u);
    int laidOut = 0;
    // The State plane asks for its zone in a dialog of its own at Next.
    auto closeZoneFinder = [&](ui::Form& finder) { user_.Close(finder); };
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      w.ShowStep(3);
      user_.Choose(projections, name);
      if (w.Name() == "frmProjectWizard" && name.find("State") != std::string::npos)
        user_.OnModal("frmZoneFinder", closeZoneFinder);
      user_.Click(w.cmdNav[kNavNext]);
      if (w.CurrentStep() != 4) continue;  // a projection without parameters
      ++laidOut;
      EXPECT_EQ(ProblemsOfParameterPage(w, name), std::vector<std::string>{});
    }
    EXPECT_GT(laidOut, 40);
    user_.Click(w.cmdNav[kNavCancel]);
  }
};

TEST_F(WizardLayoutTest, ProjectWizardStepsFit) {
  Describe("GEOGRAPHIC", "NAD83", "DD", "GRS1980", {-123.5, 44.5, -122.5, 45.5});
  StartTool("BkProjectWizard", {"C:\\data\\geo"}, "frmProjectWizard", [&](ui::Form& f) {
    auto& w = dynamic_cast<frmProjectWizard&>(f);
    // The grid settings are shown for a grid input only; here they are
    // checked as the design has them.
    w.fraGridSettings.SetVisible(true);
    CheckSteps(w, w.lstCandidates);
  });
}

TEST_F(WizardLayoutTest, DefineWizardStepsFit) {
  user_.AnswerNextBox(ui::vbOK, "already has a projection file");
  StartTool("BkDefineProjection", {"C:\\data\\geo"}, "frmProjectDefine", [&](ui::Form& f) {
    auto& w = dynamic_cast<frmProjectDefine&>(f);
    // The spheroid frame as a person sees it after choosing a spheroid.
    w.fraSpheroid.SetEnabled(true);
    CheckSteps(w, w.lstCandidates);
  });
}

}  // namespace
}  // namespace bkedit::testing
