// Page 1, the activity-field chooser, the effect editors and page 2,
// against the scripted engine.

#include "FlowTestSupport.h"
#include "GridCells.h"
#include "platform/rt/Locale.h"
#include "platform/ui/Ui.h"
#include "flow/Choose_Activity_Field_frm.h"
#include "flow/EffectEditor.h"
#include "flow/Flow_frm2.h"
#include "flow/flow_frm.h"
#include "flow/frmSplash_flow.h"
#include "shell/WorkNames.h"
#include "shell/Tributa_frm.h"
#include "shell/Wait_frm.h"

namespace tributa {
namespace {

using varnell::testing::GridRow;

using platform::interp::ListKind;
using platform::ui::Forms;
using platform::ui::vbKeyReturn;
using platform::ui::vbOK;

class WizardTest : public testing::FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    engine_->SetList(ListKind::Item, "D:\\ws\\act -poly", {"AREA", "YEAR", "TYPE"});
    engine_->SetList(ListKind::Item, "D:\\ws\\tmp_ACT -poly", {"AREA", "YEAR", "TYPE", "WS_ID"});
  }

  // Page 1 shown with the coverage "act" listed and chosen.
  flow_frm& Page1() {
    flow_frm& page = Forms::Get<flow_frm>();
    page.Show();
    page.Cover_List.AddItem("act");
    user_.Choose(page.Cover_List, "act");
    return page;
  }

  // The interpreter answers the year item's definition.
  void YearDefinition(const std::string& item, const std::string& type) {
    const std::string definition = "4,5," + type + ",0";
    engine_->On("&sv junk = [Iteminfo D:\\ws\\act -poly " + item + " -DEFINITION]")
        .Set("junk", definition)
        .Fail("shown nowhere");
    engine_->On("&sv junk = [AFTER " + definition + " ,]").Set("junk", "5," + type + ",0");
    engine_->On("&sv junk = [AFTER 5," + type + ",0 ,]").Set("junk", type + ",0");
    engine_->On("&sv junk = [BEFORE " + type + ",0 ,]").Set("junk", type);
  }

  // What the watershed step leaves after clipping the chosen coverage.
  // The watershed clip of "act" made, under the name the run list gives it.
  static void Clipped() {
    UnclippedCover = "act";
    CurCover = MakeWorkDataset(DatasetKind::Layer, work::kClipActivities).value_or("");
  }

  // The listing of the activity-effect table.
  void Listing(std::vector<std::string> records, int times = -1) {
    auto& rule = engine_->On("&fullscreen &nopaging; list D:\\ws\\dflow.tmp TYPE d_flow hyd_rec");
    rule.Message("Record  TYPE      D_FLOW HYD_REC");
    for (auto& r : records) rule.Message(r);
    if (times > 0) rule.Times(times);
  }

  static std::vector<std::string> TableLines(const std::string& item) {
    return {"&if [exists D:\\ws\\dflow.tmp -INFO] &then; killinfo D:\\ws\\dflow.tmp",
            "Statistics D:\\ws\\tmp_ACT.pat D:\\ws\\dflow.tmp " + item + "; Sum area; End",
            "Additem D:\\ws\\dflow.tmp D:\\ws\\dflow.tmp d_flow 4 8 f 2",
            "Additem D:\\ws\\dflow.tmp D:\\ws\\dflow.tmp hyd_rec 4 4 f 1",
            "Additem D:\\ws\\dflow.tmp D:\\ws\\dflow.tmp yr_rec 4 6 f 1",
            "&fullscreen &nopaging; list D:\\ws\\dflow.tmp " + item + " d_flow hyd_rec"};
  }

  // Types into a cell of the editor and presses Enter.
  void Enter(EffectEditor& editor, int row, int col, const std::string& text) {
    user_.TypeIntoCell(editor.MSFlexGrid1, row, col, text);
    user_.Press(editor.In_TextBox, vbKeyReturn);
  }

  // The write-back of one value.
  static std::vector<std::string> WriteBack(const std::string& type, const std::string& calc) {
    return {"workspace D:\\ws",
            "PushString: Select dflow.tmp",
            "PushString: reselect TYPE = '" + type + "'",
            "PushString: " + calc,
            "PushString: q",
            "tables"};
  }

  // Whether a run of the model started.
  bool Ran() const {
    for (const std::string& c : Commands()) {
      if (c.rfind("pullitems", 0) == 0) return true;
    }
    return false;
  }

  // Calc of page 2 with the years typed: the box it shows, if one is named,
  // is answered, and the model runs only when none is.
  Flow_frm2& CalcWithYears(const char* begin, const char* end, const char* box) {
    Flow_frm2& page = Forms::Get<Flow_frm2>();
    page.Show();
    user_.SetText(page.Yr_SimBegin_txt, begin);
    user_.SetText(page.Yr_SimEnd_txt, end);
    if (*box) user_.AnswerNextBox(vbOK, box);
    user_.Click(page.Calc_cmd);
    EXPECT_TRUE(user_.Pending().empty());
    EXPECT_EQ(Ran(), *box == '\0');
    return page;
  }

