#pragma once
/// \file The style import and export dialog: styles of one class exchanged
/// between a drawing and the style catalogue. So far it only runs its template.
#include "ZevaBaseUi/QzUiDialog.h"

class KvRxClass;

class KV_EXPORT QzUiImportExportDialog : public QzUiDialog {
public:
    // An empty `drawingFile` with `noOwnDrawing` for a caller without a drawing of its own.
    QzUiImportExportDialog(const KvRxClass* styleClass, CWnd* parent, const CString& drawingFile, bool noOwnDrawing);
    ~QzUiImportExportDialog() override;

    static constexpr UINT kTemplate = 10000;
    unsigned getHelpId() override { return kTemplate + 12000; }

private:
    const KvRxClass* mStyleClass;
    CString mDrawingFile;
    bool mNoOwnDrawing;
};
