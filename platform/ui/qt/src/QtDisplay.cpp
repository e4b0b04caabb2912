#include "platform/ui/qt/QtDisplay.h"

#include <xcb/xcb.h>

#include <QBuffer>
#include <QByteArray>
#include <limits>

#include "QtDisplayImpl.h"
#include "platform/rt/ScopedValue.h"

namespace platform::ui::qt {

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
  impl_->nativeWatch.impl = impl_.get();
  QCoreApplication::instance()->installNativeEventFilter(&impl_->nativeWatch);
}

QtDisplay::~QtDisplay() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(&impl_->nativeWatch);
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

namespace {

// The window of the form's owner when the form is shown modeless with one
// that is on the screen.
QWidget* OwnerWindow(QtDisplay::Impl& impl, const Form& form) {
  Form* owner = form.Visible() && !form.IsModal() ? form.Owner() : nullptr;
  if (!owner || !owner->IsLoaded() || !owner->Visible()) return nullptr;
  auto it = impl.windows.find(owner->hWnd());
  return it != impl.windows.end() ? it->second.widget.get() : nullptr;
}

}  // namespace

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
  // A modal window blocks the windows behind it, as a person's actions find
  // them blocked (UserActions), and a message box every window: those are
  // drawn disabled. A modal window is kept above the window it came up over.
  Form* modal = Forms::TopModal();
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
    window.blocked = impl.boxes > 0 || (modal && form != modal && form->ZRank() < modal->ZRank());
    impl.Sync(window);
    // A modal window is a dialog window (one a window manager keeps above
    // its transient parent), made so while it is not on the screen.
    // So is a modeless window shown with an owner, kept above the owner.
    const bool isModal = form->Visible() && form->IsModal();
    const Qt::WindowType type = isModal || OwnerWindow(impl, *form) ? Qt::Dialog : Qt::Window;
    if (!window.widget->isVisible() &&
        (window.widget->isModal() != isModal || window.widget->windowType() != type)) {
      window.widget->setWindowFlags((window.widget->windowFlags() & ~Qt::WindowType_Mask) | type);
      window.widget->setWindowModality(isModal ? Qt::ApplicationModal : Qt::NonModal);
    }
    if (isModal) {
      // Its owner, else the window it came up in front of.
      Form* owner = form->Owner();
      auto it = owner && owner->IsLoaded() && owner->Visible() ? impl.windows.find(owner->hWnd()) : impl.windows.end();
      QWidget* over = it != impl.windows.end() && it->second.widget ? it->second.widget.get() : impl.FrontWindow(form->ZRank());
      impl.KeepAbove(*window.widget, over);
    } else if (QWidget* owner = OwnerWindow(impl, *form)) {
      // A modeless window shown with an owner (a page's dialog) is kept
      // above its owner's window, made so before it comes to the screen.
      impl.KeepAbove(*window.widget, owner);
    }
    window.widget->setVisible(form->Visible());
  }
  // A window in front of the top modal window (one the modal form opened)
  // takes input, as a person's actions find it free: it is kept above the
  // modal window as its transient, which Qt does not block.
  auto modalWindow = modal ? impl.windows.find(modal->hWnd()) : impl.windows.end();
  QWidget* modalWidget = modalWindow != impl.windows.end() ? modalWindow->second.widget.get() : nullptr;
  for (auto& [id, window] : impl.windows) {
    if (!window.widget || window.form->IsModal()) continue;
    const bool inFront = modalWidget && window.form->Visible() && window.form->ZRank() > modal->ZRank();
    if (inFront) Impl::KeepAbove(*window.widget, modalWidget);
    else if (OwnerWindow(impl, *window.form)) continue;
    else if (QWindow* handle = window.widget->windowHandle(); handle && handle->transientParent())
      handle->setTransientParent(nullptr);
  }
  // A form brought to the front (shown, ZOrder) comes in front of the other
  // windows on the screen too, in the order the forms came forward: a window
  // manager stacks a window only where it is asked to.
  std::vector<Impl::Window*> forward;
  for (auto& [id, window] : impl.windows)
    if (window.widget && window.widget->isVisible() && window.form->ZRank() > window.zRank) forward.push_back(&window);
  std::sort(forward.begin(), forward.end(),
            [](const Impl::Window* a, const Impl::Window* b) { return a->form->ZRank() < b->form->ZRank(); });
  for (Impl::Window* window : forward) {
    window->zRank = window->form->ZRank();
    window->widget->raise();
  }
  // The model's active form becomes the active window when it changes, so
  // that its focused control has the keys and draws its focus frame; the
  // form in front that takes input is made active too (the caller given its
  // input back), so that the window manager puts it over the others.
  Form* active = Screen().ActiveForm();
  const long activeId = active && active->IsLoaded() && active->Visible() ? active->hWnd() : 0;
  QWidget* activate = nullptr;
  if (activeId != impl.activeForm) {
    auto it = impl.windows.find(activeId);
    if (it != impl.windows.end() && it->second.widget && it->second.widget->isVisible()) activate = it->second.widget.get();
    impl.activeForm = activeId;
  }
  if (!forward.empty() && forward.back()->form->Enabled() && !QApplication::activeModalWidget())
    activate = forward.back()->widget.get();
  if (activate) {
    activate->raise();
    activate->activateWindow();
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
  platform::rt::ScopedValue drawing(impl_->drawing, impl_->drawing + 1);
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

std::string QtDisplay::Snapshot(Form& form) {
  Refresh();
  QWidget* window = WindowOf(form);
  if (!window) return {};
  window->ensurePolished();
  QPixmap picture = window->grab();
  QByteArray png;
  QBuffer buffer(&png);
  if (picture.isNull() || !buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) return {};
  return std::string(png.constData(), static_cast<std::size_t>(png.size()));
}

int QtDisplay::Run() {
  Refresh();
  QTimer watch;
  // The program ends with its last window: a form's, or another window of
  // its own (benchkit's tool tree), however it went (closed, or destroyed
  // by another program).
  QObject::connect(&watch, &QTimer::timeout, [this] {
    bool shown = false;
    for (Form* f : Forms::Loaded()) shown = shown || (f->IsLoaded() && f->Visible());
    for (QWidget* top : QApplication::topLevelWidgets())
      shown = shown || (top->isVisible() && (top->windowType() == Qt::Window || top->windowType() == Qt::Dialog));
    if (!shown || impl_->ended) QCoreApplication::exit(0);
  });
  watch.start(100);
  return QApplication::exec();
}

bool QtDisplay::Impl::NativeWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (type != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY) return false;
  const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
  // Qt's own windows are destroyed by Qt, which has let them go first: only
  // a window that Qt still holds was destroyed from outside.
  const unsigned long id = destroyed->window;
  QTimer::singleShot(0, impl, [display = impl, id] { display->WindowDestroyed(id); });
  return false;
}

