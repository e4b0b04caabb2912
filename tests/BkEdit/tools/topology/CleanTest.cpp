// frmClean through the host stand-in and the scripted engine: the command
// lines of a dialog run and of a batch, the locale's separator, the lock
// lines, the point-only refusal, the checks before a run, and script blocks
// saved and loaded back.

#include "LayoutCheck.h"
#include "NewDatasets.h"
#include "TopologyTest.h"
#include "frmClean.h"
#include "platform/host/Names.h"

using varnell::testing::NewCoverage;

namespace bkedit::testing {
namespace {

using ::testing::ElementsAre;

class CleanTest : public TopologyTest {
 protected:
  static frmClean& Clean(ui::Form& f) { return dynamic_cast<frmClean&>(f); }
};

TEST_F(CleanTest, ADialogRunSendsOneCleanLineAndCleaningInPlaceTakesASchemaWriteLock) {
  engine_->On("Clean *").Message("Cleaned 12 arcs");
  StartTool("BkClean", {"C:\\data\\soils"}, "frmClean", [&](ui::Form& f) {
    frmClean& form = Clean(f);
    EXPECT_EQ(Running(), "1");
    EXPECT_FALSE(form.BatchView());
    EXPECT_EQ(form.txtInCov.Text(), "C:\\data\\soils");
    EXPECT_EQ(form.txtOutCov.Text(), "C:\\data\\soils");
    EXPECT_EQ(form.txtDangle.Text(), "0.5");
    EXPECT_EQ(form.txtFuzzy.Text(), "0.002");
    EXPECT_EQ(form.lblUnits[0].Caption(), "m");
    user_.AnswerNextBox(ui::vbYes, "These coverages will be changed in place:\r\nC:\\data\\soils\r\nClean them all the same?");
    user_.AnswerNextBox(ui::vbNo, "Clean was successfully executed.");
    user_.Click(form.cmdOK);
  });
  EXPECT_THAT(Commands(),
              ElementsAre("Precision Single Highest", "Clean C:\\data\\soils C:\\data\\soils 0.5 0.002 Poly"));
  EXPECT_THAT(Runner().runLog, ElementsAre("Clean C:\\data\\soils C:\\data\\soils 0.5 0.002 Poly", "Cleaned 12 arcs", ""));
  ASSERT_EQ(jobs_.size(), 1u);
  EXPECT_EQ(jobs_[0].verb, "Clean");
  EXPECT_EQ(jobs_[0].title, "Clean");
  EXPECT_EQ(jobs_[0].refreshWord, 1);
  EXPECT_EQ(jobs_[0].refreshType, platform::host::kDatasetFeatureDataset);
  EXPECT_TRUE(jobs_[0].showLogOnSuccess);
  EXPECT_THAT(*jobs_[0].locks, ElementsAre("LOCKMANAGER C:\\data\\soils SET SCHEMAWRITE"));
  EXPECT_TRUE(user_.Pending().empty());
  EXPECT_EQ(ui::Forms::Find("frmClean"), nullptr);
  EXPECT_EQ(Running(), "0");
}

TEST_F(CleanTest, ACommaLocaleShowsCommasAndSendsPoints) {
  platform::rt::ScopedLocale comma({',', '.', 1031});
  StartTool("BkClean", {"C:\\data\\soils"}, "frmClean", [&](ui::Form& f) {
    frmClean& form = Clean(f);
    EXPECT_EQ(form.txtDangle.Text(), "0,5");
    EXPECT_EQ(form.txtFuzzy.Text(), "0,002");
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(3)), "0,5");
    user_.AnswerNextBox(ui::vbYes, "Clean them all the same?");
    user_.AnswerNextBox(ui::vbNo, "Clean was successfully executed.");
    user_.Click(form.cmdOK);
  });
  EXPECT_THAT(Commands(),
              ElementsAre("Precision Single Highest", "Clean C:\\data\\soils C:\\data\\soils 0.5 0.002 Poly"));
}

