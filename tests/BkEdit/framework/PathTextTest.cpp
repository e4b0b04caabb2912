/*
 * Table-driven checks of the path and delimited-list helpers. Paths are split into a leaf and a
 * parent, with drive, root, share and trailing-blank cases. The list operations all run through
 * RunListOp and compare text results. Positions are 1-based. Values out of range either leave the
 * list as it is or raise a run-time error, depending on the call.
 */
#include "bkedit/framework/PathText.h"

#include <gtest/gtest.h>

#include "platform/rt/Error.h"

namespace bkedit {
namespace {

struct PathCase {
  const char* path;
  const char* leaf;
  const char* parent;
};

// The parent keeps the root separator ("C:\\roads" gives "C:\\"), trailing blanks are dropped
// before splitting, and blank or empty paths give empty parts.
TEST(PathText, LeafAndParent) {
  const PathCase cases[] = {
      {"C:\\work\\roads", "roads", "C:\\work"},
      {"C:\\roads", "roads", "C:\\"},
      {"C:roads", "roads", "C"},
      {"\\\\server\\share", "share", "\\\\server"},
      {"\\\\server\\share\\roads", "roads", "\\\\server\\share"},
      {"\\roads", "roads", ""},
      {"C:\\work\\roads  ", "roads", "C:\\work"},
      // A trailing separator: the leaf is empty and the parent is the folder
      // before that separator, not a cut-off name.
      {"C:\\work\\", "", "C:\\work"},
      {"C:\\", "", "C:\\"},
      {"   ", "", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetLeafName(c.path), c.leaf) << c.path;
    EXPECT_EQ(GetParentPath(c.path), c.parent) << c.path;
  }
}

// A bare name raises kInvalidCall, although "\\roads", which has a separator, gives an empty
// parent.
TEST(PathText, BareNameHasNoParent) {
  EXPECT_EQ(GetLeafName("roads"), "roads");
  try {
    GetParentPath("roads");
    FAIL() << "a bare name has no parent";
  } catch (const platform::rt::RuntimeError& e) {
    EXPECT_EQ(e.number(), platform::rt::kInvalidCall);
  }
}

TEST(PathText, CapitalizeFirst) {
  EXPECT_EQ(CapitalizeFirst("c:\\work"), "C:\\work");
  EXPECT_EQ(CapitalizeFirst(""), "");
}

enum class Op { Count, Item, IndexOf, Replace, RemoveItem, Insert, RemoveAt };

struct ListCase {
  Op op;
  const char* list;
  const char* a;  // text, old text or item
  const char* b;  // new text
  int position;
  const char* expected;
};

// Turns counts and indexes into text so that every case compares as a string. ListInsertItem takes
// the delimiter before the position, unlike the others.
std::string RunListOp(const ListCase& c, std::string_view delimiter) {
  switch (c.op) {
    case Op::Count: return std::to_string(ListCount(c.list, delimiter));
    case Op::Item: return ListItem(c.list, c.position, delimiter);
    case Op::IndexOf: return std::to_string(ListIndexOf(c.list, c.a, delimiter));
    case Op::Replace: return ListReplaceItem(c.list, c.a, c.b, delimiter);
    case Op::RemoveItem: return ListRemoveItem(c.list, c.a, delimiter);
    case Op::Insert: return ListInsertItem(c.list, c.a, delimiter, c.position);
    case Op::RemoveAt: return ListRemoveAt(c.list, c.position, delimiter);
  }
  // Reached only for an Op value outside the switch.
  return {};
}

TEST(PathText, ListOperations) {
  // A trailing delimiter adds an empty item ("a;" counts 2). IndexOf matches case exactly ("b" is
  // found at 3, not at "B"). Replace changes only the first match, while RemoveItem drops every
  // match. Insert at 0 or at count + 1 appends. RemoveAt at 0 or past the end leaves the list
  // unchanged.
  const ListCase cases[] = {
      {Op::Count, "   ", "", "", 0, "0"},
      {Op::Count, "a", "", "", 0, "1"},
      {Op::Count, "a;", "", "", 0, "2"},
      {Op::Count, "a;;b", "", "", 0, "3"},
      {Op::Item, "a;b", "", "", 3, ""},
      {Op::Item, "a;;b", "", "", 3, "b"},
      {Op::Item, "  ", "", "", 1, ""},
      {Op::IndexOf, "a;B;b", "b", "", 0, "3"},
      {Op::IndexOf, "a;b", "c", "", 0, "0"},
      {Op::Replace, "a;b;b", "b", "x", 0, "a;x;b"},
      {Op::Replace, " ", "b", "x", 0, " "},
      {Op::RemoveItem, "a;b;a", "a", "", 0, "b"},
      {Op::RemoveItem, "a;a", "a", "", 0, ""},
      {Op::Insert, "a;c", "b", "", 2, "a;b;c"},
      {Op::Insert, "a;b", "c", "", 0, "a;b;c"},
      {Op::Insert, "a;b", "c", "", 3, "a;b;c"},
      {Op::Insert, "", "x", "", 0, "x"},
      {Op::Insert, "", "x", "", 1, "x"},
      {Op::RemoveAt, "a;b;c", "", "", 2, "a;c"},
      {Op::RemoveAt, "a", "", "", 1, ""},
      {Op::RemoveAt, "a;b", "", "", 5, "a;b"},
      {Op::RemoveAt, "a;b", "", "", 0, "a;b"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RunListOp(c, ";"), c.expected) << static_cast<int>(c.op) << " on '" << c.list << "'";
}

TEST(PathText, DelimiterCase) {
  // Most list operations find a lettered delimiter without regard to case;
  // ListInsertItem compares it exactly.
  EXPECT_EQ(ListCount("aXbxc", "x"), 3);
  EXPECT_EQ(ListItem("aXbxc", 2, "x"), "b");
  // The two literals join into "aXbxc": the exact compare finds no "x" in "aXb", so the list is
  // one item and position 2 appends.
  EXPECT_EQ(ListInsertItem("aXb", "c", "x", 2), "aXb" "xc");
}

// The highest insert position for two items is 3, so 4 raises. A negative position raises where 0
// or 5 in RemoveAt did not.
TEST(PathText, PositionsOutsideTheLimitsAreErrors) {
  EXPECT_THROW(ListItem("a;b", 0, ";"), platform::rt::RuntimeError);
  EXPECT_THROW(ListInsertItem("a;b", "c", ";", 4), platform::rt::RuntimeError);
  EXPECT_THROW(ListInsertItem("a;b", "c", ";", -1), platform::rt::RuntimeError);
  EXPECT_THROW(ListRemoveAt("a;b", -1, ";"), platform::rt::RuntimeError);
}

// CountTokens trims blanks from its argument in place and counts only non-empty pieces: "a,,b,"
// gives 2 and ",,," gives 0.
TEST(PathText, CountTokens) {
  struct {
    const char* text;
    int count;
    const char* trimmed;
  } cases[] = {{"a,,b,", 2, "a,,b,"}, {",a", 1, ",a"}, {"abc", 1, "abc"}, {"", 0, ""},
               {"  a,b  ", 2, "a,b"}, {",,,", 0, ",,,"}};
  for (const auto& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(CountTokens(text, ","), c.count) << c.text;
    EXPECT_EQ(text, c.trimmed);
  }
}

}  // namespace
}  // namespace bkedit
