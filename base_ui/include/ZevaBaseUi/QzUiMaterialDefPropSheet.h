#pragma once
/// \file The sheet in which material definitions are edited: the main page
/// (definition and display properties) and the other page (surface hatch
/// placement, render materials). The launcher is QzUiBaseUiDialogManager.
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvdb/KvDbObjectId.h"

class QzUiMaterialMainPage;
class QzUiMaterialOtherPage;

class KV_EXPORT QzUiMaterialDefPropSheet : public QzUiPropertySheet {
public:
    static constexpr UINT kSheetId = 10008, kResizeLayout = 12051, kCaption = 10598;

    QzUiMaterialDefPropSheet(CWnd* parent, UINT selectPage, UINT sheetId);
    ~QzUiMaterialDefPropSheet() override;

    /// Before the sheet is shown: the definition to start on (a null or
    /// invalid id means the drawing's standard definition).
    void setStyleId(const KvDbObjectId& id);
    /// The definition the style chooser shows; false without a chooser.
    bool getSelectedStyleId(KvDbObjectId& id) const;
    bool selectStyle(const CString& name);

    /// The working drawing's standard material definition; null when it has none.
    static KvDbObjectId standardDefinitionId();

    QzUiMaterialMainPage* mainPage() const;
    QzUiMaterialOtherPage* otherPage() const;

    BOOL OnInitDialog() override;
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
};
