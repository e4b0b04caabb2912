#include "platform/ui/Form.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <system_error>

#include "Internal.h"
#include "platform/rt/Error.h"
#include "platform/rt/Text.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"

namespace platform::ui {
namespace {

struct CaseLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept { return detail::ILess(a, b); }
};

struct LoadedForm {
  std::type_index type;
  std::unique_ptr<Form> form;
};

struct State {
  std::vector<LoadedForm> loaded;
  std::vector<std::unique_ptr<Form>> graveyard;
  std::map<std::string, std::function<Form&()>, CaseLess> classes;
  std::vector<Form*> modal;
  Form* active = nullptr;
  int depth = 0;
  bool flushing = false;
  long nextHandle = 0x10000;
  long nextZ = 1;
  int mousePointer = vbDefault;
};

State& S() {
  static State state;
  return state;
}

// Destroys the forms that were unloaded, once no event is running.
void Flush() {
  State& s = S();
  if (s.flushing) return;
  s.flushing = true;
  while (!s.graveyard.empty()) {
    auto dead = std::move(s.graveyard);
    s.graveyard.clear();
    dead.clear();
  }
  s.flushing = false;
}

// Only while the program's own code runs (an event): a test that shows a
// form from outside any event acts on it through the display's own loop.
void PaintDisplay() noexcept {
  if (S().depth == 0) return;
  try {
    if (Display* display = CurrentDisplay()) display->Paint();
  } catch (...) {  // boundary: noexcept
    // The screen catching up never fails the program's own work.
  }
}


// Takes a form out of the loaded list into the graveyard.
void Retire(Form& form) {
  State& s = S();
  auto it = std::find_if(s.loaded.begin(), s.loaded.end(),
                         [&](const LoadedForm& l) { return l.form.get() == &form; });
  if (it == s.loaded.end()) return;
  s.graveyard.push_back(std::move(it->form));
  s.loaded.erase(it);
}

}  // namespace

namespace detail {

long NextHandle() noexcept { return S().nextHandle += 4; }
long NextZ() noexcept { return ++S().nextZ; }

void Fail(platform::rt::ErrorNumber number, std::string description) {
  if (description.empty()) description = platform::rt::DefaultDescription(number);
  throw platform::rt::RuntimeError(number, std::move(description));
}

bool ILess(std::string_view a, std::string_view b) noexcept { return platform::rt::StrComp(a, b, true) < 0; }

bool Contains(std::string_view text, std::string_view part) noexcept {
  return text.find(part) != std::string_view::npos;
}

std::string ControlPath(const Control& c) {
  std::string s = c.Parent().Name() + "." + c.Name();
  if (c.Index() >= 0) s += "(" + std::to_string(c.Index()) + ")";
  return s;
}

void ThrowNoArrayElement(const std::string& name, int index) {
  Fail(platform::rt::kNoArrayElement, "Control array element '" + std::to_string(index) + "' doesn't exist in " + name);
}
void ThrowArrayElementExists(const std::string& name, int index) {
  Fail(platform::rt::kArrayElementLoaded, "Object already loaded: " + name + "(" + std::to_string(index) + ")");
}

}  // namespace detail

// ---------------------------------------------------------------- events

EventScope::EventScope() noexcept { ++S().depth; }

EventScope::~EventScope() {
  if (--S().depth == 0) Flush();
}

int EventScope::Depth() noexcept { return S().depth; }

// ---------------------------------------------------------------- Form

Form::Form(std::string name) : name_(std::move(name)), caption_(name_), hwnd_(detail::NextHandle()) {}

Form::~Form() = default;

void Form::AddControl(Control* c) {
  c->SetTabIndex(static_cast<int>(controls_.size()));
  controls_.push_back(c);
}

void Form::RemoveControl(Control* c) noexcept {
  auto it = std::find(controls_.rbegin(), controls_.rend(), c);
  if (it != controls_.rend()) controls_.erase(std::next(it).base());
  if (activeControl_ == c) activeControl_ = nullptr;
}

Control* Form::FindControl(std::string_view name, int index) const {
  for (Control* c : controls_)
    if (c->Index() == index && rt::SameText(c->Name(), name)) return c;
  return nullptr;
}