  // An editor opened as the chooser opens it.
  template <class Editor>
  Editor& OpenEditor() {
    Clipped();
    Editor& editor = Forms::Get<Editor>();
    editor.Show();
    return editor;
  }
};

TEST_F(WizardTest, EntryScreenLeadsToPageOneOrBackToTheMenu) {
  Tributa_frm& menu = Forms::Get<Tributa_frm>();
  menu.Show();
  user_.Click(menu.Flow_Cmd);
  ASSERT_TRUE(Forms::IsLoaded<frmSplash_flow>());
  EXPECT_FALSE(menu.Enabled());
  user_.Click(Forms::Get<frmSplash_flow>().Cancel_Cmd);
  EXPECT_FALSE(Forms::IsLoaded<frmSplash_flow>());
  EXPECT_TRUE(menu.Enabled());

  user_.Click(menu.Flow_Cmd);
  user_.Click(Forms::Get<frmSplash_flow>().Continue_Cmd);
  EXPECT_FALSE(Forms::IsLoaded<frmSplash_flow>());
  flow_frm& page = Forms::Get<flow_frm>();
  EXPECT_TRUE(page.Visible());
  EXPECT_EQ(FlowPercentile, -1);
  EXPECT_TRUE(page.Other_Opt.Value());
  EXPECT_FALSE(page.WS_cmd.Enabled());
  EXPECT_FALSE(page.Frame1.Enabled());
  EXPECT_FALSE(page.Frame2.Enabled());
  EXPECT_FALSE(page.Continue_cmd.Enabled());
}

TEST_F(WizardTest, ItemListsAreFilledOnceAndEmptiedByAnotherCoverage) {
  flow_frm& page = Page1();
  EXPECT_EQ(CurCover, "act");
  EXPECT_EQ(Entries(page.Item_List), (std::vector<std::string>{"AREA", "YEAR", "TYPE"}));
  // The focus comes back to the list (after a message box, say): no name twice.
  user_.Focus(page.Cover_List);
  user_.Focus(page.Item_List);
  EXPECT_EQ(Entries(page.Item_List), (std::vector<std::string>{"AREA", "YEAR", "TYPE"}));
  page.Cover_List.AddItem("fires");
  engine_->SetList(ListKind::Item, "D:\\ws\\fires -poly", {"FIRE_YR"});
  user_.Choose(page.Cover_List, "fires");
  EXPECT_EQ(Entries(page.Item_List), (std::vector<std::string>{"FIRE_YR"}));
}

TEST_F(WizardTest, YearItemMustBeIntegerAndItsTestShowsNoSeverityBox) {
  struct Case {
    const char* type;
    bool accepted;
  };
  for (const Case& c : {Case{"B", true}, Case{"I", true}, Case{"i", false}, Case{"F", false}, Case{"C", false}}) {
    SCOPED_TRACE(c.type);
    TearDown();
    SetUp();
    flow_frm& page = Page1();
    YearDefinition("YEAR", c.type);
    engine_->ClearLog();
    if (!c.accepted) user_.AnswerNextBox(vbOK, std::string("Year field must be integer (B or I), you chose: ") + c.type);
    user_.Choose(page.Item_List, "YEAR");
    EXPECT_EQ(ActYearItem, "YEAR");
    EXPECT_EQ(page.WS_cmd.Enabled(), c.accepted);
    EXPECT_EQ(page.Frame1.Enabled(), c.accepted);
    EXPECT_EQ(page.Frame2.Enabled(), c.accepted);
    const std::string def = std::string("4,5,") + c.type + ",0";
    EXPECT_EQ(Commands(), (std::vector<std::string>{"&sv junk = [Iteminfo D:\\ws\\act -poly YEAR -DEFINITION]",
                                                    "&sv junk = [AFTER " + def + " ,]",
                                                    "&sv junk = [AFTER 5," + std::string(c.type) + ",0 ,]",
                                                    "&sv junk = [BEFORE " + std::string(c.type) + ",0 ,]"}));
    EXPECT_EQ(user_.Boxes().size(), c.accepted ? 0u : 1u);
    EXPECT_TRUE(user_.Pending().empty());
  }
}

