/// \file The surface-identifier record of area rooms and its place in the
/// room's extension dictionary.
#include "ZevaQuantitiesDb/JnDbQuantityIdManager.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "kvdb/KvDbDictionary.h"

namespace {
// The host's status for "already there" (number 26).
constexpr Korv::ErrorStatus kRecordExists = Korv::eNullPointer;
} // namespace

int ZevaDbSurfaceIdRecord::find(const KvDbHandle& xrefHandle, const QzArray<KvDbHandle>& path) const {
    for (int i = 0; i < static_cast<int>(mData.GetSize()); ++i)
        if (mData[i].xrefHandle == xrefHandle && mData[i].refPath == path) return i;
    return -1;
}

bool ZevaDbSurfaceIdRecord::getSurfaceIdRec(QzDbSurfIdData& data, const KvDbHandle& xrefHandle,
                                            const QzArray<KvDbHandle>& path) const {
    assertReadEnabled();
    const int i = find(xrefHandle, path);
    if (i < 0) return false;
    data = mData[i];
    return true;
}

void ZevaDbSurfaceIdRecord::setSurfaceIdRec(const QzDbSurfIdData& data, const KvDbHandle& xrefHandle,
                                            const QzArray<KvDbHandle>& path) {
    assertWriteEnabled();
    const int i = find(xrefHandle, path);
    if (i >= 0) mData[i] = data;
}

void ZevaDbSurfaceIdRecord::appendSurfaceIdRec(const QzDbSurfIdData& data) {
    assertWriteEnabled();
    mData.Add(data);
}

Korv::ErrorStatus JnDbQuantityIdManager::getSurfaceIdXRecord(KvDbObject* object, ZevaDbSurfaceIdRecord*& record,
                                                             KvDb::OpenMode mode) {
    if (object == nullptr) return Korv::eBadInput;
    if (!object->isReadEnabled() && !object->isWriteEnabled()) return Korv::eNeedsReadOpen;
    KvDbDictionary* dict = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(dict, object->extensionDictionary(), KvDb::kForRead); es != Korv::eOk)
        return es;
    KvDbObject* entry = nullptr;
    Korv::ErrorStatus es = dict->getAt(surfaceIdStyleName(), entry, mode);
    dict->close();
    if (es != Korv::eOk) return es;
    if (auto* found = ZevaDbSurfaceIdRecord::cast(entry)) {
        record = found;
        return Korv::eOk;
    }
    entry->close();
    return Korv::eWrongClass;
}

Korv::ErrorStatus JnDbQuantityIdManager::ensureSurfaceIdRecord(KvDbObject* object) {
    if (object == nullptr) return Korv::eBadInput;
    if (!object->isWriteEnabled()) return Korv::eNeedsWriteOpen;
    if (object->extensionDictionary().isNull())
        if (Korv::ErrorStatus es = object->createExtensionDictionary(); es != Korv::eOk) return es;
    KvDbDictionary* dict = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(dict, object->extensionDictionary(), KvDb::kForRead); es != Korv::eOk)
        return es;
    if (dict->has(surfaceIdStyleName())) {
        dict->close();
        return kRecordExists;
    }
    Korv::ErrorStatus es = dict->upgradeOpen();
    if (es == Korv::eOk) {
        auto* record = new ZevaDbSurfaceIdRecord;
        KvDbObjectId id;
        es = dict->setAt(surfaceIdStyleName(), record, id);
        if (es != Korv::eOk) delete record;
        else record->close();
    }
    dict->close();
    return es;
}
