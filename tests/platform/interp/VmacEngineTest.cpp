// The Vmac engine over a small workspace: statements, variables, &if
// branches, bracket functions, &describe, lists, scripts, dialogues,
// severities and messages.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "PosixLocale.h"
#include "TempFolder.h"
#include "platform/files/Paths.h"
#include "platform/interp/VmacEngine.h"
#include "platform/registry/Registry.h"

namespace fs = std::filesystem;
using platform::interp::CommandCall;
using platform::interp::CommandResult;
using platform::interp::Dialogue;
using platform::interp::ListKind;
using platform::interp::VmacEngine;
using platform::interp::VmacError;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// A copy of the fixture workspace as C:\ws1 on a private drive C:.
class VmacTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::copy(fs::path(VARNELL_FIXTURES) / "workspace" / "ws1", root_ / "ws1", fs::copy_options::recursive);
    platform::files::DriveMap map = platform::files::DriveMap::Empty();
    map.SetDrive('C', root_);
    platform::files::SetDriveMap(map);
    engine_ = std::make_unique<VmacEngine>();
    ASSERT_EQ(Run("workspace C:\\ws1\\").severity, 0);
  }
  void TearDown() override {
    engine_.reset();
    platform::files::SetDriveMap(platform::files::DriveMap());
  }

  CommandResult Run(const std::string& line) { return engine_->Execute(line); }
  std::string Var(const std::string& name) { return engine_->GetVariable(name).value_or("undefined variable"); }
  // The value an expression assigns.
  std::string Value(const std::string& expression) {
    engine_->DeleteVariable("x");
    auto r = Run("&sv x = " + expression);
    EXPECT_EQ(r.severity, 0) << expression << ": " << (r.messages.empty() ? "" : r.messages[0]);
    return Var("x");
  }
  void WriteFile(const std::string& relative, const std::string& text) { std::ofstream(root_ / relative) << text; }
  std::string ReadFile(const std::string& relative) {
    std::ifstream in(root_ / relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  varnell::testing::TempFolder temp_{"vmac"};
  fs::path root_ = temp_.Path();
  std::unique_ptr<VmacEngine> engine_;
};

TEST_F(VmacTest, StatementsAndVariables) {
  struct Case {
    const char* line;
    const char* variable;
    const char* value;
  };
  const Case cases[] = {
      {"&sv junk = true", "junk", "true"},
      {"&SV Junk = false", "JUNK", "false"},
      {"&s .toolbox_request [exists roads -cover]", ".toolbox_request", ".TRUE."},
      {"&set x = 3 + 4 * 2", "x", "11"},
      {"&setvar x = 10 / 4", "x", "2.5"},
      {"&sv x = North fork", "x", "North fork"},
      {"&sv x = a - b", "x", "a - b"},
      {"&s record = 'WS, Year, Area'", "record", "'WS, Year, Area'"},
      {"&sv a = 1; &sv b = %a% + 1", "b", "2"},
      {"&sv .g = 5;&sv g = local", ".G", "5"},
      {"&sv x = 5 gt 3", "x", ".TRUE."},
      {"&sv x = 1;&dv x", "x", "undefined variable"},
      {"&sv .tb1 = 1; &sv .tb2 = 2; &dv .tb*", ".tb2", "undefined variable"},
      {"  ;; &sv x = [quote a b] ;", "x", "'a b'"},
      {"&sv x = 4,5,B,0", "x", "4,5,B,0"},
  };
  for (const Case& c : cases) {
    auto r = Run(c.line);
    EXPECT_EQ(r.severity, 0) << c.line << (r.messages.empty() ? "" : ": " + r.messages[0]);
    EXPECT_EQ(Var(c.variable), c.value) << c.line;
  }
  EXPECT_EQ(Var("g"), "local");
}

// Numbers are written in plain decimals, 15 significant digits: 0.00001,
// not 1e-05 (variables reach command lines and the forms' boxes).
TEST_F(VmacTest, NumbersAreWrittenWithoutExponents) {
  EXPECT_EQ(Value("1 / 100000"), "0.00001");
  EXPECT_EQ(Value("3 / 200000"), "0.000015");
  EXPECT_EQ(Value("10000000000000000 * 10"), "100000000000000000");
  EXPECT_EQ(Value("1 / 3"), "0.333333333333333");
}

// Arithmetic runs in doubles from start to end; only the value written out
// is rounded to 15 significant digits. Rounding each step instead gave
// 1 / 3 * 3 = 0.999999999999999 and sqrt(2) squared = 2.00000000000001.
TEST_F(VmacTest, ArithmeticRoundsOnlyTheWrittenResult) {
  struct Case {
    const char* expression;
    const char* value;
  };
  const Case cases[] = {
      {"[calc 1 / 3 * 3]", "1"},
      {"[calc 1 / 3 + 1 / 3 + 1 / 3]", "1"},
      {"[calc ( 2 ** 0.5 ) * ( 2 ** 0.5 )]", "2"},
      {"[calc 100000 / 3 * 3]", "100000"},
      {"1 / 7 * 7", "1"},
      {"- ( 1 / 3 ) * -3", "1"},
      {"1 / 3 * 3 = 1", ".TRUE."},
      {"( 2 ** 0.5 ) * ( 2 ** 0.5 ) > 2", ".TRUE."},
      {"1 / 3", "0.333333333333333"},
  };
  for (const Case& c : cases) EXPECT_EQ(Value(c.expression), c.value) << c.expression;
  EXPECT_EQ(Run("&if 1 / 3 * 3 = 1 &then &sv r = equal; &else &sv r = differs").severity, 0);
  EXPECT_EQ(Var("r"), "equal");
  // A value once written is its text: a variable holds 15 digits.
  EXPECT_EQ(Value("[calc 1 / 3] * 3"), "0.999999999999999");
}

// Numbers keep their point when the C library's number format is a comma (a
// toolkit sets it from the environment): 10 / 4 = 2.5, 2.5 * 3 = 7.5.
TEST_F(VmacTest, TheProcessLocaleChangesNoNumber) {
  varnell::testing::CommaProcessLocale process;
  if (!process.Active()) GTEST_FAIL() << "localedef could not make a comma locale (scripts/setup installs the locales package it needs)";
  EXPECT_EQ(Value("10 / 4"), "2.5");
  EXPECT_EQ(Value("2.5 * 3"), "7.5");
}

// A counted loop takes each value from the start by whole steps, a decimal
// step included (0, 0.1, 0.2, 0.3: 0.3 / 0.1 is short of 3 in binary), and
// refuses a step lost in the size of its values (1E+16 + 1 is 1E+16 again).
TEST_F(VmacTest, CountedLoops) {
  struct Case {
    const char* loop;
    int severity;
    const char* values;
  };
  const Case cases[] = {
      {"&do i = 1 &to 3", 0, "x,1,2,3"},
      {"&do i = 0 &to 0.3 &by 0.1", 0, "x,0,0.1,0.2,0.3"},
      {"&do i = 1 &to 0 &by -0.25", 0, "x,1,0.75,0.5,0.25,0"},
      {"&do i = 5 &to 1", 0, "x"},
      {"&do i = 1e16 &to 2e16", 2, "x"},
  };
  for (const Case& c : cases) {
    auto r = Run(std::string("&sv s = x; ") + c.loop + "; &sv s = %s%,%i%; &end");
    EXPECT_EQ(r.severity, c.severity) << c.loop << (r.messages.empty() ? "" : ": " + r.messages[0]);
    EXPECT_EQ(Var("s"), c.values) << c.loop;
  }
}

TEST_F(VmacTest, IfBranches) {
  struct Case {
    const char* line;
    const char* expected;  // value of "junk"; "-" when it stays unset
  };
  const Case cases[] = {
      {"&if [exists roads -cover] &then; &sv junk = true; &else; &sv junk = false", "true"},
      {"&if [exists nosuch -cover] &then; &sv junk = true; &else; &sv junk = false", "false"},
      {"&if [exists tmp_str -arc] &then; &sv junk = true; &else &sv junk = false ", "false"},
      {"&if [exists roads -arc] or [exists roads -grid] &then; &sv junk = either", "either"},
      {"&if [exists nosuch -cover] &then kill nosuch all;&sv junk = after", "after"},
      {"&if [exists none.txt  -file] &then; ; &else; &sv junk = made", "made"},
      {"&if [exists dflow.tmp -info] &then; &do;&sv junk = in; &sv junk = %junk%side; &end", "inside"},
      {"&if .FALSE. &then; &sv junk = 1; &sv junk = 2", "-"},
      {"&if .TRUE. &then; &if .FALSE. &then; &sv junk = 1; &else; &sv junk = 2", "2"},
      {"&if .FALSE. &then; &if .TRUE. &then; &sv junk = 1; &else; &sv junk = 2", "-"},
      {"&sv n = 0; &if %n% gt 0 &then; &sv junk = pos; &else; &sv junk = notpos", "notpos"},
      {"&if ^ [exists soils.pat -INFO] &then; &SV junk = 0 ", "-"},
      {"&if .TRUE. &then &sv junk = inline; &else &sv junk = other", "inline"},
      {"&IF 'a b' = 'A B' &THEN &sv junk = same", "same"},
      {"&if .TRUE. &then &do; &sv junk = in; &do; &sv junk = %junk%ner; &end; &end", "inner"},
      {"&if .FALSE. &then &do; &sv junk = 1; &end; &else &do; &do; &sv junk = 2; &end; &end", "2"},
      // An &else in the statement of an inline then-branch starts the else-branch.
      {"&if 1 = 2 &then &sv junk = a &else &sv junk = b", "b"},
      {"&if 1 = 1 &then &sv junk = a &else &sv junk = b", "a"},
      {"&if 1 = 2 &then &sv junk = a &else &sv junk = b; &sv junk = %junk%c", "bc"},
      {"&if 1 = 1 &then &if 1 = 2 &then &sv junk = a &else &sv junk = b", "b"},
  };
  for (const Case& c : cases) {
    engine_->DeleteVariable("junk");
    auto r = Run(c.line);
    EXPECT_EQ(r.severity, 0) << c.line << (r.messages.empty() ? "" : ": " + r.messages[0]);
    EXPECT_EQ(Var("junk"), std::string(c.expected) == "-" ? "undefined variable" : c.expected) << c.line;
  }
  auto typed = Run("&if ^ [exists nosuch -info] &then; &type false; &else; &type true");
  EXPECT_THAT(typed.messages, ElementsAre("false"));
}

TEST_F(VmacTest, ExistsOptions) {
  struct Case {
    const char* args;
    bool expected;
  };
  const Case cases[] = {
      {"roads -cover", true},      {"elev -cover", false},       {"ELEV -grid", true},
      {"dflow.tmp -info", true},   {"roads.AAT -info", true},    {"soils.aat -info", false},
      {"notes.txt -file", true},   {"notes.txt", true},          {"roads -file", false},
      {"roads -directory", true},  {"C:\\ws1 -workspace", true}, {"C:\\ws1\\roads -workspace", false},
      {"roads -arc", true},        {"roads -line", true},        {"roads -poly", false},
      {"soils -poly", true},       {"soils -point", false},      {"soils -tic", true},
      {"soils -region.bldgsim", true}, {"soils -Region", true},  {"soils -region.x", false},
      {"soils -route.hwy", true},  {"soils -route.x", false},    {"roads -route", false},
      {"soils -section", false},   {"soils -tat", false},        {"soils -annotations", false},
      {"soils -clean", true},      {"roads -clean", false},      {"soils -deflayer", false},
      {"soils -address", false},   {"ortho.img -Image", true},   {"notes.txt -image", false},
      {"elev -vat", false},        {"surf -tin", true},          {"D:\\nowhere -cover", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Value(std::string("[exists ") + c.args + "]"), c.expected ? ".TRUE." : ".FALSE.") << c.args;
  auto r = Run("&sv x = [exists roads -bogus]");
  EXPECT_EQ(r.severity, 2);
}

// A grid's value table is one of its tables whether it lies in the grid's
// folder or stand-alone in the info folder: [exists -vat] and the listing
// of tables find it either way.
TEST_F(VmacTest, AGridsValueTableCountsWhereverItLies) {
  fs::copy_file(root_ / "ws1" / "info" / "dflow.tmp.tdf", root_ / "ws1" / "info" / "elev.vat.tdf");
  fs::copy(root_ / "ws1" / "elev", root_ / "ws1" / "dem");
  fs::copy_file(root_ / "ws1" / "info" / "dflow.tmp.tdf", root_ / "ws1" / "dem" / "vat.tdf");
  EXPECT_EQ(Value("[exists elev -vat]"), ".TRUE.");
  EXPECT_EQ(Value("[exists dem -vat]"), ".TRUE.");
  EXPECT_EQ(Value("[exists roads -vat]"), ".FALSE.");
  EXPECT_EQ(Value("[listfile *.vat -info]"), "dem.vat elev.vat");
}

TEST_F(VmacTest, TextAndItemFunctions) {
  engine_->SelectTable("dflow.tmp");
  struct Case {
    const char* expression;
    const char* value;
  };
  const Case cases[] = {
      {"[iteminfo C:\\ws1\\soils.pat -info ws_id -definition]", "4,5,B,0"},
      {"[Iteminfo C:\\ws1\\soils -poly NAME -DEFINITION]", "12,12,C,0"},
      {"[iteminfo dflow.tmp -INFO flow -definition]", "8,12,F,3"},
      {"[iteminfo roads -line roads-id -exists]", ".TRUE."},
      {"[iteminfo roads -line nothing -exists]", ".FALSE."},
      {"[iteminfo nosuch -info a -exists]", ".FALSE."},
      {"[iteminfo dflow.tmp -info class -redefined]", ".FALSE."},
      {"[columninfo db tab -exists col]", ".FALSE."},
      {"[show number total]", "2"},
      {"[show number select]", "2"},
      {"[show record 2 item flow]", "1.500"},
      {"[show convertdrive2unc C:\\]", "C:\\"},
      {"[AFTER 4,5,B,0 ,]", "5,B,0"},
      {"[BEFORE B,0 ,]", "B"},
      {"[before abc ,]", "abc"},
      {"[after abc ,]", ""},
      {"[unquote 'x y']", "x y"},
      {"[quote a]", "'a'"},
      {"[length abc]", "3"},
      {"[substr abcdef 2 3]", "bcd"},
      {"[index abcdef cd]", "3"},
      // Characters, not bytes: Ñ and ú are two bytes each in UTF-8.
      {"[length Ñandú]", "5"},
      {"[length 'ñ ñ']", "3"},
      {"[substr Ñandú 2 3]", "and"},
      {"[substr Ñandú 1 1]", "Ñ"},
      {"[substr Ñandú 5]", "ú"},
      {"[substr Ñandú 4 9]", "dú"},
      {"[substr Ñandú 6]", ""},
      {"[index Ñandú dú]", "4"},
      {"[index añb b]", "3"},
      {"[upcase ab]", "AB"},
      {"[locase AB]", "ab"},
      {"[extract 2 a,b,c]", "b"},
      {"[token a b c -count]", "3"},
      {"[null ' ']", ".TRUE."},
      {"[calc ( 2 + 3 ) * 4]", "20"},
      {"[round 2.6]", "3"},
      {"[truncate -2.6]", "-2"},
      {"[abs -2]", "2"},
      {"[max 2 9]", "9"},
      {"[subst a-b-c - +]", "a+b+c"},
      {"[entryname C:\\ws1\\roads]", "roads"},
      {"[dir C:\\ws1\\roads]", "C:\\ws1"},
      {"[variable nosuch]", ".FALSE."},
      {"[listunique soils -poly ws_id]", "0 1 2"},
      {"[listfile *.tmp -info]", "dflow.tmp"},
      {"[length [quote [upcase ab]]]", "2"},
      // [quote] adds one pair: a quoted argument is the argument without its quotes.
      {"[quote 'a b']", "'a b'"},
      {"[quote '']", "''"},
      // Every letter that has a case, as names fold.
      {"[upcase río]", "RÍO"},
      {"[locase RÍO ÆSIR]", "río æsir"},
      {"[upcase σοφός]", "ΣΟΦΌΣ"},
      {"[upcase \xe2\x84\xaa]", "K"},  // the Kelvin sign folds to k
      {"[locase \xe2\x84\xaa]", "k"},
      {"[upcase ǆ]", "Ǆ"},
  };
  for (const Case& c : cases) EXPECT_EQ(Value(c.expression), c.value) << c.expression;

  EXPECT_EQ(Value("[listunique soils -poly name SPVar.txt]"), "3");
  EXPECT_EQ(ReadFile("ws1/SPVar.txt"), "\r\nNorth fork\r\nSouth fork\r\n");
  auto r = Run("&s file_unit = [open out.txt openstatus -write]; &s record = 'WS, Year, Area'; "
               "&sv junk = [WRITE %file_unit% %record%]; &sv junk = [close -ALL]");
  EXPECT_EQ(r.severity, 0);
  EXPECT_EQ(Var("openstatus"), "0");
  EXPECT_EQ(ReadFile("ws1/out.txt"), "WS, Year, Area\r\n");
  // A file unit is a whole number: "<unit>.5" names no file, and the unit stays open.
  const std::string unit = Value("[open out.txt openstatus -read]");
  EXPECT_EQ(Run("&sv x = [close " + unit + ".5]").severity, 2);
  EXPECT_EQ(Run("&sv x = [close " + unit + "]").severity, 0);
  for (const char* bad : {"[iteminfo nosuch -info a -definition]", "[show record 9 item flow]", "[nosuch 1]",
                          "[substr abc x]", "[calc 1 / 0]", "[iteminfo roads -bogus a -exists]",
                          "[close 1e20]"})
    EXPECT_EQ(Run(std::string("&sv x = ") + bad).severity, 2) << bad;
}

TEST_F(VmacTest, DescribeSetsVariablesFromTheWorkspace) {
  struct Case {
    const char* dataset;
    std::vector<std::pair<const char*, const char*>> values;
  };
  const Case cases[] = {
      {"roads",
       {{"DSC$XMAX", "100"}, {"dsc$ymax", "50"}, {"dsc$aat_bytes", "32"}, {"dsc$pat_bytes", "0"},
        {"dsc$topology_polygons", "0"}, {"DSC$ARCS", "2"}, {"PRJ$UNITS", "METERS"}, {"PRJ$DATUM", "NAD83"}, {"PRJ$NAME", "UTM"}}},
      {"C:\\ws1\\soils", {{"dsc$pat_bytes", "40"}, {"dsc$topology_polygons", "2"}, {"DSC$POLYGONS", "2"}, {"PRJ$UNITS", "NO"}}},
      {"elev", {{"GRD$ZMIN", "100"}, {"GRD$ZMAX", "140"}, {"DSC$XMAX", "30"}, {"GRD$DX", "10"}, {"PRJ$ZUNITS", "FEET"}}},
      {"surf", {{"TIN$ZMAX", "12"}, {"TIN$ZMIN", "5"}, {"DSC$YMAX", "10"}}},
      {"ortho.img", {{"IMG$NBANDS", "3"}}},
  };
  for (const Case& c : cases) {
    auto r = Run(std::string("&describe ") + c.dataset);
    EXPECT_EQ(r.severity, 0) << c.dataset;
    for (const auto& [name, value] : c.values) EXPECT_EQ(Var(name), value) << c.dataset << " " << name;
  }
  auto r = Run("&describe nosuch");
  EXPECT_EQ(r.severity, 2);
  EXPECT_THAT(r.messages, ElementsAre(HasSubstr("nosuch does not exist")));
  EXPECT_EQ(Var("DSC$XMIN"), "undefined variable");
  EXPECT_EQ(Var("IMG$NBANDS"), "undefined variable");
}

TEST_F(VmacTest, ListsByKind) {
  auto list = [&](ListKind kind, const char* args) { return engine_->GetList(kind, args); };
  EXPECT_THAT(*list(ListKind::Cover, "C:\\ws1"), ElementsAre("roads", "soils"));
  EXPECT_THAT(*list(ListKind::Cover, "C:\\ws1\\r*"), ElementsAre("roads"));
  EXPECT_THAT(*list(ListKind::Grid, "C:\\ws1"), ElementsAre("elev"));
  EXPECT_THAT(*list(ListKind::Tin, "C:\\ws1"), ElementsAre("surf"));
  EXPECT_THAT(*list(ListKind::Stack, "C:\\ws1"), ElementsAre("Stack1"));
  EXPECT_THAT(*list(ListKind::Image, "C:\\ws1"), ElementsAre("ortho.img"));
  EXPECT_THAT(*list(ListKind::File, "C:\\ws1\\* -INFO"),
              ElementsAre("dflow.tmp", "roads.aat", "roads.bnd", "roads.tic", "soils.bnd", "soils.pat",
                          "soils.patbldgsim", "soils.rathwy", "soils.tic"));
  EXPECT_THAT(*list(ListKind::File, "C:\\ws1\\*.txt"), ElementsAre("notes.txt"));
  EXPECT_THAT(*list(ListKind::Item, "C:\\ws1\\soils -poly"),
              ElementsAre("AREA", "PERIMETER", "SOILS#", "SOILS-ID", "WS_ID", "NAME"));
  EXPECT_THAT(*list(ListKind::Item, "C:\\ws1\\dflow.tmp -INFO"), ElementsAre("CLASS", "HYD_REC", "FLOW"));
  EXPECT_THAT(*list(ListKind::Unique, "C:\\ws1\\roads -line roads-id"), ElementsAre("10", "20"));
  EXPECT_TRUE(list(ListKind::Library, "C:\\ws1")->empty());
  EXPECT_TRUE(list(ListKind::TidevaultDB, "C:\\ws1")->empty());
  EXPECT_FALSE(list(ListKind::Cover, "C:\\nowhere"));
  EXPECT_FALSE(list(ListKind::Item, "C:\\ws1\\nosuch -poly"));
  EXPECT_FALSE(list(ListKind::Unique, "C:\\ws1\\soils -poly nosuch"));
}

TEST_F(VmacTest, ScriptsWithArguments) {
  WriteFile("ws1/GetFeatureType.vmac",
            "/* Tells a polygon coverage from a line coverage\n"
            "&args ws cov\n"
            "&if [exists %ws%\\%cov% -poly] &then\n"
            "  &sv .junk = POLYGONS /* polygons first\n"
            "&else\n"
            "  &do\n"
            "    &if [exists %ws%\\%cov% -arc] &then &sv .junk = ARCS\n"
            "    &else &sv .junk = OTHER\n"
            "  &end\n"
            "&return\n"
            "&sv .junk = NOT REACHED\n");
  WriteFile("ws1/sum.vmac",
            "&args n rest:rest\n"
            "&sv total = 0\n"
            "&do i = 1 &to %n%\n"
            "  &sv total = %total% + %i%\n"
            "&end\n"
            "&do w &list %rest%\n"
            "  &sv .words = %w%\n"
            "&end\n"
            "&sv .total = %total%\n");
  WriteFile("ws1/blocks.vmac",
            "&args c\n"
            "&sv .junk = start\n"
            "&if %c% = 1 &then &do\n"
            "  &sv .junk = %.junk%-then\n"
            "&end\n"
            "&else &do\n"
            "  &sv .junk = %.junk%-else\n"
            "&end\n"
            "&if .FALSE. &then\n"
            "  &if .TRUE. &then &do\n"
            "    &sv .junk = never\n"
            "  &end\n"
            "  &else &do\n"
            "    &sv .junk = never\n"
            "  &end\n"
            "&sv .junk = %.junk%-end\n");
  WriteFile("ws1/fails.vmac", "&type before\n&return &error Script stopped\n&type after\n");
  struct Case {
    const char* line;
    const char* variable;
    const char* value;
  };
  const Case cases[] = {
      {"&r C:\\ws1\\GetFeatureType.vmac C:\\ws1 soils", ".junk", "POLYGONS"},
      {"&r C:\\ws1\\GetFeatureType C:\\ws1 roads", ".junk", "ARCS"},
      {"&run GetFeatureType.vmac C:\\ws1 elev", ".junk", "OTHER"},
      {"&r sum 4 a b c", ".total", "10"},
      {"&r sum 1 a b c", ".words", "c"},
      {"&r blocks 1", ".junk", "start-then-end"},
      {"&r blocks 2", ".junk", "start-else-end"},
  };
  for (const Case& c : cases) {
    auto r = Run(c.line);
    EXPECT_EQ(r.severity, 0) << c.line << (r.messages.empty() ? "" : ": " + r.messages[0]);
    EXPECT_EQ(Var(c.variable), c.value) << c.line;
  }
  EXPECT_EQ(Var("cov"), "undefined variable");  // a script's locals stay in the script
  auto r = Run("&r fails; &type not reached");
  EXPECT_EQ(r.severity, 2);
  EXPECT_THAT(r.messages, ElementsAre("before", "Script stopped"));
  EXPECT_EQ(Run("&r nosuch").severity, 2);
}

// A dialogue like the table manager's: "sel" selects, "q" ends, others are recorded.
struct RecordingDialogue : Dialogue {
  std::vector<std::string> seen;
  bool Statement(VmacEngine& engine, std::string_view statement) override {
    std::string s(statement);
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    if (s == "q" || s == "quit") return false;
    if (s.rfind("sel ", 0) == 0) engine.SelectTable(s.substr(4));
    if (s == "fail") throw VmacError("failed in the dialogue");
    if (s == "bad") {  // reported; the dialogue goes on with the next queued line
      engine.Error("bad statement");
      engine.SkipInputLine();
      return true;
    }
    seen.push_back(s);
    return true;
  }
};

TEST_F(VmacTest, DialoguesReadTheirLineThenTheQueuedLines) {
  RecordingDialogue dialogue;
  engine_->RegisterCommand("tables", [&](VmacEngine& e, const CommandCall&) { e.RunDialogue(dialogue); });
  engine_->PushString("sel dflow.tmp");
  engine_->PushString("&sv junk = [show number total]; additem x");
  engine_->PushString("&if %junk% gt 1 &then; statistics; sum area; &else; none");
  engine_->PushString("q; leftover");
  engine_->PushString("next");
  auto r = Run("tables; first");
  EXPECT_EQ(r.severity, 0) << (r.messages.empty() ? "" : r.messages[0]);
  EXPECT_EQ(Var("junk"), "2");
  EXPECT_THAT(dialogue.seen, ElementsAre("first", "sel dflow.tmp", "additem x", "statistics", "sum area"));
  // What the dialogue left stays queued for the next one.
  dialogue.seen.clear();
  Run("tables");
  EXPECT_THAT(dialogue.seen, ElementsAre("leftover", "next"));

  // An error stops the dialogue and drops its unread input.
  dialogue.seen.clear();
  engine_->PushString("fail");
  engine_->PushString("never");
  EXPECT_EQ(Run("tables").severity, 2);
  Run("tables");
  EXPECT_TRUE(dialogue.seen.empty());

  // A reported error passes over the rest of its input line only, and the
  // line's severity is the highest seen.
  dialogue.seen.clear();
  engine_->PushString("bad; skipped; &type skipped too");
  engine_->PushString("&if 1 = 1 &then; bad; skipped");
  engine_->PushString("read; q; kept");
  r = Run("tables; one; bad; skipped");
  EXPECT_EQ(r.severity, 2);
  EXPECT_THAT(r.messages, ElementsAre("bad statement", "bad statement", "bad statement"));
  EXPECT_THAT(dialogue.seen, ElementsAre("one", "read"));
  dialogue.seen.clear();
  EXPECT_EQ(Run("tables").severity, 0);
  EXPECT_THAT(dialogue.seen, ElementsAre("kept"));

  // A prompting command reads the rest of its line, then queued lines.
  std::vector<std::string> answers;
  engine_->RegisterCommand("ask", [&](VmacEngine& e, const CommandCall&) {
    while (auto input = e.NextInput()) answers.push_back(*input);
  });
  engine_->PushString("n; n; ");
  Run("ask; [unquote ' ']; ;x");
  EXPECT_THAT(answers, ElementsAre("", "", "x", "n", "n"));
}

TEST_F(VmacTest, SeveritiesAndMessages) {
  struct Case {
    const char* line;
    int severity;
    const char* message;  // a part of the first message, or ""
  };
  const Case cases[] = {
      {"&type hello", 0, "hello"},
      {"buffer roads rdbuf", 2, "Unknown command or not available in this interpreter: buffer"},
      {"&sv x = %nosuch%", 2, "Variable nosuch is not defined"},
      {"&if x &then", 2, "not a logical expression"},
      {"&if .TRUE.", 2, "&if without &then"},
      {"&else", 2, "&else without &if"},
      {"&do; &type x", 2, "&do without &end"},
      {"&end", 2, "&end without &do"},
      {"&sv x = [exists a", 2, "Missing ]"},
      {"&bogus", 2, "Unknown directive &bogus"},
      {"&return &warning careful", 1, "careful"},
      {"&describe", 2, "Usage"},
      {"&do &while .TRUE.; &end", 2, "Too many statements"},
      {"w C:\\ws1\\roads", 2, "is not a workspace"},
      {"w", 0, "Workspace: C:\\ws1"},
      {"&sys dir", 2, "never a shell"},
      {"&sys del /etc/passwd", 2, "Not a path of a mapped drive"},
      {"&sys copy D:\\x.txt y.txt", 2, "No drive is mapped"},
      {"&severity &error &ignore; nosuch; &type went on", 2, "Unknown command"},
      {"&fullscreen &nopaging; &type listed", 0, "listed"},
  };
  for (const Case& c : cases) {
    auto r = Run(c.line);
    EXPECT_EQ(r.severity, c.severity) << c.line;
    if (*c.message) {
      ASSERT_FALSE(r.messages.empty()) << c.line;
      EXPECT_THAT(r.messages[0], HasSubstr(c.message)) << c.line;
    }
  }
  // Whatever else a command throws is its error; the engine serves on.
  engine_->RegisterCommand("throws", [](VmacEngine&, const CommandCall& call) {
    if (call.rest == "range") (void)std::string("x").at(5);
    throw std::runtime_error("broken " + call.rest);
  });
  auto thrown = Run("throws it; &type not reached");
  EXPECT_EQ(thrown.severity, 2);
  EXPECT_THAT(thrown.messages, ElementsAre("broken it"));
  EXPECT_EQ(Run("throws range").severity, 2);
  EXPECT_EQ(Run("&type fine").severity, 0);

  auto stop = Run("nosuch; &type not reached");
  EXPECT_EQ(stop.messages.size(), 1u);
  auto ignored = Run("&severity &error &ignore; nosuch; &type went on");
  EXPECT_EQ(ignored.messages.back(), "went on");
}

// A failing script (an error in it, or "&return &error") ends there; the &r
// that ran it is the failing statement of its caller, which goes on under
// "&severity &error &ignore" as after any other error.
TEST_F(VmacTest, SeverityErrorIgnoreGoesOnPastAFailingScript) {
  WriteFile("ws1/fails.vmac", "nosuch\n&type not reached\n");
  WriteFile("ws1/returns.vmac", "&return &error bad thing\n&type not reached\n");
  WriteFile("ws1/outer.vmac", "&r fails\n&type outer goes on\n");
  WriteFile("ws1/ignoring.vmac", "&severity &error &ignore\n&r returns\n&type ignoring goes on\n");
  const std::string unknown = "Unknown command or not available in this interpreter: nosuch";
  struct Case {
    const char* line;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"&severity &error &ignore; &r fails; &type after", {unknown, "after"}},
      {"&severity &error &ignore; &r returns; &type after", {"bad thing", "after"}},
      {"&severity &error &ignore; &r outer; &type after", {unknown, "after"}},
      {"&r ignoring; &type after", {"bad thing", "ignoring goes on", "after"}},
      {"&r fails; &type after", {unknown}},
      {"&r returns; &type after", {"bad thing"}},
      {"&severity &error &ignore; &return &error top; &type after", {"top", "after"}},
  };
  for (const Case& c : cases) {
    auto r = Run(c.line);
    EXPECT_EQ(r.severity, 2) << c.line;
    EXPECT_EQ(r.messages, c.messages) << c.line;
  }
}

TEST_F(VmacTest, SeverityWarningFailTurnsScriptWarningsIntoErrors) {
  WriteFile("ws1/warns.vmac", "&return &warning careful\n");
  WriteFile("ws1/strict.vmac", "&severity &warning &fail\n&severity &error &ignore\n&return &warning careful\n&type in\n");
  WriteFile("ws1/commandwarns.vmac", "&type first\nwarnme\n&type still in the script\n");
  engine_->RegisterCommand("warnme", [](VmacEngine& e, const CommandCall&) { e.Warning("a command warned"); });
  const char* const stopped = "Stopped after a warning (&severity &warning &fail)";
  struct Case {
    const char* line;
    int severity;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"&r warns; &type after", 1, {"careful", "after"}},
      {"&severity &warning &fail; &return &warning careful; &type after", 2, {"careful", stopped}},
      {"&r strict; &type after", 2, {"careful", stopped}},
      {"&severity &warning &fail; &r warns; &type after", 2, {"careful", stopped}},
      {"&severity &warning &fail; &severity &error &ignore; &r warns; &type after", 2, {"careful", stopped, "after"}},
      {"&severity &warning &fail; &severity &warning &ignore; &r warns; &type after", 1, {"careful", "after"}},
      {"&severity &warning &fail; &r commandwarns; &type after", 2,
       {"first", "a command warned", "still in the script", stopped}},
  };
  for (const Case& c : cases) {
    auto r = Run(c.line);
    EXPECT_EQ(r.severity, c.severity) << c.line;
    EXPECT_EQ(r.messages, c.messages) << c.line;
  }
}

