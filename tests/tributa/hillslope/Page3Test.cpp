// Page 3 of the hillslope wizard against the scripted engine: the lines of
// the four step buttons, the checks of Calc in their order, and the run.

#include <filesystem>
#include <functional>
#include <fstream>

#include "HillslopeTestSupport.h"
#include "platform/files/Paths.h"
#include "platform/rt/Locale.h"
#include "hillslope/Display_AggSP_frm.h"
#include "hillslope/Display_SPResults_frm.h"
#include "hillslope/Enter_SP_frm.h"
#include "hillslope/Enter_SP_rec_frm.h"
#include "hillslope/SP_frm3.h"
#include "shell/Wait_frm.h"

namespace tributa {
namespace {

using platform::ui::Forms;
using platform::ui::vbOK;

class Page3Test : public testing::HillslopeTest {
 protected:
  void SetUp() override {
    HillslopeTest::SetUp();
    WsItem = "WS_ID";
    FireYearItem = "FIRE_YR";
    FireTypeItem = "SEV";
    FireCtrlItem = "CF";
    ThYearItem = "TH_YR";
    ThTypeItem = "TH_TYPE";
    ThCtrlItem = "SOIL_CF";
  }

  SP_frm3& Page() {
    SP_frm3& page = Forms::Get<SP_frm3>();
    page.Show();
    return page;
  }

  // A page ready to run both kinds with control factors, 1995 to 2000: every
  // check passes.
  SP_frm3& Ready() {
    FlagFire = FlagFireCF = FlagTH = FlagTHCF = true;
    SP_frm3& page = Page();
    RecoveryEntered = true;
    page.Backgrd_rate_txt.SetText("0.1");
    page.Yr_SimBegin_txt.SetText("1995");
    page.Yr_SimEnd_Txt.SetText("2000");
    engine_->On("&IF [EXISTS * -INFO] &THEN; &SV junk = present; &else;  &SV junk = absent").Set("junk", "present");
    return page;
  }

