/*
 * Answers questions about catalog items of the host application: it gathers the current selection
 * into a collection, tests items against type words such as SHAPEFILE or POLYGONCOVERAGE, and
 * builds folder paths from dataset, workspace and file names. The host application pointer lives
 * in a function-local static that SetApplication fills and GetSelectedCatalogItems reads, so it
 * must be set before a selection is read. MatchesType is the single test behind
 * SelectionMatchesTypes, CatalogObjectMatchesType and CoverageTypes; the CoverageClassList handed
 * along lets several type tests on one item enumerate a coverage's feature classes only once.
 * Interface casts that fail go through Require and throw a type-mismatch RuntimeError. The help
 * and drag-and-drop helpers at the end wrap host calls.
 */
#include "bkedit/framework/CatalogSelection.h"

#include <exception>
#include <optional>
#include <vector>

#include "TextUtil.h"
#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/Texts.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "platform/com/Call.h"
#include "platform/host/Catalog.h"
#include "platform/host/DatasetFiles.h"
#include "platform/host/Names.h"
#include "platform/rt/Absence.h"
#include "platform/rt/Error.h"

namespace bkedit {

using platform::host::AsCollection;
using platform::host::IBenchkitApplication;
using platform::host::ICatalogObject;
using platform::host::ICatalogSelection;
using platform::host::ICoverageFeatureClassName;
using platform::host::IDatasetName;
using platform::host::IEnumName;
using platform::host::IFeatureClassName;
using platform::host::IFeatureDatasetName;
using platform::host::IFileName;
using platform::host::IName;
using platform::host::INameWrapper;
using platform::host::ISubstituteName;
using platform::host::IWorkspaceName;
using platform::host::kCoverageAnnotation;
using platform::host::kCoverageArc;
using platform::host::kCoverageLabel;
using platform::host::kCoverageLink;
using platform::host::kCoverageNode;
using platform::host::kCoveragePoint;
using platform::host::kCoveragePolygon;
using platform::host::kCoverageRegion;
using platform::host::kCoverageRoute;
using platform::host::kCoverageSection;
using platform::host::kDatasetFeatureClass;
using platform::host::kFeatureAnnotation;
using platform::host::kFeatureCoverageAnnotation;
using platform::host::kFeatureDimension;

namespace {

// A function-local static is created on first use, so no ordering between translation units
// matters; it stays empty until SetApplication is called.
Ptr<IDispatch>& ApplicationSlot() {
  static Ptr<IDispatch> application;
  return application;
}

// A step that cannot be taken on this object (the cast of the original fails).
[[noreturn]] void NotApplicable(const char* what) {
  // Raised as a type-mismatch RuntimeError with the source "CatalogSelection", so callers can tell
  // a wrong kind of object from other failures.
  throw platform::rt::RuntimeError(platform::rt::kTypeMismatch,
                                   std::string("The object is no ") + what + ".", "CatalogSelection");
}

template <class I>
Ptr<I> Require(const Ptr<IDispatch>& object, const char* what) {
  // As<I> yields an empty pointer when the object lacks interface I; that empty result is turned
  // into the throw rather than passed on.
  auto p = object.As<I>();
  if (!p) NotApplicable(what);
  return p;
}

// The folder of a dataset name's workspace, as paths are built from it.
std::string FolderOf(const Ptr<IDatasetName>& dataset) {
  auto workspace = Require<IWorkspaceName>(dataset->get_WorkspaceName(), "workspace name");
  // The workspace path is the base of every path built here; CapitalizeFirst is applied so paths
  // built from it start the same way.
  return CapitalizeFirst(workspace->get_PathName());
}

// A name without a folder is shown as it is: no "\\" is put before it.
std::string Join(const std::string& folder, std::string_view name) {
  // Example: Join("C:\\data", "roads") gives "C:\\data\\roads", Join("C:\\", "roads") gives
  // "C:\\roads", and Join("", "roads") gives "roads".
  if (folder.empty() || detail::EndsWith(folder, "\\")) return folder + std::string(name);
  return folder + "\\" + std::string(name);
}

// The dataset a name stands for: itself, or the substitute's dataset name.
Ptr<IDispatch> DatasetOf(const Ptr<IDispatch>& item) {
  // Resolving the substitute first means type and path tests look at the dataset it stands for,
  // not at the substitute name itself.
  if (auto substitute = item.As<ISubstituteName>()) return substitute->get_Substitute();
  return item;
}

}  // namespace

// The feature classes of one dataset name, listed the first time a test asks
// for them; the tests asked one after another of one name share them.
struct CoverageClassList {
  // An empty optional means not listed yet; an empty vector means listed and found to hold no
  // classes, so it is not listed again.
  std::optional<std::vector<Ptr<IDispatch>>> names;
};

namespace {

bool MatchesType(const Ptr<IDispatch>& item, std::string_view typeName, CoverageClassList& listed);

// The first feature class of the coverage of that class type, searched in the
// coverage's order; empty when it has none.
Ptr<ICoverageFeatureClassName> FirstClassOfType(const Ptr<IDispatch>& dataset, int32_t type,
                                                CoverageClassList& listed) {
  // Only the first call enumerates; later calls reuse the list whatever class type they ask for,
  // so the list must belong to one dataset only.
  if (!listed.names) {
    auto coverage = Require<IFeatureDatasetName>(dataset, "feature dataset name");
    auto classes = Require<IEnumName>(coverage->get_FeatureClassNames(), "name enumeration");
    // Reset puts the enumeration at its start, so a walk begun earlier by other code does not cut
    // the list short.
    classes->Reset();
    std::vector<Ptr<IDispatch>> names;
    for (auto name = classes->Next(); name; name = classes->Next()) names.push_back(std::move(name));
    listed.names = std::move(names);
  }
  for (const auto& name : *listed.names) {
    auto fc = Require<ICoverageFeatureClassName>(name, "coverage feature class name");
    // The first class of the requested type in enumeration order wins; later ones of the same type
    // are never returned.
    if (fc->get_FeatureClassType() == type) return fc;
  }
  return {};
}

bool FactoryContains(const Ptr<IDatasetName>& dataset, std::string_view text, bool ignoreCase) {
  auto workspace = Require<IWorkspaceName>(dataset->get_WorkspaceName(), "workspace name");
  std::string id = workspace->get_WorkspaceFactoryProgID();
  // With ignoreCase the prog id is searched without regard to case; otherwise the text must appear
  // exactly as given.
  return ignoreCase ? detail::IContains(id, text) : id.find(text) != std::string::npos;
}

bool NameHasExtension(const std::string& name, std::string_view extension) {
  // Tests for "." plus the lower-cased extension anywhere in the name, ignoring case: for type
  // "DBF" it looks for ".dbf".
  return detail::IContains(name, std::string(".") + detail::LCase(extension));
}

bool IsGeodatabase(int32_t kind) { return kind == kWorkspaceAccess || kind == kWorkspaceMervo; }

// The geometry field test of SHAPEFILE_M: the shapefile's shapes are
// polylines that carry m values.
bool ShapefileIsPolylineM(const Ptr<IDatasetName>& dataset) {
  // The shapefile on disk is the dataset name plus ".shp" in the workspace folder, and its shape
  // type is read from that file.
  const std::string shp = Join(FolderOf(dataset), dataset->get_Name() + ".shp");
  return platform::host::IsPolylineWithMeasures(platform::host::ShapefileShapeType(shp));
}

}  // namespace

// Returns whatever SetApplication stored, or an empty pointer before the first call.
Ptr<IDispatch> GetApplication() { return ApplicationSlot(); }
void SetApplication(Ptr<IDispatch> application) { ApplicationSlot() = std::move(application); }

// Clears items first and returns its new count; a null collection gives 0. With nothing selected,
// the current location is used unless its display name is "Catalog"; otherwise every selected
// object is walked with Reset and Next.
int32_t GetSelectedCatalogItems(const Ptr<Collection>& items) {
  if (!items) return 0;
  items->Clear();
  auto application = Require<IBenchkitApplication>(GetApplication(), "host application");
  auto selection = Require<ICatalogSelection>(application->get_CatalogSelection(), "catalog selection");
  auto internalName = [](const Ptr<IDispatch>& object) {
    auto name = Require<ICatalogObject>(object, "catalog object")->get_InternalName();
    // An object whose internal name is empty throws instead of adding an empty entry to the
    // collection.
    if (!name) NotApplicable("catalog object with a name");
    return name;
  };
  if (!selection->get_FirstSelected()) {
    auto location = selection->get_Location();
    if (location) {
      auto catalogObject = Require<ICatalogObject>(location, "catalog object");
      if (catalogObject->get_DisplayName() != "Catalog") items->Add(internalName(location));
    }
  } else {
    selection->Reset();
    int32_t count = selection->get_Count();
    for (int32_t i = 0; i < count; ++i) items->Add(internalName(selection->Next()));
  }
  return items->Count();
}

bool IsToolRunning() {
  // The setting is read as text with "0" as its default, so a missing setting counts as not
  // running.
  std::string flag = GetToolSetting(GetProcessKey(), GetString(texts::kSettings), "ToolCurrentlyRunning", "0");
  return SettingAsBool(flag);
}

bool SelectionMatchesTypes(const Ptr<Collection>& items, std::string_view typeList) {
  // An empty or null selection never matches, so a tool is not enabled with nothing selected.
  if (!items || items->Count() == 0) return false;
  // "shapefile;coverage" becomes {"SHAPEFILE", "COVERAGE"}; every item must match at least one of
  // these words, and any single item that matches none fails the whole selection.
  auto types = platform::rt::Split(detail::UCase(typeList), ";");
  for (const auto& entry : items->Items()) {
    Ptr<IDispatch> item = entry.IsObject() ? entry.ObjectValue() : Ptr<IDispatch>();
    // A non-object entry fails the whole selection at once.
    if (!item) return false;
    bool accepted = false;
    CoverageClassList listed;  // the item's classes, listed once for all the types
    for (const auto& type : types) {
      if (MatchesType(item, type, listed)) {
        accepted = true;
        break;
      }
    }
    if (!accepted) return false;
  }
  return true;
}

bool CatalogObjectMatchesType(const Ptr<IDispatch>& item, std::string_view typeName) {
  CoverageClassList listed;
  return MatchesType(item, typeName, listed);
}

namespace {

// Dispatches on the upper-cased type word; t is the dataset's type number and k its workspace
// factory kind, both read once and shared by all the tests below.
bool MatchesType(const Ptr<IDispatch>& item, std::string_view typeNameIn, CoverageClassList& listed) {
  const std::string type = detail::UCase(typeNameIn);

  // Any word ending in "DATABASE" applies only to workspace names; apart from the two words tested
  // by name, any such word accepts any workspace name.
  if (detail::EndsWith(type, "DATABASE")) {
    auto workspace = item.As<IWorkspaceName>();
    if (!workspace) return false;
    if (type == "MERVODATABASE")
      return workspace->get_WorkspaceFactoryProgID().find("MervoWorkspaceFactory") != std::string::npos;
    // The file database of the current kind (a ".gdb" folder of its own files).
    if (type == "MERVO3DATABASE")
      return GetWorkspaceFactoryKind(item) == kWorkspaceMervo &&
             platform::host::IsFileDatabase(workspace->get_PathName());
    return true;
  }

  auto asDataset = item.As<IDatasetName>();
  auto asFile = item.As<IFileName>();
  // FOLDER wants a file name that is not a dataset name and whose path exists as a folder.
  if (type == "FOLDER") return !asDataset && asFile && FolderExists(asFile->get_Path());
  // For file names any other type word is an extension test: "TXT" matches a path containing
  // ".txt".
  if (asFile) return NameHasExtension(detail::LCase(asFile->get_Path()), type);
  if (!asDataset) return false;

  Ptr<IDispatch> d = DatasetOf(item);
  auto dataset = Require<IDatasetName>(d, "dataset name");
  const int32_t t = dataset->get_Type();
  const int32_t k = GetWorkspaceFactoryKind(d);
  const std::string name = dataset->get_Name();

  // coverageHolds only needs a class of the type to exist in the coverage; coverageTopology also
  // needs that class to report topology.
  auto coverageHolds = [&](int32_t classType) {
    return k == kWorkspaceCoverage && t == 4 && FirstClassOfType(d, classType, listed);
  };
  auto coverageTopology = [&](int32_t classType) {
    if (k != kWorkspaceCoverage || t != 4) return false;
    auto fc = FirstClassOfType(d, classType, listed);
    return fc && fc->get_Topology();
  };
  // CAD words match by extension text found in the dataset name, and only for the two dataset
  // types listed.
  auto isCadName = [&](std::initializer_list<const char*> extensions) {
    if (t != 15 && t != 4) return false;
    for (const char* e : extensions)
      if (detail::IContains(name, e)) return true;
    return false;
  };
  // The coverage class test of the three feature class types of single
  // classes; another item gives the test of the stand-in class by name.
  auto singleClass = [&](int32_t classType, const char* className) {
    // A coverage feature class name is tested by its class type; any other item falls back to
    // matching the class name in a PC coverage.
    if (auto fc = item.As<ICoverageFeatureClassName>()) return fc->get_FeatureClassType() == classType;
    return t == 5 && k == kWorkspacePcCoverage && name == className;
  };
  // The item itself is asked first; only when it is no feature class name is the resolved dataset
  // required to be one, and otherwise this throws.
  auto featureTypeOf = [&]() -> int32_t {
    auto fc = item.As<IFeatureClassName>();
    if (!fc) fc = Require<IFeatureClassName>(d, "feature class name");
    return fc->get_FeatureType();
  };

  if (type == "SHAPEFILE") return t == 5 && k == kWorkspaceShapefile;
  if (type == "COVERAGE") return k == kWorkspaceCoverage && t == 4;
  if (type == "POLYGONCOVERAGE") return coverageTopology(kCoveragePolygon);
  if (type == "LINECOVERAGE") return coverageTopology(kCoverageArc);
  if (type == "POINTCOVERAGE") return coverageTopology(kCoveragePoint);
  if (type == "NONTOPOPOLYGONCOVERAGE") return coverageHolds(kCoveragePolygon);
  if (type == "NONTOPOLINECOVERAGE") return coverageHolds(kCoverageArc);
  if (type == "NONTOPOPOINTCOVERAGE") return coverageHolds(kCoveragePoint);
  if (type == "REGIONCOVERAGE") return coverageHolds(kCoverageRegion);
  if (type == "NODECOVERAGE") return coverageHolds(kCoverageNode);
  if (type == "ANNOTATIONCOVERAGE") return coverageHolds(kCoverageAnnotation);
  if (type == "ROUTECOVERAGE") return coverageHolds(kCoverageRoute);
  if (type == "SECTIONCOVERAGE") return coverageHolds(kCoverageSection);
  if (type == "LINKCOVERAGE") return coverageHolds(kCoverageLink);
  if (type == "LABELCOVERAGE") return coverageHolds(kCoverageLabel);
  if (type == "TIN") return t == 14;
  if (type == "GRID" || type == "STACK") {
    // Grids and stacks are recognized by looking at the folder built from the workspace path and
    // the dataset name.
    std::string path = Join(FolderOf(dataset), name);
    return type == "GRID" ? IsGridDataset(path) : IsStackDataset(path);
  }
  if (type == "IMAGE") return t == 12;
  if (type == "IMAGEFILE") return t == 12 && k != kWorkspaceMervo;
  if (type == "INFOTABLE") return k == kWorkspaceCoverage && t == 10;
  if (type == "INFO") return k == kWorkspaceCoverage && (t == 10 || t == 5);
  if (type == "DBASE") return t == 10 && k == kWorkspaceShapefile;
  if (type == "PCCOVERAGE") return t == 4 && k == kWorkspacePcCoverage;
  if (type == "PCCOVFEATURECLASS") return t == 5 && k == kWorkspacePcCoverage;
  if (type == "COVERAGEFEATURECLASS") return k == kWorkspaceCoverage && t == 5;
  if (type == "CADFEATURECLASS") return t == 5 && k == kWorkspaceCad;
  if (type == "GDBFEATURECLASS") return IsGeodatabase(k) && t == 5;
  if (type == "GDBFEATUREDATASET") return IsGeodatabase(k) && t == 4;
  if (type == "GDBTABLE") return IsGeodatabase(k) && t == 10;
  if (type == "OLEDBTABLE") return k == kWorkspaceOther && t == 10;
  if (type == "GDBANNOTATION") {
    if (!IsGeodatabase(k) || t != 5) return false;
    int32_t f = featureTypeOf();
    return f == kFeatureAnnotation || f == kFeatureCoverageAnnotation;
  }
  if (type == "CAD") return isCadName({".dwg", ".dgn", ".dxf"});
  if (type == "DXF") return isCadName({".dxf"});
  if (type == "DGN") return isCadName({".dgn"});
  if (type == "ANNOTATIONFEATURECLASS") return singleClass(kCoverageAnnotation, "Annotation");
  if (type == "LABELFEATURECLASS") return singleClass(kCoverageLabel, "Label");
  if (type == "ROUTEFEATURECLASS") return singleClass(kCoverageRoute, "Route");
  if (type == "SHAPEFILE_M") return k == kWorkspaceShapefile && t == 5 && ShapefileIsPolylineM(dataset);
  // The library lists no feature classes inside a database, so none has m values.
  if (type == "GDBFEATURECLASS_M") return false;
  if (type == "DTED") return t == 12 && platform::host::IsDtedFile(Join(FolderOf(dataset), name));
  if (type == "DIMENSION") return IsGeodatabase(k) && t == 5 && featureTypeOf() == kFeatureDimension;
  if (type == "TAZLIN") return t == 5 && k == kWorkspaceTazlin;
  // The VPF factory is found ignoring case, so a prog id differing only in case still matches.
  const char* kVpf = "varnellDataSourcesFile.VpfWorkspaceFactory";
  if (type == "VPFFEATURECLASS") return t == 5 && FactoryContains(dataset, kVpf, true);
  if (type == "VPFCOVERAGE") return t == 4 && FactoryContains(dataset, kVpf, true);
  if (type == "VPFTABLE") return t == 10 && FactoryContains(dataset, kVpf, true);
  // A type word not listed above is taken as a file extension of the dataset name.
  return NameHasExtension(name, type);
}

}  // namespace

// Each CoverageTypes owns one class list, so repeated Matches calls on it enumerate the coverage's
// classes once.
CoverageTypes::CoverageTypes(std::string_view path) : path_(path), listed_(std::make_unique<CoverageClassList>()) {}
CoverageTypes::~CoverageTypes() = default;

bool CoverageTypes::Matches(std::string_view typeName) {
  try {
    // The name is opened only once, even when opening gives nothing; later calls then return false
    // without trying again.
    if (!opened_) {
      auto name = OpenDatasetName(path_, DatasetNameKind::Coverage);
      if (name) Require<IName>(name, "name")->put_Category("Coverage");
      name_ = std::move(name);
      opened_ = true;
    }
    if (!name_) return false;
    return MatchesType(name_, typeName, *listed_);
  } catch (const platform::rt::Error& e) {
    // Only absence errors are turned into false; any other error is rethrown to the caller.
    if (!platform::rt::IsAbsence(e)) throw;
    return false;  // a name the catalog cannot test is no coverage
  }
}

// A fresh CoverageTypes per call, so nothing is shared between calls.
bool CoverageMatchesType(std::string_view path, std::string_view typeName) { return CoverageTypes(path).Matches(typeName); }

// Unwraps the variant's target. A collection object replaces out; an enumerator, or any object
// with a Next member, is walked with late-bound Reset and Next and appended to out, which is
// created if null; a single name is appended. A non-object input leaves out untouched and returns
// its count.
int32_t CollectInputItems(const Variant& inputData, Ptr<Collection>& out) {
  const Variant& input = inputData.Target();
  Ptr<IDispatch> object = input.IsObject() ? input.ObjectValue() : Ptr<IDispatch>();
  if (object) {
    if (AsCollection(object)) {
      out = Ptr<Collection>(AsCollection(object));
    } else if (object.As<IEnumName>() || object->GetDispId("Next") != platform::com::kDispIdUnknown) {
      if (!out) out = platform::host::MakeCollection();
      platform::com::Call(object, "Reset");
      for (;;) {
        Variant next = platform::com::Call(object, "Next");
        // The walk stops at the first result that is not an object or is Nothing.
        if (!next.IsObject() || next.IsNothing()) break;
        out->Add(next);
      }
    } else if (object.As<IName>()) {
      if (!out) out = platform::host::MakeCollection();
      out->Add(Variant(object));
    }
  }
  return out ? out->Count() : 0;
}

// The object is taken by reference: unwrapping a name wrapper replaces the caller's pointer with
// the wrapped name.
std::string GetCatalogObjectPath(Ptr<IDispatch>& object) {
  if (!object) return {};
  if (auto wrapper = object.As<INameWrapper>()) object = wrapper->get_Wrapped();
  if (!object) return {};
  if (object.As<IDatasetName>()) {
    Ptr<IDispatch> d = DatasetOf(object);
    auto dataset = d.As<IDatasetName>();
    if (!dataset) return {};
    std::string folder = FolderOf(dataset);
    std::string name = dataset->get_Name();
    auto fc = d.As<IFeatureClassName>();
    // Feature classes of a shapefile workspace get ".shp" added, so the path names the file on
    // disk.
    if (dataset->get_Type() == kDatasetFeatureClass &&
        FactoryContains(dataset, "ShapefileWorkspaceFactory", true))
      name += ".shp";
    // A class inside a feature dataset gets that dataset as an extra folder level: folder
    // C:\\gdb.mdb, dataset Roads, class Lines gives C:\\gdb.mdb\\Roads\\Lines.
    if (fc && fc->get_FeatureDatasetName()) {
      auto holder = Require<IDatasetName>(fc->get_FeatureDatasetName(), "dataset name");
      return Join(folder, holder->get_Name()) + "\\" + name;
    }
    return Join(folder, name);
  }
  if (auto workspace = object.As<IWorkspaceName>()) return workspace->get_PathName();
  if (auto file = object.As<IFileName>()) return file->get_Path();
  return {};
}

// Maps a coverage feature class to its INFO feature table. Cover "streets" with class "arc" gives
// folder\\streets.aat; class "region.parcel" contains REGION, so ".pat" is chosen and the text
// after the dot is added, giving folder\\streets.patparcel. Other datasets give folder\\name, and
// an unknown class name gives an empty string.
std::string GetFeatureTablePath(const Ptr<IDispatch>& object) {
  auto dataset = object ? object.As<IDatasetName>() : Ptr<IDatasetName>();
  if (!dataset) return {};
  std::string folder = FolderOf(dataset);
  std::string name = dataset->get_Name();
  auto fc = object.As<IFeatureClassName>();
  if (dataset->get_Type() != kDatasetFeatureClass || !fc || !fc->get_FeatureDatasetName())
    return Join(folder, name);
  std::string cover = Require<IDatasetName>(fc->get_FeatureDatasetName(), "dataset name")->get_Name();
  std::string upper = detail::UCase(name);
  if (upper == "POINT" || upper == "POLYGON") return Join(folder, cover + ".pat");
  if (upper == "ARC") return Join(folder, cover + ".aat");
  if (upper == "NODE") return Join(folder, cover + ".nat");
  if (upper == "TIC") return Join(folder, cover + ".tic");
  std::string extension;
  if (upper.find("REGION") != std::string::npos) extension = ".pat";
  else if (upper.find("ROUTE") != std::string::npos) extension = ".rat";
  else if (upper.find("SECTION") != std::string::npos) extension = ".sec";
  else if (upper.find("ANNOTATION") != std::string::npos) extension = ".tat";
  else return {};
  size_t dot = name.find('.');
  std::string subclass = dot == std::string::npos ? name : name.substr(dot + 1);
  return Join(folder, cover + extension + subclass);
}

// The workspace comes from the substitute's dataset, from the dataset itself, or is the object;
// its prog id is searched, ignoring case, for each entry in table order, and the first hit decides
// the kind.
int32_t GetWorkspaceFactoryKind(const Ptr<IDispatch>& object) {
  Ptr<IDispatch> workspace;
  if (auto substitute = object.As<ISubstituteName>())
    workspace = Require<IDatasetName>(substitute->get_Substitute(), "dataset name")->get_WorkspaceName();
  else if (auto dataset = object.As<IDatasetName>())
    workspace = dataset->get_WorkspaceName();
  else
    workspace = object;
  std::string id = Require<IWorkspaceName>(workspace, "workspace name")->get_WorkspaceFactoryProgID();
  static const std::pair<const char*, int32_t> kKinds[] = {
      {"TessalyWorkspaceFactory", kWorkspaceCoverage}, {"AccessWorkspaceFactory", kWorkspaceAccess},
      {"MervoWorkspaceFactory", kWorkspaceMervo},      {"ShapefileWorkspaceFactory", kWorkspaceShapefile},
      {"PCCoverageWorkspaceFactory", kWorkspacePcCoverage}, {"OleDBFactory", kWorkspaceOther},
      {"CadWorkspaceFactory", kWorkspaceCad},          {"TAZLINWorkspaceFactory", kWorkspaceTazlin},
      {"VpfWorkspaceFactory", kWorkspaceVpf},
  };
  for (const auto& [text, kind] : kKinds)
    if (detail::IContains(id, text)) return kind;
  // A prog id that matches no entry counts as kWorkspaceOther, the same kind OleDBFactory maps to.
  return kWorkspaceOther;
}

std::string GetWorkspaceNamePath(const Ptr<IDispatch>& object) {
  // A null object or one that is no workspace name gives an empty string instead of throwing.
  auto workspace = object ? object.As<IWorkspaceName>() : Ptr<IWorkspaceName>();
  return workspace ? CapitalizeFirst(workspace->get_PathName()) : std::string();
}

std::string GetFileNamePath(const Ptr<IDispatch>& object) {
  auto file = object ? object.As<IFileName>() : Ptr<IFileName>();
  return file ? CapitalizeFirst(file->get_Path()) : std::string();
}

}  // namespace bkedit

