# Room export to host spaces: the export manager and its driver, the log, the export
# marker and removal, rooms and groups, space boundaries, property sets, materials,
# display and the visibility and layers of source and exported objects.
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnDbExportManagerImp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbExportLog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbExportMarker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbExportRooms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbExportBoundary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbExportPropSets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbExportMaterials.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbExportDisplay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbExportLayers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbExportStamps.cpp)
