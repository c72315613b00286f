#pragma once
/// \file The surface-resolution dialog of "ZEVA_MSA" (template 1007): the path
/// resolution (item 1086, for "surftab1") and the profile resolution (item 1087,
/// for "surftab2"), each a whole number from 3 to 256, with a scroll bar each
/// (1088, 1089) and a preview of a polygon with that many sides (1090, 1045).
#include "ZevaBaseUi/QzUiDialog.h"
#include "kvbase/export.h"
#include "kvui/HostControls.h"
#include "mfcx/controls.h"

/// A regular polygon with `count` sides drawn white on black, inscribed in the largest
/// circle that fits the control, centred horizontally and touching its top edge.
class KV_EXPORT CPoly : public CStatic {
public:
    static constexpr int kMaxCount = 256;
    CPoly() = default;
    ~CPoly() override;
    /// Sets the side count (at most 256) and works the points out anew.
    void setCount(int n);
    int count() const { return mCount; }
    /// The count + 1 points, in the control's pixels; the last equals the first.
    const POINT* points() const { return mPoints; }
    void computePoints();
    /// Fills the client area black and draws the polygon into `dc`.
    void paint(CDC& dc);

protected:
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    POINT mPoints[kMaxCount + 1] = {};
    int mCount = 0;
};

class KV_EXPORT JnUiResolutionDlg : public QzUiDialog {
public:
    enum ControlId : unsigned {
        kPathResolution = 1086,
        kProfileResolution = 1087,
        kPathScrollBar = 1088,
        kProfileScrollBar = 1089,
        kPathPolygon = 1090,
        kProfilePolygon = 1045
    };
    static constexpr int kLowest = 3;
    static constexpr int kHighest = 256;

    /// Each value is brought into 3…256.
    JnUiResolutionDlg(int pathResolution, int profileResolution, CWnd* parent = nullptr);
    ~JnUiResolutionDlg() override;

    int pathResolution() const { return mPath; }
    int profileResolution() const { return mProfile; }
    const CPoly& pathPolygon() const { return mPathPolygon; }
    const CPoly& profilePolygon() const { return mProfilePolygon; }

    /// Where a scroll request moves a bar standing at `position` (`thumb` for the
    /// thumb requests 4 and 5).
    static int scrolledPosition(UINT code, int position, int thumb);

    BOOL DestroyWindow() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    void childWasChanged(QzUiAbstractProperty*, unsigned int) override {}
    unsigned getHelpId() override { return 26000 + 1007; }
    QelRmCString getHelpFileName() override;

protected:
    void OnChangePath() { fieldChanged(false); }
    void OnChangeProfile() { fieldChanged(true); }
    void OnKillfocusPath() { fieldLeft(false); }
    void OnKillfocusProfile() { fieldLeft(true); }
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    void fieldChanged(bool profile);
    void fieldLeft(bool profile);
    // A value of the field's edit when it passes the edit's own check.
    static bool validValue(const CKvUiNumericEdit& edit, int& value);
    // The message of a field's refused text: on OK, on Return and on leaving the field.
    static void refuse();

    int mPath;
    int mProfile;
    CPoly mPathPolygon;
    CPoly mProfilePolygon;
    CScrollBar mProfileScrollBar;
    CScrollBar mPathScrollBar;
    CKvUiNumericEdit mPathEdit{CKvUiNumericEdit::kInteger};
    CKvUiNumericEdit mProfileEdit{CKvUiNumericEdit::kInteger};
};
