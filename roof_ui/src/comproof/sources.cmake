# Composite-roof commands and the layers of the layer standard they use.
list(APPEND ROOFUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RoofKeyLayers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiCmdDormexCompRoof.cpp)
