# Price lookup: money mask and data form (morvane_widgets), the lookup
# controller with fakes, the page and panels, and the end-to-end scan against
# the fake back-office.
file(GLOB LOOKUP_TEST_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/morvane/data_form/*_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/morvane/data_form/utils/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/lumivo/app/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/lumivo/app/*.h)
if(TARGET lumivo_app AND LOOKUP_TEST_SOURCES)
  set(LOOKUP_TEST_LIBS lumivo_app)
  if(TARGET fake_backoffice)
    list(APPEND LOOKUP_TEST_LIBS fake_backoffice)
  else()
    list(FILTER LOOKUP_TEST_SOURCES EXCLUDE REGEX "end_to_end")
  endif()
  lumivo_qt_test(lumivo_lookup_tests SOURCES ${LOOKUP_TEST_SOURCES} LIBS ${LOOKUP_TEST_LIBS})
endif()
