#pragma once
/// \file The contour dialog (template 1001, resize layout 1021): the entity properties of the
/// shadow outline lines (colour, layer, linetype, linetype scale, lineweight, plot style,
/// thickness), edited in place in the owner's record. The chosen layer is current while the
/// dialog is open; the owner restores the drawing's current layer afterwards.
#include "ZevaBaseUi/JnUiDlgWorksheet.h"
#include "ZevaShadowDb/ZevaDbShadowStyle.h"
#include "kvbase/export.h"
#include "kvui/HostControls.h"

class KV_EXPORT JnUiContourDialog : public JnUiDlgWorksheetModal {
public:
    enum ControlId : unsigned {
        kColor = 1025,
        kLayer = 243,
        kLinetype = 244,
        kLinetypeScale = 242,
        kLineWeight = 1023,
        kPlotStyle = 1024,
        kThickness = 245,
    };

    explicit JnUiContourDialog(CWnd* parent = nullptr);
    ~JnUiContourDialog() override;

    /// The part being edited (not owned); set before the dialog runs.
    void setRecord(JnDbShadowContourData* record) { mRecord = record; }
    /// Whether OK changed a field of the record.
    bool modified() const { return mModified; }

    unsigned getHelpId() override { return 22000 + 1001; }
    QelRmCString getHelpFileName() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    /// The record's layer from the layer list (when it is empty) and that layer made current.
    void onLayerChanged();

protected:
    void OnKillFocusValue();
    DECLARE_MESSAGE_MAP()

private:
    // Checks the two numeric fields (5007 not a distance, 5008 a scale not above 0).
    bool validate();

    JnDbShadowContourData* mRecord = nullptr;
    bool mModified = false;
    bool mCancelPressed = false;
    bool mValidating = false;
    bool mClosing = false;
    CKvUiLineWeightComboBox mLineWeight;
    CKvUiPlotStyleNamesComboBox mPlotStyle;
};
