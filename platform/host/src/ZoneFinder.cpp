/*
 * Works out UTM zones by arithmetic on longitude and asks the user, through a modal form, for the
 * FIPS number of a state plane zone. AskUser loads a fresh form, points its answer at a local
 * string, fills in the prompt from the place and datum_, pre-fills zone_ when positive, and shows
 * the form modally. It then reads back whatever OK stored.
 */
#include "platform/host/ZoneFinder.h"

#include <cmath>
#include <string>

#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/ui/Ui.h"

namespace platform::host {

namespace ui = platform::ui;

namespace {

// Asks for the FIPS number of a state plane zone.
class frmZoneFinder : public ui::Form {
 public:
  frmZoneFinder() : Form("frmZoneFinder") {
    SetCaption("State plane zone");
    SetWidth(4500);
    SetHeight(2160);
    lblPrompt.SetLeft(120);
    lblPrompt.SetTop(120);
    lblPrompt.SetWidth(4200);
    lblPrompt.SetHeight(600);
    lblPrompt.SetWordWrap(true);
    txtZone.SetLeft(120);
    txtZone.SetTop(780);
    txtZone.SetWidth(1200);
    txtZone.SetHeight(300);
    cmdOK.SetCaption("OK");
    cmdOK.SetDefault(true);
    cmdOK.Move(1950, 1200, 1095, 375);
    cmdCancel.SetCaption("Cancel");
    cmdCancel.SetCancel(true);
    cmdCancel.Move(3165, 1200, 1095, 375);
    // Only OK writes the answer; Cancel or closing the form leaves it empty, so AskUser returns 0.
    cmdOK.Click = [this] {
      if (answer) *answer = txtZone.Text();
      ui::Unload(*this);
    };
    cmdCancel.Click = [this] { ui::Unload(*this); };
  }
  ui::Label lblPrompt{this, "lblPrompt"};
  ui::TextBox txtZone{this, "txtZone"};
  ui::CommandButton cmdOK{this, "cmdOK"};
  ui::CommandButton cmdCancel{this, "cmdCancel"};
  std::string* answer = nullptr;  // where OK puts the typed text
};
VARNELL_REGISTER_FORM(frmZoneFinder)

}  // namespace

int32_t ZoneFinder::UtmZone(double longitude) const {
  if (!std::isfinite(longitude)) return 0;
  // fmod keeps the sign of its argument, so negatives are shifted up: -200 gives -20, then 340,
  // zone 57. Also, -180 maps to zone 1 and -3 to 177/6, floored 29, zone 30.
  double lon = std::fmod(longitude + 180.0, 360.0);
  if (lon < 0) lon += 360.0;
  if (lon == 0 && longitude > 0) return 60;  // 180 east
  int32_t zone = static_cast<int32_t>(std::floor(lon / 6.0)) + 1;
  return zone > 60 ? 60 : zone;
}

int32_t ZoneFinder::StatePlaneZone(double longitude, double latitude) {
  std::string place = "longitude " + platform::rt::CStr(static_cast<float>(longitude)) + ", latitude " +
                      platform::rt::CStr(static_cast<float>(latitude));
  return AskUser(place.c_str());
}

int32_t ZoneFinder::ProposeZone() { return AskUser(nullptr); }

int32_t ZoneFinder::AskUser(const char* place) {
  // A form still loaded from an earlier call is unloaded first, so each call starts on a new form.
  if (ui::Forms::IsLoaded<frmZoneFinder>()) ui::Unload(ui::Forms::Get<frmZoneFinder>());
  auto& form = ui::Forms::Get<frmZoneFinder>();
  std::string typed;
  form.answer = &typed;
  std::string prompt = "The FIPS number of the state plane zone";
  prompt += place ? std::string(" of ") + place : std::string();
  prompt += datum_ == 2 ? " (NAD27):" : datum_ == 3 ? " (NAD83):" : ":";
  form.lblPrompt.SetCaption(prompt);
  form.txtZone.SetText(zone_ > 0 ? std::to_string(zone_) : std::string());
  form.Show(ui::vbModal);
  if (ui::Forms::IsLoaded<frmZoneFinder>()) ui::Unload(ui::Forms::Get<frmZoneFinder>());
  std::string answer = platform::rt::Trim(typed);
  // Blank text, more than six characters or any non-digit gives 0; for example " 0406 " trims to
  // "0406" and yields 406.
  if (answer.empty() || answer.size() > 6 || answer.find_first_not_of("0123456789") != std::string::npos) return 0;
  return static_cast<int>(platform::rt::ReadWhole(answer, 0, 999999).value_or(0));
}

}  // namespace platform::host