// Blocks inside blocks, in scripts (one statement a line) and on one line:
// an "&if ... &then &do" or "&else &do" inside an &do body opens a block of
// its own, so the body runs to its own &end.
TEST_F(VmacTest, NestedBlocks) {
  struct Case {
    const char* name;
    std::string text;  // a script; run on one line too when oneLine is set
    bool oneLine;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"ifdo_in_loop",
       "&do i = 1 &to 3\n  &if %i% = 2 &then &do\n    &type two\n  &end\n  &type i%i%\n&end\n", true,
       {"i1", "two", "i2", "i3"}},
      {"elsedo_in_loop",
       "&do i &list a b\n  &if %i% = a &then &do\n    &type is a\n  &end\n  &else &do\n    &type not a\n"
       "  &end\n  &type next\n&end\n",
       true, {"is a", "next", "not a", "next"}},
      {"do_do_do",
       "&do i = 1 &to 2\n  &do j = 1 &to 2\n    &do\n      &type %i%%j%\n    &end\n  &end\n&end\n", true,
       {"11", "12", "21", "22"}},
      {"trailing_blanks",
       "&do i = 1 &to 2 \r\n  &if %i% = 1 &then &do  \r\n    &type one\r\n  &end   \r\n  &else &do\t\r\n"
       "    &type two\r\n  &end\t \r\n&end \t\r\n&type done\r\n",
       false, {"one", "two", "done"}},
      {"while_in_if",
       "&sv n = 0\n&if .TRUE. &then &do\n  &do &while %n% lt 2\n    &sv n = %n% + 1\n"
       "    &if %n% = 2 &then &do\n      &type last %n%\n    &end\n  &end\n&end\n",
       true, {"last 2"}},
      {"skipped_nest",
       "&if .FALSE. &then &do\n  &do i = 1 &to 2\n    &if .TRUE. &then &do\n      &type never\n    &end\n"
       "    &else &do\n      &type never\n    &end\n  &end\n&end\n&else &do\n  &type taken\n&end\n",
       true, {"taken"}},
      {"else_if_chain",
       "&do i &list 1 2 3\n  &if %i% = 1 &then &type first\n  &else &if %i% = 2 &then &do\n    &type second\n"
       "  &end\n  &else &type third\n&end\n",
       false, {"first", "second", "third"}},
  };
  for (const Case& c : cases) {
    WriteFile(std::string("ws1/") + c.name + ".vmac", c.text);
    auto r = Run(std::string("&r ") + c.name);
    EXPECT_EQ(r.severity, 0) << c.name << (r.messages.empty() ? "" : ": " + r.messages.back());
    EXPECT_EQ(r.messages, c.messages) << c.name;
    if (!c.oneLine) continue;
    std::string line = c.text;
    std::replace(line.begin(), line.end(), '\n', ';');
    r = Run(line);
    EXPECT_EQ(r.severity, 0) << line << (r.messages.empty() ? "" : ": " + r.messages.back());
    EXPECT_EQ(r.messages, c.messages) << line;
  }

  // The cap on nesting holds for blocks opened by &if and &else: refused
  // with an error, never a crash, and the statement after the nest is not run.
  auto nest = [](const std::string& open, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += open + "\n";
    out += "&type deep\n";
    for (int i = 0; i < n; ++i) out += "&end\n";
    return out + "&type after\n";
  };
  WriteFile("ws1/deepifdo.vmac", nest("&if .TRUE. &then &do", 200));
  WriteFile("ws1/deepelsedo.vmac", "&if .FALSE. &then &type no\n&else &do\n" + nest("&do i = 1 &to 1", 200) + "&end\n");
  WriteFile("ws1/okifdo.vmac", nest("&if .TRUE. &then &do", 50));
  for (const char* script : {"deepifdo", "deepelsedo"}) {
    auto r = Run(std::string("&r ") + script);
    EXPECT_EQ(r.severity, 2) << script;
    EXPECT_THAT(r.messages, ElementsAre("Statements nested too deeply")) << script;
  }
  EXPECT_THAT(Run("&r okifdo").messages, ElementsAre("deep", "after"));
}

