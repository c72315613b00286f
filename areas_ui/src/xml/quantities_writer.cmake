# The quantities XML writer: the static library ZevaQuantitiesXmlWriter, compiled once
# and linked by the areas plug-in and the quantities plug-in. Each plug-in hands the
# writer its own configuration (zeva::areas::quantitiesXmlConfig,
# zeva::quantities::quantitiesXmlConfig); the writer links msxml (the platform XML DOM)
# and kvcom.
include_guard(GLOBAL)
get_filename_component(_zeva_qxw_include ${CMAKE_CURRENT_LIST_DIR}/../../include ABSOLUTE)
add_library(ZevaQuantitiesXmlWriter STATIC
  ${CMAKE_CURRENT_LIST_DIR}/XmlDomWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiQuaXMLOutput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiQuaXMLOutputParts.cpp)
# The public header is ZevaAreasUi/JnUiQuaXMLOutput.h; the writer's own folder holds
# its private headers.
target_include_directories(ZevaQuantitiesXmlWriter PUBLIC ${_zeva_qxw_include}
                                                   PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(ZevaQuantitiesXmlWriter
  PUBLIC ZevaBaseUi ZevaQuantitiesDb ZevaBaseDb qelarch qelbase kvcore kvdb kvcom mfcx kvbase
  PRIVATE msxml)
target_compile_options(ZevaQuantitiesXmlWriter PRIVATE ${KV_WARNINGS})
unset(_zeva_qxw_include)
