# The kiosk executable: start-up and the root view.
add_executable(lumivo
  ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/lumivo.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/lumivo.h)
target_include_directories(lumivo PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(lumivo PRIVATE morvane_widgets morvane_services morvane_registry)
if(TARGET lumivo_app)
  target_link_libraries(lumivo PRIVATE lumivo_app)
endif()
