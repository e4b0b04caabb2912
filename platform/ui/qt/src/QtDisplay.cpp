#include "platform/ui/qt/QtDisplay.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <algorithm>
#include <clocale>
#include <functional>
#include <utility>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "platform/files/Paths.h"
#include "platform/rt/Error.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Lists.h"
#include "platform/ui/Picture.h"
#include "FileDialogForm.h"

namespace platform::ui::qt {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The text a label shows: an access key's "&" is dropped, "&&" is one "&".
QString WithoutAccessKey(const std::string& caption) {
  std::string s;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    s += caption[i];
  }
  return Q(s);
}

// A check box's or option's caption as the platform shows it: when the
// control is high enough for two lines, wrapped at blanks to the room beside
// its mark (its own line breaks kept, a word longer than the room on a line
// of its own); else as given, on one line.
QString MarkCaption(const std::string& caption, QAbstractButton* button, bool option) {
  const QString text = Q(caption);
  const QFontMetrics metrics = button->fontMetrics();
  if (button->height() < 2 * metrics.lineSpacing()) return text;
  QStyleOptionButton style;
  style.initFrom(button);
  const int room = button->style()
                       ->subElementRect(option ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &style,
                                        button)
                       .width();
  // An access key's "&" takes no room.
  auto width = [&metrics](const QString& piece) { return metrics.horizontalAdvance(QString(piece).remove('&')); };
  QStringList lines;
  QString given = text;
  given.replace("\r\n", "\n").replace('\r', '\n');
  for (const QString& line : given.split('\n')) {
    QString current;
    for (const QString& word : line.split(' ', Qt::SkipEmptyParts)) {
      if (current.isEmpty()) {
        current = word;
      } else if (width(current + ' ' + word) <= room) {
        current += ' ' + word;
      } else {
        lines << current;
        current = word;
      }
    }
    lines << current;
  }
  return lines.join('\n');
}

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

QPixmap PixmapOf(const Picture& picture) {
  if (picture.HasPixels()) {
    QImage image(picture.Rgb->data(), picture.Width, picture.Height, picture.Width * 3, QImage::Format_RGB888);
    return QPixmap::fromImage(image.copy());
  }
  if (!picture.FileName.empty()) {
    QPixmap pixmap;
    if (pixmap.load(Q(platform::files::ToNative(picture.FileName).string()))) return pixmap;
  }
  return {};
}

QColor ColourOf(long colour) {
  std::uint32_t v = ColourValue(colour);  // red | green << 8 | blue << 16
  return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

// The text of a disabled control: the platform's grey text.
QColor GreyText() { return ColourOf(vbGrayText); }

// Sets two palette colours of the active and inactive groups, only when one
// differs (a palette change goes to every child and repaints). A disabled
// control shows its text in the platform's grey on disabledBack (its own
// back colour unless told).
void SetColours(QWidget* w, QPalette::ColorRole backRole, const QColor& back, QPalette::ColorRole foreRole,
                const QColor& fore, std::optional<QColor> disabledBack = std::nullopt) {
  const QPalette& now = w->palette();
  const QColor grey = GreyText();
  const QColor offBack = disabledBack.value_or(back);
  if (now.color(QPalette::Active, backRole) == back && now.color(QPalette::Active, foreRole) == fore &&
      now.color(QPalette::Inactive, backRole) == back && now.color(QPalette::Inactive, foreRole) == fore &&
      now.color(QPalette::Disabled, backRole) == offBack && now.color(QPalette::Disabled, foreRole) == grey)
    return;
  QPalette p = now;
  for (auto group : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(group, backRole, back);
    p.setColor(group, foreRole, fore);
  }
  p.setColor(QPalette::Disabled, backRole, offBack);
  p.setColor(QPalette::Disabled, foreRole, grey);
  w->setPalette(p);
}

// The model's colours on a widget: edits, lists and grids take them as the
// colours of their text area, buttons as the button's, the rest as the
// window's, which they fill unless they are windowless (an image, a line or
// a shape shows what lies under it). Every disabled control looks disabled:
// grey text, and a text area the button face's grey instead of its back
// colour, so that a disabled box is not taken for one that can be typed in.
void ShowColours(QWidget* w, long back, long fore, bool windowless = false) {
  QColor b = ColourOf(back), f = ColourOf(fore);
  if (windowless) {
    SetColours(w, QPalette::WindowText, f, QPalette::WindowText, f);
  } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractScrollArea*>(w) || qobject_cast<QComboBox*>(w)) {
    SetColours(w, QPalette::Base, b, QPalette::Text, f, ColourOf(vbButtonFace));
  } else if (qobject_cast<QPushButton*>(w)) {
    SetColours(w, QPalette::Button, b, QPalette::ButtonText, f);
  } else {
    // Filled with the role the widget fills with (an option's or check box's
    // is the button role, not the window's) and written in its text role.
    if (!w->autoFillBackground()) w->setAutoFillBackground(true);
    SetColours(w, QPalette::Window, b, QPalette::WindowText, f);
    if (w->backgroundRole() != QPalette::Window || w->foregroundRole() != QPalette::WindowText)
      SetColours(w, w->backgroundRole(), b, w->foregroundRole(), f);
  }
}

// The pointer a form or control asks for over its widget (vbDefault: the
// widget's own).
void ShowPointer(QWidget* w, int pointer) {
  QVariant shown = w->property("pointer");
  if (shown.isValid() ? shown.toInt() == pointer : pointer == vbDefault) return;
  w->setProperty("pointer", pointer);
  std::optional<Qt::CursorShape> shape;
  switch (pointer) {
    case vbArrow: shape = Qt::ArrowCursor; break;
    case vbCrosshair: shape = Qt::CrossCursor; break;
    case vbIbeam: shape = Qt::IBeamCursor; break;
    case vbHourglass: shape = Qt::WaitCursor; break;
    case vbNoDrop: shape = Qt::ForbiddenCursor; break;
    case vbArrowHourglass: shape = Qt::BusyCursor; break;
    default: break;
  }
  if (shape) w->setCursor(*shape);
  else w->unsetCursor();
}

