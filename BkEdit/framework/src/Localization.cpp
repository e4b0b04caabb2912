/*
 * Adapts texts and forms to the user's locale. The decimal helpers swap point and comma word by
 * word in numeric texts, and the list converters do nothing where LocaleDecimalSeparator reports a
 * point. LocalizeFormTexts and LocalizeFormFonts walk a form's controls once and choose the
 * handling by each control's type name. They replace captions, tooltips and headers with numbered
 * texts, and change fonts outside English locales. DrawTransparentBitmap composites a bitmap onto
 * a picture box with one colour left see-through.
 */
#include "bkedit/framework/Localization.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "TextUtil.h"
#include "bkedit/framework/PathText.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Picture.h"

namespace bkedit {

namespace {

struct Separators {
  char from;
  char to;
};

// kToPoint turns commas into points; any other direction turns points into commas.
Separators ForDirection(int direction) {
  return direction == kToPoint ? Separators{',', '.'} : Separators{'.', ','};
}

// With firstOnly the scan stops at the first change.
void ReplaceIn(std::string& word, Separators s, bool firstOnly) {
  for (char& c : word) {
    if (c == s.from) {
      c = s.to;
      if (firstOnly) return;
    }
  }
}

// Converts only word onlyWord (1-based, first separator only) or every word, then rejoins with
// single spaces and left-trims; "x 1,5 2,5" with onlyWord 2 toward the point gives "x 1.5 2,5".
std::string ConvertWords(const std::string& entry, Separators s, bool firstOnly, int onlyWord) {
  auto words = platform::rt::Split(entry, " ");
  if (onlyWord > 0) {
    // An entry with too few words raises rather than being left alone.
    if (static_cast<size_t>(onlyWord) > words.size())
      platform::rt::Raise(platform::rt::kSubscriptOutOfRange);
    ReplaceIn(words[onlyWord - 1], s, true);
  } else {
    for (auto& word : words) ReplaceIn(word, s, firstOnly);
  }
  return detail::LTrim(platform::rt::Join(words, " "));
}

}  // namespace

// Formats 1.1 with the runtime and reads the character between the two ones; a result shorter than
// two characters means a point.
char LocaleDecimalSeparator() {
  std::string written = platform::rt::CStr(1.1);
  return written.size() > 1 ? written[1] : '.';
}

std::string ToLocaleDecimal(std::string& text) {
  // An empty text becomes "0" in the caller's string too, and only a comma locale gets its points
  // replaced.
  if (text.empty()) text = "0";
  if (LocaleDecimalSeparator() != ',') return text;
  return platform::rt::Replace(text, ".", ",");
}

void ConvertListDecimals(TextList& list, const std::string&, int direction) {
  if (LocaleDecimalSeparator() == '.') return;
  for (auto& entry : list) entry = ConvertWords(entry, ForDirection(direction), false, 0);
}

void ConvertListFirstDecimals(TextList& list, const std::string&, int direction) {
  if (LocaleDecimalSeparator() == '.') return;
  // Only the first separator of each word changes, so 1.234.5 becomes 1,234.5.
  for (auto& entry : list) entry = ConvertWords(entry, ForDirection(direction), true, 0);
}

void ConvertListFieldDecimal(TextList& list, int n, const std::string&, int direction,
                             bool firstEntryOnly) {
  // An n of zero or less converts the first separator of every word instead of a single word.
  if (LocaleDecimalSeparator() == '.' || list.empty()) return;
  // Converted into a copy first, so that a short entry leaves the list as it was.
  TextList converted = list;
  size_t count = firstEntryOnly ? 1 : converted.size();
  for (size_t i = 0; i < count; ++i)
    converted[i] = ConvertWords(converted[i], ForDirection(direction), true, n);
  list = std::move(converted);
}

}  // namespace bkedit

// --- Form texts, fonts and the transparent bitmap.

#include <cstdlib>

#include "bkedit/framework/Registry.h"
#include "bkedit/framework/Texts.h"
#include "platform/host/Drawing.h"
#include "platform/rt/Locale.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Lists.h"
#include "platform/ui/Picture.h"

