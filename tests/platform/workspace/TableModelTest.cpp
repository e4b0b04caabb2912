// The model test of the one table type (tests/support/TableModel.h) over
// seeded random tables. The seeds are fixed, so a run is repeated exactly;
// VARNELL_TABLE_MODEL_SEED (the first seed) and VARNELL_TABLE_MODEL_RUNS
// choose others. A fault names its seed: rerun with that seed and one run.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "TableModel.h"

namespace {

uint64_t Setting(const char* name, uint64_t fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

TEST(TableModel, RandomTablesHoldTheirBytesAndReadBack) {
  const uint64_t first = Setting("VARNELL_TABLE_MODEL_SEED", 20261215);
  const uint64_t runs = Setting("VARNELL_TABLE_MODEL_RUNS", 400);
  for (uint64_t seed = first; seed < first + runs; ++seed) {
    std::mt19937_64 random(seed);
    std::vector<uint8_t> bytes(32 + random() % 480);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    if (auto fault = varnell::testing::model::Run(bytes.data(), bytes.size())) {
      ADD_FAILURE() << "VARNELL_TABLE_MODEL_SEED=" << seed << " VARNELL_TABLE_MODEL_RUNS=1: " << *fault;
      return;
    }
  }
}

}  // namespace
