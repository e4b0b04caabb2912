#pragma once
// The tool classes and help-topic classes of the tool library, as automation
// classes (ProgID "BkEdit." + class name), and the library's server module.
//
// A tool class answers the host's interfaces (platform/host/ToolInterfaces.h)
// as its kind gives (ToolTable.h). Started, it checks that no tool form is
// open, loads its form, hands it the interpreter object and the input data,
// and shows it with its modality.

#include <string_view>

#include "bkedit/framework/ToolTable.h"
#include "platform/com/Ptr.h"
#include "platform/com/Server.h"

namespace bkedit {

// A new instance of a tool or help-topic class.
platform::com::Ptr<platform::com::IDispatch> CreateToolClass(const ToolSpec& tool);
platform::com::Ptr<platform::com::IDispatch> CreateHelpTopic(const HelpTopicSpec& topic);
// By class name; empty for an unknown name.
platform::com::Ptr<platform::com::IDispatch> CreateToolLibraryClass(std::string_view className);

// The library's server module: its type library and its 45 classes.
platform::com::ServerModule& ToolLibraryModule();

// Member ids of the tool classes' dispatch members.
inline constexpr platform::com::DispId kDispExecuteTool = 1;
inline constexpr platform::com::DispId kDispVaskObject = 2;
inline constexpr platform::com::DispId kDispModality = 3;
inline constexpr platform::com::DispId kDispOutputToFile = 1745027081;  // 0x68030009
// "EngineCommands" get: the interpreter's command words the tool runs
// (EngineWords), ";"-separated, so that a host can ask the interpreter
// whether it performs them (benchkit --list).
inline constexpr platform::com::DispId kDispEngineCommands = 1745027082;  // 0x6803000A

}  // namespace bkedit
