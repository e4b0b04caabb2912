// The relate objects against the Vmac engine over a copy of the fixture
// workspace, reached through a small object that answers "Command" and
// "GetVariable" as the tool forms' Vask object does.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "TempFolder.h"
#include "platform/com/Object.h"
#include "platform/files/Paths.h"
#include "platform/host/Relates.h"
#include "platform/interp/VmacEngine.h"
#include "platform/rt/Error.h"

namespace platform::host {
namespace {

namespace fs = std::filesystem;
using platform::com::Arguments;
using platform::com::CallKind;
using platform::com::MemberTable;
using platform::com::Object;
using platform::com::Variant;
using platform::interp::VmacEngine;
using testing::ElementsAre;
using testing::HasSubstr;

class EngineVask : public Object {
 public:
  explicit EngineVask(VmacEngine& engine) : Object("Vask", Members()), engine_(engine) {}
  static const MemberTable& Members() {
    using enum CallKind;
    static const MemberTable table = MemberTable::Of<EngineVask>({
        {11, "GetVariable", Method, 1, 0,
         [](EngineVask& self, Arguments& args) -> Variant {
           return self.engine_.GetVariable(args.String(0)).value_or("undefined variable");
         }},
        {13, "Command", Method, 1, 0,
         [](EngineVask& self, Arguments& args) -> Variant {
           self.sent.push_back(args.String(0));
           return static_cast<int32_t>(self.engine_.Execute(args.String(0)).severity);
         }},
    });
    return table;
  }
  std::vector<std::string> sent;

 private:
  VmacEngine& engine_;
};

// C:\ws1 is a copy of the fixture workspace; its INFO table "wsnames" relates
// to the soils polygons by WS_ID.
class RelatesTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::copy(fs::path(VARNELL_FIXTURES) / "workspace" / "ws1", root_ / "ws1", fs::copy_options::recursive);
    std::ofstream(root_ / "ws1" / "info" / "wsnames.tdf")
        << "INFO 1\nITEMS 3\nWS_ID 4 5 B 0\nWSNAME 12 12 C 0\nAREA_HA 8 12 F 2\nRECORDS 1\n1\tNorth fork\t12.50\n";
    platform::files::DriveMap map = platform::files::DriveMap::Empty();
    map.SetDrive('C', root_);
    platform::files::SetDriveMap(map);
    engine_ = std::make_unique<VmacEngine>();
    ASSERT_EQ(engine_->Execute("workspace C:\\ws1").severity, 0);
    vask_ = platform::com::Make<EngineVask>(*engine_);
  }
  void TearDown() override {
    vask_ = nullptr;
    engine_.reset();
    platform::files::SetDriveMap(platform::files::DriveMap());
  }
  void Run(const std::string& line) { ASSERT_EQ(engine_->Execute(line).severity, 0) << line; }
  RelateManager::VaskRef Vask() const { return vask_; }

  varnell::testing::TempFolder temp_{"relates"};
  fs::path root_ = temp_.Path();
  std::unique_ptr<VmacEngine> engine_;
  platform::com::Ptr<EngineVask> vask_;
  RelateManager manager_;
};

TEST(RelateSet, HoldsOneRelateOfEachName) {
  RelateSet set;
  EXPECT_EQ(set.Count(), 0);
  set.Add({"names", "C:\\ws\\wsnames", "ws_id", "ws_id"});
  set.Add({"owners", "C:\\ws\\owners", "parcel", "parcel_id", "ordered", "ro"});
  set.Add({"NAMES", "C:\\ws\\other", "id", "id", "link"});
  ASSERT_EQ(set.Count(), 2);
  ASSERT_NE(set.Find("Names"), nullptr);
  EXPECT_EQ(set.Find("Names")->table, "C:\\ws\\other");
  EXPECT_EQ(set.Relates()[0].CommandLine(), "relate add NAMES C:\\ws\\other info id id link rw");
  EXPECT_EQ(set.Relates()[1].CommandLine(), "relate add owners C:\\ws\\owners info parcel parcel_id ordered ro");
  EXPECT_EQ(set.Find("nosuch"), nullptr);
  set.Clear();
  EXPECT_EQ(set.Count(), 0);
}

