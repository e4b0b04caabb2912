#pragma once
// The modal progress windows of a local run. Their Activate sends the
// commands: frmProcessing the grid rows (RunBatchRows), frmProcessingWizard
// the wizard's commands (RunWizardCommands). Both unload themselves after
// the last command.

#include <cstdint>
#include <string>

#include "platform/com/Ptr.h"
#include "platform/ui/Ui.h"

namespace bkedit {

class ProcessingWindow : public platform::ui::Form {
 public:
  explicit ProcessingWindow(std::string name);

  platform::ui::Label lblProcessing{this, "lblProcessing"};
  platform::ui::ProgressBar pgbProgress{this, "pgbProgress"};

  const std::string& Message() const { return message_; }
  void SetMessage(std::string text);
  int32_t PercentComplete() const { return percent_; }
  void SetPercentComplete(int32_t percent);
  void SetShowProgressBar(bool show);
  bool ShowStatusBar();
  platform::com::Ptr<platform::com::IDispatch> VaskObj;
  platform::com::Ptr<platform::com::IDispatch> Varnellstring;

  static std::string CopyText(const std::string& text) { return text; }

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  std::string message_;
  int32_t percent_ = 0;
  bool showBar_ = false;
};

class frmProcessing : public ProcessingWindow {
 public:
  frmProcessing() : ProcessingWindow("frmProcessing") {}

 protected:
  void Form_Activate() override;
};

class frmProcessingWizard : public ProcessingWindow {
 public:
  frmProcessingWizard() : ProcessingWindow("frmProcessingWizard") {}

 protected:
  void Form_Activate() override;
};

// Sends every row of the runner state and writes the run log.
void RunBatchRows(const platform::com::Ptr<platform::com::IDispatch>& vask,
                  const platform::com::Ptr<platform::com::IDispatch>& messages);
// Sends the wizard's commands; the first severity 2 stops them.
void RunWizardCommands(const platform::com::Ptr<platform::com::IDispatch>& vask);

// The whole percent shown for a percent complete (halves to even) and its text.
int32_t RoundedPercent(float percentComplete);
std::string PercentText(int32_t percent);

// Replaces the decimal point of every number in the line (not of paths or
// file names) with the locale's decimal separator.
std::string LocalizeNumbers(const std::string& line);

}  // namespace bkedit
