/*
 * Table-driven tests for the vmacnames checkers: each row pairs one checker with a text, says
 * whether it must be accepted and, if refused, gives a piece the reason must contain. Every
 * checker takes a field label and the text and returns a Reason that is empty on acceptance and
 * holds the message on refusal. Further tests fix whole messages: the label and quoting of a
 * reason, the one-line form of NewNameProblem, the tie between a coverage name's length and the
 * item and table names made from it, the case fold used to compare item names, and the choice of
 * quotes for a literal.
 */
#include "vmacnames/VmacNames.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Check = std::function<vmacnames::Reason(std::string_view, std::string_view)>;

// One row of the table: kind only labels the trace, and text is a std::string so that rows can be
// built from std::string(n, c) for the length limits.
struct Case {
  const char* kind;
  // Any checker fits here because all share the (field label, text) signature; storing them as
  // std::function lets rows for different kinds sit in one vector.
  Check check;
  std::string text;
  // When accepted is true the checker must return no reason, and fragment stays empty and is never
  // looked at.
  bool accepted;
  std::string fragment;  // part of the reason when refused
};

// Built anew on each call and read in order only for the trace. The length rows sit on both sides
// of each limit: 13 letters plus "-ID" make a 16-character item, so 13 is taken and 14 refused. An
// item of one two-byte letter and 15 more letters passes, so item lengths count characters, not
// bytes. Other limits: 240 input characters pass and 241 fail, 65 value characters fail the limit
// of 64, and a 300-letter folder fails the limit of 240.
std::vector<Case> Cases() {
  using namespace vmacnames;
  // The coverpath rows show that the 13-character limit and the first-letter rule apply to the
  // last part of the path only, while the folder part keeps the folder rules for blanks, doubled
  // backslashes and shares. A bare name or a name after a drive counts as a coverage name with no
  // folder.
  return {
      {"cover", CheckCoverName, "roads", true, ""},
      {"cover", CheckCoverName, "tmp_ACT", true, ""},
      {"cover", CheckCoverName, "ws2", true, ""},
      {"cover", CheckCoverName, "", false, "a coverage name is needed"},
      {"cover", CheckCoverName, "my roads", false, "holds a blank"},
      {"cover", CheckCoverName, "roads;kill", false, "holds \";\""},
      {"cover", CheckCoverName, "[show]", false, "holds \"[\""},
      {"cover", CheckCoverName, "a]", false, "holds \"]\""},
      {"cover", CheckCoverName, "%x%", false, "holds \"%\""},
      {"cover", CheckCoverName, "a&b", false, "holds \"&\""},
      {"cover", CheckCoverName, "a'b", false, "holds \"'\""},
      {"cover", CheckCoverName, "a\"b", false, "holds the character '\"'"},
      {"cover", CheckCoverName, "a\tb", false, "holds a tab"},
      {"cover", CheckCoverName, "a\nb", false, "holds a control character"},
      {"cover", CheckCoverName, "r\xc3\xa9seau", false, "holds \"\xc3\xa9\", a character other than the plain letters A to Z"},
      {"cover", CheckCoverName, "2roads", false, "does not begin with a letter"},
      {"cover", CheckCoverName, "_roads", false, "does not begin with a letter"},
      {"cover", CheckCoverName, "roads.pat", false, "holds \".\""},
      // A coverage name is as long as the names made from it allow: "<COVER>-ID"
      // is an item name of at most 16 characters.
      {"cover", CheckCoverName, std::string(13, 'a'), true, ""},
      {"cover", CheckCoverName, std::string(14, 'a'), false,
       "is longer than 13 characters, the most a coverage name can have: its item AAAAAAAAAAAAAA-ID would be "
       "longer than 16 characters, the most an item name can have"},
      {"cover", CheckCoverName, "abcdefghijklmnopqrstuvwxyz", false,
       "its item ABCDEFGHIJKLMNOPQRSTUVWXYZ# would be longer than 16 characters"},
      {"coverpath", CheckCoverPath, "C:\\data\\" + std::string(14, 'a'), false, "longer than 13 characters"},
      {"grid", CheckGridName, "elev10m", true, ""},
      {"grid", CheckGridName, std::string(14, 'g'), false, "longer than 13 characters"},
      {"table", CheckInfoTableName, "calc.tmp", true, ""},
      {"table", CheckInfoTableName, "roads.pat", true, ""},
      {"table", CheckInfoTableName, "results", true, ""},
      {"table", CheckInfoTableName, "calc.", false, "ends in \".\""},
      {"table", CheckInfoTableName, "a..b", false, "two dots in a row"},
      {"table", CheckInfoTableName, ".pat", false, "does not begin with a letter"},
      {"table", CheckInfoTableName, "a b.tbl", false, "holds a blank"},
      {"item", CheckItemName, "area_WS", true, ""},
      {"item", CheckItemName, "WS-ID", false, "holds \"-\""},
      {"item", CheckItemName, "", false, "an item name is needed"},
      {"table item", CheckTableItemName, "ROADS-ID", true, ""},
      {"table item", CheckTableItemName, "FNODE#", true, ""},
      {"table item", CheckTableItemName, "#", false, "does not begin with a letter or \"_\""},
      {"table item", CheckTableItemName, "NAME X", false, "holds a blank"},
      {"table item", CheckTableItemName, "A;quit", false, "holds \";\""},
      // Item names hold the letters beyond A to Z and are counted in characters.
      {"item", CheckItemName, "\xc3\x91" "AND\xc3\x9a", true, ""},
      {"table item", CheckTableItemName, "gr\xc3\xb6\xc3\x9f" "e-ID", true, ""},
      {"table item", CheckTableItemName, "\xc3\x91" "ANDU", true, ""},
      // An item name may hold letters beyond A to Z: a character refused is
      // said to be no letter, a byte that starts no character to be no UTF-8.
      {"item", CheckItemName, "A\xc3\x97" "B", false, "holds \"\xc3\x97\", a character that is no letter, which an"},
      {"item", CheckItemName, "\xc2\xab" "AB", false, "holds \"\xc2\xab\""},
      {"item", CheckItemName, "r\xe9seau", false, "holds a byte that is no UTF-8 character, which an item name"},
      {"item", CheckItemName, "\xc3\x91" + std::string(15, 'a'), true, ""},
      {"item", CheckItemName, "\xc3\x91" + std::string(16, 'a'), false, "longer than 16 characters"},
      {"relate item", CheckRelateItemName, "OWNERS//\xc3\x91" "AND\xc3\x9a", true, ""},
      {"relate item", CheckRelateItemName, "ROADS-ID", true, ""},
      {"relate item", CheckRelateItemName, "OWNERS//A;B", false, "holds \";\""},
      {"relate item", CheckRelateItemName, "A$B", false, "holds \"$\""},
      // A text file's own name is a file name; its folders keep the folder rule.
      {"file", CheckFileName, "C:\\data\\donn\xc3\xa9" "es.txt", true, ""},
      {"file", CheckFileName, "C:\\donn\xc3\xa9" "es\\a.txt", false, "which a path cannot hold"},
      {"file", CheckFileName, "C:\\data\\a\xc2\xa0" "b.txt", false,
       "holds \"\xc2\xa0\", a character that is no letter, which a file name cannot hold"},
      // The article follows the kind: "an item name", "a table name".
      {"item", CheckItemName, "A;quit", false, "holds \";\", which an item name cannot hold"},
      {"item", CheckItemName, "2ND", false, "does not begin with a letter or \"_\", as an item name must"},
      {"item", CheckItemName, "_ND_AVG", true, ""},
      {"item", CheckItemName, "A2345678901234567", false,
       "is longer than 16 characters, the most an item name can have"},
      {"table", CheckInfoTableName, "9trees", false, "does not begin with a letter, as a table name must"},
      {"folder", CheckFolderPath, "C:\\data\\ws1", true, ""},
      {"folder", CheckFolderPath, "C:\\data\\ws1\\", true, ""},
      {"folder", CheckFolderPath, "C:\\", true, ""},
      {"folder", CheckFolderPath, "C:", true, ""},
      {"folder", CheckFolderPath, "data\\old-2.1", true, ""},
      {"folder", CheckFolderPath, "C:\\my data", false, "holds a blank"},
      {"folder", CheckFolderPath, "C:\\b\xc3\xb6" "den\\flur", false,
       "holds \"\xc3\xb6\", a character other than the plain letters A to Z, which a path cannot hold"},
      {"folder", CheckFolderPath, "C:\\caf\xe9", false, "holds a character other than the plain letters A to Z"},
      {"folder", CheckFolderPath, "C:\\data;w x", false, "holds \";\""},
      {"folder", CheckFolderPath, "C:\\data\\\\ws", false, "two \"\\\" in a row"},
      {"folder", CheckFolderPath, "C:/data", false, "holds \"/\""},
      {"folder", CheckFolderPath, "/home/me/ws", false,
       "\"/home/me/ws\" is a Linux path; give a drive path (\"C:\\data\\ws\") or a network path "
       "(\"\\\\server\\share\\ws\")."},
      {"coverpath", CheckCoverPath, "/home/me/averylongcovername", false, "is a Linux path"},
      {"file", CheckFileName, "/tmp/out.txt", false, "is a Linux path"},
      {"folder", CheckFolderPath, "C:\\a:b", false, "holds \":\""},
      {"folder", CheckFolderPath, "C:\\data\\..\\x", false, "holds \"..\" as a folder name"},
      {"folder", CheckFolderPath, "", false, "a folder is needed"},
      {"folder", CheckFolderPath, "\\\\gissrv\\data\\ws1", true, ""},
      {"folder", CheckFolderPath, "\\\\gissrv\\data", true, ""},
      {"folder", CheckFolderPath, "\\\\gissrv\\data\\", true, ""},
      {"folder", CheckFolderPath, "\\data\\ws1", true, ""},
      {"folder", CheckFolderPath, "\\\\gissrv", false, "names a server but no share"},
      {"folder", CheckFolderPath, "\\\\gissrv\\", false, "empty share name"},
      {"folder", CheckFolderPath, "\\\\\\data\\ws1", false, "empty server name"},
      {"folder", CheckFolderPath, "\\\\gissrv\\\\ws1", false, "empty share name"},
      {"folder", CheckFolderPath, "\\\\gissrv\\data\\\\ws1", false, "two \"\\\" in a row"},
      {"folder", CheckFolderPath, "\\\\gis srv\\data", false, "holds a blank, which a server name"},
      {"folder", CheckFolderPath, "\\\\gissrv\\d;x", false, "holds \";\", which a share name"},
      {"folder", CheckFolderPath, "\\\\..\\data", false, "holds \"..\" as a server name"},
      {"folder", CheckFolderPath, "C:\\\\gissrv\\data", false, "two \"\\\" in a row"},
      {"folder", CheckFolderPath, "data\\\\ws", false, "two \"\\\" in a row"},
      {"folder", CheckFolderPath, "C:\\" + std::string(300, 'a'), false, "longer than 240"},
      {"coverpath", CheckCoverPath, "C:\\data\\roads", true, ""},
      {"coverpath", CheckCoverPath, "roads", true, ""},
      {"coverpath", CheckCoverPath, "C:roads", true, ""},
      {"coverpath", CheckCoverPath, "C:\\data\\", false, "names a folder but no coverage name"},
      {"coverpath", CheckCoverPath, "C:\\my data\\roads", false, "holds a blank"},
      {"coverpath", CheckCoverPath, "C:\\data\\2roads", false, "does not begin with a letter"},
      {"coverpath", CheckCoverPath, "C:\\data\\roads copy", false, "holds a blank"},
      {"coverpath", CheckCoverPath, "\\\\gissrv\\data\\ws\\roads", true, ""},
      {"coverpath", CheckCoverPath, "\\\\gissrv\\data\\roads", true, ""},
      {"coverpath", CheckCoverPath, "\\\\gissrv\\data", false, "names a folder but no coverage name"},
      {"coverpath", CheckCoverPath, "\\\\gissrv\\data\\", false, "names a folder but no coverage name"},
      {"coverpath", CheckCoverPath, "\\\\gissrv\\data\\\\roads", false, "two \"\\\" in a row"},
      {"coverpath", CheckCoverPath, "\\\\gissrv\\data\\ws\\2roads", false, "does not begin with a letter"},
      // What is wrong with the name is said of the name, not of the whole path.
      {"coverpath", CheckCoverPath, "C:\\data\\abcdefghijklmnopq", false,
       "\"C:\\data\\abcdefghijklmnopq\" has the coverage name \"abcdefghijklmnopq\": it is longer than 13 characters"},
      {"coverpath", CheckCoverPath, "C:\\data\\2roads", false, "has the coverage name \"2roads\": it does not begin"},
      {"coverpath", CheckCoverPath, "abcdefghijklmnopq", false, "\"abcdefghijklmnopq\" is longer than 13 characters"},
      {"file", CheckFileName, "results.txt", true, ""},
      {"file", CheckFileName, "C:\\out\\res-1.csv", true, ""},
      {"file", CheckFileName, "C:\\out\\res 1.csv", false, "holds a blank"},
      {"file", CheckFileName, "res.txt;kill x", false, "holds \";\""},
      {"file", CheckFileName, "C:\\out\\..", false, "does not end in a file name"},
      {"file", CheckFileName, "\\\\gissrv\\out\\res-1.csv", true, ""},
      {"file", CheckFileName, "\\\\gissrv\\out\\\\res-1.csv", false, "two \"\\\" in a row"},
      {"value", CheckValue, "12", true, ""},
      {"value", CheckValue, "Deer_Creek", true, ""},
      {"value", CheckValue, "-3.5", true, ""},
      {"value", CheckValue, "", false, "a value is needed"},
      {"value", CheckValue, "Deer Creek", false, "holds a blank"},
      {"value", CheckValue, "x';kill", false, "holds \"'\""},
      {"value", CheckValue, "a`b", false, "holds \"`\""},
      {"value", CheckValue, std::string(65, '9'), false, "longer than 64"},
      {"value", CheckValue, "Rivi\xc3\xa8re", true, ""},
      {"value", CheckValue, "\xe6\xb2\xb3", true, ""},
      {"value", CheckValue, "ab\x80", false, "no UTF-8 character"},
      {"value", CheckValue, "Rivi\xe8re", false, "no UTF-8 character"},
      {"value", CheckValue, "\xc0\xaf", false, "no UTF-8 character"},
      {"value", CheckValue, "\xed\xa0\x80", false, "no UTF-8 character"},
      {"value", CheckValue, "\xe6\xb2", false, "no UTF-8 character"},
      {"literal", CheckLiteralValue, "Alder Creek", true, ""},
      {"literal", CheckLiteralValue, "clear cut", true, ""},
      {"literal", CheckLiteralValue, "12", true, ""},
      {"literal", CheckLiteralValue, "a&b [c]", true, ""},
      {"literal", CheckLiteralValue, "Rivi\xc3\xa8re Noire", true, ""},
      {"literal", CheckLiteralValue, "O'Brien Cr", true, ""},
      {"literal", CheckLiteralValue, "Say \"no\"", true, ""},
      {"literal", CheckLiteralValue, "Ñandú Ñuñoa, Alto", true, ""},
      {"literal", CheckLiteralValue, "", false, "a value is needed"},
      {"literal", CheckLiteralValue, "   ", false, "holds only blanks"},
      {"literal", CheckLiteralValue, "O'Brien \"Cr\"", false, "holds both quotes"},
      {"literal", CheckLiteralValue, "a`b", false, "holds \"`\""},
      {"literal", CheckLiteralValue, "x'; killinfo y", false, "holds \";\""},
      {"literal", CheckLiteralValue, "a%b%", false, "holds \"%\""},
      {"literal", CheckLiteralValue, "a\nb", false, "holds a line break"},
      {"literal", CheckLiteralValue, "a\rb", false, "holds a line break"},
      {"literal", CheckLiteralValue, "a\tb", false, "holds a tab"},
      {"literal", CheckLiteralValue, "Rivi\xe8re", false, "no UTF-8 character"},
      {"literal", CheckLiteralValue, std::string(65, 'w'), false, "longer than 64"},
      {"input", CheckInputLine, "", true, ""},
      {"input", CheckInputLine, "  Clarke 1866  ", true, ""},
      {"input", CheckInputLine, "reselect NAME = 'B & C'", true, ""},
      {"input", CheckInputLine, "%.ws%", false, "holds \"%\", which a line of input"},
      {"input", CheckInputLine, "[open C:\\d\\f.txt s -write]", false, "holds \"[\""},
      {"input", CheckInputLine, "a]", false, "holds \"]\""},
      {"input", CheckInputLine, "  &sys del C:\\d\\*", false, "begins with \"&\""},
      {"input", CheckInputLine, "wgs84; quit", false, "holds \";\", which a line of input"},
      {"input", CheckInputLine, "a\nquit", false, "holds a control character"},
      {"input", CheckInputLine, "a\tb", false, "holds a tab"},
      {"input", CheckInputLine, std::string(240, 'p'), true, ""},
      {"input", CheckInputLine, std::string(241, 'p'), false, "longer than 240"},
  };
}

