# Module core: the entry and the application object (start-up, class and service
# registration with the legacy class table, per-drawing set-up and saving, the
# command stack and the room update queue, plan representations in the display
# configurations, refreshes after external references change), the filing helpers,
# the settings object and the global areas record, the style and record
# dictionaries, the story and entity update managers, the areas service with its
# support routines, the module's support files, other drawing files read for a
# moment, the working drawing and list helpers and the catalogue's kind tests the whole
# module shares, and the room and group manager operations the core calls.
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ZevaQuantitiesDbEntry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaQntRx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaQntFiling.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaQntClasses.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaLegacyClasses.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDicts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbVarsAreasQuantities.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbVarsAreasQuantitiesFiling.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbGlobalAreasRecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfAreasImp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaIfAreasConvert.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbAppQuantities.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbAppQuantitiesDwg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbAppQuantitiesQueue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbAppQuantitiesXRefs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbAppQuantitiesViews.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbEntityUpdateManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbAreaStoryManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbAreaManagers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaQntSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaQntSupportFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaQntSideDrawing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaQntDrawing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaQntObjectKinds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbReferenceKeeper.cpp)
