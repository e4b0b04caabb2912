/*
 * Tests the string-list automation object from four sides: creating it by class id and calling it
 * by dispatch id or member name, raising an automation error for an index outside the list,
 * registering it through the server library into a registry file, and finding its underlying
 * vector with StringArrayOf. The last test covers the helper that raises a dispatch error whose
 * text comes from a resource table. The first test needs RegisterVaskStrings before CreateObject.
 * The registry test removes the in-process registration and puts it back after creating the
 * object.
 */
#include "platform/strings/VaskStrings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "TempFolder.h"
#include "platform/com/Call.h"
#include "platform/com/Creation.h"
#include "platform/com/DispatchError.h"
#include "platform/com/Library.h"
#include "platform/registry/Registry.h"
#include "platform/rt/Error.h"
#include "platform/strings/DispatchException.h"

namespace platform::strings {
namespace {

using com::Call;
using com::Variant;

TEST(VaskStringsTest, CreatedByClassIdAndCalledByDispatchId) {
  // Registers the class in this process, so CreateObject can resolve the class-id text.
  RegisterVaskStrings();
  com::Ptr<com::IDispatch> list = com::CreateObject(kVaskStringsClassId.ToString());
  ASSERT_TRUE(list);
  EXPECT_EQ(com::RuntimeClassName(list.get()), "CAutoStringArray");
  EXPECT_EQ(Call(list, kDispIdCount).ToLong(), 0);
  Call(list, kDispIdAdd, {Variant("first")});
  Call(list, kDispIdAdd, {Variant("second")});
  EXPECT_EQ(Call(list, kDispIdCount).ToLong(), 2);
  // The callers pass the index as a 16-bit integer or as a single.
  EXPECT_EQ(Call(list, kDispIdItem, {Variant(int16_t{0})}).ToString(), "first");
  EXPECT_EQ(Call(list, kDispIdItem, {Variant(1.0f)}).ToString(), "second");
  // A call by member name reaches the same item as a call by dispatch id.
  EXPECT_EQ(Call(list, "Item", {Variant(int16_t{1})}).ToString(), "second");
  Call(list, kDispIdClear);
  EXPECT_EQ(Call(list, kDispIdCount).ToLong(), 0);
  EXPECT_TRUE(list.As<com::IDispatch>());
  void* out = nullptr;
  // The pointer that QueryInterface hands out carries its own reference, which is released right
  // after.
  ASSERT_EQ(list->QueryInterface(kVaskStringsInterfaceId, &out), com::kOk);
  static_cast<com::IDispatch*>(out)->Release();
}

TEST(VaskStringsTest, CreatableThroughTheRegistryOnceRegistered) {
  const varnell::testing::TempFolder dir("strings");
  // Points the registry at a file in the temporary folder, so RegisterServer writes its keys
  // there.
  platform::registry::Registry::SetDefaultFile(dir / "registry.txt");
  com::ServerLibrary library(std::filesystem::path(VARNELL_LIB_DIR) / "libplatform_strings.so");
  ASSERT_EQ(library.RegisterServer(), com::kOk);
  EXPECT_TRUE(platform::registry::Registry::Default().KeyExists(
      "HKCR\\CLSID\\" + kVaskStringsClassId.ToString() + "\\InprocServer32"));

  // Without the in-process registration the registry's entry is used.
  ASSERT_TRUE(com::UnregisterLocalClass(kVaskStringsClassId));
  // The object is created before RegisterVaskStrings runs again, so only the registry's
  // InprocServer32 entry can supply it.
  auto list = com::CreateObject(kVaskStringsClassId.ToString());
  RegisterVaskStrings();
  EXPECT_EQ(com::RuntimeClassName(list.get()), "CAutoStringArray");
}

TEST(VaskStringsTest, IndexOutsideTheListIsAnAutomationError) {
  auto list = com::Make<VaskStrings>();
  list->Add("only");
  // For a one-item list, -1, one past the end and far beyond are all out of range.
  for (int16_t index : {int16_t{-1}, int16_t{1}, int16_t{100}}) {
    try {
      Call(com::AsDispatch(list), kDispIdItem, {Variant(index)});
      ADD_FAILURE() << "no error for " << index;
    } catch (const platform::rt::RuntimeError& e) {
      EXPECT_EQ(e.number(), platform::rt::kAutomationError) << index;
    }
  }
  // The failed calls leave the list as it was.
  EXPECT_EQ(list->Count(), 1);
}

TEST(VaskStringsTest, StringArrayOfRecognisesOnlyTheStringList) {
  auto list = com::Make<VaskStrings>();
  auto dispatch = com::AsDispatch(list);
  std::vector<std::string>* strings = StringArrayOf(dispatch.get());
  // The same address shows that StringArrayOf returns the object's own vector, so a direct
  // push_back is visible through Item.
  ASSERT_EQ(strings, &list->Strings());
  strings->push_back("appended directly");
  EXPECT_EQ(Call(dispatch, kDispIdItem, {Variant(int16_t{0})}).ToString(), "appended directly");

  EXPECT_EQ(StringArrayOf(nullptr), nullptr);
  // Another class is no string list, even one that carries the same name.
  class Other : public com::Object {
   public:
    explicit Other(const char* name) : Object(name, Empty()) {}
    static const com::MemberTable& Empty() {
      static const com::MemberTable table;
      return table;
    }
  };
  EXPECT_EQ(StringArrayOf(com::AsDispatch(com::Make<Other>("COtherArray")).get()), nullptr);
  // Carrying the runtime class name is not enough to be taken for a string list.
  EXPECT_EQ(StringArrayOf(com::AsDispatch(com::Make<Other>("CAutoStringArray")).get()), nullptr);
}

TEST(DispatchExceptionTest, RaisesTheModulesTextWithCodeAndHelpId) {
  static const ResourceString texts[] = {{5010, "Re-entrancy is not supported."}};
  const StringResources resources{"server", texts};
  try {
    // The id 5010 selects the text from the table, and -1 comes back as the help context.
    TSThrowOleDispatchException(resources, 0, 5010, -1);
  } catch (const com::DispatchError& e) {
    EXPECT_EQ(e.number(), platform::rt::kAutomationError);
    EXPECT_EQ(e.description(), "Re-entrancy is not supported.");
    EXPECT_EQ(e.source(), "server");
    EXPECT_EQ(e.helpContext(), -1);
  }
  // An id that is not in the table loads as empty text.
  EXPECT_EQ(resources.Load(1), "");
}

}  // namespace
}  // namespace platform::strings
