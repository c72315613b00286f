#pragma once
// Workbooks of the host's spreadsheet application in tests: writing the open
// ones as .xlsx with their dumps, and reading an .xlsx back with openpyxl.
#include <string>
#include <vector>

namespace testkit {

/// Writes every open workbook into `folder` as "<name>.xlsx" and "<name>.txt"
/// (the canonical dump) and returns the .xlsx paths; a failure fails the test.
std::vector<std::string> saveWorkbooks(const std::string& folder);
/// The canonical dump of every open workbook.
std::wstring workbookDump();

/// A python3 that can import openpyxl (Debian's python3-openpyxl, installed by
/// scripts/install-deps.sh); empty when there is none, and the caller skips.
std::string openpyxlPython();
/// Runs `body` with `wb` bound to openpyxl.load_workbook(xlsx) and answers
/// what it printed; a failing script fails the test and answers "".
std::string readXlsx(const std::string& xlsx, const std::string& body);

} // namespace testkit