// --- Drag and drop, help.

#include "bkedit/framework/ToolTable.h"
#include "platform/host/HelpCalls.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Form.h"

namespace bkedit {

// The low 16 bits are kept and read as signed: format 0xC0A5 (49317) becomes -16219 before the
// data is fetched.
Ptr<IDispatch> GetInputCatalogObject(platform::ui::DataObject& data, long format) {
  // The format number travels as a 16-bit value.
  long folded = static_cast<int16_t>(static_cast<uint16_t>(format & 0xFFFF));
  return platform::host::UnpackageNames(data.GetData(folded));
}

namespace {

// With no active form this throws an object-not-set error rather than passing an empty window to
// the help call.
intptr_t ActiveFormWindow() {
  platform::ui::Form* form = platform::ui::Screen().ActiveForm();
  if (!form)
    throw platform::rt::RuntimeError(platform::rt::kObjectNotSet, "Object variable or With block variable not set",
                                     "ShowHelpTopic");
  return form->hWnd();
}

}  // namespace

int32_t ShowHelpTopic(int32_t helpContext) {
  return platform::host::WinHelp(ActiveFormWindow(), kToolHelpFile, platform::host::kHelpContext,
                                 static_cast<uint32_t>(helpContext));
}

// Passes window 0, so unlike ShowHelpTopic it works without an active form.
int32_t ShowHelpContext(int32_t helpContext) {
  return platform::host::WinHelp(0, kToolHelpFile, platform::host::kHelpContext,
                                 static_cast<uint32_t>(helpContext));
}

// Like ShowHelpTopic, but with a help file chosen by the caller; it also needs an active form.
int32_t ShowHelpFileContext(const std::string& helpFile, int32_t helpContext) {
  return platform::host::WinHelp(ActiveFormWindow(), helpFile, platform::host::kHelpContext,
                                 static_cast<uint32_t>(helpContext));
}

}  // namespace bkedit
