# The GIS object library's opened datasets over the workspace format.
target_sources(platform_host PRIVATE ${CMAKE_CURRENT_LIST_DIR}/src/GisData.cpp)
# Spatial filters relate shapes on GEOS.
target_link_libraries(platform_host PRIVATE platform_geometry)
