# Services: preferences, secure store, HTTP, web service, session, start-up
# and the payment bridge, against the fake back-office over loopback.
file(GLOB SERVICES_TEST_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/morvane/*_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/morvane/auth/auth_controller_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/pelkora/*_test.cpp)
lumivo_qt_test(services_tests
  SOURCES ${SERVICES_TEST_SOURCES} ${CMAKE_CURRENT_SOURCE_DIR}/support/service_test_support.h
  LIBS morvane_services fake_backoffice pelkora morvane_registry)

# The HTTP client across application objects made one after another; no
# QApplication, so it has its own main.
add_executable(http_client_phases ${CMAKE_CURRENT_SOURCE_DIR}/morvane/http_client_phases.cpp)
target_include_directories(http_client_phases PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(http_client_phases PRIVATE morvane_services fake_backoffice Qt6::Test GTest::gtest_main)
gtest_discover_tests(http_client_phases DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
