#pragma once
// Page 2 of the hillslope wizard: the activity layers of the two kinds (fire
// and timber harvest) with their year and type items and optional
// control-factor layers, the elevation grid, the stream coverage, the soil
// grid and the climate file. Continue checks the choices, clips every layer
// in use to the watershed of page 1, tests that the activity layers carry
// years, sets the four use flags and opens page 3 prepared for the kinds in
// use. The page saves its choices to a parameter file and loads them back.

#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Lists.h"

namespace tributa {

class SP_frm2 : public platform::ui::Form {
 public:
  SP_frm2();

  // The stream layer and elevation grid as the user chose them, before
  // Continue put their clipped copies (tmp_str, tmp_el) in their place;
  // empty before the first clip.
  const std::string& ChosenStreamLayer() const { return streamSource_.layer; }
  const std::string& ChosenElevationGrid() const { return elevSource_.layer; }

  platform::ui::Label Label1{this, "Label1"};
  platform::ui::Label Fire_lbl{this, "Fire_lbl"};
  platform::ui::Label TH_lbl{this, "TH_lbl"};
  platform::ui::Label Label5{this, "Label5"};
  platform::ui::ComboBox Fire_combo{this, "Fire_combo"};
  platform::ui::Label Label6{this, "Label6"};
  platform::ui::ComboBox Fire_Yr_Item_Combo{this, "Fire_Yr_Item_Combo"};
  platform::ui::Label Label7{this, "Label7"};
  platform::ui::ComboBox Fire_Sev_Item_Combo{this, "Fire_Sev_Item_Combo"};
  platform::ui::Label Label8{this, "Label8"};
  platform::ui::ComboBox FireCFCover_List{this, "FireCFCover_List"};
  platform::ui::Label Label9{this, "Label9"};
  platform::ui::ComboBox FireCF_Item_List{this, "FireCF_Item_List"};
  platform::ui::Label Label10{this, "Label10"};
  platform::ui::ComboBox TH_Combo{this, "TH_Combo"};
  platform::ui::Label Label11{this, "Label11"};
  platform::ui::ComboBox TH_Yr_Item_Combo{this, "TH_Yr_Item_Combo"};
  platform::ui::Label Label12{this, "Label12"};
  platform::ui::ComboBox TH_Act_Item_Combo{this, "TH_Act_Item_Combo"};
  platform::ui::Label Label13{this, "Label13"};
  platform::ui::ComboBox THCFCover_List{this, "THCFCover_List"};
  platform::ui::Label Label14{this, "Label14"};
  platform::ui::ComboBox THCF_Item_List{this, "THCF_Item_List"};
  platform::ui::Label Label15{this, "Label15"};
  platform::ui::ComboBox Elev_Combo{this, "Elev_Combo"};
  platform::ui::Label Label16{this, "Label16"};
  platform::ui::ComboBox Stream_Combo{this, "Stream_Combo"};
  platform::ui::Label Label17{this, "Label17"};
  platform::ui::ComboBox Soil_Combo{this, "Soil_Combo"};
  platform::ui::CommandButton Climate_cmd{this, "Climate_cmd"};
  platform::ui::CommandButton Save_param_file_cmd{this, "Save_param_file_cmd"};
  // What Save did, once it has run.
  platform::ui::Label Saved_Lbl{this, "Saved_Lbl"};
  platform::ui::CommandButton Load_param_file_cmd{this, "Load_param_file_cmd"};
  platform::ui::CommandButton Continue_Cmd{this, "Continue_Cmd"};
  platform::ui::CommandButton Back_Cmd{this, "Back_Cmd"};
  platform::ui::CommandButton Help_cmd{this, "Help_cmd"};
  platform::ui::CommandButton Cancel_cmd{this, "Cancel_cmd"};

  // The stream and elevation layers are clipped to the watershed into
  // "tmp_str" and "tmp_el", and StreamCover and ElevGrid then name those.
  // The page remembers which layer it clipped for which watershed, so that
  // a later Continue clips again when the watershed (or data directory) has
  // changed since. A parameter file that sets the layers makes the page
  // forget: what the file names is taken as chosen.
  void ForgetClipSources();

 protected:
  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;

 private:
  struct ClipSource {
    std::string layer;      // the layer as chosen, clipped last
    std::string watershed;  // the data directory and watershed it was clipped to
  };
  enum class Kind { Fire, Harvest };
  struct KindState;
  KindState Of(Kind kind);

  void ActivityCover_Click(Kind kind);
  void YearItem_Click(Kind kind);
  void TypeItem_Click(Kind kind);
  void ControlCover_Click(Kind kind);
  void ControlItem_Click(Kind kind);
  void Layer_Click(platform::ui::ComboBox& list, std::string& layer, bool grid, const char* field);
  void Climate_cmd_Click();
  void Save_param_file_cmd_Click();
  void Load_param_file_cmd_Click();
  void Continue_Cmd_Click();
  void Back_Cmd_Click();
  void Help_cmd_Click();
  void Cancel_cmd_Click();

  // The steps of Continue; each returns false when Continue ends there,
  // setting `missing` when a choice is missing.
  bool CheckChoices(std::string& missing);
  bool CheckYearItemTypes();
  bool PrepareClippedLayer(std::string& layer, const std::string& output, const char* kindOption, ClipSource& source,
                           std::string& missing);
  bool ClipActivities();
  void PreparePage3();

  ClipSource streamSource_;
  ClipSource elevSource_;
  // The choices page 3's tables were made for (Page3Choices), at the last
  // Continue that showed it.
  std::string page3For_;
};

// The type letter of a year item of an activity coverage, read through the
// interpreter without the gateway (no severity box): "I", "B", another
// letter, or "" when the definition could not be read.
std::string YearItemType(const std::string& cover, const std::string& item);

// Whether a clipped activity layer holds a polygon with a year above 0.
bool HasYearValues(const std::string& activityLayer, const std::string& yearItem);

}  // namespace tributa
