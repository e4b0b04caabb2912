#pragma once
// After a run: the question whether to see the messages, the message window
// frmOutInfo, the common error exit of the tool forms and the warning for a
// script file that cannot be read.

#include <cstdint>
#include <string>
#include <vector>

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

// Mode (the run status) 0 asks only when showSuccess is set; 1 and 2 always;
// other modes show nothing. Yes shows the lines in frmOutInfo. In mode 2 the
// failed row is highlighted in the grid whatever the answer.
void ShowBatchMessages(const std::string& caption, int32_t mode, const std::vector<std::string>& runLog,
                       bool showSuccess, const platform::com::Ptr<platform::com::IDispatch>& grid,
                       int32_t failedRow);
// The same for a message list: its first 1,000 items.
void ShowBatchMessagesEx(const std::string& caption, int32_t mode,
                         const platform::com::Ptr<platform::com::IDispatch>& messages, bool showSuccess,
                         const platform::com::Ptr<platform::com::IDispatch>& grid, int32_t failedRow);

// Kinds of the error exit.
enum ToolErrorKind : int32_t {
  kErrorRunning = 0,
  kErrorBrowsing = 1,
  kErrorDragDrop = 2,
  kErrorStarting = 4,
  kErrorExecuting = 5,
  kErrorSilent = 6,
};
// Reports an error of a tool form's handler; unload flag 2 unloads the form
// and clears ToolCurrentlyRunning.
void HandleToolError(platform::ui::Form& form, int32_t unloadFlag, int32_t kind);

// The warning for a script file without a readable block.
void ShowFileReadError();

}  // namespace bkedit
