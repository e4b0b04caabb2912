/*
 * Builds name objects that describe GIS data by path without opening it, and converts between them
 * and Windows-form paths. Workspace and file names hold a path; dataset, feature class and
 * substitute names hold a leaf name plus a workspace name object, from which the folder and
 * factory ProgID are read. Each object answers interface queries through a FindInterface chain in
 * which each class checks its own interface and then defers to its base, and some interfaces are
 * offered only for certain types. NameForPath inspects the filesystem to choose which name to
 * build, NamePath turns a name back into a path, and the package pair stores a list of names as
 * newline-separated paths.
 */
#include "platform/host/Names.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>

#include "WindowsPaths.h"
#include "platform/com/Object.h"
#include "platform/files/Paths.h"
#include "platform/host/DatasetFiles.h"
#include "platform/rt/Error.h"
#include "platform/rt/Text.h"
#include "platform/workspace/Workspace.h"

namespace platform::host {

using com::Arguments;
using com::CallKind;
using com::MemberTable;
using com::Object;
using com::Variant;
namespace fs = std::filesystem;
namespace ws = platform::workspace;

namespace {

// "C:\ws\roads" -> ("C:\ws", "roads"); a drive root keeps its "\".
std::pair<std::string, std::string> SplitPath(std::string_view path) {
  // Trailing backslashes are stripped only while more than three characters remain, so "C:\"
  // survives. For example, "C:\ws\roads\" becomes "C:\ws\roads", splits at index 5 and gives
  // ("C:\ws", "roads"). A path with no backslash comes back as an empty folder and the whole text
  // as the leaf.
  std::string p(path);
  while (p.size() > 3 && p.back() == '\\') p.pop_back();
  size_t at = p.rfind('\\');
  if (at == std::string::npos) return {"", p};
  std::string folder = p.substr(0, at);
  // A file directly under a drive root splits to "C:", which would be a drive-relative path, so
  // the backslash is put back: "C:\roads" gives ("C:\", "roads").
  if (folder.size() == 2 && folder[1] == ':') folder += '\\';
  return {folder, p.substr(at + 1)};
}

// Every Open() ends here with kMethodNotSupported. Being noreturn lets the non-void Open overrides
// compile without a return statement.
[[noreturn]] void CannotOpen(std::string_view what) {
  throw platform::rt::RuntimeError(platform::rt::kMethodNotSupported,
                                   "The GIS object library cannot open " + std::string(what) + ".",
                                   "Names");
}

// The common part of every name: its category text.
class NameObject : public Object, public IName {
 public:
  std::string get_Category() override { return category_; }
  void put_Category(std::string category) override { category_ = std::move(category); }

 protected:
  NameObject(std::string className, const MemberTable& members, std::string category)
      : Object(std::move(className), members), category_(std::move(category)) {}
  // Each subclass checks its own interface id and then calls its base's FindInterface, so one
  // query walks down to Object.
  void* FindInterface(const Guid& iid) noexcept override {
    if (iid == IName::kIid) return static_cast<IName*>(this);
    return Object::FindInterface(iid);
  }

 private:
  std::string category_;
};

class WorkspaceNameObject : public NameObject, public IWorkspaceName {
 public:
  WorkspaceNameObject(std::string path, std::string progId)
      : NameObject("WorkspaceName", Members(), "Workspace"),
        path_(std::move(path)),
        progId_(std::move(progId)) {}
  // The late-bound table exposes only the two getters, as dispatch ids 1 and 2. The setters are
  // reachable only through IWorkspaceName.
  static const MemberTable& Members() {
    using enum CallKind;
    static const MemberTable table = MemberTable::Of<WorkspaceNameObject>({
        {1, "PathName", PropertyGet, 0, 0,
         [](WorkspaceNameObject& s, Arguments&) -> Variant { return s.path_; }},
        {2, "WorkspaceFactoryProgID", PropertyGet, 0, 0,
         [](WorkspaceNameObject& s, Arguments&) -> Variant { return s.progId_; }},
    });
    return table;
  }
  Ptr<IDispatch> Open() override { CannotOpen("the workspace " + path_); }
  std::string get_PathName() override { return path_; }
  void put_PathName(std::string path) override { path_ = std::move(path); }
  std::string get_WorkspaceFactoryProgID() override { return progId_; }
  void put_WorkspaceFactoryProgID(std::string progId) override { progId_ = std::move(progId); }

