// Every text number the library asks for has a text in the host's string
// services: the sources are read for the numbers they use, the tool tables
// walked and every registered tool form loaded.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "FormsFixture.h"
#include "bkedit/framework/ToolTable.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "glossa/StringTable.h"
#include "platform/host/StringService.h"
#include "platform/ui/Form.h"

namespace bkedit {
namespace {

namespace fs = std::filesystem;
using platform::host::ServerStringService;
using platform::host::StringService;

// The source without its comments; string and character literals are kept.
std::string WithoutComments(const std::string& source) {
  std::string out;
  for (size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (c == '"' || c == '\'') {
      size_t j = i + 1;
      while (j < source.size() && source[j] != c) j += source[j] == '\\' ? 2 : 1;
      out.append(source, i, j - i + 1);
      i = j;
    } else if (source.compare(i, 2, "//") == 0) {
      i = source.find('\n', i);
      if (i == std::string::npos) break;
      out += '\n';
    } else if (source.compare(i, 2, "/*") == 0) {
      i = source.find("*/", i + 2);
      if (i == std::string::npos) break;
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

// Cuts the first `namespace server_texts { ... }` block out of the source
// and returns it; "" when there is none. The block ends at the first line
// that holds only its closing brace.
std::string TakeServerBlock(std::string& source) {
  const size_t start = source.find("namespace server_texts {");
  if (start == std::string::npos) return {};
  size_t end = start;
  while ((end = source.find("\n}", end + 1)) != std::string::npos) {
    const size_t next = source.find_first_not_of(" \t\r", end + 2);
    if (next == std::string::npos || source[next] == '\n') break;
  }
  if (end == std::string::npos) end = source.size();
  std::string block = source.substr(start, end - start);
  source.erase(start, end - start);
  return block;
}

struct TextNumbers {
  std::set<int32_t> main;    // of the string service
  std::set<int32_t> server;  // of the server string service
};

// The text numbers the sources under the folder use:
// - every number from 20000 to 26999 (the library's message and caption texts);
// - the numbers given to GetString, TextOr, Text and T, written out or as a
//   kText constant;
// - tool form texts: SetTag("n"), captionText and browseTitleText, and the
//   caption numbers that open a column of a tool's spec ({n, "caption", ...});
// - server texts: those given to ServerText and every number from 20000 to
//   26999 in a `namespace server_texts` block.
TextNumbers ScanSources(const fs::path& folder) {
  std::vector<std::string> sources;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    sources.push_back(WithoutComments(text.str()));
  }

  std::map<std::string, int32_t> constants;
  const std::regex constant(R"(\b(k\w+)\s*=\s*(\d+)\s*;)");
  for (const auto& source : sources)
    for (std::sregex_iterator m(source.begin(), source.end(), constant), end; m != end; ++m)
      constants[(*m)[1]] = std::stoi((*m)[2]);
  auto value = [&](const std::string& word) {
    if (std::isdigit(static_cast<unsigned char>(word[0]))) return std::stoi(word);
    auto it = constants.find(word);
    EXPECT_NE(it, constants.end()) << "no value for " << word;
    return it == constants.end() ? 0 : it->second;
  };

  TextNumbers numbers;
  const std::regex serverCall(R"(\bServerText\(\s*(?:server_texts::)?(\w+)\s*\))");
  const std::regex textRange(R"(\b2[0-6]\d{3}\b)");
  const std::regex textCall(R"(\b(?:GetString|TextOr|Text|T)\(\s*(\d+|k\w+))");
  const std::regex formText(
      R"re(SetTag\("(\d+)"\)|\b(?:captionText|browseTitleText)\s*=\s*(\d+)|\{\s*(\d+)\s*,\s*"[^"]*"\s*,\s*")re");
  for (std::string source : sources) {
    for (std::string block; !(block = TakeServerBlock(source)).empty();)
      for (std::sregex_iterator n(block.begin(), block.end(), textRange), end; n != end; ++n)
        numbers.server.insert(std::stoi(n->str()));
    std::smatch m;
    while (std::regex_search(source, m, serverCall)) {
      numbers.server.insert(value(m[1]));
      source = m.prefix().str() + m.suffix().str();
    }
    for (std::sregex_iterator n(source.begin(), source.end(), textRange), end; n != end; ++n)
      numbers.main.insert(std::stoi(n->str()));
    for (std::sregex_iterator n(source.begin(), source.end(), textCall), end; n != end; ++n)
      numbers.main.insert(value((*n)[1]));
    for (std::sregex_iterator n(source.begin(), source.end(), formText), end; n != end; ++n)
      for (int group = 1; group <= 3; ++group)
        if ((*n)[group].matched) numbers.main.insert(std::stoi((*n)[group]));
  }
  return numbers;
}

// The numbers without a text; 0 stands for "no text" wherever a number is kept.
std::string Missing(const std::set<int32_t>& numbers, bool server) {
  std::string missing;
  for (int32_t n : numbers) {
    if (n == 0) continue;
    const bool found = server ? ServerStringService().Find(n).has_value() : StringService().Find(n).has_value();
    if (!found) missing += " " + std::to_string(n);
  }
  return missing;
}

TEST(TextsTest, EveryNumberInTheSourcesHasItsText) {
  const TextNumbers numbers = ScanSources(BKEDIT_SOURCE_DIR);
  // The scan sees the kinds of use it is meant to see.
  for (int32_t n : {25200, 26004, 23705, 25105, 20001, 3910, 4108, 25241})
    EXPECT_TRUE(numbers.main.count(n)) << n;
  for (int32_t n : {26000, 26019, 26045, 26046, 25004}) EXPECT_TRUE(numbers.server.count(n)) << n;

  EXPECT_EQ(Missing(numbers.main, false), "") << "numbers without a text in the string service";
  EXPECT_EQ(Missing(numbers.server, true), "") << "numbers without a text in the server string service";
}

TEST(TextsTest, TheServerServiceKeepsItsOwnMeanings) {
  // The two services share numbers, not texts: a server error never reads as
  // a message about folder or item names.
  for (int32_t n = 26019; n <= 26039; ++n) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(ServerStringService().Find(n));
    EXPECT_NE(ServerStringService().Find(n), StringService().Find(n));
  }
}

TEST(TextsTest, EveryToolAndHelpTopicTextResolves) {
  std::set<int32_t> numbers;
  for (const ToolSpec& tool : ToolTable())
    for (int32_t n : {tool.nameText, tool.messageText, tool.commandMessageText, tool.treeText, tool.keywordsText,
                      tool.commandWordsText})
      if (n) numbers.insert(n);
  for (const HelpTopicSpec& topic : HelpTopicTable())
    for (int32_t n : {topic.nameText, topic.messageText, topic.treeText})
      if (n) numbers.insert(n);
  EXPECT_GT(numbers.size(), 100u);
  EXPECT_EQ(Missing(numbers, false), "");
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
    EXPECT_EQ(Missing(numbers, false), "");
    platform::ui::Unload(form);
  }
  EXPECT_GE(forms, 2);
}

}  // namespace
}  // namespace bkedit

namespace bkedit {
namespace {

// The text of a run of C string literals ("a" "b" -> ab) starting at `at`;
// `at` moves past them. Nothing when no literal starts there.
std::optional<std::string> Literals(const std::string& source, size_t& at) {
  std::optional<std::string> text;
  for (;;) {
    size_t i = source.find_first_not_of(" \t\r\n", at);
    if (i == std::string::npos || source[i] != '"') return text;
    if (!text) text.emplace();
    for (++i; i < source.size() && source[i] != '"'; ++i) {
      char c = source[i];
      if (c == '\\' && i + 1 < source.size()) {
        const char e = source[++i];
        c = e == 'r' ? '\r' : e == 'n' ? '\n' : e == 't' ? '\t' : e;
      }
      *text += c;
    }
    at = i + 1;
  }
}

struct SecondCopy {
  std::string file;
  int32_t number;
  std::string text;
};

// Every call Text(n, "…") or TextOr(n, "…") under the folder: the number and
// the wording the call site keeps besides the string service's.
std::vector<SecondCopy> SecondCopies(const fs::path& folder) {
  std::vector<SecondCopy> copies;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    const std::string source = WithoutComments(read.str());
    for (const char* call : {"Text(", "TextOr("}) {
      for (size_t at = source.find(call); at != std::string::npos; at = source.find(call, at + 1)) {
        if (at > 0 && (std::isalnum(static_cast<unsigned char>(source[at - 1])) || source[at - 1] == '_')) continue;
        size_t i = source.find_first_not_of(" \t\r\n", at + std::strlen(call));
        size_t digits = i;
        while (digits < source.size() && std::isdigit(static_cast<unsigned char>(source[digits]))) ++digits;
        if (digits == i) continue;
        size_t comma = source.find_first_not_of(" \t\r\n", digits);
        if (comma == std::string::npos || source[comma] != ',') continue;
        size_t after = comma + 1;
        auto text = Literals(source, after);
        if (!text) continue;
        copies.push_back({entry.path().filename().string(), std::stoi(source.substr(i, digits - i)), *text});
      }
    }
  }
  return copies;
}

// A text has one wording: the string service's. A call site that keeps a
// second copy (for a service without the number) keeps the same words, so
// nothing the user reads depends on which of the two is found.
TEST(TextsTest, EverySecondCopyAtACallSiteIsTheServicesText) {
  const auto copies = SecondCopies(BKEDIT_SOURCE_DIR);
  EXPECT_GT(copies.size(), 200u);  // the scan finds the calls it is meant to find
  std::string differing;
  for (const SecondCopy& c : copies) {
    auto service = StringService().Find(c.number);
    if (!service) {
      differing += "\n" + c.file + ": " + std::to_string(c.number) + " has no text in the string service";
    } else if (*service != c.text) {
      differing += "\n" + c.file + ": " + std::to_string(c.number) + " \"" + c.text + "\" but the service has \"" +
                   *service + "\"";
    }
  }
  EXPECT_EQ(differing, "");
}

// The texts that come from the outside string service (the message window,
// the saved-script warnings) read the same in the host's table and in the
// resource library that holds them.
TEST(TextsTest, TheSharedTextsReadAlikeInBothTables) {
  int compared = 0;
  for (int32_t n : {23500, 23501, 23502, 23503, 23504, 23604, 23705, 23706, 23708, 23709, 23710, 23711, 23712, 23713,
                    23714, 25004}) {
    auto library = glossa::FindString(n);
    auto host = StringService().Find(n);
    if (!library || !host) continue;
    ++compared;
    EXPECT_EQ(*host, std::string(*library)) << n;
  }
  EXPECT_GE(compared, 2);
}

}  // namespace
}  // namespace bkedit
