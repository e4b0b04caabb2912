# The aggregation and generalization tools.
target_sources(BkEdit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GeneralizeCommon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmDissolve.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmGeneralize.cpp)
target_link_libraries(BkEdit PRIVATE vmacnames)