// Numbers go to the interpreter as the values the checks accepted, with "."
// and without group separators, whatever was typed. A number with a
// thousands separator is refused ("1,5" with "." as decimal separator would
// be fifteen), never sent as typed.
TEST_F(CleanTest, NumbersAreSentAsTheirValuesInTheInterpretersForm) {
  struct Case {
    platform::rt::Locale locale;
    const char* dangle;
    const char* fuzzy;
    const char* words;  // the two numbers of the command line; null: refused
  } cases[] = {
      {{'.', ',', 1033}, "+.25", "0.0010", "0.25 0.001"},
      {{'.', ',', 1033}, "1000.5", "2E-3", "1000.5 0.002"},
      {{',', '.', 1031}, "1234,5", "0,002", "1234.5 0.002"},
      {{',', '.', 1031}, "7", "1,5E-2", "7 0.015"},
      {{'.', ',', 1033}, "1,5", "0.002", nullptr},
      {{'.', ',', 1033}, "0.5", "1,000.5", nullptr},
      {{',', '.', 1031}, "1.234,5", "0,002", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dangle) + " " + c.fuzzy);
    platform::rt::ScopedLocale locale(c.locale);
    engine_->ClearLog();
    StartTool("BkClean", {"C:\\data\\soils"}, "frmClean", [&](ui::Form& f) {
      frmClean& form = Clean(f);
      user_.SetText(form.txtDangle, c.dangle);
      user_.SetText(form.txtFuzzy, c.fuzzy);
      if (!c.words) {
        user_.AnswerNextBox(ui::vbOK, "must be specified as a numeric value");
      } else {
        user_.AnswerNextBox(ui::vbYes, "Clean them all the same?");
        user_.AnswerNextBox(ui::vbNo, "Clean was successfully executed.");
      }
      user_.Click(form.cmdOK);
      if (form.IsLoaded()) user_.Click(form.cmdCancel);
    });
    if (c.words) {
      EXPECT_THAT(Commands(), ElementsAre("Precision Single Highest", std::string("Clean C:\\data\\soils "
                                                                                  "C:\\data\\soils ") +
                                                                          c.words + " Poly"));
    } else {
      EXPECT_THAT(Commands(), ElementsAre());
    }
    EXPECT_TRUE(user_.Pending().empty());
  }
}

TEST_F(CleanTest, ABatchOfThreeRowsSendsThreeLinesAndReadLocksWhatIsCleanedIntoAnotherCoverage) {
  SetTolerances("mixed", "0.003", "0");  // a fuzzy tolerance of 0 would be refused
  StartTool("BkClean", {"C:\\data\\soils", "C:\\data\\roads", "C:\\data\\mixed"}, "frmClean", [&](ui::Form& f) {
    frmClean& form = Clean(f);
    EXPECT_TRUE(form.BatchView());
    EXPECT_EQ(form.ctlBatch1.Rows(), 4);  // the caption row and three runs
    EXPECT_EQ(form.txtInCov.Text(), "C:\\data\\mixed");  // the last row is shown
    user_.ClickCell(form.ctlBatch1, 2, 2);  // a new row: the dialog shows it and takes the focus
    user_.TypeIntoCell(form.ctlBatch1, 2, 2, "C:\\data\\roads2\n");
    EXPECT_EQ(user_.Boxes().size(), 0u);
    // Two of the three rows clean in place: one question names both.
    user_.AnswerNextBox(ui::vbYes, "These coverages will be changed in place:\r\nC:\\data\\soils\r\n"
                                   "C:\\data\\mixed\r\nClean them all the same?");
    user_.AnswerNextBox(ui::vbNo, "Clean was successfully executed.");
    user_.Click(form.cmdOK);
  });
  EXPECT_THAT(Commands(), ElementsAre("Precision Single Highest", "Clean C:\\data\\soils C:\\data\\soils 0.5 0.002 Poly",
                                      "Clean C:\\data\\roads C:\\data\\roads2 0.25 0.001 Poly",
                                      "Clean C:\\data\\mixed C:\\data\\mixed 0 0.003 Poly"));
  ASSERT_EQ(jobs_.size(), 1u);
  EXPECT_THAT(*jobs_[0].locks, ElementsAre("LOCKMANAGER C:\\data\\soils SET SCHEMAWRITE",
                                           "LOCKMANAGER C:\\data\\roads SET READ",
                                           "LOCKMANAGER C:\\data\\mixed SET SCHEMAWRITE"));
}

