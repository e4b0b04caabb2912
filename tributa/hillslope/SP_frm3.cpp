#include "hillslope/SP_frm3.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/Paths.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/ui/Dialogs.h"
#include "hillslope/Display_AggSP_frm.h"
#include "hillslope/Display_SPResults_frm.h"
#include "hillslope/Enter_SP_frm.h"
#include "hillslope/Enter_SP_rec_frm.h"
#include "hillslope/ParameterFiles.h"
#include "hillslope/SP_frm.h"
#include "hillslope/SP_frm2.h"
#include "hillslope/SpGridScripts.h"
#include "hillslope/frmSplash_SP.h"
#include "shell/Gateway.h"
#include "shell/Globals.h"
#include "shell/HelpDocument.h"
#include "shell/PageInput.h"
#include "shell/VaskCalls.h"
#include "shell/VmacScripts.h"
#include "shell/WorkNames.h"
#include "shell/Wait_frm.h"
#include "vmacnames/VmacNames.h"

namespace tributa {

using platform::ui::Forms;
using platform::ui::MsgBox;
using platform::ui::Screen;
using platform::ui::vbOKOnly;

namespace {

std::string WithoutBlanks(std::string text) {
  std::erase(text, ' ');
  return text;
}

}  // namespace

SP_frm3::SP_frm3() : Form("SP_frm3") {
  SetCaption("Follow the numbered steps to calculate sediment production (3 of 3). ");
  SetWidth(10080);
  SetHeight(6285);
  for (platform::ui::Label* label : {&Label1, &Label11}) label->SetWordWrap(true);
  // One block per activity kind: its heading on the left, its step buttons
  // and its result name to the right; the name boxes line up under the
  // background rate's box.
  Label1.Move(120, 120, 6320, 465);
  Backgrd_rate_txt.Move(6560, 120, 1455, 315);
  Label4.Move(120, 765, 2000, 255);
  Enter_Fire_SPAmounts_Cmd.Move(2240, 765, 7590, 375);
  Enter_Fire_Rec.Move(2240, 1260, 7590, 375);
  Label2.Move(2240, 1785, 4200, 255);
  Fire_Result_Txt.Move(6560, 1755, 1455, 315);
  Label5.Move(120, 2190, 2000, 255);
  Enter_TH_SPAmounts_Cmd.Move(2240, 2190, 7590, 375);
  Enter_TH_Rec.Move(2240, 2685, 7590, 375);
  Label3.Move(2240, 3210, 4200, 255);
  TH_Result_txt.Move(6560, 3180, 1455, 315);
  Label4.Font().Bold = true;
  Label5.Font().Bold = true;
  Label11.Move(120, 3615, 9720, 675);
  Label6.Move(120, 4410, 4800, 255);
  Label7.Move(120, 4785, 1200, 255);
  Yr_SimBegin_txt.Move(1440, 4755, 855, 315);
  Label8.Move(2520, 4785, 1000, 255);
  Yr_SimEnd_Txt.Move(3600, 4755, 855, 315);
  Frame1.Move(5040, 4410, 3300, 735);
  Metre_10.Move(240, 300, 1095, 285);
  Metre_30.Move(1560, 300, 1095, 285);
  Calc_Cmd.Move(120, 5325, 3735, 375);
  Help_Cmd.Move(3975, 5325, 2475, 375);
  Back_Cmd.Move(7050, 5325, 1335, 375);
  Cancel_cmd.Move(8505, 5325, 1335, 375);
  Label4.SetCaption("Fire ");
  Label5.SetCaption("Timber management ");
  Label1.SetCaption("17. Enter a background or undisturbed sediment production rate (Mg/ha/yr).");
  Enter_Fire_SPAmounts_Cmd.SetCaption("18a. Enter background sediment production rates by controlling factor.");
  Enter_TH_SPAmounts_Cmd.SetCaption("18b. Enter background sediment production rates by controlling factor.");
  Enter_Fire_Rec.SetCaption("19a. Enter number of years to recovery and sediment production rates.");
  Enter_TH_Rec.SetCaption("19b. Enter number of years to recovery and sediment production rates.");
  Label2.SetCaption("20a. Enter a name for this simulation*.");
  Fire_Result_Txt.SetText("FireSP");
  Fire_Result_Txt.SetMaxLength(8);
  Label3.SetCaption("20b. Enter a name for this simulation*.");
  TH_Result_txt.SetText("THSP");
  TH_Result_txt.SetMaxLength(8);
  Label11.SetCaption(
      "* The name will be used to name a table to store the results and to name the sediment production grids. "
      "If the table already exists, it will be overwritten. The first character must be a letter, and blanks "
      "are not allowed.");
  Label6.SetCaption("21. Enter the years (yyyy) to model sediment.");
  Label7.SetCaption("Begin year");
  Label8.SetCaption("End year");
  Yr_SimBegin_txt.SetMaxLength(4);
  Yr_SimEnd_Txt.SetMaxLength(4);
  Frame1.SetCaption("22. Choose a grid cell size. ");
  Metre_10.SetContainer(Frame1);
  Metre_30.SetContainer(Frame1);
  Metre_10.SetCaption("10m");
  Metre_30.SetCaption("30m");
  Calc_Cmd.SetCaption("23. Calculate sediment production");
  Back_Cmd.SetCaption("<< Back");
  Cancel_cmd.SetCaption("Close");
  Help_Cmd.SetCaption("Help on erosion rates");

  Backgrd_rate_txt.Change = [this] { Backgrd_rate_txt_Change(); };
  // A text that is no rate (an emptied box too) is refused when the box is
  // left, and again by the steps that write the rate and by Calc.
  Backgrd_rate_txt.LostFocus = [this] { BackgroundRateIsValid(); };
  Yr_SimEnd_Txt.LostFocus = [this] { Yr_SimEnd_Txt_LostFocus(); };
  Metre_10.Click = [] { CellSize = 10; };
  Metre_30.Click = [] { CellSize = 30; };
  Enter_Fire_SPAmounts_Cmd.Click = [this] { Enter_SPAmounts_Click(true); };
  Enter_TH_SPAmounts_Cmd.Click = [this] { Enter_SPAmounts_Click(false); };
  Enter_Fire_Rec.Click = [this] { Enter_Rec_Click(true); };
  Enter_TH_Rec.Click = [this] { Enter_Rec_Click(false); };
  Calc_Cmd.Click = [this] { Calc_Cmd_Click(); };
  Back_Cmd.Click = [this] { Back_Cmd_Click(); };
  Cancel_cmd.Click = [this] { Cancel_cmd_Click(); };
  Help_Cmd.Click = [this] { Help_Cmd_Click(); };
}

// Only the page's creation clears what the steps made: a page hidden by
// Back keeps its tables. The page can be created before anything has made
// the data directory the interpreter's workspace (choosing a control-factor
// layer on page 2 enables a step button here): the work tables are deleted
// there, and nowhere else.
void SP_frm3::Form_Load() { ForgetTables(); }

void SP_frm3::ForgetTables() {
  RecoveryEntered = false;
  if (!UseDataDirWorkspace()) return;
  // Only the tables this run made: a table of the same name that is not on
  // the run list is someone else's.
  for (const char* spec : kHillslopeWorkTables) {
    const std::string table = WorkDatasetName(DatasetKind::Table, spec);
    if (IsRunWorkDataset(DatasetKind::Table, table))
      RunVmacCommand("&if [exists " + table + " -info] &then; killinfo " + table);
  }
}

namespace {

// The datasets a hillslope run reads or writes: the result grids may carry
// none of their names.
std::vector<RunDataset> HillslopeRunDatasets() {
  std::vector<RunDataset> datasets = {{WsCover, "the watershed coverage of this run"},
                                      {StreamCover, "the stream layer of this run"},
                                      {ElevGrid, "the elevation grid of this run"},
                                      {SoilGrid, "the soil grid of this run"}};
  for (const auto& [name, role] : {std::pair{FireActCover, "the fire activity layer of this run"},
                                   std::pair{ThActCover, "the harvest activity layer of this run"},
                                   std::pair{FireCtrlCover, "the fire control-factor layer of this run"},
                                   std::pair{ThCtrlCover, "the harvest control-factor layer of this run"}}) {
    if (platform::rt::StrComp(name, "None", true) != 0) datasets.push_back({name, role});
  }
  // The layers as the user chose them: the run reads their clipped copies.
  if (const auto* page2 = dynamic_cast<const SP_frm2*>(Forms::Find("SP_frm2"))) {
    datasets.push_back({page2->ChosenStreamLayer(), "the stream layer chosen for this run"});
    datasets.push_back({page2->ChosenElevationGrid(), "the elevation grid chosen for this run"});
  }
  for (const char* layer : {work::kHillslopeWatersheds, work::kFireActivities, work::kHarvestActivities,
                            work::kFireControls, work::kHarvestControls, work::kClippedStreams,
                            work::kClippedElevation}) {
    datasets.push_back({WorkDatasetName(DatasetKind::Layer, layer), "a work layer of the hillslope run"});
  }
  return datasets;
}

constexpr const char* kBackgroundRateField = "Undisturbed erosion rate (Mg/ha yr)";

// The undisturbed erosion rate a text gives: a number of 0 or more that
// the 4-byte items of the rates and recovery tables hold.
std::optional<double> BackgroundRateOf(const std::string& text) {
  const std::optional<double> rate = platform::rt::ReadTypedNumber(text);
  if (!rate || *rate < 0 || FourByteProblem(kBackgroundRateField, text)) return std::nullopt;
  return rate;
}

}  // namespace

// A text that is no rate leaves the rate as it was; Calc and the steps that
// write the rate into a table refuse it.
void SP_frm3::Backgrd_rate_txt_Change() {
  if (auto rate = BackgroundRateOf(Backgrd_rate_txt.Text())) BackgroundRate = *rate;
}

bool SP_frm3::BackgroundRateIsValid() {
  const std::string text = Backgrd_rate_txt.Text();
  if (BackgroundRateOf(text)) return true;
  if (auto why = FourByteProblem(kBackgroundRateField, text)) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
  } else {
    MsgBox("Please enter an undisturbed erosion rate of 0 or more (Mg/ha yr).  Default is " +
               platform::rt::CStr(kDefaultBackgroundRate),
           vbOKOnly, kProgramTitle);
  }
  FocusIfPossible(Backgrd_rate_txt);
  return false;
}

