// Mouse and keys on the widgets of the Qt display become user actions.

#include "QtDisplayImpl.h"

namespace platform::ui::qt {
namespace {

// The room a list's check box takes at the left of an entry.
int CheckMarkWidth(QWidget* view) {
  return view->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, view) +
         2 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 2;
}

// The platform's key code of a Qt key (0 for keys it has none for).
int KeyCodeOf(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return vbKeyF1 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vbKeyTab;
    case Qt::Key_Backspace: return vbKeyBack;
    case Qt::Key_Space: return vbKeySpace;
    case Qt::Key_Delete: return vbKeyDelete;
    case Qt::Key_Insert: return vbKeyInsert;
    case Qt::Key_Left: return vbKeyLeft;
    case Qt::Key_Right: return vbKeyRight;
    case Qt::Key_Up: return vbKeyUp;
    case Qt::Key_Down: return vbKeyDown;
    case Qt::Key_Home: return vbKeyHome;
    case Qt::Key_End: return vbKeyEnd;
    case Qt::Key_PageUp: return vbKeyPageUp;
    case Qt::Key_PageDown: return vbKeyPageDown;
    default: return 0;
  }
}

int ShiftOf(Qt::KeyboardModifiers m) {
  int shift = 0;
  if (m & Qt::ShiftModifier) shift |= vbShiftMask;
  if (m & Qt::ControlModifier) shift |= vbCtrlMask;
  if (m & Qt::AltModifier) shift |= vbAltMask;
  return shift;
}

// The place in the model's text of a place the widget counts (ShownPosition,
// QtDisplayWidgets.cpp, is the other way).
int ModelPosition(const std::string& text, int shownPosition) {
  int shown = 0, i = 0;
  const int size = static_cast<int>(text.size());
  while (i < size && shown < shownPosition) {
    const auto byte = static_cast<unsigned char>(text[i]);
    int step = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    if (byte == '\r' && i + 1 < size && text[i + 1] == '\n') step = 2;
    shown += step == 4 ? 2 : 1;
    i = std::min(size, i + step);
  }
  return i;
}

// The place in a text box's text (as the model counts it) of a point in its
// widget, or in a multi-line one's viewport; none for other widgets.
std::optional<int> TextPositionAt(QWidget* widget, QPoint at, const std::string& text) {
  if (auto* line = qobject_cast<QLineEdit*>(widget)) return ModelPosition(text, line->cursorPositionAt(at));
  if (auto* edit = qobject_cast<QPlainTextEdit*>(widget))
    return ModelPosition(text, edit->cursorForPosition(at).position());
  return std::nullopt;
}

}  // namespace

