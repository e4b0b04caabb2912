// A whole Flowshift run by hand on the screen: no session file, only mouse
// clicks and key presses (Qt's test events) on the widgets the display
// shows, from the splash through the data-directory dialog (the drive chosen
// from the drive list's drop-down, the folder clicked in the folder list) to
// the results grid, whose rows on the screen are checked against the
// numbers worked out here from the example's activities. Some windows are
// used by keys alone, as a keyboard user does: the watershed chooser (the
// arrows walk its lists, Enter clicks OK), the effects editor (typed into as
// it opens) and the results (Ctrl+End, then Esc).
//
// Run by ByHand.sh on a virtual screen, after it has registered the
// interpreter server, mapped drive W: to a folder holding a copy of the
// example workspace "flowshed" and chosen the embedded engine.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/files/Paths.h"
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
using platform::ui::Control;
using platform::ui::EndProgram;
using platform::ui::Form;
using platform::ui::Forms;
using platform::ui::ListBox;
using platform::ui::MSFlexGrid;
using platform::ui::qt::QtDisplay;

// The example's activities after the clip to its watersheds (the rectangles
// of examples/flowshed cut at the watershed boundaries), with their areas in
// square metres, and the watersheds' areas.
struct Piece {
  int ws;
  int year;
  bool fire;
  double area;
};
constexpr Piece kPieces[] = {
    {101, 1995, false, 500.0 * 400},  {101, 1997, true, 200.0 * 500},    {102, 1997, true, 400.0 * 500},
    {102, 1998, false, 500.0 * 600},  {103, 1996, false, 1000.0 * 500}, {103, 1999, true, 1000.0 * 1000},
    {101, 1990, false, 500.0 * 500},
};
const std::map<int, double> kWatershedArea = {{101, 2000.0 * 2000}, {102, 2000.0 * 2000}, {103, 4000.0 * 1500}};

// The effects typed by hand: fire 35 percent for 5 years, harvest 20 percent
// for 10 years.
struct Effect {
  double change;
  double recovery;
};
constexpr Effect kFire{35, 5}, kHarvest{20, 10};