// A grid: its fixed rows and columns are headings that stay in place while
// the other cells scroll, as the platform's grid keeps them. Three views of
// the same cells lie in the grid's margins (the corner, the heading rows
// above the cells, the heading columns beside them); the grid itself shows
// the other cells. All four take the same column widths and row heights, so
// a cell's row and column are the same in each.
class GridWidget : public QTableWidget {
 public:
  explicit GridWidget(QWidget* parent) : QTableWidget(parent) {
    Plain(this);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    for (QTableView** view : {&corner, &top, &left}) {
      *view = new QTableView(this);
      (*view)->setModel(model());
      Plain(*view);
      (*view)->setFrameShape(QFrame::NoFrame);
      (*view)->setFocusPolicy(Qt::NoFocus);
      (*view)->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      (*view)->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      (*view)->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
      (*view)->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
      (*view)->hide();
    }
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, top->horizontalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, left->verticalScrollBar(), &QScrollBar::setValue);
  }
  QTableView* corner = nullptr;
  QTableView* top = nullptr;
  QTableView* left = nullptr;

  // The fixed rows and columns, and every view's sizes of rows and columns.
  // Texts wrap at blanks in the cells when the grid's WordWrap says so, in
  // the headings also where a heading row holds two lines; else they are
  // cut at the cell's edge, never shortened with an ellipsis.
  void Wrap(bool cells, bool headings) {
    for (QTableView* view : {static_cast<QTableView*>(this), left})
      if (view->wordWrap() != cells) view->setWordWrap(cells);
    for (QTableView* view : {corner, top})
      if (view->wordWrap() != headings) view->setWordWrap(headings);
  }
  void Arrange(int fixedRows, int fixedCols, const std::vector<int>& widths, const std::vector<int>& heights) {
    const int rows = rowCount(), cols = columnCount();
    fixedRows = std::min(fixedRows, rows);
    fixedCols = std::min(fixedCols, cols);
    for (QTableView* view : {static_cast<QTableView*>(this), corner, top, left}) {
      // The grid and the heading rows show the scrolling columns, the corner
      // and the heading columns the fixed ones (a hidden one has no width).
      for (int c = 0; c < cols; ++c) {
        const bool shown = (view == corner || view == left) == (c < fixedCols);
        if (view->isColumnHidden(c) == shown) view->setColumnHidden(c, !shown);
        if (shown && view->columnWidth(c) != widths[c]) view->setColumnWidth(c, widths[c]);
      }
      for (int r = 0; r < rows; ++r) {
        const bool shown = (view == corner || view == top) == (r < fixedRows);
        if (view->isRowHidden(r) == shown) view->setRowHidden(r, !shown);
        if (shown && view->rowHeight(r) != heights[r]) view->setRowHeight(r, heights[r]);
      }
    }
    int width = 0, height = 0;
    for (int c = 0; c < fixedCols; ++c) width += widths[c];
    for (int r = 0; r < fixedRows; ++r) height += heights[r];
    if (width != fixedWidth_ || height != fixedHeight_) {
      fixedWidth_ = width;
      fixedHeight_ = height;
      updateGeometries();
    }
  }
  // The view whose cells a widget (a view or its viewport) shows.
  QTableView* ViewOf(QObject* object) {
    for (QTableView* view : {static_cast<QTableView*>(this), corner, top, left})
      if (object == view || object == view->viewport()) return view;
    return nullptr;
  }
  bool IsView(QObject* object) { return ViewOf(object) != nullptr; }

 protected:
  void updateGeometries() override {
    QTableWidget::updateGeometries();
    if (!corner || !top || !left) return;  // while the grid is being made
    setViewportMargins(fixedWidth_, fixedHeight_, 0, 0);
    const QRect cells = viewport()->geometry();
    corner->setGeometry(cells.left() - fixedWidth_, cells.top() - fixedHeight_, fixedWidth_, fixedHeight_);
    top->setGeometry(cells.left(), cells.top() - fixedHeight_, cells.width(), fixedHeight_);
    left->setGeometry(cells.left() - fixedWidth_, cells.top(), fixedWidth_, cells.height());
    corner->setVisible(fixedWidth_ > 0 && fixedHeight_ > 0);
    top->setVisible(fixedHeight_ > 0);
    left->setVisible(fixedWidth_ > 0);
    top->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    left->verticalScrollBar()->setValue(verticalScrollBar()->value());
  }

 private:
  // As the platform's grid: no headers, widths and heights however small,
  // no editing or selection of Qt's own, no scrolling to the current cell
  // by itself.
  static void Plain(QTableView* view) {
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->horizontalHeader()->setMinimumSectionSize(1);
    view->verticalHeader()->setMinimumSectionSize(1);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setAutoScroll(false);
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideNone);
  }
  int fixedWidth_ = 0, fixedHeight_ = 0;
};

// A folder list: the folders stay open, with no marks to open or close them.
class FolderTree : public QTreeWidget {
 public:
  using QTreeWidget::QTreeWidget;

 protected:
  void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}
};

// The desktop's clipboard: text as text, the registered formats under a
// type of their own, so that one clipboard holds both.
class DesktopClipboard : public ClipboardStore {
 public:
  void Clear() override { QGuiApplication::clipboard()->clear(); }
  void SetText(std::string text, long format) override {
    QClipboard* board = QGuiApplication::clipboard();
    auto* data = new QMimeData;
    if (const QMimeData* held = board->mimeData())
      for (const QString& type : held->formats())
        if (type == "text/plain" || type.startsWith(kPrefix)) data->setData(type, held->data(type));
    if (IsText(format)) data->setText(QString::fromStdString(text));
    else data->setData(TypeOf(format), QByteArray::fromStdString(text));
    board->setMimeData(data);
  }
  std::string GetText(long format) override {
    const QMimeData* held = QGuiApplication::clipboard()->mimeData();
    if (!held) return {};
    if (IsText(format)) return held->hasText() ? held->text().toStdString() : std::string();
    return held->data(TypeOf(format)).toStdString();
  }
  bool GetFormat(long format) override {
    const QMimeData* held = QGuiApplication::clipboard()->mimeData();
    if (!held) return false;
    if (IsText(format)) return held->hasText();
    if ((format & 0xFFFF) == vbCFFiles) return held->hasUrls();
    return held->hasFormat(TypeOf(format));
  }

 private:
  static constexpr const char* kPrefix = "application/x-varnell-format-";
  static bool IsText(long format) { return (format & 0xFFFF) == vbCFText; }
  static QString TypeOf(long format) { return QString(kPrefix) + QString::number(format & 0xFFFF); }
};

// Places in a text: the model counts bytes of its UTF-8 text, with a line
// end of CR LF as two; the widget counts UTF-16 units of what it shows, a
// line end as one. Each converts a place of one into the other.
int ShownPosition(const std::string& text, int modelPosition) {
  int shown = 0;
  const int end = std::clamp(modelPosition, 0, static_cast<int>(text.size()));
  for (int i = 0; i < end;) {
    const auto byte = static_cast<unsigned char>(text[i]);
    int step = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    if (byte == '\r' && i + 1 < static_cast<int>(text.size()) && text[i + 1] == '\n') step = 2;
    if (i + step > end) break;  // a place inside a character or a line end
    shown += step == 4 ? 2 : 1;
    i += step;
  }
  return shown;
}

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

