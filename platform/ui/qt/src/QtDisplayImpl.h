#pragma once
// What the sources of the Qt display share (QtDisplay.cpp, QtDisplayInput.cpp,
// QtDisplayWidgets.cpp): the display's state and the widgets of its own.

#include <QAbstractNativeEventFilter>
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
#include <QStyleOptionFocusRect>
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
#include "platform/ui/qt/QtDisplay.h"

namespace platform::ui::qt {
namespace detail {

inline QString Q(const std::string& s) { return QString::fromStdString(s); }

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

  // The row whose bottom line lies within a few pixels of a point of a view
  // (a person drags that line to make the row higher or lower), or -1.
  int RowLineAt(QTableView* view, QPoint at) const {
    const int row = view->rowAt(at.y() - kLineReach);
    if (row < 0) return -1;
    const int bottom = view->rowViewportPosition(row) + view->rowHeight(row);
    return std::abs(at.y() - bottom) <= kLineReach ? row : -1;
  }
  // The heights rows were dragged to, in pixels, by row.
  std::map<int, int> personHeights;
  static constexpr int kLineReach = 3;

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

// A push button that draws a dotted focus mark inside its edge while it has
// the focus, as the platform's buttons do: the style draws the default
// button's own frame where it would draw the focus, so the default button
// would look the same with and without the focus.
class FocusMarkButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPushButton::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(4, 4, -5, -5));
  }
};

// A list of entries. With the focus and no entry to carry the focus mark,
// it draws the mark round its inside, so that a person sees where Tab came.
class EntryList : public QListWidget {
 public:
  using QListWidget::QListWidget;
  bool FocusMark() const noexcept { return focusMark_; }
  void SetFocusMark(bool on) {
    focusMark_ = on;
    viewport()->update();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QListWidget::paintEvent(event);
    if (!focusMark_ || count() > 0) return;
    QPainter painter(viewport());
    QStyleOptionFocusRect mark;
    mark.initFrom(this);
    mark.rect = viewport()->rect().adjusted(1, 1, -2, -2);
    mark.backgroundColor = palette().color(QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &mark, &painter, this);
  }

 private:
  bool focusMark_ = false;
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

}  // namespace detail

using detail::DesktopClipboard;
using detail::EntryList;
using detail::FocusMarkButton;
using detail::FolderTree;
using detail::GridWidget;
using detail::Q;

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
    long zRank = 0;    // the form's place in the stack when last raised
    bool blocked = false;  // behind a modal window or a message box: drawn disabled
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
      ShowUnexpectedError("Run-time error " + std::to_string(platform::rt::Code(e.number())) + ":\n" + e.description());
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

  // Message boxes open: every window is blocked meanwhile.
  int boxes = 0;
  struct Blocking {
    explicit Blocking(Impl& impl) : impl(impl) {
      ++impl.boxes;
      impl.self->Refresh();
    }
    ~Blocking() {
      --impl.boxes;
      impl.self->Refresh();
    }
    Blocking(const Blocking&) = delete;
    Blocking& operator=(const Blocking&) = delete;
    Impl& impl;
  };
  // The shown window of a form that is frontmost below a place in the
  // stack (a form's ZRank), or null.
  QWidget* FrontWindow(long below) {
    Window* front = nullptr;
    for (auto& [id, window] : windows)
      if (window.widget && window.widget->isVisible() && window.form->IsLoaded() && window.form->ZRank() < below &&
          (!front || window.form->ZRank() > front->form->ZRank()))
        front = &window;
    return front ? front->widget.get() : nullptr;
  }
  // Keeps a window above another (its transient window: a window manager
  // stacks it over that one and never under it); null lets it go.
  static void KeepAbove(QWidget& window, QWidget* over) {
    window.winId();  // the native window, so that it has a handle
    QWindow* handle = window.windowHandle();
    QWindow* parent = nullptr;
    if (over) {
      over->winId();
      parent = over->windowHandle();
    }
    if (handle && handle->transientParent() != parent) handle->setTransientParent(parent);
  }

  QWidget* WidgetForControl(const Control& c) const { return self->WidgetOf(c); }
  bool eventFilter(QObject* object, QEvent* event) override;
  // A window of a form that went from the screen by other means than the
  // program's (another program destroyed it): the form is closed as its
  // close box closes it, and a form that stays gets a new window.
  void WindowDestroyed(unsigned long nativeId);
  // Sees the X server's events before Qt: the destruction of a window.
  struct NativeWatch : QAbstractNativeEventFilter {
    Impl* impl = nullptr;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override;
  } nativeWatch;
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
  // A row line of a grid being dragged: the grid, the row, where the drag
  // began and the row's height then.
  struct RowDrag {
    QPointer<GridWidget> grid;
    int row = -1;
    int startY = 0;
    int startHeight = 0;
  } rowDrag;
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

}  // namespace platform::ui::qt
