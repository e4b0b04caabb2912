// The parameter files: what the writers write, and what the reader takes
// back, all or nothing, against the scripted engine.

#include <fstream>
#include <functional>
#include <sstream>

#include "HillslopeTestSupport.h"
#include "hillslope/ParameterFiles.h"
#include "hillslope/SP_frm2.h"
#include "hillslope/frmSplash_SP.h"

namespace tributa {
namespace {

using platform::ui::Forms;
using platform::ui::vbOK;

class ParameterFilesTest : public testing::HillslopeTest {
 protected:
  void SetUp() override {
    HillslopeTest::SetUp();
    Forms::Get<SP_frm2>().Show();
    WsCover = "wsheds";
    WsItem = "WS_NAME";
    WsName = "Alder Creek";  // a value with a blank
    FireActCover = "fires";
    FireYearItem = "FIRE_YR";
    FireTypeItem = "SEV";
    FireCtrlCover = "geology";
    FireCtrlItem = "CF";
    ThActCover = "None";
    ThYearItem = "";
    ThTypeItem = "";
    ThCtrlCover = "None";
    ThCtrlItem = "None";
    FlagFire = true;
    FlagFireCF = true;
    ElevGrid = "None";  // saved before any elevation grid was chosen
    StreamCover = "streams";
    SoilGrid = "soil";
    ClimateName = "ukiah.cli";
    engine_->On(Exists("gone", "-arc")).Set("junk", "false");
    engine_->On("&if [exists * &then; &sv junk = true; &else &sv junk = false ").Set("junk", "true");
  }

  std::string File(const std::string& name) const {
    std::ifstream in(dir_ / "ws" / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / "ws" / name, std::ios::binary) << text;
  }
  static std::string Exists(const std::string& layer, const char* option) {
    return "&if [exists " + layer + " " + option + "] &then; &sv junk = true; &else &sv junk = false ";
  }

