// frmDefineTable through its tool class and the scripted engine: the item
// editor, the DEFINE answer script of a dialog run and of a batch, names
// compared as names, the first OK after a selection, and definitions typed
// into the grid checked before they reach the table manager.

#include "TablesTest.h"
#include "TestTables.h"
#include "frmDefineTable.h"

namespace bkedit::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class DefineTableTest : public TablesTest {
 protected:
  static frmDefineTable& Define(ui::Form& f) { return dynamic_cast<frmDefineTable&>(f); }
  // Names the shown item, then adds the next one.
  void NameAndInsert(frmDefineTable& form, const std::string& name) {
    user_.SetText(form.txtItemName, name);
    user_.Click(form.cmdInsert);
  }
};

// This test traces one dialog run from the item editor to the pushed DEFINE script in a workspace
// that has no INFO folder yet.
TEST_F(DefineTableTest, ADialogRunSendsTheDefineScriptInANewWorkspace) {
  fs::create_directories(root_ / "data" / "ws1");  // no INFO folder yet
  StartTool("BkDefineTable", {}, "frmDefineTable", [&](ui::Form& f) {
    frmDefineTable& form = Define(f);
    // Running() reads "1" while the form is open and "0" after it unloads (checked at the end).
    EXPECT_EQ(Running(), "1");
    // A new form starts with a single default item, ITEM1, an integer of width 8.
    EXPECT_THAT(form.Items(), ElementsAre("ITEM1,8,8,I"));
    // The grid cell mirrors the items, each as name,width,display width,type followed by ";".
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(2)), "ITEM1,8,8,I;");
    // Remove stays disabled while only one item exists.
    EXPECT_FALSE(form.cmdRemove.Enabled());
    user_.SetText(form.txtOutINFOFile, "C:\\data\\ws1\\parcels");
    NameAndInsert(form, "id");
    user_.SetText(form.txtItemName, "name");
    user_.Choose(form.optType[1], "Character");
    // Choosing Character sets width 25. Floating point sets 4, 12 and 3 decimals.
    EXPECT_EQ(form.txtItemWidth.Text(), "25");
    user_.Click(form.cmdInsert);
    user_.SetText(form.txtItemName, "area");
    user_.Choose(form.optType[3], "Floating point");
    EXPECT_EQ(form.txtItemWidth.Text(), "4");
    EXPECT_EQ(form.txtDisplayWidth.Text(), "12");
    EXPECT_EQ(form.txtDecimals.Text(), "3");
    // Only the width changes, so AREA is defined as 8, 12, F, 3. OK takes this shown item without
    // another Insert.
    user_.SetText(form.txtItemWidth, "8");
    user_.Click(form.cmdOK);
  });
  EXPECT_TRUE(user_.Boxes().empty()) << user_.Boxes()[0].Prompt;
  // Because ws1 has no INFO folder, the workspace is created before it is entered.
  EXPECT_THAT(Commands(), ElementsAre("createworkspace C:\\data\\ws1", "workspace C:\\data\\ws1", "tables "));
  // Names are uppercased. Each item is name;width;display;type, plus decimals for F. Two empty
  // fields, [unquote ''] and quit close the script.
  EXPECT_THAT(Pushed(),
              ElementsAre("DEFINE parcels;ID;8;8;I;NAME;25;25;C;AREA;8;12;F;3;;;[unquote ''];quit"));
  ASSERT_EQ(jobs_.size(), 1u);
  EXPECT_EQ(jobs_[0].verb, "DEFINE");
  EXPECT_THAT(jobs_[0].workspaces, ElementsAre("C:\\data\\ws1"));
  // A DEFINE writes a new table, so the job carries no locks.
  EXPECT_FALSE(jobs_[0].locks.has_value());
  EXPECT_EQ(ui::Forms::Find("frmDefineTable"), nullptr);
  EXPECT_EQ(Running(), "0");
}

