// StringRes as a client reaches it: the library registered in a private
// registry, the class created by its identifier, GetString called late-bound.

#include "glossa/StringRes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "TempFolder.h"
#include "glossa/StringTable.h"
#include "platform/com/Call.h"
#include "platform/com/Creation.h"
#include "platform/com/Library.h"
#include "platform/registry/Registry.h"
#include "platform/rt/Error.h"

namespace glossa {
namespace {

namespace com = platform::com;
using com::Variant;

class StringResTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The default registry is pointed at a file in the temporary folder before anything registers,
    // so RegisterServer and Registry::Default below write and read that file.
    platform::registry::Registry::SetDefaultFile(dir_ / "registry.txt");
  }
  varnell::testing::TempFolder temp_{"glossa"};
  std::filesystem::path dir_ = temp_.Path();
};

TEST_F(StringResTest, RegisteredAndCalledByDispatchIdWithTheNumberByReference) {
  // The library under test is loaded from VARNELL_LIB_DIR.
  com::ServerLibrary library(std::filesystem::path(VARNELL_LIB_DIR) / "libGlossa.so");
  ASSERT_EQ(library.RegisterServer(), com::kOk);
  auto& registry = platform::registry::Registry::Default();
  EXPECT_TRUE(registry.KeyExists("HKCR\\CLSID\\" + kStringResClassId.ToString() + "\\InprocServer32"));
  EXPECT_TRUE(registry.KeyExists("HKCR\\TypeLib\\" + kLibraryId.ToString()));

  auto strings = com::CreateObject(kStringResClassId.ToString());
  ASSERT_TRUE(strings);
  int32_t id = 25059;
  // Wrapped in a Variant and passed through Variant::Ref, so the call is made with the number by
  // reference; the expected text keeps its trailing spaces.
  Variant number(id);
  EXPECT_EQ(com::Call(strings, kGetStringDispId, {Variant::Ref(number)}).ToString(), "Batch   ");
  EXPECT_EQ(com::Call(strings, "GetString", {Variant(int32_t{1})}).ToString(), "OK");
  // A 16-bit argument is accepted too: 541 gives "6375".
  EXPECT_EQ(com::Call(strings, "GetString", {Variant(int16_t{541})}).ToString(), "6375");
  try {
    // 39 lies between the runs 10..38 and 50..53, so there is no text and the call throws.
    com::Call(strings, kGetStringDispId, {Variant(int32_t{39})});
    ADD_FAILURE() << "no error for 39";
  } catch (const platform::rt::RuntimeError& e) {
    EXPECT_EQ(e.number(), kResourceNotFound);
  }
  EXPECT_EQ(library.UnregisterServer(), com::kOk);
  // After unregistering, the whole class key is gone, not only InprocServer32.
  EXPECT_FALSE(registry.KeyExists("HKCR\\CLSID\\" + kStringResClassId.ToString()));
}

}  // namespace
}  // namespace glossa
