#pragma once
// The delivery tests start from a fresh program (DataDirTest): a private
// registry, the scripted engine, the scripted user and the state record at
// its start values. The data directory is "D:\ws", D: being the test's
// folder; the spreadsheet writes real files there, and the word processor
// records what it opens and shows nothing. The program is installed with
// its model scripts (InstallModelScripts).

#include <filesystem>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "XlsxReader.h"
#include "platform/office/Excel.h"
#include "platform/office/Word.h"
#include "platform/ui/Ui.h"

namespace tributa::testing {

class DeliveryTest : public DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    InstallModelScripts();
    platform::office::RegisterExcel();
    platform::office::RegisterWord();
    platform::office::ClearOpenedDocuments();
    platform::office::SetDocumentViewer([](const std::filesystem::path&) {});
  }
  void TearDown() override {
    DataDirTest::TearDown();
    platform::office::SetDocumentViewer({});
  }

  // The one sheet of a report saved in the data directory.
  varnell::testing::XlsxSheet Report(const std::string& file) const {
    auto sheets = varnell::testing::ReadXlsx(dir_ / "ws" / file);
    EXPECT_EQ(sheets.size(), 1u);
    return sheets.empty() ? varnell::testing::XlsxSheet{} : sheets[0];
  }
};

}  // namespace tributa::testing
