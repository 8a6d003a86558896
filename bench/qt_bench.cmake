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
