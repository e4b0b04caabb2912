#pragma once
// After a run: the question whether to see the messages, the message window
// frmOutInfo, the common error exit of the tool forms and the warning for a
// script file that cannot be read.

#include <cstdint>
#include <string>
#include <vector>

#include "bkedit/framework/Codes.h"
#include "platform/com/Ptr.h"
#include "platform/ui/Ui.h"

namespace bkedit {

class frmOutInfo : public platform::ui::Form {
 public:
  frmOutInfo();

  platform::ui::Label Label1{this, "Label1"};
  platform::ui::RichTextBox rtbErrors{this, "rtbErrors"};
  platform::ui::CommandButton cmdOK{this, "cmdOK"};
  platform::ui::Menu mnuEdit{this, "mnuEdit"};
  platform::ui::Menu mnuCopy{this, "mnuCopy"};
  platform::ui::CommonDialog cdlVmacBrowse{this, "cdlVmacBrowse"};

 protected:
  void Form_Load() override;
  void Form_Resize() override;

 private:
  void mnuCopy_Click();
};

// Succeeded asks only when showSuccess is set; Warned and Failed always;
// another status shows nothing. Yes shows the lines in frmOutInfo. On Failed
// the failed row is highlighted in the grid whatever the answer.
void ShowBatchMessages(const std::string& caption, RunStatus status, const std::vector<std::string>& runLog,
                       bool showSuccess, const platform::com::Ptr<platform::com::IDispatch>& grid,
                       int32_t failedRow);
// The same for a message list: its first 1,000 items.
void ShowBatchMessagesEx(const std::string& caption, RunStatus status,
                         const platform::com::Ptr<platform::com::IDispatch>& messages, bool showSuccess,
                         const platform::com::Ptr<platform::com::IDispatch>& grid, int32_t failedRow);

// Reports an error of a tool form's handler with the kind's message (Codes.h)
// and, under it, the reason the error gives (ReasonOfErrorBeingHandled);
// UnloadForm unloads the form and clears ToolCurrentlyRunning.
void HandleToolError(platform::ui::Form& form, ToolErrorExit exit, ToolErrorKind kind);
// The words of the error being handled (called in a handler: every caller of
// the error exit is one, so none can leave the reason out); nothing outside a
// handler or for an error without words.
std::string ReasonOfErrorBeingHandled();

// The warning for a script file without a readable block.
void ShowFileReadError();

}  // namespace bkedit
