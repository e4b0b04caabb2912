/*
 * The parameter page shared by the Project and Define wizards: a frame of eleven rows, each a name
 * label, a value box and a unit label, where row 1 holds the units combo and row 2 can hold a zone
 * combo. SetUpParameterPage looks the chosen projection up in the wizard's layout table through
 * LayoutOf, offers only the units and zones for which Performs succeeds, fills defaults from the
 * stored ParameterInput, appends X and Y shift rows and then calls PlaceRows. Key presses and
 * Validate events run CheckParameter, which reports refusal through refused_, a flag shared with
 * those handlers. RowTexts and FirstBlank read the page afterwards.
 */
#include "ParameterPage.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "Coordinates.h"
#include "InputAnalysis.h"
#include "ProjectRoutines.h"
#include "bkedit/framework/BatchToolForm.h"
#include "bkedit/framework/Texts.h"
#include "platform/host/ZoneFinder.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Ui.h"

namespace bkedit {

namespace ui = platform::ui;
namespace rt = platform::rt;

namespace {

using D = RowDefault;

// Row r's box top is kFirstRowTop + (r - 1) * kRowPitch, so row 3 sits at 300 + 2 * 330 = 960;
// labels sit 30 lower.
constexpr double kRowPitch = 330;
constexpr double kFirstRowTop = 300;
// Labels start at 120 and are kLabelWidth wide, ending at 2700, which leaves 60 before the box
// column at 2760.
constexpr double kBoxLeft = 2760, kBoxWidth = 1500, kBoxHeight = 285;
// A caption whose measured width exceeds this counts as a long name in PlaceRows.
constexpr double kLabelWidth = 2580;
// A name longer than its label takes two lines (195 twips each, 60 more
// where there is room): the rows are then spread up to this far apart.
constexpr double kTwoLineHeight = 390, kTwoLinePitch = 450;

// The texts that differ between the two pages.
struct PageTexts {
  // Each field is a catalog text, so the same code serves both pages with different numbers.
  TextId unitsLabel, meters, feetInternational, feet;
  TextId dd, dm, ds, radians;
  TextId angle;          // unit label of an angle in degrees, minutes and seconds
  TextId xShift, yShift;
  TextId northPole, southPole, rsoFirst, rsoSecond;
};
// Values follow the field order: unitsLabel, meters, feetInternational, feet, dd, dm, ds, radians,
// angle, xShift, yShift, the two poles, then the two Rso entries.
constexpr PageTexts kProjectPageTexts{
    texts::Numbered(1565), texts::Numbered(1566), texts::Numbered(1567), texts::Numbered(2569), texts::Numbered(1568),
    texts::Numbered(1569), texts::Numbered(1570), texts::Numbered(1571), texts::Numbered(1582), texts::Numbered(1613),
    texts::Numbered(1614), texts::Numbered(1503), texts::Numbered(1504), texts::Numbered(1506), texts::Numbered(1507)};
// The Define page's texts, in the same field order as kProjectPageTexts.
constexpr PageTexts kDefinePageTexts{
    texts::Numbered(1025), texts::Numbered(1026), texts::Numbered(1027), texts::Numbered(1088), texts::Numbered(1028),
    texts::Numbered(1029), texts::Numbered(1030), texts::Numbered(1031), texts::Numbered(1042), texts::Numbered(1081),
    texts::Numbered(1082), texts::Numbered(1018), texts::Numbered(1019), texts::Numbered(1021), texts::Numbered(1022)};

// Any wizard other than Project gets the Define texts.
const PageTexts& TextsOf(ParameterWizard w) {
  return w == ParameterWizard::Project ? kProjectPageTexts : kDefinePageTexts;
}

using Table = std::map<TextId, ParameterLayout>;

// Registers one layout under every listed display number. count is the last parameter row, with
// rows starting at row 2, so in both tables it is one more than the number of rows; the shift rows
// go at count + 1 and count + 2.
void Put(Table& t, std::initializer_list<int32_t> ids, int count, std::vector<ParameterRowSpec> rows,
         ZoneList zone = ZoneList::None) {
  for (int32_t id : ids) t[TextOfNumber(id)] = ParameterLayout{count, rows, zone};
}

// The table's rows name their texts by catalog number (a unit of 0: none).
TextId RowUnitText(int32_t unit) { return unit == 0 ? TextId{} : TextOfNumber(unit); }
// A row whose box default DefaultText derives from the input, such as CM or LAT.
ParameterRowSpec P(int32_t label, D value, int32_t unit) { return {TextOfNumber(label), value, "", RowUnitText(unit)}; }
// A row whose box default is the fixed text literal.
ParameterRowSpec L(int32_t label, const char* literal, int32_t unit) {
  return {TextOfNumber(label), D::Literal, literal, RowUnitText(unit)};
}

// The Project wizard's layouts by projection display text. They are built once on the first call,
// since a static local is initialized once, and are read-only afterwards.
const Table& ProjectTable() {
  static const Table table = [] {
    Table t;
    // m and a are the meters and angle unit texts of kProjectPageTexts; z is its dd text, used for
    // the azimuth rows.
    const int32_t m = 1566, a = 1582, z = 1568;
    // Rows shared by many layouts: fe and fn default to "0" meters, r to the input radius, and cm
    // to the extent's middle longitude.
    auto fe = L(1580, "0", m), fn = L(1581, "0", m), r = P(1577, D::Radius, m), cm = P(1578, D::CM, a);
    // These projections show only the units row and, below it, the two shift rows at rows 2 and 3.
    Put(t, {2109, 2113, 2107, 2131, 2069, 2071}, 1, {});
    Put(t, {2077}, 2, {r});
    Put(t, {2111, 2121, 2137, 2159, 2075}, 6, {r, cm, P(1579, D::LAT, a), fe, fn});
    Put(t, {2115, 2165, 2153, 2127}, 5, {r, cm, fe, fn});
    Put(t, {2079, 2081}, 5, {cm, P(1579, D::LAT, a), fe, fn});
    Put(t, {2085, 2093, 2095, 2103, 2105, 2117, 2129}, 3, {r, cm});
    Put(t, {2073, 2119}, 7, {P(1584, D::SP1, a), P(1585, D::SP2, a), cm, P(1586, D::LAT, a), fe, fn});
    Put(t, {2097}, 6, {cm, P(1586, D::LAT, a), P(1588, D::LAT, a), fe, fn});
    Put(t, {2099}, 7, {cm, P(1586, D::LAT, a), P(1584, D::SP1, a), P(1585, D::SP2, a), fe, fn});
    Put(t, {2141, 2125}, 5, {cm, P(1587, D::LAT, a), fe, fn});
    Put(t, {2101}, 6, {r, cm, P(1579, D::LAT, a), fe, fn});
    Put(t, {2143}, 5, {cm, P(1586, D::LAT, a), fe, fn});
    Put(t, {2167}, 6, {L(1589, "1", 0), cm, P(1586, D::LAT, a), fe, fn});
    Put(t, {2145}, 4, {cm, fe, fn});
    Put(t, {2149}, 4, {cm, P(1586, D::LAT, a), P(1588, D::LAT, a)});
    Put(t, {2151}, 5, {cm, P(1586, D::LAT, a), P(1584, D::SP1, a), P(1585, D::SP2, a)});
    Put(t, {2087}, 4, {r, cm, P(1588, D::LAT, a)});
    Put(t, {2089}, 7, {r, P(1590, D::XMIN, a), P(1591, D::YMIN, a), P(1592, D::XMAX, a), P(1593, D::YMAX, a),
                       L(1594, "1", 0)});
    Put(t, {2091}, 6, {r, cm, P(1579, D::LAT, a), L(1595, "45", z), L(1594, "1", 0)});
    Put(t, {2161}, 4, {cm, P(1579, D::LAT, a), L(1594, "1", 0)});
    // With a zone list, the first row only supplies the caption beside the zone combo at row 2;
    // its value box stays hidden.
    Put(t, {2163}, 5, {P(1596, D::None, 0), cm, P(1579, D::LAT, a), P(1588, D::LAT, a)}, ZoneList::Poles);
    Put(t, {2133}, 9, {L(1589, "1", 0), P(1579, D::LAT, a), P(1597, D::XMIN, a), P(1598, D::YMIN, a),
                       P(1599, D::XMAX, a), P(1600, D::YMAX, a), fe, fn});
    Put(t, {2135}, 7, {L(1589, "1", 0), cm, P(1579, D::LAT, a), L(1601, "45", z), fe, fn});
    Put(t, {2139}, 7, {r, L(1602, "35900000", m), cm, P(1579, D::LAT, a), fe, fn});
    // The defaults "5" and "" are the satellite and path rows checked by the 1604 and 1605 checks.
    Put(t, {2155}, 3, {L(1604, "5", 0), L(1605, "", 0)});
    Put(t, {2123}, 3, {P(1607, D::CM, a), P(1586, D::LAT, a)});
    Put(t, {2169}, 5, {P(1590, D::X1, a), P(1591, D::LAT, a), P(1592, D::X2, a), P(1593, D::LAT, a)});
    Put(t, {2083}, 8, {r, P(1590, D::CM, a), P(1591, D::YMAX, a), P(1592, D::XMIN, a), P(1593, D::LAT, a),
                       P(1611, D::XMAX, a), P(1612, D::LAT, a)});
    // The UTM and state plane entries use the display numbers of kUtm and kStatePlane, the same
    // constants PlaceZoneList compares against.
    Put(t, {kUtm.Number()}, 2, {P(1610, D::None, 0)}, ZoneList::Utm);
    Put(t, {kStatePlane.Number()}, 2, {P(1608, D::None, 0)}, ZoneList::StatePlane);
    Put(t, {2171}, 2, {P(1596, D::None, 0)}, ZoneList::Poles);
    Put(t, {2147}, 2, {P(1610, D::None, 0)}, ZoneList::Rso);
    return t;
  }();
  return table;
}

// Same projections as ProjectTable, but the rows default to D::None, so boxes start empty. The
// exception is r: DefaultText gives "6370997" for Radius on the Define page.
const Table& DefineTable() {
  static const Table table = [] {
    Table t;
    // m and a are the meters and angle texts of kDefinePageTexts; 1028 below is that page's dd
    // text.
    const int32_t m = 1026, a = 1042;
    auto fe = P(1040, D::None, m), fn = P(1041, D::None, m), r = P(1037, D::Radius, m);
    auto ang = [&](int32_t label) { return P(label, D::None, a); };
    Put(t, {2109, 2113, 2107, 2131, 2069, 2071}, 1, {});
    Put(t, {2077}, 2, {r});
    Put(t, {2075, 2101, 2111, 2121, 2137, 2159}, 6, {r, ang(1038), ang(1039), fe, fn});
    Put(t, {2115, 2127, 2153, 2165}, 5, {r, ang(1038), fe, fn});
    Put(t, {2079, 2081}, 5, {ang(1038), ang(1039), fe, fn});
    Put(t, {2085, 2093, 2095, 2103, 2105, 2117, 2129}, 3, {r, ang(1038)});
    Put(t, {2073, 2119}, 7, {ang(1047), ang(1048), ang(1038), ang(1049), fe, fn});
    Put(t, {2099}, 7, {ang(1038), ang(1049), ang(1047), ang(1048), fe, fn});
    Put(t, {2097}, 6, {ang(1038), ang(1049), ang(1053), fe, fn});
    Put(t, {2125, 2141}, 5, {ang(1038), ang(1052), fe, fn});
    Put(t, {2143}, 5, {ang(1038), ang(1049), fe, fn});
    Put(t, {2167}, 6, {P(1056, D::None, 0), ang(1038), ang(1049), fe, fn});
    Put(t, {2145}, 4, {ang(1038), fe, fn});
    Put(t, {2149}, 4, {ang(1038), ang(1049), ang(1053)});
    Put(t, {2151}, 5, {ang(1038), ang(1049), ang(1047), ang(1048)});
    Put(t, {2087}, 4, {r, ang(1038), ang(1053)});
    Put(t, {2089}, 7, {r, ang(1058), ang(1059), ang(1060), ang(1061), P(1062, D::None, 0)});
    Put(t, {2091}, 6, {P(1037, D::Radius, 0), ang(1038), ang(1039), P(1063, D::None, 1028), P(1062, D::None, 0)});
    Put(t, {2161}, 4, {ang(1038), ang(1039), P(1062, D::None, 0)});
    Put(t, {2163}, 5, {P(1064, D::None, 0), ang(1038), ang(1039), ang(1053)}, ZoneList::Poles);
    Put(t, {2133}, 9, {P(1056, D::None, 0), ang(1039), ang(1065), ang(1066), ang(1067), ang(1068), fe, fn});
    Put(t, {2135}, 7, {P(1056, D::None, 0), ang(1038), ang(1039), P(1069, D::None, 1028), fe, fn});
    Put(t, {2139}, 7, {r, P(1070, D::None, m), ang(1038), ang(1039), fe, fn});
    Put(t, {2155}, 3, {P(1072, D::None, 0), P(1073, D::None, 0)});
    Put(t, {2123}, 3, {ang(1075), ang(1049)});
    Put(t, {2169}, 5, {ang(1058), ang(1059), ang(1060), ang(1061)});
    Put(t, {2083}, 8, {r, ang(1058), ang(1059), ang(1060), ang(1061), ang(1079), ang(1080)});
    Put(t, {kUtm.Number()}, 2, {P(1078, D::None, 0)}, ZoneList::Utm);
    Put(t, {kStatePlane.Number()}, 2, {P(1076, D::None, 0)}, ZoneList::StatePlane);
    Put(t, {2171}, 2, {P(1064, D::None, 0)}, ZoneList::Poles);
    Put(t, {2147}, 2, {P(1078, D::None, 0)}, ZoneList::Rso);
    return t;
  }();
  return table;
}

// The checks of the value boxes, by label.
enum class Test { Longitude, Latitude, Positive, Azimuth, Satellite, Path, Numeric };
// What a refused box is set back to: nothing, the row's default recomputed at full precision, or
// the check's literal.
enum class Reset { Empty, RowDefault, Literal };
// A check applies to a row when the row's caption equals the text of one of its label numbers.
struct Check {
  std::vector<int32_t> labels;  // catalog numbers
  Test test;
  TextId message;
  Reset reset;
  const char* literal;
};

// On the Project page, refused angles go back to their extent-derived default; on the Define page,
// which has no extent defaults, they are emptied.
const std::vector<Check>& ChecksOf(ParameterWizard w) {
  static const std::vector<Check> project = {
      {{1578, 1607, 1597, 1599, 1590, 1592, 1611},
       Test::Longitude,
       texts::kALongitudeMustLieBetween,
       Reset::RowDefault,
       ""},
      {{1579, 1586, 1587, 1588, 1584, 1585, 1598, 1600, 1591, 1593, 1612},
       Test::Latitude,
       texts::kALatitudeMustLieBetween,
       Reset::RowDefault,
       ""},
      {{1589, 1594}, Test::Positive, texts::kParameterPageTheValueMustBeGreater, Reset::Empty, ""},
      {{1595, 1601}, Test::Azimuth, texts::kTheAngleMustLieBetween, Reset::Literal, "45"},
      {{1602}, Test::Positive, texts::kTheHeightMustBeGreater, Reset::Literal, "35900000"},
      {{1604}, Test::Satellite, texts::kTheLandsatNumberMustBe, Reset::Empty, ""},
      {{1605}, Test::Path, texts::kThePathNumberMustLie, Reset::Empty, ""},
      {{1613, 1614}, Test::Numeric, texts::kTheValueMustBeA, Reset::Literal, "0"},
  };
  static const std::vector<Check> define = {
      {{1038, 1075, 1065, 1067, 1058, 1060, 1079}, Test::Longitude, texts::kALongitudeMustLieBetween, Reset::Empty, ""},
      {{1039, 1052, 1053, 1049, 1047, 1048, 1066, 1068, 1059, 1061, 1080},
       Test::Latitude,
       texts::kALatitudeMustLieBetween,
       Reset::Empty,
       ""},
      {{1062, 1056}, Test::Positive, texts::kParameterPageTheValueMustBeGreater, Reset::Empty, ""},
      {{1063, 1069}, Test::Azimuth, texts::kTheAngleMustLieBetween, Reset::Empty, ""},
      {{1070}, Test::Positive, texts::kTheHeightMustBeGreater, Reset::Literal, "35900000"},
      {{1072}, Test::Satellite, texts::kTheLandsatNumberMustBe, Reset::Empty, ""},
      {{1073}, Test::Path, texts::kThePathNumberMustLie, Reset::Empty, ""},
      {{1081, 1082}, Test::Numeric, texts::kTheValueMustBeA, Reset::Literal, "0"},
  };
  return w == ParameterWizard::Project ? project : define;
}

// Longitude, latitude and numeric tests read the text itself; the other tests compare its trimmed
// value converted with CDbl. Bounds are inclusive: Azimuth takes -360 to 360, Satellite 1 to 5,
// Path 1 to 233, so "234" fails Path.
bool Passes(Test test, const std::string& text) {
  switch (test) {
    case Test::Longitude:
      return IsValidLongitude(text);
    case Test::Latitude:
      return IsValidLatitude(text);
    case Test::Numeric:
      return rt::IsNumeric(rt::Trim(text));
    default:
      break;
  }
  double v = rt::CDbl(rt::Trim(text));
  switch (test) {
    case Test::Positive:
      return v > 0;
    case Test::Azimuth:
      return v >= -360 && v <= 360;
    case Test::Satellite:
      return v >= 1 && v <= 5;
    case Test::Path:
      return v >= 1 && v <= 233;
    // Longitude, Latitude and Numeric have already returned in the first switch, so this branch is
    // not reached with them.
    default:
      return true;
  }
}

// Shows a message in the foreground with the warning title and an exclamation icon.
void Warn(TextId message) {
  ui::MsgBox(GetString(message), ui::vbExclamation | ui::vbMsgBoxSetForeground, GetString(texts::kWarningTitle));
}

}  // namespace

// An unknown display number gets a static default-constructed layout. The reference returned stays
// valid because both tables and the fallback are statics.
const ParameterLayout& LayoutOf(ParameterWizard wizard, TextId displayId) {
  static const ParameterLayout none;
  // Every wizard other than Project reads DefineTable.
  const Table& t = wizard == ParameterWizard::Project ? ProjectTable() : DefineTable();
  auto it = t.find(displayId);
  return it == t.end() ? none : it->second;
}

// Positions rows 1 to 11 once. Row 1 has only a label, because the units combo fills its box
// column. Rows 2 to 11 start hidden until SetUpParameterPage shows them.
ParameterPage::ParameterPage(ParameterWizard wizard, ui::Frame& frame, ui::ControlArray<ui::Label>& lblParams,
                             ui::ControlArray<ui::TextBox>& txtParams, ui::ControlArray<ui::Label>& lblUnits,
                             ui::ComboBox& cboUnits, ui::ComboBox& cboZone)
    : wizard_(wizard),
      frame_(frame),
      lblParams_(lblParams),
      txtParams_(txtParams),
      lblUnits_(lblUnits),
      cboUnits_(cboUnits),
      cboZone_(cboZone) {
  // The control arrays are used from index 1, and there are eleven rows.
  for (int i = 1; i <= 11; ++i) {
    double top = kFirstRowTop + (i - 1) * kRowPitch;
    ui::Label& label = lblParams_[i];
    label.SetContainer(frame_);
    label.SetLeft(120);
    label.SetTop(top + 30);
    label.SetWidth(kLabelWidth);
    label.SetHeight(255);
    // Row 1's label stays visible; it gets no box, no unit label and no handlers.
    if (i == 1) continue;
    ui::TextBox& box = txtParams_[i];
    box.SetContainer(frame_);
    box.SetLeft(kBoxLeft);
    box.SetTop(top);
    box.SetWidth(kBoxWidth);
    box.SetHeight(kBoxHeight);
    box.SetAlignment(1);
    box.SetVisible(false);
    label.SetVisible(false);
    ui::Label& unit = lblUnits_[i];
    unit.SetContainer(frame_);
    unit.SetLeft(kBoxLeft + kBoxWidth + 80);
    unit.SetTop(top + 30);
    // A width of 1400 fits the longest unit caption.
    unit.SetWidth(1400);  // "Decimal degrees"
    unit.SetHeight(255);
    unit.SetVisible(false);
    // Passes the row number so that the handler knows which label and box to check.
    box.KeyPress = [this, i](int& key) { OnKeyPress(i, key); };
    // Checked when the focus leaves for a control that validates (not
    // Cancel); a refused value keeps the focus.
    box.Validate = [this, i](bool& cancel) {
      // refused_ is cleared first, so only this check decides whether the focus stays.
      refused_ = false;
      OnLostFocus(i);
      cancel = refused_;
    };
    // Selecting all on entry lets typing replace the whole value.
    box.GotFocus = [this, i] { SelectAllText(txtParams_[i]); };
  }
  cboUnits_.SetContainer(frame_);
  cboUnits_.SetLeft(kBoxLeft);
  cboUnits_.SetTop(kFirstRowTop);
  cboUnits_.SetWidth(kBoxWidth);
  cboUnits_.SetHeight(315);
  // The zone combo takes row 2's position; its left edge and width are set by PlaceZoneList.
  cboZone_.SetHeight(315);
  cboZone_.SetContainer(frame_);
  cboZone_.SetTop(kFirstRowTop + kRowPitch);
  cboZone_.SetVisible(false);
  // On the Define page, only list items can be chosen. The Project page keeps the combo's own
  // style, and FillZoneList sets the UTM text directly.
  if (wizard_ == ParameterWizard::Define) cboZone_.SetStyle(ui::vbComboDropdownList);
  cboUnits_.Click = [this] { OnUnitsClick(); };
}

std::string ParameterPage::Text(TextId number) const { return GetString(number); }

// decimals >= 0 is passed to DegreesToDms; a negative value uses DegreesToDms's own precision.
// SetUpParameterPage passes 1 and CheckParameter passes -1.
std::string ParameterPage::DefaultText(RowDefault value, const char* literal, int decimals) const {
  auto angle = [&](float degrees) {
    return decimals >= 0 ? DegreesToDms(degrees, decimals) : DegreesToDms(degrees);
  };
  const ParameterInput& in = input_;
  switch (value) {
    case D::None:
      return {};
    case D::Literal:
      return literal;
    case D::Radius: {
      // On the Project page, a positive numeric input radius such as "6378137.4" is converted with
      // CLng to "6378137"; anything else falls back to "6370997".
      if (wizard_ == ParameterWizard::Project && rt::IsNumeric(in.radius)) {
        double r = rt::CDbl(in.radius);
        if (r > 0) return std::to_string(rt::CLng(r));
      }
      return "6370997";
    }
    default:
      break;
  }
  // The Define wizard has no input extent, so every extent-derived default is empty there.
  if (wizard_ == ParameterWizard::Define) return {};
  switch (value) {
    // With xmin -10 and xmax 30, CM is -10 + 40 / 2 = 10 degrees.
    case D::CM: return angle(MidPoint(in.xmin, in.xmax));
    case D::LAT: return angle(MidPoint(in.ymin, in.ymax));
    // With ymin 30 and ymax 60, SP1 is 30 + 30 / 6 = 35 and SP2 is 60 - 30 / 6 = 55.
    case D::SP1: return angle(SixthPoint(in.ymin, in.ymax));
    case D::SP2: return angle(FiveSixthsPoint(in.ymin, in.ymax));
    // With xmin -10 and xmax 30, X1 is about 3.33 and X2 about 16.67.
    case D::X1: return angle(ThirdPoint(in.xmin, in.xmax));
    case D::X2: return angle(TwoThirdsPoint(in.xmin, in.xmax));
    case D::XMIN: return angle(in.xmin);
    case D::YMIN: return angle(in.ymin);
    case D::XMAX: return angle(in.xmax);
    case D::YMAX: return angle(in.ymax);
    default: return {};
  }
}

// Shows rows 2 to n, capped at row 11, without hiding others. count_ takes n even when n is above
// 11.
void ParameterPage::ShowParameterRows(int n) {
  for (int i = 2; i <= n && i <= 11; ++i) {
    lblParams_[i].SetVisible(true);
    txtParams_[i].SetVisible(true);
    lblUnits_[i].SetVisible(true);
  }
  count_ = n;
}

// Must run after displayId_ is set. For state plane, a 1500-wide units combo at 2760 gives a left
// edge of 1110 and a width of 3150, ending at 4260 like the units combo. For UTM, the half-width
// list sits at 3510, width 750, ending at the same edge.
void ParameterPage::PlaceZoneList() {
  double left = cboUnits_.Left(), width = cboUnits_.Width();
  if (displayId_ == kStatePlane) {
    cboZone_.SetLeft(left - 1.1 * width);
    cboZone_.SetWidth(2.1 * width);
  } else if (displayId_ == kUtm) {
    cboZone_.SetWidth(width / 2);
    cboZone_.SetLeft(left + width / 2);
  } else {
    cboZone_.SetLeft(left);
    cboZone_.SetWidth(width);
  }
}

// Clears the zone combo and fills it for the layout's zone kind. Only the Project page preselects
// an entry from the input extent.
void ParameterPage::FillZoneList(const ParameterInput& input) {
  const PageTexts& t = TextsOf(wizard_);
  const bool project = wizard_ == ParameterWizard::Project;
  cboZone_.Clear();
  switch (LayoutOf(wizard_, displayId_).zone) {
    case ZoneList::Utm: {
      // UTM zones 1 to 60; on the Project page the text is set to the ZoneFinder zone for the
      // extent's middle longitude.
      for (int z = 1; z <= 60; ++z) cboZone_.AddItem(std::to_string(z));
      if (!project) break;
      platform::host::ZoneFinder finder;
      finder.SetDatum(input.datum != "NAD27" ? -1 : 0);
      cboZone_.SetText(std::to_string(finder.UtmZone(MidPoint(input.xmin, input.xmax))));
      break;
    }
    case ZoneList::StatePlane: {
      // Each zone may be tried on up to three datums through Performs, so the pointer shows an
      // hourglass until the loop ends.
      ui::Screen().SetMousePointer(ui::vbHourglass);
      // Catalog texts come in pairs: n is the zone's name and n + 1 its code, so the loop covers
      // 136 pairs from 2175 to 2445.
      for (int32_t n = 2175; n <= 2445; n += 2) {
        // A zone is offered when the interpreter projects it on one of the
        // datums state plane zones are on.
        const std::string code = Text(TextOfNumber(n + 1));
        bool projected = false;
        for (const char* datum : {"NAD83", "NAD27", "HPGN"})
          if (!projected) projected = Performs({"projection", "stateplane", "fipszone", code, "datum", datum});
        if (!projected) continue;
        cboZone_.AddItem(Text(TextOfNumber(n)));
        // The numeric code is stored as item data, so ZoneFinder's result can be matched below.
        cboZone_.SetItemData(cboZone_.NewIndex(), rt::CLng(code));
      }
      ui::Screen().SetMousePointer(ui::vbDefault);
      if (!project) break;
      platform::host::ZoneFinder finder;
      finder.SetDatum(input.datum == "NAD27" ? 2 : 3);
      finder.SetZone(-99);
      long code = finder.StatePlaneZone(MidPoint(input.xmin, input.xmax), MidPoint(input.ymin, input.ymax));
      // When no item's data equals the found code, the selection is left as it was.
      for (int i = 0; i < cboZone_.ListCount(); ++i)
        if (cboZone_.ItemData(i) == code) {
          cboZone_.SetListIndex(i);
          break;
        }
      break;
    }
    case ZoneList::Poles:
      cboZone_.AddItem(Text(t.northPole));
      cboZone_.AddItem(Text(t.southPole));
      // ymin above 0 selects the north pole (item 0); an extent that touches or crosses the
      // equator selects the south pole.
      if (project) cboZone_.SetListIndex(input.ymin > 0 ? 0 : 1);
      break;
    case ZoneList::Rso:
      cboZone_.AddItem(Text(t.rsoFirst));
      cboZone_.AddItem(Text(t.rsoSecond));
      // The Project page selects the first Rso entry.
      if (project) cboZone_.SetListIndex(0);
      break;
    case ZoneList::None:
      break;
  }
}

// displayId_ and input_ are stored first, because PlaceZoneList, FillZoneList and DefaultText read
// them.
void ParameterPage::SetUpParameterPage(TextId displayId, const ParameterInput& input) {
  const PageTexts& t = TextsOf(wizard_);
  displayId_ = displayId;
  input_ = input;
  // Every row from 2 to 11 is hidden and emptied, so nothing from a previous projection remains.
  for (int i = 2; i <= 11; ++i) {
    lblParams_[i].SetVisible(false);
    txtParams_[i].SetVisible(false);
    txtParams_[i].SetText("");
    lblUnits_[i].SetCaption("");
    lblUnits_[i].SetVisible(false);
  }
  cboZone_.SetVisible(false);
  PlaceZoneList();
  lblParams_[1].SetCaption(Text(t.unitsLabel));
  lblParams_[1].SetVisible(true);
  cboUnits_.Clear();
  // The units with the words the description gives them; only those the
  // interpreter projects are offered.
  if (displayId == texts::kGeographicProjection) {
    // Only the units whose word Performs accepts for a geographic description are listed.
    for (const auto& [id, word] : {std::pair{t.dd, "DD"}, {t.dm, "DM"}, {t.ds, "DS"}, {t.radians, "RADIANS"}})
      if (Performs({"projection", "geographic", "units", word})) cboUnits_.AddItem(Text(id));
    cboUnits_.SetListIndex(0);
  } else {
    for (const auto& [id, word] : {std::pair{t.meters, "METERS"}, {t.feetInternational, "3.280839895"}, {t.feet, "FEET"}})
      if (Performs({"units", word})) cboUnits_.AddItem(Text(id));
    if (wizard_ == ParameterWizard::Project)
      cboUnits_.SetText(input.projection != "GEOGRAPHIC" ? input.units : Text(t.meters));
    else
      cboUnits_.SetListIndex(0);
  }

  const ParameterLayout& layout = LayoutOf(wizard_, displayId);
  rows_ = layout.rows;
  int first = 2;
  // Zone layouts put the first row's caption at row 2 beside the zone combo; value boxes start at
  // row 3.
  if (layout.zone != ZoneList::None) {
    lblParams_[2].SetCaption(Text(layout.rows.front().label));
    lblParams_[2].SetVisible(true);
    cboZone_.SetVisible(true);
    FillZoneList(input);
    first = 3;
  }
  // Spec k always lands on row k + 2. With a zone list, spec 0 gets no box, so a spec's index
  // stays row - 2, as CheckParameter expects.
  for (size_t k = first - 2; k < layout.rows.size(); ++k) {
    int row = static_cast<int>(k) + 2;
    const auto& spec = layout.rows[k];
    lblParams_[row].SetCaption(Text(spec.label));
    // Defaults are written with one decimal.
    txtParams_[row].SetText(DefaultText(spec.value, spec.literal, 1));
    lblUnits_[row].SetCaption(spec.unit.IsText() ? Text(spec.unit) : std::string());
  }
  count_ = layout.count;
  for (int row = first; row <= layout.count; ++row) {
    lblParams_[row].SetVisible(true);
    txtParams_[row].SetVisible(true);
    lblUnits_[row].SetVisible(true);
  }
  // Shift rows follow the parameters: a count of 6 places them at rows 7 and 8. Their unit label
  // copies the units combo, and they are omitted when they would pass row 11 or the projection is
  // geographic.
  if (displayId != texts::kGeographicProjection && count_ + 2 <= 11) {
    for (int k = 1; k <= 2; ++k) {
      int row = count_ + k;
      lblParams_[row].SetCaption(Text(k == 1 ? t.xShift : t.yShift));
      txtParams_[row].SetText("0");
      lblUnits_[row].SetCaption(cboUnits_.Text());
      lblParams_[row].SetVisible(true);
      txtParams_[row].SetVisible(true);
      lblUnits_[row].SetVisible(true);
    }
  }
  PlaceRows();
}

// The rows 330 twips apart, a name on one line. When a name shown is longer
// than its label and the frame has room for the rows at two lines apart, the
// rows are spread (at most 450 apart) and each long name wraps onto two lines
// beside its box.
void ParameterPage::PlaceRows() {
  int last = 1;
  bool longName = false;
  for (int row = 1; row <= 11; ++row) {
    if (!lblParams_[row].Visible()) continue;
    last = row;
    longName = longName || ui::TextWidthTwips(lblParams_[row].Caption()) > kLabelWidth;
  }
  double pitch = kRowPitch;
  if (longName && last > 1) {
    // With a frame 4000 high and last row 8, room is floor(3415 / 7) = 487, so the pitch is 450.
    // With a frame 3000 high, room is 345, below 390, and the pitch stays 330.
    double room = std::floor((frame_.HeightTwips() - kFirstRowTop - kBoxHeight) / (last - 1));
    if (room >= kTwoLineHeight) pitch = std::min(room, kTwoLinePitch);
  }
  for (int row = 1; row <= 11; ++row) {
    double top = kFirstRowTop + (row - 1) * pitch;
    ui::Label& label = lblParams_[row];
    // Only labels wider than kLabelWidth wrap, and only when the rows were spread.
    bool twoLines = pitch > kRowPitch && ui::TextWidthTwips(label.Caption()) > kLabelWidth;
    label.SetWordWrap(twoLines);
    if (twoLines) {
      // A wrapped label starts 60 above its box and takes the whole pitch as its height.
      label.SetTop(top - 60);
      label.SetHeight(pitch);
    } else {
      label.SetTop(top + 30);
      label.SetHeight(255);
    }
    if (row == 1) continue;
    txtParams_[row].SetTop(top);
    lblUnits_[row].SetTop(top + 30);
  }
  // The zone combo follows row 2's new top.
  cboZone_.SetTop(kFirstRowTop + pitch);
}

// Keeps the two shift rows' unit labels equal to the chosen unit, unless IsGeographic is true or
// the shift rows would pass row 11.
void ParameterPage::OnUnitsClick() {
  if (IsGeographic() || count_ + 2 > 11) return;
  lblUnits_[count_ + 1].SetCaption(cboUnits_.Text());
  lblUnits_[count_ + 2].SetCaption(cboUnits_.Text());
}

void ParameterPage::OnKeyPress(int row, int& key) {
  // Backspace, tab, space, '.', '-', ',' and digits pass through unchanged; any other key is
  // swallowed.
  if (key == 8 || key == 9 || key == 32 || key == 46 || key == 45 || key == 44 || (key >= '0' && key <= '9')) return;
  key = 0;
  ui::TextBox& box = txtParams_[row];
  // In an empty box, the swallowed key is dropped without a check.
  if (rt::Trim(box.Text()).empty()) return;
  // The value is checked; a value that passes keeps its text and caret as
  // they were, so that the next key goes where the refused one would have.
  const std::string text = box.Text();
  const int start = box.SelStart(), length = box.SelLength();
  refused_ = false;
  CheckParameter(lblParams_[row].Caption(), row);
  if (refused_) return;
  // CheckParameter may rewrite the text through NormalizeDmsText; restoring it here undoes that
  // for a value that passes.
  box.SetText(text);
  box.SetSelStart(start);
  box.SetSelLength(length);
}

// Empty boxes are not checked here; FirstBlank reports them.
void ParameterPage::OnLostFocus(int row) {
  if (!rt::Trim(txtParams_[row].Text()).empty()) CheckParameter(lblParams_[row].Caption(), row);
}

// Returns true when the value passes. A refused value warns, resets the box, takes the focus and
// sets refused_, and the result is false, except that a refused Numeric check on the Define page
// returns true.
bool ParameterPage::CheckParameter(const std::string& label, int row) {
  ui::TextBox& box = txtParams_[row];
  const PageTexts& t = TextsOf(wizard_);
  try {
    // Rows in the angle unit are normalized as DMS text before the checks read them.
    if (lblUnits_[row].Caption() == Text(t.angle)) box.SetText(NormalizeDmsText(box.Text()));
    // Only the first check that names the caption applies.
    for (const auto& check : ChecksOf(wizard_)) {
      bool named = false;
      for (int32_t number : check.labels) named = named || Text(TextOfNumber(number)) == label;
      if (!named) continue;
      if (Passes(check.test, box.Text())) return true;
      Warn(check.message);
      refused_ = true;
      std::string reset;
      if (check.reset == Reset::Literal) {
        reset = check.literal;
      } else if (check.reset == Reset::RowDefault && row - 2 < static_cast<int>(rows_.size())) {
        const auto& spec = rows_[row - 2];
        reset = DefaultText(spec.value, spec.literal, -1);
      }
      box.SetText(reset);
      box.SetFocus();
      return check.test == Test::Numeric && wizard_ == ParameterWizard::Define;
    }
    // Every other parameter is a number too ("1-2" is none): refused as it is
    // left, not at Finish.
    if (lblUnits_[row].Caption() != Text(t.angle) && !rt::IsNumeric(rt::Trim(box.Text())))
      throw rt::RuntimeError(rt::kTypeMismatch, "not a number");
    return true;
  } catch (const rt::RuntimeError&) {
    // The message is the row's caption followed by the not-a-number text, and the box is emptied.
    ui::MsgBox(label + Text(texts::kNotANumber), ui::vbExclamation | ui::vbMsgBoxSetForeground, Text(texts::kWarningTitle));
    refused_ = true;
    box.SetText("");
    box.SetFocus();
    return false;
  }
}

// Returns rows 2 to count_ + 2, capped at 11, so the shift rows are included; row 2 is included
// even when it is hidden behind a zone list.
std::map<int, std::string> ParameterPage::RowTexts() const {
  std::map<int, std::string> rows;
  for (int row = 2; row <= count_ + 2 && row <= 11; ++row) rows[row] = txtParams_[row].Text();
  return rows;
}

// Checks the units combo first, then a visible zone combo, then the visible boxes in row order.
// Returns nullptr when all are filled.
ui::Control* ParameterPage::FirstBlank() const {
  if (rt::Trim(cboUnits_.Text()).empty()) return &cboUnits_;
  if (cboZone_.Visible() && rt::Trim(cboZone_.Text()).empty()) return &cboZone_;
  for (int row = 2; row <= count_ + 2 && row <= 11; ++row)
    if (txtParams_[row].Visible() && rt::Trim(txtParams_[row].Text()).empty()) return &txtParams_[row];
  return nullptr;
}

}  // namespace bkedit
