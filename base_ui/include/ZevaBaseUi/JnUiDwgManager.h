#pragma once
/// \file The user-interface side of the drawing manager, installed by the
/// framework's application object while the framework runs.
#include "ZevaBaseDb/JnDbDwgManager.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiDwgManager final : public JnDbDwgManager {
public:
    /// The host's "DWGPREFIX" followed by "DWGNAME"; a variable that cannot be
    /// read adds nothing.
    CString getCurDwgPathAndName() override;
    /// A new side database (no default drawing, no document) read with the open
    /// mode; false with `database` null when the read fails.
    bool readDrawing(const CString path, KvDbDatabase*& database, int sharingMode) override;
    /// Saves with a backup in the current format; false for a null database.
    bool saveDrawingAs(const CString path, KvDbDatabase* database) override;
    /// A message box owned by the host's main frame.
    int messageBox(const CString text, const CString caption, UINT type) override;
    /// The framework's task dialog (owned by the main frame without a parent);
    /// with `useRemembered` an answer remembered under "General\TaskDialogs"
    /// (value name `text4`) is returned without showing anything.
    unsigned taskDialog(CWnd* parent, const CString text1, const CString text2, const CString text3,
                        const CString text4, const CString text5, unsigned number1, unsigned number2,
                        bool useRemembered) override;
};
