/// \file The graphic selection page of the building-part sheet.
#include "ZevaQuantitiesUi/JnUiBPQPages.h"

#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaQuantitiesUi/JnUiQntPropSheet.h"
#include "ZevaQuantitiesUi/JnUiQuantitiesDialogManager.h"

namespace {

// The count statics of the picked-by-kind set and the building-part code each shows.
struct KindStatic {
    unsigned id;
    int code;
};
const KindStatic kKindStatics[] = {
    {1106, 0},  {1118, 1},  {1137, 2},  {1107, 3},  {1108, 4},  {1109, 5},  {1183, 6},
    {1112, 7},  {1113, 8},  {1111, 9},  {1147, 10}, {1145, 11}, {1114, 12}, {1141, 13},
    {1110, 15}, {1143, 16}, {1115, 17}, {1116, 18}, {1140, 19},
};
const unsigned kStaticOrder[] = {1105, 1106, 1107, 1118, 1183, 1108, 1109, 1110, 1140, 1111, 1147,
                                 1145, 1112, 1113, 1114, 1115, 1116, 1117, 1143, 1137, 1141};
const unsigned kByKindLabels[] = {1132, 1120, 1121, 1122, 1123, 1180, 1181, 1136, 1124, 1182,
                                  1125, 1146, 1144, 1126, 1127, 1128, 1138, 1129, 1130, 1139};
enum : unsigned {
    kByKind = 1040,
    kIndividual = 1041,
    kPickByKind = 1070,
    kClearByKind = 2050,
    kPickIndividual = 1043,
    kClearIndividual = 1119,
    kTotal = 1105,
    kIndividualCount = 1117
};

void enableItem(CWnd* page, CWnd* control, unsigned id, bool enable) {
    if (control == nullptr && page != nullptr && page->GetSafeHwnd()) control = page->GetDlgItem(static_cast<int>(id));
    if (control != nullptr && control->GetSafeHwnd()) control->EnableWindow(enable ? TRUE : FALSE);
}

} // namespace

void JnUiBPQSelGraphPage::PickedSet::clear() {
    ids.removeAll();
    handles.RemoveAll();
    paths.RemoveAll();
}

JnUiBPQSelGraphPage::JnUiBPQSelGraphPage() : QzUiPropertyPage(L"ZevaQuantitiesUi", 1016, 0, 1412) {
    auto* byKind = new QzUiButton(kByKind, false);
    byKind->setVal(1);
    addProperty(byKind);
    auto* individual = new QzUiButton(kIndividual, false);
    individual->setVal(0);
    addProperty(individual);
    addProperty(new QzUiBitmapButton(kPickByKind, CString(L"ZevaQuantitiesUi")));
    addProperty(new QzUiBitmapButton(kClearByKind, CString(L"ZevaBaseUi")));
    addProperty(new QzUiBitmapButton(kPickIndividual, CString(L"ZevaBaseUi")));
    addProperty(new QzUiBitmapButton(kClearIndividual, CString(L"ZevaBaseUi")));
    for (unsigned id : kStaticOrder) {
        auto* count = new QzUiDistPrecStatic(id);
        count->setUnits(2);
        addProperty(count);
    }
}

JnUiBPQSelGraphPage::~JnUiBPQSelGraphPage() = default;

bool JnUiBPQSelGraphPage::initialize() {
    showCounts();
    showIndividualCount();
    if (auto* byKind = dynamic_cast<QzUiButton*>(getProperty(kByKind))) setMode(byKind->getVal() == 1);
    return true;
}

void JnUiBPQSelGraphPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (child == nullptr) return;
    switch (child->getId()) {
    case kByKind: setMode(true); break;
    case kIndividual: setMode(false); break;
    case kPickByKind: pickByKind(); break;
    case kPickIndividual: pickIndividually(); break;
    case kClearByKind: clearByKind(); break;
    case kClearIndividual: clearIndividual(); break;
    default: break;
    }
    if (GetSafeHwnd()) UpdateData(FALSE);
    // The sheet hears of the page itself: a change of the picks marks the calculation modified.
    if (QzUiCompositeProperty* sheet = getContainer()) sheet->childWasChanged(this, code);
}

BOOL JnUiBPQSelGraphPage::OnKillActive() {
    mKeepActive = false;
    if (QzUiCompositeProperty* sheet = getContainer()) sheet->childWasChanged(this, 1);
    if (mKeepActive) return FALSE;
    return QzUiPropertyPage::OnKillActive();
}

void JnUiBPQSelGraphPage::pickedEntities(KvArray<KvDbObjectId>& ids, bool& byKind, QzArray<KvDbHandle>& xrefHandles,
                                         QzArray<QzArray<KvDbHandle>>& xrefPaths) const {
    ids.removeAll();
    byKind = false;
    xrefHandles.RemoveAll();
    xrefPaths.RemoveAll();
    auto* option = dynamic_cast<QzUiButton*>(getProperty(kByKind));
    if (option == nullptr) return;
    byKind = option->getVal() == 1;
    const PickedSet& set = byKind ? mByKind : mIndividual;
    ids = set.ids;
    xrefHandles.Copy(set.handles);
    xrefPaths.Copy(set.paths);
}

