# The topology and macro tools.
target_sources(BkEdit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/frmBuild.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmCentroidLabels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmClean.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmCreateLabels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmIDEdit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmRenumberNodes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmVmac.cpp)
