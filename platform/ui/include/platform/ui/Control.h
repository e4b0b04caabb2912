#pragma once
// The base of every control: name and index, position and size in the
// container's scale units, visibility, enabled state, focus, z-order and the
// events that all controls share. Event handlers are bound by assignment:
//
//   Continue_Cmd.Click = [this] { Continue_Cmd_Click(); };
//
// A handler runs inside an event scope, so that a form unloaded by its own
// handler is destroyed only once the outermost event has returned.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/Colours.h"
#include "platform/ui/Constants.h"

namespace platform::ui {

class Form;
class DataObject;
class ScriptedUser;

// Marks code that runs on behalf of an event. While any scope is open, forms
// that are unloaded stay in memory; the last scope to close destroys them.
class EventScope {
 public:
  EventScope() noexcept;
  ~EventScope();
  EventScope(const EventScope&) = delete;
  EventScope& operator=(const EventScope&) = delete;
  static int Depth() noexcept;
};

// One event of a control: a handler slot. Raising an event without a handler
// does nothing.
template <class... Args>
class Event {
 public:
  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  template <class F>
  Event& operator=(F&& handler) {
    handler_ = std::forward<F>(handler);
    return *this;
  }
  explicit operator bool() const noexcept { return static_cast<bool>(handler_); }

  void operator()(Args... args) const {
    if (!handler_) return;
    EventScope scope;
    handler_(std::forward<Args>(args)...);
  }

 private:
  std::function<void(Args...)> handler_;
};

// The font of a form or control (name, size, character set, style).
struct Font {
  std::string Name = "MS Sans Serif";
  double Size = 8.25;
  int Charset = 0;
  bool Bold = false;
  bool Italic = false;
};

class Control {
 public:
  // Registers the control with its form. index is -1 for a control that is
  // not an element of a control array.
  Control(Form* form, std::string name, int index = -1);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // The control's class as the platform names it ("TextBox", "Label", ...).
  virtual const char* TypeName() const = 0;

  const std::string& Name() const noexcept { return name_; }
  int Index() const noexcept { return index_; }
  Form& Parent() const noexcept { return *form_; }

  // The frame or picture box that holds the control; null for the form itself.
  Control* Container() const noexcept { return container_; }
  // Throws RuntimeError 5 when c cannot hold controls.
  void SetContainer(Control& c);
  void SetContainerToForm() noexcept { container_ = nullptr; }
  virtual bool IsContainer() const noexcept { return false; }

  // Position and size in the scale units of the container (twips unless the
  // form or picture box that holds it sets another ScaleMode).
  double Left() const;
  double Top() const;
  double Width() const;
  double Height() const;
  void SetLeft(double v);
  void SetTop(double v);
  void SetWidth(double v);
  void SetHeight(double v);
  void Move(double left, double top);
  void Move(double left, double top, double width, double height);

  // The same in twips, whatever the container's scale.
  double LeftTwips() const noexcept { return left_; }
  double TopTwips() const noexcept { return top_; }
  double WidthTwips() const noexcept { return width_; }
  double HeightTwips() const noexcept { return height_; }

  bool Visible() const noexcept { return visible_; }
  void SetVisible(bool v) { visible_ = v; }
  bool Enabled() const noexcept { return enabled_; }
  void SetEnabled(bool v) { enabled_ = v; }

  // True when a person can reach the control: it, every container around it
  // and its form are visible and enabled.
  bool IsReachable() const;

  const std::string& Tag() const noexcept { return tag_; }
  void SetTag(std::string v) { tag_ = std::move(v); }
  const std::string& ToolTipText() const noexcept { return toolTipText_; }
  void SetToolTipText(std::string v) { toolTipText_ = std::move(v); }

  int TabIndex() const noexcept { return tabIndex_; }
  void SetTabIndex(int v) noexcept { tabIndex_ = v; }
  bool TabStop() const noexcept { return tabStop_; }
  void SetTabStop(bool v) noexcept { tabStop_ = v; }
  bool CausesValidation() const noexcept { return causesValidation_; }
  void SetCausesValidation(bool v) noexcept { causesValidation_ = v; }