  static std::string Exists(const std::string& table) {
    return "&IF [EXISTS " + table + " -INFO] &THEN; &SV junk = present; &else;  &SV junk = absent";
  }
};

TEST_F(Page3Test, LoadDeletesTheWorkTablesAndShowsItsTexts) {
  RecoveryEntered = true;
  // The work tables this run made before; a person's table of such a name
  // is no work table of the run and is never deleted (WorkNamesTest).
  for (const char* table : kHillslopeWorkTables) ASSERT_TRUE(MakeWorkDataset(DatasetKind::Table, table));
  SP_frm3& page = Page();
  // The data directory first: the deletes must not run in whatever folder
  // the interpreter is in.
  EXPECT_EQ(Commands(), (std::vector<std::string>{
                            "workspace D:\\ws",
                            "&if [exists sp_Firetmp_hyd -info] &then; killinfo sp_Firetmp_hyd",
                            "&if [exists sp_Firetmp_rates -info] &then; killinfo sp_Firetmp_rates",
                            "&if [exists sp_THtmp_hyd -info] &then; killinfo sp_THtmp_hyd",
                            "&if [exists sp_THtmp_rates -info] &then; killinfo sp_THtmp_rates"}));
  EXPECT_FALSE(RecoveryEntered);
  EXPECT_EQ(page.Caption(), "Follow the numbered steps to calculate sediment production (3 of 3). ");
  EXPECT_EQ(page.Calc_Cmd.Caption(), "23. Calculate sediment production");
  EXPECT_EQ(page.Frame1.Caption(), "22. Choose a grid cell size. ");
  EXPECT_EQ(page.Help_Cmd.Caption(), "Help on erosion rates");
  EXPECT_FALSE(page.Metre_10.Value());
  EXPECT_FALSE(page.Metre_30.Value());
}

// Each step makes its table anew from the clipped layer and gives every
// record its start values, then opens its editor.
TEST_F(Page3Test, StepButtonsMakeTheirTablesAndOpenTheEditors) {
  const std::string make = Script() + "MakeUniqueValuesTable.vmac ";
  struct Case {
    const char* name;
    std::function<platform::ui::CommandButton&(SP_frm3&)> button;
    const char* editor;
    std::vector<std::string> lines;
    const char* table;
    const char* item;
  };
  const std::vector<Case> cases = {
      {"18a", [](SP_frm3& p) -> platform::ui::CommandButton& { return p.Enter_Fire_SPAmounts_Cmd; }, "Enter_SP_frm",
       {make + "sp_Firetmp_rates sp_tmp_Fcf.pat CF area",
        "additem sp_Firetmp_rates sp_Firetmp_rates begin_sp 4 12 f 6",
        "additem sp_Firetmp_rates sp_Firetmp_rates backgrd_sp 4 12 f 6",
        "PushString: sel sp_Firetmp_rates; calc backgrd_sp = 0.25 ; calc begin_sp = 1; q;", "tables",
        "&fullscreen &nopaging; list sp_Firetmp_rates CF backgrd_sp begin_sp"},
       "sp_Firetmp_rates", "CF"},
      {"18b", [](SP_frm3& p) -> platform::ui::CommandButton& { return p.Enter_TH_SPAmounts_Cmd; }, "Enter_SP_frm",
       {make + "sp_THtmp_rates sp_tmp_THcf.pat SOIL_CF area",
        "additem sp_THtmp_rates sp_THtmp_rates begin_sp 4 12 f 6",
        "additem sp_THtmp_rates sp_THtmp_rates backgrd_sp 4 12 f 6",
        "PushString: sel sp_THtmp_rates; calc backgrd_sp = 0.25 ; calc begin_sp = 1; q;", "tables",
        "&fullscreen &nopaging; list sp_THtmp_rates SOIL_CF backgrd_sp begin_sp"},
       "sp_THtmp_rates", "SOIL_CF"},
      {"19a", [](SP_frm3& p) -> platform::ui::CommandButton& { return p.Enter_Fire_Rec; }, "Enter_SP_rec_frm",
       {make + "sp_Firetmp_hyd sp_Ftmp_act.pat SEV area", "additem sp_Firetmp_hyd sp_Firetmp_hyd hyd_rec 3 3 i",
        "additem sp_Firetmp_hyd sp_Firetmp_hyd weight 4 10 f 3", "additem sp_Firetmp_hyd sp_Firetmp_hyd lulc 3 3 i",
        "additem sp_Firetmp_hyd sp_Firetmp_hyd lulc_text 15 15 c",
        "PushString: sel sp_Firetmp_hyd; calc hyd_rec = 6; calc weight = 0.25; calc lulc = 0; q;", "tables",
        "&fullscreen &nopaging; list sp_Firetmp_hyd SEV hyd_rec weight lulc"},
       "sp_Firetmp_hyd", "SEV"},
      {"19b", [](SP_frm3& p) -> platform::ui::CommandButton& { return p.Enter_TH_Rec; }, "Enter_SP_rec_frm",
       {make + "sp_THtmp_hyd sp_THtmp_act.pat TH_TYPE area", "additem sp_THtmp_hyd sp_THtmp_hyd hyd_rec 3 3 i",
        "additem sp_THtmp_hyd sp_THtmp_hyd weight 4 10 f 3", "additem sp_THtmp_hyd sp_THtmp_hyd lulc 3 3 i",
        "additem sp_THtmp_hyd sp_THtmp_hyd lulc_text 15 15 c",
        "PushString: sel sp_THtmp_hyd; calc hyd_rec = 6; calc weight = 0.25; calc lulc = 0; q;", "tables",
        "&fullscreen &nopaging; list sp_THtmp_hyd TH_TYPE hyd_rec weight lulc"},
       "sp_THtmp_hyd", "TH_TYPE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SP_frm3& page = Page();
    user_.SetText(page.Backgrd_rate_txt, "0.25");
    engine_->ClearLog();
    std::string shown;
    platform::ui::Form* owner = &page;
    user_.OnModal(c.editor, [&](platform::ui::Form& editor) {
      shown = editor.Name();
      owner = editor.Owner();
      user_.Click(editor.Name() == "Enter_SP_frm" ? static_cast<Enter_SP_frm&>(editor).OK_Cmd
                                                  : static_cast<Enter_SP_rec_frm&>(editor).OK_Cmd);
    });
    user_.Click(c.button(page));
    EXPECT_EQ(shown, c.editor);
    EXPECT_EQ(Lines(), c.lines);
    if (std::string(c.editor) == "Enter_SP_frm") {
      EXPECT_EQ(RatesTable, c.table);
      EXPECT_EQ(CtrlItem, c.item);
    } else {
      EXPECT_EQ(RecoveryTable, c.table);
      EXPECT_EQ(ClassItem, c.item);
      // 19a gives the page as the editor's owner, 19b none.
      EXPECT_EQ(owner, std::string(c.name) == "19a" ? &page : nullptr);
    }
    EXPECT_TRUE(user_.Pending().empty());
  }
  // A 1 after the rates editor: the focus goes on to the recovery step.
  EXPECT_DOUBLE_EQ(BackgroundRate, 0.25);
}

// The background rate follows its field while the text is a number.
TEST_F(Page3Test, FieldsKeepTheirGlobals) {
  SP_frm3& page = Page();
  user_.SetText(page.Backgrd_rate_txt, "2.75");
  EXPECT_DOUBLE_EQ(BackgroundRate, 2.75);
  user_.SetText(page.Backgrd_rate_txt, "fast");
  EXPECT_DOUBLE_EQ(BackgroundRate, 2.75);
  // Left, the box says why it refuses the text, naming the default.
  user_.AnswerNextBox(vbOK, "Please enter an undisturbed erosion rate of 0 or more (Mg/ha yr).  Default is 0.1");
  user_.Click(page.Metre_30);
  EXPECT_TRUE(user_.Pending().empty());
  user_.SetText(page.Backgrd_rate_txt, "2.75");
  user_.Click(page.Metre_30);
  EXPECT_EQ(CellSize, 30);
  user_.Click(page.Metre_10);
  EXPECT_EQ(CellSize, 10);

  // Leaving an empty end year takes the begin year; 0 is taken without a
  // word; a three-digit year is refused and keeps YearEnd.
  user_.SetText(page.Yr_SimBegin_txt, "1998");
  user_.Focus(page.Yr_SimEnd_Txt);
  user_.Focus(page.Yr_SimBegin_txt);
  EXPECT_EQ(page.Yr_SimEnd_Txt.Text(), "1998");
  EXPECT_EQ(YearEnd, 1998);
  user_.SetText(page.Yr_SimEnd_Txt, "0");
  user_.Focus(page.Yr_SimEnd_Txt);
  user_.Focus(page.Yr_SimBegin_txt);
  EXPECT_EQ(YearEnd, 0);
  user_.SetText(page.Yr_SimEnd_Txt, "999");
  user_.AnswerNextBox(vbOK, "Enter a 4 digit year for the end of the modelling period.");
  user_.Focus(page.Yr_SimEnd_Txt);
  user_.Focus(page.Yr_SimBegin_txt);
  EXPECT_EQ(YearEnd, 0);
  user_.SetText(page.Yr_SimEnd_Txt, "late");
  user_.AnswerNextBox(vbOK, "Enter a four digit year for the end of the modelling period.");
  user_.Focus(page.Yr_SimEnd_Txt);
  user_.Focus(page.Yr_SimBegin_txt);
  EXPECT_TRUE(user_.Pending().empty());
}

// The checks run in their order; the first that fails says why, moves the
// focus and ends Calc before anything runs.
TEST_F(Page3Test, CalcChecksInOrder) {
  struct Case {
    const char* name;
    std::function<void(SP_frm3&)> change;
    std::string message;
    const char* focus;  // the control given the focus, or nullptr
  };
  const std::string name19 =
      "Please enter a name for this simulation.  It will be used to name a results table and grids.";
  const std::vector<Case> cases = {
      {"recovery step", [](SP_frm3&) { RecoveryEntered = false; },
       "Please enter number of years to recovery and initial sediment production rates at step 19", nullptr},
      {"no begin year", [](SP_frm3& p) { p.Yr_SimBegin_txt.SetText(""); }, "Please enter a year to model", nullptr},
      {"begin 999", [](SP_frm3& p) { p.Yr_SimBegin_txt.SetText("999"); }, "Enter a 4 digit beginning year to model",
       "Yr_SimBegin_txt"},
      {"begin 10000", [](SP_frm3& p) { p.Yr_SimBegin_txt.SetText("10000"); },
       "Enter a 4 digit beginning year to model", "Yr_SimBegin_txt"},
      {"end no number", [](SP_frm3& p) { p.Yr_SimEnd_Txt.SetText("20x0"); },
       "Enter a four digit year for the end of the modelling period.", nullptr},
      {"end 999", [](SP_frm3& p) { p.Yr_SimEnd_Txt.SetText("999"); },
       "Enter a 4 digit year for the end of the modelling period.", nullptr},
      {"end 0", [](SP_frm3& p) { p.Yr_SimEnd_Txt.SetText("0"); },
       " Modeling period ends before it begins, please adjust years!", "Yr_SimBegin_txt"},
      {"end before begin", [](SP_frm3& p) { p.Yr_SimEnd_Txt.SetText("1994"); },
       " Modeling period ends before it begins, please adjust years!", "Yr_SimBegin_txt"},
      {"rate", [](SP_frm3& p) { p.Backgrd_rate_txt.SetText("0.1 Mg"); },
       "Please enter a numeric undisturbed erosion rate.  Default is 0.1", "Backgrd_rate_txt"},
      {"fire name blanks", [](SP_frm3& p) { p.Fire_Result_Txt.SetText("   "); }, name19, "Fire_Result_Txt"},
      {"fire name digit first", [](SP_frm3& p) { p.Fire_Result_Txt.SetText("2fire"); },
       "Fire result name: \"2fire\" does not begin with a letter", "Fire_Result_Txt"},
      {"harvest name", [](SP_frm3& p) { p.TH_Result_txt.SetText(""); }, name19, "TH_Result_txt"},
      {"harvest name sign", [](SP_frm3& p) { p.TH_Result_txt.SetText("th-sp"); }, "Harvest result name",
       "TH_Result_txt"},
      {"18a absent",
       [this](SP_frm3&) { engine_->On(Exists("sp_Firetmp_rates")).Set("junk", "absent"); },
       "Please complete step 18a. Enter background sediment production rates by controlling factor.", nullptr},
      // No answer at all is no table either.
      {"18a undefined", [this](SP_frm3&) { engine_->On(Exists("sp_Firetmp_rates")).Unset("junk"); },
       "Please complete step 18a. Enter background sediment production rates by controlling factor.", nullptr},
      {"18a empty", [this](SP_frm3&) { engine_->On(Exists("sp_Firetmp_rates")).Set("junk", ""); },
       "Please complete step 18a. Enter background sediment production rates by controlling factor.", nullptr},
      {"18b", [this](SP_frm3&) { engine_->On(Exists("sp_THtmp_rates")).Set("junk", "absent"); },
       "Please complete step 18b. Enter background sediment production rates by controlling factor.", nullptr},
      {"19a", [this](SP_frm3&) { engine_->On(Exists("sp_Firetmp_hyd")).Unset("junk"); },
       "Please complete step 19a. Enter number of years to recovery.", nullptr},
      {"19b", [this](SP_frm3&) { engine_->On(Exists("sp_THtmp_hyd")).Set("junk", "absent"); },
       "Please complete step 19b. Enter number of years to recovery.", nullptr},
      {"year items", [](SP_frm3&) { FireYearItem.clear(), ThYearItem.clear(); },
       "Please choose an activity year field", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // The case's own answers come before the fixture's.
    c.change(Forms::Get<SP_frm3>());
    SP_frm3& page = Ready();
    // Off the rate box first: a rate that is no number is refused when its
    // box is left, before Calc.
    user_.Focus(page.Calc_Cmd);
    c.change(page);
    user_.Focus(page.Calc_Cmd);
    engine_->ClearLog();
    user_.AnswerNextBox(vbOK, c.message);
    user_.Click(page.Calc_Cmd);
    EXPECT_TRUE(user_.Pending().empty());
    ASSERT_FALSE(user_.Boxes().empty());
    EXPECT_EQ(user_.Boxes().back().Prompt.find(c.message), 0u) << user_.Boxes().back().Prompt;
    EXPECT_EQ(page.ActiveControl()->Name(), c.focus ? c.focus : "Calc_Cmd");
    for (const std::string& command : Commands()) {
      EXPECT_EQ(command.rfind("&IF [EXISTS", 0), 0u) << command;  // nothing but the existence tests ran
    }
    EXPECT_TRUE(page.Enabled());
    EXPECT_FALSE(Forms::IsLoaded<Wait_frm>());
  }
}

// Blanks are taken out of the result names; the begin year stands in for
// an empty end year.
TEST_F(Page3Test, CalcTakesTheNamesAndYears) {
  SP_frm3& page = Ready();
  FlagTH = FlagTHCF = false;
  page.Fire_Result_Txt.SetText("Fi re 9");
  page.Yr_SimEnd_Txt.SetText("");
  page.Yr_SimBegin_txt.SetText("1000");
  engine_->ClearLog();
  user_.Click(page.Calc_Cmd);
  EXPECT_EQ(FireSpGrid, "Fire9");
  EXPECT_EQ(FireSpTable, "Fire9_tbl");
  EXPECT_EQ(page.Yr_SimEnd_Txt.Text(), "1000");
  EXPECT_EQ(YearBegin, 1000);
  EXPECT_EQ(YearEnd, 1000);
  EXPECT_EQ(Commands()[0], Exists("sp_Firetmp_rates"));
  EXPECT_EQ(Commands()[1], Exists("sp_Firetmp_hyd"));
  EXPECT_EQ(Commands()[2].find(Script() + "spgrid D:\\ws sp_Ftmp_act"), 0u);
  EXPECT_NE(Commands()[2].find(" 10 1000 1000 Fire9 0.1"), std::string::npos) << Commands()[2];

  // The period is checked on the years taken, not on the boxes read again:
  // "1995.4" and "1995.3" are both taken as 1995, a period of one year.
  page.Yr_SimBegin_txt.SetText("1995.4");
  page.Yr_SimEnd_Txt.SetText("1995.3");
  engine_->ClearLog();
  user_.Click(page.Calc_Cmd);
  EXPECT_EQ(YearBegin, 1995);
  EXPECT_EQ(YearEnd, 1995);
  ASSERT_GT(Commands().size(), 2u);
  EXPECT_NE(Commands()[2].find(" 10 1995 1995 Fire9 0.1"), std::string::npos) << Commands()[2];
}

// The combining script by the kinds that ran: with both, the road layer
// left by the road models; with one, "#" for the road arguments.
TEST_F(Page3Test, CalcRunsTheModelAndCombinesTheKinds) {
  const std::string agg = Script() + "agg_sp D:\\ws Hillsp sp_tmp_ws WS_ID 1995 2000 ";
  struct Case {
    bool fire, harvest;
    const char* road;
    std::string line;
    bool combined;
  };
  const std::vector<Case> cases = {
      {true, true, "roads", agg + "roads SED_SP FireSP THSP", true},
      {true, true, "None", agg + "# # FireSP THSP", true},
      {true, false, "roads", agg + "# #  FireSP", false},
      {false, true, "", agg + "# # THSP", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TearDown();
    // A fresh data directory: the parameter file the case before wrote
    // would be another session's to this one, asked about first.
    std::filesystem::remove(dir_ / "ws" / "parameter_file.txt");
    SetUp();
    SP_frm3& page = Ready();
    FlagFire = FlagFireCF = c.fire;
    FlagTH = FlagTHCF = c.harvest;
    RoadCover = c.road;
    RoadSpItem = "SED_SP";
    engine_->ClearLog();
    user_.Click(page.Calc_Cmd);
    std::vector<std::string> spgrid, aggSp;
    for (const std::string& command : Commands()) {
      if (command.rfind(Script() + "spgrid ", 0) == 0) spgrid.push_back(command);
      if (command.rfind(Script() + "agg_sp ", 0) == 0) aggSp.push_back(command);
    }
    EXPECT_EQ(spgrid.size(), (c.fire ? 1u : 0u) + (c.harvest ? 1u : 0u));
    EXPECT_EQ(aggSp, std::vector<std::string>{c.line});
    EXPECT_EQ(AggSpName, "Hillsp");
    EXPECT_TRUE(Forms::IsLoaded<Display_SPResults_frm>());
    EXPECT_EQ(Forms::IsLoaded<Display_AggSP_frm>(), c.combined);
    if (std::string(c.road) != "roads") {
      EXPECT_EQ(RoadCover, "#");
      EXPECT_EQ(RoadSpItem.ToString(), "#");
    }
    EXPECT_FALSE(Forms::IsLoaded<Wait_frm>());
    EXPECT_TRUE(page.Enabled());
    EXPECT_TRUE(std::filesystem::exists(dir_ / "ws" / "parameter_file.txt"));
    EXPECT_TRUE(user_.Pending().empty());
  }
}

// The results windows unload the tables into "<table>.txt", "Hillsp_tbl.txt"
// and "Hillsp_cols.txt": files of those names someone else wrote are
// replaced only when the user says so, before anything runs. No keeps them
// byte for byte and runs nothing; Yes runs the model.
TEST_F(Page3Test, CalcAsksBeforeItReplacesTheResultFilesOfAnother) {
  SP_frm3& page = Ready();
  FlagTH = FlagTHCF = false;
  for (const char* file : {"FireSP_tbl.txt", "Hillsp_cols.txt"}) std::ofstream(dir_ / "ws" / file) << "mine\r\n";
  engine_->ClearLog();
  user_.AnswerNextBox(platform::ui::vbNo, "The files D:\\ws\\FireSP_tbl.txt and D:\\ws\\Hillsp_cols.txt exist already.");
  user_.Click(page.Calc_Cmd);
  for (const std::string& command : Commands()) EXPECT_EQ(command.find("spgrid"), std::string::npos) << command;
  for (const char* file : {"FireSP_tbl.txt", "Hillsp_cols.txt"}) {
    std::ifstream in(dir_ / "ws" / file);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "mine\r") << file;
  }
  EXPECT_FALSE(Forms::IsLoaded<Display_SPResults_frm>());
  user_.AnswerNextBox(platform::ui::vbYes, "The files D:\\ws\\FireSP_tbl.txt and D:\\ws\\Hillsp_cols.txt exist already.");
  user_.Click(page.Calc_Cmd);
  EXPECT_TRUE(Forms::IsLoaded<Display_SPResults_frm>());
  EXPECT_TRUE(user_.Pending().empty());
}

// A second Calc while the displays are open shows them again as they are;
// after Close the next Calc builds the display afresh.
TEST_F(Page3Test, DisplaysAreBuiltOncePerOpening) {
  SP_frm3& page = Ready();
  user_.Click(page.Calc_Cmd);
  ASSERT_TRUE(Forms::IsLoaded<Display_SPResults_frm>());
  ASSERT_TRUE(Forms::IsLoaded<Display_AggSP_frm>());
  auto displayLoads = [this] {
    int loads = 0;
    for (const std::string& command : Commands()) loads += command == "workspace D:\\ws\\";
    return loads;
  };
  engine_->ClearLog();
  user_.Click(page.Calc_Cmd);
  EXPECT_EQ(displayLoads(), 0);
  user_.Click(Forms::Get<Display_SPResults_frm>().Cancel_Cmd);
  engine_->ClearLog();
  user_.Click(page.Calc_Cmd);
  EXPECT_EQ(displayLoads(), 1);
  EXPECT_TRUE(user_.Pending().empty());
}

// The progress line names the file the run really writes. The file is
// kept from being written (a folder stands in its place), so that the box
// telling so shows the progress line of that moment.
TEST_F(Page3Test, ProgressNamesTheParameterFileWritten) {
  SP_frm3& page = Ready();
  std::filesystem::create_directories(dir_ / "ws" / "parameter_file.txt");
  std::string progress;
  user_.SetBoxObserver([&](const platform::ui::BoxRecord&) {
    progress = Forms::Get<Wait_frm>().Msg_txt.Text();
  });
  user_.AnswerNextBox(vbOK, "parameter_file.txt");
  user_.Click(page.Calc_Cmd);
  user_.SetBoxObserver({});
  EXPECT_EQ(progress, "Saving model parameters for sediment delivery module: parameter_file.txt");
  EXPECT_TRUE(user_.Pending().empty());
}

TEST_F(Page3Test, HelpAsksForTheErosionRatesDocument) {
  SP_frm3& page = Page();
  const std::string document = platform::files::AppPath() + "\\textfiles\\hillslope_erosion_rates.doc";
  // A rate in its box: an empty one is refused when it is left.
  user_.SetText(page.Backgrd_rate_txt, "0.1");
  user_.AnswerNextBox(vbOK, "hillslope_erosion_rates.doc is not installed");
  user_.Click(page.Help_Cmd);
  const auto requests = platform::office::OpenedDocuments();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, document);
  EXPECT_TRUE(requests[0].readOnly);
}

}  // namespace
}  // namespace tributa
