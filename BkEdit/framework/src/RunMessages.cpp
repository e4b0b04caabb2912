/*
 * Shows a run's messages and reports tool errors. frmOutInfo lists messages in a locked rich-text
 * box that can be copied but not edited, and its OK button unloads it. ShowMessages picks a prompt
 * by run status and opens that window modally only when the user answers Yes. Separately, when a
 * run failed, it asks the grid to highlight the failed row. HandleToolError resets the mouse
 * pointers, closes a visible processing window and reports the error by kind. Depending on the
 * exit mode, it then unloads the tool's form and sets the tool-running setting back to "0".
 */
#include "bkedit/framework/RunMessages.h"

#include <exception>

#include "bkedit/framework/Localization.h"
#include "bkedit/framework/Runners.h"
#include "bkedit/framework/Texts.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "bkedit/framework/frmProcessing.h"
#include "platform/com/Call.h"
#include "platform/rt/Error.h"
#include "platform/rt/Text.h"
#include "platform/ui/Clipboard.h"

namespace bkedit {

using platform::ui::Clipboard;
using platform::ui::Form;
using platform::ui::FormRef;
using platform::ui::Forms;
using platform::ui::MsgBox;
using platform::ui::Screen;
using platform::ui::Unload;
using platform::ui::vbCritical;
using platform::ui::vbDefault;
using platform::ui::vbExclamation;
using platform::ui::vbHourglass;
using platform::ui::vbInformation;
using platform::ui::vbModal;
using platform::ui::vbMsgBoxSetForeground;
using platform::ui::vbNo;
using platform::ui::vbRightButton;
using platform::ui::vbYes;
using platform::ui::vbYesNo;

frmOutInfo::frmOutInfo() : Form("frmOutInfo") {
  // Resize keeps the box's margins: 4 times its left across, 35 times down.
  SetWidth(7200);
  SetHeight(5400);
  Label1.Move(60, 60, 6960, 255);
  rtbErrors.Move(60, 360, 6960, 3300);
  rtbErrors.SetLocked(true);  // read: selected and copied, never edited
  cmdOK.Move(5805, 3900, 1215, 375);
  SetCaption("Error messages");
  Label1.SetCaption("The following messages were generated:");
  cmdOK.SetCaption("OK");
  cmdOK.SetDefault(true);
  mnuEdit.SetVisible(false);
  mnuCopy.SetParentMenu(&mnuEdit);
  // OK only unloads the window. ShowMessages waits on the modal Show until this happens.
  cmdOK.Click = [this] { Unload(*this); };
  rtbErrors.MouseUp = [this](int button, int, double, double) {
    if (button == vbRightButton) PopupMenu(mnuEdit);
  };
  mnuCopy.Click = [this] { mnuCopy_Click(); };
}

void frmOutInfo::Form_Load() {
  LocalizeFormFonts(*this);
  SetCaption(GetString(texts::kErrorMessages));
  Label1.SetCaption(GetString(texts::kTheFollowingMessagesWereGeneratedLabel));
  cmdOK.SetCaption(GetString(texts::kRunMessagesOK));
  mnuEdit.SetCaption(GetString(texts::kEdit));
  mnuCopy.SetCaption(GetString(texts::kCopy));
  // Passes -1 when the AlwaysOnTop setting reads as true and 0 otherwise, so the window follows
  // the tool's stay-on-top choice.
  SetWindowTopmost(hWnd(), SettingAsBool(GetToolSetting(GetProcessKey(), kSectionSettings, kAlwaysOnTop, "0"))
                               ? -1
                               : 0);
}

// Keeps the constructor's layout. With left 60 and the form at 7200 by 5400, the box gets 7200 -
// 240 = 6960 across and 5400 - 2100 = 3300 down. The button goes to 360 + 3300 + 240 = 3900, the
// same sizes the constructor sets.
void frmOutInfo::Form_Resize() {
  try {
    const double left = rtbErrors.Left();
    const double width = Width() - 4 * left;
    const double height = Height() - 35 * left;
    if (width <= 0 || height <= 0) return;  // too small: keep the previous sizes
    rtbErrors.SetWidth(width);
    rtbErrors.SetHeight(height);
    cmdOK.SetTop(rtbErrors.Top() + rtbErrors.Height() + 4 * left);
  } catch (const platform::rt::Error&) {  // default: refused by a control
    // A size the controls refuse: they keep their previous sizes.
  }
}

// Copy takes the selected part of the messages, or all of them when none is
// selected: a right click selects nothing, and an empty copy would only
// empty the clipboard.
void frmOutInfo::mnuCopy_Click() {
  const std::string selected = rtbErrors.SelText();
  // Clears the clipboard first, so no other format from an earlier copy stays beside the new text.
  Clipboard::Clear();
  Clipboard::SetText(selected.empty() ? rtbErrors.Text() : selected);
}

VARNELL_REGISTER_FORM(frmOutInfo)

namespace {

void ShowMessages(const std::string& caption, RunStatus status, const std::vector<std::string>& lines, bool showSuccess,
                  const platform::com::Ptr<platform::com::IDispatch>& grid, int32_t failedRow) {
  // Every prompt is a Yes/No box. It comes to the foreground only when the AlwaysOnTop setting is
  // exactly 1.
  int buttons = vbYesNo;
  if (SettingAsNumber(GetToolSetting(GetProcessKey(), kSectionSettings, kAlwaysOnTop, "0")) == 1) {
    buttons += vbMsgBoxSetForeground;
  }
  // Starts as No. A success with showSuccess off, or any other status, asks nothing and never
  // opens the window.
  int answer = vbNo;
  bool asked = false;
  if (status == RunStatus::Succeeded && showSuccess) {
    answer = MsgBox(caption + GetString(texts::kWasSuccessfullyExecuted) + GetString(texts::kWouldYouLikeToSee),
                    buttons + vbInformation, GetString(texts::kExecutionComplete));
    asked = true;
  } else if (status == RunStatus::Warned) {
    answer = MsgBox(GetString(texts::kAWarningWasGeneratedByHead) + caption + GetString(texts::kRunMessagesBlank) +
                        "\r\n" + GetString(texts::kWouldYouLikeToSee),
                    buttons + vbExclamation, GetString(texts::kWarningTitle));
    asked = true;
  } else if (status == RunStatus::Failed) {
    answer = MsgBox(GetString(texts::kAnErrorWasGeneratedByHead) + caption + GetString(texts::kRunMessagesBlank) +
                        "\r\n" + GetString(texts::kWouldYouLikeToSee),
                    buttons + vbCritical, GetString(texts::kExecutionError));
    asked = true;
  }
  if (asked && answer == vbYes) {
    std::string text;
    // Joins the lines with CRLF between them and no trailing break, so ["a","b"] becomes "a\r\nb"
    // and an empty list gives an empty box.
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? "\r\n" : "") + lines[i];
    FormRef<frmOutInfo> window;
    window->rtbErrors.SetText(text);
    // Only a success gets the output caption. Warnings and failures keep the error caption set
    // when the form loads.
    if (status == RunStatus::Succeeded) window->SetCaption(GetString(texts::kOutputMessages));
    // Shows the normal pointer while the modal window is open, then puts the hourglass back once
    // it closes.
    Screen().SetMousePointer(vbDefault);
    window->Show(vbModal);
    Screen().SetMousePointer(vbHourglass);
  }
  // Runs whether or not the messages were viewed. It needs a failure, a grid and a row of at least
  // 1, so a caller passes 0 to skip it.
  if (status == RunStatus::Failed && grid && failedRow > 0) platform::com::Call(grid, "HighLightRow", {failedRow});
}

}  // namespace