TEST_F(WizardTest, EditorsOpenOnlyAfterAClipOfTheChosenCoverage) {
  flow_frm& page = Page1();
  YearDefinition("YEAR", "B");
  user_.Choose(page.Item_List, "YEAR");

  // The watershed step was skipped: CurCover is the coverage itself.
  user_.AnswerNextBox(vbOK, "Step 4: choose a watershed first");
  user_.Click(page.By_Activity);
  EXPECT_EQ(user_.Boxes().size(), 1u);
  EXPECT_FALSE(page.By_Activity.Value());
  EXPECT_TRUE(page.Enabled());
  EXPECT_FALSE(Forms::IsLoaded<Choose_Activity_Field_frm>());

  // A clip of an earlier coverage is stale too.
  UnclippedCover = "other";
  CurCover = "tmp_ACT";
  user_.AnswerNextBox(vbOK, "Step 4: choose a watershed first");
  user_.Click(page.By_Abs_Activity);
  EXPECT_FALSE(Forms::IsLoaded<Choose_Activity_Field_frm>());

  Clipped();
  user_.Click(page.By_Abs_Activity);
  EXPECT_FALSE(ByPercent);
  EXPECT_FALSE(page.Enabled());
  Choose_Activity_Field_frm& chooser = Forms::Get<Choose_Activity_Field_frm>();
  EXPECT_TRUE(chooser.Visible());
  EXPECT_EQ(Entries(chooser.Act_Item_List), (std::vector<std::string>{"AREA", "YEAR", "TYPE", "WS_ID"}));
  EXPECT_TRUE(user_.Pending().empty());

  // Choosing a coverage again makes the clip stale.
  user_.Click(chooser.Cancel_cmd);
  EXPECT_TRUE(page.Enabled());
  page.Cover_List.AddItem("act2");
  user_.Choose(page.Cover_List, "act2");
  user_.AnswerNextBox(vbOK, "Step 4: choose a watershed first");
  user_.Click(page.By_Activity);
  EXPECT_TRUE(user_.Pending().empty());
}

TEST_F(WizardTest, RefusedItemNamesAreNotKept) {
  engine_->SetList(ListKind::Item, "D:\\ws\\act -poly", {"YEAR", "YR;kill", "T]x"});
  flow_frm& page = Page1();
  ActYearItem = "YEAR";
  engine_->ClearLog();
  // The lists offer what their choices take: the names their clicks would
  // refuse are not offered.
  FillItemList(page.Item_List);
  EXPECT_EQ(Entries(page.Item_List), (std::vector<std::string>{"YEAR"}));
  EXPECT_TRUE(engine_->Commands().empty());
  EXPECT_FALSE(page.WS_cmd.Enabled());

  ClassItem = "";
  Choose_Activity_Field_frm& chooser = Forms::Get<Choose_Activity_Field_frm>();
  chooser.Show();
  FillItemList(chooser.Act_Item_List);
  EXPECT_EQ(Entries(chooser.Act_Item_List), (std::vector<std::string>{"YEAR"}));
  user_.AnswerNextBox(vbOK, "Click on a Field Name.");
  user_.Click(chooser.OK_cmd);
  EXPECT_TRUE(chooser.Visible());
  EXPECT_TRUE(user_.Pending().empty());
}

TEST_F(WizardTest, ChooserOpensTheEditorOfTheCalculationType) {
  for (bool percent : {true, false}) {
    SCOPED_TRACE(percent ? "percent" : "absolute");
    TearDown();
    SetUp();
    flow_frm& page = Page1();
    YearDefinition("YEAR", "B");
    user_.Choose(page.Item_List, "YEAR");
    Clipped();
    Listing({"     1  fire       0.00  0.0"});
    user_.Click(percent ? page.By_Activity : page.By_Abs_Activity);
    Choose_Activity_Field_frm& chooser = Forms::Get<Choose_Activity_Field_frm>();
    ClassItem.clear();
    user_.AnswerNextBox(vbOK, "Click on a Field Name.");
    user_.Click(chooser.OK_cmd);
    EXPECT_TRUE(chooser.Visible());
    user_.Choose(chooser.Act_Item_List, "TYPE");
    EXPECT_EQ(ClassItem, "TYPE");
    user_.Click(chooser.OK_cmd);
    EXPECT_FALSE(Forms::IsLoaded<Choose_Activity_Field_frm>());
    EXPECT_EQ(Forms::IsLoaded<Activity_frm>(), percent);
    EXPECT_EQ(Forms::IsLoaded<Abs_Activity_frm>(), !percent);
    EXPECT_FALSE(page.Enabled());
    EXPECT_TRUE(user_.Pending().empty());
  }
}

TEST_F(WizardTest, EditorShowsEveryRecordAndItsHints) {
  FlowPercentile = 1;
  Listing({"     1  fire       0.00  0.0", "     2  harvest    0.00  0.0", "     3  12         0.00  0.0"});
  Activity_frm& editor = OpenEditor<Activity_frm>();
  EXPECT_EQ(Commands(), TableLines("TYPE"));
  const auto& grid = editor.MSFlexGrid1;
  ASSERT_EQ(grid.Rows(), 4);
  EXPECT_EQ(GridRow(grid, 0),
            (std::vector<std::string>{"Activity Type", "Percent Change in Flow", "Years to Hydrologic Recovery"}));
  // Columns 1 and 2 stay empty until a value is given: a 0 the table starts
  // with is no value the user gave.
  EXPECT_EQ(GridRow(grid, 1), (std::vector<std::string>{"fire", "", ""}));
  EXPECT_EQ(GridRow(grid, 3), (std::vector<std::string>{"12", "", ""}));
  EXPECT_EQ(editor.Label2.Caption(),
            "The median values for low flow from the paired watershed studies are 59% and 0.005cfs/mi2.");
  EXPECT_EQ(editor.Label3.Caption(), "Estimated hydrologic recovery period for low flow is 5 to 20 years");
  EXPECT_EQ(grid.ColWidth(0), 1900);
  EXPECT_EQ(grid.ColWidth(2), 2300);

  TearDown();
  SetUp();
  FlowPercentile = -1;
  Listing({});
  Abs_Activity_frm& empty = OpenEditor<Abs_Activity_frm>();
  EXPECT_EQ(empty.MSFlexGrid1.Rows(), 2);
  EXPECT_EQ(empty.MSFlexGrid1.TextMatrix(0, 1), "Change in Flow cfs/mi2");
  EXPECT_EQ(empty.Label2.Caption(), "");
  EXPECT_EQ(empty.Label3.Caption(), "");
}

