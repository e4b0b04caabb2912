/*
 * Implements the host-facing objects of the tool library. Each ToolSpec becomes a BkToolClass,
 * whose interfaces depend on its ToolKind, and each HelpTopicSpec becomes a BkHelpTopic;
 * ClassEntries, TypeLibraryInfo and Module register both with one server module built on first
 * use. The host starts a tool through Execute, ExecuteTool or a command click, and each of these
 * reaches Start. Start loads the tool's form or a placeholder, hands it the Vask object, fills it
 * from the input data and shows it. Command tools either poll the catalog selection whenever asked
 * if they are enabled, or subscribe a SelectionSink and keep the answer.
 */
#include "bkedit/framework/ToolClasses.h"

#include <exception>
#include <functional>

#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/RunMessages.h"
#include "bkedit/framework/Texts.h"
#include "bkedit/framework/ToolForm.h"
#include "bkedit/framework/ToolPlaceholder.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "platform/com/Object.h"
#include "platform/host/Catalog.h"
#include "platform/host/HelpCalls.h"
#include "platform/host/ResourceImages.h"
#include "platform/host/ToolHost.h"
#include "platform/host/ToolInterfaces.h"
#include "platform/rt/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

namespace bkedit {

using platform::host::IBenchkitApplication;
using platform::host::IBenchkitFind;
using platform::host::IBenchkitTDE;
using platform::host::IBenchkitTool;
using platform::host::ICommand;
using platform::host::ISelectionEventSource;
using platform::host::ISelectionEvents;
using platform::host::IToolboxCustomTool;
using platform::host::IToolboxTool;
using platform::host::MakeCollection;
using platform::host::Picture;
using platform::host::ResourceImages;
using platform::host::WinHelp;
using platform::host::kHelpContext;
using platform::com::Arguments;
using platform::com::CallKind;
using platform::com::Guid;
using platform::com::MemberTable;
using platform::com::Object;
namespace ui = platform::ui;

namespace {

// Declared ahead so the object classes can name the module they belong to; its definition follows
// the class tables it is built from.
platform::com::ServerModule& Module();

// The tree and command interfaces share member names with different
// meanings; each gets its own names here.
class TreeInterface : public IBenchkitTool {
 public:
  // Each member forwards to a protected hook with a tree-specific name, so BkToolClass can carry
  // this interface and CommandInterface despite their shared member names; the help file is the
  // same for every tool.
  std::string get_Name() final { return TreeName(); }
  std::string get_Message() final { return TreeMessage(); }
  std::string get_HelpFile() final { return kToolHelpFile; }
  int32_t get_HelpContextID() final { return HelpContext(); }
  Ptr<IDispatch> get_Bitmap() final { return PictureObject(); }
  std::string get_TreeviewLocation() final { return TreeLocation(); }
  void OnCreate(Ptr<IDispatch>) final {}  // the hook is not kept
  void Execute(const Variant& inputData) final { TreeExecute(inputData); }

 protected:
  virtual std::string TreeName() = 0;
  virtual std::string TreeMessage() = 0;
  virtual int32_t HelpContext() = 0;
  virtual Ptr<IDispatch> PictureObject() = 0;
  virtual std::string TreeLocation() = 0;
  virtual void TreeExecute(const Variant& inputData) = 0;
  // Protected and non-virtual: an object cannot be deleted through a TreeInterface pointer; it
  // goes as the full object.
  ~TreeInterface() = default;
};

class CommandInterface : public ICommand {
 public:
  // Forwards to the Command* hooks below; Checked is always false, and Category is one text for
  // every tool.
  bool get_Enabled() final { return CommandEnabled(); }
  bool get_Checked() final { return false; }
  std::string get_Name() final { return CommandName(); }
  std::string get_Caption() final { return CommandCaption(); }
  std::string get_Tooltip() final { return CommandTooltip(); }
  std::string get_Message() final { return CommandMessage(); }
  std::string get_HelpFile() final { return kToolHelpFile; }
  int32_t get_HelpContextID() final { return CommandHelpContext(); }
  int32_t get_Bitmap() final { return PictureHandle(); }
  std::string get_Category() final { return GetString(texts::kCommandCategory); }
  void OnCreate(Ptr<IDispatch> hook) final { CommandOnCreate(std::move(hook)); }
  void OnClick() final { CommandOnClick(); }

