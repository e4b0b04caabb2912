#pragma once
// The program's own work datasets: the coverages and INFO tables the models
// make in the data directory while they run (the clipped activities, the
// buffers of the road delivery, the divided streams, summary tables). They
// are not data a person picks: the lists of coverages and tables the forms
// offer leave them out. What is a work dataset is what the run list of the
// data directory says this program's runs made there (IsRunWorkDataset,
// WorkNames.h), by the engine's one name comparison (SameName): a person's
// coverage TMP_ACT, never made by a run, is the person's and is listed.

#include <string>

namespace tributa {

// A layer this program's runs made in the data directory for their work.
bool IsWorkCoverage(const std::string& name);

// An INFO table this program's runs made in the data directory for their
// work, or a table of such a layer ("tmp_ACT.pat").
bool IsWorkTable(const std::string& name);

}  // namespace tributa
