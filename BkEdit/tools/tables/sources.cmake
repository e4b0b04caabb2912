# The INFO table tools.
target_sources(BkEdit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TableScripts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmAddFromAscii.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmDefineTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmRedefineItems.cpp)
target_link_libraries(BkEdit PRIVATE vmacnames)
