/*
 * Drives page 2 of the flow wizard. It reads the modelling period and the results and cumulative
 * table names, checks every name that goes into interpreter command lines, then runs RunFlowModel
 * behind the wait window. TakeTableNames is the one gate through which both Calculate and Display
 * pass the table names, so FlowResultsTbl and FlowAccumTbl change only after both names pass.
 * Calculate sets YearBegin and YearEnd, checks the chosen fields against the run's own item names,
 * confirms recovery periods, settles whether an existing results table is emptied, and takes the
 * work names before running. Loading the page unloads page 1 and its choosers; Close hides both
 * pages and gives control back to the main window.
 */
#include "flow/Flow_frm2.h"

#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/ui/Dialogs.h"
#include "flow/Acc_frm.h"
#include "flow/Choose_Activity_Field_frm.h"
#include "flow/Display_Results_frm.h"
#include "flow/FlowHelp_Frm.h"
#include "flow/FlowModel.h"
#include "flow/flow_frm.h"
#include "shell/Choose_WS_frm.h"
#include "shell/Gateway.h"
#include "shell/VaskCalls.h"
#include "shell/Globals.h"
#include "shell/PageInput.h"
#include "shell/Tributa_frm.h"
#include "shell/Wait_frm.h"
#include "shell/WorkNames.h"
#include "vmacnames/VmacNames.h"

