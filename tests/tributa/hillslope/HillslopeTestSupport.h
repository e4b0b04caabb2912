#pragma once
// The hillslope model's tests start from a fresh program (ShellTest): a
// private registry, the scripted engine, the scripted user, the state
// record at its start values and the model defaults set. The data directory
// is "D:\ws", D: being the test's folder. The word processor records what
// it is asked to open and shows nothing.

#include <filesystem>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "platform/files/Paths.h"
#include "platform/office/Word.h"
#include "platform/ui/Ui.h"

namespace tributa::testing {

class HillslopeTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    platform::files::DriveMap map;
    map.SetDrive('D', dir_);
    platform::files::SetDriveMap(map);
    std::filesystem::create_directories(dir_ / "ws" / "info");
    DataDir = "D:\\ws";
    InitModelDefaults();
    platform::office::RegisterWord();
    platform::office::ClearOpenedDocuments();
    platform::office::SetDocumentViewer([this](const std::filesystem::path& file) { shown_.push_back(file); });
  }
  void TearDown() override {
    ShellTest::TearDown();
    platform::office::SetDocumentViewer({});
    platform::files::SetDriveMap(platform::files::DriveMap());
  }

  // The prompts of the message boxes shown so far.
  std::vector<std::string> Prompts() const {
    std::vector<std::string> prompts;
    for (const auto& box : user_.Boxes()) prompts.push_back(box.Prompt);
    return prompts;
  }

  // The documents handed to the viewer.
  std::vector<std::filesystem::path> shown_;
};

}  // namespace tributa::testing
