// A session played on the screen (the Flowshift one by default), with a
// check after every line: every widget of every form shown stands where the
// model puts it (its control's twips at the display's twips per pixel, in
// its container's widget), the window is the form's client area, and every
// grid's columns stand whole beside its scroll bar. The printed output goes
// to the file named by DISPLAY_CHECK_OUTPUT for the script to compare with
// the headless run; DISPLAY_CHECK_FORMS names the forms the session must
// have shown (those of the Flowshift session by default).
//
//   DISPLAY_CHECK_SESSION=FILE DISPLAY_CHECK_OUTPUT=OUT [DISPLAY_CHECK_FORMS="A B"] tributa_display_check

#include <gtest/gtest.h>

#include <QApplication>
#include <QTableWidget>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/office/Excel.h"
#include "platform/office/Word.h"
#include "platform/rt/Locale.h"
#include "platform/strings/VaskStrings.h"
#include "platform/ui/Ui.h"
#include "platform/ui/qt/QtDisplay.h"
#include "shell/Globals.h"
#include "shell/frmSplash.h"

namespace {

using platform::ui::App;
using platform::ui::CommonDialog;
using platform::ui::Control;
using platform::ui::Form;
using platform::ui::Forms;
using platform::ui::Menu;
using platform::ui::SessionPlayer;
using platform::ui::SetDisplay;
using platform::ui::qt::QtDisplay;

std::string Describe(const Control& c) {
  std::string s = c.Parent().Name() + "." + c.Name();
  if (c.Index() >= 0) s += "(" + std::to_string(c.Index()) + ")";
  return s;
}

// What stands elsewhere than the model puts it on a shown form, one line a
// widget; empty when everything is in place.
std::vector<std::string> Misplaced(const QtDisplay& display, const Form& form) {
  std::vector<std::string> wrong;
  auto px = [&](double twips) { return static_cast<int>(std::lround(twips / display.TwipsPerPixel())); };
  QWidget* window = display.WindowOf(form);
  if (!window) return {form.Name() + " has no window"};
  QSize client(px(form.Width() - 2 * Form::kBorderTwips),
               px(form.Height() - 2 * Form::kBorderTwips - Form::kCaptionTwips));
  if (window->size() != client) wrong.push_back(form.Name() + ": window size differs from the client area");
  for (Control* c : form.Controls()) {
    if (dynamic_cast<Menu*>(c) || dynamic_cast<CommonDialog*>(c)) continue;  // no widget
    QWidget* w = display.WidgetOf(*c);
    if (!w) {
      wrong.push_back(Describe(*c) + " has no widget");
      continue;
    }
    QWidget* parent = c->Container() ? display.WidgetOf(*c->Container()) : window;
    QRect expected(px(c->LeftTwips()), px(c->TopTwips()), px(c->WidthTwips()), px(c->HeightTwips()));
    std::ostringstream line;
    if (w->parentWidget() != parent) line << Describe(*c) << " is not in its container's widget";
    else if (w->geometry() != expected)
      line << Describe(*c) << " stands at " << w->x() << "," << w->y() << " " << w->width() << "x" << w->height()
           << ", the model puts it at " << expected.x() << "," << expected.y() << " " << expected.width() << "x"
           << expected.height();
    else if (w->isHidden() == c->Visible())
      line << Describe(*c) << " is " << (w->isHidden() ? "hidden" : "shown") << " against the model";
    else if (auto* grid = qobject_cast<QTableWidget*>(w); grid && !grid->isHidden()) {
      // A grid's columns stand whole beside its scroll bar: the columns that
      // scroll end within the cells' viewport, whose width leaves out the
      // frame and the vertical scroll bar.
      int right = 0;
      for (int col = 0; col < grid->columnCount(); ++col)
        if (!grid->isColumnHidden(col)) right += grid->columnWidth(col);
      if (right > grid->viewport()->width())
        line << Describe(*c) << ": its columns need " << right << " pixels, beside its scroll bar it shows "
             << grid->viewport()->width();
    }
    if (!line.str().empty()) wrong.push_back(line.str());
  }
  return wrong;
}

// The screen, checked after every line played.
class CheckingDisplay : public platform::ui::Display {
 public:
  explicit CheckingDisplay(QtDisplay& display) : display_(display), previous_(SetDisplay(this)) {}
  ~CheckingDisplay() override { SetDisplay(previous_); }
  void Refresh() override { display_.Refresh(); }
  void LinePlayed() override {
    display_.LinePlayed();
    for (Form* f : Forms::Loaded()) {
      if (!f->IsLoaded() || !f->Visible()) continue;
      checked.insert(f->Name());
      for (auto& wrong : Misplaced(display_, *f)) misplaced.push_back(wrong);
    }
  }
  std::string Snapshot(Form& form) override { return display_.Snapshot(form); }
  std::set<std::string> checked;
  std::vector<std::string> misplaced;

 private:
  QtDisplay& display_;
  platform::ui::Display* previous_;
};

TEST(FlowshiftOnTheScreen, EveryWidgetStandsWhereTheModelPutsIt) {
  const char* session = std::getenv("DISPLAY_CHECK_SESSION");
  const char* output = std::getenv("DISPLAY_CHECK_OUTPUT");
  ASSERT_TRUE(session && output) << "DISPLAY_CHECK_SESSION and DISPLAY_CHECK_OUTPUT name the session and its output";
  platform::rt::UseEnvironmentLocale();
  App().Title = tributa::kProgramTitle;
  platform::strings::RegisterVaskStrings();
  platform::office::RegisterWord();
  platform::office::RegisterExcel();

  std::ofstream out(output);
  int status = 0;
  std::set<std::string> checked;
  std::vector<std::string> misplaced;
  {
    QtDisplay display(QtDisplay::Role::DisplayOnly);
    CheckingDisplay checking(display);
    SessionPlayer player(out, std::cerr);
    Forms::Get<tributa::frmSplash>().Show();  // as the program starts
    checking.LinePlayed();                     // the splash, before the first line
    status = player.PlayFile(session);
    checked = checking.checked;
    misplaced = checking.misplaced;
    Forms::DiscardAll();
    tributa::ResetGlobals();
  }
  EXPECT_EQ(status, 0);
  for (const auto& wrong : misplaced) ADD_FAILURE() << wrong;
  // The forms of the whole run were on the screen and checked: those of the
  // Flowshift session, or those DISPLAY_CHECK_FORMS names (blank between).
  std::vector<std::string> forms = {"frmSplash", "Tributa_frm", "flow_frm", "Nav_workspace_frm", "Activity_frm",
                                    "Flow_frm2", "Display_Results_frm", "Acc_frm"};
  if (const char* named = std::getenv("DISPLAY_CHECK_FORMS")) {
    forms.clear();
    std::istringstream words(named);
    for (std::string form; words >> form;) forms.push_back(form);
  }
  for (const std::string& form : forms) EXPECT_TRUE(checked.count(form)) << form << " was never checked";
}

}  // namespace