// A key in a field changes the grid's cells as it changed the field: the
// cell is changed where it is (each key copied the whole text twice, so
// typing grew with the square of the text), and the cells hold the field's
// text after every kind of key, over one row and over a selection of rows,
// and after a cell was written by other means.
TEST_F(CleanTest, AKeyInAFieldChangesItsCellsAsItChangesTheField) {
  SetTolerances("mixed", "0.003", "0");
  StartTool("BkClean", {"C:\\data\\soils", "C:\\data\\roads", "C:\\data\\mixed"}, "frmClean", [&](ui::Form& f) {
    frmClean& form = Clean(f);
    ctlBatch& grid = form.ctlBatch1;
    const GridColumn out = ColumnAt(2), fuzzy = ColumnAt(4);
    const int row = grid.CurrentRow();
    auto expectCells = [&](GridColumn column, const ui::TextBox& field) {
      for (int r = std::min(row, grid.FirstSelectedRow()); r <= std::max(row, grid.LastSelectedRow()); ++r)
        EXPECT_EQ(grid.GetCell(r, column), field.Text()) << "row " << r;
    };
    user_.Type(form.txtOutCov, "C:\\data\\" + std::string(200, 'x'));
    expectCells(out, form.txtOutCov);
    const char* where = grid.TextMatrix(row, ColumnNumber(out)).data();
    user_.Type(form.txtOutCov, "y");
    EXPECT_EQ(grid.TextMatrix(row, ColumnNumber(out)).data(), where) << "the cell was written anew";
    user_.Press(form.txtOutCov, ui::vbKeyBack);
    user_.Press(form.txtOutCov, ui::vbKeyHome);
    for (int i = 0; i < 3; ++i) user_.Press(form.txtOutCov, ui::vbKeyRight);
    user_.Press(form.txtOutCov, ui::vbKeyDelete);
    user_.Type(form.txtOutCov, "D");
    user_.Press(form.txtOutCov, ui::vbKeyRight, ui::vbShiftMask);
    user_.Type(form.txtOutCov, "A");
    expectCells(out, form.txtOutCov);
    EXPECT_EQ(form.txtOutCov.Text(), "C:\\DAta\\" + std::string(200, 'x'));
    // Written by code meanwhile: the next key writes the field's text whole.
    grid.SetCell(row, out, "C:\\data\\other");
    user_.Press(form.txtOutCov, ui::vbKeyEnd);
    user_.Type(form.txtOutCov, "z");
    expectCells(out, form.txtOutCov);
    user_.TypeOver(form.txtOutCov, "C:\\data\\soils2");
    expectCells(out, form.txtOutCov);
    // Over a selection of rows.
    user_.ClickCell(grid, 1, 4);
    user_.Press(grid, ui::vbKeyDown, ui::vbShiftMask);
    user_.Press(grid, ui::vbKeyDown, ui::vbShiftMask);
    user_.Type(form.txtFuzzy, "0.0125");
    user_.Press(form.txtFuzzy, ui::vbKeyBack);
    EXPECT_EQ(grid.LastSelectedRow() - grid.FirstSelectedRow(), 2);
    expectCells(fuzzy, form.txtFuzzy);
    EXPECT_EQ(grid.GetCell(2, fuzzy), "0.012");
    user_.Click(form.cmdCancel);
  });
}

