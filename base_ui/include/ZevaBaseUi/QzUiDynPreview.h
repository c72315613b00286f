#pragma once
/// \file The dynamic preview: a live view of drawing objects that the user
/// turns, zooms and pans, sets to standard views around the objects' box,
/// saves as a bitmap or copies. Its view direction can pick the display set of
/// the drawing's display configuration; the configuration is left as found.
#include "ZevaBaseUi/QzUiPreviewCtrl.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"

class KvDbEntity;
class KvDbObject;
namespace Volumod {
class Body;
}

class KV_EXPORT QzUiDynPreview : public QzUiPreviewCtrl {
public:
    static constexpr UINT kWindowId = 60000;
    /// Posted to the parent (both parameters 0) when the display set that
    /// follows the view direction changed, with the notify flag set.
    static constexpr UINT kDisplaySetChanged = WM_USER + 50;
    /// The next left click only redraws.
    static constexpr int kRedrawOnce = 1030;

    /// `unused` and `body` have no effect. A placeholder on a framework sheet
    /// makes the preview a child of the sheet over the placeholder's area.
    QzUiDynPreview(int unused, Volumod::Body* body, bool notify, const CRect& rect, CWnd* placeholder, bool readOnly);
    ~QzUiDynPreview() override;

    /// An entity with attached objects is shown with them; one without is first seen from
    /// its own diagonal, (1, 1, 1) turned by its coordinate system.
    void showEntity(KvDbEntity* entity);
    /// Nothing for an empty list.
    void showObjects(const KvArray<KvDbObject*>& objects);
    /// The standard view of the current view command (1033 to 1042).
    void setStandardView();
    /// A command as chosen from the context menu.
    void runCommand(UINT id);
    void relayout(int unused, Volumod::Body* body, bool notify, const CRect& rect, CWnd* placeholder, bool readOnly);
    /// Gives the configuration the display set of the view direction; true when it changed.
    bool updateDisplaySet();
    /// The box of the objects' exploded curves; pieces made for it are gone afterwards.
    void computeExtents(const KvArray<KvDbObject*>& objects, KvGePoint3d& minimum, KvGePoint3d& maximum);
    /// The objects attached to the entity (and theirs), open for read; the caller closes them.
    static KvArray<KvDbObject*> collectAttachedObjects(KvDbEntity* entity);
    virtual void resizePreview(const CRect& rect, bool repaint);

    KvGePoint3d minimumCorner() const { return mMin; }
    KvGePoint3d maximumCorner() const { return mMax; }
    bool isReadOnly() const { return mReadOnly; }
    KvDbObjectId lastDisplaySet() const { return mLastSet; }

protected:
    int OnCreate(CREATESTRUCTW* cs);
    void OnCommandRange(UINT id);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnContextMenu(CWnd* window, CPoint point);
    LRESULT OnSetCursor(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseActivate(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    /// Fills the model and sets the view; the first view looks from the box's centre
    /// plus `firstOffset`.
    void fill(const KvArray<KvDbObject*>& objects, const KvGeVector3d& firstOffset);
    void place(bool notify, const CRect& rect, CWnd* placeholder);
    void zoomToBox();
    void notifyDisplaySet();
    void restoreConfiguration(bool withDisplaySet);

    KvGePoint3d mMin{0, 0, 0}, mMax{0, 0, 0};
    CWnd* mPlaceholder = nullptr;
    CRect mRect;
    bool mViewInitialized = false;
    bool mReadOnly = false;
    KvDbObjectId mConfig, mConfigSet, mConfigFixedSet;
    bool mConfigFixedView = false;
    int mConfigViewCode = 0;
    bool mNotify = false;
    KvDbObjectId mLastSet;
    std::vector<std::pair<KvGePoint3d, KvGePoint3d>> mLines;
};
