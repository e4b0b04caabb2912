// Values that must not be taken for one another compile only when written as
// what they are: a word is no column lock. Each check below names a field the
// tools fill; were it to take the plain value again, this file would not
// compile.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "bkedit/framework/BatchToolForm.h"

namespace bkedit {
namespace {

template <class A>
concept LocksAColumn = requires(BatchColumn c, A a) { c.lock = a; };

static_assert(LocksAColumn<ColumnLock> && !LocksAColumn<const char*> && !LocksAColumn<std::string> &&
              !LocksAColumn<int>);

// The words behind the locks, as the batch grid reads them.
TEST(TypedValuesTest, GiveTheirWords) {
  const std::pair<ColumnLock, std::string_view> locks[] = {
      {ColumnLock::None, ""}, {ColumnLock::Read, "r"}, {ColumnLock::Write, "w"}, {ColumnLock::SchemaWrite, "sw"}};
  for (const auto& [lock, word] : locks) EXPECT_EQ(LockWord(lock), word);
}

}  // namespace
}  // namespace bkedit
