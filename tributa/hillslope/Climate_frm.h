#pragma once
// The climate picker: a file of the program's climates folder
// ("<App.Path>\textfiles\climates"), kept in ClimateName by its bare name.
// The later steps look for it in that folder, so the picker stays there: a
// move of the folder list elsewhere is put back. The drive list shows the
// drive of the folder tree; without a climates folder (climate files are not
// shipped) the picker says where they go and offers no file. Only names
// that may be sent are listed.

#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Lists.h"

namespace tributa {

class Climate_frm : public platform::ui::Form {
 public:
  Climate_frm();

  platform::ui::DriveListBox Drive1{this, "Drive1"};
  platform::ui::DirListBox Dir1{this, "Dir1"};
  platform::ui::FileListBox File1{this, "File1"};
  platform::ui::CommandButton OK_cmd{this, "OK_cmd"};
  platform::ui::CommandButton Cancel_cmd{this, "Cancel_cmd"};

 protected:
  void Form_Load() override;

 private:
  void Dir1_Change();
  void Drive1_Change();
  // Lists the climates that can be chosen (none without the folder).
  void ListClimates();
  // Shows the drive of the folder tree in the drive list.
  void ShowDriveOfTree();
  void OK_cmd_Click();
  void Cancel_cmd_Click();

  std::string climates_;  // the folder, once it was found
  bool puttingBack_ = false;
  bool followingTree_ = false;  // the drive list is set from the tree
};

// "<App.Path>\textfiles\climates".
std::string ClimatesFolder();

}  // namespace tributa
