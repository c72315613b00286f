# The main job's sample module of the tender database (included from the module's
# CMakeLists.txt after the module itself).
if(TARGET kvcore)
  kv_add_module(NAME KvDemoTender KIND db SOURCES ${CMAKE_CURRENT_LIST_DIR}/KvDemoTender.cpp
    LINKS ZevaGaebExportDb msxml kvcore kvdb kvrx kvbase)
endif()
# The main job's sample module of the tender data: defaults, catalogue, positions on walls.
if(TARGET kvcore)
  kv_add_module(NAME KvDemoTenderData KIND db SOURCES ${CMAKE_CURRENT_LIST_DIR}/KvDemoTenderData.cpp
    LINKS ZevaGaebExportDb qelbase kvcore kvdb kvrx kvbase)
endif()
# The selection engine's sample: a selection style stored in the drawing and what it selects.
if(TARGET kvcore)
  kv_add_module(NAME KvDemoTenderSelection KIND db SOURCES ${CMAKE_CURRENT_LIST_DIR}/KvDemoTenderSelection.cpp
    LINKS ZevaGaebExportDb qelarch qelbase kvcore kvdb kvrx kvbase)
endif()
