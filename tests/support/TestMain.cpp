// The main of every GoogleTest program (varnell_test): GoogleTest's options,
// and nothing else (TestOptions.h); the tests run in a home folder of their
// own (TestHome.h).

#include <gtest/gtest.h>

#include "TestHome.h"
#include "TestOptions.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (const int status = varnell::testing::RefuseLeftOverArguments(argc, argv); status != 0) return status;
  const varnell::testing::TestHome home;
  return RUN_ALL_TESTS();
}
