# The flags of test_quick_loop's build where the quick loop of docs/build.md
# leaves them open (QuickLoop.sh names this file in CMAKE_TOOLCHAIN_FILE,
# which CMake reads when it configures a new folder): Debug without debug
# information. The sources still compile unoptimised and each alone, and the
# test runs; what the test checks (the lines work, every source of the area
# stands alone) needs no debug information, which cost a seventh of each
# compile (docs/build.md, CI).
set(CMAKE_C_FLAGS_DEBUG "-g0" CACHE STRING "")
set(CMAKE_CXX_FLAGS_DEBUG "-g0" CACHE STRING "")
