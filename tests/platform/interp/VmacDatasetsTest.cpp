// The Vmac engine over a small workspace: [exists], text and item functions,
// &describe, lists, files, relates, and messages that name datasets.

#include "VmacFixture.h"
#include "platform/interp/tsvaskapi.h"

namespace {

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

// A table of a coverage that is there and cannot be read is the error it
// is, naming the table, never .FALSE. as if it were not there; the
// coverage itself is still there, and a table that is absent is still none.
TEST_F(VmacTest, ExistsSaysADamagedTableRatherThanTakingItForNone) {
  WriteFile("ws1/soils/tic.tdf", "INFO 1\nITEMS 3\nIDTIC 4 5 B 0\n");  // cut short in its items
  auto r = Run("&sv x = [exists soils -tic]");
  EXPECT_EQ(r.severity, 2);
  ASSERT_FALSE(r.messages.empty());
  EXPECT_THAT(r.messages[0], HasSubstr("tic.tdf"));
  EXPECT_EQ(Value("[exists soils -cover]"), ".TRUE.");
  EXPECT_EQ(Value("[exists soils -route.x]"), ".FALSE.");
  WriteFile("ws1/soils/tic.tdf", "INFO 1\nITEMS 3\nIDTIC 4 5 B 0\nXTIC 8 18 F 5\nYTIC 8 18 F 5\nRECORDS 0\n");
  EXPECT_EQ(Value("[exists soils -tic]"), ".FALSE.");  // read whole: no tics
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
  // Numbers are one value each by what the item keeps, as statistics groups
  // them: 0.125 and 0.12 are two values, both shown 0.12; -0.001 shows 0.00.
  WriteFile("ws1/info/vals.tdf",
            "INFO 1\nITEMS 1\nV 8 8 F 2\nRECORDS 4\n0.125\n0.12\n-0.001\n0.12\n");
  EXPECT_EQ(Value("[listunique vals -info V]"), "0.00 0.12 0.12");
  // A text that is no number in a numeric item is named, never sorted as 0.
  WriteFile("ws1/info/vals.tdf", "INFO 1\nITEMS 1\nV 4 5 B 0\nRECORDS 2\n5\nx1\n");
  auto refused = Run("&sv x = [listunique vals -info V]");
  EXPECT_EQ(refused.severity, 2);
  ASSERT_FALSE(refused.messages.empty());
  EXPECT_THAT(refused.messages.front(), ::testing::HasSubstr("Item V of record 2 holds 'x1', not a number"));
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

// A table that is there and cannot be read is the error it is, naming it,
// in every list kind that reads one, as [exists] says it; a table, a
// coverage or a folder that is not there still gives no list.
TEST_F(VmacTest, ListsSayADamagedTableRatherThanListingNothing) {
  auto list = [&](ListKind kind, const char* args) { return engine_->GetList(kind, args); };
  WriteFile("ws1/info/dflow.tmp.tdf", "INFO 1\nITEMS 3\nCLASS 4 5 B 0\n");  // cut short in its items
  WriteFile("ws1/soils/pat.tdf", "INFO 1\nITEMS 1\nNAME 8 8 C 0\nRECORDS 2\n");  // two records said, none there
  WriteFile("ws1/info/calc.tdf", "INFO 1\nITEMS 1\nN 4 5 B 0\nRECORDS 2\n1\n12x\n");  // a value that is no number
  const struct {
    ListKind kind;
    const char* args;
    const char* named;
  } damaged[] = {
      {ListKind::Item, "C:\\ws1\\dflow.tmp -INFO", "dflow.tmp"},
      {ListKind::Unique, "C:\\ws1\\dflow.tmp -info CLASS", "dflow.tmp"},
      {ListKind::Item, "C:\\ws1\\soils -poly", "pat"},
      {ListKind::Unique, "C:\\ws1\\soils -poly NAME", "pat"},
      {ListKind::Unique, "C:\\ws1\\calc -info N", "calc"},
  };
  for (const auto& c : damaged) {
    SCOPED_TRACE(c.args);
    try {
      auto got = list(c.kind, c.args);
      ADD_FAILURE() << "listed " << (got ? std::to_string(got->size()) + " names" : "nothing, as if absent");
    } catch (const platform::workspace::WorkspaceError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.named));
    }
  }
  EXPECT_FALSE(list(ListKind::Item, "C:\\ws1\\nosuch -INFO"));
  EXPECT_FALSE(list(ListKind::Item, "C:\\ws1\\roads -node"));
  EXPECT_FALSE(list(ListKind::Unique, "C:\\ws1\\roads -line nosuch"));
  EXPECT_FALSE(list(ListKind::Cover, "C:\\nowhere"));
  EXPECT_THAT(*list(ListKind::Unique, "C:\\ws1\\roads -line roads-id"), ElementsAre("10", "20"));
  // Through the C function, damage has an answer of its own; what is not
  // there keeps the answer of no list.
  platform::interp::ScopedEngine hook(std::make_shared<VmacEngine>());
  ASSERT_EQ(TS_Initialize(), 0);
  auto answer = [](int kind, std::string arguments) {
    int count = -1;
    const int got = TS_GetList(kind, arguments.data(), &count);
    EXPECT_EQ(count, got == 0 ? count : 0) << arguments;
    return got;
  };
  for (const auto& c : damaged)
    EXPECT_EQ(answer(c.kind == ListKind::Item ? TS_LIST_ITEM : TS_LIST_UNIQUE, c.args), TS_LIST_FAILED) << c.args;
  EXPECT_EQ(answer(TS_LIST_ITEM, "C:\\ws1\\nosuch -INFO"), TS_LIST_NONE);
  EXPECT_EQ(answer(TS_LIST_UNIQUE, "C:\\ws1\\roads -line nosuch"), TS_LIST_NONE);
  EXPECT_EQ(answer(TS_LIST_COVER, "C:\\nowhere"), TS_LIST_NONE);
  EXPECT_EQ(answer(TS_LIST_UNIQUE, "C:\\ws1\\roads -line roads-id"), 0);
  TS_Exit(0);
  // The commands a client whose list methods give no answer asks after an
  // empty list (tributa's GetItem and GetUnique) fail with the reason for
  // damage, and run for what is not there.
  const struct {
    const char* line;
    const char* named;  // "" for a command that runs
  } asked[] = {
      {"&if [iteminfo C:\\ws1\\soils -poly ID -exists] &then;", "pat"},
      {"&if [iteminfo C:\\ws1\\dflow.tmp -INFO ID -exists] &then;", "dflow.tmp"},
      {"&if [iteminfo C:\\ws1\\soils -poly NAME -exists] &then; &type [listunique C:\\ws1\\soils -poly NAME]", "pat"},
      {"&if [iteminfo C:\\ws1\\calc -info N -exists] &then; &type [listunique C:\\ws1\\calc -info N]", "calc"},
      {"&if [iteminfo C:\\ws1\\nosuch -poly ID -exists] &then;", ""},
      {"&if [iteminfo C:\\ws1\\roads -line nosuch -exists] &then; &type [listunique C:\\ws1\\roads -line nosuch]", ""},
      {"&if [iteminfo C:\\ws1\\roads -line roads-id -exists] &then; &type [listunique C:\\ws1\\roads -line roads-id]", ""},
  };
  for (const auto& c : asked) {
    const CommandResult r = Run(c.line);
    EXPECT_EQ(r.severity, *c.named ? 2 : 0) << c.line;
    if (*c.named) EXPECT_THAT(r.messages, ElementsAre(HasSubstr(c.named))) << c.line;
  }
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
      {"&describe C:\\ws1\\bad", {"C:\\ws1\\bad\\arc.geo: line 2: expected a whole number, found zz"}},
      {"&describe bad", {"C:\\ws1\\bad\\arc.geo: line 2: expected a whole number, found zz"}},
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
  EXPECT_THAT(r.messages, ElementsAre("C:\\ws1\\bad\\arc.geo: line 2: expected a whole number, found \\x1B[2J\\x07\\u009B31m"));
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
      {"relate add x nosuch info ws_id ws_id linear", "INFO table nosuch of relate x does not exist"},
      {"relate add x wsnames info ws_id area linear", "Item area not found in wsnames"},
      {"relate add x wsnames oracle ws_id ws_id linear", "there are no database connections"},
      {"relate add x wsnames info ws_id ws_id sideways", "Unknown relate type sideways"},
      {"relate add x wsnames info ws_id ws_id linear rx", "Unknown relate access rx"},
      {"relate add 1x wsnames info ws_id ws_id linear", "Invalid relate name '1x': it does not begin with a letter"},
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

// A kept relate whose table is there but cannot be read is no relate gone:
// the next engine holds it as it was kept, and a use of it says why its
// table cannot be read (never "does not exist").
TEST_F(VmacTest, AKeptRelateWhoseTableCannotBeReadIsHeldAndItsUseSaysWhy) {
  platform::registry::Registry::SetDefaultFile(root_ / "registry.txt");
  WriteFile("ws1/info/soils.tdf", "INFO 1\nITEMS 1\nSOIL 4 5 B 0\nRECORDS 1\n7\n");
  engine_->KeepRelatesInSettings();
  ASSERT_EQ(Run("relate add soil soils info soil_id soil ordered ro").severity, 0);
  WriteFile("ws1/info/soils.tdf", "INFO 1\nITEMS 1\nSOIL 4 5 B 0\nRECORDS 3\n7\n");  // records cut short

  VmacEngine next;
  next.KeepRelatesInSettings();
  const platform::interp::Relate* held = next.FindRelate("soil");
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->Definition(), "C:\\ws1\\soils info soil_id soil ordered ro");
  try {
    (void)next.ReadRelateTable(held->name, held->table);
    ADD_FAILURE() << "a damaged table was read";
  } catch (const VmacError& e) {
    EXPECT_THAT(e.what(), HasSubstr("Relate soil: the table C:\\ws1\\soils cannot be read"));
  }
  ASSERT_EQ(next.Execute("relate drop all").severity, 0);
  platform::registry::Registry::SetDefaultFile(platform::registry::Registry::DefaultFilePath());
}

}  // namespace
