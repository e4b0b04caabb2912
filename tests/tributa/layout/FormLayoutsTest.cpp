// Every form of the program's shell and of the flow module, loaded headless
// as its own tests load it, has a layout that fits: see LayoutCheck.h.

#include <string>
#include <utility>
#include <vector>

#include "WindowChecks.h"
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

// The forms of the program's shell and of the flow module.
std::vector<FormLayout> ShellAndFlowForms() {
  return {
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
}

TEST_F(FormLayoutsTest, EveryFormFitsItsControls) {
  const std::vector<FormLayout> forms = ShellAndFlowForms();
  for (const FormLayout& entry : forms) {
    SCOPED_TRACE(entry.form);
    platform::ui::Form& form = Forms::GetByName(entry.form);
    EXPECT_EQ(layout::LayoutProblems(form, entry.overlaps), std::vector<std::string>{});
    Forms::DiscardAll();
  }
}

// Every window a person leaves (not the splash, the main menu or the
// progress window) leaves with Esc, and Enter has a button to click where
// there is an OK: see WindowChecks.h.
TEST_F(FormLayoutsTest, EveryDialogAnswersEscAndEnter) {
  for (const FormLayout& entry : ShellAndFlowForms()) {
    const std::string name = entry.form;
    if (name == "frmSplash" || name == "Tributa_frm" || name == "Wait_frm") continue;
    SCOPED_TRACE(name);
    std::vector<std::string> problems = testing::DialogKeyProblems(Forms::GetByName(name), user_);
    // The copy dialog takes its paths as their boxes lose the focus: Enter
    // in a box must not click OK before.
    if (name == "Copy_frm")
      std::erase_if(problems, [](const std::string& p) { return p.find("default") != std::string::npos; });
    EXPECT_EQ(problems, std::vector<std::string>{});
    Forms::DiscardAll();
  }
}

// The results, help and reference windows hold no text a person can type
// over: see WindowChecks.h.
TEST_F(FormLayoutsTest, DisplayWindowsHoldNoTextToTypeOver) {
  for (const FormLayout& entry : ShellAndFlowForms()) {
    if (!testing::IsDisplayWindow(entry.form)) continue;
    SCOPED_TRACE(entry.form);
    EXPECT_EQ(testing::TypedOverTexts(Forms::GetByName(entry.form), user_), std::vector<std::string>{});
    Forms::DiscardAll();
  }
}

// Every form with a grid opens with the keys on it, or on the edit box laid
// over its first cell: see WindowChecks.h.
TEST_F(FormLayoutsTest, EveryGridAndEditorTakesTheKeysWhenItOpens) {
  for (const FormLayout& entry : ShellAndFlowForms()) {
    SCOPED_TRACE(entry.form);
    EXPECT_EQ(testing::KeysOnOpenProblems(Forms::GetByName(entry.form), user_), std::vector<std::string>{});
    Forms::DiscardAll();
  }
}

TEST_F(FormLayoutsTest, EveryBoxThatOpensWithAValueHasItSelected) {
  for (const FormLayout& entry : ShellAndFlowForms()) {
    SCOPED_TRACE(entry.form);
    EXPECT_EQ(testing::DefaultNotSelectedProblems(Forms::GetByName(entry.form)), std::vector<std::string>{});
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

std::vector<std::string> testing::ShellAndFlowFormNames() {
  std::vector<std::string> names;
  for (const FormLayout& entry : ShellAndFlowForms()) names.push_back(entry.form);
  return names;
}

}  // namespace tributa