 protected:
  virtual bool CommandEnabled() = 0;
  virtual std::string CommandName() = 0;
  virtual std::string CommandCaption() = 0;
  virtual std::string CommandTooltip() = 0;
  virtual std::string CommandMessage() = 0;
  virtual int32_t CommandHelpContext() = 0;
  virtual int32_t PictureHandle() = 0;
  virtual void CommandOnCreate(Ptr<IDispatch> hook) = 0;
  virtual void CommandOnClick() = 0;
  ~CommandInterface() = default;
};

// What a tool subscribes to the host's selection events. The host keeps the
// sink; the sink only calls back into its tool, and the tool cuts it loose
// when it goes. So tool and host never keep each other alive.
class SelectionSink : public Object, public ISelectionEvents {
 public:
  explicit SelectionSink(std::function<void()> changed)
      : Object("SelectionSink", Members(), &Module()), changed_(std::move(changed)) {}
  // After Detach the callback is empty, so an event the host still delivers does nothing.
  void OnSelectionChanged() override {
    if (changed_) changed_();
  }
  void Detach() { changed_ = nullptr; }

 protected:
  void* FindInterface(const Guid& iid) noexcept override {
    if (iid == ISelectionEvents::kIid) return static_cast<ISelectionEvents*>(this);
    return Object::FindInterface(iid);
  }

