/*
 * Stands in for a person at the screen during tests. Constructing a ScriptedUser installs it as
 * the dialog backend and its destructor puts the previous backend back, so its lifetime must
 * enclose the code it drives. A test first announces, in order, the message box answers, file
 * choices, modal form actions and pop-up items it expects; each backend call then takes the oldest
 * entry of its own kind. A dialog nobody announced, or one that differs from its announcement,
 * throws UnexpectedDialog. Pending reports whatever was announced but never used.
 */
#include "platform/ui/ScriptedUser.h"

#include <exception>
#include <iostream>

#include "Internal.h"
#include "platform/rt/Text.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"

namespace platform::ui {
namespace {

using detail::ControlPath;

std::string DescribeForm(const Form& f) { return "\"" + f.Caption() + "\" (" + f.Name() + ")"; }

std::string BoxText(const MessageBoxRequest& r) { return "\"" + r.Title + "\": " + r.Prompt; }

// An answer passes only if it is one of the buttons of the box's set; an unknown set accepts no
// answer, so any scripted reply to it fails.
bool AnswerAllowed(int buttonSet, int result) {
  switch (buttonSet) {
    case vbOKOnly: return result == vbOK;
    case vbOKCancel: return result == vbOK || result == vbCancel;
    case vbAbortRetryIgnore: return result == vbAbort || result == vbRetry || result == vbIgnore;
    case vbYesNoCancel: return result == vbYes || result == vbNo || result == vbCancel;
    case vbYesNo: return result == vbYes || result == vbNo;
    case vbRetryCancel: return result == vbRetry || result == vbCancel;
    default: return false;
  }
}

}  // namespace

std::string AnswerName(int result) {
  switch (result) {
    case vbOK: return "OK";
    case vbCancel: return "Cancel";
    case vbAbort: return "Abort";
    case vbRetry: return "Retry";
    case vbIgnore: return "Ignore";
    case vbYes: return "Yes";
    case vbNo: return "No";
    default: return "(none)";
  }
}

// Tries every code from vbOK to vbNo against its name, ignoring case; 0 means the name matches
// none, the same value an unanswered BoxRecord keeps.
int AnswerFromName(std::string_view name) {
  for (int r = vbOK; r <= vbNo; ++r)
    if (rt::SameText(AnswerName(r), name)) return r;
  return 0;
}

// Records how many exceptions were in flight and which signal was raised at construction, so the
// destructor can tell whether a new exception, and a new signal, ended the scripted user.
ScriptedUser::ScriptedUser()
    : previous_(SetBackend(this)), unwinding_(std::uncaught_exceptions()), lastSignal_(ScriptedUserSignal::Raised()) {}

ScriptedUser::~ScriptedUser() {
  SetBackend(previous_);
  // Left by an exception after a signal of its own: the test framework names
  // no text for a signal, so it is printed here.
  if (std::uncaught_exceptions() > unwinding_ && ScriptedUserSignal::Raised() != lastSignal_)
    std::cerr << "the scripted user's last signal: " << ScriptedUserSignal::Last() << std::endl;
}

// ---------------------------------------------------------------- announcing

ScriptedUser& ScriptedUser::AnswerNextBox(int result, std::string expectedText) {
  answers_.push_back({result, std::move(expectedText)});
  return *this;
}

ScriptedUser& ScriptedUser::ChooseNextFile(std::string windowsPath) {
  files_.emplace_back(std::move(windowsPath));
  return *this;
}

ScriptedUser& ScriptedUser::CancelNextFile() {
  files_.emplace_back(std::nullopt);
  return *this;
}

ScriptedUser& ScriptedUser::OnModal(std::string formName, std::function<void(Form&)> act) {
  modals_.push_back({std::move(formName), std::move(act)});
  return *this;
}

ScriptedUser& ScriptedUser::ChooseNextPopupItem(std::string menuName) {
  popups_.push_back(std::move(menuName));
  return *this;
}

void ScriptedUser::SetModalFallback(std::function<void(Form&)> fallback) { modalFallback_ = std::move(fallback); }

void ScriptedUser::SetBoxObserver(std::function<void(const BoxRecord&)> observer) {
  boxObserver_ = std::move(observer);
}

// Lists answers first, then files, modals and pop-ups, each kind in the order it was announced, so
// the first entry is the oldest answer still waiting.
std::vector<std::string> ScriptedUser::Pending() const {
  std::vector<std::string> r;
  for (auto& a : answers_)
    r.push_back("a message box to answer " + AnswerName(a.result) +
                (a.expectedText.empty() ? "" : " (mentioning \"" + a.expectedText + "\")"));
  for (auto& f : files_) r.push_back("a file dialog to " + (f ? "choose " + *f : std::string("cancel")));
  for (auto& m : modals_) r.push_back("the modal form " + m.formName);
  for (auto& p : popups_) r.push_back("a pop-up menu to choose " + (p.empty() ? std::string("nothing") : p));
  return r;
}

// ---------------------------------------------------------------- backend

int ScriptedUser::MessageBox(const MessageBoxRequest& request) {
  // Result stays 0 unless the answer passes every check, so a failed box is logged with no answer.
  BoxRecord record{request.Title, request.Prompt, request.ButtonSet(), request.Icon(), request.Buttons, 0};
  // Every outcome, failures included, is logged before returning or throwing, so LastBox and the
  // observer also see the box that broke the script.
  auto logged = [&] {
    boxes_.push_back(record);
    if (boxObserver_) boxObserver_(boxes_.back());
  };
  if (answers_.empty()) {
    logged();
    throw UnexpectedDialog("unexpected message box " + BoxText(request));
  }
  // The oldest answer is taken even when its checks then fail; an empty expected text matches any
  // prompt.
  BoxAnswer answer = std::move(answers_.front());
  answers_.pop_front();
  if (!answer.expectedText.empty() && !detail::Contains(request.Prompt, answer.expectedText)) {
    logged();
    throw UnexpectedDialog("the message box " + BoxText(request) + " does not mention \"" + answer.expectedText + "\"");
  }
  if (!AnswerAllowed(request.ButtonSet(), answer.result)) {
    logged();
    throw UnexpectedDialog("the message box " + BoxText(request) + " has no button " + AnswerName(answer.result));
  }
  record.Result = answer.result;
  logged();
  return answer.result;
}

// A queued action wins over the fallback, and the form name is compared ignoring case. Afterwards
// the form must be unloaded or hidden, otherwise the modal run would never return.
void ScriptedUser::RunModal(Form& form) {
  if (!modals_.empty()) {
    ModalAct next = std::move(modals_.front());
    modals_.pop_front();
    if (!rt::SameText(next.formName, form.Name()))
      throw UnexpectedDialog("the modal form " + DescribeForm(form) + " came where " + next.formName + " was expected");
    next.act(form);
  } else if (modalFallback_) {
    modalFallback_(form);
  } else {
    throw UnexpectedDialog("unexpected modal form " + DescribeForm(form));
  }
  if (form.IsLoaded() && form.Visible())
    throw UnexpectedDialog("the modal form " + DescribeForm(form) + " is still open after its actions");
}

std::optional<std::string> ScriptedUser::FileDialog(const FileDialogRequest& request) {
  if (files_.empty())
    throw UnexpectedDialog("unexpected " + std::string(request.Save ? "save" : "open") + " dialog \"" +
                           request.DialogTitle + "\"");
  // An empty optional stands for a cancelled dialog, as CancelNextFile queues it.
  auto chosen = std::move(files_.front());
  files_.pop_front();
  return chosen;
}

Menu* ScriptedUser::PopupMenu(Form& form, Menu& menu) {
  if (popups_.empty()) throw UnexpectedDialog("unexpected pop-up menu " + ControlPath(menu));
  std::string name = std::move(popups_.front());
  popups_.pop_front();
  // An empty name means the person dismissed the menu without choosing an item.
  if (name.empty()) return nullptr;
  // The item is looked up by name among the form's controls, not only within the pop-up menu.
  auto* item = dynamic_cast<Menu*>(form.FindControl(name));
  if (!item) throw UserActionError("the pop-up menu " + ControlPath(menu) + " has no item " + name);
  return &ChoosePopupItem(menu, *item);
}

}  // namespace platform::ui
