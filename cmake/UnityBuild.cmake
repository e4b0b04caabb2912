# The unity build (VARNELL_UNITY, CMakeLists.txt) compiles each target's
# sources in batches. A source whose file-scope names (anonymous namespace,
# static) clash with another source of its target compiles on its own: it is
# listed here as "<target> <source from the top folder>". Prefer renaming a
# test's helper to listing the test here. The libraries and programs list no
# source: each compiles whole as one unit (docs/build.md).
set(VARNELL_UNITY_ALONE
  "test_com tests/platform/com/ObjectTest.cpp"
  "test_com tests/platform/com/VariantTest.cpp"
  "test_files tests/platform/files/FileSystemObjectTest.cpp"
  "test_files tests/platform/files/TextFileTest.cpp"
  "test_geometry tests/platform/geometry/DatasetFilesTest.cpp"
  "test_geometry tests/platform/geometry/GeneralizationTest.cpp"
  "test_geometry tests/platform/geometry/TopologyCommandsTest.cpp"
  "test_geometry tests/platform/geometry/VmacFeaturesTest.cpp"
  "test_geometry tests/platform/geometry/VmacGeometryTest.cpp"
  "test_geometry tests/platform/geometry/VmacTransformTest.cpp"
  "test_tributa_flow tests/tributa/flow/CharacterKeysEndToEndTest.cpp"
  "test_tributa_flow tests/tributa/flow/EndToEndTest.cpp"
  "test_tributa_flow tests/tributa/flow/MillSessionsTest.cpp"
  "test_tributa_hillslope tests/tributa/hillslope/EditorsTest.cpp"
  "test_tributa_hillslope tests/tributa/hillslope/ResultsTest.cpp"
  "test_vask tests/vask/RegistrationTest.cpp"
  "test_vask tests/vask/VaskTest.cpp"
)

function(varnell_unity_alone)
  foreach(entry IN LISTS VARNELL_UNITY_ALONE)
    string(REPLACE " " ";" parts "${entry}")
    list(GET parts 0 target)
    list(GET parts 1 source)
    set_source_files_properties(${PROJECT_SOURCE_DIR}/${source} TARGET_DIRECTORY ${target}
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()