namespace tributa {

using platform::ui::Forms;
using platform::ui::MsgBox;
using platform::ui::vbOKOnly;

// Lays out, captions and wires the controls. Only the end-year box checks its text on losing
// focus; the begin year is read only when Calculate runs.
Flow_frm2::Flow_frm2() : Form("Flow_frm2") {
  SetWidth(6960);
  SetHeight(5010);
  Yr_sim_lbl.Move(120, 120, 6600, 255);
  Label5.Move(240, 525, 600, 255);
  Yr_SimBegin_txt.Move(900, 495, 1095, 315);
  Label6.Move(2235, 525, 600, 255);
  Yr_SimEnd_txt.Move(2895, 495, 1095, 315);
  Label7.Move(120, 1050, 6600, 450);
  Result_Tbl_Txt.Move(120, 1560, 3000, 315);
  Label1.Move(120, 2115, 6600, 645);
  Accum_tbl_Text.Move(120, 2820, 3000, 315);
  // The two steps of the run, then Close and Help.
  Calc_cmd.Move(120, 3375, 2520, 375);
  Display_Results_Cmd.Move(2760, 3375, 2520, 375);
  Cancel_cmd.Move(4170, 3990, 1215, 375);
  Help_Cmd.Move(5505, 3990, 1215, 375);
  Done_lbl.Move(120, 3990, 3930, 450);
  Done_lbl.SetWordWrap(true);
  Label7.SetWordWrap(true);
  Label1.SetWordWrap(true);
  SetCaption("Follow the numbered instructions to calculate change in flow (2 of 2).");
  Yr_sim_lbl.SetCaption("7. Enter the years (yyyy) to model flow change.");
  Label5.SetCaption("Begin");
  Label6.SetCaption("End");
  Label7.SetCaption("8. Enter a name for this simulation.  It will be used to name a table to store the results.");
  Result_Tbl_Txt.SetText("results.tbl");
  Label1.SetCaption(
      "9. If you are calculating the cumulative change from different activity layers, enter the table name where "
      "you are storing the cumulative results for the watershed.");
  Accum_tbl_Text.SetText("accum.tbl");
  Calc_cmd.SetCaption("Calculate ");
  Display_Results_Cmd.SetCaption("Display Table of Results");
  Cancel_cmd.SetCaption("Close");
  Help_Cmd.SetCaption("Help");

  // EndYearRule's result is dropped here, so the message alone tells the user; Calculate calls the
  // rule again and stops on false.
  Yr_SimEnd_txt.LostFocus = [this] { EndYearRule(); };
  Calc_cmd.Click = [this] { Calc_cmd_Click(); };
  Display_Results_Cmd.Click = [this] { Display_Results_Cmd_Click(); };
  Cancel_cmd.Click = [this] { Cancel_cmd_Click(); };
  Help_Cmd.Click = [this] { Help_Cmd_Click(); };
}

// Page 1 and its choosers start afresh the next time page 1 is shown.
void Flow_frm2::Form_Load() {
  if (Forms::IsLoaded<flow_frm>()) platform::ui::Unload(Forms::Get<flow_frm>());
  if (Forms::IsLoaded<Choose_WS_frm>()) platform::ui::Unload(Forms::Get<Choose_WS_frm>());
  if (Forms::IsLoaded<Choose_Activity_Field_frm>()) platform::ui::Unload(Forms::Get<Choose_Activity_Field_frm>());
}

// An empty end box takes the begin year, so a one-year run needs only the begin year. For example,
// begin 2005 and an empty end give YearEnd 2005.
bool Flow_frm2::EndYearRule() {
  if (Yr_SimEnd_txt.Text().empty()) Yr_SimEnd_txt.SetText(Yr_SimBegin_txt.Text());
  const std::string text = Yr_SimEnd_txt.Text();
  // Text that reads as the number 0 passes with YearEnd 0. Text that reads as no number compares
  // unequal to 0.0 and goes on to the four-digit check.
  if (platform::rt::ReadTypedNumber(text) == 0.0) {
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

// The three layers come first, each with its own description. The three work tables follow under
// the names WorkDatasetName gives them as tables.
std::vector<RunDataset> FlowRunDatasets() {
  std::vector<RunDataset> run = {{CurCover, "the activity layer of this run"},
                                 {UnclippedCover, "the activity layer this run clipped"},
                                 {WsCover, "the watershed coverage of this run"}};
  for (const char* table : {work::kFlowPulled, work::kFlowJoined, work::kFlowEffects})
    run.push_back({WorkDatasetName(DatasetKind::Table, table), "a work table of the Flowshift run", DatasetKind::Table});
  return run;
}

// Each name is tested in the same order: empty, then the info-table name rule, then a clash with a
// dataset of the run. Nothing is kept until both names pass and MayReplaceFiles agrees.
bool Flow_frm2::TakeTableNames() {
  const std::string results = Result_Tbl_Txt.Text();
  if (results.empty()) {
    MsgBox("Please enter a name for this simulation.  It will be used to name a results table.", vbOKOnly,
           kProgramTitle);
    FocusIfPossible(Result_Tbl_Txt);
    return false;
  }
  vmacnames::Reason resultsWhy = vmacnames::CheckInfoTableName("Results table", results);
  // Only a name that passes the name rule is compared with the run's datasets.
  if (!resultsWhy) resultsWhy = NameOfRunDataset("Results table", results, FlowRunDatasets(), DatasetKind::Table);
  if (auto why = resultsWhy) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
    FocusIfPossible(Result_Tbl_Txt);
    return false;
  }
  const std::string accumulated = Accum_tbl_Text.Text();
  if (accumulated.empty()) {
    MsgBox("Please enter a name for this simulation.  It will be used to name a cumulative results table.",
           vbOKOnly, kProgramTitle);
    FocusIfPossible(Accum_tbl_Text);
    return false;
  }
  vmacnames::Reason accumulatedWhy = vmacnames::CheckInfoTableName("Cumulative table", accumulated);
  if (!accumulatedWhy) {
    std::vector<RunDataset> run = FlowRunDatasets();
    // With the results name added, a cumulative name equal to it is refused; for example, both
    // boxes holding "results.tbl".
    run.push_back({results, "the results table of this run", DatasetKind::Table});
    accumulatedWhy = NameOfRunDataset("Cumulative table", accumulated, run, DatasetKind::Table);
  }
  if (auto why = accumulatedWhy) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
    FocusIfPossible(Accum_tbl_Text);
    return false;
  }
  // The results and cumulative windows unload the tables into text files
  // named after them.
  if (!MayReplaceFiles({results + ".txt", accumulated + ".txt"})) return false;
  // The globals change only here, after every check and the file question have passed.
  FlowResultsTbl = results;
  FlowAccumTbl = accumulated;
  return true;
}

void Flow_frm2::Calc_cmd_Click() {
  Done_lbl.SetCaption("");  // a refused run says why in its box
  // Each name is checked before it is kept: a refused name never becomes the
  // table that a later step (Display, Accumulate) sends.
  if (!TakeTableNames()) return;
  if (Yr_SimBegin_txt.Text().empty()) {
    MsgBox("Please enter a year to model", vbOKOnly, kProgramTitle);
    return;
  }
  if (Yr_SimEnd_txt.Text().empty()) Yr_SimEnd_txt.SetText(Yr_SimBegin_txt.Text());
  auto begin = FourDigitYear(Yr_SimBegin_txt.Text());
  if (!begin) {
    MsgBox("Enter a 4 digit beginning year to model", vbOKOnly, kProgramTitle);
    FocusIfPossible(Yr_SimBegin_txt);
    return;
  }
  YearBegin = platform::rt::CInt(*begin);
  if (!EndYearRule()) return;
  // With begin 2010 and end 2008, 2008 - 2010 = -2 and the run is refused. An end read as 0 also
  // falls below a four-digit begin year.
  if (*platform::rt::ReadTypedNumber(Yr_SimEnd_txt.Text()) - *begin < 0) {
    MsgBox(" Modelling period ends before it begins, please adjust years!!", vbOKOnly, kProgramTitle);
    FocusIfPossible(Yr_SimBegin_txt);
    return;
  }
  if (ActYearItem.empty()) {
    MsgBox("Please choose an activity year field", vbOKOnly, kProgramTitle);
    return;
  }
  // Every name below goes into the run's command lines.
  vmacnames::Reason why = vmacnames::CheckItemName("Activity year field", ActYearItem);
  if (!why) why = vmacnames::CheckItemName("Activity field", ClassItem);
  if (!why) why = vmacnames::CheckItemName("Watershed field", WsItem);
  // The person's items must not be named like the run's own.
  if (!why) why = FlowItemProblem("Activity year field", ActYearItem);
  if (!why) why = FlowItemProblem("Activity field", ClassItem);
  if (!why) why = FlowItemProblem("Watershed field", WsItem, true);
  if (!why) why = vmacnames::CheckCoverName("Current coverage", CurCover);
  if (!why) why = vmacnames::CheckFolderPath("Data directory", DataDir);
  if (why) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
    return;
  }
  // These three steps can each refuse, and any refusal leaves nothing run. The results-table
  // question comes before the work names are taken, so a Yes empties the table at that point.
  if (!RecoveryPeriodsAreSet()) return;
  if (!ResultsTableMayTakeTheRun()) return;
  if (!TakeFlowWorkNames()) return;

