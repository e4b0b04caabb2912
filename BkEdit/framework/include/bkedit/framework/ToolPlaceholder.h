#pragma once
// The form a tool starts until its own form exists: it says so, names the
// input datasets it was given, and marks the tool as running while it is
// open, as the tool's own form will.

#include "bkedit/framework/ToolForm.h"
#include "bkedit/framework/ToolTable.h"
#include "platform/ui/Controls.h"

namespace bkedit {

class frmToolPlaceholder : public ToolForm {
 public:
  frmToolPlaceholder();

  // The tool whose form the next load stands for.
  static void Prepare(const ToolSpec& tool);

  void VaskInit(Ptr<IDispatch>& vask) override;
  void PrePopulate(const Variant& inputData) override;
  std::string InputDatasetText() const override { return txtInDataset.Text(); }

  platform::ui::Label lblMessage{this, "lblMessage"};
  platform::ui::TextBox txtInDataset{this, "txtInDataset"};
  platform::ui::Label lblInputs{this, "lblInputs"};
  platform::ui::CommandButton cmdOK{this, "cmdOK"};

  const ToolSpec& Tool() const { return *tool_; }

 protected:
  void Form_Load() override;
  void Form_Unload(int& cancel) override;

 private:
  const ToolSpec* tool_;
};

}  // namespace bkedit