std::string Shown(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The rows the results grid shows for 1995-2000, by watershed and year:
// the activity area in square miles (3 decimals) and the change in flow in
// percent (2 decimals): per piece, share = 1 - years since / recovery, flow
// = share x piece area / watershed area x change.
std::map<std::pair<int, int>, std::pair<std::string, std::string>> ExpectedRows() {
  std::map<std::pair<int, int>, std::pair<double, double>> sums;
  for (int yr = 1995; yr <= 2000; ++yr)
    for (const Piece& p : kPieces) {
      const Effect& e = p.fire ? kFire : kHarvest;
      if (p.year > yr || p.year < yr - e.recovery) continue;
      const double share = 1.0 - (yr - p.year) / e.recovery;
      auto& sum = sums[{p.ws, yr}];
      sum.first += p.area * 0.0000003861021989;
      sum.second += share * p.area / kWatershedArea.at(p.ws) * e.change;
    }
  std::map<std::pair<int, int>, std::pair<std::string, std::string>> rows;
  for (auto& [key, sum] : sums) rows[key] = {Shown(sum.first, 3), Shown(sum.second, 2)};
  return rows;
}

// One step of the person's work: when ready() holds, act().
struct Step {
  std::string what;
  std::function<bool()> ready;
  std::function<void()> act;
};

class ByHand {
 public:
  explicit ByHand(QtDisplay& display) : display_(display) {}

  Form* Shown(const char* form) const {
    for (Form* f : Forms::Loaded())
      if (f->IsLoaded() && f->Name() == form && f->Visible()) {
        QWidget* window = display_.WindowOf(*f);
        return window && window->isVisible() ? f : nullptr;
      }
    return nullptr;
  }
  QWidget* Widget(const char* form, const char* control) const {
    Form* f = Shown(form);
    Control* c = f ? f->FindControl(control) : nullptr;
    return c ? display_.WidgetOf(*c) : nullptr;
  }
  std::function<bool()> Showing(const char* form) const {
    return [this, form] { return Shown(form) != nullptr; };
  }

  // The window's close box, as the window manager's close or Alt+F4 asks:
  // Qt's close event.
  void CloseWindow(const char* form) {
    Add(std::string("close ") + form, Showing(form), [this, form] { display_.WindowOf(*Shown(form))->close(); });
  }

  // A left click in the middle of a control's widget.
  void Click(const char* form, const char* control, std::function<bool()> ready = {}) {
    Add(std::string("click ") + form + "." + control, ready ? ready : Showing(form), [this, form, control] {
      QWidget* w = Widget(form, control);
      if (!w) return Fail(std::string("no widget for ") + form + "." + control);
      QTest::mouseClick(w, Qt::LeftButton);
    });
  }
  // A click on the entry of a list whose text is entry.
  void ClickEntry(const char* form, const char* control, const char* entry) {
    Add(std::string("click the entry ") + entry + " of " + form + "." + control,
        [this, form, control, entry] {
          auto* list = qobject_cast<QListWidget*>(Widget(form, control));
          return list && !list->findItems(entry, Qt::MatchExactly).isEmpty();
        },
        [this, form, control, entry] {
          auto* list = qobject_cast<QListWidget*>(Widget(form, control));
          QListWidgetItem* item = list->findItems(entry, Qt::MatchExactly).front();
          list->scrollToItem(item);
          QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        });
  }
  // A click on a folder of a folder list.
  void ClickFolder(const char* form, const char* control, const char* folder) {
    Add(std::string("click the folder ") + folder,
        [this, form, control, folder] {
          auto* tree = qobject_cast<QTreeWidget*>(Widget(form, control));
          return tree && !tree->findItems(folder, Qt::MatchExactly | Qt::MatchRecursive).isEmpty();
        },
        [this, form, control, folder] {
          auto* tree = qobject_cast<QTreeWidget*>(Widget(form, control));
          QTreeWidgetItem* item = tree->findItems(folder, Qt::MatchExactly | Qt::MatchRecursive).front();
          QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        });
  }
  // A click on a combo drops its list; a click on the entry chooses it.
  void ChooseFromDropDown(const char* form, const char* control, const char* entry) {
    Click(form, control);
    Add(std::string("pick ") + entry + " from the drop-down list",
        [] { return QApplication::activePopupWidget() != nullptr; },
        [this, entry] {
          auto* view = QApplication::activePopupWidget()->findChild<QAbstractItemView*>();
          if (!view) return Fail("the drop-down list has no entries");
          const QModelIndexList found =
              view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, entry, 1, Qt::MatchExactly);
          if (found.isEmpty()) return Fail(std::string("the drop-down list has no ") + entry);
          QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(found.front()).center());
        });
  }
  // Keys to the widget that has the focus in the form's window.
  void Type(const char* form, const char* text) {
    Add(std::string("type ") + text, Showing(form), [this, form, text] {
      QWidget* focus = display_.WindowOf(*Shown(form))->focusWidget();
      if (!focus) return Fail(std::string("nothing has the focus on ") + form);
      QTest::keyClicks(focus, text);
    });
  }
  void Key(const char* form, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    Add("key", Showing(form), [this, form, key, modifiers] {
      QWidget* focus = display_.WindowOf(*Shown(form))->focusWidget();
      if (!focus) return Fail(std::string("nothing has the focus on ") + form);
      QTest::keyClick(focus, key, modifiers);
    });
  }
  // Down, pressed on the list that has the focus, until its entry is the
  // one chosen: the focus stays on the list while the person walks it.
  void WalkTo(const char* form, const char* control, const char* entry) {
    Add(std::string("walk down ") + form + "." + control + " to " + entry,
        [this, form, control, entry] {
          auto* list = qobject_cast<QListWidget*>(Widget(form, control));
          return list && !list->findItems(entry, Qt::MatchExactly).isEmpty();
        },
        [this, form, control, entry] {
          auto* list = dynamic_cast<ListBox*>(Shown(form)->FindControl(control));
          if (!list) return Fail(std::string("no list ") + control);
          for (int presses = 0; presses < 20 && list->Text() != entry; ++presses) {
            QWidget* focus = display_.WindowOf(*Shown(form))->focusWidget();
            if (focus != Widget(form, control))
              return Fail(std::string("the focus left ") + control + " after " + std::to_string(presses) +
                          " presses of Down");
            QTest::keyClick(focus, Qt::Key_Down);
          }
          if (list->Text() != entry) Fail(std::string("Down never reached ") + entry);
        });
  }
  void Do(std::string what, std::function<bool()> ready, std::function<void()> act) {
    Add(std::move(what), std::move(ready), std::move(act));
  }

  // Plays the steps from the program's own event loop; each next step is
  // due before the current one acts, so that it runs inside a modal form's
  // loop too. A step not ready within its time fails the run and hides
  // every form, which ends the loops.
  void Run() {
    started_ = std::chrono::steady_clock::now();
    QTimer::singleShot(50, [this] { Tick(); });
  }
  void Fail(const std::string& why) {
    ADD_FAILURE() << why;
    failed_ = true;
  }
  bool Done() const { return steps_.empty() && !failed_; }

 private:
  void Add(std::string what, std::function<bool()> ready, std::function<void()> act) {
    steps_.push_back({std::move(what), std::move(ready), std::move(act)});
  }
  void Tick() {
    if (steps_.empty() && !failed_) return;
    // A message box nobody expected: its text fails the run.
    // The boxes that follow it (the engine's messages) are kept with it.
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      if (!failed_) Fail("a message box: " + box->text().toStdString());
      else ADD_FAILURE() << "then a message box: " << box->text().toStdString();
      box->close();
      if (++boxesAfterFailure_ < 10) {
        QTimer::singleShot(100, [this] { Tick(); });
        return;
      }
      GiveUp();
      return;
    }
    if (failed_) {
      GiveUp();
      return;
    }
    // A person acts when the program waits for them, never from inside its
    // work (where only the program's own drawing is let through).
    if (display_.Drawing() || !steps_.front().ready()) {
      if (std::chrono::steady_clock::now() - started_ > std::chrono::seconds(60)) {
        Fail("not ready in time: " + steps_.front().what);
        GiveUp();
        return;
      }
      QTimer::singleShot(20, [this] { Tick(); });
      return;
    }
    Step step = std::move(steps_.front());
    steps_.pop_front();
    started_ = std::chrono::steady_clock::now();
    QTimer::singleShot(30, [this] { Tick(); });
    step.act();
  }
  void GiveUp() {
    for (Form* f : Forms::Loaded())
      if (f->IsLoaded()) f->Hide();
  }

  QtDisplay& display_;
  std::deque<Step> steps_;
  std::chrono::steady_clock::time_point started_;
  bool failed_ = false;
  int boxesAfterFailure_ = 0;
};

