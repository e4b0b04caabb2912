/*
 * Checks the text helpers on small literal inputs. Marker searches return nullopt when the marker
 * is missing. Extension and word extraction are checked, along with 1-based item selection and
 * in-place row rewriting. Two splitters are compared, one quote-aware and one not. Item-list
 * parsing and lookup are covered, and MakeValidItemName turns free text into an upper-case item
 * name of at most 16 characters.
 */
#include "bkedit/framework/TextOps.h"

#include <gtest/gtest.h>

#include "bkedit/framework/ItemNames.h"
#include "platform/rt/Error.h"

namespace bkedit {
namespace {

using Pieces = std::vector<std::string>;

TEST(TextOps, Markers) {
  EXPECT_EQ(TextAfter("C:\\work\\Info\\t1", "Info\\"), "t1");
  EXPECT_EQ(TextBefore("C:\\work\\Info\\t1", "Info\\"), "C:\\work\\");
  EXPECT_EQ(TextBefore("Info\\t1", "Info\\"), "");
  // The marker must match case exactly; "info\\" is not found in "C:\\work".
  EXPECT_EQ(TextAfter("C:\\work", "info\\"), std::nullopt);  // exact case
  EXPECT_EQ(TextBefore("C:\\work", "Info\\"), std::nullopt);
}

TEST(TextOps, StripExtensionAndWords) {
  EXPECT_EQ(StripExtension("roads"), "roads");
  // Only the part after the last dot is removed.
  EXPECT_EQ(StripExtension("roads.pat.bak"), "roads.pat");
  EXPECT_EQ(StripExtension("roads.txt"), "roads");
  EXPECT_EQ(GetWordAt(2, "a b c"), "b");
  EXPECT_EQ(GetWordAt(2, "a  b"), "");  // two blanks make an empty word
  // Word positions are 1-based; 0 and positions past the last word give nullopt.
  EXPECT_EQ(GetWordAt(0, "a b"), std::nullopt);
  EXPECT_EQ(GetWordAt(3, "a b"), std::nullopt);
}

TEST(TextOps, KeepOnlyItem) {
  TextList rows{"a", "b", "c"};
  // The position is 1-based, and the kept row is also returned.
  EXPECT_EQ(KeepOnlyItem(rows, 2), TextList{"b"});
  TextList unchanged{"a", "b"};
  // An out-of-range position raises before the list is touched.
  EXPECT_THROW(KeepOnlyItem(unchanged, 3), platform::rt::RuntimeError);
  EXPECT_EQ(unchanged, (TextList{"a", "b"}));
}

TEST(TextOps, RewritingRows) {
  TextList rows{"in1 out1", "in2 out2"};
  // "x" goes before field 2. The rows change in place, so the second call sees the "x" and appends
  // "end" at position 0.
  EXPECT_EQ(PrefixListItems(rows, "x", 2, " "), (TextList{"in1 x out1", "in2 x out2"}));
  EXPECT_EQ(PrefixListItems(rows, "end", 0, " "),
            (TextList{"in1 x out1 end", "in2 x out2 end"}));

  TextList adjust{"a b c d Yes f", "a b c d No f", "a b c d Yes"};
  // Field 5 is replaced only where it equals the old text; the third row, where it is the last
  // field, is replaced too.
  ReplaceFieldInListItems(adjust, "Yes", "tics", 5, " ");
  ReplaceFieldInListItems(adjust, "No", "notics", 5, " ");
  EXPECT_EQ(adjust, (TextList{"a b c d tics f", "a b c d notics f", "a b c d tics"}));

  // Another delimiter puts nothing before the first field.
  TextList semi{"a;ARC;c", "a;POINT;c"};
  ReplaceFieldInListItems(semi, "ARC", "arcs", 2, ";");
  EXPECT_EQ(semi, (TextList{"a;arcs;c", "a;POINT;c"}));
}

// SplitTrimmed trims each piece, treats a run of blanks as one delimiter and drops a trailing
// empty piece. Empty text gives one empty piece. SplitQuotedList keeps delimiters inside quotes
// and strips the quotes.
TEST(TextOps, Splitters) {
  struct {
    const char* text;
    char delimiter;
    bool quoted;
    Pieces pieces;
  } cases[] = {
      {"a, b, c", ',', false, {"a", "b", "c"}},
      {"  one piece ", ',', false, {"one piece"}},
      {"a,,b", ',', false, {"a", "", "b"}},
      {"a   b", ' ', false, {"a", "b"}},
      {"a b ", ' ', false, {"a", "b"}},
      {"a,b,", ',', false, {"a", "b"}},
      {"", ',', false, {""}},
      {"'new town' b", ' ', true, {"new town", "b"}},
      {"b,'new town'", ',', true, {"b", "new town"}},
      {"'a,b',c", ',', true, {"a,b", "c"}},
      {"o'brien,x", ',', true, {"o'brien,x"}},  // an unclosed quote never splits
  };
  for (const auto& c : cases) {
    auto got = c.quoted ? SplitQuotedList(c.text, c.delimiter) : SplitTrimmed(c.text, c.delimiter);
    EXPECT_EQ(got, c.pieces) << "'" << c.text << "'";
  }
}

TEST(TextOps, ItemLists) {
  // Commas and blanks both split, empty items are dropped, and true wraps each item in single
  // quotes.
  EXPECT_EQ(ParseItemList("a,,b"), (Pieces{"a", "b"}));
  EXPECT_EQ(ParseItemList("'new town',b"), (Pieces{"new town", "b"}));
  EXPECT_EQ(ParseItemList("a, b c"), (Pieces{"a", "b", "c"}));
  EXPECT_EQ(ParseItemList("b,'new town'"), (Pieces{"b", "new town"}));
  EXPECT_EQ(ParseItemList("a b", true), (Pieces{"'a'", "'b'"}));

  // The match ignores case and gives a 1-based position. More than one match gives -1, and no
  // match gives nullopt.
  EXPECT_EQ(FindItemInList("area, PERIMETER, id", "perimeter"), 2);
  EXPECT_EQ(FindItemInList("area, id, AREA", "Area"), -1);
  EXPECT_EQ(FindItemInList("area, id", "name"), std::nullopt);
}

// Names are upper-cased. A leading non-letter becomes "_", a hyphen is kept after the first
// character, and other punctuation and blanks become "_". The result is cut to 16 characters,
// counted whole.
TEST(ItemNames, MakeValidItemName) {
  struct {
    const char* text;
    const char* name;
  } cases[] = {
      {"2nd avg", "_ND_AVG"},
      {"a=b,c%d", "A_B_C_D"},
      {"-x", "_X"},
      {"x-1", "X-1"},
      {"+1", "_1"},
      {"'q", "_Q"},
      {"abcdefghijklmnopqrst", "ABCDEFGHIJKLMNOP"},
      {"", ""},
      // Characters are counted and cut whole, and upper-cased whole.
      {"abcdefghijklmnoö", "ABCDEFGHIJKLMNOÖ"},
      {"abcdefghijklmnoöx", "ABCDEFGHIJKLMNOÖ"},
      {"größenklasse_ab", "GRÖßENKLASSE_AB"},
      {"éà çÿ", "ÉÀ_ÇŸ"},
      {"łódź", "ŁÓDŹ"},
      {"άλφα ω", "ΆΛΦΑ_Ω"},
      {"река=2", "РЕКА_2"},
      {"1ö", "_Ö"},
      {"€uro", "€URO"},
  };
  for (const auto& c : cases) EXPECT_EQ(MakeValidItemName(c.text), c.name) << c.text;
}

}  // namespace
}  // namespace bkedit