 protected:
  void* FindInterface(const Guid& iid) noexcept override {
    if (iid == IWorkspaceName::kIid) return static_cast<IWorkspaceName*>(this);
    return NameObject::FindInterface(iid);
  }

 private:
  std::string path_;
  std::string progId_;
};

class FileNameObject : public NameObject, public IFileName {
 public:
  explicit FileNameObject(std::string path)
      : NameObject("FileName", Members(), "File"), path_(std::move(path)) {}
  // Late-bound callers see only Path. Setting it requires IFileName.
  static const MemberTable& Members() {
    using enum CallKind;
    static const MemberTable table = MemberTable::Of<FileNameObject>({
        {1, "Path", PropertyGet, 0, 0, [](FileNameObject& s, Arguments&) -> Variant { return s.path_; }},
    });
    return table;
  }
  Ptr<IDispatch> Open() override { CannotOpen("the file " + path_); }
  std::string get_Path() override { return path_; }
  void put_Path(std::string path) override { path_ = std::move(path); }

 protected:
  void* FindInterface(const Guid& iid) noexcept override {
    if (iid == IFileName::kIid) return static_cast<IFileName*>(this);
    return NameObject::FindInterface(iid);
  }

 private:
  std::string path_;
};

// The members every dataset name shares, for late-bound callers.
template <class T>
const MemberTable& DatasetMembers() {
  using enum CallKind;
  // A function-local static in a template gives one table per T. The lambdas call the virtual
  // getters, so each class reports its own Type.
  static const MemberTable table = MemberTable::Of<T>({
      {1, "Name", PropertyGet, 0, 0, [](T& s, Arguments&) -> Variant { return s.get_Name(); }},
      {2, "Type", PropertyGet, 0, 0, [](T& s, Arguments&) -> Variant { return s.get_Type(); }},
      {3, "WorkspaceName", PropertyGet, 0, 0,
       [](T& s, Arguments&) -> Variant { return s.get_WorkspaceName(); }},
  });
  return table;
}

class DatasetNameBase : public NameObject, public IDatasetName {
 public:
  std::string get_Name() override { return name_; }
  void put_Name(std::string name) override { name_ = std::move(name); }
  Ptr<IDispatch> get_WorkspaceName() override { return workspace_; }
  void putref_WorkspaceName(Ptr<IDispatch> workspace) override { workspace_ = std::move(workspace); }
  Ptr<IDispatch> Open() override { CannotOpen("the dataset " + name_); }

  // Returns empty when the workspace reference is null or does not answer IWorkspaceName.
  // FactoryProgId below follows the same rule.
  std::string WorkspacePath() {
    auto w = workspace_.As<IWorkspaceName>();
    return w ? w->get_PathName() : std::string();
  }
  std::string FactoryProgId() {
    auto w = workspace_.As<IWorkspaceName>();
    return w ? w->get_WorkspaceFactoryProgID() : std::string();
  }

 protected:
  DatasetNameBase(std::string className, const MemberTable& members, std::string category,
                  std::string name, Ptr<IDispatch> workspace)
      : NameObject(std::move(className), members, std::move(category)),
        name_(std::move(name)),
        workspace_(std::move(workspace)) {}
  void* FindInterface(const Guid& iid) noexcept override {
    if (iid == IDatasetName::kIid) return static_cast<IDatasetName*>(this);
    return NameObject::FindInterface(iid);
  }

