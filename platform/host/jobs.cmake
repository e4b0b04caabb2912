# The host's lock service, remote job objects and password converter.
target_sources(platform_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/src/LockService.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/RemoteJobs.cpp)
find_library(VARNELL_SODIUM sodium REQUIRED)
target_link_libraries(platform_host PRIVATE ${VARNELL_SODIUM} platform_strings)
