// The command-line tools: regsvr and automate.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "TestSupport.h"
#include "server/TestServer.h"

namespace comtest {
namespace {

class ToolsTest : public ::testing::Test {
 protected:
  // registry_ is constructed before SetUp, so every test starts with the test server registered in
  // a registry file of its own.
  void SetUp() override {
    RunResult result = RunTool("regsvr", {TestServerFile().string()});
    ASSERT_EQ(result.status, 0) << result.output;
  }
  PrivateRegistry registry_;
};

bool Contains(const std::string& text, const std::string& fragment) {
  return text.find(fragment) != std::string::npos;
}

TEST_F(ToolsTest, RegsvrReportsEachOutcome) {
  const std::string missing = (registry_.folder() / "missing.so").string();
  const std::string noExports = std::string(VARNELL_LIB_DIR) + "/libplatform_rt.so";
  struct Case {
    std::initializer_list<std::string> args;
    int status;
    std::string fragment;
  };
  // Usage errors exit with 1, a missing file with 3, and a missing entry point with 4.
  const Case cases[] = {
      {{}, 1, "usage: regsvr [-u] LIBRARY"},
      {{"-u"}, 1, "usage"},
      {{"-x", TestServerFile().string()}, 1, "usage"},
      {{missing}, 3, missing},
      {{noExports}, 4, "does not export DllRegisterServer"},
      {{"-u", noExports}, 4, "does not export DllUnregisterServer"},
  };
  for (const Case& c : cases) {
    RunResult result = RunTool("regsvr", c.args);
    EXPECT_EQ(result.status, c.status) << result.output;
    EXPECT_TRUE(Contains(result.output, c.fragment)) << result.output;
  }
}

TEST_F(ToolsTest, RegsvrLeavesAReadOnlyRegistryAsItIs) {
  const std::filesystem::path file = registry_.folder() / "registry.txt";
  auto read = [&] {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = read();
  // With the registry file read-only, both unregistration and registration must fail with status 5
  // and leave the file's content and mode unchanged.
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  for (auto args : {std::initializer_list<std::string>{"-u", TestServerFile().string()},
                    std::initializer_list<std::string>{TestServerFile().string()}}) {
    RunResult result = RunTool("regsvr", args);
    EXPECT_EQ(result.status, 5) << result.output;
    EXPECT_EQ(read(), before);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
  }
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
}

TEST_F(ToolsTest, AutomateCallsMembersInOrderOnOneObject) {
  // One object is created from the ProgID, and each member call between "--" separators runs on it
  // in order, with one result printed per line. The text property starts empty and persists, so
  // Append gives "ab" and then "abcd". A lower-case name is accepted. Add with one argument gives
  // 12 through its default. Twice prints an empty line.
  RunResult result = RunTool("automate", {kRecorderProgId, "Append", "ab", "--", "append", "cd", "--",
                                          "Add", "2", "--", "Greet", "World", "Hi", "--", "Twice", "1"});
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, "ab\nabcd\n12\nHi, World\n\n");

  // A class identifier in text form is accepted in place of a ProgID.
  result = RunTool("automate", {kRecorderClassId.ToString(), "Add", "1", "2"});
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, "3\n");
}

TEST_F(ToolsTest, AutomateReportsErrorsWithTheirDescription) {
  struct Case {
    std::initializer_list<std::string> args;
    int status;
    std::string fragment;
  };
  // Failed calls exit with 2 and print "Error N: description". "y" cannot become a number, so Add
  // fails with 13, and an unknown member fails with 438. A missing member, a trailing "--" or a
  // leading "--" is a usage error with status 1.
  const Case cases[] = {
      {{kRecorderProgId, "Fail", "77"}, 2, std::string("Error 77: ") + kFailDescription},
      {{kRecorderProgId, "Append", "x", "--", "Add", "y"}, 2, "Error 13: Type mismatch"},
      {{kRecorderProgId, "Nope"}, 2, "Error 438"},
      {{"ComTest.Nowhere", "Add", "1"}, 2, "ComTest.Nowhere"},
      {{kRecorderProgId}, 1, "usage"},
      {{kRecorderProgId, "Add", "1", "--"}, 1, "usage"},
      {{kRecorderProgId, "--", "Add"}, 1, "usage"},
  };
  for (const Case& c : cases) {
    RunResult result = RunTool("automate", c.args);
    EXPECT_EQ(result.status, c.status) << result.output;
    EXPECT_TRUE(Contains(result.output, c.fragment)) << result.output;
  }
}

}  // namespace
}  // namespace comtest
