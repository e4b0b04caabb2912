# The host's relate objects (RelateSet, RelateManager).
target_sources(platform_host PRIVATE ${CMAKE_CURRENT_LIST_DIR}/src/Relates.cpp)
target_link_libraries(platform_host PRIVATE vmacnames)
