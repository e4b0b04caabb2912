# Validators, dataset tests, coverage feature classes, items and units.
target_sources(BkEdit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/src/DatasetRequests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/Validation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/ValueValidators.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/CoverageClasses.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/Units.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/ItemFillers.cpp)
target_link_libraries(BkEdit PRIVATE vmacnames platform_strings)
