#include "bkedit/framework/ToolClasses.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "FormsFixture.h"
#include "NewDatasets.h"
#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/ToolPlaceholder.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "platform/com/Library.h"
#include "ScriptedEngine.h"
#include "ToolsNotRun.h"
#include "platform/host/Catalog.h"
#include "platform/host/Collection.h"
#include "platform/host/HelpCalls.h"
#include "platform/host/Names.h"
#include "platform/host/ResourceImages.h"
#include "platform/host/StringService.h"
#include "platform/host/ToolInterfaces.h"
#include "platform/com/Call.h"
#include "platform/rt/Error.h"
#include "platform/ui/ScriptedUser.h"
#include "platform/ui/Controls.h"
#include "platform/rt/Text.h"
#include "platform/workspace/Workspace.h"
#include "platform/interp/Engine.h"
#include <algorithm>

using varnell::testing::InPlace;
using varnell::testing::NewCoverage;

namespace bkedit {
namespace {

using platform::host::AsPicture;
using platform::host::ClearHelpCalls;
using platform::host::Collection;
using platform::host::IBenchkitFind;
using platform::host::IBenchkitTDE;
using platform::host::IBenchkitTool;
using platform::host::ICommand;
using platform::host::IToolboxCustomTool;
using platform::host::IToolboxTool;
using platform::host::MakeCatalogObject;
using platform::host::MakeCollection;
using platform::host::MakeHostApplication;
using platform::host::NameForPath;
using platform::host::RecordedHelpCalls;
using platform::host::kHelpContext;
namespace ui = platform::ui;

using testing::StringText;

class ToolClassesTest : public testing::FormsFixture {
 protected:
  void TearDown() override {
    ui::Forms::DiscardAll();
    SetApplication({});
    FormsFixture::TearDown();
  }
  static Ptr<IDispatch> Tool(const char* className) { return CreateToolLibraryClass(className); }
  Ptr<Collection> Names(std::initializer_list<const char*> paths) {
    auto items = MakeCollection();
    for (const char* p : paths) items->Add(Variant(NameForPath(p)));
    return items;
  }
  frmToolPlaceholder* OpenPlaceholder() {
    return dynamic_cast<frmToolPlaceholder*>(ui::Forms::Find("frmToolPlaceholder"));
  }
  bool Running() { return GetToolSetting(GetProcessKey(), "Settings", "ToolCurrentlyRunning", "0") == "1"; }
};

TEST_F(ToolClassesTest, EveryToolAnswersTheHost) {
  EXPECT_EQ(ToolTable().size(), 34u);
  for (const ToolSpec& spec : ToolTable()) {
    SCOPED_TRACE(spec.className);
    auto object = Tool(spec.className);
    ASSERT_TRUE(object);
    auto tree = object.As<IBenchkitTool>();
    auto find = object.As<IBenchkitFind>();
    auto command = object.As<ICommand>();
    auto toolbox = object.As<IToolboxTool>();
    bool hasTree = spec.kind == ToolKind::Template || spec.kind == ToolKind::DefineProjection ||
                   spec.kind == ToolKind::ExecuteVmac;
    EXPECT_EQ(bool(tree), hasTree);
    EXPECT_EQ(bool(find), hasTree);
    EXPECT_EQ(bool(command), spec.commandName != nullptr);
    EXPECT_EQ(bool(toolbox), spec.kind != ToolKind::DefineProjection);
    EXPECT_EQ(bool(object.As<IToolboxCustomTool>()), spec.kind == ToolKind::DefineProjection);
    EXPECT_EQ(bool(object.As<IBenchkitTDE>()),
              spec.kind == ToolKind::Template || spec.kind == ToolKind::ExecuteVmac);
    if (tree) {
      EXPECT_EQ(tree->get_Name(), StringText(spec.nameText.Number()));
      EXPECT_FALSE(tree->get_Name().empty());
      EXPECT_EQ(tree->get_Message(), StringText(spec.messageText.Number()));
      EXPECT_EQ(tree->get_TreeviewLocation(), StringText(spec.treeText.Number()));
      EXPECT_EQ(tree->get_HelpFile(), "Benchkit.hlp");
      EXPECT_EQ(tree->get_HelpContextID(), spec.helpContext);
      EXPECT_EQ(tree->get_Modality(), 1);
      auto* picture = AsPicture(tree->get_Bitmap());
      ASSERT_NE(picture, nullptr);
      EXPECT_EQ(picture->Number(), spec.bitmap);
      EXPECT_EQ(find->get_VaskCommands(), StringText(spec.commandWordsText.Number()));
      EXPECT_EQ(find->get_Keywords(), spec.keywordsText.IsText() ? StringText(spec.keywordsText.Number()) : "");
    }
    if (command) {
      EXPECT_EQ(command->get_Name(), spec.commandName);
      EXPECT_EQ(command->get_Name().rfind("BNK_", 0), 0u);
      EXPECT_EQ(command->get_HelpFile(), "Benchkit.hlp");
      EXPECT_EQ(command->get_HelpContextID(), spec.helpContext);
      EXPECT_EQ(command->get_Category(), StringText(26060));
      EXPECT_FALSE(command->get_Checked());
      EXPECT_NE(command->get_Bitmap(), 0);
      if (tree) {
        EXPECT_EQ(command->get_Caption(), tree->get_Name());
        EXPECT_EQ(command->get_Tooltip(), tree->get_Name());
        EXPECT_EQ(command->get_Bitmap(), AsPicture(tree->get_Bitmap())->Handle());
        EXPECT_EQ(command->get_Message(), StringText(spec.commandMessageText.Number()));
      }
    }
  }
}

TEST_F(ToolClassesTest, DepartingAndSpecialClasses) {
  auto remove = Tool("BkDeleteFeatureClass").As<ICommand>();
  EXPECT_EQ(remove->get_Caption(), "Delete Feature Class");
  EXPECT_EQ(remove->get_Tooltip(), "Delete Feature Class");
  EXPECT_EQ(remove->get_Message(),
            "Deletes the attributes or, optionally, the arcs and labels (geometry) of the specified "
            "feature class in a coverage.");
  EXPECT_EQ(remove->get_HelpContextID(), 1120000);

  EXPECT_EQ(Tool("BkRedefineItem").As<IToolboxTool>()->get_Modality(), 0);
  auto addxy = Tool("BkAddXY");
  EXPECT_EQ(addxy.As<IBenchkitTool>()->get_Message(), StringText(100));
  EXPECT_EQ(addxy.As<ICommand>()->get_Message(), StringText(100));
  EXPECT_EQ(Tool("BkAdjust").As<ICommand>()->get_HelpContextID(), 1340000);
  EXPECT_EQ(Tool("BkCentroidLabels").As<IBenchkitTool>()->get_HelpContextID(), 1070000);
  for (const char* name : {"BkAddCogoItems", "BkCalculateLegalArea", "BkNewCogoCoverages"})
    EXPECT_EQ(Tool(name).As<IBenchkitFind>()->get_Keywords(), "") << name;

  // Modality and the interpreter object are one value each, whichever interface is used.
  auto clean = Tool("BkClean");
  clean.As<IBenchkitTool>()->put_Modality(0);
  EXPECT_EQ(clean.As<IToolboxTool>()->get_Modality(), 0);
  auto vask = MakeCollection();  // any object
  clean.As<IBenchkitTDE>()->putref_VaskObject(platform::com::AsDispatch(vask));
  EXPECT_TRUE(clean.As<IToolboxTool>()->get_VaskObject().SameObject(platform::com::AsDispatch(vask)));
  // Late-bound, by name.
  platform::com::PutProperty(clean, "Modality", Variant(int32_t{1}));
  EXPECT_EQ(clean.As<IBenchkitTool>()->get_Modality(), 1);
}

TEST_F(ToolClassesTest, ASecondToolRefusesToStartWhileOneIsOpen) {
  ui::ScriptedUser user;
  ASSERT_EQ(platform::com::ServerLibrary(std::filesystem::path(VARNELL_LIB_DIR) / "libvask.so").RegisterServer(),
            platform::com::kOk);
  platform::interp::ScopedEngine engine(std::make_shared<platform::interp::ScriptedEngine>());
  auto generalize = Tool("BkGeneralizeLines");
  generalize.As<IBenchkitTool>()->put_Modality(0);
  generalize.As<IBenchkitTool>()->Execute(Variant(Names({"W:\\work\\roads"})));
  ui::Form* form = ui::Forms::Find("frmGeneralize");
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(form->Caption(), StringText(5100));
  EXPECT_EQ(user.ReadText(*form->FindControl("txtInCov")), "W:\\work\\roads");
  EXPECT_TRUE(Running());

  for (const char* other : {"BkRenumberNodes", "BkGeneralizeLines"}) {
    user.AnswerNextBox(ui::vbOK, StringText(25272));
    Tool(other).As<IBenchkitTool>()->Execute(Variant::Missing());
    ASSERT_NE(user.LastBox(), nullptr);
    EXPECT_EQ(user.LastBox()->Title, StringText(25079));  // the tool library's title, not "<optional>"
    EXPECT_EQ(user.LastBox()->Icon, ui::vbExclamation);
    EXPECT_EQ(ui::Forms::Find("frmGeneralize"), form);  // the open form is not touched
    EXPECT_EQ(user.ReadText(*form->FindControl("txtInCov")), "W:\\work\\roads");
  }

  ui::Unload(*form);
  EXPECT_FALSE(Running());
  // Join tables, the last tool to get its form, starts it, not the placeholder.
  auto join = Tool("BkJoinTables");
  join.As<IToolboxTool>()->put_Modality(0);
  join.As<IToolboxTool>()->ExecuteTool(Variant::Missing());
  EXPECT_EQ(OpenPlaceholder(), nullptr);
  EXPECT_NE(ui::Forms::Find("frmJoinItems"), nullptr);
  EXPECT_EQ(user.Boxes().size(), 2u);
}

TEST_F(ToolClassesTest, MacroAndRedefineToolsStartBesideAnOpenTool) {
  ui::ScriptedUser user;
  SaveToolSetting(GetProcessKey(), "Settings", "ToolCurrentlyRunning", "1");
  // Both forms show themselves with an interpreter of their own.
  ASSERT_EQ(platform::com::ServerLibrary(std::filesystem::path(VARNELL_LIB_DIR) / "libvask.so").RegisterServer(),
            platform::com::kOk);
  platform::interp::ScopedEngine engine(std::make_shared<platform::interp::ScriptedEngine>());
  bool shown = false;
  user.OnModal("frmVmac", [&](ui::Form& f) {
    shown = true;
    EXPECT_EQ(user.ReadText(*f.FindControl("txtInVmac")), "");  // the input is not the macro form's
    user.Close(f);
  });
  Tool("BkExecuteVmac").As<IBenchkitTool>()->Execute(Variant(Names({"W:\\work\\roads"})));
  EXPECT_TRUE(shown);
  SaveToolSetting(GetProcessKey(), "Settings", "ToolCurrentlyRunning", "1");
  auto redefine = Tool("BkRedefineItem").As<IToolboxTool>();
  // Modeless, and its input taken as every tool takes one (benchkit's --input).
  redefine->ExecuteTool(Variant(Names({"W:\\work\\stats"})));
  auto* form = ui::Forms::Find("frmRedefineItems");
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(user.ReadText(*form->FindControl("txtInTab")), "W:\\work\\stats");
  EXPECT_TRUE(user.Boxes().empty());
  EXPECT_TRUE(user.Pending().empty());

  // Their interpreter object must answer the interpreter's interface.
  redefine->putref_VaskObject(platform::com::AsDispatch(MakeCollection()));
  EXPECT_THROW(redefine->ExecuteTool(Variant::Missing()), platform::rt::RuntimeError);
}

TEST_F(ToolClassesTest, InputWithoutADatasetWarns) {
  ui::ScriptedUser user;
  ASSERT_EQ(platform::com::ServerLibrary(std::filesystem::path(VARNELL_LIB_DIR) / "libvask.so").RegisterServer(),
            platform::com::kOk);
  platform::interp::ScopedEngine engine(std::make_shared<platform::interp::ScriptedEngine>());
  user.AnswerNextBox(ui::vbOK, StringText(20166));
  user.OnModal("frmGeneralize", [&](ui::Form& f) {
    EXPECT_EQ(user.ReadText(*f.FindControl("txtInCov")), "");
    user.Close(f);
  });
  Tool("BkGeneralizeLines").As<IBenchkitTool>()->Execute(Variant(MakeCollection()));
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_EQ(user.Boxes()[0].Prompt, StringText(20165) + "\r\n" + StringText(20166));
  EXPECT_EQ(user.Boxes()[0].Title, StringText(20002));
  EXPECT_FALSE(Running());
}

TEST_F(ToolClassesTest, ProjectWizardThroughExecuteToolNeedsAnInput) {
  ui::ScriptedUser user;
  auto wizard = Tool("BkProjectWizard");
  // Any object stands in for the host's interpreter: nothing is sent.
  wizard.As<IToolboxTool>()->putref_VaskObject(platform::com::AsDispatch(platform::host::MakeCollection()));
  wizard.As<IToolboxTool>()->ExecuteTool(Variant::Missing());
  EXPECT_EQ(OpenPlaceholder(), nullptr);
  EXPECT_FALSE(ui::Forms::Find("frmProjectWizard"));
  EXPECT_FALSE(Running());

  user.OnModal("frmProjectWizard", [&](ui::Form& f) { user.Close(f); });
  wizard.As<IBenchkitTool>()->Execute(Variant::Missing());
  EXPECT_TRUE(user.Pending().empty());
}

TEST_F(ToolClassesTest, EnabledStateFollowsTheSelection) {
  auto app = MakeHostApplication();
  auto hook = platform::com::AsDispatch(app);
  auto select = [&](std::initializer_list<const char*> paths) {
    std::vector<Ptr<IDispatch>> objects;
    for (const char* p : paths) objects.push_back(MakeCatalogObject(p, NameForPath(p)));
    app->Select(objects);
  };

  auto build = Tool("BkBuild").As<ICommand>();            // event-driven
  auto renumber = Tool("BkRenumberNodes").As<ICommand>(); // event-driven, LINECOVERAGE
  auto centroid = Tool("BkCentroidLabels").As<ICommand>();  // on request, POLYGONCOVERAGE
  auto define = Tool("BkDefineProjection").As<ICommand>();
  auto table = Tool("BkDefineTable").As<ICommand>();
  EXPECT_FALSE(centroid->get_Enabled());  // no host application yet
  build->OnCreate(hook);
  renumber->OnCreate(hook);
  centroid->OnCreate(hook);
  define->OnCreate(hook);
  table->OnCreate(hook);

  select({"W:\\work\\roads"});  // the event tells the event-driven classes
  EXPECT_TRUE(build->get_Enabled());
  EXPECT_TRUE(renumber->get_Enabled());
  EXPECT_FALSE(centroid->get_Enabled());
  EXPECT_TRUE(define->get_Enabled());
  select({"W:\\work\\lakes"});
  EXPECT_FALSE(renumber->get_Enabled());
  EXPECT_TRUE(centroid->get_Enabled());
  select({"W:\\work\\roads", "W:\\work\\elev"});
  EXPECT_FALSE(define->get_Enabled());  // two or more objects
  EXPECT_FALSE(build->get_Enabled());   // a grid is no coverage
  select({"W:\\work"});
  EXPECT_TRUE(table->get_Enabled());

  // A class created later reports false until an event or a caption request.
  auto clean = Tool("BkClean").As<ICommand>();
  select({"W:\\work\\sketch"});
  clean->OnCreate(hook);
  EXPECT_FALSE(clean->get_Enabled());
  EXPECT_EQ(clean->get_Caption(), StringText(4102));
  EXPECT_TRUE(clean->get_Enabled());  // a polygon coverage without topology

  // A host without selection events: OnCreate fails, the application is kept.
  auto plain = MakeHostApplication();
  plain->SetOffersSelectionEvents(false);
  EXPECT_THROW(Tool("BkAddXY").As<ICommand>()->OnCreate(platform::com::AsDispatch(plain)),
               platform::rt::RuntimeError);
  EXPECT_TRUE(GetApplication().SameObject(platform::com::AsDispatch(plain)));
  EXPECT_NO_THROW(Tool("BkAdjust").As<ICommand>()->OnCreate(platform::com::AsDispatch(plain)));
}

TEST_F(ToolClassesTest, AToolLetGoGoesWithItsSubscription) {
  auto app = MakeHostApplication();
  auto hook = platform::com::AsDispatch(app);
  {
    auto build = Tool("BkBuild").As<ICommand>();
    build->OnCreate(hook);
    build->OnCreate(hook);  // subscribes once
    EXPECT_EQ(app->SubscriberCount(), 1);
    app->Select({MakeCatalogObject("roads", NameForPath("W:\\work\\roads"))});
    EXPECT_TRUE(build->get_Enabled());
  }
  // The host held only the subscription, not the tool: the tool is gone.
  EXPECT_EQ(app->SubscriberCount(), 0);
  app->Select({MakeCatalogObject("lakes", NameForPath("W:\\work\\lakes"))});
}

TEST_F(ToolClassesTest, OnClickStartsOnTheGatheredItems) {
  ui::ScriptedUser user;
  auto app = MakeHostApplication();
  auto transform = Tool("BkTransform");
  // Any object stands in for the host's interpreter: nothing is sent.
  transform.As<IToolboxTool>()->putref_VaskObject(platform::com::AsDispatch(platform::host::MakeCollection()));
  auto command = transform.As<ICommand>();
  command->OnCreate(platform::com::AsDispatch(app));
  command->OnClick();  // nothing gathered yet: nothing happens
  EXPECT_FALSE(ui::Forms::Find("frmTransform"));

  app->Select({MakeCatalogObject("lakes", NameForPath("W:\\work\\lakes"))});
  ASSERT_TRUE(command->get_Enabled());
  app->Select({MakeCatalogObject("roads", NameForPath("W:\\work\\roads"))});  // not asked again
  user.OnModal("frmTransform", [&](ui::Form& f) {
    EXPECT_EQ(user.ReadText(*f.FindControl("txtInCov")), "W:\\work\\lakes");
    user.Close(f);
  });
  command->OnClick();
  EXPECT_TRUE(user.Pending().empty());
}

TEST_F(ToolClassesTest, HelpTopics) {
  EXPECT_EQ(HelpTopicTable().size(), 11u);
  for (const HelpTopicSpec& spec : HelpTopicTable()) {
    SCOPED_TRACE(spec.className);
    auto object = CreateToolLibraryClass(spec.className);
    ASSERT_TRUE(object);
    auto topic = object.As<IBenchkitTool>();
    if (!spec.nameText.IsText()) {
      EXPECT_FALSE(topic);
      EXPECT_FALSE(object.As<ICommand>());
      continue;
    }
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->get_Name(), StringText(spec.nameText.Number()));
    EXPECT_EQ(topic->get_Message(), StringText(spec.messageText.Number()));
    EXPECT_EQ(topic->get_TreeviewLocation(), StringText(spec.treeText.Number()));
    EXPECT_EQ(AsPicture(topic->get_Bitmap())->Number(), 15119);
    topic->put_Modality(0);
    EXPECT_EQ(topic->get_Modality(), 1);
    ClearHelpCalls();
    topic->Execute(Variant::Missing());
    topic->Execute(Variant(MakeCollection()));
    auto calls = RecordedHelpCalls();
    ASSERT_EQ(calls.size(), 2u);
    for (const auto& call : calls) {
      EXPECT_EQ(call.file, "Benchkit.hlp");
      EXPECT_EQ(call.ownerWindow, 0);
      EXPECT_EQ(call.command, kHelpContext);
      EXPECT_EQ(call.data, static_cast<uint32_t>(spec.helpContext));
    }
  }
  // Eight topics share their folder with a tool.
  EXPECT_EQ(CreateToolLibraryClass("BkHelpTopology").As<IBenchkitTool>()->get_TreeviewLocation(),
            CreateToolLibraryClass("BkBuild").As<IBenchkitTool>()->get_TreeviewLocation());
}


// Every tool form started on a dataset of a kind its tool does not take (as
// benchkit's --input hands it over, without the host's selection test) says
// so in a message that names the dataset, or says that the input holds none
// it can use, and fills in nothing from it; it never ends in a run-time
// error. Which kinds each dataset is was worked out from how it was made.
TEST_F(ToolClassesTest, EveryToolFormStartedOnAWrongKindOfDatasetSaysSo) {
  namespace ws = platform::workspace;
  std::filesystem::create_directories(root_ / "plain");
  ws::Table table;
  table.AddItem({"ID", 4, 5, 'B', 0});
  ws::Arc arc;
  arc.id = 1;
  arc.points = {{0, 0}, {10, 0}};
  auto brooks = NewCoverage(root_ / "work" / "brooks");
  brooks.WriteArcs(InPlace(brooks), {arc});
  brooks.WriteTable(InPlace(brooks), "aat", table);

  // The kinds of dataset: a tool takes a kind when a word of its type list is of it.
  struct Kind {
    const char* name;
    const char* path;
    std::vector<std::string> types;  // the type words it matches, of those the tools name
    bool (*takenBy)(const std::string& word);
  } kinds[] = {
      {"plain folder", "W:\\plain", {"FOLDER"}, [](const std::string& w) { return w == "FOLDER"; }},
      {"text file", "W:\\work\\notes.txt", {}, [](const std::string&) { return false; }},
      {"INFO table", "W:\\work\\stats", {"INFO"}, [](const std::string& w) { return w == "INFO"; }},
      {"grid", "W:\\work\\elev", {"GRID"}, [](const std::string& w) { return w == "GRID"; }},
      {"coverage", "W:\\work\\brooks", {"COVERAGE", "LINECOVERAGE", "NONTOPOLINECOVERAGE"},
       [](const std::string& w) { return w.size() >= 8 && w.substr(w.size() - 8) == "COVERAGE"; }},
  };
  // The catalog's own test agrees with the table.
  for (const Kind& kind : kinds)
    for (const char* word : {"FOLDER", "INFO", "GRID", "TIN", "COVERAGE", "LINECOVERAGE", "POLYGONCOVERAGE",
                             "NONTOPOLINECOVERAGE", "REGIONCOVERAGE"})
      EXPECT_EQ(SelectionMatchesTypes(Names({kind.path}), word),
                std::find(kind.types.begin(), kind.types.end(), word) != kind.types.end())
          << kind.name << " " << word;
  ASSERT_EQ(platform::com::ServerLibrary(std::filesystem::path(VARNELL_LIB_DIR) / "libvask.so").RegisterServer(),
            platform::com::kOk);
  platform::interp::ScopedEngine engine(std::shared_ptr<platform::interp::Engine>(platform::interp::MakeEngine("vmac")));
  int started = 0;
  for (const ToolSpec& spec : ToolTable()) {
    // These two leave the input to the user.
    if (spec.kind == ToolKind::ExecuteVmac || spec.kind == ToolKind::RedefineItem) continue;
    for (const Kind& kind : kinds) {
      bool wrong = true;
      for (const auto& word : platform::rt::Split(spec.typeList, ";"))
        if (kind.takenBy(word)) wrong = false;
      if (!wrong) continue;
      SCOPED_TRACE(std::string(spec.className) + " on a " + kind.name);
      ++started;
      ui::ScriptedUser user;
      // Every text box of the form as it is shown, which none may fill from the input.
      std::string shown;
      user.SetModalFallback([&](ui::Form& form) {
        for (ui::Control* control : form.Controls())
          if (auto* box = dynamic_cast<ui::TextBox*>(control)) shown += box->Text();
        ui::Unload(form);
      });
      for (int i = 0; i < 4; ++i) user.AnswerNextBox(ui::vbOK);
      auto tool = Tool(spec.className);
      ASSERT_TRUE(tool);
      try {
        if (auto command = tool.As<IBenchkitTool>()) {
          command->put_Modality(ui::vbModal);
          command->Execute(Variant(Names({kind.path})));
        } else {
          tool.As<IToolboxTool>()->put_Modality(ui::vbModal);
          tool.As<IToolboxTool>()->ExecuteTool(Variant(Names({kind.path})));
        }
      } catch (const platform::rt::RuntimeError& error) {
        ADD_FAILURE() << "run-time error " << error.number() << ": " << error.description();
      } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
      } catch (const platform::ui::ScriptedUserSignal& error) {
        ADD_FAILURE() << error.what();
      }
      // The message names the dataset, or says that the input holds none the
      // tool can use; after the notice of a tool the interpreter does not run.
      std::vector<ui::BoxRecord> boxes = user.Boxes();
      if (!boxes.empty() && boxes[0].Prompt.rfind(GetString(texts::kInterpreterDoesNotRunTool), 0) == 0)
        boxes.erase(boxes.begin());
      if (boxes.empty())
        ADD_FAILURE() << "no message";
      else
        EXPECT_TRUE(boxes[0].Prompt.find(kind.path) != std::string::npos ||
                    boxes[0].Prompt == StringText(20165) + "\r\n" + StringText(20166))
            << boxes[0].Prompt;
      EXPECT_EQ(shown.find(std::string(kind.path).substr(3)), std::string::npos) << shown;
      ui::Forms::DiscardAll();
      SaveToolSetting(GetProcessKey(), "Settings", "ToolCurrentlyRunning", "0");
    }
  }
  EXPECT_GT(started, 60);
}


