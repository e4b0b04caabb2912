#include "roads/Erosivity_frm.h"

#include <algorithm>
#include <cmath>

#include "platform/files/Paths.h"
#include "platform/rt/Error.h"
#include "platform/ui/Dialogs.h"
#include "shell/Globals.h"

namespace tributa {

using platform::ui::Forms;

namespace {

std::string ImagesFolder() { return platform::files::AppPath() + "\\images\\"; }

// A scroll range is a 16-bit whole number.
int ScrollRange(double difference) {
  return static_cast<int>(std::clamp(std::nearbyint(difference), -32768.0, 32767.0));
}

constexpr double kBarPixels = 17;  // thickness of the scroll bars

}  // namespace

std::optional<std::string> ErosivityMapPath(const std::string& region) {
  for (const char* known : {"CA", "ORWA", "EUSA", "WUSA"}) {
    if (region == known) return ImagesFolder() + region + "_isoerodent.jpg";
  }
  return std::nullopt;
}

SPRE_ENF_ChooseSE_frm::SPRE_ENF_ChooseSE_frm() : Form("SPRE_ENF_ChooseSE_frm") {
  SetCaption("Choose SE map.");
  SetWidth(8910);
  SetHeight(5415);
  for (platform::ui::Label* label : {&Label1, &Label2}) label->SetWordWrap(true);
  // The picture takes its own size (360 x 240 pixels with its border); the
  // region buttons stand beside it.
  Picture1.Move(120, 120, 5430, 3630);
  Label1.Move(5670, 120, 3000, 465);
  CA_Cmd.Move(5670, 705, 3000, 375);
  ORWA_Cmd.Move(5670, 1200, 3000, 375);
  EUSA_Cmd.Move(5670, 1695, 3000, 375);
  WUSA_Cmd.Move(5670, 2190, 3000, 375);
  Label2.Move(120, 3870, 8550, 465);
  Cancel_cmd.Move(7335, 4455, 1335, 375);
  CA_Cmd.SetCaption("California");
  ORWA_Cmd.SetCaption("Oregon and Washington");
  EUSA_Cmd.SetCaption("Eastern USA");
  WUSA_Cmd.SetCaption("Western USA");
  Label1.SetCaption("Choose storm erosivity from available area maps. ");
  Label2.SetCaption(
      "The maps show lines of equal annual storm erosivity (isoerodents) as published for each region, in hundreds "
      "of foot * tonf * inch * (acre * hour)-1.");
  Picture1.SetAutoSize(true);
  Cancel_cmd.SetCaption("Close");

  auto region = [](const char* tag) { return [tag] { Forms::Get<Erosivity_frm>().ShowRegion(tag); }; };
  CA_Cmd.Click = region("CA");
  ORWA_Cmd.Click = region("ORWA");
  EUSA_Cmd.Click = region("EUSA");
  WUSA_Cmd.Click = region("WUSA");
  Cancel_cmd.Click = [this] {
    platform::ui::Unload(*this);
    if (platform::ui::Form* model = Forms::Find("SPRE_ENF_frm")) model->SetEnabled(true);
  };
}

void SPRE_ENF_ChooseSE_frm::Form_Load() {
  // The picture only illustrates the regions: without it the buttons serve.
  try {
    Picture1.SetPicture(platform::ui::LoadPicture(ImagesFolder() + "dosrios.jpg"));
  } catch (const platform::rt::RuntimeError&) {  // default: optional part
    // The picture only illustrates the regions: without it the buttons serve.
  }
}

Erosivity_frm::Erosivity_frm() : Form("Erosivity_frm") {
  SetCaption("Erosivity Map");
  // An inner area of 800 x 600 pixels; the layout fits the viewport and the
  // bars to whatever size the window gets.
  SetWidth(12120);
  SetHeight(9465);
  Picture1.Move(0, 0, 11745, 8745);
  Picture2.Move(0, 0, 11745, 8745);
  HScroll1.Move(0, 8745, 11745, 255);
  VScroll1.Move(11745, 0, 255, 8745);
  Picture2.SetContainer(Picture1);
  HScroll1.SetMin(0);
  VScroll1.SetMin(0);
  HScroll1.SetSmallChange(20);
  VScroll1.SetSmallChange(20);
  HScroll1.SetLargeChange(200);
  VScroll1.SetLargeChange(200);
  HScroll1.Change = [this] { Picture2.SetLeft(-HScroll1.Value()); };
  VScroll1.Change = [this] { Picture2.SetTop(-VScroll1.Value()); };
}

void Erosivity_frm::Form_Load() {
  SetScaleMode(platform::ui::vbPixels);
  Picture1.SetBorderStyle(0);
  Picture1.SetScaleMode(platform::ui::vbPixels);
  Picture2.SetBorderStyle(0);
  Picture2.SetAutoSize(true);
  HScroll1.SetHeight(kBarPixels);
  VScroll1.SetWidth(kBarPixels);
}

void Erosivity_frm::ShowRegion(const std::string& region) {
  SetTag(region);
  loaded_ = false;
  Show();
  ZOrder();
  if (!loaded_) {  // already open: the show raised no resize
    LoadMap();
    Layout();
  }
}

void Erosivity_frm::Form_Resize() {
  if (!loaded_ || loadedTag_ != Tag()) LoadMap();
  Layout();
}

void Erosivity_frm::LoadMap() {
  loaded_ = true;
  loadedTag_ = Tag();
  auto path = ErosivityMapPath(Tag());
  if (!path) return;
  try {
    Picture2.SetPicture(platform::ui::LoadPicture(*path));
  } catch (const platform::rt::RuntimeError& e) {
    // The map of the region shown before must not stand under this one's name.
    Picture2.SetPicture(platform::ui::Picture{});
    platform::ui::MsgBox("The map " + *path + " could not be shown (" + e.description() +
                             "). Place the published map under that name.",
                         platform::ui::vbOKOnly + platform::ui::vbExclamation, kProgramTitle);
  }
}

void Erosivity_frm::Layout() {
  const double viewWidth = std::max(0.0, ScaleWidth() - VScroll1.Width());
  const double viewHeight = std::max(0.0, ScaleHeight() - HScroll1.Height());
  Picture1.Move(0, 0, viewWidth, viewHeight);
  Picture2.Move(0, 0);
  HScroll1.Move(0, viewHeight, viewWidth, HScroll1.Height());
  VScroll1.Move(viewWidth, 0, VScroll1.Width(), viewHeight);
  HScroll1.SetMax(ScrollRange(Picture2.Width() - Picture1.Width()));
  VScroll1.SetMax(ScrollRange(Picture2.Height() - Picture1.Height()));
  VScroll1.SetVisible(Picture1.Height() < Picture2.Height());
  HScroll1.SetVisible(Picture1.Width() < Picture2.Width());
}

VARNELL_REGISTER_FORM(SPRE_ENF_ChooseSE_frm)
VARNELL_REGISTER_FORM(Erosivity_frm)

}  // namespace tributa
