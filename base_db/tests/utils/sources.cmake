# Tests of the entity, layer and cache utilities.
if(TARGET kvdb AND TARGET qelbase AND TARGET qelarch AND TARGET qeldisplay AND TARGET volumod AND TARGET kvwin)
  list(APPEND BASEDB_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CacheManagerTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbUtilsTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EntityUtilsTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LayerManagerTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LevelsTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OverridesTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DisplayViewsTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ArchUtilsTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScalingTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DimensionUtilsTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProfileMgrTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UsageTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TmpFileManagerTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PicturesTests.cpp)
  list(APPEND BASEDB_TEST_LINKS kvdb qelarch qeldisplay volumod testkitTemp)
endif()
