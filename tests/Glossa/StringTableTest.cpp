/*
 * Checks the table behind LoadString, FindString and StringCount: the exact texts of chosen
 * numbers, the exact set of numbers that have a text, the layout texts that parse as whole
 * numbers, and the error for a number with no text. LoadString gives the text or throws
 * RuntimeError carrying kResourceNotFound; FindString gives an empty optional instead of throwing.
 */
#include "glossa/StringTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/rt/Error.h"

namespace glossa {
namespace {

TEST(StringTableTest, QuotedTextsAreStoredExactly) {
  const std::vector<std::pair<int, std::string>> cases = {
      {1, "OK"},          {2, "Cancel"},          {3, "<&Back"},
      {4, "&Next>"},      {541, "6375"},          {20001, "File is not in correct Benchkit format."},
      {20006, " is not a line coverage."},        {23131, "c:\\"},
      {23132, "VASKHOME_USER"},                   {23602, "for tool:"},
      {23606, "Undefined units"},                 {25005, "<optional>"},
      {25059, "Batch   "}, {25060, "Single   "},  {25079, "Benchkit"},
      {25086, "Settings"}, {25095, "ToolCurrentlyRunning"}, {25105, "N/A"},
      {26039, " already exists."},
  };
  // The id is streamed into each failure message so a mismatch names the number whose text
  // differs.
  for (const auto& [id, text] : cases) {
    EXPECT_EQ(LoadString(id), text) << id;
  }
}

// Every number of these runs has a text and no other number has one.
TEST(StringTableTest, HoldsExactlyTheRunsOfNumbers) {
  const std::vector<std::pair<int, int>> runs = {
      {1, 4},         {10, 38},       {50, 53},       {60, 64},       {69, 97},
      {100, 103},     {110, 114},     {120, 131},     {140, 154},     {170, 177},
      {200, 241},     {541, 597},     {638, 641},     {644, 649},     {690, 703},
      {744, 764},     {805, 828},     {869, 878},     {883, 892},     {929, 940},
      {981, 1018},    {1059, 1236},   {1277, 1286},   {1327, 1358},   {1399, 1462},
      {20001, 20029}, {20130, 20137}, {23100, 23104}, {23106, 23132}, {23200, 23201},
      {23203, 23203}, {23500, 23504}, {23601, 23617}, {23701, 23725}, {25001, 25096},
      {25098, 25122}, {26000, 26043},
  };
  std::size_t inRuns = 0;
  // The scan starts below the first run (so 0 and negatives are covered) and ends past 26043, the
  // last number with a text; ASSERT stops at the first mismatch so one wrong run does not flood
  // the output.
  for (int id = -2; id <= 27000; ++id) {
    bool expected = false;
    for (const auto& [first, last] : runs) expected = expected || (id >= first && id <= last);
    ASSERT_EQ(FindString(id).has_value(), expected)
        << "Glossa's text " << id
        << (expected ? " is missing" : " is not one of the numbers Glossa serves")
        << ": the set of numbers is what peers look up and is fixed (docs/glossa.md); a text added or "
           "removed on purpose changes the runs of this test";
    if (expected) {
      ++inRuns;
      EXPECT_FALSE(FindString(id)->empty()) << id;
    }
  }
  // 921 is the sum of the run lengths ({1,4} adds 4, {23203,23203} adds 1); StringCount must agree
  // with the scan, so no text may sit outside -2..27000.
  EXPECT_EQ(inRuns, 921u);
  EXPECT_EQ(StringCount(), 921u);
}

TEST(StringTableTest, LayoutRunsHoldWholeNumbersFromZeroTo6945) {
  int lowest = 1 << 30, highest = -1;
  // Only 541..1462 is scanned, and the gaps between runs are skipped by the empty optional.
  for (int id = 541; id <= 1462; ++id) {
    auto text = FindString(id);
    if (!text) continue;
    std::size_t used = 0;
    // used must equal the text's length, so "6375" passes with used 4 while trailing characters
    // after the digits fail; text with no leading number makes stoi throw and fails the test.
    const int value = std::stoi(std::string(*text), &used);
    EXPECT_EQ(used, text->size()) << id;
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
  }
  EXPECT_EQ(lowest, 0);
  EXPECT_EQ(highest, 6945);
}

TEST(StringTableTest, NumberWithoutTextRaisesResourceNotFound) {
  // Each id falls outside every run: 0 and -1 lie below 1, 5 follows {1,4}, 39 lies between
  // {10,38} and {50,53}, 23105 and 25097 are single gaps, and 26044 is one past the last run.
  for (int id : {0, 5, 39, 23105, 25097, 26044, -1}) {
    try {
      LoadString(id);
      ADD_FAILURE() << "no error for " << id;
    } catch (const platform::rt::RuntimeError& e) {
      EXPECT_EQ(e.number(), kResourceNotFound);
      // The description must quote the number, such as '5'.
      EXPECT_NE(e.description().find("'" + std::to_string(id) + "'"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace glossa
