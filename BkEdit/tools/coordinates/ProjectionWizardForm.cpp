/*
 * Implements what the two projection wizards share: laying out and filling the projection list,
 * showing a picked projection, filling the input box from the host's selection, a browse or a
 * drop, choosing the steps for Next and Back, and saving the built commands as a script. Typing,
 * drops and selection set the change flags; Next on the input and match steps waits while they are
 * set, and the fill and drop routines clear them once the derived form's check has run and the
 * form is still loaded. The derived wizard supplies CheckInput, Choice and DatumStepShown.
 */
#include "ProjectionWizardForm.h"

#include "ProjectRoutines.h"
#include "ToolFormRows.h"
#include "bkedit/framework/BatchToolForm.h"
#include "bkedit/framework/BatchToolFormServices.h"
#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/RunMessages.h"
#include "bkedit/framework/ScriptBlocks.h"
#include "bkedit/framework/Texts.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "platform/rt/Error.h"
#include "platform/rt/Text.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"

namespace bkedit {

namespace ui = platform::ui;
namespace rt = platform::rt;

namespace {

// ListProjections steps by two from the first id to the last, inclusive, so the list holds 53
// entries; each entry's item data is its id plus one.
constexpr int32_t kFirstProjection = 2069, kLastProjection = 2173;

// The parameter page lays itself out by this kind.
ParameterWizard PageKind(ProjectionWizard wizard) {
  return wizard == ProjectionWizard::Project ? ParameterWizard::Project : ParameterWizard::Define;
}

}  // namespace

ProjectionWizardForm::ProjectionWizardForm(std::string name, StepWizardSpec spec, ProjectionWizard wizard)
    : StepWizardForm(std::move(name), std::move(spec)),
      optTask(this, "optTask", 2),
      lblParams(this, "lblParams", std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
      txtParams(this, "txtParams", std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
      lblUnits(this, "lblUnits", std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
      wizard_(wizard),
      page_(PageKind(wizard), fraCSParameters, lblParams, txtParams, lblUnits, cboUnits, cboZone) {
  // Step 4's parameter frame is placed here; step 3 is laid out later by SetUpProjectionStep.
  Place(fraCSParameters, fraStep[4], 120, 600, 5800, 4100);
}

// --- The projection list.

void ProjectionWizardForm::SetUpProjectionStep(double frameHeight, double listTop, double listHeight) {
  Design(fraCandidates, texts::kProjections);
  Place(fraCandidates, fraStep[3], 120, 600, 5800, frameHeight);
  Place(lstCandidates, fraCandidates, 120, listTop, 2700, listHeight);
  // Once sorted, list positions no longer follow the id order, so ShowProjection looks the text up
  // in the hidden list rather than using an index.
  lstCandidates.SetSorted(true);
  Place(txtCandidateDesc, fraCandidates, 2940, listTop, 2700, listHeight);
  txtCandidateDesc.SetLocked(true);
  txtCandidateDesc.SetMultiLine(true);
  Place(lstSupportedCS, fraStep[3], 0, 0, 100, 100);
  // Hidden: it is kept only so ShowProjection can read an entry's item data by its text.
  lstSupportedCS.SetVisible(false);
}

void ProjectionWizardForm::ListProjections() {
  for (int32_t n = kFirstProjection; n <= kLastProjection; n += 2) {
    AddTextEntry(lstCandidates, TextOfNumber(n));
    AddTextEntry(lstSupportedCS, TextOfNumber(n));
  }
  // Picks the first entry in sorted order, not necessarily the lowest id.
  lstCandidates.SetListIndex(0);
}

// Example: from step 6 the match task goes back to 2, skipping the projection steps; otherwise it
// goes to 5 when the datum step was shown and to 4 when it was not.
int ProjectionWizardForm::PreviousStep(int step) {
  switch (step) {
    case 2:
    case 3:
      return BackFromMatchOrProjection();
    case 6:
      if (MatchTask()) return 2;
      return DatumStepShown() ? 5 : 4;
    default:
      return step - 1;
  }
}

TextId ProjectionWizardForm::SelectedProjectionId() const {
  const ProjectionEntry* entry = FindProjectionByText(lstCandidates.Text());
  // A list text that matches no projection entry gives a default TextId.
  return entry ? entry->displayId : TextId{};
}

void ProjectionWizardForm::ShowProjection(TextId parametersText) {
  projectionChanged_ = true;
  int index = lstSupportedCS.FindItem(lstCandidates.Text());
  // The item data is the display id plus one, so the entry added from id 2069 shows the text of
  // 2070; nothing changes when the text is not in the hidden list.
  if (index >= 0) txtCandidateDesc.SetText(T(TextOfNumber(static_cast<int32_t>(lstSupportedCS.ItemData(index)))));
  fraCSParameters.SetCaption(lstCandidates.Text() + " " + T(parametersText));
}

void ProjectionWizardForm::NoteSphereProjection() {
  const ProjectionEntry* entry = FindProjectionByText(lstCandidates.Text());
  // False also when the list text matches no entry.
  sphereProjection_ = entry && entry->sphere;
}

// --- The dataset boxes.

void ProjectionWizardForm::TrackChanges(ui::TextBox& box, bool& changed) {
  // The handlers hold the flag by reference, so it must outlive the box; the form's member flags
  // do.
  box.Change = [&changed] { changed = true; };
  box.MouseDown = [&changed](int button, int, double, double) {
    // A right-click counts as a change, since the box's context menu can paste into it.
    if (button == ui::vbRightButton) changed = true;
  };
  box.GotFocus = [&box] { SelectAllText(box); };
}

void ProjectionWizardForm::AcceptDrops(ui::TextBox& box, bool& changed, std::function<void()> check) {
  // A box left in automatic mode would take no drop at all.
  box.SetOLEDropMode(ui::vbOLEDropManual);
  box.OLEDragOver = [](ui::DataObject& data, int& effect, int, int, double, double, int) {
    // A drag that carries neither the named clipboard format nor any files is shown as refused.
    if (!data.GetFormat(ui::RegisterClipboardFormat("Varnell Names")) && data.Files().empty())
      effect = ui::vbDropEffectNone;
  };
  // The check is captured by value because the caller's function object may not outlive this call.
  box.OLEDragDrop = [&box, &changed, check, this](ui::DataObject& data, int& effect, int, int, double, double) {
    effect = ui::vbDropEffectCopy;
    DropOn(box, changed, check, data);
  };
}

// The first coverage or grid of the dropped names, or the first file, goes
// into the box and is checked.
void ProjectionWizardForm::DropOn(ui::TextBox& box, bool& changed, const std::function<void()>& check,
                                  ui::DataObject& data) {
  try {
    ui::Screen().SetMousePointer(ui::vbHourglass);
    if (auto dropped = FirstDroppedDataset(data, "COVERAGE;GRID")) {
      box.SetText(dropped->path);
      changed = true;
      check();
    }
    // The check can unload the form, so no control is touched after that.
    if (!IsLoaded()) return;
    // The flag is cleared whether or not anything usable was dropped.
    changed = false;
    if (box.IsReachable()) box.SetFocus();
    ui::Screen().SetMousePointer(ui::vbDefault);
  } catch (const rt::RuntimeError&) {
    Routines().HandleToolError(*this, ToolErrorExit::KeepForm, ToolErrorKind::DragDrop);
  }
}

bool ProjectionWizardForm::TakeSelection(const Variant& inputData) {
  Ptr<platform::host::Collection> items;
  // Without usable items the form stays open and asks on the input step, so the result is still
  // true.
  if (CollectInputItems(inputData, items) <= 0) {
    inputGiven_ = false;
    WarnNoUsableInput();
    return true;
  }
  inputGiven_ = true;
  FillFromSelection(items);
  return IsLoaded();
}

void ProjectionWizardForm::FillFromSelection(const Ptr<platform::host::Collection>& items) {
  if (!items || items->Count() == 0) return;
  // The collection is indexed from 1.
  Ptr<IDispatch> first = items->Item(1).ToObject();
  std::string path = GetCatalogObjectPath(first);
  txtInDataset.SetText(path);
  inputChanged_ = true;
  CheckInput();
  if (!IsLoaded()) return;
  std::string parent = GetParentPath(path);
  // The parent folder is saved, and it then becomes the tip of both browse buttons.
  SaveInputPath(parent);
  SetInputBrowseTip();
  if (txtInDataset.IsReachable()) txtInDataset.SetFocus();
  inputChanged_ = false;
}

void ProjectionWizardForm::BrowseInput(const char* kinds) {
  try {
    ui::Screen().SetMousePointer(ui::vbHourglass);
    auto chosen = Routines().BrowseDatasets(T(texts::kChooseTheDataset), kinds, true, hWnd());
    FillFromSelection(chosen);
    ui::Screen().SetMousePointer(ui::vbDefault);
  } catch (const rt::RuntimeError&) {
    Routines().HandleToolError(*this, ToolErrorExit::KeepForm, ToolErrorKind::Browsing);
  }
}

void ProjectionWizardForm::SetInputBrowseTip() {
  cmdGetDataset.SetToolTipText(GetInputPath());
  cmdGetMatchDataset.SetToolTipText(GetInputPath());
}

void ProjectionWizardForm::EnableBackNext(bool enabled) {
  // Next stays disabled on the summary step and Back on step 0, whatever is passed.
  cmdNav[kNavNext].SetEnabled(enabled && CurrentStep() != Spec().summaryStep);
  cmdNav[kNavBack].SetEnabled(enabled && CurrentStep() != 0);
}

void ProjectionWizardForm::HoldNavigation(ui::CommandButton& browse) {
  ui::Screen().SetMousePointer(ui::vbHourglass);
  browse.SetEnabled(false);
  EnableBackNext(false);
}

void ProjectionWizardForm::ReleaseNavigation(ui::CommandButton& browse) {
  browse.SetEnabled(true);
  EnableBackNext(true);
  ui::Screen().SetMousePointer(ui::vbDefault);
}

// --- Navigation.

std::optional<int> ProjectionWizardForm::NextFromInput(int step) {
  // With no host selection, step 0 leads to the input step; with one, the input step is skipped.
  if (step == 0 && !inputGiven_) return 1;
  if (step == 1) {
    if (rt::IsEmptyOrSpaces(txtInDataset.Text())) {
      Inform(texts::kEnterTheDatasetToUse, txtInDataset);
      return std::nullopt;
    }
    // An input that changed and is not yet accepted holds Next without a message.
    if (inputChanged_) return std::nullopt;
  }
  // The match task goes to the match step; otherwise the derived form prepares the projection step
  // and names it.
  return MatchTask() ? 2 : EnterProjectionStep();
}

bool ProjectionWizardForm::MatchGiven() {
  if (rt::IsEmptyOrSpaces(txtMatchDataset.Text())) {
    Inform(texts::kEnterTheDatasetWhoseCoordinate, txtMatchDataset);
    return false;
  }
  return !matchChanged_;
}

// --- What the pages hold.

ProjectionChoice ProjectionWizardForm::PageChoice() const {
  // Only the shared pages' fields are filled; the derived Choice adds its own.
  ProjectionChoice c;
  c.matchTask = MatchTask();
  c.projection = lstCandidates.Text();
  c.units = cboUnits.Text();
  c.zone = cboZone.Text();
  c.rows = page_.RowTexts();
  c.parameterCount = page_.ParameterCount();
  return c;
}

void ProjectionWizardForm::SaveToVmac() {
  try {
    std::string file = Routines().BrowseForFile(true, ScriptFileKind::Script);
    // An empty name means the browse was cancelled.
    if (file.empty()) return;
    ProjectionCommands built = BuildProjectionCommands(wizard_, Choice());
    bkedit::SaveToScript(file, "", Caption(), built.commands, built.projectionText, true, false, std::nullopt);
  } catch (const ProjectionTextError& e) {
    Warn(e.what());
  } catch (const rt::RuntimeError& e) {
    Warn(std::string("The script could not be saved: ") + e.what());
  }
}

void ProjectionWizardForm::Warn(const std::string& text) const {
  ui::MsgBox(text, ui::vbExclamation | ui::vbMsgBoxSetForeground, T(texts::kWarningTitle));
}

void ProjectionWizardForm::Inform(TextId text, ui::Control& focus) const {
  ui::MsgBox(T(text), ui::vbInformation | ui::vbMsgBoxSetForeground, T(texts::kWarningTitle));
  if (focus.IsReachable()) focus.SetFocus();
}

}  // namespace bkedit
