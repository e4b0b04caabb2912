#pragma once
// The Help buttons that open a document in the word processor: each click
// creates a new word-processor application into WordApp, opens the document
// read-only through its Documents collection and makes the application
// visible.

#include <string>

namespace tributa {

// "<App.Path>\documentation\SILTRA.doc", the erosion suite's help document.
std::string SiltraHelpPath();

// Opens the document as above. When the word processor cannot be started or
// the document cannot be opened, a message box says so; WordApp then keeps
// the application it held before (or, when only the document failed, the new
// one). The result says whether the document was opened.
bool OpenHelpDocument(const std::string& path);

}  // namespace tributa
