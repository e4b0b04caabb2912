#pragma once
// The hillslope model's tests start from a fresh program (DataDirTest): a
// private registry, the scripted engine, the scripted user, the state
// record at its start values and the model defaults set. The data directory
// is "D:\ws", D: being the test's folder. The program is installed with its
// model scripts (InstallModelScripts). The word processor records what it is
// asked to open and shows nothing.

#include <filesystem>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "platform/office/Word.h"
#include "platform/ui/Ui.h"

namespace tributa::testing {

class HillslopeTest : public DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    InstallModelScripts();
    InitModelDefaults();
    platform::office::RegisterWord();
    platform::office::ClearOpenedDocuments();
    platform::office::SetDocumentViewer([this](const std::filesystem::path& file) { shown_.push_back(file); });
  }
  void TearDown() override {
    DataDirTest::TearDown();
    platform::office::SetDocumentViewer({});
  }

  // The documents handed to the viewer.
  std::vector<std::filesystem::path> shown_;
};

}  // namespace tributa::testing
