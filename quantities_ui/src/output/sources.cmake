# The workbook output base.
list(APPEND QUANTITIESUI_SOURCES)
