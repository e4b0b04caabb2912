#include "bkedit/framework/GisItems.h"

#include <exception>

#include "TextUtil.h"
#include "bkedit/framework/PathText.h"
#include "platform/host/GisTables.h"
#include "platform/host/Names.h"

namespace bkedit {

using platform::com::IDispatch;
using platform::com::Ptr;

namespace {

// The table name of the naming rule.
std::string TableName(std::string_view path, std::string_view classWord) {
  std::string folder = GetParentPath(path);
  size_t start = folder.size() == 3 ? folder.size() : folder.size() + 1;
  std::string base = start < path.size() ? std::string(path.substr(start)) : std::string();
  if (classWord == "INFO") return base;
  std::string cls(classWord);
  if (detail::UCase(classWord) == "LINE") cls = "arc";
  else if (detail::UCase(classWord) == "POLY") cls = "polygon";
  return base + ":" + cls;
}

}  // namespace

Ptr<IDispatch> OpenFeatureTable(std::string_view path, std::string_view classWord, long) {
  try {
    auto workspace = platform::host::OpenWorkspaceFromFile(GetParentPath(path),
                                                           platform::host::kCoverageWorkspaceFactory);
    auto table = workspace.As<platform::host::IWorkspace>()->OpenTable(TableName(path, classWord));
    return table.As<platform::host::ITable>()->get_Fields();
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace bkedit
