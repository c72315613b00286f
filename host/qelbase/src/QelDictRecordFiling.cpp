/// \file The DXF items of framework dictionary records and the filing guard.
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbDxfFiler.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelFilingScope.h"

Korv::ErrorStatus QelDbDictRecord::dxfOutRecordFields(KvDbDxfFiler* filer) const {
    filer->writeSubclass(L"QelDbDictRecord");
    filer->writeItem(300, mDescription);
    return filer->filerStatus();
}

Korv::ErrorStatus QelDbDictRecord::dxfInRecordFields(KvDbDxfFiler* filer) {
    if (!filer->atSubclassData(L"QelDbDictRecord")) return filer->filerStatus();
    KvDbDxfFiler::Item item;
    while (filer->readItem(item) == Korv::eOk) {
        if (item.first == 100) {
            filer->pushBackItem();
            break;
        }
        if (item.first == 300) mDescription = item.second;
    }
    return filer->filerStatus();
}

namespace {
thread_local const KvRxClass* gCurrent = nullptr;
thread_local int gDepth = 0;
} // namespace

QelFilingScope::QelFilingScope(KvDbDwgFiler* filer, const KvDbObject*, const KvRxClass* cls,
                               const Korv::ErrorStatus& result)
    : mFiler(filer), mOuter(gCurrent), mResult(result) {
    gCurrent = cls;
    ++gDepth;
}

QelFilingScope::~QelFilingScope() {
    if (mResult != Korv::eOk && mFiler != nullptr) mFiler->setFilerStatus(mResult);
    gCurrent = mOuter;
    --gDepth;
}

const KvRxClass* QelFilingScope::currentClass() { return gCurrent; }
int QelFilingScope::depth() { return gDepth; }

namespace qelbase {
bool dxfInAllowed(KvDbDxfFiler* filer) {
    if (filer == nullptr) return false;
    if (filer->isModifyingExistingObject()) return true;
    filer->setError(Korv::eWrongDatabase, L"This object cannot be created from DXF data.");
    return false;
}

bool dxfOutAllowed(KvDbDxfFiler* filer) { return filer != nullptr && filer->filerType() != KvDb::kFileFiler; }
} // namespace qelbase
