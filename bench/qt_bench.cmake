# The scan benchmark: full lookups through the page against the fake
# back-office on loopback, next to the same two GETs alone.
get_target_property(_lumivo_bench_sources lumivo_bench SOURCES)
list(FILTER _lumivo_bench_sources EXCLUDE REGEX "lookup_bench\\.cpp$")
set_target_properties(lumivo_bench PROPERTIES SOURCES "${_lumivo_bench_sources}")
if(TARGET lumivo_app AND TARGET fake_backoffice)
  add_executable(lumivo_lookup_bench ${CMAKE_CURRENT_SOURCE_DIR}/lookup_bench.cpp)
  target_include_directories(lumivo_lookup_bench PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(lumivo_lookup_bench PRIVATE lumivo_app fake_backoffice
    Qt6::Widgets Qt6::Test benchmark::benchmark)
endif()

# The soak run of the real kiosk (scripts/soak.sh): types into it through
# XTest, so it is built only where the X headers are.
find_package(X11 QUIET)
if(TARGET lumivo_app AND TARGET demo_catalogue AND X11_FOUND AND X11_XTest_FOUND)
  add_executable(lumivo_kiosk_soak
    ${CMAKE_CURRENT_SOURCE_DIR}/soak/kiosk_soak.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/soak/x_keyboard.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/soak/x_keyboard.h)
  target_include_directories(lumivo_kiosk_soak PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(lumivo_kiosk_soak PRIVATE demo_catalogue morvane_services
    Qt6::Gui X11::X11 X11::Xtst)
endif()
