// Every tool form's captions on the screen: no label, option or check box
// is cut, by its own edge or by a control beside it.

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <string>
#include <vector>

#include "ToolFormOnScreen.h"
#include "bkedit/framework/ToolTable.h"

namespace bkedit::testing {
namespace {

class CaptionsOnScreenTest : public ToolFormOnScreenTest {};

// A caption's text as the widget draws it: one line, its mark's "&" gone.
QString DrawnText(QString text) {
  text.replace("&&", "\x01");
  text.remove('&');
  text.replace('\x01', '&');
  return text;
}

// The widths a caption takes beyond its text: an option's or a check box's
// mark and the room beside it.
int MarkRoom(QWidget* widget) {
  if (!qobject_cast<QAbstractButton*>(widget) || widget->inherits("QPushButton")) return 0;
  QStyle* style = widget->style();
  return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget) +
         style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, widget);
}

// Every caption on one line fits its widget, and no shown control lies over
// the part where its text is drawn.
TEST_F(CaptionsOnScreenTest, NoCaptionIsCutOnAnyToolForm) {
  for (const ToolSpec& spec : ToolTable()) {
    if (spec.kind != ToolKind::Template || !spec.formName) continue;
    SCOPED_TRACE(spec.className);
    StartTool(spec.className, {}, spec.formName, [&](ui::Form& form) {
      QWidget* window = Window(form);
      for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window)) continue;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget); label && !label->wordWrap()) text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !button->inherits("QPushButton"))
          text = button->text();
        text = DrawnText(text);
        if (text.isEmpty() || text.contains('\n') || widget->height() >= 2 * widget->fontMetrics().height()) continue;
        const int needed = widget->fontMetrics().horizontalAdvance(text) + MarkRoom(widget);
        EXPECT_LE(needed, widget->width()) << form.Name() << ": \"" << text.toStdString() << "\" is cut at its edge";
        const QRect drawn(widget->mapTo(window, QPoint(0, 0)), QSize(std::min(needed, widget->width()), widget->height()));
        for (QWidget* other : window->findChildren<QWidget*>()) {
          if (other == widget || !other->isVisibleTo(window) || other->isAncestorOf(widget) ||
              widget->isAncestorOf(other) || other->parentWidget() != widget->parentWidget())
            continue;
          const QRect place(other->mapTo(window, QPoint(0, 0)), other->size());
          EXPECT_FALSE(place.intersects(drawn.adjusted(0, 2, 0, -2)))
              << form.Name() << ": \"" << text.toStdString() << "\" lies under " << other->objectName().toStdString();
        }
      }
      auto* cancel = dynamic_cast<ui::CommandButton*>(form.FindControl("cmdCancel"));
      if (cancel) user_.Click(*cancel);
      else ui::Unload(form);
    });
  }
}

}  // namespace
}  // namespace bkedit::testing
