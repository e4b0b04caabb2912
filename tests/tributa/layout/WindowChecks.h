#pragma once
// What a person meets in the program's windows, checked over every window
// of a kind: Enter clicks the default button (a dialog with an OK button has
// one), Esc leaves a dialog as its close box does (its Cancel or Close), and
// the windows that show results, help or references hold no text a person
// can type over. The two lists of the program's forms (FormLayoutsTest.cpp,
// ModelFormLayoutsTest.cpp) together name every form it registers.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/rt/Text.h"
#include "platform/ui/Ui.h"

namespace tributa::testing {

std::vector<std::string> ShellAndFlowFormNames();
std::vector<std::string> ModelFormNames();

// The table editors have no default button: Enter in the box over a cell
// moves it down a row.
inline bool IsTableEditor(const std::string& form) {
  for (const char* editor :
       {"Activity_frm", "Abs_Activity_frm", "Enter_SP_frm", "Enter_SP_rec_frm", "SPRE_Assign_VarRates_frm"})
    if (form == editor) return true;
  return false;
}

// What is wrong with Enter and Esc on a loaded form: an OK button that is not
// the default button, and Esc that leaves a form with buttons shown. The form
// is shown first (modeless), as its caller shows it.
inline std::vector<std::string> DialogKeyProblems(platform::ui::Form& form, platform::ui::ScriptedUser& user) {
  using platform::ui::CommandButton;
  std::vector<std::string> problems;
  const CommandButton* ok = nullptr;
  bool hasDefault = false;
  for (platform::ui::Control* c : form.Controls())
    if (auto* b = dynamic_cast<CommandButton*>(c)) {
      hasDefault = hasDefault || b->Default();
      if (platform::rt::SameText(b->Caption(), "OK") || platform::rt::SameText(b->Caption(), "&OK")) ok = b;
    }
  if (ok && !hasDefault && !IsTableEditor(form.Name()))
    problems.push_back(ok->Name() + " (OK) is not the default button: Enter clicks nothing");
  // A window without buttons (a map) is left by its close box alone.
  const bool buttons = std::any_of(form.Controls().begin(), form.Controls().end(),
                                   [](platform::ui::Control* c) { return dynamic_cast<CommandButton*>(c) != nullptr; });
  if (!buttons) return problems;
  const std::string name = form.Name();
  if (!form.Visible()) form.Show();
  user.Press(form, platform::ui::vbKeyEscape);
  if (platform::ui::Form* shown = platform::ui::Forms::Find(name); shown && shown->Visible())
    problems.push_back("Esc leaves it shown");
  return problems;
}

// The windows that show what the program worked out or knows (results,
// help, references, progress): a person reads them and types nothing there.
inline bool IsDisplayWindow(const std::string& form) {
  for (const char* shown : {"Display_Results_frm", "Acc_frm", "Display_SPResults_frm", "Display_AggSP_frm",
                            "SPRE_Display_frm", "SPRE_Display_SN_Results", "SUm_Results_frm", "Rd_Erosion_Refs_frm",
                            "FlowHelp_Frm", "DFlow_Refs_frm", "Refs_frm", "SPRE_Fixed_Help_Frm", "Wait_frm"})
    if (form == shown) return true;
  return false;
}

// The text boxes of a shown form whose text a person's typing changes (a
// result is read-only: its text is selected and copied, never typed over).
inline std::vector<std::string> TypedOverTexts(platform::ui::Form& form, platform::ui::ScriptedUser& user) {
  std::vector<std::string> changed;
  if (!form.Visible()) form.Show();
  for (platform::ui::Control* c : form.Controls()) {
    if (!dynamic_cast<platform::ui::TextBox*>(c) && !dynamic_cast<platform::ui::RichTextBox*>(c)) continue;
    if (!c->IsReachable()) continue;
    const std::string before = platform::ui::UserActions::ReadText(*c);
    user.Type(*c, "x");
    if (platform::ui::UserActions::ReadText(*c) != before) changed.push_back(c->Name());
  }
  return changed;
}

// Where the keys go when a form with a grid opens: to the grid (the paging
// keys scroll a table of results); in a table editor a character typed goes
// into its first value cell, through the edit box laid over it or into the
// grid's current cell.
inline std::vector<std::string> KeysOnOpenProblems(platform::ui::Form& form, platform::ui::ScriptedUser& user) {
  platform::ui::MSFlexGrid* grid = nullptr;
  for (platform::ui::Control* c : form.Controls())
    if (auto* g = dynamic_cast<platform::ui::MSFlexGrid*>(c); g && g->Visible() && !grid) grid = g;
  if (!grid) return {};
  if (!form.Visible()) form.Show();
  platform::ui::Control* focused = form.ActiveControl();
  const std::string name = focused ? focused->Name() : std::string("nothing");
  if (!IsTableEditor(form.Name()))
    return focused == grid ? std::vector<std::string>{}
                           : std::vector<std::string>{name + " has the focus, not the grid"};
  user.Press(form, '7');
  if (auto* box = dynamic_cast<platform::ui::TextBox*>(form.ActiveControl());
      box && box->Text().find('7') != std::string::npos)
    return {};
  if (form.ActiveControl() == grid && grid->Row() >= 1 &&
      grid->TextMatrix(grid->Row(), grid->Col()).find('7') != std::string::npos)
    return {};
  return {"a 7 typed went into no cell (the focus on " + name + ")"};
}

// A box that opens with a value (a default a person takes or types over)
// has it selected, so that the first key typed replaces it: whichever text
// box has the focus when the form is shown.
inline std::vector<std::string> DefaultNotSelectedProblems(platform::ui::Form& form) {
  if (!form.Visible()) form.Show();
  auto* box = dynamic_cast<platform::ui::TextBox*>(form.ActiveControl());
  if (!box || box->Text().empty() || box->Locked()) return {};
  if (box->SelStart() == 0 && box->SelLength() == static_cast<int>(box->Text().size())) return {};
  return {box->Name() + " opens with \"" + box->Text() + "\" not selected (selection at " +
          std::to_string(box->SelStart()) + ", " + std::to_string(box->SelLength()) + " long)"};
}

}  // namespace tributa::testing