TEST_F(VmacTest, DeepNestingIsAnErrorNotACrash) {
  auto repeat = [](const std::string& text, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
  };
  WriteFile("ws1/deepthen.vmac", repeat("&if 1 = 1 &then\n", 6000) + "&type deep\n");
  WriteFile("ws1/deepskip.vmac", repeat("&if 1 = 2 &then\n", 6000) + "&type deep\n");
  WriteFile("ws1/deepdo.vmac", repeat("&do\n", 6000) + "&type deep\n" + repeat("&end\n", 6000));
  WriteFile("ws1/shallow.vmac", repeat("&if 1 = 1 &then\n", 20) + "&type deep\n");
  WriteFile("ws1/self.vmac", "&if 1 = 1 &then &r self\n");
  struct Case {
    std::string line;
    int severity;
    const char* message;
  };
  const Case cases[] = {
      // One statement holds at most 16 KB: 1000 inline &ifs fit in it.
      {repeat("&if 1 = 1 &then ", 1000) + "&type deep", 2, "Statements nested too deeply"},
      {repeat("&if 1 = 1 &then; ", 6000) + "&type deep", 2, "Statements nested too deeply"},
      {repeat("&do; ", 6000) + "&type deep" + repeat("; &end", 6000), 2, "Statements nested too deeply"},
      {"&r deepthen", 2, "Statements nested too deeply"},
      {"&r deepskip", 2, "Statements nested too deeply"},
      {"&r deepdo", 2, "Statements nested too deeply"},
      {"&r self", 2, "Scripts nested too deeply"},
      {"&severity &error &ignore; " + repeat("&if 1 = 1 &then ", 1000) + "&type deep; &type after", 2,
       "Statements nested too deeply"},
      // Nesting that scripts use stays well within the limit.
      {repeat("&if 1 = 1 &then ", 60) + "&type deep", 0, "deep"},
      {repeat("&do; ", 60) + "&type deep" + repeat("; &end", 60), 0, "deep"},
      {"&r shallow", 0, "deep"},
  };
  for (const Case& c : cases) {
    auto r = Run(c.line);
    EXPECT_EQ(r.severity, c.severity) << c.line.substr(0, 40);
    ASSERT_FALSE(r.messages.empty()) << c.line.substr(0, 40);
    EXPECT_EQ(r.messages[0], c.message) << c.line.substr(0, 40);
  }
  EXPECT_THAT(Run("&type fine").messages, ElementsAre("fine"));
}

