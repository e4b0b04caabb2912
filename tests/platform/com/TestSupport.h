#pragma once
// Shared by the automation tests: a private registry file per test and
// running the tools.

#include <filesystem>
#include <string>

#include "TempFolder.h"

namespace comtest {

// A fresh temporary folder (TempFolder); while it lives the process's
// registry (and that of the programs it runs) is the file "registry.txt" in it.
class PrivateRegistry {
 public:
  PrivateRegistry();
  ~PrivateRegistry();
  PrivateRegistry(const PrivateRegistry&) = delete;
  PrivateRegistry& operator=(const PrivateRegistry&) = delete;

  const std::filesystem::path& folder() const { return folder_.Path(); }

 private:
  varnell::testing::TempFolder folder_{"comtest"};
  std::filesystem::path previousFile_;
};

struct RunResult {
  int status;
  std::string output;  // standard output and error together
};

// Runs a program of the build's bin folder with the given arguments (each
// quoted for the shell).
RunResult RunTool(const std::string& tool, std::initializer_list<std::string> args);

std::filesystem::path TestServerFile();

}  // namespace comtest
