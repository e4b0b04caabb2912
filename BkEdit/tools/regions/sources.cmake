# The region and route tools.
target_sources(BkEdit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/RegionChecks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrmPolyToRegion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrmRegionToPoly.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrmArcToRegion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmRegionDissolve.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrmArcToRoute.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrmRegionClean.cpp)