// A control character in a statement, as written or after substitution, or in
// a path is refused before any command sees it: a NUL would cut a name short
// where the system reads it ("copy \0x y" would name the workspace itself).
TEST_F(VmacTest, ControlCharactersAreRefused) {
  std::vector<std::string> calls;
  engine_->RegisterCommand("copy", [&](VmacEngine&, const CommandCall& call) { calls.push_back(call.rest); });
  // A value that no statement could have set (a command may set any).
  engine_->SetVariable("n", std::string("ro\x02" "ads", 5));
  struct Case {
    std::string line;
    const char* message;
  };
  const Case cases[] = {
      {std::string("copy \0x newcov", 14), "A statement cannot hold a control character (code 0 at position 6)"},
      {std::string("&type a; copy roads x\0", 22), "A statement cannot hold a control character (code 0 at position 13)"},
      {"copy roads\x7f new", "A statement cannot hold a control character (code 127 at position 11)"},
      {"&sv x = [exists \x01roads -cover]", "A statement cannot hold a control character (code 1 at position 17)"},
      {"copy %n% new", "A statement cannot hold a control character (code 2 at position 8)"},
      // After substitution in every directive too, from a variable or a function.
      {"&type %n%", "A statement cannot hold a control character (code 2 at position 3)"},
      {"&sv y = %n%", "A statement cannot hold a control character (code 2 at position 7)"},
      {"&type [value n]", "A statement cannot hold a control character (code 2 at position 3)"},
      {"&if %n% = x &then &type no", "A statement cannot hold a control character (code 2 at position 3)"},
      {"&describe 'ro\tads'", "A path cannot hold a control character"},
      {"&r 'ro\tads'", "A path cannot hold a control character"},
  };
  for (const Case& c : cases) {
    auto r = Run(c.line);
    EXPECT_EQ(r.severity, 2) << c.message;
    EXPECT_THAT(r.messages, testing::Contains(c.message)) << c.message;
  }
  EXPECT_TRUE(calls.empty());
  // A tab is a blank.
  EXPECT_EQ(Run("copy\troads\tnew").severity, 0);
  EXPECT_THAT(calls, ElementsAre("roads\tnew"));
}

