/*
 * Runs a wizard that projects a coverage or grid into a new dataset, either onto a coordinate
 * system chosen on its pages or onto the one of a match dataset. The constructor lays out steps 0
 * to 7 and wires their events. The dataset checks fill analysis_, the input's kind, extent classes
 * and datum, and later steps read it. NextStep decides the path: the match task goes from step 2
 * straight to the output step, while the define task passes through the projection, parameter and
 * (when DatumStepShown) datum steps. Finish hands Choice() to BuildProjectionCommands and runs the
 * commands with read locks on the datasets it reads.
 */
#include "frmProjectWizard.h"

#include <algorithm>
#include <functional>

#include "Coordinates.h"
#include "ProjectRoutines.h"
#include "bkedit/framework/BatchToolForm.h"
#include "bkedit/framework/BatchToolFormServices.h"
#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/Localization.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/RunMessages.h"
#include "bkedit/framework/Runners.h"
#include "bkedit/framework/ScriptBlocks.h"
#include "bkedit/framework/Texts.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "bkedit/framework/Validation.h"
#include "platform/files/Paths.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"
#include "platform/workspace/Workspace.h"
#include "vmacnames/VmacNames.h"

namespace bkedit {

namespace ui = platform::ui;
namespace rt = platform::rt;

namespace {

StepWizardSpec ProjectSpec() { return {texts::kProjectWizard, 7, 1200000, {3, 4, 5}}; }

// The region boxes of the datum suggestions: west, east, south, north and
// the datum entries (display text numbers) they add.
struct DatumRegion {
  // Bounds in the same units as analysis_.GeoXMin and friends; FillDatumList takes a region only
  // when the whole extent lies inside it.
  float west, east, south, north;
  // Inclusive pairs of display text numbers, walked in steps of two; each entry gets the number
  // after it as its item data, from which its datum code is read.
  std::vector<std::pair<int32_t, int32_t>> ranges;
};
// A dataset can fall in several boxes, and each matching box adds its entries. For example, an
// extent x -100..-80, y 30..45 lies in the first box but not the second, whose north edge 15 is
// below 45, so only 1853..1911 are added.
const DatumRegion kRegions[] = {
    {-170, -50, 15, 90, {{1853, 1911}}},
    {-95, -30, -55, 15, {{1967, 2025}}},
    {-15, 35, 30, 75, {{1795, 1839}, {2053, 2067}}},
    {-20, 55, -40, 40, {{1615, 1693}, {2045, 2049}}},
    {110, 180, -50, -5, {{1791, 1793}, {2511, 2525}}},
    {-180, 180, -90, -55, {{1695, 1697}}},
    {10, 180, -15, 85, {{1699, 1753}}},
};

}  // namespace

// The resampling options are one control array of three, indexed 0 nearest, 1 bilinear, 2 cubic,
// as Choice reads them.
frmProjectWizard::frmProjectWizard()
    : ProjectionWizardForm("frmProjectWizard", ProjectSpec(), ProjectionWizard::Project),
      optResample(this, "optResample", 3) {
  // Eight titles, one for each step from 0 to 7, in step order.
  SetUpStepTitles({{texts::kProjectYourCoverageOrGrid},
                   {texts::kChooseACoverageOrGrid},
                   {texts::kChooseAnExistingCoverageOr},
                   {texts::kWhatProjectionDoYouWant},
                   {texts::kAssignAValueForEachLabel},
                   {texts::kWhatDatumAppliesToYour},
                   {texts::kSpecifyAnOutputDataset},
                   {texts::kSummaryOfYourInput}});
  // Step 0.
  SetUpTaskStep({optTask[1], texts::kProjectMyDataToA, lblDescTask2, texts::kYouSelectACoordinateSystem},
                {optTask[0], texts::kProjectMyDataToMatch, lblDescTask1, texts::kProjectsYourDataToMatch});
  // Step 1.
  SetUpDatasetRow(1, lblDataset, texts::Numbered(1459), txtInDataset, cmdGetDataset);
  // Step 1 lists the input's prj parameters; WriteSummary and SaveToPrj read them back from
  // lstInputParams.
  SetUpParameterList(1, fraSourceParams, texts::kCoordinateSystemParameters, lblSourceParams,
                     texts::kTheParametersOfTheCoordinateLabel, lstInputParams);
  // Step 2.
  SetUpDatasetRow(2, lblMatchDataset, texts::Numbered(1412), txtMatchDataset, cmdGetMatchDataset);
  SetUpParameterList(2, fraMatchParams, texts::kMatchDataset, lblMatchParams, texts::kTheParametersListedBelowAreLabel,
                     lstTemplateParams);
  // Step 3.
  SetUpProjectionStep(2500, 900, 1500);
  // Steps 3 and later place their controls in their own frames by twips offsets.
  Design(lblCandidates, texts::kChooseAProjectionFromThe);
  Place(lblCandidates, fraCandidates, 120, 240, 5500, 600);
  lblCandidates.SetWordWrap(true);
  Design(chkHelpCoordSys, texts::kSuggestAProjectionBasedOnLabel);
  Place(chkHelpCoordSys, fraStep[3], 120, 3200, 5800, 450);
  Design(lblExtent, texts::kExtentLabel);
  Design(lblOrientation, texts::kOrientationLabel);
  Design(lblLatitude, texts::kLatitudeLabel);
  ui::Label* classLabels[] = {&lblExtent, &lblOrientation, &lblLatitude};
  ui::Label* classValues[] = {&lblExtentValue, &lblOrientationValue, &lblLatitudeValue};
  // The three class rows are 300 apart: labels and values at y 3710, 4010 and 4310.
  for (int i = 0; i < 3; ++i) {
    Place(*classLabels[i], fraStep[3], 480, 3710 + i * 300, 1400, 255);
    Place(*classValues[i], fraStep[3], 1920, 3710 + i * 300, 3000, 255);
  }
  // Step 4.
  Design(fraCSParameters, texts::kParameters);
  // Step 5.
  Place(lstDatums, fraStep[5], 120, 700, 5800, 3300);
  // Sorted, so positions follow the text, not the ids: FillDatumList and FillDatumStep find
  // entries by item data or text, never by position.
  lstDatums.SetSorted(true);
  Design(chkShowAllDatums, texts::kSuggestAppropriateDatums);
  Place(chkShowAllDatums, fraStep[5], 120, 4150, 5800, 300);
  // Starts checked; FillDatumStep passes showAll as Value() == 0, so checked means the suggested
  // datums only.
  chkShowAllDatums.SetValue(1);
  // Step 6.
  SetUpDatasetRow(6, lblOutDataset, texts::Numbered(1431), txtOutDataset, cmdGetOutDataset);
  Design(fraGridSettings, texts::kGridSettings);
  Place(fraGridSettings, fraStep[6], 120, 1260, 5800, 3300);
  Design(lblResample, texts::kResamplingMethodLabel);
  Place(lblResample, fraGridSettings, 120, 300, 1800, 255);
  const TextId methods[] = {texts::kNearest, texts::kBilinear, texts::kCubic};
  for (int i = 0; i < 3; ++i) {
    Design(optResample[i], methods[i]);
    Place(optResample[i], fraGridSettings, 2000 + i * 1200, 280, 1150, 300);
  }
  // Nearest neighbour is the default, and the only method left enabled for a grid with a value
  // attribute table.
  optResample[0].SetValue(true);
  Design(chkCellSize, texts::kProjectWillCalculateACellsize);
  Place(chkCellSize, fraGridSettings, 120, 800, 5500, 450);
  Design(lblCellSize, texts::kCellSizeLabel);
  Place(lblCellSize, fraGridSettings, 480, 1340, 1200, 255);
  Place(txtCellSize, fraGridSettings, 1800, 1310, 1500, 300);
  Place(lblCellSizeUnits, fraGridSettings, 3400, 1340, 1500, 255);
  // The cell size and origin boxes stay disabled until their check boxes are ticked.
  txtCellSize.SetEnabled(false);
  Design(chkAnchorOrigin, texts::kAnchorGridOriginToExisting);
  Place(chkAnchorOrigin, fraGridSettings, 120, 1900, 5500, 300);
  Design(lblXOrigin, texts::kXOriginLabel);
  Place(lblXOrigin, fraGridSettings, 480, 2340, 1200, 255);
  Place(txtXOrigin, fraGridSettings, 1800, 2310, 1500, 300);
  Design(lblYOrigin, texts::kYOriginLabel);
  Place(lblYOrigin, fraGridSettings, 480, 2740, 1200, 255);
  Place(txtYOrigin, fraGridSettings, 1800, 2710, 1500, 300);
  txtXOrigin.SetEnabled(false);
  txtYOrigin.SetEnabled(false);
  // Hidden until ShowGridSettings finds the input is a grid.
  fraGridSettings.SetVisible(false);
  // Step 7.
  Place(rtfSummary, fraStep[7], 120, 600, 5800, 3500);
  // The summary is read-only; only WriteSummary sets its text.
  rtfSummary.SetLocked(true);
  Design(cmdSaveToVmac, texts::kSaveToVmac);
  Place(cmdSaveToVmac, fraStep[7], 120, 4250, 2055, 360);
  Design(cmdSaveToPrj, texts::kSaveToPrjFile);
  Place(cmdSaveToPrj, fraStep[7], 2295, 4250, 2055, 360);

  // Events.
  WireDatasetBox(txtInDataset, inputChanged_, [this] { return CheckInputDataset(); }, &lstInputParams);
  WireDatasetBox(txtMatchDataset, matchChanged_, [this] { return CheckMatchDataset(); }, &lstTemplateParams);
  // The output box has no parameter list to clear and, by the test in WireDatasetBox, takes no
  // drops.
  WireDatasetBox(txtOutDataset, outputChanged_, [this] { return CheckOutputDataset(); }, nullptr);
  cmdGetDataset.Click = [this] { BrowseInput("COVERAGE;GRID"); };
  cmdGetMatchDataset.Click = [this] { BrowseMatch(); };
  cmdGetOutDataset.Click = [this] { BrowseOutput(); };
  lstCandidates.Click = [this] { ProjectionClicked(); };
  chkHelpCoordSys.Click = [this] { HelpCoordSysClicked(); };
  chkShowAllDatums.Click = [this] { ShowAllDatumsClicked(); };
  // Value() is 1 only when ticked, so the box is disabled when unticked and otherwise.
  chkCellSize.Click = [this] { txtCellSize.SetEnabled(chkCellSize.Value() == 1); };
  chkAnchorOrigin.Click = [this] {
    txtXOrigin.SetEnabled(chkAnchorOrigin.Value() == 1);
    txtYOrigin.SetEnabled(chkAnchorOrigin.Value() == 1);
  };
  // Each number box selects all its text on focus, so typing replaces the old value.
  for (ui::TextBox* box : {&txtCellSize, &txtXOrigin, &txtYOrigin}) box->GotFocus = [box] { SelectAllText(*box); };
  cmdSaveToVmac.Click = [this] { SaveToVmac(); };
  cmdSaveToPrj.Click = [this] { SaveToPrj(); };
}

// --- Load and the host's input.

void frmProjectWizard::SetUpWizard() {
  // The projection list is filled before the browse tips are set from the saved paths.
  ListProjections();
  SetInputBrowseTip();
  SetOutputBrowseTip();
}

// The wizard offers only what the interpreter in use projects: its
// projections, and on the parameter page its units and state plane zones.
void frmProjectWizard::KeepWhatTheInterpreterPerforms() {
  // The parameter page gets its own test so its units and zones are filtered by the same
  // interpreter rule as the projections.
  page_.SetInterpreterTest([this](const std::vector<std::string>& options) { return InterpreterPerforms("project", options); });
  KeepProjectedEntries();
}

void frmProjectWizard::KeepProjectedEntries() {
  // Each candidate is tested as the options "projection" plus its keyword; a text with no known
  // entry is tested as it stands.
  KeepPerformedEntries(lstCandidates, "project", [](const std::string& text) {
    const ProjectionEntry* entry = FindProjectionByText(text);
    return std::vector<std::string>{"projection", entry ? entry->keyword : text};
  });
  // Pruning can remove the selected entry; the first remaining one is then selected so step 3
  // keeps a choice while any is offered.
  if (lstCandidates.ListIndex() < 0 && lstCandidates.ListCount() > 0) lstCandidates.SetListIndex(0);
}

void frmProjectWizard::SetOutputBrowseTip() { cmdGetOutDataset.SetToolTipText(GetOutputPath()); }

// A selection that cannot be taken leaves the form as it was; an empty input box after taking it
// clears inputGiven_ so the input step is not skipped.
void frmProjectWizard::PrePopulate(const Variant& inputData) {
  if (!TakeSelection(inputData)) return;
  if (txtInDataset.Text().empty()) inputGiven_ = false;
  ShowStep(0);
}

// --- The dataset boxes.

void frmProjectWizard::WireDatasetBox(ui::TextBox& box, bool& changed, std::function<bool()> check, ui::ListBox* list) {
  TrackChanges(box, changed);
  // Keys in the input box do not set its flag here; in the other two any key marks them changed.
  // Enter (13) is swallowed and runs the check at once.
  box.KeyPress = [&box, &changed, check, list, this](int& key) {
    if (&box != &txtInDataset) changed = true;
    if (list) list->Clear();
    if (key == 13) {
      key = 0;
      check();
    }
  };
  // The check runs on leaving the box only when the text changed; a refused dataset sets cancel.
  box.Validate = [&box, &changed, check, this](bool& cancel) {
    if (!changed) return;
    if (&box == &txtInDataset) ui::Screen().SetMousePointer(ui::vbHourglass);
    if (!check()) cancel = true;
    // A failed check can unload the form through HandleToolError, so no member is touched after
    // that.
    if (!IsLoaded()) return;
    if (&box == &txtInDataset) {
      inputChanged_ = false;
      ui::Screen().SetMousePointer(ui::vbDefault);
    }
  };
  // The drop handler runs the same check as Enter and leaving the box.
  if (&box != &txtOutDataset) AcceptDrops(box, changed, [check] { check(); });
}

// Accepts the input only after four tests in order: the box's own validation, a prj.tdf in the
// dataset, a different dataset from the match, and a projection other than CHAMBERLIN after
// analysis. Navigation is held while it runs and released only if the form is still loaded.
bool frmProjectWizard::CheckInputDataset() {
  HoldNavigation(cmdGetDataset);
  bool accepted = false;
  try {
    std::string path = txtInDataset.Text();
    // Clears the box and its parameter list, and refocuses only when the box can take focus.
    auto emptyBox = [&] {
      txtInDataset.SetText("");
      lstInputParams.Clear();
      if (txtInDataset.IsReachable()) txtInDataset.SetFocus();
    };
    if (!Routines().ValidateInputDatasetBox(txtInDataset, RequiredKind::CoverageOrGrid, "", CheckMode::Lenient,
                                            hWnd())) {
      lstInputParams.Clear();
    } else if (!FileExists(txtInDataset.Text() + "\\prj.tdf")) {
      Warn(T(texts::kTheDatasetHasNoProjection) + kCrLf + T(texts::kDefineItsCoordinateSystemFirst));
      emptyBox();
    } else if (rt::UCase(txtMatchDataset.Text()) == rt::UCase(txtInDataset.Text())) {
      Warn(T(texts::kThisDatasetCannotBeUsed) + kCrLf + T(texts::kTheInputDatasetAndThe));
      emptyBox();
    } else {
      inputChanged_ = false;
      AnalyzeInput();
      // Analysis can end with the form unloaded; then the check returns false without touching
      // controls.
      if (!IsLoaded()) return false;
      // The projection read by the analysis is tested only after it ran, so a CHAMBERLIN input is
      // refused only once its prj file was read.
      if (analysis_.InputProjection == "CHAMBERLIN") {
        Warn(T(texts::kProjectCannotReadDataIn) + kCrLf + T(texts::kChooseADatasetInAnother));
        emptyBox();
      } else {
        std::string parent = GetParentPath(txtInDataset.Text());
        SaveInputPath(parent);
        SetInputBrowseTip();
        // The project step takes the input's shifts off its coordinates
        // before it projects: the prj file is right as it stands.
        if (analysis_.InputXShift != 0 || analysis_.InputYShift != 0)
          Warn(std::string("The input's projection has an X shift and/or a Y shift:") + kCrLf + "\tXShift: " +
               rt::PlainDecimal(analysis_.InputXShift) + kCrLf + "\tYShift: " + rt::PlainDecimal(analysis_.InputYShift) + kCrLf +
               kCrLf + "Project takes these shifts off the input's coordinates before it projects them." + kCrLf +
               "Leave them as they are in the prj file: changing their signs would move the output.");
        // Only this branch accepts; every refusal above leaves accepted false and the box emptied
        // or its list cleared.
        accepted = true;
      }
    }
    (void)path;
  } catch (const rt::RuntimeError&) {
    // The form is unloaded on a runtime error, so navigation is not released and false is
    // returned.
    Routines().HandleToolError(*this, ToolErrorExit::UnloadForm, ToolErrorKind::Running);
    return false;
  }
  if (!IsLoaded()) return false;
  inputChanged_ = false;
  ReleaseNavigation(cmdGetDataset);
  return accepted;
}

// Fills the input's parameter list and kind for both tasks. The extent, classes and datum
// suggestions are worked out only when optTask[1], the define task, is chosen, as the match task
// takes its system from the match dataset.
void frmProjectWizard::AnalyzeInput() {
  std::string path = txtInDataset.Text();
  LoadPrjFileIntoList(lstInputParams, path + "\\prj.tdf");
  analysis_.DatasetKind = GetDatasetKind(path, hWnd());
  if (!optTask[1].Value()) return;
  ui::Screen().SetMousePointer(ui::vbHourglass);
  // The geographic extent string is read before the CHAMBERLIN test, so that projection gets no
  // classes and no datum list.
  std::string extent = analysis_.GetGeographicExtent(VaskObject(), path);
  if (analysis_.InputProjection != "CHAMBERLIN") {
    analysis_.ClassifyExtent(extent);
    lblExtentValue.SetCaption(T(analysis_.ExtentClass));
    lblOrientationValue.SetCaption(T(analysis_.OrientationClass));
    lblLatitudeValue.SetCaption(T(analysis_.LatitudeClass));
    // A world extent taken for want of a real one makes the classes meaningless, so the suggestion
    // box and the class labels are disabled.
    bool classes = !analysis_.UsedWorldExtent;
    chkHelpCoordSys.SetEnabled(classes);
    for (ui::Label* l : {&lblExtent, &lblOrientation, &lblLatitude, &lblExtentValue, &lblOrientationValue,
                         &lblLatitudeValue})
      l->SetEnabled(classes);
    // The datum list starts in suggestion mode (showAll false) for the input's geographic bounds.
    FillDatumList(analysis_.GeoXMin, analysis_.GeoYMin, analysis_.GeoXMax, analysis_.GeoYMax, false);
    chkHelpCoordSys.SetValue(0);
  }
  ui::Screen().SetMousePointer(ui::vbDefault);
}

// Same shape as CheckInputDataset, with the datum test of CheckMatchDatum as the last gate; a
// refused datum empties the box.
bool frmProjectWizard::CheckMatchDataset() {
  HoldNavigation(cmdGetMatchDataset);
  bool accepted = false;
  auto emptyBox = [&] {
    lstTemplateParams.Clear();
    txtMatchDataset.SetText("");
    if (txtMatchDataset.IsReachable()) txtMatchDataset.SetFocus();
  };
  try {
    if (!Routines().ValidateInputDatasetBox(txtMatchDataset, RequiredKind::CoverageOrGrid, "", CheckMode::Lenient,
                                            hWnd())) {
      lstTemplateParams.Clear();
    } else if (!FileExists(txtMatchDataset.Text() + "\\prj.tdf")) {
      Warn(T(texts::kTheDatasetHasNoProjection) + kCrLf + T(texts::kDefineItsCoordinateSystemFirst));
      emptyBox();
    } else if (rt::UCase(txtMatchDataset.Text()) == rt::UCase(txtInDataset.Text())) {
      Warn(T(texts::kThisDatasetCannotBeUsed) + kCrLf + T(texts::kTheInputDatasetAndThe));
      emptyBox();
    } else {
      // The list must be filled before CheckMatchDatum, which reads the match datum from it.
      LoadPrjFileIntoList(lstTemplateParams, txtMatchDataset.Text() + "\\prj.tdf");
      if (CheckMatchDatum()) {
        matchChanged_ = false;
        std::string parent = GetParentPath(txtMatchDataset.Text());
        SaveInputPath(parent);
        SetInputBrowseTip();
        accepted = true;
      } else {
        emptyBox();
      }
    }
  } catch (const rt::RuntimeError&) {
    Routines().HandleToolError(*this, ToolErrorExit::UnloadForm, ToolErrorKind::Running);
    return false;
  }
  if (!IsLoaded()) return false;
  matchChanged_ = false;
  ReleaseNavigation(cmdGetMatchDataset);
  return accepted;
}

// Reads the match datum from its parameter list and the input datum from the interpreter's
// describe of the input. Returns false, after one warning, at the first rule the pair breaks.
bool frmProjectWizard::CheckMatchDatum() {
  templateDatum_ = GetTemplateDatum(lstTemplateParams);
  SendVaskCommand(VaskObject(), "&describe " + txtInDataset.Text());
  analysis_.InputDatum = rt::Trim(ReadVaskVariable(VaskObject(), "PRJ$DATUM"));
  // An empty datum or "NONE" both mean the input has no datum.
  analysis_.HasDatum = !analysis_.InputDatum.empty() && analysis_.InputDatum != "NONE";
  const std::string& in = analysis_.InputDatum;
  auto cnt = [](const std::string& d) { return d == "NAD83 CNT" || d == "NAD27 CNT"; };
  auto five = [](const std::string& d) {
    return d == "NAD83" || d == "NAD27" || d == "HPGN" || d == "ALASKAN_ISLANDS" || d == "OLD_HAWAIIAN";
  };
  auto refuse = [&](const std::string& why) {
    Warn(T(texts::kTheCoordinateSystemOfThe) + kCrLf + why);
    return false;
  };
  // Both datasets need a datum or neither: one with and one without is refused before any group
  // rule.
  if (templateDatum_ == "NONE" && analysis_.HasDatum) return refuse(T(texts::kTheMatchDatasetHasNo));
  if (templateDatum_ != "NONE" && !analysis_.HasDatum) return refuse(T(texts::kTheMatchDatasetHasA));
  // An interpreter that names the datums it shifts between is the one rule
  // (DatumRefusal); the North American groups are the rule of one that
  // does not say.
  interpreterDatums_ = InterpreterDatums(VaskObject());
  // Without an interpreter datum list the North American groups rule. For example, input NAD27
  // with match WGS84: five(in) holds and five(template) does not, so the warning names the five
  // allowed datums. Input WGS84 with match NAD83 passes the first test but fails the second.
  if (analysis_.HasDatum && !interpreterDatums_) {
    bool northAmerican = cnt(templateDatum_) || five(templateDatum_);
    if ((cnt(in) && !cnt(templateDatum_)) || (five(in) && !five(templateDatum_)))
      return refuse("The input's datum " + in + " can only be projected to " +
                    (cnt(in) ? std::string("NAD83 CNT or NAD27 CNT") : std::string("NAD83, NAD27, HPGN, ALASKAN_ISLANDS or OLD_HAWAIIAN")) +
                    "; the match dataset's datum is " + templateDatum_ + ".");
    if (!cnt(in) && !five(in) && northAmerican) return refuse(T(texts::kTheInputsDatumCannotBe));
  }
  // A state plane input, under the same rule, needs a match datum in one of the two North American
  // groups.
  if (!interpreterDatums_ && analysis_.InputProjection == "STATEPLANE" &&
      !(cnt(templateDatum_) || five(templateDatum_)))
    return refuse(T(texts::kAStatePlaneInputCan));
  // With an interpreter datum list, DatumRefusal is the rule; it returns nothing when there is no
  // list, so this line only bites then.
  if (analysis_.HasDatum)
    if (auto why = DatumRefusal(in, templateDatum_)) return refuse(*why);
  return true;
}

// Refuses a bad output name here, where it is typed; it empties and refocuses the box on a refused
// name.
bool frmProjectWizard::CheckOutputDataset() {
  CheckMode mode = CheckMode::Strict;
  // A grid is projected into a grid: its output is named by the grid rule.
  const bool grid = rt::UCase(analysis_.DatasetKind) == "GRID";
  bool ok = grid ? ValidateOutputGridBox(txtOutDataset, "", mode)
                 : Routines().ValidateOutputCoverageBox(txtOutDataset, "", mode);
  // The name goes into the project command: the command's name check
  // refuses it here, where it was typed, not at Finish or Save.
  const std::string output = rt::Trim(txtOutDataset.Text());
  auto nameProblem = [&]() -> vmacnames::Reason {
    if (!grid) return vmacnames::CheckCoverPath("Output dataset", output);
    // A grid path is split at its last backslash: "C:\work\elev2" checks "C:\work" as a folder and
    // "elev2" as a grid name; with no backslash the whole text is a grid name.
    const std::size_t cut = output.rfind('\\');
    if (cut == std::string::npos) return vmacnames::CheckGridName("Output dataset", output);
    if (auto why = vmacnames::CheckFolderPath("Output dataset", output.substr(0, cut))) return why;
    return vmacnames::CheckGridName("Output dataset", output.substr(cut + 1));
  };
  // The name rules run only after the box's own validation passed and the text is not empty.
  if (ok && !output.empty())
    if (auto why = nameProblem()) {
      Warn(*why);
      txtOutDataset.SetText("");
      if (txtOutDataset.IsReachable()) txtOutDataset.SetFocus();
      ok = false;
    }
  if (ok) SetOutputBrowseTip();
  // Cleared on success and failure alike; NextStep stops at step 6 while the flag is set, so a
  // check must have run before the wizard moves on.
  outputChanged_ = false;
  return ok;
}

// --- Browsing.

void frmProjectWizard::BrowseMatch() {
  try {
    ui::Screen().SetMousePointer(ui::vbHourglass);
    auto chosen =
        Routines().BrowseDatasets(T(texts::kProjectWizardChooseTheDatasetToMatch), "COVERAGE;GRID", false, hWnd());
    if (chosen && chosen->Count() > 0) {
      Ptr<IDispatch> first = chosen->Item(1).ToObject();
      txtMatchDataset.SetText(GetCatalogObjectPath(first));
      matchChanged_ = true;
      if (CheckMatchDataset()) {
        std::string parent = GetParentPath(txtMatchDataset.Text());
        SaveInputPath(parent);
        SetInputBrowseTip();
      }
    }
    ui::Screen().SetMousePointer(ui::vbDefault);
  } catch (const rt::RuntimeError&) {
    Routines().HandleToolError(*this, ToolErrorExit::KeepForm, ToolErrorKind::Browsing);
  }
}

// Sets outputChanged_ so the check runs on the browsed name before the wizard can move past step
// 6.
void frmProjectWizard::BrowseOutput() {
  try {
    ui::Screen().SetMousePointer(ui::vbHourglass);
    std::string name = Routines().BrowseSaveDataset(T(texts::kNameTheOutputDataset), "COVERAGE;GRID", hWnd());
    if (!rt::IsEmptyOrSpaces(name)) {
      txtOutDataset.SetText(name);
      outputChanged_ = true;
      if (CheckOutputDataset()) {
        std::string parent = GetParentPath(txtOutDataset.Text());
        SaveOutputPath(parent);
        SetOutputBrowseTip();
      }
    }
    ui::Screen().SetMousePointer(ui::vbDefault);
  } catch (const rt::RuntimeError&) {
    Routines().HandleToolError(*this, ToolErrorExit::KeepForm, ToolErrorKind::Browsing);
  }
}

// --- The projection list and the datum list.

void frmProjectWizard::ProjectionClicked() { ShowProjection(texts::Numbered(1564)); }

// filling_ stops a nested call while the list is rebuilt; navigation and the box are disabled
// until it ends. Ticked, the list holds the projections suggested for the three classes; unticked,
// every second text number from 2069 to 2173, 53 entries, before pruning.
void frmProjectWizard::HelpCoordSysClicked() {
  if (filling_) return;
  filling_ = true;
  EnableBackNext(false);
  chkHelpCoordSys.SetEnabled(false);
  lstCandidates.Clear();
  if (chkHelpCoordSys.Value() == 1) {
    for (TextId id : SuggestProjections(analysis_.ExtentClass, analysis_.OrientationClass, analysis_.LatitudeClass))
      AddTextEntry(lstCandidates, id);
  } else {
    for (int32_t n = 2069; n <= 2173; n += 2) AddTextEntry(lstCandidates, TextOfNumber(n));
  }
  KeepProjectedEntries();
  if (lstCandidates.ListCount() > 0) {
    lstCandidates.SetListIndex(0);
    // Focus moves to the list only when step 3 is on screen.
    if (CurrentStep() == 3 && lstCandidates.IsReachable()) lstCandidates.SetFocus();
  }
  chkHelpCoordSys.SetEnabled(true);
  EnableBackNext(true);
  filling_ = false;
}

// With no interpreter datum list every code passes. Otherwise only the code is upper-cased, so it
// matches a listed entry only when that entry is written in capitals.
bool frmProjectWizard::InterpreterProjects(const std::string& code) const {
  if (!interpreterDatums_) return true;
  const std::string upper = rt::UCase(code);
  return std::find(interpreterDatums_->begin(), interpreterDatums_->end(), upper) != interpreterDatums_->end();
}

// A datum the interpreter knows no shift for is projected only within
// itself, with its spheroid named, which the output lines of a chosen datum
// do not do: a pair of datums needs both known, unless it is one datum.
std::optional<std::string> frmProjectWizard::DatumRefusal(const std::string& in, const std::string& out) const {
  if (!interpreterDatums_ || in.find("USER_DEFINED") != std::string::npos) return std::nullopt;
  if (!out.empty() && MapDatumAlias(in) == MapDatumAlias(out)) return std::nullopt;  // one datum: no shift
  for (const std::string& code : {in, out}) {
    if (code.empty() || InterpreterProjects(code)) continue;
    std::string known;
    for (const std::string& k : *interpreterDatums_) known += (known.empty() ? "" : ", ") + k;
    return "The datum " + code + " cannot be projected by this interpreter, which projects between the datums " +
           known + " only.";
  }
  return std::nullopt;
}

void frmProjectWizard::FillDatumList(float xmin, float ymin, float xmax, float ymax, bool showAll) {
  const std::string& datum = analysis_.InputDatum;
  lstDatums.Clear();
  // Only what the interpreter in use can project to is offered. One that
  // names the datums it shifts between is the one source of the list:
  // every one of them, whatever the input's datum ("Suggest appropriate
  // datums" narrows them to the input's group or region). One that does not
  // say keeps the workstation's rule: a North American datum is projected
  // within its group only.
  interpreterDatums_ = InterpreterDatums(VaskObject());
  // Each entry's item data is the number of its datum code, so entries the interpreter cannot
  // project are never added.
  auto add = [this](int32_t id, long data) {
    if (!InterpreterProjects(GetDatumCode(static_cast<int32_t>(data)))) return;
    lstDatums.AddItem(T(TextOfNumber(id)));
    lstDatums.SetItemData(lstDatums.NewIndex(), data);
  };
  // For example range(2035, 2039) adds entries 2035, 2037 and 2039 with item data 2036, 2038 and
  // 2040.
  auto range = [&](int32_t from, int32_t to) {
    for (int32_t id = from; id <= to; id += 2) add(id, id + 1);
  };
  const bool cnt = datum == "NAD83 CNT" || datum == "NAD27 CNT";
  const bool group = datum == "NAD83" || datum == "NAD27" || datum == "HPGN";
  const bool islands = datum == "ALASKAN_ISLANDS" || datum == "OLD_HAWAIIAN";
  const bool northAmerican = cnt || group || islands;
  // Group-only applies to a North American input when the interpreter names no datums; then the
  // suggestion box is off and the world datums are left out.
  const bool groupOnly = northAmerican && !interpreterDatums_;
  // Suggestions need the input's extent: without it (a world extent taken
  // for want of one) the suggestions stand alone.
  chkShowAllDatums.SetEnabled(!groupOnly && !analysis_.UsedWorldExtent);
  if (groupOnly || !showAll) {
    if (cnt) {
      range(2031, 2033);
    } else if (group) {
      range(2035, 2039);
    } else if (islands) {
      add(2035, 2036);
      // An island input gets the entries at 2035 and 2036 and then its own island entry: 2041 for
      // ALASKAN_ISLANDS, 2043 for OLD_HAWAIIAN.
      int32_t island = datum == "ALASKAN_ISLANDS" ? 2041 : 2043;
      add(island, island + 1);
    } else {
      for (const auto& region : kRegions) {
        if (!(xmin >= region.west && xmax <= region.east && ymin >= region.south && ymax <= region.north)) continue;
        for (auto [from, to] : region.ranges) range(from, to);
        // The region whose first range starts at 1699 also adds entry 1535, whose item data is
        // 2052 rather than the number after it.
        if (region.ranges.front().first == 1699) add(1535, 2052);
      }
    }
    if (!groupOnly) range(2027, 2029);  // the world datums
  } else {
    // Showing all skips the North American entries 2031..2043 unless the interpreter names its
    // datums, where they pass the same per-entry test as the rest.
    range(1615, 2029);
    if (interpreterDatums_) range(2031, 2043);
    range(2045, 2067);
    range(2511, 2525);
  }
  // A user-defined input datum outside the North American groups is added as an entry of its own
  // and selected; its item data stays unset, so the search below is skipped.
  if (!northAmerican && datum.find("USER_DEFINED") != std::string::npos) {
    lstDatums.AddItem(datum);
    lstDatums.SetListIndex(lstDatums.NewIndex());
    return;
  }
  if (datum.empty() || datum == "NONE") return;
  // The input's datum was read back through the aliases; so are the codes of
  // the entries it is compared with.
  for (int i = 0; i < lstDatums.ListCount(); ++i)
    if (MapDatumAlias(GetDatumCode(static_cast<int32_t>(lstDatums.ItemData(i)))) == datum) {
      lstDatums.SetListIndex(i);
      break;
    }
}

// The datum step's list for the output chosen: the input's datums as
// FillDatumList gives them, the island datums where the output takes them,
// less those the interpreter does not project the output system on (a state
// plane zone lies on three datums). The entry chosen stays chosen while it
// is offered.
void frmProjectWizard::FillDatumStep() {
  // The selection is kept by text, since the refill and pruning change positions.
  const std::string chosen = lstDatums.ListIndex() >= 0 ? lstDatums.Text() : std::string();
  FillDatumList(analysis_.GeoXMin, analysis_.GeoYMin, analysis_.GeoXMax, analysis_.GeoYMax,
                chkShowAllDatums.Value() == 0);
  AdjustIslandDatums();
  std::vector<std::string> output = {"projection", GetProjectionKeyword(lstCandidates.Text())};
  if (SelectedProjectionId() == kStatePlane)
    if (const int zone = cboZone.FindItem(cboZone.Text()); zone >= 0)
      output.insert(output.end(), {"fipszone", std::to_string(cboZone.ItemData(zone))});
  // Walked from the end so that removing an entry does not shift those still to be tested.
  for (int i = lstDatums.ListCount() - 1; i >= 0; --i) {
    std::vector<std::string> options = output;
    options.insert(options.end(), {"datum", GetDatumCode(static_cast<int32_t>(lstDatums.ItemData(i)))});
    if (!InterpreterPerforms("project", options)) lstDatums.RemoveItem(i);
  }
  if (const int at = chosen.empty() ? -1 : lstDatums.FindItem(chosen); at >= 0) lstDatums.SetListIndex(at);
}

void frmProjectWizard::ShowAllDatumsClicked() {
  // Value 2, neither ticked nor clear, leaves the list as it is.
  if (chkShowAllDatums.Value() == 2) {
    if (lstDatums.IsReachable()) lstDatums.SetFocus();
    return;
  }
  FillDatumStep();
  if (lstDatums.IsReachable()) lstDatums.SetFocus();
}

// Only NAD83, HPGN and OLD_HAWAIIAN inputs change. Off state plane the two island entries are
// added when missing and projectable, their codes read at number + 1 as FillDatumList stores them;
// on state plane both are removed by their display text.
void frmProjectWizard::AdjustIslandDatums() {
  const std::string& datum = analysis_.InputDatum;
  if (datum != "NAD83" && datum != "HPGN" && datum != "OLD_HAWAIIAN") return;
  if (SelectedProjectionId() != kStatePlane) {
    for (TextId id : {texts::Numbered(2043), texts::Numbered(2041)})
      if (lstDatums.FindItem(T(id)) < 0 && InterpreterProjects(GetDatumCode(id.Number() + 1)))
        AddTextEntry(lstDatums, id);
  } else {
    for (int i = lstDatums.ListCount() - 1; i >= 0; --i)
      if (lstDatums.List(i) == T(texts::kOldHawaiianMeanOLDHAWAIIAN) ||
          lstDatums.List(i) == T(texts::kAlaskanIslandsALASKANISLANDS))
        lstDatums.RemoveItem(i);
  }
}

// --- Navigation.

ui::Control* frmProjectWizard::StepFocus(int step) {
  switch (step) {
    // Step 0 focuses whichever task option is chosen.
    case 0: return optTask[0].Value() ? &optTask[0] : &optTask[1];  // the chosen task
    case 1: return &txtInDataset;
    case 2: return &txtMatchDataset;
    case 3: return &lstCandidates;
    case 4: return &cboUnits;
    case 5: return &lstDatums;
    case 6: return &txtOutDataset;
    default: return nullptr;
  }
}

// Shows the grid frame for a grid input only. The cell size units come from the parameter page's
// unit box, and are blank on the match path, which never passes that page.
void frmProjectWizard::ShowGridSettings(bool fromMatch) {
  const bool grid = rt::UCase(analysis_.DatasetKind) == "GRID";
  fraGridSettings.SetVisible(grid);
  lblCellSizeUnits.SetCaption(fromMatch ? std::string() : cboUnits.Text());
  // A grid with a value attribute table is projected by nearest neighbour
  // only (the others make values its table cannot describe): only that is
  // offered, and the other two say why.
  bool nearestOnly = false;
  try {
    // A dataset whose files include a "vat" table counts as having a value attribute table; a read
    // error leaves nearestOnly false.
    nearestOnly = grid && platform::workspace::FilesOfDataset(platform::files::ToNative(rt::Trim(txtInDataset.Text())))
                              .Table("vat");
  } catch (const rt::Error&) {  // default: told later
    // A grid that cannot be read is refused by the run, which says why.
  }
  // Forces nearest before disabling the other two, so a disabled method is never left chosen.
  if (nearestOnly) optResample[0].SetValue(true);
  for (int i = 1; i <= 2; ++i) {
    optResample[i].SetEnabled(!nearestOnly);
    optResample[i].SetToolTipText(nearestOnly ? "The grid has a value attribute table: it is projected by "
                                                "nearest neighbor only, as the other methods make new values."
                                              : "");
  }
}

// Checks only UTM and state plane. A UTM zone must be a whole number from 1 to 60: "12" passes,
// "12.5" fails the whole-number test, "abc" becomes 0 and fails. A state plane zone must be a list
// item.
bool frmProjectWizard::CheckZone() {
  TextId id = SelectedProjectionId();
  if (id != kStatePlane && id != kUtm) return true;
  std::string zone = rt::Trim(cboZone.Text());
  bool ok;
  if (id == kUtm) {
    double z = rt::IsNumeric(zone) ? rt::CDbl(zone) : 0;
    ok = z >= 1 && z <= 60 && z == static_cast<int>(z);
  } else {
    int index = cboZone.FindItem(cboZone.Text());
    ok = index >= 0;
    // The list index is set to the item matching the typed text, so later reads of its item data
    // get that zone.
    if (ok && cboZone.ListIndex() != index) cboZone.SetListIndex(index);
  }
  if (ok) return true;
  Warn("\"" + cboZone.Text() + "\" is not a zone of the list." + kCrLf +
       (id == kUtm ? std::string("Choose a UTM zone from 1 to 60.") : std::string("Choose a state plane zone of the list.")));
  if (cboZone.IsReachable()) cboZone.SetFocus();
  return false;
}

// The classes of the input's extent, shown under the suggestion box.
int frmProjectWizard::EnterProjectionStep() {
  // A class that was never set shows as blank rather than as stale text.
  lblExtentValue.SetCaption(analysis_.ExtentClass.IsText() ? T(analysis_.ExtentClass) : std::string());
  lblOrientationValue.SetCaption(analysis_.OrientationClass.IsText() ? T(analysis_.OrientationClass) : std::string());
  lblLatitudeValue.SetCaption(analysis_.LatitudeClass.IsText() ? T(analysis_.LatitudeClass) : std::string());
  return 3;
}

std::optional<int> frmProjectWizard::NextStep(int step) {
  switch (step) {
    case 0:
    case 1:
      return NextFromInput(step);
    case 2:
      // The match task ends at the output step: the match dataset gives the projection, parameters
      // and datum, so steps 3 to 5 are skipped.
      if (!MatchGiven()) return std::nullopt;
      ShowGridSettings(true);
      return 6;
    case 3: {
      NoteSphereProjection();
      // The parameter page is rebuilt only when the projection changed, so values already typed
      // survive a Back and Next on the same projection.
      if (projectionChanged_) {
        ui::Screen().SetMousePointer(ui::vbHourglass);
        ParameterInput input{analysis_.GeoXMin, analysis_.GeoYMin, analysis_.GeoXMax, analysis_.GeoYMax,
                             analysis_.InputRadius, analysis_.InputUnits, analysis_.InputProjection,
                             analysis_.InputDatum};
        page_.SetUpParameterPage(SelectedProjectionId(), input);
        ui::Screen().SetMousePointer(ui::vbDefault);
        AdjustIslandDatums();
        projectionChanged_ = false;
      }
      return 4;
    }
    case 4:
      // A value the page refused and emptied, or one the user cleared, is
      // never left out: the values after it would take its place.
      if (ui::Control* blank = page_.FirstBlank()) {
        Inform(texts::kEnterAValueForEvery, *blank);
        return std::nullopt;
      }
      if (!CheckZone()) return std::nullopt;
      ShowGridSettings(false);
      // Without a datum step the wizard goes straight to the output; otherwise the datum list is
      // refilled for the zone and projection now chosen.
      if (!DatumStepShown()) return 6;
      FillDatumStep();
      return 5;
    case 5:
      // The empty second datum makes DatumRefusal test only the input's datum.
      if (auto why = DatumRefusal(analysis_.InputDatum, "")) {
        Warn(T(texts::kWhatDatumAppliesToYour) + kCrLf + *why);
        return std::nullopt;
      }
      if (lstDatums.ListIndex() < 0) {
        Warn(T(texts::kWhatDatumAppliesToYour) + kCrLf + "Choose the datum of the output from the list.");
        if (lstDatums.IsReachable()) lstDatums.SetFocus();
        return std::nullopt;
      }
      ShowGridSettings(false);
      return 6;
    case 6: {
      if (rt::IsEmptyOrSpaces(txtOutDataset.Text())) {
        Inform(texts::kEnterTheOutputDataset, txtOutDataset);
        return std::nullopt;
      }
      // A pending or refused output check holds the wizard here; CheckOutputDataset empties a
      // refused name, so the empty test above catches it next time.
      if (outputChanged_) return std::nullopt;
      // For a grid, each ticked option needs its value: cell size, then X origin, then Y origin,
      // stopping at the first blank.
      if (rt::UCase(analysis_.DatasetKind) == "GRID") {
        auto twoLine = [](TextId a, TextId b, ui::Control& focus) {
          ui::MsgBox(T(a) + kCrLf + T(b), ui::vbInformation | ui::vbMsgBoxSetForeground, T(texts::kWarningTitle));
          if (focus.IsReachable()) focus.SetFocus();
        };
        if (chkCellSize.Value() == 1 && rt::IsEmptyOrSpaces(txtCellSize.Text())) {
          twoLine(texts::kEnterACellSize, texts::kCellSizeHintTail, txtCellSize);
          return std::nullopt;
        }
        if (chkAnchorOrigin.Value() == 1 && rt::IsEmptyOrSpaces(txtXOrigin.Text())) {
          twoLine(texts::kEnterTheXOrigin, texts::kXOriginHintTail, txtXOrigin);
          return std::nullopt;
        }
        if (chkAnchorOrigin.Value() == 1 && rt::IsEmptyOrSpaces(txtYOrigin.Text())) {
          twoLine(texts::kEnterTheYOrigin, texts::kYOriginHintTail, txtYOrigin);
          return std::nullopt;
        }
      }
      WriteSummary();
      return 7;
    }
    default:
      return step + 1;
  }
}

bool frmProjectWizard::DatumStepShown() const {
  // The datum step needs an input datum, and is skipped for the New Zealand grid projection.
  return analysis_.HasDatum && SelectedProjectionId() != kNewZealandGrid;
}

// --- The summary and the run.

void frmProjectWizard::WriteSummary() {
  TextList input, match;
  for (int i = 0; i < lstInputParams.ListCount(); ++i) input.push_back(lstInputParams.List(i));
  for (int i = 0; i < lstTemplateParams.ListCount(); ++i) match.push_back(lstTemplateParams.List(i));
  std::string s = T(texts::kInputDatasetLabel) + "\t" + txtInDataset.Text() + kCrLf + kCrLf;
  s += T(texts::kInputProjectionLabel) + "\t" + GetTemplateValue(input, "PROJECTION") + kCrLf;
  for (size_t i = 1; i < input.size(); ++i) s += "\t\t" + input[i] + kCrLf;
  s += kCrLf;
  std::string spheroid = GetTemplateValue(input, "SPHEROID");
  if (analysis_.HasDatum)
    s += T(texts::kInputDatumLabel) + "\t" + analysis_.InputDatum + kCrLf;
  else if (!spheroid.empty())
    s += T(texts::kInputSpheroidLabel) + "\t" + spheroid + kCrLf + kCrLf;
  else
    s += T(texts::kInputParametersLabel) + "\t" + GetTemplateValue(input, "PARAMETERS") + kCrLf + kCrLf;
  s += T(texts::kOutputDatasetLabel) + "\t" + txtOutDataset.Text() + kCrLf + kCrLf;
  // The match task reports the match dataset's own lines; the define task reports what the pages
  // hold.
  if (MatchTask()) {
    s += T(texts::kOutputProjectionLabel) + "\t" + GetTemplateValue(match, "PROJECTION") + kCrLf;
    for (size_t i = 1; i < match.size(); ++i) s += "\t\t" + match[i] + kCrLf;
    s += kCrLf;
    if (std::string d = GetTemplateValue(match, "DATUM"); !d.empty())
      s += T(texts::kOutputDatumLabel) + "\t" + d;
    else if (std::string sp = GetTemplateValue(match, "SPHEROID"); !sp.empty())
      s += T(texts::kOutputSpheroidLabel) + "\t" + sp;
    else
      s += T(texts::kOutputParametersLabel) + "\t" + GetTemplateValue(match, "PARAMETERS");
    s += std::string(kCrLf) + kCrLf;
  } else {
    s += T(texts::kOutputProjectionLabel) + "\t" + lstCandidates.Text() + kCrLf;
    const ParameterLayout& layout = LayoutOf(ParameterWizard::Project, SelectedProjectionId());
    // Row 1 is always the units, row 2 the zone when the layout has one; other rows appear only
    // when visible and not blank.
    for (int row = 1; row <= 11; ++row) {
      if (row == 1) {
        s += "\t\t" + lblParams[1].Caption() + "\t" + cboUnits.Text() + kCrLf;
      } else if (row == 2 && layout.zone != ZoneList::None) {
        s += "\t\t" + lblParams[2].Caption() + "\t" + cboZone.Text() + kCrLf;
      } else if (txtParams[row].Visible() && !rt::IsEmptyOrSpaces(txtParams[row].Text())) {
        s += "\t\t" + lblParams[row].Caption() + "\t" + txtParams[row].Text() + kCrLf;
      }
    }
    s += kCrLf;
    if (analysis_.HasDatum)
      s += T(texts::kOutputDatumLabel) + "\t" + (lstDatums.ListIndex() >= 0 ? lstDatums.Text() : std::string());
    else if (!spheroid.empty())
      s += T(texts::kOutputSpheroidLabel) + "\t" + spheroid;
    else
      s += T(texts::kOutputParametersLabel) + "\t" + GetTemplateValue(input, "PARAMETERS");
    s += std::string(kCrLf) + kCrLf;
  }
  rtfSummary.SetText(s);
}

// Collects the page choice plus this wizard's state for BuildProjectionCommands. The zone, datum,
// cell size and origin are set only when chosen or ticked, and are otherwise left as PageChoice
// gave them.
ProjectionChoice frmProjectWizard::Choice() const {
  ProjectionChoice c = PageChoice();
  for (int i = 0; i < lstTemplateParams.ListCount(); ++i) c.templateLines.push_back(lstTemplateParams.List(i));
  int zoneIndex = cboZone.FindItem(cboZone.Text());
  if (zoneIndex >= 0) c.zoneItemData = cboZone.ItemData(zoneIndex);
  if (lstDatums.ListIndex() >= 0) c.datum = ListEntry{lstDatums.Text(), lstDatums.ItemData(lstDatums.ListIndex())};
  c.inputDatum = analysis_.InputDatum;
  c.inputSpheroid = analysis_.InputSpheroid;
  c.inputRadius = analysis_.InputRadius;
  c.hasDatum = analysis_.HasDatum;
  c.hasSpheroid = analysis_.HasSpheroid;
  c.inputPrjPath = txtInDataset.Text() + "\\prj.tdf";
  c.inputPath = txtInDataset.Text();
  c.outputPath = txtOutDataset.Text();
  c.datasetKind = analysis_.DatasetKind;
  // Bilinear when option 1 is set, cubic when option 2 is, otherwise nearest.
  c.resampling = optResample[1].Value() ? "BILINEAR" : optResample[2].Value() ? "CUBIC" : "NEAREST";
  if (chkCellSize.Value() == 1) c.cellSize = rt::Trim(txtCellSize.Text());
  if (chkAnchorOrigin.Value() == 1) c.origin = std::make_pair(rt::Trim(txtXOrigin.Text()), rt::Trim(txtYOrigin.Text()));
  return c;
}

// Returns 2 at both early stops, a blank parameter on the define task or a projection text error;
// otherwise the status of ExecuteWizardJob.
int32_t frmProjectWizard::Finish() {
  if (!MatchTask()) {
    if (ui::Control* blank = page_.FirstBlank()) {
      ShowStep(4);
      Inform(texts::kEnterAValueForEvery, *blank);
      return 2;
    }
  }
  ui::Screen().SetMousePointer(ui::vbHourglass);
  ProjectionCommands built;
  try {
    built = BuildProjectionCommands(ProjectionWizard::Project, Choice());
  } catch (const ProjectionTextError& e) {
    ui::Screen().SetMousePointer(ui::vbDefault);
    Warn(e.what());
    return 2;
  }
  // The input, and on the match task the match dataset, are locked for reading during the job.
  TextList locks{"LOCKMANAGER " + txtInDataset.Text() + " SET READ"};
  if (MatchTask()) locks.push_back("LOCKMANAGER " + txtMatchDataset.Text() + " SET READ");
  std::string caption = Caption();
  int32_t status = ExecuteWizardJob(VaskObject(), built.commands, built.projectionText, caption, false, locks, 0, 0);
  ui::Screen().SetMousePointer(ui::vbDefault);
  return status;
}

// Writes the projection text built for the current choice, with the input's parameter lines, to a
// chosen file; an empty file name means the dialog was cancelled. Errors become warnings and the
// form stays open.
void frmProjectWizard::SaveToPrj() {
  try {
    std::string file = Routines().BrowseForFile(true, ScriptFileKind::Projection);
    if (file.empty()) return;
    ProjectionCommands built = BuildProjectionCommands(ProjectionWizard::Project, Choice());
    TextList input;
    for (int i = 0; i < lstInputParams.ListCount(); ++i) input.push_back(lstInputParams.List(i));
    WritePrjFile(file, built.projectionText, input);
  } catch (const ProjectionTextError& e) {
    Warn(e.what());
  } catch (const rt::RuntimeError& e) {
    Warn(std::string("The projection file could not be saved: ") + e.what());
  }
}

VARNELL_REGISTER_FORM(frmProjectWizard)

}  // namespace bkedit
