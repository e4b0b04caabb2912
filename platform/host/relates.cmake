# The host's relate objects (RelateSet, RelateManager) and the generalization tools' texts.
target_sources(platform_host PRIVATE ${CMAKE_CURRENT_LIST_DIR}/src/Relates.cpp)
# The aggregation and generalization tools' texts.
target_sources(platform_host PRIVATE ${CMAKE_CURRENT_LIST_DIR}/src/StringServiceGeneralizeTexts.cpp)
target_link_libraries(platform_host PRIVATE vmacnames)