// What a text widget shows of a model's text: a line end of CR LF (or a
// lone CR) is one line break.
QString ShownText(const std::string& text) {
  QString shown = Q(text);
  shown.replace("\r\n", "\n").replace('\r', '\n');
  return shown;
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

struct QtDisplay::Impl : QObject {
  QtDisplay* self = nullptr;
  Role role = Role::Backend;
  double twipsPerPixel = 15;
  UserActions actions;
  Backend* previousBackend = nullptr;
  Display* previousDisplay = nullptr;
  QTimer timer;
  bool ended = false;
  int pace = 0;
  bool overrideCursor = false;
  int drawing = 0;  // Paint calls on the stack
  long activeForm = 0;  // the model's active form when the display last followed it
  DesktopClipboard clipboard;
  ClipboardStore* previousClipboard = nullptr;

  struct Window {
    Form* form = nullptr;
    std::unique_ptr<QWidget> widget;
    std::map<long, QPointer<QWidget>> controls;  // by the control's hWnd
    std::vector<long> tabOrder;                  // as last given to Qt
    QSize personSize;  // the client size a person last gave the window
    QSize layoutSize;  // the client size the program last gave the form
  };
  std::map<long, Window> windows;            // by the form's hWnd
  std::map<QObject*, std::pair<long, long>> owners;  // widget -> (form, control)

  int Px(double twips) const { return static_cast<int>(std::lround(twips / twipsPerPixel)); }

  Control* ControlOf(QObject* object) {
    auto it = owners.find(object);
    if (it == owners.end()) return nullptr;
    auto w = windows.find(it->second.first);
    if (w == windows.end() || !w->second.form->IsLoaded()) return nullptr;
    for (Control* c : w->second.form->Controls())
      if (c->hWnd() == it->second.second) return c;
    return nullptr;
  }
  Form* FormOf(QObject* object) {
    auto it = owners.find(object);
    if (it == owners.end() || it->second.second != 0) return nullptr;
    auto w = windows.find(it->second.first);
    return w == windows.end() || !w->second.form->IsLoaded() ? nullptr : w->second.form;
  }

  // Runs a person's action: what it throws never goes through Qt. An error
  // that no handler of the program took is shown to the person in a box,
  // and the program goes on.
  template <class F>
  void Act(F&& f) {
    try {
      f();
    } catch (const EndProgram&) {
      ended = true;
      Forms::DiscardAll();
      QCoreApplication::exit(0);
    } catch (const UserActionError&) {
      // A disabled or hidden control takes no action: nothing happens.
    } catch (const platform::rt::RuntimeError& e) {
      ShowUnexpectedError("Run-time error " + std::to_string(e.number()) + ":\n" + e.description());
    } catch (const std::exception&) {  // boundary: event loop
      ShowUnexpectedError(platform::rt::DescribeCurrentException());
    } catch (...) {  // boundary: event loop
      ShowUnexpectedError({});
    }
    self->Refresh();
  }
  // The box of an unexpected error, on the screen whoever answers the
  // program's own boxes: the person who acted is at the screen.
  void ShowUnexpectedError(std::string text) {
    MessageBoxRequest request;
    request.Prompt = text.empty() ? std::string("An unexpected error occurred.") : std::move(text);
    request.Title = App().Title;
    request.Buttons = vbOKOnly | vbCritical;
    self->Refresh();
    self->MessageBox(request);
  }

  QWidget* WidgetForControl(const Control& c) const { return self->WidgetOf(c); }
  bool eventFilter(QObject* object, QEvent* event) override;
  void Sync(Window& window);
  QWidget* Ensure(Window& window, Control& control);
  void Update(Control& control, QWidget* widget);
  void UpdateListView(ListView& view, QTreeWidget* tree);
  void UpdateFolders(DirListBox& folders, QTreeWidget* tree);
  void UpdateGrid(MSFlexGrid& grid, GridWidget* table);
  void ShowFocusAndTabOrder(Window& window);
  QMenu* BuildMenu(Form& form, Menu& menu, QWidget* parent, std::map<QAction*, Menu*>& items);
  void Watch(QWidget* widget, long form, long control) {
    owners[widget] = {form, control};
    widget->installEventFilter(this);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
      owners[area->viewport()] = {form, control};
      area->viewport()->installEventFilter(this);
    }
    // An editable combo's text field; a grid's heading views.
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit()) Watch(combo->lineEdit(), form, control);
    if (auto* grid = dynamic_cast<GridWidget*>(widget))
      for (QTableView* view : {grid->corner, grid->top, grid->left}) Watch(view, form, control);
  }
  // An entry a person picks from a combo's drop-down list is chosen as a
  // session's "choose" chooses it (after Qt's own signal has returned).
  void ChooseFromPopup(QComboBox* combo) {
    QPointer<QComboBox> guarded(combo);
    QObject::connect(
        combo, &QComboBox::activated, this,
        [this, guarded](int index) {
          if (!guarded) return;
          Control* c = ControlOf(guarded);
          if (!c || index < 0 || index >= guarded->count()) return;
          std::string entry = guarded->itemText(index).toStdString();
          Act([&] { actions.Choose(*c, entry); });
        },
        Qt::QueuedConnection);
  }
  // Opens a combo's drop-down list when a person can act on the control.
  void DropDown(QObject* object) {
    Control* c = ControlOf(object);
    auto* combo = c ? qobject_cast<QComboBox*>(WidgetForControl(*c)) : nullptr;
    if (combo && c->IsReachable() && combo->isVisible() && combo->count() > 0) combo->showPopup();
  }
  // The release after a double-click on a list is not a click of its own.
  bool skipRelease = false;
  // Where the left button went down in a text: a release elsewhere in the
  // same text selects what the drag went over.
  QPointer<QObject> pressedIn;
  QPoint pressedAt;
  // Drops the widgets of a control (control 0: of the whole form) from the
  // map of owners, without touching them (they may be gone already).
  void Forget(long form, long control) {
    for (auto it = owners.begin(); it != owners.end();)
      if (it->second.first == form && (control == 0 || it->second.second == control)) it = owners.erase(it);
      else ++it;
  }
};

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
    case QEvent::MouseButtonRelease: {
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

namespace {

// The caret and the selection of a text are the model's: a text set by the
// program has its caret at the start, so a long text in a narrow box shows
// its start (Qt would put the caret, and the view, at the end); Ctrl+A's
// selection shows. Only the box with the focus shows its selection, as the
// desktop draws it; the others show their caret's place. The model's
// places (bytes, CR LF two) become the widget's.
struct ShownSelection {
  int start = 0, length = 0;
};
ShownSelection ShownSelectionOf(const std::string& text, int start, int length, bool focused) {
  const int from = ShownPosition(text, start);
  if (!focused) return {from, 0};
  return {from, ShownPosition(text, start + length) - from};
}

void ShowSelection(QLineEdit& line, ShownSelection selection) {
  const int size = static_cast<int>(line.text().size());
  const int start = std::clamp(selection.start, 0, size);
  const int length = std::clamp(selection.length, 0, size - start);
  if (length > 0) {
    if (line.selectionStart() != start || line.selectionLength() != length) line.setSelection(start, length);
  } else if (line.hasSelectedText() || line.cursorPosition() != start) {
    line.setCursorPosition(start);
  }
}

void ShowSelection(QPlainTextEdit& edit, ShownSelection selection) {
  const int size = static_cast<int>(edit.toPlainText().size());
  const int start = std::clamp(selection.start, 0, size);
  const int length = std::clamp(selection.length, 0, size - start);
  QTextCursor cursor = edit.textCursor();
  if (cursor.anchor() == start && cursor.position() == start + length) return;
  cursor.setPosition(start);
  if (length > 0) cursor.setPosition(start + length, QTextCursor::KeepAnchor);
  edit.setTextCursor(cursor);
}

}  // namespace

// The widget a control gets, by its kind.
QWidget* QtDisplay::Impl::Ensure(Window& window, Control& control) {
  auto found = window.controls.find(control.hWnd());
  if (found != window.controls.end()) {
    if (found->second) return found->second;
    window.controls.erase(found);  // its container's widget went, and it with it
  }
  if (dynamic_cast<Menu*>(&control) || dynamic_cast<CommonDialog*>(&control)) return nullptr;
  QWidget* parent = window.widget.get();
  if (Control* container = control.Container())
    if (QWidget* p = Ensure(window, *container)) parent = p;
  QWidget* w = nullptr;
  if (dynamic_cast<CommandButton*>(&control)) {
    auto* b = new QPushButton(parent);
    b->setAutoDefault(false);
    w = b;
  } else if (dynamic_cast<Label*>(&control)) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    w = l;
  } else if (auto* t = dynamic_cast<TextBox*>(&control)) {
    w = t->MultiLine() ? static_cast<QWidget*>(new QPlainTextEdit(parent)) : new QLineEdit(parent);
  } else if (dynamic_cast<RichTextBox*>(&control)) {
    w = new QPlainTextEdit(parent);
  } else if (dynamic_cast<Frame*>(&control)) {
    w = new QGroupBox(parent);
  } else if (dynamic_cast<OptionButton*>(&control)) {
    auto* r = new QRadioButton(parent);
    r->setAutoExclusive(false);
    w = r;
  } else if (dynamic_cast<CheckBox*>(&control)) {
    auto* c = new QCheckBox(parent);
    c->setTristate(true);
    w = c;
  } else if (dynamic_cast<HScrollBar*>(&control)) {
    w = new QScrollBar(Qt::Horizontal, parent);
  } else if (dynamic_cast<VScrollBar*>(&control)) {
    w = new QScrollBar(Qt::Vertical, parent);
  } else if (dynamic_cast<ProgressBar*>(&control)) {
    auto* p = new QProgressBar(parent);
    p->setRange(0, 1000);
    p->setTextVisible(false);
    w = p;
  } else if (auto* combo = dynamic_cast<ComboBox*>(&control)) {
    auto* c = new QComboBox(parent);
    c->setEditable(combo->Style() != vbComboDropdownList);
    ChooseFromPopup(c);
    w = c;
  } else if (dynamic_cast<DriveListBox*>(&control)) {
    auto* c = new QComboBox(parent);
    ChooseFromPopup(c);
    w = c;
  } else if (dynamic_cast<DirListBox*>(&control)) {
    // The folders from the drive's root down to the open one, each opened
    // under the one that holds it, and the open folder's sub-folders.
    auto* t = new FolderTree(parent);
    t->setHeaderHidden(true);
    t->setRootIsDecorated(false);
    t->setItemsExpandable(false);
    t->setIndentation(std::max(8, t->fontMetrics().horizontalAdvance("mm")));
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setProperty("folders", true);
    w = t;
  } else if (dynamic_cast<ListControl*>(&control)) {
    w = new QListWidget(parent);
  } else if (dynamic_cast<ListView*>(&control)) {
    auto* t = new QTreeWidget(parent);
    t->setRootIsDecorated(false);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->header()->setMinimumSectionSize(1);
    t->header()->setStretchLastSection(false);
    w = t;
  } else if (dynamic_cast<MSFlexGrid*>(&control)) {
    w = new GridWidget(parent);
  } else if (dynamic_cast<PictureBox*>(&control) || dynamic_cast<Image*>(&control)) {
    auto* l = new QLabel(parent);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (dynamic_cast<PictureBox*>(&control)) l->setFrameShape(QFrame::Box);
    w = l;
  } else {
    auto* f = new QFrame(parent);
    f->setFrameShape(dynamic_cast<Line*>(&control) ? QFrame::HLine : QFrame::Box);
    w = f;
  }
  w->setObjectName(Q(control.Name()));
  // The model moves the focus: Qt's follows it (ShowFocusAndTabOrder) and
  // its chain follows the tab order, but a click never moves it.
  w->setFocusPolicy(control.CanHaveFocus() ? Qt::TabFocus : Qt::NoFocus);
  window.controls[control.hWnd()] = w;
  Watch(w, window.form->hWnd(), control.hWnd());
  return w;
}

