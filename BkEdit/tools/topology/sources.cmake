# The topology and macro tools.
target_sources(BkEdit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/frmBuild.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmClean.cpp)
