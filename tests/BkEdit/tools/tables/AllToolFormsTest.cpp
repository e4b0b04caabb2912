// Every tool form of the library, as the host starts it (no input), stands
// as designed, in the dialog view and in the batch view: no control outside
// its form or container, none covering another, no caption cut
// (tests/support/LayoutCheck.h); and every browse button shows the
// browse picture.

#include <functional>

#include "ItemNameCases.h"
#include "LayoutCheck.h"
#include "NewDatasets.h"
#include "TableScripts.h"
#include "TablesTest.h"
#include "bkedit/framework/BatchToolForm.h"
#include "frmDefineTable.h"
#include "frmExtractItems.h"
#include "frmRedefineItems.h"
#include "vmacnames/VmacNames.h"

using varnell::testing::InPlace;

namespace bkedit {
namespace {

// What is wrong with a form as shown; the user may act on it.
using FormCheck = std::function<std::vector<std::string>(platform::ui::ScriptedUser&, platform::ui::Form&)>;

class AllToolFormsTest : public testing::TablesTest {
 protected:
  // Starts every tool as the host does and checks its form; returns the
  // number of forms checked.
  int CheckEveryToolForm(const FormCheck& check) {
    int checked = 0;
    for (const ToolSpec& tool : ToolTable()) {
      if (!tool.formName || tool.kind == ToolKind::RedefineItem || tool.kind == ToolKind::ExecuteVmac) continue;
      SCOPED_TRACE(tool.className);
      std::vector<std::string> problems{"not shown"};
      {
        platform::ui::ScriptedUser user;
        user.OnModal(tool.formName, [&](platform::ui::Form& f) {
          problems = check(user, f);
          platform::ui::Unload(f);
        });
        try {
          auto started = CreateToolLibraryClass(tool.className).As<platform::host::IBenchkitTool>();
          if (started) {
            started->put_Modality(platform::ui::vbModal);
            started->Execute(platform::com::Variant::Missing());
          } else {
            auto command = CreateToolLibraryClass(tool.className).As<platform::host::ICommand>();
            EXPECT_TRUE(command);
            if (command) command->OnClick();
          }
        } catch (const std::exception& e) {
          problems = {e.what()};
        } catch (const platform::ui::ScriptedUserSignal& e) {
          problems = {e.what()};
        }
        if (problems == std::vector<std::string>{"not shown"}) {
          // A tool that starts from the catalog's selection only (Delete
          // feature classes): its form as loaded.
          problems = check(user, platform::ui::Forms::GetByName(tool.formName));
        }
      }
      EXPECT_EQ(problems, std::vector<std::string>{}) << tool.formName;
      platform::ui::Forms::DiscardAll();
      SaveToolSetting(GetProcessKey(), "Settings", "ToolCurrentlyRunning", "0");
      ++checked;
    }
    return checked;
  }
};

TEST_F(AllToolFormsTest, EveryToolFormFitsItsControls) {
  const int checked = CheckEveryToolForm([](platform::ui::ScriptedUser& user, platform::ui::Form& f) {
    // The batch button carries its arrow picture beside its caption.
    std::vector<std::string> problems = layout::LayoutProblems(f, {{"cmdBatch", "picArrow"}});
    // The batch view too, where the grid is shown: it covers no button.
    platform::ui::Control* batch = f.FindControl("cmdBatch");
    if (f.Visible() && batch && batch->IsReachable()) {
      user.Click(*batch);
      for (const std::string& problem : layout::LayoutProblems(f, {{"cmdBatch", "picArrow"}}))
        problems.push_back("batch view: " + problem);
    }
    return problems;
  });
  EXPECT_GE(checked, 15);
}

// One table of item names through every form that takes one: each item
// column of every batch form (by its word check, as typed and at OK; a
// column of related items only where the tool follows relates), the item
// name boxes of Define table and Redefine item, the item definitions typed
// into their grids, and the items Copy items sends. Each takes or refuses a
// name alike.
TEST_F(AllToolFormsTest, EveryFormTakesAndRefusesTheSameItemNames) {
  using varnell::testing::kItemNameCases;
  int columns = 0, relateColumns = 0;
  for (const ToolSpec& tool : ToolTable()) {
    if (!tool.formName) continue;
    auto* form = dynamic_cast<BatchToolForm*>(&platform::ui::Forms::GetByName(tool.formName));
    if (!form) continue;
    const auto& spec = form->Spec().columns;
    for (int column = 1; column <= static_cast<int>(spec.size()); ++column) {
      const ColumnWord kind = spec[column - 1].word;
      if (kind != ColumnWord::Item && kind != ColumnWord::RelateItem && kind != ColumnWord::ItemList) continue;
      ++columns;
      if (kind == ColumnWord::RelateItem) {
        ++relateColumns;
        EXPECT_TRUE(form->Spec().keepsRelates) << tool.formName;
      }
      for (const auto& c : kItemNameCases) {
        // A list of items is parted by blanks: "NAME X" is two.
        if (kind == ColumnWord::ItemList && std::string(c.name).find(' ') != std::string::npos) continue;
        const bool taken = kind == ColumnWord::RelateItem ? c.takenThroughRelates : c.taken;
        EXPECT_EQ(!form->WordProblem(ColumnAt(column), c.name), taken) << tool.formName << " column " << column << ": " << c.name;
      }
    }
    platform::ui::Forms::DiscardAll();
    SaveToolSetting(GetProcessKey(), "Settings", "ToolCurrentlyRunning", "0");
  }
  // Join tables 2, Renumber nodes 2, Line coverage to routes 3, Line
  // coverage to regions 2, the COGO coverages' curve item 1, Copy items 1,
  // Dissolve 1, Dissolve regions 1. Related items only in the forms that
  // keep relates and offer their items: Dissolve, Dissolve regions, the
  // curve item, the routes' arc and measure items, the regions' In Item.
  EXPECT_GE(columns, 13);
  EXPECT_EQ(relateColumns, 6);
  for (const auto& c : kItemNameCases) {
    SCOPED_TRACE(c.name);
    std::string why;
    EXPECT_EQ(tables::ParseDefinitions(std::string(c.name) + ",8,8,I;", why).has_value(), c.taken) << why;
    EXPECT_EQ(tables::ParseRedefinition(std::string("1;") + c.name + ";4;4;C; ", why).has_value(), c.taken) << why;
    // Copy items' cell is a list of items parted by blanks: "NAME X" is two.
    if (std::string(c.name).find(' ') != std::string::npos) continue;
    bool refused = false;
    StartTool("BkCopyItems", {}, "frmExtractItems", [&](platform::ui::Form& f) {
      auto& form = dynamic_cast<frmExtractItems&>(f);
      user_.Click(form.cmdBatch);
      form.ctlBatch1.SetCell(1, ColumnAt(1), "C:\\data\\parcels");
      form.ctlBatch1.SetCell(1, ColumnAt(2), "C:\\data\\parcels3");
      form.ctlBatch1.SetCell(1, ColumnAt(3), c.name);
      if (!c.taken) user_.AnswerNextBox(platform::ui::vbOK);
      user_.Click(form.cmdOK);
      refused = form.IsLoaded();
      if (refused) user_.Click(form.cmdCancel);
    });
    EXPECT_EQ(!refused, c.taken);
    SaveToolSetting(GetProcessKey(), "Settings", "ToolCurrentlyRunning", "0");
  }
  // The name boxes of Define table and Redefine item: a name is taken (in
  // capitals) or refused in one box, never cut or changed.
  auto typeNames = [&](platform::ui::TextBox& box, platform::ui::Control& next, const std::string& refusedShows) {
    for (const auto& c : kItemNameCases) {
      user_.ClearBoxes();
      user_.SetText(box, "");
      if (!c.taken) user_.AnswerNextBox(platform::ui::vbOK);
      user_.Type(box, c.name);
      user_.Focus(next);
      EXPECT_EQ(user_.Boxes().size(), c.taken ? 0u : 1u) << c.name;
      if (c.taken) EXPECT_EQ(box.Text(), vmacnames::ItemNameUpper(c.name)) << c.name;
      else EXPECT_EQ(box.Text(), refusedShows) << c.name;
    }
  };
  StartTool("BkDefineTable", {}, "frmDefineTable", [&](platform::ui::Form& f) {
    auto& form = dynamic_cast<frmDefineTable&>(f);
    typeNames(form.txtItemName, form.txtItemWidth, "ITEM1");
    user_.Click(form.cmdCancel);
  });
  StartRedefine([&](platform::ui::Form& f) {
    auto& form = dynamic_cast<frmRedefineItems&>(f);
    user_.SetText(form.txtInTab, "C:\\data\\parcels");
    typeNames(form.txtItemName, form.txtItemWidth, "");
    user_.Click(form.cmdCancel);
  });
}

// A cell a tool's own check refuses shows one box; the cell gets its
// column's default back and is marked, so that OK does not refuse the same
// text again (where the row still lacks a required value, OK says that
// instead, in one box).
TEST_F(AllToolFormsTest, ARefusedCellShowsOneBoxAndIsResetAndMarked) {
  struct Case {
    const char* tool;  // "" for Redefine item, which shows itself
    const char* form;
    const char* firstCell;
    int column;
    const char* typed;
    const char* refused;  // as the box quotes it
    const char* reset;    // the column's default
    bool lacksRequired;   // the row still lacks a required value at OK
  };
  const Case cases[] = {
      {"BkDefineTable", "frmDefineTable", "C:\\data\\t1", 2, "ñandúgrößeΩαβγδεж,8,8,I;", "ÑANDÚGRÖßEΩΑΒΓΔΕЖ",
       "ITEM1,8,8,I;", false},
      {"", "frmRedefineItems", "C:\\data\\parcels", 2, "5;co$t;3;3;C;", "CO$T", "", true},
      {"BkDissolveRegions", "frmRegionDissolve", "", 4, "two words", "two words", "All items", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    user_.ClearBoxes();
    std::size_t boxesAfterEnter = 0;
    auto act = [&](platform::ui::Form& f) {
      auto& form = dynamic_cast<BatchToolForm&>(f);
      user_.Click(form.cmdBatch);
      if (*c.firstCell) form.ctlBatch1.SetCell(1, ColumnAt(1), c.firstCell);
      user_.AnswerNextBox(platform::ui::vbOK, c.refused);
      user_.TypeIntoCell(form.ctlBatch1, 1, c.column, std::string(c.typed) + "\n");
      boxesAfterEnter = user_.Boxes().size();
      EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(c.column)), c.reset);
      EXPECT_TRUE(form.ctlBatch1.IsHighlighted(1, ColumnAt(c.column)));
      if (c.lacksRequired) user_.AnswerNextBox(platform::ui::vbOK, "must be given.");
      user_.Click(form.cmdOK);
      if (form.IsLoaded()) user_.Click(form.cmdCancel);
    };
    if (*c.tool) {
      StartTool(c.tool, {}, c.form, act);
    } else {
      StartRedefine(act);
    }
    EXPECT_EQ(boxesAfterEnter, 1u);
    EXPECT_EQ(user_.Boxes().size(), c.lacksRequired ? 2u : 1u);
    SaveToolSetting(GetProcessKey(), "Settings", "ToolCurrentlyRunning", "0");
  }
}

// A tolerance box and its grid column are one check: each entry is refused
// in the same words in the dialog and in the grid, the kind's own heading
// first, of Clean's dangle length and fuzzy tolerance, the weed tolerance of
// Generalize lines and the distance of Find building conflicts.
TEST_F(AllToolFormsTest, EveryToleranceIsRefusedInTheSameWordsInTheDialogAndTheGrid) {
  struct Tool {
    const char* tool;
    const char* form;
    const char* box;
    int column;
    const char* heading;
    const char* bound;
  } const tools[] = {
      {"BkClean", "frmClean", "txtDangle", 3, "Invalid dangle tolerance value.",
       "Dangle tolerance must have a value greater than or equal to 0."},
      {"BkClean", "frmClean", "txtFuzzy", 4, "Invalid fuzzy tolerance value.",
       "Fuzzy tolerance must have a value greater than 0."},
      {"BkGeneralizeLines", "frmGeneralize", "txtWeed", 3, "Invalid weed tolerance value.",
       "Weed tolerance must have a value greater than or equal to 0."},
      {"BkFindBuildingConflicts", "FrmFindConflicts", "txtDistance", 3, "Invalid search tolerance value.",
       "Search tolerance must have a value greater than 0."},
  };
  for (const Tool& t : tools) {
    SCOPED_TRACE(std::string(t.form) + "." + t.box);
    const std::pair<const char*, std::string> entries[] = {
        {"1 2", "Spaces are not permitted."},
        {"x", "The tolerance must be specified as a numeric value."},
        {"-1", t.bound},
    };
    for (const auto& [entry_, reason] : entries) {
      const char* entry = entry_;  // a variable of its own: clang 14 captures no structured binding
      SCOPED_TRACE(entry);
      const std::string said = std::string(t.heading) + "\r\n" + reason;
      user_.ClearBoxes();
      StartTool(t.tool, {}, t.form, [&](platform::ui::Form& f) {
        auto& form = dynamic_cast<BatchToolForm&>(f);
        auto& box = dynamic_cast<platform::ui::TextBox&>(*f.FindControl(t.box));
        user_.SetText(box, "");
        user_.AnswerNextBox(platform::ui::vbOK, said);
        user_.Type(box, entry);
        user_.Press(box, platform::ui::vbKeyReturn);
        user_.Click(form.cmdBatch);
        user_.AnswerNextBox(platform::ui::vbOK, said);
        user_.TypeIntoCell(form.ctlBatch1, 1, t.column, std::string(entry) + "\n");
        user_.Click(form.cmdCancel);
      });
      EXPECT_EQ(user_.Boxes().size(), 2u);
      SaveToolSetting(GetProcessKey(), "Settings", "ToolCurrentlyRunning", "0");
    }
  }
}

// A coverage whose attribute table stands alone in the info folder is the
// coverage's own to every tool that takes it: the tool takes it from the
// host's selection without a word, and its item list offers the table's
// items. riv4 is a line coverage whose arc table (with the item FLOW) is
// info\riv4.aat; soil4 a polygon coverage whose polygon table (with KIND) is
// info\soil4.pat.
TEST_F(AllToolFormsTest, EveryToolTakesACoverageWhoseTableStandsAloneAndListsItsItems) {
  UseVmacEngine();
  auto alone = [&](const std::string& name, Cover kind, const std::string& extension, const platform::workspace::Item& item) {
    platform::workspace::Coverage cov = MakeCoverage(name, kind);
    platform::workspace::Table table = cov.ReadTable(extension);
    table.AddItem(item);
    cov.WriteTable(InPlace(cov), extension, table);
    std::filesystem::rename(root_ / "data" / name / (extension + ".tdf"), root_ / "data" / "info" / (name + "." + extension + ".tdf"));
    ASSERT_FALSE(cov.TablePath(extension));
  };
  alone("riv4", Cover::Lines, "aat", {"FLOW", 4, 5, 'B', 0});
  alone("soil4", Cover::Polygons, "pat", {"KIND", 4, 5, 'B', 0});
  struct Case {
    const char* tool;
    const char* form;
    const char* input;
    const char* list;
    const char* item;
    bool runs;  // the engine runs the tool's command; else the tool says so as it opens
  } const cases[] = {
      {"BkRenumberNodes", "frmRenumberNodes", "C:\\data\\riv4", "cboFromElevItem", "FLOW", true},
      {"BkDissolve", "frmDissolve", "C:\\data\\riv4", "cboDissolveItem", "FLOW", true},
      {"BkDissolve", "frmDissolve", "C:\\data\\soil4", "cboDissolveItem", "KIND", true},
      {"BkLineCovToRoutes", "FrmArcToRoute", "C:\\data\\riv4", "cboInItem", "FLOW", false},
      {"BkLineCovToRegions", "FrmArcToRegion", "C:\\data\\riv4", "cboInItem", "FLOW", false},
      {"BkDissolveRegions", "frmRegionDissolve", "C:\\data\\soil4", "cboDissolveItem", "KIND", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.form) + " " + c.input);
    user_.ClearBoxes();
    if (!c.runs) user_.AnswerNextBox(platform::ui::vbOK, "The interpreter in use does not run this tool:");
    StartTool(c.tool, {c.input}, c.form, [&](platform::ui::Form& f) {
      auto& list = dynamic_cast<platform::ui::ComboBox&>(*f.FindControl(c.list));
      EXPECT_THAT(Entries(list), ::testing::Contains(c.item));
      user_.Click(dynamic_cast<BatchToolForm&>(f).cmdCancel);
    });
    EXPECT_EQ(user_.Boxes().size(), c.runs ? 0u : 1u) << user_.Boxes()[0].Prompt;
    SaveToolSetting(GetProcessKey(), "Settings", "ToolCurrentlyRunning", "0");
  }
}