// Each row is checked under the same label "Field X", so any fragment that names the field would
// have to contain that label.
TEST(VmacNames, AcceptsAndRefusesByTheRulesOfEachKind) {
  for (const Case& c : Cases()) {
    // The trace adds kind and text to any failure, since one test covers every row.
    SCOPED_TRACE(std::string(c.kind) + " [" + c.text + "]");
    vmacnames::Reason why = c.check("Field X", c.text);
    if (c.accepted) {
      // The streamed *why is evaluated only when the expectation fails, that is only when a reason
      // is present, so it never dereferences an empty Reason.
      EXPECT_FALSE(why.has_value()) << *why;
    } else {
      // This is an ASSERT rather than an EXPECT because the next line dereferences why. A missing
      // reason ends the test there, and later rows go unchecked until it is settled.
      ASSERT_TRUE(why.has_value());
      // Only a substring is matched, so a row pins the part of the message it is about, and the
      // label, the quoted text and the closing words may vary.
      EXPECT_NE(why->find(c.fragment), std::string::npos) << *why;
    }
  }
}

// These pin whole messages rather than fragments.
TEST(VmacNames, ReasonNamesTheFieldAndQuotesTheText) {
  // A refusal reads: label, colon, the text in double quotes, the problem, then ", which a <kind>
  // cannot hold." with a final period. Here the kind is "path", because the blank lies in the
  // folder part.
  EXPECT_EQ(vmacnames::CheckCoverPath("Copy From", "C:\\my data\\roads"),
            "Copy From: \"C:\\my data\\roads\" holds a blank, which a path cannot hold.");
  // Empty text gives a different form with no quoted text: "<label>: a <kind> is needed."
  EXPECT_EQ(vmacnames::CheckCoverName("Copy To", ""), "Copy To: a coverage name is needed.");
  EXPECT_EQ(vmacnames::CheckValue("Watershed", "a;b"),
            "Watershed: \"a;b\" holds \";\", which a value cannot hold.");
  // The text is quoted as it is: the newline appears raw inside the quotes and is not escaped.
  EXPECT_EQ(vmacnames::CheckLiteralValue("Activity type", "clear\ncut"),
            "Activity type: \"clear\ncut\" holds a line break, which a value cannot hold.");
}

