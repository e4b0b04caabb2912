#pragma once
// Pictures and the controls that show them. A JPEG picture is decoded
// (libjpeg) into its pixels, which a display draws from; of a bitmap or a
// GIF picture only the size is read, from its header.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Control.h"

namespace platform::ui {

// A loaded picture: its size in pixels, the file it came from and, for a
// JPEG picture, its pixels. The empty picture has no file and size 0 x 0.
struct Picture {
  int Width = 0;   // pixels
  int Height = 0;  // pixels
  std::string FileName;
  // Red, green and blue bytes of each pixel, rows from the top, each row
  // from the left: Width x Height x 3 bytes. Null when only the size is
  // known. Copies of a picture share the pixels.
  std::shared_ptr<const std::vector<std::uint8_t>> Rgb;
  bool IsEmpty() const noexcept { return FileName.empty() && Width == 0 && Height == 0; }
  bool HasPixels() const noexcept { return Rgb != nullptr; }
  // The pixel at (x, y) as 0xRRGGBB; RuntimeError 5 outside the picture or
  // without pixels.
  std::uint32_t PixelAt(int x, int y) const;
  // The size in twips.
  double WidthTwips() const noexcept { return Width * double(kTwipsPerPixel); }
  double HeightTwips() const noexcept { return Height * double(kTwipsPerPixel); }
};

// Loads a picture from a Windows-form path. An empty path gives the empty
// picture. RuntimeError 53 when the file is missing, 481 when it is not a
// JPEG, bitmap or GIF picture or a JPEG picture cannot be decoded.
Picture LoadPicture(std::string_view windowsPath = {});

// Reads a picture held in memory (a JPEG picture with its pixels);
// RuntimeError 481 as LoadPicture.
Picture PictureFromBytes(std::string_view bytes);

// A picture box: shows a picture, holds other controls, has its own scale.
class PictureBox : public Control {
 public:
  PictureBox(Form* form, std::string name, int index = -1);
  const char* TypeName() const override { return "PictureBox"; }
  bool IsContainer() const noexcept override { return true; }
  bool CanHaveFocus() const noexcept override { return true; }

  const platform::ui::Picture& Picture() const noexcept { return picture_; }
  // With AutoSize on, the box takes the picture's size (plus its border).
  void SetPicture(platform::ui::Picture p);
  bool AutoSize() const noexcept { return autoSize_; }
  void SetAutoSize(bool v);
  // 0 none, 1 fixed single (one pixel on each side).
  int BorderStyle() const noexcept { return borderStyle_; }
  void SetBorderStyle(int v);

  int ScaleMode() const noexcept { return scaleMode_; }
  void SetScaleMode(int mode);  // RuntimeError 380 for an unknown mode
  // The inner size in the box's own scale units.
  double ScaleWidth() const;
  double ScaleHeight() const;

  // What code has drawn into the box, as pixels (a display shows it over
  // the back colour, in place of Picture); empty until something is drawn.
  const platform::ui::Picture& Drawing() const noexcept { return drawing_; }
  void SetDrawing(platform::ui::Picture p) { drawing_ = std::move(p); }

  void Cls() noexcept {}

  Event<> Resize;

 protected:
  void OnResized() override { Resize(); }
  double ScaleUnit() const noexcept override;

 private:
  void FitToPicture();
  platform::ui::Picture picture_;
  platform::ui::Picture drawing_;
  bool autoSize_ = false;
  int borderStyle_ = 1;
  int scaleMode_ = vbTwips;
};

// An image control: shows a picture; without Stretch it takes the
// picture's size.
class Image : public Control {
 public:
  Image(Form* form, std::string name, int index = -1);
  const char* TypeName() const override { return "Image"; }

  const platform::ui::Picture& Picture() const noexcept { return picture_; }
  void SetPicture(platform::ui::Picture p);
  bool Stretch() const noexcept { return stretch_; }
  void SetStretch(bool v) noexcept { stretch_ = v; }

 private:
  platform::ui::Picture picture_;
  bool stretch_ = false;
};

// Twips in one unit of a scale mode; RuntimeError 380 for an unknown mode.
double TwipsPerUnit(int scaleMode);

}  // namespace platform::ui
