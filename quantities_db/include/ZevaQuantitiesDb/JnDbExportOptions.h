#pragma once
/// \file The options and results of one room export or removal: a plain record the
/// caller owns; the export manager copies it on entry and writes the results back.
#include <cstdint>

#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "mfcx/CString.h"

struct ZEVA_QNTDB_API JnDbExportOptions {
    /// Surface materials: 0 the materials file, 1 the catalogue drawing `catalog`, else none.
    uint32_t material = 0;
    /// Full path of the material catalogue drawing.
    CString catalog;
    /// 0 cuts the rooms' subtractive sub-areas out of the space boundaries.
    uint32_t subareas = 0;
    /// Non-zero makes only non-associative spaces (and asks nothing about overlaps).
    uint8_t nonAssociative = 0;
    /// 0 carries the display over, 2 removes the display overrides, else nothing.
    uint32_t display = 0;
    /// 0 stamps every exported space (zone), 2 erases their stamps, else nothing.
    uint32_t stampRoom = 0;
    uint32_t stampGroup = 0;
    /// The visibility the caller sets afterwards; only logged.
    uint32_t hide = 0;
    /// Result: the log file of the last run (empty without log) and whether no log could be opened.
    CString logFile;
    uint8_t logFailed = 0;
    /// Result: an exported space's area or an exported zone's content differs from its source.
    uint8_t areaMismatch = 0;
    /// Parent window of the questions (0: the host's main window).
    uintptr_t parentWindow = 0;
    /// Delete the exported area rooms, room groups and virtual boundaries afterwards.
    uint8_t erase = 0;
    /// Write the export log.
    uint8_t log = 0;
    /// Result: associative spaces were made; the caller has the host update them.
    uint8_t updateAssociative = 0;

    /// Starts the log of a run (`exporting` false: a removal): empties the material
    /// lists of the run; with `log` opens "REX_<drawing>.log" (or "_1" to "_11" when it
    /// cannot be written) in "<product>\Projects\Log\" with the run's header, and sets
    /// `logFile` and `logFailed`. Without `log` both are cleared and no folder is made.
    void startLog(bool exporting);
};

/// Appends "\n" and the text to the log of the run (nothing without a log file).
ZEVA_QNTDB_API void exportLogLine(const wchar_t* text);
/// Writes the buffered lines to the end of the log file: false without a log file or
/// when the file cannot be opened (the lines stay buffered).
ZEVA_QNTDB_API bool exportLogFlush();