// What the engine is asked to make: one message a refusal, the name in
// quotes it does not hold.
TEST(VmacNames, ANewNameIsRefusedWithOneMessage) {
  using vmacnames::NameKind;
  using vmacnames::NewNameProblem;
  // NewNameProblem carries no field label. It reads "Invalid <kind> name '<name>': it ..." and its
  // problem wording matches the checkers'.
  EXPECT_EQ(NewNameProblem(NameKind::Coverage, "c d"),
            "Invalid coverage name 'c d': it holds a blank, which a coverage name cannot hold");
  EXPECT_EQ(NewNameProblem(NameKind::Grid, "elevation2020x"),
            "Invalid grid name 'elevation2020x': it is longer than 13 characters, the most a grid name can have");
  // This name holds a single quote, so double quotes are used around it; the other names keep
  // single quotes.
  EXPECT_EQ(NewNameProblem(NameKind::InfoTable, "o'brien"),
            "Invalid table name \"o'brien\": it holds \"'\", which a table name cannot hold");
  // A workspace name has its own kind word in the message, even though the blank rule is the same
  // as for a coverage.
  EXPECT_EQ(NewNameProblem(NameKind::Workspace, "nw 2"),
            "Invalid workspace name 'nw 2': it holds a blank, which a workspace name cannot hold");
  EXPECT_EQ(NewNameProblem(NameKind::Item, "9lives"),
            "Invalid item name '9lives': it does not begin with a letter or \"_\", as an item name must");
  // An empty name gets "it is empty" here, not the "is needed" wording the checkers use.
  EXPECT_EQ(NewNameProblem(NameKind::Item, ""), "Invalid item name '': it is empty");
  // An accepted name gives std::nullopt. Dots are allowed in a table name, though a coverage name
  // holding "." is refused in the table above.
  EXPECT_EQ(NewNameProblem(NameKind::InfoTable, "roads.pat"), std::nullopt);
  // A workspace name takes "-" and ".", both of which a coverage name refuses.
  EXPECT_EQ(NewNameProblem(NameKind::Workspace, "ws-2.old"), std::nullopt);
  // A non-ASCII letter is accepted in a new item name, as in the CheckItemName rows.
  EXPECT_EQ(NewNameProblem(NameKind::Item, "H\xc3\x96HE"), std::nullopt);
}

