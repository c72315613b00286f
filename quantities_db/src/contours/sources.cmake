# Contours: the contour segments, the virtual room boundary with its record and
# manager, the contour engine (runs and ring selection, base contours, the bounding
# rule; columns and grid assemblies, connected objects, contour editing), the plan
# index of the room-bounding objects and the
# 2D contour engine (object pass, plan outlines, the planar segment graph, face tracing).
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ZevaGeSegment2d.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbVB.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbVBManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzGeContourEngBounds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzGeContourEng.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzGeContourEngBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzGeContourEngAssembly.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzGeContourEngConnected.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzDbSpatialIndex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzGeContourEngEdit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzGeContour2dEng.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzGeContour2dEngBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzGeContour2dGraph.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzGeContour2dTrace.cpp)
# The display of virtual boundaries.
list(APPEND QNTDB_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ZevaDbDispRepVB.cpp)
# The 2D contour engine reads the ellipse resolution from the host's system variables.
list(APPEND QNTDB_PRIVATE_LINKS kvcore)
