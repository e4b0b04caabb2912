# The INFO table tools.
target_sources(BkEdit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TableScripts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmAddFromAscii.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmAddxy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmDefineTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmDropFeatures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmExtractItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmJoinItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmMapJoinWiz.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmRedefineItems.cpp)
target_link_libraries(BkEdit PRIVATE vmacnames platform_tables platform_workspace)
