#pragma once
/// \file The preview group of style and object sheets: up to three preview
/// buttons switch between an external preview window the sheet supplies and
/// the dynamic preview of the drawing objects being edited.
#include <functional>
#include <memory>

#include "ZevaBaseUi/QzUiProperty.h"
#include "kvbase/KvArray.h"
#include "kvge/KvGeVector3d.h"

class CWnd;
class KvDbEntity;
class KvDbObject;
class QzUiDynPreview;
namespace Volumod {
class Body;
}

class KV_EXPORT QzUiMainPreviewGroup : public QzUiCompositeProperty {
public:
    enum Preview : int { kFirst = 0, kSecond = 1, kDynamic = 2 };
    static constexpr unsigned kFirstButton = 12088, kSecondButton = 12089, kThirdButton = 12090;

    /// A button argument of 0 means no such button; others create the button
    /// of the fixed id (12088, 12089, 12090).
    QzUiMainPreviewGroup(CWnd* parent, unsigned groupId, unsigned first, unsigned second, unsigned third,
                         unsigned previewId);
    ~QzUiMainPreviewGroup() override;
    QzUiMainPreviewGroup(const QzUiMainPreviewGroup&) = delete;
    QzUiMainPreviewGroup& operator=(const QzUiMainPreviewGroup&) = delete;

    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    /// For derived groups: the preview was built again.
    virtual void previewChanged() {}

    /// The entity takes precedence over objects given before.
    void updatePreviewEntity(KvDbEntity* entity, int value, bool notify);
    void updatePreviewEntity(KvArray<KvDbObject*>& objects, int value, bool notify);
    /// The group owns the given body's chain from now on.
    void setBody(Volumod::Body& body);
    /// Sends the standard view of the correction direction to the dynamic preview.
    void correctView();
    /// The standard view (1039 to 1042) a correction direction gives.
    static int viewOfDirection(const KvGeVector3d& direction);
    void setCorrectionDir(const KvGeVector3d& direction) { mCorrection = direction; }
    void resetPreview();
    void setPreviewWnd(CWnd* window);
    CWnd* getPreviewWnd() const { return mPreviewWnd.get(); }
    CWnd* getPreviewParent() const { return mParent; }
    unsigned getPreviewId() const { return mPreviewId; }
    Preview getPreviewType() const { return mType; }
    QzUiDynPreview* getDynPreview() const { return mDynPreview.get(); }

protected:
    /// For groups with a preview window of their own: the window `make` gives (asked only when the
    /// sheet has the placeholder item) is made of `windowClass` (null: the framework's own window
    /// class) with `windowId` and laid over the placeholder, `inset` pixels inside it on each side,
    /// as a child of the sheet, which it reads when it paints; it becomes the group's external
    /// preview. A window that cannot be made is deleted.
    void placePreviewWnd(const std::function<CWnd*()>& make, unsigned windowId, int inset,
                         const wchar_t* windowClass = L"Static");

private:
    void createPreview();
    unsigned buttonOf(Preview type) const;
    void showDynamic(bool show);

    unsigned mFirst, mSecond, mThird, mPreviewId;
    CWnd* mParent;
    Preview mType = kDynamic;
    std::unique_ptr<QzUiDynPreview> mDynPreview;
    std::unique_ptr<CWnd> mPreviewWnd;
    std::unique_ptr<Volumod::Body> mBody;
    bool mNotify = false;
    int mValue = 0;
    KvDbEntity* mEntity = nullptr;
    KvArray<KvDbObject*> mObjects;
    KvGeVector3d mCorrection{0, 0, 0};
};
