# Element sketches.
list(APPEND QUANTITIESUI_SOURCES)
