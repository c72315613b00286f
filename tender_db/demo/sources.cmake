# The main job's sample module of the tender database (included from the module's
# CMakeLists.txt after the module itself).
if(TARGET kvcore)
  kv_add_module(NAME KvDemoTender KIND db SOURCES ${CMAKE_CURRENT_LIST_DIR}/KvDemoTender.cpp
    LINKS ZevaGaebExportDb msxml kvcore kvdb kvrx kvbase)
endif()