void ShowBatchMessages(const std::string& caption, RunStatus status, const std::vector<std::string>& runLog,
                       bool showSuccess, const platform::com::Ptr<platform::com::IDispatch>& grid,
                       int32_t failedRow) {
  ShowMessages(caption, status, runLog, showSuccess, grid, failedRow);
}

void ShowBatchMessagesEx(const std::string& caption, RunStatus status,
                         const platform::com::Ptr<platform::com::IDispatch>& messages, bool showSuccess,
                         const platform::com::Ptr<platform::com::IDispatch>& grid, int32_t failedRow) {
  // Only the first 1000 items of the message list are shown.
  ShowMessages(caption, status, MessageItems(messages, 1000), showSuccess, grid, failedRow);
}

std::string ReasonOfErrorBeingHandled() {
  // Outside a catch handler there is no current exception, so the reason is empty and no reason
  // line is added.
  if (!std::current_exception()) return {};
  return platform::rt::Trim(platform::rt::DescribeCurrentException());
}

void HandleToolError(Form& form, ToolErrorExit exit, ToolErrorKind kind) {
  // The reason is read first, before the later calls that show boxes and unload windows.
  const std::string reason = ReasonOfErrorBeingHandled();
  form.SetMousePointer(vbDefault);
  Screen().SetMousePointer(vbDefault);
  // A processing window left open by the failed run is closed, but only when it is loaded and
  // visible.
  if (Forms::IsLoaded<frmProcessing>() && Forms::Get<frmProcessing>().Visible()) {
    Unload(Forms::Get<frmProcessing>());
  }
  const std::string caption = form.Caption();
  std::string message;
  bool unloadHere = false;
  switch (kind) {
    case ToolErrorKind::Browsing: message = "An error occurred while browsing for data."; break;
    case ToolErrorKind::DragDrop: message = "An error occurred during the drag/drop operation."; break;
    case ToolErrorKind::Starting:
      message = "An error occurred while starting '" + caption + "'.";
      unloadHere = true;
      break;
    case ToolErrorKind::Executing: message = "An error occurred while executing '" + caption + "'."; break;
    // Silent shows no box, but the unloading below still applies.
    case ToolErrorKind::Silent: break;
    // Running and any other kind fall here with the generic running message.
    default:
      message = "An error occurred while running '" + caption + "'.";
      break;
  }
  // The reason the error has, under the fixed line; then, for the run's
  // error, that the tool closes, only when it does.
  if (!message.empty() && !reason.empty()) message += "\r\n" + reason;
  if (kind == ToolErrorKind::Running && exit == ToolErrorExit::UnloadForm) message += "\r\nUnloading the tool.";
  if (!message.empty()) {
    MsgBox(message, vbCritical + vbMsgBoxSetForeground, GetString(texts::kBenchkitWarning));
  }
  // A start error unloads the form even when the caller keeps it. With UnloadForm, the block below
  // does the unloading instead, so the form is never unloaded twice.
  if (unloadHere && exit != ToolErrorExit::UnloadForm && form.IsLoaded()) Unload(form);
  if (exit == ToolErrorExit::UnloadForm) {
    if (form.IsLoaded()) Unload(form);
    // Sets the tool-running setting back to "0" only on this exit, after the form is gone.
    SaveToolSetting(GetProcessKey(), GetString(texts::kSettings), GetString(texts::kToolCurrentlyRunning), "0");
  }
}

void ShowFileReadError() {
  MsgBox(GetString(texts::kTheFileDoesNotHold), vbExclamation + vbMsgBoxSetForeground, GetString(texts::kFileError));
}

}  // namespace bkedit
