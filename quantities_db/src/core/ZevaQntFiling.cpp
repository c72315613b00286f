/// \file Filing helpers shared by the module's persistent classes.
#include "ZevaQuantitiesDb/ZevaQntFiling.h"

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaDbFiling.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXref.h"
#include "kvdb/KvDbXrefObjectId.h"

namespace zq {

Korv::ErrorStatus writeVersions(KvDbDwgFiler* filer, short objectVersion) {
    return zeva::writeVersions(filer, objectVersion);
}

Korv::ErrorStatus readFrameworkVersion(KvDbDwgFiler* filer, short& frameworkVersion) {
    return zeva::readFrameworkVersion(filer, frameworkVersion);
}

Korv::ErrorStatus readVersions(KvDbDwgFiler* filer, short& frameworkVersion, short& objectVersion,
                               short currentVersion) {
    return zeva::readVersions(filer, frameworkVersion, objectVersion, currentVersion);
}

Korv::ErrorStatus readCount16(KvDbDwgFiler* filer, unsigned& count, unsigned minBytesPerElement) {
    Korv::UInt16 n = 0;
    count = 0;
    if (Korv::ErrorStatus es = filer->readUInt16(&n); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = kvdbCheckCount(filer, n, minBytesPerElement); es != Korv::eOk) return es;
    count = n;
    return Korv::eOk;
}

Korv::ErrorStatus readCount32(KvDbDwgFiler* filer, unsigned& count, unsigned minBytesPerElement) {
    Korv::UInt32 n = 0;
    count = 0;
    if (Korv::ErrorStatus es = filer->readUInt32(&n); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = kvdbCheckCount(filer, n, minBytesPerElement); es != Korv::eOk) return es;
    count = n;
    return Korv::eOk;
}

Korv::ErrorStatus writeCount16(KvDbDwgFiler* filer, size_t count) {
    if (count > 0xFFFF) {
        filer->setFilerStatus(Korv::eOutOfRange);
        return Korv::eOutOfRange;
    }
    return filer->writeUInt16(static_cast<Korv::UInt16>(count));
}

void writeHandles16(KvDbDwgFiler* filer, const QzArray<KvDbHandle>& handles) {
    if (writeCount16(filer, static_cast<size_t>(handles.GetSize())) != Korv::eOk) return;
    for (INT_PTR i = 0; i < handles.GetSize(); ++i) filer->writeKvDbHandle(handles[i]);
}

Korv::ErrorStatus readHandles16(KvDbDwgFiler* filer, QzArray<KvDbHandle>& handles) {
    handles.RemoveAll();
    unsigned n = 0;
    if (Korv::ErrorStatus es = readCount16(filer, n, 2); es != Korv::eOk) return es;
    for (unsigned i = 0; i < n; ++i) {
        KvDbHandle h;
        if (filer->readKvDbHandle(&h) == Korv::eOk) handles.Add(h);
    }
    return filer->filerStatus();
}

void writeOwnSoftPointer(KvDbDwgFiler* filer, const KvDbObjectId& id, const KvDbDatabase* owner) {
    filer->writeSoftPointerId(id.isNull() || id.database() != owner ? KvDbObjectId() : id);
}

KvDbObjectId currentXrefBlock(KvDbObjectId& block, const KvDbHandle& xrefHandle) {
    KvDbObject* probe = nullptr;
    if (!block.isNull() && kvdbOpenObject(probe, block, KvDb::kForRead) == Korv::eOk) {
        probe->close();
        return block;
    }
    const QzArray<xref>& refs = ZevaDbApp::getXRefsMap();
    for (INT_PTR k = 0; k < refs.GetSize(); ++k)
        if (refs[k].refHandle == xrefHandle) {
            block = refs[k].defId;
            return block;
        }
    return KvDbObjectId();
}

KvDbObjectId resolveInXref(const KvDbObjectId& xrefBlock, const KvDbHandle& handle) {
    if (xrefBlock.isNull() || handle.isNull()) return KvDbObjectId();
    KvDbBlockTableRecord* block = nullptr;
    if (kvdbOpenObject(block, xrefBlock, KvDb::kForRead) != Korv::eOk) return KvDbObjectId();
    const bool resolved = block->xrefStatus() == KvDb::kXrfResolved;
    block->close();
    if (!resolved) return KvDbObjectId();
    KvDbXrefObjectId xid;
    KvDbObjectId id;
    if (xid.setXrefId(xrefBlock, handle) != Korv::eOk || xid.resolveObjectId(id) != Korv::eOk) return KvDbObjectId();
    return id.isValid() ? id : KvDbObjectId();
}

void relinkStyledAttributes(QzArray<JnDbAreaRoomData::FreeAttr>& attrs,
                            QzArray<JnDbAreaRoomData::FreeAttr> styleAttrs) {
    using FreeAttr = JnDbAreaRoomData::FreeAttr;
    auto take = [&styleAttrs](auto matches, FreeAttr& found) {
        for (INT_PTR k = 0; k < styleAttrs.GetSize(); ++k)
            if (styleAttrs[k].kind == FreeAttr::kStyleAttribute && matches(styleAttrs[k])) {
                found = styleAttrs[k];
                styleAttrs.RemoveAt(k);
                return true;
            }
        return false;
    };
    QzArray<INT_PTR> unmatched;
    FreeAttr found;
    for (INT_PTR i = 0; i < attrs.GetSize(); ++i) {
        const FreeAttr& a = attrs[i];
        if (a.kind == FreeAttr::kStyleAttribute && !take([&a](const FreeAttr& s) { return s.index == a.index; }, found))
            unmatched.Add(i);
    }
    for (INT_PTR u = 0; u < unmatched.GetSize(); ++u) {
        FreeAttr& a = attrs[unmatched[u]];
        if (take([&a](const FreeAttr& s) { return s.name == a.name; }, found)) a.index = found.index;
    }
}

} // namespace zq