 private:
  std::string name_;
  Ptr<IDispatch> workspace_;
};

// One feature class found in a coverage. topology is passed through as the name's Topology, and
// category becomes its category text.
struct CoverageClass {
  std::string name;
  int32_t type;
  bool topology;
  int32_t featureType;
  std::string category;
};

// The feature classes of a coverage folder, by what the workspace format holds.
std::vector<CoverageClass> CoverageClasses(const fs::path& folder) {
  std::vector<CoverageClass> classes;
  // A folder that is not a coverage yields an empty list.
  if (!ws::Coverage::IsCoverage(folder)) return classes;
  ws::Coverage cov(folder);
  // Each table is looked for once: every look finds it by the workspace's rule.
  const bool arcTable = cov.HasTable("aat");
  // Arcs exist if the coverage reports arc geometry or has an aat table. The arc class's topology
  // flag is set only by that table.
  bool arcs = cov.HasArcs() || arcTable;
  bool polygons = cov.HasPolygons();
  bool labels = cov.HasLabels();
  if (arcs) classes.push_back({"arc", kCoverageArc, arcTable, kFeatureSimple, "Arc Coverage Feature Class"});
  if (cov.HasTable("nat")) classes.push_back({"node", kCoverageNode, true, kFeatureSimple, "Node Coverage Feature Class"});
  const bool polygonTable = cov.HasTable("pat");
  // A coverage with polygons lists a "polygon" class. Without polygons, labels or a pat table
  // produce a "point" class instead, and pat decides its topology flag.
  if (polygons)
    classes.push_back({"polygon", kCoveragePolygon, polygonTable, kFeatureSimple, "Polygon Coverage Feature Class"});
  else if (labels || polygonTable)
    classes.push_back({"point", kCoveragePoint, polygonTable, kFeatureSimple, "Point Coverage Feature Class"});
  if (labels) classes.push_back({"label", kCoverageLabel, true, kFeatureSimple, "Label Coverage Feature Class"});
  if (cov.HasTable("tic")) classes.push_back({"tic", kCoverageTic, true, kFeatureSimple, "Tic Coverage Feature Class"});
  if (cov.HasTable("lnk")) classes.push_back({"link", kCoverageLink, true, kFeatureSimple, "Link Coverage Feature Class"});
  struct Sub {
    const char* prefix;
    const char* word;
    int32_t type;
    int32_t featureType;
    const char* category;
  } subs[] = {{"pat", "region", kCoverageRegion, kFeatureSimple, "Region Coverage Feature Class"},
              {"rat", "route", kCoverageRoute, kFeatureSimple, "Route Coverage Feature Class"},
              {"sec", "section", kCoverageSection, kFeatureSimple, "Section Coverage Feature Class"},
              {"tat", "annotation", kCoverageAnnotation, kFeatureCoverageAnnotation,
               "Annotation Coverage Feature Class"}};
  // The result is indexed in the same order as the prefixes given, so subclasses[i] matches
  // subs[i]. A name found under the "rat" prefix, say "main", is listed as "route.main".
  const auto subclasses = cov.SubclassesByPrefix({subs[0].prefix, subs[1].prefix, subs[2].prefix, subs[3].prefix});
  for (size_t i = 0; i < std::size(subs); ++i)
    for (const auto& name : subclasses[i])
      classes.push_back({std::string(subs[i].word) + "." + name, subs[i].type, true, subs[i].featureType, subs[i].category});
  return classes;
}

class FeatureClassNameObject : public DatasetNameBase,
                               public IFeatureClassName,
                               public ICoverageFeatureClassName {
 public:
  FeatureClassNameObject(std::string name, Ptr<IDispatch> workspace, Ptr<IDispatch> dataset,
                         int32_t featureType, int32_t coverageType, bool topology, std::string category)
      : DatasetNameBase("FeatureClassName", DatasetMembers<FeatureClassNameObject>(), std::move(category),
                        std::move(name), std::move(workspace)),
        dataset_(std::move(dataset)),
        featureType_(featureType),
        coverageType_(coverageType),
        topology_(topology) {}
  // Always the feature class type, whatever coverage class it belongs to.
  int32_t get_Type() override { return kDatasetFeatureClass; }
  Ptr<IDispatch> get_FeatureDatasetName() override { return dataset_; }
  int32_t get_FeatureType() override { return featureType_; }
  int32_t get_FeatureClassType() override { return coverageType_; }
  bool get_Topology() override { return topology_; }

 protected:
  void* FindInterface(const Guid& iid) noexcept override {
    if (iid == IFeatureClassName::kIid) return static_cast<IFeatureClassName*>(this);
    // The coverage interface is offered only when coverageType_ is nonzero. A shapefile feature
    // class, built with coverage type 0, does not answer it.
    if (iid == ICoverageFeatureClassName::kIid && coverageType_ != 0)
      return static_cast<ICoverageFeatureClassName*>(this);
    return DatasetNameBase::FindInterface(iid);
  }

 private:
  Ptr<IDispatch> dataset_;
  int32_t featureType_;
  int32_t coverageType_;
  bool topology_;
};

class EnumNameObject : public Object, public IEnumName {
 public:
  explicit EnumNameObject(std::vector<Ptr<IDispatch>> names)
      : Object("EnumName", Members()), names_(std::move(names)) {}
  static const MemberTable& Members() {
    using enum CallKind;
    static const MemberTable table = MemberTable::Of<EnumNameObject>({
        {1, "Reset", Method, 0, 0,
         [](EnumNameObject& s, Arguments&) -> Variant {
           s.Reset();
           return {};
         }},
        {2, "Next", Method, 0, 0, [](EnumNameObject& s, Arguments&) -> Variant { return s.Next(); }},
    });
    return table;
  }
  void Reset() override { next_ = 0; }
  // Returns null once past the end and stays there until Reset. Callers loop until a null comes
  // back.
  Ptr<IDispatch> Next() override { return next_ < names_.size() ? names_[next_++] : Ptr<IDispatch>(); }