// The output browse names a new table: it says so and shows tables.
TEST_F(DefineTableTest, TheOutputBrowseAsksForATable) {
  // Each browse call is recorded so the test can check both how many there were and what they
  // asked.
  std::vector<std::pair<std::string, std::string>> asked;  // title, types
  routines_.reset();
  BatchToolRoutines r = Routines();
  r.BrowseSaveDataset = [&](const std::string& title, const std::string& types, long) {
    asked.emplace_back(title, types);
    return std::string("C:\\data\\ws1\\parcels");
  };
  routines_ = std::make_unique<ScopedBatchToolRoutines>(r);
  StartTool("BkDefineTable", {}, "frmDefineTable", [&](ui::Form& f) {
    frmDefineTable& form = Define(f);
    user_.Click(form.cmdGetOutINFOFile);
    EXPECT_EQ(form.txtOutINFOFile.Text(), "C:\\data\\ws1\\parcels");
    user_.Click(form.cmdCancel);
  });
  // Exactly one browse is made: the title "Output table" with the INFO type.
  EXPECT_THAT(asked, ElementsAre(std::pair<std::string, std::string>("Output table", "INFO")));
}

TEST_F(DefineTableTest, NamesAreComparedWholeAndNewItemsGetFreeNames) {
  StartTool("BkDefineTable", {}, "frmDefineTable", [&](ui::Form& f) {
    frmDefineTable& form = Define(f);
    NameAndInsert(form, "AREA2");
    NameAndInsert(form, "AREA");  // part of AREA2, yet its own name
    NameAndInsert(form, "C");
    user_.SetText(form.txtItemName, "I");
    user_.Click(form.cmdInsert);
    EXPECT_TRUE(user_.Boxes().empty());
    // Names are compared whole, so "AREA", "C" and "I" pass next to AREA2. The fifth, unnamed item
    // gets the free name ITEM5.
    EXPECT_THAT(form.Items(), ElementsAre("AREA2,8,8,I", "AREA,8,8,I", "C,8,8,I", "I,8,8,I", "ITEM5,8,8,I"));
    // A name that another item holds, in any case: warned and replaced.
    user_.AnswerNextBox(ui::vbOK, "AREA2");
    user_.SetText(form.txtItemName, "area2");
    user_.Click(form.cmdInsert);
    EXPECT_EQ(form.Items()[4], "ITEM5,8,8,I");
    // Inserted after item 1 of six: ITEM1A; once more after item 1: ITEM1AA.
    user_.SetText(form.hscIndex, "1");
    user_.Click(form.cmdInsert);
    user_.SetText(form.hscIndex, "1");
    user_.Click(form.cmdInsert);
    EXPECT_THAT(form.Items(), ElementsAre("AREA2,8,8,I", "ITEM1AA,8,8,I", "ITEM1A,8,8,I", "AREA,8,8,I", "C,8,8,I",
                                          "I,8,8,I", "ITEM5,8,8,I", "ITEM6,8,8,I"));
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(2)),
              "AREA2,8,8,I;ITEM1AA,8,8,I;ITEM1A,8,8,I;AREA,8,8,I;C,8,8,I;I,8,8,I;ITEM5,8,8,I;ITEM6,8,8,I;");
    user_.Click(form.cmdCancel);
  });
  ASSERT_EQ(user_.Boxes().size(), 1u);
  // The duplicate warning is the only box in the whole run.
  EXPECT_EQ(user_.Boxes()[0].Prompt, "AREA2 is already the name of another item.");
}

// ";" would part the definition where the name stands: the name is refused
// as an item name when it is left, and OK runs with the free name given in
// its place (not refused as a definition without a width).
TEST_F(DefineTableTest, ANameWithASemicolonIsRefusedAsAnItemNameWhenItIsLeft) {
  StartTool("BkDefineTable", {}, "frmDefineTable", [&](ui::Form& f) {
    frmDefineTable& form = Define(f);
    user_.SetText(form.txtOutINFOFile, "C:\\data\\trees");
    // The name is uppercased before it is checked, so the message quotes "ID;X".
    user_.AnswerNextBox(ui::vbOK, "Item name: \"ID;X\" holds \";\", which an item name cannot hold.");
    NameAndInsert(form, "id;x");
    // The refused name leaves ITEM1 as it was, and the Insert still adds ITEM2.
    EXPECT_THAT(form.Items(), ElementsAre("ITEM1,8,8,I", "ITEM2,8,8,I"));
    user_.Click(form.cmdOK);
  });
  EXPECT_EQ(user_.Boxes().size(), 1u);
  // OK builds the script from the free names, and no second box appears.
  EXPECT_THAT(Pushed(), ElementsAre("DEFINE trees;ITEM1;8;8;I;ITEM2;8;8;I;;;[unquote ''];quit"));
}

