#include "shell/Copy_frm.h"

#include "platform/ui/Dialogs.h"
#include "shell/Gateway.h"
#include "shell/Globals.h"
#include "shell/Tributa_frm.h"
#include "shell/VaskCalls.h"
#include "vmacnames/VmacNames.h"

namespace tributa {

using platform::ui::MsgBox;
using platform::ui::vbOKOnly;

Copy_frm::Copy_frm() : Form("Copy_frm") {
  SetWidth(5760);
  SetHeight(2400);
  Label2.Move(120, 120, 5400, 255);
  Copy_path_from_txt.Move(120, 375, 5400, 315);
  Label3.Move(120, 810, 5400, 255);
  Copy_Path_To_txt.Move(120, 1065, 5400, 315);
  OK_Cmd.Move(2970, 1500, 1215, 375);
  Cancel_Cmd.Move(4305, 1500, 1215, 375);
  SetCaption("Copy coverage");
  Label2.SetCaption("Copy From: type path and coverage name");
  Label3.SetCaption("Copy To: type path and coverage  name");
  OK_Cmd.SetCaption("OK");
  Cancel_Cmd.SetCaption("Cancel");
  // Esc cancels. No default button: the paths are taken as the boxes lose
  // the focus, which Enter on a default button would not make them do.
  Cancel_Cmd.SetCancel(true);

  Copy_path_from_txt.LostFocus = [this] { source_ = Copy_path_from_txt.Text(); };
  Copy_Path_To_txt.LostFocus = [this] { target_ = Copy_Path_To_txt.Text(); };
  OK_Cmd.Click = [this] { OK_Cmd_Click(); };
  Cancel_Cmd.Click = [this] { Cancel_Cmd_Click(); };
}

namespace {
// "true" or "false": whether the interpreter finds the coverage; any other
// text when the interpreter could not answer.
std::string CoverExists(const std::string& cover) {
  RunVmacCommand("&if [exists " + cover + " -cover] &then; &sv junkto = true; &else; &sv junkto = false");
  return GetVariable("junkto");
}
}  // namespace

void Copy_frm::OK_Cmd_Click() {
  // Names go into command lines: refuse what the interpreter would read
  // otherwise, and keep the dialog open with what was typed.
  if (auto why = vmacnames::CheckCoverPath("Copy From", source_)) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
    return;
  }
  if (auto why = vmacnames::CheckCoverPath("Copy To", target_)) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
    return;
  }

  std::string text;
  std::string before = CoverExists(target_);
  if (before == "true") {
    text = "Coverage already exists: " + target_;
  } else if (before != "false") {
    text = "The interpreter is not available; nothing was copied.";
  } else {
    RunVmacCommand("&sv junk = true");
    RunVmacCommand("&if [exists " + source_ + " -cover] &then;copy " + source_ + " " + target_ +
                   "; &else; &sv junk = false");
    if (GetVariable("junk") != "true") {
      text = "Coverage does not exists: " + source_;
    } else if (CoverExists(target_) == "true") {
      // Copied only when the target is there now: the copy command itself
      // may have failed.
      text = "Coverage is copied to: " + target_;
    } else {
      text = "Coverage was not copied to: " + target_;
    }
  }
  MsgBox(text, vbOKOnly, kProgramTitle);
  ReturnToMenu();
}

void Copy_frm::Cancel_Cmd_Click() { ReturnToMenu(); }

void Copy_frm::ReturnToMenu() {
  Hide();
  Tributa_frm& menu = platform::ui::Forms::Get<Tributa_frm>();
  menu.SetEnabled(true);
  menu.ZOrder(platform::ui::vbBringToFront);
}

VARNELL_REGISTER_FORM(Copy_frm)

}  // namespace tributa
