# The main job's sample module of the catalogue proxy server: one ProcessXML through
# the server process (included from the folder's CMakeLists.txt).
if(TARGET kvcore)
  kv_add_module(NAME KvDemoGaebProxy KIND db SOURCES ${CMAKE_CURRENT_LIST_DIR}/KvDemoGaebProxy.cpp
    LINKS ZevaGaebProxyServerInterface kvcore kvrx kvcom kvwin kvbase)
  add_dependencies(KvDemoGaebProxy ZevaGaebProxyServer FakeDbd)
endif()