 protected:
  void* FindInterface(const Guid& iid) noexcept override {
    if (iid == IEnumName::kIid) return static_cast<IEnumName*>(this);
    return Object::FindInterface(iid);
  }

 private:
  std::vector<Ptr<IDispatch>> names_;
  size_t next_ = 0;
};

class DatasetNameObject : public DatasetNameBase, public IFeatureDatasetName {
 public:
  DatasetNameObject(std::string name, int32_t type, Ptr<IDispatch> workspace)
      : DatasetNameBase("DatasetName", DatasetMembers<DatasetNameObject>(), CategoryOf(type),
                        std::move(name), std::move(workspace)),
        type_(type) {}
  int32_t get_Type() override { return type_; }

  // Only a feature dataset whose workspace factory is the coverage factory gets classes. Any other
  // dataset returns an empty enumeration, not null.
  Ptr<IDispatch> get_FeatureClassNames() override {
    std::vector<Ptr<IDispatch>> names;
    if (IsCoverage()) {
      fs::path folder;
      try {
        // If no drive maps the joined path, folder stays empty and is still passed to
        // CoverageClasses.
        folder = platform::files::ToNative(detail::JoinWindowsPath(WorkspacePath(), get_Name()));
      } catch (const platform::rt::Error&) {  // default: unmapped
        // A name that makes no path (no drive maps it) has no feature classes.
      }
      // Each class holds this dataset name as its FeatureDatasetName, which NamePath uses to
      // rebuild "workspace\coverage\class".
      Ptr<IDispatch> self(static_cast<Object*>(this));
      for (const auto& c : CoverageClasses(folder))
        names.push_back(com::AsDispatch(com::Make<FeatureClassNameObject>(
            c.name, get_WorkspaceName(), self, c.featureType, c.type, c.topology, c.category)));
    }
    return com::AsDispatch(com::Make<EnumNameObject>(std::move(names)));
  }

 protected:
  void* FindInterface(const Guid& iid) noexcept override {
    // The feature dataset interface is offered only when type_ is kDatasetFeatureDataset.
    if (iid == IFeatureDatasetName::kIid && type_ == kDatasetFeatureDataset)
      return static_cast<IFeatureDatasetName*>(this);
    return DatasetNameBase::FindInterface(iid);
  }

