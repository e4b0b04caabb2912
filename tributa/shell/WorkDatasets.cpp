/*
 * Answers from DataDir's run list whether a layer or INFO table is a work dataset of this
 * program's runs.
 */
#include "shell/WorkDatasets.h"

#include "shell/WorkNames.h"

namespace tributa {

bool IsWorkCoverage(const std::string& name) { return IsRunWorkDataset(DatasetKind::Layer, name); }

bool IsWorkTable(const std::string& name) {
  if (IsRunWorkDataset(DatasetKind::Table, name)) return true;
  // Otherwise the part before the first dot is checked as a work layer.
  const auto dot = name.find('.');
  return dot != std::string::npos && IsWorkCoverage(name.substr(0, dot));
}

}  // namespace tributa
