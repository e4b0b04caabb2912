# VARNELL_OWN_HOME COMMAND...: how a test that is not a GoogleTest program
# (a script, a fuzz target's replay, a program on an X server of its own)
# runs its command: in a home and session folder of its own, so that nothing
# it starts writes the files of the person running the tests (the test
# programs' main gives them one: tests/support/TestHome.h). Every such test
# goes through it (test_own_homes).
set(VARNELL_OWN_HOME ${PROJECT_SOURCE_DIR}/tests/support/OwnHome.sh)

# varnell_library(NAME [SHARED|STATIC] SOURCES ... [LIBS ...])
# A platform library: headers under <folder>/include, linked shared by default
# so that process-wide state (registry, class table, forms) exists once even
# when several shared libraries use it.
function(varnell_library name)
  cmake_parse_arguments(ARG "STATIC" "" "SOURCES;LIBS" ${ARGN})
  if(ARG_STATIC)
    add_library(${name} STATIC ${ARG_SOURCES})
  else()
    add_library(${name} SHARED ${ARG_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
endfunction()

# varnell_test(NAME SOURCES ... [LIBS ...] [SHARDS N] [COST SECONDS...] [TIMEOUT SECONDS])
# One GoogleTest executable per area, registered with CTest as one test, or
# with SHARDS as N tests NAME_part1 ... NAME_partN, each running every Nth of
# its cases (GoogleTest's sharding): a long program then spreads over the
# cores of a parallel run and none is left running alone at its end. COST,
# about the seconds the program (all its parts) takes on two quiet cores,
# starts the longest first where ctest has no times of an earlier run; each
# part is given its share, or with SHARDS N, N numbers give each part its own
# (the seconds of the cases it runs: case K is in part K mod N + 1).
# TIMEOUT (600 unless given) bounds each test it registers.
# Tests find their fixtures through VARNELL_FIXTURES.
function(varnell_test name)
  cmake_parse_arguments(ARG "" "SHARDS;TIMEOUT" "SOURCES;LIBS;COST" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  # varnell_test_main: GoogleTest's main that names an option it does not
  # know (tests/support/TestMain.cpp).
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock varnell_test_main)
  # The shared test helpers (TempFolder.h, PosixLocale.h, ...).
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  # The comma locale PosixLocale.h points at (tests/CMakeLists.txt).
  if(TARGET varnell_comma_locale)
    add_dependencies(${name} varnell_comma_locale)
  endif()
  target_compile_definitions(${name} PRIVATE
    VARNELL_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    VARNELL_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}"
    VARNELL_LIB_DIR="${CMAKE_LIBRARY_OUTPUT_DIRECTORY}")
  # The headers every test reads (GoogleTest, GoogleMock, the standard
  # library) are parsed once for all the test programs (VARNELL_TEST_PCH).
  if(VARNELL_TEST_PCH)
    target_precompile_headers(${name} REUSE_FROM varnell_test_pch)
  endif()
  # The program's main gives it a home folder of its own (TestHome.h); the
  # settings that name a person's files, passed on from whoever runs ctest,
  # are emptied (unset) so that the defaults in that home are used.
  set(environment "VARNELL_REGISTRY=;VARNELL_LOCKS=;VARNELL_JOB_SPOOL=;VARNELL_KEYFILE=;VARNELL_JOB_LOG=")
  if(NOT ARG_COST)
    set(ARG_COST 0)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  if(ARG_SHARDS)
    math(EXPR last "${ARG_SHARDS} - 1")
    list(LENGTH ARG_COST costs)
    if(costs EQUAL 1)
      math(EXPR share "${ARG_COST} / ${ARG_SHARDS}")
    elseif(NOT costs EQUAL ARG_SHARDS)
      message(FATAL_ERROR "${name}: COST gives ${costs} numbers for ${ARG_SHARDS} parts (one, or one a part)")
    endif()
    foreach(index RANGE ${last})
      math(EXPR part "${index} + 1")
      if(NOT costs EQUAL 1)
        list(GET ARG_COST ${index} share)
      endif()
      add_test(NAME ${name}_part${part} COMMAND ${name})
      set_tests_properties(${name}_part${part} PROPERTIES TIMEOUT ${ARG_TIMEOUT} COST ${share}
        ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}")
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} COST ${ARG_COST} ENVIRONMENT "${environment}")
  endif()
  set_property(GLOBAL APPEND PROPERTY VARNELL_TEST_PROGRAMS ${name})
endfunction()

# varnell_benchmark(NAME ABOUT "what it measures" SOURCES ... [LIBS ...] [OWN_MAIN])
# Every benchmark program reads its command line through
# benchmarks/common/BenchmarkOptions.h (--help: ABOUT and the usage; an
# unknown option: named, with the usage, status 2); one without OWN_MAIN gets
# the shared main.
function(varnell_benchmark name)
  cmake_parse_arguments(ARG "OWN_MAIN" "ABOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_ABOUT)
    message(FATAL_ERROR "varnell_benchmark(${name}): ABOUT says what the program measures (its --help)")
  endif()
  if(NOT ARG_OWN_MAIN)
    list(APPEND ARG_SOURCES ${PROJECT_SOURCE_DIR}/benchmarks/common/BenchmarkMain.cpp)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/benchmarks/common)
  target_compile_definitions(${name} PRIVATE VARNELL_BENCHMARK_NAME="${name}" VARNELL_BENCHMARK_ABOUT="${ARG_ABOUT}")
  set_property(GLOBAL APPEND PROPERTY VARNELL_BENCHMARK_PROGRAMS ${name})
endfunction()

# varnell_fuzzer(NAME SOURCES ... [LIBS ...]) — a libFuzzer target. Its seed
# corpus is the folder "corpus" beside its CMakeLists.txt; scripts/fuzz finds
# the targets and their corpora in <build>/fuzzers.txt. In a build without
# VARNELL_FUZZ (the test build, VARNELL_FUZZ_REPLAY) the target is linked with
# fuzz/common/ReplayMain.cpp instead of libFuzzer and a test replays its seeds.
function(varnell_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(VARNELL_FUZZ)
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/common/ReplayMain.cpp)
    add_test(NAME ${name}_seeds COMMAND ${VARNELL_OWN_HOME} $<TARGET_FILE:${name}> ${CMAKE_CURRENT_SOURCE_DIR}/corpus)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz)
  target_compile_definitions(${name} PRIVATE VARNELL_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  set_property(GLOBAL APPEND PROPERTY VARNELL_FUZZERS "${name} ${CMAKE_CURRENT_SOURCE_DIR}/corpus")
endfunction()