// Every tool on the embedded engine either runs or says so as it opens: the
// fourteen whose command the engine does not perform (COGO, regions,
// routes, centerlines, building simplification and conflicts, Adjust) show
// one box naming the command, and open all the same (their rows can still be
// saved or run on a server); every other tool opens without a word. Build
// offers no class the engine does not build ("Point"); the Append wizard no
// topology (MAPJOIN). With the scripted interpreter, which gives no list,
// nothing changes: no box, every option.
TEST_F(ToolClassesTest, EveryToolSaysAsItOpensWhetherTheEngineRunsIt) {
  const auto& notRun = varnell::testing::ToolsTheEngineDoesNotRun();
  ASSERT_EQ(platform::com::ServerLibrary(std::filesystem::path(VARNELL_LIB_DIR) / "libvask.so").RegisterServer(),
            platform::com::kOk);
  for (const bool vmac : {true, false}) {
    SCOPED_TRACE(vmac ? "vmac" : "scripted");
    platform::interp::ScopedEngine engine(vmac ? std::shared_ptr<platform::interp::Engine>(platform::interp::MakeEngine("vmac"))
                                               : std::make_shared<platform::interp::ScriptedEngine>());
    int noticed = 0;
    for (const ToolSpec& spec : ToolTable()) {
      if (spec.kind == ToolKind::ExecuteVmac || spec.kind == ToolKind::RedefineItem) continue;
      SCOPED_TRACE(spec.className);
      ui::ScriptedUser user;
      std::vector<std::string> options;
      user.SetModalFallback([&](ui::Form& form) {
        for (const char* list : {"cboFeatureClass"})
          if (auto* control = dynamic_cast<ui::ListControl*>(form.FindControl(list)))
            for (int i = 0; i < control->ListCount(); ++i) options.push_back(control->List(i));
        if (auto* topology = dynamic_cast<ui::CheckBox*>(form.FindControl("chkTopology")))
          options.push_back(topology->Enabled() ? "topology" : "");
        ui::Unload(form);
      });
      user.AnswerNextBox(ui::vbOK);
      auto tool = Tool(spec.className);
      ASSERT_TRUE(tool);
      if (auto command = tool.As<IBenchkitTool>()) {
        command->put_Modality(ui::vbModal);
        command->Execute(Variant::Missing());
      } else {
        tool.As<IToolboxTool>()->put_Modality(ui::vbModal);
        tool.As<IToolboxTool>()->ExecuteTool(Variant::Missing());
      }
      auto it = notRun.find(spec.className);
      if (vmac && it != notRun.end()) {
        ++noticed;
        ASSERT_EQ(user.Boxes().size(), 1u);
        EXPECT_EQ(user.Boxes()[0].Prompt, "The interpreter in use does not run this tool:\r\n" + it->second +
                                              " is not performed by this interpreter\r\nIts rows can still be saved "
                                              "as a script, or run on a geoprocessing server.");
      } else {
        EXPECT_TRUE(user.Boxes().empty()) << user.Boxes()[0].Prompt;
      }
      const std::vector<std::string> buildClasses =
          vmac ? std::vector<std::string>{"Poly", "Line", "Node"} : std::vector<std::string>{"Poly", "Line", "Point", "Node"};
      if (std::string_view(spec.className) == "BkBuild") {
        EXPECT_EQ(options, buildClasses);
      }
      if (std::string_view(spec.className) == "BkAppendWizard") {
        EXPECT_EQ(options, std::vector<std::string>{vmac ? "" : "topology"});
      }
      ui::Forms::DiscardAll();
      SaveToolSetting(GetProcessKey(), "Settings", "ToolCurrentlyRunning", "0");
    }
    EXPECT_EQ(noticed, vmac ? 14 : 0);
  }
}

