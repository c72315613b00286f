# The property-palette entry for outside materials.
list(APPEND GAEBUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiOPMExternalMaterials.cpp)
