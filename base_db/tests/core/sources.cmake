# Tests of the module core. They load ZevaBaseDb through the host's dynamic
# linker (testkit::HostFixture), which also loads the stand-in migrator.
if(TARGET qelbase AND TARGET testkit)
  list(APPEND BASEDB_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ZevaDbAppBaseTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZevaDbAppTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZevaIfServicesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzArrayTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ClassTableTest.cpp)
  list(APPEND BASEDB_TEST_LINKS testkit qelbase kvwin mfcx)
  function(_basedb_core_test_dependencies)
    if(TARGET ZevaBaseDbTests AND TARGET ZevaMigratorDb)
      add_dependencies(ZevaBaseDbTests ZevaMigratorDb)
    endif()
  endfunction()
  cmake_language(DEFER CALL _basedb_core_test_dependencies)
endif()