void Form::RaiseResize() {
  EventScope scope;
  Form_Resize();
}

void Form::Activate() {
  State& s = S();
  if (s.active == this) return;
  s.active = this;
  EventScope scope;
  Form_Activate();
}

// The topmost form that is still shown becomes the active one.
void Form::ActivateTopmost() {
  State& s = S();
  Form* best = nullptr;
  for (auto& l : s.loaded)
    if (l.form->IsLoaded() && l.form->Visible() && (!best || l.form->ZRank() > best->ZRank())) best = l.form.get();
  if (!best) {
    s.active = nullptr;
    return;
  }
  best->Activate();
}

// The first input takes the focus when a form is first shown: the first
// control in tab order, except that a grid comes before the buttons ahead of
// it (a table of results opens with its cells ready for the keys), and the
// edit box a form lays over a grid's cell before that grid (a person types
// into the cell shown ready). A text box that opens so holds its text
// selected, as Tab leaves it: what a person types replaces a default value.
void Form::FocusFirstControl() {
  std::vector<Control*> stops;
  for (Control* c : controls_)
    if (c->CanHaveFocus() && c->TabStop() && c->IsReachable()) stops.push_back(c);
  if (stops.empty()) return;
  std::stable_sort(stops.begin(), stops.end(), [](Control* a, Control* b) { return a->TabIndex() < b->TabIndex(); });
  Control* first = stops.front();
  for (Control* c : stops) {
    if (dynamic_cast<MSFlexGrid*>(c)) {
      first = c;
      break;
    }
    if (!dynamic_cast<CommandButton*>(c)) break;
  }
  if (dynamic_cast<MSFlexGrid*>(first)) {
    auto over = [first](const Control* box) {
      return box->Container() == first->Container() && box->LeftTwips() >= first->LeftTwips() &&
             box->TopTwips() >= first->TopTwips() &&
             box->LeftTwips() + box->WidthTwips() <= first->LeftTwips() + first->WidthTwips() &&
             box->TopTwips() + box->HeightTwips() <= first->TopTwips() + first->HeightTwips();
    };
    for (Control* c : stops)
      if (dynamic_cast<TextBox*>(c) && over(c)) {
        first = c;
        break;
      }
  }
  activeControl_ = first;
  first->UserCaret(true);
  first->GotFocus();
}

Control* Form::NextTabStop(const Control* from, bool backwards) const {
  std::vector<Control*> stops;
  // A group of options is one stop: its chosen option (the arrow keys move
  // the choice within it).
  for (Control* c : controls_) {
    if (!c->CanHaveFocus() || !c->TabStop() || !c->IsReachable()) continue;
    if (auto* option = dynamic_cast<OptionButton*>(c); option && c != from && !option->IsGroupTabStop()) continue;
    stops.push_back(c);
  }
  auto before = [backwards](const Control* a, const Control* b) {
    return backwards ? a->TabIndex() > b->TabIndex() : a->TabIndex() < b->TabIndex();
  };
  Control* next = nullptr;
  for (Control* c : stops)
    if (from && c != from && before(from, c) && (!next || before(c, next))) next = c;
  if (!next)
    for (Control* c : stops)
      if (c != from && (!next || before(c, next))) next = c;
  // Round past the last: the control itself when it is the only stop.
  if (!next && from && std::find(stops.begin(), stops.end(), from) != stops.end()) next = const_cast<Control*>(from);
  return next;
}

bool Form::MoveFocusTo(Control& to) {
  EventScope scope;
  Control* from = activeControl_;
  if (from != &to) {
    if (from && to.CausesValidation() && from->Validate) {
      bool cancel = false;
      from->Validate(cancel);
      if (cancel) return false;
    }
    if (!loaded_) return false;
    if (from && activeControl_ == from) from->LostFocus();
    if (!loaded_) return false;
    activeControl_ = &to;
  }
  if (S().active != this && visible_) Activate();
  if (from != &to) to.GotFocus();
  return true;
}

