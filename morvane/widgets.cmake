# Screens and their parts: themes, loading overlay, labelled text field, the
# login screen and connection dialog, the session router, the data-bound form
# fields.
file(GLOB MORVANE_WIDGETS_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/constants/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/overlay/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/layout/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/data_form/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/data_form/base/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/data_form/utils/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/constants/*.h
  ${CMAKE_CURRENT_SOURCE_DIR}/overlay/*.h
  ${CMAKE_CURRENT_SOURCE_DIR}/layout/*.h
  ${CMAKE_CURRENT_SOURCE_DIR}/data_form/*.h
  ${CMAKE_CURRENT_SOURCE_DIR}/data_form/base/*.h
  ${CMAKE_CURRENT_SOURCE_DIR}/data_form/utils/*.h)
set(MORVANE_WIDGETS_AUTH)
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/auth/auth_router.cpp)
  set(MORVANE_WIDGETS_AUTH
    ${CMAKE_CURRENT_SOURCE_DIR}/auth/auth_router.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/auth/auth_router.h)
endif()
add_library(morvane_widgets STATIC
  ${MORVANE_WIDGETS_SOURCES}
  ${MORVANE_WIDGETS_AUTH}
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/morvane_assets.qrc)
target_include_directories(morvane_widgets PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvane_widgets PUBLIC
  Qt6::Widgets Qt6::Svg Qt6::SvgWidgets QCoro6::Core)
if(TARGET morvane_services)
  target_link_libraries(morvane_widgets PUBLIC morvane_services)
endif()
