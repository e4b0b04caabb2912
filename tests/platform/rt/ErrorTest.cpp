#include "platform/rt/Error.h"

#include <gtest/gtest.h>

#include <utility>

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

TEST(RuntimeErrorTest, StandardDescriptions) {
  const std::pair<int, const char*> cases[] = {
      {kResourceNotFound, "Resource with identifier '|' not found"},
      {kInvalidPatternString, "Invalid pattern string"},
      {kObjectRequired, "Object required"},
      {1234, "Application-defined or object-defined error"},
  };
  for (const auto& [number, text] : cases) EXPECT_EQ(DefaultDescription(number), text) << number;
  EXPECT_EQ(kResourceNotFound, 326);
  try {
    Raise(kResourceNotFound);
    FAIL() << "Raise returned";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 326);
    EXPECT_EQ(e.description(), "Resource with identifier '|' not found");
  }
}

}  // namespace
}  // namespace platform::rt