 private:
  static std::string CategoryOf(int32_t type) {
    switch (type) {
      case kDatasetFeatureDataset: return "Coverage";
      case kDatasetTable: return "INFO Table";
      case kDatasetRaster: return "Grid";
      case kDatasetTin: return "TIN";
      default: return "Dataset";
    }
  }
  bool IsCoverage() {
    return type_ == kDatasetFeatureDataset && rt::SameText(FactoryProgId(), kCoverageWorkspaceFactory);
  }
  int32_t type_;
};

class SubstituteNameObject : public DatasetNameBase, public ISubstituteName {
 public:
  // The name and workspace are copied from the wrapped dataset name at construction. If it is not
  // an IDatasetName, the name is empty and the workspace is null.
  explicit SubstituteNameObject(Ptr<IDispatch> substitute)
      : DatasetNameBase("SubstituteName", DatasetMembers<SubstituteNameObject>(), "Substitute",
                        Inner(substitute).first, Inner(substitute).second),
        substitute_(std::move(substitute)) {}
  // The type is read from the wrapped name on each call, and is 0 when it is not a dataset name.
  int32_t get_Type() override {
    auto d = substitute_.As<IDatasetName>();
    return d ? d->get_Type() : 0;
  }
  Ptr<IDispatch> get_Substitute() override { return substitute_; }

 protected:
  void* FindInterface(const Guid& iid) noexcept override {
    if (iid == ISubstituteName::kIid) return static_cast<ISubstituteName*>(this);
    return DatasetNameBase::FindInterface(iid);
  }

 private:
  static std::pair<std::string, Ptr<IDispatch>> Inner(const Ptr<IDispatch>& substitute) {
    auto d = substitute.As<IDatasetName>();
    if (!d) return {"", {}};
    return {d->get_Name(), d->get_WorkspaceName()};
  }
  Ptr<IDispatch> substitute_;
};

class NameWrapperObject : public Object, public INameWrapper {
 public:
  explicit NameWrapperObject(Ptr<IDispatch> wrapped)
      : Object("NameWrapper", Members()), wrapped_(std::move(wrapped)) {}
  // An empty table: a wrapper exposes no late-bound members, only INameWrapper.
  static const MemberTable& Members() {
    static const MemberTable table;
    return table;
  }
  Ptr<IDispatch> get_Wrapped() override { return wrapped_; }

 protected:
  void* FindInterface(const Guid& iid) noexcept override {
    if (iid == INameWrapper::kIid) return static_cast<INameWrapper*>(this);
    return Object::FindInterface(iid);
  }

