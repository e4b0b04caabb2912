#pragma once
// Road-to-stream delivery: the user picks the road layer and its per-metre
// sediment item, and a zone width (typed, or calculated from annual
// precipitation). Calculate buffers the streams by that width, clips the
// roads to the zone and runs the delivery script on the roads inside it.
//
// The stream layer comes from earlier steps (the delivery parameter file or
// the stream division). The user's road layer stays apart from the buffered
// roads the run makes, so a later run starts again from the user's layer.

#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Lists.h"

namespace tributa {

class SDRoads_frm : public platform::ui::Form {
 public:
  SDRoads_frm();

  platform::ui::Label Pathname_lbl{this, "Pathname_lbl"};
  platform::ui::Label WS_Cover_lbl{this, "WS_Cover_lbl"};
  platform::ui::Label Stream_lbl{this, "Stream_lbl"};
  platform::ui::Label Label2{this, "Label2"};
  platform::ui::ListBox Cover_list{this, "Cover_list"};
  platform::ui::Label Label3{this, "Label3"};
  platform::ui::ListBox Item_list{this, "Item_list"};
  platform::ui::Frame Frame1{this, "Frame1"};
  platform::ui::OptionButton CalcBuffer_opt{this, "CalcBuffer_opt"};
  platform::ui::Label Label6{this, "Label6"};
  platform::ui::Label Label5{this, "Label5"};
  platform::ui::TextBox AnnPrecip_txt{this, "AnnPrecip_txt"};
  platform::ui::OptionButton EstimateBuffer_opt{this, "EstimateBuffer_opt"};
  platform::ui::TextBox BWidth_txt{this, "BWidth_txt"};
  platform::ui::CommandButton CreateBuffer_cmd{this, "CreateBuffer_cmd"};
  platform::ui::CommandButton Help_cmd{this, "Help_cmd"};
  platform::ui::CommandButton Cancel_cmd{this, "Cancel_cmd"};
  platform::ui::Label Label1{this, "Label1"};

  // "Calculate" or "Estimate" once a method is chosen, "" before.
  const std::string& BufferMethod() const { return bufferMethod_; }

 protected:
  void Form_Load() override;

 private:
  void Cover_list_Click();
  void Item_list_Click();
  void AnnPrecip_txt_LostFocus();
  void BWidth_txt_LostFocus();
  void CreateBuffer_cmd_Click();
  void Cancel_cmd_Click();

  // The run's steps; false when the run stopped after a message.
  bool CheckInputs();
  void ResolveRoadLayer();
  bool EstimatedZone();
  bool CalculatedZone();
  void EndRun();
  std::string SelectedRoad() const;

  std::string bufferMethod_;
};

}  // namespace tributa