TEST_F(CleanTest, TheLoadedFormStandsAsDesignedWithItsButtonsInsideTheirFrame) {
  // Loading applies the layout numbers, the shared button numbers first. The
  // arrow is drawn on the batch button, beside its caption.
  StartTool("BkClean", {"C:\\data\\soils"}, "frmClean", [&](ui::Form& f) {
    frmClean& form = Clean(f);
    EXPECT_THAT(layout::LayoutProblems(form, {{"cmdBatch", "picArrow"}}), ::testing::IsEmpty());
    for (ui::Control* button : {static_cast<ui::Control*>(&form.cmdOK), static_cast<ui::Control*>(&form.cmdCancel),
                                static_cast<ui::Control*>(&form.cmdHelp), static_cast<ui::Control*>(&form.cmdBatch)}) {
      EXPECT_EQ(button->Left(), 60) << button->Name();
      EXPECT_EQ(button->Width(), 1095) << button->Name();
    }
    user_.Click(form.cmdCancel);
  });
}

// The browse buttons (graphical) show the browse picture: a 16-pixel
// folder, yellow inside below its top third, on the grey the buttons show.
// Tab goes through the form in its reading order: the fields and their
// browse buttons top to bottom, the feature class's chosen option (the
// group is one stop), then the buttons; Shift+Tab back. The arrows move the
// choice between Poly and Line. Esc is the form's Cancel.
TEST_F(CleanTest, TabGoesThroughTheFormInItsOrder) {
  StartTool("BkClean", {"C:\\data\\soils"}, "frmClean", [&](ui::Form& f) {
    frmClean& form = Clean(f);
    user_.Focus(form.txtOutCov);
    const int chosen = form.optFeatureClass[0].Value() ? 0 : 1;
    ASSERT_TRUE(form.optFeatureClass[chosen].Value());
    const std::vector<ui::Control*> order = {&form.cmdGetOutCov, &form.txtDangle, &form.txtFuzzy,
                                             &form.optFeatureClass[chosen], &form.cmdOK, &form.cmdCancel,
                                             &form.cmdHelp};
    for (ui::Control* next : order) {
      user_.Press(form, ui::vbKeyTab);
      EXPECT_EQ(form.ActiveControl(), next) << next->Name() << " " << next->Index();
    }
    for (auto at = order.rbegin() + 1; at != order.rend(); ++at) {
      user_.Press(form, ui::vbKeyTab, ui::vbShiftMask);
      EXPECT_EQ(form.ActiveControl(), *at) << (*at)->Name();
    }
    user_.Press(form, ui::vbKeyTab, ui::vbShiftMask);
    EXPECT_EQ(form.ActiveControl(), &form.txtOutCov);
    user_.Press(form.optFeatureClass[chosen], ui::vbKeyDown);
    EXPECT_EQ(form.ActiveControl(), &form.optFeatureClass[1 - chosen]);
    EXPECT_TRUE(form.optFeatureClass[1 - chosen].Value());
    EXPECT_FALSE(form.optFeatureClass[chosen].Value());
    user_.Press(form, ui::vbKeyEscape);
  });
  EXPECT_EQ(ui::Forms::Find("frmClean"), nullptr);
  EXPECT_TRUE(Commands().empty());
}

TEST_F(CleanTest, TheBrowseButtonsShowTheBrowsePicture) {
  StartTool("BkClean", {"C:\\data\\soils"}, "frmClean", [&](ui::Form& f) {
    frmClean& form = Clean(f);
    for (ui::CommandButton* browse : {&form.cmdGetInCov, &form.cmdGetOutCov}) {
      SCOPED_TRACE(browse->Name());
      EXPECT_EQ(browse->Style(), 1);
      const ui::Picture& picture = browse->Picture();
      ASSERT_TRUE(picture.HasPixels());
      EXPECT_EQ(picture.Width, 16);
      EXPECT_EQ(picture.Height, 16);
      EXPECT_EQ(picture.PixelAt(8, 10), 0xFFFF00u);  // inside the folder
      EXPECT_EQ(picture.PixelAt(8, 0), 0xC0C0C0u);   // above it: the grey
    }
    user_.Click(form.cmdCancel);
  });
}

