#pragma once
// Bitmaps in memory, reached by handle as the platform's drawing calls reach
// them, and the pixels that a window (a picture box) shows. Colours are
// RGB values as the platform writes them: red | green << 8 | blue << 16.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::host {

constexpr uint32_t Rgb(uint8_t red, uint8_t green, uint8_t blue) {
  return red | (uint32_t{green} << 8) | (uint32_t{blue} << 16);
}

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // row by row from the top

  Bitmap() = default;
  Bitmap(int w, int h, uint32_t fill = 0)
      : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// Keeps a bitmap and returns its handle (never 0).
int32_t AddBitmap(Bitmap bitmap);
// The bitmap of a handle, or null.
Bitmap* FindBitmap(int32_t handle);
// Frees a handle; false when it was none.
bool DeleteBitmap(int32_t handle);

// The pixels a window shows, made (filled with `background`) or resized on
// first use at the given size in pixels.
Bitmap& WindowSurface(long hwnd, int width, int height, uint32_t background = Rgb(255, 255, 255));
// The pixels of a window, or null when nothing was drawn in it.
Bitmap* FindWindowSurface(long hwnd);

}  // namespace platform::host

namespace platform::host {

// The face name of the platform's default interface font.
const char* DefaultGuiFontFace();

// Window bands: a window placed in the topmost band stays above the others.
// Returns nonzero, as the platform's call does on success.
int SetWindowBand(long hwnd, bool topmost);
bool IsWindowTopmost(long hwnd);

}  // namespace platform::host
