# External-reference and identifier maps of the service hub.
if(TARGET kvdb AND TARGET kvge AND TARGET mfcx AND TARGET qelbase)
  list(APPEND BASEDB_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ZevaDbXRefs.cpp)
  list(APPEND BASEDB_LINKS kvdb kvge mfcx)
endif()
