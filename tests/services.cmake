# Services: preferences, secure store, HTTP, web service, session, start-up
# and the payment bridge, against the fake back-office over loopback.
file(GLOB SERVICES_TEST_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/morvane/*_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/morvane/auth/auth_controller_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/pelkora/*_test.cpp)
lumivo_qt_test(services_tests
  SOURCES ${SERVICES_TEST_SOURCES} ${CMAKE_CURRENT_SOURCE_DIR}/support/service_test_support.h
  LIBS morvane_services fake_backoffice pelkora morvane_registry)
