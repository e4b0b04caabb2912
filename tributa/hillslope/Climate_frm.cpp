#include "hillslope/Climate_frm.h"

#include "platform/files/Paths.h"
#include "platform/rt/Error.h"
#include "platform/rt/ScopedValue.h"
#include "platform/rt/Text.h"
#include "platform/ui/Dialogs.h"
#include "shell/Globals.h"
#include "vmacnames/VmacNames.h"

namespace tributa {

using platform::ui::MsgBox;
using platform::ui::vbOKOnly;

std::string ClimatesFolder() { return platform::files::AppPath() + "\\textfiles\\climates"; }

Climate_frm::Climate_frm() : Form("Climate_frm") {
  SetCaption("Select a climate file");
  SetWidth(6480);
  SetHeight(4335);
  Drive1.Move(120, 120, 3000, 315);
  Dir1.Move(120, 555, 3000, 2700);
  File1.Move(3240, 120, 3000, 3135);
  OK_cmd.Move(3450, 3375, 1335, 375);
  Cancel_cmd.Move(4905, 3375, 1335, 375);
  OK_cmd.SetCaption("OK");
  OK_cmd.SetDefault(true);
  Cancel_cmd.SetCaption("Cancel");
  Dir1.Change = [this] { Dir1_Change(); };
  Drive1.Change = [this] { Drive1_Change(); };
  OK_cmd.Click = [this] { OK_cmd_Click(); };
  Cancel_cmd.Click = [this] { Cancel_cmd_Click(); };
}

void Climate_frm::Form_Load() {
  try {
    Dir1.SetPath(ClimatesFolder());
    climates_ = Dir1.Path();
  } catch (const platform::rt::RuntimeError&) {
    MsgBox("The folder of the climate files is missing: " + ClimatesFolder() +
               "\nClimate files are not shipped with the program; place them in that folder.",
           vbOKOnly, kProgramTitle);
  }
  ListClimates();
  // The drive shown is the drive of the folder tree shown.
  ShowDriveOfTree();
}

// The file list offers only what OK takes and the later steps find: the
// files of the climates folder whose names may be sent. Without that folder
// nothing can be chosen, wherever the folder tree stands.
void Climate_frm::ListClimates() {
  if (climates_.empty()) {
    File1.Clear();
    return;
  }
  try {
    File1.SetPath(climates_);
  } catch (const platform::rt::RuntimeError&) {  // default: shown empty
    File1.Clear();
    return;
  }
  for (int i = File1.ListCount() - 1; i >= 0; --i)
    if (vmacnames::CheckFileName("Climate file", File1.List(i))) File1.RemoveItem(i);
}

void Climate_frm::ShowDriveOfTree() {
  platform::rt::ScopedValue following(followingTree_, true);
  try {
    Drive1.SetDrive(Dir1.Path());
  } catch (const platform::rt::RuntimeError&) {  // default: unmapped
    // A folder on no mapped drive: the drive list stays as it is.
  }
}

// The tree follows the drive chosen; the climates folder, when there is
// one, takes it back (Dir1_Change).
void Climate_frm::Drive1_Change() {
  if (followingTree_) return;
  try {
    Dir1.SetPath(Drive1.Drive());
  } catch (const platform::rt::RuntimeError&) {
    MsgBox("Drive " + Drive1.Drive() + " cannot be read.", vbOKOnly, kProgramTitle);
  }
  ListClimates();
  ShowDriveOfTree();
}

// The climate is found later by its name in the climates folder: a file of
// another folder would not be found there.
void Climate_frm::Dir1_Change() {
  if (puttingBack_) return;
  if (climates_.empty()) {
    ShowDriveOfTree();
    return;
  }
  if (platform::rt::StrComp(Dir1.Path(), climates_, true) == 0) return;
  try {
    platform::rt::ScopedValue puttingBack(puttingBack_, true);
    Dir1.SetPath(climates_);
  } catch (const platform::rt::RuntimeError&) {  // default: told later
    // A folder that cannot be opened: the box below says where climates come from.
  }
  ShowDriveOfTree();
  MsgBox("Climate files are taken from the folder " + climates_ + " only.", vbOKOnly, kProgramTitle);
}

// Without a file chosen the climate is left empty.
void Climate_frm::OK_cmd_Click() {
  const std::string name = File1.ListIndex() >= 0 ? File1.List(File1.ListIndex()) : std::string();
  if (!name.empty()) {
    if (auto why = vmacnames::CheckFileName("Climate file", name)) {
      MsgBox(*why, vbOKOnly, kProgramTitle);
      return;
    }
  }
  ClimateName = name;
  platform::ui::Unload(*this);
}

void Climate_frm::Cancel_cmd_Click() { platform::ui::Unload(*this); }

VARNELL_REGISTER_FORM(Climate_frm)

}  // namespace tributa
