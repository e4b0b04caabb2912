/*
 * A five-step wizard that appends several coverages into one output with a single "Append" or
 * "Mapjoin" command: inputs, common feature classes, optional clip coverage, output options, then
 * a summary. Every way of adding an input leads to AddInputCoverage or AddInputCoverages. These
 * apply the name, emptiness, coordinate system and ticked-class checks before AppendInput lists
 * the coverage, and ListCommonFeatureClasses then rebuilds the class list from kKinds.
 * UpdateTopologyOption sets clipSkipped_, which NextStep and PreviousStep use to skip the clip
 * step. BuildAppendCommand checks every name, fills the summary and sets commands_ and answers_;
 * Finish runs them and SaveToVmac writes them to a script. clipChanged_ and outChanged_ hold off
 * checking the clip and output fields until ValidateWizardFields runs.
 */
#include "frmMapJoinWiz.h"

#include <algorithm>

#include "bkedit/framework/BatchToolFormServices.h"
#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/Codes.h"
#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/GisItems.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/RunMessages.h"
#include "bkedit/framework/Runners.h"
#include "bkedit/framework/Texts.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "bkedit/framework/Units.h"
#include "platform/host/StringService.h"
#include "platform/rt/Absence.h"
#include "platform/rt/Error.h"
#include "platform/rt/Text.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Dialogs.h"
#include "vmacnames/VmacNames.h"

