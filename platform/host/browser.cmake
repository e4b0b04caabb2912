# The host's dataset browser (the tool forms' browse buttons).
target_sources(platform_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/src/DatasetBrowser.cpp)