TEST_F(AllToolFormsTest, EveryBrowseButtonShowsTheBrowsePicture) {
  int buttons = 0;
  const int checked = CheckEveryToolForm([&](platform::ui::ScriptedUser&, platform::ui::Form& f) {
    std::vector<std::string> problems;
    for (platform::ui::Control* c : f.Controls()) {
      if (!IsBrowseButton(*c)) continue;
      ++buttons;
      const auto& button = dynamic_cast<const platform::ui::CommandButton&>(*c);
      if (button.Style() != 1 || !button.Picture().HasPixels()) problems.push_back(c->Name() + " shows no picture");
    }
    return problems;
  });
  EXPECT_GE(checked, 15);
  EXPECT_GE(buttons, 40);
}

// Widened as a person widens its window, every tool form keeps a layout
// that fits: its fields widen and each browse button keeps to the right end
// of its own field (never over it).
TEST_F(AllToolFormsTest, EveryToolFormWidenedKeepsItsLayout) {
  const int checked = CheckEveryToolForm([](platform::ui::ScriptedUser&, platform::ui::Form& f) {
    f.Move(f.Left(), f.Top(), f.Width() + 2400, f.Height());
    return layout::LayoutProblems(f, {{"cmdBatch", "picArrow"}});
  });
  EXPECT_GE(checked, 15);
}

