// The main job's demo module: the command DEMODIALOG opens a dialog on the
// framework's dialog base with a thickness (a number in the user's locale) and a
// bound check box, and prints the number read, the check state and the
// placement the dialog stored when it closed.
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiDialog.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvrx/KvRxApp.h"

namespace {

class DemoDialog : public QzUiDialog {
public:
    DemoDialog() : QzUiDialog(L"KvDemoUi", 100) { addProperty(mLoadBearing = new QzUiButton(1002, false)); }
    unsigned getHelpId() override { return 100 + 12000; }
    BOOL OnInitDialog() override {
        QzUiDialog::OnInitDialog();
        EnableSaveRestore(L"General\\Dialog", L"KvTestRaum Position");
        return TRUE;
    }
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, 1001, thickness);
        QzUiDialog::DoDataExchange(pDX);
    }
    CString thickness;
    QzUiButton* mLoadBearing = nullptr;
};

void demoDialog() {
    DemoDialog dialog;
    if (dialog.DoModal() != IDOK) {
        kvutPrintf(L"DEMODIALOG: abgebrochen\n");
        return;
    }
    CString stored;
    {
        QzRegistry_ registry(L"General\\Dialog", KvDb::kForRead, CString(), true);
        if (!registry.getString(L"KvTestRaum Position", stored)) stored = L"-";
    }
    kvutPrintf(L"DEMODIALOG: Dicke %.2f, tragend %d, Position %s\n", QzUiUtils::stringToDouble(dialog.thickness),
               dialog.mLoadBearing->getVal(), stored.GetString());
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) {
        if (KvEdCommandStack::instance().addCommand(L"KVDEMOUI", L"DEMODIALOG", L"DEMODIALOG", KvEd::kModal,
                                                    &demoDialog) != Korv::eOk)
            return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)KvEdCommandStack::instance().removeGroup(L"KVDEMOUI");  // a group already gone is as good as removed
    }
    return KvRx::kRetOK;
}
