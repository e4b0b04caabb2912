#pragma once
// The storm-erosivity maps: the chooser SPRE_ENF_ChooseSE_frm offers four
// regions, and the viewer Erosivity_frm shows the chosen region's map at
// full size in a viewport with scroll bars. The maps are JPEG pictures in
// the program folder's "images"; the user reads the value off the map.

#include <optional>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Picture.h"

namespace tributa {

class SPRE_ENF_ChooseSE_frm : public platform::ui::Form {
 public:
  SPRE_ENF_ChooseSE_frm();

  platform::ui::CommandButton CA_Cmd{this, "CA_Cmd"};
  platform::ui::CommandButton ORWA_Cmd{this, "ORWA_Cmd"};
  platform::ui::CommandButton EUSA_Cmd{this, "EUSA_Cmd"};
  platform::ui::CommandButton WUSA_Cmd{this, "WUSA_Cmd"};
  platform::ui::PictureBox Picture1{this, "Picture1"};
  platform::ui::Label Label1{this, "Label1"};
  platform::ui::Label Label2{this, "Label2"};
  platform::ui::CommandButton Cancel_cmd{this, "Cancel_cmd"};

 protected:
  void Form_Load() override;
};

class Erosivity_frm : public platform::ui::Form {
 public:
  Erosivity_frm();

  platform::ui::PictureBox Picture1{this, "Picture1"};
  platform::ui::PictureBox Picture2{this, "Picture2"};
  platform::ui::HScrollBar HScroll1{this, "HScroll1"};
  platform::ui::VScrollBar VScroll1{this, "VScroll1"};

  // Shows the viewer with the region's map ("CA", "ORWA", "EUSA", "WUSA"):
  // the map is loaded again and laid out, also when the viewer was open.
  void ShowRegion(const std::string& region);

 protected:
  void Form_Load() override;
  void Form_Resize() override;

 private:
  // Loads the map of the Tag's region into Picture2; a Tag of no region
  // leaves Picture2 as it was, a region whose map cannot be read empties it
  // (after a box naming the file).
  void LoadMap();
  // Viewport, scroll bars and scroll ranges for the window's inner size.
  void Layout();
  bool loaded_ = false;
  std::string loadedTag_;
};

// The map file of a region, in the program folder's "images", or nothing
// for a Tag that names no region.
std::optional<std::string> ErosivityMapPath(const std::string& region);

}  // namespace tributa
