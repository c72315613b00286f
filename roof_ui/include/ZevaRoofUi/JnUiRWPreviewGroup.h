#pragma once
/// \file The roof-window sheet's preview: a 2D drawing of the window in the chosen
/// representation, a picture, or the framework's 3D view of a temporary roof window.
#include "ZevaBaseDb/QzDbFillingStyleData.h"
#include "ZevaBaseUi/QzUiMainPreviewGroup.h"
#include "ZevaRoofDb/JnDbRoofWindowData.h"
#include "kvdb/KvDbObjectId.h"
#include "kvbase/export.h"
#include "mfcx/CWnd.h"

class JnUiRWPropertySheet;
class ZevaDbRoofWindow;

class KV_EXPORT JnUiRWPreviewWnd : public CWnd {
public:
    static constexpr UINT kControlId = 60001;
    JnUiRWPreviewWnd();
    ~JnUiRWPreviewWnd() override;

    /// 0 the roof window in 2D, 1 the bitmap `bitmapId`, anything else nothing.
    int previewType = 0;
    int bitmapId = 0;
    virtual void drawPreview(CDC* dc, const CRect& rect);
    /// The sheet the window belongs to (null outside one).
    JnUiRWPropertySheet* sheet = nullptr;

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};

class KV_EXPORT JnUiRWPreviewGroup : public QzUiMainPreviewGroup {
public:
    static constexpr unsigned kPictureBitmap = 1062;

    JnUiRWPreviewGroup(CWnd* parent, unsigned id, unsigned first, unsigned second, unsigned third, unsigned frame);
    ~JnUiRWPreviewGroup() override;

    void createPreviewWindow();
    /// Rebuilds the 3D view from the sheet's values and redraws the preview window.
    void updatePreview();
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    /// How often a 3D preview was built (for the dialog's tests).
    int previewsBuilt() const { return mBuilt; }

private:
    JnDbRoofWindowData mData;
    int mBuilt = 0;
};

/// The Others sheet's preview: a temporary roof window of the sheet's record and style with the
/// muntin page's current settings, built in the chosen representation's display properties and
/// shown in the framework's 3D view.
class KV_EXPORT JnUiMuntinPreviewGroup : public QzUiMainPreviewGroup {
public:
    static constexpr unsigned kGroupId = 12159, kPreviewFrame = 12132;

    JnUiMuntinPreviewGroup(const JnDbRoofWindowData& data, const QzDbFillingStyleData& style, CWnd* parent, unsigned id,
                           unsigned first, unsigned second, unsigned third, unsigned frame);
    ~JnUiMuntinPreviewGroup() override;

    /// A temporary roof window that is not in the drawing, or null without the roof-window sheet
    /// above, the muntin page or the representation's display properties; `styleId` receives the
    /// temporary window style made for it.
    ZevaDbRoofWindow* createPreviewEntity(KvDbObjectId& styleId);
    /// Builds, shows and removes the preview again; nothing temporary stays in the drawing.
    void updatePreview();
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    int previewsBuilt() const { return mBuilt; }

private:
    JnDbRoofWindowData mData;
    QzDbFillingStyleData mStyle;
    int mBuilt = 0;
};