// A function's result is text: it is put into the statement as it is and is
// never read again for functions, variables or operators. Each result below
// is stored by &sv and shown by &type unchanged; nothing in it runs, so no
// file is emptied.
TEST_F(VmacTest, FunctionResultsAreText) {
  const std::vector<std::string> texts = {
      "[open keep.txt s -write]", "Plot [A] north", "%x% & 'q' \"d\" ]", "a = b", "it's [calc 1 + 1]", "1 + 2",
      "1 &to 3", "3 &by 2", "&list a b", "= 1", "&error boom", "&error &ignore",
  };
  std::string lines, table = "INFO 1\nITEMS 1\nNOTE 40 40 C 0\nRECORDS " + std::to_string(texts.size()) + "\n";
  for (const std::string& t : texts) {
    lines += t + "\r\n";
    table += t + "\n";
  }
  WriteFile("ws1/keep.txt", "kept\r\n");
  WriteFile("ws1/evil.txt", lines);
  WriteFile("ws1/info/remarks.tdf", table);
  fs::create_directory(root_ / "ws1" / "odd");
  WriteFile("ws1/odd/%x%&[open].txt", "");
  engine_->SetVariable("held", "[open keep.txt s -write]");
  engine_->SelectTable("remarks");
  ASSERT_EQ(Run("&sv u = [open evil.txt st -read]").severity, 0);

  struct Case {
    std::string function;
    std::string result;
  };
  std::vector<Case> cases;
  for (size_t i = 0; i < texts.size(); ++i) {
    WriteFile("ws1/line" + std::to_string(i) + ".txt", texts[i] + "\r\n");
    cases.push_back({"[read [open line" + std::to_string(i) + ".txt st -read] st]", texts[i]});
    cases.push_back({"[show record " + std::to_string(i + 1) + " item note]", texts[i]});
  }
  cases.push_back({"[value held]", "[open keep.txt s -write]"});
  cases.push_back({"[unquote '[open keep.txt s -write]']", "[open keep.txt s -write]"});
  cases.push_back({"[listfile C:\\ws1\\odd\\* -file]", "%x%&[open].txt"});
  cases.push_back({"[entryname [listfile C:\\ws1\\odd\\* -file]]", "%x%&[open].txt"});
  for (const Case& c : cases) {
    ASSERT_EQ(Run("&sv closed = [close -all]").severity, 0);
    auto stored = Run("&sv v = " + c.function);
    EXPECT_EQ(stored.severity, 0) << c.function << ": " << (stored.messages.empty() ? "" : stored.messages[0]);
    EXPECT_EQ(Var("v"), c.result) << c.function;
    auto shown = Run("&type " + c.function);
    EXPECT_EQ(shown.severity, 0) << c.function;
    EXPECT_THAT(shown.messages, ElementsAre(c.result)) << c.function;
    // No directive takes a result for its keyword: &return shows it, and
    // &severity is given none.
    auto returned = Run("&return " + c.function);
    EXPECT_EQ(returned.severity, 0) << c.function;
    EXPECT_THAT(returned.messages, ElementsAre(c.result)) << c.function;
    EXPECT_EQ(Run("&severity " + c.function).severity, 2) << c.function;
    // In an &do header a result is one bound, never a keyword, operator or
    // "="; none of these results is a number, so no loop runs.
    for (const std::string& header : {"i = " + c.function + " &to 3", "i = 1 &to " + c.function,
                                      "i = 1 &to 3 &by " + c.function, "i " + c.function + " &to 3",
                                      "i " + c.function}) {
      engine_->DeleteVariable("ran");
      EXPECT_EQ(Run("&do " + header + "; &sv ran = yes; &end").severity, 2) << header;
      EXPECT_EQ(Var("ran"), "undefined variable") << header;
    }
    // The items of &do &list are the result's words, whatever they say.
    auto listed = Run("&sv s = x; &do i &list " + c.function + "; &sv s = [value s] [value i]; &end");
    ASSERT_EQ(listed.severity, 0) << c.function << ": " << (listed.messages.empty() ? "" : listed.messages[0]);
    EXPECT_EQ(Var("s"), "x " + c.result) << c.function;
  }
  // A result that is a number is a bound like any other.
  ASSERT_EQ(Run("&sv s = x; &do i = [calc 3 - 2] &to [calc 6 / 2] &by [calc 1 * 2]; &sv s = [value s][value i]; &end")
                .severity,
            0);
  EXPECT_EQ(Var("s"), "x13");
  // A function's result names no command or function either.
  EXPECT_EQ(Run("&sv u = [open evil.txt st -read]; [read %u% st]").severity, 2);
  EXPECT_EQ(Run("&sv u = [open evil.txt st -read]; &sv v = [[unquote open] keep.txt s -write]").severity, 2);
  EXPECT_EQ(ReadFile("ws1/keep.txt"), "kept\r\n");
  EXPECT_EQ(ReadFile("ws1/evil.txt"), lines);
  // Written text is still code: a function inside written quotes is not run,
  // outside them it is, and its result is an operand.
  EXPECT_EQ(Value("[calc 1 + 2] * 2"), "6");
  EXPECT_EQ(Value("'[calc 1 + 2]'"), "'[calc 1 + 2]'");
  EXPECT_EQ(Run("&if [unquote 'a = b'] = 'a = b' &then &sv y = same").severity, 0);
  EXPECT_EQ(Var("y"), "same");
}

