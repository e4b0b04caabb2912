#pragma once
// The delivery tests start from a fresh program (ShellTest): a private
// registry, the scripted engine, the scripted user and the state record at
// its start values. The data directory is "D:\ws", D: being the test's
// folder; the spreadsheet writes real files there, and the word processor
// records what it opens and shows nothing.

#include <filesystem>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "XlsxReader.h"
#include "platform/files/Paths.h"
#include "platform/office/Excel.h"
#include "platform/office/Word.h"
#include "platform/ui/Ui.h"

namespace tributa::testing {

class DeliveryTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    platform::files::DriveMap map;
    map.SetDrive('D', dir_);
    platform::files::SetDriveMap(map);
    std::filesystem::create_directories(dir_ / "ws" / "info");
    DataDir = "D:\\ws";
    platform::office::RegisterExcel();
    platform::office::RegisterWord();
    platform::office::ClearOpenedDocuments();
    platform::office::SetDocumentViewer([](const std::filesystem::path&) {});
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

  // The one sheet of a report saved in the data directory.
  varnell::testing::XlsxSheet Report(const std::string& file) const {
    auto sheets = varnell::testing::ReadXlsx(dir_ / "ws" / file);
    EXPECT_EQ(sheets.size(), 1u);
    return sheets.empty() ? varnell::testing::XlsxSheet{} : sheets[0];
  }
};

}  // namespace tributa::testing