void QtDisplay::Impl::Update(Control& control, QWidget* w) {
  const bool focused = control.Parent().ActiveControl() == &control;
  w->setGeometry(Px(control.LeftTwips()), Px(control.TopTwips()), Px(control.WidthTwips()),
                 Px(control.HeightTwips()));
  w->setEnabled(control.Enabled());
  w->setToolTip(Q(control.ToolTipText()));
  const auto& font = control.Font();
  QFont qf(Q(font.Name));
  qf.setPointSizeF(font.Size > 0 ? font.Size : 8.25);
  qf.setBold(font.Bold);
  qf.setItalic(font.Italic);
  if (w->font() != qf) w->setFont(qf);
  ShowColours(w, control.BackColor(), control.ForeColor(),
              dynamic_cast<Image*>(&control) || dynamic_cast<Line*>(&control) || dynamic_cast<Shape*>(&control));
  ShowPointer(w, control.MousePointer());

  if (auto* b = dynamic_cast<CommandButton*>(&control)) {
    auto* q = static_cast<QPushButton*>(w);
    if (q->text() != Q(b->Caption())) q->setText(Q(b->Caption()));
    q->setDefault(b->Default());
    // A graphical button shows its picture (beside its caption, if any).
    const Picture& picture = b->Picture();
    const QString key = b->Style() == 1 && !picture.IsEmpty()
                            ? Q(picture.FileName) + "#" + QString::number(reinterpret_cast<quintptr>(picture.Rgb.get()))
                            : QString();
    if (q->property("picture").toString() != key) {
      const QPixmap pixmap = key.isEmpty() ? QPixmap() : PixmapOf(picture);
      q->setIcon(pixmap.isNull() ? QIcon() : QIcon(pixmap));
      if (!pixmap.isNull()) q->setIconSize(pixmap.size());
      q->setProperty("picture", key);
    }
  } else if (auto* l = dynamic_cast<Label*>(&control)) {
    auto* q = static_cast<QLabel*>(w);
    QString text = WithoutAccessKey(l->Caption());
    if (q->text() != text) q->setText(text);
    q->setWordWrap(l->WordWrap());
  } else if (auto* t = dynamic_cast<TextBox*>(&control)) {
    const ShownSelection selection = ShownSelectionOf(t->Text(), t->SelStart(), t->SelLength(), focused);
    if (auto* q = qobject_cast<QLineEdit*>(w)) {
      if (q->isReadOnly() != t->Locked()) q->setReadOnly(t->Locked());
      if (q->text() != Q(t->Text())) q->setText(Q(t->Text()));
      ShowSelection(*q, selection);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
      if (p->isReadOnly() != t->Locked()) p->setReadOnly(t->Locked());
      if (p->toPlainText() != ShownText(t->Text())) p->setPlainText(ShownText(t->Text()));
      ShowSelection(*p, selection);
    }
  } else if (auto* r = dynamic_cast<RichTextBox*>(&control)) {
    auto* q = static_cast<QPlainTextEdit*>(w);
    // A locked box is read: its text is selected and copied, not edited.
    if (q->isReadOnly() != r->Locked()) q->setReadOnly(r->Locked());
    if (q->toPlainText() != ShownText(r->Text())) q->setPlainText(ShownText(r->Text()));
    ShowSelection(*q, ShownSelectionOf(r->Text(), r->SelStart(), r->SelLength(), focused));
  } else if (auto* f = dynamic_cast<Frame*>(&control)) {
    static_cast<QGroupBox*>(w)->setTitle(Q(f->Caption()));
  } else if (auto* o = dynamic_cast<OptionButton*>(&control)) {
    auto* q = static_cast<QRadioButton*>(w);
    const QString text = MarkCaption(o->Caption(), q, true);
    if (q->text() != text) q->setText(text);
    q->setChecked(o->Value());
  } else if (auto* c = dynamic_cast<CheckBox*>(&control)) {
    auto* q = static_cast<QCheckBox*>(w);
    const QString text = MarkCaption(c->Caption(), q, false);
    if (q->text() != text) q->setText(text);
    q->setCheckState(c->Value() == vbChecked ? Qt::Checked : c->Value() == vbGrayed ? Qt::PartiallyChecked
                                                                                   : Qt::Unchecked);
  } else if (auto* s = dynamic_cast<ScrollBar*>(&control)) {
    auto* q = static_cast<QScrollBar*>(w);
    q->setRange(std::min(s->Min(), s->Max()), std::max(s->Min(), s->Max()));
    q->setValue(s->Value());
  } else if (auto* p = dynamic_cast<ProgressBar*>(&control)) {
    double span = p->Max() - p->Min();
    static_cast<QProgressBar*>(w)->setValue(span > 0 ? static_cast<int>((p->Value() - p->Min()) / span * 1000) : 0);
  } else if (auto* list = dynamic_cast<ListControl*>(&control)) {
    QStringList entries;
    for (int i = 0; i < list->ListCount(); ++i) entries << Q(list->List(i));
    if (auto* q = qobject_cast<QListWidget*>(w)) {
      bool same = q->count() == entries.size();
      for (int i = 0; same && i < entries.size(); ++i) same = q->item(i)->text() == entries[i];
      if (!same) {
        q->clear();
        q->addItems(entries);
      }
      // A list of check boxes shows each entry's box; a list of several
      // selected entries shows them selected.
      auto* box = dynamic_cast<ListBox*>(list);
      const bool checks = box && box->Style() == vbListBoxCheckbox;
      const bool several = box && !checks && box->MultiSelect() != 0;
      const auto mode = several ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection;
      if (q->selectionMode() != mode) q->setSelectionMode(mode);
      for (int i = 0; i < q->count(); ++i) {
        QListWidgetItem* item = q->item(i);
        const Qt::ItemFlags flags = checks ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable)
                                           : (Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (item->flags() != flags) item->setFlags(flags);
        if (checks) {
          const Qt::CheckState state = box->Selected(i) ? Qt::Checked : Qt::Unchecked;
          if (item->data(Qt::CheckStateRole) != QVariant(static_cast<int>(state))) item->setCheckState(state);
        } else if (item->data(Qt::CheckStateRole).isValid()) {
          item->setData(Qt::CheckStateRole, QVariant());
        }
        if (several && item->isSelected() != box->Selected(i)) item->setSelected(box->Selected(i));
      }
      // A list with the focus and no entry highlighted shows its focus mark
      // on the first entry, as on the platform, selecting none.
      if (list->ListIndex() < 0 && focused && q->count() > 0) {
        if (q->currentRow() != 0) q->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        if (!several && !q->selectedItems().isEmpty()) q->clearSelection();
      } else if (q->currentRow() != list->ListIndex()) {
        q->setCurrentRow(list->ListIndex(),
                         several ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
      }
    } else if (auto* q = qobject_cast<QComboBox*>(w)) {
      bool same = q->count() == entries.size();
      for (int i = 0; same && i < entries.size(); ++i) same = q->itemText(i) == entries[i];
      if (!same) {
        q->clear();
        q->addItems(entries);
      }
      q->setCurrentIndex(list->ListIndex());
      if (q->isEditable()) q->setEditText(Q(UserActions::ReadText(control)));
    }
  } else if (auto* folders = dynamic_cast<DirListBox*>(&control)) {
    UpdateFolders(*folders, static_cast<QTreeWidget*>(w));
  } else if (auto* lv = dynamic_cast<ListView*>(&control)) {
    UpdateListView(*lv, static_cast<QTreeWidget*>(w));
  } else if (auto* g = dynamic_cast<MSFlexGrid*>(&control)) {
    UpdateGrid(*g, static_cast<GridWidget*>(w));
  } else if (auto* pb = dynamic_cast<PictureBox*>(&control)) {
    // What code drew into the box, else its picture.
    auto* q = static_cast<QLabel*>(w);
    const Picture& shown = pb->Drawing().HasPixels() ? pb->Drawing() : pb->Picture();
    QString key = Q(shown.FileName) + "#" + QString::number(reinterpret_cast<quintptr>(shown.Rgb.get()));
    if (q->property("picture").toString() != key || q->pixmap().isNull()) {
      q->setPixmap(PixmapOf(shown));
      q->setProperty("picture", key);
    }
  } else if (auto* im = dynamic_cast<Image*>(&control)) {
    auto* q = static_cast<QLabel*>(w);
    if (q->property("picture").toString() != Q(im->Picture().FileName) || q->pixmap().isNull()) {
      QPixmap pixmap = PixmapOf(im->Picture());
      q->setScaledContents(im->Stretch());
      q->setPixmap(pixmap);
      q->setProperty("picture", Q(im->Picture().FileName));
    }
  }
  w->setVisible(control.Visible());
}

// A folder list: the drive's root, each folder down to the open one under
// the one that holds it, and the open folder's sub-folders under it; each
// item keeps its ListIndex (-AncestorCount() .. ListCount() - 1), and the
// highlighted folder is current.
void QtDisplay::Impl::UpdateFolders(DirListBox& folders, QTreeWidget* tree) {
  const int above = folders.AncestorCount();
  QStringList shown;
  for (int i = -above; i < folders.ListCount(); ++i) {
    const std::string path = folders.List(i);
    shown << (i == -above ? Q(path) : Q(platform::files::GetFileName(path)));
  }
  // What the tree shows now, in the same order.
  QStringList now;
  std::vector<QTreeWidgetItem*> items;
  std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
    items.push_back(item);
    now << item->text(0);
    for (int k = 0; k < item->childCount(); ++k) walk(item->child(k));
  };
  if (tree->topLevelItemCount()) walk(tree->topLevelItem(0));
  if (now != shown || tree->property("above").toInt() != above) {
    tree->clear();
    items.clear();
    const QIcon open = tree->style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = tree->style()->standardIcon(QStyle::SP_DirClosedIcon);
    QTreeWidgetItem* holder = nullptr;
    for (int k = 0; k < shown.size(); ++k) {
      const int index = k - above;
      auto* item = holder ? new QTreeWidgetItem(holder) : new QTreeWidgetItem(tree);
      item->setText(0, shown[k]);
      item->setIcon(0, index < 0 ? open : closed);
      item->setData(0, Qt::UserRole, index);
      items.push_back(item);
      if (index < 0) holder = item;  // the next folder lies in this one
    }
    tree->expandAll();
    tree->setProperty("above", above);
  }
  QTreeWidgetItem* current = nullptr;
  for (QTreeWidgetItem* item : items)
    if (item->data(0, Qt::UserRole).toInt() == folders.ListIndex()) current = item;
  if (tree->currentItem() != current) {
    tree->setCurrentItem(current);
    if (current) tree->scrollToItem(current);
  }
}

