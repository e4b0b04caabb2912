#include "platform/office/Word.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <utility>

#include "platform/com/Creation.h"
#include "platform/com/DispatchError.h"
#include "platform/com/Object.h"
#include "platform/com/Server.h"
#include "platform/files/Paths.h"
#include "platform/rt/Error.h"

extern char** environ;

namespace platform::office {

using com::Arguments;
using com::Variant;

namespace {

constexpr const char* kWordSource = "Word";

// Shared by every application instance in the process; the mutex guards both the request list and
// the installed viewer.
struct Recorded {
  std::mutex mutex;
  std::vector<DocumentRequest> requests;
  DocumentViewer viewer;
};

Recorded& State() {
  static Recorded state;
  return state;
}

// The viewer is copied under the lock and called after it is released, so a viewer that calls
// SetDocumentViewer or OpenedDocuments does not try to lock the same non-recursive mutex again.
void View(const std::filesystem::path& file) {
  DocumentViewer viewer;
  {
    std::lock_guard lock(State().mutex);
    viewer = State().viewer;
  }
  if (viewer) {
    viewer(file);
  } else {
    // DesktopViewer's result is ignored, so a document that cannot be shown is still marked shown.
    DesktopViewer(file);
  }
}

class Document : public com::Object {
 public:
  Document(std::string fullName, std::filesystem::path file, bool readOnly)
      : Object("Document", Members()), fullName_(std::move(fullName)), file_(std::move(file)),
        readOnly_(readOnly) {}

  const std::filesystem::path& File() const { return file_; }
  bool Shown() const { return shown_; }
  void MarkShown() { shown_ = true; }

  static const com::MemberTable& Members() {
    using enum com::CallKind;
    static const com::MemberTable table = com::MemberTable::Of<Document>({
        {1, "FullName", PropertyGet, 0, 0, [](Document& self, Arguments&) -> Variant { return self.fullName_; }},
        {2, "ReadOnly", PropertyGet, 0, 0, [](Document& self, Arguments&) -> Variant { return self.readOnly_; }},
    });
    return table;
  }

 private:
  std::string fullName_;
  std::filesystem::path file_;
  bool readOnly_;
  bool shown_ = false;
};

class Documents : public com::Object {
 public:
  Documents() : Object("Documents", Members()) {}

  // Visible application: each document goes to the viewer once.
  void ShowAll() {
    // Setting this first makes every later Open show its new document at once.
    visible_ = true;
    for (auto& document : documents_) {
      // ShowAll can run many times, for example Visible set true twice, and this flag keeps each
      // document from reaching the viewer again.
      if (document->Shown()) continue;
      document->MarkShown();
      View(document->File());
    }
  }
  void Close() { documents_.clear(); }

  static const com::MemberTable& Members() {
    using enum com::CallKind;
    static const com::MemberTable table = com::MemberTable::Of<Documents>({
        {1, "Count", PropertyGet, 0, 0,
         [](Documents& self, Arguments&) -> Variant { return static_cast<int32_t>(self.documents_.size()); }},
        {2, "Open", Method, 3, 2, [](Documents& self, Arguments& args) -> Variant { return self.Open(args); }},
    });
    return table;
  }

 private:
  Variant Open(Arguments& args) {
    const std::string name = args.String(0);
    // The flag is true only when a third argument is present, not missing and true; Open("a.doc",
    // x) records false.
    const bool readOnly = args.Count() > 2 && !args.IsMissing(2) && args.Bool(2);
    {
      std::lock_guard lock(State().mutex);
      // The request is recorded before the file is checked, so OpenedDocuments also lists names
      // that then fail as not found.
      State().requests.push_back({name, readOnly});
    }
    std::filesystem::path file;
    try {
      file = platform::files::ToNative(name);
    } catch (const platform::rt::RuntimeError&) {  // default: unmapped
      file.clear();
    }
    // With an error_code, a failing status check counts as not found instead of throwing.
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) {
      throw com::DispatchError(kFileNotFound, "This file could not be found.\r\n(" + name + ")", kWordSource);
    }
    auto document = com::Make<Document>(name, file, readOnly);
    documents_.push_back(document);
    if (visible_) ShowAll();
    return Variant(document);
  }

  std::vector<com::Ptr<Document>> documents_;
  bool visible_ = false;
};

class WordApplication : public com::Object {
 public:
  WordApplication() : Object("Application", Members()), documents_(com::Make<Documents>()) {}

  static const com::MemberTable& Members() {
    using enum com::CallKind;
    static const com::MemberTable table = com::MemberTable::Of<WordApplication>({
        {1, "Documents", PropertyGet, 0, 0,
         [](WordApplication& self, Arguments&) -> Variant { return Variant(self.documents_); }},
        {2, "Visible", PropertyGet, 0, 0, [](WordApplication& self, Arguments&) -> Variant { return self.visible_; }},
        {2, "Visible", PropertyPut, 1, 0,
         [](WordApplication& self, Arguments& args) -> Variant {
           // Showing happens only on a change to true; setting false hides nothing already shown.
           self.visible_ = args.Bool(0);
           if (self.visible_) self.documents_->ShowAll();
           return {};
         }},
        {3, "Quit", Method, 0, 0,
         [](WordApplication& self, Arguments&) -> Variant {
           // Only the list is emptied; the same Documents object is still returned by the
           // Documents property after Quit.
           self.documents_->Close();
           self.visible_ = false;
           return {};
         }},
    });
    return table;
  }

 private:
  com::Ptr<Documents> documents_;
  bool visible_ = false;
};

}  // namespace

void RegisterWord() {
  com::RegisterLocalClass(com::ClassEntry::Of<WordApplication>(kWordClassId, kWordProgId, "Word processor"));
}

std::vector<DocumentRequest> OpenedDocuments() {
  std::lock_guard lock(State().mutex);
  // A copy is returned, so the caller reads it without holding the lock.
  return State().requests;
}

void ClearOpenedDocuments() {
  std::lock_guard lock(State().mutex);
  State().requests.clear();
}

void SetDocumentViewer(DocumentViewer viewer) {
  std::lock_guard lock(State().mutex);
  State().viewer = std::move(viewer);
}

bool DesktopViewer(const std::filesystem::path& file) {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  // Without an X11 or Wayland display nothing is launched and the call reports false.
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY")) return false;
  // The viewer is started as its own program (no shell reads the name) and
  // runs on without us; a viewer that cannot start shows nothing.
  std::string path = file.string();
  // posix_spawnp takes non-const char* arguments, hence the writable array rather than a string
  // literal.
  char program[] = "xdg-open";
  char* argv[] = {program, path.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
  // xdg-open hands the file over and ends at once; collect it. It ends
  // with status 0 only when a viewer took the file.
  int status = 0;
  // Waiting reaps the child; a wait that fails or returns another pid counts as not shown.
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace platform::office
