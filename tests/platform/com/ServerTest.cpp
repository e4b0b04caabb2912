// The test server library end to end: registered with regsvr into a private
// registry, created by ProgID and class identifier, called late-bound,
// unregistered, and unloaded only when it allows.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "TestSupport.h"
#include "platform/com/Call.h"
#include "platform/com/Creation.h"
#include "platform/com/DispatchError.h"
#include "platform/com/Library.h"
#include "platform/com/Object.h"
#include "platform/files/Paths.h"
#include "platform/registry/Registry.h"
#include "platform/rt/Error.h"
#include "server/TestServer.h"

namespace platform::com {
namespace {

namespace rt = platform::rt;
using platform::registry::Registry;

using comtest::RunResult;
using comtest::RunTool;
using comtest::TestServerFile;

// The class identifier of an unrelated server that SetUp registers. Its keys must survive the test
// server's unregistration.
constexpr Guid kOtherClassId{"{0A0A0A0A-0000-4000-8000-000000000001}"};

// Every key and value of the registry, one per line.
void Dump(Registry& registry, const std::string& key, std::string& out) {
  // Each key is written on one line, then its values indented as name=value, with "?" where
  // GetString gives no value; subkeys follow depth first, named by their full backslash-joined
  // path.
  out += key + "\n";
  for (const std::string& name : registry.ValueNames(key)) {
    out += "  " + name + "=" + registry.GetString(key, name).value_or("?") + "\n";
  }
  for (const std::string& sub : registry.SubKeys(key)) Dump(registry, key + "\\" + sub, out);
}

// Covers the three hives, so a single string comparison shows whether registration left anything
// behind.
std::string Snapshot() {
  std::string out;
  for (const char* hive : {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"}) {
    Dump(Registry::Default(), hive, out);
  }
  return out;
}

bool IsMapped(const std::filesystem::path& file) {
  // With RTLD_NOLOAD, dlopen succeeds only if the file is already mapped into the process and
  // never loads it. The extra reference taken on success is dropped at once.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

// Asks the library's own list of loaded servers, while IsMapped asks the dynamic loader. The
// unload tests check both views.
bool IsLoaded(const std::filesystem::path& file) {
  for (const auto& loaded : LoadedServerLibraries()) {
    if (loaded == file) return true;
  }
  return false;
}

// Throws the run-time error of `action`, or returns its description when
// there is none to make the assertion fail readably.
rt::RuntimeError ErrorOf(const std::function<void()>& action) {
  // When the action raises nothing, a default ErrorNumber with the text "no error" is returned, so
  // the caller's comparison fails and prints why.
  try {
    action();
  } catch (const rt::RuntimeError& error) {
    return error;
  }
  return rt::RuntimeError(rt::ErrorNumber{}, "no error");
}

// A list class of the caller's own, to be recognised by the server by its
// run-time class name.
class StringArray : public Object {
 public:
  // An empty member table is enough, because the server only reads the run-time class name of this
  // object.
  StringArray() : Object("CAutoStringArray", kNone) {}
  static inline const MemberTable kNone;
};

class ServerTest : public ::testing::Test {
 protected:
  // The fixture's registry_ is constructed before SetUp, so these keys go into this test's private
  // registry file.
  void SetUp() override {
    // Entries of other servers, which must outlive our unregistration.
    Registry& registry = Registry::Default();
    registry.SetString("HKCR\\CLSID\\" + kOtherClassId.ToString() + "\\InprocServer32", "",
                       "/opt/other/libother.so");
    registry.SetString("HKCR\\Other.Class\\CLSID", "", kOtherClassId.ToString());
    registry.SetString("HKCR\\TypeLib\\{0A0A0A0A-0000-4000-8000-000000000002}\\1.0", "", "Other");
    registry.SetString("HKCR\\Interface\\{0A0A0A0A-0000-4000-8000-000000000003}", "", "IOther");
    // Taken after the other servers' keys are written, so before_ includes them and the
    // unregistration test can prove they stay.
    before_ = Snapshot();
  }

  // Unloads any server library the test no longer holds objects from, before the private registry
  // goes away.
  void TearDown() override { FreeUnusedLibraries(); }

  void Register() {
    // regsvr runs as a separate process. It reads the same private registry file because
    // PrivateRegistry exported its path in VARNELL_REGISTRY.
    RunResult result = RunTool("regsvr", {TestServerFile().string()});
    // A fatal assertion in a helper returns only from the helper, so the test goes on even when
    // registration fails.
    ASSERT_EQ(result.status, 0) << result.output;
  }

  comtest::PrivateRegistry registry_;
  std::string before_;
};

TEST_F(ServerTest, RegistersTheClassesAndTheTypeLibrary) {
  RunResult result = RunTool("regsvr", {TestServerFile().string()});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "DllRegisterServer in " + TestServerFile().string() + " succeeded.\n");

  Registry& registry = Registry::Default();
  const std::string recorder = "HKCR\\CLSID\\" + comtest::kRecorderClassId.ToString();
  const std::string library = "HKCR\\TypeLib\\" + comtest::kLibraryId.ToString() + "\\1.0";
  const std::string recorderInterface = "HKCR\\Interface\\" + comtest::kRecorderInterfaceId.ToString();
  struct Expected {
    std::string key, name, value;
  };
  // An empty name means the key's default value. The type library entries sit under version 1.0,
  // with the file recorded under "409\\win32".
  const Expected expected[] = {
      {recorder, "", "Automation test recorder"},
      {recorder + "\\InprocServer32", "", TestServerFile().string()},
      {recorder + "\\ProgID", "", "ComTest.Recorder"},
      {recorder + "\\TypeLib", "", comtest::kLibraryId.ToString()},
      {"HKCR\\ComTest.Recorder\\CLSID", "", comtest::kRecorderClassId.ToString()},
      {"HKCR\\ComTest.Blank\\CLSID", "", comtest::kBlankClassId.ToString()},
      {library, "", "Automation test server"},
      {library + "\\409\\win32", "", TestServerFile().string()},
      {library + "\\HELPDIR", "", TestServerFile().parent_path().string()},
      {recorderInterface, "", "IRecorder"},
      {recorderInterface + "\\TypeLib", "", comtest::kLibraryId.ToString()},
      {recorderInterface + "\\TypeLib", "Version", "1.0"},
      {"HKCR\\Interface\\" + comtest::kBlankInterfaceId.ToString(), "", "IBlank"},
  };
  for (const Expected& e : expected) {
    EXPECT_EQ(registry.GetString(e.key, e.name), e.value) << e.key << " " << e.name;
  }
}

TEST_F(ServerTest, CreatesByProgIdAndByClassId) {
  Register();
  for (std::string text : {std::string("ComTest.Recorder"), std::string("COMTEST.RECORDER"),
                           comtest::kRecorderClassId.ToString()}) {
    // The ProgID in any case and the class identifier in text form all create a Recorder.
    EXPECT_EQ(RuntimeClassName(CreateObject(text).get()), "Recorder") << text;
  }
  EXPECT_EQ(RuntimeClassName(CreateObject(comtest::kBlankProgId).get()), "Blank");
  Ptr<IUnknown> typed = CreateInstance(comtest::kRecorderClassId, comtest::kRecorderInterfaceId);
  EXPECT_TRUE(typed);
  // Creating the first object loaded the server library into this process.
  EXPECT_TRUE(IsLoaded(TestServerFile()));

  // A server registered under a Windows path is found through the drive map.
  files::DriveMap drives;
  // Drive D is mapped to the server's folder, and InprocServer32 is rewritten as "D:\\" plus the
  // file name. Creation must then resolve the Windows path through the map. The map is cleared
  // right after, so later creations see no drives.
  drives.SetDrive('D', TestServerFile().parent_path());
  files::SetDriveMap(drives);
  Registry::Default().SetString("HKCR\\CLSID\\" + comtest::kRecorderClassId.ToString() +
                                    "\\InprocServer32",
                                "", "D:\\" + TestServerFile().filename().string());
  Ptr<IDispatch> viaDrive = CreateObject(comtest::kRecorderProgId);
  files::SetDriveMap(files::DriveMap());
  EXPECT_EQ(RuntimeClassName(viaDrive.get()), "Recorder");
}

TEST_F(ServerTest, CallsByIdAndByNameWithEveryKindOfArgument) {
  Register();
  Ptr<IDispatch> recorder = CreateObject(comtest::kRecorderProgId);
  struct Case {
    const char* name;
    DispId id;
    std::vector<Variant> args;
    Variant expected;
  };
  // Add defaults its second argument to 10, as 2 with the argument left out or Missing gives 12.
  // The strings "4" and "5" give 9, so the server adds them as numbers rather than joining them as
  // text.
  const Case cases[] = {
      {"Add", comtest::kAdd, {2, 3}, 5},
      {"Add", comtest::kAdd, {2}, 12},                      // optional left out
      {"Add", comtest::kAdd, {2, Variant::Missing()}, 12},  // optional passed as missing
      {"Add", comtest::kAdd, {"4", "5"}, 9},                // text converted by the server
      {"Greet", comtest::kGreet, {"World"}, "Hello, World"},
      {"Greet", comtest::kGreet, {"World", "Hi"}, "Hi, World"},
  };
  for (const Case& c : cases) {
    // Each case is run by dispatch id and by name, and both must give the same result.
    EXPECT_EQ(Call(recorder, c.id, c.args), c.expected) << c.name;
    EXPECT_EQ(Call(recorder, c.name, c.args), c.expected) << c.name;
  }

  // By reference the server replaces the caller's variable; by value it does not.
  Variant value = 21;
  // Variant::Ref lets the server write back to value: 21 becomes 42, then 84 through the call by
  // id. The by-value call leaves it at 84.
  Call(recorder, "Twice", {Variant::Ref(value)});
  EXPECT_EQ(value, Variant(42));
  Call(recorder, comtest::kTwice, {Variant::Ref(value)});
  EXPECT_EQ(value, Variant(84));
  Call(recorder, "Twice", {value});
  EXPECT_EQ(value, Variant(84));

  // The property is put under a lower-case name and read back by its id.
  PutProperty(recorder, "text", "abc");
  EXPECT_EQ(Call(recorder, comtest::kText), Variant("abc"));
  EXPECT_EQ(Call(recorder, "Append", {"d"}), Variant("abcd"));

  // The server reads the run-time class of an object the caller made.
  EXPECT_EQ(Call(recorder, "ClassOf", {Make<StringArray>()}), Variant("CAutoStringArray"));
  EXPECT_EQ(Call(recorder, "ClassOf", {recorder}), Variant("Recorder"));
  EXPECT_EQ(Call(recorder, "ClassOf", {Variant::Nothing()}), Variant(""));
}

TEST_F(ServerTest, DispatchExceptionsReachTheCallerWithTheirDescription) {
  Register();
  Ptr<IDispatch> recorder = CreateObject(comtest::kRecorderProgId);
  // The server raises an exception carrying the code 1234. rt::Code recovers that code from the
  // error number, and the description, source, help file and help context all cross to the caller.
  rt::RuntimeError error = ErrorOf([&] { Call(recorder, "Fail", {1234}); });
  EXPECT_EQ(rt::Code(error.number()), 1234);
  EXPECT_EQ(error.description(), comtest::kFailDescription);
  EXPECT_EQ(error.source(), comtest::kRecorderProgId);
  EXPECT_EQ(error.helpFile(), comtest::kFailHelpFile);
  EXPECT_EQ(error.helpContext(), comtest::kFailHelpContext);

  // Without a code of its own the error is an automation error.
  try {
    // With code 0 the exception carries no code of its own, so code() reports 0 and the number
    // falls back to kAutomationError.
    Call(recorder, comtest::kFail, {0});
    FAIL() << "no error";
  } catch (const DispatchError& thrown) {
    EXPECT_EQ(thrown.code(), 0);
    EXPECT_EQ(thrown.number(), rt::kAutomationError);
    EXPECT_EQ(thrown.description(), comtest::kFailDescription);
  }
}

TEST_F(ServerTest, UnregistrationRemovesEveryKeyItWrote) {
  Register();
  EXPECT_NE(Snapshot(), before_);
  // The second pass unregisters keys that are already gone. It must still report success with the
  // same message and leave the registry equal to before_, with the other servers' keys included.
  for (int pass = 0; pass < 2; ++pass) {  // a second unregistration succeeds too
    RunResult result = RunTool("regsvr", {"-u", TestServerFile().string()});
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output,
              "DllUnregisterServer in " + TestServerFile().string() + " succeeded.\n");
    EXPECT_EQ(Snapshot(), before_);
  }
  // Once the test server is unregistered, its ProgID no longer creates anything.
  EXPECT_EQ(ErrorOf([] { CreateObject(comtest::kRecorderProgId); }).number(),
            rt::kCannotCreateObject);
}

// A registry that cannot be read (a damaged file) fails the unregistration,
// and regsvr says why after the entry point's code, as for a registration.
TEST_F(ServerTest, AnUnregistrationThatFailsSaysWhy) {
  Register();
  // This is the file the fixture's PrivateRegistry points the process and the tools at.
  const std::filesystem::path file = registry_.folder() / "registry.txt";
  std::string text;
  {
    std::ifstream in(file, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Everything from the first Interface section on is replaced by a header that has no closing
  // bracket, which leaves the file damaged.
  const std::size_t at = text.find("[HKEY_CLASSES_ROOT\\Interface");
  ASSERT_NE(at, std::string::npos);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text.substr(0, at) << "[HKEY_CLASSES_ROOT\\Interface\n";
  RunResult result = RunTool("regsvr", {"-u", TestServerFile().string()});
  // regsvr exits with status 5. Its output gives the entry point's failure code, then a "regsvr: "
  // line that names the registry file.
  EXPECT_EQ(result.status, 5) << result.output;
  EXPECT_NE(result.output.find("failed with code 0x80040200.\nregsvr: "), std::string::npos) << result.output;
  EXPECT_NE(result.output.find(file.string()), std::string::npos) << result.output;
}

TEST_F(ServerTest, LibraryIsUnloadedOnlyWhenItAllows) {
  Register();
  const std::filesystem::path file = TestServerFile();
  Ptr<IDispatch> recorder = CreateObject(comtest::kRecorderProgId);
  // The recorder is still held, so the library has to stay loaded, and the call after this shows
  // the object still works.
  FreeUnusedLibraries();
  EXPECT_TRUE(IsLoaded(file));
  EXPECT_EQ(Call(recorder, "Add", {1, 1}), Variant(2));

  // A class the library registered in-process while loading keeps it loaded.
  Ptr<IDispatch> loaded = CreateObject(comtest::kLoadedProgId);
  EXPECT_EQ(RuntimeClassName(loaded.get()), "Blank");
  recorder.reset();
  FreeUnusedLibraries();
  EXPECT_TRUE(IsLoaded(file));
  loaded.reset();
  FreeUnusedLibraries();
  // With no object left, the library leaves both the server list and the loader's mappings, and
  // the ProgID it registered while loading goes with it.
  EXPECT_FALSE(IsLoaded(file));
  EXPECT_FALSE(IsMapped(file));
  EXPECT_FALSE(ClassIdFromProgId(comtest::kLoadedProgId));  // gone with the library

  // A server lock keeps it loaded with no object left.
  auto lockServer = [&](bool lock) {
    ServerLibrary library(file);
    void* out = nullptr;
    ASSERT_EQ(library.GetClassObject(comtest::kRecorderClassId, IClassFactory::kIid, &out), kOk);
    auto factory = Ptr<IClassFactory>::Adopt(static_cast<IClassFactory*>(out));
    EXPECT_EQ(factory->LockServer(lock), kOk);
  };
  recorder = CreateObject(comtest::kRecorderProgId);
  EXPECT_EQ(Call(recorder, "Add", {1, 2}), Variant(3));
  lockServer(true);
  recorder.reset();
  FreeUnusedLibraries();
  // The server lock alone keeps the library loaded after the last recorder is released. Unlocking
  // lets the next FreeUnusedLibraries unload it.
  EXPECT_TRUE(IsLoaded(file));
  lockServer(false);
  FreeUnusedLibraries();
  EXPECT_FALSE(IsLoaded(file));
  EXPECT_FALSE(IsMapped(file));
}

TEST_F(ServerTest, CreationFailuresNameTheClassOrTheFile) {
  Register();
  const std::filesystem::path folder = registry_.folder();
  // A text file with a library's suffix, so that loading it fails.
  std::ofstream(folder / "notalibrary.so") << "plain text\n";
  // A real library of the build that exports no DllGetClassObject.
  const std::string rtLibrary = std::string(VARNELL_LIB_DIR) + "/libplatform_rt.so";
  const Guid kStray{"{0A0A0A0A-0000-4000-8000-0000000000FF}"};
  // Writes an InprocServer32 entry for clsid and returns the class identifier's text, ready to
  // pass to CreateObject.
  auto serve = [](const Guid& clsid, const std::string& file) {
    Registry::Default().SetString("HKCR\\CLSID\\" + clsid.ToString() + "\\InprocServer32", "", file);
    return clsid.ToString();
  };
  struct Case {
    std::string what, object, fragment;
  };
  // Every case must fail with kCannotCreateObject, and each description must contain its fragment:
  // the ProgID, the class identifier text, the file, or the reason.
  const Case cases[] = {
      {"unknown ProgID", "ComTest.Nowhere", "ComTest.Nowhere"},
      {"unknown class id", kStray.ToString(), kStray.ToString()},
      {"malformed class id", "{5C1E0A11-3D2B", "{5C1E0A11-3D2B"},
      {"missing file", serve(Guid("{0A0A0A0A-0000-4000-8000-000000000010}"), (folder / "missing.so").string()),
       (folder / "missing.so").string()},
      {"not a library", serve(Guid("{0A0A0A0A-0000-4000-8000-000000000011}"), (folder / "notalibrary.so").string()),
       (folder / "notalibrary.so").string()},
      {"no entry point", serve(Guid("{0A0A0A0A-0000-4000-8000-000000000012}"), rtLibrary),
       "does not export DllGetClassObject"},
      {"class the library does not make",
       serve(Guid("{0A0A0A0A-0000-4000-8000-000000000013}"), TestServerFile().string()),
       "does not make class {0A0A0A0A-0000-4000-8000-000000000013}"},
      {"unmapped drive", serve(Guid("{0A0A0A0A-0000-4000-8000-000000000014}"), "Q:\\servers\\x.so"),
       "Q:\\servers\\x.so"},
  };
  for (const Case& c : cases) {
    rt::RuntimeError error = ErrorOf([&] { CreateObject(c.object); });
    EXPECT_EQ(error.number(), rt::kCannotCreateObject) << c.what << ": " << error.description();
    EXPECT_NE(error.description().find(c.fragment), std::string::npos)
        << c.what << ": " << error.description();
  }
}

}  // namespace
}  // namespace platform::com
