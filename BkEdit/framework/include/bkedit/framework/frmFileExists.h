#pragma once
// The question before a script block is saved into a file that exists:
// append to it (the default), overwrite it, or cancel.

#include <cstdint>

#include "platform/ui/Ui.h"

namespace bkedit {

// Save operations of frmFileExists.
enum SaveOperationKind : int16_t { kSaveAppend = 0, kSaveOverwrite = 1, kSaveCancel = 2 };

class frmFileExists : public platform::ui::Form {
 public:
  frmFileExists();

  int16_t SaveOperation() const noexcept { return saveOperation_; }
  void SetSaveOperation(int16_t v) noexcept { saveOperation_ = v; }
  // The save operation the form had when it was last unloaded.
  static int16_t LastSaveOperation() noexcept;

  // Widths and left edges from the layout service (not called on load).
  void ApplyLayoutMetrics();

  platform::ui::Label lblExists{this, "lblExists"};
  platform::ui::Frame fraOptions{this, "fraOptions"};
  platform::ui::OptionButton OptAppend{this, "OptAppend"};
  platform::ui::OptionButton optOverWrite{this, "optOverWrite"};
  platform::ui::CommandButton cmdOK{this, "cmdOK"};
  platform::ui::CommandButton cmdCancel{this, "cmdCancel"};
  platform::ui::CommandButton cmdHelp{this, "cmdHelp"};

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  void Option_Click();
  int16_t saveOperation_ = kSaveAppend;
};

}  // namespace bkedit
