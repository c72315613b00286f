# Display-properties model: the object-kind catalogue, the display-properties
# tree and its manager, materials.
if(TARGET kvdb AND TARGET qelbase AND TARGET qelarch AND TARGET qeldisplay AND TARGET kvwin)
  list(APPEND BASEDB_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/QzDbDefinesManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbMaterialManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbComponentMaterials.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDispCompData.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbTree.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbNodeData.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbOtherData.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbFillingStyleData.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbDefinesManagerProps.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbPropsDataHost.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbDispPropsManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbDispPropsManagerRead.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbDispPropsManagerReps.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbDispPropsManagerWrite.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbMaterialDisplayManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbMaterialDefs.cpp)
  list(APPEND BASEDB_LINKS kvdb kvge mfcx qelbase qelarch qeldisplay kvwin)
endif()