TEST_F(DefineTableTest, TypeRulesResetTheField) {
  StartTool("BkDefineTable", {}, "frmDefineTable", [&](ui::Form& f) {
    frmDefineTable& form = Define(f);
    user_.Choose(form.optType[2], "Binary");
    user_.AnswerNextBox(ui::vbOK, "2 or 4");
    user_.SetText(form.txtItemWidth, "3");
    user_.Click(form.cmdInsert);
    // Width 3 is refused for Binary, and the item is stored as width 4, display 5.
    EXPECT_EQ(form.Items()[0], "ITEM1,4,5,B");
    user_.Choose(form.optType[4], "Numeric");
    EXPECT_EQ(form.txtItemWidth.Text(), "12");
    EXPECT_EQ(form.txtDecimals.Text(), "3");
    user_.SetText(form.txtItemWidth, "3");
    user_.SetText(form.txtDecimals, "");
    user_.Focus(form.txtItemName);  // the focus check fills the default decimals, room left for "0."
    // Width 3 minus the two characters of "0." leaves room for 1 decimal.
    EXPECT_EQ(form.txtDecimals.Text(), "1");
    user_.Click(form.cmdCancel);
  });
  EXPECT_EQ(user_.Boxes().size(), 1u);
}

TEST_F(DefineTableTest, TheFirstOkAfterASelectionRunsOrSaysWhy) {
  StartTool("BkDefineTable", {"C:\\data"}, "frmDefineTable", [&](ui::Form& f) {
    frmDefineTable& form = Define(f);
    // Selecting a folder proposes newtable inside it as the output.
    EXPECT_EQ(form.txtOutINFOFile.Text(), "C:\\data\\newtable");
    user_.SetText(form.txtItemName, "zone");
    user_.Click(form.cmdOK);
  });
  EXPECT_TRUE(user_.Boxes().empty());
  // OK takes the shown item, ZONE, without an Insert.
  EXPECT_THAT(Pushed(), ElementsAre("DEFINE newtable;ZONE;8;8;I;;;[unquote ''];quit"));

  // A proposed table that exists already is refused at that first OK, with its message.
  engine_->ClearLog();
  // newtable now exists, so the proposal made after the next selection names an existing table.
  varnell::testing::WriteTable(Data(), "newtable", ws::Table{});
  user_.AnswerNextBox(ui::vbOK);
  StartTool("BkDefineTable", {"C:\\data"}, "frmDefineTable", [&](ui::Form& f) {
    frmDefineTable& form = Define(f);
    user_.SetText(form.txtItemName, "zone");
    user_.Click(form.cmdOK);
    EXPECT_TRUE(form.IsLoaded());
    user_.Click(form.cmdCancel);
  });
  EXPECT_EQ(user_.Boxes().size(), 1u);
  // jobs_ was not cleared after the first run, so 1 means the second run queued no job.
  EXPECT_EQ(jobs_.size(), 1u);
}

TEST_F(DefineTableTest, DefinitionsTypedIntoTheGridAreCheckedBeforeTheyRun) {
  struct Case {
    const char* cell;
    const char* script;  // "" when refused
  };
  const Case cases[] = {
      {"ID,8,8,I;AREA,8,12,F,3", "DEFINE t1;ID;8;8;I;AREA;8;12;F;3;;;[unquote ''];quit"},  // no closing ";"
      {"ID,8,8,I;X,8,8,I;;quit;&sys touch C:\\data\\owned,8,8,I;", ""},
      {"ID,8,8,I;[unquote 'q'],8,8,I;", ""},
      {"ID,8,8,I;id,4,5,B;", ""},
  };
  for (const Case& c : cases) {
    // Jobs and the engine log are cleared so that each case is judged on its own run.
    jobs_.clear();
    engine_->ClearLog();
    StartTool("BkDefineTable", {}, "frmDefineTable", [&](ui::Form& f) {
      frmDefineTable& form = Define(f);
      user_.SetText(form.txtOutINFOFile, "C:\\data\\t1");
      user_.Click(form.cmdBatch);
      form.ctlBatch1.SetCell(1, ColumnAt(2), c.cell);
      // An empty script string marks a refused case, which shows one box to answer.
      if (!*c.script) user_.AnswerNextBox(ui::vbOK);
      user_.Click(form.cmdOK);
      // A refused OK leaves the form loaded, so Cancel is needed to close it.
      if (form.IsLoaded()) user_.Click(form.cmdCancel);
    });
    if (*c.script) {
      EXPECT_THAT(Pushed(), ElementsAre(c.script)) << c.cell;
    } else {
      EXPECT_TRUE(jobs_.empty()) << c.cell;
      // A refused cell sends nothing to the engine, not even the workspace commands.
      EXPECT_TRUE(Commands().empty()) << c.cell;
    }
  }
}

