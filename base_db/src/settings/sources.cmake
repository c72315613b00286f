# Settings access: per-user settings in the registry with defaults from the
# ini files beside the module, typed values and unit scaling.
if(TARGET kvwin AND TARGET mfcx AND TARGET kvdb AND TARGET kvcore AND TARGET qelbase)
  list(APPEND BASEDB_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/QzRegistry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzRegistryValues.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SettingsHost.cpp)
  list(APPEND BASEDB_LINKS kvwin mfcx kvdb kvcore qelbase)
endif()
