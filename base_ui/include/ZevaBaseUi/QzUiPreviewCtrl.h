#pragma once
/// \file A static control showing a three-dimensional preview through a view of
/// the host's graphics system: pan, zoom and three kinds of orbit with the
/// mouse, ten fixed views and zoom steps from its context menu, and the picture
/// saved as a bitmap file or copied to the clipboard. What is shown is filled in
/// by a derived control or the dialog that embeds it.
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvgs/kvgs.h"
#include "mfcx/CWnd.h"
#include "mfcx/controls.h"

class KV_EXPORT QzUiPreviewCtrl : public CStatic {
public:
    // Mouse modes (command ids).
    static constexpr int kPan = 1025, kZoom = 1026, kOrbit = 1027, kOrbitHorizontal = 1028, kOrbitVertical = 1029;
    static constexpr int kSaveImage = 1031, kCopyImage = 1032;
    static constexpr int kFirstView = 1033, kLastView = 1042;
    static constexpr int kZoomFirst = 1043, kZoomExtents = 1044, kZoomIn = 1046, kZoomOut = 1047, kZoomLast = 1047;

    QzUiPreviewCtrl();
    ~QzUiPreviewCtrl() override;

    /// Creates the graphics objects for the existing window; with `createModel`
    /// the control makes (and later destroys) the model the view shows.
    void initGraphics(bool createModel);

    int getNavigationMode() const { return mMode; }
    int getViewDirection() const { return mViewDirection; }
    int getZoomCommand() const { return mZoomCommand; }
    double getZoomFactor() const { return mZoomFactor; }
    double getOrbitSpeed() const { return mOrbitSpeed; }
    void setOrbitSpeed(double speed) { mOrbitSpeed = speed; }
    /// Whether the context menu gets the save and copy items; read when the menu is built.
    void setImageItems(bool on) { mImageItems = on; }
    KvGsView* getView() const { return mView; }
    /// The view's visual style becomes the host type with one trait set by an operation.
    void setVisualStyle(int type, int trait, int value, int operation);
    /// The model shows the block's objects: their solids by their edges, curves as lines.
    /// False without a model or when the block cannot be opened.
    bool showBlock(const KvDbObjectId& block);
    KvGsModel* getModel() const { return mModel; }
    CMenu* getMainMenu() const { return mMainMenu; }
    CMenu* getViewsMenu() const { return mViewsMenu; }
    HCURSOR getModeCursor(int mode) const;

protected:
    void OnSize(UINT type, int cx, int cy);
    void OnContextMenu(CWnd* window, CPoint point);
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    LRESULT OnNcHitTest(WPARAM wParam, LPARAM lParam);
    void OnSetFocus(CWnd* old);
    LRESULT OnSetCursor(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseActivate(WPARAM wParam, LPARAM lParam);
    void OnMode(UINT id);
    void OnImage(UINT id);
    void OnFixedView(UINT id);
    void OnZoomCommand(UINT id);
    DECLARE_MESSAGE_MAP()

    /// Invalidate and update the view.
    void redraw();
    // The interaction state, for derived controls that drive it themselves.
    void setNavigationMode(int mode) { mMode = mode; }
    void setViewDirection(int view) { mViewDirection = view; }
    void setZoomCommand(int command) { mZoomCommand = command; }
    KvGsDevice* getDevice() const { return mDevice; }

private:
    void buildMenus();
    void takePointerPosition();
    void orbitTo(const CPoint& to);

    double mOrbitSpeed = 1.0;
    int mMode = kOrbit;
    int mViewDirection = 0;
    int mZoomCommand = 0;
    HCURSOR mCursors[5] = {};
    KvGsManager* mManager = nullptr;
    KvGsGraphicsKernel* mKernel = nullptr;
    KvGsDevice* mDevice = nullptr;
    KvGsView* mView = nullptr;
    KvGsModel* mModel = nullptr;
    bool mModelOwned = false;
    CMenu* mMainMenu = nullptr;
    CMenu* mViewsMenu = nullptr;
    CMenu* mZoomMenu = nullptr;
    bool mImageItems = true;
    double mZoomFactor = 1.0;
    CPoint mLastPoint{0, 0};
};
