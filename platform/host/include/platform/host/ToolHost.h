#pragma once
// ToolHost: the small tool host. It finds a registered tool library by its
// type library identifier, lists the library's tools, and starts one on
// input datasets, as the tool host does: it hands the tool the host
// application, the interpreter object and the modality, then calls its start.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Guid.h"
#include "platform/com/Ptr.h"
#include "platform/host/Catalog.h"

namespace platform::host {

struct ToolEntry {
  std::string className;  // "BkClean"
  std::string progId;     // "BkEdit.BkClean"
  std::string name;       // the tree name, else the command caption
  std::string treeLocation;
  std::string commandName;  // "" for a tool without a command
  // The interpreter's command words the tool runs (its "EngineCommands"
  // property, ";"-separated); none when it runs none or does not say.
  std::vector<std::string> engineWords;
};

// Why the interpreter behind a Vask object does not perform a command with
// the options a tool would give it ("BUILD POINT is not performed by this
// interpreter"): the interpreter's own list, asked through a variable of
// its own ("&s .toolbox_refused [show refused <word> {<option> ...}]");
// nothing when it performs them, or when it gives no answer (an interpreter
// without that list performs every command and option the tools send). A
// word or option the name rules refuse is not sent and answered with
// nothing.
std::optional<std::string> InterpreterRefusal(const com::Ptr<com::IDispatch>& vask, std::string_view word,
                                              const std::vector<std::string>& options = {});
// Why the interpreter runs none of a tool's commands (the refusal of its
// first word), or nothing when it runs one of them or the tool names none.
std::optional<std::string> ToolRefusal(const ToolEntry& tool, const com::Ptr<com::IDispatch>& vask);

// The library file of a registered type library, or an empty path.
std::filesystem::path RegisteredLibraryFile(const com::Guid& libid);

// Registers `libraryFile` (its DllRegisterServer, in one write) unless the
// type library is registered from another file. Registered from this one, the
// registration is made again, which writes only what is missing (classes a
// registration stopped half way left out). RuntimeError when the file cannot
// be loaded or fails.
void EnsureRegistered(const com::Guid& libid, const std::filesystem::path& libraryFile);

// The tools of a registered library: its classes that answer a toolbox
// interface, in class-name order (help topics are left out).
std::vector<ToolEntry> ListTools(const com::Guid& libid);

// The folder of the host's tree that shows a tool ("Coverage Tools\Tables"):
// its tree location, or, for a tool that gives none (a catalog command such
// as Delete Feature Class, a tool without a host interface such as Redefine
// Item), the top folder that the other tools of the list share, so that it
// stands with them; "" when they share none.
std::string TreeFolder(const ToolEntry& tool, const std::vector<ToolEntry>& tools);

// The per-process settings key of the tool host:
// HKEY_CURRENT_USER\Software\Varnell\Benchkit\<process number>, copied from
// the template "Default" (made with "Settings" and "My Tools" when missing),
// after removing the keys of processes that no longer run; one write.
// Returns the process key.
std::string CreateProcessSettings();
// Deletes this process's settings key.
void DeleteProcessSettings();

class ToolHost {
 public:
  ToolHost();
  HostApplication& Application() { return *application_; }

  // Creates the tool class (by ProgID), gives it the host application, the
  // interpreter object (none when Vask cannot be created) and the modality,
  // and starts it with the names of the input datasets (Missing when there
  // are none). RuntimeError for a class that is no tool or an input path
  // that names nothing.
  void StartTool(const std::string& progId, const std::vector<std::string>& inputPaths, int modality);

 private:
  Ptr<HostApplication> application_;
};

// Writes the loaded forms with their captions and the texts of their
// labels and text boxes.
void DescribeOpenForms(std::ostream& out);

}  // namespace platform::host
