# The proxy server: the program's command line and message loop, the class factory,
# the proxy object, and the registration unit.
list(APPEND GAEBPROXY_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/GaebProxyServerProcess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CGaebFactory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CoGaebProxyServer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gae_dbserverregutil.cpp)