// A person can tell what every button of every tool form does: it shows a
// picture, a caption or a tip (no blank grey square).
TEST_F(AllToolFormsTest, EveryButtonShowsAPictureACaptionOrATip) {
  int buttons = 0;
  const int checked = CheckEveryToolForm([&](platform::ui::ScriptedUser&, platform::ui::Form& f) {
    std::vector<std::string> problems;
    for (platform::ui::Control* c : f.Controls()) {
      const auto* button = dynamic_cast<const platform::ui::CommandButton*>(c);
      if (!button || !button->Visible()) continue;
      ++buttons;
      const bool picture = button->Style() == 1 && !button->Picture().IsEmpty();
      const bool caption = button->Caption().find_first_not_of(' ') != std::string::npos;
      if (!picture && !caption && button->ToolTipText().empty()) problems.push_back(c->Name() + " is a blank button");
    }
    return problems;
  });
  EXPECT_GE(checked, 15);
  EXPECT_GE(buttons, 100);
}

// Every tool form closed by its close box does what its Cancel does: the
// form goes, the tool is no longer marked as running, and the tool starts
// again. No picture box of a tool form is a Tab stop (it shows no focus).
TEST_F(AllToolFormsTest, EveryToolFormClosedByItsBoxIsLeftAsByCancel) {
  int checked = 0;
  for (const ToolSpec& tool : ToolTable()) {
    if (!tool.formName || tool.kind == ToolKind::RedefineItem || tool.kind == ToolKind::ExecuteVmac) continue;
    SCOPED_TRACE(tool.className);
    auto start = [&] {
      auto started = CreateToolLibraryClass(tool.className).As<platform::host::IBenchkitTool>();
      if (!started) return false;  // started from the catalog's selection only
      started->put_Modality(platform::ui::vbModal);
      started->Execute(platform::com::Variant::Missing());
      return true;
    };
    int shown = 0;
    {
      platform::ui::ScriptedUser user;
      for (int round = 0; round < 2; ++round)
        user.OnModal(tool.formName, [&](platform::ui::Form& f) {
          ++shown;
          // Tab passes by what shows no focus (picture boxes).
          for (platform::ui::Control* c : f.Controls())
            EXPECT_FALSE(dynamic_cast<platform::ui::PictureBox*>(c) && c->TabStop()) << c->Name() << " is a Tab stop";
          user.Close(f);
        });
      try {
        if (!start()) continue;
        EXPECT_FALSE(platform::ui::Forms::Find(tool.formName) && platform::ui::Forms::Find(tool.formName)->Visible());
        EXPECT_EQ(GetToolSetting(GetProcessKey(), "Settings", "ToolCurrentlyRunning", "?"), "0");
        start();
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
      } catch (const platform::ui::ScriptedUserSignal& e) {
        ADD_FAILURE() << e.what();
      }
      EXPECT_TRUE(user.Pending().empty());
    }
    EXPECT_EQ(shown, 2) << tool.formName << " does not start again";
    platform::ui::Forms::DiscardAll();
    SaveToolSetting(GetProcessKey(), "Settings", "ToolCurrentlyRunning", "0");
    ++checked;
  }
  EXPECT_GE(checked, 15);
}

}  // namespace
}  // namespace bkedit
