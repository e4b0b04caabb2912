/*
 * Builds the automation objects that describe table fields. They are a field set, a table over
 * fixed field specs, a workspace that reads field lists from INFO and coverage tables or from the
 * header of a text file, and a field checker that corrects field names for a target workspace.
 * Opening a table reads names and types only, never rows. The checker copies specs out of any
 * IFields, corrects them in place and hands back a new field set with its errors. Its rules depend
 * on whether its ValidateWorkspace belongs to the coverage factory.
 */
#include "platform/host/GisTables.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "CoverageTables.h"
#include "platform/files/Paths.h"
#include "platform/host/Names.h"
#include "platform/rt/Error.h"
#include "platform/rt/Text.h"
#include "platform/workspace/TextFile.h"
#include "platform/workspace/Workspace.h"
#include "vmacnames/VmacNames.h"

namespace platform::host {

using com::MemberTable;
using com::Object;
namespace fs = std::filesystem;
namespace ws = platform::workspace;

namespace {

// Every object here is built over this one empty member table, shared for the life of the program.
const MemberTable& NoMembers() {
  static const MemberTable table;
  return table;
}

class FieldObject : public Object, public IField {
 public:
  FieldObject(std::string name, int32_t type) : Object("Field", NoMembers()), name_(std::move(name)), type_(type) {}
  std::string get_Name() override { return name_; }
  void put_Name(std::string name) override { name_ = std::move(name); }
  int32_t get_Type() override { return type_; }

 protected:
  void* FindInterface(const Guid& iid) noexcept override {
    if (iid == IField::kIid) return static_cast<IField*>(this);
    return Object::FindInterface(iid);
  }

 private:
  std::string name_;
  int32_t type_;
};

class FieldsObject : public Object, public IFields {
 public:
  // Each spec becomes a FieldObject owned by this set, and get_Field hands out that same object,
  // so put_Name through it changes what FindField later matches.
  explicit FieldsObject(const std::vector<FieldSpec>& specs) : Object("Fields", NoMembers()) {
    for (const auto& s : specs) fields_.push_back(com::AsDispatch(com::Make<FieldObject>(s.name, s.type)));
  }
  int32_t get_FieldCount() override { return static_cast<int32_t>(fields_.size()); }
  Ptr<IDispatch> get_Field(int32_t index) override {
    if (index < 0 || index >= get_FieldCount()) platform::rt::Raise(platform::rt::kSubscriptOutOfRange);
    return fields_[index];
  }
  // Names match by the engine's item-name fold, not by the plain case-insensitive test the checker
  // uses.
  int32_t FindField(std::string_view name) override {
    for (size_t i = 0; i < fields_.size(); ++i)
      if (vmacnames::SameItemName(fields_[i].As<IField>()->get_Name(), name)) return static_cast<int32_t>(i);
    return -1;
  }

 protected:
  void* FindInterface(const Guid& iid) noexcept override {
    if (iid == IFields::kIid) return static_cast<IFields*>(this);
    return Object::FindInterface(iid);
  }

 private:
  std::vector<Ptr<IDispatch>> fields_;
};

// Copies name and type out of any IFields; anything else raises a type mismatch.
std::vector<FieldSpec> SpecsOf(const Ptr<IDispatch>& fields) {
  std::vector<FieldSpec> specs;
  auto f = fields.As<IFields>();
  if (!f) platform::rt::Raise(platform::rt::kTypeMismatch, "FieldChecker");
  for (int32_t i = 0; i < f->get_FieldCount(); ++i) {
    auto field = f->get_Field(i).As<IField>();
    specs.push_back({field->get_Name(), field->get_Type()});
  }
  return specs;
}

class TableObject : public Object, public ITable {
 public:
  explicit TableObject(std::vector<FieldSpec> fields) : Object("Table", NoMembers()), fields_(std::move(fields)) {}
  // A new field set is built from the stored specs on each call, so renaming a field got here
  // never changes the table.
  Ptr<IDispatch> get_Fields() override { return MakeFields(fields_); }

 protected:
  void* FindInterface(const Guid& iid) noexcept override {
    if (iid == ITable::kIid) return static_cast<ITable*>(this);
    return Object::FindInterface(iid);
  }

