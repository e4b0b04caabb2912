# The GIS object library's opened datasets over the workspace format.
target_sources(platform_host PRIVATE ${CMAKE_CURRENT_LIST_DIR}/src/GisData.cpp)
