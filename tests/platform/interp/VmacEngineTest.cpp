// The Vmac engine over a small workspace: statements, variables, numbers,
// loops, &if branches and blocks, and the limits of a statement.

#include "VmacFixture.h"

namespace {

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

// A function reads its numbers as the interpreter writes them, by the one
// reader of file text: one sign at most ("+-5" is no number, as "--5" is
// not), digits, "." and an exponent; no hexadecimal, nothing beyond a double.
TEST_F(VmacTest, FunctionsReadNumbersByTheOneReader) {
  for (const char* text : {"+-5", "-+5", "0x10", "nan", "inf", "1e400", "1,5"}) {
    const auto r = Run(std::string("&sv x = [abs ") + text + "]");
    EXPECT_EQ(r.severity, 2) << text;
  }
  EXPECT_EQ(Value("[abs +5]"), "5");
  EXPECT_EQ(Value("[abs -0]"), "0");
  EXPECT_EQ(Value("[abs -1.5e3]"), "1500");
  EXPECT_EQ(Value("[abs 1e-400]"), "0");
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
      // A function's result is named with the place in its result.
      {"&type [value n]", "[value] gave a text holding a control character (code 2 at its position 3), which a statement cannot hold"},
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

}  // namespace
