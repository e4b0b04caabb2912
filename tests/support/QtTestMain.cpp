// The main of the test programs that put widgets on a screen. GoogleTest's
// --help and --gtest_list_tests need no screen and run without one; the
// tests themselves need one, and without it the program says so instead of
// aborting in Qt. A word GoogleTest does not take is refused as in every
// test program (TestOptions.h). The tests run in a home folder of their own
// (TestHome.h).

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "TestHome.h"
#include "TestOptions.h"

int main(int argc, char** argv) {
  bool noScreenNeeded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h" || arg == "-?" || arg == "/?" || arg == "--gtest_list_tests")
      noScreenNeeded = true;
  }
  ::testing::InitGoogleTest(&argc, argv);
  if (const int status = varnell::testing::RefuseLeftOverArguments(argc, argv); status != 0) return status;
  if (noScreenNeeded) return RUN_ALL_TESTS();
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
    std::cerr << argv[0] << ": no display to show the widgets on (DISPLAY is not set); run it on an X server "
              << "of its own, as the tests do (tests/support/OnFreeDisplay.sh)\n";
    return 2;
  }
  const varnell::testing::TestHome home;
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
