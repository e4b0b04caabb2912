#pragma once
// Internal: the table commands over a store and an input, shared by the
// host entry point and the Vmac engine adaptor.

#include <functional>
#include <string>
#include <vector>

#include "Store.h"

namespace platform::tables {

// Runs the table manager over the command's input.
using ManagerRunner = std::function<void(ManagerMode)>;

// Runs a command given by its lower-case word; TableCommandError on failure.
void RunCommandWords(Host& host, TablesState& state, Store& store, StatementSource& input, const std::string& word,
                     const std::vector<std::string>& args, const ManagerRunner& runManager);

}  // namespace platform::tables
