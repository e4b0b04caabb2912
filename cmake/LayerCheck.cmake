# The layer check: cmake/layers.txt says, target by target, which of our
# libraries each may link and include. Included by the top CMakeLists.txt:
# varnell_read_layers reads the file, varnell_check_layers (once every folder
# is added) fails the configure when a folder makes a target no line names,
# and writes what the build resolves for each target to
# <build>/layers-targets.txt, which tests/docs/LayerCheck.sh (the test
# test_layers) holds, with the compiler's dependency output, to the file.
# Run as a script, it checks that docs/architecture.md holds the file's table
# (the test test_layers_table):
#
#   cmake -DVARNELL_LAYERS=<layers file> -DVARNELL_DOC=<architecture doc> -P cmake/LayerCheck.cmake

cmake_policy(VERSION 3.25)

# Reads the layers file into VARNELL_LAYER_FOLDERS (in order, each once),
# VARNELL_LAYER_LINES (one key a line, for the docs' table) and, per folder F
# (with "/" as "_" in the variable name), VARNELL_LAYER_<F>_TARGETS (of all its
# lines); per target T: VARNELL_LAYER_TARGET_<T>_FOLDER, _USES (its line's
# targets and what the line may use, "platform" expanded) and _REACH (_USES
# with what each of those may reach in turn: what a header read may come
# from, a used library's public headers including their own libraries').
# VARNELL_LAYER_TARGETS lists every target named. A "may use" that names a
# target of no earlier line fails.
function(varnell_read_layers file)
  file(STRINGS "${file}" lines)
  set(folders)
  set(keys)
  set(all_targets)
  set(platform_targets)
  set(number 0)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#" OR line MATCHES "^[ \t]*$")
      continue()
    endif()
    string(REPLACE "|" ";" fields "${line}")
    list(LENGTH fields count)
    if(NOT count EQUAL 4)
      message(FATAL_ERROR "${file}: a line needs four fields (layer | folder | targets | may use): ${line}")
    endif()
    list(GET fields 0 name)
    list(GET fields 1 folder)
    list(GET fields 2 targets)
    list(GET fields 3 uses)
    string(STRIP "${name}" name)
    string(STRIP "${folder}" folder)
    separate_arguments(targets UNIX_COMMAND "${targets}")
    separate_arguments(uses UNIX_COMMAND "${uses}")
    list(REMOVE_ITEM uses "-")
    set(expanded)
    foreach(use IN LISTS uses)
      if(use STREQUAL "platform")
        list(APPEND expanded ${platform_targets})
      elseif(NOT use IN_LIST all_targets)
        message(FATAL_ERROR "${file}: folder ${folder} may use ${use}, which no earlier line makes")
      else()
        list(APPEND expanded ${use})
      endif()
    endforeach()
    math(EXPR number "${number} + 1")
    set(VARNELL_LAYER_LINE_${number}_NAME "${name}" PARENT_SCOPE)
    set(VARNELL_LAYER_LINE_${number}_FOLDER "${folder}" PARENT_SCOPE)
    set(VARNELL_LAYER_LINE_${number}_TARGETS "${targets}" PARENT_SCOPE)
    set(VARNELL_LAYER_LINE_${number}_USES_AS_WRITTEN "${uses}" PARENT_SCOPE)
    list(APPEND keys ${number})
    set(reach ${targets} ${expanded})
    foreach(use IN LISTS expanded)
      list(APPEND reach ${VARNELL_LAYER_TARGET_${use}_REACH})
    endforeach()
    list(REMOVE_DUPLICATES reach)
    set(own ${targets} ${expanded})
    list(REMOVE_DUPLICATES own)
    foreach(target IN LISTS targets)
      if(target IN_LIST all_targets)
        message(FATAL_ERROR "${file}: ${target} is named on two lines")
      endif()
      set(VARNELL_LAYER_TARGET_${target}_FOLDER "${folder}")
      set(VARNELL_LAYER_TARGET_${target}_FOLDER "${folder}" PARENT_SCOPE)
      set(VARNELL_LAYER_TARGET_${target}_USES "${own}" PARENT_SCOPE)
      set(VARNELL_LAYER_TARGET_${target}_REACH "${reach}")
      set(VARNELL_LAYER_TARGET_${target}_REACH "${reach}" PARENT_SCOPE)
    endforeach()
    string(REPLACE "/" "_" key "${folder}")
    list(APPEND VARNELL_LAYER_${key}_TARGETS ${targets})
    set(VARNELL_LAYER_${key}_TARGETS "${VARNELL_LAYER_${key}_TARGETS}" PARENT_SCOPE)
    if(NOT folder IN_LIST folders)
      list(APPEND folders "${folder}")
    endif()
    list(APPEND all_targets ${targets})
    if(folder MATCHES "^platform/")
      list(APPEND platform_targets ${targets})
    endif()
  endforeach()
  set(VARNELL_LAYER_FOLDERS "${folders}" PARENT_SCOPE)
  set(VARNELL_LAYER_LINES "${keys}" PARENT_SCOPE)
  set(VARNELL_LAYER_TARGETS "${all_targets}" PARENT_SCOPE)
