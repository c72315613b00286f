/// \file The selection of dimensioned objects. The previous selection set (the dimensions just
/// picked) is turned into the set of the objects they measure; a set changed half way is never
/// made the pick-first selection, and it is freed on every path.
#include "ZevaUtilUi/QzUiDimObjSelector.h"

#include "ZevaBaseDb/QzAutoPtr.h"
#include "ZevaBaseUi/QzUiSelectionText.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbDimensionGroup.h"
#include "qelbase/QelResMgr.h"
#include "qelbase/QelUiSelection.h"

namespace {
QzAutoPtr<QzUiDimObjSelector>& dimSelectorHolder() {
    static QzAutoPtr<QzUiDimObjSelector> holder;
    return holder;
}

// Moves the objects one dimension measures into the set in its place; false when a set call
// fails.
bool dimSelectorSwap(const KvDbObjectId& dimensionId, ads_name set) {
    ads_name name = {0, 0};
    if (kvdbGetAdsName(name, dimensionId) != Korv::eOk || kvedSSDel(name, set) != RTNORM) return false;
    QelDbDimensionGroup* dimension = nullptr;
    if (kvdbOpenObject(dimension, dimensionId, KvDb::kForRead) != Korv::eOk) return true;
    KvDbObjectIdArray measured;
    bool ok = true;
    if (dimension->getMeasuredObjects(measured) == Korv::eOk)
        for (int i = 0; ok && i < measured.length(); ++i) {
            ads_name object = {0, 0};
            ok = kvdbGetAdsName(object, measured[i]) == Korv::eOk && kvedSSAdd(object, set, set) == RTNORM;
        }
    dimension->close();
    return ok;
}
} // namespace

QzUiDimObjSelector& QzUiDimObjSelector::instance() {
    QzAutoPtr<QzUiDimObjSelector>& holder = dimSelectorHolder();
    if (!holder) holder.reset(new QzUiDimObjSelector);
    return *holder;
}

void QzUiDimObjSelector::selectDimensionedObjects() {
    KvDbObjectIdArray picked;
    const QzUiSelectionText::InForce selectionTexts;
    if (qel::selectEntities(QelResMgr::getString(L"ZevaBaseUi", 1029).c_str(), {QelDbDimensionGroup::desc()}, picked) !=
        qel::kSelectDone)
        return;
    ads_name set = {0, 0};
    if (kvedSSGet(L"_P", nullptr, nullptr, nullptr, set) != RTNORM) return;
    bool ok = true;
    for (int i = 0; ok && i < picked.length(); ++i) ok = dimSelectorSwap(picked[i], set);
    if (ok) {
        resbuf pickSet;
        pickSet.restype = RTPICKS;
        pickSet.resval.rlname[0] = set[0];
        pickSet.resval.rlname[1] = set[1];
        pickSet.rbnext = nullptr;
        (void)kvedSSSetFirst(&pickSet, nullptr); // the set is live until it is freed below
    }
    kvedSSFree(set);
}
