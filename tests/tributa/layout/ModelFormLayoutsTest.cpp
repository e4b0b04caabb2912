// Every form of the hillslope, road and delivery models, loaded headless as
// its own tests load it (the data it reads at hand, the texts its callers
// give it), has a layout that fits: see LayoutCheck.h.

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "WindowChecks.h"
#include "LayoutCheck.h"
#include "ShellTestSupport.h"
#include "platform/files/Paths.h"
#include "hillslope/Climate_frm.h"
#include "hillslope/ParameterFiles.h"
#include "hillslope/SP_frm3.h"
#include "roads/RoadResults.h"
#include "shell/Globals.h"

namespace tributa {
namespace {

using platform::ui::Form;
using platform::ui::Forms;
using Overlaps = std::vector<std::pair<std::string, std::string>>;

class ModelFormLayouts : public testing::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    InitModelDefaults();
  }

 public:
  // A file of the data directory.
  void Write(const std::string& name, const std::string& content) { std::ofstream(dir_ / "ws" / name) << content; }

  // The lines the interpreter prints for a command: a heading, then a record.
  void Lists(const std::string& command, const std::string& heading, const std::string& record) {
    engine_->On(command).Message(heading).Message(record);
  }

  // What the delivery menu's load reads.
  using DataDirTest::SaveHillslopeRunForDelivery;
};

struct FormCase {
  const char* form;
  // What the form's load reads, made ready before it loads.
  std::function<void(ModelFormLayouts&)> before;
  // What its caller sets once it has loaded.
  std::function<void(Form&)> after;
  // Controls that share a place on purpose (an edit box over its grid).
  Overlaps overlaps;
};

std::vector<FormCase> FormCases() {
  auto none = [](ModelFormLayouts&) {};
  auto nothing = [](Form&) {};
  return {
      // The erosion-suite menu and the hillslope wizard.
      {"frmSplash_SP", none, nothing, {}},
      {"SP_frm", none, nothing, {}},
      {"SP_frm2", none, nothing, {}},
      {"SP_frm3", none, nothing, {}},
      {"Climate_frm",  // its folder lies in the build's program folder
       [](ModelFormLayouts&) { std::filesystem::create_directories(platform::files::ToNative(ClimatesFolder())); },
       nothing,
       {}},
      {"Enter_SP_frm",
       [](ModelFormLayouts& t) {
         RatesTable = "sp_Firetmp_rates";
         CtrlItem = "CF";
         t.Lists("&fullscreen &nopaging; list sp_Firetmp_rates CF backgrd_sp begin_sp",
                 "Record  CF  BACKGRD_SP  BEGIN_SP", "     1  1   0.5   1");
       },
       nothing,
       // The edit box lies over the first value cell, ready for typing.
       {{"MSFlexGrid1", "In_TextBox"}}},
      {"Enter_SP_rec_frm",
       [](ModelFormLayouts& t) {
         RecoveryTable = "sp_Firetmp_hyd";
         ClassItem = "SEV";
         t.Lists("&fullscreen &nopaging; list sp_Firetmp_hyd SEV hyd_rec weight lulc",
                 "Record  SEV  HYD_REC  WEIGHT  LULC", "     1  high  5  12.5  17");
       },
       nothing,
       {}},
      {"Display_SPResults_frm", none, nothing, {}},
      {"Display_AggSP_frm",
       [](ModelFormLayouts&) {
         AggSpName = kAggSpName;
         RoadCover = "roads";
       },
       nothing,
       {}},
      // The road wizard, its models and their results.
      {"SPRE_frm", none, nothing, {}},
      {"SPRE_frm2", none, nothing, {}},
      {"SPRE_PNW_frm", [](ModelFormLayouts&) { CurCover = "roads2"; }, nothing, {}},
      {"SPRE_ENF_frm", [](ModelFormLayouts&) { CurCover = "roads2"; }, nothing, {}},
      {"SPRE_Display_SN_Results",
       [](ModelFormLayouts& t) {
         UnclippedCover = "roads";
         WsItem = "WS_ID";
         t.Write("roads_spsn.txt", "'North',1250.5,3000,12\r\n");
       },
       nothing,
       {}},
      {"SPRE_ENF_ChooseSE_frm", none, nothing, {}},
      {"Erosivity_frm", none, nothing, {}},
      {"SPRE_Fixed_frm", [](ModelFormLayouts&) { CurCover = "roads2"; }, nothing, {}},
      {"SPRE_Fixed_Help_Frm", none, nothing, {}},
      {"SPRE_Var_frm", [](ModelFormLayouts&) { CurCover = "roads2"; }, nothing, {}},
      {"SPRE_Assign_VarRates_frm",
       [](ModelFormLayouts& t) {
         CurCover = "roads2";
         ClassItem = "SURFACE";
         t.Write("SPVar.txt", "gravel\r\nnative\r\n");
       },
       nothing,
       {{"In_Textbox", "MSFlexGrid1"}}},
      {"SPRE_Var_LUT_frm", [](ModelFormLayouts&) { CurCover = "roads2"; }, nothing, {}},
      {"SPRE_Display_frm",
       [](ModelFormLayouts& t) {
         SumItem = "WS_ID";
         SumTable = "SPfixedtbl";
         t.Write("SPfixedtbl.txt", "'North',1200.25,340.5\r\n");
       },
       [](Form& f) {
         auto& display = static_cast<SPRE_Display_frm&>(f);
         display.SetCaption("Results: sediment production by fixed rate.");
         display.Label3.SetCaption("These results are also available in the text file: SPfixedtbl.txt");
       },
       {}},
      {"SUm_Results_frm", none,
       [](Form& f) {
         static_cast<SUm_Results_frm&>(f).Label1.SetCaption(
             "Road Sediment Production Model - PNW\nWatershed: All\nTotal SP (Mg/yr) = 1234\n"
             "Total length (km) = 56");
       },
       {}},
      {"Rd_Erosion_Refs_frm", none, nothing, {}},
      // The delivery menu and the road-to-stream form.
      {"frmSplash_sed", [](ModelFormLayouts& t) { t.SaveHillslopeRunForDelivery(); }, nothing, {}},
      {"SDRoads_frm", [](ModelFormLayouts&) { WsCover = "wsheds"; StreamCover = "streams"; }, nothing, {}},
  };
}