TEST_F(WizardTest, EditorWritesEachValueWhenTheCellIsLeft) {
  Listing({"     1  fire       0.00  0.0", "     2  harvest    0.00  0.0"});
  Activity_frm& editor = OpenEditor<Activity_frm>();
  auto& grid = editor.MSFlexGrid1;

  // The box lies over the cell clicked.
  user_.ClickCell(grid, 2, 1);
  EXPECT_TRUE(editor.In_TextBox.Visible());
  EXPECT_EQ(editor.In_TextBox.LeftTwips(), grid.ColWidth(0) + 580);
  EXPECT_EQ(editor.In_TextBox.TopTwips(), 4 * grid.RowHeight(0) + grid.RowHeight(0) + grid.RowHeight(1) - 20);
  EXPECT_EQ(editor.In_TextBox.WidthTwips(), grid.ColWidth(1) - 10);

  engine_->ClearLog();
  Enter(editor, 1, 1, "25");
  EXPECT_EQ(Lines(), WriteBack("fire", "calc d_flow = 25"));
  EXPECT_EQ(grid.TextMatrix(1, 1), "25");
  EXPECT_EQ(grid.Row(), 2);  // Enter walks down the column

  engine_->ClearLog();
  user_.Type(editor.In_TextBox, "-5.5");
  user_.Press(editor.In_TextBox, vbKeyReturn);
  EXPECT_EQ(Lines(), WriteBack("harvest", "calc d_flow = -5.5"));
  // From the last row to the first row of data in the next column.
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_EQ(grid.Col(), 2);

  // Letters and a period that is no period are not written: the user is
  // told, and the box stays on its cell.
  engine_->ClearLog();
  user_.Type(editor.In_TextBox, "ten");
  user_.AnswerNextBox(vbOK, "Years to Hydrologic Recovery: \"ten\" is not a number.");
  user_.Press(editor.In_TextBox, vbKeyReturn);
  EXPECT_TRUE(engine_->Log().empty());
  EXPECT_EQ(grid.TextMatrix(1, 2), "");
  EXPECT_EQ(grid.Row(), 1);
  user_.SetText(editor.In_TextBox, "0");
  user_.AnswerNextBox(vbOK, "Years to hydrologic recovery must be above 0");
  user_.Press(editor.In_TextBox, vbKeyReturn);
  EXPECT_TRUE(engine_->Log().empty());
  EXPECT_EQ(grid.TextMatrix(1, 2), "");
  EXPECT_EQ(grid.Row(), 1);
  user_.SetText(editor.In_TextBox, "");

  // Enter on the last cell gives the focus to OK.
  Enter(editor, 2, 2, "10");
  EXPECT_EQ(Lines(), WriteBack("harvest", "calc hyd_rec = 10"));
  EXPECT_FALSE(editor.In_TextBox.Visible());
  EXPECT_EQ(editor.ActiveControl(), &editor.OK_cmd);

  // Leaving the box by clicking OK writes the value first.
  user_.TypeIntoCell(grid, 1, 2, "5");
  engine_->ClearLog();
  user_.Click(editor.OK_cmd);
  EXPECT_EQ(Lines(), WriteBack("fire", "calc hyd_rec = 5"));
  EXPECT_FALSE(Forms::IsLoaded<Activity_frm>());
  flow_frm& page = Forms::Get<flow_frm>();
  EXPECT_TRUE(page.Enabled());
  EXPECT_TRUE(page.Continue_cmd.Enabled());
  EXPECT_TRUE(user_.Pending().empty());
}

