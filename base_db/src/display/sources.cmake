# Bodies of drawing objects, wall areas and heights, body measures, touch
# outlines and projections, edge picking and points on bodies, the height point
# search on roofs, and the display-properties and service look-ups they use.
# They need the building objects and the display system.
if(TARGET qelarch AND TARGET qeldisplay AND TARGET volumod AND TARGET kvdb
   AND EXISTS ${CMAKE_CURRENT_LIST_DIR}/../body/sources.cmake)
  list(APPEND BASEDB_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/QzDbDisplayServices.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbBodyUtilsWalls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbBodyUtilsObjects.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbBodyUtilsMeasures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbBodyUtilsPicking.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbBodyUtilsRoofPoint.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbProfileUtilsSections.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZevaDbGDIStream.cpp)
  list(APPEND BASEDB_LINKS qelarch qeldisplay qelbase volumod kvdb mfcx)
endif()