void QtDisplay::Impl::WindowDestroyed(unsigned long nativeId) {
  for (auto it = windows.begin(); it != windows.end(); ++it) {
    QWidget* widget = it->second.widget.get();
    if (!widget || !widget->testAttribute(Qt::WA_WState_Created) || widget->internalWinId() != nativeId) continue;
    const long id = it->first;
    Form* form = it->second.form;
    // The widget's window is gone: a new one is made for the form if it
    // stays (the next Refresh), and the old widget is let go quietly.
    Forget(id, 0);
    QWidget* orphan = it->second.widget.release();
    windows.erase(it);
    orphan->deleteLater();
    if (form->IsLoaded() && form->Visible()) Act([&] { actions.Close(*form); });
    else self->Refresh();
    return;
  }
  // A box or dialog of Qt's own ends as Esc ends it; another window of the
  // program's own (benchkit's tool tree) is closed, so that the program ends
  // when it was the last (Run).
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->testAttribute(Qt::WA_WState_Created) || top->internalWinId() != nativeId) continue;
    if (auto* dialog = qobject_cast<QDialog*>(top)) dialog->reject();
    else top->close();
    return;
  }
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
  // Above the window in front; every window is blocked while it is open.
  Impl::Blocking blocking(*impl_);
  impl_->KeepAbove(box, impl_->FrontWindow(std::numeric_limits<long>::max()));
  for (;;) {
    auto chosen = static_cast<QMessageBox::StandardButton>(box.exec());
    for (auto& [b, r] : buttons)
      if (b == chosen) return r;
    // Ended without a button (its window destroyed from outside): Cancel
    // where there is one, else No, else the first button.
    if (chosen != QMessageBox::Help) {
      for (int answer : {vbCancel, vbNo})
        for (auto& [b, r] : buttons)
          if (r == answer) return r;
      return buttons[0].second;
    }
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