// Parentheses, signs and "not" nest 200 deep in &if and [calc], as in the
// table commands; a chain of operators is as long as the statement allows.
TEST_F(VmacTest, ExpressionLimits) {
  auto nested = [](int depth, const char* inner) {
    return std::string(static_cast<size_t>(depth), '(') + inner + std::string(static_cast<size_t>(depth), ')');
  };
  auto signs = [](int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += "- ";
    return s;
  };
  auto spaced = [](int depth, const char* inner) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "( ";
    s += inner;
    for (int i = 0; i < depth; ++i) s += " )";
    return s;
  };
  std::string chain = "1";
  for (int i = 1; i < 3001; ++i) chain += " + 1";
  struct Case {
    std::string line;
    int severity;
  };
  const Case cases[] = {
      {"&sv x = [calc " + nested(200, "7") + "]", 0},
      {"&sv x = [calc " + nested(201, "7") + "]", 2},
      {"&if " + nested(200, "7 = 7") + " &then &sv x = 7", 0},
      {"&if " + nested(201, "7 = 7") + " &then &sv x = 7", 2},
      {"&sv x = [calc " + signs(200) + "7]", 0},
      {"&sv x = [calc " + signs(201) + "7]", 2},
      {"&sv x = [calc " + chain + "]", 0},
      {"&if " + chain + " = 3001 &then &sv x = 3001", 0},
      // &sv computes an expression too: too deep is refused, never kept as text.
      {"&sv x = " + spaced(200, "3 + 4"), 0},
      {"&sv x = " + spaced(201, "3 + 4"), 2},
  };
  for (const Case& c : cases) {
    engine_->DeleteVariable("x");
    auto r = Run(c.line);
    EXPECT_EQ(r.severity, c.severity) << c.line.substr(0, 60);
    if (c.severity == 0) {
      EXPECT_THAT(Var("x"), testing::AnyOf("7", "3001")) << c.line.substr(0, 60);
    } else {
      EXPECT_THAT(r.messages, ElementsAre("Expression nested too deeply")) << c.line.substr(0, 60);
    }
  }
}

// Memory running out in a command is the statement's error (severity 2), like
// any other; the line stops, or goes on under &severity &error &ignore.
TEST_F(VmacTest, OutOfMemoryIsAnError) {
  engine_->RegisterCommand("hungry", [](VmacEngine&, const CommandCall&) { throw std::bad_alloc(); });
  const char* const message = "Out of memory: the statement was stopped";
  auto r = Run("hungry; &type not reached");
  EXPECT_EQ(r.severity, 2);
  EXPECT_THAT(r.messages, ElementsAre(message));
  r = Run("&severity &error &ignore; hungry; &type went on");
  EXPECT_EQ(r.severity, 2);
  EXPECT_THAT(r.messages, ElementsAre(message, "went on"));
  EXPECT_THAT(Run("&type fine").messages, ElementsAre("fine"));
}

// A statement holds at most 16384 characters; a longer one is refused as the
// line is read, with severity 2, and nothing of that line runs. A script line
// holds at most 1 MB.
TEST_F(VmacTest, OverlongStatementsAreRefusedAsRead) {
  const std::string fits(16384 - 6, 'x');  // "&type " and the x's: 16384 characters
  auto r = Run("&type " + fits);
  EXPECT_EQ(r.severity, 0);
  EXPECT_THAT(r.messages, ElementsAre(fits));

  struct Case {
    std::string line;
    const char* message;
  };
  const Case cases[] = {
      {"&type a; &type " + fits + "x; &type b", "Statement 2 too long (more than 16384 characters)"},
      {std::string(8 << 20, 'x'), "Statement 1 too long (more than 16384 characters)"},
      {"&type '" + std::string(20000, ';') + "'", "Statement 1 too long (more than 16384 characters)"},
      {"&sv n = 1;" + std::string(200000, ';') + "&sv n = 2", "Too many statements in one line (more than 200000)"},
  };
  for (const Case& c : cases) {
    engine_->DeleteVariable("n");
    r = Run(c.line);
    EXPECT_EQ(r.severity, 2) << c.message;
    EXPECT_THAT(r.messages, ElementsAre(c.message));
  }
  EXPECT_EQ(Var("n"), "undefined variable");

  WriteFile("ws1/long.vmac", "&type first\n&type " + std::string(1 << 20, 'x') + "\n&type last\n");
  r = Run("&r long; &type after");
  EXPECT_EQ(r.severity, 2);
  EXPECT_THAT(r.messages, ElementsAre("Script long: line 2 is too long (more than 1048576 characters)"));

  // A statement too long on a script's line names the script and the line.
  WriteFile("ws1/longer.vmac", "&type first\n&type a; &type " + fits + "x\n&type last\n");
  r = Run("&r longer; &type after");
  EXPECT_EQ(r.severity, 2);
  EXPECT_THAT(r.messages,
              ElementsAre("Script longer: line 2: Statement 2 too long (more than 16384 characters)"));
}

// A script saved with a UTF-8 byte-order mark runs from its first line; a
// mark anywhere else is text as any other.
TEST_F(VmacTest, AScriptSavedWithAByteOrderMarkRunsFromItsFirstLine) {
  WriteFile("ws1/bom.vmac", "\xEF\xBB\xBF&sv first = read\n&type second\n");
  auto r = Run("&r bom");
  EXPECT_EQ(r.severity, 0) << (r.messages.empty() ? "" : r.messages[0]);
  EXPECT_THAT(r.messages, ElementsAre("second"));
  EXPECT_EQ(Var("first"), "undefined variable");  // a script's locals end with it
  WriteFile("ws1/bomglobal.vmac", "\xEF\xBB\xBF&sv .first = read\n");
  EXPECT_EQ(Run("&r bomglobal").severity, 0);
  EXPECT_EQ(Var(".first"), "read");
  WriteFile("ws1/bomlater.vmac", "&type one\n\xEF\xBB\xBF&type two\n");
  r = Run("&r bomlater");
  EXPECT_EQ(r.severity, 2);
}

// [listfile] separates names by blanks, so a name holding a blank or a quote
// comes whole, in the quotes it does not hold; "&do &list" takes it as one.
TEST_F(VmacTest, ListfileGivesNamesWithBlanksWhole) {
  for (const char* name : {"calc x", "calc'q", "calc1"})
    fs::copy_file(root_ / "ws1" / "info" / "dflow.tmp.tdf", root_ / "ws1" / "info" / (std::string(name) + ".tdf"));
  fs::create_directory(root_ / "ws1" / "my files");
  EXPECT_EQ(Value("[listfile calc* -info]"), "'calc x' \"calc'q\" calc1");
  EXPECT_EQ(Value("[listfile my* -directory]"), "'my files'");
  ASSERT_EQ(Run("&sv s = ''; &do t &list [listfile calc* -info]; &sv s = %s%|%t%; &end").severity, 0);
  EXPECT_EQ(Var("s"), "''|'calc x'|\"calc'q\"|calc1");
}

