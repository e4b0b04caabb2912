#pragma once
// The menu of the delivery models. From it the user computes hillslope
// sediment delivery to the streams (outside scripts do the grid work, the
// menu lays the per-watershed, per-year results out in a spreadsheet and
// saves it), divides the stream arcs into shorter pieces, moves on to
// road-to-stream delivery, or opens the help document. Its load reads the
// delivery parameter file of the last hillslope run; when that fails the
// menu is disabled and its caller unloads it.

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Picture.h"

namespace tributa {

class frmSplash_sed : public platform::ui::Form {
 public:
  frmSplash_sed();

  platform::ui::Frame Frame1{this, "Frame1"};
  platform::ui::Image Image1{this, "Image1"};
  platform::ui::Label Label7{this, "Label7"};  // heading
  platform::ui::Label Label1{this, "Label1"};
  platform::ui::CommandButton SDHillslope_cmd{this, "SDHillslope_cmd"};
  platform::ui::Label Label3{this, "Label3"};
  platform::ui::CommandButton DivideStreams_Cmd{this, "DivideStreams_Cmd"};
  platform::ui::TextBox length_text{this, "length_text"};
  platform::ui::Label Label4{this, "Label4"};
  platform::ui::Label Label5{this, "Label5"};  // beside the road button
  platform::ui::CommandButton SDRoads_cmd{this, "SDRoads_cmd"};
  platform::ui::Label Label6{this, "Label6"};  // the suite's name
  platform::ui::CommandButton Help_cmd{this, "Help_cmd"};
  platform::ui::CommandButton Close_Cmd{this, "Close_Cmd"};

 protected:
  void Form_Load() override;

 private:
  void SDHillslope_cmd_Click();
  void DivideStreams_Cmd_Click();
  void SDRoads_cmd_Click();
  void Close_Cmd_Click();
};

// The report's file name in the data directory.
inline constexpr const char* kHillslopeReportFile = "hillslope_sediment_delivery.xlsx";

}  // namespace tributa