  // The globals a load may change, as one text.
  static std::string State() {
    std::ostringstream s;
    for (const std::string* v : {&DataDir, &WsCover, &WsItem, &WsName, &FireActCover, &FireYearItem, &FireTypeItem,
                                 &FireCtrlCover, &FireCtrlItem, &ThActCover, &ThYearItem, &ThTypeItem, &ThCtrlCover,
                                 &ThCtrlItem, &ElevGrid, &StreamCover, &SoilGrid, &ClimateName}) {
      s << *v << "|";
    }
    s << FlagFire << FlagFireCF << FlagTH << FlagTHCF << YearBegin << CellSize;
    return s.str();
  }
};

const char* const kSaved =
    "Pathname D:\\ws\r\nWS_Cover wsheds\r\nWS_Field WS_NAME\r\nWS_Name Alder Creek\r\n"
    "Fire_Activity_Cover fires\r\nFire_Act_Yr_field FIRE_YR\r\nFire_Act_Type_field SEV\r\n"
    "Fire_Control_Cover geology\r\nFire_Control_Field CF\r\nTH_Activity_Cover None\r\nTH_Act_Yr_field \r\n"
    "TH_Act_Type_field \r\nTH_Control_Cover None\r\nTH_Control_Field None\r\nFlag_Fire True\r\n"
    "Flag_FireCF True\r\nFlag_TH False\r\nFlag_THCF False\r\nElev_Grid None\r\nStream_Cover streams\r\n"
    "Soil_Grid soil\r\nSoil_Item \r\nClimate ukiah.cli\r\n";

// Save on page 2 says where the parameters went, once they are written.
TEST_F(ParameterFilesTest, SaveOnThePageSaysWhereTheParametersWent) {
  SP_frm2& page = Forms::Get<SP_frm2>();
  page.Show();
  EXPECT_FALSE(page.Saved_Lbl.Visible());
  user_.Click(page.Save_param_file_cmd);
  EXPECT_TRUE(page.Saved_Lbl.Visible());
  EXPECT_EQ(page.Saved_Lbl.Caption(), "The parameters are saved in parameter_file_sp.txt of the data directory.");
  EXPECT_FALSE(File("parameter_file_sp.txt").empty());
  EXPECT_TRUE(user_.Boxes().empty());
}

// Saved, the state changed, loaded back: every value as it was, the lists
// of page 2 showing the layers and items. A file saved while the elevation
// grid was still "None" loads: "None" is not tested. The tests run in the
// file's data directory.
TEST_F(ParameterFilesTest, SavedChoicesLoadBack) {
  ASSERT_TRUE(SaveHillslopeParameterFile());
  EXPECT_EQ(File("parameter_file_sp.txt"), kSaved);
  const std::string saved = State();

  WsName = "All";
  FireActCover = "harvest";
  FireCtrlItem = "OTHER";
  FlagFire = false;
  ClimateName.clear();
  engine_->ClearLog();
  ASSERT_TRUE(LoadParameterFile("SP_frm2"));
  EXPECT_EQ(State(), saved);
  EXPECT_TRUE(user_.Boxes().empty());
  EXPECT_EQ(Commands(), (std::vector<std::string>{"workspace D:\\ws", Exists("wsheds", "-poly"),
                                                  Exists("fires", "-poly"), Exists("geology", "-poly"),
                                                  Exists("streams", "-arc")}));
  SP_frm2& page = Forms::Get<SP_frm2>();
  EXPECT_EQ(page.Fire_combo.Text(), "fires");
  EXPECT_EQ(page.Fire_Yr_Item_Combo.Text(), "FIRE_YR");
  EXPECT_EQ(page.FireCF_Item_List.Text(), "CF");
  EXPECT_EQ(page.TH_Combo.Text(), "");  // "None": the list is left as it was
  EXPECT_EQ(page.THCF_Item_List.Text(), "None");
  EXPECT_EQ(page.Stream_Combo.Text(), "streams");
  EXPECT_EQ(page.Elev_Combo.Text(), "None");
}

// The delivery file of a run names the clipped copies; another caller's
// names the layers as chosen. Read back for the delivery menu, it sets the
// years and the cell size too; an empty control field reads "None".
TEST_F(ParameterFilesTest, DeliveryFileOfARun) {
  ElevGrid = "tmp_el";
  StreamCover = "tmp_str";
  FireSpGrid = "FireSP";
  ThSpGrid = "";
  FireCtrlItem = "";
  YearBegin = 1995;
  YearEnd = 2005;
  CellSize = 30;
  const std::vector<std::string> run = DeliveryParameterLines("SP_frm3");
  ASSERT_EQ(run.size(), 28u);
  EXPECT_EQ(std::vector<std::string>(run.begin(), run.begin() + 6),
            (std::vector<std::string>{"Pathname D:\\ws", "WS_Field WS_NAME", "WS_Name Alder Creek",
                                      "WS_Cover sp_tmp_ws", "Fire_Activity_Cover sp_Ftmp_act",
                                      "TH_Activity_Cover None"}));
  EXPECT_EQ(std::vector<std::string>(run.begin() + 18, run.end()),
            (std::vector<std::string>{"Elev_Grid tmp_el", "Soil_Grid soil", "Stream_Cover tmp_str",
                                      "Climate ukiah.cli", "SP_Fire_Grid FireSP", "SP_TH_Grid ", "SP_Agg Hillsp",
                                      "Yr_SimBegin 1995", "Yr_SimEnd 2005", "Cell_Size 30"}));
  const std::vector<std::string> other = DeliveryParameterLines("SP_frm2");
  EXPECT_EQ(other[3], "WS_Cover wsheds");
  EXPECT_EQ(other[4], "Fire_Activity_Cover fires");

  ASSERT_TRUE(SaveDeliveryParameterFile("SP_frm3"));
  YearBegin = YearEnd = CellSize = 0;
  ASSERT_TRUE(LoadParameterFile("frmSplash_sed"));
  EXPECT_EQ(YearBegin, 1995);
  EXPECT_EQ(YearEnd, 2005);
  EXPECT_EQ(CellSize, 30);
  EXPECT_EQ(AggSpName, "Hillsp");
  EXPECT_EQ(WsCover, "sp_tmp_ws");
  EXPECT_EQ(FireCtrlItem, "None");
}

// A file that cannot be used changes nothing: every line is checked and
// every layer tested before one is applied. A name the interpreter would
// not take is refused by its line, before anything is sent.
TEST_F(ParameterFilesTest, BadFileChangesNothing) {
  struct Case {
    const char* name;
    std::string lines;  // after the saved ones
    std::string prompt;
    bool sends;  // the layer tests were sent
  };
  const std::string obsolete = "There was an error opening the parameter file: file may be obsolete or\r";
  const std::vector<Case> cases = {
      {"a layer that is gone", "Stream_Cover gone\r\n", obsolete + "gone is missing.Check data directory or \r"
                                                                   "resave parameters in hillslope sediment "
                                                                   "production module",
       true},
      {"a data directory that is not there", "Pathname D:\\nowhere\r\n", obsolete + "D:\\nowhere is missing.",
       false},
      {"a flag that is no Boolean", "Flag_TH maybe\r\n", obsolete + "maybe is missing.", false},
      {"a year that is no number", "Yr_SimBegin 19x5\r\n", obsolete + "19x5 is missing.", false},
      {"a command in a layer name", "Fire_Activity_Cover fires] &then; &sys del *\r\n",
       "line 24 (Fire_Activity_Cover) is refused.", false},
      // The two sentences of the box stand apart.
      {"both quotes in the watershed", "WS_Name Bear's \"Den\"\r\n", "line 24 (WS_Name) is refused. ", false},
      {"a variable in an item", "TH_Act_Yr_field %x%\r\n", "line 24 (TH_Act_Yr_field) is refused.", false},
      {"a climate file elsewhere", "Climate ..\\..\\secret.txt\r\n", "line 24 (Climate) is refused.", false},
      {"a data directory with a command", "Pathname D:\\ws; kill all\r\n", "line 24 (Pathname) is refused.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write("parameter_file_sp.txt", std::string(kSaved) + c.lines);
    FireActCover = "harvest";  // differs from the file
    const std::string before = State();
    engine_->ClearLog();
    user_.ClearBoxes();
    user_.AnswerNextBox(vbOK, c.prompt);
    EXPECT_FALSE(LoadParameterFile("SP_frm2"));
    EXPECT_EQ(State(), before);
    EXPECT_EQ(Forms::Get<SP_frm2>().Fire_combo.Text(), "");
    EXPECT_EQ(!Commands().empty(), c.sends);
    EXPECT_TRUE(Forms::Get<frmSplash_SP>().Visible());
    EXPECT_TRUE(user_.Pending().empty());
  }
}

TEST_F(ParameterFilesTest, MissingFileAndPathname) {
  user_.AnswerNextBox(vbOK, "file may be obsolete or\r is missing.Check");
  EXPECT_FALSE(LoadParameterFile("frmSplash_sed"));  // no parameter_file.txt yet
  EXPECT_TRUE(Commands().empty());

  // The file's data directory replaces the one chosen; keys are compared
  // with case, and a line without a blank has no key.
  std::filesystem::create_directories(dir_ / "other" / "info");
  Write("parameter_file_sp.txt", "Pathname D:\\other\r\npathname D:\\ws\r\nWS_Cover\r\nWS_Field WS_ID\r\n");
  ASSERT_TRUE(LoadParameterFile("SP_frm2"));
  EXPECT_EQ(DataDir, "D:\\other");
  EXPECT_EQ(WsCover, "wsheds");
  EXPECT_EQ(WsItem, "WS_ID");
  EXPECT_EQ(Commands().back(), "workspace D:\\other");
}

TEST_F(ParameterFilesTest, WriterReportsAFileItCannotWrite) {
  DataDir = "D:\\missing";
  user_.AnswerNextBox(vbOK, "could not be written");
  EXPECT_FALSE(SaveHillslopeParameterFile());
  DataDir.clear();
  user_.AnswerNextBox(vbOK, "cannot be written");
  EXPECT_FALSE(SaveDeliveryParameterFile("SP_frm3"));
  EXPECT_TRUE(user_.Pending().empty());
}

// A parameter file of that name the session did not write, in any letter
// case, is someone else's: the save asks first, and No writes nothing and
// keeps it byte for byte; Yes writes it, and a later save asks no more.
TEST_F(ParameterFilesTest, AParameterFileOfAnotherIsReplacedOnlyWhenTheUserSays) {
  for (const char* file : {"PARAMETER_FILE_SP.TXT", "Parameter_File.txt"}) Write(file, "a person's\r\n");
  using platform::ui::vbNo;
  using platform::ui::vbYes;
  struct Case {
    const char* saved;  // as the person's file is named
    std::function<bool()> save;
  };
  const Case cases[] = {{"PARAMETER_FILE_SP.TXT", [] { return SaveHillslopeParameterFile(); }},
                        {"Parameter_File.txt", [] { return SaveDeliveryParameterFile("SP_frm3"); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    user_.AnswerNextBox(vbNo, "exists already");
    EXPECT_FALSE(c.save());
    EXPECT_EQ(File(c.saved), "a person's\r\n");
    user_.AnswerNextBox(vbYes, "exists already");
    EXPECT_TRUE(c.save());
    EXPECT_NE(File(c.saved).find("WS_Name Alder Creek\r\n"), std::string::npos);
    const std::size_t boxes = user_.Boxes().size();
    EXPECT_TRUE(c.save());
    EXPECT_EQ(user_.Boxes().size(), boxes);
    EXPECT_TRUE(user_.Pending().empty());
  }
}

}  // namespace
}  // namespace tributa
