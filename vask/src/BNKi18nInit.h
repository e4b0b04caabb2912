#pragma once
// BNKi18nInit: a creatable class without members.

#include "platform/com/Object.h"

namespace vask {

class BNKi18nInit : public platform::com::Object {
 public:
  BNKi18nInit();

  static const platform::com::MemberTable& Members();

 protected:
  void* FindInterface(const platform::com::Guid& iid) noexcept override;
};

}  // namespace vask
