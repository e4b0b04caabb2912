#pragma once
// Colours as the system's code writes them: an RGB value (red | green << 8 |
// blue << 16) or a system colour (0x80000000 plus the colour's index), which
// stands for whatever the desktop's scheme gives that element. Forms and
// controls start with the system colours the platform gives their kind.

#include <cstdint>

namespace platform::ui {

enum SystemColorConstants : long {
  vbScrollBars = 0x80000000L,
  vbDesktop = 0x80000001L,
  vbActiveTitleBar = 0x80000002L,
  vbInactiveTitleBar = 0x80000003L,
  vbMenuBar = 0x80000004L,
  vbWindowBackground = 0x80000005L,
  vbWindowFrame = 0x80000006L,
  vbMenuText = 0x80000007L,
  vbWindowText = 0x80000008L,
  vbTitleBarText = 0x80000009L,
  vbActiveBorder = 0x8000000AL,
  vbInactiveBorder = 0x8000000BL,
  vbApplicationWorkspace = 0x8000000CL,
  vbHighlight = 0x8000000DL,
  vbHighlightText = 0x8000000EL,
  vbButtonFace = 0x8000000FL,
  vbButtonShadow = 0x80000010L,
  vbGrayText = 0x80000011L,
  vbButtonText = 0x80000012L,
  vbInactiveCaptionText = 0x80000013L,
  vb3DHighlight = 0x80000014L,
  vb3DDKShadow = 0x80000015L,
  vb3DLight = 0x80000016L,
  vbInfoText = 0x80000017L,
  vbInfoBackground = 0x80000018L,
};

constexpr long RGB(int red, int green, int blue) noexcept {
  return (red & 0xFF) | ((green & 0xFF) << 8) | (static_cast<long>(blue & 0xFF) << 16);
}

// True for an RGB value or a system colour the platform knows.
bool IsValidColour(long colour) noexcept;
// The RGB value a colour shows as: an RGB value itself, a system colour the
// one of the platform's default scheme (button face RGB(192, 192, 192),
// window white, text black, highlight RGB(0, 0, 128) ...). RuntimeError 380
// for a value that is neither.
std::uint32_t ColourValue(long colour);

}  // namespace platform::ui
