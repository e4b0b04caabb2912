// The model test of the one table type (tests/support/TableModel.h): the
// input chooses the table and the steps; a step whose outcome the model does
// not share, or a table that does not read back, aborts with the fault.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "TableModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (auto fault = varnell::testing::model::Run(data, size)) {
    std::fprintf(stderr, "table model: %s\n", fault->c_str());
    std::abort();
  }
  return 0;
}
