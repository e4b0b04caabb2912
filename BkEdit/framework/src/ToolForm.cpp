/*
 * Gives the tool forms their shared behaviour: deciding whether a catalog item is a dataset kind
 * the form's tool takes, setting up the interpreter object that decides which commands can be
 * performed, and putting the browse picture on the browse buttons. frmToolPlaceholder names a
 * tool, lists its inputs and keeps the tool-running setting in step with its own load and unload.
 * Two process-wide values carry state into the next form: the output-to-file flag, and the tool
 * that Prepare records. Prepare must run before a placeholder is constructed, because the
 * constructor reads the recorded tool once.
 */
#include "bkedit/framework/ToolForm.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/Localization.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/Texts.h"
#include "bkedit/framework/ToolPlaceholder.h"
#include "platform/host/ToolHost.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "platform/com/Creation.h"
#include "platform/host/ResourceImages.h"
#include "platform/rt/Absence.h"
#include "platform/rt/Error.h"
#include "platform/rt/Text.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

namespace bkedit {

namespace {
// Function-local static, made on first use and shared by the whole process; reading it through
// OutputToFileForNextLoad does not reset it.
bool& PendingOutputToFile() {
  static bool value = false;
  return value;
}
// Null until Prepare stores a row; it is never cleared, so a later placeholder built without
// Prepare shows the same tool again.
const ToolSpec*& PendingTool() {
  static const ToolSpec* tool = nullptr;
  return tool;
}

// The kinds of dataset a list of catalog types names: every coverage type
// ("LINECOVERAGE", "NONTOPOPOLYGONCOVERAGE") stands for the coverages, whose
// feature classes the form itself tests; "INFOTABLE" for the INFO tables.
// Empty when a type is none of the kinds known here: the form tests alone.
std::vector<std::string> DatasetKindsOf(std::string_view typeList) {
  std::vector<std::string> kinds;
  // The list is upper-cased before it is split, so "lineCoverage;info" gives "LINECOVERAGE" and
  // "INFO"; an empty piece, as from a trailing ";", is skipped.
  for (const std::string& word : platform::rt::Split(platform::rt::UCase(typeList), ";")) {
    std::string kind;
    if (word.empty()) continue;
    // Suffix test: "NONTOPOPOLYGONCOVERAGE" ends in the eight letters "COVERAGE" and so counts as
    // COVERAGE, and so does "COVERAGE" itself.
    if (word.size() >= 8 && word.compare(word.size() - 8, 8, "COVERAGE") == 0) kind = "COVERAGE";
    else if (word == "INFO" || word == "INFOTABLE") kind = "INFO";
    else if (word == "GRID" || word == "TIN" || word == "FOLDER") kind = word;
    else return {};
    // Duplicates are dropped, so "LINECOVERAGE;POLYGONCOVERAGE" yields the single kind "COVERAGE".
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(kind);
  }
  return kinds;
}
}  // namespace

// The type list passed in is replaced by the typeList of each table row whose formName compares
// equal to this form's Name(); if several rows match, the last one wins.
bool ToolForm::TakesDatasetKind(const Ptr<IDispatch>& item, const std::string& path, std::string_view ownTypes) {
  std::string_view types = ownTypes;
  for (const ToolSpec& tool : ToolTable())
    if (platform::rt::StrComp(tool.formName, Name(), true) == 0) types = tool.typeList;
  const auto kinds = DatasetKindsOf(types);
  // No known kinds means the list names some other type, and the item is taken without a warning.
  if (kinds.empty()) return true;
  // The first kind that matches returns true; for each kind the catalog test comes first, then the
  // INFO path test.
  for (const std::string& kind : kinds) {
    try {
      if (item && CatalogObjectMatchesType(item, kind)) return true;
    } catch (const platform::rt::Error& e) {
      // Only absence errors are swallowed here; any other error leaves this method.
      if (!platform::rt::IsAbsence(e)) throw;
      // An item the catalog cannot test is not of that kind; the path test below may still take it.
    }
    // A path names a dataset of each kind it holds: beside a coverage
    // "lots", the INFO table "lots" is taken as a table, as the table
    // tools' own checks take it.
    if (kind == "INFO" && !path.empty() && InfoTableExists(path)) return true;
  }
  // The warning follows only the first kind: "INFO" says not an INFO table, "FOLDER" says not a
  // workspace, and COVERAGE, GRID and TIN all get the not-a-coverage text, which is appended to
  // the path.
  std::string why = kinds.front() == "INFO"     ? GetString(texts::kIsNotAnINFOTable)
                    : kinds.front() == "FOLDER" ? GetString(texts::kIsNotAWorkspace)
                                                : GetString(texts::kNotCoverage);
  platform::ui::MsgBox(path + why, platform::ui::vbExclamation + platform::ui::vbMsgBoxSetForeground,
                       GetString(texts::kWarningTitle));
  return false;
}

void ToolForm::VaskInit(Ptr<IDispatch>& vask) {
  // A null argument makes a new object from kVaskClassId; KeepWhatTheInterpreterPerforms runs only
  // after vask_ is set, so whatever it asks of the interpreter goes to this object.
  vask_ = vask ? vask : platform::com::CreateObject(kVaskClassId);
  KeepWhatTheInterpreterPerforms();
}

// True unless InterpreterRefusal reports a refusal for this word and these options.
bool ToolForm::InterpreterPerforms(std::string_view word, const std::vector<std::string>& options) const {
  return !platform::host::InterpreterRefusal(vask_, word, options);
}

void ToolForm::KeepPerformedEntries(platform::ui::ListControl& list, std::string_view word,
                                    const std::function<std::vector<std::string>(const std::string&)>& options) {
  // The walk runs from the last index down, so removing an entry never shifts one that is still to
  // be tested. With three entries, removing index 2 leaves indices 1 and 0 where they were.
  for (int i = list.ListCount() - 1; i >= 0; --i)
    if (!InterpreterPerforms(word, options(list.List(i)))) list.RemoveItem(i);
}

// The form is shown only after the interpreter object is in place.
void ToolForm::VaskInit(Ptr<IDispatch>& vask, int32_t modality) {
  VaskInit(vask);
  Show(modality);
}

void SetOutputToFileForNextLoad(bool outputToFile) { PendingOutputToFile() = outputToFile; }
bool OutputToFileForNextLoad() { return PendingOutputToFile(); }

void WarnNoUsableInput() {
  platform::ui::MsgBox(GetString(texts::kNoUsableInput) + "\r\n" + GetString(texts::kNoUsableInputDetail),
                       platform::ui::vbExclamation, GetString(texts::kWarningTitle));
}

// --- The placeholder form.

frmToolPlaceholder::frmToolPlaceholder() : ToolForm("frmToolPlaceholder"), tool_(PendingTool()) {
  // Without a prior Prepare call the placeholder shows the first table row.
  if (!tool_) tool_ = &ToolTable().front();
  SetWidth(6000);
  SetHeight(2400);
  lblMessage.Move(120, 120, 5640, 600);
  txtInDataset.Move(120, 840, 5640, 315);
  txtInDataset.SetLocked(true);
  lblInputs.Move(120, 1200, 5640, 300);
  cmdOK.Move(4680, 1560, 1095, 375);
  cmdOK.SetCaption("OK");
  // Unloading triggers Form_Unload, which clears the running setting that Form_Load may have set.
  cmdOK.Click = [this] { platform::ui::Unload(*this); };
}

void frmToolPlaceholder::Prepare(const ToolSpec& tool) { PendingTool() = &tool; }

void frmToolPlaceholder::Form_Load() {
  // Name choice: the row's nameText when it has one; otherwise the fixed caption for
  // DeleteFeatureClass rows; otherwise the class name, so the BkRedefineItem row, which has no
  // texts, shows "BkRedefineItem".
  std::string name = tool_->nameText.IsText() ? GetString(tool_->nameText)
                     : tool_->kind == ToolKind::DeleteFeatureClass ? std::string(kDeleteFeatureClassCaption)
                                                                 : std::string(tool_->className);
  SetCaption(name);
  lblMessage.SetCaption("The form of the tool \"" + name + "\" (" + tool_->formName +
                        ") is not part of this version of the tool library yet.");
  // Only rows with formMarksRunning write the setting, "1" here and "0" again in Form_Unload.
  if (tool_->formMarksRunning)
    SaveToolSetting(GetProcessKey(), GetString(texts::kSettings), "ToolCurrentlyRunning", "1");
}

void frmToolPlaceholder::Form_Unload(int&) {
  if (tool_->formMarksRunning)
    SaveToolSetting(GetProcessKey(), GetString(texts::kSettings), "ToolCurrentlyRunning", "0");
}

// Unlike the base version, this keeps vask as given, even when it is null, and filters nothing.
void frmToolPlaceholder::VaskInit(Ptr<IDispatch>& vask) {
  // The placeholder runs nothing, so it makes no interpreter object of its own.
  vask_ = vask;
}

void frmToolPlaceholder::PrePopulate(const Variant& inputData) {
  Ptr<Collection> names;
  // A count of zero warns and leaves the text box and the input label untouched.
  if (CollectInputItems(inputData, names) == 0) {
    WarnNoUsableInput();
    return;
  }
  std::string all;
  for (int32_t i = 1; i <= names->Count(); ++i) {
    // The collection is indexed from 1; an item that is not an object is passed on as a null
    // pointer.
    Ptr<IDispatch> name = names->Item(i).IsObject() ? names->Item(i).ObjectValue() : Ptr<IDispatch>();
    std::string path = GetCatalogObjectPath(name);
    if (i == 1) txtInDataset.SetText(path);
    // Paths are joined with "; ", so the inputs "a" and "b" give "a; b"; only the first path goes
    // into txtInDataset.
    all += (i > 1 ? "; " : "") + path;
  }
  lblInputs.SetCaption("Input: " + all);
}

VARNELL_REGISTER_FORM(frmToolPlaceholder)

bool IsBrowseButton(const platform::ui::Control& control) {
  // The name must start with "cmdGet" and be longer than it, so "cmdGetInput" counts but a button
  // named just "cmdGet" does not; non-command-button controls never count.
  return dynamic_cast<const platform::ui::CommandButton*>(&control) && control.Name().size() > 6 &&
         platform::rt::StrComp(control.Name().substr(0, 6), "cmdGet", true) == 0;
}

void ToolForm::ShowBrowsePictures() {
  constexpr int32_t kPictureBrowse = 15020;
  try {
    // The picture is loaded once and the same picture is set on every browse button.
    auto browse = platform::host::ResourceImages().LoadPicture(kPictureBrowse);
    const platform::ui::Picture picture = PictureOfBitmap(browse->Handle());
    for (platform::ui::Control* c : Controls()) {
      if (!IsBrowseButton(*c)) continue;
      auto& button = static_cast<platform::ui::CommandButton&>(*c);
      button.SetStyle(1);
      button.SetPicture(picture);
    }
  } catch (const platform::rt::RuntimeError&) {  // default: optional part
    // Without the picture the browse buttons show their captions.
  }
}

}  // namespace bkedit