void JnUiBPQSelGraphPage::setPickedEntities(const KvArray<KvDbObjectId>& ids, bool byKind,
                                            const QzArray<KvDbHandle>& xrefHandles,
                                            const QzArray<QzArray<KvDbHandle>>& xrefPaths) {
    clearAll();
    setMode(byKind);
    PickedSet& set = byKind ? mByKind : mIndividual;
    set.ids = ids;
    set.handles.Copy(xrefHandles);
    set.paths.Copy(xrefPaths);
    if (byKind) {
        JnUiQuantitiesDialogManager::instance().countBuildingPartTypes(ids, mKindCounts);
        showCounts();
    } else {
        showIndividualCount();
    }
}

void JnUiBPQSelGraphPage::setMode(bool byKind) {
    if (auto* option = dynamic_cast<QzUiButton*>(getProperty(kByKind))) option->setVal(byKind ? 1 : 0);
    if (auto* option = dynamic_cast<QzUiButton*>(getProperty(kIndividual))) option->setVal(byKind ? 0 : 1);
    applyMode();
}

void JnUiBPQSelGraphPage::applyMode() {
    auto* option = dynamic_cast<QzUiButton*>(getProperty(kByKind));
    if (option == nullptr) return;
    const bool byKind = option->getVal() == 1;
    for (unsigned id : kByKindLabels) enableItem(this, nullptr, id, byKind);
    enableItem(this, nullptr, 1131, !byKind);
    for (unsigned id : {unsigned(kPickByKind), unsigned(kClearByKind)})
        enableItem(this, dynamic_cast<CWnd*>(getProperty(id)), id, byKind);
    for (unsigned id : {unsigned(kPickIndividual), unsigned(kClearIndividual)})
        enableItem(this, dynamic_cast<CWnd*>(getProperty(id)), id, !byKind);
    for (unsigned id : kStaticOrder)
        enableItem(this, dynamic_cast<CWnd*>(getProperty(id)), id, id == kIndividualCount ? !byKind : byKind);
}

void JnUiBPQSelGraphPage::pickByKind() {
    auto* sheet = dynamic_cast<JnUiQntPropSheet*>(getContainer());
    if (sheet == nullptr) return;
    sheet->displayDialog(false);
    JnUiQuantitiesDialogManager::instance().pickBuildingParts(mByKind.ids, mKindCounts, mByKind.handles, mByKind.paths);
    sheet->displayDialog(true);
    showCounts();
}

void JnUiBPQSelGraphPage::pickIndividually() {
    auto* sheet = dynamic_cast<JnUiQntPropSheet*>(getContainer());
    if (sheet == nullptr) return;
    PickedSet picked;
    sheet->displayDialog(false);
    JnUiQuantitiesDialogManager::instance().pickWallContour(picked.ids, picked.handles, picked.paths);
    sheet->displayDialog(true);
    // Every pick prompt appends what it got, also an object picked before.
    for (int i = 0; i < picked.ids.length(); ++i) {
        mIndividual.ids.append(picked.ids[i]);
        mIndividual.handles.Add(i < picked.handles.GetSize() ? picked.handles[i] : KvDbHandle());
        mIndividual.paths.Add(i < picked.paths.GetSize() ? picked.paths[i] : QzArray<KvDbHandle>());
    }
    showIndividualCount();
}

void JnUiBPQSelGraphPage::clearByKind() {
    mByKind.clear();
    for (INT_PTR i = 0; i < mKindCounts.GetSize(); ++i) mKindCounts[i] = 0;
    showCounts();
}

void JnUiBPQSelGraphPage::clearIndividual() {
    mIndividual.clear();
    showIndividualCount();
}

void JnUiBPQSelGraphPage::clearAll() {
    clearByKind();
    clearIndividual();
}

void JnUiBPQSelGraphPage::showCounts() {
    if (mKindCounts.GetSize() < 22) return;
    for (const KindStatic& s : kKindStatics) setCount(s.id, mKindCounts[s.code]);
    int total = 0;
    for (INT_PTR i = 0; i < mKindCounts.GetSize(); ++i) total += mKindCounts[i];
    setCount(kTotal, total);
}

void JnUiBPQSelGraphPage::showIndividualCount() { setCount(kIndividualCount, mIndividual.ids.length()); }

void JnUiBPQSelGraphPage::setCount(unsigned id, int count) {
    if (auto* value = dynamic_cast<QzUiDistPrecStatic*>(getProperty(id))) value->setVal(static_cast<double>(count));
}