 private:
  // An empty table: the sink exposes no dispatch members of its own.
  static const MemberTable& Members() {
    static const MemberTable table;
    return table;
  }
  std::function<void()> changed_;
};

// One object carries every interface a tool kind may offer, and FindInterface decides which ones
// the host actually gets.
class BkToolClass : public Object,
                    public TreeInterface,
                    public IBenchkitFind,
                    public IBenchkitTDE,
                    public IToolboxTool,
                    public IToolboxCustomTool,
                    public CommandInterface,
                    public ISelectionEvents {
 public:
  // RedefineItem tools get no picture, no selection collection and modality 0. Other kinds load
  // their bitmap when one is given, get a selection collection unless they are ExecuteVmac tools,
  // and start at modality 1.
  explicit BkToolClass(const ToolSpec& tool)
      : Object(tool.className, MembersOf(tool), &Module()), tool_(tool) {
    if (tool.kind == ToolKind::RedefineItem) {
      modality_ = 0;  // no initializer: no picture, modeless
      return;
    }
    if (tool.bitmap) picture_ = ResourceImages().LoadPicture(tool.bitmap);
    if (tool.kind != ToolKind::ExecuteVmac) selected_ = MakeCollection();
    modality_ = 1;
  }
  // Unsubscribe detaches the sink first, so its callback, which captures this, can no longer reach
  // a destroyed tool.
  ~BkToolClass() override { Unsubscribe(); }

  // IBenchkitFind
  std::string get_VaskCommands() override { return GetString(tool_.commandWordsText); }
  // Empty when the spec has no keywords text.
  std::string get_Keywords() override { return tool_.keywordsText.IsText() ? GetString(tool_.keywordsText) : ""; }
  // IBenchkitTDE and IToolboxTool
  void putref_VaskObject(Ptr<IDispatch> vask) override { vask_ = std::move(vask); }
  Ptr<IDispatch> get_VaskObject() override { return vask_; }
  // Every Modality member of the class reads and writes one value.
  void ExecuteTool(const Variant& inputData) override { Start(inputData, true); }
  void put_Modality(int32_t m) override { modality_ = m; }
  int32_t get_Modality() override { return modality_; }
  // ISelectionEvents
  void OnSelectionChanged() override { TestSelection(); }

  void SetOutputToFile(bool value) { outputToFile_ = value; }

 protected:
  // Template answers every interface but the custom tool. DefineProjection answers tree, find,
  // custom tool and command; ExecuteVmac answers tree, find, TDE and toolbox; DeleteFeatureClass
  // answers toolbox and command; any other kind answers toolbox only. Every kind answers
  // ISelectionEvents, and a refused interface returns null instead of reaching the base class.
  void* FindInterface(const Guid& iid) noexcept override {
    using K = ToolKind;
    const K k = tool_.kind;
    bool tree = k == K::Template || k == K::DefineProjection || k == K::ExecuteVmac;
    bool tde = k == K::Template || k == K::ExecuteVmac;
    bool toolbox = k != K::DefineProjection;
    bool command = k == K::Template || k == K::DefineProjection || k == K::DeleteFeatureClass;
    if (iid == IBenchkitTool::kIid) return tree ? static_cast<IBenchkitTool*>(this) : nullptr;
    if (iid == IBenchkitFind::kIid) return tree ? static_cast<IBenchkitFind*>(this) : nullptr;
    if (iid == IBenchkitTDE::kIid) return tde ? static_cast<IBenchkitTDE*>(this) : nullptr;
    if (iid == IToolboxTool::kIid) return toolbox ? static_cast<IToolboxTool*>(this) : nullptr;
    if (iid == IToolboxCustomTool::kIid)
      return k == K::DefineProjection ? static_cast<IToolboxCustomTool*>(this) : nullptr;
    if (iid == ICommand::kIid) return command ? static_cast<ICommand*>(this) : nullptr;
    if (iid == ISelectionEvents::kIid) return static_cast<ISelectionEvents*>(this);
    return Object::FindInterface(iid);
  }

  // TreeInterface
  std::string TreeName() override { return GetString(tool_.nameText); }
  std::string TreeMessage() override { return GetString(tool_.messageText); }
  int32_t HelpContext() override { return tool_.helpContext; }
  Ptr<IDispatch> PictureObject() override { return platform::com::AsDispatch(picture_); }
  std::string TreeLocation() override { return GetString(tool_.treeText); }
  void TreeExecute(const Variant& inputData) override { Start(inputData, false); }

  // CommandInterface
  bool CommandEnabled() override {
    // Event-driven tools answer from the flag TestSelection keeps. Polled tools read the selection
    // on every call, refuse two or more items when fewerThanTwo is set, and then check the item
    // types.
    if (tool_.test == SelectionTest::EventDriven) return selectionAccepted_;
    try {
      GetSelectedCatalogItems(selected_);
      if (tool_.fewerThanTwo && selected_->Count() >= 2) return false;
      return SelectionMatchesTypes(selected_, tool_.typeList);
    } catch (const platform::rt::Error&) {  // default: polled
      return false;  // a selection that cannot be read starts no tool
    }
  }
  std::string CommandName() override { return tool_.commandName ? tool_.commandName : ""; }
  std::string CommandCaption() override {
    // Asking an event-driven tool for its caption also refreshes its selection flag.
    if (tool_.test == SelectionTest::EventDriven) TestSelection();
    return NameOrFixed();
  }
  std::string CommandTooltip() override { return NameOrFixed(); }
  std::string CommandMessage() override {
    if (tool_.kind == ToolKind::DeleteFeatureClass) return kDeleteFeatureClassMessage;
    return GetString(tool_.commandMessageText);
  }
  int32_t CommandHelpContext() override { return tool_.helpContext; }
  // 0 when the tool has no picture.
  int32_t PictureHandle() override { return picture_ ? picture_->Handle() : 0; }
  // Event-driven tools drop any earlier subscription before making a new one, so repeated calls
  // leave one sink. The source comes from the host application's SelectionEvents; without one the
  // call raises object-required. The cookie from Advise is kept for Unadvise.
  void CommandOnCreate(Ptr<IDispatch> hook) override {
    SetApplication(hook);
    if (tool_.test != SelectionTest::EventDriven) return;
    Unsubscribe();
    auto application = hook ? hook.As<IBenchkitApplication>() : Ptr<IBenchkitApplication>();
    auto source = application ? application->get_SelectionEvents().As<ISelectionEventSource>()
                              : Ptr<ISelectionEventSource>();
    if (!source)
      throw platform::rt::RuntimeError(platform::rt::kObjectRequired,
                                       "The host offers no selection events.", tool_.className);
    auto sink = platform::com::Make<SelectionSink>([this] { TestSelection(); });
    cookie_ = source->Advise(Ptr<ISelectionEvents>(static_cast<ISelectionEvents*>(sink.get())));
    source_ = source;
    sink_ = sink;
  }
  // Runs the tool on the current selection through ExecuteTool; with no collection, or an empty
  // one, nothing happens.
  void CommandOnClick() override {
    if (selected_ && selected_->Count() >= 1) ExecuteTool(Variant(selected_));
  }

 private:
  // Both tables are built on the first call and shared by all instances. DefineProjection tools
  // get the custom table, with OutputToFile and without VaskObject, and every other kind gets the
  // toolbox table. Both Modality put entries write modality_ directly, as put_Modality does.
  static const MemberTable& MembersOf(const ToolSpec& tool) {
    using enum CallKind;
    static const MemberTable toolbox = MemberTable::Of<BkToolClass>({
        {kDispExecuteTool, "ExecuteTool", Method, 1, 1,
         [](BkToolClass& s, Arguments& args) -> Variant {
           s.ExecuteTool(args[0]);
           return {};
         }},
        {kDispVaskObject, "VaskObject", PropertyGet, 0, 0,
         [](BkToolClass& s, Arguments&) -> Variant { return s.get_VaskObject(); }},
        {kDispVaskObject, "VaskObject", PropertyPutRef, 1, 0,
         [](BkToolClass& s, Arguments& args) -> Variant {
           s.putref_VaskObject(args.Object(0));
           return {};
         }},
        {kDispModality, "Modality", PropertyGet, 0, 0,
         [](BkToolClass& s, Arguments&) -> Variant { return s.modality_; }},
        {kDispModality, "Modality", PropertyPut, 1, 0,
         [](BkToolClass& s, Arguments& args) -> Variant {
           s.modality_ = args.Long(0);
           return {};
         }},
        {kDispEngineCommands, "EngineCommands", PropertyGet, 0, 0,
         [](BkToolClass& s, Arguments&) -> Variant { return s.EngineCommands(); }},
    });
    static const MemberTable custom = MemberTable::Of<BkToolClass>({
        {kDispExecuteTool, "ExecuteTool", Method, 1, 1,
         [](BkToolClass& s, Arguments& args) -> Variant {
           s.ExecuteTool(args[0]);
           return {};
         }},
        {kDispModality, "Modality", PropertyGet, 0, 0,
         [](BkToolClass& s, Arguments&) -> Variant { return s.modality_; }},
        {kDispModality, "Modality", PropertyPut, 1, 0,
         [](BkToolClass& s, Arguments& args) -> Variant {
           s.modality_ = args.Long(0);
           return {};
         }},
        {kDispOutputToFile, "OutputToFile", PropertyPut, 1, 0,
         [](BkToolClass& s, Arguments& args) -> Variant {
           s.outputToFile_ = args.Bool(0);
           return {};
         }},
        {kDispEngineCommands, "EngineCommands", PropertyGet, 0, 0,
         [](BkToolClass& s, Arguments&) -> Variant { return s.EngineCommands(); }},
    });
    return tool.kind == ToolKind::DefineProjection ? custom : toolbox;
  }

  // Joins the engine words with ";": {"A", "B"} gives "A;B", and no words give an empty string.
  std::string EngineCommands() const {
    std::string words;
    for (const std::string& word : EngineWords(tool_)) words += (words.empty() ? "" : ";") + word;
    return words;
  }

  // A tool none of whose commands the interpreter in use performs says so as
  // it opens, and opens all the same: its rows can still be saved as a
  // script or run on a geoprocessing server, whose interpreter may.
  void SayWhatTheInterpreterDoesNotRun(const ToolForm& form) {
    platform::host::ToolEntry entry;
    entry.engineWords = EngineWords(tool_);
    const auto why = platform::host::ToolRefusal(entry, form.VaskObject());
    if (!why) return;
    // The pointer is reset so the box does not open under a busy cursor.
    ui::Screen().SetMousePointer(ui::vbDefault);
    ui::MsgBox(GetString(texts::kInterpreterDoesNotRunTool) + "\r\n" + *why + "\r\n" +
                   GetString(texts::kToolRowsCanStillBeSaved),
               ui::vbInformation | ui::vbMsgBoxSetForeground, NameOrFixed());
  }

  // DeleteFeatureClass tools use a fixed caption instead of a text resource.
  std::string NameOrFixed() {
    if (tool_.kind == ToolKind::DeleteFeatureClass) return kDeleteFeatureClassCaption;
    return GetString(tool_.nameText);
  }

  // Same test as polled CommandEnabled, but the item-count limit is applied after the type check;
  // the result is kept in selectionAccepted_ for CommandEnabled.
  void TestSelection() {
    try {
      GetSelectedCatalogItems(selected_);
      bool accepted = SelectionMatchesTypes(selected_, tool_.typeList);
      if (tool_.fewerThanTwo) accepted = accepted && selected_->Count() < 2;
      selectionAccepted_ = accepted;
    } catch (const platform::rt::Error&) {  // default: polled
      selectionAccepted_ = false;  // a selection that cannot be read is not accepted
    }
  }

  // Each step checks its pointer, so calling this without a subscription only clears the members.
  void Unsubscribe() {
    if (sink_) sink_->Detach();
    if (source_) source_->Unadvise(cookie_);
    source_.reset();
    sink_.reset();
  }

  // The form of this tool, loaded: the registered form of its name, or the
  // placeholder until that form exists.
  ToolForm& LoadForm() {
    if (ui::Forms::IsRegistered(tool_.formName)) {
      // A registered form of any other type raises type-mismatch.
      if (auto* form = dynamic_cast<ToolForm*>(&ui::Forms::GetByName(tool_.formName))) return *form;
      throw platform::rt::RuntimeError(platform::rt::kTypeMismatch,
                                       std::string(tool_.formName) + " is not a tool form.", tool_.className);
    }
    // The placeholder form serves one tool at a time. An open one that belongs to another tool,
    // compared by spec address, is unloaded before Prepare sets it up for this tool.
    if (auto* open = dynamic_cast<frmToolPlaceholder*>(ui::Forms::Find("frmToolPlaceholder")))
      if (&open->Tool() != &tool_) ui::Unload(*open);
    frmToolPlaceholder::Prepare(tool_);
    return ui::Forms::Get<frmToolPlaceholder>();
  }

  // Returns true after warning, and every caller then abandons the start.
  bool WarnIfToolRunning() {
    if (!IsToolRunning()) return false;
    // Titled with the tool library's title.
    ui::MsgBox(GetString(texts::kToolAlreadyRunning), ui::vbExclamation | ui::vbMsgBoxSetForeground,
               GetString(texts::kToolLibraryTitle));
    return true;
  }

  // Empty when no Vask object is set; otherwise the object is asked for the kIVaskId interface,
  // and a refusal raises type-mismatch.
  Ptr<IDispatch> VaskAsIVask() {
    if (!vask_) return {};
    void* out = nullptr;
    if (vask_->QueryInterface(Guid(kIVaskId), &out) != platform::com::kOk || !out)
      platform::rt::Raise(platform::rt::kTypeMismatch, tool_.className);
    return Ptr<IDispatch>::Adopt(static_cast<IDispatch*>(out));
  }

  // ExecuteVmac, RedefineItem and DefineProjection have their own starts; every other kind takes
  // the common path below the switch.
  void Start(const Variant& inputData, bool viaExecuteTool) {
    switch (tool_.kind) {
      case ToolKind::ExecuteVmac: {
        // No running check, no input data: the form shows itself.
        Ptr<IDispatch> vask = VaskAsIVask();
        LoadForm().VaskInit(vask, modality_);
        return;
      }
      case ToolKind::RedefineItem: {
        // No running check; the input data (benchkit's --input, a drop on
        // the tree) goes through the form's intake as every tool's does.
        Ptr<IDispatch> vask = VaskAsIVask();
        ToolForm& form = LoadForm();
        // Without input data, the form gets the modality and shows itself. With input data, it is
        // shown only after it has been filled and is still loaded.
        if (inputData.Target().IsMissing()) {
          form.VaskInit(vask, modality_);
          return;
        }
        form.VaskInit(vask);
        {
          ui::EventScope scope;
          form.PrePopulate(inputData);
          if (!form.IsLoaded()) return;
        }
        form.Show(modality_);
        return;
      }
      case ToolKind::DefineProjection:
        StartDefineProjection(inputData);
        return;
      default:
        break;
    }
    // The common start: refuse when a tool is already running, load the form, pass vask_ as it was
    // set, warn about commands the interpreter cannot run, fill the form, then show it.
    if (WarnIfToolRunning()) return;
    ToolForm& form = LoadForm();
    form.VaskInit(vask_);
    SayWhatTheInterpreterDoesNotRun(form);
    bool hasInput = !inputData.Target().IsMissing();
    {
      // A form that unloads itself while it fills (its error exit) stays in
      // memory until this scope closes, so that it can be asked.
      ui::EventScope scope;
      if (hasInput) form.PrePopulate(inputData);
      if (!form.IsLoaded()) return;
    }
    // A BkProjectWizard started through ExecuteTool that still has no input dataset after filling
    // is unloaded without being shown.
    if (viaExecuteTool && std::string_view(tool_.className) == "BkProjectWizard" &&
        form.InputDatasetText().empty()) {
      ui::Unload(form);
      return;
    }
    form.Show(modality_);
  }

  void StartDefineProjection(const Variant& inputData) {
    if (WarnIfToolRunning()) return;
    // The form stays in memory until the start is over, even when it
    // unloads itself, so that the failure path can ask it.
    ui::EventScope scope;
    // Stays null when LoadForm itself fails, and ReportStartFailure then captions its box with the
    // tool's name; only runtime errors are caught.
    ToolForm* form = nullptr;
    try {
      // The output flag is given both to the coming load and to the loaded form.
      SetOutputToFileForNextLoad(outputToFile_);
      form = &LoadForm();
      form->SetOutputToFile(outputToFile_);
      if (!inputData.Target().IsMissing()) form->PrePopulate(inputData);
      if (!form->IsLoaded()) return;
      form->Show(modality_);
    } catch (const platform::rt::RuntimeError&) {
      ReportStartFailure(form);
    }
  }

  // A failure while starting: the error box, the form unloaded, the tool no
  // longer marked as running.
  void ReportStartFailure(ToolForm* form) {
    // The form's caption while the form is still loaded, otherwise the tool's name.
    std::string caption = form && form->IsLoaded() ? form->Caption() : NameOrFixed();
    const std::string reason = ReasonOfErrorBeingHandled();
    ui::Screen().SetMousePointer(ui::vbDefault);
    ui::MsgBox("An error occurred while starting '" + caption + "'." + (reason.empty() ? "" : "\r\n" + reason),
               ui::vbCritical | ui::vbMsgBoxSetForeground, GetString(texts::kBenchkitWarning));
    if (form && form->IsLoaded()) ui::Unload(*form);
    SaveToolSetting(GetProcessKey(), GetString(texts::kSettings), "ToolCurrentlyRunning", "0");
  }

  // Refers to an entry of the tool table, which must outlive this object.
  const ToolSpec& tool_;
  Ptr<IDispatch> vask_;
  int32_t modality_ = 0;
  Ptr<Picture> picture_;
  // Stays null for RedefineItem and ExecuteVmac tools.
  Ptr<Collection> selected_;
  bool selectionAccepted_ = false;
  bool outputToFile_ = false;
  Ptr<ISelectionEventSource> source_;
  Ptr<SelectionSink> sink_;  // held by the host while subscribed
  // Returned by Advise and handed back to Unadvise.
  int32_t cookie_ = 0;
};

// A tree entry that only opens a help topic. A topic without a name text gets no picture and
// refuses IBenchkitTool.
class BkHelpTopic : public Object, public IBenchkitTool {
 public:
  explicit BkHelpTopic(const HelpTopicSpec& topic)
      : Object(topic.className, Members(), &Module()), topic_(topic) {
    if (topic.nameText.IsText()) picture_ = ResourceImages().LoadPicture(kHelpTopicPicture);
  }
  static const MemberTable& Members() {
    static const MemberTable table;
    return table;
  }

