#include "bkedit/framework/BatchToolFormServices.h"

#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/PathText.h"
#include "platform/rt/Error.h"

namespace bkedit {

void NotYetAvailable(const char* routine) {
  throw platform::rt::RuntimeError(platform::rt::kMethodNotSupported,
                                   std::string(routine) + " is not part of this version of the tool library.",
                                   "BkEdit");
}

namespace {

// The names whose catalog type is one of the ";"-separated types.
Ptr<platform::host::Collection> KeepNamesOfTypes(const Ptr<IDispatch>& names, const std::string& types) {
  auto kept = platform::host::MakeCollection();
  Ptr<platform::host::Collection> all;
  CollectInputItems(Variant(names), all);
  if (!all) return kept;
  for (const Variant& item : all->Items()) {
    Ptr<IDispatch> name = item.ObjectValue();
    for (const std::string& type : SplitList(types, ";")) {
      bool matches = false;
      try {
        matches = CatalogObjectMatchesType(name, type);
      } catch (const platform::rt::RuntimeError&) {
      }
      if (matches) {
        kept->Add(item);
        break;
      }
    }
  }
  return kept;
}

}  // namespace

BatchToolRoutines LibraryRoutines() {
  BatchToolRoutines r;
  r.ExecuteToolJob = [](ToolJob&) -> int32_t { NotYetAvailable("ExecuteToolJob"); };
  r.ExecuteToolJobEx = [](ToolJob&) -> int32_t { NotYetAvailable("ExecuteToolJobEx"); };
  r.HandleToolError = [](platform::ui::Form&, int32_t, int32_t) { NotYetAvailable("HandleToolError"); };
  r.BrowseForFile = [](bool, int32_t) -> std::string { NotYetAvailable("BrowseForFile"); };
  r.SaveToScript = [](const ScriptBlock&) { NotYetAvailable("SaveToScript"); };
  r.LoadSavedScript = [](const std::string&, const std::string&) -> TextList { NotYetAvailable("LoadSavedScript"); };
  r.BuildLockList = [](const Ptr<IDispatch>&, TextList&) { NotYetAvailable("BuildLockList"); };
  r.UpdateLockPaths = [](TextList&, const TextList&, const std::string&, const std::string&, int32_t, int32_t) {
    NotYetAvailable("UpdateLockPaths");
  };
  r.ValidateInputDatasetBox = [](platform::ui::TextBox&, int32_t, const std::string&, int32_t, long) -> bool {
    NotYetAvailable("ValidateInputDatasetBox");
  };
  r.ValidateInputDatasetCells = [](std::string&, int32_t, const Ptr<IDispatch>&, int32_t, int32_t, int32_t,
                                   const std::string&, int32_t, long) -> bool {
    NotYetAvailable("ValidateInputDatasetCells");
  };
  r.ValidateOutputCoverageBox = [](platform::ui::TextBox&, const std::string&, int32_t&) -> bool {
    NotYetAvailable("ValidateOutputCoverageBox");
  };
  r.ValidateOutputCoverageCells = [](std::string&, const Ptr<IDispatch>&, int32_t, int32_t, int32_t,
                                     const std::string&, int32_t) -> bool {
    NotYetAvailable("ValidateOutputCoverageCells");
  };
  r.ValidateToleranceBox = [](platform::ui::TextBox&, const std::string&, int32_t) -> bool {
    NotYetAvailable("ValidateToleranceBox");
  };
  r.ValidateToleranceCells = [](const std::string&, const Ptr<IDispatch>&, int32_t, int32_t, int32_t,
                                const std::string&, int32_t) -> bool { NotYetAvailable("ValidateToleranceCells"); };
  r.ResolveDefaultPath = [](const std::string&, int32_t) -> std::string { NotYetAvailable("ResolveDefaultPath"); };
  r.GetCoverageTolerance = [](const std::string&, int32_t) -> double { NotYetAvailable("GetCoverageTolerance"); };
  r.GetDatasetUnits = [](Ptr<IDispatch>&, const std::string&) -> std::string { NotYetAvailable("GetDatasetUnits"); };
  r.DescribeTopologyPolygonsIs1 = [](const Ptr<IDispatch>&, const std::string&) -> bool {
    NotYetAvailable("DescribeTopologyPolygonsIs1");
  };
  r.GetCoverageFeatureClasses = [](const std::string&, const std::string&) -> TextList {
    NotYetAvailable("GetCoverageFeatureClasses");
  };
  r.BrowseDatasets = [](const std::string&, const std::string&, bool, long) -> Ptr<platform::host::Collection> {
    NotYetAvailable("DatasetBrowser");
  };
  r.BrowseSaveDataset = [](const std::string&, const std::string&, long) -> std::string {
    NotYetAvailable("DatasetBrowser");
  };
  r.FilterNames = KeepNamesOfTypes;
  return r;
}

BatchToolRoutines& Routines() {
  static BatchToolRoutines routines = LibraryRoutines();
  return routines;
}

ScopedBatchToolRoutines::ScopedBatchToolRoutines(BatchToolRoutines routines) : previous_(Routines()) {
  Routines() = std::move(routines);
}

ScopedBatchToolRoutines::~ScopedBatchToolRoutines() { Routines() = std::move(previous_); }

}  // namespace bkedit
