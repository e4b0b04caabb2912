// The parameter page of both wizards on a small form: the rows of a
// projection with their defaults, and the checks of the value boxes.

#include "ParameterPage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/ScriptedUser.h"
#include "platform/ui/Ui.h"

namespace bkedit {
namespace {

namespace ui = platform::ui;

const std::vector<int> kRows{2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

class frmPageTest : public ui::Form {
 public:
  frmPageTest()
      : Form("frmPageTest"),
        lblParams(this, "lblParams", std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
        txtParams(this, "txtParams", kRows),
        lblUnits(this, "lblUnits", kRows) {}
  ui::Frame fraCSParameters{this, "fraCSParameters"};
  ui::ControlArray<ui::Label> lblParams;
  ui::ControlArray<ui::TextBox> txtParams;
  ui::ControlArray<ui::Label> lblUnits;
  ui::ComboBox cboUnits{this, "cboUnits"};
  ui::ComboBox cboZone{this, "cboZone"};
  ui::TextBox txtOther{this, "txtOther"};
};
VARNELL_REGISTER_FORM(frmPageTest)

class ParameterPageTest : public ::testing::Test {
 protected:
  void TearDown() override { ui::Forms::DiscardAll(); }
  ParameterPage& Page(ParameterWizard wizard) {
    auto& f = ui::Forms::Get<frmPageTest>();
    f.Show(ui::vbModeless);
    page_ = std::make_unique<ParameterPage>(wizard, f.fraCSParameters, f.lblParams, f.txtParams, f.lblUnits,
                                            f.cboUnits, f.cboZone);
    return *page_;
  }
  frmPageTest& Form() { return ui::Forms::Get<frmPageTest>(); }
  std::vector<std::string> Shown() {
    std::vector<std::string> rows;
    for (int r : kRows)
      if (Form().txtParams[r].Visible())
        rows.push_back(Form().lblParams[r].Caption() + "=" + Form().txtParams[r].Text() + " " +
                       Form().lblUnits[r].Caption());
    return rows;
  }
  std::unique_ptr<ParameterPage> page_;
  ui::ScriptedUser user_;
};

using ::testing::ElementsAre;

ParameterInput Extent(float xmin, float ymin, float xmax, float ymax) {
  ParameterInput input;
  input.xmin = xmin;
  input.ymin = ymin;
  input.xmax = xmax;
  input.ymax = ymax;
  return input;
}

TEST_F(ParameterPageTest, ProjectRowsAndDefaultsFromTheExtent) {
  ParameterPage& page = Page(ParameterWizard::Project);
  ParameterInput input{-10, 40, 10, 60, "", "meters", "UTM", "WGS84"};
  page.SetUpParameterPage(texts::Numbered(2129), input);  // Mollweide: radius, central meridian, shifts
  EXPECT_EQ(page.ParameterCount(), 3);
  EXPECT_THAT(Shown(), ElementsAre("Radius of the sphere:=6370997 Meters", "Central meridian:=0 00 00.0 dd mm ss",
                                   "X shift:=0 meters", "Y shift:=0 meters"));
  // Albers over 30 to 90 N: parallels one sixth inside, 40 and 80.
  page.SetUpParameterPage(texts::Numbered(2073), {-120, 30, -110, 90, "", "feet", "UTM", "NAD27"});
  EXPECT_THAT(Shown(), ElementsAre("First standard parallel:=40 00 00.0 dd mm ss",
                                   "Second standard parallel:=80 00 00.0 dd mm ss",
                                   "Central meridian:=-115 00 00.0 dd mm ss", "Latitude of origin:=60 00 00.0 dd mm ss",
                                   "False easting:=0 Meters", "False northing:=0 Meters", "X shift:=0 feet",
                                   "Y shift:=0 feet"));
  // The input's radius, a whole number.
  page.SetUpParameterPage(texts::Numbered(2075), {0, 0, 2, 2, "6371000.7", "meters", "GEOGRAPHIC", ""});
  EXPECT_EQ(Form().txtParams[2].Text(), "6371001");
  EXPECT_EQ(Form().cboUnits.Text(), "Meters");  // a geographic input gets metres
  // UPS: the pole of the extent's side.
  page.SetUpParameterPage(texts::Numbered(2171), Extent(0, 70, 10, 80));
  EXPECT_EQ(Form().cboZone.Text(), "North Pole");
  page.SetUpParameterPage(texts::Numbered(2171), Extent(0, -80, 10, 0));
  EXPECT_EQ(Form().cboZone.Text(), "South Pole");
  EXPECT_THAT(Shown(), ElementsAre("X shift:=0 ", "Y shift:=0 "));
  // Geographic: angle units, no rows.
  page.SetUpParameterPage(texts::Numbered(2109), input);
  EXPECT_EQ(Form().cboUnits.Text(), "Decimal degrees");
  EXPECT_EQ(Form().cboUnits.ListCount(), 4);
  EXPECT_TRUE(Shown().empty());
}

// A name takes 2580 twips on a line (90 a character). In the frame of the
// wizards (4100 high, the first row at 300, boxes 285 high) n rows have
// (4100 - 300 - 285) / (n - 1) twips each: with a longer name shown and at
// least 390 each (two lines), the rows are spread to at most 450 apart and
// the longer names wrap, their labels from 60 above their boxes one row high.
TEST_F(ParameterPageTest, LongNamesWrapWhereTheFrameHasRoomForTwoLines) {
  struct Case {
    ParameterWizard wizard;
    int32_t projection;
    int row;
    double boxTop, labelTop, labelHeight;
    bool wraps;
  };
  const Case cases[] = {
      // Transverse Mercator: 8 rows, 502 each; the scale factor's 37 characters wrap.
      {ParameterWizard::Project, 2167, 2, 750, 690, 450, true},
      {ParameterWizard::Project, 2167, 3, 1200, 1230, 255, false},
      {ParameterWizard::Project, 2167, 8, 3450, 3480, 255, false},
      {ParameterWizard::Define, 2167, 2, 750, 690, 450, true},
      // Chamberlin: 10 rows, 390 each; 29 and 30 characters wrap, 28 fit.
      {ParameterWizard::Project, 2083, 3, 1080, 1020, 390, true},
      {ParameterWizard::Project, 2083, 4, 1470, 1500, 255, false},
      {ParameterWizard::Project, 2083, 10, 3810, 3840, 255, false},
      // Two-point Oblique Mercator: 11 rows, 351 each, no room: 330 apart, cut.
      {ParameterWizard::Project, 2133, 4, 1290, 1320, 255, false},
      // Albers: no longer name, 330 apart.
      {ParameterWizard::Project, 2073, 9, 2940, 2970, 255, false},
  };
  ParameterPage& page = Page(ParameterWizard::Project);
  Form().fraCSParameters.Move(120, 600, 5800, 4100);
  ParameterPage define(ParameterWizard::Define, Form().fraCSParameters, Form().lblParams, Form().txtParams,
                       Form().lblUnits, Form().cboUnits, Form().cboZone);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.projection) + " row " + std::to_string(c.row));
    (c.wizard == ParameterWizard::Project ? page : define).SetUpParameterPage(TextOfNumber(c.projection), Extent(-10, 40, 10, 60));
    const ui::Label& label = Form().lblParams[c.row];
    EXPECT_TRUE(label.Visible());
    EXPECT_EQ(Form().txtParams[c.row].TopTwips(), c.boxTop);
    EXPECT_EQ(label.TopTwips(), c.labelTop);
    EXPECT_EQ(label.HeightTwips(), c.labelHeight);
    EXPECT_EQ(label.WordWrap(), c.wraps);
  }
}

TEST_F(ParameterPageTest, DefineRowsStartEmptyButTheRadius) {
  ParameterPage& page = Page(ParameterWizard::Define);
  page.SetUpParameterPage(texts::Numbered(2139));  // Perspective
  EXPECT_THAT(Shown(), ElementsAre("Radius of the sphere:=6370997 Meters", "Height of the perspective point:= Meters",
                                   "Central meridian:= dd mm ss", "Latitude of the projection's origin:= dd mm ss",
                                   "False easting:= Meters", "False northing:= Meters", "X shift:=0 Meters",
                                   "Y shift:=0 Meters"));
  page.SetUpParameterPage(texts::Numbered(2173));
  EXPECT_EQ(Form().cboZone.ListCount(), 60);
  EXPECT_EQ(Form().cboZone.ListIndex(), -1);
  EXPECT_EQ(page.FirstBlank(), &Form().cboZone);
}

TEST_F(ParameterPageTest, RefusedValuesAreResetWithTheirMessage) {
  struct Case {
    ParameterWizard wizard;
    int32_t projection;
    int row;
    const char* typed;
    const char* message;  // "" when accepted
    const char* after;
  };
  const Case cases[] = {
      // Project wizard: angles reset to their defaults (extent -10..10, 40..60).
      {ParameterWizard::Project, 2111, 4, "95", "A latitude must lie between -90 and 90 degrees.", "50 00 00.0"},
      {ParameterWizard::Project, 2111, 3, "-200", "A longitude must lie between -180 and 180 degrees.", "0 00 00.0"},
      {ParameterWizard::Project, 2111, 3, "-7.5", "", "-7 30 00.0"},
      {ParameterWizard::Project, 2091, 5, "400", "The angle must lie between -360 and 360 degrees.", "45"},
      {ParameterWizard::Project, 2155, 2, "7", "The Landsat number must be 1, 2, 3, 4 or 5.", ""},
      {ParameterWizard::Project, 2155, 3, "250", "The path number must lie between 1 and 233.", ""},
      {ParameterWizard::Project, 2155, 4, "abc", "The value must be a number.", "0"},
      {ParameterWizard::Project, 2167, 2, "0", "The value must be greater than 0.", ""},
      {ParameterWizard::Project, 2139, 3, "- -", "Height of the perspective point: cannot be read as a number.", ""},
      // Define wizard: angles emptied.
      {ParameterWizard::Define, 2125, 2, "-120 30", "", "-120 30 00"},
      {ParameterWizard::Define, 2125, 2, "200", "A longitude must lie between -180 and 180 degrees.", ""},
      {ParameterWizard::Define, 2139, 3, "0", "The height must be greater than 0.", "35900000"},
      {ParameterWizard::Define, 2155, 2, "6", "The Landsat number must be 1, 2, 3, 4 or 5.", ""},
      {ParameterWizard::Define, 2155, 3, "233", "", "233"},
  };
  for (const auto& c : cases) {
    ParameterPage& page = Page(c.wizard);
    page.SetUpParameterPage(TextOfNumber(c.projection), Extent(-10, 40, 10, 60));
    ui::TextBox& box = Form().txtParams[c.row];
    user_.Focus(box);
    user_.SetText(box, c.typed);
    if (*c.message) user_.AnswerNextBox(ui::vbOK, c.message);
    user_.Focus(Form().txtOther);  // leaving the box checks it
    EXPECT_TRUE(user_.Pending().empty()) << c.projection << " row " << c.row << " " << c.typed;
    EXPECT_EQ(box.Text(), c.after) << c.projection << " row " << c.row << " " << c.typed;
    if (*c.message) {
      EXPECT_EQ(ui::Screen().ActiveControl(), &box) << c.projection << " row " << c.row;
    }
    ui::Forms::DiscardAll();
  }
}

TEST_F(ParameterPageTest, AKeyTheBoxDoesNotTakeIsDroppedAndTheValueChecked) {
  ParameterPage& page = Page(ParameterWizard::Project);
  page.SetUpParameterPage(texts::Numbered(2111), Extent(-10, 40, 10, 60));
  ui::TextBox& box = Form().txtParams[4];
  user_.Focus(box);
  user_.SetText(box, "95");
  user_.AnswerNextBox(ui::vbOK, "A latitude must lie between -90 and 90 degrees.");
  user_.Type(box, "x");
  EXPECT_EQ(box.Text(), "50 00 00.0");
  EXPECT_TRUE(user_.Pending().empty());
  // A key refused in a value that passes leaves the text and the caret as
  // they were: the next digits follow the typed ones.
  for (const auto& [typed, shown] : {std::pair{"1e2", "12"}, {"-70 5x", "-70 5"}, {"-70 5x3", "-70 53"}}) {
    user_.SetText(box, "");
    user_.Type(box, typed);
    EXPECT_EQ(box.Text(), shown) << typed;
  }
  EXPECT_TRUE(user_.Boxes().size() == 1u);
}

}  // namespace
}  // namespace bkedit