 private:
  Ptr<IDispatch> wrapped_;
};

}  // namespace

Ptr<IDispatch> MakeWorkspaceName(std::string path, std::string factoryProgId) {
  return com::AsDispatch(com::Make<WorkspaceNameObject>(std::move(path), std::move(factoryProgId)));
}

Ptr<IDispatch> MakeFileName(std::string path) {
  return com::AsDispatch(com::Make<FileNameObject>(std::move(path)));
}

Ptr<IDispatch> MakeDatasetName(std::string name, int32_t type, Ptr<IDispatch> workspaceName) {
  return com::AsDispatch(com::Make<DatasetNameObject>(std::move(name), type, std::move(workspaceName)));
}

Ptr<IDispatch> MakeFeatureClassName(std::string name, Ptr<IDispatch> workspaceName,
                                    Ptr<IDispatch> featureDataset, int32_t featureType,
                                    int32_t coverageClassType, bool topology) {
  // The category text depends on the coverage class type: nonzero gives "Coverage Feature Class",
  // zero gives "Feature Class".
  return com::AsDispatch(com::Make<FeatureClassNameObject>(
      std::move(name), std::move(workspaceName), std::move(featureDataset), featureType,
      coverageClassType, topology, coverageClassType ? "Coverage Feature Class" : "Feature Class"));
}

Ptr<IDispatch> MakeSubstituteName(Ptr<IDispatch> datasetName) {
  return com::AsDispatch(com::Make<SubstituteNameObject>(std::move(datasetName)));
}

Ptr<IDispatch> MakeNameWrapper(Ptr<IDispatch> wrapped) {
  return com::AsDispatch(com::Make<NameWrapperObject>(std::move(wrapped)));
}

Ptr<IDispatch> MakeNameEnumeration(std::vector<Ptr<IDispatch>> names) {
  return com::AsDispatch(com::Make<EnumNameObject>(std::move(names)));
}

// Returns null when the path cannot be shown in drive form or mapped to a native path. Otherwise
// it classifies what exists on disk: directories first, then children of a coverage, then regular
// files, then INFO tables. Anything else gives null.
Ptr<IDispatch> NameForPath(std::string_view typedPath) {
  // Names hold the path in the one form paths are shown and sent in: "/"
  // of a drive or share path read as "\\" ("K:/aud/tri2" names K:\aud\tri2),
  // a Linux path as its drive path. One that no drive holds names nothing.
  const std::optional<std::string> shown = platform::files::WindowsForm(typedPath);
  if (!shown) return {};
  const std::string_view windowsPath = *shown;
  fs::path native;
  try {
    native = platform::files::ToNative(windowsPath);
  } catch (const platform::rt::Error&) {  // default: unmapped
    return {};  // a path that no drive maps names nothing
  }
  auto [folder, leaf] = SplitPath(windowsPath);
  std::error_code ec;
  // Coverage datasets and INFO tables use the parent folder as a coverage workspace.
  auto coverageWorkspace = [&folder = folder] { return MakeWorkspaceName(folder, kCoverageWorkspaceFactory); };

  // Directory tests run in this order and the first match wins. A file database beats coverage,
  // grid and TIN, and any other directory becomes a plain file name.
  if (fs::is_directory(native, ec)) {
    if (IsFileDatabase(windowsPath)) return MakeWorkspaceName(std::string(windowsPath), kMervoWorkspaceFactory);
    if (ws::Coverage::IsCoverage(native))
      return MakeDatasetName(leaf, kDatasetFeatureDataset, coverageWorkspace());
    if (ws::Grid::IsGrid(native))
      return MakeDatasetName(leaf, kDatasetRaster, MakeWorkspaceName(folder, kRasterWorkspaceFactory));
    if (ws::Tin::IsTin(native))
      return MakeDatasetName(leaf, kDatasetTin, MakeWorkspaceName(folder, kTinWorkspaceFactory));
    return MakeFileName(std::string(windowsPath));
  }
  // A feature class of a coverage: "C:\ws\roads\arc".
  fs::path parent = native.parent_path();
  // This check runs before the regular-file test, so anything inside a coverage folder is never a
  // file name. "C:\ws\roads\arc" gives workspace "C:\ws" and coverage "roads", and the "arc" class
  // is then matched case-insensitively. If no class matches, the result is null.
  if (!folder.empty() && ws::Coverage::IsCoverage(parent)) {
    auto [wsFolder, coverName] = SplitPath(folder);
    auto coverage = MakeDatasetName(coverName, kDatasetFeatureDataset,
                                    MakeWorkspaceName(wsFolder, kCoverageWorkspaceFactory));
    // The As call cannot be null here, because the dataset was just made with type
    // kDatasetFeatureDataset.
    auto classes = coverage.As<IFeatureDatasetName>()->get_FeatureClassNames().As<IEnumName>();
    for (auto name = classes->Next(); name; name = classes->Next())
      if (rt::SameText(name.As<IDatasetName>()->get_Name(), leaf)) return name;
    return {};
  }
  if (fs::is_regular_file(native, ec)) {
    std::string ext = rt::LCase(native.extension().string());
    if (IsPersonalDatabase(windowsPath)) return MakeWorkspaceName(std::string(windowsPath), kAccessWorkspaceFactory);
    // A shapefile is its .shp with the .shx and .dbf beside it; a .shp
    // alone is just a file.
    if ((ext == ".shp" && IsShapefile(windowsPath)) || ext == ".dbf") {
      // The extension is compared in lower case but has the same length as the original, so
      // "Roads.SHP" gives base "Roads".
      std::string base = leaf.substr(0, leaf.size() - ext.size());
      auto shapes = MakeWorkspaceName(folder, kShapefileWorkspaceFactory);
      // A .dbf is taken as a table of the shapefile workspace even without a matching .shp.
      if (ext == ".dbf") return MakeDatasetName(base, kDatasetTable, shapes);
      return MakeFeatureClassName(base, shapes, {}, kFeatureSimple);
    }
    // Image files and DTED files both become raster datasets in the parent folder's raster
    // workspace.
    if (ws::ImageInfo::IsImage(native) || IsDtedFile(windowsPath))
      return MakeDatasetName(leaf, kDatasetRaster, MakeWorkspaceName(folder, kRasterWorkspaceFactory));
    return MakeFileName(std::string(windowsPath));
  }
  // An INFO table of a workspace.
  if (!folder.empty() && ws::Workspace::IsWorkspace(parent) &&
      ws::Workspace(parent).HasInfoTable(leaf))
    return MakeDatasetName(leaf, kDatasetTable, coverageWorkspace());
  // An existing path that matched no rule and is neither a directory nor a regular file names
  // nothing.
  return {};
}

// This reverses NameForPath. A shapefile name "Roads" in "C:\data" comes back as
// "C:\data\Roads.shp", and a coverage class gives "C:\ws\roads\arc".
std::string NamePath(const Ptr<IDispatch>& name) {
  if (!name) return {};
  if (auto dataset = name.As<IDatasetName>()) {
    auto workspace = dataset->get_WorkspaceName().As<IWorkspaceName>();
    std::string folder = workspace ? workspace->get_PathName() : std::string();
    std::string leaf = dataset->get_Name();
    // A feature class inside a feature dataset is placed under that dataset's folder. Otherwise it
    // sits directly in the workspace folder.
    if (auto fc = name.As<IFeatureClassName>()) {
      if (auto holder = fc->get_FeatureDatasetName().As<IDatasetName>())
        return detail::JoinWindowsPath(detail::JoinWindowsPath(folder, holder->get_Name()), leaf);
      // The extension is added only for shapefile workspaces, so other feature classes keep their
      // bare name.
      if (workspace && rt::SameText(workspace->get_WorkspaceFactoryProgID(), kShapefileWorkspaceFactory))
        leaf += ".shp";
    } else if (dataset->get_Type() == kDatasetTable && workspace &&
               rt::SameText(workspace->get_WorkspaceFactoryProgID(), kShapefileWorkspaceFactory)) {
      // A table gets ".dbf" only in a shapefile workspace. INFO tables keep their bare name.
      leaf += ".dbf";
    }
    return detail::JoinWindowsPath(folder, leaf);
  }
  if (auto workspace = name.As<IWorkspaceName>()) return workspace->get_PathName();
  if (auto file = name.As<IFileName>()) return file->get_Path();
  // A name of none of these kinds, such as a wrapper or a substitute without a dataset, gives an
  // empty path.
  return {};
}

// Each name becomes one line. A name with no path produces an empty line, which UnpackageNames
// skips.
std::string PackageNames(const std::vector<Ptr<IDispatch>>& names) {
  std::string data;
  for (const auto& name : names) data += NamePath(name) + "\n";
  return data;
}

// Lines may end in "\n" or "\r\n". Empty lines and paths that name nothing are dropped, so the
// enumeration can hold fewer names than there are lines.
Ptr<IDispatch> UnpackageNames(std::string_view data) {
  std::vector<Ptr<IDispatch>> names;
  size_t from = 0;
  while (from < data.size()) {
    size_t end = data.find('\n', from);
    if (end == std::string_view::npos) end = data.size();
    std::string_view line = data.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty())
      if (auto name = NameForPath(line)) names.push_back(name);
    // When the last line had no newline, end equals data.size() and this step ends the loop.
    from = end + 1;
  }
  return MakeNameEnumeration(std::move(names));
}

}  // namespace platform::host