// A grid: the model's rows, columns, sizes and texts; fixed cells in their
// colours as headings that stay in place; cells the program marked in pale
// red; the current cell, kept in view when it moves (a form
// opens with its headings and first rows in view).
void QtDisplay::Impl::UpdateGrid(MSFlexGrid& g, GridWidget* q) {
  if (q->rowCount() != g.Rows()) q->setRowCount(g.Rows());
  if (q->columnCount() != g.Cols()) q->setColumnCount(g.Cols());
  SetColours(q, QPalette::Highlight, ColourOf(g.BackColorSel()), QPalette::HighlightedText, ColourOf(g.ForeColorSel()));
  // Fixed cells in their own colours; marked cells (a batch's failed run) in
  // pale red with dark red text, never in the highlight's colours, so that a
  // marked row is not taken for the selected one; the others take the grid's.
  const QBrush fixedBack(ColourOf(g.BackColorFixed())), fixedFore(ColourOf(g.ForeColorFixed()));
  const QBrush markBack(QColor(255, 204, 204)), markFore(QColor(128, 0, 0));
  std::vector<int> widths, heights;
  for (int c = 0; c < g.Cols(); ++c) widths.push_back(Px(g.ColWidth(c)));
  for (int r = 0; r < g.Rows(); ++r) heights.push_back(Px(g.RowHeight(r)));
  for (int r = 0; r < g.Rows(); ++r) {
    for (int c = 0; c < g.Cols(); ++c) {
      QTableWidgetItem* item = q->item(r, c);
      if (!item) {
        item = new QTableWidgetItem;
        q->setItem(r, c, item);
      }
      const bool fixed = r < g.FixedRows() || c < g.FixedCols();
      const bool marked = !fixed && g.CellMarked(r, c);
      QBrush back = fixed ? fixedBack : marked ? markBack : QBrush();
      QBrush fore = fixed ? fixedFore : marked ? markFore : QBrush();
      if (item->background() != back) item->setBackground(back);
      if (item->foreground() != fore) item->setForeground(fore);
      QString text = Q(g.TextMatrix(r, c));
      if (item->text() != text) item->setText(text);
    }
  }
  bool twoLines = false;
  for (int r = 0; r < g.FixedRows() && r < g.Rows(); ++r) twoLines = twoLines || heights[r] >= 2 * q->fontMetrics().lineSpacing();
  // A heading wider than its column: the column widens on the screen until
  // the heading fits, on the lines its row holds where headings wrap.
  const QFontMetrics metrics = q->fontMetrics();
  const int margin = 2 * (q->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, q) + 1) + 2;
  for (int c = 0; c < g.Cols(); ++c) {
    for (int r = 0; r < g.FixedRows() && r < g.Rows(); ++r) {
      const QString text = Q(g.TextMatrix(r, c));
      if (text.isEmpty()) continue;
      const int full = metrics.horizontalAdvance(text) + margin;
      auto fits = [&](int width) {
        if (width >= full) return true;
        if (!(g.WordWrap() || twoLines)) return false;
        const QRect room = metrics.boundingRect(QRect(0, 0, width - margin, 1 << 16), Qt::TextWordWrap, text);
        return room.width() <= width - margin && room.height() <= heights[r];
      };
      while (!fits(widths[c])) widths[c] = std::min(full, widths[c] + 4);
    }
  }
  q->Arrange(g.FixedRows(), g.FixedCols(), widths, heights);
  q->Wrap(g.WordWrap(), g.WordWrap() || twoLines);
  if (g.Rows() > 0 && g.Cols() > 0) {
    const QPoint cell(g.Col(), g.Row()), shown = q->property("cell").toPoint();
    const bool first = !q->property("cell").isValid();
    if (q->currentRow() != g.Row() || q->currentColumn() != g.Col()) q->setCurrentCell(g.Row(), g.Col());
    // A current cell the program or the person moved comes into view; the
    // first one shown leaves the grid at its top.
    if (!first && cell != shown && g.Row() >= g.FixedRows() && g.Col() >= g.FixedCols())
      q->scrollTo(q->model()->index(g.Row(), g.Col()), QAbstractItemView::EnsureVisible);
    q->setProperty("cell", cell);
  }
}

