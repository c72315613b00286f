#pragma once
// The spreadsheet application of the stand-in host: an in-process automation
// server under the programmatic identifier "Excel.Application". Its objects
// (application, workbooks, sheets, ranges, borders, fonts, pictures) answer by
// dispatch id and by name; failures raise automation errors. Workbooks stay
// open in the process until the application quits; they can be written as
// .xlsx files and as a canonical text dump.
#include <string>
#include <vector>

#include "kvbase/export.h"
#include "kvcom/unknwn.h"

namespace xlauto {

/// The class identifier of the application.
KV_EXPORT extern const CLSID CLSID_SpreadsheetApplication;
/// "Excel.Application".
KV_EXPORT extern const wchar_t* const kProgId;

/// A new running application, as CoCreateInstance makes it (for tools that run
/// without a registry); the caller owns the reference.
KV_EXPORT IDispatch* createApplication();

/// Makes the class creatable and writes HKCR\Excel.Application\CLSID into the
/// current registry. Removing that key (unregisterProgId) simulates a machine
/// without the application.
KV_EXPORT void registerServer();
KV_EXPORT void unregisterProgId();

/// The Version text the application reports ("16.0" unless set).
KV_EXPORT void setVersion(const std::wstring& version);
KV_EXPORT std::wstring version();

/// Quits every running application (their workbooks close unsaved).
KV_EXPORT void quitAll();

/// The open workbooks of every running application, in opening order.
KV_EXPORT std::vector<std::wstring> openWorkbookNames();
/// The canonical dump of every open workbook, one after the other.
KV_EXPORT std::wstring dumpOpenWorkbooks();
/// Writes every open workbook into a folder as "<name>.xlsx" and "<name>.txt"
/// (the dump); characters a file name cannot hold become "_". Returns the
/// .xlsx paths written; on failure false with `error` naming the file, that file
/// and its dump keep their old content (the workbooks before it are written).
KV_EXPORT bool saveOpenWorkbooks(const std::string& nativeFolder, std::vector<std::string>* written,
                                 std::wstring* error);

/// The description ("dc:description" of "docProps/core.xml") of a workbook or
/// template package, whatever the file's extension. False, with an empty text,
/// for a file that is no package or whose core properties hold no description.
KV_EXPORT bool packageDescription(const std::string& nativePath, std::wstring& description);

} // namespace xlauto