// One rule quotes a value into a list or a command and splits it back: values
// holding either quote or both, blanks at both ends, "%", "&", "[" and ";"
// go through every function that makes or splits lists, [read] and [write],
// &sv and command arguments, and come back as they were.
TEST_F(VmacTest, ValuesComeBackWholeThroughListsFilesAndCommands) {
  const std::vector<std::string> values = {"it's",          "say \"hi\"",    "it's \"x\"", "  both ends  ",
                                           "50% off & 'q'", "[open k s -write]", "a;b",         "'abc'"};
  // Copied line by line, a file is the same file.
  std::string lines, table = "INFO 1\nITEMS 1\nNOTE 40 40 C 0\nRECORDS " + std::to_string(values.size()) + "\n";
  for (const std::string& v : values) {
    lines += v + "\r\n";
    table += v + "\n";
  }
  WriteFile("ws1/lines.txt", lines);
  WriteFile("ws1/info/notes.tdf", table);
  auto copied = Run("&sv u = [open lines.txt st -read]; &sv o = [open copy.txt st -write]; &do i = 1 &to " +
                    std::to_string(values.size()) +
                    "; &sv l = [read %u% st]; &sv w = [write %o% [value l]]; &end; &sv c = [close -all]");
  ASSERT_EQ(copied.severity, 0) << (copied.messages.empty() ? "" : copied.messages[0]);
  EXPECT_EQ(ReadFile("ws1/copy.txt"), lines);

  // [listunique] makes a list [token] and [extract] split into the values
  // (a character item's trailing blanks pad it).
  ASSERT_EQ(Run("&sv l = [listunique notes -info NOTE]").severity, 0);
  EXPECT_EQ(Value("[token [value l] -count]"), std::to_string(values.size()));
  std::vector<std::string> listed, stored = values;
  for (size_t i = 1; i <= values.size(); ++i) listed.push_back(Value("[extract " + std::to_string(i) + " [value l]]"));
  stored[3] = "  both ends";
  EXPECT_THAT(listed, testing::UnorderedElementsAreArray(stored));

  for (size_t i = 0; i < values.size(); ++i) {
    const std::string& v = values[i];
    SCOPED_TRACE(v);
    engine_->SetVariable("v", v);
    EXPECT_EQ(Value("[value v]"), v);
    // [quote] makes one value of it; the list functions read it back.
    ASSERT_EQ(Run("&sv q = [quote [value v]]").severity, 0);
    EXPECT_EQ(Value("[unquote [value q]]"), v);
    EXPECT_EQ(Value("[token [value q] -count]"), "1");
    ASSERT_EQ(Run("&sv l = a [value q],[value q] b").severity, 0);
    EXPECT_EQ(Value("[token [value l] -count]"), "4");
    EXPECT_EQ(Value("[extract 2 [value l]]"), v);
    EXPECT_EQ(Value("[extract 3 [value l]]"), v);
    engine_->DeleteVariable("got");
    ASSERT_EQ(Run("&do i &list [value q]; &sv got = [unquote [value i]]; &end").severity, 0);
    EXPECT_EQ(Var("got"), v);
    // A file of that name: listed alone, one value, and a command's one
    // argument (a Windows name ends in no blank).
    if (v.back() == ' ') continue;
    const std::string folder = "ws1/f" + std::to_string(i);
    fs::create_directory(root_ / folder);
    WriteFile(folder + "/" + v, "x");
    ASSERT_EQ(Run("&sv l = [listfile f" + std::to_string(i) + "\\*]").severity, 0);
    EXPECT_EQ(Value("[token [value l] -count]"), "1");
    EXPECT_EQ(Value("[extract 1 [value l]]"), v);
    auto copiedFile = Run("&sys copy [quote f" + std::to_string(i) + "\\[value v]] got.txt");
    EXPECT_EQ(copiedFile.severity, 0) << (copiedFile.messages.empty() ? "" : copiedFile.messages[0]);
    EXPECT_EQ(ReadFile("ws1/got.txt"), "x");
    fs::remove(root_ / "ws1" / "got.txt");
  }
  // A quote inside a result is a character of its word, never the start of a
  // quoted run that takes the next words with it.
  WriteFile("ws1/it's.txt", "y");
  engine_->SetVariable("f", "it's.txt");
  auto quoted = Run("&sys copy [value f] got.txt");
  EXPECT_EQ(quoted.severity, 0) << (quoted.messages.empty() ? "" : quoted.messages[0]);
  EXPECT_EQ(ReadFile("ws1/got.txt"), "y");
  // Written quotes group as the documentation says.
  EXPECT_EQ(Value("[extract 2 'a b' c d]"), "c");
  EXPECT_EQ(Value("[token 'a b' c d -count]"), "3");
}

// The interpreter reads every text file as the workspace does: a byte-order
// mark at its start is no text of it.
TEST_F(VmacTest, FilesWithAByteOrderMarkReadAsWithout) {
  WriteFile("ws1/h.txt", "\xEF\xBB\xBFhello\r\n");
  EXPECT_EQ(Value("[length [read [open h.txt st -read] st]]"), "5");
  WriteFile("ws1/ortho.img", "\xEF\xBB\xBFIMAGE 4 3 3\n");
  ASSERT_EQ(Run("&describe ortho.img").severity, 0);
  EXPECT_EQ(Var("IMG$NCOLS"), "4");
  WriteFile("ws1/soils/cov.txt", "\xEF\xBB\xBFtopology_polygons 2\n");
  ASSERT_EQ(Run("&describe soils").severity, 0);
  EXPECT_EQ(Var("DSC$TOPOLOGY_POLYGONS"), "2");
}

// Messages name files and datasets as the user does, by their drive path,
// never by the folder the drive maps to; a Linux path the user typed, or one
// no drive holds, stays as it is.
TEST_F(VmacTest, MessagesNameDatasetsByTheirDrivePath) {
  fs::copy(root_ / "ws1" / "roads", root_ / "ws1" / "bad", fs::copy_options::recursive);
  std::ofstream(root_ / "ws1" / "bad" / "arc.geo") << "ARCS 1\nARC 1 zz 2 0 0 50 2\n0 0\n50 0\n";
  const std::string native = (root_ / "ws1").string();
  engine_->RegisterCommand("fails", [&](VmacEngine& e, const CommandCall& call) {
    if (call.rest == "error") e.Error("Cannot write " + native + "/t.txt, " + native + "/u.txt");
    if (call.rest == "warning") e.Warning("(" + native + "/info) is slow");
    throw std::runtime_error("Cannot read " + native + "/x.tdf: gone; /nowhere/y stays");
  });
  struct Case {
    const char* line;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"&describe C:\\ws1\\bad", {"C:\\ws1\\bad\\arc.geo: expected a number, found zz"}},
      {"&describe bad", {"C:\\ws1\\bad\\arc.geo: expected a number, found zz"}},
      {"fails", {"Cannot read C:\\ws1\\x.tdf: gone; /nowhere/y stays"}},
      {"fails error",
       {"Cannot write C:\\ws1\\t.txt, C:\\ws1\\u.txt", "Cannot read C:\\ws1\\x.tdf: gone; /nowhere/y stays"}},
      {"fails warning", {"(C:\\ws1\\info) is slow", "Cannot read C:\\ws1\\x.tdf: gone; /nowhere/y stays"}},
      {"&r /etc/passwd", {"Not a path of a mapped drive: '/etc/passwd'"}},
  };
  for (const Case& c : cases) {
    auto r = Run(c.line);
    EXPECT_EQ(r.severity, 2) << c.line;
    EXPECT_EQ(r.messages, c.messages) << c.line;
  }
}

// A message never carries a control character to the terminal: the bytes of
// a damaged file it echoes, and any command's text, show them escaped
// ("\x1B"; a C1 control "\u009B"); other characters, UTF-8 ones too, stay.
TEST_F(VmacTest, MessagesShowControlCharactersEscaped) {
  fs::copy(root_ / "ws1" / "roads", root_ / "ws1" / "bad", fs::copy_options::recursive);
  std::ofstream(root_ / "ws1" / "bad" / "arc.geo") << "ARCS 1\nARC 1 \x1b[2J\x07\xc2\x9b" "31m 2 0 0 50 2\n0 0\n50 0\n";
  auto r = Run("&describe bad");
  EXPECT_EQ(r.severity, 2);
  EXPECT_THAT(r.messages, ElementsAre("C:\\ws1\\bad\\arc.geo: expected a number, found \\x1B[2J\\x07\\u009B31m"));
  engine_->RegisterCommand("says", [](VmacEngine& e, const CommandCall& call) {
    e.Message("tab\there\r\n\x7f \xc3\xa9\xe2\x80\x94\xc4\x80 " + call.rest);
    e.Warning("bell\x07");
  });
  r = Run("says end");
  EXPECT_THAT(r.messages, ElementsAre("tab\\x09here\\x0D\\x0A\\x7F \xc3\xa9\xe2\x80\x94\xc4\x80 end", "bell\\x07"));
  // A C1 control byte that is no part of a UTF-8 character is escaped too; the
  // same byte inside one ("\xc4\x9b") is kept.
  engine_->RegisterCommand("raw", [](VmacEngine& e, const CommandCall&) { e.Message("1\x9b[31m2 \xc4\x9b \xe2\x9b"); });
  EXPECT_THAT(Run("raw").messages, ElementsAre("1\\x9B[31m2 \xc4\x9b \xe2\\x9B"));
}

// [show convertdrive2unc] answers the network path through the share that
// holds the drive path's folder most closely; without one, the path itself.
TEST_F(VmacTest, ConvertDriveToUncThroughTheShares) {
  platform::files::DriveMap map = platform::files::DriveMap::Empty();
  map.SetDrive('C', root_);
  map.SetDrive('D', root_ / "ws1" / "roads");
  map.SetDrive('T', fs::temp_directory_path());
  map.SetShare("gis", "cdrive", root_);
  map.SetShare("GIS", "Work1", root_ / "ws1");
  platform::files::SetDriveMap(map);
  struct Case {
    const char* path;
    const char* unc;
  };
  const Case cases[] = {
      {"C:\\", "\\\\gis\\cdrive"},
      {"c:\\ws1", "\\\\GIS\\Work1"},
      {"C:\\WS1\\info\\", "\\\\GIS\\Work1\\info"},
      {"D:\\", "\\\\GIS\\Work1\\roads"},
      {"T:\\", "T:\\"},
      {"E:\\", "E:\\"},
  };
  for (const Case& c : cases) {
    auto r = Run(std::string("&s .uncpath [show convertdrive2unc ") + c.path + "]");
    EXPECT_EQ(r.severity, 0) << c.path;
    EXPECT_EQ(Var(".uncpath"), c.unc) << c.path;
  }
}