bool SP_frm3::TakeEndYear() {
  const std::string text = Yr_SimEnd_Txt.Text();
  const std::optional<double> typed = platform::rt::ReadTypedNumber(text);
  if (!typed) {
    MsgBox("Enter a four digit year for the end of the modelling period.", vbOKOnly, kProgramTitle);
    return false;
  }
  if (*typed == 0) {
    YearEnd = 0;
    return true;
  }
  if (auto year = FourDigitYear(text)) {
    YearEnd = platform::rt::CInt(*year);
    return true;
  }
  MsgBox("Enter a 4 digit year for the end of the modelling period.", vbOKOnly, kProgramTitle);
  return false;
}

void SP_frm3::Yr_SimEnd_Txt_LostFocus() {
  if (Yr_SimEnd_Txt.Text().empty()) Yr_SimEnd_Txt.SetText(Yr_SimBegin_txt.Text());
  TakeEndYear();
}

// Steps 18a and 18b: the rates table of the kind made anew from the
// classes of its control-factor layer, with the background rate and an
// erosion weight of 1 in every record, then edited.
void SP_frm3::Enter_SPAmounts_Click(bool fire) {
  if (!BackgroundRateIsValid()) return;
  const std::string item = fire ? FireCtrlItem : ThCtrlItem;
  if (auto why = vmacnames::CheckItemName(fire ? "Fire control field" : "Harvest control field", item)) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
    return;
  }
  const auto made = MakeWorkDataset(DatasetKind::Table, fire ? work::kFireRates : work::kHarvestRates);
  if (!made) return;
  const std::string& table = *made;
  const std::string controls = WorkDatasetName(DatasetKind::Layer, fire ? work::kFireControls : work::kHarvestControls);
  RunVmacCommand(MakeUniqueValuesTableCall(table, controls + ".pat", item));
  RunVmacCommand("additem " + table + " " + table + " begin_sp 4 12 f 6");
  RunVmacCommand("additem " + table + " " + table + " backgrd_sp 4 12 f 6");
  RunWithInput({"sel " + table + "; calc backgrd_sp = " + platform::rt::FormatNumber(BackgroundRate) +
                " ; calc begin_sp = 1; q;"},
               "tables");
  RatesTable = table;
  CtrlItem = item;
  Forms::Get<Enter_SP_frm>().Show(platform::ui::vbModal);
  FocusIfPossible(fire ? Enter_Fire_Rec : Enter_TH_Rec);
}

