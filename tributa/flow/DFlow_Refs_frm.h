#pragma once
// The reference screens: the published paired-watershed studies
// ("textfiles\DFlow_Refs.txt", one study a line, 17 comma-ended fields) and
// their full references ("textfiles\refs.txt", 3 fields ended by "!").
// Both only read their file; a file that cannot be read is reported and the
// grid shows its titles.

#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"

namespace tributa {

class DFlow_Refs_frm : public platform::ui::Form {
 public:
  DFlow_Refs_frm();

  platform::ui::MSFlexGrid MSFlexGrid1{this, "MSFlexGrid1"};
  platform::ui::CommandButton Refs_Cmd{this, "Refs_Cmd"};
  platform::ui::CommandButton Close_Cmd{this, "Close_Cmd"};
  // Says why the table is empty when the installation holds no studies.
  platform::ui::Label Note_Lbl{this, "Note_Lbl"};

 protected:
  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;

 private:
  void Refs_Cmd_Click();
};

class Refs_frm : public platform::ui::Form {
 public:
  Refs_frm();

  platform::ui::MSFlexGrid MSFlexGrid1{this, "MSFlexGrid1"};
  platform::ui::Label Label1{this, "Label1"};
  platform::ui::CommandButton Close_Cmd{this, "Close_Cmd"};

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
};

// Fills grid rows 1, 2, ... with the lines of a program-folder text file,
// `fields` fields a line, each ended by the separator, and an empty row after
// each line; a positive rowHeight is given to each data row. False, after a
// message naming the file, when it cannot be read.
bool ReadTableFile(platform::ui::MSFlexGrid& grid, const std::string& windowsPath, int fields, char separator,
                   double rowHeight);

}  // namespace tributa