TEST(FlowshiftByHand, FromTheSplashToTheResultsGrid) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
  platform::rt::UseEnvironmentLocale();
  App().Title = tributa::kProgramTitle;
  platform::strings::RegisterVaskStrings();
  platform::office::RegisterWord();
  platform::office::RegisterExcel();

  std::vector<std::vector<std::string>> shownRows;
  bool headingInView = false;
  int firstRowInView = -1;
  int currentAfterEnd = -1, rowsAfterEnd = 0;
  {
    QtDisplay display(QtDisplay::Role::Backend);
    ByHand person(display);
    person.Click("frmSplash", "Label7");
    person.Click("Tributa_frm", "Flow_Cmd");
    person.Click("frmSplash_flow", "Continue_Cmd");
    // Page 1: the data directory, chosen in its dialog.
    person.Click("flow_frm", "Nav_cmd");
    person.ChooseFromDropDown("Nav_workspace_frm", "Drive1", "w:");
    person.ClickFolder("Nav_workspace_frm", "Dir1", "flowshed");
    person.Click("Nav_workspace_frm", "OK_cmd");
    person.ClickEntry("flow_frm", "Cover_List", "acts");
    person.ClickEntry("flow_frm", "Item_List", "YEAR");
    // All watersheds, by keys alone: the arrows walk the coverages, Tab
    // goes on to the fields, Enter clicks OK.
    person.Click("flow_frm", "WS_cmd");
    person.WalkTo("Choose_WS_frm", "Cover_list", "wsheds");
    person.Key("Choose_WS_frm", Qt::Key_Tab);
    person.WalkTo("Choose_WS_frm", "Item_List", "WS_ID");
    person.Key("Choose_WS_frm", Qt::Key_Return);
    // Median flows, percent values, the activity type in TYPE.
    person.Click("flow_frm", "Med_opt");
    person.Click("flow_frm", "By_Activity");
    person.ClickEntry("Choose_Activity_Field_frm", "Act_Item_List", "TYPE");
    person.Click("Choose_Activity_Field_frm", "OK_cmd");
    // The effects: fire, then harvest, typed as the window opens (its first
    // value cell is ready for them); Enter walks down the change, then the
    // years.
    for (const char* value : {"35", "20", "5", "10"}) {
      person.Type("Activity_frm", value);
      person.Key("Activity_frm", Qt::Key_Return);
    }
    person.Click("Activity_frm", "OK_cmd");
    person.Click("flow_frm", "Continue_cmd");
    // Page 2: the period, the run, the results.
    person.Click("Flow_frm2", "Yr_SimBegin_txt");
    person.Type("Flow_frm2", "1995");
    person.Click("Flow_frm2", "Yr_SimEnd_txt");
    person.Type("Flow_frm2", "2000");
    person.Click("Flow_frm2", "Calc_cmd");
    person.Click("Flow_frm2", "Display_Results_Cmd");
    person.Do("read the results grid", person.Showing("Display_Results_frm"), [&] {
      auto* grid = qobject_cast<QTableWidget*>(person.Widget("Display_Results_frm", "MSFlexGrid1"));
      if (!grid) return person.Fail("no results grid");
      for (int r = 0; r < grid->rowCount(); ++r) {
        std::vector<std::string> cells;
        for (int c = 0; c < grid->columnCount(); ++c)
          cells.push_back(grid->item(r, c) ? grid->item(r, c)->text().toStdString() : "");
        shownRows.push_back(cells);
      }
      // The heading row stands above the first rows.
      for (QTableView* view : grid->findChildren<QTableView*>())
        if (view->isVisible() && view->rowAt(0) == 0 && view->columnAt(0) >= 0 && !view->isRowHidden(0))
          headingInView = true;
      firstRowInView = grid->rowAt(0);
    });
    // Ctrl+End goes to the grid's last row, Esc leaves the window as its
    // Cancel does.
    person.Key("Display_Results_frm", Qt::Key_End, Qt::ControlModifier);
    person.Do("read the grid's current row", person.Showing("Display_Results_frm"), [&] {
      auto& grid = dynamic_cast<MSFlexGrid&>(*person.Shown("Display_Results_frm")->FindControl("MSFlexGrid1"));
      currentAfterEnd = grid.Row();
      rowsAfterEnd = grid.Rows();
    });
    person.Key("Display_Results_frm", Qt::Key_Escape);
    person.Click("Flow_frm2", "Cancel_cmd", [&] { return !person.Shown("Display_Results_frm"); });
    // The main window closed by its close box is Quit.
    person.CloseWindow("Tributa_frm");
    person.Run();
    try {
      Forms::Get<tributa::frmSplash>().Show();
      display.Run();
    } catch (const EndProgram&) {
      // The person quit the program (End): that ends the run.
    }
    EXPECT_TRUE(person.Done());
    Forms::DiscardAll();
    tributa::ResetGlobals();
  }

  // The close box deleted the run's work as Quit does: no run list, no
  // clip, no work table is left in the data directory.
  const std::filesystem::path data = platform::files::ToNative("W:\\flowshed");
  for (const char* left : {"tributa_run.txt", "tmp_ACT", "tmp_WS", "info/pull.tmp.tdf", "info/calc.tmp.tdf",
                           "info/dflow.tmp.tdf", "info/calc1995.tmp.tdf", "info/dflow1995.tmp.tdf"})
    EXPECT_FALSE(std::filesystem::exists(data / left)) << left;
  EXPECT_TRUE(std::filesystem::exists(data / "acts"));

  // What the screen showed: the heading row, then one row per watershed
  // and year with activity.
  ASSERT_FALSE(shownRows.empty());
  EXPECT_EQ(shownRows[0],
            (std::vector<std::string>{"WS_ID", "Year", "Activity Area (mi2)", "Change in Flow", "Units"}));
  EXPECT_TRUE(headingInView);
  EXPECT_EQ(firstRowInView, 1);
  EXPECT_EQ(currentAfterEnd, rowsAfterEnd - 1);
  // The grid ends with an empty row, as the program fills it.
  while (!shownRows.empty() && shownRows.back() == std::vector<std::string>(shownRows.back().size()))
    shownRows.pop_back();
  const auto expected = ExpectedRows();
  ASSERT_EQ(shownRows.size(), expected.size() + 1);
  for (std::size_t r = 1; r < shownRows.size(); ++r) {
    const auto& row = shownRows[r];
    ASSERT_EQ(row.size(), 5u);
    SCOPED_TRACE(row[0] + " " + row[1]);
    auto found = expected.find({std::stoi(row[0]), std::stoi(row[1])});
    ASSERT_NE(found, expected.end());
    EXPECT_EQ(row[2], found->second.first);
    EXPECT_EQ(row[3], found->second.second);
    EXPECT_EQ(row[4], "pct");
  }
}

}  // namespace