TEST_F(ModelFormLayouts, EveryFormFitsItsControls) {
  for (const FormCase& entry : FormCases()) {
    SCOPED_TRACE(entry.form);
    entry.before(*this);
    Form& form = Forms::GetByName(entry.form);
    entry.after(form);
    EXPECT_EQ(layout::LayoutProblems(form, entry.overlaps), std::vector<std::string>{});
    Forms::DiscardAll();
  }
  EXPECT_TRUE(user_.Boxes().empty()) << user_.Boxes().front().Prompt;
}

// The results windows close with Enter and with Esc, as with a click on
// their Close button.
TEST_F(ModelFormLayouts, ResultsWindowsCloseWithEnterAndEsc) {
  for (const FormCase& entry : FormCases()) {
    const std::string name = entry.form;
    if (name != "Display_SPResults_frm" && name != "Display_AggSP_frm" && name != "SPRE_Display_frm" &&
        name != "SUm_Results_frm" && name != "Rd_Erosion_Refs_frm")
      continue;
    for (int key : {platform::ui::vbKeyReturn, platform::ui::vbKeyEscape}) {
      SCOPED_TRACE(name + (key == platform::ui::vbKeyReturn ? " Enter" : " Esc"));
      entry.before(*this);
      Form& form = Forms::GetByName(entry.form);
      entry.after(form);
      form.Show();
      user_.Press(form, key);
      EXPECT_FALSE(Forms::Find(entry.form) && Forms::GetByName(entry.form).Visible());
      Forms::DiscardAll();
    }
  }
  EXPECT_TRUE(user_.Boxes().empty()) << user_.Boxes().front().Prompt;
}

// Each form of the models loaded as its callers load it, checked, then
// dropped; no box is shown meanwhile.
void CheckEachForm(ModelFormLayouts& test, platform::ui::ScriptedUser& user,
                   const std::function<std::vector<std::string>(Form&)>& check,
                   const std::function<bool(const std::string&)>& of = nullptr) {
  for (const FormCase& entry : FormCases()) {
    if (of && !of(entry.form)) continue;
    SCOPED_TRACE(entry.form);
    entry.before(test);
    Form& form = Forms::GetByName(entry.form);
    entry.after(form);
    EXPECT_EQ(check(form), std::vector<std::string>{});
    Forms::DiscardAll();
  }
  EXPECT_TRUE(user.Boxes().empty()) << user.Boxes().front().Prompt;
}

// Every window of the models leaves with Esc, and Enter has a button to
// click where there is an OK: see WindowChecks.h.
TEST_F(ModelFormLayouts, EveryDialogAnswersEscAndEnter) {
  CheckEachForm(*this, user_, [&](Form& form) { return testing::DialogKeyProblems(form, user_); });
}

// The results, help and reference windows hold no text a person can type
// over: see WindowChecks.h.
TEST_F(ModelFormLayouts, DisplayWindowsHoldNoTextToTypeOver) {
  CheckEachForm(
      *this, user_, [&](Form& form) { return testing::TypedOverTexts(form, user_); }, testing::IsDisplayWindow);
}

// Every form with a grid opens with the keys on it, or on the edit box laid
// over its first cell: see WindowChecks.h.
TEST_F(ModelFormLayouts, EveryGridAndEditorTakesTheKeysWhenItOpens) {
  CheckEachForm(*this, user_, [&](Form& form) { return testing::KeysOnOpenProblems(form, user_); });
}

// Every box that opens with a value has it selected: see WindowChecks.h.
TEST_F(ModelFormLayouts, EveryBoxThatOpensWithAValueHasItSelected) {
  CheckEachForm(*this, user_, [&](Form& form) { return testing::DefaultNotSelectedProblems(form); });
}

// The two lists of forms the layout and key checks go over name every form
// the program registers, so that a new form is checked too.
TEST(TributaForms, TheListsNameEveryFormOfTheProgram) {
  std::vector<std::string> listed = testing::ShellAndFlowFormNames();
  const std::vector<std::string> models = testing::ModelFormNames();
  listed.insert(listed.end(), models.begin(), models.end());
  std::sort(listed.begin(), listed.end(), [](const std::string& a, const std::string& b) {
    return platform::rt::StrComp(a, b, true) < 0;
  });
  EXPECT_EQ(listed, Forms::RegisteredNames());
}

}  // namespace

std::vector<std::string> testing::ModelFormNames() {
  std::vector<std::string> names;
  for (const FormCase& entry : FormCases()) names.push_back(entry.form);
  return names;
}

}  // namespace tributa
