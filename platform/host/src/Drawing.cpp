/*
 * Keeps process-wide drawing state behind one mutex: bitmaps reached by handle, one drawing
 * surface per window handle, and each window's topmost flag. Lookups return pointers into the
 * maps, and those pointers stay meaningful until the entry is erased.
 */
#include "platform/host/Drawing.h"

#include <map>
#include <mutex>

namespace platform::host {

namespace {
std::mutex drawingMutex;
std::map<int32_t, Bitmap>& Bitmaps() {
  static std::map<int32_t, Bitmap> bitmaps;
  return bitmaps;
}
std::map<long, Bitmap>& Surfaces() {
  static std::map<long, Bitmap> surfaces;
  return surfaces;
}
int32_t nextHandle = 0x2A00;
}  // namespace

int32_t AddBitmap(Bitmap bitmap) {
  std::lock_guard lock(drawingMutex);
  // Handles step by 4 from the starting value, so the first is 0x2A04 and the next 0x2A08; a
  // deleted handle is not reused.
  int32_t handle = nextHandle += 4;
  Bitmaps()[handle] = std::move(bitmap);
  return handle;
}

Bitmap* FindBitmap(int32_t handle) {
  std::lock_guard lock(drawingMutex);
  auto it = Bitmaps().find(handle);
  return it == Bitmaps().end() ? nullptr : &it->second;
}

bool DeleteBitmap(int32_t handle) {
  std::lock_guard lock(drawingMutex);
  return Bitmaps().erase(handle) != 0;
}

Bitmap& WindowSurface(long hwnd, int width, int height, uint32_t background) {
  std::lock_guard lock(drawingMutex);
  Bitmap& surface = Surfaces()[hwnd];
  // A new window gets a default Bitmap and is then rebuilt at the requested size. A surface whose
  // size is unchanged keeps its pixels, and background is used only when the size changes.
  if (surface.width != width || surface.height != height) surface = Bitmap(width, height, background);
  return surface;
}

Bitmap* FindWindowSurface(long hwnd) {
  std::lock_guard lock(drawingMutex);
  auto it = Surfaces().find(hwnd);
  return it == Surfaces().end() ? nullptr : &it->second;
}

}  // namespace platform::host

namespace platform::host {

namespace {
std::map<long, bool>& Bands() {
  static std::map<long, bool> bands;
  return bands;
}
}  // namespace

const char* DefaultGuiFontFace() { return "MS Shell Dlg"; }

int SetWindowBand(long hwnd, bool topmost) {
  std::lock_guard lock(drawingMutex);
  Bands()[hwnd] = topmost;
  // Records the flag and always returns 1.
  return 1;
}

bool IsWindowTopmost(long hwnd) {
  std::lock_guard lock(drawingMutex);
  auto it = Bands().find(hwnd);
  // A window never set reads as not topmost.
  return it != Bands().end() && it->second;
}

}  // namespace platform::host