// A coverage name is taken exactly when every name made from it is a valid
// item or table name, for every length: the items "<COVER>#" and
// "<COVER>-ID", the feature tables, and the tables the programs make from a
// layer ("<layer>.stat", "<layer>.wsstat").
TEST(VmacNames, ACoverageNameIsTakenWhenEveryNameMadeFromItIs) {
  // Every length from 1 to 40 is checked, covering both sides of 13 and well past it. The cover
  // name is lower case while items are built in upper case, so the checkers are compared on the
  // forms those names would take.
  for (std::size_t length = 1; length <= 40; ++length) {
    const std::string cover = "r" + std::string(length - 1, 'x');
    SCOPED_TRACE(cover);
    const std::string upper = "R" + std::string(length - 1, 'X');
    // The first member says which checker applies: true means an item name, false an INFO table
    // name.
    const std::vector<std::pair<bool, std::string>> made = {
        {true, upper + "#"},           {true, upper + "-ID"},         {false, cover + ".pat"},
        {false, cover + ".aat"},       {false, cover + ".stat"},      {false, cover + ".wsstat"},
    };
    bool allValid = true;
    // A Reason tests true when it holds a refusal, so !reason means accepted, and &= keeps
    // allValid true only while every derived name is accepted.
    for (const auto& [item, name] : made)
      allValid &= !(item ? vmacnames::CheckTableItemName("Item", name) : vmacnames::CheckInfoTableName("Table", name));
    // The checker and NewNameProblem must both agree with the derived names, so a change to either
    // limit that breaks the tie fails here.
    EXPECT_EQ(!vmacnames::CheckCoverName("Coverage", cover), allValid);
    EXPECT_EQ(!vmacnames::NewNameProblem(vmacnames::NameKind::Coverage, cover), allValid);
    // This pins the tie to 13 explicitly, so the loop cannot pass by both sides drifting together.
    EXPECT_EQ(allValid, length <= 13);
  }
  // For an over-long name, the message names the derived item that breaks the limit, here the "#"
  // form in upper case.
  EXPECT_EQ(vmacnames::NewNameProblem(vmacnames::NameKind::Coverage, "abcdefghijklmnopqrstuvwxyz"),
            "Invalid coverage name 'abcdefghijklmnopqrstuvwxyz': it is longer than 13 characters, the most a coverage "
            "name can have: its item ABCDEFGHIJKLMNOPQRSTUVWXYZ# would be longer than 16 characters, the most an item "
            "name can have");
}

