// The Vmac engine running scripts: arguments, dialogues, severities.

#include "VmacFixture.h"

namespace {

TEST_F(VmacTest, ScriptsWithArguments) {
  // The leading-dot .junk is read back after the script returns, unlike the &args locals, and
  // &return skips the last line, so .junk never becomes NOT REACHED. The cases below expect soils
  // to give POLYGONS, roads ARCS and elev OTHER.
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
  // rest:rest gathers every remaining word into rest. For "sum 4 a b c", total runs 0+1+2+3+4 =
  // 10, and the &list loop leaves .words at the last word, c.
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
  // With c = 1 the first &if appends -then, otherwise its &else block appends -else. The false &if
  // governs the whole nested &if/&else with both &do blocks, so never is not assigned and only
  // -end follows.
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
  // &type before runs, then &return &error ends the script with its text as the message, so after
  // is never typed.
  WriteFile("ws1/fails.vmac", "&type before\n&return &error Script stopped\n&type after\n");
  struct Case {
    const char* line;
    const char* variable;
    const char* value;
  };
  // A script name may drop the .vmac extension and may be relative to the current workspace
  // C:\ws1. Both &r and &run run a script.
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
  // A failing script stops the caller's line too, so the statement after the semicolon is not run.
  auto r = Run("&r fails; &type not reached");
  EXPECT_EQ(r.severity, 2);
  EXPECT_THAT(r.messages, ElementsAre("before", "Script stopped"));
  EXPECT_EQ(Run("&r nosuch").severity, 2);
}

// A dialogue like the table manager's: "sel" selects, "q" ends, others are recorded.
struct RecordingDialogue : Dialogue {
  std::vector<std::string> seen;
  // Returning false ends the dialogue and leaves whatever follows on the input queued, while true
  // asks for the next statement. Leading blanks are stripped because statements after a semicolon,
  // as in "tables; first", can start with one.
  bool Statement(VmacEngine& engine, std::string_view statement) override {
    std::string s(statement);
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    if (s == "q" || s == "quit") return false;
    // sel does not return here, so it is both applied to the engine and recorded in seen.
    if (s.rfind("sel ", 0) == 0) engine.SelectTable(s.substr(4));
    if (s == "fail") throw VmacError("failed in the dialogue");
    if (s == "bad") {  // reported; the dialogue goes on with the next queued line
      // Error raises the line's severity without throwing, and SkipInputLine drops only the rest
      // of the current input line, whereas a thrown VmacError drops all unread input.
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
  // The tables command feeds the dialogue the rest of its own line, then the queued strings.
  // Statements starting with & are run by the engine itself, so junk is set and the &if picks
  // statistics and sum area while none is skipped.
  engine_->RegisterCommand("tables", [&](VmacEngine& e, const CommandCall&) { e.RunDialogue(dialogue); });
  engine_->PushString("sel dflow.tmp");
  engine_->PushString("&sv junk = [show number total]; additem x");
  engine_->PushString("&if %junk% gt 1 &then; statistics; sum area; &else; none");
  engine_->PushString("q; leftover");
  engine_->PushString("next");
  // first comes from the command's own line. q in the fourth queued string ends the dialogue,
  // leaving leftover and next queued.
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
  // The throw gives severity 2 and discards never, so the next tables reads nothing.
  EXPECT_EQ(Run("tables").severity, 2);
  Run("tables");
  EXPECT_TRUE(dialogue.seen.empty());

  // A reported error passes over the rest of its input line only, and the
  // line's severity is the highest seen.
  dialogue.seen.clear();
  engine_->PushString("bad; skipped; &type skipped too");
  engine_->PushString("&if 1 = 1 &then; bad; skipped");
  engine_->PushString("read; q; kept");
  // one is recorded and bad skips skipped. Each queued line containing bad yields one error and
  // loses its rest. read is recorded, then q ends the dialogue and leaves kept: three errors in
  // all, severity 2.
  r = Run("tables; one; bad; skipped");
  EXPECT_EQ(r.severity, 2);
  EXPECT_THAT(r.messages, ElementsAre("bad statement", "bad statement", "bad statement"));
  EXPECT_THAT(dialogue.seen, ElementsAre("one", "read"));
  dialogue.seen.clear();
  // The previous line's severity does not carry into this Execute.
  EXPECT_EQ(Run("tables").severity, 0);
  EXPECT_THAT(dialogue.seen, ElementsAre("kept"));

  // A prompting command reads the rest of its line, then queued lines.
  std::vector<std::string> answers;
  engine_->RegisterCommand("ask", [&](VmacEngine& e, const CommandCall&) {
    while (auto input = e.NextInput()) answers.push_back(*input);
  });
  engine_->PushString("n; n; ");
  // The first two answers are empty: one comes from [unquote ' '] and one from the empty statement
  // between the semicolons. The queued "n; n; " gives only two answers.
  Run("ask; [unquote ' ']; ;x");
  EXPECT_THAT(answers, ElementsAre("", "", "x", "n", "n"));
}

TEST_F(VmacTest, SeveritiesAndMessages) {
  struct Case {
    const char* line;
    int severity;
    const char* message;  // a part of the first message, or ""
  };
  // Severity 0 is success, 1 a warning and 2 an error. The endless &while loop is cut off by a
  // statement limit, and &sys refuses shell commands and paths outside the drive map.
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
    // std::string::at past the end throws std::out_of_range, which the engine also turns into
    // severity 2.
    if (call.rest == "range") (void)std::string("x").at(5);
    throw std::runtime_error("broken " + call.rest);
  });
  // The exception's what() text is the only message, and the rest of the line is skipped.
  auto thrown = Run("throws it; &type not reached");
  EXPECT_EQ(thrown.severity, 2);
  EXPECT_THAT(thrown.messages, ElementsAre("broken it"));
  EXPECT_EQ(Run("throws range").severity, 2);
  EXPECT_EQ(Run("&type fine").severity, 0);

  // The &severity &error &ignore set by an earlier Execute does not persist, so here the unknown
  // command stops the line after one message.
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
  // outer has no &ignore of its own, so the failure in fails ends outer before "outer goes on";
  // only the top-level &ignore lets after run. ignoring's own &ignore lets it go on past returns.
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
    // In each case the severity stays 2 even when later statements ran.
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
  // Without &fail a warning only gives severity 1. With &fail the warning is followed by the
  // stopped message and severity 2. strict.vmac stops despite its own &error &ignore, but a
  // caller's &error &ignore lets after run, and a later &warning &ignore cancels &fail. A
  // command's warning does not stop commandwarns at once; the stop comes after its last line.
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

}  // namespace
