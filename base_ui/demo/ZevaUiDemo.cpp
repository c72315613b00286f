// The test-driver module ZevaUiDemo (not a product module): the command
// UIDEMODLG opens a dialog on the framework's dialog base with a bound distance
// edit and a bound check box, prints the values read, the placement the dialog
// stored when it closed, and the wall styles of the current drawing and its
// external references through the style manager.
#include "ZevaUiDemoGrid.h"

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiDialog.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvrx/KvRxApp.h"
#include "qelarch/QelDbStyles.h"

namespace {

constexpr const wchar_t* kSection = L"General\\Dialog";
constexpr const wchar_t* kPlacementName = L"ZevaUiDemo Position";

class DemoDialog : public QzUiDialog {
public:
    DemoDialog() : QzUiDialog(L"ZevaUiDemo", 100) {
        addProperty(mThickness = new QzUiDistEdit(1001));
        addProperty(mLoadBearing = new QzUiButton(1002, false));
    }
    unsigned getHelpId() override { return 100 + 12000; }
    BOOL OnInitDialog() override {
        QzUiDialog::OnInitDialog();
        EnableSaveRestore(kSection, kPlacementName);
        return TRUE;
    }
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override {
        QzUiDialog::childWasChanged(child, code);
        ++changes;
    }
    QzUiDistEdit* mThickness = nullptr;
    QzUiButton* mLoadBearing = nullptr;
    int changes = 0;
};

void printWallStyles() {
    QzArray<CString> names;
    if (!QzUiStyleManager::instance().getStyleNamesWithXRefs(QelDbWallStyle::desc(), names, nullptr)) {
        kvutPrintf(L"UIDEMODLG: the drawing has no wall styles\n");
        return;
    }
    kvutPrintf(L"UIDEMODLG: %d wall style(s)\n", static_cast<int>(names.GetSize()));
    for (INT_PTR i = 0; i < names.GetSize(); ++i) kvutPrintf(L"  %s\n", names[i].GetString());
}

void demoDialog() {
    QzUiStyleManager::instance().clearCaches();  // another drawing than at the last call
    DemoDialog dialog;
    if (dialog.DoModal() != IDOK) {
        kvutPrintf(L"UIDEMODLG: cancelled\n");
        return;
    }
    CString stored;
    {
        QzRegistry_ registry(kSection, KvDb::kForRead, CString(), false);
        if (!registry.getString(kPlacementName, stored)) stored = L"-";
    }
    kvutPrintf(L"UIDEMODLG: distance %.2f, check box %d, %d change(s) reported\n", dialog.mThickness->getVal(),
               dialog.mLoadBearing->getVal(), dialog.changes);
    kvutPrintf(L"UIDEMODLG: stored \"%s\" = %s\n", kPlacementName, stored.GetString());
    printWallStyles();
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) {
        if (KvEdCommandStack::instance().addCommand(L"ZEVAUIDEMO", L"UIDEMODLG", L"UIDEMODLG", KvEd::kModal,
                                                    &demoDialog) != Korv::eOk)
            return KvRx::kRetError;
        if (KvEdCommandStack::instance().addCommand(L"ZEVAUIDEMO", L"UIDEMOGRID", L"UIDEMOGRID", KvEd::kModal,
                                                    &zevaUiDemoGrid) != Korv::eOk)
            return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)KvEdCommandStack::instance().removeGroup(L"ZEVAUIDEMO");  // a group already gone is as good as removed
    }
    return KvRx::kRetOK;
}
