/*
 * Draws small icons in code rather than loading them. Images maps each known resource number to a
 * square size and a figure, and Draw paints that figure on a grey ground. LoadPicture hands the
 * bitmap to AddBitmap and wraps the returned handle in a Picture. A Picture exposes Handle, Type,
 * Width and Height through one shared member table, and deletes its bitmap by handle when
 * destroyed. Has lets a caller test a number first, since LoadPicture throws ResourceNotFound for
 * a number not in the map.
 */
#include "platform/host/ResourceImages.h"

#include <map>

#include "platform/host/Drawing.h"
#include "platform/host/StringService.h"
#include "platform/rt/Error.h"

namespace platform::host {

using com::Arguments;
using com::CallKind;
using com::Variant;

namespace {

constexpr uint32_t kGrey = Rgb(192, 192, 192);  // the transparent background
constexpr uint32_t kBlack = Rgb(0, 0, 0);
constexpr uint32_t kBlue = Rgb(0, 0, 128);
constexpr uint32_t kYellow = Rgb(255, 255, 0);
constexpr uint32_t kGreen = Rgb(0, 128, 0);

enum class Motif { Tool, Wizard, Help, Arrow, Browse, Form, Plain };

struct ImageSpec {
  int size;
  Motif motif;
};

const std::map<int32_t, ImageSpec>& Images() {
  static const std::map<int32_t, ImageSpec> images = {
      {15015, {32, Motif::Form}},   {15016, {32, Motif::Form}},   {15020, {16, Motif::Browse}},
      {15022, {16, Motif::Plain}},  {15025, {16, Motif::Plain}},  {15096, {9, Motif::Arrow}},
      {15119, {16, Motif::Help}},   {15122, {16, Motif::Tool}},   {15123, {16, Motif::Wizard}},
      {15150, {32, Motif::Plain}},  {15151, {32, Motif::Plain}},
  };
  return images;
}

// Each picture: a grey background (drawn transparent) and a simple figure.
Bitmap Draw(const ImageSpec& spec) {
  // Every pixel starts grey, so each figure sets only the pixels it covers. The edge ring lies one
  // pixel in from the border, and inside is what that ring encloses: for n = 16, inside is x and y
  // from 2 to 13.
  Bitmap b(spec.size, spec.size, kGrey);
  int n = spec.size;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      bool edge = x == 1 || y == 1 || x == n - 2 || y == n - 2;
      bool inside = x > 1 && y > 1 && x < n - 2 && y < n - 2;
      switch (spec.motif) {
        case Motif::Tool:
          // These bounds keep the ring off the outermost row and column, which edge alone does
          // not: x == 1 with y == 0 counts as edge.
          if (edge && x > 0 && y > 0 && x < n - 1 && y < n - 1) b.At(x, y) = kBlack;
          else if (inside && x == y) b.At(x, y) = kBlue;
          break;
        case Motif::Wizard:
          if (x == y || x + y == n - 1) b.At(x, y) = kBlue;
          else if (x == n / 2 || y == n / 2) b.At(x, y) = kYellow;
          break;
        case Motif::Help:
          if ((x - n / 2) * (x - n / 2) + (y - n / 2) * (y - n / 2) < (n / 3) * (n / 3)) b.At(x, y) = kYellow;
          break;
        case Motif::Arrow:
          // For n = 9 (half 4, quarter 2), rows 2 to 6 are filled: x from 0 to 6 on row 2,
          // narrowing to x = 2 alone on row 6.
          if (x >= y - n / 2 && x <= n / 2 + (n / 2 - y) && y >= n / 4 && x < n - 1) b.At(x, y) = kBlack;
          break;
        case Motif::Browse: {
          // A folder: a tab at the top left over the body, yellow, outlined.
          const int top = n * 5 / 16, bottom = n - 3, tabTop = top - 2, tabRight = n / 2 - 1;
          // For n = 16, top is 5 and bottom 13, so the body spans x 1 to 14 and y 5 to 13, and the
          // tab spans x 2 to 7 on rows 3 and 4.
          const bool body = x >= 1 && x <= n - 2 && y >= top && y <= bottom;
          const bool tab = x >= 2 && x <= tabRight && y >= tabTop && y < top;
          if ((body && (x == 1 || x == n - 2 || y == top || y == bottom)) || (tab && (x == 2 || x == tabRight || y == tabTop)))
            b.At(x, y) = kBlack;
          else if (body || tab)
            b.At(x, y) = kYellow;
          break;
        }
        case Motif::Form:
          if (y < n / 4 && x > 0 && x < n - 1 && y > 0) b.At(x, y) = kBlue;
          else if (edge && x > 0 && y > 0 && x < n - 1 && y < n - 1) b.At(x, y) = kBlack;
          break;
        case Motif::Plain:
          if (inside) b.At(x, y) = kGreen;
          break;
      }
    }
  }
  return b;
}

}  // namespace

Picture::Picture(int32_t number, int32_t handle, int width, int height)
    : Object("Picture", MemberList()), number_(number), handle_(handle), width_(width), height_(height) {}

Picture::~Picture() { DeleteBitmap(handle_); }

const com::MemberTable& Picture::MemberList() {
  using enum CallKind;
  static const com::MemberTable table = com::MemberTable::Of<Picture>({
      {0, "Handle", PropertyGet, 0, 0, [](Picture& s, Arguments&) -> Variant { return s.handle_; }},
      {2, "Type", PropertyGet, 0, 0, [](Picture&, Arguments&) -> Variant { return int16_t{1}; }},
      {3, "Width", PropertyGet, 0, 0, [](Picture& s, Arguments&) -> Variant { return s.width_; }},
      {4, "Height", PropertyGet, 0, 0, [](Picture& s, Arguments&) -> Variant { return s.height_; }},
  });
  return table;
}

bool ResourceImages::Has(int32_t number) const { return Images().count(number) != 0; }

com::Ptr<Picture> ResourceImages::LoadPicture(int32_t number) const {
  auto it = Images().find(number);
  if (it == Images().end())
    throw platform::rt::ResourceNotFound(number, "ResourceImages");
  Bitmap bitmap = Draw(it->second);
  int w = bitmap.width, h = bitmap.height;
  // Width and height are read before the move, since bitmap must not be used once handed over.
  // Each call draws anew and gets a new handle, so two loads of one number give two Pictures that
  // each delete their own bitmap.
  int32_t handle = AddBitmap(std::move(bitmap));
  return com::Make<Picture>(number, handle, w, h);
}

Picture* AsPicture(const com::Ptr<com::IDispatch>& object) {
  // dynamic_cast gives null when the object behind the pointer is not a Picture.
  return dynamic_cast<Picture*>(com::ObjectOf(object.get()));
}

}  // namespace platform::host
