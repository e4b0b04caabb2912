# The source checks read what the compiler reads (docs/build.md, "The source
# checks"): with VARNELL_SOURCE_FACTS on, every C++ compile of the build loads
# the plugin tests/docs/SourceFacts.cpp, which writes beside each object what
# the checks judge (<object>.facts). The plugin is built here, at configure
# time, against the compiler's own headers (Debian's libclang-NN-dev, which
# scripts/setup installs); a change of it changes every compile's command, so
# the next build compiles everything again with it. Unoptimised: the configure
# waits for this compile (a third shorter than at -O1), and the plugin's part of
# a compile is too small to measure either way (docs/build.md). A compiler cache would
# hand back an object without running the plugin, so these builds use none.
option(VARNELL_SOURCE_FACTS "Load the source checks' plugin into every C++ compile (clang; the CI build)" OFF)
set(VARNELL_SOURCE_FACTS_PLUGIN "")
if(VARNELL_SOURCE_FACTS)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VARNELL_SOURCE_FACTS needs clang (the plugin is loaded into its compiles); "
                        "${CMAKE_CXX_COMPILER_ID} was found: configure with -DCMAKE_CXX_COMPILER=clang++ or without it")
  endif()
  string(REGEX MATCH "^[0-9]+" clang_major "${CMAKE_CXX_COMPILER_VERSION}")
  find_path(VARNELL_CLANG_INCLUDE clang/AST/RecursiveASTVisitor.h
            PATHS /usr/lib/llvm-${clang_major}/include NO_DEFAULT_PATH)
  if(NOT VARNELL_CLANG_INCLUDE)
    message(FATAL_ERROR "VARNELL_SOURCE_FACTS needs clang ${clang_major}'s headers "
                        "(Debian's libclang-${clang_major}-dev: scripts/setup installs it)")
  endif()
  set(source ${PROJECT_SOURCE_DIR}/tests/docs/SourceFacts.cpp)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(MD5 ${source} sum)
  set(plugin ${PROJECT_BINARY_DIR}/source-facts/SourceFacts-${sum}.so)
  if(NOT EXISTS ${plugin})
    file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/source-facts)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -std=c++17 -shared -fPIC -fno-rtti -O0 -w
                            -I${VARNELL_CLANG_INCLUDE} ${source} -o ${plugin}.part
                    RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "The source checks' plugin does not build:\n${errors}")
    endif()
    file(RENAME ${plugin}.part ${plugin})
  endif()
  set(VARNELL_SOURCE_FACTS_PLUGIN ${plugin})
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fplugin=${plugin}>
                      $<$<COMPILE_LANGUAGE:CXX>:-fplugin-arg-facts-root=${PROJECT_SOURCE_DIR}>)
endif()
