#pragma once
// The word processor, "Word.Application", as the programs use it: create the
// application, open a document through its Documents collection (read-only
// as a rule) and make the application visible.
//
//   Ptr<IDispatch> word = CreateObject("Word.Application");
//   Ptr<IDispatch> docs = Call(word, "Documents").ToObject();
//   Call(docs, "Open", {path, Variant::Missing(), true});
//   PutProperty(word, "Visible", true);
//
// There is no word processor here: every document opened is recorded (the
// request), and when an application becomes visible its documents are handed
// to the document viewer. The default viewer is the desktop's (xdg-open),
// and only where a desktop exists (DISPLAY or WAYLAND_DISPLAY is set);
// elsewhere nothing is shown. Tests put a viewer of their own in place.
//
// Members: Documents (property), Visible (property), Quit (method).
// Documents: Count (property), Open(FileName, [ConfirmConversions],
// [ReadOnly]) -> Document. Document: FullName, ReadOnly (properties).
// A file that does not exist raises error 5174 "This file could not be
// found." and opens nothing.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/com/Guid.h"

namespace platform::office {

inline constexpr com::Guid kWordClassId{"{7A1E2C10-5B3D-4F60-9C21-3E0A51D7B001}"};
inline constexpr const char* kWordProgId = "Word.Application";
inline constexpr uint16_t kFileNotFound = 5174;

// Makes "Word.Application" creatable in this process; calling it again is
// harmless.
void RegisterWord();

// One Open call: the path as given and whether it asked for read-only.
struct DocumentRequest {
  std::string path;
  bool readOnly = false;
};

// The documents opened in this process so far, first first; and a fresh start.
std::vector<DocumentRequest> OpenedDocuments();
void ClearOpenedDocuments();

// Shows one document file (a path of this system). Set a viewer to replace
// the desktop's; an empty one restores it.
using DocumentViewer = std::function<void(const std::filesystem::path&)>;
void SetDocumentViewer(DocumentViewer viewer);

// The desktop's viewer: starts "xdg-open <file>" without waiting, where a
// desktop exists; does nothing elsewhere. True when a viewer took the file;
// false without a desktop, without xdg-open, or when it found no viewer.
bool DesktopViewer(const std::filesystem::path& file);

}  // namespace platform::office
