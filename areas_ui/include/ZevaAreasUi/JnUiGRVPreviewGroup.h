#pragma once
/// \file The preview of the gross-volume sheet: the volume being edited drawn
/// through the volume-room manager in the representation chosen on the display
/// page, on the model background, in a window laid over the sheet's preview place.
#include "ZevaBaseUi/QzUiMainPreviewGroup.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomData.h"
#include "kvbase/export.h"
#include "mfcx/CWnd.h"

class QelDbMassGroup;

class KV_EXPORT JnUiGRVPreviewWnd : public CWnd {
public:
    static constexpr UINT kId = 60001;

protected:
    /// The sheet's current values drawn on the model background (white when the
    /// host gives no colours); only the background when the sheet cannot be read.
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};

class KV_EXPORT JnUiGRVPreviewGroup : public QzUiMainPreviewGroup {
public:
    /// Lays the preview window over the placeholder `previewId` of `parent`.
    JnUiGRVPreviewGroup(CWnd* parent, unsigned groupId, unsigned first, unsigned second, unsigned third,
                        unsigned previewId);
    ~JnUiGRVPreviewGroup() override;

    /// Shows the working record of the sheet's sub-volumes grid again.
    void updatePreview();
    /// A temporary volume room of the last record in the representation of
    /// that name (the volume-room plan when the preview cannot show it); null
    /// for a record without height or an empty name.
    QelDbMassGroup* createPreviewEntity(const CString& representation);
    /// Redraws the preview window at once after the base's handling.
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    const JnDbVolumeRoomData& record() const { return mRecord; }
    /// The volume-room plan: the representation named by text 8224 of the
    /// database module where the drawing has one of that name, else the plan
    /// representation of volume rooms by its own name.
    static CString planRepresentation();

private:
    JnDbVolumeRoomData mRecord;
};
