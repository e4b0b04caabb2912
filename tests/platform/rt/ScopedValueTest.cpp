#include "platform/rt/ScopedValue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace platform::rt {
namespace {

// The value seen inside the scope, and the value after it: on return, on an
// exception, and for a scope inside another that sets the same flag.
TEST(ScopedValueTest, GivesBackTheValueItFound) {
  bool flag = false;
  {
    ScopedValue set(flag, true);
    EXPECT_TRUE(flag);
  }
  EXPECT_FALSE(flag);

  try {
    ScopedValue set(flag, true);
    throw std::runtime_error("fails while set");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(flag);

  {
    ScopedValue outer(flag, true);
    {
      ScopedValue inner(flag, true);
    }
    EXPECT_TRUE(flag) << "the inner scope ended the outer one's flag";
  }
  EXPECT_FALSE(flag);
}

// A state that is moved, not copied: the held list comes back whole.
TEST(ScopedValueTest, HoldsAStateAside) {
  std::vector<std::string> list{"a", "b"};
  {
    ScopedValue<std::vector<std::string>> aside(list, {});
    EXPECT_TRUE(list.empty());
    list.push_back("inside");
  }
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace platform::rt
