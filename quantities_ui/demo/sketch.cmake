# The main job's driver of the element sketches (script command "@sketch"); not a
# product module.
if(TARGET kvhost)
  kv_add_module(NAME ZevaQuantitiesSketchDemo KIND ui
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ZevaQuantitiesSketchDemo.cpp
    LINKS ZevaQuantitiesUi kvhost qeldisplay kvcore kvdb kvrx kvbase)
endif()
