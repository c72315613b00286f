# Geometry functions: tolerance scopes, numeric tolerances, profile conversion and
# operations, ring clean-up, ring sides, equality. The drawing database is used
# where it exists (drawing units of tolerances, entity functions).
if(TARGET kvge AND TARGET qelprofile AND TARGET volumod AND TARGET mfcx)
  list(APPEND BASEDB_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/QzTolerance.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbGeometryUtils.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbProfileUtils.cpp)
  list(APPEND BASEDB_LINKS kvge qelprofile volumod mfcx)
  if(TARGET kvdb)
    list(APPEND BASEDB_SOURCES ${CMAKE_CURRENT_LIST_DIR}/QzDbEntityGeometry.cpp)
    list(APPEND BASEDB_LINKS kvdb)
    set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/QzTolerance.cpp APPEND PROPERTY COMPILE_DEFINITIONS ZEVA_GEOM_HAVE_KVDB=1)
  endif()
endif()
# Profiles of the framework's profile definitions, profiles drawn as shells into a
# graphics stream and the outlines of faces and bodies need the building objects.
if(TARGET qelarch AND TARGET kvdb AND TARGET volumod)
  list(APPEND BASEDB_SOURCES ${CMAKE_CURRENT_LIST_DIR}/QzDbProfileUtilsBodies.cpp)
  list(APPEND BASEDB_LINKS qelarch)
endif()