 private:
  std::vector<FieldSpec> fields_;
};

using detail::ExtensionOf;
using detail::FieldTypeOf;

class WorkspaceObject : public Object, public IWorkspace {
 public:
  WorkspaceObject(std::string path, fs::path native, std::string factory)
      : Object("Workspace", NoMembers()), path_(std::move(path)), native_(std::move(native)), factory_(std::move(factory)) {}
  std::string get_PathName() override { return path_; }
  std::string get_FactoryProgID() override { return factory_; }
  // Any factory other than the text-file one reads coverage tables; OpenWorkspaceFromFile lets
  // only these two through.
  Ptr<IDispatch> OpenTable(std::string_view name) override {
    std::vector<FieldSpec> fields;
    if (factory_ == kTableFileWorkspaceFactory) {
      fields = TextTableFields(name);
    } else {
      fields = CoverageTableFields(name);
    }
    return com::AsDispatch(com::Make<TableObject>(std::move(fields)));
  }

 protected:
  void* FindInterface(const Guid& iid) noexcept override {
    if (iid == IWorkspace::kIid) return static_cast<IWorkspace*>(this);
    return Object::FindInterface(iid);
  }

 private:
  // Raised for a table that is not there, with the workspace path as the caller gave it.
  [[noreturn]] void NoTable(std::string_view name) {
    throw platform::rt::RuntimeError(platform::rt::kNoSuchDataset, "The table " + std::string(name) + " does not exist in " + path_ + ".",
                                     "Workspace");
  }

  // A table that is there but cannot be read (damaged, its hold not got) is
  // no missing table: 75, with the reason.
  [[noreturn]] static void Unreadable(const ws::WorkspaceError& e) {
    throw platform::rt::RuntimeError(platform::rt::kPathFileAccessError, e.what(), "Workspace");
  }

  // A name without a colon is an INFO table, led by ObjectID; "<cover>:<class>" reads the
  // coverage's table for that class, led by FID and Shape. For example "roads:arc" reads the "aat"
  // table of roads. NoTable throws a RuntimeError, so it passes the catch below untouched.
  std::vector<FieldSpec> CoverageTableFields(std::string_view name) {
    try {
      size_t colon = name.find(':');
      std::vector<FieldSpec> fields;
      ws::Table table;
      if (colon == std::string_view::npos) {
        ws::Workspace workspace(native_);
        if (!workspace.HasInfoTable(name)) NoTable(name);
        table = workspace.ReadInfoTable(name);
        fields.push_back({"ObjectID", kFieldObjectId});
      } else {
        auto folder = ws::FindChild(native_, name.substr(0, colon));
        std::string extension = ExtensionOf(name.substr(colon + 1));
        if (!folder || extension.empty() || !ws::Coverage::IsCoverage(*folder)) NoTable(name);
        ws::Coverage coverage(*folder);
        if (!coverage.HasTable(extension)) NoTable(name);
        table = coverage.ReadTable(extension);
        fields.push_back({"FID", kFieldObjectId});
        fields.push_back({"Shape", kFieldGeometry});
      }
      for (const auto& item : table.Items()) fields.push_back({item.name, FieldTypeOf(item)});
      return fields;
    } catch (const ws::WorkspaceError& e) {
      Unreadable(e);
    }
  }

  // The name is tried as given, then with ".txt", then with ".csv"; the first that is a regular
  // file wins, so a folder of that name is skipped.
  std::vector<FieldSpec> TextTableFields(std::string_view name) {
    std::optional<fs::path> file;
    for (const char* ext : {"", ".txt", ".csv"}) {
      if ((file = ws::FindChild(native_, std::string(name) + ext)) && fs::is_regular_file(*file)) break;
      file.reset();
    }
    if (!file) NoTable(name);
    std::string header;
    try {
      // Its first line names the columns; read as every text file is.
      const auto content = ws::ReadTextFile(*file);
      // Only the text before the first newline is kept; with no newline the whole text is the
      // header.
      header = content.Text().substr(0, content.Text().find('\n'));
    } catch (const ws::WorkspaceError& e) {
      Unreadable(e);
    }
    // Drops the carriage return that a CRLF file leaves on the header.
    if (!header.empty() && header.back() == '\r') header.pop_back();
    std::vector<FieldSpec> fields{{"ObjectID", kFieldObjectId}};
    size_t from = 0;
    // An empty header gives ObjectID alone. Allowing from == size keeps a trailing empty column:
    // "a, \"b\",c," gives the columns a, b, c and a fourth with an empty name. Every column is
    // typed as a string.
    while (from <= header.size() && !header.empty()) {
      size_t comma = header.find(',', from);
      if (comma == std::string::npos) comma = header.size();
      std::string column = header.substr(from, comma - from);
      // A column of only spaces and quotes is cleared by the first erase; the second then erases
      // from 0 and leaves it empty.
      column.erase(0, column.find_first_not_of(" \""));
      column.erase(column.find_last_not_of(" \"") + 1);
      fields.push_back({column, kFieldString});
      from = comma + 1;
    }
    return fields;
  }