// Item names compare by the one case fold: "höhe" is "HÖHE", "größe" is
// "GRÖßE" ("ß" has no capital of its own); no other letter is.
TEST(VmacNames, ItemNamesCompareByTheOneCaseFold) {
  // SameItemName compares after folding, so a non-ASCII letter and its capital count as the same
  // letter.
  EXPECT_TRUE(vmacnames::SameItemName("h\xc3\xb6he", "H\xc3\x96HE"));
  EXPECT_TRUE(vmacnames::SameItemName("label", "LABEL"));
  EXPECT_TRUE(vmacnames::SameItemName("gr\xc3\xb6\xc3\x9f" "e", "GR\xc3\x96\xc3\x9f" "E"));
  // A letter is not folded to an unaccented ASCII letter: the two names differ.
  EXPECT_FALSE(vmacnames::SameItemName("h\xc3\xb6he", "HOHE"));
  EXPECT_FALSE(vmacnames::SameItemName("\xce\xb1", "A"));  // Greek alpha is no Latin A
  // ItemNameUpper raises each letter that has a capital and leaves the letter with none unchanged
  // in place, so the result is the same length in characters.
  EXPECT_EQ(vmacnames::ItemNameUpper("gr\xc3\xb6\xc3\x9f" "e"), "GR\xc3\x96\xc3\x9f" "E");
  // ItemNameKey is the folded form used for comparison. Here it maps this capital-letter input to
  // the small-letter bytes expected, so keys fold toward lower case while ItemNameUpper gives the
  // upper form.
  EXPECT_EQ(vmacnames::ItemNameKey("\xce\xa0\xce\x9f\xce\x9b\xce\x97"), "\xcf\x80\xce\xbf\xce\xbb\xce\xb7");
}

