#pragma once
// The Flowshift help viewer: a column of topic buttons and a rich-text box
// showing the topic's file from the program folder "textfiles".

#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace tributa {

class FlowHelp_Frm : public platform::ui::Form {
 public:
  FlowHelp_Frm();

  platform::ui::CommandButton Purpose_Cmd{this, "Purpose_Cmd"};
  platform::ui::CommandButton FS_Data_Cmd{this, "FS_Data_Cmd"};
  platform::ui::CommandButton FS_Inst_Cmd{this, "FS_Inst_Cmd"};
  platform::ui::CommandButton FS_Alg_Cmd{this, "FS_Alg_Cmd"};
  platform::ui::CommandButton Close_Cmd{this, "Close_Cmd"};
  platform::ui::RichTextBox RichTextBox1{this, "RichTextBox1"};

  // Shows "<App.Path>\textfiles\<file>"; a file that cannot be read is
  // reported and the text shown stays.
  void ShowTopic(const std::string& file);

 protected:
  void Form_Load() override;
};

}  // namespace tributa
