#pragma once
// The spreadsheet application of the host (built when xlauto exists): its
// registration at start-up, the workbooks written by --xl-save, and the script
// commands @xlsave and @xldump.
#include <string>

#include "korvex/Host.h"

namespace kvhost {
// Registers the application class and its programmatic identifier in this
// host's registry, and the script commands.
void installSpreadsheet(Host& host);
// Writes every open workbook into a folder (.xlsx and the dump) and names
// each .xlsx on the host's command line. False with `error` on failure.
bool saveWorkbooks(const std::string& nativeFolder, std::wstring& error);
// Quits the running applications (shutdown).
void uninstallSpreadsheet();
} // namespace kvhost
