/*
 * Builds the main menu window and routes its buttons. The model buttons open a model's form by
 * name through ShowModelForm, and the utility buttons open their dialogs. Quit cleans up and ends
 * the program. The menu disables itself while the Flowshift splash or the copy dialog is open, and
 * TakeBackControl enables it again and brings it to the front. NoteDataDirChange keeps each data
 * directory that is left in EarlierDataDirs, so that Quit_Cmd_Click cleans all of them, with the
 * current DataDir last.
 */
#include "shell/Tributa_frm.h"

#include "platform/rt/Error.h"
#include "platform/rt/Text.h"
#include "platform/ui/Dialogs.h"
#include "shell/Copy_frm.h"
#include "shell/Export_frm.h"
#include "shell/Gateway.h"
#include "shell/Globals.h"
#include "shell/VaskCalls.h"
#include "shell/WorkNames.h"
#include "vmacnames/VmacNames.h"

namespace tributa {

using platform::ui::Forms;

// Sets fixed positions, sizes and captions, then wires the Click handlers. The handlers capture
// this, so they act on this form's own members.
Tributa_frm::Tributa_frm() : Form("Tributa_frm") {
  SetWidth(8400);
  SetHeight(5835);
  // The two utilities at the top, each beside what it does; below the line
  // the two models.
  Copy_Cmd.Move(120, 120, 2175, 375);
  Label5.Move(2415, 120, 5745, 645);
  Export_Cmd.Move(120, 885, 2175, 375);
  Label6.Move(2415, 885, 5745, 645);
  Label1.Move(120, 1650, 8040, 450);
  Line1.Move(120, 2220, 8040, 30);
  // Line1 gets both a Move rectangle and explicit end points. The end points at y 2235 lie inside
  // the band from 2220 to 2250 that Move gives it.
  Line1.X1 = 120;
  Line1.Y1 = 2235;
  Line1.X2 = 8160;
  Line1.Y2 = 2235;
  SP_Cmd.Move(120, 2370, 2175, 375);
  Label3.Move(2415, 2370, 5745, 840);
  Flow_Cmd.Move(120, 3330, 2175, 375);
  Label2.Move(2415, 3330, 5745, 645);
  Image1.Move(120, 4095, 2175, 1215);
  Quit_Cmd.Move(5985, 4935, 2175, 375);
  for (platform::ui::Label* label : {&Label1, &Label2, &Label3, &Label5, &Label6}) label->SetWordWrap(true);
  SetCaption("Tributa");
  SP_Cmd.SetCaption("SILTRA");
  Flow_Cmd.SetCaption("FLOWSHIFT");
  Copy_Cmd.SetCaption("Copy Coverage");
  Export_Cmd.SetCaption("Export Results Table");
  Quit_Cmd.SetCaption("Quit");
  Label1.SetCaption(
      "The two buttons at the top of this screen initiate utilities that may be useful in running "
      "the models.");
  Label3.SetCaption(
      "SILTRA: These modules calculate surface erosion, sediment delivery to the stream network, "
      "and sediment transport due to forest harvest, fires and roads for the area of interest.");
  Label2.SetCaption(
      "FLOWSHIFT: Click on this button to begin the FLOWSHIFT module.  This calculates changes in "
      "flow for the area of interest over a specified time period.");
  Label5.SetCaption(
      "Copy Coverage: copies Tessaly coverages from one workspace to another. This cannot be done "
      "with the file manager, because of the coverages' internal database.");
  Label6.SetCaption(
      "Export Results Table: turns a results table from Tessaly format into a comma delimited "
      "text file for spreadsheet packages.");

  SP_Cmd.Click = [this] { SP_Cmd_Click(); };
  Flow_Cmd.Click = [this] { Flow_Cmd_Click(); };
  Copy_Cmd.Click = [this] { Copy_Cmd_Click(); };
  Export_Cmd.Click = [this] { Export_Cmd_Click(); };
  Quit_Cmd.Click = [this] { Quit_Cmd_Click(); };
}

void Tributa_frm::Form_Load() { InitModelDefaults(); }

// The form is looked up by name at run time, so a form that this build lacks surfaces as a
// RuntimeError. Its description is shown in an exclamation box, and false lets the caller leave
// the menu enabled.
bool ShowModelForm(std::string_view name) {
  try {
    Forms::GetByName(name).Show();
    return true;
  } catch (const platform::rt::RuntimeError& e) {
    platform::ui::MsgBox(e.description(), platform::ui::vbOKOnly + platform::ui::vbExclamation,
                         kProgramTitle);
    return false;
  }
}

void Tributa_frm::SP_Cmd_Click() { ShowModelForm("frmSplash_SP"); }

void Tributa_frm::Flow_Cmd_Click() {
  // The menu is disabled only once the splash has appeared; after a failure it stays usable. The
  // SILTRA button leaves the menu enabled in either case.
  if (ShowModelForm("frmSplash_flow")) SetEnabled(false);
}

void Tributa_frm::Copy_Cmd_Click() {
  Forms::Get<Copy_frm>().Show();
  SetEnabled(false);
}

void Tributa_frm::Export_Cmd_Click() {
  Export_frm& dialog = Forms::Get<Export_frm>();
  dialog.Show();
  // The tag is set after Show and names this form as the dialog's opener.
  dialog.SetTag("Tributa_frm");
}

void NoteDataDirChange(const std::string& folder) {
  // Nothing is recorded before any directory is chosen, or when the new folder matches the current
  // one under StrComp with true. A directory already listed is not added again, so each directory
  // appears once.
  if (DataDir.empty() || platform::rt::StrComp(DataDir, folder, true) == 0) return;
  for (const std::string& earlier : EarlierDataDirs) {
    if (platform::rt::StrComp(earlier, DataDir, true) == 0) return;
  }
  EarlierDataDirs.push_back(DataDir);
}

// Deletes what the run list of every data directory of the session (the
// ones left for another too) says a run of this program made there, by
// exact names, then ends the program.
void Tributa_frm::Quit_Cmd_Click() {
  platform::ui::Screen().SetMousePointer(platform::ui::vbHourglass);
  std::vector<std::string> folders;
  for (const std::string& earlier : EarlierDataDirs) {
    // The current directory is skipped here even if it was left earlier, so it is cleaned only
    // once, as the last one.
    if (platform::rt::StrComp(earlier, DataDir, true) != 0) folders.push_back(earlier);
  }
  if (!DataDir.empty()) folders.push_back(DataDir);  // last: the session ends in it
  // Only directories that keep a run list are cleaned.
  for (const std::string& folder : folders)
    if (KeepsRunList(folder)) CleanUpRunList(folder);
  platform::ui::Screen().SetMousePointer(platform::ui::vbDefault);
  platform::ui::End();
}

// The main window's close box, Alt+F4 or the window manager's close is Quit.
void Tributa_frm::Form_QueryUnload(int& /*Cancel*/, int UnloadMode) {
  // Other unload modes pass through without cleanup, and Cancel is left unchanged.
  if (UnloadMode == platform::ui::vbFormControlMenu) Quit_Cmd_Click();
}

void Tributa_frm::TakeBackControl() {
  // Undoes the SetEnabled(false) of the Flowshift and copy buttons.
  SetEnabled(true);
  ZOrder(platform::ui::vbBringToFront);
}

VARNELL_REGISTER_FORM(Tributa_frm)

}  // namespace tributa
