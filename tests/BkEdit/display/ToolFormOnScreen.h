// The fixture of the tool forms' screen tests: a tool form started as the
// host starts it, shown by a display of its own, and a person's clicks on it.

#pragma once

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <memory>

#include "../tools/topology/TopologyTest.h"
#include "platform/ui/qt/QtDisplay.h"

namespace bkedit::testing {

class ToolFormOnScreenTest : public TopologyTest {
 protected:
  void SetUp() override {
    TopologyTest::SetUp();
    display_ = std::make_unique<platform::ui::qt::QtDisplay>(platform::ui::qt::QtDisplay::Role::DisplayOnly, 15);
  }
  void TearDown() override {
    ui::Forms::DiscardAll();
    display_.reset();
    TopologyTest::TearDown();
  }
  // The form's window on the screen, drawn.
  QWidget* Window(ui::Form& form) {
    display_->Refresh();
    QWidget* window = display_->WindowOf(form);
    EXPECT_TRUE(window && QTest::qWaitForWindowExposed(window));
    return window;
  }
  // What a person's click at a point of the window hits: the widget lying
  // there (a widget drawn over another takes it), or the window itself.
  static QWidget* HitAt(QWidget* window, QPoint at) {
    QWidget* hit = window->childAt(at);
    return hit ? hit : window;
  }
  // The same for a point of a widget of the window.
  static QWidget* HitAt(QWidget* window, QWidget* widget, QPoint at) {
    return HitAt(window, widget->mapTo(window, at));
  }
  // A click where a person clicks: on whatever widget lies at that point.
  void ClickAt(QWidget* window, QPoint at) {
    QWidget* hit = HitAt(window, at);
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(window, at));
    display_->Refresh();
  }
  void ClickAt(QWidget* window, QWidget* widget, QPoint at) { ClickAt(window, widget->mapTo(window, at)); }

  std::unique_ptr<platform::ui::qt::QtDisplay> display_;
};

}  // namespace bkedit::testing
