// Test-driver module: the command UIDEMO opens the demo dialog (template 100 of
// this module's resources) with an edit (a whole number 1 to 99), a check box,
// a combo box, a list view, a tree, a tab control and an owner-drawn colour
// field, and prints the values the dialog ends with. UIDEMOBROKEN shows the same
// dialog with an exchange for a control it does not have.
#include <string>

#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvrx/KvRxApp.h"
#include "kvui/QelRmDialogs.h"
#include "qelbase/QelResMgr.h"
#include "mfcx/controls.h"

namespace {

// The colour field: blue inside a one-pixel black frame.
class ColourField : public CButton {
public:
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        CDC* dc = CDC::FromHandle(dis->hDC);
        CRect r(dis->rcItem);
        dc->FillSolidRect(&r, RGB(0, 0, 0));
        r.DeflateRect(1, 1);
        dc->FillSolidRect(&r, RGB(0, 128, 255));
    }
};

class DemoDialog : public QelRmCDialog {
public:
    // `broken`: the exchange names a control the template does not have (a host assertion).
    explicit DemoDialog(bool broken = false) : QelRmCDialog(L"KvUiDemo", 100), m_broken(broken) {}

    int number = 5;
    int loadBearing = 0;
    int material = 0;
    int row = -1;
    CString treePath;
    int tab = 0;

protected:
    BOOL OnInitDialog() override {
        auto* combo = static_cast<CComboBox*>(GetDlgItem(1003));
        for (unsigned id : {2u, 3u, 4u}) combo->AddString(QelResMgr::getString(L"KvUiDemo", id).c_str());
        DDX_Controls();
        m_list.InsertColumn(0, L"Raum", LVCFMT_LEFT, 90);
        for (int i = 0; i < 3; ++i) m_list.InsertItem(i, (L"Raum " + std::to_wstring(i + 1)).c_str());
        HTREEITEM eg = m_tree.InsertItem(L"EG");
        m_tree.InsertItem(L"Raum 1", eg);
        m_tree.InsertItem(L"Raum 2", eg);
        HTREEITEM og = m_tree.InsertItem(L"OG");
        m_tree.InsertItem(L"Raum 3", og);
        m_tree.Expand(eg, TVE_EXPAND);
        m_tree.Expand(og, TVE_EXPAND);
        for (const wchar_t* t : {L"Allgemein", L"Maße", L"Material"}) m_tabs.InsertItem(m_tabs.GetItemCount(), t);
        return QelRmCDialog::OnInitDialog();
    }

    void DoDataExchange(CDataExchange* dx) override {
        DDX_Text(dx, 1001, number);
        DDV_MinMaxInt(dx, number, 1, 99);
        DDX_Check(dx, 1002, loadBearing);
        DDX_CBIndex(dx, 1003, material);
        if (m_broken) DDX_Check(dx, 1099, loadBearing);
        if (dx->m_bSaveAndValidate) {
            row = m_list.GetSelectionMark();
            HTREEITEM sel = m_tree.GetSelectedItem();
            treePath = sel ? m_tree.GetPath(sel) : CString();
            tab = m_tabs.GetCurSel();
        }
    }

private:
    void DDX_Controls() {
        CDataExchange dx(this, FALSE);
        DDX_Control(&dx, 1004, m_list);
        DDX_Control(&dx, 1005, m_tree);
        DDX_Control(&dx, 1006, m_tabs);
        DDX_Control(&dx, 1007, m_colour);
    }
    bool m_broken;
    CListCtrl m_list;
    CTreeCtrl m_tree;
    CTabCtrl m_tabs;
    ColourField m_colour;
};

void showDemo(bool broken) {
    DemoDialog dlg(broken);
    INT_PTR r = dlg.DoModal();
    if (r != IDOK) {
        kvutPrintf(L"UIDEMO: %s\n", r == IDCANCEL ? L"abgebrochen" : L"der Dialog konnte nicht gezeigt werden");
        return;
    }
    kvutPrintf(L"UIDEMO: Zahl %d, tragend %d, Material %d, Zeile %d, Baum %s, Register %d\n", dlg.number,
               dlg.loadBearing, dlg.material, dlg.row, dlg.treePath.GetString(), dlg.tab);
}

void uiDemo() { showDemo(false); }
void uiDemoBroken() { showDemo(true); }

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) {
        Korv::ErrorStatus es =
            KvEdCommandStack::instance().addCommand(L"KVUIDEMO", L"UIDEMO", L"UIDEMO", KvEd::kModal, &uiDemo);
        if (es == Korv::eOk)
            es = KvEdCommandStack::instance().addCommand(L"KVUIDEMO", L"UIDEMOBROKEN", L"UIDEMOBROKEN", KvEd::kModal,
                                                         &uiDemoBroken);
        if (es != Korv::eOk) return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)KvEdCommandStack::instance().removeGroup(L"KVUIDEMO"); // a group already gone is as good as removed
    }
    return KvRx::kRetOK;
}