// Mouse and keys on a control's widget become user actions; the widget does
// nothing of its own (what it shows comes back from the model in Refresh).
bool QtDisplay::Impl::eventFilter(QObject* object, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      if (!owners.count(object)) return false;
      if (event->type() != QEvent::MouseButtonDblClick) {
        skipRelease = false;  // a new click
        auto* mouse = static_cast<QMouseEvent*>(event);
        pressedIn = mouse->button() == Qt::LeftButton ? object : nullptr;
        pressedAt = mouse->position().toPoint();
        // On a grid's row line the button begins a drag of that line.
        Control* c = ControlOf(object);
        auto* table = c && dynamic_cast<MSFlexGrid*>(c) && c->IsReachable()
                          ? dynamic_cast<GridWidget*>(WidgetForControl(*c))
                          : nullptr;
        QTableView* view = table ? table->ViewOf(object) : nullptr;
        if (view && mouse->button() == Qt::LeftButton) {
          if (const int row = table->RowLineAt(view, pressedAt); row >= 0) {
            rowDrag = {table, row, mouse->globalPosition().toPoint().y(), view->rowHeight(row)};
            QApplication::setOverrideCursor(Qt::SplitVCursor);
          }
        }
        return true;
      }
      Control* c = ControlOf(object);
      if (!c) return true;
      // A double-click on a folder opens it, as "choose" does.
      if (auto* folders = dynamic_cast<DirListBox*>(c)) {
        auto* tree = qobject_cast<QTreeWidget*>(WidgetForControl(*c));
        QTreeWidgetItem* item = tree ? tree->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint()) : nullptr;
        if (item) {
          std::string entry = folders->List(item->data(0, Qt::UserRole).toInt());
          skipRelease = true;
          Act([&] { actions.Choose(*c, entry); });
        }
        return true;
      }
      // The release that ends a double-click on a list is no click of its
      // own: the double-click may have opened something else in its place.
      if (dynamic_cast<ListControl*>(c)) skipRelease = true;
      Act([&] { actions.DoubleClick(*c); });
      return true;
    }
    case QEvent::MouseMove: {
      if (!rowDrag.grid) return false;
      // The row follows the line, never lower than one pixel.
      const int y = static_cast<QMouseEvent*>(event)->globalPosition().toPoint().y();
      rowDrag.grid->personHeights[rowDrag.row] = std::max(1, rowDrag.startHeight + y - rowDrag.startY);
      self->Refresh();
      return true;
    }
    case QEvent::MouseButtonRelease: {
      if (rowDrag.row >= 0) {
        // The end of a drag of a row line: no click.
        rowDrag = {};
        QApplication::restoreOverrideCursor();
        pressedIn = nullptr;
        return true;
      }
      Control* c = ControlOf(object);
      if (!c) return owners.count(object) != 0;
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) {
        int button = mouse->button() == Qt::RightButton ? vbRightButton : vbMiddleButton;
        Act([&] { actions.Click(*c, button, ShiftOf(mouse->modifiers())); });
        return true;
      }
      QPoint at = mouse->position().toPoint();
      if (auto* grid = dynamic_cast<MSFlexGrid*>(c)) {
        // The cell under the pointer in whichever view (cells or headings) was clicked.
        auto* table = dynamic_cast<GridWidget*>(WidgetForControl(*c));
        QTableView* view = table ? table->ViewOf(object) : nullptr;
        int row = view ? view->rowAt(at.y()) : -1, col = view ? view->columnAt(at.x()) : -1;
        if (row >= 0 && col >= 0) Act([&] { actions.ClickCell(*grid, row, col); });
        return true;
      }
      if (auto* folders = dynamic_cast<DirListBox*>(c)) {
        if (std::exchange(skipRelease, false)) return true;
        auto* tree = qobject_cast<QTreeWidget*>(WidgetForControl(*c));
        if (QTreeWidgetItem* item = tree ? tree->itemAt(at) : nullptr) {
          int index = item->data(0, Qt::UserRole).toInt();
          Act([&] { actions.ClickEntry(*folders, index); });
        } else {
          Act([&] { actions.Focus(*c); });
        }
        return true;
      }
      if (qobject_cast<QComboBox*>(WidgetForControl(*c))) {
        // The focus comes to the combo; a click beside an editable combo's
        // text (its arrow), or anywhere on a list-only one, drops its list.
        const bool onText = qobject_cast<QLineEdit*>(object) != nullptr;
        Act([&] { actions.Focus(*c); });
        if (!onText) DropDown(object);
        return true;
      }
      if (dynamic_cast<ListView*>(c)) {
        if (auto* tree = qobject_cast<QTreeWidget*>(WidgetForControl(*c))) {
          if (QTreeWidgetItem* item = tree->itemAt(at)) {
            std::string entry = item->text(0).toStdString();
            Act([&] { actions.Choose(*c, entry); });
          }
          return true;
        }
      }
      if (auto* list = dynamic_cast<ListControl*>(c)) {
        auto* view = qobject_cast<QListWidget*>(WidgetForControl(*c));
        if (view && std::exchange(skipRelease, false)) return true;
        if (view) {
          int row = view->indexAt(at).row();
          if (row >= 0 && row < list->ListCount()) {
            // On a list of check boxes, a click on an entry's box also
            // checks or clears it, as Space does.
            QListWidgetItem* item = view->item(row);
            const bool onBox = (item->flags() & Qt::ItemIsUserCheckable) &&
                               at.x() < view->visualItemRect(item).left() + CheckMarkWidth(view);
            const int shift = ShiftOf(mouse->modifiers());
            Act([&] {
              actions.ClickEntry(*c, row, shift);
              if (onBox) actions.Press(*c, vbKeySpace);
            });
          } else {
            Act([&] { actions.Focus(*c); });
          }
          return true;
        }
      }
      // A drag in a text (the button went down elsewhere in it) selects
      // from where it went down to where it came up.
      const std::optional<QPoint> from =
          pressedIn == object && (pressedAt - at).manhattanLength() >= QApplication::startDragDistance()
              ? std::optional<QPoint>(pressedAt)
              : std::nullopt;
      pressedIn = nullptr;
      Act([&] {
        // What the control is must be asked before the click: a click that
        // closes its form (a Close button) leaves nothing of it to ask after.
        auto* box = dynamic_cast<TextBox*>(c);
        auto* rich = dynamic_cast<RichTextBox*>(c);
        QWidget* shown = WidgetForControl(*c);
        actions.Click(*c, vbLeftButton, ShiftOf(mouse->modifiers()));
        if (!box && !rich) return;
        if (!c->Parent().IsLoaded() || c->Parent().ActiveControl() != c) return;
        // The caret goes where the click landed in the text.
        const std::string text = box ? box->Text() : rich->Text();
        std::optional<int> caret = TextPositionAt(shown, at, text),
                           anchor = from ? TextPositionAt(shown, *from, text) : caret;
        if (!caret || !anchor) return;
        const int start = std::min(*anchor, *caret), length = std::abs(*caret - *anchor);
        if (box) {
          box->SetSelStart(start);
          box->SetSelLength(length);
        } else {
          rich->SetSelStart(start);
          rich->SetSelLength(length);
        }
      });
      return true;
    }
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      Control* c = ControlOf(object);
      Form* f = c ? nullptr : FormOf(object);
      if (!c && !f) return false;
      int shift = ShiftOf(key->modifiers());
      QString text = key->text();
      bool character = text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() < 127 &&
                       (shift & (vbCtrlMask | vbAltMask)) == 0;
      if (c && character) {
        std::string s = text.toStdString();
        Act([&] { actions.Type(*c, s); });
        return true;
      }
      int code = KeyCodeOf(key->key());
      if (key->key() == Qt::Key_Backtab) shift |= vbShiftMask;
      if (code == 0) return true;
      // F4 and Alt+Down drop a combo's list, as on the platform.
      if (c && qobject_cast<QComboBox*>(WidgetForControl(*c)) &&
          (code == vbKeyF1 + 3 || (code == vbKeyDown && (shift & vbAltMask)))) {
        Act([&] { actions.Focus(*c); });
        DropDown(object);
        return true;
      }
      if (c) Act([&] { actions.Press(*c, code, shift); });
      else Act([&] { actions.Press(*f, code, shift); });
      return true;
    }
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:  // a right click is the model's (MouseUp), never Qt's own menu
      return owners.count(object) != 0;
    case QEvent::Resize: {
      // A person resized the window (through the window manager): the form
      // takes the size, with its Resize event, so the next Refresh keeps it.
      // The display's own resizes are not spontaneous.
      if (!event->spontaneous()) return false;
      Form* f = FormOf(object);
      auto* top = qobject_cast<QWidget*>(object);
      if (!f || !top || !top->isWindow() || !top->isVisible()) return false;
      // Within the window's least and greatest sizes (Sync), which a window
      // manager keeps to and a resize without one may not.
      const QSize size =
          static_cast<QResizeEvent*>(event)->size().expandedTo(top->minimumSize()).boundedTo(top->maximumSize());
      if (auto w = windows.find(f->hWnd()); w != windows.end()) w->second.personSize = size;
      const double border = 2 * Form::kBorderTwips, caption = Form::kCaptionTwips;
      if (size.width() == Px(f->Width() - border) && size.height() == Px(f->Height() - border - caption)) return false;
      const double width = size.width() * twipsPerPixel + border, height = size.height() * twipsPerPixel + border + caption;
      Act([&] {
        EventScope scope;
        f->Move(f->Left(), f->Top(), width, height);
      });
      return false;
    }
    case QEvent::Close: {
      Form* f = FormOf(object);
      if (!f) return false;
      event->ignore();
      Act([&] { actions.Close(*f); });
      return true;
    }
    default: return false;
  }
}

}  // namespace platform::ui::qt
