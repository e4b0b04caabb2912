#pragma once
// Name objects of the GIS object library: they name a dataset, a workspace,
// or a plain file or folder without opening it. The catalog hands them to the
// tools as their input items. Datasets are those of the workspace format
// (coverages, their feature classes, INFO tables, grids, TINs, images) and
// shapefiles; paths are Windows-form texts.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Interfaces.h"
#include "platform/com/Ptr.h"

namespace platform::host {

using com::Guid;
using com::IDispatch;
using com::Ptr;

// Dataset type codes.
inline constexpr int32_t kDatasetFeatureDataset = 4;  // a coverage is one
inline constexpr int32_t kDatasetFeatureClass = 5;
inline constexpr int32_t kDatasetTable = 10;
inline constexpr int32_t kDatasetRaster = 12;
inline constexpr int32_t kDatasetTin = 14;
inline constexpr int32_t kDatasetCadDrawing = 15;

// Coverage feature class type codes.
inline constexpr int32_t kCoveragePoint = 1;
inline constexpr int32_t kCoverageArc = 2;
inline constexpr int32_t kCoveragePolygon = 3;
inline constexpr int32_t kCoverageNode = 4;
inline constexpr int32_t kCoverageTic = 5;
inline constexpr int32_t kCoverageAnnotation = 6;
inline constexpr int32_t kCoverageSection = 7;
inline constexpr int32_t kCoverageRoute = 8;
inline constexpr int32_t kCoverageLink = 9;
inline constexpr int32_t kCoverageRegion = 11;
inline constexpr int32_t kCoverageLabel = 51;

// Feature type codes.
inline constexpr int32_t kFeatureSimple = 1;
inline constexpr int32_t kFeatureAnnotation = 11;
inline constexpr int32_t kFeatureCoverageAnnotation = 12;
inline constexpr int32_t kFeatureDimension = 13;

// Workspace factories.
inline constexpr const char* kCoverageWorkspaceFactory = "varnellDataSourcesFile.TessalyWorkspaceFactory";
inline constexpr const char* kRasterWorkspaceFactory = "varnellDataSourcesRaster.RasterWorkspaceFactory";
inline constexpr const char* kTinWorkspaceFactory = "varnellDataSourcesFile.TinWorkspaceFactory";
inline constexpr const char* kShapefileWorkspaceFactory = "varnellDataSourcesFile.ShapefileWorkspaceFactory";

// Any name. Open gives the named object; here it fails with run-time error
// 438, since the library's opened datasets are not part of this stand-in yet.
class IName : public com::IUnknown {
 public:
  static constexpr Guid kIid{"{6A1B2C01-3D4E-4F50-8A61-0B1C2D3E4F01}"};
  virtual Ptr<IDispatch> Open() = 0;
  virtual std::string get_Category() = 0;
  virtual void put_Category(std::string category) = 0;

 protected:
  ~IName() = default;
};

class IWorkspaceName : public com::IUnknown {
 public:
  static constexpr Guid kIid{"{6A1B2C01-3D4E-4F50-8A61-0B1C2D3E4F02}"};
  virtual std::string get_PathName() = 0;
  virtual void put_PathName(std::string path) = 0;
  virtual std::string get_WorkspaceFactoryProgID() = 0;
  virtual void put_WorkspaceFactoryProgID(std::string progId) = 0;

 protected:
  ~IWorkspaceName() = default;
};

class IDatasetName : public com::IUnknown {
 public:
  static constexpr Guid kIid{"{6A1B2C01-3D4E-4F50-8A61-0B1C2D3E4F03}"};
  virtual std::string get_Name() = 0;
  virtual void put_Name(std::string name) = 0;
  virtual int32_t get_Type() = 0;
  virtual Ptr<IDispatch> get_WorkspaceName() = 0;  // answers IWorkspaceName
  virtual void putref_WorkspaceName(Ptr<IDispatch> workspaceName) = 0;

 protected:
  ~IDatasetName() = default;
};

class IFileName : public com::IUnknown {
 public:
  static constexpr Guid kIid{"{6A1B2C01-3D4E-4F50-8A61-0B1C2D3E4F04}"};
  virtual std::string get_Path() = 0;
  virtual void put_Path(std::string path) = 0;

