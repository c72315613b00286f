/// \file The style import and export dialog: for now the dialog with its
/// template and what it was opened for.
#include "ZevaBaseUi/QzUiImportExportDialog.h"

#include "ZevaBaseUi/QzUiResources.h"

QzUiImportExportDialog::QzUiImportExportDialog(const KvRxClass* styleClass, CWnd* parent, const CString& drawingFile,
                                               bool noOwnDrawing)
    : QzUiDialog(zeva::ui::kResourceModule, kTemplate, parent),
      mStyleClass(styleClass),
      mDrawingFile(drawingFile),
      mNoOwnDrawing(noOwnDrawing) {}

QzUiImportExportDialog::~QzUiImportExportDialog() = default;
