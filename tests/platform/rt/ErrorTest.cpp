#include "platform/rt/Error.h"

#include <gtest/gtest.h>

namespace platform::rt {
namespace {

TEST(RuntimeErrorTest, RaiseCarriesNumberAndStandardDescription) {
  try {
    Raise(kTypeMismatch, "Conv");
    FAIL() << "Raise returned";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 13);
    EXPECT_EQ(e.description(), "Type mismatch");
    EXPECT_EQ(e.source(), "Conv");
    EXPECT_STREQ(e.what(), "Type mismatch");
  }
}

}  // namespace
}  // namespace platform::rt