TEST_F(WizardTest, EditorRefusesTextThatIsNoPlainNumberAndStaysOnTheCell) {
  struct Case {
    const char* text;
    bool comma;        // typed in a locale with "," as decimal separator
    const char* calc;  // the line written, or "" when refused
    const char* box;   // the refusal, when it is not "is not a number"
  };
  // The 4-byte item holds up to 3.40282347E+38 either way; nearer 0 than
  // about 1.4E-45 it holds 0.
  const Case cases[] = {
      {"twenty", false, "", ""},
      {"5,0", false, "", ""},  // a group separator: it would read as 50
      {"1,000.5", false, "", ""},
      {"5.0", false, "calc d_flow = 5", ""},
      {"2,5", true, "calc d_flow = 2.5", ""},  // sent in the interpreter's form
      {"2.5", true, "", ""},
      {"-1,25e1", true, "calc d_flow = -12.5", ""},
      {"1e308", false, "", "Percent Change in Flow: \"1e308\" is too large. The table holds numbers from -3.4E+38 to 3.4E+38."},
      {"-3.5e38", false, "", "is too large"},
      {"1e400", false, "", "Percent Change in Flow: \"1e400\" is too large. The table holds numbers from -3.4E+38"},
      {"3.4e38", false, "calc d_flow = 3.4E+38", ""},
      {"1e-50", false, "", "Percent Change in Flow: \"1e-50\" is too near 0: the table would hold 0."},
      {"-1e-40", false, "calc d_flow = -1E-40", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TearDown();
    SetUp();
    platform::rt::Locale locale;
    if (c.comma) locale = {',', '.', 1031};
    platform::rt::ScopedLocale scoped(locale);
    Listing({"     1  clear cut  0.00  0.0", "     2  fire       0.00  0.0"});
    Activity_frm& editor = OpenEditor<Activity_frm>();
    auto& grid = editor.MSFlexGrid1;
    engine_->ClearLog();
    const bool refused = *c.calc == '\0';
    if (refused && *c.box) {
      user_.AnswerNextBox(vbOK, c.box);
    } else if (refused) {
      user_.AnswerNextBox(vbOK, std::string("Percent Change in Flow: \"") + c.text + "\" is not a number. Type digits, with \"" +
                                    (c.comma ? "," : ".") + "\" before the decimals and no group separators.");
    }
    Enter(editor, 1, 1, c.text);
    EXPECT_TRUE(user_.Pending().empty());
    if (!refused) {
      EXPECT_EQ(Lines(), WriteBack("clear cut", c.calc));
      EXPECT_EQ(grid.TextMatrix(1, 1), c.text);  // the cell shows what was typed
      EXPECT_EQ(grid.Row(), 2);
      continue;
    }
    EXPECT_TRUE(engine_->Log().empty());
    EXPECT_EQ(grid.TextMatrix(1, 1), "");  // the cell as it was
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(editor.ActiveControl(), &editor.In_TextBox);
    // Leaving the box for OK is refused too: the editor stays open.
    user_.AnswerNextBox(vbOK, c.text);
    user_.Click(editor.OK_cmd);
    EXPECT_TRUE(editor.Visible());
    EXPECT_EQ(editor.ActiveControl(), &editor.In_TextBox);
    EXPECT_TRUE(engine_->Log().empty());
    // Cancel leaves without writing it.
    user_.Click(editor.Cancel_cmd);
    EXPECT_FALSE(editor.Visible());
    EXPECT_TRUE(engine_->Log().empty());
    EXPECT_TRUE(user_.Pending().empty());
  }
}

TEST_F(WizardTest, ActivityTypesWithBlanksAreWrittenQuotedAndOthersRefused) {
  // The fourth activity type is blank: a value like any other.
  Listing({"     1  clear cut  0.00  0.0", "     2  O'Brien    0.00  0.0", "     3  a%b        0.00  0.0",
           "     4             0.00  0.0"});
  Activity_frm& editor = OpenEditor<Activity_frm>();
  EXPECT_EQ(GridRow(editor.MSFlexGrid1, 4), (std::vector<std::string>{"", "", ""}));
  engine_->ClearLog();
  Enter(editor, 1, 1, "30");
  EXPECT_EQ(Lines(), WriteBack("clear cut", "calc d_flow = 30"));
  // A type holding a quote goes in the other quotes.
  engine_->ClearLog();
  user_.Type(editor.In_TextBox, "10");
  user_.Press(editor.In_TextBox, vbKeyReturn);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"workspace D:\\ws", "PushString: Select dflow.tmp",
                                               "PushString: reselect TYPE = \"O'Brien\"",
                                               "PushString: calc d_flow = 10", "PushString: q", "tables"}));
  EXPECT_EQ(editor.MSFlexGrid1.TextMatrix(2, 1), "10");
  // "%" would have a variable put in its place: refused, nothing sent.
  engine_->ClearLog();
  user_.AnswerNextBox(vbOK, "Activity type: \"a%b\" holds \"%\"");
  user_.Type(editor.In_TextBox, "11");
  user_.Press(editor.In_TextBox, vbKeyReturn);
  EXPECT_TRUE(engine_->Log().empty());
  EXPECT_EQ(editor.MSFlexGrid1.TextMatrix(3, 1), "");
  EXPECT_TRUE(user_.Pending().empty());
  Enter(editor, 4, 1, "12");
  EXPECT_EQ(Lines(), WriteBack("", "calc d_flow = 12"));
  EXPECT_EQ(editor.MSFlexGrid1.TextMatrix(4, 1), "12");
  EXPECT_EQ(Prompts().size(), 1u);  // the "a%b" refusal only
}

