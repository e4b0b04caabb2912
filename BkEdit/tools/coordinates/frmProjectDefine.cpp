/*
 * A step wizard, pages 0 to 6, that defines a dataset's coordinate system in one of two ways. It
 * either copies the projection file of a match dataset (page 2), or builds one from a chosen
 * projection, its parameters and a datum or spheroid (pages 3 to 5). NextStep routes between pages
 * and fills the summary on page 6, and Finish writes the file. Key presses set inputChanged_ and
 * matchChanged_, and the dataset checks clear them, so focus loss rechecks only edited boxes.
 * datasetKind_ is set by PrePopulate and CheckInputDataset and read by Choice. outputToFile_
 * decides whether the host names the dataset and whether the save button is enabled.
 */
#include "frmProjectDefine.h"

#include "ProjectRoutines.h"
#include "bkedit/framework/BatchToolForm.h"
#include "bkedit/framework/BatchToolFormServices.h"
#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/Localization.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/RunMessages.h"
#include "bkedit/framework/ScriptBlocks.h"
#include "bkedit/framework/Texts.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "platform/host/ZoneFinder.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"

namespace bkedit {

namespace ui = platform::ui;
namespace rt = platform::rt;

namespace {

StepWizardSpec DefineProjectionSpec() { return {texts::kDefineProjectionWizard, 6, 1130000, {4, 5}}; }

// The axes of the listed spheroids (texts 951 to 981), in metres. (One
// literal is split so that no run of its digits reads as a text number.)
struct Axes {
  // The axes are kept as text so the summary and boxes show them exactly as listed. LocaleNumber
  // adapts the decimal separator.
  const char* major;
  const char* minor;
};
// Entry k goes with the text numbered 951 + k in SpheroidClicked, so the order here must follow
// those text numbers. There are 31 entries, for k from 0 to 30.
constexpr Axes kSpheroidAxes[] = {
    {"6377563.396", "6356256.91"},  {"6378160", "6356774.719"},   {"6378249.145", "6356514.86955"},
    {"6378206.4", "6356583.8"},     {"6377397.155", "6356078.96284"}, {"6377276.3452", "6356075.4133"},
    {"6377301.243", "6356100.2" "2837"}, {"6377295.664", "6356094.66792"}, {"6377298.556", "6356097.5503"},
    {"6378166", "6356784.28"},      {"6378150", "6356768.33"},    {"6378137", "6356752.31414"},
    {"6378388", "6356911.94613"},   {"6378200", "6356818.17"},    {"6378270", "6356794.343479"},
    {"6378388", "6356911.94613"},   {"6378388", "6356911.94613"}, {"6378245", "6356863.0188"},
    {"6378166", "6356784.283666"},  {"6377340.189", "6356034.4479"}, {"6377304.063", "6356103.039"},
    {"6378155", "6356773.32"},      {"6378150", "6356768.337303"}, {"6378157.5", "6356772.2"},
    {"6378160", "6356774.72"},      {"6378155", "6356773.3205"},  {"6370997", "6370997"},
    {"6376896", "6355834.8467"},    {"6378145", "6356759.769356"}, {"6378135", "6356750.519915"},
    {"6378137", "6356752.31"},
};

// An axis as the user's locale writes it.
std::string LocaleNumber(const char* text) {
  std::string s = text;
  // For example, "6378249.145" becomes "6378249,145" where the locale's decimal separator is a
  // comma.
  if (LocaleDecimalSeparator() == ',') s = rt::Replace(s, ".", ",");
  return s;
}

}  // namespace

frmProjectDefine::frmProjectDefine()
    : ProjectionWizardForm("frmProjectDefine", DefineProjectionSpec(), ProjectionWizard::Define),
      optDatumType(this, "optDatumType", 2) {
  // This is read once, at construction. SetOutputToFile can change it later.
  outputToFile_ = OutputToFileForNextLoad();
  // The wizard has seven titles, one for each page from 0 to 6.
  SetUpStepTitles({{texts::kDefineTheCoordinateSystemOf},
                   {texts::kChooseTheDatasetThatYou},
                   {texts::kChooseADatasetWithThe},
                   {texts::kWhatIsTheProjectionOf},
                   {texts::kAssignAValueForEachOfTheProjectionParametersLabel},
                   {texts::kChooseTheDatumOrSpheroid},
                   {texts::kSummaryOfYourInput}});
  // Page 0.
  SetUpTaskStep(
      {optTask[1], texts::kDefineTheCoordinateSystemInteractively, lblDescTask2, texts::kYouSelectAProjectionAnd},
      {optTask[0], texts::kDefineACoordinateSystemFor, lblDescTask1, texts::kMatchesTheCoordinateSystemOf});
  // Page 1.
  SetUpDatasetRow(1, lblDataset, texts::Numbered(931), txtInDataset, cmdGetDataset);
  // Page 2.
  SetUpDatasetRow(2, lblMatchDataset, texts::Numbered(947), txtMatchDataset, cmdGetMatchDataset);
  SetUpParameterList(2, fraMatchParams, texts::kCoordinateSystemParameters, lblMatchParams,
                     texts::kTheParametersListedBelowAreThoseOfTheMatchLabel, lstTemplateParams);
  // Page 3.
  SetUpProjectionStep(3900, 300, 3400);
  // Page 4.
  Design(cmdZoneFind, texts::kZone);
  Place(cmdZoneFind, fraCSParameters, 4560, 630, 900, 300);
  // The Zone button stays hidden until page 3's Next chooses the state plane projection.
  cmdZoneFind.SetVisible(false);
  // Page 5.
  Design(optDatumType[0], texts::kDatum);
  Place(optDatumType[0], fraStep[5], 120, 700, 2000, 300);
  Place(lstDatums, fraStep[5], 360, 1060, 5500, 1500);
  lstDatums.SetSorted(true);
  Design(optDatumType[1], texts::kSpheroid);
  Place(optDatumType[1], fraStep[5], 120, 2650, 2000, 300);
  // The datum option starts selected, so the spheroid controls below are disabled until
  // DatumTypeClicked enables them.
  optDatumType[0].SetValue(true);
  Design(fraSpheroid, texts::kSpheroids);
  Place(fraSpheroid, fraStep[5], 360, 3000, 5500, 1700);
  Design(lblSpheroid, texts::kSpheroidLabel);
  Place(lblSpheroid, fraSpheroid, 120, 330, 1600, 255);
  Place(cboSpheroid, fraSpheroid, 1800, 300, 3500, 300);
  cboSpheroid.SetSorted(true);
  Design(lblSemiMajor, texts::kSemimajorAxisLabel);
  Place(lblSemiMajor, fraSpheroid, 120, 780, 1600, 255);
  Place(txtSemiMajor, fraSpheroid, 1800, 750, 1800, 300);
  Design(lblSemiMajorUnits, texts::kMeters);
  Place(lblSemiMajorUnits, fraSpheroid, 3700, 780, 1000, 255);
  Design(lblSemiMinor, texts::kSemiminorAxisLabel);
  Place(lblSemiMinor, fraSpheroid, 120, 1230, 1600, 255);
  Place(txtSemiMinor, fraSpheroid, 1800, 1200, 1800, 300);
  Design(lblSemiMinorUnits, texts::kProjectDefineMeters);
  Place(lblSemiMinorUnits, fraSpheroid, 3700, 1230, 1000, 255);
  for (ui::Control* c : std::initializer_list<ui::Control*>{&fraSpheroid, &lblSpheroid, &cboSpheroid, &lblSemiMajor,
                                                            &txtSemiMajor, &lblSemiMajorUnits, &lblSemiMinor,
                                                            &txtSemiMinor, &lblSemiMinorUnits})
    c->SetEnabled(false);
  // Page 6.
  Place(Text1, fraStep[6], 120, 600, 5800, 3500);
  // The summary is read-only. WriteSummary rewrites it in full.
  Text1.SetLocked(true);
  Text1.SetMultiLine(true);
  Design(cmdSaveToVmac, texts::kSaveToVmac);
  Place(cmdSaveToVmac, fraStep[6], 120, 4250, 1800, 360);

  // Events.
  auto wire = [this](ui::TextBox& box, bool& changed, std::function<void()> check, ui::ListBox* list) {
    TrackChanges(box, changed);
    // Any key marks the box as edited and clears the dependent list, because the match parameters
    // no longer fit. Enter runs the check and is consumed.
    box.KeyPress = [&changed, check, list](int& key) {
      changed = true;
      if (list) list->Clear();
      if (key == 13) {
        key = 0;
        check();
      }
    };
    box.LostFocus = [&changed, check, this] {
      // Moving focus to Cancel skips the check, so cancelling never raises a warning about the
      // box.
      if (ui::Control* to = ui::Screen().ActiveControl(); to == &cmdNav[kNavCancel]) return;
      if (changed && IsLoaded()) check();
    };
  };
  wire(txtInDataset, inputChanged_, [this] {
    try {
      CheckInputDataset();
    } catch (const rt::RuntimeError&) {
      // Errors while checking the input keep the form open.
      Routines().HandleToolError(*this, ToolErrorExit::KeepForm, ToolErrorKind::Running);
    }
  }, nullptr);
  wire(txtMatchDataset, matchChanged_, [this] {
    try {
      CheckMatchDataset();
    } catch (const rt::RuntimeError&) {
      // Errors while checking the match dataset unload the form.
      Routines().HandleToolError(*this, ToolErrorExit::UnloadForm, ToolErrorKind::Running);
    }
  }, &lstTemplateParams);
  AcceptDrops(txtInDataset, inputChanged_, [this] { CheckInputDataset(); });
  AcceptDrops(txtMatchDataset, matchChanged_, [this] { CheckMatchDataset(); });
  // Stacks can be picked here, but CheckInputDataset refuses any dataset whose kind reads
  // "INVALID", with the stack message.
  cmdGetDataset.Click = [this] { BrowseInput("COVERAGE;GRID;TIN;STACK"); };
  cmdGetMatchDataset.Click = [this] { BrowseMatch(); };
  lstCandidates.Click = [this] { ProjectionClicked(); };
  optDatumType[0].Click = [this] { DatumTypeClicked(0); };
  optDatumType[1].Click = [this] { DatumTypeClicked(1); };
  cboSpheroid.Click = [this] { SpheroidClicked(); };
  for (int i = 0; i < 2; ++i) {
    ui::TextBox& box = i == 0 ? txtSemiMajor : txtSemiMinor;
    bool major = i == 0;
    box.GotFocus = [&box] { SelectAllText(box); };
    box.KeyPress = [this, &box, major](int& key) {
      // Any key in an axis box switches the spheroid to user-defined, so CheckSpheroidPage then
      // checks both axes instead of the list.
      cboSpheroid.SetText(T(kUserDefinedSpheroid));
      if (key == 13) {
        key = 0;
        CheckAxis(box, major);
      }
    };
    box.LostFocus = [this, &box, major] {
      if (ui::Screen().ActiveControl() == &cmdNav[kNavCancel]) return;
      // A blank axis is not checked on focus loss. Page 5's Next reports it instead.
      if (!box.Text().empty()) CheckAxis(box, major);
    };
  }
  cmdZoneFind.Click = [this] { ZoneFindClicked(); };
  cmdSaveToVmac.Click = [this] { SaveToVmac(); };
}

void frmProjectDefine::SetOutputToFile(bool outputToFile) {
  outputToFile_ = outputToFile;
  // The save button is available only when the result is not going to a file.
  cmdSaveToVmac.SetEnabled(!outputToFile_);
}

void frmProjectDefine::SetUpWizard() {
  ListProjections();
  cmdSaveToVmac.SetEnabled(!outputToFile_);
  SetInputBrowseTip();
}

// --- The host's input.

void frmProjectDefine::PrePopulate(const Variant& inputData) {
  if (outputToFile_) {
    // The host names the dataset whose file is written: it must be one.
    inputGiven_ = true;
    std::string path = inputData.ToString();
    // The change flag is cleared so that leaving the box does not check it a second time.
    txtInDataset.SetText(path);
    inputChanged_ = false;
    // A blank path is marked "INVALID" without asking for its kind.
    datasetKind_ = rt::IsEmptyOrSpaces(path) ? std::string("INVALID") : GetDatasetKind(path, hWnd());
    std::optional<std::string> why;
    if (datasetKind_ == "INVALID" || !FolderExists(path))
      why = "\"" + path + "\" is not a coverage, grid or TIN." + kCrLf + T(texts::kChooseAnotherDataset);
    else
      why = InputIntakeProblem(path);
    // A refused dataset is cleared completely, leaving no input given.
    if (why) {
      Warn(*why);
      inputGiven_ = false;
      txtInDataset.SetText("");
      inputChanged_ = false;
      datasetKind_.clear();
    }
    return;
  }
  // If the selection cannot be taken, the first page is not shown.
  if (!TakeSelection(inputData)) return;
  ShowStep(0);
}

// --- The dataset boxes.

bool frmProjectDefine::ValidateDefineInput() {
  // A grid is accepted even when its path holds a blank, but not when the
  // engine cannot read its VAT: the one intake of every input.
  if (IsGridDataset(txtInDataset.Text())) {
    auto why = InputIntakeProblem(txtInDataset.Text());
    if (why) Warn(*why);
    return !why;
  }
  // Any other dataset must be a TIN, grid, coverage or stack.
  return Routines().ValidateInputDatasetBox(txtInDataset, RequiredKind::TinGridCoverageOrStack, "", CheckMode::Lenient,
                                            hWnd());
}

void frmProjectDefine::CheckInputDataset() {
  // Navigation is held from here until the ReleaseNavigation at the end, so the wizard cannot move
  // on while the box is being checked.
  HoldNavigation(cmdGetDataset);
  auto refuse = [this](const std::string& text) {
    if (!text.empty()) Warn(text);
    txtInDataset.SetText("");
    if (txtInDataset.IsReachable()) txtInDataset.SetFocus();
  };
  // Only a non-blank box edited since its last check is examined.
  if (!rt::IsEmptyOrSpaces(txtInDataset.Text()) && inputChanged_) {
    std::string path = txtInDataset.Text();
    if (!ValidateDefineInput()) {
      refuse("");
    } else if (IsReadOnlyFile(txtInDataset.Text())) {
      refuse(T(texts::kThisDatasetCannotBeUsed) + kCrLf + T(texts::kItsFolderIsReadOnly));
    } else if (rt::UCase(txtInDataset.Text()) == rt::UCase(txtMatchDataset.Text())) {
      refuse(T(texts::kTheInputDatasetAndThe) + kCrLf + T(texts::kChooseAnotherDataset));
    } else {
      inputChanged_ = false;
      path = txtInDataset.Text();
      datasetKind_ = GetDatasetKind(path, hWnd());
      if (datasetKind_ == "INVALID") {
        // A stack has no projection file of its own to write.
        refuse("\"" + path + "\" is a stack: its projection cannot be defined here." + kCrLf +
               "Define the projection of each of its grids.");
        datasetKind_.clear();
      } else {
        if (FileExists(path + "\\prj.tdf"))
          Warn(path + T(texts::kAlreadyHasAProjectionFile) + kCrLf + T(texts::kItWillBeReplacedWhen));
        std::string parent = GetParentPath(path);
        SaveInputPath(parent);
        SetInputBrowseTip();
      }
    }
  }
  // The flag is cleared on every path, so a refused or blank box is not checked again until it is
  // typed in.
  inputChanged_ = false;
  ReleaseNavigation(cmdGetDataset);
}

void frmProjectDefine::CheckMatchDataset() {
  HoldNavigation(cmdGetMatchDataset);
  auto refuse = [this](const std::string& text) {
    if (!text.empty()) Warn(text);
    lstTemplateParams.Clear();
    txtMatchDataset.SetText("");
    if (txtMatchDataset.IsReachable()) txtMatchDataset.SetFocus();
  };
  if (!rt::IsEmptyOrSpaces(txtMatchDataset.Text()) && matchChanged_) {
    // The match dataset must be valid, must have a projection file, and must differ from the
    // input, ignoring case. Only then are its parameters loaded.
    if (!Routines().ValidateInputDatasetBox(txtMatchDataset, RequiredKind::TinGridCoverageOrStack, "",
                                            CheckMode::Lenient, hWnd())) {
      refuse("");
    } else if (!FileExists(txtMatchDataset.Text() + "\\prj.tdf")) {
      refuse(T(texts::kTheDatasetHasNoProjection) + kCrLf + T(texts::kDefineItsCoordinateSystemFirst));
    } else if (rt::UCase(txtMatchDataset.Text()) == rt::UCase(txtInDataset.Text())) {
      refuse(T(texts::kTheInputDatasetAndThe) + kCrLf + T(texts::kChooseAnotherDataset));
    } else {
      LoadPrjFileIntoList(lstTemplateParams, txtMatchDataset.Text() + "\\prj.tdf");
      matchChanged_ = false;
      std::string parent = GetParentPath(txtMatchDataset.Text());
      SaveInputPath(parent);
      SetInputBrowseTip();
    }
  }
  matchChanged_ = false;
  ReleaseNavigation(cmdGetMatchDataset);
}

void frmProjectDefine::BrowseMatch() {
  try {
    ui::Screen().SetMousePointer(ui::vbHourglass);
    auto chosen =
        Routines().BrowseDatasets(T(texts::kProjectDefineChooseTheDatasetToMatch), "COVERAGE;GRID;TIN", false, hWnd());
    // If nothing was chosen, the match box and its list are left as they were.
    if (chosen && chosen->Count() > 0) {
      Ptr<IDispatch> first = chosen->Item(1).ToObject();
      std::string path = GetCatalogObjectPath(first);
      txtMatchDataset.SetText(path);
      std::string parent = GetParentPath(path);
      SaveInputPath(parent);
      SetInputBrowseTip();
      // The chosen path is remembered as the browse folder before it is compared with the input.
      if (txtMatchDataset.Text() == txtInDataset.Text()) {
        Warn(T(texts::kThisDatasetCannotBeUsed) + kCrLf + T(texts::kTheInputDatasetAndThe));
        txtMatchDataset.SetText("");
        lstTemplateParams.Clear();
      } else if (FileExists(path + "\\prj.tdf")) {
        LoadPrjFileIntoList(lstTemplateParams, path + "\\prj.tdf");
      } else {
        Warn(T(texts::kTheDatasetHasNoProjection) + kCrLf + T(texts::kDefineItsCoordinateSystemFirst));
        txtMatchDataset.SetText("");
        lstTemplateParams.Clear();
      }
      matchChanged_ = false;
    }
    cmdGetMatchDataset.SetEnabled(true);
    ui::Screen().SetMousePointer(ui::vbDefault);
  } catch (const rt::RuntimeError&) {
    Routines().HandleToolError(*this, ToolErrorExit::KeepForm, ToolErrorKind::Browsing);
  }
}

// --- Pages 3 to 5.

void frmProjectDefine::ProjectionClicked() {
  ShowProjection(texts::Numbered(1024));
  // The spheroid option is enabled again because FillDatumList disables it for the state plane
  // projection.
  optDatumType[1].SetEnabled(true);
}

void frmProjectDefine::FillDatumList(TextId displayId) {
  lstDatums.Clear();
  auto range = [this](int32_t from, int32_t to) {
    // The range steps by 2, so range(2035, 2037) adds the texts 2035 and 2037.
    for (int32_t n = from; n <= to; n += 2) AddTextEntry(lstDatums, TextOfNumber(n));
  };
  // The state plane projection offers only those two datums and no spheroid option.
  if (displayId == kStatePlane) {
    range(2035, 2037);
    lstDatums.SetListIndex(0);
    optDatumType[1].SetEnabled(false);
    return;
  }
  // The other projections get three ranges: 215, 12 and 8 entries.
  range(1615, 2043);
  range(2045, 2067);
  range(2511, 2525);
  lstDatums.SetListIndex(0);
}

void frmProjectDefine::FillSpheroidList() {
  cboSpheroid.Clear();
  // These are 31 entries, 2447 to 2507 in steps of 2. The combo is sorted, so index 3 is the
  // fourth name in sorted order.
  for (int32_t n = 2447; n <= 2507; n += 2) AddTextEntry(cboSpheroid, TextOfNumber(n));
  cboSpheroid.SetListIndex(3);
}

void frmProjectDefine::SpheroidClicked() {
  // A name matching none of the texts 951 to 981, such as the user-defined one, leaves the axes as
  // they are.
  for (int k = 0; k <= 30; ++k)
    if (cboSpheroid.Text() == T(TextOfNumber(951 + k))) {
      txtSemiMajor.SetText(LocaleNumber(kSpheroidAxes[k].major));
      txtSemiMinor.SetText(LocaleNumber(kSpheroidAxes[k].minor));
      return;
    }
}

void frmProjectDefine::DatumTypeClicked(int index) {
  bool datum = index == 0;
  lstDatums.SetEnabled(datum);
  for (ui::Control* c : std::initializer_list<ui::Control*>{&fraSpheroid, &lblSpheroid, &cboSpheroid, &lblSemiMajor,
                                                            &txtSemiMajor, &lblSemiMajorUnits, &lblSemiMinor,
                                                            &txtSemiMinor, &lblSemiMinorUnits})
    c->SetEnabled(!datum);
  ui::Control& focus = datum ? static_cast<ui::Control&>(lstDatums) : static_cast<ui::Control&>(cboSpheroid);
  if (focus.IsReachable()) focus.SetFocus();
}

void frmProjectDefine::CheckAxis(ui::TextBox& box, bool major) {
  TextId message{};
  // For example, "abc" gets the must-be message and "-5" the cannot-be message, and the box is
  // cleared. A value of 0 passes here but is refused by CheckSpheroidPage.
  if (!rt::IsNumeric(rt::Trim(box.Text())))
    message = major ? texts::kTheSemimajorAxisMustBe : texts::kTheSemiminorAxisMustBe;
  else if (rt::CDbl(rt::Trim(box.Text())) < 0)
    message = major ? texts::kTheSemimajorAxisCannotBe : texts::kTheSemiminorAxisCannotBe;
  if (!message.IsText()) return;
  Warn(T(message));
  box.SetText("");
  if (box.IsReachable()) box.SetFocus();
}

// Page 5's Next: a spheroid must be one of the list or the user's own with
// two axes that are numbers above 0.
bool frmProjectDefine::CheckSpheroidPage() {
  // With Datum chosen, any selected datum is enough.
  if (!optDatumType[1].Value()) {
    if (lstDatums.ListIndex() >= 0) return true;
    Warn(T(texts::kChooseTheDatumOrSpheroid));
    if (lstDatums.IsReachable()) lstDatums.SetFocus();
    return false;
  }
  if (cboSpheroid.Text() != T(kUserDefinedSpheroid)) {
    // A name typed into the combo must match one of its items.
    if (cboSpheroid.FindItem(cboSpheroid.Text()) >= 0) return true;
    Warn("\"" + cboSpheroid.Text() + "\" is not a spheroid of the list." + kCrLf +
         "Choose a spheroid of the list, or type the two axes of your own.");
    if (cboSpheroid.IsReachable()) cboSpheroid.SetFocus();
    return false;
  }
  for (int i = 0; i < 2; ++i) {
    ui::TextBox& box = i == 0 ? txtSemiMajor : txtSemiMinor;
    bool major = i == 0;
    std::string text = rt::Trim(box.Text());
    TextId message{};
    if (text.empty())
      message = major ? texts::kEnterTheSemimajorAxis : texts::kEnterTheSemiminorAxis;
    else if (!rt::IsNumeric(text))
      message = major ? texts::kTheSemimajorAxisMustBe : texts::kTheSemiminorAxisMustBe;
    else if (rt::CDbl(text) <= 0)
      message = major ? texts::kTheSemimajorAxisCannotBe : texts::kTheSemiminorAxisCannotBe;
    if (!message.IsText()) continue;
    Warn(T(message));
    if (box.IsReachable()) box.SetFocus();
    return false;
  }
  return true;
}

void frmProjectDefine::ZoneFindClicked() {
  try {
    platform::host::ZoneFinder finder;
    // With no zone selected, -99 is passed to the finder.
    finder.SetZone(cboZone.ListIndex() >= 0 ? static_cast<int32_t>(cboZone.ItemData(cboZone.ListIndex())) : -99);
    long code = finder.ProposeZone();
    // A code of 0 means no zone was proposed. A proposed code that matches no item's data leaves
    // the selection as it was.
    if (code == 0) return;
    for (int i = 0; i < cboZone.ListCount(); ++i)
      if (cboZone.ItemData(i) == code) {
        cboZone.SetListIndex(i);
        return;
      }
  } catch (const rt::RuntimeError&) {
    Routines().HandleToolError(*this, ToolErrorExit::UnloadForm, ToolErrorKind::Running);
  }
}

// --- Navigation.

ui::Control* frmProjectDefine::StepFocus(int step) {
  switch (step) {
    // Pages 2 and 6 have no focus control, and page 3 has one only while the candidate list is
    // visible.
    case 0: return optTask[0].Value() ? &optTask[0] : &optTask[1];  // the chosen task
    case 1: return &txtInDataset;
    case 3: return lstCandidates.Visible() ? &lstCandidates : nullptr;
    case 4: return &cboUnits;
    case 5: return optDatumType[0].Value() ? &optDatumType[0] : &optDatumType[1];
    default: return nullptr;
  }
}

std::optional<int> frmProjectDefine::NextStep(int step) {
  switch (step) {
    case 0:
    case 1:
      return NextFromInput(step);
    case 2:
      // The match route skips pages 3 to 5 and goes straight to the summary.
      if (!MatchGiven()) return std::nullopt;
      WriteSummary(2);
      return 6;
    case 3: {
      NoteSphereProjection();
      // The parameter page and lists are rebuilt only when the projection changed, so values
      // already entered on pages 4 and 5 survive going back and forth.
      if (projectionChanged_) {
        ui::Screen().SetMousePointer(ui::vbHourglass);
        page_.SetUpParameterPage(SelectedProjectionId());
        cmdZoneFind.SetVisible(SelectedProjectionId() == kStatePlane);
        FillDatumList(SelectedProjectionId());
        FillSpheroidList();
        ui::Screen().SetMousePointer(ui::vbDefault);
        projectionChanged_ = false;
      }
      return 4;
    }
    case 4:
      if (ui::Control* blank = page_.FirstBlank()) {
        Inform(texts::kEnterAValueForEvery, *blank);
        return std::nullopt;
      }
      // Without the datum page, the summary is written from page 4 with a fixed spheroid.
      if (!DatumStepShown()) {
        WriteSummary(4);
        return 6;
      }
      return 5;
    case 5:
      if (!CheckSpheroidPage()) return std::nullopt;
      WriteSummary(5);
      return 6;
    default:
      // Pages 0 and 1 go through NextFromInput. Any other page simply moves on by one.
      return step + 1;
  }
}

bool frmProjectDefine::DatumStepShown() const { return SelectedProjectionId() != kNewZealandGrid; }

void frmProjectDefine::WriteSummary(int page) {
  std::string s;
  if (page == 2) {
    TextList lines;
    for (int i = 0; i < lstTemplateParams.ListCount(); ++i) lines.push_back(lstTemplateParams.List(i));
    s = T(texts::kInputDatasetLabel) + "\t" + txtInDataset.Text() + kCrLf + kCrLf;
    s += T(texts::kProjectionLabel) + "\t" + GetTemplateValue(lines, "PROJECTION") + kCrLf;
    for (size_t i = 1; i < lines.size(); ++i) s += "\t\t" + lines[i] + kCrLf;
    s += kCrLf;
    // Only one of these is shown: the datum if the template has one, otherwise the spheroid,
    // otherwise the raw parameters.
    if (std::string d = GetTemplateValue(lines, "DATUM"); !d.empty())
      s += T(texts::kDatumLabel) + "\t" + d + kCrLf + kCrLf;
    else if (std::string sp = GetTemplateValue(lines, "SPHEROID"); !sp.empty())
      s += T(texts::kSpheroidLabel) + "\t\t" + sp + kCrLf + kCrLf;
    else
      s += T(texts::kUserDefined) + ":\t" + GetTemplateValue(lines, "PARAMETERS") + kCrLf + kCrLf;
  } else if (page == 4) {
    s = T(texts::kInputDatasetLabel) + "\t" + txtInDataset.Text() + kCrLf;
    s += T(texts::kProjectionLabel) + "\t" + lstCandidates.Text() + kCrLf;
    // Page 4's summary always names the International 1909 spheroid, since this route has no datum
    // page.
    s += T(texts::kSpheroidLabel) + "\t" + T(texts::kInternational1909) + kCrLf;
  } else {
    s = T(texts::kInputDatasetLabel) + "\t" + txtInDataset.Text() + kCrLf + kCrLf;
    s += T(texts::kProjectionLabel) + "\t" + lstCandidates.Text() + kCrLf;
    // Parameter rows 1 to 11 are summarized. Units and zone come from their combos. Other rows
    // from 2 onward are included only when both label and box are visible and the box is not
    // blank.
    for (int row = 1; row <= 11; ++row) {
      const std::string& label = lblParams[row].Caption();
      if (label == T(texts::kUnitsLabel))
        s += "\t\t" + label + "\t" + cboUnits.Text() + kCrLf;
      else if (label == T(texts::kZoneLabel))
        s += "\t\t" + label + "\t" + cboZone.Text() + kCrLf;
      else if (row >= 2 && lblParams[row].Visible() && txtParams[row].Visible() && !rt::IsEmptyOrSpaces(txtParams[row].Text()))
        s += "\t\t" + label + "\t" + txtParams[row].Text() + kCrLf;
    }
    s += kCrLf;
    if (optDatumType[0].Value())
      s += T(texts::kDatumLabel) + "\t\t" + lstDatums.Text() + kCrLf + kCrLf;
    else if (cboSpheroid.Text() != T(kUserDefinedSpheroid))
      s += T(texts::kSpheroidLabel) + "\t\t" + cboSpheroid.Text() + kCrLf + kCrLf;
    else
      s += T(texts::kUserDefined) + ":\t" + T(texts::kSemimajorAxisLabel) + " " + txtSemiMajor.Text() + ", " +
           T(texts::kSemiminorAxisLabel) + " " + txtSemiMinor.Text() + kCrLf + kCrLf;
  }
  Text1.SetText(s);
}

ProjectionChoice frmProjectDefine::Choice() const {
  ProjectionChoice c = PageChoice();
  // The zone's item data is set only when a zone is selected.
  if (cboZone.ListIndex() >= 0) c.zoneItemData = cboZone.ItemData(cboZone.ListIndex());
  c.datumOption = optDatumType[0].Value();
  if (lstDatums.ListIndex() >= 0) c.defineDatum = {lstDatums.Text(), lstDatums.ItemData(lstDatums.ListIndex())};
  int sph = cboSpheroid.FindItem(cboSpheroid.Text());
  // A spheroid name that is not in the list, such as the user-defined one, gets item data 0.
  c.spheroid = {cboSpheroid.Text(), sph >= 0 ? cboSpheroid.ItemData(sph) : 0};
  c.semiMajor = rt::Trim(txtSemiMajor.Text());
  c.semiMinor = rt::Trim(txtSemiMinor.Text());
  c.inputPath = txtInDataset.Text();
  c.datasetKind = datasetKind_;
  c.matchPath = txtMatchDataset.Text();
  // The match dataset's kind is read only for the match task with a non-blank path.
  if (c.matchTask && !rt::IsEmptyOrSpaces(c.matchPath)) c.matchKind = GetDatasetKind(c.matchPath, hWnd());
  return c;
}

int32_t frmProjectDefine::Finish() {
  ui::Screen().SetMousePointer(ui::vbHourglass);
  std::string path = txtInDataset.Text();
  // The input is checked again here, because the dataset may have changed since page 1. A refusal
  // returns 2, as a projection text error does.
  if (rt::IsEmptyOrSpaces(path) || !FolderExists(path) || GetDatasetKind(path, hWnd()) == "INVALID") {
    ui::Screen().SetMousePointer(ui::vbDefault);
    Warn("\"" + path + "\" is not a coverage, grid or TIN." + kCrLf + T(texts::kChooseAnotherDataset));
    return 2;
  }
  try {
    ProjectionCommands built = BuildProjectionCommands(ProjectionWizard::Define, Choice());
    // Choice() is built again for the write, from the same controls.
    int32_t result = WriteProjectionFile(Choice(), built.projectionText);
    ui::Screen().SetMousePointer(ui::vbDefault);
    return result;
  } catch (const ProjectionTextError& e) {
    ui::Screen().SetMousePointer(ui::vbDefault);
    Warn(e.what());
    return 2;
  }
}

VARNELL_REGISTER_FORM(frmProjectDefine)

}  // namespace bkedit