  std::string path_;
  fs::path native_;
  std::string factory_;
};

// Accepts either a workspace or a workspace name; a null or any other object is not INFO and gets
// the 64-character rules.
bool IsInfoWorkspace(const Ptr<IDispatch>& workspace) {
  if (!workspace) return false;
  if (auto w = workspace.As<IWorkspace>()) return w->get_FactoryProgID() == kCoverageWorkspaceFactory;
  if (auto w = workspace.As<IWorkspaceName>()) return w->get_WorkspaceFactoryProgID() == kCoverageWorkspaceFactory;
  return false;
}

class FieldCheckerObject : public Object, public IFieldChecker {
 public:
  FieldCheckerObject() : Object("FieldChecker", NoMembers()) {}
  void putref_ValidateWorkspace(Ptr<IDispatch> workspace) override { workspace_ = std::move(workspace); }
  Ptr<IDispatch> get_ValidateWorkspace() override { return workspace_; }

  // Fields are checked in order and corrected in place, so each later field is compared with the
  // corrected names before it.
  std::vector<FieldError> Validate(const Ptr<IDispatch>& fields, Ptr<IDispatch>& fixed) override {
    auto specs = SpecsOf(fields);
    std::vector<FieldError> errors;
    for (size_t i = 0; i < specs.size(); ++i) Check(specs, static_cast<int32_t>(i), errors, true);
    fixed = MakeFields(specs);
    return errors;
  }

  // Only the one field is corrected, but it is compared with every other field, later ones
  // included.
  std::vector<FieldError> ValidateField(int32_t index, const Ptr<IDispatch>& fields, Ptr<IDispatch>& fixed) override {
    auto specs = SpecsOf(fields);
    if (index < 0 || index >= static_cast<int32_t>(specs.size())) platform::rt::Raise(platform::rt::kSubscriptOutOfRange);
    std::vector<FieldError> errors;
    Check(specs, index, errors, false);
    fixed = MakeFields(specs);
    return errors;
  }

 protected:
  void* FindInterface(const Guid& iid) noexcept override {
    if (iid == IFieldChecker::kIid) return static_cast<IFieldChecker*>(this);
    return Object::FindInterface(iid);
  }

 private:
  // Checks field `index` and corrects it in `specs`; object id and geometry
  // fields belong to the library and are not judged. Checking the whole set,
  // a name duplicates only an earlier field's; checking one field, any other's.
  void Check(std::vector<FieldSpec>& specs, int32_t index, std::vector<FieldError>& errors, bool earlierOnly) {
    FieldSpec& field = specs[index];
    if (field.type == kFieldObjectId || field.type == kFieldGeometry) return;
    const bool info = IsInfoWorkspace(workspace_);
    // INFO names may be 16 characters long, others 64.
    const size_t maxLength = info ? 16 : 64;
    std::string name = field.name;
    // The casts to unsigned char keep isalpha and isdigit defined for bytes above 127. For example
    // "2nd name" outside INFO becomes "_nd_name" with an invalid-character error.
    auto allowed = [&](char c, bool first) {
      bool alpha = std::isalpha(static_cast<unsigned char>(c)) != 0;
      if (first) return alpha || (info && c == '_');
      if (alpha || std::isdigit(static_cast<unsigned char>(c)) || c == '_') return true;
      return info && (c == '-' || c == '#' || c == '$' || c == '.');
    };
    bool bad = name.empty();
    for (size_t i = 0; i < name.size(); ++i) {
      if (!allowed(name[i], i == 0)) {
        name[i] = '_';
        bad = true;
      }
    }
    // An empty name becomes "_" and has already been counted as invalid.
    if (name.empty()) name = "_";
    if (bad) errors.push_back({index, kFieldInvalidCharacter});
    // Truncation follows the character replacement, so the error list can hold both an
    // invalid-character and a too-long entry for one field.
    if (name.size() > maxLength) {
      name.resize(maxLength);
      errors.push_back({index, kFieldNameTooLong});
    }
    static const char* kReserved[] = {"SELECT", "FROM", "WHERE", "TABLE", "ORDER", "GROUP", "AND", "OR", "NOT", "BY"};
    // Reserved words are checked only outside INFO, on the upper-cased name: "order" becomes
    // "order_".
    if (!info)
      for (const char* word : kReserved)
        if (rt::UCase(name) == word) {
          name += "_";
          errors.push_back({index, kFieldReservedWord});
          break;
        }
    // Comparison ignores case, and in a whole-set check only fields before index count.
    auto taken = [&](const std::string& candidate) {
      size_t end = earlierOnly ? static_cast<size_t>(index) : specs.size();
      for (size_t j = 0; j < end; ++j)
        if (static_cast<int32_t>(j) != index && rt::SameText(specs[j].name, candidate)) return true;
      return false;
    };
    if (taken(name)) {
      errors.push_back({index, kFieldDuplicatedName});
      // The base keeps maxLength - 2 characters to leave room for the suffix. If "AREA" is taken,
      // "AREA_1" is tried, then "AREA_2", until a name is free.
      std::string base = name.substr(0, maxLength - 2);
      for (int n = 1; taken(name); ++n) name = base + "_" + std::to_string(n);
    }
    field.name = name;
  }

