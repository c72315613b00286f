#pragma once
/// \file The choice of a render material, with previews of a sample body in
/// the chosen material and in the material the dialog started with.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiDialog.h"
#include "ZevaBaseUi/QzUiPreviewCtrl.h"
#include "kvdb/KvDbObjectId.h"

/// Picks one of the drawing's render materials; list entry 0 means none.
class KV_EXPORT QzUiSelectRenderingMaterialDlg : public QzUiDialog {
public:
    static constexpr UINT kMaterialList = 12182, kNewPreview = 12186, kOldPreview = 12183, kChosenName = 12184;
    static constexpr const wchar_t* kNewBlock = L"tempMatBlock";
    static constexpr const wchar_t* kOldBlock = L"tempOldMatBlock";

    QzUiSelectRenderingMaterialDlg(const CString& moduleName, UINT templateId, UINT resizeLayoutId, CWnd* parent);
    ~QzUiSelectRenderingMaterialDlg() override;

    /// Call before running: the starting material and the drawing's render materials.
    bool setData(const KvDbObjectId& current, const QzArray<CString>& materialNames,
                 const QzArray<KvDbObjectId>& materialIds);
    bool getSelectedId(KvDbObjectId& id) const;
    /// Removes the preview blocks this dialog made; blocks of those names it
    /// found already in the drawing belong to the user and stay untouched.
    void removeTempBlocks();

    BOOL OnInitDialog() override;
    void OnOK() override;
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    unsigned getHelpId() override { return getId() + 12000; }

private:
    KvDbObjectId idAtListIndex(int index) const;
    void setUpPreview(QzUiPreviewCtrl& preview, const wchar_t* block);

    QzUiPreviewCtrl newPreview, oldPreview;
    QzArray<CString> names;
    QzArray<KvDbObjectId> ids;
    KvDbObjectId selectedId;
    bool madeNewBlock = false, madeOldBlock = false, previewsAttached = false;
};
