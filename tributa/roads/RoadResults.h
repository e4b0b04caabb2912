#pragma once
// The road models' result windows: SPRE_Display_frm (totals and one grid row
// per value of the summary item, read from the text file the model had the
// table manager unload), SUm_Results_frm (one multi-line label) and
// Rd_Erosion_Refs_frm (the reference list of road erosion studies).

#include <array>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"

namespace tributa {

class SPRE_Display_frm : public platform::ui::Form {
 public:
  SPRE_Display_frm();

  platform::ui::MSFlexGrid MSFlexGrid1{this, "MSFlexGrid1"};
  platform::ui::Label Label1{this, "Label1"};
  platform::ui::TextBox SP_Total_txt{this, "SP_Total_txt"};
  platform::ui::Label Label2{this, "Label2"};
  platform::ui::TextBox Total_Length_txt{this, "Total_Length_txt"};
  platform::ui::Label Label3{this, "Label3"};
  platform::ui::CommandButton Close_cmd{this, "Close_cmd"};

 protected:
  // Fills the grid from "<SumTable>.txt" of the data directory.
  void Form_Load() override;
};

class SUm_Results_frm : public platform::ui::Form {
 public:
  SUm_Results_frm();

  platform::ui::Label Label1{this, "Label1"};
  platform::ui::Label Label2{this, "Label2"};
  platform::ui::CommandButton Close_cmd{this, "Close_cmd"};
};

class Rd_Erosion_Refs_frm : public platform::ui::Form {
 public:
  Rd_Erosion_Refs_frm();

  platform::ui::RichTextBox RichTextBox1{this, "RichTextBox1"};
  platform::ui::CommandButton Close_Cmd{this, "Close_Cmd"};

 protected:
  void Form_Load() override;
};

// Shows the results by the summary item, modal and owned by the model's page:
// the caption, the two totals as shown, and the name of the text file that
// holds the rows ("<SumTable>.txt", the file as a person finds it).
void ShowRoadResults(platform::ui::Form& page, const std::string& caption, const std::string& totalSp,
                     const std::string& totalLength);

// One line of a summary file as the grid shows it: the first three values
// (a short line repeats its last one; commas inside a quoted value are part
// of it, and a quoted value is shown as the table holds it, without the
// quotes). A value that is a decimal number (a sign, digits, one point) is
// cut two characters after its "." (no rounding) and the length then rounded
// to a whole number; any other value, such as a class "Rd.12Axy" or "1.5e3",
// is shown whole.
std::array<std::string, 3> ResultRow(const std::string& line);

}  // namespace tributa
