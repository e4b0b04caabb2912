// The tool forms' views and browse buttons on the screen: a person's clicks
// on the widgets of tool forms started as the host starts them.

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "ToolFormOnScreen.h"
#include "bkedit/framework/ToolTable.h"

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

// The first input of a form as a person meets it: the first stop of its Tab
// order that is typed into (a text box, a list); on a page of choices alone
// (a wizard's tasks), the first stop that is no button (the chosen option).
ui::Control* FirstInput(const ui::Form& form) {
  const ui::Control* first = form.NextTabStop(nullptr);
  for (bool typed : {true, false}) {
    for (const ui::Control* at = first; at;) {
      const bool box = dynamic_cast<const ui::TextBox*>(at) || dynamic_cast<const ui::ListControl*>(at);
      if (typed ? box : !dynamic_cast<const ui::CommandButton*>(at)) return const_cast<ui::Control*>(at);
      at = form.NextTabStop(at);
      if (at == first) break;
    }
  }
  return nullptr;
}

// Every tool form and wizard opens with the focus in its first input, on the
// screen as in the form: what a person types goes there, and Enter does not
// close a wizard on its Cancel (the projection wizards opened on Cancel, the
// Append wizard on Help).
TEST_F(ToolFormViewsOnScreenTest, EveryFormOpensWithTheFocusInItsFirstInput) {
  int checked = 0;
  for (const ToolSpec& tool : ToolTable()) {
    if (!tool.formName) continue;
    SCOPED_TRACE(tool.className);
    std::string focused = "not shown", expected = "?", onScreen = "?";
    user_.OnModal(tool.formName, [&](ui::Form& form) {
      QWidget* window = Window(form);
      ui::Control* first = FirstInput(form);
      expected = first ? first->Name() + (first->Index() >= 0 ? "(" + std::to_string(first->Index()) + ")" : "") : "none";
      ui::Control* active = form.ActiveControl();
      focused = active ? active->Name() + (active->Index() >= 0 ? "(" + std::to_string(active->Index()) + ")" : "") : "none";
      QWidget* has = window ? window->focusWidget() : nullptr;
      onScreen = has && first && (has == display_->WidgetOf(*first) || display_->WidgetOf(*first)->isAncestorOf(has))
                     ? expected
                     : std::string(has ? has->metaObject()->className() : "nothing");
      ui::Unload(form);
    });
    auto object = CreateToolLibraryClass(tool.className);
    if (auto started = object.As<platform::host::IBenchkitTool>()) {
      started->put_Modality(ui::vbModal);
      started->Execute(platform::com::Variant::Missing());
    } else if (auto toolbox = object.As<platform::host::IToolboxTool>()) {
      toolbox->put_Modality(ui::vbModal);
      toolbox->ExecuteTool(platform::com::Variant::Missing());
    }
    ui::Forms::DiscardAll();
    SaveToolSetting(GetProcessKey(), "Settings", "ToolCurrentlyRunning", "0");
    user_.ClearBoxes();
    if (focused == "not shown") continue;  // a tool that starts from the catalog's selection only
    EXPECT_EQ(focused, expected) << tool.formName;
    EXPECT_EQ(onScreen, expected) << tool.formName;
    ++checked;
  }
  EXPECT_GE(checked, 30);
}

}  // namespace
}  // namespace bkedit::testing