// A list view in report view: the model's columns (headings and widths),
// its items with their sub-items, the selected item current.
void QtDisplay::Impl::UpdateListView(ListView& view, QTreeWidget* tree) {
  ColumnHeaders& headers = view.ColumnHeaders();
  int columns = std::max(1, headers.Count());
  if (tree->columnCount() != columns) tree->setColumnCount(columns);
  QStringList labels;
  for (int i = 1; i <= headers.Count(); ++i) labels << Q(headers.Item(i).Text);
  tree->setHeaderHidden(headers.Count() == 0 || view.View() != lvwReport);
  if (headers.Count() > 0) {
    QTreeWidgetItem* header = tree->headerItem();
    for (int i = 0; i < labels.size(); ++i)
      if (header->text(i) != labels[i]) header->setText(i, labels[i]);
    for (int i = 1; i <= headers.Count(); ++i)
      if (tree->columnWidth(i - 1) != Px(headers.Item(i).Width)) tree->setColumnWidth(i - 1, Px(headers.Item(i).Width));
  }
  ListItems& items = view.ListItems();
  while (tree->topLevelItemCount() > items.Count()) delete tree->takeTopLevelItem(tree->topLevelItemCount() - 1);
  while (tree->topLevelItemCount() < items.Count()) tree->addTopLevelItem(new QTreeWidgetItem);
  QTreeWidgetItem* selected = nullptr;
  for (int i = 1; i <= items.Count(); ++i) {
    ListItem& item = items.Item(i);
    QTreeWidgetItem* row = tree->topLevelItem(i - 1);
    for (int c = 0; c < columns; ++c) {
      QString text = Q(c == 0 ? item.Text : item.SubItems(c));
      if (row->text(c) != text) row->setText(c, text);
    }
    if (item.Selected) selected = row;
  }
  if (tree->currentItem() != selected) tree->setCurrentItem(selected);
}