void Form::Show(int modal, Form* owner) {
  if (!loaded_) detail::Fail(kFormNotLoaded);
  if (modal && visible_) detail::Fail(kFormAlreadyDisplayed);
  EventScope scope;
  if (owner) owner_ = owner;
  visible_ = true;
  zRank_ = detail::NextZ();
  if (!shownOnce_) {
    shownOnce_ = true;
    RaiseResize();
    if (!loaded_ || !visible_) return;
  }
  // A modal form is modal from the start, so that its window comes to the
  // screen as one (kept above the window it blocks).
  struct Pop {
    Form* f;
    ~Pop() {
      if (!f) return;
      auto& m = S().modal;
      m.erase(std::remove(m.begin(), m.end(), f), m.end());
      f->modal_ = false;
    }
  } pop{modal == vbModeless ? nullptr : this};
  if (modal != vbModeless) modal_ = true;
  // The window comes to the screen before its Activate runs, so that a form
  // whose Activate does long work (the processing window) is seen meanwhile,
  // when it is shown from an event (the Show's own scope aside).
  if (S().depth > 1) PaintDisplay();
  Activate();
  if (!loaded_ || !visible_) return;
  if (!activeControl_) FocusFirstControl();
  if (modal == vbModeless) return;

  State& s = S();
  s.modal.push_back(this);
  if (!loaded_ || !visible_) return;
  CurrentBackend().RunModal(*this);
  if (loaded_ && visible_)
    throw UnexpectedDialog("the modal form \"" + caption_ + "\" (" + name_ + ") is still open after its actions");
}

// The modeless forms a form owns (shown with it as owner: a page's dialog)
// close with it, hidden, so that none is left behind the page it served.
void Form::HideOwnedForms() {
  std::vector<Form*> owned;
  for (Form* f : Forms::Loaded())
    if (f != this && f->IsLoaded() && f->visible_ && f->owner_ == this && !f->modal_) owned.push_back(f);
  for (Form* f : owned)
    if (f->IsLoaded()) f->Hide();
}

void Form::Hide() {
  if (!visible_) return;
  visible_ = false;
  HideOwnedForms();
  if (S().active == this) ActivateTopmost();
}

void Form::SetVisible(bool v) {
  if (v)
    Show();
  else
    Hide();
}

void Form::SetFocus() {
  if (!loaded_ || !visible_ || !enabled_) detail::Fail(platform::rt::kInvalidCall);
  zRank_ = detail::NextZ();
  Activate();
}

void Form::ZOrder(int position) { zRank_ = position == vbSendToBack ? -detail::NextZ() : detail::NextZ(); }

void Form::SetWidth(double v) { Move(left_, top_, v, height_); }
void Form::SetHeight(double v) { Move(left_, top_, width_, v); }
void Form::Move(double left, double top) { Move(left, top, width_, height_); }

void Form::Move(double left, double top, double width, double height) {
  if (width < 0 || height < 0) detail::Fail(kInvalidPropertyValue);
  left_ = left;
  top_ = top;
  bool resized = width != width_ || height != height_;
  width_ = width;
  height_ = height;
  if (resized && loaded_) RaiseResize();
}

void Form::SetScaleMode(int mode) {
  TwipsPerUnit(mode);  // validates
  scaleMode_ = mode;
}

double Form::ScaleWidth() const { return std::max(0.0, width_ - 2 * kBorderTwips) / TwipsPerUnit(scaleMode_); }
double Form::ScaleHeight() const {
  return std::max(0.0, height_ - kCaptionTwips - 2 * kBorderTwips) / TwipsPerUnit(scaleMode_);
}

void Form::SetBackColor(long v) {
  ColourValue(v);  // validates
  backColor_ = v;
}

void Form::SetForeColor(long v) {
  ColourValue(v);
  foreColor_ = v;
}

void Form::PopupMenu(Menu& menu) {
  EventScope scope;
  if (Menu* chosen = CurrentBackend().PopupMenu(*this, menu)) chosen->Click();
}

// ---------------------------------------------------------------- Unload