namespace bkedit {

namespace ui = platform::ui;
using platform::rt::Trim;
using platform::rt::UCase;

namespace {

// Parallel to kOffsetWords: the combo's index picks the command word, so "Tics only" becomes
// "Tics".
constexpr const char* kOffsetEntries[] = {"No", "Tics only", "Features only", "Tics and features"};
constexpr const char* kOffsetWords[] = {"None", "Tics", "Features", "All"};

StepWizardSpec AppendSpec() {
  StepWizardSpec s;
  s.captionText = texts::kAppendWizard;
  s.summaryStep = 4;
  s.helpBase = 2320000;
  s.helpSteps = {0, 1, 3};
  return s;
}

// A label's caption as the name of a field in a message ("Clip coverage:"
// gives "Clip coverage"; the message puts its own colon after it).
std::string CaptionWithoutColon(const std::string& caption) {
  // Trims, strips every trailing colon, then trims again. For example, "Clip coverage :" becomes
  // "Clip coverage".
  std::string name = Trim(caption);
  while (!name.empty() && name.back() == ':') name.pop_back();
  return Trim(name);
}

// "annotation.labels" -> "Annotation.labels".
std::string FirstUpper(std::string text) {
  // The character is widened through unsigned char, so a byte above 127 does not give std::toupper
  // a negative value.
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

struct Kind {
  const char* typeName;  // catalog type
  const char* word;      // class word of the attribute comparison, or subclass word
  const char* entry;     // the class list's entry ("" for the subclass kinds)
  const char* kindName;  // the subclass kind ("" for the single classes)
  // What a listed coverage without the kind's type means for the common
  // subclasses: none of the kind is offered (the coverage stays listed; it
  // is no refusal). None for the single classes.
  std::optional<TextId> noneOffered;
};
// The first four rows are single classes, listed by entry. The last four are subclass kinds whose
// names come from the coverage. The class list is sorted, so this order decides only the order of
// the checks.
const Kind kKinds[] = {
    {"POINTCOVERAGE", "point", "Point", "", std::nullopt},
    {"LINECOVERAGE", "line", "Line", "", std::nullopt},
    {"POLYGONCOVERAGE", "poly", "Poly", "", std::nullopt},
    {"NODECOVERAGE", "node", "Node", "", std::nullopt},
    {"ANNOTATIONCOVERAGE", "annotation", "", "Annotation", texts::kHasNoAnnotationToOffer},
    {"SECTIONCOVERAGE", "section", "", "Section", texts::kHasNoSectionsToOffer},
    {"ROUTECOVERAGE", "route", "", "Route", texts::kHasNoRoutesToOffer},
    {"REGIONCOVERAGE", "region", "", "Region", texts::kHasNoRegionsToOffer},
};

}  // namespace

std::string frmMapJoinWiz::Text(TextId text) { return GetString(text); }

void frmMapJoinWiz::Warn(const std::string& text) {
  ui::MsgBox(text, ui::vbExclamation + ui::vbMsgBoxSetForeground, Text(texts::kBenchkitWarning));
}

frmMapJoinWiz::frmMapJoinWiz() : StepWizardForm("frmMapJoinWiz", AppendSpec()) {
  auto place = [](ui::Control& c, ui::Frame& frame, double left, double top, double width, double height) {
    c.SetContainer(frame);
    c.Move(left, top, width, height);
  };
  auto caption = [](ui::Label& l, const char* text, const char* tag) {
    l.SetCaption(text);
    l.SetTag(tag);
  };
  const char* headings[] = {"Which coverages do you want to append?", "Select the feature classes you want to append",
                            "Select a clip coverage.", "Select the output coverage", "Summary of input"};
  const char* headingTags[] = {"32", "33", "30", "34", "25103"};
  // All five headings share one position; the wizard shows one step's heading at a time.
  for (int s = 0; s < 5; ++s) {
    lblStep[s].SetCaption(headings[s]);
    lblStep[s].SetTag(headingTags[s]);
    lblStep[s].Move(240, 120, 5600, 300);
  }
  // Step 0: the inputs.
  caption(lblInCov, "Coverages to be appended:", "31");
  place(lblInCov, fraStep[0], 240, 600, 3000, 255);
  place(txtInCov, fraStep[0], 240, 900, 4800, 315);
  place(cmdGetInCov, fraStep[0], 5100, 900, 330, 315);
  place(lstInCov, fraStep[0], 240, 1320, 4800, 2400);
  place(cmdRemove, fraStep[0], 5100, 1320, 330, 315);
  place(chkNoTest, fraStep[0], 240, 3840, 4800, 255);
  chkNoTest.SetCaption("Append all features but not feature attributes");
  chkNoTest.SetTag(std::to_string(texts::kAppendAllFeaturesButNot.Number()));
  // Stays disabled until an input entry is selected (UpdateRemoveButton).
  cmdRemove.SetEnabled(false);
  // Step 1: the classes.
  caption(lblClasses, "Feature classes:", "10");
  place(lblClasses, fraStep[1], 240, 600, 3000, 255);
  place(lstAppendOptions, fraStep[1], 240, 900, 4800, 2800);
  // Entries carry check boxes, and "ticked" below means checked. The list sorts itself, so its
  // order is alphabetical.
  lstAppendOptions.SetStyle(ui::vbListBoxCheckbox);
  lstAppendOptions.SetSorted(true);
  caption(lblClassNote, "The attributes of the checked feature classes will be appended.", "63");
  place(lblClassNote, fraStep[1], 240, 3840, 4800, 500);
  // Step 2: the clip coverage.
  caption(lblClipCov, "Clip coverage:", "11");
  place(lblClipCov, fraStep[2], 240, 600, 3000, 255);
  place(txtClipCov, fraStep[2], 240, 900, 4800, 315);
  place(cmdGetClipCov, fraStep[2], 5100, 900, 330, 315);
  caption(lblClipNote,
          "With a clip coverage, which must have polygon topology, you can clip your area of interest from the "
          "output coverage.",
          "65");
  place(lblClipNote, fraStep[2], 240, 1400, 4800, 800);
  // Step 3: the output.
  caption(lblOutCov, "Output coverage:", "14");
  place(lblOutCov, fraStep[3], 240, 600, 3000, 255);
  place(txtOutCov, fraStep[3], 240, 900, 4800, 315);
  place(cmdGetOutCov, fraStep[3], 5100, 900, 330, 315);
  place(chkTopology, fraStep[3], 240, 1380, 4800, 255);
  chkTopology.SetCaption("Build topology for the output coverage (Mapjoin)");
  chkTopology.SetTag(std::to_string(texts::kBuildTopologyForTheOutput.Number()));
  caption(lblOffsetNote,
          "Feature and Tic IDs can optionally be offset to ensure unique ID values for output coverage features.",
          "35");
  place(lblOffsetNote, fraStep[3], 240, 1800, 4800, 600);
  caption(lblIdOffset, "Create unique IDs:", "9");
  place(lblIdOffset, fraStep[3], 240, 2580, 1800, 255);
  place(cboIdOffset, fraStep[3], 2100, 2550, 2400, 315);
  cboIdOffset.SetStyle(ui::vbComboDropdownList);
  // The entries must stay in kOffsetWords' order, since IdOffsetWord maps by index.
  for (const char* entry : kOffsetEntries) cboIdOffset.AddItem(entry);
  // Step 4: the summary.
  place(lstSummary, fraStep[4], 240, 600, 5400, 3500);
  place(cmdSaveToVmac, fraStep[4], 240, 4200, 1800, 345);
  cmdSaveToVmac.SetCaption("Save to Vmac...");
  cmdSaveToVmac.SetTag(std::to_string(texts::kSaveToVmac.Number()));
  for (ui::CommandButton* b : {&cmdGetInCov, &cmdGetClipCov, &cmdGetOutCov, &cmdRemove}) b->SetStyle(1);
  // No picture of its own: it says by its mark and its tip what it does.
  cmdRemove.SetCaption("\u00d7");
  cmdRemove.SetToolTipText("Remove the chosen coverage from the list");

  // Adding a typed coverage: Enter, a double click, or leaving the field.
  txtInCov.KeyPress = [this](int& key) {
    if (key != ui::vbKeyReturn) return;
    // Setting key to 0 consumes Enter, so it does not also reach the form.
    key = 0;
    AddInputCoverage();
  };
  txtInCov.DblClick = [this] { AddInputCoverage(); };
  // Leaving the field adds what was typed. AddInputCoverage clears the field, so a later Enter or
  // double click finds it empty and does nothing.
  txtInCov.Validate = [this](bool&) { AddInputCoverage(); };
  cmdGetInCov.Click = [this] { BrowseInput(); };
  cmdGetInCov.GotFocus = [this] { ValidateWizardFields(); };
  cmdRemove.Click = [this] {
    RemoveSelectedInput();
    // Removal changes what all inputs share, so every coverage is compared again.
    ListCommonFeatureClasses(Mode::AllCoverages);
  };
  lstInCov.Click = [this] { UpdateRemoveButton(); };
  // Checking the box makes the call return at once; unchecking it rebuilds the class list.
  chkNoTest.Click = [this] { ListCommonFeatureClasses(Mode::AllCoverages); };
  lstAppendOptions.Click = [this] { UpdateTopologyOption(); };
  lstAppendOptions.ItemCheck = [this](int) { UpdateTopologyOption(); };
  lstAppendOptions.KeyPress = [this](int& key) {
    if (key != ui::vbKeyReturn) return;
    key = 0;
    const int i = lstAppendOptions.ListIndex();
    // Enter toggles the tick of the current entry.
    if (i >= 0) lstAppendOptions.SetSelected(i, !lstAppendOptions.Selected(i));
  };
  chkTopology.KeyPress = [this](int& key) {
    if (key != ui::vbKeyReturn) return;
    key = 0;
    if (chkTopology.Enabled()) chkTopology.SetValue(chkTopology.Value() ? 0 : 1);
  };
  txtClipCov.Change = [this] {
    // The clip is only marked here. It is checked by ValidateWizardFields on Enter, on leaving, or
    // on the next focus change.
    clipChanged_ = true;
    UpdateTopologyOption();
  };
  txtOutCov.Change = [this] { outChanged_ = true; };
  for (ui::TextBox* box : {&txtClipCov, &txtOutCov}) {
    box->KeyPress = [this](int& key) {
      if (key != ui::vbKeyReturn) return;
      key = 0;
      ValidateWizardFields();
    };
    box->Validate = [this](bool&) { ValidateWizardFields(); };
    // The box is captured by pointer, so each handler selects its own text on focus.
    box->GotFocus = [box] {
      box->SetSelStart(0);
      box->SetSelLength(static_cast<int>(box->Text().size()));
    };
  }
  cboIdOffset.GotFocus = [this] { ValidateWizardFields(); };
  cmdGetClipCov.Click = [this] { BrowseClip(); };
  cmdGetOutCov.Click = [this] { BrowseOutput(); };
  cmdSaveToVmac.Click = [this] { SaveToVmac(); };
  for (ui::Control* c : std::initializer_list<ui::Control*>{&txtInCov, &lstInCov}) {
    c->SetOLEDropMode(ui::vbOLEDropManual);
    // Input drags need catalog names or a file list; anything else is refused.
    c->OLEDragOver = [](ui::DataObject& data, int& effect, int, int, double, double, int) {
      if (!data.GetFormat(ui::RegisterClipboardFormat("Varnell Names")) && !data.GetFormat(ui::vbCFFiles))
        effect = ui::vbDropEffectNone;
    };
    c->OLEDragDrop = [this](ui::DataObject& data, int& effect, int, int, double, double) { OnInputDrop(data, effect); };
  }
  // The clip field has no drag-over filter; OnClipDrop sorts out what arrives.
  txtClipCov.SetOLEDropMode(ui::vbOLEDropManual);
  txtClipCov.OLEDragDrop = [this](ui::DataObject& data, int& effect, int, int, double, double) {
    OnClipDrop(data, effect);
  };
}

VARNELL_REGISTER_FORM(frmMapJoinWiz)

void frmMapJoinWiz::SetUpWizard() {
  // The clip starts skipped, showing the "optional" placeholder. clipChanged_ is reset after
  // SetText in case the Change event fired for the placeholder.
  clipSkipped_ = true;
  txtClipCov.SetText(Text(texts::kOptional));
  clipChanged_ = false;
  cboIdOffset.SetListIndex(0);
  ResetClassList();
  cmdGetInCov.SetToolTipText(GetInputPath());
  cmdGetClipCov.SetToolTipText(GetInputPath());
  cmdGetOutCov.SetToolTipText(GetOutputPath());
}

void frmMapJoinWiz::TearDownWizard() {
  commands_.clear();
  answers_.clear();
}

ui::Control* frmMapJoinWiz::StepFocus(int step) {
  switch (step) {
    case 0:
      return &txtInCov;
    case 1:
      return &lstAppendOptions;
    case 2:
      // The clip step gets no field focus; the nav button for the current direction of travel
      // does, so Enter keeps moving the same way.
      return forward_ ? &cmdNav[kNavNext] : &cmdNav[kNavBack];
    case 3:
      return &txtOutCov;
    default:
      return nullptr;
  }
}

std::vector<std::string> frmMapJoinWiz::Inputs() const {
  std::vector<std::string> inputs;
  // In list order. The first entry is the reference for coordinate systems and attribute
  // comparisons.
  for (int i = 0; i < lstInCov.ListCount(); ++i) inputs.push_back(lstInCov.List(i));
  return inputs;
}

std::vector<std::string> frmMapJoinWiz::TickedEntries() const {
  std::vector<std::string> ticked;
  for (int i = 0; i < lstAppendOptions.ListCount(); ++i)
    if (lstAppendOptions.Selected(i)) ticked.push_back(lstAppendOptions.List(i));
  return ticked;
}

// --- Navigation.

std::optional<int> frmMapJoinWiz::NextStep(int step) {
  // Records the direction for StepFocus.
  forward_ = true;
  switch (step) {
    case 0:
      if (lstInCov.ListCount() < 2) {
        Warn(Text(texts::kChooseAtLeastTwoCoverages));
        return std::nullopt;
      }
      // With "NoTest" checked, no classes are chosen, so step 1 is skipped.
      return chkNoTest.Value() ? 3 : 1;
    case 1:
      if (TickedEntries().empty() && !chkNoTest.Value()) {
        Warn(Text(texts::kCheckAtLeastOneFeature));
        return std::nullopt;
      }
      // Without a ticked "Poly" the clip step does not apply; see UpdateTopologyOption.
      return clipSkipped_ ? 3 : 2;
    case 3:
      if (platform::rt::IsEmptyOrSpaces(txtOutCov.Text())) {
        Warn(Text(texts::kEnterTheNameOfThe));
        return std::nullopt;
      }
      // The command and summary are built before step 4 is shown, and a name that fails the check
      // keeps the wizard on step 3.
      if (!BuildAppendCommand()) return std::nullopt;
      return 4;
    default:
      // Step 2 and any later step simply advance.
      return step + 1;
  }
}

int frmMapJoinWiz::PreviousStep(int step) {
  forward_ = false;
  // Going back mirrors the forward path. From step 3: NoTest goes to 0, a skipped clip goes to 1,
  // otherwise 2. Other steps go back one, down to no lower than 0.
  if (step == 3) return chkNoTest.Value() ? 0 : clipSkipped_ ? 1 : 2;
  return std::max(step - 1, 0);
}

// The lists are made again here: a run that left the wizard open runs again
// as the summary shows it.
int32_t frmMapJoinWiz::Finish() {
  ui::Screen().SetMousePointer(ui::vbHourglass);
  // Rebuilt from the current fields. On failure the pointer is restored and 2 is returned without
  // running anything.
  if (!BuildAppendCommand()) {
    ui::Screen().SetMousePointer(ui::vbDefault);
    return 2;
  }
  // Read locks are taken on the inputs and the clip during the job.
  std::optional<TextList> locks = BuildReadLocks();
  std::string title = Caption();
  int32_t status = ExecuteWizardJob(vask_, commands_, answers_, title, false, locks, 0, 0);
  ui::Screen().SetMousePointer(ui::vbDefault);
  return status;
}

// --- The input coverages.

void frmMapJoinWiz::PrePopulate(const Variant& inputData) {
  Ptr<platform::host::Collection> names;
  // With no usable item, a warning is shown and nothing is listed.
  if (CollectInputItems(inputData, names) <= 0) {
    WarnNoUsableInput();
    return;
  }
  // What is not a coverage is refused before it is read.
  auto coverages = platform::host::MakeCollection();
  for (int32_t i = 1; i <= names->Count(); ++i) {
    Ptr<IDispatch> item = names->Item(i).ToObject();
    // Items are filtered by kind before AddInputCoverages reads them.
    if (TakesDatasetKind(item, GetCatalogObjectPath(item))) coverages->Add(names->Item(i));
  }
  AddInputCoverages(coverages);
}

void frmMapJoinWiz::AppendInput(const std::string& path) {
  lstInCov.AddItem(path);
  // The new entry is selected, which enables the remove button.
  lstInCov.SetListIndex(lstInCov.ListCount() - 1);
  UpdateRemoveButton();
}

// A name that the command's input cannot take is never listed: each one
// becomes an input line of its own, and ";" or a quote would split or end it.
// Nor is a coverage whose tables the engine cannot read (the one intake of
// every way in: typed, the host's selection, the browser, a drop): its
// damage would be copied into the new coverage.
bool frmMapJoinWiz::RefuseInput(const std::string& path) {
  // The name rule is checked first; the intake check runs only for a name that passes it. One
  // reason at most is warned.
  auto why = vmacnames::CheckCoverPath(CaptionWithoutColon(Text(texts::kCoveragesToBeAppendedLabel)), path);
  if (!why) why = InputIntakeProblem(path);
  if (why) Warn(*why);
  return why.has_value();
}

// A coverage of none of the kinds holds no features: said as such, not as a
// coverage that shares no feature class with the others.
bool frmMapJoinWiz::RefuseEmpty(const std::string& path) {
  // True means refused. One matching kind is enough to keep the coverage.
  CoverageTypes types(path);  // its feature classes, listed once for all the kinds
  for (const Kind& kind : kKinds)
    if (types.Matches(kind.typeName)) return false;
  Warn(path + Text(texts::kHoldsNoFeaturesThereIs));
  return true;
}

void frmMapJoinWiz::AddInputCoverage() {
  const std::string typed = Trim(txtInCov.Text());
  if (typed.empty()) return;
  // A refused name is cleared rather than left for editing.
  if (RefuseInput(typed)) {
    if (IsLoaded()) txtInCov.SetText("");
    return;
  }
  // Validation may rewrite the field, so the path is read again afterwards.
  if (Routines().ValidateInputDatasetBox(txtInCov, RequiredKind::Coverage, "", CheckMode::Lenient, hWnd())) {
    const std::string path = Trim(txtInCov.Text());
    bool listed = false;
    // Duplicates are matched case-insensitively.
    for (const std::string& input : Inputs()) listed = listed || platform::rt::SameText(input, path);
    // The checks short-circuit in this order. A duplicate raises no message at all, and the
    // spatial reference check, which may ask the user, comes last.
    bool accepted = !listed && !RefuseEmpty(path) && IsLoaded() && CheckSpatialReference(path);
    if (accepted && lstInCov.ListCount() >= kMaxInputs) {
      Warn(Text(texts::kNoMoreThan500Coverages));
      accepted = false;
    }
    // Each ticked class must exist in the new coverage; the first one missing stops the loop with
    // its message.
    for (const std::string& entry : TickedEntries()) {
      if (!accepted) break;
      accepted = CheckCoverageHasClass(entry, path);
    }
    if (accepted) {
      AppendInput(path);
      // Only the newest coverage is compared against the current list; see
      // ListCommonFeatureClasses.
      ListCommonFeatureClasses(Mode::NewestOnly);
    }
  }
  if (IsLoaded()) txtInCov.SetText("");
}

void frmMapJoinWiz::AddInputCoverages(const Ptr<platform::host::Collection>& names) {
  if (!names || names->Count() == 0) return;
  // With an empty list the whole batch is taken at once. Too many names refuses the batch before
  // any is listed, and the classes are worked out once over all of them.
  if (lstInCov.ListCount() == 0) {
    // All at once: the classes are those every one of them has.
    if (names->Count() > kMaxInputs) {
      Warn(Text(texts::kNoMoreThan500Coverages));
      return;
    }
    for (int32_t i = 1; i <= names->Count(); ++i) {
      Ptr<IDispatch> item = names->Item(i).ToObject();
      const std::string path = GetCatalogObjectPath(item);
      // IsLoaded is checked between steps because each of the checks can show a message.
      if (!RefuseInput(path) && IsLoaded() && !RefuseEmpty(path) && IsLoaded() && CheckSpatialReference(path))
        AppendInput(path);
      if (!IsLoaded()) return;
    }
    ListCommonFeatureClasses(Mode::AllCoverages);
    return;
  }
  // With entries already listed, each name goes through the typed path one by one, ticked-class
  // and common-class checks included.
  for (int32_t i = 1; i <= names->Count(); ++i) {
    Ptr<IDispatch> item = names->Item(i).ToObject();
    txtInCov.SetText(GetCatalogObjectPath(item));
    AddInputCoverage();
    if (!IsLoaded()) return;
  }
}

// The coverage's coordinate system must be the first coverage's; a coverage
// without one ("Unknown") is taken when the user says so.
bool frmMapJoinWiz::CheckSpatialReference(const std::string& path) {
  std::string name;
  try {
    // A path that is not a coverage is refused without a message.
    if (!IsCoverageDataset(path)) return false;
    name = GetDatasetSpatialReferenceName(path);
    if (name.empty()) name = "Unknown";
  } catch (const platform::rt::Error& e) {
    // Only absence errors are swallowed; any other error propagates to the caller.
    if (!platform::rt::IsAbsence(e)) throw;
    return false;  // a coverage that cannot be described is not taken
  }
  if (lstInCov.ListCount() == 0) {
    // The first listed coverage sets the reference that the others must match.
    reference_ = name;
    return true;
  }
  // Coverages alike, both without a coordinate system included, need no word.
  if (name == reference_) return true;
  // When one side is "Unknown" and the other is named, the user decides. Two different named
  // systems are refused outright.
  if (!platform::rt::IsEmptyOrSpaces(reference_) && name == "Unknown")
    return ui::MsgBox(path + Text(texts::kHasNoCoordinateSystemAppend),
                      ui::vbYesNo + ui::vbQuestion + ui::vbMsgBoxSetForeground,
                      Text(texts::kBenchkitWarning)) == ui::vbYes;
  if (reference_ == "Unknown" && !platform::rt::IsEmptyOrSpaces(name))
    return ui::MsgBox(path + Text(texts::kHasACoordinateSystemThe),
                      ui::vbYesNo + ui::vbQuestion + ui::vbMsgBoxSetForeground,
                      Text(texts::kBenchkitWarning)) == ui::vbYes;
  Warn(path + Text(texts::kHasAnotherCoordinateSystemThan));
  return false;
}

bool frmMapJoinWiz::CheckCoverageHasClass(const std::string& entry, const std::string& path) {
  struct Need {
    const char* types[2];
    TextId message;
  };
  const std::string upper = UCase(entry);
  std::optional<Need> need;
  // Single class entries are matched exactly. Subclass entries are matched by an uppercase prefix,
  // so "Region.lakes" needs REGIONCOVERAGE. "Net" needs both lines and polygons.
  if (entry == "Point")
    need = Need{{"POINTCOVERAGE", nullptr}, texts::kHasNoPointFeatures};
  else if (entry == "Line")
    need = Need{{"LINECOVERAGE", nullptr}, texts::kHasNoLines};
  else if (entry == "Poly")
    need = Need{{"POLYGONCOVERAGE", nullptr}, texts::kHasNoPolygons};
  else if (entry == "Node")
    need = Need{{"NODECOVERAGE", nullptr}, texts::kHasNoNodes};
  else if (entry == "Net")
    need = Need{{"LINECOVERAGE", "POLYGONCOVERAGE"}, texts::kHasNoLinesAndPolygons};
  else if (entry == "Link")
    need = Need{{"LINECOVERAGE", "POINTCOVERAGE"}, texts::kHasNoLinesAndPoints};
  else if (upper.rfind("ANNO", 0) == 0)
    need = Need{{"ANNOTATIONCOVERAGE", nullptr}, texts::kHasNoAnnotation};
  else if (upper.rfind("SECTION", 0) == 0)
    need = Need{{"SECTIONCOVERAGE", nullptr}, texts::kHasNoSections};
  else if (upper.rfind("ROUTE", 0) == 0)
    need = Need{{"ROUTECOVERAGE", nullptr}, texts::kHasNoRoutes};
  else if (upper.rfind("REGION", 0) == 0)
    need = Need{{"REGIONCOVERAGE", nullptr}, texts::kHasNoRegions};
  // An entry not in this table needs no type.
  if (!need) return true;
  for (const char* type : need->types) {
    // The unused second slot is null and skipped. The first missing type warns and refuses.
    if (type && !CoverageMatchesType(path, type)) {
      Warn(path + Text(need->message));
      return false;
    }
  }
  return true;
}

// --- The common feature classes.

void frmMapJoinWiz::ResetClassList() {
  lstAppendOptions.Clear();
  // Fills the generic entries for every class the interpreter appends; this is shown while fewer
  // than two coverages are listed.
  for (TextId text : {texts::kMapJoinWizPoint, texts::kLine, texts::kMapJoinWizPolygon, texts::kMapJoinWizNode,
                       texts::kAnnotation, texts::kSection, texts::kRoute, texts::kRegion})
    if (AppendsClass(Text(text))) lstAppendOptions.AddItem(Text(text));
}

// The wizard offers only what the interpreter in use runs: without MAPJOIN
// no topology and no clip coverage (which needs it), and only the classes it
// appends.
void frmMapJoinWiz::KeepWhatTheInterpreterPerforms() {
  // Read once here. Without MAPJOIN the topology box and the clip fields are disabled, and the
  // class list is built again so that AppendsClass sees the new value.
  mapjoinRuns_ = InterpreterPerforms("mapjoin");
  if (!mapjoinRuns_)
    for (ui::Control* c : std::initializer_list<ui::Control*>{&chkTopology, &lblClipCov, &txtClipCov, &cmdGetClipCov})
      c->SetEnabled(false);
  ResetClassList();
}

bool frmMapJoinWiz::AppendsClass(const std::string& entry) const {
  // A subclass entry ("Region." or "Region.lakes") stands for its kind.
  std::string word = entry;
  // "Region." becomes "Region.x", so a kind placeholder is asked about as if it were a concrete
  // subclass.
  if (!word.empty() && word.back() == '.') word += "x";
  return InterpreterPerforms("append", {word}) || (mapjoinRuns_ && InterpreterPerforms("mapjoin", {word}));
}

void frmMapJoinWiz::ListCommonFeatureClasses(Mode mode) {
  // With NoTest checked, or a single input, the list is left as it is.
  if (chkNoTest.Value() || lstInCov.ListCount() == 1) return;
  // Kept so the old entries can be put back when the newest coverage is refused.
  std::vector<std::string> saved;
  for (int i = 0; i < lstAppendOptions.ListCount(); ++i) saved.push_back(lstAppendOptions.List(i));
  lstAppendOptions.Clear();
  const std::vector<std::string> inputs = Inputs();
  for (const Kind& kind : kKinds) {
    bool present = !inputs.empty();
    // AllCoverages tests every input for the kind's type; NewestOnly tests only inputs[0].
    const std::size_t examined = mode == Mode::AllCoverages ? inputs.size() : std::min<std::size_t>(1, inputs.size());
    for (std::size_t i = 0; i < examined && present; ++i) present = CoverageMatchesType(inputs[i], kind.typeName);
    if (!present) continue;
    // A non-empty entry marks a single class. It also needs its attribute items to match;
    // subclasses are checked one by one in ListCommonSubclasses.
    if (*kind.entry) {
      if (AppendsClass(kind.entry) && AttributeItemsMatch(kind.word, mode)) lstAppendOptions.AddItem(kind.entry);
    } else {
      for (const std::string& name : ListCommonSubclasses(kind.kindName, mode))
        if (AppendsClass(FirstUpper(name))) lstAppendOptions.AddItem(FirstUpper(name));
    }
    if (!IsLoaded()) return;
  }
  if (lstAppendOptions.ListCount() > 0) {
    // Selecting the first entry gives the list a current item for the Enter toggle.
    lstAppendOptions.SetListIndex(0);
    return;
  }
  if (mode == Mode::AllCoverages) {
    // When nothing is common to all, the wizard turns NoTest on, so it can still append features
    // without attributes.
    Warn(Text(texts::kTheCoveragesHaveNoFeature));
    chkNoTest.SetValue(1);
    return;
  }
  const std::string newest = inputs.back();
  // The wording names the other coverage when there are two, and speaks of "the coverages" when
  // there are more.
  if (inputs.size() == 2)
    Warn(newest + Text(texts::kHasNoFeatureClassInCommonWith) + inputs.front() + Text(texts::kItIsNotAdded));
  else
    Warn(newest + Text(texts::kHasNoFeatureClassInCommonWithTheCoverages));
  txtInCov.SetText("");
  // The newest coverage is selected and removed, and the old entries are then put back by name.
  lstInCov.SetListIndex(lstInCov.ListCount() - 1);
  RemoveSelectedInput();
  for (const std::string& entry : saved) lstAppendOptions.AddItem(entry);
}

// The class's items of the first coverage beyond the standard ones must be
// those of the others (all, or the newest), item by item. Lines and polygons
// need only have the table: APPEND fills the output's table from each
// input's by item name (an item an input lacks stays blank), so their items
// may differ.
bool frmMapJoinWiz::AttributeItemsMatch(const std::string& classWord, Mode mode) {
  const std::vector<std::string> inputs = Inputs();
  // With fewer than two inputs there is nothing to compare.
  if (inputs.size() < 2) return true;
  const std::string lower = platform::rt::LCase(classWord);
  const bool byName = lower == "line" || lower == "poly";
  // Lines and polygons are looked up under LINE and POLY; any other class word, such as a subclass
  // name, is used as given.
  const std::string word = lower == "line" ? "LINE" : lower == "poly" ? "POLY" : classWord;
  try {
    if (!IsCoverageDataset(inputs.front())) return false;
    auto first = GetFeatureTableFields(inputs.front(), word, hWnd());
    // If the first coverage has no table, there is nothing to compare. If another coverage has no
    // table where the first has one, that is a mismatch.
    if (!first) return true;  // no attribute table: nothing to compare
    std::vector<std::string> others;
    if (mode == Mode::AllCoverages)
      others.assign(inputs.begin() + 1, inputs.end());
    else
      others.push_back(inputs.back());
    for (const std::string& other : others) {
      auto fields = GetFeatureTableFields(other, word, hWnd());
      if (!fields) return false;
      if (byName) continue;
      // The counts must be equal even though only user-defined, non-required fields are compared,
      // each by its position.
      if (fields->size() != first->size()) return false;
      for (std::size_t i = 0; i < first->size(); ++i) {
        const TableField& a = (*first)[i];
        if (!a.userDefined || a.required) continue;
        const TableField& b = (*fields)[i];
        if (!platform::rt::SameText(a.name, b.name) || a.itemType != b.itemType || a.width != b.width ||
            a.outputWidth != b.outputWidth || a.decimals != b.decimals || a.redefined != b.redefined ||
            a.userDefined != b.userDefined)
          return false;
      }
    }
    return true;
  } catch (const platform::rt::Error& e) {
    if (!platform::rt::IsAbsence(e)) throw;
    return false;  // a table that cannot be read is not taken
  }
}

std::vector<std::string> frmMapJoinWiz::ListSubclasses(const std::string& kind, const std::string& path) {
  for (const Kind& k : kKinds) {
    if (kind != k.kindName) continue;
    // A coverage without the kind's type gives an informational message (for subclass kinds) and
    // an empty list.
    if (!CoverageMatchesType(path, k.typeName)) {
      if (k.noneOffered)
        ui::MsgBox(path + Text(*k.noneOffered), ui::vbInformation + ui::vbMsgBoxSetForeground,
                   Text(texts::kBenchkitWarning));
      return {};
    }
    return Routines().GetCoverageFeatureClasses(path, k.word);
  }
  return {};
}

std::vector<std::string> frmMapJoinWiz::ListCommonSubclasses(const std::string& kind, Mode mode) {
  const std::vector<std::string> inputs = Inputs();
  if (inputs.empty()) return {};
  std::vector<std::vector<std::string>> names;
  // Every input is listed in either mode. A subclass counts when every input has it
  // (case-insensitive) and its items match, in the first coverage's order.
  for (const std::string& input : inputs) names.push_back(ListSubclasses(kind, input));
  std::vector<std::string> common;
  for (const std::string& candidate : names.front()) {
    bool everywhere = true;
    for (std::size_t i = 1; i < names.size() && everywhere; ++i)
      everywhere = std::any_of(names[i].begin(), names[i].end(),
                               [&](const std::string& n) { return platform::rt::SameText(n, candidate); });
    if (everywhere && AttributeItemsMatch(candidate, mode)) common.push_back(candidate);
  }
  return common;
}

void frmMapJoinWiz::RemoveSelectedInput() {
  if (lstInCov.ListCount() == 0) {
    Warn(Text(texts::kThereIsNoCoverageTo));
    return;
  }
  const int selected = lstInCov.ListIndex();
  if (selected < 0) {
    Warn(Text(texts::kSelectTheCoverageToRemove));
    return;
  }
  lstInCov.RemoveItem(selected);
  // The selection moves to the entry before the removed one, or stays at 0.
  if (lstInCov.ListCount() > 0) lstInCov.SetListIndex(selected == 0 ? 0 : selected - 1);
  // With a single coverage left, nothing can be compared, so the generic list returns.
  if (lstInCov.ListCount() == 1) ResetClassList();
  UpdateRemoveButton();
}

void frmMapJoinWiz::UpdateRemoveButton() { cmdRemove.SetEnabled(lstInCov.ListIndex() >= 0); }

// A clip needs Mapjoin, and Mapjoin's clip needs the polygons.
void frmMapJoinWiz::UpdateTopologyOption() {
  if (!mapjoinRuns_) {
    chkTopology.SetValue(0);
    return;
  }
  const std::string optional = Text(texts::kOptional);
  // Entries are alphabetical. Any ticked entry before "Poly" sets clipSkipped_ and clears the
  // topology box; the first "Poly" then reverses that and returns. With nothing ticked, nothing
  // changes.
  for (const std::string& entry : TickedEntries()) {
    if (entry != "Poly") {
      clipSkipped_ = true;
      chkTopology.SetEnabled(true);
      chkTopology.SetValue(0);
      continue;
    }
    clipSkipped_ = false;
    // A clip counts as given when the field holds neither the placeholder nor blanks. A given clip
    // forces and locks topology, since Mapjoin does the clip.
    const bool clip = Trim(txtClipCov.Text()) != optional && !platform::rt::IsEmptyOrSpaces(txtClipCov.Text());
    chkTopology.SetValue(clip ? 1 : 0);
    chkTopology.SetEnabled(!clip);
    return;
  }
}

void frmMapJoinWiz::ValidateWizardFields() {
  if (clipChanged_) {
    clipChanged_ = false;
    // Checked as a polygon coverage; the placeholder text is allowed to stand for no clip.
    if (Routines().ValidateInputDatasetBox(txtClipCov, RequiredKind::Polygon, Text(texts::kOptional), CheckMode::Lenient,
                                           hWnd())) {
      cmdGetInCov.SetToolTipText(GetInputPath());
      cmdGetClipCov.SetToolTipText(GetInputPath());
    }
  }
  if (outChanged_) {
    outChanged_ = false;
    CheckMode mode = CheckMode::Strict;
    if (Routines().ValidateOutputCoverageBox(txtOutCov, "", mode)) cmdGetOutCov.SetToolTipText(GetOutputPath());
  }
  // Both flags end cleared whether or not the checks passed, so a bad name is not checked again
  // until it changes.
  clipChanged_ = outChanged_ = false;
}

// --- The command.

std::string frmMapJoinWiz::ClassWords() const {
  if (chkNoTest.Value()) return "NoTest";
  std::vector<std::string> ticked = TickedEntries();
  // A single ticked "Annotation." placeholder becomes the lower-case word "annotation".
  if (ticked.size() == 1 && ticked[0] == "Annotation.") return "annotation";
  // Ticking both "Poly" and "Line" replaces them with one "Net" at the end. For example, ticked
  // Line, Point, Poly gives "Point Net".
  const bool net = std::find(ticked.begin(), ticked.end(), "Poly") != ticked.end() &&
                   std::find(ticked.begin(), ticked.end(), "Line") != ticked.end();
  std::string words;
  for (const std::string& entry : ticked) {
    if (net && (entry == "Poly" || entry == "Line")) continue;
    words += (words.empty() ? "" : " ") + entry;
  }
  if (net) words += words.empty() ? "Net" : " Net";
  return words;
}

std::string frmMapJoinWiz::IdOffsetWord() const {
  const int i = cboIdOffset.ListIndex();
  // An index outside 0 to 3, such as -1 for no selection, gives "None".
  return i >= 0 && i < 4 ? kOffsetWords[i] : kOffsetWords[0];
}

bool frmMapJoinWiz::ClipEntersCommand() const {
  // The clip text is used only when the clip step applies and the field holds a real name.
  return !clipSkipped_ && Trim(txtClipCov.Text()) != Text(texts::kOptional) &&
         !platform::rt::IsEmptyOrSpaces(txtClipCov.Text());
}

bool frmMapJoinWiz::BuildAppendCommand() {
  const std::vector<std::string> inputs = Inputs();
  const std::string out = Trim(txtOutCov.Text());
  const std::string clip = Trim(txtClipCov.Text());
  // Every name reaches a command line or its input: each one is checked.
  vmacnames::Reason why =
      vmacnames::CheckCoverPath(CaptionWithoutColon(Text(texts::kMapJoinWizOutputCoverageLabel)), out);
  for (const std::string& input : inputs)
    if (!why) why = vmacnames::CheckCoverPath(CaptionWithoutColon(Text(texts::kCoveragesToBeAppendedLabel)), input);
  if (!why && ClipEntersCommand())
    why = vmacnames::CheckCoverPath(CaptionWithoutColon(Text(texts::kClipCoverageLabel)), clip);
  const std::string classes = ClassWords();
  for (const std::string& word : platform::rt::Split(classes, " "))
    if (!why) why = vmacnames::CheckValue(CaptionWithoutColon(Text(texts::kFeatureClassesLabel)), word);
  if (why) {
    Warn(*why);
    return false;
  }

  lstSummary.Clear();
  lstSummary.AddItem(Text(texts::kSummaryCoveragesToBeAppendedHead));
  std::string answer;
  for (const std::string& input : inputs) {
    lstSummary.AddItem("     " + input);
    // The inputs become one follow-up answer, for example "a;b;end", which is why RefuseInput
    // turns away names containing ";".
    answer += input + ";";
  }
  answer += "end";
  lstSummary.AddItem("");
  lstSummary.AddItem(Text(texts::kOutputCoverageHead) + out);
  lstSummary.AddItem("");
  if (chkNoTest.Value()) {
    lstSummary.AddItem(Text(texts::kFeatureClassesHead) + Text(texts::kAllFeaturesNoAttributes));
  } else {
    lstSummary.AddItem(Text(texts::kFeatureClassesHead));
    for (const std::string& word : platform::rt::Split(classes, " ")) lstSummary.AddItem("     " + word);
  }
  lstSummary.AddItem("");
  lstSummary.AddItem(Text(texts::kCreateUniqueIDsHead) + cboIdOffset.Text());
  lstSummary.AddItem("");
  // For example, "Append out Point Net None", with the clip appended when it applies; "Mapjoin" is
  // used when topology is checked.
  std::string command = std::string(chkTopology.Value() ? "Mapjoin" : "Append") + " " + out + " " + classes + " " +
                        IdOffsetWord();
  if (ClipEntersCommand()) {
    lstSummary.AddItem(Text(texts::kClipCoverageHead) + clip);
    lstSummary.AddItem("");
    command += " " + clip;
  }
  lstSummary.AddItem(Text(texts::kCommandHead) + (chkTopology.Value() ? "Mapjoin" : "Append"));
  lstSummary.AddItem("");
  // Exactly one command with one answer; Finish and SaveToVmac both use this pair.
  commands_ = {command};
  answers_ = {answer};
  return true;
}

std::vector<std::string> frmMapJoinWiz::BuildReadLocks() const {
  std::vector<std::string> locks;
  // Read locks go on each input and on a clip named in the field, judged by its text alone. The
  // output gets no lock.
  for (const std::string& input : Inputs()) locks.push_back("LOCKMANAGER " + input + " SET READ");
  const std::string clip = Trim(txtClipCov.Text());
  if (!clip.empty() && clip != Text(texts::kOptional)) locks.push_back("LOCKMANAGER " + clip + " SET READ");
  return locks;
}

void frmMapJoinWiz::SaveToVmac() {
  try {
    // The script file is chosen before the command is built, so cancelling the file dialog skips
    // the name checks.
    const std::string file = Routines().BrowseForFile(true, ScriptFileKind::Script);
    if (platform::rt::IsEmptyOrSpaces(file)) return;
    if (!BuildAppendCommand()) return;
    ScriptBlock block;
    block.file = file;
    block.toolname = "";
    block.title = Caption();
    block.arguments = commands_;
    block.followUps = answers_;
    block.tablesMode = true;
    Routines().SaveToScript(block);
    if (IsLoaded() && Visible()) SetFocus();
  } catch (const platform::rt::RuntimeError&) {
    // Unlike the browse and drop handlers, an error while saving unloads the form.
    HandleToolError(*this, ToolErrorExit::UnloadForm, ToolErrorKind::Running);
  }
}

// --- Browse and drop.

void frmMapJoinWiz::BrowseInput() {
  try {
    // true allows several coverages to be chosen at once.
    auto chosen = Routines().BrowseDatasets(Text(texts::kInputCoverages), "COVERAGE", true, hWnd());
    AddInputCoverages(chosen);
  } catch (const platform::rt::RuntimeError&) {
    HandleToolError(*this, ToolErrorExit::KeepForm, ToolErrorKind::Browsing);
  }
}

void frmMapJoinWiz::BrowseClip() {
  try {
    auto chosen = Routines().BrowseDatasets(Text(texts::kClipCoverage), "POLYGONCOVERAGE", false, hWnd());
    if (!chosen || chosen->Count() == 0) return;
    Ptr<IDispatch> item = chosen->Item(1).ToObject();
    txtClipCov.SetText(GetCatalogObjectPath(item));
    // Marked changed explicitly, so the browsed clip is checked even if the Change event did not
    // fire.
    clipChanged_ = true;
    ValidateWizardFields();
  } catch (const platform::rt::RuntimeError&) {
    HandleToolError(*this, ToolErrorExit::KeepForm, ToolErrorKind::Browsing);
  }
}

void frmMapJoinWiz::BrowseOutput() {
  try {
    const std::string name = Routines().BrowseSaveDataset(Text(texts::kOutputCoverageBrowseTitle), "COVERAGE", hWnd());
    if (platform::rt::IsEmptyOrSpaces(name)) return;
    txtOutCov.SetText(Trim(name));
    std::string folder = GetParentPath(Trim(name));
    SaveOutputPath(folder);
    cmdGetOutCov.SetToolTipText(GetOutputPath());
    // Unlike the join form's output browse, this one validates the chosen name right away.
    if (txtOutCov.IsReachable()) txtOutCov.SetFocus();
    outChanged_ = true;
    ValidateWizardFields();
  } catch (const platform::rt::RuntimeError&) {
    HandleToolError(*this, ToolErrorExit::KeepForm, ToolErrorKind::Browsing);
  }
}

void frmMapJoinWiz::OnInputDrop(ui::DataObject& data, int& effect) {
  try {
    effect = ui::vbDropEffectCopy;
    const long format = ui::RegisterClipboardFormat("Varnell Names");
    if (data.GetFormat(format)) {
      // Catalog names are filtered to coverages and go through the batch path.
      auto kept = Routines().FilterNames(GetInputCatalogObject(data, format), "COVERAGE");
      if (kept && kept->Count() > 0) AddInputCoverages(kept);
    } else if (data.GetFormat(ui::vbCFFiles)) {
      // Each dropped file is tested separately. Only coverages are typed into the field and added,
      // and only their folders are saved.
      for (const std::string& file : data.Files()) {
        if (!IsCoverageDataset(file)) {
          Warn(file + Text(texts::kNotCoverage));
        } else {
          txtInCov.SetText(file);
          AddInputCoverage();
          std::string folder = GetParentPath(file);
          SaveInputPath(folder);
        }
        if (!IsLoaded()) return;
      }
    }
    if (txtInCov.IsReachable()) txtInCov.SetFocus();
  } catch (const platform::rt::RuntimeError&) {
    HandleToolError(*this, ToolErrorExit::KeepForm, ToolErrorKind::DragDrop);
  }
}

void frmMapJoinWiz::OnClipDrop(ui::DataObject& data, int& effect) {
  try {
    effect = ui::vbDropEffectCopy;
    const long format = ui::RegisterClipboardFormat("Varnell Names");
    if (data.GetFormat(format)) {
      auto kept = Routines().FilterNames(GetInputCatalogObject(data, format), "POLYGONCOVERAGE");
      if (!kept || kept->Count() == 0) return;
      Ptr<IDispatch> item = kept->Item(1).ToObject();
      txtClipCov.SetText(GetCatalogObjectPath(item));
      clipChanged_ = true;  // checked as a typed one is
      ValidateWizardFields();
    } else if (data.GetFormat(ui::vbCFFiles) && !data.Files().empty()) {
      txtClipCov.SetText(data.Files().front());
      clipChanged_ = true;
      ValidateWizardFields();
    }
  } catch (const platform::rt::RuntimeError&) {
    HandleToolError(*this, ToolErrorExit::KeepForm, ToolErrorKind::DragDrop);
  }
}

}  // namespace bkedit
