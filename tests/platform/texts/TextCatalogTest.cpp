// The text catalog's generator: what it makes of a catalog, and the lines it
// refuses, each with its line number and the reason.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Result of one generator run: status is the exit code, or -1 when the process did not exit
// normally; output is whatever it wrote to stderr.
struct Generated {
  int status = -1;
  std::string output;  // the generator's messages (stderr)
};

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes the catalog to catalog.tsv and runs the generator through the shell with the catalog path
// and the output folder, with stderr sent to errors.txt. The paths are single-quoted so folders
// with blanks stay one argument.
Generated Generate(const fs::path& folder, const std::string& catalog) {
  std::ofstream(folder / "catalog.tsv", std::ios::binary) << catalog;
  const std::string command = std::string(VARNELL_TEXTGEN) + " '" + (folder / "catalog.tsv").string() + "' '" +
                              (folder / "out").string() + "' 2>'" + (folder / "errors.txt").string() + "'";
  // The folder the tables go into exists before each run, so a missing table in a test means the
  // generator wrote none.
  fs::create_directories(folder / "out/platform/texts");
  Generated run;
  const int raw = std::system(command.c_str());
  // WEXITSTATUS is meaningful only after a normal exit; a run ended by a signal gives -1, which
  // matches neither the 0 nor the 1 the tests expect.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.output = Read(folder / "errors.txt");
  return run;
}

// A comment line and a blank line, which a passing run shows the generator skips.
const char* const kHead = "# a comment line\n\n";

// A line with "glossa,tool" goes into both of those services. Rows come out sorted by number
// (tool's 3 before its 7), escapes are kept as written, blanks around a text stay, and "-" gives a
// row without a name.
TEST(TextCatalogTest, MakesEachServicesRowsAndTheNames) {
  const varnell::testing::TempFolder temp("texts");
  const Generated run = Generate(temp.Path(), std::string(kHead) +
                                                  "glossa,tool\t7\tkSeven\t Seven, with blanks \n"
                                                  "server\t7\tkServerSeven\tA \"quoted\" \\\\ back\\tslash\n"
                                                  "tool\t3\t-\tLine one\\r\\nLine two\n"
                                                  "glossa\t12\t-\t\n");
  ASSERT_EQ(run.status, 0) << run.output;
  const fs::path out = temp.Path() / "out/platform/texts";
  const std::string notice = "// Made by the build from platform/texts/catalog.tsv: edit the catalog, not this file.\n";
  EXPECT_EQ(Read(out / "ToolTexts.inc"), notice + "{3, \"Line one\\r\\nLine two\"},\n{7, \" Seven, with blanks \"},\n");
  EXPECT_EQ(Read(out / "GlossaTexts.inc"), notice + "{7, \" Seven, with blanks \"},\n{12, \"\"},\n");
  EXPECT_EQ(Read(out / "ServerTexts.inc"), notice + "{7, \"A \\\"quoted\\\" \\\\ back\\tslash\"},\n");
  // Each service's names, in its own namespace: a name stands for its number
  // in each service its line names, and in no other.
  const std::string ids = Read(out / "TextIds.h");
  // Cuts out one service's namespace, from its opening up to its closing comment. If the opening
  // is missing, the result is empty, so every find on it fails.
  const auto section = [&ids](const std::string& service) {
    const std::size_t at = ids.find("namespace " + service + " {\n\nusing TextId");
    return at == std::string::npos ? std::string() : ids.substr(at, ids.find("}  // namespace " + service, at) - at);
  };
  const std::string glossa = section("glossa"), tool = section("tool"), server = section("server");
  const std::string seven = "inline constexpr TextId kSeven = Numbered(7);  // \" Seven, with blanks \"\n";
  EXPECT_NE(glossa.find(seven), std::string::npos) << ids;
  EXPECT_NE(tool.find(seven), std::string::npos) << ids;
  // kSeven's line names glossa and tool only, so server has its own name for 7.
  EXPECT_EQ(server.find("kSeven"), std::string::npos) << ids;
  EXPECT_NE(server.find("inline constexpr TextId kServerSeven = Numbered(7);"), std::string::npos) << ids;
  EXPECT_EQ(tool.find("kServerSeven"), std::string::npos) << ids;
  EXPECT_NE(server.find("using TextId = texts::TextId<Service::server>;"), std::string::npos) << ids;
  // Every number of each service, once, in order: the numbers its text ids may hold.
  for (const auto& [service, numbers] : {std::pair{"glossa", "2> kNumbers = {\n    7, 12,\n};"},
                                         std::pair{"tool", "2> kNumbers = {\n    3, 7,\n};"},
                                         std::pair{"server", "1> kNumbers = {\n    7,\n};"}})
    EXPECT_NE(ids.find(std::string("namespace ") + service + " {\n// Every number the service holds, in order.\n" +
                       "inline constexpr std::array<std::int32_t, " + numbers),
              std::string::npos)
        << ids;
}

