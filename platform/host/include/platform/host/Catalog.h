#pragma once
// The host application as a tool library sees it: its catalog (the objects
// the user selected, the location the catalog shows) and the event that tells
// when the selection changes. HostApplication is the stand-in that a host
// program (tools/benchkit) or a test drives.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/com/Object.h"

namespace platform::host {

using com::Guid;
using com::IDispatch;
using com::Ptr;

// An object of the catalog tree.
class ICatalogObject : public com::IUnknown {
 public:
  static constexpr Guid kIid{"{6A1B2C01-3D4E-4F50-8A61-0B1C2D3E4F10}"};
  virtual std::string get_DisplayName() = 0;
  virtual Ptr<IDispatch> get_InternalName() = 0;  // the name object (an input item)

 protected:
  ~ICatalogObject() = default;
};

class ICatalogSelection : public com::IUnknown {
 public:
  static constexpr Guid kIid{"{6A1B2C01-3D4E-4F50-8A61-0B1C2D3E4F11}"};
  virtual int32_t get_Count() = 0;
  virtual Ptr<IDispatch> get_FirstSelected() = 0;  // empty when nothing is selected
  virtual void Reset() = 0;
  virtual Ptr<IDispatch> Next() = 0;               // empty after the last
  virtual Ptr<IDispatch> get_Location() = 0;       // the object the catalog shows

 protected:
  ~ICatalogSelection() = default;
};

class ISelectionEvents : public com::IUnknown {
 public:
  static constexpr Guid kIid{"{6A1B2C01-3D4E-4F50-8A61-0B1C2D3E4F12}"};
  virtual void OnSelectionChanged() = 0;

 protected:
  ~ISelectionEvents() = default;
};

class ISelectionEventSource : public com::IUnknown {
 public:
  static constexpr Guid kIid{"{6A1B2C01-3D4E-4F50-8A61-0B1C2D3E4F13}"};
  // Subscribes a sink; returns the cookie for Unadvise.
  virtual int32_t Advise(Ptr<ISelectionEvents> sink) = 0;
  virtual void Unadvise(int32_t cookie) = 0;

 protected:
  ~ISelectionEventSource() = default;
};

// The hook object a command's OnCreate receives.
class IBenchkitApplication : public com::IUnknown {
 public:
  static constexpr Guid kIid{"{6A1B2C01-3D4E-4F50-8A61-0B1C2D3E4F14}"};
  virtual Ptr<IDispatch> get_CatalogSelection() = 0;  // answers ICatalogSelection
  // The source of selection events; empty when the host offers none.
  virtual Ptr<IDispatch> get_SelectionEvents() = 0;   // answers ISelectionEventSource

 protected:
  ~IBenchkitApplication() = default;
};

// A catalog object over a name object.
Ptr<IDispatch> MakeCatalogObject(std::string displayName, Ptr<IDispatch> name);

class HostApplication : public com::Object,
                        public IBenchkitApplication,
                        public ICatalogSelection,
                        public ISelectionEventSource {
 public:
  HostApplication();
  static const com::MemberTable& MemberList();

  // Replaces the selection (catalog objects) and raises the event.
  void Select(std::vector<Ptr<IDispatch>> objects);
  // Sets what the catalog shows (a catalog object; its display name "Catalog"
  // is the root of the tree).
  void SetLocation(Ptr<IDispatch> location);
  // A host without selection events (OnCreate of event-driven tools fails).
  void SetOffersSelectionEvents(bool offers) { offersEvents_ = offers; }
  int32_t SubscriberCount() const { return static_cast<int32_t>(sinks_.size()); }

  // IBenchkitApplication
  Ptr<IDispatch> get_CatalogSelection() override;
  Ptr<IDispatch> get_SelectionEvents() override;
  // ICatalogSelection
  int32_t get_Count() override { return static_cast<int32_t>(selected_.size()); }
  Ptr<IDispatch> get_FirstSelected() override;
  void Reset() override { next_ = 0; }
  Ptr<IDispatch> Next() override;
  Ptr<IDispatch> get_Location() override { return location_; }
  // ISelectionEventSource
  int32_t Advise(Ptr<ISelectionEvents> sink) override;
  void Unadvise(int32_t cookie) override;

 protected:
  void* FindInterface(const Guid& iid) noexcept override;

 private:
  std::vector<Ptr<IDispatch>> selected_;
  size_t next_ = 0;
  Ptr<IDispatch> location_;
  bool offersEvents_ = true;
  std::map<int32_t, Ptr<ISelectionEvents>> sinks_;
  int32_t nextCookie_ = 1;
};

Ptr<HostApplication> MakeHostApplication();

}  // namespace platform::host
