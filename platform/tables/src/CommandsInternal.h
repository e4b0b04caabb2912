#pragma once
// Internal: the table commands over a store and an input, shared by the
// host entry point and the Vmac engine adaptor.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Store.h"

namespace platform::tables {

// Runs the table manager over the command's input.
using ManagerRunner = std::function<void(ManagerMode)>;

// Runs a command given by its lower-case word; TableCommandError on failure.
void RunCommandWords(Host& host, TablesState& state, Store& store, StatementSource& input, const std::string& word,
                     const std::vector<std::string>& args, const ManagerRunner& runManager);

// Where additem finds its tables among its words: "additem <in> <out>
// <item> <width> ..." or "additem <in> <item> <width> ...", whose output is
// its input; `item` is where the item's definition starts, counted from
// where its two widths stand (ItemDefinitionStart, Store.h). nullopt for
// neither form.
struct AddItemWords {
  size_t in, out, item;
};
std::optional<AddItemWords> AddItemForm(const std::vector<std::string>& args);

}  // namespace platform::tables
