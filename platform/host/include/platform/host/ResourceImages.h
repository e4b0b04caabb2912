#pragma once
// ResourceImages: the host's icons and bitmaps by number, as picture objects.
// A picture object's default member (id 0) is its bitmap handle; Width and
// Height are its size in pixels.

#include <cstdint>

#include "platform/com/Object.h"

namespace platform::host {

class Picture : public com::Object {
 public:
  Picture(int32_t number, int32_t handle, int width, int height);
  ~Picture() override;
  static const com::MemberTable& MemberList();

  int32_t Number() const { return number_; }
  int32_t Handle() const { return handle_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  int32_t number_;
  int32_t handle_;
  int width_;
  int height_;
};

class ResourceImages {
 public:
  // A new picture object of the number, with its own bitmap (freed with the
  // picture); run-time error 326 for a number without a picture.
  com::Ptr<Picture> LoadPicture(int32_t number) const;
  bool Has(int32_t number) const;
};

// The picture behind an object reference, or null.
Picture* AsPicture(const com::Ptr<com::IDispatch>& object);

}  // namespace platform::host
