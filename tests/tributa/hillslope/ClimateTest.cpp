// The climate picker: files of the program's climates folder only.

#include <fstream>
#include <unistd.h>

#include "HillslopeTestSupport.h"
#include "tributa/hillslope/Climate_frm.h"
#include "tributa/hillslope/SP_frm2.h"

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

}  // namespace
}  // namespace tributa
