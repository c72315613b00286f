# Framework core: value binding, validation messages, utilities, theme access
# and dialog resizing.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiProperty.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiResources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiMessenger.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiXPThemeUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiResizeManager.cpp)
# The resize manager's background erasing and clipping.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiResizeErase.cpp)
# The module's application object, the UI hub, the drawing manager, reactors and command object.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ZevaBaseUiEntry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaUiAppBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaUiApp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiCore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaUiCatalogImport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaUiCommandTable.cpp)
list(APPEND BASEUI_LINKS kvrx qelproject)
# Command-line prompts and jigs.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiPrompt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiJigPrompt.cpp)
# The status-bar progress meter.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzProgressBar.cpp)
# The framework's command object and commands.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiCmdBase.cpp)
# Property-palette properties.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnOPMProperty.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnOPMSketch.cpp)
# The utilities' host queries, line weights, files and summary information.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiUtilsHost.cpp)
list(APPEND BASEUI_LINKS kvcom qeldisplay qelarch)
# The rich-tooltip drawer.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiExtToolTipHTMLDrawer.cpp)
# Templates in the zip package format: their comments come from the spreadsheet host.
list(APPEND BASEUI_PRIVATE_LINKS xlauto)
