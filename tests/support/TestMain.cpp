// The main of every GoogleTest program (varnell_test): GoogleTest's options,
// and nothing else (TestOptions.h).

#include <gtest/gtest.h>

#include "TestOptions.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (const int status = varnell::testing::RefuseLeftOverArguments(argc, argv); status != 0) return status;
  return RUN_ALL_TESTS();
}
