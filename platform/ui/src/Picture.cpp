#include "platform/ui/Picture.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>

#include <jpeglib.h>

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

// A picture file's size up to which its room is taken at once.
constexpr std::uintmax_t kMostReserved = std::uintmax_t{1} << 26;

// 128 million pixels: 384 MB of decoded picture.
constexpr std::uint64_t kMaxPicturePixels = std::uint64_t{1} << 27;

// libjpeg reports a fatal error through error_exit, which must not return:
// it jumps back to the decoder with the library's message.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf back;
  char message[JMSG_LENGTH_MAX];
};

void JpegFail(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, errors->message);
  std::longjmp(errors->back, 1);
}

// Warnings (a file cut short, bad data in a scan) are not printed: what can
// be decoded is shown, as the platform does.
void JpegQuiet(j_common_ptr) {}

// Decodes the whole picture into red, green and blue bytes. The pixels are
// filled in place, so nothing with a destructor lives between the jump
// target and the library's calls. False with a message when libjpeg refuses
// the data.
bool DecodeJpeg(std::string_view b, int width, int height, std::vector<std::uint8_t>& rgb, std::string& why) {
  jpeg_decompress_struct cinfo{};
  JpegErrors errors{};
  cinfo.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JpegFail;
  errors.manager.output_message = JpegQuiet;
  if (setjmp(errors.back)) {
    jpeg_destroy_decompress(&cinfo);
    why = errors.message;
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(b.data()), static_cast<unsigned long>(b.size()));
  jpeg_read_header(&cinfo, TRUE);
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&cinfo);
  if (static_cast<int>(cinfo.output_width) != width || static_cast<int>(cinfo.output_height) != height) {
    std::snprintf(errors.message, sizeof errors.message, "frame of %ux%u, header of %dx%d", cinfo.output_width,
                  cinfo.output_height, width, height);
    std::longjmp(errors.back, 1);
  }
  const std::size_t stride = static_cast<std::size_t>(cinfo.output_width) * cinfo.output_components;
  JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                              static_cast<JDIMENSION>(stride), 1);
  std::uint8_t* out = rgb.data();
  while (cinfo.output_scanline < cinfo.output_height) {
    jpeg_read_scanlines(&cinfo, row, 1);
    const unsigned char* in = row[0];
    for (JDIMENSION x = 0; x < cinfo.output_width; ++x) {
      if (cmyk) {
        // Adobe's inverted CMYK, as libjpeg hands it over: 255 is no ink.
        const unsigned k = in[3];
        *out++ = static_cast<std::uint8_t>(in[0] * k / 255);
        *out++ = static_cast<std::uint8_t>(in[1] * k / 255);
        *out++ = static_cast<std::uint8_t>(in[2] * k / 255);
        in += 4;
      } else {
        *out++ = in[0];
        *out++ = in[1];
        *out++ = in[2];
        in += 3;
      }
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

std::uint32_t Picture::PixelAt(int x, int y) const {
  if (!Rgb || x < 0 || y < 0 || x >= Width || y >= Height) detail::Fail(platform::rt::kInvalidCall);
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 3;
  const auto& rgb = *Rgb;
  return static_cast<std::uint32_t>(rgb[at]) << 16 | static_cast<std::uint32_t>(rgb[at + 1]) << 8 | rgb[at + 2];
}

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
    if (JpegSize(b, p.Width, p.Height) && p.Width > 0 && p.Height > 0) {
      // A few bytes can claim 65535 x 65535 pixels (12 GB): beyond the
      // largest picture a form shows, refused before anything is taken.
      if (static_cast<std::uint64_t>(p.Width) * static_cast<std::uint64_t>(p.Height) > kMaxPicturePixels) {
        detail::Fail(platform::rt::kOutOfMemory);
      }
      std::vector<std::uint8_t> rgb;
      try {
        rgb.resize(static_cast<std::size_t>(p.Width) * static_cast<std::size_t>(p.Height) * 3);
      } catch (const std::bad_alloc&) {
        detail::Fail(platform::rt::kOutOfMemory);
      }
      std::string why;
      if (!DecodeJpeg(b, p.Width, p.Height, rgb, why)) detail::Fail(kInvalidPicture, "Invalid picture (" + why + ")");
      p.Rgb = std::make_shared<const std::vector<std::uint8_t>>(std::move(rgb));
      return p;
    }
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
  const std::filesystem::path native = platform::files::ToNative(windowsPath);
  std::ifstream in(native, std::ios::binary);  // bytes: binary
  if (!in) detail::Fail(platform::rt::kFileNotFound, "File not found: " + std::string(windowsPath));
  // Read in blocks into room for the whole file, not a byte at a time into
  // a text that grows as it goes.
  std::string bytes;
  std::error_code ec;
  if (const std::uintmax_t size = std::filesystem::file_size(native, ec); !ec && size <= kMostReserved) bytes.reserve(size);
  char block[16384];
  while (in.read(block, sizeof block) || in.gcount() > 0) bytes.append(block, static_cast<std::size_t>(in.gcount()));
  Picture p = PictureFromBytes(bytes);
  p.FileName = std::string(windowsPath);
  return p;
}

// ---------------------------------------------------------------- PictureBox

// A picture box draws no focus, so Tab passes it by unless the program
// makes it a stop: the focus never goes where a person cannot see it.
PictureBox::PictureBox(Form* form, std::string name, int index) : Control(form, std::move(name), index) {
  SetTabStop(false);
}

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
  } catch (const platform::rt::Error&) {  // default: no value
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
