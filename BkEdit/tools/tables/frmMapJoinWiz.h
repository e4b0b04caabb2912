#pragma once
// frmMapJoinWiz: the Append wizard. Five steps lead from the coverages to
// append (in the order added, at most 500, all of one coordinate system),
// through the feature classes they have in common and an optional clip
// coverage, to the output coverage and a summary. Finish runs one "Append"
// (or "Mapjoin", which builds topology and takes the clip) with the input
// coverages and "end" as the lines the command reads, and read locks on the
// inputs.

#include <optional>
#include <string>
#include <vector>

#include "bkedit/framework/StepWizardForm.h"
#include "platform/host/Collection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Lists.h"

namespace bkedit {

class frmMapJoinWiz : public StepWizardForm {
 public:
  frmMapJoinWiz();

  void PrePopulate(const Variant& inputData) override;

  // The command line and the answer text of the summary (empty before it).
  const std::vector<std::string>& CommandList() const { return commands_; }
  const std::vector<std::string>& AnswerList() const { return answers_; }
  // The reference coordinate system (of the first coverage listed).
  const std::string& ReferenceSpatialReference() const { return reference_; }
  bool ClipStepSkipped() const { return clipSkipped_; }

  // Step 0.
  platform::ui::Label lblInCov{this, "lblInCov"};
  platform::ui::TextBox txtInCov{this, "txtInCov"};
  platform::ui::CommandButton cmdGetInCov{this, "cmdGetInCov"};
  platform::ui::ListBox lstInCov{this, "lstInCov"};
  platform::ui::CommandButton cmdRemove{this, "cmdRemove"};
  platform::ui::CheckBox chkNoTest{this, "chkNoTest"};
  // Step 1.
  platform::ui::Label lblClasses{this, "lblClasses"};
  platform::ui::ListBox lstAppendOptions{this, "lstAppendOptions"};
  platform::ui::Label lblClassNote{this, "lblClassNote"};
  // Step 2.
  platform::ui::Label lblClipCov{this, "lblClipCov"};
  platform::ui::TextBox txtClipCov{this, "txtClipCov"};
  platform::ui::CommandButton cmdGetClipCov{this, "cmdGetClipCov"};
  platform::ui::Label lblClipNote{this, "lblClipNote"};
  // Step 3.
  platform::ui::Label lblOutCov{this, "lblOutCov"};
  platform::ui::TextBox txtOutCov{this, "txtOutCov"};
  platform::ui::CommandButton cmdGetOutCov{this, "cmdGetOutCov"};
  platform::ui::CheckBox chkTopology{this, "chkTopology"};
  platform::ui::Label lblOffsetNote{this, "lblOffsetNote"};
  platform::ui::Label lblIdOffset{this, "lblIdOffset"};
  platform::ui::ComboBox cboIdOffset{this, "cboIdOffset"};
  // Step 4.
  platform::ui::ListBox lstSummary{this, "lstSummary"};
  platform::ui::CommandButton cmdSaveToVmac{this, "cmdSaveToVmac"};

  // The most coverages one append takes.
  static constexpr int kMaxInputs = 500;

 protected:
  std::optional<int> NextStep(int step) override;
  int PreviousStep(int step) override;
  int32_t Finish() override;
  platform::ui::Control* StepFocus(int step) override;
  void SetUpWizard() override;
  void TearDownWizard() override;
  void KeepWhatTheInterpreterPerforms() override;

 private:
  // Whether the interpreter in use performs MAPJOIN (a clip needs it), and
  // appends a class word (or joins it by MAPJOIN).
  bool mapjoinRuns_ = true;
  bool AppendsClass(const std::string& entry) const;
  enum class Mode { AllCoverages, NewestOnly };

  static std::string Text(TextId number);
  void Warn(const std::string& text);
  std::vector<std::string> Inputs() const;
  std::vector<std::string> TickedEntries() const;

  // The one way an input coverage is refused, whichever way it came: a name
  // the command cannot take or tables the engine cannot read; one box.
  bool RefuseInput(const std::string& path);
  bool RefuseEmpty(const std::string& path);
  void AddInputCoverage();
  void AddInputCoverages(const Ptr<platform::host::Collection>& names);
  void AppendInput(const std::string& path);
  bool CheckSpatialReference(const std::string& path);
  bool CheckCoverageHasClass(const std::string& entry, const std::string& path);
  void ListCommonFeatureClasses(Mode mode);
  bool AttributeItemsMatch(const std::string& classWord, Mode mode);
  std::vector<std::string> ListCommonSubclasses(const std::string& kind, Mode mode);
  std::vector<std::string> ListSubclasses(const std::string& kind, const std::string& path);
  void RemoveSelectedInput();
  void ResetClassList();
  void UpdateTopologyOption();
  void UpdateRemoveButton();
  void ValidateWizardFields();

  std::string ClassWords() const;
  std::string IdOffsetWord() const;
  bool ClipEntersCommand() const;
  // Fills the summary and the command and answer lists; false (after a
  // message) when a name cannot go into a command line.
  bool BuildAppendCommand();
  std::vector<std::string> BuildReadLocks() const;
  void SaveToVmac();

  void BrowseInput();
  void BrowseClip();
  void BrowseOutput();
  void OnInputDrop(platform::ui::DataObject& data, int& effect);
  void OnClipDrop(platform::ui::DataObject& data, int& effect);

  bool clipSkipped_ = true;
  bool clipChanged_ = false;
  bool outChanged_ = false;
  bool forward_ = true;  // the last step change went forwards
  std::string reference_;
  std::vector<std::string> commands_;
  std::vector<std::string> answers_;
};

}  // namespace bkedit
