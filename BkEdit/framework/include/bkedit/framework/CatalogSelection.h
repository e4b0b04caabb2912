#pragma once
// Catalog selection and object types: the names of the selected catalog
// objects, the type test on which the tools' enabled state rests, a tool's
// input data as a list of names, and the paths of named datasets.
//
// Input items are name objects of the host (platform/host/Names.h); lists of
// them are 1-based Collections owned by the caller.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/com/Ptr.h"
#include "platform/com/Variant.h"
#include "platform/host/Collection.h"

namespace platform::ui {
class DataObject;
}

namespace bkedit {

using platform::com::IDispatch;
using platform::com::Ptr;
using platform::com::Variant;
using platform::host::Collection;

// The host application, kept by the tool classes (every OnCreate of their
// command interface replaces it) and read by GetSelectedCatalogItems.
Ptr<IDispatch> GetApplication();
void SetApplication(Ptr<IDispatch> application);

// Workspace kinds.
inline constexpr int32_t kWorkspaceOther = 0;
inline constexpr int32_t kWorkspaceCoverage = 1;
inline constexpr int32_t kWorkspaceAccess = 2;
inline constexpr int32_t kWorkspaceMervo = 3;
inline constexpr int32_t kWorkspaceShapefile = 4;
inline constexpr int32_t kWorkspacePcCoverage = 5;
inline constexpr int32_t kWorkspaceCad = 8;
inline constexpr int32_t kWorkspaceVpf = 10;
inline constexpr int32_t kWorkspaceTazlin = 11;

// Refills `items` with the internal names of the selected catalog objects (or
// of the catalog location when nothing is selected, unless it is the root
// "Catalog"); returns their count (0 when there is no Collection). Raises an
// error when no application is kept or an object has no name.
int32_t GetSelectedCatalogItems(const Ptr<Collection>& items);

// Whether a tool form is open in this host process (ToolCurrentlyRunning).
bool IsToolRunning();

// Every item matches one of the ";"-separated type names; false for an empty
// or missing list or an item that is none.
bool SelectionMatchesTypes(const Ptr<Collection>& items, std::string_view typeList);

// Whether a name matches a catalog type name ("COVERAGE", "LINECOVERAGE",
// "INFO", "GRID", "FOLDER", any name ending in "DATABASE", a file extension
// ...). Raises an error where a step cannot be taken; callers take it as false.
bool CatalogObjectMatchesType(const Ptr<IDispatch>& item, std::string_view typeName);

// The path opens as a coverage name that matches the type name; false on any error.
bool CoverageMatchesType(std::string_view path, std::string_view typeName);

struct CoverageClassList;
// CoverageMatchesType of several types of one coverage asked one after
// another, with nothing changing the coverage between them: its name is made
// and its feature classes are listed once, for the first type that needs them.
class CoverageTypes {
 public:
  explicit CoverageTypes(std::string_view path);
  ~CoverageTypes();
  CoverageTypes(const CoverageTypes&) = delete;
  CoverageTypes& operator=(const CoverageTypes&) = delete;
  bool Matches(std::string_view typeName);

 private:
  std::string path_;
  bool opened_ = false;
  Ptr<IDispatch> name_;
  std::unique_ptr<CoverageClassList> listed_;
};

// The input data as names: a Collection becomes `out` itself, a name
// enumeration is walked, a single name is added, anything else adds nothing.
// Returns the count of `out`.
int32_t CollectInputItems(const Variant& inputData, Ptr<Collection>& out);

// The path of a named dataset, workspace, file or folder; "" when none
// applies. A wrapper is replaced by the object it wraps, also in `object`.
std::string GetCatalogObjectPath(Ptr<IDispatch>& object);

// The path of a feature class's attribute table ("C:\work\roads.aat",
// "C:\work\roads.patlakes" for the region class region.lakes); "" when none applies.
std::string GetFeatureTablePath(const Ptr<IDispatch>& object);

// The kind of workspace a name lives in (kWorkspace...). Raises an error for
// an object that reaches no workspace name.
int32_t GetWorkspaceFactoryKind(const Ptr<IDispatch>& object);

// The path of a workspace or file name with its first character upper-cased;
// "" for another object.
std::string GetWorkspaceNamePath(const Ptr<IDispatch>& object);
std::string GetFileNamePath(const Ptr<IDispatch>& object);

// The names carried by a drag-and-drop in the clipboard format `format` (the
// forms register "Varnell Names" by name), as a name enumeration.
Ptr<IDispatch> GetInputCatalogObject(platform::ui::DataObject& data, long format);

// The tool library's help file "Benchkit.hlp" at a context, owned by the
// active form (a run-time error without one); returns the help call's result.
int32_t ShowHelpTopic(int32_t helpContext);
// The same without an owner window.
int32_t ShowHelpContext(int32_t helpContext);
// Another help file, owned by the active form.
int32_t ShowHelpFileContext(const std::string& helpFile, int32_t helpContext);

}  // namespace bkedit
