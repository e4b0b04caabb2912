/*
 * Gives the automation tests a private registry and runs the build's tools as child processes.
 * PrivateRegistry points both this process and its children at a registry file in a fresh folder,
 * and restores the earlier file when it is destroyed. A global gtest environment keeps one such
 * registry alive for the whole run, and the fixtures nest their own inside it. RunTool builds a
 * shell command with every word quoted and gathers the combined output along with the exit status.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

#include "platform/registry/Registry.h"

namespace comtest {

PrivateRegistry::PrivateRegistry() {
  // The earlier file is saved so the destructor can restore it. Nested instances therefore unwind
  // in reverse order.
  previousFile_ = platform::registry::Registry::Default().file();
  const std::filesystem::path file = folder_ / "registry.txt";
  platform::registry::Registry::SetDefaultFile(file);
  // Child processes such as regsvr and automate find the registry through this environment
  // variable.
  setenv("VARNELL_REGISTRY", file.c_str(), 1);
}

PrivateRegistry::~PrivateRegistry() {
  platform::registry::Registry::SetDefaultFile(previousFile_);
  setenv("VARNELL_REGISTRY", previousFile_.c_str(), 1);
}

namespace {

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  // Each single quote becomes '\'' (close the quote, an escaped quote, then reopen), so "it's"
  // becomes 'it'\''s' and the shell passes it through unchanged.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Every test of this executable works on a private registry, never the user's.
class RegistryEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { registry_ = std::make_unique<PrivateRegistry>(); }
  void TearDown() override { registry_.reset(); }

 private:
  std::unique_ptr<PrivateRegistry> registry_;
};

// Registered during static initialisation, so it is set up before any test runs; gtest takes
// ownership of the environment.
[[maybe_unused]] auto* const environment =
    ::testing::AddGlobalTestEnvironment(new RegistryEnvironment);

}  // namespace

RunResult RunTool(const std::string& tool, std::initializer_list<std::string> args) {
  std::string command = Quote(std::string(VARNELL_BIN_DIR) + "/" + tool);
  for (const std::string& arg : args) command += " " + Quote(arg);
  // Standard error is sent into the same pipe, so the output holds both streams in the order the
  // tool wrote them.
  command += " 2>&1";
  RunResult result{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  size_t read;
  while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, read);
  int status = pclose(pipe);
  // The status stays -1 when the pipe cannot be opened or when the child does not exit normally,
  // for example when it is killed by a signal.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::filesystem::path TestServerFile() {
  return std::filesystem::path(VARNELL_LIB_DIR) / "libcom_test_server.so";
}

}  // namespace comtest
