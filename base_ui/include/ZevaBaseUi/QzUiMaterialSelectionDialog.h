#pragma once
/// \file A check list of names in which one name is picked: the material
/// grid opens it to choose the material definition of the selected rows.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiDialog.h"

class KV_EXPORT QzUiMaterialSelectionDialog : public QzUiDialog {
public:
    static constexpr UINT kTemplate = 12028;
    static constexpr UINT kResizeLayout = 12061;
    static constexpr UINT kNameList = 12174;

    // `flags`: one check state per name, the dialog's starting selection.
    QzUiMaterialSelectionDialog(const QzArray<CString>& names, const QzArray<bool>& flags, CWnd* parent = nullptr);
    ~QzUiMaterialSelectionDialog() override;

    /// The check states after the dialog ran: at most the last checked name.
    void getSelection(QzArray<bool>& flags) const;

    BOOL OnInitDialog() override;
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    unsigned getHelpId() override { return 0; }
    QelRmCString getHelpFileName() override { return QelRmCString(); }

private:
    QzArray<CString> names;
    QzArray<bool> selection;
    QzArray<bool> previousSelection;
};
