#include "platform/ui/Picture.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "Internal.h"
#include "platform/files/Paths.h"
#include "platform/rt/Error.h"
#include "platform/ui/Form.h"

namespace platform::ui {
namespace {

unsigned Byte(std::string_view b, std::size_t i) { return static_cast<unsigned char>(b[i]); }
unsigned Be16(std::string_view b, std::size_t i) { return Byte(b, i) << 8 | Byte(b, i + 1); }
unsigned Le16(std::string_view b, std::size_t i) { return Byte(b, i) | Byte(b, i + 1) << 8; }
std::int32_t Le32(std::string_view b, std::size_t i) {
  return static_cast<std::int32_t>(Le16(b, i) | static_cast<std::uint32_t>(Le16(b, i + 2)) << 16);
}

// The frame header of a JPEG file carries its size.
bool JpegSize(std::string_view b, int& width, int& height) {
  std::size_t i = 2;
  while (i + 4 <= b.size()) {
    if (Byte(b, i) != 0xFF) return false;
    unsigned marker = Byte(b, i + 1);
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
      i += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return false;  // image data before any frame header
    unsigned length = Be16(b, i + 2);
    bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (i + 9 > b.size()) return false;
      height = static_cast<int>(Be16(b, i + 5));
      width = static_cast<int>(Be16(b, i + 7));
      return true;
    }
    if (length < 2) return false;
    i += 2 + length;
  }
  return false;
}

}  // namespace

double TwipsPerUnit(int scaleMode) {
  switch (scaleMode) {
    case vbTwips: return 1.0;
    case vbPoints: return 20.0;
    case vbPixels: return kTwipsPerPixel;
    case vbInches: return 1440.0;
    case vbMillimeters: return 1440.0 / 25.4;
    case vbCentimeters: return 1440.0 / 2.54;
    default: detail::Fail(kInvalidPropertyValue);
  }
}

Picture PictureFromBytes(std::string_view b) {
  Picture p;
  if (b.size() >= 4 && Byte(b, 0) == 0xFF && Byte(b, 1) == 0xD8) {
    if (JpegSize(b, p.Width, p.Height)) return p;
  } else if (b.size() >= 26 && b[0] == 'B' && b[1] == 'M') {
    std::int32_t header = Le32(b, 14);
    if (header == 12) {
      p.Width = static_cast<int>(Le16(b, 18));
      p.Height = static_cast<int>(Le16(b, 20));
    } else {
      p.Width = std::abs(Le32(b, 18));
      p.Height = std::abs(Le32(b, 22));
    }
    return p;
  } else if (b.size() >= 10 && (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a")) {
    p.Width = static_cast<int>(Le16(b, 6));
    p.Height = static_cast<int>(Le16(b, 8));
    return p;
  }
  detail::Fail(kInvalidPicture);
}

Picture LoadPicture(std::string_view windowsPath) {
  if (windowsPath.empty()) return {};
  std::ifstream in(platform::files::ToNative(windowsPath), std::ios::binary);
  if (!in) detail::Fail(platform::rt::kFileNotFound, "File not found: " + std::string(windowsPath));
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Picture p = PictureFromBytes(bytes);
  p.FileName = std::string(windowsPath);
  return p;
}

// ---------------------------------------------------------------- PictureBox

PictureBox::PictureBox(Form* form, std::string name, int index) : Control(form, std::move(name), index) {}

void PictureBox::SetPicture(platform::ui::Picture p) {
  picture_ = std::move(p);
  if (autoSize_) FitToPicture();
}

void PictureBox::SetAutoSize(bool v) {
  autoSize_ = v;
  if (autoSize_) FitToPicture();
}

void PictureBox::SetBorderStyle(int v) {
  if (v != 0 && v != 1) detail::Fail(kInvalidPropertyValue);
  borderStyle_ = v;
  if (autoSize_) FitToPicture();
}

void PictureBox::FitToPicture() {
  double border = borderStyle_ ? 2.0 * kTwipsPerPixel : 0.0;
  double unit = ContainerUnit();
  Move(Left(), Top(), (picture_.WidthTwips() + border) / unit, (picture_.HeightTwips() + border) / unit);
}

void PictureBox::SetScaleMode(int mode) {
  TwipsPerUnit(mode);
  scaleMode_ = mode;
}

double PictureBox::ScaleUnit() const noexcept {
  try {  // the mode was checked when it was set
    return TwipsPerUnit(scaleMode_);
  } catch (...) {
    return 1.0;
  }
}

double PictureBox::ScaleWidth() const {
  double border = borderStyle_ ? 2.0 * kTwipsPerPixel : 0.0;
  return std::max(0.0, WidthTwips() - border) / TwipsPerUnit(scaleMode_);
}

double PictureBox::ScaleHeight() const {
  double border = borderStyle_ ? 2.0 * kTwipsPerPixel : 0.0;
  return std::max(0.0, HeightTwips() - border) / TwipsPerUnit(scaleMode_);
}

// ---------------------------------------------------------------- Image

Image::Image(Form* form, std::string name, int index) : Control(form, std::move(name), index) { SetTabStop(false); }

void Image::SetPicture(platform::ui::Picture p) {
  picture_ = std::move(p);
  if (!stretch_) {
    double unit = ContainerUnit();
    Move(Left(), Top(), picture_.WidthTwips() / unit, picture_.HeightTwips() / unit);
  }
}

}  // namespace platform::ui
