# Payment-terminal bridge and its named-channel layer.
add_library(pelkora STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/pelkora.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/method_channel.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/models/dados_automacao.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/models/personalizacao.cpp)
target_include_directories(pelkora PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(pelkora PUBLIC morvane_core Qt6::Core QCoro6::Core)
