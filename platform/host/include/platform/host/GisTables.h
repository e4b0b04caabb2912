#pragma once
// Tables of the GIS object library over the workspace format: workspaces
// opened from a folder, their tables with field collections, and the field
// checker that judges field names by a workspace's rules.
//
// A coverage workspace (kCoverageWorkspaceFactory) opens INFO tables by name
// ("stats", "roads.pat") and feature class tables as "<coverage>:<class>"
// ("roads:arc" the arc attribute table, "roads:polygon" and "roads:point"
// the polygon or point table, "roads:node", "roads:region.soils" ...). Its
// fields are an object id ("ObjectID" for a table, "FID" and "Shape" for a
// feature class) followed by the INFO items. A table-file workspace
// (kTableFileWorkspaceFactory) opens comma-delimited text files ("x" opens
// x.txt or x.csv), whose first line names the columns.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Object.h"

namespace platform::host {

using com::Guid;
using com::IDispatch;
using com::Ptr;

inline constexpr const char* kTableFileWorkspaceFactory = "varnellDataSourcesOleDB.TextFileWorkspaceFactory";

// Field type codes.
inline constexpr int32_t kFieldSmallInteger = 0;
inline constexpr int32_t kFieldInteger = 1;
inline constexpr int32_t kFieldSingle = 2;
inline constexpr int32_t kFieldDouble = 3;
inline constexpr int32_t kFieldString = 4;
inline constexpr int32_t kFieldDate = 5;
inline constexpr int32_t kFieldObjectId = 6;
inline constexpr int32_t kFieldGeometry = 7;

class IField : public com::IUnknown {
 public:
  static constexpr Guid kIid{"{6A1B2C01-3D4E-4F50-8A61-0B1C2D3E4F20}"};
  virtual std::string get_Name() = 0;
  virtual void put_Name(std::string name) = 0;  // changes the object only, never a table
  virtual int32_t get_Type() = 0;

 protected:
  ~IField() = default;
};

class IFields : public com::IUnknown {
 public:
  static constexpr Guid kIid{"{6A1B2C01-3D4E-4F50-8A61-0B1C2D3E4F21}"};
  virtual int32_t get_FieldCount() = 0;
  virtual Ptr<IDispatch> get_Field(int32_t index) = 0;  // from 0; run-time error 9 outside
  virtual int32_t FindField(std::string_view name) = 0;  // by the engine's fold of names; -1 when none

 protected:
  ~IFields() = default;
};

class ITable : public com::IUnknown {
 public:
  static constexpr Guid kIid{"{6A1B2C01-3D4E-4F50-8A61-0B1C2D3E4F22}"};
  virtual Ptr<IDispatch> get_Fields() = 0;  // a copy: renaming a field changes no table

 protected:
  ~ITable() = default;
};

class IWorkspace : public com::IUnknown {
 public:
  static constexpr Guid kIid{"{6A1B2C01-3D4E-4F50-8A61-0B1C2D3E4F23}"};
  virtual std::string get_PathName() = 0;
  virtual std::string get_FactoryProgID() = 0;
  // Run-time error 3044 (no such table) when the workspace has none of that name.
  virtual Ptr<IDispatch> OpenTable(std::string_view name) = 0;

 protected:
  ~IWorkspace() = default;
};

// Opens a folder (Windows-form path) with a workspace factory; run-time error
// 76 when the folder does not exist, 429 for a factory this library lacks.
Ptr<IDispatch> OpenWorkspaceFromFile(std::string_view folder, std::string_view factoryProgId);

// A field collection of the given names and types.
struct FieldSpec {
  std::string name;
  int32_t type = kFieldString;
};
Ptr<IDispatch> MakeFields(const std::vector<FieldSpec>& fields);

// One problem the field checker found.
inline constexpr int32_t kFieldReservedWord = 1;
inline constexpr int32_t kFieldDuplicatedName = 2;
inline constexpr int32_t kFieldInvalidCharacter = 3;
inline constexpr int32_t kFieldNameTooLong = 4;
struct FieldError {
  int32_t fieldIndex;
  int32_t code;
};

// Judges field names. With a coverage workspace as validation workspace a
// name follows the rules of INFO items: at most 16 characters, a letter or
// "_" first, then letters, digits and "_", "-", "#", "$", ".". Without one
// (or with another workspace) at most 64 characters of letters, digits and
// "_", a letter first, and no reserved word of the query language. In both,
// no two fields share a name. The corrected copy replaces bad characters by
// "_", cuts long names, appends "_" to reserved words and a number to
// duplicates.
class IFieldChecker : public com::IUnknown {
 public:
  static constexpr Guid kIid{"{6A1B2C01-3D4E-4F50-8A61-0B1C2D3E4F24}"};
  virtual void putref_ValidateWorkspace(Ptr<IDispatch> workspace) = 0;  // may be none
  virtual Ptr<IDispatch> get_ValidateWorkspace() = 0;
  // Every field; errors empty when there is none. `fixed` gets the corrected copy.
  virtual std::vector<FieldError> Validate(const Ptr<IDispatch>& fields, Ptr<IDispatch>& fixed) = 0;
  // The one field at `index`, judged against the others.
  virtual std::vector<FieldError> ValidateField(int32_t index, const Ptr<IDispatch>& fields,
                                                Ptr<IDispatch>& fixed) = 0;

 protected:
  ~IFieldChecker() = default;
};

Ptr<IDispatch> MakeFieldChecker();

}  // namespace platform::host
