#pragma once
/// \file The contour dialog (template 1001, resize layout 1021): the entity properties of the
/// shadow outline lines (colour, layer, linetype, linetype scale, lineweight, plot style,
/// thickness), edited in place in the owner's record. The chosen layer is current while the
/// dialog is open; the owner restores the drawing's current layer afterwards.
#include "ZevaShadowDb/ZevaDbShadowStyle.h"
#include "ZevaShadowUi/JnUiShadowPropertyDialog.h"

class KV_EXPORT JnUiContourDialog : public JnUiShadowPropertyDialog {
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
    void setRecord(JnDbShadowContourData* record);

    unsigned getHelpId() override { return 22000 + 1001; }
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnKillFocusValue();
    DECLARE_MESSAGE_MAP()

private:
    // Checks the two numeric fields (5007 not a distance, 5008 a scale not above 0).
    bool validate();

    JnDbShadowContourData* mRecord = nullptr;
};