// Steps 19a and 19b: the recovery table of the kind made anew from the
// activity types, six years to recovery, the background rate as the initial
// rate and no land cover yet, then edited.
void SP_frm3::Enter_Rec_Click(bool fire) {
  if (!BackgroundRateIsValid()) return;
  const std::string item = fire ? FireTypeItem : ThTypeItem;
  if (auto why = vmacnames::CheckItemName(fire ? "Fire type field" : "Harvest type field", item)) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
    return;
  }
  const auto made = MakeWorkDataset(DatasetKind::Table, fire ? work::kFireRecovery : work::kHarvestRecovery);
  if (!made) return;
  const std::string& table = *made;
  const std::string activities =
      WorkDatasetName(DatasetKind::Layer, fire ? work::kFireActivities : work::kHarvestActivities);
  RunVmacCommand(MakeUniqueValuesTableCall(table, activities + ".pat", item));
  RunVmacCommand("additem " + table + " " + table + " hyd_rec 3 3 i");
  RunVmacCommand("additem " + table + " " + table + " weight 4 10 f 3");
  RunVmacCommand("additem " + table + " " + table + " lulc 3 3 i");
  RunVmacCommand("additem " + table + " " + table + " lulc_text 15 15 c");
  RunWithInput({"sel " + table + "; calc hyd_rec = 6; calc weight = " + platform::rt::FormatNumber(BackgroundRate) +
                "; calc lulc = 0; q;"},
               "tables");
  RecoveryTable = table;
  ClassItem = item;
  Forms::Get<Enter_SP_rec_frm>().Show(platform::ui::vbModal, fire ? this : nullptr);
}

