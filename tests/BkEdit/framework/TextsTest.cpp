// Every text the library asks for has a text in the host's string services.
// Code names its texts by the catalog's names (platform/texts/catalog.tsv),
// so a name the catalog lacks does not compile; here each service is checked
// to serve the catalog's texts, the tool tables walked and every registered
// tool form loaded.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "FormsFixture.h"
#include "bkedit/framework/Texts.h"
#include "bkedit/framework/ToolTable.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "glossa/StringTable.h"
#include "platform/host/StringService.h"
#include "platform/rt/Text.h"
#include "platform/ui/Form.h"

namespace bkedit {
namespace {

using platform::host::ServerStringService;
using platform::host::StringService;

struct CatalogRow {
  int line;
  std::vector<std::string> services;
  int32_t id;
  std::string name;
  std::string text;
};

// The rows of the text catalog, read as docs/texts.md describes them.
std::vector<CatalogRow> ReadCatalog() {
  std::ifstream in(VARNELL_TEXT_CATALOG, std::ios::binary);
  EXPECT_TRUE(in) << VARNELL_TEXT_CATALOG;
  std::vector<CatalogRow> rows;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    const auto fields = platform::rt::SplitAtEach(line, '\t');
    if (fields.size() != 4) {
      ADD_FAILURE() << "catalog line " << number << ": " << line;
      continue;
    }
    std::string text;
    for (std::size_t i = 0; i < fields[3].size(); ++i) {
      char c = fields[3][i];
      if (c == '\\' && i + 1 < fields[3].size()) {
        const char e = fields[3][++i];
        c = e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e;
      }
      text += c;
    }
    rows.push_back({number, platform::rt::SplitAtEach(fields[0], ','), std::stoi(fields[1]), fields[2], text});
  }
  return rows;
}

// The text of a number in the string service, in the server string service:
// nothing when the catalog gives the service no text of it.
std::optional<std::string> ToolTextOf(int32_t id) {
  const auto text = texts::Find(id);
  return text ? StringService().Find(*text) : std::nullopt;
}
std::optional<std::string> ServerTextOf(int32_t id) {
  const auto text = server_texts::Find(id);
  return text ? ServerStringService().Find(*text) : std::nullopt;
}

std::optional<std::string> Served(const std::string& service, int32_t id) {
  if (service == "tool") return ToolTextOf(id);
  if (service == "server") return ServerTextOf(id);
  if (auto text = glossa::FindString(id)) return std::string(*text);
  return std::nullopt;
}

// The numbers without a text in the service; 0 stands for "no text".
std::string Missing(const std::set<int32_t>& numbers) {
  std::string missing;
  for (int32_t n : numbers)
    if (n != 0 && !ToolTextOf(n)) missing += " " + std::to_string(n);
  return missing;
}

// Each service serves the catalog's text of every number the catalog gives
// it, exactly; Glossa holds no other number.
TEST(TextsTest, EachServiceServesTheCatalogsTexts) {
  const auto rows = ReadCatalog();
  std::string differing;
  std::size_t glossaRows = 0;
  std::set<int32_t> tool, server;
  for (const CatalogRow& row : rows) {
    for (const std::string& service : row.services) {
      glossaRows += service == "glossa";
      (service == "tool" ? tool : server).insert(row.id);
      const auto served = Served(service, row.id);
      if (served != row.text)
        differing += "\nline " + std::to_string(row.line) + ": " + service + " " + std::to_string(row.id) +
                     " serves \"" + served.value_or("(nothing)") + "\"";
    }
  }
  EXPECT_EQ(differing, "");
  EXPECT_EQ(glossa::StringCount(), glossaRows);
  EXPECT_GT(tool.size(), 1000u);  // the reading sees the catalog it is meant to see
  EXPECT_GT(server.size(), 20u);
  // The numbers the names stand for are the catalog's.
  const std::pair<TextId, const char*> named[] = {{texts::kBenchkitWarning, "kBenchkitWarning"},
                                                   {texts::kOptional, "kOptional"},
                                                   {texts::kWarningTitle, "kWarningTitle"}};
  for (const auto& [id, name] : named) {
    bool found = false;
    for (const CatalogRow& row : rows) found = found || (row.name == name && row.id == id.Number());
    EXPECT_TRUE(found) << name;
  }
}

TEST(TextsTest, TheServerServiceKeepsItsOwnMeanings) {
  // The two services share numbers, not texts: a server error never reads as
  // a message about folder or item names.
  for (int32_t n = 26019; n <= 26039; ++n) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(ServerTextOf(n));
    EXPECT_NE(ServerTextOf(n), ToolTextOf(n));
  }
}