TEST_F(CleanTest, WithoutAProcessingModeOkWarnsOnceAndRunsNothing) {
  // No processing mode, and no workstation (the interpreter server registered one).
  SaveToolSetting(GetProcessKey(), "VaskServer", "ProcessRemotely", "-1");
  platform::registry::Registry::Default().DeleteValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\Varnell\\Tessaly\\Workstation\\8.0",
                                                      "SourceDir");
  StartTool("BkClean", {"C:\\data\\soils"}, "frmClean", [&](ui::Form& f) {
    frmClean& form = Clean(f);
    user_.AnswerNextBox(ui::vbOK);
    user_.Click(form.cmdOK);
    EXPECT_TRUE(form.IsLoaded());
    user_.Click(form.cmdCancel);
  });
  EXPECT_EQ(user_.Boxes().size(), 1u);
  EXPECT_TRUE(jobs_.empty());
  EXPECT_TRUE(Commands().empty());
}

TEST_F(CleanTest, PointCoveragesAreRefusedFromTheSelectionAndFromTheField) {
  std::string input = "C:\\data";
  SaveInputPath(input);
  user_.AnswerNextBox(ui::vbOK, "C:\\data\\wells");
  StartTool("BkClean", {"C:\\data\\wells"}, "frmClean", [&](ui::Form& f) {
    frmClean& form = Clean(f);
    EXPECT_EQ(form.txtInCov.Text(), "");
    user_.AnswerNextBox(ui::vbOK, "C:\\data\\wells");
    user_.Type(form.txtInCov, "wells\n");  // a bare name is looked for in the input folder
    EXPECT_EQ(form.txtInCov.Text(), "");
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(1)), "");
    user_.AnswerNextBox(ui::vbOK, "must be given.");
    user_.Click(form.cmdOK);  // nothing to run: the required input is empty, and said so
    EXPECT_TRUE(form.IsLoaded());
    user_.Click(form.cmdCancel);
  });
  EXPECT_EQ(user_.Boxes().size(), 3u);
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(Running(), "0");
}

TEST_F(CleanTest, AFieldTypedIntoIsCheckedAtOkWhateverKeysFollowed) {
  StartTool("BkClean", {}, "frmClean", [&](ui::Form& f) {
    frmClean& form = Clean(f);
    user_.Type(form.txtInCov, "C:\\data\\nothing");
    user_.Press(form.txtInCov, ui::vbKeyShift, ui::vbShiftMask);
    user_.Press(form.txtInCov, ui::vbKeyHome);
    user_.AnswerNextBox(ui::vbOK, "C:\\data\\nothing does not exist.");
    user_.Click(form.cmdOK);
    EXPECT_TRUE(form.IsLoaded());
    user_.Click(form.cmdCancel);
  });
  EXPECT_TRUE(jobs_.empty());
}

TEST_F(CleanTest, OneRefusedFieldStopsTheRunEvenWhenALaterFieldPasses) {
  StartTool("BkClean", {"C:\\data\\soils"}, "frmClean", [&](ui::Form& f) {
    frmClean& form = Clean(f);
    user_.SetText(form.txtOutCov, "C:\\data\\roads");  // an existing other coverage: refused
    user_.SetText(form.txtFuzzy, "0.01");               // checked after it, and passes
    user_.AnswerNextBox(ui::vbOK, "already exists");
    user_.Click(form.cmdOK);
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_FALSE(form.FormValid());
    user_.Click(form.cmdCancel);
  });
  EXPECT_TRUE(jobs_.empty());
}