// Only an answer of "present" counts: an empty answer or "undefined
// variable" means the test did not run, and the table is taken as missing.
bool SP_frm3::TableExists(const std::string& table) {
  RunVmacCommand("&IF [EXISTS " + table + " -INFO] &THEN; &SV junk = present; &else;  &SV junk = absent");
  return GetVariable("junk") == "present";
}

bool SP_frm3::CalcChecksPass() {
  auto refuse = [](const std::string& message, platform::ui::Control* focus) {
    MsgBox(message, vbOKOnly, kProgramTitle);
    if (focus) FocusIfPossible(*focus);
    return false;
  };
  if (!RecoveryEntered) {
    return refuse("Please enter number of years to recovery and initial sediment production rates at step 19",
                  nullptr);
  }
  if (Yr_SimBegin_txt.Text().empty()) return refuse("Please enter a year to model", nullptr);
  if (Yr_SimEnd_Txt.Text().empty()) Yr_SimEnd_Txt.SetText(Yr_SimBegin_txt.Text());
  auto begin = FourDigitYear(Yr_SimBegin_txt.Text());
  if (!begin) return refuse("Enter a 4 digit beginning year to model", &Yr_SimBegin_txt);
  YearBegin = platform::rt::CInt(*begin);
  if (!TakeEndYear()) return false;
  // The years as the run takes them, read by the one reader of typed numbers.
  if (YearEnd < YearBegin) {
    return refuse(" Modeling period ends before it begins, please adjust years!", &Yr_SimBegin_txt);
  }
  if (!platform::rt::ReadTypedNumber(Backgrd_rate_txt.Text())) {
    return refuse("Please enter a numeric undisturbed erosion rate.  Default is " +
                      platform::rt::CStr(kDefaultBackgroundRate),
                  &Backgrd_rate_txt);
  }
  if (!BackgroundRateIsValid()) return false;
  // The result names lose their blanks; what is left must be a grid name
  // (a letter first), as the label beside the fields asks.
  const std::string missingName =
      "Please enter a name for this simulation.  It will be used to name a results table and grids.";
  // The page's result names are checked against each other too: the
  // combined result, which the run always makes, and the other kind's.
  const RunDataset combined = {kAggSpName, "the combined result name of this run"};
  if (FlagFire) {
    FireSpGrid = WithoutBlanks(Fire_Result_Txt.Text());
    FireSpTable = FireSpGrid + "_tbl";
    if (FireSpTable == "_tbl") return refuse(missingName, &Fire_Result_Txt);
    if (auto why = vmacnames::CheckGridName("Fire result name", FireSpGrid)) return refuse(*why, &Fire_Result_Txt);
    std::vector<RunDataset> datasets = HillslopeRunDatasets();
    datasets.push_back(combined);
    if (auto why = NameOfRunDataset("Fire result name", FireSpGrid, datasets)) {
      return refuse(*why + " Please enter another name.", &Fire_Result_Txt);
    }
  }
  if (FlagTH) {
    ThSpGrid = WithoutBlanks(TH_Result_txt.Text());
    ThSpTable = ThSpGrid + "_tbl";
    if (ThSpTable == "_tbl") return refuse(missingName, &TH_Result_txt);
    if (auto why = vmacnames::CheckGridName("Harvest result name", ThSpGrid)) return refuse(*why, &TH_Result_txt);
    std::vector<RunDataset> datasets = HillslopeRunDatasets();
    datasets.push_back(combined);
    if (FlagFire) datasets.push_back({FireSpGrid, "the fire result name of this run"});
    if (auto why = NameOfRunDataset("Harvest result name", ThSpGrid, datasets)) {
      return refuse(*why + " Please enter another name.", &TH_Result_txt);
    }
  }
  auto made = [this](const char* table) { return TableExists(WorkDatasetName(DatasetKind::Table, table)); };
  if (FlagFireCF && !made(work::kFireRates)) {
    return refuse("Please complete step 18a. Enter background sediment production rates by controlling factor.",
                  nullptr);
  }
  if (FlagTHCF && !made(work::kHarvestRates)) {
    return refuse("Please complete step 18b. Enter background sediment production rates by controlling factor.",
                  nullptr);
  }
  if (FlagFire && !made(work::kFireRecovery)) {
    return refuse("Please complete step 19a. Enter number of years to recovery.", nullptr);
  }
  if (FlagTH && !made(work::kHarvestRecovery)) {
    return refuse("Please complete step 19b. Enter number of years to recovery.", nullptr);
  }
  if (FireYearItem.empty() && ThYearItem.empty()) return refuse("Please choose an activity year field", nullptr);
  return true;
}

