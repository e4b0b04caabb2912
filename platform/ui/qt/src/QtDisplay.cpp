#include "platform/ui/qt/QtDisplay.h"

#include "QtDisplayImpl.h"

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
