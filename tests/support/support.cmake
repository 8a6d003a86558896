# Fake back-office server for tests, and the demo server built on it.
add_library(fake_backoffice STATIC
  ${CMAKE_CURRENT_LIST_DIR}/fake_backoffice.h
  ${CMAKE_CURRENT_LIST_DIR}/fake_backoffice.cpp)
target_include_directories(fake_backoffice PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(fake_backoffice PUBLIC morvane_services Qt6::HttpServer Qt6::Network)

# The demo server's catalogue, shared with the kiosk soak run.
add_library(demo_catalogue STATIC
  ${CMAKE_CURRENT_LIST_DIR}/demo_catalogue.h
  ${CMAKE_CURRENT_LIST_DIR}/demo_catalogue.cpp)
target_link_libraries(demo_catalogue PUBLIC fake_backoffice Qt6::Gui)

add_executable(lumivo_demo_server ${CMAKE_CURRENT_LIST_DIR}/demo_server.cpp)
target_link_libraries(lumivo_demo_server PRIVATE demo_catalogue)
