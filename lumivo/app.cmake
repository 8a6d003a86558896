# The lookup page, its header and panels, and the lookup controller.
file(GLOB_RECURSE LUMIVO_APP_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/app/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/app/*.h)
add_library(lumivo_app STATIC ${LUMIVO_APP_SOURCES})
target_include_directories(lumivo_app PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(lumivo_app PUBLIC morvane_widgets morvane_services morvane_registry
  Qt6::Widgets Qt6::Network QCoro6::Core QCoro6::Network)
