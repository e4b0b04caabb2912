// frmRegionDissolve through its tool class and the scripted engine: the
// all-items entry sent as "#ALL", the feature classes of a coverage, and OK
// stopped by a check that fails in the same click.

#include "NewDatasets.h"
#include "RegionsTest.h"
#include "frmRegionDissolve.h"

using varnell::testing::InPlace;

namespace bkedit::testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// The fixture casts to the dissolve form and keeps only the RegionDissolve commands.
class RegionDissolveTest : public RegionsTest {
 protected:
  static frmRegionDissolve& Form(ui::Form& f) { return dynamic_cast<frmRegionDissolve&>(f); }
  std::vector<std::string> Runs() const {
    std::vector<std::string> runs;
    for (const auto& c : Commands())
      if (c.rfind("RegionDissolve", 0) == 0) runs.push_back(c);
    return runs;
  }
};

TEST_F(RegionDissolveTest, AllItemsComeFirstAboveFourItemsAndRunAsAll) {
  // parcels' polygons have four items; a fifth brings the all-items entry.
  ws::Coverage parcels(Dir("parcels"));
  // The polygon table of parcels holds AREA, PERIMETER, PARCELS# and PARCELS-ID.
  auto pat = parcels.ReadTable("pat");
  // Before any coverage is assigned, the item list is empty.
  EXPECT_EQ(Join(Entries(ui::Forms::Get<frmRegionDissolve>().cboDissolveItem)), "");
  frmRegionDissolve& probe = ui::Forms::Get<frmRegionDissolve>();
  // With four items, the text returned is the first item. After a fifth item is written, it
  // becomes the all-items entry.
  EXPECT_EQ(probe.AssignItems("C:\\data\\parcels", "Poly", true), "AREA");
  pat.AddItem({"OWNER", 10, 10, 'C', 0});
  parcels.WriteTable(InPlace(parcels), "pat", pat);
  EXPECT_EQ(probe.AssignItems("C:\\data\\parcels", "Poly", true), "All items");
  // The probe is unloaded so that StartTool loads a fresh form that reads the five-item table.
  ui::Unload(probe);

  StartTool("BkDissolveRegions", {"C:\\data\\parcels"}, "frmRegionDissolve", [&](ui::Form& f) {
    frmRegionDissolve& form = Form(f);
    EXPECT_EQ(form.cboFeatureClass.Text(), "Poly");
    EXPECT_EQ(Join(Entries(form.cboDissolveItem)), "All items|AREA|PERIMETER|PARCELS#|PARCELS-ID|OWNER");
    user_.Type(form.txtSubclass, "merged");
    user_.Click(form.cmdOK);
  });
  // The all-items entry is sent as "#ALL", and the feature class comes last.
  EXPECT_THAT(Runs(), ::testing::ElementsAre("RegionDissolve C:\\data\\parcels C:\\data\\parcels merged #ALL Poly"));
}

TEST_F(RegionDissolveTest, ANamedItemPassesUnchanged) {
  StartTool("BkDissolveRegions", {"C:\\data\\parcels"}, "frmRegionDissolve", [&](ui::Form& f) {
    frmRegionDissolve& form = Form(f);
    user_.Choose(form.cboDissolveItem, "PARCELS-ID");
    user_.Type(form.txtSubclass, "byid");
    user_.Click(form.cmdOK);
  });
  EXPECT_THAT(Runs(), ::testing::ElementsAre("RegionDissolve C:\\data\\parcels C:\\data\\parcels byid PARCELS-ID Poly"));
}

TEST_F(RegionDissolveTest, ACoverageWithoutPolygonsOrRegionsIsRefusedInItsOwnWords) {
  // streams holds only arcs. The refusal, which names the coverage, comes while the form loads, so
  // it is answered first and the input box stays empty.
  user_.AnswerNextBox(ui::vbOK, "C:\\data\\streams has no polygons or regions to dissolve.");
  StartTool("BkDissolveRegions", {"C:\\data\\streams"}, "frmRegionDissolve", [&](ui::Form& f) {
    frmRegionDissolve& form = Form(f);
    EXPECT_EQ(form.txtInCov.Text(), "");
    user_.Click(form.cmdCancel);
  });
  EXPECT_TRUE(Runs().empty());
}

TEST_F(RegionDissolveTest, AnOutputRefusedAsOkTakesTheFocusStopsThatClick) {
  StartTool("BkDissolveRegions", {"C:\\data\\parcels"}, "frmRegionDissolve", [&](ui::Form& f) {
    frmRegionDissolve& form = Form(f);
    user_.Type(form.txtSubclass, "merged");
    user_.Focus(form.txtOutCov);
    // The text is set while txtOutCov has the focus. The check runs when OK takes the focus, and
    // the refused box gets its old text back.
    user_.SetText(form.txtOutCov, "C:\\data\\soils");  // exists: refused, the box gets its old text back
    user_.AnswerNextBox(ui::vbOK);
    user_.Click(form.cmdOK);
    // The refusal ends that click, so nothing runs and the form stays loaded.
    EXPECT_TRUE(Runs().empty());
    EXPECT_TRUE(form.IsLoaded());
    user_.Click(form.cmdCancel);
  });
  EXPECT_TRUE(Runs().empty());
}

}  // namespace
}  // namespace bkedit::testing