void SP_frm3::Calc_Cmd_Click() {
  Screen().SetMousePointer(platform::ui::vbHourglass);
  // The checks move the focus, which a disabled page cannot take: the page
  // is disabled for the run alone. Once the inputs pass, the delivery's
  // parameter file is written from the choices made (the delivery menu and
  // its stream division need no model script); then the model scripts are
  // looked for, before anything is run.
  if (CalcChecksPass()) {
    Wait_frm& wait = Forms::Get<Wait_frm>();
    wait.Show();
    wait.Msg_txt.SetText(std::string("Saving model parameters for sediment delivery module: ") +
                         kDeliveryParameterFile);
    if (SaveDeliveryParameterFile("SP_frm3") && ModelScriptsInstalled("hillslope model", HillslopeModelScripts()) &&
        MayReplaceResultFiles()) {
      SetEnabled(false);
      RunModel();
    }
  }
  Screen().SetMousePointer(platform::ui::vbDefault);
  if (Forms::IsLoaded<Wait_frm>()) platform::ui::Unload(Forms::Get<Wait_frm>());
  SetEnabled(true);
}

// The results windows unload the run's tables into text files named after
// them: one of those names that someone else wrote is replaced only when the
// user confirms, before anything runs.
bool SP_frm3::MayReplaceResultFiles() {
  std::vector<std::string> files;
  if (FlagFire) files.push_back(FireSpTable + ".txt");
  if (FlagTH) files.push_back(ThSpTable + ".txt");
  if (FlagFire || FlagTH) {
    files.push_back(std::string(kAggSpName) + "_tbl.txt");
    files.push_back(std::string(kAggSpName) + "_cols.txt");
  }
  return MayReplaceFiles(files);
}

