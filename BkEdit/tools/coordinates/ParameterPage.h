#pragma once
// ParameterPage: the parameter page of the two projection wizards — the unit
// list, the rows of the chosen projection's parameters with their unit
// labels, the zone list that stands in for row 2 of the zone projections,
// and the two shift rows after them. The project wizard proposes defaults
// from the input's geographic extent and a zone from the zone finder; the
// define wizard starts its rows empty (the sphere radius aside).
//
// A value box is checked when it is left or a key it does not take is
// pressed: angles are made normal degrees-minutes-seconds text and must be a
// longitude or a latitude, other values lie in their ranges; a refused value
// is reset and keeps the focus.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bkedit/framework/Texts.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Lists.h"

namespace bkedit {

enum class ParameterWizard { Project, Define };

// Where a row's first value comes from.
enum class RowDefault { None, Radius, CM, LAT, SP1, SP2, X1, X2, XMIN, YMIN, XMAX, YMAX, Literal };

struct ParameterRowSpec {
  TextId label;           // the row's label
  RowDefault value;       // the project wizard's default (the define wizard: Radius or None)
  const char* literal;    // the default of RowDefault::Literal
  TextId unit;            // the unit label, TextId{} for none
};

enum class ZoneList { None, Utm, StatePlane, Poles, Rso };

struct ParameterLayout {
  int count = 1;                       // ParameterCount: the last parameter row
  std::vector<ParameterRowSpec> rows;  // rows 2 .. count; a zone row has only its label
  ZoneList zone = ZoneList::None;      // the zone list in place of row 2's box
};

// The rows of a projection (display text number) on a wizard's page.
const ParameterLayout& LayoutOf(ParameterWizard wizard, TextId displayId);

// What the project wizard's defaults and zone proposals come from.
struct ParameterInput {
  float xmin = 0, ymin = 0, xmax = 0, ymax = 0;  // the input's geographic extent
  std::string radius;                            // the input's sphere radius ("" for none)
  std::string units;                             // the input's units, lower case
  std::string projection;                        // the input's projection, upper case
  std::string datum;                             // the input's datum code
};

class ParameterPage {
 public:
  ParameterPage(ParameterWizard wizard, platform::ui::Frame& frame,
                platform::ui::ControlArray<platform::ui::Label>& lblParams,
                platform::ui::ControlArray<platform::ui::TextBox>& txtParams,
                platform::ui::ControlArray<platform::ui::Label>& lblUnits, platform::ui::ComboBox& cboUnits,
                platform::ui::ComboBox& cboZone);

  // Lays the page out for a projection; the project wizard's zone proposals
  // run here.
  void SetUpParameterPage(TextId displayId, const ParameterInput& input = {});
  void ShowParameterRows(int n);
  // Checks one value box; true when the value stands.
  bool CheckParameter(const std::string& label, int row);

  int ParameterCount() const noexcept { return count_; }
  TextId DisplayId() const noexcept { return displayId_; }
  bool IsGeographic() const noexcept { return displayId_ == texts::kGeographicProjection; }
  // The default of a row kind as the page writes it.
  std::string DefaultText(RowDefault value, const char* literal, int decimals) const;
  // The rows' texts by row number, 2 .. ParameterCount + 2.
  std::map<int, std::string> RowTexts() const;
  // The first control of the page left blank, or null: the unit list, the
  // zone list when shown, the shown boxes of rows 2 .. ParameterCount + 2.
  platform::ui::Control* FirstBlank() const;
  // The project wizard's test of what the interpreter in use projects: the
  // units and state plane zones the page offers are those it performs
  // (PROJECT's options: "projection geographic units dm", "projection
  // stateplane fipszone 5202 datum nad83"). Without one, every entry.
  void SetInterpreterTest(std::function<bool(const std::vector<std::string>&)> performs) {
    performs_ = std::move(performs);
  }

 private:
  bool Performs(const std::vector<std::string>& options) const { return !performs_ || performs_(options); }
  void PlaceZoneList();
  void PlaceRows();
  void FillZoneList(const ParameterInput& input);
  void OnKeyPress(int row, int& key);
  void OnLostFocus(int row);
  void OnUnitsClick();
  std::string Text(TextId number) const;

  ParameterWizard wizard_;
  platform::ui::Frame& frame_;
  platform::ui::ControlArray<platform::ui::Label>& lblParams_;
  platform::ui::ControlArray<platform::ui::TextBox>& txtParams_;
  platform::ui::ControlArray<platform::ui::Label>& lblUnits_;
  platform::ui::ComboBox& cboUnits_;
  platform::ui::ComboBox& cboZone_;
  int count_ = 1;
  TextId displayId_{};
  bool refused_ = false;  // the last check refused its value
  ParameterInput input_;
  std::vector<ParameterRowSpec> rows_;  // the rows shown, 2 ..
  std::function<bool(const std::vector<std::string>&)> performs_;
};

}  // namespace bkedit