TEST_F(DefineTableTest, ABatchSavedAndLoadedBack) {
  const std::string file = (root_ / "data" / "define.vmac").string();
  routines_.reset();
  BatchToolRoutines r = Routines();
  r.BrowseForFile = [](bool, ScriptFileKind) { return std::string("C:\\data\\define.vmac"); };
  routines_ = std::make_unique<ScopedBatchToolRoutines>(r);
  // Two selections give two rows. Row 2 gets only an output, so its definitions stay at the
  // default ITEM1.
  StartTool("BkDefineTable", {"C:\\data", "C:\\data"}, "frmDefineTable", [&](ui::Form& f) {
    frmDefineTable& form = Define(f);
    form.ctlBatch1.SetCell(1, ColumnAt(1), "C:\\data\\one");
    form.ctlBatch1.SetCell(1, ColumnAt(2), "ID,8,8,I;RATE,4,12,F,2;");
    form.ctlBatch1.SetCell(2, ColumnAt(1), "C:\\data\\two");
    user_.AnswerNextBox(ui::vbOK);  // saved
    form.ctlBatch1.SaveRequested();
    user_.Click(form.cmdCancel);
  });
  std::ifstream in(file);
  std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Each row is saved as its own WORKSPACE, TABLES and DEFINE block, one value per CRLF line.
  EXPECT_THAT(saved, HasSubstr("WORKSPACE C:\\data\r\nTABLES\r\nDEFINE one\r\nID\r\n8\r\n8\r\nI\r\nRATE\r\n4\r\n12\r\nF\r\n2\r\n"
                               "[unquote '']\r\nquit\r\nWORKSPACE C:\\data\r\nTABLES\r\nDEFINE two\r\nITEM1\r\n"));
  StartTool("BkDefineTable", {}, "frmDefineTable", [&](ui::Form& f) {
    frmDefineTable& form = Define(f);
    form.ctlBatch1.LoadRequested();
    // Loading gives back three rows, with each saved definition cell rebuilt.
    EXPECT_EQ(form.ctlBatch1.RowCount(), 3);
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(1)), "C:\\data\\one");
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(2)), "ID,8,8,I;RATE,4,12,F,2;");
    EXPECT_EQ(form.ctlBatch1.GetCell(2, ColumnAt(2)), "ITEM1,8,8,I;");
    user_.Click(form.cmdCancel);
  });
}

TEST_F(DefineTableTest, MovingTheMouseOverTheEditorChecksTheItemWithoutStoringIt) {
  StartTool("BkDefineTable", {}, "frmDefineTable", [&](ui::Form& f) {
    frmDefineTable& form = Define(f);
    user_.Choose(form.optType[1], "Character");
    // Character widths run from 1 to 320, so 400 is out of range.
    user_.SetText(form.txtItemWidth, "400");  // characters: 1 to 320
    user_.AnswerNextBox(ui::vbOK);
    // The check runs on mouse move: one box, and the width is reset to the Character default of
    // 25.
    form.fraDefinition.MouseMove(0, 0, 600, 600);
    EXPECT_EQ(user_.Boxes().size(), 1u);
    EXPECT_EQ(form.txtItemWidth.Text(), "25");
    // The width is now valid, so a second move shows no box.
    form.fraDefinition.MouseMove(0, 0, 700, 600);  // checked: no second word
    EXPECT_EQ(user_.Boxes().size(), 1u);
    user_.Click(form.cmdCancel);
  });
}

}  // namespace
}  // namespace bkedit::testing
