// The table of command words in docs/commands.md against the embedded
// engine: the same words as the engine registers, and each one performed or
// refused as the table says.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/files/Paths.h"
#include "platform/interp/Engine.h"
#include "platform/interp/VmacEngine.h"
#include "platform/workspace/Workspace.h"

namespace bkedit {
namespace {

// The rows of the table: word -> its third column ("performed ...", "refused").
std::map<std::string, std::string> DocumentedWords() {
  std::ifstream doc(std::filesystem::path(BKEDIT_SOURCE_DIR) / ".." / "docs" / "commands.md");
  std::map<std::string, std::string> rows;
  std::string line;
  while (std::getline(doc, line)) {
    if (line.rfind("| `", 0) != 0) continue;
    std::vector<std::string> cells;
    std::size_t start = 1;
    for (std::size_t bar = line.find('|', start); bar != std::string::npos; bar = line.find('|', start)) {
      std::string cell = line.substr(start, bar - start);
      cells.push_back(cell.substr(cell.find_first_not_of(' '), cell.find_last_not_of(' ') - cell.find_first_not_of(' ') + 1));
      start = bar + 1;
    }
    if (cells.size() != 3 || cells[0].size() < 3) {
      ADD_FAILURE() << "not a row of three cells: " << line;
      continue;
    }
    rows[cells[0].substr(1, cells[0].size() - 2)] = cells[2];
  }
  return rows;
}

TEST(CommandWords, TheTableIsTheEnginesListAndSaysWhatItDoes) {
  const auto rows = DocumentedWords();
  ASSERT_GT(rows.size(), 40u);

  const varnell::testing::TempFolder root("bkedit-words");
  platform::workspace::Workspace::Create(root);
  auto map = platform::files::DriveMap::Empty();
  map.SetDrive('W', root);
  platform::files::SetDriveMap(map);
  std::unique_ptr<platform::interp::Engine> engine = platform::interp::MakeEngine("vmac");
  auto* vmac = dynamic_cast<platform::interp::VmacEngine*>(engine.get());
  ASSERT_NE(vmac, nullptr);
  vmac->Execute("workspace W:\\");

  // Every word the engine registers has its row, and every row is a word it registers.
  std::vector<std::string> registered = vmac->CommandWords();
  for (const auto& word : registered) EXPECT_TRUE(rows.count(word)) << word << " is not in docs/commands.md";
  for (const auto& [word, what] : rows)
    EXPECT_NE(std::find(registered.begin(), registered.end(), word), registered.end())
        << word << " is in docs/commands.md but not the engine's";

  // A refused word says so however it is called; a performed one never says
  // so when called bare (it may ask for its arguments).
  for (const auto& [word, what] : rows) {
    const bool refused = what.rfind("refused", 0) == 0;
    EXPECT_TRUE(refused || what.rfind("performed", 0) == 0) << word << ": " << what;
    auto result = engine->Execute(word == "tables" || word == "info" ? word + "; quit" : word);
    std::string messages;
    for (const auto& m : result.messages) messages += m + "\n";
    EXPECT_EQ(messages.find("Unknown command"), std::string::npos) << word;
    EXPECT_EQ(messages.find("is not performed by this interpreter") != std::string::npos, refused)
        << word << ": " << messages;
    // The engine's own list says the same, to a tool that asks before it runs.
    EXPECT_EQ(vmac->Refusal(word).has_value(), refused) << word;
  }

  // The options the tools offer: the engine's list refuses exactly those
  // the table names, in the words the command refuses them with when run,
  // and [show refused] answers the list.
  struct Option {
    std::string word, options, refusal;  // refusal "": performed
  };
  const std::vector<Option> options = {
      {"build", "Point", "BUILD POINT is not performed by this interpreter"},
      {"build", "Annotation.roads", "BUILD ANNOTATION.ROADS is not performed by this interpreter"},
      {"build", "Poly", ""},
      {"build", "Line", ""},
      {"dissolve", "NET", "DISSOLVE of the feature class NET is not performed by this interpreter"},
      {"dissolve", "region.lakes", "DISSOLVE of the feature class REGION.LAKES is not performed by this interpreter"},
      {"dissolve", "poly", ""},
      {"generalize", "bendsimplify", "GENERALIZE BENDSIMPLIFY is not performed by this interpreter"},
      {"generalize", "pointremove", ""},
      {"append", "point", "APPEND of the feature class POINT is not performed by this interpreter"},
      {"append", "poly line", ""},
      {"gridclip", "box", "GRIDCLIP BOX is not performed by this interpreter"},
      {"gridclip", "cover", ""},
      {"project", "projection alaska_e", "PROJECTION ALASKA_E is not performed by this interpreter"},
      {"project", "projection local", "PROJECTION LOCAL is not performed by this interpreter"},
      {"project", "projection geocentric",
       "PROJECTION GEOCENTRIC: its coordinates have three dimensions is not performed by this interpreter"},
      {"project", "projection geographic units dm",
       "UNITS dm of geographic coordinates is not performed by this interpreter"},
      {"project", "projection geographic units ds",
       "UNITS ds of geographic coordinates is not performed by this interpreter"},
      {"project", "projection geographic units radians", ""},
      {"project", "projection stateplane fipszone 5202 datum nad83",
       "PROJECTION STATEPLANE (FIPSZONE 5202, DATUM NAD83): PROJ's database holds no such zone is not performed by "
       "this interpreter"},
      {"project", "projection stateplane fipszone 2500 datum nad83", ""},
      {"project", "projection stateplane fipszone 2500 datum nad27",
       "PROJECTION STATEPLANE (FIPSZONE 2500, DATUM NAD27): PROJ's database holds no such zone is not performed by "
       "this interpreter"},
      {"project", "projection utm units feet", ""},
      {"nosuchword", "", "Unknown command or not available in this interpreter: nosuchword"},
  };
  for (const Option& o : options) {
    SCOPED_TRACE(o.word + " " + o.options);
    std::vector<std::string> words;
    std::istringstream in(o.options);
    for (std::string w; in >> w;) words.push_back(w);
    EXPECT_EQ(vmac->Refusal(o.word, words).value_or(""), o.refusal);
    ASSERT_EQ(engine->Execute("&s asked [show refused " + o.word + " " + o.options + "]").severity, 0);
    EXPECT_EQ(engine->GetVariable("asked").value_or("?"), o.refusal);
  }
  engine.reset();
  platform::files::SetDriveMap(platform::files::DriveMap());
}

}  // namespace
}  // namespace bkedit