endfunction()

# The targets defined in a folder and the folders below it that are no line
# of their own.
function(varnell_folder_targets dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${sub}")
    if(NOT rel IN_LIST VARNELL_LAYER_FOLDERS)
      varnell_folder_targets("${sub}" more)
      list(APPEND targets ${more})
    endif()
  endforeach()
  set(${out} "${targets}" PARENT_SCOPE)
endfunction()

# The configure's half: every target a folder makes is on a line of that
# folder (a failure names it), and the build's own account of each target is
# written to <build>/layers-targets.txt for the check (tests/docs/LayerCheck.sh):
# its links and include paths as the build resolves them (generator
# expressions evaluated, aliases named by the target they stand for), what its
# line lets it link (its uses) and read (its reach), and which targets each
# folder holds. The check reads that file and the compiler's dependency output
# after the build.
#
# TESTS names the folders of the tests, benchmarks and fuzz targets (each
# added, if at all, before this call). Their targets are on no line: each may
# link and read every library of the lines and the targets of its own folder
# (its test support), and another folder only through its include folders
# (the rule the check applies to a "test" folder).
function(varnell_check_layers)
  cmake_parse_arguments(ARG "" "" "TESTS" ${ARGN})
  set(problems)
  set(rows "root|${PROJECT_SOURCE_DIR}|${PROJECT_BINARY_DIR}\n")
  set(aliases)
  get_property(added DIRECTORY "${PROJECT_SOURCE_DIR}" PROPERTY SUBDIRECTORIES)
  set(test_folders)
  foreach(folder IN LISTS ARG_TESTS)
    if("${PROJECT_SOURCE_DIR}/${folder}" IN_LIST added)
      list(APPEND test_folders ${folder})
    endif()
  endforeach()
  foreach(folder IN LISTS VARNELL_LAYER_FOLDERS test_folders)
    string(REPLACE "/" "_" key "${folder}")
    if(NOT EXISTS "${PROJECT_SOURCE_DIR}/${folder}/CMakeLists.txt")
      list(APPEND problems "cmake/layers.txt names ${folder}, which has no CMakeLists.txt")
      continue()
    endif()
    varnell_folder_targets("${PROJECT_SOURCE_DIR}/${folder}" defined)
    if(folder IN_LIST test_folders)
      # A folder of tests: its targets, each using every library of the
      # lines and the folder's own targets.
      set(own)
      foreach(target IN LISTS defined)
        get_target_property(type ${target} TYPE)
        if(NOT type STREQUAL "UTILITY")
          list(APPEND own ${target})
        endif()
      endforeach()
      set(VARNELL_LAYER_${key}_TARGETS ${own})
      foreach(target IN LISTS own)
        set(VARNELL_LAYER_TARGET_${target}_USES ${VARNELL_LAYER_TARGETS} ${own})
        set(VARNELL_LAYER_TARGET_${target}_REACH ${VARNELL_LAYER_TARGETS} ${own})
      endforeach()
      string(APPEND rows "folder|${folder}|${own}|test\n")
    else()
      string(APPEND rows "folder|${folder}|${VARNELL_LAYER_${key}_TARGETS}|line\n")
    endif()
    foreach(target IN LISTS defined)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "UTILITY")
        continue()
      endif()
      if(NOT target IN_LIST VARNELL_LAYER_${key}_TARGETS)
        list(APPEND problems "${folder} makes ${target}, which no line of ${folder} in cmake/layers.txt names")
        continue()
      endif()
      # The aliases a link may be written with: every name a link entry
      # holds, also inside a generator expression, that is an alias.
      get_target_property(links ${target} LINK_LIBRARIES)
      get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
      foreach(entry IN LISTS links interface)
        string(REGEX MATCHALL "[A-Za-z0-9_.+-]+(::[A-Za-z0-9_.+-]+)*" names "${entry}")
        foreach(name IN LISTS names)
          if(TARGET "${name}")
            get_target_property(aliased "${name}" ALIASED_TARGET)
            if(aliased AND NOT "${name}|${aliased}" IN_LIST aliases)
              list(APPEND aliases "${name}|${aliased}")
              string(APPEND rows "alias|${name}|${aliased}\n")
            endif()
          endif()
        endforeach()
      endforeach()
      set(t ${target})
      string(APPEND rows "target|${t}|${folder}|${type}|${VARNELL_LAYER_TARGET_${t}_USES}|${VARNELL_LAYER_TARGET_${t}_REACH}"
        "|$<TARGET_GENEX_EVAL:${t},$<TARGET_PROPERTY:${t},LINK_LIBRARIES>>"
        "|$<TARGET_GENEX_EVAL:${t},$<TARGET_PROPERTY:${t},INTERFACE_LINK_LIBRARIES>>"
        "|$<TARGET_PROPERTY:${t},INCLUDE_DIRECTORIES>"
        "|$<TARGET_PROPERTY:${t},INTERFACE_INCLUDE_DIRECTORIES>\n")
    endforeach()
  endforeach()
  if(problems)
    list(REMOVE_DUPLICATES problems)
    string(REPLACE ";" "\n  " text "${problems}")
    message(FATAL_ERROR "The layer check failed:\n  ${text}")
  endif()
  file(GENERATE OUTPUT "${PROJECT_BINARY_DIR}/layers-targets.txt" CONTENT "${rows}")