// Clean's form tests what it is handed before it reads a coverage's stored
// tolerances: a folder or an INFO table handed to it straight is refused in
// a message, and nothing is filled in.
TEST_F(ToolClassesTest, CleanFilledWithADatasetThatIsNoCoverageSaysSo) {
  ui::ScriptedUser user;
  ASSERT_EQ(platform::com::ServerLibrary(std::filesystem::path(VARNELL_LIB_DIR) / "libvask.so").RegisterServer(),
            platform::com::kOk);
  platform::interp::ScopedEngine engine(std::shared_ptr<platform::interp::Engine>(platform::interp::MakeEngine("vmac")));
  std::filesystem::create_directories(root_ / "plain");
  for (const char* path : {"W:\\plain", "W:\\work\\stats"}) {
    SCOPED_TRACE(path);
    auto* form = dynamic_cast<ToolForm*>(&ui::Forms::GetByName("frmClean"));
    ASSERT_NE(form, nullptr);
    user.AnswerNextBox(ui::vbOK, std::string(path) + " is not a coverage.");
    EXPECT_NO_THROW(form->PrePopulate(Variant(Names({path}))));
    EXPECT_TRUE(user.Pending().empty());
    EXPECT_EQ(user.ReadText(*form->FindControl("txtInCov")), "");
    EXPECT_EQ(user.ReadText(*form->FindControl("txtFuzzy")), "");
    ui::Forms::DiscardAll();
  }
}

}  // namespace
}  // namespace bkedit
