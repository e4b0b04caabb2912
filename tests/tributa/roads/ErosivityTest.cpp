// The storm-erosivity chooser and map viewer with the maps of the program
// folder (1000 x 750 pixels each): the viewport, the scroll ranges and the
// bars shown only when the map does not fit.

#include <filesystem>
#include <fstream>

#include "FlowTestSupport.h"
#include "roads/Erosivity_frm.h"
#include "roads/SPRE_ENF_frm.h"

namespace tributa {
namespace {

using platform::ui::Forms;

class ErosivityMaps : public testing::FlowTest {
 protected:
  // Sizes the viewer so that its viewport is width x height pixels: the
  // inner size is the viewport plus the 17-pixel bars; the window adds 60
  // twips on each side (above and below too) and a 345-twip caption.
  static void SizeViewport(Erosivity_frm& viewer, int width, int height) {
    viewer.Move(0, 0, (width + 17) * 15 + 120, (height + 17) * 15 + 120 + 345);
  }
};

TEST_F(ErosivityMaps, ViewportScrollRangesAndBars) {
  // From the Eldorado page, which stays enabled beside the chooser.
  CurCover = "roads2";
  SPRE_ENF_frm& model = Forms::Get<SPRE_ENF_frm>();
  model.Show();
  user_.Click(model.View_SE_Cmd);
  EXPECT_TRUE(model.Enabled());
  SPRE_ENF_ChooseSE_frm& chooser = Forms::Get<SPRE_ENF_ChooseSE_frm>();
  ASSERT_TRUE(chooser.Visible());
  EXPECT_EQ(chooser.Picture1.Picture().Width, 360);  // the region picture
  EXPECT_TRUE(chooser.Picture1.Picture().HasPixels());
  user_.Click(chooser.CA_Cmd);
  Erosivity_frm& viewer = Forms::Get<Erosivity_frm>();
  ASSERT_TRUE(viewer.Visible());
  EXPECT_EQ(viewer.Tag(), "CA");
  EXPECT_TRUE(viewer.Picture2.Picture().HasPixels());
  EXPECT_EQ(viewer.Picture2.Width(), 1000);
  EXPECT_EQ(viewer.Picture2.Height(), 750);

  // 1000 pixels of map in a 600-pixel viewport: 0 to 400 across; 750 in
  // 800 down: the map fits, no vertical bar.
  SizeViewport(viewer, 600, 800);
  EXPECT_EQ(viewer.Picture1.Width(), 600);
  EXPECT_EQ(viewer.Picture1.Height(), 800);
  EXPECT_EQ(viewer.HScroll1.Min(), 0);
  EXPECT_EQ(viewer.HScroll1.Max(), 400);
  EXPECT_TRUE(viewer.HScroll1.Visible());
  EXPECT_FALSE(viewer.VScroll1.Visible());
  EXPECT_EQ(viewer.HScroll1.Top(), 800);
  EXPECT_EQ(viewer.HScroll1.Width(), 600);
  EXPECT_EQ(viewer.VScroll1.Left(), 600);
  viewer.HScroll1.SetValue(400);
  EXPECT_EQ(viewer.Picture2.Left(), -400);  // the map's right edge at the viewport's
  viewer.HScroll1.SetValue(150);
  EXPECT_EQ(viewer.Picture2.Left(), -150);

  // Smaller: both bars; the layout puts the map back to the corner, and the
  // bar keeps its value within the new range.
  SizeViewport(viewer, 300, 500);
  EXPECT_EQ(viewer.HScroll1.Max(), 700);
  EXPECT_EQ(viewer.VScroll1.Max(), 250);
  EXPECT_TRUE(viewer.HScroll1.Visible());
  EXPECT_TRUE(viewer.VScroll1.Visible());
  EXPECT_EQ(viewer.Picture2.Left(), 0);
  EXPECT_EQ(viewer.HScroll1.Value(), 150);
  viewer.VScroll1.SetValue(250);
  EXPECT_EQ(viewer.Picture2.Top(), -250);

  // Larger than the map: no bars, the map at the top left corner.
  SizeViewport(viewer, 1200, 900);
  EXPECT_FALSE(viewer.HScroll1.Visible());
  EXPECT_FALSE(viewer.VScroll1.Visible());
  EXPECT_EQ(viewer.Picture2.Left(), 0);
  EXPECT_EQ(viewer.Picture2.Top(), 0);

  // Smaller than the bars themselves: an empty viewport, no failure.
  SizeViewport(viewer, -10, -10);  // 7 pixels inside
  EXPECT_EQ(viewer.Picture1.Width(), 0);
  EXPECT_EQ(viewer.Picture1.Height(), 0);
}

TEST_F(ErosivityMaps, ASecondRegionReusesTheOpenViewer) {
  SPRE_ENF_ChooseSE_frm& chooser = Forms::Get<SPRE_ENF_ChooseSE_frm>();
  chooser.Show();
  user_.Click(chooser.CA_Cmd);
  Erosivity_frm* viewer = &Forms::Get<Erosivity_frm>();
  const std::string first = viewer->Picture2.Picture().FileName;
  EXPECT_NE(first.find("CA_isoerodent.jpg"), std::string::npos);
  user_.Click(chooser.EUSA_Cmd);
  EXPECT_EQ(&Forms::Get<Erosivity_frm>(), viewer);
  EXPECT_EQ(viewer->Tag(), "EUSA");
  EXPECT_NE(viewer->Picture2.Picture().FileName.find("EUSA_isoerodent.jpg"), std::string::npos);
  for (const char* region : {"CA", "ORWA", "EUSA", "WUSA"}) {
    EXPECT_EQ(*ErosivityMapPath(region), platform::files::AppPath() + "\\images\\" + region + "_isoerodent.jpg");
  }
  EXPECT_FALSE(ErosivityMapPath("ca"));

  // A Tag of no region leaves the map as it was.
  viewer->SetTag("XX");
  viewer->Move(0, 0, 5000, 5000);
  EXPECT_NE(viewer->Picture2.Picture().FileName.find("EUSA_isoerodent.jpg"), std::string::npos);

  // The chooser's Close enables the Eldorado page; the viewer stays.
  CurCover = "roads2";
  SPRE_ENF_frm& model = Forms::Get<SPRE_ENF_frm>();
  model.SetEnabled(false);
  user_.Click(chooser.Cancel_cmd);
  EXPECT_TRUE(model.Enabled());
  EXPECT_EQ(Forms::Find("SPRE_ENF_ChooseSE_frm"), nullptr);
  EXPECT_TRUE(viewer->Visible());
}

// A region whose map cannot be read: a box names the file and the viewer
// shows no map, not the map of the region shown before; the next region's
// map shows again. The program folder's ORWA map is put aside for the test
// and a file that is no picture takes its place.
TEST_F(ErosivityMaps, AnUnreadableMapShowsNoOtherRegionsMap) {
  namespace fs = std::filesystem;
  struct SetAside {
    fs::path map = platform::files::ToNative(*ErosivityMapPath("ORWA"));
    fs::path kept = fs::path(map).concat(".kept");
    SetAside() {
      if (fs::exists(kept)) fs::rename(kept, map);  // left by a run that did not end
      fs::rename(map, kept);
      std::ofstream(map) << "no picture";
    }
    ~SetAside() {
      std::error_code ec;
      fs::rename(kept, map, ec);
    }
  } aside;

  SPRE_ENF_ChooseSE_frm& chooser = Forms::Get<SPRE_ENF_ChooseSE_frm>();
  chooser.Show();
  user_.Click(chooser.CA_Cmd);
  Erosivity_frm& viewer = Forms::Get<Erosivity_frm>();
  SizeViewport(viewer, 600, 500);
  ASSERT_NE(viewer.Picture2.Picture().FileName.find("CA_isoerodent.jpg"), std::string::npos);
  ASSERT_TRUE(viewer.HScroll1.Visible());

  user_.AnswerNextBox(platform::ui::vbOK, "ORWA_isoerodent.jpg could not be shown");
  user_.Click(chooser.ORWA_Cmd);
  EXPECT_TRUE(user_.Pending().empty());
  EXPECT_EQ(viewer.Tag(), "ORWA");
  EXPECT_TRUE(viewer.Picture2.Picture().IsEmpty());
  EXPECT_FALSE(viewer.Picture2.Picture().HasPixels());
  EXPECT_FALSE(viewer.HScroll1.Visible());
  EXPECT_FALSE(viewer.VScroll1.Visible());

  user_.Click(chooser.EUSA_Cmd);
  EXPECT_NE(viewer.Picture2.Picture().FileName.find("EUSA_isoerodent.jpg"), std::string::npos);
  EXPECT_EQ(viewer.Picture2.Width(), 1000);
}

}  // namespace
}  // namespace tributa
