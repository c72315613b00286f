#pragma once
/// \file The drawing-manager interface: how database code reaches the user and the
/// document. The UI framework implements and installs it (ZevaDbApp::setDwgManager);
/// database code asks ZevaDbApp::getDwgManager() and skips the interaction on null.
#include "kvbase/compat.h"
#include "mfcx/CString.h"

class KvDbDatabase;
class CWnd;

class JnDbDwgManager {
public:
    JnDbDwgManager() = default;
    JnDbDwgManager(const JnDbDwgManager&) = default;
    JnDbDwgManager(JnDbDwgManager&&) = default;
    JnDbDwgManager& operator=(const JnDbDwgManager&) = default;
    JnDbDwgManager& operator=(JnDbDwgManager&&) = default;

    /// Folder and file name of the current drawing.
    virtual CString getCurDwgPathAndName() = 0;
    /// Reads a drawing into a new side database; false (and `database` null) on failure.
    virtual bool readDrawing(const CString path, KvDbDatabase*& database, int sharingMode) = 0;
    /// Saves `database` under `path`; false for a null database or a failed save.
    virtual bool saveDrawingAs(const CString path, KvDbDatabase* database) = 0;
    /// A message box over the host's main window; the button code.
    virtual int messageBox(const CString text, const CString caption, UINT type) = 0;
    /// The UI framework's task dialog; with `useRemembered` a stored answer is
    /// returned without showing it.
    virtual unsigned taskDialog(CWnd* parent, const CString text1, const CString text2, const CString text3,
                                const CString text4, const CString text5, unsigned number1, unsigned number2,
                                bool useRemembered) = 0;
};
