#pragma once
// Forms: one class per form, its controls as members. A form is loaded on
// first reference (Forms::Get<F>() or a FormRef<F>): it is constructed with
// its design-time values, its Form_Load runs, and only then does the caller
// touch it. Unload runs Form_QueryUnload and Form_Unload and destroys it; the
// next reference loads a fresh one.
//
//   class SP_frm2 : public platform::ui::Form {
//    public:
//     SP_frm2() : Form("SP_frm2") {
//       Continue_Cmd.SetCaption("Continue");
//       Continue_Cmd.Click = [this] { Continue_Cmd_Click(); };
//     }
//     platform::ui::CommandButton Continue_Cmd{this, "Continue_Cmd"};
//    protected:
//     void Form_Load() override { ... }
//    private:
//     void Continue_Cmd_Click();
//   };
//   VARNELL_REGISTER_FORM(SP_frm2)   // in the form's .cpp: found by name
//
// A form unloaded while one of its own handlers runs stays in memory until
// the outermost event returns, so "Unload(*this)" inside a handler is safe.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/Picture.h"

namespace platform::ui {

class Menu;

class Form {
 public:
  explicit Form(std::string name);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& Name() const noexcept { return name_; }
  // False once the form has been unloaded (its object may still be alive
  // while an event of it is running).
  bool IsLoaded() const noexcept { return loaded_; }

  // Shows the form. Modal: the call returns when the form has been hidden
  // or unloaded; in the headless backend the scripted user acts on it
  // meanwhile. RuntimeError 400 when a form already shown modeless is shown
  // modally.
  // A modeless form shown with an owner stays in front of it and is hidden
  // with it (when the owner is hidden or unloaded).
  void Show(int modal = vbModeless, Form* owner = nullptr);
  void Hide();
  bool Visible() const noexcept { return visible_; }
  void SetVisible(bool v);
  bool IsModal() const noexcept { return modal_; }
  Form* Owner() const noexcept { return owner_; }

  bool Enabled() const noexcept { return enabled_; }
  void SetEnabled(bool v) noexcept { enabled_ = v; }

  // Brings the form to the front (0) or sends it to the back (1).
  void ZOrder(int position = vbBringToFront);
  long ZRank() const noexcept { return zRank_; }

  const std::string& Caption() const noexcept { return caption_; }
  void SetCaption(std::string v) { caption_ = std::move(v); }
  const std::string& Tag() const noexcept { return tag_; }
  void SetTag(std::string v) { tag_ = std::move(v); }
  const platform::ui::Picture& Icon() const noexcept { return icon_; }
  void SetIcon(platform::ui::Picture p) { icon_ = std::move(p); }

  // Outer position and size in twips. A change of size raises Form_Resize.
  double Left() const noexcept { return left_; }
  double Top() const noexcept { return top_; }
  double Width() const noexcept { return width_; }
  double Height() const noexcept { return height_; }
  void SetLeft(double v) noexcept { left_ = v; }
  void SetTop(double v) noexcept { top_ = v; }
  void SetWidth(double v);
  void SetHeight(double v);
  void Move(double left, double top);
  void Move(double left, double top, double width, double height);
  // Whether the form lays its controls out again when its size changes (it
  // has a Form_Resize of its own): only then may a person resize its window;
  // any other window keeps the size its program gives it. Known once the
  // form has raised Resize (its first Show); true before.
  bool LaysOutOnResize() const noexcept { return laysOut_; }

  // The inner size in the form's scale units: the outer size less a border
  // of 60 twips on each side and a caption bar of 345 twips.
  int ScaleMode() const noexcept { return scaleMode_; }
  void SetScaleMode(int mode);  // RuntimeError 380 for an unknown mode
  double ScaleWidth() const;
  double ScaleHeight() const;
  static constexpr double kBorderTwips = 60;
  static constexpr double kCaptionTwips = 345;

  bool KeyPreview() const noexcept { return keyPreview_; }
  void SetKeyPreview(bool v) noexcept { keyPreview_ = v; }
  int MousePointer() const noexcept { return mousePointer_; }
  void SetMousePointer(int v) noexcept { mousePointer_ = v; }
  long hWnd() const noexcept { return hwnd_; }
  platform::ui::Font& Font() noexcept { return font_; }
  // Background and text colours (Colours.h); RuntimeError 380 for a value
  // that is no colour.
  long BackColor() const noexcept { return backColor_; }
  void SetBackColor(long v);
  long ForeColor() const noexcept { return foreColor_; }
  void SetForeColor(long v);

  // Controls in the order they were created.
  const std::vector<Control*>& Controls() const noexcept { return controls_; }
  // A control by name (without regard to case) and array index (-1 for a
  // control outside an array); null when there is none.
  Control* FindControl(std::string_view name, int index = -1) const;
  // The control that has the focus on this form, or null.
  Control* ActiveControl() const noexcept { return activeControl_; }
  // The control the Tab key goes to from a control (null: from none), or
  // back to with Shift+Tab: the next one in TabIndex order that a person can
  // reach and that is a tab stop, round past the last; a group of options
  // is one stop, its chosen option. Null when there is none.
  Control* NextTabStop(const Control* from, bool backwards = false) const;

  // Shows a pop-up menu; the scripted user picks an item (or none).
  void PopupMenu(Menu& menu);

  void SetFocus();
  // Draws the form now on a display (nothing headless).
  void Refresh() noexcept;