// A cell shows a value once it is given and the table took it; shown again
// after Cancel, the percent editor shows the values given since the table
// was made, as typed, and leaves the others empty.
TEST_F(WizardTest, ACellShowsAValueOnlyOnceTheTableTookIt) {
  Listing({"     1  fire       0.00  0.0", "     2  harvest    0.00  0.0"}, 2);
  Activity_frm& editor = OpenEditor<Activity_frm>();
  Enter(editor, 1, 1, "25");
  EXPECT_EQ(editor.MSFlexGrid1.TextMatrix(1, 1), "25");
  // The table manager refuses the next value: the gateway says why, and
  // the cell stays as it was.
  engine_->On("tables").Fail("Item d_flow cannot hold it").Times(1);
  user_.AnswerNextBox(vbOK, "Severity = 2:  tables");
  user_.AnswerNextBox(vbOK, "Item d_flow cannot hold it");
  Enter(editor, 2, 1, "30");
  EXPECT_TRUE(user_.Pending().empty());
  EXPECT_EQ(editor.MSFlexGrid1.TextMatrix(2, 1), "");
  Enter(editor, 2, 2, "7");
  user_.Click(editor.Cancel_cmd);
  editor.Show();
  EXPECT_EQ(GridRow(editor.MSFlexGrid1, 1), (std::vector<std::string>{"fire", "25", ""}));
  EXPECT_EQ(GridRow(editor.MSFlexGrid1, 2), (std::vector<std::string>{"harvest", "", "7"}));
}

TEST_F(WizardTest, CancelledPercentEditorShowsTheTableAfreshWhenShownAgain) {
  Listing({"     1  fire       0.00  0.0"}, 1);
  Activity_frm& editor = OpenEditor<Activity_frm>();
  Enter(editor, 1, 1, "25");
  user_.Click(editor.Cancel_cmd);
  EXPECT_TRUE(Forms::IsLoaded<Activity_frm>());
  EXPECT_FALSE(editor.Visible());
  EXPECT_TRUE(Forms::Get<flow_frm>().Enabled());

  // Meanwhile the absolute editor made the table anew.
  Listing({"     1  fire       0.00  0.0"}, 2);
  Abs_Activity_frm& twin = Forms::Get<Abs_Activity_frm>();
  twin.Show();
  user_.Click(twin.Cancel_cmd);
  EXPECT_FALSE(Forms::IsLoaded<Abs_Activity_frm>());

  engine_->ClearLog();
  editor.Show();
  EXPECT_EQ(Commands(), (std::vector<std::string>{TableLines("TYPE").back()}));
  // The table made anew holds no value given before.
  EXPECT_EQ(GridRow(editor.MSFlexGrid1, 1), (std::vector<std::string>{"fire", "", ""}));

  // Another activity field: the table is made for it.
  user_.Click(editor.Cancel_cmd);
  ClassItem = "KIND";
  engine_->On("&fullscreen &nopaging; list D:\\ws\\dflow.tmp KIND d_flow hyd_rec")
      .Message("Record  KIND  D_FLOW HYD_REC")
      .Message("     1  burn    0.00  0.0");
  engine_->ClearLog();
  editor.Show();
  EXPECT_EQ(Commands(), TableLines("KIND"));
  EXPECT_EQ(editor.MSFlexGrid1.TextMatrix(1, 0), "burn");

  // The activities were clipped again (to other watersheds): the table is
  // made from the clip of now, whose activity types it must hold.
  user_.Click(editor.Cancel_cmd);
  ++ClipCount;
  engine_->ClearLog();
  editor.Show();
  EXPECT_EQ(Commands(), TableLines("KIND"));
  engine_->ClearLog();
  user_.Click(editor.Cancel_cmd);
  editor.Show();
  EXPECT_EQ(Commands(), (std::vector<std::string>{TableLines("KIND").back()}));
}

TEST_F(WizardTest, CloseBoxOfAnEditorActsAsCancel) {
  Listing({"     1  fire       0.00  0.0"});
  Forms::Get<flow_frm>().Show();
  Forms::Get<flow_frm>().SetEnabled(false);
  Activity_frm& percent = OpenEditor<Activity_frm>();
  user_.Close(percent);
  EXPECT_TRUE(Forms::IsLoaded<Activity_frm>());
  EXPECT_FALSE(percent.Visible());
  EXPECT_TRUE(Forms::Get<flow_frm>().Enabled());

  Forms::Get<flow_frm>().SetEnabled(false);
  Abs_Activity_frm& absolute = OpenEditor<Abs_Activity_frm>();
  user_.Close(absolute);
  EXPECT_FALSE(Forms::IsLoaded<Abs_Activity_frm>());
  EXPECT_TRUE(Forms::Get<flow_frm>().Enabled());
}

class PageTwoTest : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    CurCover = "tmp_ACT";
    // Every activity type has its recovery period; no year has activities.
    engine_->On("tables").Set("junk", "0");
  }
};

