/*
 * Asks whether an existing file should be appended to or overwritten, and keeps the answer after
 * the form is gone. The option buttons set saveOperation_, Cancel replaces it with kSaveCancel,
 * and Form_Unload copies it into a file-level value that LastSaveOperation returns, so callers
 * read the choice once the form has unloaded. ApplyLayoutMetrics can resize the form and its
 * controls from numbered sizes of the layout service.
 */
#include "bkedit/framework/frmFileExists.h"

#include <string>

#include "bkedit/framework/Localization.h"
#include "bkedit/framework/Texts.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "platform/host/LayoutMetrics.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"

namespace bkedit {

namespace {

// A size from the layout service, or the design value when it has none.
double MetricOrDesign(int32_t number, double designValue) {
  try {
    return platform::rt::ReadFileNumber(platform::host::LayoutMetrics().GetString(number)).value_or(designValue);
  } catch (const platform::rt::RuntimeError&) {  // default: not there
    return designValue;  // the service has no such size
  }
}

// Holds append until a form first unloads, and is one value shared by all instances of the form.
int16_t lastSaveOperation = kSaveAppend;

}  // namespace

int16_t frmFileExists::LastSaveOperation() noexcept { return lastSaveOperation; }

void frmFileExists::Form_Unload(int& /*Cancel*/) { lastSaveOperation = saveOperation_; }

frmFileExists::frmFileExists() : Form("frmFileExists") {
  SetWidth(6000);
  SetHeight(2595);
  lblExists.Move(120, 120, 5640, 255);
  fraOptions.Move(120, 480, 5640, 1095);
  OptAppend.Move(120, 240, 5400, 255);
  optOverWrite.Move(120, 600, 5400, 255);
  cmdOK.Move(1875, 1695, 1215, 375);
  cmdCancel.Move(3210, 1695, 1215, 375);
  cmdHelp.Move(4545, 1695, 1215, 375);
  SetCaption("File exists");
  OptAppend.SetContainer(fraOptions);
  optOverWrite.SetContainer(fraOptions);
  OptAppend.Click = [this] { Option_Click(); };
  optOverWrite.Click = [this] { Option_Click(); };
  cmdOK.SetDefault(true);
  cmdCancel.SetCancel(true);
  cmdOK.Click = [this] { platform::ui::Unload(*this); };
  // Cancel sets kSaveCancel before unloading because Form_Unload records whatever saveOperation_
  // holds; OK keeps the choice the options last made.
  cmdCancel.Click = [this] {
    saveOperation_ = kSaveCancel;
    platform::ui::Unload(*this);
  };
  cmdHelp.Click = [] {};
}

void frmFileExists::Form_Load() {
  LocalizeFormFonts(*this);
  LocalizeFormTexts(*this);
  // Reset on each load so that an earlier showing's cancel or overwrite does not carry over.
  saveOperation_ = kSaveAppend;
  RestoreFormPosition(*this);
  // Texts 25107 to 25109 and 25001 to 25003 may be missing from the string
  // service; the design wording stands in.
  SetCaption(GetString(texts::kFileExists));
  lblExists.SetCaption(GetString(texts::kTheFileAlreadyExistsDoLabel));
  cmdOK.SetCaption(GetString(texts::kFileExistsOK));
  cmdCancel.SetCaption(GetString(texts::kFileExistsCancel));
  cmdHelp.SetCaption(GetString(texts::kHelpButton));
  OptAppend.SetValue(true);
}

void frmFileExists::Option_Click() {
  saveOperation_ = OptAppend.Value() ? kSaveAppend : kSaveOverwrite;
}

void frmFileExists::ApplyLayoutMetrics() {
  SetWidth(MetricOrDesign(14900, Width()));
  platform::ui::Control* controls[] = {&lblExists, &fraOptions, &OptAppend, &optOverWrite,
                                       &cmdOK,     &cmdCancel,  &cmdHelp};
  // Numbers go in array order, left then width: lblExists takes 14901 and 14902, and so on through
  // cmdHelp with 14913 and 14914, so reordering the array shifts every later control's numbers.
  // The height stays as designed.
  int32_t number = 14901;
  for (platform::ui::Control* c : controls) {
    c->SetLeft(MetricOrDesign(number++, c->Left()));
    c->SetWidth(MetricOrDesign(number++, c->Width()));
  }
}

VARNELL_REGISTER_FORM(frmFileExists)

}  // namespace bkedit
