# Entity, layer and cache utilities: the object cache and the database utilities.
if(TARGET kvdb AND TARGET qelbase AND TARGET qelarch AND TARGET qeldisplay AND TARGET volumod AND TARGET kvwin)
  list(APPEND BASEDB_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/QzDbUtils.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbUtilsColor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbCacheManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbEntityUtils.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbEntityUtilsLevels.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbEntityUtilsOverrides.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbEntityUtilsViews.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbEntityUtilsEquivalent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbEntityUtilsArch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbEntityUtilsScale.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbDimensionUtils.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbProfileMgr.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbUtilsUsage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbLayerName.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbLayerManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LayerStandardSettings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbTmpFileManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbUtilsPictures.cpp)
  list(APPEND BASEDB_LINKS kvdb kvge mfcx qelbase qelarch qeldisplay volumod kvwin)
endif()
