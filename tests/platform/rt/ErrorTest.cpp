/*
 * Raise always throws a RuntimeError that carries the error number, the standard description for
 * that number and an optional source name. These tests check that trio, the description table read
 * through DefaultDescription, and that a RuntimeError can be caught through its Error base.
 */
#include "platform/rt/Error.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

namespace platform::rt {
namespace {

TEST(RuntimeErrorTest, RaiseCarriesNumberAndStandardDescription) {
  try {
    Raise(kTypeMismatch, "Conv");
    // Reached only if Raise returns normally, which it must never do.
    FAIL() << "Raise returned";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(Code(e.number()), 13);
    EXPECT_EQ(e.description(), "Type mismatch");
    EXPECT_EQ(e.source(), "Conv");
    // what() gives the description, not the source.
    EXPECT_STREQ(e.what(), "Type mismatch");
  }
}

TEST(RuntimeErrorTest, StandardDescriptions) {
  const std::pair<ErrorNumber, const char*> cases[] = {
      {kResourceNotFound, "Resource with identifier '|' not found"},
      {kInvalidPatternString, "Invalid pattern string"},
      {kObjectRequired, "Object required"},
      {ErrorNumber{1234}, "Application-defined or object-defined error"},
  };
  // Streaming the number names the failing case in the report; 1234 has no entry of its own and
  // gets the generic text.
  for (const auto& [number, text] : cases) EXPECT_EQ(DefaultDescription(number), text) << number;
  EXPECT_EQ(Code(kResourceNotFound), 326);
  try {
    Raise(kResourceNotFound);
    FAIL() << "Raise returned";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(Code(e.number()), 326);
    EXPECT_EQ(e.description(), "Resource with identifier '|' not found");
  }
}

// Every error class of ours derives from one base: a handler that must stop
// anything of ours catches it, and reads the error's own text.
TEST(RuntimeErrorTest, TheBaseCatchesARunTimeError) {
  try {
    Raise(kOverflow, "Conv");
    FAIL() << "Raise returned";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Overflow");
    EXPECT_NE(dynamic_cast<const RuntimeError*>(&e), nullptr);
  }
  // Error itself can be caught as std::runtime_error.
  EXPECT_THROW(throw Error("no such dataset"), std::runtime_error);
}

}  // namespace
}  // namespace platform::rt
