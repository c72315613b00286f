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
    /// Not offered yet: false with `database` null.
    bool readDrawing(const CString path, KvDbDatabase*& database, int sharingMode) override;
    /// Not offered yet: false.
    bool saveDrawingAs(const CString path, KvDbDatabase* database) override;
    /// Not offered yet: answers IDCANCEL without showing anything.
    int messageBox(const CString text, const CString caption, UINT type) override;
    /// Not offered yet: answers IDCANCEL without showing anything.
    unsigned taskDialog(CWnd* parent, const CString text1, const CString text2, const CString text3,
                        const CString text4, const CString text5, unsigned number1, unsigned number2,
                        bool useRemembered) override;
};
