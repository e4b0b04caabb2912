#pragma once
// The table of tools: the constants that make each of the 34 tool classes
// and the 11 help-topic classes out of one template.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bkedit/framework/Texts.h"

namespace bkedit {

inline constexpr const char* kToolHelpFile = "Benchkit.hlp";
inline constexpr const char* kTypeLibraryId = "{A9FAAB1A-2A63-11D3-9F50-00C04F6BC61D}";
inline constexpr const char* kProgIdPrefix = "BkEdit.";
inline constexpr int32_t kToolPicture = 15122;
inline constexpr int32_t kWizardPicture = 15123;
inline constexpr int32_t kHelpTopicPicture = 15119;

// How a tool class departs from the template.
enum class ToolKind {
  Template,            // IBenchkitTool, IBenchkitFind, IBenchkitTDE, IToolboxTool, ICommand
  DefineProjection,    // ICommand, IToolboxCustomTool, IBenchkitTool, IBenchkitFind
  DeleteFeatureClass,  // IToolboxTool, ICommand; fixed command texts
  ExecuteVmac,         // IBenchkitTDE, IToolboxTool, IBenchkitTool, IBenchkitFind
  RedefineItem,        // IToolboxTool
};

// When the command's enabled state is computed.
enum class SelectionTest { None, OnRequest, EventDriven };

struct ToolSpec {
  const char* className;    // "BkClean"
  const char* classId;      // registered class identifier
  const char* formName;     // the form the start sequence loads
  const char* commandName;  // "BNK_Clean"; nullptr without a command interface
  ToolKind kind;
  // Text numbers; 0 where the class has no such member, or (keywords) answers "".
  TextId nameText;
  TextId messageText;
  TextId commandMessageText;
  TextId treeText;
  TextId keywordsText;
  TextId commandWordsText;
  int32_t helpContext;
  int32_t bitmap;  // 0: no picture
  SelectionTest test;
  const char* typeList;  // the catalog types that enable the command
  bool fewerThanTwo;     // also disabled when two or more objects are selected
  bool formMarksRunning; // its form sets ToolCurrentlyRunning while it is open

  std::string ProgId() const { return std::string(kProgIdPrefix) + className; }
};

struct HelpTopicSpec {
  const char* className;
  const char* classId;
  TextId nameText;  // 0: the class has no host interface
  TextId messageText;
  TextId treeText;
  int32_t helpContext;

  std::string ProgId() const { return std::string(kProgIdPrefix) + className; }
};

// The fixed command texts of BkDeleteFeatureClass.
inline constexpr const char* kDeleteFeatureClassCaption = "Delete Feature Class";
inline constexpr const char* kDeleteFeatureClassMessage =
    "Deletes the attributes or, optionally, the arcs and labels (geometry) of the specified "
    "feature class in a coverage.";

// The 34 tool classes and the 11 help topics, in class-name order.
std::span<const ToolSpec> ToolTable();
std::span<const HelpTopicSpec> HelpTopicTable();
const ToolSpec* FindTool(std::string_view className);  // without regard to case
// The interpreter's command words a tool runs, in lower case ("build";
// "tables" for the table tools, which run the table manager; the Append
// wizard's "append" and "mapjoin"); none for a tool that runs no command of
// its own (Define projection writes its file itself, Run macro script runs
// the user's script). Each word is one the tool's form sends.
std::vector<std::string> EngineWords(const ToolSpec& tool);
const HelpTopicSpec* FindHelpTopic(std::string_view className);

}  // namespace bkedit
