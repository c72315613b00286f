#pragma once
/// \file The tender sheet: the main page, the material-style, object-selection-style and
/// apply pages and the applied-materials page, and the transfer of the sheet settings.
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "ZevaGaebExportUi/JnUiGaebDialogManager.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiGaebPropSheet : public QzUiPropertySheet {
public:
    /// `selectionOnly`: only the applied-materials page (the palette's sheet).
    JnUiGaebPropSheet(CWnd* parent, UINT selectPage, UINT childId, bool selectionOnly, const CString& caption);
    ~JnUiGaebPropSheet() override;

    /// False when a control or page it looks for is missing; the rest is transferred all the same.
    bool initFromSettings(const JnUiGaebSheetSettings& settings);
    bool storeSettings(JnUiGaebSheetSettings& settings);
    /// False keeps the standard OK, Cancel and Help buttons instead of the framework's button bar.
    void setUseButtonBar(bool on) { enableMruAndPreview(on); }

    bool autoRefreshSelection() const { return mAutoRefreshSelection; }
    void setAutoRefreshSelection(bool on) { mAutoRefreshSelection = on; }
    bool isSelectionOnly() const { return mSelectionOnly; }

    BOOL OnInitDialog() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    QelRmCString getHelpFileName() override;
    unsigned getHelpId() override { return 12051; }

private:
    bool mAutoRefreshSelection = false;
    bool mSelectionOnly = false;
    CString mCaption;
};
