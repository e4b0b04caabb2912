// Page 1 of the hillslope wizard against the scripted engine.

#include "HillslopeTestSupport.h"
#include "hillslope/SP_frm.h"
#include "hillslope/SP_frm2.h"
#include "shell/Nav_workspace_frm.h"
#include "shell/Tributa_frm.h"

namespace tributa {
namespace {

using platform::interp::ListKind;
using platform::ui::Forms;
using platform::ui::vbOK;

class Page1Test : public testing::HillslopeTest {
 protected:
  void SetUp() override {
    HillslopeTest::SetUp();
    engine_->SetList(ListKind::Item, "D:\\ws\\wsheds -poly", {"AREA", "WS_ID", "WS_NAME"});
    engine_->SetList(ListKind::Item, "D:\\ws\\basins -poly", {"AREA", "BASIN"});
    engine_->SetList(ListKind::Unique, "D:\\ws\\wsheds -poly WS_NAME",
                     {"Alder Creek", "Bear's \"Den\"", "Birch Creek"});
  }
  SP_frm& Page() {
    SP_frm& page = Forms::Get<SP_frm>();
    page.Show();
    for (const char* cover : {"wsheds", "basins"}) page.Cover_List3.AddItem(cover);
    return page;
  }
};

TEST_F(Page1Test, ChoicesFillTheListsAndTheWatershedState) {
  SP_frm& page = Page();
  user_.Choose(page.Cover_List3, "wsheds");
  EXPECT_EQ(WsCover, "wsheds");
  // AREA is each piece's after the clip, not the watershed's: not offered.
  EXPECT_EQ(Entries(page.WS_Item_List), (std::vector<std::string>{"WS_ID", "WS_NAME"}));
  user_.Choose(page.WS_Item_List, "WS_NAME");
  EXPECT_EQ(WsItem, "WS_NAME");
  EXPECT_EQ(WsName, "All");  // until a watershed is clicked
  EXPECT_EQ(Entries(page.WS_Name_List), (std::vector<std::string>{"Alder Creek", "Bear's \"Den\"", "Birch Creek"}));
  user_.Choose(page.WS_Name_List, "Alder Creek");  // a blank is fine: it goes in quotes
  EXPECT_EQ(WsName, "Alder Creek");

  // Another coverage empties what depended on the first.
  user_.Choose(page.Cover_List3, "basins");
  EXPECT_EQ(WsCover, "basins");
  EXPECT_EQ(WsItem, "");
  EXPECT_EQ(WsName, "");
  EXPECT_EQ(Entries(page.WS_Item_List), (std::vector<std::string>{"BASIN"}));
  EXPECT_TRUE(Entries(page.WS_Name_List).empty());
  EXPECT_TRUE(user_.Boxes().empty());
}

// The watershed goes into the clip command in the quotes it does not hold:
// a value holding both quotes would end them early, and is refused. The list
// then shows no watershed chosen, which is what Continue does: all
// watersheds.
TEST_F(Page1Test, WatershedWithAQuoteIsRefused) {
  SP_frm& page = Page();
  user_.Choose(page.Cover_List3, "wsheds");
  user_.Choose(page.WS_Item_List, "WS_NAME");
  user_.Choose(page.WS_Name_List, "Birch Creek");
  user_.AnswerNextBox(vbOK, "Bear's \"Den\"\" holds both quotes");
  user_.Choose(page.WS_Name_List, "Bear's \"Den\"");
  EXPECT_EQ(WsName, "All");
  EXPECT_EQ(page.WS_Name_List.ListIndex(), -1);
  user_.Click(page.Continue_Cmd);
  EXPECT_EQ(WsName, "All");
  EXPECT_TRUE(Forms::Get<SP_frm2>().Visible());
}

TEST_F(Page1Test, ContinueNamesTheMissingChoice) {
  struct Case {
    const char* cover;
    const char* item;
    const char* missing;  // nullptr: page 2 opens
  };
  for (const Case& c : {Case{nullptr, nullptr, "Watershed coverage"}, Case{"wsheds", nullptr, "Watershed field"},
                        Case{"wsheds", "WS_ID", nullptr}}) {
    SCOPED_TRACE(c.missing ? c.missing : "none");
    Forms::DiscardAll();
    WsCover.clear();
    WsItem.clear();
    WsName.clear();
    user_.ClearBoxes();
    SP_frm& page = Page();
    if (c.cover) user_.Choose(page.Cover_List3, c.cover);
    if (c.item) user_.Choose(page.WS_Item_List, c.item);
    if (c.missing) user_.AnswerNextBox(vbOK);
    user_.Click(page.Continue_Cmd);
    if (c.missing) {
      EXPECT_EQ(Prompts(), std::vector<std::string>{std::string("The following choice is missing: ") + c.missing});
      EXPECT_TRUE(page.Visible());
      EXPECT_FALSE(Forms::IsLoaded<SP_frm2>());
    } else {
      EXPECT_TRUE(user_.Boxes().empty());
      EXPECT_FALSE(page.Visible());
      EXPECT_TRUE(Forms::Get<SP_frm2>().Visible());
      EXPECT_EQ(WsName, "All");
    }
  }
}

// Cancel hides the page with its lists; the menu's hillslope button finds
// them again.
TEST_F(Page1Test, CancelKeepsTheChoices) {
  SP_frm& page = Page();
  user_.Choose(page.Cover_List3, "wsheds");
  Forms::Get<Tributa_frm>().SetEnabled(false);
  user_.Click(page.Cancel_cmd);
  EXPECT_FALSE(page.Visible());
  EXPECT_TRUE(Forms::Get<Tributa_frm>().Enabled());
  Forms::Get<SP_frm>().Show();
  EXPECT_EQ(Entries(Forms::Get<SP_frm>().WS_Item_List), (std::vector<std::string>{"WS_ID", "WS_NAME"}));
}

TEST_F(Page1Test, DataDirectoryButtonOpensTheDialogForThisWizard) {
  user_.Click(Page().Nav_cmd);
  EXPECT_TRUE(Forms::Get<Nav_workspace_frm>().Visible());
  EXPECT_EQ(Forms::Get<Nav_workspace_frm>().Tag(), "SP");
}

}  // namespace
}  // namespace tributa
