/*
 * Serves the flow module's help: the constructor lays out a column of topic buttons beside a
 * rich-text box and binds each button to ShowTopic with its own file name, while Close unloads the
 * form. Loading shows the welcome file first. ShowTopic joins the program folder, "textfiles" and
 * the name, and turns a read error into a message box.
 */
#include "flow/FlowHelp_Frm.h"

#include "platform/files/Paths.h"
#include "platform/rt/Error.h"
#include "platform/ui/Dialogs.h"
#include "shell/Globals.h"

namespace tributa {

FlowHelp_Frm::FlowHelp_Frm() : Form("FlowHelp_Frm") {
  SetWidth(10335);
  SetHeight(6180);
  // The topics in a column beside the text, Close at the column's foot.
  Purpose_Cmd.Move(120, 120, 2655, 375);
  FS_Data_Cmd.Move(120, 615, 2655, 375);
  FS_Inst_Cmd.Move(120, 1110, 2655, 375);
  FS_Alg_Cmd.Move(120, 1605, 2655, 375);
  Close_Cmd.Move(120, 5280, 2655, 375);
  RichTextBox1.Move(2895, 120, 7200, 5535);
  SetCaption("Help for Flow Module");
  Purpose_Cmd.SetCaption("Purpose and Origin");
  FS_Data_Cmd.SetCaption("Spatial Data Requirements");
  FS_Inst_Cmd.SetCaption("Instructions");
  FS_Alg_Cmd.SetCaption("FS Algorithm");
  Close_Cmd.SetCaption("Close");
  // Locked, so the user reads a topic but cannot change its text.
  RichTextBox1.SetLocked(true);
  Purpose_Cmd.Click = [this] { ShowTopic("fs_purpose.rtf"); };
  FS_Data_Cmd.Click = [this] { ShowTopic("fs_data.rtf"); };
  FS_Inst_Cmd.Click = [this] { ShowTopic("fs_inst.rtf"); };
  FS_Alg_Cmd.Click = [this] { ShowTopic("fs_alg.rtf"); };
  Close_Cmd.Click = [this] { platform::ui::Unload(*this); };
}

void FlowHelp_Frm::Form_Load() { ShowTopic("welcome.rtf"); }

void FlowHelp_Frm::ShowTopic(const std::string& file) {
  const std::string path = platform::files::AppPath() + "\\textfiles\\" + file;
  try {
    RichTextBox1.SetFileName(path);
  } catch (const platform::rt::RuntimeError& e) {
    platform::ui::MsgBox("The help text " + path + " could not be read (" + e.description() + ").",
                         platform::ui::vbOKOnly + platform::ui::vbExclamation, kProgramTitle);
  }
}

VARNELL_REGISTER_FORM(FlowHelp_Frm)

}  // namespace tributa
