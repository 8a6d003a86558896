# Qt test binaries. Each layer's fragment lists its own sources:
#   services.cmake (preferences, secure store, web service, session, bridge)
#   widgets.cmake  (screens, overlay, themes, text fields, router)
#   lookup.cmake   (price lookup page, controller, panels, end to end)
# Test support (fake back-office server, Qt test main) lives in support/.

include(${CMAKE_CURRENT_SOURCE_DIR}/support/support.cmake OPTIONAL)

# lumivo_qt_test(name SOURCES ... LIBS ...): a GoogleTest binary whose main()
# creates the one QApplication (offscreen unless a platform is set).
function(lumivo_qt_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${CMAKE_CURRENT_SOURCE_DIR}/support/qt_test_main.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Widgets Qt6::Test GTest::gtest GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES TIMEOUT 180 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

include(${CMAKE_CURRENT_SOURCE_DIR}/services.cmake OPTIONAL)
include(${CMAKE_CURRENT_SOURCE_DIR}/widgets.cmake OPTIONAL)
include(${CMAKE_CURRENT_SOURCE_DIR}/lookup.cmake OPTIONAL)