TEST_F(PageTwoTest, YearChecks) {
  struct Case {
    const char* begin;
    const char* end;
    const char* box;  // "" when the run starts
    int yearBegin, yearEnd;
    const char* endAfter;
  };
  const Case cases[] = {
      {"1990", "", "", 1990, 1990, "1990"},
      {"1000", "9999", "", 1000, 9999, "9999"},
      {"999", "", "Enter a 4 digit beginning year to model", 0, 0, "999"},
      {"10000", "", "Enter a 4 digit beginning year to model", 0, 0, "10000"},
      {"abc", "1990", "Enter a 4 digit beginning year to model", 0, 0, "1990"},
      {"1990", "1989", " Modelling period ends before it begins, please adjust years!!", 1990, 1989, "1989"},
      {"1990", "0", " Modelling period ends before it begins, please adjust years!!", 1990, 0, "0"},
      {"1990", "19", "Enter a 4 digit year for the end of the modelling period.", 1990, 0, "19"},
      {"1990.5", "1991.5", "", 1990, 1992, "1991.5"},  // halves to even
      {"", "", "Please enter a year to model", 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.begin) + " to " + c.end);
    TearDown();
    SetUp();
    Flow_frm2& page = CalcWithYears(c.begin, c.end, c.box);
    EXPECT_EQ(YearBegin, c.yearBegin);
    EXPECT_EQ(YearEnd, c.yearEnd);
    EXPECT_EQ(page.Yr_SimEnd_txt.Text(), c.endAfter);
  }
}

// Calculate ends with a word on the page, beside the button that shows the
// rows; a refused Calculate says nothing there (its box said why).
TEST_F(PageTwoTest, CalculateSaysWhatItDid) {
  Flow_frm2& page = CalcWithYears("1995", "2000", "");
  EXPECT_EQ(page.Done_lbl.Caption(), "Calculated 1995 to 2000 into results.tbl: Display Table of Results shows it.");
  EXPECT_EQ(page.ActiveControl(), &page.Display_Results_Cmd);
  user_.SetText(page.Yr_SimEnd_txt, "1989");
  user_.AnswerNextBox(vbOK, " Modelling period ends before it begins, please adjust years!!");
  user_.Click(page.Calc_cmd);
  EXPECT_TRUE(user_.Pending().empty());
  EXPECT_EQ(page.Done_lbl.Caption(), "");
}

TEST_F(PageTwoTest, EndYearIsTakenWhenItsBoxIsLeft) {
  Flow_frm2& page = Forms::Get<Flow_frm2>();
  page.Show();
  user_.Type(page.Yr_SimEnd_txt, "0");
  user_.Focus(page.Yr_SimBegin_txt);
  EXPECT_EQ(YearEnd, 0);
  EXPECT_TRUE(user_.Boxes().empty());
  user_.Type(page.Yr_SimBegin_txt, "2001");
  user_.SetText(page.Yr_SimEnd_txt, "");
  user_.Focus(page.Yr_SimEnd_txt);
  user_.Focus(page.Calc_cmd);
  EXPECT_EQ(page.Yr_SimEnd_txt.Text(), "2001");
  EXPECT_EQ(YearEnd, 2001);
  user_.SetText(page.Yr_SimEnd_txt, "12345");
  user_.Focus(page.Yr_SimEnd_txt);
  user_.AnswerNextBox(vbOK, "Enter a 4 digit year for the end of the modelling period.");
  user_.Focus(page.Calc_cmd);
  EXPECT_EQ(YearEnd, 2001);
}

TEST_F(PageTwoTest, NamesAndChoicesAreCheckedBeforeTheRun) {
  struct Case {
    const char* results;
    const char* accum;
    const char* yearItem;
    const char* box;
  };
  const Case cases[] = {
      {"", "accum.tbl", "YEAR", "Please enter a name for this simulation.  It will be used to name a results table."},
      {"results.tbl", "", "YEAR",
       "Please enter a name for this simulation.  It will be used to name a cumulative results table."},
      {"res;q", "accum.tbl", "YEAR", "Results table: \"res;q\""},
      {"results.tbl", "acc um", "YEAR", "Cumulative table: \"acc um\""},
      {"results.tbl", "accum.tbl", "", "Please choose an activity year field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    TearDown();
    SetUp();
    ActYearItem = c.yearItem;
    Flow_frm2& page = Forms::Get<Flow_frm2>();
    page.Show();
    user_.SetText(page.Result_Tbl_Txt, c.results);
    user_.SetText(page.Accum_tbl_Text, c.accum);
    user_.SetText(page.Yr_SimBegin_txt, "1990");
    user_.AnswerNextBox(vbOK, c.box);
    user_.Click(page.Calc_cmd);
    EXPECT_TRUE(user_.Pending().empty());
    EXPECT_TRUE(engine_->Log().empty());
    // A refused name is not kept: the tables named before stay the ones a
    // later step (Display, Accumulate) sends.
    EXPECT_EQ(FlowResultsTbl, "results.tbl");
    EXPECT_EQ(FlowAccumTbl, "accum.tbl");
  }
}

TEST_F(PageTwoTest, YearsMustBePlainNumbersInTheUsersLocale) {
  struct Case {
    const char* begin;
    const char* end;
    bool comma;
    const char* box;  // "" when the run starts
  };
  const Case cases[] = {
      {"1,995", "", false, "Enter a 4 digit beginning year to model"},  // would read as 1995
      {"1995", "2.000", true, "Enter a 4 digit year for the end of the modelling period."},
      {"1995", "2,000", false, "Enter a 4 digit year for the end of the modelling period."},
      {"1995", "1996", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.begin) + " to " + c.end);
    TearDown();
    SetUp();
    platform::rt::Locale locale;
    if (c.comma) locale = {',', '.', 1031};
    platform::rt::ScopedLocale scoped(locale);
    CalcWithYears(c.begin, c.end, c.box);
  }
}

