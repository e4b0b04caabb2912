// Every form of the program's shell and of the flow module, loaded headless
// as its own tests load it, has a layout that fits: see LayoutCheck.h.

#include <string>
#include <utility>
#include <vector>

#include "FlowTestSupport.h"
#include "LayoutCheck.h"

namespace tributa {
namespace {

using platform::ui::Forms;

struct FormLayout {
  const char* form;
  // Controls that share a place on purpose, by name.
  std::vector<std::pair<std::string, std::string>> overlaps;
};

class FormLayoutsTest : public testing::FlowTest {};

TEST_F(FormLayoutsTest, EveryFormFitsItsControls) {
  const std::vector<FormLayout> forms = {
      {"frmSplash", {}},
      {"Tributa_frm", {}},
      {"Nav_workspace_frm", {}},
      {"Choose_WS_frm", {}},
      {"Copy_frm", {}},
      {"Export_frm", {}},
      {"Wait_frm", {}},
      {"frmSplash_flow", {}},
      {"flow_frm", {}},
      {"Choose_Activity_Field_frm", {}},
      {"Flow_frm2", {}},
      {"Display_Results_frm", {}},
      {"Acc_frm", {}},
      // The edit box is laid over the grid's current cell while it is shown.
      {"Activity_frm", {{"MSFlexGrid1", "In_TextBox"}}},
      {"Abs_Activity_frm", {{"MSFlexGrid1", "In_TextBox"}}},
      {"DFlow_Refs_frm", {}},
      {"Refs_frm", {}},
      {"FlowHelp_Frm", {}},
  };
  for (const FormLayout& entry : forms) {
    SCOPED_TRACE(entry.form);
    platform::ui::Form& form = Forms::GetByName(entry.form);
    EXPECT_EQ(layout::LayoutProblems(form, entry.overlaps), std::vector<std::string>{});
    Forms::DiscardAll();
  }
}

// Enter and Esc on the dialogs and results windows: the export dialog's OK
// and Cancel, the copy dialog's Cancel (no default button: its paths are
// taken as their boxes lose the focus), and the Flowshift results windows'
// Close for both keys.
TEST_F(FormLayoutsTest, DialogsAndResultsWindowsAnswerEnterAndEsc) {
  struct Buttons {
    const char* form;
    const char* enter;   // "" for none
    const char* escape;
  };
  const Buttons cases[] = {{"Export_frm", "OK_Cmd", "Cancel_Cmd"},
                           {"Copy_frm", "", "Cancel_Cmd"},
                           {"Display_Results_frm", "Cancel_Cmd", "Cancel_Cmd"},
                           {"Acc_frm", "Cancel_Cmd", "Cancel_Cmd"}};
  for (const Buttons& c : cases) {
    SCOPED_TRACE(c.form);
    platform::ui::Form& form = Forms::GetByName(c.form);
    std::string enter, escape;
    for (platform::ui::Control* control : form.Controls())
      if (auto* b = dynamic_cast<platform::ui::CommandButton*>(control)) {
        if (b->Default()) enter = b->Name();
        if (b->Cancel()) escape = b->Name();
      }
    EXPECT_EQ(enter, c.enter);
    EXPECT_EQ(escape, c.escape);
    Forms::DiscardAll();
  }
}

}  // namespace
}  // namespace tributa
