# The aggregation and generalization tools.
target_sources(BkEdit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GeneralizeCommon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmDissolve.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmGeneralize.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmCenterlines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmBuildingSimplify.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrmFindConflicts.cpp)
target_link_libraries(BkEdit PRIVATE vmacnames)
