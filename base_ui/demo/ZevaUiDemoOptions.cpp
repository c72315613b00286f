// The shared-dialog demos of ZevaUiDemo; see ZevaUiDemoOptions.h.
#include "ZevaUiDemoOptions.h"

#include <map>
#include <string>
#include <vector>

#include "ZevaBaseUi/QzUiColorConverter.h"
#include "ZevaBaseUi/QzUiDynPreview.h"
#include "ZevaBaseUi/QzUiHatchDialog.h"
#include "ZevaBaseUi/QzUiMainPreviewGroup.h"
#include "ZevaBaseUi/QzUiOptionsPropSheet.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "ZevaBaseUi/QzUiTreeGridCtrl.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelDbVarsDwgSetup.h"

namespace {

// Classes of the model space with the handles of their entities, by class name.
using PartsByClass = std::map<std::wstring, std::vector<std::wstring>>;

PartsByClass buildingParts(KvDbDatabase* db) {
    PartsByClass parts;
    KvDbBlockTableRecord* ms = nullptr;
    if (!db || kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return parts;
    const KvDbObjectIdArray ids = ms->entityIds();
    ms->close();
    for (int i = 0; i < ids.length(); ++i) {
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        parts[e->isA()->name()].push_back(e->handle().ascii());
        e->close();
    }
    return parts;
}

// The outline: classes, then their entities.
class PartsTree : public QzUiTreeGridCtrl {
public:
    explicit PartsTree(PartsByClass parts)
        : QzUiTreeGridCtrl(CString(), 1, 1, 1, 0, CString(), true), mParts(std::move(parts)) {
        for (const auto& entry : mParts) mClasses.push_back(entry.first);
    }
    bool afterExpandCollapseTreeItem(const QzCellID&, unsigned, bool restoring) override {
        if (!restoring) refill();
        return true;
    }
    void refill() {
        setRowCount(nodeCount() + fixedRows(), false);
        for (int i = 0; i < nodeCount(); ++i) {
            const QzTreeGridNode* n = node(i);
            const QzCellID cell(fixedRows() + i, 0);
            setItemEditType(cell, editTreeItem);
            const std::wstring& cls =
                mClasses[static_cast<size_t>(n->level == 0 ? n->indexInParent : n->parent->indexInParent)];
            CString text;
            if (n->level == 0) text.Format(L"%s (%d)", cls.c_str(), static_cast<int>(mParts[cls].size()));
            else text = mParts[cls][static_cast<size_t>(n->indexInParent)].c_str();
            setItemText(cell, text);
        }
    }

protected:
    unsigned getTreeNodeChildCount(QzTreeGridNode* n) override {
        if (n->level < 0) return static_cast<unsigned>(mClasses.size());
        if (n->level == 0) return static_cast<unsigned>(mParts[mClasses[static_cast<size_t>(n->indexInParent)]].size());
        return 0;
    }

private:
    PartsByClass mParts;
    std::vector<std::wstring> mClasses;
};

} // namespace

void zevaUiDemoHatch() {
    CString name;
    QzUiHatchDialog dialog(name, nullptr);
    if (dialog.DoModal() != IDOK) {
        kvutPrintf(L"UIDEMOHATCH: cancelled\n");
        return;
    }
    kvutPrintf(L"UIDEMOHATCH: chosen \"%s\"\n", dialog.patternName.GetString());
}

void zevaUiDemoTree() {
    PartsTree tree(buildingParts(kvdbHostApplicationServices()->workingDatabase()));
    tree.expandTreeNode(-1, false);
    tree.refill();
    tree.expandAll();
    kvutPrintf(L"UIDEMOTREE: %d row(s) after expand all\n", tree.nodeCount());
    for (int i = 0; i < tree.nodeCount(); ++i)
        kvutPrintf(L"  %s%s\n", tree.node(i)->level ? L"  " : L"",
                   tree.itemText(QzCellID(tree.fixedRows() + i, 0)).GetString());
    tree.collapseAll();
    kvutPrintf(L"UIDEMOTREE: %d row(s) after collapse all\n", tree.nodeCount());
}

void zevaUiDemoColor() {
    float grey = 0.5f;
    const QzUiColorConverter converter(grey, grey, grey);
    int index = 0;
    converter.GetKorvColorIndex(index);
    unsigned char r = 0, g = 0, b = 0;
    QzUiColorConverter(static_cast<short>(index)).GetRGB(r, g, b);
    kvutPrintf(L"UIDEMOCOLOR: (0.5, 0.5, 0.5) is index %d, shown as (%d, %d, %d)\n", index, r, g, b);
}

void zevaUiDemoOptions() {
    const QzUiOptionsPropSheet sheet(nullptr, 0, 10008);
    kvutPrintf(L"UIDEMOOPTIONS: %d page(s)", sheet.GetPageCount());
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        if (auto* page = dynamic_cast<QzUiPropertyPage*>(sheet.GetPage(i)))
            kvutPrintf(L"%s template %u", i ? L"," : L":", page->getId());
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    QelDbVarsDwgSetup* setup = nullptr;
    int unit = 0;
    if (db && QelDbVarsDwgSetup::open(db, setup, KvDb::kForRead) == Korv::eOk) {
        unit = setup->linearUnit();
        setup->close();
    }
    kvutPrintf(L"; drawing unit %d\n", unit);
}

void zevaUiDemoDynPreview() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbBlockTableRecord* ms = nullptr;
    if (!db || kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) {
        kvutPrintf(L"UIDEMODYNPREVIEW: no drawing\n");
        return;
    }
    const KvDbObjectIdArray ids = ms->entityIds();
    ms->close();
    KvArray<KvDbObject*> objects;
    for (int i = 0; i < ids.length(); ++i) {
        KvDbObject* obj = nullptr;
        if (kvdbOpenObject(obj, ids[i], KvDb::kForRead) == Korv::eOk) objects.append(obj);
    }
    // A window with the group's three buttons and the placeholder the preview covers.
    CWnd window;
    window.CreateEx(0, L"STATIC", L"Vorschau", WS_POPUP | WS_VISIBLE, CRect(0, 0, 420, 340), nullptr, 0);
    const int buttons[3] = {QzUiMainPreviewGroup::kFirstButton, QzUiMainPreviewGroup::kSecondButton,
                            QzUiMainPreviewGroup::kThirdButton};
    for (int k = 0; k < 3; ++k)
        ::CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE, 10 + 50 * k, 305, 44, 24, window.GetSafeHwnd(),
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(buttons[k])), nullptr, nullptr);
    ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 10, 10, 400, 288, window.GetSafeHwnd(),
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(1200)), nullptr, nullptr);
    {
        QzUiMainPreviewGroup group(&window, 12100, QzUiMainPreviewGroup::kFirstButton, 0,
                                   QzUiMainPreviewGroup::kThirdButton, 1200);
        (void)group.initialize();
        group.updatePreviewEntity(objects, 0, false);
        QzUiDynPreview* preview = group.getDynPreview();
        if (!preview || !preview->GetSafeHwnd()) {
            kvutPrintf(L"UIDEMODYNPREVIEW: the preview could not be made\n");
        } else {
            group.setCorrectionDir(KvGeVector3d(1, 0, 0));
            group.correctView();
            const KvGePoint3d lo = preview->minimumCorner(), hi = preview->maximumCorner();
            kvutPrintf(L"UIDEMODYNPREVIEW: %d object(s), box (%.2f, %.2f, %.2f) - (%.2f, %.2f, %.2f), view %d, "
                       L"%d line(s)\n",
                       objects.length(), lo.x, lo.y, lo.z, hi.x, hi.y, hi.z, preview->getViewDirection(),
                       static_cast<int>(preview->getModel() ? preview->getModel()->lines().size() : 0));
            // The user's context menu: the script answers "save as bitmap" (1031) and the file name.
            ::SendMessageW(preview->GetSafeHwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(preview->GetSafeHwnd()),
                           MAKELPARAM(100, 100));
        }
    }
    window.DestroyWindow();
    for (int i = 0; i < objects.length(); ++i) objects[i]->close();
}
