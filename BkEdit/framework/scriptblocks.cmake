# Saved script blocks, the append/overwrite question and the script file dialog.
target_sources(BkEdit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/src/ScriptBlocks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/frmFileExists.cpp)
target_link_libraries(BkEdit PRIVATE platform_workspace)
