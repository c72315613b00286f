#pragma once
/// \file The detail page of the room sheet: finish levels and floor finish,
/// the kind and values of the reduction (a percentage, or a fixed distance for
/// all edges or per edge through the dialog by edges), and the free attributes.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiAreaRoomDetailPage : public QzUiPropertyPage {
public:
    JnUiAreaRoomDetailPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId, UINT hostResourceId = 0);
    ~JnUiAreaRoomDetailPage() override;

    unsigned getHelpId() override { return getId() + 10000; }
    BOOL OnInitDialog() override;
    /// Refused (the page stays) when a value is out of its range. A fixed
    /// reduction typed over the common per-edge value becomes one global
    /// reduction; a field left as it was shown changes nothing.
    BOOL OnKillActive() override;
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;

    /// True when the values, each rounded to three decimals, are not all alike.
    static bool edgeValuesDiffer(const QzArray<double>& values);

    QzArray<CString> floorFinishList;
    /// The fixed-reduction field shows the common value of all per-edge reductions.
    bool edgesUniform = false;

private:
    void runPerEdgeDialog();
    void enableReductions(bool proportional);
};
