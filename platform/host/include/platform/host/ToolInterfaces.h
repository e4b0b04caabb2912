#pragma once
// The host's tool interfaces, which a tool library's classes implement: the
// tree interface IBenchkitTool, the search interface IBenchkitFind, the
// interpreter hand-over IBenchkitTDE, the toolbox interfaces IToolboxTool and
// IToolboxCustomTool, and the command interface ICommand. Members are in slot
// order. Booleans crossing them are automation Booleans when called late-bound.

#include <cstdint>
#include <string>

#include "platform/com/Interfaces.h"
#include "platform/com/Ptr.h"
#include "platform/com/Variant.h"

namespace platform::host {

using com::Guid;
using com::IDispatch;
using com::Ptr;
using com::Variant;

inline constexpr const char* kHostHelpFile = "Benchkit.hlp";

class IBenchkitTool : public com::IUnknown {
 public:
  static constexpr Guid kIid{"{0ACDFE44-F5E2-11D3-A623-0008C711C8C1}"};
  virtual void put_Modality(int32_t modality) = 0;
  virtual int32_t get_Modality() = 0;
  virtual std::string get_Name() = 0;
  virtual std::string get_Message() = 0;
  virtual std::string get_HelpFile() = 0;
  virtual int32_t get_HelpContextID() = 0;
  virtual Ptr<IDispatch> get_Bitmap() = 0;  // the picture object
  virtual std::string get_TreeviewLocation() = 0;
  virtual void OnCreate(Ptr<IDispatch> hook) = 0;
  // inputData: a Collection of names, a name enumeration, a single name, or
  // Variant::Missing() when the host gives none.
  virtual void Execute(const Variant& inputData) = 0;

 protected:
  ~IBenchkitTool() = default;
};

class IBenchkitFind : public com::IUnknown {
 public:
  static constexpr Guid kIid{"{CA787E4D-17A0-11D4-A629-0008C711C8C1}"};
  virtual std::string get_VaskCommands() = 0;
  virtual std::string get_Keywords() = 0;

 protected:
  ~IBenchkitFind() = default;
};

class IBenchkitTDE : public com::IDispatch {
 public:
  static constexpr Guid kIid{"{4FC76850-1D1D-11D4-9FE2-00C04F6BC61D}"};
  virtual void putref_VaskObject(Ptr<IDispatch> vask) = 0;
  virtual Ptr<IDispatch> get_VaskObject() = 0;

 protected:
  ~IBenchkitTDE() = default;
};

class IToolboxTool : public com::IDispatch {
 public:
  static constexpr Guid kIid{"{06C1B009-0F92-11D3-9F40-00C04F6BC61D}"};
  virtual void ExecuteTool(const Variant& inputData) = 0;
  virtual void putref_VaskObject(Ptr<IDispatch> vask) = 0;
  virtual Ptr<IDispatch> get_VaskObject() = 0;
  virtual void put_Modality(int32_t modality) = 0;
  virtual int32_t get_Modality() = 0;

 protected:
  ~IToolboxTool() = default;
};

class IToolboxCustomTool : public com::IDispatch {
 public:
  static constexpr Guid kIid{"{06C1B00C-0F92-11D3-9F40-00C04F6BC61D}"};
  virtual void ExecuteTool(const Variant& inputData) = 0;
  virtual void put_Modality(int32_t modality) = 0;
  virtual int32_t get_Modality() = 0;

 protected:
  ~IToolboxCustomTool() = default;
};

class ICommand : public com::IUnknown {
 public:
  static constexpr Guid kIid{"{36B06538-4437-11D1-B970-080009EE4E51}"};
  virtual bool get_Enabled() = 0;
  virtual bool get_Checked() = 0;
  virtual std::string get_Name() = 0;
  virtual std::string get_Caption() = 0;
  virtual std::string get_Tooltip() = 0;
  virtual std::string get_Message() = 0;
  virtual std::string get_HelpFile() = 0;
  virtual int32_t get_HelpContextID() = 0;
  virtual int32_t get_Bitmap() = 0;  // the picture's handle
  virtual std::string get_Category() = 0;
  virtual void OnCreate(Ptr<IDispatch> hook) = 0;
  virtual void OnClick() = 0;

 protected:
  ~ICommand() = default;
};

}  // namespace platform::host