// A host input whose name the command line cannot take (a letter beyond
// A to Z) is refused as it comes in, with the reason, not first at OK; the
// other inputs are taken.
TEST_F(CleanTest, AHostInputTheCommandLineCannotTakeIsRefusedAsItComesIn) {
  // One another program named: no command makes such a name.
  NewCoverage(Dir("riviere"));
  fs::rename(Dir("riviere"), Dir("rivi\xc3\xa8re"));
  user_.AnswerNextBox(ui::vbOK, "rivi\xc3\xa8re");
  StartTool("BkClean", {"C:\\data\\rivi\xc3\xa8re", "C:\\data\\soils"}, "frmClean", [&](ui::Form& f) {
    frmClean& form = Clean(f);
    EXPECT_EQ(form.txtInCov.Text(), "C:\\data\\soils");
    EXPECT_EQ(form.ctlBatch1.RowCount(), 2);  // the caption row and soils
    user_.Click(form.cmdCancel);
  });
  EXPECT_EQ(user_.Boxes().size(), 1u);
}

TEST_F(CleanTest, CellsTypedIntoTheGridAreCheckedAndEveryWordOfARowBeforeTheRun) {
  StartTool("BkClean", {"C:\\data\\soils"}, "frmClean", [&](ui::Form& f) {
    frmClean& form = Clean(f);
    user_.Click(form.cmdBatch);
    user_.AnswerNextBox(ui::vbOK, "C:\\data\\nothing is not a valid");
    user_.TypeIntoCell(form.ctlBatch1, 1, 1, "C:\\data\\nothing\n");
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(1)), "");
    user_.TypeIntoCell(form.ctlBatch1, 1, 1, "C:\\data\\soils\n");
    // The feature class column has no check of its own; the word check
    // refuses it as it is typed, and puts the column's default back.
    user_.AnswerNextBox(ui::vbOK, "\"Poly;kill\" holds \";\"");
    user_.TypeIntoCell(form.ctlBatch1, 1, 5, "Poly;kill\n");
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(5)), "Poly");
    EXPECT_TRUE(form.ctlBatch1.IsHighlighted(1, ColumnAt(5)));
    // A cell written by code is checked again before the run.
    form.ctlBatch1.SetCell(1, ColumnAt(5), "Poly;kill");
    user_.AnswerNextBox(ui::vbOK, "Feature class: \"Poly;kill\" holds \";\"");
    user_.Click(form.cmdOK);
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(5)), "Poly");
    EXPECT_EQ(form.ctlBatch1.CurrentRow(), 1);
    user_.Click(form.cmdCancel);
  });
  EXPECT_TRUE(jobs_.empty());
}

// A word the command line cannot take is refused where it is typed, in a
// field or in a cell, and no row holding one is saved: the saved line
// "CLEAN C:\data\soils C:\w;s\out ..." would run as two commands. The folder
// C:\w;s is real, so the output checks themselves pass.
TEST_F(CleanTest, WordsACommandCannotTakeAreRefusedWhereTypedAndNeverSaved) {
  UseVmacEngine();
  fs::create_directories(root_ / "w;s");
  const std::string refused = "holds \";\", which a path cannot hold.";
  StartTool("BkClean", {"C:\\data\\soils"}, "frmClean", [&](ui::Form& f) {
    frmClean& form = Clean(f);
    user_.AnswerNextBox(ui::vbOK, refused);
    user_.SetText(form.txtOutCov, "C:\\w;s\\out");
    user_.Press(form.txtOutCov, ui::vbKeyReturn);
    EXPECT_EQ(form.txtOutCov.Text(), "");
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(2)), "");
    user_.Click(form.cmdBatch);
    user_.AnswerNextBox(ui::vbOK, refused);
    user_.TypeIntoCell(form.ctlBatch1, 1, 2, "C:\\w;s\\out\n");
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(2)), "");
    // A quote would open a literal; a row written by code is checked at the save.
    form.ctlBatch1.SetCell(1, ColumnAt(2), "C:\\data\\it's");
    user_.AnswerNextBox(ui::vbOK, "Row 1 cannot run.");
    user_.Press(form.ctlBatch1, 'S', ui::vbCtrlMask);
    user_.Click(form.cmdCancel);
  });
  ASSERT_EQ(user_.Boxes().size(), 3u);
  EXPECT_THAT(user_.Boxes()[0].Prompt, ::testing::HasSubstr("\"C:\\w;s"));
  EXPECT_EQ(user_.Boxes()[2].Prompt,
            "Row 1 cannot run.\r\nOutput cover: \"C:\\data\\it's\" has the coverage name \"it's\": it holds \"'\", "
            "which a coverage name cannot hold.");
  EXPECT_TRUE(user_.Pending().empty());  // no file was asked for
  EXPECT_FALSE(fs::exists(root_ / "w;s" / "out"));
}

