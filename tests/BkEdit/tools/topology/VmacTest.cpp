// frmVmac: the script extension, the command line and the log offered after
// every run, the file checks, scripts handed over by the host, and a session
// that runs the user's script on the Vmac engine.

#include "TopologyTest.h"
#include "frmVmac.h"

namespace bkedit::testing {
namespace {

using ::testing::ElementsAre;

class VmacTest : public TopologyTest {
 protected:
  void WriteScript(const std::string& name, const std::string& text) const {
    std::ofstream(root_ / "data" / name, std::ios::binary) << text;
  }
  // The tool shows its form itself (from VaskInit), modally here.
  void StartVmac(std::function<void(ui::Form&)> act) { StartTool("BkExecuteVmac", {}, "frmVmac", std::move(act)); }
};

TEST(VmacExtension, OnlyAWholeSuffixCounts) {
  struct Case {
    const char* typed;
    const char* path;
  } cases[] = {
      {"c:\\scripts\\build", "c:\\scripts\\build.vmac"},
      {"C:\\SCRIPTS\\BUILD.VMAC", "C:\\SCRIPTS\\BUILD.VMAC"},
      {"c:\\x.vmac\\build", "c:\\x.vmac\\build.vmac"},
      {"c:\\scripts\\build.vmacs", "c:\\scripts\\build.vmacs.vmac"},
      {"  c:\\a.Vmac ", "c:\\a.Vmac"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(WithVmacExtension(c.typed), c.path) << c.typed;
}

TEST_F(VmacTest, ATypedScriptGetsItsExtensionRunsAndItsLogIsOffered) {
  WriteScript("build.vmac", "&type built\n");
  engine_->On("&RUN *").Message("built");
  StartVmac([&](ui::Form& f) {
    auto& form = dynamic_cast<frmVmac&>(f);
    EXPECT_EQ(form.Caption(), "Run Macro Script");
    user_.SetText(form.txtInVmac, "C:\\data\\build");
    user_.Type(form.txtInVmac, "\n");
    EXPECT_EQ(form.txtInVmac.Text(), "C:\\data\\build.vmac");
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(1)), "C:\\data\\build.vmac");
    user_.AnswerNextBox(ui::vbNo);  // the log is offered after every run
    user_.Click(form.cmdOK);
  });
  EXPECT_THAT(Commands(), ElementsAre("Precision Single Highest"));
  EXPECT_THAT(engine_->Commands(), ::testing::Contains("&RUN C:\\data\\build.vmac"));
  ASSERT_EQ(jobs_.size(), 1u);
  EXPECT_TRUE(jobs_[0].showLogOnSuccess);
  EXPECT_FALSE(jobs_[0].locks.has_value());
  EXPECT_EQ(jobs_[0].refreshWord, 0);
}

// A script that does not exist, or a file that is no script, never runs.
TEST_F(VmacTest, AMissingScriptOrAnotherFileIsRefused) {
  WriteScript("notes.txt", "&type hello\n");
  fs::create_directories(root_ / "data" / "old.vmac");
  for (const char* typed : {"C:\\data\\missing", "C:\\data\\notes.txt", "C:\\data\\old.vmac\\notes.txt"}) {
    SCOPED_TRACE(typed);
    StartVmac([&](ui::Form& f) {
      auto& form = dynamic_cast<frmVmac&>(f);
      user_.AnswerNextBox(ui::vbOK);
      user_.SetText(form.txtInVmac, typed);
      user_.Type(form.txtInVmac, "\n");
      EXPECT_EQ(form.txtInVmac.Text(), "");
      user_.AnswerNextBox(ui::vbOK, "must be given.");
      user_.Click(form.cmdOK);
      EXPECT_TRUE(form.IsLoaded());
      user_.Click(form.cmdCancel);
    });
  }
  EXPECT_TRUE(jobs_.empty());
}

TEST_F(VmacTest, ScriptsFromTheHostOrDroppedFilesBecomeRows) {
  WriteScript("one.vmac", "");
  WriteScript("two.VMAC", "");
  WriteScript("three.txt", "");
  StartVmac([&](ui::Form& f) {
    auto& form = dynamic_cast<frmVmac&>(f);
    form.PrePopulateTool({"C:\\data\\one.vmac", "C:\\data\\two.VMAC"});
    EXPECT_EQ(form.txtInVmac.Text(), "C:\\data\\two.VMAC");  // the last row is shown
    EXPECT_TRUE(form.BatchView());
    ui::DataObject files;
    files.AddFile("C:\\data\\three.txt");
    files.AddFile("C:\\data\\one.vmac");
    user_.AnswerNextBox(ui::vbOK, "C:\\data\\three.txt is not a Vmac script.");
    user_.Drop(form.txtInVmac, files);
    EXPECT_EQ(form.ctlBatch1.Rows(), 4);
    EXPECT_EQ(form.ctlBatch1.GetCell(3, ColumnAt(1)), "C:\\data\\one.vmac");
    user_.Click(form.cmdCancel);
  });
}

// A script saved as Latin-1 is refused where it is named, typed or in the
// grid, saying so, in one box; the engine refuses to run it in the same
// words, where it printed "caf?" before.
TEST_F(VmacTest, AScriptThatIsNotUtf8IsRefusedSayingSo) {
  UseVmacEngine();
  WriteScript("latin.vmac", "&type ok\n&type caf\xe9\n");
  const std::string why =
      "Script C:\\data\\latin.vmac: line 2 holds bytes that are not UTF-8 text (a file saved as Latin-1?); save it "
      "as UTF-8";
  StartVmac([&](ui::Form& f) {
    auto& form = dynamic_cast<frmVmac&>(f);
    user_.SetText(form.txtInVmac, "C:\\data\\latin.vmac");
    user_.AnswerNextBox(ui::vbOK, why);
    user_.Type(form.txtInVmac, "\n");
    EXPECT_EQ(form.txtInVmac.Text(), "");
    user_.Click(form.cmdBatch);
    form.ctlBatch1.SetCell(1, ColumnAt(1), "C:\\data\\latin.vmac");
    user_.AnswerNextBox(ui::vbOK, why);
    user_.Click(form.cmdOK);
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(1)), "");
    EXPECT_TRUE(form.ctlBatch1.IsHighlighted(1, ColumnAt(1)));
    user_.Click(form.cmdCancel);
  });
  EXPECT_EQ(user_.Boxes().size(), 2u);
  auto engine = platform::interp::MakeEngine("vmac");
  const auto result = engine->Execute("&r C:\\data\\latin.vmac");
  EXPECT_EQ(result.severity, 2);
  EXPECT_THAT(result.messages, ::testing::Contains(::testing::HasSubstr("line 2 holds bytes that are not UTF-8 text")));
}

// The user's own script runs on the Vmac engine; its messages are the run's log.
TEST_F(VmacTest, ASessionRunsTheUsersScriptOnTheVmacEngine) {
  UseVmacEngine();
  WriteScript("hello.vmac", "&sv n = 6 * 7\n&type The answer is %n%\n");
  StartVmac([&](ui::Form& f) {
    auto& form = dynamic_cast<frmVmac&>(f);
    user_.SetText(form.txtInVmac, "C:\\data\\hello");
    user_.AnswerNextBox(ui::vbNo);
    user_.Click(form.cmdOK);
  });
  EXPECT_THAT(Runner().runLog, ElementsAre("&RUN C:\\data\\hello.vmac", "The answer is 42", ""));
  EXPECT_EQ(Running(), "0");
}

}  // namespace
}  // namespace bkedit::testing
