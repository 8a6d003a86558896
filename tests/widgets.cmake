# Screens: themes, overlay, text field, login, connection dialog, router;
# and the real kiosk binary started once.
file(GLOB WIDGETS_TEST_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/morvane/constants/*_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/morvane/overlay/*_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/morvane/layout/*_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/morvane/data_form/base/*_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/morvane/auth/auth_router_test.cpp)
if(TARGET morvane_widgets AND WIDGETS_TEST_SOURCES)
  lumivo_qt_test(widgets_tests
    SOURCES ${WIDGETS_TEST_SOURCES} ${CMAKE_CURRENT_SOURCE_DIR}/morvane/layout/screen_fixture.h
    LIBS morvane_widgets morvane_services fake_backoffice)
endif()

if(TARGET lumivo AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/lumivo/app_smoke_test.cpp)
  lumivo_qt_test(lumivo_smoke_tests
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/lumivo/app_smoke_test.cpp
    LIBS Qt6::Core)
  target_compile_definitions(lumivo_smoke_tests PRIVATE LUMIVO_BINARY="$<TARGET_FILE:lumivo>")
  add_dependencies(lumivo_smoke_tests lumivo)
endif()
