#pragma once
/// \file The preview of the dormer property sheet: a plan drawn by the dormer
/// manager, a picture of the chosen shape, or the framework's 3D preview. In
/// edit mode every refresh builds the dormer on trial, reports the result to
/// the sheet, copies the computed values into the grids and erases every
/// temporary object again.
#include "ZevaBaseUi/QzUiMainPreviewGroup.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "kvbase/export.h"
#include "mfcx/CWnd.h"

class JnUiDormerPropertySheet;

class KV_EXPORT JnUiDormerPreviewWnd : public CWnd {
public:
    static constexpr UINT kControlId = 60001;
    int mode = 0; // 0 plan, 1 shape picture
    int bitmapId = 0;
    void drawPreview(CDC& dc, const CRect& rect);

protected:
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};

class KV_EXPORT JnUiDormerPreviewGroup : public QzUiMainPreviewGroup {
public:
    static constexpr unsigned kPlaceholder = 12100;
    JnUiDormerPreviewGroup(CWnd* sheet, unsigned id);
    ~JnUiDormerPreviewGroup() override;

    /// The plan or the picture window follows the pressed button (no master roof: the picture).
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    /// Takes the sheet's values and, in edit mode, builds them on trial; nothing built survives.
    void refreshPreview();

    const JnDbDormerData& previewData() const { return mPreviewData; }
    void setPreviewData(const JnDbDormerData& data) { mPreviewData = data; }
    JnUiDormerPreviewWnd* previewWindow() const;

private:
    void createPreviewWindow();
    JnUiDormerPropertySheet* sheet() const;

    JnDbDormerData mPreviewData;
};
