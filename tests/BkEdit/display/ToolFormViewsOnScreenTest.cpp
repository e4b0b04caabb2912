// The tool forms' views and browse buttons on the screen: a person's clicks
// on the widgets of tool forms started as the host starts them.

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "ToolFormOnScreen.h"

namespace bkedit::testing {
namespace {

class ToolFormViewsOnScreenTest : public ToolFormOnScreenTest {};

// In the batch view no part of the Batch/Single button lies under the grid:
// a click on it, wherever on the button, goes back to the single view. The
// low forms, whose button column reaches below their parameter panel.
TEST_F(ToolFormViewsOnScreenTest, TheSingleButtonIsClickedInTheBatchView) {
  const struct {
    const char* tool;
    const char* form;
  } cases[] = {{"BkBuild", "frmBuild"}, {"BkAddCogoItems", "FrmAddCogoItems"}, {"BkTransform", "frmTransform"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tool);
    StartTool(c.tool, {}, c.form, [&](ui::Form& form) {
      QWidget* window = Window(form);
      auto* batch = dynamic_cast<ui::CommandButton*>(form.FindControl("cmdBatch"));
      auto* grid = form.FindControl("ctlBatch1");
      ASSERT_TRUE(batch && grid);
      QWidget* button = display_->WidgetOf(*batch);
      ASSERT_NE(button, nullptr);
      ClickAt(window, button, button->rect().center());
      ASSERT_TRUE(grid->Visible()) << "the batch view";
      window = Window(form);
      const QRect r = button->rect();
      for (QPoint at : {r.center(), QPoint(r.left() + 4, r.bottom() - 3), QPoint(r.right() - 4, r.bottom() - 3),
                        QPoint(r.center().x(), r.bottom() - 2)}) {
        QWidget* hit = HitAt(window, button, at);
        EXPECT_TRUE(hit == button || button->isAncestorOf(hit))
            << "(" << at.x() << ", " << at.y() << ") hits " << hit->metaObject()->className();
      }
      ClickAt(window, button, QPoint(r.center().x(), r.bottom() - 3));
      EXPECT_FALSE(grid->Visible()) << "the single view again";
      EXPECT_EQ(batch->Caption().rfind("Batch", 0), 0u) << batch->Caption();
      user_.Click(*dynamic_cast<ui::CommandButton*>(form.FindControl("cmdCancel")));
    });
    EXPECT_TRUE(user_.Pending().empty());
  }
}

// A browse button shows the folder picture on the screen, whatever it
// browses for: no blank square.
TEST_F(ToolFormViewsOnScreenTest, BrowseButtonsShowTheirPicture) {
  const struct {
    const char* tool;
    const char* form;
    const char* button;
  } cases[] = {{"BkJoinTables", "frmJoinItems", "cmdGetJoinTable"},
               {"BkLineCovToRegions", "FrmArcToRegion", "cmdGetSelect"},
               {"BkBuild", "frmBuild", "cmdGetInCov"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tool);
    StartTool(c.tool, {}, c.form, [&](ui::Form& form) {
      Window(form);
      ui::Control* control = form.FindControl(c.button);
      ASSERT_NE(control, nullptr);
      auto* button = qobject_cast<QPushButton*>(display_->WidgetOf(*control));
      ASSERT_NE(button, nullptr);
      EXPECT_TRUE(button->isVisible());
      EXPECT_FALSE(button->icon().isNull()) << c.button << " is a blank square";
      user_.Click(*dynamic_cast<ui::CommandButton*>(form.FindControl("cmdCancel")));
    });
  }
}

}  // namespace
}  // namespace bkedit::testing