 protected:
  ~IFileName() = default;
};

// A dataset name of a feature class.
class IFeatureClassName : public com::IUnknown {
 public:
  static constexpr Guid kIid{"{6A1B2C01-3D4E-4F50-8A61-0B1C2D3E4F05}"};
  // The feature dataset (coverage) that holds it; empty for a stand-alone class.
  virtual Ptr<IDispatch> get_FeatureDatasetName() = 0;
  virtual int32_t get_FeatureType() = 0;

 protected:
  ~IFeatureClassName() = default;
};

class ICoverageFeatureClassName : public com::IUnknown {
 public:
  static constexpr Guid kIid{"{6A1B2C01-3D4E-4F50-8A61-0B1C2D3E4F06}"};
  virtual int32_t get_FeatureClassType() = 0;
  virtual bool get_Topology() = 0;

 protected:
  ~ICoverageFeatureClassName() = default;
};

// An enumeration of names; also callable by the member names "Reset" and "Next".
class IEnumName : public com::IUnknown {
 public:
  static constexpr Guid kIid{"{6A1B2C01-3D4E-4F50-8A61-0B1C2D3E4F07}"};
  virtual void Reset() = 0;
  virtual Ptr<IDispatch> Next() = 0;  // empty after the last

 protected:
  ~IEnumName() = default;
};

class IFeatureDatasetName : public com::IUnknown {
 public:
  static constexpr Guid kIid{"{6A1B2C01-3D4E-4F50-8A61-0B1C2D3E4F08}"};
  virtual Ptr<IDispatch> get_FeatureClassNames() = 0;  // answers IEnumName

 protected:
  ~IFeatureDatasetName() = default;
};

// A name that stands for another dataset (it is also a dataset name).
class ISubstituteName : public com::IUnknown {
 public:
  static constexpr Guid kIid{"{6A1B2C01-3D4E-4F50-8A61-0B1C2D3E4F09}"};
  virtual Ptr<IDispatch> get_Substitute() = 0;  // the dataset name used in its place

 protected:
  ~ISubstituteName() = default;
};

// An object that wraps another one.
class INameWrapper : public com::IUnknown {
 public:
  static constexpr Guid kIid{"{6A1B2C01-3D4E-4F50-8A61-0B1C2D3E4F0A}"};
  virtual Ptr<IDispatch> get_Wrapped() = 0;

 protected:
  ~INameWrapper() = default;
};

// --- Making names.
Ptr<IDispatch> MakeWorkspaceName(std::string path, std::string factoryProgId);
Ptr<IDispatch> MakeFileName(std::string path);
// A dataset name of the given type in a workspace name (feature dataset,
// table, raster, TIN). A feature dataset of the coverage factory is a
// coverage: its feature classes are read from the workspace format.
Ptr<IDispatch> MakeDatasetName(std::string name, int32_t type, Ptr<IDispatch> workspaceName);
// A feature class name. A class of a coverage (featureDataset set, coverage
// class type and topology given) or a stand-alone one (shapefile).
Ptr<IDispatch> MakeFeatureClassName(std::string name, Ptr<IDispatch> workspaceName,
                                    Ptr<IDispatch> featureDataset, int32_t featureType,
                                    int32_t coverageClassType = 0, bool topology = false);
Ptr<IDispatch> MakeSubstituteName(Ptr<IDispatch> datasetName);
Ptr<IDispatch> MakeNameWrapper(Ptr<IDispatch> wrapped);
Ptr<IDispatch> MakeNameEnumeration(std::vector<Ptr<IDispatch>> names);

// The name of a dataset, file or folder at a Windows-form path, found by what
// is on disk: a coverage, a coverage's feature class ("C:\ws\roads\arc"), a
// grid, a TIN, an image, a shapefile or dBASE table, an INFO table of a
// workspace ("C:\ws\table", "C:\ws\roads.pat"), else a file or folder name.
// Empty when nothing of that path exists.
Ptr<IDispatch> NameForPath(std::string_view windowsPath);

// The Windows-form path of a name (dataset, feature class, workspace, file);
// "" for an object that is no name.
std::string NamePath(const Ptr<IDispatch>& name);

// The name factory: dragged names travel as data of the clipboard format
// "Varnell Names", one path a line.
inline constexpr const char* kNamesClipboardFormat = "Varnell Names";
std::string PackageNames(const std::vector<Ptr<IDispatch>>& names);
// A name enumeration of the packaged names (paths that name nothing are left out).
Ptr<IDispatch> UnpackageNames(std::string_view data);

}  // namespace platform::host