// A file whose content stays is not written again, so nothing that includes
// it is rebuilt.
TEST(TextCatalogTest, LeavesAnUnchangedTableAlone) {
  const varnell::testing::TempFolder temp("texts");
  ASSERT_EQ(Generate(temp.Path(), "tool\t1\tkOne\tOne\nserver\t1\t-\tUno\n").status, 0);
  const fs::path out = temp.Path() / "out/platform/texts";
  // Moving the times an hour back means any rewrite shows as a changed time, even where file times
  // are coarse. Only the tool text differs in the second run.
  const auto old = fs::last_write_time(out / "ServerTexts.inc") - std::chrono::hours(1);
  fs::last_write_time(out / "ServerTexts.inc", old);
  fs::last_write_time(out / "ToolTexts.inc", old);
  ASSERT_EQ(Generate(temp.Path(), "tool\t1\tkOne\tOne, changed\nserver\t1\t-\tUno\n").status, 0);
  EXPECT_EQ(fs::last_write_time(out / "ServerTexts.inc"), old);
  EXPECT_NE(fs::last_write_time(out / "ToolTexts.inc"), old);
}

// Each service has one text a number: a second one is refused, not taken
// in place of the first (a form would show one tool's wording in another's).
TEST(TextCatalogTest, RefusesABadLineNamingItAndWhy) {
  struct Case {
    const char* catalog;
    const char* message;
  };
  // Line numbers count blank lines: in the "web" case the bad line is 3. The second case shows
  // that a repeated number is refused even when the text is the same.
  const Case cases[] = {
      {"tool\t1\t-\tOne\ntool\t1\t-\tUno\n", "catalog.tsv:2: tool already has a text for 1 (line 1)"},
      {"glossa,tool\t1\t-\tOne\ntool\t1\t-\tOne\n", "catalog.tsv:2: tool already has a text for 1 (line 1)"},
      {"tool\t1\tkOne\tOne\ntool\t2\tkOne\tTwo\n", "catalog.tsv:2: kOne already names 1"},
      {"tool\t1\t-\tOne\n\nweb\t2\t-\tTwo\n", "catalog.tsv:3: unknown service 'web'"},
      {"tool\tone\t-\tOne\n", "catalog.tsv:1: the id is not a whole number: 'one'"},
      {"tool\t-4\t-\tOne\n", "catalog.tsv:1: the id is not a whole number: '-4'"},
      {"tool\t1\tOne\tOne\n", "catalog.tsv:1: the name is no constant name"},
      {"tool\t1\tk-One\tOne\n", "catalog.tsv:1: the name is no constant name"},
      {"tool\t1\t-\tOne\tTwo\n", "catalog.tsv:1: a line needs four fields"},
      {"tool 1 - One\n", "catalog.tsv:1: a line needs four fields"},
      {"tool\t1\t-\tC:\\temp\\x\n", "catalog.tsv:1: unknown escape"},
      {"tool\t1\t-\tends in a backslash\\\n", "catalog.tsv:1: unknown escape"},
      {"tool\t1\t-\tOne\r\n", "catalog.tsv:1: the line ends in a carriage return"},
  };
  // Each case gets a fresh folder, so tables left by an earlier case cannot affect the check
  // below.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.catalog);
    const varnell::testing::TempFolder temp("texts");
    const Generated run = Generate(temp.Path(), c.catalog);
    // Every refusal exits with 1, not just any non-zero status.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(temp.Path() / "out/platform/texts/ToolTexts.inc"));
  }
}

}  // namespace
