#pragma once
// StringRes: the library's automation class. Its one method GetString returns
// the text of a number from the string table.

#include <cstdint>
#include <string>

#include "platform/com/Guid.h"
#include "platform/com/Object.h"

namespace glossa {

inline constexpr platform::com::Guid kLibraryId{"{F553B2D0-5B41-11D3-9F71-00C04F6BC61D}"};
inline constexpr platform::com::Guid kStringResInterfaceId{"{F553B2D1-5B41-11D3-9F71-00C04F6BC61D}"};
inline constexpr platform::com::Guid kStringResClassId{"{F553B2D2-5B41-11D3-9F71-00C04F6BC61D}"};
inline constexpr platform::com::DispId kGetStringDispId = 0x60030000;

class StringRes : public platform::com::Object {
 public:
  StringRes();

  // The text of `id`; a number without a text raises the resource-not-found
  // run-time error.
  std::string GetString(int32_t id) const;

  static const platform::com::MemberTable& Members();

 protected:
  void* FindInterface(const platform::com::Guid& iid) noexcept override;
};

}  // namespace glossa
