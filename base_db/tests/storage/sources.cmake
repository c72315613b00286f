# Tests of the typed storage.
if(TARGET kvdb AND TARGET kvcore AND TARGET mfcx AND TARGET qelbase AND TARGET kvge AND TARGET kvwin)
  list(APPEND BASEDB_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/SummaryStampTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbXdataTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzVoDRecordManagerTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzVoDRecordTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbStrStyleDataTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QelVoDRecordFillerTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RecordsTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VarsAndReactorTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MigrationTests.cpp)
  list(APPEND BASEDB_TEST_LINKS kvdb kvcore kvdumplib kvwin testkitTemp)
  if(TARGET ZevaBaseDbTesting)
    list(APPEND BASEDB_TEST_LINKS ZevaBaseDbTesting)
  endif()
endif()
