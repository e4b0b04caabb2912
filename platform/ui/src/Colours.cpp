#include "platform/ui/Colours.h"

#include <array>

#include "Internal.h"
#include "platform/ui/Constants.h"

namespace platform::ui {
namespace {

constexpr long kSystemBit = 0x80000000L;

// The platform's default scheme, by system colour index.
constexpr std::array<long, 25> kDefaultScheme = {
    RGB(192, 192, 192),  // scroll bars
    RGB(0, 128, 128),    // desktop
    RGB(0, 0, 128),      // active title bar
    RGB(128, 128, 128),  // inactive title bar
    RGB(192, 192, 192),  // menu bar
    RGB(255, 255, 255),  // window background
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // title bar text
    RGB(192, 192, 192),  // active border
    RGB(192, 192, 192),  // inactive border
    RGB(128, 128, 128),  // application workspace
    RGB(0, 0, 128),      // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(192, 192, 192),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(192, 192, 192),  // inactive caption text
    RGB(255, 255, 255),  // 3D highlight
    RGB(0, 0, 0),        // 3D dark shadow
    RGB(223, 223, 223),  // 3D light
    RGB(0, 0, 0),        // tooltip text
    RGB(255, 255, 225),  // tooltip background
};

// A system colour kept in a 32-bit integer is negative: the same colour.
long Unsigned32(long colour) noexcept { return colour < 0 && colour >= -kSystemBit ? colour + 2 * kSystemBit : colour; }

}  // namespace

bool IsValidColour(long colour) noexcept {
  colour = Unsigned32(colour);
  if (colour >= 0 && colour <= 0xFFFFFF) return true;
  return colour >= kSystemBit && colour - kSystemBit < static_cast<long>(kDefaultScheme.size());
}

std::uint32_t ColourValue(long colour) {
  if (!IsValidColour(colour)) detail::Fail(kInvalidPropertyValue);
  colour = Unsigned32(colour);
  if (colour >= kSystemBit) return static_cast<std::uint32_t>(kDefaultScheme[colour - kSystemBit]);
  return static_cast<std::uint32_t>(colour);
}

}  // namespace platform::ui
