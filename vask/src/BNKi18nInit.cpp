#include "BNKi18nInit.h"

#include "VaskModule.h"

namespace vask {

BNKi18nInit::BNKi18nInit() : Object("BNKi18nInit", Members(), &Module()) {
  // Like Vask, each object keeps the module loaded for good.
  Module().Lock();
}

const platform::com::MemberTable& BNKi18nInit::Members() {
  static const platform::com::MemberTable table;
  return table;
}

void* BNKi18nInit::FindInterface(const platform::com::Guid& iid) noexcept {
  if (iid == kIBNKi18nInitId) return static_cast<platform::com::IDispatch*>(this);
  return Object::FindInterface(iid);
}

}  // namespace vask
