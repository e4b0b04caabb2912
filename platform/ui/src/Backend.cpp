/*
 * Keeps process-wide slots for the active UI backend and display, and falls back to a backend that
 * throws UnexpectedDialog for every dialog when none is set. SetBackend and SetDisplay store a new
 * pointer and return the old one, so a caller can put it back later. ScriptedUserSignal records
 * each construction in per-thread state that Last and Raised report.
 */
#include "platform/ui/Backend.h"

#include <string>
#include <utility>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace platform::ui {

namespace {
// Thread-local, so Last and Raised see only signals constructed on the calling thread.
thread_local std::string lastSignal;
thread_local unsigned long raised = 0;
}  // namespace

// Each construction overwrites the last message and adds one to the count; destruction changes
// neither.
ScriptedUserSignal::ScriptedUserSignal(std::string what) : what_(std::move(what)) {
  lastSignal = what_;
  ++raised;
}
ScriptedUserSignal::~ScriptedUserSignal() = default;
const std::string& ScriptedUserSignal::Last() { return lastSignal; }
unsigned long ScriptedUserSignal::Raised() { return raised; }

namespace {

// Headless without a script: every dialog is unexpected.
class Unscripted : public Backend {
 public:
  int MessageBox(const MessageBoxRequest& r) override {
    throw UnexpectedDialog("unexpected message box \"" + r.Title + "\": " + r.Prompt);
  }
  void RunModal(Form& f) override {
    throw UnexpectedDialog("unexpected modal form \"" + f.Caption() + "\" (" + f.Name() + ")");
  }
  std::optional<std::string> FileDialog(const FileDialogRequest& r) override {
    throw UnexpectedDialog("unexpected file dialog \"" + r.DialogTitle + "\"");
  }
  Menu* PopupMenu(Form& f, Menu& m) override {
    throw UnexpectedDialog("unexpected pop-up menu " + f.Name() + "." + m.Name());
  }
};

// Returns a reference to a static that starts null, so SetBackend can assign through it.
Backend*& Current() {
  static Backend* current = nullptr;
  return current;
}

Display*& CurrentDisplaySlot() {
  static Display* display = nullptr;
  return display;
}

}  // namespace

Display* CurrentDisplay() { return CurrentDisplaySlot(); }

Display* SetDisplay(Display* display) {
  Display* previous = CurrentDisplaySlot();
  CurrentDisplaySlot() = display;
  return previous;
}

Backend& CurrentBackend() {
  static Unscripted unscripted;
  Backend* b = Current();
  // A null slot, including after SetBackend(nullptr), yields the throwing fallback instead.
  return b ? *b : unscripted;
}

bool HasBackend() { return Current() != nullptr; }

Backend* SetBackend(Backend* backend) {
  Backend* previous = Current();
  Current() = backend;
  return previous;
}

}  // namespace platform::ui
