#pragma once
// The dialog in which the user chooses the data directory. Its OK sets
// DataDir, refreshes the program-wide lists of coverages, grids and INFO
// tables, learns each coverage's feature type and fills the lists of the
// form that opened it, named by the Tag: "flow", "SP", "SDR" or "SPRE".

#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Lists.h"

namespace tributa {

class Nav_workspace_frm : public platform::ui::Form {
 public:
  Nav_workspace_frm();

  platform::ui::DriveListBox Drive1{this, "Drive1"};
  platform::ui::Label Label1{this, "Label1"};
  platform::ui::DirListBox Dir1{this, "Dir1"};
  platform::ui::CommandButton OK_cmd{this, "OK_cmd"};
  platform::ui::CommandButton Cancel_cmd{this, "Cancel_cmd"};

 protected:
  // Each time the dialog is shown its folder list reads the disk again.
  void Form_Activate() override;

 private:
  void Drive1_Change();
  void OK_cmd_Click();
  void Cancel_cmd_Click();
  void FillCaller();

  bool restoringDrive_ = false;
};

// The feature-type test of one coverage: runs the feature-type script on it
// and sets FeatureType to its answer (".junk"). The answer of an earlier
// coverage is dropped first, so a script that fails leaves no answer.
void TestFeatureType(const std::string& coverage);

// Reads the data directory's coverages, grids and INFO tables into
// CoverList, GridList and InfoFileList again, as the dialog's OK does: a run
// makes and deletes datasets after the lists were read. Nothing without a
// data directory.
void RereadDataDirectory();

// Adds the road layers of CoverList to a road list: the line coverages a
// person may pick (no work coverages, no names a command refuses); the
// coverages without arcs are named in a box once and left out.
void AddRoadLayers(platform::ui::ListControl& roads);

}  // namespace tributa
