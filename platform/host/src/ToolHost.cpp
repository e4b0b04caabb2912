#include "platform/host/ToolHost.h"

#include <cctype>
#include <string_view>

#include <algorithm>
#include <ostream>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/com/Call.h"
#include "platform/com/Creation.h"
#include "platform/com/Library.h"
#include "platform/com/VaskIds.h"
#include "platform/host/Collection.h"
#include "platform/host/Names.h"
#include "platform/host/ToolInterfaces.h"
#include "platform/registry/Registry.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/ui/Form.h"
#include "platform/ui/ScriptedUser.h"
#include "vmacnames/VmacNames.h"

namespace platform::host {

using platform::registry::Registry;

namespace {

const std::string kSettingsRoot = "HKEY_CURRENT_USER\\Software\\Varnell\\Benchkit";

std::string ProcessKey() { return std::to_string(static_cast<long>(getpid())); }

void CopyKey(Registry& reg, const std::string& from, const std::string& to) {
  reg.CreateKey(to);
  for (const auto& name : reg.ValueNames(from))
    if (auto value = reg.GetValue(from, name)) reg.SetValue(to, name, *value);
  for (const auto& sub : reg.SubKeys(from)) CopyKey(reg, from + "\\" + sub, to + "\\" + sub);
}

}  // namespace

std::filesystem::path RegisteredLibraryFile(const com::Guid& libid) {
  Registry& reg = Registry::Default();
  std::string key = "HKEY_CLASSES_ROOT\\TypeLib\\" + libid.ToString();
  for (const auto& version : reg.SubKeys(key))
    for (const auto& locale : reg.SubKeys(key + "\\" + version)) {
      if (auto file = reg.GetString(key + "\\" + version + "\\" + locale + "\\win32", ""))
        return *file;
    }
  return {};
}

void EnsureRegistered(const com::Guid& libid, const std::filesystem::path& libraryFile) {
  const std::filesystem::path registered = RegisteredLibraryFile(libid);
  std::error_code ec;
  if (!registered.empty() && !std::filesystem::equivalent(registered, libraryFile, ec)) return;
  // Registered from this file or not at all: the registration is made again.
  // A whole one changes nothing and writes nothing; one that lost classes
  // (a program stopped half way through writing it, before registrations
  // were written in one) gets them back.
  com::HResult result = com::RegisterServerLibrary(libraryFile);
  if (com::Failed(result)) {
    // The code says only that it failed: the reason the registry gave (its
    // file and the cause, such as a full disk) says why.
    const std::string reason = com::RegistrationFailure();
    throw platform::rt::RuntimeError(platform::rt::kAutomationError,
                                     "Registering " + libraryFile.string() + " failed with code " +
                                         com::FormatHResult(result) + (reason.empty() ? "." : ": " + reason),
                                     "ToolHost");
  }
}

namespace {

// The name of a tool that gives none of its own (one that offers neither a
// tree entry nor a command: Redefine Item), from its class: "BkRedefineItem"
// is "Redefine Item".
std::string NameOfClass(const std::string& className) {
  std::string_view cls = className;
  if (cls.size() > 2 && cls.substr(0, 2) == "Bk" && std::isupper(static_cast<unsigned char>(cls[2]))) cls.remove_prefix(2);
  std::string name;
  for (std::size_t i = 0; i < cls.size(); ++i) {
    const bool upper = std::isupper(static_cast<unsigned char>(cls[i]));
    if (i > 0 && upper && !std::isupper(static_cast<unsigned char>(cls[i - 1]))) name += ' ';
    name += cls[i];
  }
  return name;
}

}  // namespace

std::vector<ToolEntry> ListTools(const com::Guid& libid) {
  Registry& reg = Registry::Default();
  std::vector<ToolEntry> tools;
  for (const auto& clsid : reg.SubKeys("HKEY_CLASSES_ROOT\\CLSID")) {
    std::string key = "HKEY_CLASSES_ROOT\\CLSID\\" + clsid;
    auto typeLib = reg.GetString(key + "\\TypeLib", "");
    auto progId = reg.GetString(key + "\\ProgID", "");
    if (!typeLib || !progId || !com::Guid::Parse(*typeLib) || *com::Guid::Parse(*typeLib) != libid) continue;
    auto object = com::CreateObject(*progId);
    auto toolbox = object.As<IToolboxTool>();
    auto custom = object.As<IToolboxCustomTool>();
    if (!toolbox && !custom) continue;
    ToolEntry entry;
    entry.progId = *progId;
    entry.className = progId->substr(progId->find('.') + 1);
    auto tree = object.As<IBenchkitTool>();
    auto command = object.As<ICommand>();
    if (tree) {
      entry.name = tree->get_Name();
      entry.treeLocation = tree->get_TreeviewLocation();
    } else if (command) {
      entry.name = command->get_Caption();
    }
    if (command) entry.commandName = command->get_Name();
    try {
      const std::string words = com::Call(object.As<com::IDispatch>(), "EngineCommands").ToString();
      for (const auto& word : platform::rt::Split(words, ";"))
        if (!word.empty()) entry.engineWords.push_back(word);
    } catch (const platform::rt::Error&) {  // default: not there
      // A tool that does not say which commands it runs names none.
    }
    if (entry.name.empty()) entry.name = NameOfClass(entry.className);
    tools.push_back(std::move(entry));
  }
  std::sort(tools.begin(), tools.end(),
            [](const ToolEntry& a, const ToolEntry& b) { return a.className < b.className; });
  return tools;
}

std::optional<std::string> InterpreterRefusal(const com::Ptr<com::IDispatch>& vask, std::string_view word,
                                              const std::vector<std::string>& options) {
  // A variable of its own, which no other request sets: an interpreter
  // that does not know the list (and so neither deletes nor sets it) leaves
  // it undefined.
  const std::string variable = ".toolbox_refused";
  auto sendable = [](std::string_view text) {
    return !text.empty() && text.find_first_not_of(' ') != std::string_view::npos && !vmacnames::CheckValue("Name", text);
  };
  if (!vask || !sendable(word)) return std::nullopt;
  std::string line = "&s " + variable + " [show refused " + std::string(word);
  for (const std::string& option : options) {
    if (!sendable(option)) return std::nullopt;
    line += " " + option;
  }
  try {
    com::Call(vask, "Command", {Variant("&dv " + variable)});
    if (com::Call(vask, "Command", {Variant(line + "]")}).ToLong() != 0) return std::nullopt;
    const std::string answer = platform::rt::Trim(com::Call(vask, "GetVariable", {Variant(variable)}).ToString());
    // The interpreter's word for a variable it never set is no answer.
    if (answer.empty() || platform::rt::UCase(answer) == "UNDEFINED VARIABLE") return std::nullopt;
    return answer;
  } catch (const platform::rt::Error&) {  // default: failure answer
    return std::nullopt;  // an interpreter that cannot be asked gives no answer
  }
}

std::optional<std::string> ToolRefusal(const ToolEntry& tool, const com::Ptr<com::IDispatch>& vask) {
  std::optional<std::string> first;
  for (const std::string& word : tool.engineWords) {
    auto why = InterpreterRefusal(vask, word);
    if (!why) return std::nullopt;
    if (!first) first = why;
  }
  return first;
}

std::string TreeFolder(const ToolEntry& tool, const std::vector<ToolEntry>& tools) {
  if (!tool.treeLocation.empty()) return tool.treeLocation;
  std::string shared;
  bool first = true;
  for (const ToolEntry& other : tools) {
    if (other.treeLocation.empty()) continue;
    const std::string top = other.treeLocation.substr(0, other.treeLocation.find('\\'));
    if (first) shared = top;
    else if (top != shared) return {};
    first = false;
  }
  return shared;
}

std::string CreateProcessSettings() {
  Registry& reg = Registry::Default();
  Registry::Batch batch(reg);
  // The keys of processes that ended without removing theirs (killed, crashed).
  for (const std::string& sub : reg.SubKeys(kSettingsRoot)) {
    if (sub.empty() || sub.size() > 9 || !std::all_of(sub.begin(), sub.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    const pid_t pid = static_cast<pid_t>(platform::rt::ReadWhole(sub, 0, 999999999).value_or(0));
    if (pid != getpid() && ::kill(pid, 0) != 0 && errno == ESRCH) reg.DeleteKey(kSettingsRoot + "\\" + sub);
  }
  const std::string defaults = kSettingsRoot + "\\Default";
  reg.CreateKey(defaults + "\\Settings");
  reg.CreateKey(defaults + "\\My Tools");
  std::string key = ProcessKey();
  CopyKey(reg, defaults, kSettingsRoot + "\\" + key);
  batch.Commit();
  return key;
}

void DeleteProcessSettings() { Registry::Default().DeleteKey(kSettingsRoot + "\\" + ProcessKey()); }

ToolHost::ToolHost() : application_(MakeHostApplication()) {
  application_->SetLocation(MakeCatalogObject("Catalog", MakeFileName("")));
}

void ToolHost::StartTool(const std::string& progId, const std::vector<std::string>& inputPaths,
                         int modality) {
  auto object = com::CreateObject(progId);
  auto tree = object.As<IBenchkitTool>();
  auto toolbox = object.As<IToolboxTool>();
  auto custom = object.As<IToolboxCustomTool>();
  if (!tree && !toolbox && !custom)
    throw platform::rt::RuntimeError(platform::rt::kTypeMismatch, progId + " is no tool.", "ToolHost");

  Ptr<IDispatch> vask;
  try {
    vask = com::CreateObject(com::kVaskClassIdText);
  } catch (const platform::rt::RuntimeError&) {  // default: optional part
    // Without an interpreter server the tool's form makes its own or runs without.
  }
  auto hook = com::AsDispatch(application_);
  if (auto command = object.As<ICommand>()) command->OnCreate(hook);
  if (tree) tree->OnCreate(hook);
  if (vask) {
    if (auto tde = object.As<IBenchkitTDE>()) tde->putref_VaskObject(vask);
    else if (toolbox) toolbox->putref_VaskObject(vask);
  }
  if (tree) tree->put_Modality(modality);
  else if (toolbox) toolbox->put_Modality(modality);
  else custom->put_Modality(modality);

  Variant input = Variant::Missing();
  if (!inputPaths.empty()) {
    auto names = MakeCollection();
    for (const auto& path : inputPaths) {
      auto name = NameForPath(path);
      if (!name)
        throw platform::rt::RuntimeError(platform::rt::kFileNotFound,
                                         "There is no dataset, file or folder " + path + ".", "ToolHost");
      names->Add(Variant(name));
    }
    input = Variant(names);
  }
  if (tree) tree->Execute(input);
  else if (toolbox) toolbox->ExecuteTool(input);
  else custom->ExecuteTool(input);
}

void DescribeOpenForms(std::ostream& out) {
  for (ui::Form* form : ui::Forms::Loaded()) {
    out << "form " << form->Name() << " \"" << form->Caption() << "\""
        << (form->Visible() ? "" : " (hidden)") << "\n";
    for (ui::Control* control : form->Controls()) {
      std::string type = control->TypeName();
      if (type != "Label" && type != "TextBox") continue;
      std::string text = ui::ScriptedUser::ReadText(*control);
      if (!text.empty()) out << "  " << control->Name() << ": " << text << "\n";
    }
  }
}

}  // namespace platform::host
