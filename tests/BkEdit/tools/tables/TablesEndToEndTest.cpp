// Define table, Add from ASCII and Redefine item in turn on the Vmac engine:
// the forms fill in their dialogs, the table runner drives the table manager,
// and the table is read back from the workspace.

#include "TablesTest.h"
#include "TestTables.h"
#include "frmAddFromAscii.h"
#include "frmDefineTable.h"
#include "frmRedefineItems.h"

namespace bkedit::testing {
namespace {

class TablesEndToEndTest : public TablesTest {};

TEST_F(TablesEndToEndTest, DefineAddFromAndRedefineBuildTheTable) {
  UseVmacEngine();
  fs::create_directories(root_ / "data" / "ws2");  // the runner makes it a workspace
  StartTool("BkDefineTable", {}, "frmDefineTable", [&](ui::Form& f) {
    auto& form = dynamic_cast<frmDefineTable&>(f);
    user_.SetText(form.txtOutINFOFile, "C:\\data\\ws2\\trees");
    user_.SetText(form.txtItemName, "id");
    user_.Choose(form.optType[2], "Binary");  // 4 bytes, shown in 5
    user_.Click(form.cmdInsert);
    user_.SetText(form.txtItemName, "name");
    user_.Choose(form.optType[1], "Character");
    user_.SetText(form.txtItemWidth, "12");
    user_.Click(form.cmdInsert);
    user_.SetText(form.txtItemName, "height");
    user_.Choose(form.optType[4], "Numeric");
    user_.SetText(form.txtItemWidth, "6");
    user_.SetText(form.txtDecimals, "1");
    user_.Click(form.cmdOK);
  });
  ASSERT_TRUE(user_.Boxes().empty()) << user_.Boxes()[0].Prompt;
  ws::Workspace ws2(root_ / "data" / "ws2");
  ASSERT_TRUE(ws2.HasInfoTable("trees"));
  EXPECT_EQ(ws2.ReadInfoTable("trees").RecordLength(), 4 + 12 + 6);

  std::ofstream(root_ / "data" / "trees.txt", std::ios::binary) << "1,Oak,12.5\r\n2,Elm Tree,7.25\r\n-3, Ash ,0\r\n";
  StartTool("BkAddFromAscii", {"C:\\data\\ws2\\trees"}, "frmAddFromAscii", [&](ui::Form& f) {
    auto& form = dynamic_cast<frmAddFromAscii&>(f);
    user_.SetText(form.txtAscii, "C:\\data\\trees.txt");
    user_.Click(form.cmdOK);
  });
  ASSERT_TRUE(user_.Boxes().empty()) << user_.Boxes()[0].Prompt;

  StartRedefine([&](ui::Form& f) {
    auto& form = dynamic_cast<frmRedefineItems&>(f);
    user_.SetText(form.txtInTab, "C:\\data\\ws2\\trees");
    user_.SetText(form.txtItemName, "genus");
    user_.SetText(form.txtItemColumn, "5");  // NAME starts after the 4 bytes of ID
    user_.SetText(form.txtItemWidth, "3");
    user_.SetText(form.txtItemOutput, "3");
    user_.Click(form.cmdOK);
  });
  ASSERT_TRUE(user_.Boxes().empty()) << user_.Boxes()[0].Prompt;

  ws::Table trees = ws2.ReadInfoTable("trees");
  ASSERT_EQ(trees.Items().size(), 4u);
  EXPECT_EQ(trees.Items()[0].Definition(), "4,5,B,0");
  EXPECT_EQ(trees.Items()[1].Definition(), "12,25,C,0");  // the display width keeps its default
  EXPECT_EQ(trees.Items()[2].Definition(), "6,12,N,1");
  EXPECT_EQ(trees.Items()[3].name, "GENUS");
  EXPECT_EQ(trees.Items()[3].start, 5);
  EXPECT_EQ(trees.Items()[3].width, 3);
  ASSERT_EQ(trees.Records().size(), 3u);
  const char* expected[3][3] = {{"1", "Oak", "12.5"}, {"2", "Elm Tree", "7.2"}, {"-3", "Ash", "0.0"}};
  for (std::size_t r = 0; r < 3; ++r)
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(trees.Shown(r, i), expected[r][i]) << r << "," << i;
  EXPECT_EQ(Running(), "0");
}

// A table the table manager unloaded goes back in through the form: values
// in quotes hold commas and quotes. A value wider than its item is said,
// with what the item keeps, before the table manager cuts it.
TEST_F(TablesEndToEndTest, AnUnloadedTableIsAddedBackAndAValueTooWideIsSaidBeforeItIsCut) {
  auto engine = std::shared_ptr<platform::interp::Engine>(platform::interp::MakeEngine("vmac"));
  hook_.reset();
  hook_ = std::make_unique<platform::interp::ScopedEngine>(engine);
  ws::Table parcels = Data().ReadInfoTable("parcels");
  const char* names[] = {"Oak, Street", "say \"hi\", Ann", "Elm"};
  for (std::size_t r = 0; r < 3; ++r) {
    size_t record = parcels.AddRecord();
    parcels.SetValue(record, 0, std::to_string(21 + r));
    parcels.SetValue(record, 1, names[r]);
  }
  varnell::testing::WriteTable(Data(), "parcels", parcels);
  ASSERT_EQ(engine->Execute("workspace C:\\data").severity, 0);
  engine->PushString("select parcels;unload C:\\data\\back.txt ID NAME delimited init;quit");
  ASSERT_EQ(engine->Execute("tables").severity, 0);

  StartTool("BkAddFromAscii", {"C:\\data\\parcels"}, "frmAddFromAscii", [&](ui::Form& f) {
    auto& form = dynamic_cast<frmAddFromAscii&>(f);
    user_.SetText(form.txtAscii, "C:\\data\\back.txt");
    user_.Click(form.cmdOK);
  });
  ASSERT_TRUE(user_.Boxes().empty()) << user_.Boxes()[0].Prompt;
  parcels = Data().ReadInfoTable("parcels");
  ASSERT_EQ(parcels.Records().size(), 6u);
  for (std::size_t r = 0; r < 3; ++r) {
    EXPECT_EQ(parcels.Shown(3 + r, 0), std::to_string(21 + r));
    EXPECT_EQ(parcels.Shown(3 + r, 1), names[r]);
  }

  WriteFile("wide.txt", "31,Lindenstra\xC3\x9F" "e a Wei\xC3\x9F" "en\r\n");  // 23 bytes, the 20th inside "\xC3\x9F"
  StartTool("BkAddFromAscii", {"C:\\data\\parcels"}, "frmAddFromAscii", [&](ui::Form& f) {
    auto& form = dynamic_cast<frmAddFromAscii&>(f);
    user_.AnswerNextBox(ui::vbOK);
    user_.SetText(form.txtAscii, "C:\\data\\wide.txt");
    user_.Press(form.txtAscii, ui::vbKeyReturn);
    EXPECT_EQ(form.txtAscii.Text(), "C:\\data\\wide.txt");  // accepted
    user_.Click(form.cmdCancel);
  });
  ASSERT_EQ(user_.Boxes().size(), 1u);
  EXPECT_EQ(user_.Boxes()[0].Prompt,
            "Line 1 of the file:\r\nThe value at position 2 in C:\\data\\wide.txt is wider than its item, which "
            "holds 20 bytes: it is stored cut to \"Lindenstra\xC3\x9F" "e a Wei\".");
}

}  // namespace
}  // namespace bkedit::testing