void SP_frm3::RunModel() {
  Wait_frm& wait = Forms::Get<Wait_frm>();
  wait.Show();
  wait.Msg_txt.SetText("Calculating Sediment Production");
  wait.Msg_Txt2.SetText(
      "Two penguins sat on an ice floe. P1 said You look like you are wearing a tuxedo.  P2 said How do know I'm "
      "not...");
  RunSpGridScripts();
  Display_SPResults_frm& results = Forms::Get<Display_SPResults_frm>();
  results.Show();
  results.ZOrder(platform::ui::vbBringToFront);
  Screen().SetMousePointer(platform::ui::vbHourglass);
  AggSpName = kAggSpName;
  if (RoadCover == "#" || RoadCover == "None" || RoadCover.empty()) {
    RoadCover = "#";
    RoadSpItem = "#";
  }
  CombineKinds();
  wait.Hide();
  wait.Msg_txt.SetText(" ");
}

// The combining script: with both kinds the road layer left by the road
// models takes part, with one kind the two road arguments are "#".
void SP_frm3::CombineKinds() {
  if (!FlagFire && !FlagTH) return;
  const std::string roadItem = RoadSpItem.IsEmpty() ? std::string("#") : RoadSpItem.ToString();
  vmacnames::Reason why = vmacnames::CheckFolderPath("Data directory", DataDir);
  if (!why) why = vmacnames::CheckItemName("Watershed field", WsItem);
  if (!why && FlagFire && FlagTH && RoadCover != "#") {
    why = vmacnames::CheckCoverPath("Road layer", RoadCover);
    if (!why) why = vmacnames::CheckItemName("Road sediment field", roadItem);
  }
  if (why) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
    return;
  }
  Wait_frm& wait = Forms::Get<Wait_frm>();
  std::vector<std::string> arguments = {DataDir, AggSpName,
                                        WorkDatasetName(DatasetKind::Layer, work::kHillslopeWatersheds), WsItem,
                                        std::to_string(YearBegin), std::to_string(YearEnd)};
  if (FlagFire && FlagTH) {
    wait.Msg_Txt2.SetText("Calculating cumulative sediment production.\r\nResult grids are called " + AggSpName +
                          "yyyy");
    arguments.insert(arguments.end(), {RoadCover, roadItem, FireSpGrid, ThSpGrid});
    RunVmacCommand(AggSpCall(arguments));
    wait.Msg_Txt2.SetText("Formatting Results for Display");
    Display_AggSP_frm& combined = Forms::Get<Display_AggSP_frm>();
    combined.Show();
    combined.ZOrder(platform::ui::vbBringToFront);
  } else if (FlagFire) {
    // An empty argument: two blanks before the grid name.
    arguments.insert(arguments.end(), {"#", "#", "", FireSpGrid});
    RunVmacCommand(AggSpCall(arguments));
  } else {
    arguments.insert(arguments.end(), {"#", "#", ThSpGrid});
    RunVmacCommand(AggSpCall(arguments));
  }
}

void SP_frm3::Back_Cmd_Click() {
  Hide();
  Forms::Get<SP_frm2>().Show();
}

void SP_frm3::Cancel_cmd_Click() {
  platform::ui::Unload(*this);
  if (Forms::IsLoaded<SP_frm2>()) platform::ui::Unload(Forms::Get<SP_frm2>());
  if (Forms::IsLoaded<SP_frm>()) platform::ui::Unload(Forms::Get<SP_frm>());
  frmSplash_SP& menu = Forms::Get<frmSplash_SP>();
  menu.Show();
  menu.SetEnabled(true);
  menu.ZOrder(platform::ui::vbBringToFront);
}

// The close box closes the wizard, as Close does.
void SP_frm3::Form_QueryUnload(int& Cancel, int UnloadMode) {
  if (UnloadMode != platform::ui::vbFormControlMenu) return;
  Cancel = 1;
  Cancel_cmd_Click();
}

void SP_frm3::Help_Cmd_Click() {
  OpenHelpDocument(platform::files::AppPath() + "\\textfiles\\hillslope_erosion_rates.doc");
}

VARNELL_REGISTER_FORM(SP_frm3)

}  // namespace tributa
