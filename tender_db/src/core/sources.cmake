# Module core: the entry with the legacy class names, the application object and the
# tender service.
list(APPEND GAEBDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ZevaGaebExportDbEntry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbAppGaebExport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfGaebExportImp.cpp)
