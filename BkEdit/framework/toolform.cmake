# The batch tool form template and the batch grid it stands on.
target_sources(BkEdit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/src/BatchToolForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/BatchToolFormServices.cpp)
target_link_libraries(BkEdit PUBLIC platform_batchgrid PRIVATE vmacnames platform_strings)
