# The main job's test-driver module of the tender plug-in (TENDERUISETTING); not a product module.
if(TARGET kvcore)
  kv_add_module(NAME KvDemoTenderUi KIND ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/KvDemoTenderUi.cpp
    LINKS ZevaBaseDb kvcore kvrx kvbase)
endif()
# The main job's driver of the GAEB 2000 bills (GAEBMATERIAL); not a product module.
if(TARGET kvcore)
  kv_add_module(NAME KvDemoGaeb2000 KIND ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/KvDemoGaeb2000.cpp
    LINKS ZevaGaebExportDb qelbase kvcore kvdb kvrx kvbase)
endif()
# The main job's driver of the tender sheet and its trees (GAEBAPPLIEDTREE, GAEBSHEET); not a
# product module.
if(TARGET kvcore AND TARGET kvui)
  kv_add_module(NAME KvDemoTenderTrees KIND ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/KvDemoTenderTrees.cpp
    LINKS ZevaGaebExportUi ZevaGaebExportDb ZevaBaseUi kvui qelbase kvcore kvdb kvrx kvbase)
endif()