TEST_F(RelatesTest, LoadTakesTheInterpretersRelatesAndApplyPutsThemBack) {
  Run("relate add names wsnames info ws_id ws_id linear");
  Run("relate add byclass C:\\ws1\\dflow.tmp info class class ordered ro");
  RelateSet set;
  set.Add({"stale", "C:\\ws1\\wsnames", "ws_id", "ws_id"});
  manager_.Load(Vask(), set);
  ASSERT_EQ(set.Count(), 2);
  EXPECT_EQ(set.Relates()[0].CommandLine(), "relate add names C:\\ws1\\wsnames info ws_id ws_id linear rw");
  EXPECT_EQ(set.Relates()[1].CommandLine(), "relate add byclass C:\\ws1\\dflow.tmp info class class ordered ro");

  std::vector<std::string> lines{"kept"};
  manager_.WriteScriptLines(set, lines);
  EXPECT_THAT(lines, ElementsAre("kept", "relate add names C:\\ws1\\wsnames info ws_id ws_id linear rw",
                                 "relate add byclass C:\\ws1\\dflow.tmp info class class ordered ro"));

  // A fresh interpreter holds none until the set is applied.
  Run("relate drop all");
  vask_->sent.clear();
  manager_.Apply(Vask(), set);
  EXPECT_THAT(vask_->sent, ElementsAre("relate add names C:\\ws1\\wsnames info ws_id ws_id linear rw",
                                       "relate add byclass C:\\ws1\\dflow.tmp info class class ordered ro"));
  EXPECT_EQ(engine_->Execute("&sv x = [show relates]").severity, 0);
  EXPECT_EQ(engine_->GetVariable("x"), "names byclass");

  // An empty set sends nothing, and a load of an interpreter without relates empties the set.
  vask_->sent.clear();
  manager_.Apply(Vask(), RelateSet());
  EXPECT_TRUE(vask_->sent.empty());
  Run("relate drop all");
  manager_.Load(Vask(), set);
  EXPECT_EQ(set.Count(), 0);
}

TEST_F(RelatesTest, ARelateWhoseWordsCannotBeSentIsLeftOut) {
  // The interpreter takes a quoted path with a blank; a command line built
  // from it would split there, so the set does not take it.
  fs::create_directories(root_ / "my data" / "info");
  fs::copy_file(root_ / "ws1" / "info" / "wsnames.tdf", root_ / "my data" / "info" / "wsnames.tdf");
  Run("relate add spaced 'C:\\my data\\wsnames' info ws_id ws_id linear");
  Run("relate add names wsnames info ws_id ws_id linear");
  RelateSet set;
  manager_.Load(Vask(), set);
  ASSERT_EQ(set.Count(), 1);
  EXPECT_EQ(set.Relates()[0].name, "names");
  // Put into a set by hand, it is refused before anything is sent.
  set.Add({"spaced", "C:\\my data\\wsnames", "ws_id", "ws_id"});
  std::vector<std::string> lines;
  manager_.WriteScriptLines(set, lines);
  EXPECT_THAT(lines, ElementsAre("relate add names C:\\ws1\\wsnames info ws_id ws_id linear rw"));
  vask_->sent.clear();
  EXPECT_THROW(manager_.Apply(Vask(), set), platform::rt::RuntimeError);
  EXPECT_THAT(vask_->sent, ElementsAre("relate add names C:\\ws1\\wsnames info ws_id ws_id linear rw"));
}

