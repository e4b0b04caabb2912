# Runners, progress and message windows, script blocks, data locks and remote jobs.
target_sources(BkEdit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/src/DataLocks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/frmProcessing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/RemoteJobs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/RunMessages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/Runners.cpp)
target_link_libraries(BkEdit PRIVATE platform_strings)
