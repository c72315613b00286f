# Typed storage: settings objects and their migration, notification
# suppression and the database reactor, object identity across external
# references, per-object records, xrecords, extended data, the sequential
# filer, the flag word and the utilities they share.
if(TARGET kvdb AND TARGET kvcore AND TARGET mfcx AND TARGET qelbase AND TARGET qelarch AND TARGET qelprofile AND TARGET kvge AND TARGET kvwin)
  list(APPEND BASEDB_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/QzDbXdata.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzVoDRecordManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzVoDRecord.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbStrStyleData.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QelVoDRecordFiller.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbObjectId.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JnDbBitFlag.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbData.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZevaDbReactor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZevaDbVarsStorage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZevaDbVarsBase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZevaDbFiling.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZevaDbStorageDwg.cpp)
  list(APPEND BASEDB_LINKS kvdb kvcore kvge mfcx qelbase qelarch qelprofile kvwin)
endif()
