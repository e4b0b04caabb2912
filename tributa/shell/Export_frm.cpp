#include "shell/Export_frm.h"

#include "platform/rt/Error.h"
#include "platform/ui/Dialogs.h"
#include "shell/Gateway.h"
#include "shell/Globals.h"
#include "shell/Tributa_frm.h"
#include "shell/VaskCalls.h"
#include "vmacnames/VmacNames.h"

namespace tributa {

using platform::ui::MsgBox;
using platform::ui::vbOKOnly;

Export_frm::Export_frm() : Form("Export_frm") {
  SetWidth(6360);
  SetHeight(3465);
  Label1.Move(120, 120, 6000, 255);
  Label2.Move(120, 495, 6000, 255);
  Export_From_Txt.Move(120, 750, 6000, 315);
  Label3.Move(120, 1185, 6000, 255);
  Export_To_Txt.Move(120, 1440, 6000, 315);
  Label4.Move(120, 1875, 6000, 255);
  Path_txt.Move(120, 2130, 6000, 315);
  OK_Cmd.Move(3570, 2565, 1215, 375);
  Cancel_Cmd.Move(4905, 2565, 1215, 375);
  SetCaption("Export INFO table");
  Label1.SetCaption("Export Tessaly results table to comma delimited text file:");
  Label2.SetCaption("From: Input info table name");
  Label3.SetCaption("To: Export file name");
  Label4.SetCaption("Input pathname to files");
  OK_Cmd.SetCaption("OK");
  Cancel_Cmd.SetCaption("Cancel");
  OK_Cmd.SetDefault(true);  // Enter runs the dialog, Esc cancels it
  Cancel_Cmd.SetCancel(true);
  OK_Cmd.Click = [this] { OK_Cmd_Click(); };
  Cancel_Cmd.Click = [this] { Cancel_Cmd_Click(); };
}

void Export_frm::Form_Load() { Export_To_Txt.SetText(""); }

namespace {
// "true" when the interpreter finds the file (relative to its workspace).
std::string FileExists(const std::string& file) {
  RunVmacCommand("&if [exists " + file + " -file] &then; &sv junk2 = true; &else; &sv junk2 = false");
  return GetVariable("junk2");
}
}  // namespace

void Export_frm::OK_Cmd_Click() {
  const std::string workspace = Path_txt.Text();
  const std::string table = Export_From_Txt.Text();
  const std::string file = Export_To_Txt.Text();

  // Each text goes into a command line: refuse what the interpreter would
  // read otherwise, and keep the dialog open with what was typed.
  vmacnames::Reason why = vmacnames::CheckFolderPath("Input pathname to files", workspace);
  if (!why) why = vmacnames::CheckInfoTableName("Input info table name", table);
  if (!why) why = vmacnames::CheckFileName("Export file name", file);
  if (why) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
    return;
  }

  // A workspace the interpreter refuses leaves it where it was: an export
  // now would write into that other folder. The gateway has said why; the
  // dialog stays open with what was typed.
  const int32_t severity = RunVmacCommand("w " + workspace);
  if (severity < 0 || severity >= 2) return;
  // A file that is there already would make a failed unload look like a
  // success: the export writes new files only.
  if (FileExists(file) == "true") {
    MsgBox("File already exists: " + file, vbOKOnly, kProgramTitle);
    return;
  }
  RunWithInput({"&sv junk = true", "select " + table,
                "&if [exists " + table + " -info] &then;unload " + file + " delimited; &else; &sv junk = false",
                "q"},
               "tables");

  std::string text;
  if (GetVariable("junk") == "false") {
    text = "Table does not exist: " + table;
  } else if (FileExists(file) == "true") {
    text = "Table Created: " + file;
  } else {
    text = "Table was not exported to: " + file;
  }
  MsgBox(text, vbOKOnly, kProgramTitle);
  Hide();
  ReturnByTag();
}

void Export_frm::Cancel_Cmd_Click() {
  Hide();
  ReturnByTag();
}

void Export_frm::ReturnByTag() {
  if (Tag() == "Tributa_frm") {
    Tributa_frm& menu = platform::ui::Forms::Get<Tributa_frm>();
    menu.SetEnabled(true);
    menu.ZOrder(platform::ui::vbBringToFront);
  } else if (Tag() == "Acc_frm") {
    try {
      platform::ui::Form& display = platform::ui::Forms::GetByName("Acc_frm");
      display.Show();
      display.ZOrder(platform::ui::vbBringToFront);
    } catch (const platform::rt::RuntimeError& e) {
      MsgBox(e.description(), vbOKOnly, kProgramTitle);
    }
  }
}

VARNELL_REGISTER_FORM(Export_frm)

}  // namespace tributa
