# The zone finder of the projection wizards.
target_sources(platform_host PRIVATE ${CMAKE_CURRENT_LIST_DIR}/src/ZoneFinder.cpp)
