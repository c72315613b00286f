# Solid-body utilities over the modeler: guarded booleans and sections, body
# lists and chains, face matching and classification, face outlines, lifted
# bodies, and the geometry utilities that work on bodies and vertex records.
# They need the tolerance scope and point helpers of the geometry area.
if(TARGET volumod AND TARGET kvge AND TARGET qelprofile AND TARGET mfcx
   AND EXISTS ${CMAKE_CURRENT_LIST_DIR}/../geometry/sources.cmake)
  list(APPEND BASEDB_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/QzDbBodyUtilsBodies.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbBodyUtilsFaces.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbBodyUtilsOutlines.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbGeometryUtilsBody.cpp)
  list(APPEND BASEDB_LINKS volumod kvge qelprofile mfcx)
endif()
