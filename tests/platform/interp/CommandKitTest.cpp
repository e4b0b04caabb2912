// The command kit every command library uses: each trim, split and number
// reading by what it does, arguments, usage and dataset lookup.

#include <gtest/gtest.h>

#include "TempFolder.h"

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "platform/files/Paths.h"
#include "platform/interp/CommandKit.h"

namespace fs = std::filesystem;
namespace kit = platform::interp::kit;
using platform::interp::CommandCall;
using platform::interp::VmacEngine;

namespace {

TEST(CommandKit, ABlankOrBlanksAroundANumberAreReadAsEachReadingSays) {
  struct Case {
    const char* text;
    std::optional<double> number;
    std::optional<double> blankAsZero;
  };
  const Case cases[] = {
      {"", std::nullopt, 0.0},
      {"  \t ", std::nullopt, 0.0},
      {"\v", std::nullopt, 0.0},
      {"12.5", 12.5, 12.5},
      {" 12.5 ", 12.5, 12.5},
      {"+3", 3.0, 3.0},
      {"-0.25e2", -25.0, -25.0},
      {"\v7", 7.0, 7.0},
      {"+", std::nullopt, std::nullopt},
      {"++1", std::nullopt, std::nullopt},
      {"+-1", std::nullopt, std::nullopt},
      {"1,5", std::nullopt, std::nullopt},
      {"1e999", std::nullopt, std::nullopt},
      {"inf", std::nullopt, std::nullopt},
      {"x", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    // PrintToString shows the text quoted and escaped, so blanks and "\v" can be told apart in a
    // failure.
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(kit::ReadFileNumber(c.text), c.number);
    EXPECT_EQ(kit::ReadFileNumber(c.text, kit::Blank::kZero), c.blankAsZero);
  }
}

TEST(CommandKit, WordsQuotesAndCase) {
  using Words = std::vector<std::string>;
  // A quoted run keeps its quotes and the characters glued after it ("\"d e\"f"); an unclosed
  // quote runs to the end. SplitAtWhitespace ignores quotes.
  EXPECT_EQ(kit::SplitWordsKeepingQuotes(" a 'b c'\t\"d e\"f\r\n"), (Words{"a", "'b c'", "\"d e\"f"}));
  EXPECT_EQ(kit::SplitAtWhitespace(" a 'b c'\v\"d\n"), (Words{"a", "'b", "c'", "\"d"}));
  EXPECT_EQ(kit::SplitWordsKeepingQuotes(" \t"), Words{});
  EXPECT_EQ(kit::SplitWordsKeepingQuotes("a 'b c"), (Words{"a", "'b c"}));
  EXPECT_EQ(kit::SplitAtWhitespace(""), Words{});
  EXPECT_EQ(kit::FirstWord("  'a b' c d "), std::make_pair(std::string("'a b'"), std::string("c d")));
  EXPECT_EQ(kit::FirstWord("\"a b"), std::make_pair(std::string("\"a b"), std::string()));
  // Unquote strips only a matching pair; mixed quotes or a lone quote come back as given.
  EXPECT_EQ(kit::Unquote("'a b'"), "a b");
  EXPECT_EQ(kit::Unquote("\"a\""), "a");
  EXPECT_EQ(kit::Unquote("'a\""), "'a\"");
  EXPECT_EQ(kit::Unquote("'"), "'");
  // Only ASCII letters change case here: the UTF-8 bytes after them stay as they were.
  EXPECT_EQ(kit::LCase("AbC\xC3\x84"), "abc\xC3\x84");
  EXPECT_EQ(kit::UCase("aBc\xC3\xA4"), "ABC\xC3\xA4");
  EXPECT_TRUE(kit::SameText("Info", "iNFO"));
  EXPECT_FALSE(kit::SameText("Info", "Infos"));
}

TEST(CommandKit, ArgumentsAndUsage) {
  // The call holds the command's name, its words and the rest of the line.
  CommandCall call{"clip", {"'In'", "#", "LINE"}, "'In' # LINE"};
  EXPECT_EQ(kit::Argument(call, 0), "In");
  // "#" reads as an empty argument, and so does an index past the end.
  EXPECT_EQ(kit::Argument(call, 1), "");
  EXPECT_EQ(kit::Argument(call, 3), "");
  EXPECT_EQ(kit::Option(call, 2), "line");
  EXPECT_NO_THROW(kit::CheckUsage(call, 3, 3, "CLIP <in> <out> <class>"));
  try {
    // Three arguments against a maximum of two throw a CommandError with "Usage: " before the text
    // given.
    kit::CheckUsage(call, 1, 2, "CLIP <in> <out>");
    ADD_FAILURE() << "three arguments passed a usage of at most two";
  } catch (const kit::CommandError& e) {
    EXPECT_STREQ(e.what(), "Usage: CLIP <in> <out>");
  }
  try {
    kit::NotPerformed("CLIP of regions");
    ADD_FAILURE();
  } catch (const kit::CommandError& e) {
    EXPECT_STREQ(e.what(), "CLIP of regions is not performed by this interpreter");
  }
}

TEST(CommandKit, NamedLibraryErrorsBecomeCommandErrorsAndOthersPass) {
  struct Own : std::runtime_error {
    using std::runtime_error::runtime_error;
  };
  try {
    // Exceptions of the listed types become a CommandError with the same text; any other type
    // passes unchanged, and a value the function returns passes through.
    kit::AsCommandError<std::invalid_argument, Own>([]() -> int { throw Own("no such layer"); });
    ADD_FAILURE();
  } catch (const kit::CommandError& e) {
    EXPECT_STREQ(e.what(), "no such layer");
  }
  EXPECT_THROW(kit::AsCommandError<Own>([] { throw std::out_of_range("other"); }), std::out_of_range);
  EXPECT_EQ(kit::AsCommandError<Own>([] { return 7; }), 7);
}

TEST(CommandKit, DatasetsAreFoundWithoutRegardToCaseOrRefusedByName) {
  varnell::testing::TempFolder temp("kit");
  const fs::path root = temp.Path();
  // The workspace is copied under a temporary folder and drive C is mapped onto it, so "C:\ws1"
  // resolves there.
  fs::copy(fs::path(VARNELL_FIXTURES) / "workspace" / "ws1", root / "ws1", fs::copy_options::recursive);
  platform::files::DriveMap map = platform::files::DriveMap::Empty();
  map.SetDrive('C', root);
  platform::files::SetDriveMap(map);
  {
    VmacEngine engine;
    engine.SetWorkspace("C:\\ws1");
    // Names resolve against the workspace without regard to case; the path returned keeps the case
    // on disk.
    EXPECT_EQ(kit::ExistingCoverage(engine, "ROADS"), root / "ws1" / "roads");
    EXPECT_EQ(kit::ExistingGrid(engine, "C:\\ws1\\Elev"), root / "ws1" / "elev");
    struct Case {
      const char* name;
      bool grid;
      const char* message;
    };
    const Case cases[] = {
        {"rivers", false, "Coverage rivers does not exist"},
        {"elev", false, "Coverage elev does not exist"},
        {"roads", true, "Grid roads does not exist"},
    };
    for (const Case& c : cases) {
      try {
        // A dataset of the other kind is refused as if absent, with the kind that was asked for in
        // the message.
        c.grid ? kit::ExistingGrid(engine, c.name) : kit::ExistingCoverage(engine, c.name);
        ADD_FAILURE() << c.name;
      } catch (const kit::CommandError& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
      }
    }
  }
  // The engine's scope has ended; a default map now replaces this one so later tests do not
  // resolve C: into this folder.
  platform::files::SetDriveMap(platform::files::DriveMap());
}

}  // namespace
