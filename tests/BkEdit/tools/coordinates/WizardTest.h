#pragma once
// A host for the projection wizards: the workspace C:\data, the scripted
// engine (or the Vmac engine) behind the interpreter server, the scripted
// user, and the tool started by its class as the host starts it.
//
//   geo    lines in geographic coordinates on NAD83, around 45 N 123 W
//   utm27  lines in UTM zone 10 on NAD27
//   elev   a 3 by 2 grid in UTM zone 10 on NAD27

#include <gmock/gmock.h>

#include <fstream>
#include <functional>

#include "../ToolFormTest.h"
#include "NewDatasets.h"
#include "bkedit/framework/BatchToolFormServices.h"
#include "bkedit/framework/ToolClasses.h"
#include "platform/com/Call.h"
#include "platform/files/Paths.h"
#include "platform/interp/Engine.h"
#include "platform/rt/Numbers.h"
#include "platform/host/Collection.h"
#include "platform/host/Names.h"
#include "platform/host/ToolInterfaces.h"
#include "platform/workspace/Table.h"
#include "platform/workspace/Workspace.h"

namespace bkedit::testing {

namespace fs = std::filesystem;
namespace ui = platform::ui;
namespace ws = platform::workspace;
using platform::com::Variant;

inline const char* const kGeoPrj = "Projection    GEOGRAPHIC\r\nUnits         DD\r\nDatum         NAD83\r\nSpheroid      GRS1980\r\nParameters\r\n";
inline const char* const kUtm27Prj = "Projection    UTM\r\nZone          10\r\nDatum         NAD27\r\nUnits         METERS\r\nSpheroid      CLARKE1866\r\nParameters\r\n";

class WizardTest : public ToolFormTest {
 protected:
  WizardTest() : ToolFormTest("bkedit-wizards") {}

  void MakeWorkspace() override {
    ws::Workspace::Create(root_ / "data");
    auto geo = varnell::testing::NewCoverage(Dir("geo"), {-123.5, 44.5, -122.5, 45.5});
    ws::Arc a;
    a.id = 1;
    a.points = {{-123, 45}, {-122.75, 45.25}, {-122.5, 45.5}};
    ws::Arc b;
    b.id = 2;
    b.points = {{-123.5, 44.5}, {-123.25, 44.75}};
    geo.WriteArcs(varnell::testing::InPlace(geo), {a, b});
    Write("geo\\prj.tdf", kGeoPrj);
    auto utm = varnell::testing::NewCoverage(Dir("utm27"), {490000, 4980000, 510000, 5000000});
    ws::Arc c;
    c.id = 1;
    c.points = {{490000, 4980000}, {510000, 5000000}};
    utm.WriteArcs(varnell::testing::InPlace(utm), {c});
    Write("utm27\\prj.tdf", kUtm27Prj);
    ws::Grid grid;
    grid.cellSize = 30;
    grid.xmin = 500000;
    grid.ymin = 4980000;
    grid.ncols = 3;
    grid.nrows = 2;
    grid.cells = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
    varnell::testing::NewGrid(Dir("elev"), grid);
    Write("elev\\prj.tdf", kUtm27Prj);
  }

  BatchToolRoutines Routines() override {
    BatchToolRoutines r = LibraryRoutines();
    r.BrowseForFile = [this](bool save, ScriptFileKind kind) {
      files_.push_back(std::string(save ? "save " : "open ") + std::to_string(CodeOf(kind)));
      return fileChoice_;
    };
    return r;
  }

  fs::path Dir(const std::string& name) const { return root_ / "data" / name; }
  void Write(const std::string& relative, const std::string& content) {
    std::ofstream(platform::files::ToNative("C:\\data\\" + relative), std::ios::binary) << content;
  }
  std::string Read(const std::string& windowsPath) const {
    std::ifstream in(platform::files::ToNative(windowsPath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  void UseVmacEngine() {
    hook_.reset();
    hook_ = std::make_unique<platform::interp::ScopedEngine>(
        std::shared_ptr<platform::interp::Engine>(platform::interp::MakeEngine("vmac")));
  }
  // What "&describe" tells of a dataset on the scripted engine.
  void Describe(const std::string& projection, const std::string& datum, const std::string& units,
                const std::string& spheroid, ws::Extent extent, const std::string& prefix = "DSC$") {
    for (auto [name, value] : std::initializer_list<std::pair<std::string, std::string>>{
             {"PRJ$NAME", projection}, {"PRJ$DATUM", datum}, {"PRJ$UNITS", units}, {"PRJ$XSHIFT", "0"},
             {"PRJ$YSHIFT", "0"}, {"PRJ$SPHEROID", spheroid}, {"PRJ$RADIUS", ""},
             {prefix + "XMIN", platform::rt::CStr(extent.xmin)}, {prefix + "YMIN", platform::rt::CStr(extent.ymin)},
             {prefix + "XMAX", platform::rt::CStr(extent.xmax)}, {prefix + "YMAX", platform::rt::CStr(extent.ymax)}})
      engine_->SetVariable(name, value);
  }

  // Starts a tool with the host's input (none for an empty list) and plays
  // its modal form.
  void StartTool(const std::string& className, const std::vector<std::string>& inputs, const std::string& formName,
                 std::function<void(ui::Form&)> act, bool outputToFile = false) {
    user_.OnModal(formName, std::move(act));
    Variant input = Variant::Missing();
    if (!inputs.empty()) {
      auto names = platform::host::MakeCollection();
      for (const auto& p : inputs) names->Add(platform::host::NameForPath(p));
      input = Variant(names);
    }
    if (outputToFile) {
      auto object = CreateToolLibraryClass(className);
      auto custom = object.As<platform::host::IToolboxCustomTool>();
      ASSERT_TRUE(custom);
      custom->put_Modality(ui::vbModal);
      platform::com::PutProperty(object, "OutputToFile", Variant(true));
      custom->ExecuteTool(Variant(inputs.empty() ? std::string() : inputs.front()));
      return;
    }
    auto tool = CreateToolLibraryClass(className).As<platform::host::IBenchkitTool>();
    ASSERT_TRUE(tool);
    tool->put_Modality(ui::vbModal);
    tool->Execute(input);
  }

  // The commands sent, without the questions of the checks.
  std::vector<std::string> Commands() const {
    std::vector<std::string> lines;
    for (const auto& c : engine_->Commands())
      if (c.rfind("&", 0) != 0) lines.push_back(c);
    return lines;
  }
  std::vector<std::string> Pushed() const { return engine_->ConsumedInput(); }
  // Save to Vmac clicked with the file dialog answering the file; the
  // message that the block was saved is acknowledged.
  void SaveToVmacAs(ui::CommandButton& save, const std::string& file) {
    fileChoice_ = file;
    user_.AnswerNextBox(ui::vbOK);
    user_.Click(save);
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& b : user_.Boxes()) texts.push_back(b.Prompt);
    return texts;
  }
  static std::string Running() { return GetToolSetting(GetProcessKey(), "Settings", "ToolCurrentlyRunning", "?"); }

  std::vector<std::string> files_;
  std::string fileChoice_;
};

}  // namespace bkedit::testing