namespace bkedit {

namespace ui = platform::ui;

namespace {

// Sets the caption of a control that has one; run-time error 438 otherwise.
void SetControlCaption(ui::Control& control, std::string text) {
  if (auto* c = dynamic_cast<ui::Label*>(&control)) return c->SetCaption(std::move(text));
  if (auto* c = dynamic_cast<ui::Frame*>(&control)) return c->SetCaption(std::move(text));
  if (auto* c = dynamic_cast<ui::CommandButton*>(&control)) return c->SetCaption(std::move(text));
  if (auto* c = dynamic_cast<ui::OptionButton*>(&control)) return c->SetCaption(std::move(text));
  if (auto* c = dynamic_cast<ui::CheckBox*>(&control)) return c->SetCaption(std::move(text));
  if (auto* c = dynamic_cast<ui::Menu*>(&control)) return c->SetCaption(std::move(text));
  platform::rt::Raise(platform::rt::kMethodNotSupported, control.Name());
}

// The text whose number a tag or caption holds.
TextId TextNumber(std::string_view text) { return TextOfNumber(platform::rt::CInt(text)); }

// The leading number of a text, rounded (0 without one).
int32_t LeadingNumber(std::string_view text) {
  // Val reads only a leading number: "12 note" gives 12, and a tag without one gives 0, which the
  // caller skips.
  return platform::rt::CLng(platform::rt::Round(platform::rt::Val(text)));
}

// Exact, case-sensitive type names that LocalizeFormTexts leaves untouched.
bool IsSkipped(std::string_view type) {
  static constexpr std::string_view kSkipped[] = {"ctlBatch", "CommonDialog", "Line", "ImageList",
                                                  "Timer",    "Shape",        "Image", "HScrollBar"};
  for (auto s : kSkipped)
    if (type == s) return true;
  return false;
}

constexpr int32_t kEnglishLocales[] = {1033, 4105, 2057, 3081, 5129, 6153, 7177, 8201, 9225};

}  // namespace

// Labels and frames read the number in their tag, menus the number in their own caption, and list
// views each header's tag. Other controls not on the skip list read the leading numbers of their
// tag and tooltip.
void LocalizeFormTexts(ui::Form& form) {
  if (!form.Tag().empty()) form.SetCaption(GetString(TextNumber(form.Tag())));
  for (ui::Control* control : form.Controls()) {
    std::string_view type = control->TypeName();
    if (type == "Label" || type == "Frame") {
      if (!control->Tag().empty()) SetControlCaption(*control, GetString(TextNumber(control->Tag())));
    } else if (type == "Menu") {
      auto* menu = static_cast<ui::Menu*>(control);
      menu->SetCaption(GetString(TextNumber(menu->Caption())));
    } else if (type == "ListView") {
      auto& headers = static_cast<ui::ListView*>(control)->ColumnHeaders();
      for (int i = 1; i <= headers.Count(); ++i)
        headers.Item(i).Text = GetString(TextNumber(headers.Item(i).Tag));
    } else if (!IsSkipped(type)) {
      int32_t caption = LeadingNumber(control->Tag());
      int32_t tip = LeadingNumber(control->ToolTipText());
      // A positive number on a control outside SetControlCaption's six kinds raises there.
      if (caption > 0) SetControlCaption(*control, GetString(TextOfNumber(caption)));
      if (tip > 0) control->SetToolTipText(GetString(TextOfNumber(tip)));
    }
  }
}

// A locale in the table sets its charset, its face and size 9; any other locale gets charset 1 and
// faceName and keeps its size.
void SetLocaleFont(ui::Font& font, const std::string& faceName) {
  struct LocaleFont {
    int32_t locale;
    int charset;
    const char* face;
  };
  static const LocaleFont kFonts[] = {
      {1028, 136, "\u65B0\u7D30\u660E\u9AD4"},
      {1041, 128, "\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF"},
      {1042, 129, "\uAD74\uB9BC"},
      {2052, 134, "\u5B8B\u4F53"},
  };
  int32_t locale = platform::rt::CurrentLocale().localeId;
  for (const auto& f : kFonts) {
    if (f.locale == locale) {
      font.Charset = f.charset;
      font.Name = f.face;
      font.Size = 9;
      return;
    }
  }
  font.Charset = 1;
  font.Name = faceName;
}

void LocalizeFormFonts(ui::Form& form) {
  std::string text =
      GetRegistryValue("\\HKEY_CURRENT_USER\\Control Panel\\International", "Locale", "0");
  // An unreadable value gives 0, which is no English locale, so fonts are then changed.
  const auto locale = static_cast<int32_t>(platform::rt::ReadHex(text, 0x7FFFFFFF).value_or(0));
  for (int32_t english : kEnglishLocales)
    if (locale == english) return;
  std::string face = platform::host::DefaultGuiFontFace();
  if (face.size() > 80) face.resize(80);
  form.Font().Name = face;
  for (ui::Control* control : form.Controls()) {
    try {
      SetLocaleFont(control->Font(), face);
    } catch (const platform::rt::Error&) {  // default: refused by a control
      // A control that refuses the face keeps its own font.
    }
  }
}

namespace {

// The pixels of a window surface as a picture a display can show.
ui::Picture PictureOf(const platform::host::Bitmap& surface) {
  // Each pixel becomes three bytes in red, green, blue order: 0x00336699 gives 0x99, 0x66, 0x33,
  // and the top byte is dropped.
  auto rgb = std::make_shared<std::vector<std::uint8_t>>();
  rgb->reserve(surface.pixels.size() * 3);
  for (uint32_t pixel : surface.pixels) {  // red | green << 8 | blue << 16
    rgb->push_back(static_cast<std::uint8_t>(pixel & 0xFF));
    rgb->push_back(static_cast<std::uint8_t>((pixel >> 8) & 0xFF));
    rgb->push_back(static_cast<std::uint8_t>((pixel >> 16) & 0xFF));
  }
  ui::Picture picture;
  picture.Width = surface.width;
  picture.Height = surface.height;
  picture.Rgb = std::move(rgb);
  return picture;
}

}  // namespace

// Only a picture box is drawn into. Its scale mode is switched to pixels and restored afterwards,
// even when the handle names no bitmap and nothing is drawn.
void DrawTransparentBitmap(ui::Control& target, int32_t bitmapHandle, int32_t x, int32_t y,
                           uint32_t transparentColour) {
  auto* box = dynamic_cast<ui::PictureBox*>(&target);
  if (!box) return;
  int scaleMode = box->ScaleMode();
  box->SetScaleMode(ui::vbPixels);
  using platform::host::Bitmap;
  const Bitmap* source = platform::host::FindBitmap(bitmapHandle);
  if (source) {
    // A box drawn into for the first time shows its back colour around what
    // is drawn (the button face, the grey the tool forms' arrow leaves
    // transparent).
    Bitmap& surface = platform::host::WindowSurface(
        box->hWnd(), static_cast<int>(box->WidthTwips() / ui::kTwipsPerPixel),
        static_cast<int>(box->HeightTwips() / ui::kTwipsPerPixel), ui::ColourValue(box->BackColor()));
    constexpr uint32_t kWhite = 0xFFFFFF;
    // The mask is white where the bitmap has the transparent colour.
    Bitmap mask(source->width, source->height);
    for (int by = 0; by < source->height; ++by)
      for (int bx = 0; bx < source->width; ++bx)
        mask.At(bx, by) = source->At(bx, by) == transparentColour ? kWhite : 0;
    for (int by = 0; by < source->height; ++by) {
      for (int bx = 0; bx < source->width; ++bx) {
        int tx = x + bx, ty = y + by;
        // Bitmap pixels falling outside the surface are skipped.
        if (!surface.Contains(tx, ty)) continue;
        uint32_t m = mask.At(bx, by);
        // Clear the target where the bitmap is opaque (AND with the mask),
        // then add the bitmap without its background (AND with the inverse
        // mask, OR into the target).
        uint32_t foreground = source->At(bx, by) & (~m & kWhite);
        surface.At(tx, ty) = (surface.At(tx, ty) & m) | foreground;
      }
    }
    // The whole surface, not only the drawn area, becomes the box's picture.
    box->SetDrawing(PictureOf(surface));
  }
  box->SetScaleMode(scaleMode);
}

// An unknown handle gives an empty picture.
ui::Picture PictureOfBitmap(int32_t bitmapHandle) {
  const platform::host::Bitmap* source = platform::host::FindBitmap(bitmapHandle);
  return source ? PictureOf(*source) : ui::Picture{};
}

}  // namespace bkedit