  Wait_frm& wait = Forms::Get<Wait_frm>();
  // The wait window stays up only while RunFlowModel runs. Its texts are blanked before it hides,
  // so its next showing starts clean.
  wait.Show();
  wait.Msg_txt.SetText("Calculating Change in Flow");
  wait.Msg_Txt2.SetText(
      "Two penguins sat on an ice floe. P1 said Have you seen my brother - I was supposed to meet him here. P2 "
      "replied I don't know, what does he look like?");
  RunFlowModel();
  wait.Msg_txt.SetText(" ");
  wait.Msg_Txt2.SetText(" ");
  wait.Hide();
  // The run ends with a word, beside the button that shows its rows.
  Done_lbl.SetCaption("Calculated " + std::to_string(YearBegin) + " to " + std::to_string(YearEnd) + " into " +
                      FlowResultsTbl + ": Display Table of Results shows it.");
  FocusIfPossible(Display_Results_Cmd);
}

// Uses the globals that TakeTableNames has just set, so it must run after that method.
bool Flow_frm2::ResultsTableMayTakeTheRun() {
  // The run merges its rows into a results table that exists: rows of an
  // earlier run that this one does not make (other recovery periods, other
  // years) would stay and be shown and accumulated with its own.
  if (!UseDataDirWorkspace()) return true;  // the run itself says what is missing
  // The interpreter sets the variable junk to true or false, and GetVariable reads it back. Any
  // reading other than "true" counts as no table, and the run goes on without a question.
  RunVmacCommand("&if [exists " + FlowResultsTbl + " -INFO] &then; &sv junk = true; &else; &sv junk = false");
  if (GetVariable("junk") != "true") return true;
  const int answer = MsgBox("The table " + FlowResultsTbl +
                                " exists already: this run merges its rows into those of the earlier runs, "
                                "which stay where this run makes none. Empty the table first?\n\nYes: empty it "
                                "and run. No: run and merge into it. Cancel: do not run.",
                            platform::ui::vbYesNoCancel + platform::ui::vbQuestion, kProgramTitle);
  // Cancel stops the run; No merges into the kept rows.
  if (answer == platform::ui::vbCancel) return false;
  // Killed, the table is defined anew by the run.
  if (answer == platform::ui::vbYes) RunVmacCommand("killinfo " + FlowResultsTbl);
  return true;
}

void Flow_frm2::Display_Results_Cmd_Click() {
  // The names go into the display's commands and name its text files: the
  // checks of Calculate, so that a name Calculate refused is never sent.
  if (!TakeTableNames()) return;
  // The display window is brought in front before the wait window hides, so one of the two is
  // always showing.
  Wait_frm& wait = Forms::Get<Wait_frm>();
  wait.Show();
  wait.ZOrder(platform::ui::vbBringToFront);
  wait.Msg_txt.SetText("Formatting Results for Display");
  Display_Results_frm& display = Forms::Get<Display_Results_frm>();
  display.Show();
  display.ZOrder(platform::ui::vbBringToFront);
  // Focus goes to the display's own button so that the display window is the active one.
  FocusIfPossible(display.Cancel_Cmd);
  wait.Hide();
  wait.Msg_txt.SetText(" ");
}

// Both pages are hidden, not unloaded, so page 1 keeps its choices. The accumulation and display
// windows are unloaded only when IsLoaded says they are open.
void Flow_frm2::Cancel_cmd_Click() {
  Forms::Get<flow_frm>().Hide();
  Hide();
  if (Forms::IsLoaded<Acc_frm>()) platform::ui::Unload(Forms::Get<Acc_frm>());
  if (Forms::IsLoaded<Display_Results_frm>()) platform::ui::Unload(Forms::Get<Display_Results_frm>());
  Forms::Get<Tributa_frm>().TakeBackControl();
}

// The close box hides the page, as Close does.
void Flow_frm2::Form_QueryUnload(int& Cancel, int UnloadMode) {
  // Only the close box is cancelled; any other unload mode goes ahead.
  if (UnloadMode != platform::ui::vbFormControlMenu) return;
  Cancel = 1;
  Cancel_cmd_Click();
}

void Flow_frm2::Help_Cmd_Click() {
  FlowHelp_Frm& help = Forms::Get<FlowHelp_Frm>();
  // Help shows its window first, then opens the welcome topic.
  help.Show();
  help.ShowTopic("welcome.rtf");
}

VARNELL_REGISTER_FORM(Flow_frm2)

}  // namespace tributa
