// The climate picker: files of the program's climates folder only.

#include <algorithm>
#include <fstream>
#include <unistd.h>

#include "HillslopeTestSupport.h"
#include "hillslope/Climate_frm.h"
#include "hillslope/SP_frm2.h"

namespace tributa {
namespace {

using platform::ui::Forms;
using platform::ui::vbOK;

// The climates folder lies in the build's program folder; the test puts its
// own files there under names of its own, and takes them away again.
class ClimateTest : public testing::HillslopeTest {
 protected:
  void SetUp() override {
    HillslopeTest::SetUp();
    folder_ = platform::files::ToNative(ClimatesFolder());
    std::filesystem::create_directories(folder_);
    const std::string tag = std::to_string(::getpid());
    file_ = "ukiah" + tag + ".cli";
    sub_ = "sub" + tag;
    std::ofstream(folder_ / file_) << "climate";
    std::filesystem::create_directories(folder_ / sub_);
    std::ofstream(folder_ / sub_ / "inner.cli") << "climate";
  }
  void TearDown() override {
    std::filesystem::remove(folder_ / file_);
    std::filesystem::remove_all(folder_ / sub_);
    HillslopeTest::TearDown();
  }
  void Show(std::function<void(Climate_frm&)> act) {
    act_ = std::move(act);
    ClimateName = "earlier.cli";
    user_.OnModal("Climate_frm", [this](platform::ui::Form& form) { act_(static_cast<Climate_frm&>(form)); });
    SP_frm2& page = Forms::Get<SP_frm2>();
    page.Show();
    user_.Click(page.Climate_cmd);
    EXPECT_TRUE(user_.Pending().empty());
  }

  std::filesystem::path folder_;
  std::string file_, sub_;
  std::function<void(Climate_frm&)> act_;
};

TEST_F(ClimateTest, ChosenFileIsKeptByItsName) {
  Show([this](Climate_frm& picker) {
    EXPECT_EQ(picker.Dir1.Path(), ClimatesFolder());
    user_.Choose(picker.File1, file_);
    user_.Click(picker.OK_cmd);
  });
  EXPECT_EQ(ClimateName, file_);
  EXPECT_FALSE(Forms::IsLoaded<Climate_frm>());
}

TEST_F(ClimateTest, CancelKeepsTheEarlierChoiceAndOKWithoutAFileEmptiesIt) {
  Show([this](Climate_frm& picker) { user_.Click(picker.Cancel_cmd); });
  EXPECT_EQ(ClimateName, "earlier.cli");
  Show([this](Climate_frm& picker) { user_.Click(picker.OK_cmd); });
  EXPECT_EQ(ClimateName, "");
}

// A file of a subfolder would be looked for in the climates folder later,
// and not be found there: the picker does not leave that folder.
TEST_F(ClimateTest, FolderListStaysInTheClimatesFolder) {
  Show([this](Climate_frm& picker) {
    user_.AnswerNextBox(vbOK, "only");
    user_.Choose(picker.Dir1, sub_);
    EXPECT_EQ(picker.Dir1.Path(), ClimatesFolder());
    EXPECT_EQ(picker.File1.Path(), ClimatesFolder());
    user_.Choose(picker.File1, file_);
    user_.Click(picker.OK_cmd);
  });
  EXPECT_EQ(ClimateName, file_);
}

// Only names the later steps take are offered: a file whose name may not be
// sent is not listed, so OK never refuses what the list shows.
TEST_F(ClimateTest, OnlyFilesThatCanBeChosenAreListed) {
  const std::string refused = "wet coast \xC3\xA9" + std::to_string(::getpid()) + ".cli";
  std::ofstream(folder_ / refused) << "climate";
  Show([&](Climate_frm& picker) {
    std::vector<std::string> listed;
    for (int i = 0; i < picker.File1.ListCount(); ++i) listed.push_back(picker.File1.List(i));
    EXPECT_NE(std::find(listed.begin(), listed.end(), file_), listed.end());
    EXPECT_EQ(std::find(listed.begin(), listed.end(), refused), listed.end());
    user_.Choose(picker.File1, file_);
    user_.Click(picker.OK_cmd);
  });
  std::filesystem::remove(folder_ / refused);
  EXPECT_EQ(ClimateName, file_);
}

// Without the climates folder nothing can be chosen: the picker says where
// the files go and lists no file, not those of the folder it opens on, nor
// of a folder the person moves to.
TEST_F(ClimateTest, WithoutTheClimatesFolderNoFileIsOffered) {
  std::filesystem::remove(folder_ / file_);
  std::filesystem::remove_all(folder_ / sub_);
  const std::filesystem::path program = ProgramFolder();
  std::filesystem::remove(program / "textfiles");  // the build's, linked
  std::filesystem::create_directories(program / "textfiles");
  std::filesystem::create_directories(dir_ / "start" / "other");
  std::ofstream(dir_ / "start" / "near.cli") << "climate";
  std::ofstream(dir_ / "start" / "other" / "far.cli") << "climate";
  const std::filesystem::path start = std::filesystem::current_path();
  std::filesystem::current_path(dir_ / "start");
  user_.AnswerNextBox(vbOK, "Climate files are not shipped");
  Show([&](Climate_frm& picker) {
    EXPECT_EQ(picker.File1.ListCount(), 0);
    user_.Choose(picker.Dir1, "other");
    EXPECT_EQ(picker.File1.ListCount(), 0);
    user_.Click(picker.OK_cmd);
  });
  std::filesystem::current_path(start);
  EXPECT_EQ(ClimateName, "");
}

}  // namespace
}  // namespace tributa
