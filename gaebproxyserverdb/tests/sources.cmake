# The tests of ZevaGaebProxyServerTests: registration and removal, and the proxy
# object served from its own process against the four builds of the DBD library, and the
# class factory, exit rule and dispatch in this process.
list(APPEND GAEBPROXY_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ProxyRegistrationTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProxyServerTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProxyObjectTests.cpp)
