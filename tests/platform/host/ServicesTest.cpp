#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The service's blocks of texts, to compare them with one another.
#include "../../../platform/host/src/StringServiceTexts.h"
#include "platform/host/HelpCalls.h"
#include "platform/host/LayoutMetrics.h"
#include "platform/host/StringService.h"
#include "platform/rt/Error.h"

namespace platform::host {
namespace {

TEST(StringService, TextsByNumber) {
  StringService strings;
  EXPECT_EQ(strings.GetString(25005), "<optional>");
  EXPECT_EQ(strings.GetString(25086), "Settings");
  EXPECT_EQ(strings.GetString(25095), "ToolCurrentlyRunning");
  EXPECT_EQ(strings.GetString(25085), "AlwaysOnTop");
  EXPECT_EQ(strings.GetString(4102), "Clean");
  EXPECT_FALSE(strings.Find(1));  // a number no text has
  try {
    strings.GetString(1);
    FAIL();
  } catch (const platform::rt::RuntimeError& e) {
    EXPECT_EQ(e.number(), kResourceNotFound);
  }
}

TEST(StringService, ServerMessagesAreKeptApart) {
  StringService strings;
  ServerStringService server;
  EXPECT_EQ(server.GetString(26000), "Unable to send request to server.");
  EXPECT_FALSE(strings.Find(26000));
  // One number, two meanings.
  EXPECT_EQ(server.GetString(26035), "Nothing was submitted.");
  EXPECT_EQ(strings.GetString(26035), "Invalid entry.");
  EXPECT_FALSE(server.Find(26013));
}

// The service looks its blocks up in turn and shows the first text of a
// number, so a number two blocks word differently shows one tool's wording
// in the other tool's form.
TEST(StringService, NoNumberHasTwoWordings) {
  using Block = std::pair<const char*, const std::map<int, std::string_view>*>;
  const std::vector<Block> blocks = {{"tool", &detail::ToolTexts()},
                                     {"projection", &detail::ProjectionToolTexts()},
                                     {"generalize", &detail::GeneralizeToolTexts()},
                                     {"region", &detail::RegionToolTexts()},
                                     {"cogo", &detail::CogoToolTexts()},
                                     {"table", &detail::TableToolTexts()}};
  std::string clashes;
  for (size_t a = 0; a < blocks.size(); ++a)
    for (size_t b = a + 1; b < blocks.size(); ++b)
      for (const auto& [number, text] : *blocks[a].second) {
        auto other = blocks[b].second->find(number);
        if (other != blocks[b].second->end() && other->second != text)
          clashes += " " + std::to_string(number) + " (" + blocks[a].first + "/" + blocks[b].first + ")";
      }
  EXPECT_EQ(clashes, "");
}

TEST(LayoutMetrics, SharedAndDefinedNumbers) {
  LayoutMetrics metrics;
  EXPECT_FALSE(metrics.GetString(2).empty());
  EXPECT_THROW(metrics.GetString(987654), platform::rt::RuntimeError);
  LayoutMetrics::Define(987654, 6375);
  EXPECT_EQ(metrics.GetString(987654), "6375");
}

TEST(HelpCalls, AreRecorded) {
  ClearHelpCalls();
  EXPECT_NE(WinHelp(0, "Benchkit.hlp", kHelpContext, 1080000), 0);
  auto calls = RecordedHelpCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].file, "Benchkit.hlp");
  EXPECT_EQ(calls[0].data, 1080000u);
}

}  // namespace
}  // namespace platform::host
