#pragma once
// Pictures and the controls that show them. Only a picture's size matters
// here: it is read from the header of a JPEG, bitmap or GIF file.

#include <string>
#include <string_view>

#include "platform/ui/Control.h"

namespace platform::ui {

// A loaded picture: its size in pixels and the file it came from. The empty
// picture has no file and size 0 x 0.
struct Picture {
  int Width = 0;   // pixels
  int Height = 0;  // pixels
  std::string FileName;
  bool IsEmpty() const noexcept { return FileName.empty() && Width == 0 && Height == 0; }
  // The size in twips.
  double WidthTwips() const noexcept { return Width * double(kTwipsPerPixel); }
  double HeightTwips() const noexcept { return Height * double(kTwipsPerPixel); }
};

// Loads a picture from a Windows-form path. An empty path gives the empty
// picture. RuntimeError 53 when the file is missing, 481 when it is not a
// JPEG, bitmap or GIF picture.
Picture LoadPicture(std::string_view windowsPath = {});

// Reads the size of a picture held in memory; RuntimeError 481 when the
// bytes are not a JPEG, bitmap or GIF picture.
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

  void Cls() noexcept {}

  Event<> Resize;

 protected:
  void OnResized() override { Resize(); }
  double ScaleUnit() const noexcept override;

 private:
  void FitToPicture();
  platform::ui::Picture picture_;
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
