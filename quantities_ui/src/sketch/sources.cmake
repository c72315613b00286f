# Element sketches.
list(APPEND QUANTITIESUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ZevaUiOpenGLStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiDrawGLGeom.cpp)
list(APPEND QUANTITIESUI_PRIVATE_LINKS glx)
include(${CMAKE_CURRENT_LIST_DIR}/../../demo/sketch.cmake)