  int MousePointer() const noexcept { return mousePointer_; }
  void SetMousePointer(int v) noexcept { mousePointer_ = v; }
  int OLEDropMode() const noexcept { return oleDropMode_; }
  void SetOLEDropMode(int v) noexcept { oleDropMode_ = v; }

  platform::ui::Font& Font() noexcept { return font_; }
  const platform::ui::Font& Font() const noexcept { return font_; }

  // Background and text colours (Colours.h); RuntimeError 380 for a value
  // that is no colour. Each kind starts with the platform's system colours.
  long BackColor() const noexcept { return backColor_; }
  void SetBackColor(long v);
  long ForeColor() const noexcept { return foreColor_; }
  void SetForeColor(long v);

  // A number that stands for the control's window.
  long hWnd() const noexcept { return hwnd_; }

  // Brings the control to the front (0) or sends it to the back (1) among
  // the controls of its container.
  void ZOrder(int position = vbBringToFront);
  // Stacking rank within the container: higher is nearer the front.
  long ZRank() const noexcept { return zRank_; }

  // Moves the focus here, as a person would: Validate of the control that
  // has it (when this one causes validation; its Cancel keeps the focus
  // there), LostFocus there, then GotFocus here. Throws RuntimeError 5 when
  // the control cannot take the focus (hidden, disabled, or its form is not
  // shown). Returns false when Validate kept the focus away.
  bool SetFocus();
  // True for controls that can hold the focus.
  virtual bool CanHaveFocus() const noexcept { return false; }

  void Refresh() noexcept {}

  // Events every control may raise.
  Event<> Click;
  Event<> DblClick;
  Event<> GotFocus;
  Event<> LostFocus;
  Event<bool&> Validate;                           // Cancel
  Event<int&, int> KeyDown;                        // KeyCode, Shift
  Event<int&> KeyPress;                            // KeyAscii
  Event<int&, int> KeyUp;                          // KeyCode, Shift
  Event<int, int, double, double> MouseDown;       // Button, Shift, X, Y
  Event<int, int, double, double> MouseUp;         // Button, Shift, X, Y
  Event<int, int, double, double> MouseMove;       // Button, Shift, X, Y
  Event<DataObject&, int&, int, int, double, double, int> OLEDragOver;  // Data, Effect, Button, Shift, X, Y, State
  Event<DataObject&, int&, int, int, double, double> OLEDragDrop;       // Data, Effect, Button, Shift, X, Y

 protected:
  friend class ScriptedUser;
  friend class UserActions;
  friend class Form;

  // The size a control gets before the form sets it.
  void SetDesignSize(double widthTwips, double heightTwips) noexcept {
    width_ = widthTwips;
    height_ = heightTwips;
  }
  // The colours a kind starts with (a text box: window and window text).
  void SetDesignColours(long back, long fore) noexcept {
    backColor_ = back;
    foreColor_ = fore;
  }
  // Called after the size changed (twips).
  virtual void OnResized() {}

  // What a person's actions do after the events that precede them. Each
  // returns false when the control does not support the action.
  virtual void UserClick() { Click(); }
  virtual bool UserKeyDown(int keyCode, int shift);   // default action of a key
  virtual void UserKeyPress(int /*keyAscii*/) {}     // default action of a character
  // Whether Enter does something of the control's own instead of clicking
  // the form's default button (a folder list opens its highlighted folder).
  virtual bool TakesEnter() const noexcept { return false; }
  virtual bool UserChoose(std::string_view /*entry*/) { return false; }
  virtual bool UserSetText(std::string_view /*text*/) { return false; }
  // Where a person's focus puts a text field's caret: the Tab key selects
  // the whole text (selectAll), a click puts the caret after the text.
  virtual void UserCaret(bool /*selectAll*/) {}
  // The text a person reads on the control.
  virtual std::string DisplayText() const { return {}; }
  // Twips per unit of this container's scale (containers only).
  virtual double ScaleUnit() const noexcept { return 1.0; }
  // Twips per unit of the scale the control's position is given in.
  double ContainerUnit() const noexcept;

 private:

  Form* form_;
  std::string name_;
  int index_;
  Control* container_ = nullptr;
  double left_ = 0, top_ = 0, width_ = 1215, height_ = 375;
  bool visible_ = true;
  bool enabled_ = true;
  bool tabStop_ = true;
  bool causesValidation_ = true;
  int tabIndex_ = 0;
  int mousePointer_ = vbDefault;
  int oleDropMode_ = vbOLEDropNone;
  long hwnd_;
  long zRank_;
  std::string tag_;
  std::string toolTipText_;
  platform::ui::Font font_;
  long backColor_ = vbButtonFace;
  long foreColor_ = vbButtonText;
};

// A control array: elements of one kind that share a name and are told apart
// by their index. Elements exist for the indexes given at construction;
// Load adds one at run time and Unload removes it.
template <class T>
class ControlArray {
 public:
  ControlArray(Form* form, std::string name, std::vector<int> indexes = {0})
      : form_(form), name_(std::move(name)) {
    for (int i : indexes) Create(i);
  }
  // Elements 0 .. count - 1.
  ControlArray(Form* form, std::string name, int count) : form_(form), name_(std::move(name)) {
    for (int i = 0; i < count; ++i) Create(i);
  }
  ControlArray(const ControlArray&) = delete;
  ControlArray& operator=(const ControlArray&) = delete;

  const std::string& Name() const noexcept { return name_; }

  // The element of an index; RuntimeError 340 when there is none.
  T& operator[](int index) const { return At(index); }
  T& operator()(int index) const { return At(index); }
  bool Exists(int index) const { return items_.count(index) != 0; }

  // Adds the element of a new index (RuntimeError 360 when it exists). It
  // takes the container, position and size of the lowest element and starts
  // hidden.
  T& Load(int index);
  // Removes an element added by Load (RuntimeError 340 when there is none).
  void Unload(int index);

  int Count() const noexcept { return static_cast<int>(items_.size()); }
  int LBound() const { return items_.empty() ? 0 : items_.begin()->first; }
  int UBound() const { return items_.empty() ? -1 : items_.rbegin()->first; }

  // Iteration in index order, yielding elements.
  class iterator {
   public:
    using Base = typename std::map<int, std::unique_ptr<T>>::const_iterator;
    explicit iterator(Base it) : it_(it) {}
    T& operator*() const { return *it_->second; }
    T* operator->() const { return it_->second.get(); }
    iterator& operator++() {
      ++it_;
      return *this;
    }
    bool operator==(const iterator& o) const { return it_ == o.it_; }
    bool operator!=(const iterator& o) const { return it_ != o.it_; }

   private:
    Base it_;
  };
  iterator begin() const { return iterator(items_.begin()); }
  iterator end() const { return iterator(items_.end()); }

 private:
  T& At(int index) const;
  T& Create(int index);

  Form* form_;
  std::string name_;
  std::map<int, std::unique_ptr<T>> items_;
};

namespace detail {
[[noreturn]] void ThrowNoArrayElement(const std::string& name, int index);
[[noreturn]] void ThrowArrayElementExists(const std::string& name, int index);
}  // namespace detail

template <class T>
T& ControlArray<T>::At(int index) const {
  auto it = items_.find(index);
  if (it == items_.end()) detail::ThrowNoArrayElement(name_, index);
  return *it->second;
}

template <class T>
T& ControlArray<T>::Create(int index) {
  if (items_.count(index)) detail::ThrowArrayElementExists(name_, index);
  auto item = std::make_unique<T>(form_, name_, index);
  T& ref = *item;
  items_.emplace(index, std::move(item));
  return ref;
}

template <class T>
T& ControlArray<T>::Load(int index) {
  T* first = items_.empty() ? nullptr : items_.begin()->second.get();
  T& ref = Create(index);
  if (first) {
    if (first->Container()) ref.SetContainer(*first->Container());
    ref.Move(first->Left(), first->Top(), first->Width(), first->Height());
    ref.SetVisible(false);
  }
  return ref;
}

template <class T>
void ControlArray<T>::Unload(int index) {
  auto it = items_.find(index);
  if (it == items_.end()) detail::ThrowNoArrayElement(name_, index);
  items_.erase(it);
}

}  // namespace platform::ui
