/*
 * Exposes two dispatch objects. CatalogObject pairs a display name with a name object and offers
 * both through its dispatch members and ICatalogObject. HostApplication is one object that serves
 * as the application, the catalog selection and, when offersEvents_ is set, the selection event
 * source. Select replaces the selected objects, restarts the Next cursor and tells every advised
 * sink.
 */
#include "platform/host/Catalog.h"

namespace platform::host {

using com::Arguments;
using com::CallKind;
using com::MemberTable;
using com::Object;
using com::Variant;

namespace {

class CatalogObject : public Object, public ICatalogObject {
 public:
  CatalogObject(std::string displayName, Ptr<IDispatch> name)
      : Object("CatalogObject", Members()), displayName_(std::move(displayName)), name_(std::move(name)) {}
  static const MemberTable& Members() {
    using enum CallKind;
    // Dispatch id 0 reads the display name and id 1 reads the name object itself; both are
    // read-only properties that take no arguments.
    static const MemberTable table = MemberTable::Of<CatalogObject>({
        {0, "Name", PropertyGet, 0, 0, [](CatalogObject& s, Arguments&) -> Variant { return s.displayName_; }},
        {1, "InternalObjectName", PropertyGet, 0, 0,
         [](CatalogObject& s, Arguments&) -> Variant { return s.name_; }},
    });
    return table;
  }
  std::string get_DisplayName() override { return displayName_; }
  Ptr<IDispatch> get_InternalName() override { return name_; }

 protected:
  void* FindInterface(const Guid& iid) noexcept override {
    if (iid == ICatalogObject::kIid) return static_cast<ICatalogObject*>(this);
    return Object::FindInterface(iid);
  }

 private:
  std::string displayName_;
  Ptr<IDispatch> name_;
};

}  // namespace

Ptr<IDispatch> MakeCatalogObject(std::string displayName, Ptr<IDispatch> name) {
  return com::AsDispatch(com::Make<CatalogObject>(std::move(displayName), std::move(name)));
}

HostApplication::HostApplication() : Object("Application", MemberList()) {}

const MemberTable& HostApplication::MemberList() {
  using enum CallKind;
  static const MemberTable table = MemberTable::Of<HostApplication>({
      {1, "SelectedCount", PropertyGet, 0, 0,
       [](HostApplication& s, Arguments&) -> Variant { return s.get_Count(); }},
  });
  return table;
}

void* HostApplication::FindInterface(const Guid& iid) noexcept {
  if (iid == IBenchkitApplication::kIid) return static_cast<IBenchkitApplication*>(this);
  if (iid == ICatalogSelection::kIid) return static_cast<ICatalogSelection*>(this);
  // When offersEvents_ is off, the event source interface is refused outright, which matches
  // get_SelectionEvents returning null.
  if (iid == ISelectionEventSource::kIid) {
    if (!offersEvents_) return nullptr;
    return static_cast<ISelectionEventSource*>(this);
  }
  return Object::FindInterface(iid);
}

void HostApplication::Select(std::vector<Ptr<IDispatch>> objects) {
  selected_ = std::move(objects);
  // A new selection restarts Next at its first object.
  next_ = 0;
  // A copy: a sink may unsubscribe while it is told.
  auto sinks = sinks_;
  for (auto& [cookie, sink] : sinks) sink->OnSelectionChanged();
}

void HostApplication::SetLocation(Ptr<IDispatch> location) { location_ = std::move(location); }

// The selection is this same object, handed out through its Object base as a dispatch pointer.
Ptr<IDispatch> HostApplication::get_CatalogSelection() { return Ptr<IDispatch>(static_cast<Object*>(this)); }

Ptr<IDispatch> HostApplication::get_SelectionEvents() {
  if (!offersEvents_) return {};
  return Ptr<IDispatch>(static_cast<Object*>(this));
}

Ptr<IDispatch> HostApplication::get_FirstSelected() {
  return selected_.empty() ? Ptr<IDispatch>() : selected_.front();
}

Ptr<IDispatch> HostApplication::Next() {
  // Hands out each selected object once, in order, then null until Select runs again;
  // get_FirstSelected does not move this cursor.
  return next_ < selected_.size() ? selected_[next_++] : Ptr<IDispatch>();
}

int32_t HostApplication::Advise(Ptr<ISelectionEvents> sink) {
  // Cookies come from a counter that only grows, so a cookie that has been given up is not handed
  // out again; Unadvise with an unknown cookie erases nothing.
  int32_t cookie = nextCookie_++;
  sinks_[cookie] = std::move(sink);
  return cookie;
}

void HostApplication::Unadvise(int32_t cookie) { sinks_.erase(cookie); }

Ptr<HostApplication> MakeHostApplication() { return com::Make<HostApplication>(); }

}  // namespace platform::host