// A literal goes in the quotes it does not hold; a value no literal can
// hold gives no text, only the reason.
TEST(QuotedLiteral, TakesTheQuoteTheValueDoesNotHold) {
  // The three values cover the quote choice. A value with no quote goes in single quotes, a value
  // holding a single quote goes in double quotes, and one holding a double quote goes in single
  // quotes. So single quotes are taken unless the value holds one.
  const std::pair<std::string, std::string> taken[] = {
      {"Alder Creek", "'Alder Creek'"}, {"O'Brien Cr", "\"O'Brien Cr\""}, {"Say \"no\"", "'Say \"no\"'"}};
  for (const auto& [value, literal] : taken) {
    // The Literal result carries both the quoted text and why, and why is empty when the value
    // could be quoted.
    const vmacnames::Literal l = vmacnames::QuotedLiteral("Class value", value);
    EXPECT_EQ(l.text, literal);
    // The streamed *l.why is evaluated only on failure, when why is present.
    EXPECT_FALSE(l.why) << *l.why;
  }
  // A value holding both quote characters cannot be enclosed in either.
  const vmacnames::Literal refused = vmacnames::QuotedLiteral("Class value", "O'Brien \"Cr\"");
  // A refusal leaves text empty, so a caller cannot use a half-quoted literal by mistake.
  EXPECT_EQ(refused.text, "");
  // This message uses "no literal can hold" in place of the "a <kind> cannot hold" form, and names
  // both quote characters in parentheses.
  EXPECT_EQ(refused.why, "Class value: \"O'Brien \"Cr\"\" holds both quotes (' and \"), which no literal can hold.");
}

}  // namespace