TEST_F(RelatesTest, RelateItemsOfAFeatureClass) {
  RelateSet set;
  set.Add({"names", "C:\\ws1\\wsnames", "WS_ID", "WS_ID"});
  set.Add({"byclass", "C:\\ws1\\dflow.tmp", "CLASS", "CLASS"});  // the soils tables have no CLASS
  std::vector<std::string> items{"AREA", "WS_ID"};
  manager_.AddRelateItems(Vask(), items, set, "C:\\ws1\\soils", "Poly");
  EXPECT_THAT(items, ElementsAre("AREA", "WS_ID", "names//WSNAME", "names//AREA_HA"));
  // The net entry reads the polygon table too; the roads arcs have no WS_ID.
  std::vector<std::string> net;
  manager_.AddRelateItems(Vask(), net, set, "C:\\ws1\\soils", "NET");
  EXPECT_THAT(net, ElementsAre("names//WSNAME", "names//AREA_HA"));
  std::vector<std::string> arcs;
  manager_.AddRelateItems(Vask(), arcs, set, "C:\\ws1\\roads", "arc");
  EXPECT_TRUE(arcs.empty());

  struct Case {
    const char* relate;
    const char* item;
    bool numeric;
  };
  const Case cases[] = {
      {"names", "AREA_HA", true}, {"NAMES", "ws_id", true}, {"names", "WSNAME", false},
      {"names", "nosuch", false}, {"nosuch", "AREA_HA", false}, {"byclass", "FLOW", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(manager_.CheckRelateItem(Vask(), c.relate, set, c.item), c.numeric) << c.relate << "//" << c.item;
}

// A relate table the table manager cannot read (record 2 holds "2x0" in the
// number item AREA_HA) is refused wherever the host follows the relate: its
// items are not offered (those of the other relates are), and the failure
// names the relate and the reason; its items are not taken as numeric.
TEST_F(RelatesTest, ARelateToADamagedTableOffersNothing) {
  std::ofstream(root_ / "ws1" / "info" / "badletter.tdf")
      << "INFO 1\nITEMS 2\nWS_ID 4 5 B 0\nAREA_HA 8 12 F 2\nRECORDS 2\n1\t12.50\n2\t2x0\n";
  RelateSet set;
  set.Add({"bad", "C:\\ws1\\badletter", "WS_ID", "WS_ID"});
  set.Add({"names", "C:\\ws1\\wsnames", "WS_ID", "WS_ID"});
  std::vector<std::string> items{"AREA"};
  try {
    manager_.AddRelateItems(Vask(), items, set, "C:\\ws1\\soils", "Poly");
    ADD_FAILURE() << "a damaged relate table was listed";
  } catch (const platform::rt::RuntimeError& e) {
    EXPECT_THAT(e.description(), HasSubstr("The relate table C:\\ws1\\badletter of bad could not be read"));
    EXPECT_THAT(e.description(), HasSubstr("Item AREA_HA of record 2 holds '2x0', not a number"));
  }
  EXPECT_THAT(items, ElementsAre("AREA", "names//WSNAME", "names//AREA_HA"));
  EXPECT_THROW(manager_.CheckRelateItem(Vask(), "bad", set, "AREA_HA"), platform::rt::RuntimeError);
  EXPECT_TRUE(manager_.CheckRelateItem(Vask(), "names", set, "AREA_HA"));
  // The interpreter refuses to put it in force, with the reason.
  EXPECT_NE(engine_->Execute("relate add bad C:\\ws1\\badletter info WS_ID WS_ID linear").severity, 0);
  EXPECT_THROW(manager_.Apply(Vask(), set), platform::rt::RuntimeError);
}

TEST_F(RelatesTest, FailuresAreRunTimeErrors) {
  RelateSet set;
  set.Add({"names", "C:\\ws1\\wsnames", "WS_ID", "WS_ID"});
  std::vector<std::string> items;
  auto number = [](auto&& call) -> std::optional<platform::rt::ErrorNumber> {
    try {
      call();
    } catch (const platform::rt::RuntimeError& e) {
      EXPECT_EQ(e.source(), "RelateManager");
      return e.number();
    }
    return std::nullopt;
  };
  EXPECT_EQ(number([&] { manager_.Load(nullptr, set); }), platform::rt::kObjectRequired);
  EXPECT_EQ(number([&] { manager_.Apply(nullptr, set); }), platform::rt::kObjectRequired);
  EXPECT_EQ(number([&] { manager_.AddRelateItems(Vask(), items, set, "C:\\ws1\\soils", "tic"); }),
            platform::rt::kAutomationError);
  EXPECT_EQ(number([&] { manager_.AddRelateItems(Vask(), items, set, "C:\\ws1\\so ils", "Poly"); }),
            platform::rt::kAutomationError);
  // The relate table went away: applying and listing say so.
  fs::remove(root_ / "ws1" / "info" / "wsnames.tdf");
  EXPECT_EQ(number([&] { manager_.Apply(Vask(), set); }), platform::rt::kAutomationError);
  try {
    manager_.AddRelateItems(Vask(), items, set, "C:\\ws1\\soils", "Poly");
    FAIL();
  } catch (const platform::rt::RuntimeError& e) {
    EXPECT_THAT(e.description(), HasSubstr("C:\\ws1\\wsnames"));
  }
  EXPECT_TRUE(items.empty());
  // No set: nothing to list or apply, so nothing is asked of a missing object.
  manager_.AddRelateItems(nullptr, items, RelateSet(), "C:\\ws1\\soils", "Poly");
  manager_.Apply(nullptr, RelateSet());
}

}  // namespace
}  // namespace platform::host