 protected:
  // Events of the form, overridden by the form class.
  virtual void Form_Load() {}
  virtual void Form_Activate() {}
  virtual void Form_Resize() { laysOut_ = false; }  // no layout of its own
  virtual void Form_QueryUnload(int& /*Cancel*/, int /*UnloadMode*/) {}
  virtual void Form_Unload(int& /*Cancel*/) {}
  virtual void Form_KeyDown(int& /*KeyCode*/, int /*Shift*/) {}
  virtual void Form_KeyPress(int& /*KeyAscii*/) {}
  virtual void Form_KeyUp(int& /*KeyCode*/, int /*Shift*/) {}
  virtual void Form_Click() {}

 private:
  friend class Control;
  friend class Forms;
  friend class ScriptedUser;
  friend class UserActions;
  friend bool Unload(Form& form, int unloadMode);

  void AddControl(Control* c);
  void RemoveControl(Control* c) noexcept;
  void RaiseResize();
  void Activate();
  void FocusFirstControl();
  bool MoveFocusTo(Control& to);
  static void ActivateTopmost();

  std::string name_;
  std::string caption_;
  std::string tag_;
  platform::ui::Picture icon_;
  double left_ = 0, top_ = 0, width_ = 4800, height_ = 3600;
  int scaleMode_ = vbTwips;
  bool keyPreview_ = false;
  bool laysOut_ = true;
  int mousePointer_ = vbDefault;
  long hwnd_;
  long zRank_ = 0;
  bool loaded_ = false;
  bool visible_ = false;
  bool enabled_ = true;
  bool modal_ = false;
  bool shownOnce_ = false;
  Form* owner_ = nullptr;
  void HideOwnedForms();
  std::vector<Control*> controls_;
  Control* activeControl_ = nullptr;
  platform::ui::Font font_;
  long backColor_ = vbButtonFace;
  long foreColor_ = vbButtonText;
};

// Runs QueryUnload and Unload (either may cancel: then the form stays and
// the result is false), hides the form and destroys it. Unloading a form
// that is not loaded does nothing. unloadMode is what QueryUnload is told.
bool Unload(Form& form, int unloadMode = vbFormCode);

// The loaded forms, and the form classes known by name.
class Forms {
 public:
  // The loaded instance of F; loads one (constructor, then Form_Load) when
  // there is none.
  template <class F>
  static F& Get();
  template <class F>
  static bool IsLoaded() {
    return Lookup(typeid(F)) != nullptr;
  }

  // Registers a form class by name so that it can be found at run time.
  template <class F>
  static bool Register(std::string name) {
    RegisterFactory(std::move(name), [] () -> Form& { return Get<F>(); });
    return true;
  }
  static bool IsRegistered(std::string_view name);
  // The names of the registered form classes, in order without regard to case.
  static std::vector<std::string> RegisteredNames();
  // The loaded form of a name (without regard to case), or null.
  static Form* Find(std::string_view name);
  // The form of a registered name, loaded when it is not; RuntimeError 424
  // for a name that no form class has.
  static Form& GetByName(std::string_view name);

  // The loaded forms, in the order they were loaded.
  static std::vector<Form*> Loaded();
  // The modal form that has the user's attention, or null.
  static Form* TopModal();

  // Throws every form away without any event (End, and test fixtures).
  static void DiscardAll();

 private:
  friend class Form;
  friend bool Unload(Form& form, int unloadMode);
  static Form* Lookup(std::type_index type);
  static Form& Adopt(std::type_index type, std::unique_ptr<Form> form);
  static void RegisterFactory(std::string name, std::function<Form&()> factory);
};

template <class F>
F& Forms::Get() {
  if (Form* f = Lookup(typeid(F))) return static_cast<F&>(*f);
  return static_cast<F&>(Adopt(typeid(F), std::make_unique<F>()));
}

// A reference to the default instance of a form class that never dangles:
// each use finds the loaded form, or loads a fresh one.
template <class F>
class FormRef {
 public:
  F* operator->() const { return &Forms::Get<F>(); }
  F& operator*() const { return Forms::Get<F>(); }
  bool IsLoaded() const { return Forms::IsLoaded<F>(); }
};

// Registers a form class under its own name (use once, in a .cpp file).
#define VARNELL_REGISTER_FORM(F) \
  [[maybe_unused]] static const bool varnell_form_registered_##F = ::platform::ui::Forms::Register<F>(#F);

// Thrown by End: the program ends at once, without unload events. The
// program's main (or the session player) catches it.
struct EndProgram {};
[[noreturn]] void End();

// The screen: the program-wide mouse pointer, the active form and control.
class ScreenObject {
 public:
  int MousePointer() const noexcept;
  void SetMousePointer(int v) noexcept;
  Form* ActiveForm() const noexcept;
  Control* ActiveControl() const noexcept;
  int TwipsPerPixelX() const noexcept { return kTwipsPerPixel; }
  int TwipsPerPixelY() const noexcept { return kTwipsPerPixel; }
  double Width() const noexcept { return 1280.0 * kTwipsPerPixel; }
  double Height() const noexcept { return 1024.0 * kTwipsPerPixel; }
};
ScreenObject& Screen();

// Lets pending work run: on a display, the screen is brought up to date and
// drawn (Display::Paint); headless there is nothing beyond releasing unloaded
// forms. Returns the number of loaded forms.
int DoEvents();

// Settings of the running program.
struct Application {
  std::string Title;  // the title of message boxes that have none
};
// Title defaults to the executable's name.
Application& App();

}  // namespace platform::ui