TEST_F(WizardTest, RunNeedsARecoveryPeriodForEveryActivityType) {
  CurCover = "tmp_ACT";
  // The clipped activities hold three types; the effect table gives only
  // fire a recovery period: clear cut has a row without one, and rx burn
  // none at all, the table having been made from another clip.
  engine_->SetList(ListKind::Unique, "D:\\ws\\tmp_ACT -poly TYPE", {"clear cut", "fire", "rx burn"});
  engine_->On("tables").Set("junk", "1").Message("Record  TYPE").Message("     2  fire").Times(1);
  engine_->On("tables").Set("junk", "3").Message("Record  TYPE").Message("     1  clear cut").Message("     2  fire").Message(
      "     3  rx burn");
  Flow_frm2& page = Forms::Get<Flow_frm2>();
  page.Show();
  user_.SetText(page.Yr_SimBegin_txt, "1990");
  user_.AnswerNextBox(vbOK, "2 activity types have none (clear cut, rx burn)");
  user_.Click(page.Calc_cmd);
  EXPECT_FALSE(Ran());
  EXPECT_TRUE(user_.Pending().empty());

  engine_->ClearLog();
  user_.Click(page.Calc_cmd);
  EXPECT_TRUE(Ran());
  EXPECT_EQ(FlowResultsTbl, "results.tbl");
  EXPECT_EQ(FlowAccumTbl, "accum.tbl");
  EXPECT_FALSE(Forms::Get<Wait_frm>().Visible());
}

TEST_F(PageTwoTest, LoadingPageTwoUnloadsPageOneWhichStartsAfreshAndCloseReturnsToTheMenu) {
  flow_frm& page1 = Page1();
  YearDefinition("YEAR", "B");
  user_.Choose(page1.Item_List, "YEAR");
  user_.Click(page1.low_opt);
  EXPECT_EQ(FlowPercentile, 1);
  ClassItem = "TYPE";
  page1.Continue_cmd.SetEnabled(true);
  user_.Click(page1.Continue_cmd);
  EXPECT_FALSE(Forms::IsLoaded<flow_frm>());
  Flow_frm2& page2 = Forms::Get<Flow_frm2>();
  EXPECT_TRUE(page2.Visible());
  EXPECT_EQ(page2.Result_Tbl_Txt.Text(), "results.tbl");
  EXPECT_EQ(page2.Accum_tbl_Text.Text(), "accum.tbl");

  Tributa_frm& menu = Forms::Get<Tributa_frm>();
  menu.SetEnabled(false);
  user_.Click(page2.Cancel_cmd);
  EXPECT_FALSE(page2.Visible());
  EXPECT_TRUE(menu.Enabled());
  // Page 1 is loaded again (hidden), with its flow level back at "Other ".
  EXPECT_EQ(FlowPercentile, -1);
  EXPECT_TRUE(Forms::Get<flow_frm>().Other_Opt.Value());
  EXPECT_FALSE(Forms::Get<flow_frm>().Visible());
}

}  // namespace
}  // namespace tributa

namespace tributa {
namespace {

// A close box does what the form's Cancel or Close does, so the form that
// opened it is never left disabled.
TEST_F(WizardTest, CloseBoxesReturnToTheCaller) {
  Tributa_frm& menu = Forms::Get<Tributa_frm>();
  menu.Show();
  user_.Click(menu.Flow_Cmd);
  user_.Close(Forms::Get<frmSplash_flow>());
  EXPECT_FALSE(Forms::IsLoaded<frmSplash_flow>());
  EXPECT_TRUE(menu.Enabled());

  flow_frm& page = Page1();
  menu.SetEnabled(false);
  page.SetEnabled(false);
  Choose_Activity_Field_frm& chooser = Forms::Get<Choose_Activity_Field_frm>();
  chooser.Show();
  user_.Close(chooser);
  EXPECT_FALSE(chooser.Visible());
  EXPECT_TRUE(page.Enabled());
  user_.Close(page);
  EXPECT_TRUE(Forms::IsLoaded<flow_frm>());
  EXPECT_FALSE(page.Visible());
  EXPECT_TRUE(menu.Enabled());

  menu.SetEnabled(false);
  Flow_frm2& page2 = Forms::Get<Flow_frm2>();
  page2.Show();
  user_.Close(page2);
  EXPECT_TRUE(Forms::IsLoaded<Flow_frm2>());
  EXPECT_FALSE(page2.Visible());
  EXPECT_TRUE(menu.Enabled());
}

}  // namespace
}  // namespace tributa