  // Modality is fixed at 1, and writes are ignored.
  void put_Modality(int32_t) override {}
  int32_t get_Modality() override { return 1; }
  std::string get_Name() override { return GetString(topic_.nameText); }
  std::string get_Message() override { return GetString(topic_.messageText); }
  std::string get_HelpFile() override { return kToolHelpFile; }
  int32_t get_HelpContextID() override { return topic_.helpContext; }
  Ptr<IDispatch> get_Bitmap() override { return platform::com::AsDispatch(picture_); }
  std::string get_TreeviewLocation() override { return GetString(topic_.treeText); }
  void OnCreate(Ptr<IDispatch>) override {}
  // Opens the tool help file at the topic's context, whatever the input.
  void Execute(const Variant&) override {
    WinHelp(0, kToolHelpFile, kHelpContext, static_cast<uint32_t>(topic_.helpContext));
  }

 protected:
  void* FindInterface(const Guid& iid) noexcept override {
    if (iid == IBenchkitTool::kIid) return topic_.nameText.IsText() ? static_cast<IBenchkitTool*>(this) : nullptr;
    return Object::FindInterface(iid);
  }

 private:
  const HelpTopicSpec& topic_;
  Ptr<Picture> picture_;
};

// Built once, listing one class per tool and per help topic under its class name.
const platform::com::TypeLibrary& TypeLibraryInfo() {
  static const platform::com::TypeLibrary library = [] {
    platform::com::TypeLibrary lib;
    lib.libid = Guid(kTypeLibraryId);
    lib.name = "BkEdit";
    lib.helpString = "Benchkit coverage tools";
    lib.helpFile = "BENCHKIT.HLP";
    for (const auto& tool : ToolTable())
      lib.classes.push_back({Guid(tool.classId), tool.className, tool.className, Guid(), true});
    for (const auto& topic : HelpTopicTable())
      lib.classes.push_back({Guid(topic.classId), topic.className, topic.className, Guid(), true});
    return lib;
  }();
  return library;
}

// Each factory makes a new object for its spec on every call; the lambdas capture references to
// the table entries.
std::vector<platform::com::ClassEntry> ClassEntries() {
  std::vector<platform::com::ClassEntry> entries;
  for (const auto& tool : ToolTable())
    entries.push_back({Guid(tool.classId), tool.ProgId(), tool.className,
                       [&tool] { return Ptr<Object>(platform::com::Make<BkToolClass>(tool)); }});
  for (const auto& topic : HelpTopicTable())
    entries.push_back({Guid(topic.classId), topic.ProgId(), topic.className,
                       [&topic] { return Ptr<Object>(platform::com::Make<BkHelpTopic>(topic)); }});
  return entries;
}

// Built on the first call; every tool and help-topic object passes it to Object.
platform::com::ServerModule& Module() {
  static platform::com::ServerModule module(&TypeLibraryInfo(), ClassEntries());
  return module;
}

}  // namespace

Ptr<IDispatch> CreateToolClass(const ToolSpec& tool) {
  return platform::com::AsDispatch(platform::com::Make<BkToolClass>(tool));
}

Ptr<IDispatch> CreateHelpTopic(const HelpTopicSpec& topic) {
  return platform::com::AsDispatch(platform::com::Make<BkHelpTopic>(topic));
}

// Tools are searched before help topics, so a tool wins when both share a name; an unknown name
// gives an empty pointer.
Ptr<IDispatch> CreateToolLibraryClass(std::string_view className) {
  if (const ToolSpec* tool = FindTool(className)) return CreateToolClass(*tool);
  if (const HelpTopicSpec* topic = FindHelpTopic(className)) return CreateHelpTopic(*topic);
  return {};
}

platform::com::ServerModule& ToolLibraryModule() { return Module(); }

}  // namespace bkedit

VARNELL_COM_SERVER_EXPORTS(bkedit::ToolLibraryModule())