// The control with the model's focus has Qt's (the window's focus widget:
// it takes the keys and draws its focus frame); the window itself when no
// control has it. Qt's tab chain follows the model's TabIndex.
void QtDisplay::Impl::ShowFocusAndTabOrder(Window& window) {
  Form& form = *window.form;
  QWidget* top = window.widget.get();
  std::vector<Control*> stops;
  for (Control* c : form.Controls())
    if (c->CanHaveFocus() && window.controls.count(c->hWnd()) && window.controls[c->hWnd()]) stops.push_back(c);
  std::stable_sort(stops.begin(), stops.end(), [](Control* a, Control* b) { return a->TabIndex() < b->TabIndex(); });
  std::vector<long> order;
  for (Control* c : stops) order.push_back(c->hWnd());
  if (order != window.tabOrder) {
    for (std::size_t i = 1; i < stops.size(); ++i)
      QWidget::setTabOrder(window.controls[stops[i - 1]->hWnd()], window.controls[stops[i]->hWnd()]);
    window.tabOrder = std::move(order);
  }
  // The focused control draws its focus frame, as on the platform, however
  // the focus came to it (the model moves it; Qt's styles draw the frame only
  // in a window whose focus the keyboard moved).
  if (!top->testAttribute(Qt::WA_KeyboardFocusChange)) {
    top->setAttribute(Qt::WA_KeyboardFocusChange);
    if (QWidget* shown = top->focusWidget()) shown->update();
  }
  QWidget* focus = top;
  if (Control* active = form.ActiveControl())
    if (auto it = window.controls.find(active->hWnd()); it != window.controls.end() && it->second) focus = it->second;
  if (top->focusWidget() != focus && focus->isVisibleTo(top)) focus->setFocus(Qt::OtherFocusReason);
}

// A pop-up menu of the model as a QMenu: the visible items whose parent is
// the menu, submenus for items that have items of their own. items maps
// each action to its item.
QMenu* QtDisplay::Impl::BuildMenu(Form& form, Menu& menu, QWidget* parent, std::map<QAction*, Menu*>& items) {
  auto* q = new QMenu(parent);
  for (Control* c : form.Controls()) {
    auto* item = dynamic_cast<Menu*>(c);
    if (!item || item->ParentMenu() != &menu || !item->Visible()) continue;
    if (item->Caption() == "-") {
      q->addSeparator();
      continue;
    }
    bool hasItems = false;
    for (Control* d : form.Controls())
      if (auto* m = dynamic_cast<Menu*>(d); m && m->ParentMenu() == item) hasItems = true;
    QAction* action = nullptr;
    if (hasItems) {
      QMenu* sub = BuildMenu(form, *item, q, items);
      sub->setTitle(Q(item->Caption()));
      action = q->addMenu(sub);
    } else {
      action = q->addAction(Q(item->Caption()));
      action->setCheckable(item->Checked());
      action->setChecked(item->Checked());
      items[action] = item;
    }
    action->setObjectName(Q(item->Name()));
    action->setEnabled(item->Enabled());
  }
  return q;
}

void QtDisplay::Impl::Sync(Window& window) {
  Form& form = *window.form;
  QWidget* top = window.widget.get();
  // A form without a caption of its own (none, or the form's name a form
  // starts with) is titled with the program's name.
  const bool untitled = form.Caption().empty() || form.Caption() == form.Name();
  const QString title = Q(untitled ? App().Title : form.Caption());
  if (top->windowTitle() != title) top->setWindowTitle(title);
  ShowColours(top, form.BackColor(), form.ForeColor());
  ShowPointer(top, form.MousePointer());
  // The window's client area: the form less its borders and caption bar.
  const QRect place(Px(form.Left() + Form::kBorderTwips), Px(form.Top() + Form::kBorderTwips + Form::kCaptionTwips),
                    Px(form.Width() - 2 * Form::kBorderTwips),
                    Px(form.Height() - 2 * Form::kBorderTwips - Form::kCaptionTwips));
  // A form that lays its controls out again may be resized by the person,
  // larger than the size its program last gave it (what its layout needs),
  // never smaller; any other window keeps the size its program gives it.
  if (place.size() != window.personSize) window.layoutSize = place.size();
  const QSize largest = form.LaysOutOnResize() ? QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX) : window.layoutSize;
  if (top->minimumSize() != window.layoutSize) top->setMinimumSize(window.layoutSize);
  if (top->maximumSize() != largest) top->setMaximumSize(largest);
  top->setGeometry(place);
  top->setEnabled(form.Enabled());
  // Controls that are gone (an element unloaded from an array).
  std::map<long, Control*> present;
  for (Control* c : form.Controls()) present[c->hWnd()] = c;
  for (auto it = window.controls.begin(); it != window.controls.end();) {
    if (present.count(it->first)) {
      ++it;
      continue;
    }
    Forget(form.hWnd(), it->first);
    delete it->second.data();  // null when its container went first
    it = window.controls.erase(it);
  }
  for (Control* c : form.Controls()) {
    QWidget* w = Ensure(window, *c);
    if (!w) continue;
    // A control moved into another container (SetContainer) moves with it.
    QWidget* parent = top;
    if (Control* container = c->Container())
      if (QWidget* p = Ensure(window, *container)) parent = p;
    if (w->parentWidget() != parent) w->setParent(parent);
    Update(*c, w);
  }
  // Stacking: a control's rank within its container.
  std::vector<Control*> byRank(form.Controls().begin(), form.Controls().end());
  std::stable_sort(byRank.begin(), byRank.end(), [](Control* a, Control* b) { return a->ZRank() < b->ZRank(); });
  for (Control* c : byRank)
    if (auto it = window.controls.find(c->hWnd()); it != window.controls.end() && it->second) it->second->raise();
  ShowFocusAndTabOrder(window);
}

// ---------------------------------------------------------------- QtDisplay

QtDisplay::QtDisplay(Role role, double twipsPerPixel) : impl_(std::make_unique<Impl>()) {
  // The application object has set the C library's locale from the
  // environment; the C library's numbers (the workspace files, the
  // interpreter's number text) keep the point whatever the desktop's number
  // format. The user's format is the program's own locale (platform/rt).
  std::setlocale(LC_NUMERIC, "C");
  impl_->self = this;
  impl_->role = role;
  if (twipsPerPixel > 0) {
    impl_->twipsPerPixel = twipsPerPixel;
  } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
    double dpi = screen->logicalDotsPerInchX();
    if (dpi > 0) impl_->twipsPerPixel = 1440.0 / dpi;
  }
  if (role == Role::Backend) impl_->previousBackend = SetBackend(this);
  impl_->previousDisplay = SetDisplay(this);
  impl_->previousClipboard = SetClipboardStore(&impl_->clipboard);
  QObject::connect(&impl_->timer, &QTimer::timeout, [this] { Refresh(); });
  impl_->timer.start(100);
}

QtDisplay::~QtDisplay() {
  impl_->timer.stop();
  if (impl_->overrideCursor) QApplication::restoreOverrideCursor();
  SetClipboardStore(impl_->previousClipboard);
  SetDisplay(impl_->previousDisplay);
  if (impl_->role == Role::Backend) SetBackend(impl_->previousBackend);
  impl_->owners.clear();
  impl_->windows.clear();
}

double QtDisplay::TwipsPerPixel() const noexcept { return impl_->twipsPerPixel; }
int QtDisplay::ToPixels(double twips) const noexcept { return impl_->Px(twips); }

QWidget* QtDisplay::WindowOf(const Form& form) const {
  auto it = impl_->windows.find(form.hWnd());
  return it == impl_->windows.end() ? nullptr : it->second.widget.get();
}

