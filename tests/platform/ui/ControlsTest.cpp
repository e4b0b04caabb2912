// Controls beyond the event semantics: lists and combo boxes, scroll bars,
// labels, pictures, list views, rich-text boxes, file system lists, common
// dialogs, the clipboard and drag and drop, menus, control arrays.

#include "UiTest.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

#include "JpegFiles.h"
#include "RuntimeErrorNumber.h"
#include "TempFolder.h"
#include "platform/files/Paths.h"
#include "platform/rt/Absence.h"
#include "platform/rt/Error.h"

namespace platform::ui::testing {
namespace {

using varnell::testing::ErrorNumberOf;

namespace fs = std::filesystem;

class Kit : public Form {
 public:
  Log log;
  Kit() : Form("Kit") {
    Combo1.Click = [this] { log.push_back("Combo1.Click " + Combo1.Text()); };
    Combo1.Change = [this] { log.push_back("Combo1.Change " + Combo1.Text()); };
    HScroll1.Change = [this] { log.push_back("HScroll1.Change " + std::to_string(HScroll1.Value())); };
    Picture1.Resize = [this] { log.push_back("Picture1.Resize"); };
    Text1.OLEDragOver = [](DataObject& data, int& effect, int, int, double, double, int) {
      if (!data.GetFormat(RegisteredFormatAsInteger(RegisterClipboardFormat("Varnell Names"))) &&
          !data.GetFormat(vbCFFiles))
        effect = vbDropEffectNone;
    };
    Text1.OLEDragDrop = [this](DataObject& data, int&, int, int, double, double) {
      Text1.SetText(data.GetFormat(vbCFFiles) ? data.Files().front()
                                              : data.GetData(RegisterClipboardFormat("Varnell Names")));
    };
    mnuItem.SetParentMenu(&mnuPopup);
    mnuItem.Click = [this] { log.push_back("mnuItem.Click"); };
    mnuMore.SetParentMenu(&mnuPopup);
    mnuDeep.SetParentMenu(&mnuMore);
    mnuDeep.Click = [this] { log.push_back("mnuDeep.Click"); };
    Picture2.SetContainer(Picture1);
  }
  ComboBox Combo1{this, "Combo1"};
  ListBox List1{this, "List1"};
  HScrollBar HScroll1{this, "HScroll1"};
  Label Label1{this, "Label1"};
  PictureBox Picture1{this, "Picture1"};
  PictureBox Picture2{this, "Picture2"};
  Image Image1{this, "Image1"};
  ListView ListView1{this, "ListView1"};
  RichTextBox RichTextBox1{this, "RichTextBox1"};
  ProgressBar ProgressBar1{this, "ProgressBar1"};
  DirListBox Dir1{this, "Dir1"};
  FileListBox File1{this, "File1"};
  DriveListBox Drive1{this, "Drive1"};
  CommonDialog CommonDialog1{this, "CommonDialog1"};
  TextBox Text1{this, "Text1"};
  Menu mnuPopup{this, "mnuPopup"};
  Menu mnuItem{this, "mnuItem"};
  Menu mnuMore{this, "mnuMore"};
  Menu mnuDeep{this, "mnuDeep"};
  ControlArray<TextBox> Cell{this, "Cell", {0, 1}};
};

class Controls : public UiTest {
 protected:
  void SetUp() override {
    form.Show();
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  }
  Kit& form = Forms::Get<Kit>();
  varnell::testing::TempFolder temp{"ui-controls"};
  fs::path dir = temp.Path();
};

// With C: the program's own drive, the folder, file and drive lists (and
// with them every browser and dialog built of them) open at the current
// folder only when a drive the person mapped holds it, else at the root of
// that drive: never at a folder of the machine that no drive holds.
TEST(BrowserLists, OpenAtADriveThePersonMapped) {
  varnell::testing::TempFolder temp("ui-start");
  fs::create_directories(temp.Path() / "program" / "bin");
  fs::create_directories(temp.Path() / "work" / "flowshed");
  fs::create_directories(temp.Path() / "home");
  platform::files::DriveMap map = platform::files::DriveMap::Empty();
  map.SetProgramDrive('C', temp.Path() / "program");
  map.SetDrive('W', temp.Path() / "work");
  platform::files::SetDriveMap(map);
  const fs::path here = fs::current_path();
  struct Case {
    fs::path current;
    const char* opens;
  } cases[] = {{temp.Path() / "home", "W:\\"},
               {temp.Path() / "program" / "bin", "W:\\"},
               {temp.Path() / "work" / "flowshed", "W:\\flowshed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current.string());
    fs::current_path(c.current);
    EXPECT_EQ(platform::files::StartFolder(), c.opens);
    {
      auto& form = Forms::Get<Kit>();
      EXPECT_EQ(form.Dir1.Path(), c.opens);
      EXPECT_EQ(form.File1.Path(), c.opens);
      EXPECT_EQ(form.Drive1.Drive(), "w:");
      Forms::DiscardAll();
    }
  }
  fs::current_path(here);
  platform::files::SetDriveMap(platform::files::DriveMap());
}

TEST_F(Controls, ADropDownListTakesOnlyTheTextOfAnEntry) {
  ComboBox& c = form.Combo1;
  c.SetStyle(vbComboDropdownList);
  c.AddItem("shrub");
  c.AddItem("tallgrass");
  c.SetText("TALLGRASS");
  EXPECT_EQ(c.ListIndex(), 1);
  EXPECT_EQ(c.Text(), "tallgrass");
  EXPECT_EQ(ErrorNumberOf([&] { c.SetText("forest"); }), platform::rt::kPropertyReadOnly);
  EXPECT_EQ(c.ListIndex(), 1);
  EXPECT_EQ(form.log, (Log{"Combo1.Click tallgrass"}));
}

TEST_F(Controls, AnEditableComboRaisesChangeForTextAndClickForAChosenEntry) {
  ComboBox& c = form.Combo1;
  c.AddItem("Select land use.");
  c.AddItem("shrub");
  c.SetText("shr");
  user.Type(c, "x");
  user.Choose(c, "shrub");
  EXPECT_EQ(form.log, (Log{"Combo1.Change shr", "Combo1.Change xshr", "Combo1.Click shrub"}));
  EXPECT_THROW(user.Choose(c, "forest"), UserActionError);
}

TEST_F(Controls, ListEntriesKeepTheirDataAndTheCurrentEntryThroughEdits) {
  ListBox& l = form.List1;
  l.SetSorted(true);
  for (const char* s : {"pine", "Fir", "oak"}) {
    l.AddItem(s);
    l.SetItemData(l.NewIndex(), static_cast<long>(std::string(s).size()));
  }
  EXPECT_EQ(l.List(0), "Fir");
  EXPECT_EQ(l.List(2), "pine");
  EXPECT_EQ(l.ItemData(2), 4);
  l.SetListIndex(2);
  l.RemoveItem(0);
  EXPECT_EQ(l.ListIndex(), 1);
  EXPECT_EQ(l.Text(), "pine");
  l.RemoveItem(1);
  EXPECT_EQ(l.ListIndex(), -1);
  EXPECT_EQ(l.List(5), "");
  EXPECT_EQ(ErrorNumberOf([&] { l.RemoveItem(5); }), platform::rt::kInvalidCall);
  EXPECT_EQ(ErrorNumberOf([&] { l.ItemData(5); }), platform::rt::kInvalidPropertyArrayIndex);
  l.Clear();
  EXPECT_EQ(l.ListCount(), 0);
}

TEST_F(Controls, ACheckBoxListKeepsChecksAsSelected) {
  ListBox& l = form.List1;
  l.SetStyle(vbListBoxCheckbox);
  int checks = 0;
  l.ItemCheck = [&](int) { ++checks; };
  l.AddItem("a");
  l.AddItem("b");
  l.SetSelected(1, true);
  l.SetSelected(1, true);
  EXPECT_TRUE(l.Selected(1));
  EXPECT_FALSE(l.Selected(0));
  EXPECT_EQ(l.SelCount(), 1);
  EXPECT_EQ(checks, 1);
}

TEST_F(Controls, AScrollBarValueFollowsAMaxBelowIt) {
  HScrollBar& s = form.HScroll1;
  s.SetMax(100);
  s.SetValue(80);
  s.SetMax(50);
  EXPECT_EQ(s.Value(), 50);
  s.SetMax(-20);  // a map smaller than its viewport: the range is -20 to 0
  EXPECT_EQ(s.Value(), 0);
  EXPECT_EQ(form.log, (Log{"HScroll1.Change 80", "HScroll1.Change 50", "HScroll1.Change 0"}));
  EXPECT_EQ(ErrorNumberOf([&] { s.SetValue(5); }), platform::rt::kInvalidPropertyValue);
  s.SetMax(100);
  s.SetSmallChange(7);
  s.SetLargeChange(30);
  user.Press(s, vbKeyRight);
  user.Press(s, vbKeyPageDown);
  EXPECT_EQ(s.Value(), 37);
}

// A JPEG picture holds its pixels for a display to draw: colours come back
// where they were drawn, a grey picture gives grey pixels, and a picture
// that stops after its frame header (no scan) is no picture.
TEST_F(Controls, JpegPicturesAreDecodedIntoTheirPixels) {
  // 16 x 8: the left block red, the right block blue, the last row green.
  const std::string halves = varnell::testing::EncodeJpeg(16, 8, [](int x, int y) -> std::uint32_t {
    if (y == 7) return 0x00FF00;
    return x < 8 ? 0xFF0000 : 0x0000FF;
  });
  const Picture p = LoadPicture(Write("halves.jpg", halves));
  ASSERT_TRUE(p.HasPixels());
  EXPECT_EQ(p.Rgb->size(), 16u * 8u * 3u);
  auto near = [](std::uint32_t got, std::uint32_t want) {
    for (int shift : {16, 8, 0}) {
      const int a = static_cast<int>(got >> shift & 0xFF), b = static_cast<int>(want >> shift & 0xFF);
      if (a - b > 24 || b - a > 24) return false;
    }
    return true;
  };
  struct Case {
    int x, y;
    std::uint32_t colour;
  };
  for (const Case& c : {Case{0, 0, 0xFF0000}, Case{7, 3, 0xFF0000}, Case{8, 0, 0x0000FF}, Case{15, 3, 0x0000FF},
                        Case{0, 7, 0x00FF00}, Case{15, 7, 0x00FF00}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_TRUE(near(p.PixelAt(c.x, c.y), c.colour)) << std::hex << p.PixelAt(c.x, c.y);
  }
  EXPECT_EQ(ErrorNumberOf([&] { p.PixelAt(16, 0); }), platform::rt::kInvalidCall);
  EXPECT_EQ(ErrorNumberOf([&] { p.PixelAt(0, -1); }), platform::rt::kInvalidCall);
  EXPECT_EQ(ErrorNumberOf([&] { Picture().PixelAt(0, 0); }), platform::rt::kInvalidCall);

  const Picture grey = PictureFromBytes(varnell::testing::EncodeJpeg(9, 5, [](int, int) { return 0x808080u; }, true));
  EXPECT_EQ(grey.Width, 9);
  EXPECT_TRUE(near(grey.PixelAt(8, 4), 0x808080));

  // Copies share the pixels.
  const Picture copy = p;
  EXPECT_EQ(copy.Rgb.get(), p.Rgb.get());

  const std::string headerOnly =
      std::string("\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xC0\x00\x11\x08\x01\xE0\x02\x80", 17) + std::string(12, '\0');
  EXPECT_EQ(ErrorNumberOf([&] { LoadPicture(Write("cut.jpg", headerOnly)); }), platform::rt::kInvalidPicture);
  // Cut two bytes into the scan data: what is there shows.
  const std::size_t scan = halves.find(std::string("\xFF\xDA", 2));
  ASSERT_NE(scan, std::string::npos);
  EXPECT_EQ(PictureFromBytes(halves.substr(0, scan + 16)).Width, 16);
}

// A picture file is outside input: damaged bytes anywhere give a picture or
// error 481, never a crash (the sanitizers watch the decoder).
TEST_F(Controls, DamagedJpegBytesGiveAPictureOrInvalidPicture) {
  const std::string good = varnell::testing::EncodeJpeg(24, 16, [](int x, int y) -> std::uint32_t {
    return static_cast<std::uint32_t>(x * 10) << 16 | static_cast<std::uint32_t>(y * 15) << 8 | 0x40;
  });
  int pictures = 0, refused = 0;
  for (std::size_t at = 2; at < good.size(); ++at) {
    for (unsigned char with : {0x00, 0xFF, 0x7F}) {
      std::string bad = good;
      bad[at] = static_cast<char>(with);
      try {
        const Picture p = PictureFromBytes(bad);
        ASSERT_TRUE(p.HasPixels());
        ASSERT_EQ(p.Rgb->size(), static_cast<std::size_t>(p.Width) * static_cast<std::size_t>(p.Height) * 3);
        ++pictures;
      } catch (const platform::rt::RuntimeError& e) {
        ASSERT_EQ(e.number(), platform::rt::kInvalidPicture) << "byte " << at;
        ++refused;
      }
    }
  }
  EXPECT_GT(pictures, 0);
  EXPECT_GT(refused, 0);

  // A frame header claiming 65535 x 65535 pixels: refused before any memory
  // is taken for it.
  std::string huge = good;
  const std::size_t frame = huge.find(std::string("\xFF\xC0", 2));
  ASSERT_NE(frame, std::string::npos);
  for (std::size_t i = frame + 5; i < frame + 9; ++i) huge[i] = static_cast<char>(0xFF);
  EXPECT_EQ(ErrorNumberOf([&] { PictureFromBytes(huge); }), platform::rt::kOutOfMemory);
}

TEST_F(Controls, AnAutoSizeLabelTakesTheSizeOfItsCaption) {
  Label& l = form.Label1;
  l.SetAutoSize(true);
  l.SetCaption("Choose a map.\r\nThen close.");
  EXPECT_DOUBLE_EQ(l.Width(), TextWidthTwips("Choose a map."));
  EXPECT_DOUBLE_EQ(l.Width(), 13 * 90);
  EXPECT_DOUBLE_EQ(l.Height(), 2 * 195);
}

TEST_F(Controls, PicturesTakeTheirSizeFromJpegAndBitmapHeaders) {
  // A JPEG with an APP0 segment (libjpeg writes one) before its frame header: 640 x 480.
  std::string jpeg = varnell::testing::FlatJpeg(640, 480);
  std::string bmp(54, '\0');
  bmp[0] = 'B', bmp[1] = 'M', bmp[14] = 40, bmp[18] = 100, bmp[22] = static_cast<char>(0xCE);  // 100 x -50
  bmp[23] = bmp[24] = bmp[25] = static_cast<char>(0xFF);
  Picture j = LoadPicture(Write("map.JPG", jpeg));
  Picture b = LoadPicture(Write("arrow.bmp", bmp));
  EXPECT_EQ(j.Width, 640);
  EXPECT_EQ(j.Height, 480);
  EXPECT_EQ(b.Width, 100);
  EXPECT_EQ(b.Height, 50);
  EXPECT_EQ(ErrorNumberOf([&] { LoadPicture(Write("note.txt", "not a picture")); }), platform::rt::kInvalidPicture);
  EXPECT_EQ(ErrorNumberOf([&] { LoadPicture((dir / "missing.jpg").string()); }), platform::rt::kFileNotFound);
  EXPECT_TRUE(LoadPicture("").IsEmpty());

  // The map in its viewport: sizes and positions in the viewport's pixels.
  form.Picture1.SetScaleMode(vbPixels);
  form.Picture1.SetBorderStyle(0);
  form.Picture2.SetBorderStyle(0);
  form.Picture1.Move(0, 0, 300 * 15, 200 * 15);
  form.log.clear();
  form.Picture2.SetAutoSize(true);
  form.Picture2.SetPicture(j);
  EXPECT_DOUBLE_EQ(form.Picture2.Width(), 640);
  EXPECT_DOUBLE_EQ(form.Picture2.Height(), 480);
  form.Picture2.Move(-340, -280);
  EXPECT_DOUBLE_EQ(form.Picture2.LeftTwips(), -340 * 15);
  EXPECT_DOUBLE_EQ(form.Picture1.ScaleWidth(), 300);
  form.Picture1.SetHeight(150 * 15);
  EXPECT_EQ(form.log, (Log{"Picture1.Resize"}));

  form.Image1.SetPicture(b);
  EXPECT_DOUBLE_EQ(form.Image1.Width(), 1500);
}

TEST_F(Controls, AListViewRefusesADuplicateKeyAndKeepsItsItemsSorted) {
  ListView& v = form.ListView1;
  v.SetView(lvwReport);
  ColumnHeader& h = v.ColumnHeaders().Add(-1, "name", "Item");
  h.Tag = "20301";
  v.ColumnHeaders().Add(-1, "count", "Count");
  v.SetSorted(true);
  v.ListItems().Add(-1, "k1", "shrub").SetSubItems(1, "3");
  v.ListItems().Add(-1, "k2", "Forest").SetSubItems(1, "1");
  EXPECT_EQ(ErrorNumberOf([&] { v.ListItems().Add(-1, "K1", "grass"); }), platform::rt::kKeyNotUnique);
  EXPECT_EQ(v.ListItems().Count(), 2);
  EXPECT_EQ(v.ListItems().Item(1).Text, "Forest");
  EXPECT_EQ(v.ListItems().Item("k1").Index(), 2);
  v.SetSortKey(1);
  v.SetSortOrder(lvwDescending);
  EXPECT_EQ(v.ListItems().Item(1).SubItems(1), "3");
  EXPECT_EQ(v.ColumnHeaders().Item(1).Tag, "20301");
  EXPECT_EQ(ErrorNumberOf([&] { v.ListItems().Item(3); }), platform::rt::kListIndexOutOfBounds);
  EXPECT_EQ(ErrorNumberOf([&] { v.ListItems().Item("k9"); }), platform::rt::kElementNotFound);
}

TEST_F(Controls, ARichTextBoxShowsTheFileSetAsItsFileName) {
  form.RichTextBox1.SetFileName(Write("refs.txt", "Elliot 1999\r\nMegahan 2001\r\n"));
  EXPECT_EQ(form.RichTextBox1.Text(), "Elliot 1999\r\nMegahan 2001\r\n");
  // Read as every text file is: a byte-order mark at its start is no text.
  form.RichTextBox1.SetFileName(Write("saved.txt", "\xEF\xBB\xBF" "Elliot 1999\r\n"));
  EXPECT_EQ(form.RichTextBox1.Text(), "Elliot 1999\r\n");
  form.RichTextBox1.SetFileName(
      Write("welcome.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Welcome\\par caf\\'e9 \\{ok\\}}"));
  EXPECT_EQ(form.RichTextBox1.Text(), "Welcome\r\ncaf\xE9 {ok}");
  EXPECT_EQ(ErrorNumberOf([&] { form.RichTextBox1.SetFileName((dir / "none.rtf").string()); }),
            platform::rt::kFileNotFound);
  // One that is there but cannot be read (a folder of that name stands in for
  // a file the user may not read) is no missing file: its own error, never 53.
  fs::create_directory(dir / "held.rtf");
  try {
    form.RichTextBox1.SetFileName((dir / "held.rtf").string());
    ADD_FAILURE() << "a file that cannot be read was read";
  } catch (const platform::rt::Error& e) {
    EXPECT_FALSE(platform::rt::IsAbsence(e)) << e.what();
  }
  form.RichTextBox1.SetSelStart(0);
  form.RichTextBox1.SetSelLength(7);
  form.RichTextBox1.SetSelText("Hello");
  EXPECT_EQ(form.RichTextBox1.Text().substr(0, 5), "Hello");
}

TEST_F(Controls, AProgressBarTakesValuesInItsRange) {
  form.ProgressBar1.SetValue(40);
  EXPECT_EQ(ErrorNumberOf([&] { form.ProgressBar1.SetValue(101); }), platform::rt::kInvalidPropertyValue);
  EXPECT_DOUBLE_EQ(form.ProgressBar1.Value(), 40);
}

TEST_F(Controls, FolderAndFileListsFollowTheirPathAndPattern) {
  fs::create_directories(dir / "climates" / "Zeta");
  fs::create_directories(dir / "climates" / "alpha");
  Write("climates/a.cli", "");
  Write("climates/B.CLI", "");
  Write("climates/readme.txt", "");
  int dirChanges = 0;
  form.Dir1.Change = [&] {
    ++dirChanges;
    form.File1.SetPath(form.Dir1.Path());
  };
  form.Dir1.SetPath((dir / "climates").string());
  EXPECT_EQ(dirChanges, 1);
  ASSERT_EQ(form.Dir1.ListCount(), 2);
  EXPECT_EQ(form.Dir1.List(0), form.Dir1.Path() + "\\alpha");
  EXPECT_EQ(form.File1.ListCount(), 3);
  form.File1.SetPattern("*.cli");
  ASSERT_EQ(form.File1.ListCount(), 2);
  EXPECT_EQ(form.File1.List(1), "B.CLI");
  user.Choose(form.File1, "b.cli");
  EXPECT_EQ(form.File1.FileName(), "B.CLI");
  user.Choose(form.Dir1, "zeta");
  EXPECT_EQ(form.File1.ListCount(), 0);
  EXPECT_EQ(ErrorNumberOf([&] { form.Dir1.SetPath((dir / "nowhere").string()); }), platform::rt::kPathNotFound);

  EXPECT_EQ(form.Drive1.Drive(), "c:");
  EXPECT_EQ(ErrorNumberOf([&] { form.Drive1.SetDrive("Q:"); }), platform::rt::kDeviceUnavailable);
}

TEST_F(Controls, TheCommonDialogGivesTheFileTheUserChose) {
  CommonDialog& d = form.CommonDialog1;
  std::string existing = Write("roads.vmac", "");
  d.Flags = cdlOFNHideReadOnly | cdlOFNFileMustExist;
  user.ChooseNextFile(existing);
  d.ShowOpen();
  EXPECT_EQ(d.FileName(), existing);
  EXPECT_EQ(d.FileTitle(), "roads.vmac");

  user.CancelNextFile();
  d.ShowOpen();
  EXPECT_EQ(d.FileName(), existing);  // a cancelled dialog changes nothing
  d.CancelError = true;
  user.CancelNextFile();
  EXPECT_EQ(ErrorNumberOf([&] { d.ShowOpen(); }), platform::rt::kCancelSelected);

  user.ChooseNextFile((dir / "missing.vmac").string());
  EXPECT_THROW(d.ShowOpen(), UserActionError);

  d.DefaultExt = "prj";
  d.Flags = 0;
  user.ChooseNextFile((dir / "utm10").string());
  d.ShowSave();
  EXPECT_EQ(d.FileTitle(), "utm10.prj");
  EXPECT_THROW(d.ShowSave(), UnexpectedDialog);
}

TEST_F(Controls, ARegisteredFormatHasOneNumberSeenSignedIn16Bits) {
  long names = RegisterClipboardFormat("Varnell Names");
  EXPECT_GE(names, 0xC000);
  EXPECT_EQ(RegisterClipboardFormat("varnell names"), names);
  EXPECT_NE(RegisterClipboardFormat("Other"), names);
  std::int16_t asInteger = RegisteredFormatAsInteger(names);
  EXPECT_LT(asInteger, 0);
  EXPECT_EQ(asInteger, static_cast<std::int16_t>(names - 65536));
  DataObject data;
  data.SetData("C:\\data\\roads", names);
  EXPECT_TRUE(data.GetFormat(asInteger));
  EXPECT_EQ(data.GetData(asInteger), "C:\\data\\roads");
  EXPECT_EQ(ErrorNumberOf([&] { data.GetData(vbCFText); }), platform::rt::kFormatMismatch);

  Clipboard::Clear();
  EXPECT_EQ(Clipboard::GetText(), "");
  Clipboard::SetText("2.5");
  EXPECT_EQ(Clipboard::GetText(), "2.5");
}

TEST_F(Controls, TypingAndPastingStopAtTheTypedTextLimit) {
  // Select all, copy and paste twice doubles a text: 2 * (half + 1) is two
  // over the limit, so the second paste is cut two short.
  const std::size_t half = kTypedTextLimit / 2;
  const std::string doubling = "\x01\x03\x16\x16";
  form.Text1.SetText(std::string(half + 1, 'x'));
  user.Type(form.Text1, doubling);
  EXPECT_EQ(form.Text1.Text().size(), static_cast<std::size_t>(kTypedTextLimit));
  user.Type(form.Text1, "y");
  EXPECT_EQ(form.Text1.Text().size(), static_cast<std::size_t>(kTypedTextLimit));
  EXPECT_EQ(form.Text1.Text().back(), 'x');

  form.RichTextBox1.SetText(std::string(half + 1, 'x'));
  user.Type(form.RichTextBox1, doubling);
  EXPECT_EQ(form.RichTextBox1.Text().size(), static_cast<std::size_t>(kTypedTextLimit));

  // A MaxLength of the field's own, above the limit, is what counts.
  form.Text1.SetMaxLength(kTypedTextLimit + 10);
  form.Text1.SetText(std::string(half + 1, 'x'));
  user.Type(form.Text1, doubling);
  EXPECT_EQ(form.Text1.Text().size(), 2 * (half + 1));
  form.Text1.SetMaxLength(0);
  Clipboard::Clear();
}

// While Change runs, the box says what the key changed: a copy of the text
// made from these edits is the text, whatever the keys; a text set whole
// says nothing, and its handler takes the text.
TEST_F(Controls, ATextBoxSaysWhatEachKeyChanged) {
  std::string copy;
  int whole = 0;
  form.Text1.Change = [&] {
    if (const auto& edit = form.Text1.LastEdit()) {
      ASSERT_EQ(copy.size(), edit->sizeBefore);
      copy.replace(static_cast<std::size_t>(edit->at), static_cast<std::size_t>(edit->removed), edit->inserted);
    } else {
      ++whole;
      copy = form.Text1.Text();
    }
  };
  form.Text1.SetText("start");
  EXPECT_EQ(whole, 1);
  Clipboard::SetText("pasted");
  user.Type(form.Text1, "abc");                                 // over the selected text
  user.Press(form.Text1, vbKeyLeft);
  user.Press(form.Text1, vbKeyBack);                            // "ac"
  user.Press(form.Text1, vbKeyHome);
  user.Press(form.Text1, vbKeyDelete);                          // "c"
  user.Press(form.Text1, vbKeyEnd, vbShiftMask);
  user.Type(form.Text1, "\x16\x16");                          // "pastedpasted"
  user.Press(form.Text1, vbKeyLeft, vbShiftMask);
  user.Type(form.Text1, "\x18");                               // cut "d"
  form.Text1.SetSelStart(2);
  form.Text1.SetSelLength(3);
  form.Text1.SetSelText("--");
  EXPECT_EQ(form.Text1.Text(), "pa--dpaste");
  EXPECT_EQ(copy, form.Text1.Text());
  EXPECT_EQ(whole, 1);
  form.Text1.Change = [] {};
  Clipboard::Clear();
}

TEST_F(Controls, ADropTargetTakesOnlyTheDataItsDragOverAccepts) {
  DataObject text;
  text.SetData("plain", vbCFText);
  DataObject names;
  names.SetData("C:\\data\\roads", RegisterClipboardFormat("Varnell Names"));
  DataObject files;
  files.AddFile("C:\\data\\streams");

  EXPECT_EQ(user.Drop(form.Text1, names), vbDropEffectNone);  // not a drop target yet
  form.Text1.SetOLEDropMode(vbOLEDropManual);
  EXPECT_EQ(user.Drop(form.Text1, text), vbDropEffectNone);
  EXPECT_EQ(form.Text1.Text(), "");
  EXPECT_EQ(user.Drop(form.Text1, names), vbDropEffectCopy);
  EXPECT_EQ(form.Text1.Text(), "C:\\data\\roads");
  user.Drop(form.Text1, files);
  EXPECT_EQ(form.Text1.Text(), "C:\\data\\streams");
}

TEST_F(Controls, APopupMenuItemIsChosenByTheScriptedUser) {
  user.ChooseNextPopupItem("mnuItem").ChooseNextPopupItem("");
  form.PopupMenu(form.mnuPopup);
  form.PopupMenu(form.mnuPopup);
  EXPECT_EQ(form.log, (Log{"mnuItem.Click"}));
  EXPECT_THROW(form.PopupMenu(form.mnuPopup), UnexpectedDialog);
}

// A pop-up shows a menu the menu bar hides (the error box's Edit menu); its
// items, and those of its submenus, are chosen while they are available.
TEST_F(Controls, APopupOfAHiddenMenuOffersItsAvailableItems) {
  form.mnuPopup.SetVisible(false);
  user.ChooseNextPopupItem("mnuItem").ChooseNextPopupItem("mnuDeep");
  form.PopupMenu(form.mnuPopup);
  form.PopupMenu(form.mnuPopup);
  EXPECT_EQ(form.log, (Log{"mnuItem.Click", "mnuDeep.Click"}));

  struct Case {
    const char* name;
    std::function<void()> change;
    const char* item;
  } unavailable[] = {
      {"hidden item", [&] { form.mnuItem.SetVisible(false); }, "mnuItem"},
      {"disabled item", [&] { form.mnuItem.SetEnabled(false); }, "mnuItem"},
      {"disabled submenu", [&] { form.mnuMore.SetEnabled(false); }, "mnuDeep"},
      {"not in the menu", [] {}, "mnuPopup"},
      {"no menu item", [] {}, "Text1"},
  };
  for (auto& c : unavailable) {
    form.mnuItem.SetVisible(true);
    form.mnuItem.SetEnabled(true);
    form.mnuMore.SetEnabled(true);
    c.change();
    user.ChooseNextPopupItem(c.item);
    EXPECT_THROW(form.PopupMenu(form.mnuPopup), UserActionError) << c.name;
  }
  EXPECT_EQ(form.log.size(), 2u);
}

// Each kind starts with the platform's system colours; a system colour
// shows as the default scheme's RGB value, also when code keeps it in a
// 32-bit integer (negative).
TEST_F(Controls, ColoursStartAsThePlatformsAndResolveToTheDefaultScheme) {
  struct Kind {
    const char* name;
    long back, fore;
    long expectedBack, expectedFore;
  } kinds[] = {
      {"form", form.BackColor(), form.ForeColor(), vbButtonFace, vbButtonText},
      {"label", form.Label1.BackColor(), form.Label1.ForeColor(), vbButtonFace, vbButtonText},
      {"picture box", form.Picture1.BackColor(), form.Picture1.ForeColor(), vbButtonFace, vbButtonText},
      {"text box", form.Text1.BackColor(), form.Text1.ForeColor(), vbWindowBackground, vbWindowText},
      {"rich text", form.RichTextBox1.BackColor(), form.RichTextBox1.ForeColor(), vbWindowBackground, vbWindowText},
      {"list", form.List1.BackColor(), form.List1.ForeColor(), vbWindowBackground, vbWindowText},
      {"combo", form.Combo1.BackColor(), form.Combo1.ForeColor(), vbWindowBackground, vbWindowText},
      {"folder list", form.Dir1.BackColor(), form.Dir1.ForeColor(), vbWindowBackground, vbWindowText},
      {"list view", form.ListView1.BackColor(), form.ListView1.ForeColor(), vbWindowBackground, vbWindowText},
  };
  for (auto& k : kinds) {
    EXPECT_EQ(k.back, k.expectedBack) << k.name;
    EXPECT_EQ(k.fore, k.expectedFore) << k.name;
  }
  struct Value {
    long colour;
    std::uint32_t rgb;
  } values[] = {
      {vbButtonFace, 0xC0C0C0},       {vbWindowBackground, 0xFFFFFF}, {vbWindowText, 0},
      {vbHighlight, 0x800000},        {vbInfoBackground, 0xE1FFFF},   {RGB(255, 0, 0), 0x0000FF},
      {-2147483633L, 0xC0C0C0},  // vbButtonFace as a 32-bit integer
  };
  for (auto& v : values) EXPECT_EQ(ColourValue(v.colour), v.rgb) << std::hex << v.colour;
  form.Label1.SetBackColor(RGB(0, 128, 0));
  EXPECT_EQ(form.Label1.BackColor(), 0x008000);
  for (long bad : {0x1000000L, 0x80000019L, -1L})
    EXPECT_EQ(ErrorNumberOf([&] { form.Label1.SetForeColor(bad); }), platform::rt::kInvalidPropertyValue) << std::hex << bad;
  EXPECT_EQ(ErrorNumberOf([&] { form.SetBackColor(0x80000030L); }), platform::rt::kInvalidPropertyValue);
  EXPECT_EQ(form.Label1.ForeColor(), vbButtonText);  // a refused value changes nothing
}

TEST_F(Controls, ControlArrayElementsAreFoundByIndexAndLoadedAtRunTime) {
  form.Cell[1].Move(100, 200, 300, 400);
  TextBox& added = form.Cell.Load(5);
  EXPECT_EQ(form.FindControl("cell", 5), &added);
  EXPECT_FALSE(added.Visible());
  EXPECT_DOUBLE_EQ(added.Left(), form.Cell[0].Left());
  EXPECT_EQ(form.Cell.UBound(), 5);
  EXPECT_EQ(ErrorNumberOf([&] { form.Cell.Load(5); }), platform::rt::kArrayElementLoaded);
  form.Cell.Unload(5);
  EXPECT_EQ(form.FindControl("Cell", 5), nullptr);
  EXPECT_EQ(ErrorNumberOf([&] { form.Cell[5]; }), platform::rt::kNoArrayElement);
}

// The caret keys in a text of several lines: Home and End go to the start
// and end of the caret's line, and an arrow steps over a CR LF line end or
// a character of several bytes whole, so no place falls inside one.
TEST(EditBufferKeys, HomeEndAndArrowsKnowLinesAndCharacters) {
  struct Case {
    const char* text;
    int caret;
    int key;
    bool extend;
    int start, length;  // the selection after
  } cases[] = {
      {"ab\r\ncd\r\nef", 5, vbKeyHome, false, 4, 0},
      {"ab\r\ncd\r\nef", 5, vbKeyEnd, false, 6, 0},
      {"ab\r\ncd\r\nef", 4, vbKeyEnd, true, 4, 2},
      {"ab\r\ncd\r\nef", 9, vbKeyHome, true, 8, 1},
      {"ab\r\ncd", 4, vbKeyLeft, false, 2, 0},
      {"ab\r\ncd", 2, vbKeyRight, false, 4, 0},
      {"ab\r\ncd", 2, vbKeyRight, true, 2, 2},
      {"a\xC3\xA9" "b", 3, vbKeyLeft, false, 1, 0},
      {"a\xC3\xA9" "b", 1, vbKeyRight, false, 3, 0},
      {"one line", 4, vbKeyEnd, true, 4, 4},
      // Up and Down: the same character of the next or previous line, or
      // its end; a character of several bytes counts as one.
      {"ab\r\ncd\r\nef", 1, vbKeyDown, false, 5, 0},
      {"ab\r\ncd\r\nef", 5, vbKeyDown, false, 9, 0},
      {"ab\r\ncd\r\nef", 9, vbKeyUp, false, 5, 0},
      {"ab\r\ncd\r\nef", 9, vbKeyDown, false, 9, 0},
      {"ab\r\ncd\r\nef", 1, vbKeyUp, false, 1, 0},
      {"abcdef\nxy\nlong line", 5, vbKeyDown, false, 9, 0},
      {"\xC3\xA9\xC3\xA9x\nabcd", 4, vbKeyDown, false, 8, 0},
      {"ab\ncd\nef", 1, vbKeyDown, true, 1, 3},
  };
  for (const Case& c : cases) {
    detail::EditBuffer edit;
    edit.text = c.text;
    edit.selStart = c.caret;
    EXPECT_TRUE(edit.MoveCaret(c.key, c.extend, true));
    EXPECT_EQ(edit.selStart, c.start) << c.text << " from " << c.caret << " key " << c.key;
    EXPECT_EQ(edit.selLength, c.length) << c.text << " from " << c.caret << " key " << c.key;
  }
}

// Up and Down leave a text of one line as it is.
TEST(EditBufferKeys, UpAndDownMoveNothingInATextOfOneLine) {
  detail::EditBuffer edit;
  edit.text = "ab\ncd";
  edit.selStart = 1;
  EXPECT_FALSE(edit.MoveCaret(vbKeyDown, false, false));
  EXPECT_EQ(edit.selStart, 1);
}

class Reader : public Form {
 public:
  Reader() : Form("Reader") {
    Help_Txt.SetMultiLine(true);
    Help_Txt.SetLocked(true);
    Help_Txt.SetText("first\r\nsecond\r\nthird");
    Name_Txt.SetText("name");
    Notes_Rtb.SetText("notes");
  }
  TextBox Help_Txt{this, "Help_Txt"};
  TextBox Name_Txt{this, "Name_Txt"};
  RichTextBox Notes_Rtb{this, "Notes_Rtb"};
};

// In a read-only window of several lines the caret keys move and Shift with
// an arrow grows the selection, so a person can copy a part by keys alone;
// Copy or Cut with nothing selected leave the clipboard as it was, in every
// kind of text box.
TEST_F(Controls, ReadOnlyLinesTakeTheCaretKeysAndAnEmptyCopyKeepsTheClipboard) {
  auto& reader = Forms::Get<Reader>();
  reader.Show();
  user.Click(reader.Help_Txt);
  reader.Help_Txt.SetSelStart(2);
  user.Press(reader.Help_Txt, vbKeyDown);
  EXPECT_EQ(reader.Help_Txt.SelStart(), 9);
  user.Press(reader.Help_Txt, vbKeyDown, vbShiftMask);
  EXPECT_EQ(reader.Help_Txt.SelText(), "cond\r\nth");
  user.Press(reader.Help_Txt, 'C', vbCtrlMask);
  EXPECT_EQ(Clipboard::GetText(), "cond\r\nth");

  Clipboard::SetText("kept");
  for (Control* box : std::initializer_list<Control*>{&reader.Help_Txt, &reader.Name_Txt, &reader.Notes_Rtb}) {
    user.Click(*box);
    user.Press(*box, vbKeyEnd, vbCtrlMask);
    user.Press(*box, vbKeyEnd);
    user.Press(*box, 'C', vbCtrlMask);
    user.Press(*box, 'X', vbCtrlMask);
    EXPECT_EQ(Clipboard::GetText(), "kept") << box->Name();
  }
  EXPECT_EQ(reader.Name_Txt.Text(), "name");
}

class Options : public Form {
 public:
  Options() : Form("Options") {
    First_Txt.SetTabIndex(0);
    Poly_Opt.SetTabIndex(1);
    Line_Opt.SetTabIndex(2);
    Point_Opt.SetTabIndex(3);
    Last_Txt.SetTabIndex(4);
    Other_Opt.SetTabIndex(5);
    Other_Opt.SetContainer(Box_Frame);
    for (OptionButton* o : {&Poly_Opt, &Line_Opt, &Point_Opt}) {
      std::string n = o->Name();
      o->Click = [this, n] { log.push_back(n + ".Click"); };
      o->GotFocus = [this, n] { log.push_back(n + ".GotFocus"); };
    }
  }
  Log log;
  TextBox First_Txt{this, "First_Txt"};
  OptionButton Poly_Opt{this, "Poly_Opt"};
  OptionButton Line_Opt{this, "Line_Opt"};
  OptionButton Point_Opt{this, "Point_Opt"};
  TextBox Last_Txt{this, "Last_Txt"};
  Frame Box_Frame{this, "Box_Frame"};
  OptionButton Other_Opt{this, "Other_Opt"};
};

// A group of options is one Tab stop, its chosen option (the first when
// none is chosen); the arrows move the choice and the focus through the
// group, round from the last to the first, and never into another group.
TEST_F(Controls, TabReachesTheChosenOptionAndTheArrowsMoveTheChoice) {
  auto& f = Forms::Get<Options>();
  f.Show();
  user.Click(f.First_Txt);
  user.Press(f.First_Txt, vbKeyTab);
  EXPECT_EQ(f.ActiveControl(), &f.Poly_Opt);  // none chosen: the first
  f.Line_Opt.SetValue(true);
  f.log.clear();
  user.Click(f.First_Txt);
  user.Press(f.First_Txt, vbKeyTab);
  EXPECT_EQ(f.ActiveControl(), &f.Line_Opt);
  user.Press(f.Line_Opt, vbKeyTab);
  EXPECT_EQ(f.ActiveControl(), &f.Last_Txt);
  user.Press(f.Last_Txt, vbKeyTab, vbShiftMask);
  EXPECT_EQ(f.ActiveControl(), &f.Line_Opt);

  f.log.clear();
  user.Press(f.Line_Opt, vbKeyDown);
  EXPECT_EQ(f.ActiveControl(), &f.Point_Opt);
  EXPECT_TRUE(f.Point_Opt.Value());
  EXPECT_FALSE(f.Line_Opt.Value());
  EXPECT_EQ(f.log, (Log{"Point_Opt.GotFocus", "Point_Opt.Click"}));
  user.Press(f.Point_Opt, vbKeyRight);
  EXPECT_EQ(f.ActiveControl(), &f.Poly_Opt);
  EXPECT_TRUE(f.Poly_Opt.Value());
  EXPECT_FALSE(f.Other_Opt.Value());
  user.Press(f.Poly_Opt, vbKeyUp);
  EXPECT_EQ(f.ActiveControl(), &f.Point_Opt);
  user.Press(f.Point_Opt, vbKeyLeft);
  EXPECT_TRUE(f.Line_Opt.Value());
}

}  // namespace
}  // namespace platform::ui::testing