// An output coverage's name with ";" is an invalid name, not an item name, in
// the engine's words.
TEST_F(CleanTest, AnOutputNameWithASemicolonIsAnInvalidName) {
  StartTool("BkClean", {"C:\\data\\soils"}, "frmClean", [&](ui::Form& f) {
    frmClean& form = Clean(f);
    user_.AnswerNextBox(ui::vbOK);
    user_.SetText(form.txtOutCov, "C:\\data\\a;b");
    user_.Press(form.txtOutCov, ui::vbKeyReturn);
    EXPECT_EQ(form.txtOutCov.Text(), "");
    user_.Click(form.cmdCancel);
  });
  ASSERT_EQ(user_.Boxes().size(), 1u);
  EXPECT_EQ(user_.Boxes()[0].Prompt,
            "Invalid entry.\r\nInvalid coverage name 'a;b': it holds \";\", which a coverage name cannot hold");
}

TEST_F(CleanTest, SavedRowsLoadBackIntoTheSameRows) {
  platform::rt::ScopedLocale comma({',', '.', 1031});
  const std::string script = "C:\\data\\clean.vmac";
  StartTool("BkClean", {"C:\\data\\soils", "C:\\data\\roads"}, "frmClean", [&](ui::Form& f) {
    frmClean& form = Clean(f);
    auto rows = [&] {
      TextList all;
      for (int r = 1; r < form.ctlBatch1.Rows(); ++r) all.push_back(Join(form.ctlBatch1.GetRowValues(r)));
      return all;
    };
    TextList before = rows();
    EXPECT_THAT(before, ElementsAre("C:\\data\\soils|C:\\data\\soils|0,5|0,002|Poly",
                                    "C:\\data\\roads|C:\\data\\roads|0,25|0,001|Poly"));
    user_.ChooseNextFile(script).AnswerNextBox(ui::vbOK);
    user_.Press(form.ctlBatch1, 'S', ui::vbCtrlMask);
    user_.Press(form.ctlBatch1, 'R', ui::vbCtrlMask);
    EXPECT_EQ(form.ctlBatch1.Rows(), 2);
    EXPECT_EQ(form.txtInCov.Text(), "");
    user_.ChooseNextFile(script);
    user_.Press(form.ctlBatch1, 'O', ui::vbCtrlMask);
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(form.txtInCov.Text(), "C:\\data\\soils");  // the first line came in through the dialog
    // Loading into a grid with entries appends.
    user_.ChooseNextFile(script);
    user_.Press(form.ctlBatch1, 'O', ui::vbCtrlMask);
    EXPECT_EQ(form.ctlBatch1.Rows(), 5);
    user_.Click(form.cmdCancel);
  });
  std::ifstream in(root_ / "data" / "clean.vmac");
  TextList lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.find('\r')));
  EXPECT_THAT(lines, ::testing::Contains("CLEAN C:\\data\\soils C:\\data\\soils 0.5 0.002 Poly"));
  EXPECT_THAT(lines, ::testing::Contains("CLEAN C:\\data\\roads C:\\data\\roads 0.25 0.001 Poly"));
  EXPECT_EQ(lines.front(), "/* Begin: Clean");
  EXPECT_TRUE(user_.Pending().empty());
}

