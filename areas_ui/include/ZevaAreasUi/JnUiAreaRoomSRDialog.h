#pragma once
/// \file The fixed reduction of a room by edges: one reduction for every edge of
/// the contour, or one per edge of the main area and of each sub-area, with a
/// preview of the area's contour whose selected edges are highlighted.
#include "ZevaAreasUi/JnUiAreaRoomPropSheet.h"
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiDialog.h"
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "kvbase/export.h"

class JnUiAreaRoomSRDialog;

/// The per-edge values of one area: stored in drawing units, shown times the
/// drawing's length factor. A value typed in the value column goes to every
/// selected edge.
class KV_EXPORT JnUiAreaRoomSRGrid : public QzUiGridProperty<QzArray<double>> {
public:
    explicit JnUiAreaRoomSRGrid(unsigned int id = 1392);
    ~JnUiAreaRoomSRGrid() override;

    void updateGridFromValue() override { valueToGrid(); }
    void updateValueFromGrid(CDataExchange* pDX) override;
    virtual void valueToGrid();
    /// False (with the messenger's message) for a text that is no distance or a
    /// value outside -1000000 to 1000000.
    virtual bool gridToValue(CDataExchange* pDX);
    void setPrecision(double decimals) { mPrecision = decimals; }
    double precision() const { return mPrecision; }

protected:
    void OnLButtonUp(UINT flags, CPoint point);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    void OnRButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void notifySelection();
    bool mFirstFill = true;
    double mPrecision = 0.0;
    QzArray<double> mValues;
};

/// The contour of the area the dialog shows, its selected edges in colour 3.
class KV_EXPORT JnUiAreaRoomSRPreviewWnd : public CWnd {
public:
    explicit JnUiAreaRoomSRPreviewWnd(JnUiAreaRoomSRDialog* owner) : mOwner(owner) {}
    virtual bool draw(CDC& dc, const CRect& rect);

protected:
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    JnUiAreaRoomSRDialog* mOwner;
};

class KV_EXPORT JnUiAreaRoomSRDialog : public QzUiDialog {
public:
    JnUiAreaRoomSRDialog(UINT templateId = 1066, UINT resizeLayoutId = 1542, CWnd* parent = nullptr);
    ~JnUiAreaRoomSRDialog() override;

    unsigned getHelpId() override { return getId() + 10000; }
    QelRmCString getHelpFileName() override;
    BOOL OnInitDialog() override;
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;

    /// Before the dialog is shown: the record's global switch and value; in edit
    /// mode 1 the main area's per-edge values and contour go into the grid.
    void setData(const JnUiFixedReductionData& data);
    /// After OK: the switch, the value and the per-edge values of every area,
    /// the main area's rounded to three decimals.
    void getData(JnUiFixedReductionData& data);
    /// 1389 selected: the value field; otherwise the grid and the area combo.
    void updateEnabling();

    JnUiFixedReductionData reductionData;
    /// Not owned.
    const QelGeProfile* currentProfile = nullptr;
    QzArray<int> selectedEdges;

private:
    void repaintPreview();
    int areaIndex(const CString& name, bool wrapAfterMain) const;
    JnUiAreaRoomSRPreviewWnd mPreview{this};
};