endfunction()

# The table of docs/architecture.md, as the layers file gives it.
function(varnell_layer_table out)
  set(text "| layer | folder | targets | may use |\n|---|---|---|---|\n")
  foreach(line IN LISTS VARNELL_LAYER_LINES)
    string(REPLACE ";" "`, `" targets "${VARNELL_LAYER_LINE_${line}_TARGETS}")
    string(REPLACE ";" ", " uses "${VARNELL_LAYER_LINE_${line}_USES_AS_WRITTEN}")
    if(uses STREQUAL "")
      set(uses "—")
    elseif(uses STREQUAL "platform")
      set(uses "any platform library")
    endif()
    string(APPEND text "| ${VARNELL_LAYER_LINE_${line}_NAME} | `${VARNELL_LAYER_LINE_${line}_FOLDER}` | `${targets}` | ${uses} |\n")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT VARNELL_LAYERS OR NOT VARNELL_DOC)
    message(FATAL_ERROR "usage: cmake -DVARNELL_LAYERS=<layers file> -DVARNELL_DOC=<architecture doc> -P LayerCheck.cmake")
  endif()
  varnell_read_layers("${VARNELL_LAYERS}")
  varnell_layer_table(table)
  file(READ "${VARNELL_DOC}" doc)
  string(FIND "${doc}" "${table}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${VARNELL_DOC} does not hold the table of cmake/layers.txt; it should read:\n${table}")
  endif()
  message(STATUS "The table of docs/architecture.md is the layers file's")
endif()