bool Unload(Form& form, int unloadMode) {
  if (!form.loaded_) return true;
  EventScope scope;
  int cancel = 0;
  form.Form_QueryUnload(cancel, unloadMode);
  if (cancel) return false;
  if (!form.loaded_) return true;
  form.Form_Unload(cancel);
  if (cancel) return false;
  if (!form.loaded_) return true;
  form.loaded_ = false;
  bool wasActive = S().active == &form;
  form.visible_ = false;
  form.HideOwnedForms();
  form.activeControl_ = nullptr;
  Retire(form);
  if (wasActive) Form::ActivateTopmost();
  return true;
}

// ---------------------------------------------------------------- Forms

Form* Forms::Lookup(std::type_index type) {
  for (auto& l : S().loaded)
    if (l.type == type) return l.form.get();
  return nullptr;
}

Form& Forms::Adopt(std::type_index type, std::unique_ptr<Form> form) {
  State& s = S();
  Form& ref = *form;
  ref.loaded_ = true;
  s.loaded.push_back({type, std::move(form)});
  bool unloadedInLoad = false;
  {
    EventScope scope;
    try {
      ref.Form_Load();
    } catch (...) {
      // A form whose Load failed is not kept half made.
      if (ref.loaded_) {
        ref.loaded_ = false;
        ref.visible_ = false;
        if (s.active == &ref) s.active = nullptr;
        Retire(ref);
      }
      throw;
    }
    unloadedInLoad = !ref.loaded_;
  }
  if (unloadedInLoad) detail::Fail(kFormNotLoaded);
  return ref;
}

void Forms::RegisterFactory(std::string name, std::function<Form&()> factory) {
  S().classes[std::move(name)] = std::move(factory);
}

bool Forms::IsRegistered(std::string_view name) {
  auto& c = S().classes;
  return c.find(name) != c.end();
}

std::vector<std::string> Forms::RegisteredNames() {
  std::vector<std::string> names;
  for (const auto& [name, factory] : S().classes) names.push_back(name);
  return names;
}

Form* Forms::Find(std::string_view name) {
  for (auto& l : S().loaded)
    if (rt::SameText(l.form->Name(), name)) return l.form.get();
  return nullptr;
}

Form& Forms::GetByName(std::string_view name) {
  if (Form* f = Find(name)) return *f;
  auto& c = S().classes;
  auto it = c.find(name);
  if (it == c.end()) detail::Fail(platform::rt::kObjectRequired, "No form is named " + std::string(name));
  return it->second();
}

std::vector<Form*> Forms::Loaded() {
  std::vector<Form*> r;
  for (auto& l : S().loaded) r.push_back(l.form.get());
  return r;
}

Form* Forms::TopModal() {
  auto& m = S().modal;
  for (auto it = m.rbegin(); it != m.rend(); ++it)
    if ((*it)->IsLoaded() && (*it)->Visible()) return *it;
  return nullptr;
}

void Forms::DiscardAll() {
  State& s = S();
  for (auto& l : s.loaded) {
    l.form->loaded_ = false;
    l.form->visible_ = false;
    l.form->activeControl_ = nullptr;
    s.graveyard.push_back(std::move(l.form));
  }
  s.loaded.clear();
  s.active = nullptr;
  if (s.depth == 0) Flush();
}

void End() {
  Forms::DiscardAll();
  throw EndProgram{};
}

// ---------------------------------------------------------------- Screen, App

int ScreenObject::MousePointer() const noexcept { return S().mousePointer; }
void ScreenObject::SetMousePointer(int v) noexcept { S().mousePointer = v; }
Form* ScreenObject::ActiveForm() const noexcept { return S().active; }
Control* ScreenObject::ActiveControl() const noexcept { return S().active ? S().active->ActiveControl() : nullptr; }

ScreenObject& Screen() {
  static ScreenObject screen;
  return screen;
}

void Form::Refresh() noexcept {
  if (loaded_ && visible_) PaintDisplay();
}

int DoEvents() {
  PaintDisplay();
  if (S().depth == 0) Flush();
  return static_cast<int>(S().loaded.size());
}

Application& App() {
  static Application app = [] {
    Application a;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    a.Title = ec ? std::string("Project1") : exe.stem().string();
    return a;
  }();
  return app;
}

}  // namespace platform::ui