TEST_F(VmacTest, FilesWorkspacesAndTheCurrentDirectory) {
  EXPECT_EQ(Run("&sys copy notes.txt copy.txt").severity, 0);
  EXPECT_EQ(ReadFile("ws1/copy.txt"), "a note\n");
  EXPECT_EQ(Run("&if [exists copy.txt -file] &then; &sys del copy.txt").severity, 0);
  EXPECT_FALSE(fs::exists(root_ / "ws1" / "copy.txt"));
  EXPECT_EQ(Run("&sys del C:\\ws1\\*.txt").severity, 0);
  EXPECT_FALSE(fs::exists(root_ / "ws1" / "notes.txt"));

  EXPECT_EQ(Run("createworkspace C:\\ws2").severity, 0);
  EXPECT_EQ(Run("createworkspace C:\\ws2").severity, 2);
  EXPECT_EQ(Run("&workspace C:\\WS2").severity, 0);
  EXPECT_EQ(engine_->Workspace(), "C:\\ws2");
  EXPECT_EQ(engine_->GetProperty("workspace"), "C:\\ws2");
  EXPECT_EQ(Value("[exists dflow.tmp -info]"), ".FALSE.");
  EXPECT_EQ(Value("[exists ..\\ws1\\dflow.tmp -info]"), ".TRUE.");
}

}  // namespace

namespace {

TEST(VmacExtensions, LibrariesRegisterTheirCommands) {
  VmacEngine engine;
  EXPECT_EQ(engine.Execute("plugged in").severity, 2);
  EXPECT_THAT(platform::interp::LoadVmacExtensions(engine, VARNELL_TEST_PLUGINS), ElementsAre("libtest_interp_plugin_vmac.so"));
  EXPECT_THAT(engine.Execute("PLUGGED in").messages, ElementsAre("plugged in"));
}

// A library that does not load is named with the loader's reason, and every
// answer to a word no command has names it: a missing library is never
// taken for a refusal.
TEST(VmacExtensions, ALibraryThatFailsToLoadIsNamedWithTheReason) {
  const varnell::testing::TempFolder folder("plugins");
  std::ofstream(folder / "libbroken_vmac.so") << "not a library\n";
  fs::copy_file(fs::path(VARNELL_TEST_PLUGINS) / "libtest_interp_plugin_vmac.so", folder / "libplugin_vmac.so");
  VmacEngine engine;
  EXPECT_THAT(platform::interp::LoadVmacExtensions(engine, folder), ElementsAre("libplugin_vmac.so"));
  ASSERT_EQ(engine.LibraryFailures().size(), 1u);
  const std::string failure = engine.LibraryFailures()[0];
  EXPECT_EQ(failure.rfind("libbroken_vmac.so: ", 0), 0u) << failure;
  EXPECT_GT(failure.size(), std::string("libbroken_vmac.so: ").size());
  auto r = engine.Execute("copy roads roads2");
  EXPECT_EQ(r.severity, 2);
  ASSERT_EQ(r.messages.size(), 1u);
  // The loader's reason names the library's file, shown as a drive path.
  EXPECT_THAT(r.messages[0], testing::StartsWith("Unknown command or not available in this interpreter: copy (a "
                                                 "command library could not be loaded: libbroken_vmac.so: "));
  EXPECT_THAT(r.messages[0], testing::EndsWith(failure.substr(failure.rfind(':')) + ")"));
  EXPECT_THAT(engine.Execute("PLUGGED in").messages, ElementsAre("plugged in"));
}


TEST_F(VmacTest, RelatesAreHeldByNameWithTheirTablesFullPath) {
  WriteFile("ws1/info/wsnames.tdf", "INFO 1\nITEMS 2\nWS_ID 4 5 B 0\nWSNAME 12 12 C 0\nRECORDS 1\n1\tNorth fork\n");
  EXPECT_EQ(Value("[show relates]"), "");
  ASSERT_EQ(Run("relate add names wsnames info ws_id ws_id linear").severity, 0);
  ASSERT_EQ(Run("RELATE ADD upper C:\\ws1\\wsnames INFO WS_ID WS_ID ORDERED RO").severity, 0);
  EXPECT_EQ(Value("[show relates]"), "names upper");
  // A bare table name is kept with the workspace it was found in.
  EXPECT_EQ(Value("[show relate names]"), "C:\\ws1\\wsnames info ws_id ws_id linear rw");
  EXPECT_EQ(Value("[show relate UPPER]"), "C:\\ws1\\wsnames info WS_ID WS_ID ordered ro");
  // The same name again replaces the relate in its place.
  ASSERT_EQ(Run("relate add NAMES wsnames info soils# ws_id link").severity, 0);
  EXPECT_EQ(Value("[show relates]"), "NAMES upper");
  EXPECT_EQ(Value("[show relate names]"), "C:\\ws1\\wsnames info soils# ws_id link rw");
  EXPECT_THAT(Run("relate list").messages,
              ElementsAre("NAMES C:\\ws1\\wsnames info soils# ws_id link rw", "upper C:\\ws1\\wsnames info WS_ID WS_ID ordered ro"));

  struct Case {
    const char* line;
    const char* message;
  };
  const Case refused[] = {
      {"relate add x nosuch info ws_id ws_id linear", "INFO table nosuch does not exist"},
      {"relate add x wsnames info ws_id area linear", "Item area not found in wsnames"},
      {"relate add x wsnames oracle ws_id ws_id linear", "there are no database connections"},
      {"relate add x wsnames info ws_id ws_id sideways", "Unknown relate type sideways"},
      {"relate add x wsnames info ws_id ws_id linear rx", "Unknown relate access rx"},
      {"relate add 1x wsnames info ws_id ws_id linear", "Invalid relate name 1x"},
      {"relate add x wsnames info ws_id", "Usage: RELATE ADD"},
      {"relate drop nosuch", "Relate nosuch does not exist"},
      {"relate rename a b", "Usage: RELATE"},
      {"&sv x = [show relate nosuch]", "Relate nosuch does not exist"},
  };
  for (const Case& c : refused) {
    CommandResult r = Run(c.line);
    EXPECT_EQ(r.severity, 2) << c.line;
    EXPECT_THAT(r.messages, ElementsAre(HasSubstr(c.message))) << c.line;
  }
  EXPECT_EQ(Value("[show relates]"), "NAMES upper");

  ASSERT_EQ(Run("relate drop upper").severity, 0);
  EXPECT_EQ(Value("[show relates]"), "NAMES");
  ASSERT_EQ(Run("relate drop all").severity, 0);
  EXPECT_EQ(Value("[show relates]"), "");
}

// An engine that keeps its relates in the user's settings hands them to the
// next engine of the user; one whose table has lost its to item is not held
// there, and a dropped relate is gone for both.
TEST_F(VmacTest, KeptRelatesReachTheNextEngine) {
  platform::registry::Registry::SetDefaultFile(root_ / "registry.txt");
  WriteFile("ws1/info/wsnames.tdf", "INFO 1\nITEMS 2\nWS_ID 4 5 B 0\nWSNAME 12 12 C 0\nRECORDS 1\n1\tNorth fork\n");
  WriteFile("ws1/info/soils.tdf", "INFO 1\nITEMS 1\nSOIL 4 5 B 0\nRECORDS 0\n");
  engine_->KeepRelatesInSettings();
  ASSERT_EQ(Run("relate add names wsnames info ws_id ws_id linear").severity, 0);
  ASSERT_EQ(Run("relate add soil soils info soil_id soil ordered ro").severity, 0);
  ASSERT_EQ(Run("relate add gone wsnames info ws_id wsname link").severity, 0);
  ASSERT_EQ(Run("relate drop gone").severity, 0);
  // The same name again, in other letters: kept once, in its place.
  ASSERT_EQ(Run("relate add NAMES wsnames info ws_id ws_id linear").severity, 0);
  WriteFile("ws1/info/soils.tdf", "INFO 1\nITEMS 1\nTEXTURE 4 5 B 0\nRECORDS 0\n");

  auto next = [] {
    auto engine = std::make_unique<VmacEngine>();
    engine->KeepRelatesInSettings();
    return engine;
  };
  auto second = next();
  EXPECT_EQ(second->Execute("&sv x = [show relates]").severity, 0);
  EXPECT_EQ(second->GetVariable("x"), "NAMES");
  ASSERT_NE(second->FindRelate("names"), nullptr);
  EXPECT_EQ(second->FindRelate("names")->Definition(), "C:\\ws1\\wsnames info ws_id ws_id linear rw");
  // An engine made on its own holds none.
  EXPECT_TRUE(VmacEngine().Relates().empty());

  // The relate whose table lost its item comes back with the table mended.
  WriteFile("ws1/info/soils.tdf", "INFO 1\nITEMS 1\nSOIL 4 5 B 0\nRECORDS 0\n");
  EXPECT_EQ(next()->Relates().size(), 2u);
  EXPECT_EQ(second->Execute("relate drop soil").severity, 0);  // not held there, but kept: it goes
  EXPECT_EQ(second->Execute("relate drop names").severity, 0);
  EXPECT_TRUE(next()->Relates().empty());
  ASSERT_EQ(Run("relate add names wsnames info ws_id ws_id linear").severity, 0);
  ASSERT_EQ(Run("relate drop all").severity, 0);
  EXPECT_TRUE(next()->Relates().empty());
  platform::registry::Registry::SetDefaultFile(platform::registry::Registry::DefaultFilePath());
}

}  // namespace