  Ptr<IDispatch> workspace_;
};

}  // namespace

Ptr<IDispatch> MakeFields(const std::vector<FieldSpec>& fields) {
  return com::AsDispatch(com::Make<FieldsObject>(fields));
}

Ptr<IDispatch> MakeFieldChecker() { return com::AsDispatch(com::Make<FieldCheckerObject>()); }

// Only the two known factories are accepted, and the folder must exist; the path as given is kept
// for get_PathName and messages, the native one for lookups.
Ptr<IDispatch> OpenWorkspaceFromFile(std::string_view folder, std::string_view factoryProgId) {
  if (factoryProgId != kCoverageWorkspaceFactory && factoryProgId != kTableFileWorkspaceFactory)
    throw platform::rt::RuntimeError(platform::rt::kCannotCreateObject,
                                     "No workspace factory " + std::string(factoryProgId) + ".", "Workspace");
  fs::path native = platform::files::ToNative(folder);
  std::error_code ec;
  if (!fs::is_directory(native, ec))
    throw platform::rt::RuntimeError(platform::rt::kPathNotFound, "The folder " + std::string(folder) + " does not exist.",
                                     "Workspace");
  return com::AsDispatch(com::Make<WorkspaceObject>(std::string(folder), native, std::string(factoryProgId)));
}

}  // namespace platform::host

namespace platform::host::detail {

int32_t FieldTypeOf(const platform::workspace::Item& item) {
  switch (item.type) {
    case 'I':
    case 'B': return item.width <= 2 ? kFieldSmallInteger : kFieldInteger;
    case 'F': return item.width <= 4 ? kFieldSingle : kFieldDouble;
    case 'N': return kFieldDouble;
    case 'D': return kFieldDate;
    default: return kFieldString;
  }
}

// Class names match in any case, but the subclass keeps the case it was given: "region.soils"
// gives "patsoils". An unknown class gives an empty string, which callers treat as a missing
// table.
std::string ExtensionOf(std::string_view className) {
  const std::string upper = rt::UCase(className);
  if (upper == "ARC") return "aat";
  if (upper == "POLYGON" || upper == "POINT" || upper == "LABEL") return "pat";
  if (upper == "NODE") return "nat";
  if (upper == "TIC") return "tic";
  size_t dot = className.find('.');
  std::string sub = dot == std::string_view::npos ? std::string() : std::string(className.substr(dot + 1));
  // Regions, routes and sections are always named with their subclass.
  if (upper.rfind("REGION.", 0) == 0) return "pat" + sub;
  if (upper.rfind("ROUTE.", 0) == 0) return "rat" + sub;
  if (upper.rfind("SECTION.", 0) == 0) return "sec" + sub;
  // A bare "annotation" gives "tat"; "annotation.text" gives "tattext". "route" and "section"
  // without a dot match nothing and give an empty string.
  if (upper.rfind("ANNOTATION", 0) == 0) return "tat" + sub;
  return {};
}

}  // namespace platform::host::detail