// One number means different texts in different services: each service shows
// its own text of it through its own text ids, and a service the catalog
// gives no text of the number has no id of it.
TEST(TextsTest, OneNumberShowsEachServicesOwnText) {
  struct Case {
    int32_t number;
    const char* glossa;  // nullptr: the service has no text of the number
    const char* tool;
    const char* server;
  };
  const Case cases[] = {
      {2, "Cancel", "Append Wizard", nullptr},
      {10, "Create New Coverage", "Feature classes:", nullptr},
      {25015, "Selection files (*.sel)", "Selection files (*sel)", nullptr},
      {26000, "Unable to send request to server.", nullptr, "Unable to send request to server."},
      {26013, "The specified item name is invalid.", "The specified name is invalid.", nullptr},
      {26019,
       "One of the folders in the path to this coverage contains a space. Pathnames to coverages can not contain "
       "spaces. Please rename the folder that contains spaces or create the coverage in a different folder.",
       "The path contains a space. Paths of datasets and files cannot contain spaces: rename the folder or file "
       "that holds one, or choose another.",
       "The Geoprocessing server was not found."},
      {26035, "Invalid entry.", "Invalid entry.", "Nothing was submitted."},
  };
  const auto expected = [](const char* text) { return text ? std::optional<std::string>(text) : std::nullopt; };
  const auto shown = [](const auto& id, const auto& show) {
    return id ? std::optional<std::string>(show(*id)) : std::nullopt;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(shown(platform::texts::glossa::Find(c.number), [](auto id) { return glossa::LoadString(id); }),
              expected(c.glossa));
    EXPECT_EQ(shown(texts::Find(c.number), [](auto id) { return GetString(id); }), expected(c.tool));
    EXPECT_EQ(shown(server_texts::Find(c.number), [](auto id) { return ServerText(id); }), expected(c.server));
  }
  // Named in code, each through its own service.
  EXPECT_EQ(glossa::LoadString(platform::texts::glossa::Numbered(2)), "Cancel");
  EXPECT_EQ(T(texts::kAppendWizard), "Append Wizard");
  EXPECT_EQ(GetString(texts::kInvalidEntry), "Invalid entry.");
  EXPECT_EQ(ServerText(server_texts::kServerNothingWasSubmitted), "Nothing was submitted.");
}

TEST(TextsTest, EveryToolAndHelpTopicTextResolves) {
  std::set<int32_t> numbers;
  for (const ToolSpec& tool : ToolTable())
    for (TextId n : {tool.nameText, tool.messageText, tool.commandMessageText, tool.treeText, tool.keywordsText,
                     tool.commandWordsText})
      if (n.IsText()) numbers.insert(n.Number());
  for (const HelpTopicSpec& topic : HelpTopicTable())
    for (TextId n : {topic.nameText, topic.messageText, topic.treeText})
      if (n.IsText()) numbers.insert(n.Number());
  EXPECT_GT(numbers.size(), 100u);
  EXPECT_EQ(Missing(numbers), "");
}

class TextsFormTest : public testing::FormsFixture {};

// The numbers a loaded form keeps in its tags (a form's texts are localised
// from them) resolve, however the form set them.
TEST_F(TextsFormTest, EveryRegisteredToolFormsTagsResolve) {
  int forms = 0;
  for (const ToolSpec& tool : ToolTable()) {
    if (!platform::ui::Forms::IsRegistered(tool.formName)) continue;
    SCOPED_TRACE(tool.formName);
    ++forms;
    platform::ui::Form& form = platform::ui::Forms::GetByName(tool.formName);
    std::set<int32_t> numbers;
    auto take = [&](const std::string& tag) {
      if (!tag.empty() && std::isdigit(static_cast<unsigned char>(tag[0]))) numbers.insert(std::stoi(tag));
    };
    take(form.Tag());
    for (platform::ui::Control* control : form.Controls()) take(control->Tag());
    EXPECT_GT(numbers.size(), 3u);
    EXPECT_EQ(Missing(numbers), "");
    platform::ui::Unload(form);
  }
  EXPECT_GE(forms, 2);
}

}  // namespace
}  // namespace bkedit

namespace bkedit {
namespace {

// The texts that come from the outside string service (the message window,
// the saved-script warnings) read the same in the host's table and in the
// resource library that holds them.
TEST(TextsTest, TheSharedTextsReadAlikeInBothTables) {
  int compared = 0;
  for (int32_t n : {23203, 23500, 23501, 23502, 23503, 23504, 23604, 23705, 23706, 23708, 23709, 23710, 23711, 23712,
                    23713, 23714, 25004, 26034}) {
    auto library = glossa::FindString(n);
    auto host = ToolTextOf(n);
    if (!library || !host) continue;
    ++compared;
    EXPECT_EQ(*host, std::string(*library)) << n;
  }
  EXPECT_GE(compared, 2);
}

}  // namespace
}  // namespace bkedit
