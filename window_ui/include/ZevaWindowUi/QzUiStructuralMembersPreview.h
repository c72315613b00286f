#pragma once
/// \file The member-style sheet's preview area: the plan drawing of the member
/// being edited (a window that draws the sheet's current state on every paint),
/// a fixed picture of the style's type and shape, and the entity preview fed
/// with a temporary member of the temporary member style "Sfbmo383".
#include <memory>

#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseUi/QzUiMainPreviewGroup.h"
#include "ZevaWindowDb/QzDbStrData.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CWnd.h"
#include "mfcx/gdi.h"

class CDC;
class CRect;
class CStatic;
class KvDbObject;
class QzDbStrStyleData;

/// Owns no data: every paint reads the sheet it sits in.
class KV_EXPORT QzUiStructuralMemberPreviewWnd : public CWnd {
public:
    static constexpr UINT kId = 60001;

    /// Draws the member of the sheet's current values in a member plan
    /// representation (the one chosen on the display page when it is one, else
    /// the plug-in's own); nothing without a sheet or a style name.
    virtual void draw(CDC* dc, const CRect& rect);

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};

class KV_EXPORT QzUiStructuralMembersPreview : public QzUiMainPreviewGroup {
public:
    static constexpr unsigned kGroupId = 12127, kPlaceholderId = 12100, kPictureId = 0xFFFF;

    /// Lays the plan window over the placeholder `previewId` of `parent`.
    QzUiStructuralMembersPreview(CWnd* parent, unsigned groupId, unsigned first, unsigned second, unsigned third,
                                 unsigned previewId);
    ~QzUiStructuralMembersPreview() override;

    /// Rebuilds every preview from the sheet's current values.
    void updatePreview();
    /// The base's mode buttons, then the picture (in the picture mode) and the plan window again.
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    /// The temporary member (open for write) of the record under the temporary style,
    /// whose id `styleId` keeps between calls; null without a usable style or display properties.
    KvDbObject* createPreviewMember(KvDbObjectId& styleId);
    /// Shows the bitmap of that id of the plug-in's resources over the plan window.
    void showPicture(unsigned bitmapId);
    /// The picture of a style's type and shape in a sheet of that member type; 0 for none.
    static unsigned pictureFor(const QzDbStrStyleData& style, int memberType);

    const QzDbStrData& memberRecord() const { return mMember; }
    const KvDbObjectId& temporaryStyleId() const { return mTemporaryStyle; }
    /// The bitmap id shown over the plan window; 0 while none is.
    unsigned shownPicture() const { return mShownPicture; }

private:
    void dropPicture();
    void dropTemporaryStyle();

    QzDbStrData mMember;
    QzDbMaterialData mMaterials;
    KvDbObjectId mTemporaryStyle;
    std::unique_ptr<CStatic> mPicture;
    std::unique_ptr<CBitmap> mBitmap;
    unsigned mShownPicture = 0;
};
