/*
 * Control stores its position and size in twips. Every property read or write converts them
 * through ContainerUnit, which is the container's ScaleUnit or, without a container, the form's
 * scale mode. Constructing a control registers it with its form and gives it a fresh handle and z
 * rank. The destructor unregisters it, so the form must outlive its controls.
 */
#include "platform/ui/Control.h"

#include "Internal.h"
#include "platform/rt/Error.h"
#include "platform/ui/Form.h"
#include "platform/ui/Picture.h"

namespace platform::ui {

Control::Control(Form* form, std::string name, int index)
    : form_(form), name_(std::move(name)), index_(index), hwnd_(detail::NextHandle()), zRank_(detail::NextZ()) {
  // AddControl gives the new control a tab index equal to the number of controls already on the
  // form.
  form_->AddControl(this);
}

Control::~Control() { form_->RemoveControl(this); }

void Control::SetContainer(Control& c) {
  // The container must be a container control on the same form, and never the control itself.
  if (!c.IsContainer() || &c.Parent() != form_ || &c == this) detail::Fail(platform::rt::kInvalidCall);
  container_ = &c;
}

double Control::ContainerUnit() const noexcept {
  if (container_) return container_->ScaleUnit();
  return TwipsPerUnit(form_->ScaleMode());
}

// Each read divides by the unit. For example, with a unit of 15 twips, a left_ of 1440 reads as
// 96.
double Control::Left() const { return left_ / ContainerUnit(); }
double Control::Top() const { return top_ / ContainerUnit(); }
double Control::Width() const { return width_ / ContainerUnit(); }
double Control::Height() const { return height_ / ContainerUnit(); }
void Control::SetLeft(double v) { left_ = v * ContainerUnit(); }
void Control::SetTop(double v) { top_ = v * ContainerUnit(); }
// Width and Height go through Move so that a real size change raises OnResized. SetLeft and SetTop
// never do.
void Control::SetWidth(double v) { Move(Left(), Top(), v, Height()); }
void Control::SetHeight(double v) { Move(Left(), Top(), Width(), v); }
void Control::Move(double left, double top) {
  SetLeft(left);
  SetTop(top);
}

void Control::Move(double left, double top, double width, double height) {
  if (width < 0 || height < 0) detail::Fail(kInvalidPropertyValue);
  double unit = ContainerUnit();
  left_ = left * unit;
  top_ = top * unit;
  // Compares in twips before storing, so a pure move does not call OnResized.
  bool resized = width * unit != width_ || height * unit != height_;
  width_ = width * unit;
  height_ = height * unit;
  if (resized) OnResized();
}

bool Control::IsReachable() const {
  // The control, every container up the chain, and the form must all be shown and enabled.
  if (!visible_ || !enabled_) return false;
  for (const Control* c = container_; c; c = c->container_)
    if (!c->visible_ || !c->enabled_) return false;
  return form_->IsLoaded() && form_->Visible() && form_->Enabled();
}

// Sending to the back takes a rank below every rank handed out so far. Bringing to the front takes
// one above them.
void Control::ZOrder(int position) { zRank_ = position == vbSendToBack ? -detail::NextZ() : detail::NextZ(); }

bool Control::SetFocus() {
  if (!CanHaveFocus() || !IsReachable()) detail::Fail(platform::rt::kInvalidCall);
  return form_->MoveFocusTo(*this);
}

void Control::SetBackColor(long v) {
  // ColourValue throws on an invalid colour. Its result is discarded so that the stored value
  // keeps a system colour index as given.
  ColourValue(v);  // validates
  backColor_ = v;
}

void Control::SetForeColor(long v) {
  ColourValue(v);
  foreColor_ = v;
}

// The default handles no key. Returning false tells the caller that the key was not used.
bool Control::UserKeyDown(int, int) { return false; }

}  // namespace platform::ui
