// Localisation of form texts and fonts, the transparent bitmap, form
// positions, window bands, the processing mode, help calls and dropped names.

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "FormsFixture.h"
#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/Localization.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "platform/host/Drawing.h"
#include "platform/host/HelpCalls.h"
#include "platform/host/Names.h"
#include "platform/host/ResourceImages.h"
#include "platform/host/StringService.h"
#include "platform/rt/Error.h"
#include "platform/rt/Fd.h"
#include "platform/rt/Locale.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Lists.h"
#include "platform/ui/Picture.h"
#include "platform/ui/ScriptedUser.h"

namespace bkedit {
namespace {

namespace ui = platform::ui;
using platform::host::Rgb;

using testing::StringText;

// A form whose tags and texts cover each case of LocalizeFormTexts: a numeric form tag, an empty
// tag, a tag without a number, a number followed by words, a numeric tooltip, a numeric menu
// caption and a column header tag.
class frmSample : public ui::Form {
 public:
  frmSample() : Form("frmSample") {
    SetTag("4102");
    lblPlain.SetCaption("designed");
    lblTitle.SetTag("25079");
    cmdOK.SetCaption("OK");
    cmdOK.SetTag("no number");
    cmdHelp.SetTag("25086 help");
    cmdHelp.SetToolTipText("25085");
    mnuFile.SetCaption("25004");
    // The column header is added first, so the test reads it as Item(1).
    lvwItems.ColumnHeaders().Add(-1, "", "x").Tag = "25005";
    picArrow.Move(0, 0, 300, 300);  // 20 x 20 pixels
  }
  ui::Label lblPlain{this, "lblPlain"};
  ui::Label lblTitle{this, "lblTitle"};
  ui::CommandButton cmdOK{this, "cmdOK"};
  ui::CommandButton cmdHelp{this, "cmdHelp"};
  ui::Menu mnuFile{this, "mnuFile"};
  ui::ListView lvwItems{this, "lvwItems"};
  ui::PictureBox picArrow{this, "picArrow"};
  // Left without a tag; the noCaption case gives it one to show that a text box cannot take a
  // caption.
  ui::TextBox txtName{this, "txtName"};
};

class FormServicesTest : public testing::FormsFixture {
 protected:
  // The tests change this value between calls to LocalizeFormFonts to choose between keeping the
  // designed font and replacing it.
  void SetRegistryLocale(const char* hex) {
    Reg().SetString("HKEY_CURRENT_USER\\Control Panel\\International", "Locale", hex);
  }
};

TEST_F(FormServicesTest, LocalizeFormTexts) {
  frmSample form;
  LocalizeFormTexts(form);
  EXPECT_EQ(form.Caption(), StringText(4102));
  EXPECT_EQ(form.lblPlain.Caption(), "designed");  // empty Tag
  EXPECT_EQ(form.lblTitle.Caption(), StringText(25079));
  EXPECT_EQ(form.cmdOK.Caption(), "OK");  // no leading number
  // Only the leading number of "25086 help" picks the text.
  EXPECT_EQ(form.cmdHelp.Caption(), StringText(25086));
  EXPECT_EQ(form.cmdHelp.ToolTipText(), StringText(25085));
  EXPECT_EQ(form.mnuFile.Caption(), StringText(25004));
  EXPECT_EQ(form.lvwItems.ColumnHeaders().Item(1).Text, StringText(25005));

  frmSample badLabel;
  badLabel.lblTitle.SetTag("title");
  // A label whose tag starts with no number makes the whole call raise.
  EXPECT_THROW(LocalizeFormTexts(badLabel), platform::rt::RuntimeError);
  frmSample noCaption;
  noCaption.txtName.SetTag("25004");
  try {
    LocalizeFormTexts(noCaption);
    FAIL() << "a text box has no caption";
  } catch (const platform::rt::RuntimeError& e) {
    // A text box has no caption, so the call raises kMethodNotSupported.
    EXPECT_EQ(e.number(), platform::rt::kMethodNotSupported);
  }
}

TEST_F(FormServicesTest, LocalizeFormFonts) {
  platform::rt::ScopedLocale japanese({'.', ',', 1041});
  frmSample english;
  // The scoped locale stays the same for both forms; only this registry value differs between the
  // first two cases.
  SetRegistryLocale("00000409");
  LocalizeFormFonts(english);
  EXPECT_EQ(english.cmdOK.Font().Name, "MS Sans Serif");  // as designed

  SetRegistryLocale("00000411");
  frmSample localized;
  LocalizeFormFonts(localized);
  // Under the other registry locale, the form takes the host's default GUI face, and every control
  // gets the charset, face and size checked below.
  EXPECT_EQ(localized.Font().Name, platform::host::DefaultGuiFontFace());
  for (ui::Control* control : localized.Controls()) {
    EXPECT_EQ(control->Font().Charset, 128) << control->Name();
    EXPECT_EQ(control->Font().Name, "\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF");
    EXPECT_EQ(control->Font().Size, 9);
  }

  platform::rt::ScopedLocale german({',', '.', 1031});
  ui::Font font;
  // SetLocaleFont keeps the given face and sets the charset and size checked below.
  SetLocaleFont(font, "Tahoma");
  EXPECT_EQ(font.Name, "Tahoma");
  EXPECT_EQ(font.Charset, 1);
  EXPECT_EQ(font.Size, 8.25);
}

TEST_F(FormServicesTest, DrawTransparentBitmap) {
  frmSample form;
  const uint32_t grey = Rgb(192, 192, 192), red = Rgb(255, 0, 0);
  auto picture = platform::host::ResourceImages().LoadPicture(15122);
  // A copy taken before drawing lets the test check each drawn pixel and, at the end, that the
  // source bitmap is unchanged.
  const platform::host::Bitmap before = *platform::host::FindBitmap(picture->Handle());
  // The 20 x 20 surface starts red, so any pixel the call skips stays red.
  auto& surface = platform::host::WindowSurface(form.picArrow.hWnd(), 20, 20, red);

  // Draws at offset (2, 3) with grey as the transparent colour.
  DrawTransparentBitmap(form.picArrow, picture->Handle(), 2, 3, grey);
  EXPECT_EQ(form.picArrow.ScaleMode(), ui::vbTwips);  // restored
  int shown = 0, kept = 0;
  // Each source pixel (x, y) lands at (x + 2, y + 3): source (0, 0) is at surface (2, 3). Grey
  // pixels leave the red under them, and the rest are copied.
  for (int y = 0; y < before.height; ++y) {
    for (int x = 0; x < before.width; ++x) {
      uint32_t pixel = before.At(x, y);
      if (pixel == grey) {
        EXPECT_EQ(surface.At(x + 2, y + 3), red);
        ++kept;
      } else {
        EXPECT_EQ(surface.At(x + 2, y + 3), pixel);
        ++shown;
      }
    }
  }
  // Both counts must be non-zero so the bitmap really mixes transparent and drawn pixels.
  EXPECT_GT(shown, 0);
  EXPECT_GT(kept, 0);
  EXPECT_EQ(surface.At(0, 0), red);  // outside the bitmap
  EXPECT_EQ(platform::host::FindBitmap(picture->Handle())->pixels, before.pixels);

  // The target is not a picture box, so nothing is drawn and no surface is made for it.
  DrawTransparentBitmap(form.cmdOK, picture->Handle(), 0, 0, grey);  // no picture box
  EXPECT_EQ(platform::host::FindWindowSurface(form.cmdOK.hWnd()), nullptr);
}

// A box drawn into for the first time shows its back colour where the bitmap
// is transparent: the button face by default, the grey of the arrow itself.
// The box keeps what was drawn as its drawing, for a display to show.
TEST_F(FormServicesTest, TransparentPixelsShowTheBoxsBackColour) {
  const uint32_t grey = Rgb(192, 192, 192), blue = Rgb(0, 0, 255);
  auto picture = platform::host::ResourceImages().LoadPicture(15122);
  const platform::host::Bitmap source = *platform::host::FindBitmap(picture->Handle());
  struct Case {
    const char* name;
    // Only the blue case sets a back colour; the other keeps the box's default.
    long back;  // -1: the box's own
    uint32_t shown;
  } cases[] = {{"button face", -1, grey}, {"blue box", ui::RGB(0, 0, 255), blue}};
  for (auto& c : cases) {
    frmSample form;
    if (c.back >= 0) form.picArrow.SetBackColor(c.back);
    DrawTransparentBitmap(form.picArrow, picture->Handle(), 0, 0, grey);
    const platform::host::Bitmap* surface = platform::host::FindWindowSurface(form.picArrow.hWnd());
    ASSERT_NE(surface, nullptr) << c.name;
    const ui::Picture& drawing = form.picArrow.Drawing();
    ASSERT_TRUE(drawing.HasPixels()) << c.name;
    ASSERT_EQ(drawing.Width, 20);
    ASSERT_EQ(drawing.Height, 20);
    int transparent = 0;
    // The loops stop at the 20 x 20 box even if the source bitmap is larger.
    for (int y = 0; y < std::min(source.height, 20); ++y)
      for (int x = 0; x < std::min(source.width, 20); ++x) {
        // A grey source pixel must show the case's back colour; any other pixel is shown as it is.
        uint32_t expected = source.At(x, y) == grey ? c.shown : source.At(x, y);
        transparent += source.At(x, y) == grey;
        EXPECT_EQ(surface->At(x, y), expected) << c.name << " at " << x << "," << y;
        // The drawing holds 0xRRGGBB, the surface red | green << 8 | blue << 16.
        uint32_t rgb = drawing.PixelAt(x, y);
        // Swaps the red and blue bytes: 0xFF0000 (red in the drawing) becomes 0x0000FF, which is
        // red in the surface's layout.
        EXPECT_EQ(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16), expected) << c.name;
      }
    EXPECT_GT(transparent, 0) << c.name;
    EXPECT_EQ(surface->At(19, 19), c.shown) << c.name;  // beyond the bitmap
  }
}

TEST_F(FormServicesTest, FormPositionsAndWindowBands) {
  frmSample form;
  form.Move(1200, 900);
  SaveFormPosition(form);
  // Saving while the form sits at this off-screen place keeps the stored 1200, 900, as the restore
  // shows.
  form.Move(-4800, -3600);  // minimised: the stored place stays
  SaveFormPosition(form);
  frmSample next;
  RestoreFormPosition(next);
  EXPECT_EQ(next.Left(), 1200);
  EXPECT_EQ(next.Top(), 900);

  // With -1 the window enters the topmost band and the call returns non-zero; with 1 it leaves the
  // band and the call returns 0.
  EXPECT_NE(SetWindowTopmost(next.hWnd(), -1), 0);
  EXPECT_TRUE(platform::host::IsWindowTopmost(next.hWnd()));
  EXPECT_EQ(SetWindowTopmost(next.hWnd(), 1), 0);
  EXPECT_FALSE(platform::host::IsWindowTopmost(next.hWnd()));
}

// A form that closes leaves its place and the cleared running flag in one
// write of the registry's file: the file the three writes one after another
// left. A minimised form leaves the flag alone, in one write too.
TEST_F(FormServicesTest, AClosingFormSavesItsSettingsInOneWrite) {
  const std::string pk = GetProcessKey();
  // Reads the whole registry file as bytes, so files can be compared exactly.
  auto text = [&] {
    std::ifstream in(file_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // These three separate writes produce the expected file, which is kept as apart. The file is
  // then reset to before, so SaveFormClosing starts from the same state.
  SaveToolSetting(pk, "Settings", "ToolCurrentlyRunning", "1");
  const std::string before = text();
  frmSample form;
  form.Move(1200, 900);
  SaveFormPosition(form);
  SaveToolSetting(pk, "Settings", "ToolCurrentlyRunning", "0");
  const std::string apart = text();
  std::ofstream(file_, std::ios::binary | std::ios::trunc) << before;

  // Each write renames a whole new file over the registry's.
  const platform::rt::Fd watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  ASSERT_TRUE(watch);
  // The watch is on the folder for IN_MOVED_TO, because each write renames a new file into place.
  ASSERT_GE(::inotify_add_watch(watch.Get(), file_.parent_path().c_str(), IN_MOVED_TO), 0);
  // Drains the pending events without blocking: read fails once none are left, which ends the
  // loop. Only events that name the registry file are counted.
  auto writes = [&] {
    int count = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(watch.Get(), buffer, sizeof buffer)) > 0;)
      for (char* at = buffer; at < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        if (event->len > 0 && file_.filename() == event->name) ++count;
        // Each event is the fixed header followed by len bytes of name.
        at += sizeof(inotify_event) + event->len;
      }
    return count;
  };
  SaveFormClosing(form, "Settings");
  EXPECT_EQ(writes(), 1);
  // One write has produced the same bytes as the three separate writes.
  EXPECT_EQ(text(), apart);
  EXPECT_EQ(GetToolSetting(pk, "Settings", "ToolLeft", ""), "1200");
  EXPECT_EQ(GetToolSetting(pk, "Settings", "ToolTop", ""), "900");
  EXPECT_EQ(GetToolSetting(pk, "Settings", "ToolCurrentlyRunning", ""), "0");

  SaveToolSetting(pk, "Settings", "ToolCurrentlyRunning", "1");
  // The plain SaveToolSetting also counts as one rename.
  EXPECT_EQ(writes(), 1);
  form.Move(-4800, -3600);
  SaveFormClosing(form, "Settings");
  EXPECT_EQ(writes(), 1);
  // The off-screen position is not stored, so the earlier 1200 remains.
  EXPECT_EQ(GetToolSetting(pk, "Settings", "ToolLeft", ""), "1200");
  EXPECT_EQ(GetToolSetting(pk, "Settings", "ToolCurrentlyRunning", ""), "0");
}

TEST_F(FormServicesTest, ProcessingMode) {
  ui::ScriptedUser user;
  // The scripted user answers OK to the one message box expected, whose text is string 20225.
  user.AnswerNextBox(ui::vbOK, StringText(20225));
  // With no mode saved and no workstation entry, the call returns -1 and shows a box titled with
  // string 25004.
  EXPECT_EQ(GetProcessRemotely(), -1);  // no mode, no workstation
  EXPECT_EQ(user.Boxes().size(), 1u);
  EXPECT_EQ(user.Boxes()[0].Title, StringText(25004));

  // Once the workstation's source folder is set, the call returns 0 with no further box. Once
  // ProcessRemotely is saved as "1", it returns 1.
  Reg().SetString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Varnell\\Tessaly\\Workstation\\8.0", "SourceDir", "W:\\work");
  EXPECT_EQ(GetProcessRemotely(), 0);
  SaveToolSetting(GetProcessKey(), "VaskServer", "ProcessRemotely", "1");
  EXPECT_EQ(GetProcessRemotely(), 1);
  EXPECT_EQ(user.Boxes().size(), 1u);
}

TEST_F(FormServicesTest, HelpCallsAndDroppedNames) {
  platform::host::ClearHelpCalls();
  // ShowHelpTopic needs an active form and raises without one, while ShowHelpContext still records
  // its call.
  EXPECT_THROW(ShowHelpTopic(1340000), platform::rt::RuntimeError);  // no active form
  EXPECT_NE(ShowHelpContext(1070000), 0);

  frmSample& form = ui::Forms::Get<frmSample>();
  form.Show();
  ShowHelpTopic(1340000);
  auto calls = platform::host::RecordedHelpCalls();
  // The context call comes first with owner 0, followed by the topic call owned by the shown form
  // and carrying its topic number.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].ownerWindow, 0);
  EXPECT_EQ(calls[1].ownerWindow, form.hWnd());
  EXPECT_EQ(calls[1].file, "Benchkit.hlp");
  EXPECT_EQ(calls[1].data, 1340000u);

  long format = ui::RegisterClipboardFormat(platform::host::kNamesClipboardFormat);
  ui::DataObject data;
  // The two names are packaged in order under the registered format.
  data.SetData(platform::host::PackageNames({platform::host::NameForPath("W:\\work\\roads"),
                                             platform::host::NameForPath("W:\\work\\stats")}),
               format);
  Ptr<Collection> items;
  // Two items are collected, indexed from 1 in the order they were packaged.
  EXPECT_EQ(CollectInputItems(Variant(GetInputCatalogObject(data, format)), items), 2);
  EXPECT_TRUE(CatalogObjectMatchesType(items->Item(1).ObjectValue(), "COVERAGE"));
  EXPECT_TRUE(CatalogObjectMatchesType(items->Item(2).ObjectValue(), "INFOTABLE"));
}

}  // namespace
}  // namespace bkedit