QWidget* QtDisplay::WidgetOf(const Control& control) const {
  auto it = impl_->windows.find(control.Parent().hWnd());
  if (it == impl_->windows.end()) return nullptr;
  auto c = it->second.controls.find(control.hWnd());
  return c == it->second.controls.end() ? nullptr : c->second;
}

void QtDisplay::Refresh() {
  Impl& impl = *impl_;
  std::map<long, Form*> loaded;
  for (Form* f : Forms::Loaded())
    if (f->IsLoaded()) loaded[f->hWnd()] = f;
  for (auto it = impl.windows.begin(); it != impl.windows.end();) {
    if (loaded.count(it->first)) {
      ++it;
      continue;
    }
    impl.Forget(it->first, 0);
    it = impl.windows.erase(it);
  }
  for (auto& [id, form] : loaded) {
    auto& window = impl.windows[id];
    if (!window.widget) {
      window.form = form;
      window.widget = std::make_unique<QWidget>();
      window.widget->setObjectName(Q(form->Name()));
      window.widget->setFocusPolicy(Qt::StrongFocus);
      window.widget->setAttribute(Qt::WA_DeleteOnClose, false);
      impl.Watch(window.widget.get(), id, 0);
    }
    impl.Sync(window);
    window.widget->setVisible(form->Visible());
    if (form->Visible() && form->IsModal()) window.widget->setWindowModality(Qt::ApplicationModal);
  }
  // The model's active form becomes the active window when it changes, so
  // that its focused control has the keys and draws its focus frame.
  Form* active = Screen().ActiveForm();
  const long activeId = active && active->IsLoaded() && active->Visible() ? active->hWnd() : 0;
  if (activeId != impl.activeForm) {
    auto it = impl.windows.find(activeId);
    if (it != impl.windows.end() && it->second.widget && it->second.widget->isVisible()) it->second.widget->activateWindow();
    impl.activeForm = activeId;
  }
  bool busy = Screen().MousePointer() == vbHourglass;
  if (busy != impl.overrideCursor) {
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
    impl.overrideCursor = busy;
  }
}

void QtDisplay::Paint() {
  Refresh();
  auto waiting = [this] {
    for (auto& [id, window] : impl_->windows)
      if (window.widget && window.widget->isVisible() && window.widget->windowHandle() &&
          !window.widget->windowHandle()->isExposed())
        return true;
    return false;
  };
  QElapsedTimer since;
  since.start();
  ++impl_->drawing;
  struct Done {
    int& depth;
    ~Done() { --depth; }
  } done{impl_->drawing};
  do {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
  } while (waiting() && since.elapsed() < 500);
}

bool QtDisplay::Drawing() const noexcept { return impl_->drawing > 0; }

void QtDisplay::SetPace(int milliseconds) noexcept { impl_->pace = milliseconds; }

void QtDisplay::LinePlayed() {
  Refresh();
  if (impl_->pace <= 0) {
    QCoreApplication::processEvents();
    return;
  }
  QEventLoop wait;
  QTimer::singleShot(impl_->pace, &wait, &QEventLoop::quit);
  wait.exec(QEventLoop::ExcludeUserInputEvents);
}

bool QtDisplay::Snapshot(Form& form, const std::string& path) {
  Refresh();
  QWidget* window = WindowOf(form);
  if (!window) return false;
  window->ensurePolished();
  QPixmap picture = window->grab();
  return !picture.isNull() && picture.save(Q(path), "PNG");
}

int QtDisplay::Run() {
  Refresh();
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [this] {
    bool shown = false;
    for (Form* f : Forms::Loaded()) shown = shown || (f->IsLoaded() && f->Visible());
    if (!shown || impl_->ended) QCoreApplication::exit(0);
  });
  watch.start(100);
  return QApplication::exec();
}

// ---------------------------------------------------------------- backend

int QtDisplay::MessageBox(const MessageBoxRequest& request) {
  QMessageBox box;
  box.setWindowTitle(Q(request.Title.empty() ? App().Title : request.Title));
  // A CR alone breaks the line in a message box, as CR LF does.
  QString prompt = Q(request.Prompt);
  prompt.replace("\r\n", "\n").replace('\r', '\n');
  box.setText(prompt);
  switch (request.Icon()) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  std::vector<std::pair<QMessageBox::StandardButton, int>> buttons;
  switch (request.ButtonSet()) {
    case vbOKCancel: buttons = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}}; break;
    case vbAbortRetryIgnore:
      buttons = {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
      break;
    case vbYesNoCancel:
      buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
      break;
    case vbYesNo: buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}}; break;
    case vbRetryCancel: buttons = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}}; break;
    default: buttons = {{QMessageBox::Ok, vbOK}}; break;
  }
  QMessageBox::StandardButtons set;
  for (auto& [b, r] : buttons) set |= b;
  if (request.Buttons & vbMsgBoxHelpButton) set |= QMessageBox::Help;
  box.setStandardButtons(set);
  std::size_t def = static_cast<std::size_t>(request.DefaultButton() >> 8);
  if (def < buttons.size()) box.setDefaultButton(buttons[def].first);
  // Esc: Cancel where there is one, else the only button.
  for (auto& [b, r] : buttons)
    if (r == vbCancel || buttons.size() == 1) box.setEscapeButton(b);
  for (;;) {
    auto chosen = static_cast<QMessageBox::StandardButton>(box.exec());
    for (auto& [b, r] : buttons)
      if (b == chosen) return r;
    if (chosen != QMessageBox::Help) return buttons.size() == 1 ? buttons[0].second : vbCancel;
  }
}

void QtDisplay::RunModal(Form& form) {
  long id = form.hWnd();
  auto open = [id] {
    for (Form* f : Forms::Loaded())
      if (f->hWnd() == id) return f->IsLoaded() && f->Visible();
    return false;
  };
  Refresh();
  QEventLoop loop;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!open() || impl_->ended) loop.exit(0);
  });
  watch.start(20);
  if (open()) loop.exec();
  if (impl_->ended) throw EndProgram{};
  Refresh();
}

// The open and save dialog is a form of the model (FileDialogForm.h): it
// shows drive paths and the program's own descriptions of the file types.
std::optional<std::string> QtDisplay::FileDialog(const FileDialogRequest& request) {
  if (request.OnScreen) return request.OnScreen();
  return RunFileDialogForm(request);
}

// The menu at the pointer; the item chosen goes through the same check as
// the scripted user's choice (UserActions::ChoosePopupItem).
Menu* QtDisplay::PopupMenu(Form& form, Menu& menu) {
  Refresh();
  std::map<QAction*, Menu*> items;
  std::unique_ptr<QMenu> q(impl_->BuildMenu(form, menu, nullptr, items));
  q->setObjectName(Q(menu.Name()));
  QAction* chosen = q->exec(QCursor::pos());
  auto it = items.find(chosen);
  if (it == items.end()) return nullptr;
  try {
    return &impl_->actions.ChoosePopupItem(menu, *it->second);
  } catch (const UserActionError&) {
    return nullptr;  // it went while the menu was open
  }
}

}  // namespace platform::ui::qt