TEST_F(CleanTest, ABlockWithAShortLineStopsTheLoadWithTheFormatMessage) {
  std::ofstream(root_ / "data" / "clean.vmac")
      << "/* Begin: Clean\r\n/* BAT script created with Benchkit for tool: Clean\r\n"
         "/* Editing this file may make it unreadable to the Benchkit\r\n"
         "CLEAN C:\\data\\soils C:\\data\\soils 1 1 Poly\r\nCLEAN C:\\data\\roads 1 1 Poly\r\n/* End: Clean\r\n";
  StartTool("BkClean", {}, "frmClean", [&](ui::Form& f) {
    frmClean& form = Clean(f);
    user_.Click(form.cmdBatch);
    user_.ChooseNextFile("C:\\data\\clean.vmac");
    user_.AnswerNextBox(ui::vbOK, "File is not in correct Benchkit format.");
    user_.Press(form.ctlBatch1, 'O', ui::vbCtrlMask);
    EXPECT_EQ(form.ctlBatch1.Rows(), 2);
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(1)), "C:\\data\\soils");
    user_.Click(form.cmdCancel);
  });
}

// A loaded row whose feature class was left out ("#") shows as Poly; two rows
// naming one output are refused with the output column's caption, the name
// and the rows.
TEST_F(CleanTest, AnOmittedClassShowsAsPolyAndTwoRowsNamingOneOutputAreRefused) {
  std::ofstream(root_ / "data" / "clean.vmac")
      << "/* Begin: Clean\r\n/* BAT script created with Benchkit for tool: Clean\r\n"
         "/* Editing this file may make it unreadable to the Benchkit\r\n"
         "CLEAN C:\\data\\soils C:\\data\\out1 1 1 Line\r\nCLEAN C:\\data\\roads C:\\data\\out1 1 1 #\r\n"
         "/* End: Clean\r\n";
  StartTool("BkClean", {}, "frmClean", [&](ui::Form& f) {
    frmClean& form = Clean(f);
    user_.Click(form.cmdBatch);
    user_.ChooseNextFile("C:\\data\\clean.vmac");
    user_.Press(form.ctlBatch1, 'O', ui::vbCtrlMask);
    ASSERT_EQ(form.ctlBatch1.Rows(), 3);
    EXPECT_TRUE(form.optFeatureClass[1].Value());  // row 1: Line
    user_.ClickCell(form.ctlBatch1, 2, 1);
    EXPECT_TRUE(form.optFeatureClass[0].Value());  // row 2: "#", the default class
    user_.ClickCell(form.ctlBatch1, 1, 1);
    // The box names the output and its rows; their output cells are marked
    // and the last of the rows is shown.
    user_.AnswerNextBox(ui::vbOK, "Output cover C:\\data\\out1 is named by more than one row: rows 1 and 2.");
    user_.Click(form.cmdOK);
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_EQ(user_.Boxes().back().Prompt, "Output cover C:\\data\\out1 is named by more than one row: rows 1 and 2.");
    EXPECT_TRUE(form.ctlBatch1.IsHighlighted(1, ColumnAt(2)));
    EXPECT_TRUE(form.ctlBatch1.IsHighlighted(2, ColumnAt(2)));
    EXPECT_FALSE(form.ctlBatch1.IsHighlighted(2, ColumnAt(1)));
    EXPECT_EQ(form.ctlBatch1.CurrentRow(), 2);
    EXPECT_EQ(form.txtInCov.Text(), "C:\\data\\roads");
    user_.Click(form.cmdCancel);
  });
  EXPECT_TRUE(jobs_.empty());
}

}  // namespace
}  // namespace bkedit::testing
