// Every form of the tool host (benchkit), shown the way the host shows it,
// has a layout that fits: no control outside its form or container, no
// caption cut (tests/support/LayoutCheck.h).

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "LayoutCheck.h"
#include "TestTables.h"
#include "TempFolder.h"
#include "platform/com/Object.h"
#include "platform/files/Paths.h"
#include "platform/host/DatasetBrowser.h"
#include "platform/host/QueryBuilder.h"
#include "platform/host/RemoteJobs.h"
#include "platform/host/TableItemViewer.h"
#include "platform/host/ZoneFinder.h"
#include "platform/ui/ScriptedUser.h"
#include "platform/workspace/Workspace.h"

namespace {

namespace fs = std::filesystem;
namespace host = platform::host;
namespace ui = platform::ui;
namespace ws = platform::workspace;

// C:\ holds the workspace "ws" with the INFO table "rates" of two items.
class HostFormLayoutsTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::files::DriveMap map = platform::files::DriveMap::Empty();
    map.SetDrive('C', root_);
    platform::files::SetDriveMap(map);
    auto workspace = ws::Workspace::Create(root_ / "ws");
    ws::Table rates;
    rates.AddItem({"CLASS", 4, 5, 'B', 0});
    rates.AddItem({"RATE", 8, 12, 'F', 3});
    varnell::testing::WriteTable(workspace, "rates", rates);
  }
  void TearDown() override {
    ui::Forms::DiscardAll();
    platform::files::SetDriveMap(platform::files::DriveMap());
  }
  varnell::testing::TempFolder temp_{"host-forms"};
  fs::path root_ = temp_.Path();
};

struct HostForm {
  const char* form;
  // Shows the form as the host does (modal); the check runs while it is up.
  std::function<void()> show;
};

TEST_F(HostFormLayoutsTest, EveryFormFitsItsControls) {
  const std::vector<HostForm> forms = {
      {"frmDatasetBrowser",
       [] {
         host::DatasetBrowseRequest request{"Input coverage", "COVERAGE;GRID;INFO", false, "C:\\ws", {}};
         host::ShowDatasetBrowser(request, false);
       }},
      {"frmQueryBuilder",
       [] {
         host::QueryExpressions expressions;
         expressions.Add(host::kQuerySubset, "LENGTH > 100", "");
         host::QueryBuilder().EditQueryExpressions("", {"C:\\ws\\roads"}, {"arc"}, {}, expressions);
       }},
      {"frmZoneFinder",
       [] {
         host::ZoneFinder finder;
         finder.SetDatum(3);
         finder.StatePlaneZone(-105.5, 40.25);
       }},
      {"frmTableItems", [] { host::TableItemViewer().ShowItems({}, "", "C:\\ws\\rates", 0, 0); }},
      {"frmScheduleJob", [] { platform::com::Make<host::JobScheduleDialog>()->Show(); }},
  };
  for (const HostForm& entry : forms) {
    SCOPED_TRACE(entry.form);
    std::vector<std::string> problems{"not shown"};
    ui::ScriptedUser user;
    user.OnModal(entry.form, [&](ui::Form& f) {
      problems = layout::LayoutProblems(f);
      ui::Unload(f);
    });
    entry.show();
    EXPECT_EQ(problems, std::vector<std::string>{});
    ui::Forms::DiscardAll();
  }
}

}  // namespace
