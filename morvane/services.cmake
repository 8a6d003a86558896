# Services over Qt: start-up, preferences, secure store, HTTP, web service,
# session. No widgets here.
add_library(morvane_services STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/http_client.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/initializers.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/sharedpreferences_utils.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/secure_store.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/webservice.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/webservice_records.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/auth/auth_controller.h
  ${CMAKE_CURRENT_SOURCE_DIR}/auth/auth_controller.cpp)
target_include_directories(morvane_services PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvane_services PUBLIC
  morvane_core morvane_registry pelkora
  Qt6::Core Qt6::Network QCoro6::Core QCoro6::Network Qt6Keychain::Qt6Keychain)
