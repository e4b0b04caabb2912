// The layout check finds what would look wrong on a screen: each fault of a
// small form on its own, and nothing on the same form laid out well.

#include <gtest/gtest.h>

#include <functional>

#include "LayoutCheck.h"

namespace {

namespace ui = platform::ui;

// A form of a label, a text box, two buttons and a frame with an option,
// laid out without fault; each case spoils one thing.
class Sample : public ui::Form {
 public:
  Sample() : Form("Sample") {
    SetWidth(4800);
    SetHeight(2460);
    Name_lbl.SetCaption("Name:");
    Name_lbl.Move(120, 150, 900, 255);
    Name_txt.Move(1080, 120, 3480, 315);
    Kind_frame.SetCaption("Kind");
    Kind_frame.Move(120, 555, 2400, 900);
    Line_opt.SetContainer(Kind_frame);
    Line_opt.SetCaption("&Lines");
    Line_opt.Move(120, 300, 1500, 255);
    OK_cmd.SetCaption("OK");
    OK_cmd.Move(2280, 1560, 1095, 375);
    Cancel_cmd.SetCaption("Cancel");
    Cancel_cmd.Move(3465, 1560, 1095, 375);
  }
  ui::Label Name_lbl{this, "Name_lbl"};
  ui::TextBox Name_txt{this, "Name_txt"};
  ui::Frame Kind_frame{this, "Kind_frame"};
  ui::OptionButton Line_opt{this, "Line_opt"};
  ui::CommandButton OK_cmd{this, "OK_cmd"};
  ui::CommandButton Cancel_cmd{this, "Cancel_cmd"};
};

TEST(LayoutCheckTest, AWellLaidOutFormHasNoProblems) {
  Sample form;
  EXPECT_EQ(layout::LayoutProblems(form), std::vector<std::string>{});
}

TEST(LayoutCheckTest, EachFaultIsReported) {
  struct Case {
    const char* what;
    std::function<void(Sample&)> spoil;
    std::string expected;  // a fragment of the first problem reported
    std::size_t count = 1;  // problems reported in all
  };
  const std::vector<Case> cases = {
      // Nothing fits in a form without size: its five controls lie outside.
      {"form without size", [](Sample& f) { f.SetHeight(0); }, "Sample has no size", 6},
      {"control without width", [](Sample& f) { f.Name_txt.SetWidth(0); }, "Sample.Name_txt has no size"},
      {"overlapping buttons", [](Sample& f) { f.OK_cmd.SetLeft(2500); }, "OK_cmd and Cancel_cmd overlap"},
      {"past the form's right edge", [](Sample& f) { f.Cancel_cmd.SetLeft(3600); },
       "Sample.Cancel_cmd at (3600, 1560)-(4695, 1935) is not inside Sample (0, 0)-(4680, 1995)"},
      {"past the form's bottom", [](Sample& f) { f.OK_cmd.SetTop(1700); },
       "Sample.OK_cmd at (2280, 1700)-(3375, 2075) is not inside Sample"},
      {"in the frame's title", [](Sample& f) { f.Line_opt.SetTop(60); },
       "Sample.Line_opt at (120, 60)-(1620, 315) is not inside Kind_frame (0, 195)-(2400, 900)"},
      {"button caption too long", [](Sample& f) { f.OK_cmd.SetCaption("Continue to the next page"); },
       "caption \"Continue to the next page\" of OK_cmd needs 2370 twips wide, has 1095"},
      {"option caption too long", [](Sample& f) { f.Line_opt.SetCaption("Lines and points"); },
       "caption \"Lines and points\" of Line_opt needs 2 lines (390 twips) beside its mark, has 255"},
      {"label on one line too long", [](Sample& f) { f.Name_lbl.SetCaption("Coverage name:"); },
       "caption \"Coverage name:\" of Name_lbl needs 1260 twips on one line, has 900 (WordWrap is off)"},
      {"wrapped label too low",
       [](Sample& f) {
         f.Name_lbl.SetWordWrap(true);
         f.Name_lbl.SetCaption("Name of the new coverage:");  // "Name of" / "the new" / "coverage:"
       },
       "needs 3 lines (585 twips), has 255"},
      {"bold 16.5-pt caption", [](Sample& f) {
         f.Name_lbl.Font().Size = 16.5;  // twice the default: 180 twips a character, 198 bold
         f.Name_lbl.Font().Bold = true;
       },
       "caption \"Name:\" of Name_lbl needs 990 twips on one line, has 900"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sample form;
    c.spoil(form);
    std::vector<std::string> problems = layout::LayoutProblems(form);
    ASSERT_EQ(problems.size(), c.count) << (problems.empty() ? "" : problems[0]);
    EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
  }
}

TEST(LayoutCheckTest, WhatIsNotAFault) {
  Sample form;
  form.OK_cmd.SetLeft(2500);  // over Cancel_cmd
  EXPECT_TRUE(layout::LayoutProblems(form, {{"Cancel_cmd", "OK_cmd"}}).empty());
  EXPECT_EQ(layout::LayoutProblems(form, {{"OK_cmd", "Name_txt"}}).size(), 1u);
  form.OK_cmd.SetVisible(false);
  EXPECT_TRUE(layout::LayoutProblems(form).empty());
  // Hidden with its container: nothing inside a hidden frame is looked at.
  form.Line_opt.SetTop(-500);
  form.Kind_frame.SetVisible(false);
  EXPECT_TRUE(layout::LayoutProblems(form).empty());
  // Parked left of the form, as a wizard parks the steps it does not show.
  form.Line_opt.SetTop(300);
  form.Kind_frame.SetVisible(true);
  form.Kind_frame.SetLeft(-10000);
  form.Line_opt.SetCaption("Lines, points and the nodes between them");  // does not fit, but is out of sight
  EXPECT_TRUE(layout::LayoutProblems(form).empty());
  form.Line_opt.SetCaption("Lines");
  form.Kind_frame.SetLeft(-1200);  // half out
  EXPECT_EQ(layout::LayoutProblems(form).size(), 1u);
  form.Kind_frame.SetLeft(120);
  // "&&" shows one ampersand, "&" none: 12 characters in 1300 twips (1080 needed).
  form.Name_lbl.SetCaption("&Name && kind:");
  form.Name_lbl.SetWidth(1300);
  form.Name_txt.Move(1500, 120, 3060, 315);
  EXPECT_EQ(layout::ShownCaption(form.Name_lbl.Caption()), "Name & kind:");
  EXPECT_TRUE(layout::LayoutProblems(form).empty());
  // An option's caption wraps beside its mark when the option is high enough.
  form.Line_opt.SetCaption("Lines and points");
  form.Line_opt.SetHeight(450);
  EXPECT_TRUE(layout::LayoutProblems(form).empty());
}

}  // namespace
