// Command libraries loaded into the engine.

#include "VmacFixture.h"

namespace {

TEST(VmacExtensions, LibrariesRegisterTheirCommands) {
  VmacEngine engine;
  EXPECT_EQ(engine.Execute("plugged in").severity, 2);
  EXPECT_THAT(platform::interp::LoadVmacExtensions(engine, VARNELL_TEST_PLUGINS), ElementsAre("libtest_interp_plugin_vmac.so"));
  EXPECT_THAT(engine.Execute("PLUGGED in").messages, ElementsAre("plugged in"));
}

// A library that does not load is named with the loader's reason, and every
// answer to a word no command has names it: a missing library is never
// taken for a refusal.
TEST(VmacExtensions, ALibraryThatFailsToLoadIsNamedWithTheReason) {
  const varnell::testing::TempFolder folder("plugins");
  std::ofstream(folder / "libbroken_vmac.so") << "not a library\n";
  fs::copy_file(fs::path(VARNELL_TEST_PLUGINS) / "libtest_interp_plugin_vmac.so", folder / "libplugin_vmac.so");
  VmacEngine engine;
  EXPECT_THAT(platform::interp::LoadVmacExtensions(engine, folder), ElementsAre("libplugin_vmac.so"));
  ASSERT_EQ(engine.LibraryFailures().size(), 1u);
  const std::string failure = engine.LibraryFailures()[0];
  EXPECT_EQ(failure.rfind("libbroken_vmac.so: ", 0), 0u) << failure;
  EXPECT_GT(failure.size(), std::string("libbroken_vmac.so: ").size());
  auto r = engine.Execute("copy roads roads2");
  EXPECT_EQ(r.severity, 2);
  ASSERT_EQ(r.messages.size(), 1u);
  // The loader's reason names the library's file, shown as a drive path.
  EXPECT_THAT(r.messages[0], testing::StartsWith("Unknown command or not available in this interpreter: copy (a "
                                                 "command library could not be loaded: libbroken_vmac.so: "));
  EXPECT_THAT(r.messages[0], testing::EndsWith(failure.substr(failure.rfind(':')) + ")"));
  EXPECT_THAT(engine.Execute("PLUGGED in").messages, ElementsAre("plugged in"));
}

}  // namespace
