# Module core: entry, application object, service hub (modules, versions,
# views) and the service interfaces.
if(TARGET qelbase AND TARGET mfcx AND TARGET kvwin)
  list(APPEND BASEDB_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ZevaBaseDbEntry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZevaDbAppBase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZevaDbModuleApp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZevaDbApp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZevaIfServices.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZevaIfQuantityServices.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZevaIfPrioritiesDefaults.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZevaDbRx.cpp)
  list(APPEND BASEDB_LINKS qelbase kvwin mfcx)
endif()

# The module's resource modules are checked when the module is built.
if(TARGET kvres AND NOT TARGET ZevaBaseDb_kvres_check)
  add_custom_target(ZevaBaseDb_kvres_check ALL
    COMMAND kvres --check ${CMAKE_CURRENT_LIST_DIR}/../../res
    COMMENT "Checking the resource modules of ZevaBaseDb")
endif()
